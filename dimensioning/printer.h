#pragma once
// The printer that receives the sheet line by line. Failures throw Fault with
// the printer's console names ("Device unavailable", "Device fault",
// "Out of paper", "Device timeout").

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dalmeno {

class Printer {
 public:
  virtual ~Printer() = default;
  // One line, sent with CR LF.
  virtual void printLine(std::string_view line) = 0;
};

// The first device of the list that opens for writing, opened at the first
// line and kept for the rest of the run. A device that does not exist is not
// created: a printer name must never turn into a plain file.
class DevicePrinter : public Printer {
 public:
  explicit DevicePrinter(std::vector<std::string> devices) : devices_(std::move(devices)) {}
  ~DevicePrinter() override;
  DevicePrinter(const DevicePrinter&) = delete;
  DevicePrinter& operator=(const DevicePrinter&) = delete;

  void printLine(std::string_view line) override;

 private:
  std::vector<std::string> devices_;
  int port_ = -1;
};

class MemoryPrinter : public Printer {
 public:
  void printLine(std::string_view line) override {
    paper += line;
    paper += "\r\n";
  }

  std::string paper;
};

}  // namespace dalmeno
