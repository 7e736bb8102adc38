#pragma once
// The frequency scan: reads its record, echoes it, writes the FS table.

#include "branch_table.h"
#include "line_source.h"
#include "sink.h"

namespace korvant {

void runFrequencyScan(LineSource& data, Sink& listing, Sink& results, const BranchTable& table,
                      float W1);

}  // namespace korvant
