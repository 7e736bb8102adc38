#include "dimensioning/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dimensioning/fault.h"

namespace dalmeno {

DevicePrinter::~DevicePrinter() {
  if (port_ >= 0) ::close(port_);
}

void DevicePrinter::printLine(std::string_view line) {
  for (std::size_t i = 0; port_ < 0 && i < devices_.size(); ++i)
    port_ = ::open(devices_[i].c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (port_ < 0) throw Fault("Device unavailable");
  std::string text(line);
  text += "\r\n";
  // Each line reaches the printer before the next is read, as a line printer
  // is fed.
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::write(port_, text.data() + sent, text.size() - sent);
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
