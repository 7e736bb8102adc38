#pragma once
// One results file, read and written to its outputs.

#include <string>
#include <vector>

#include "export/table_output.h"
#include "results/results_file.h"

namespace exporting {

// Every row of the file's tables to each output, then its heading texts,
// notes and what it lacks.
void exportTables(const results::ResultsFile& file, const std::vector<std::string>& notes,
                  const std::vector<TableOutput*>& outputs);

// What the tables of the file lack, in words.
std::vector<std::string> remarksOn(const results::ResultsFile& file);

}  // namespace exporting
