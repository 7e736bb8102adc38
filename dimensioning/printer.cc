#include "dimensioning/printer.h"

#include <cerrno>
#include <string>

#include "dimensioning/fault.h"
#include "dimensioning/platform.h"

namespace dalmeno {

DevicePrinter::~DevicePrinter() {
  if (port_ >= 0) platform::closePort(port_);
}

void DevicePrinter::printLine(std::string_view line) {
  for (std::size_t i = 0; port_ < 0 && i < devices_.size(); ++i)
    port_ = platform::openPort(devices_[i]);
  if (port_ < 0) throw Fault("Device unavailable");
  std::string text(line);
  text += "\r\n";
  // Each line reaches the printer before the next is read, as a line printer
  // is fed.
  std::size_t sent = 0;
  while (sent < text.size()) {
    const long n = platform::writeSome(port_, text.data() + sent, text.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    switch (n < 0 ? errno : EIO) {
      case ENOSPC:  // the parallel-port driver's answer to a paper-out signal
        throw Fault("Out of paper");
      case ETIMEDOUT:
      case EAGAIN:
        throw Fault("Device timeout");
      default:
        throw Fault("Device fault");
    }
  }
}

}  // namespace dalmeno
