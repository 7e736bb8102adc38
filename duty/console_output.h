#pragma once
// The console output of a run, which keeps why its first write failed (a
// full disk, a closed pipe): the verdict of a run is on the console, so a
// console that could not take it makes the run an error. errno is read right
// after the write that failed, before anything else can change it.

#include <ostream>
#include <streambuf>
#include <string>

namespace duty {

class ConsoleOutput : public std::streambuf {
 public:
  // Writes through to `console`'s buffer.
  explicit ConsoleOutput(std::ostream& console) : console_(*console.rdbuf()) {}

  // "No space left on device"; empty while every write has gone out.
  const std::string& failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize n) override;
  int sync() override;

 private:
  void noteFailure();

  std::streambuf& console_;
  std::string failure_;
};

}  // namespace duty
