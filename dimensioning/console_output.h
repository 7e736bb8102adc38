#pragma once
// The console output of the calculator: a buffer written to a file
// descriptor, which keeps the reason of the first write that failed so that
// the end of the run can say why the dialogue was lost (a full disk, a
// closed output). Each later flush fails again with the same errno.

#include <streambuf>

namespace dalmeno {

class ConsoleOutput : public std::streambuf {
 public:
  explicit ConsoleOutput(int fd);
  ~ConsoleOutput() override;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();

  int fd_;
  int error_ = 0;
  char buffer_[4096];
};

}  // namespace dalmeno
