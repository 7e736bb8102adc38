#include "printer.h"

#include <cerrno>

#include "fault.h"

namespace dalmeno {

DevicePrinter::~DevicePrinter() {
  if (port_) std::fclose(port_);
}

void DevicePrinter::printLine(std::string_view line) {
  for (std::size_t i = 0; !port_ && i < devices_.size(); ++i) port_ = std::fopen(devices_[i].c_str(), "wb");
  if (!port_) throw Fault("Device unavailable");
  std::string text(line);
  text += "\r\n";
  errno = 0;
  // Each line reaches the printer before the next is read, as a line printer
  // is fed.
  if (std::fwrite(text.data(), 1, text.size(), port_) == text.size() && std::fflush(port_) == 0) return;
  switch (errno) {
    case ENOSPC:  // the parallel-port driver's answer to a paper-out signal
      throw Fault("Out of paper");
    case ETIMEDOUT:
    case EAGAIN:
      throw Fault("Device timeout");
    default:
      throw Fault("Device fault");
  }
}

}  // namespace dalmeno
