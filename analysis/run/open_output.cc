#include "analysis/run/open_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/run/console_file.h"
#include "analysis/run/run_error.h"
#include "analysis/run/stdio_file.h"

namespace korvant {
namespace {

std::string described(std::string_view role, const std::string& name) {
  return std::string(role) + " \"" + name + "\"";
}

// A printer is a device that already exists: opening one never creates a
// file (as root, fopen("w") would leave a plain file in /dev).
std::FILE* openExisting(const std::string& device) {
  const int fd = ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "w");
  if (file == nullptr) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
  }
  return file;
}

std::shared_ptr<OutputFile> openPrinter(const std::string& description,
                                        const std::vector<std::string>& devices) {
  std::string reasons;
  for (const std::string& device : devices) {
    if (std::FILE* file = openExisting(device)) {
      return std::make_shared<StdioFile>(file, description + " (printer " + device + ")",
                                         StdioFile::Form::kPrinted);
    }
    reasons += "; " + device + ": " + std::strerror(errno);
  }
  if (reasons.empty()) reasons = "; no printer device is configured";
  throw RunError("cannot open " + description + reasons);
}

// Opened without emptying: what the file held goes only once every output
// has opened (OutputFile::begin).
std::shared_ptr<OutputFile> openDiskFile(const std::string& name, const std::string& description) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "w");
  if (file == nullptr) {
    const int saved = errno;
    if (fd >= 0) ::close(fd);
    throw RunError("cannot open " + description + ": " + std::strerror(saved));
  }
  return std::make_shared<StdioFile>(file, description, StdioFile::Form::kStored);
}

}  // namespace

std::shared_ptr<OutputFile> openOutput(const FileName& name, std::string_view role,
                                       Console& console,
                                       const std::vector<std::string>& printerDevices) {
  const std::string description = described(role, name.opened);
  switch (name.device) {
    case Device::kNull:
      return std::make_shared<NullFile>();
    case Device::kConsole:
      return std::make_shared<ConsoleFile>(console, description);
    case Device::kPrinter:
      return openPrinter(description, printerDevices);
    case Device::kNone:
      break;
  }
  return openDiskFile(name.opened, description);
}

}  // namespace korvant
