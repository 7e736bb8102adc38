#pragma once
// Opens the results file or the data listing file by the name answered in the
// dialogue: a disk file or one of the devices PRN, CON and NUL. A disk file
// is emptied by its begin(), so that results of an earlier study are never
// taken for this run's, once every output has opened.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/run/console.h"
#include "analysis/run/file_name.h"
#include "analysis/run/output_file.h"

namespace korvant {

// `role` names the output in error reports ("results file"). The printer is
// the first of `printerDevices` that opens for writing. Throws RunError.
std::shared_ptr<OutputFile> openOutput(const FileName& name, std::string_view role,
                                       Console& console,
                                       const std::vector<std::string>& printerDevices);

}  // namespace korvant
