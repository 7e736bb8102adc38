#pragma once
// Completion and fundamental-frequency ratings of the filter branches, the
// three equivalent elements, and the DAT table on the results file.

#include "branch_table.h"
#include "sink.h"

namespace korvant {

struct BranchTableResult {
  float W1 = 0.0f;           // fundamental angular frequency, rad/s
  int incompleteBranch = 0;  // 0, or the number of the branch that stopped the run
};

// Writes the DAT1 line and the DAT2 rows, completing table entries 1..NB and
// setting NB+1..NB+3. Stops at the first incomplete branch (its number is
// returned; the rows before it are written).
BranchTableResult writeBranchTable(Sink& results, BranchTable& table, const Load& load,
                                   const Network& network);

}  // namespace korvant
