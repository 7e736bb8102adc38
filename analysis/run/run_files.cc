#include "analysis/run/run_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "analysis/run/file_name.h"
#include "analysis/run/open_output.h"
#include "analysis/run/run_error.h"
#include "analysis/run/same_file.h"

namespace korvant {
namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::ifstream openDataFile(const std::string& name) {
  const std::string failure = "cannot open data file " + quoted(name) + ": ";
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (error) throw RunError(failure + error.message());
  if (std::filesystem::is_directory(status)) {
    throw RunError(failure + std::make_error_code(std::errc::is_a_directory).message());
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) throw RunError(failure + std::strerror(errno));
  return in;
}

bool onDisk(const std::string& name) { return deviceNamed(name) == Device::kNone; }

void refuseSharedFiles(const std::string& data, const std::string& results,
                       const std::string& listing) {
  if (onDisk(results) && sameDiskFile(results, data)) {
    throw RunError("results file " + quoted(results) + " is the data file; nothing was written");
  }
  if (onDisk(listing) && sameDiskFile(listing, data)) {
    throw RunError("data listing file " + quoted(listing) +
                   " is the data file; nothing was written");
  }
  if (onDisk(results) && onDisk(listing) && sameDiskFile(results, listing)) {
    throw RunError("results file " + quoted(results) + " and data listing file " + quoted(listing) +
                   " are the same file; nothing was written");
  }
}

}  // namespace

RunFiles::RunFiles(const FileChoice& choice, Console& console,
                   const std::vector<std::string>& printerDevices)
    : data_stream_(openDataFile(openingName(choice.dataName))),
      data_(data_stream_, openingName(choice.dataName)) {
  const std::string results = openingName(choice.resultsName);
  const std::string listing = openingName(choice.listingName);
  refuseSharedFiles(data_.name(), results, listing);
  results_ = openOutput(results, "results file", console, printerDevices);
  // One printer takes both outputs through one handle, in the order written.
  const bool bothPrinted =
      deviceNamed(results) == Device::kPrinter && deviceNamed(listing) == Device::kPrinter;
  listing_ =
      bothPrinted ? results_ : openOutput(listing, "data listing file", console, printerDevices);
}

}  // namespace korvant
