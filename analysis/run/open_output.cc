#include "analysis/run/open_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/run/console_file.h"
#include "analysis/run/platform.h"
#include "analysis/run/run_error.h"
#include "analysis/run/stdio_file.h"

namespace korvant {
namespace {

std::string described(std::string_view role, const std::string& name) {
  return std::string(role) + " \"" + name + "\"";
}

std::shared_ptr<OutputFile> openPrinter(const std::string& description,
                                        const std::vector<std::string>& devices) {
  std::string reasons;
  for (const std::string& device : devices) {
    if (std::FILE* file = platform::openDevice(device)) {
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
  std::FILE* file = platform::openDiskOutput(name);
  if (file == nullptr) throw RunError("cannot open " + description + ": " + std::strerror(errno));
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
