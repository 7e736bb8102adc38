#pragma once
// The file dialogue: asks on the console for the data file, the results file,
// the data listing file and the report type. Every question is answered
// before any file is opened.

#include <optional>
#include <string>
#include <string_view>

#include "analysis/run/console.h"
#include "analysis/run/file_name.h"

namespace korvant {

// The two 36-column texts shown under "SE EJECUTA EL PROGRAMA:".
struct ProgramName {
  std::string first;
  std::string second;
};

// A blank results answer names XX.TXT, a blank listing answer NUL.
struct FileChoice {
  FileName data;
  FileName results;
  FileName listing;
  int reportType = 0;  // 0 to 9
};

// An answer longer than a name holds is cut; `notes` (the error output) is
// told which name is used.
FileChoice askFiles(Console& console, const ProgramName& program, std::ostream& notes);

// The report type of an answer: its first column read as a one-digit
// integer field (a blank or a lone sign reads 0); nothing for anything else.
std::optional<int> reportTypeOf(std::string_view answer);

}  // namespace korvant
