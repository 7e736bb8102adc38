#pragma once
// The system's fundamental frequency, which the results file does not print:
// each tuned filter branch gives it back through its tuning,
// f = 1 / (2π · N · √(L·C)). The branches' values are printed to three
// decimals, so their frequency is known to a fraction of a percent; it is
// taken as 50 or 60 Hz when every branch is within 2 % of one of them.

#include <optional>
#include <vector>

#include "results/rows.h"

namespace plot {

// 50 or 60, or nothing when no filter branch has C, L and N, or the branches
// do not agree on one of them.
std::optional<double> fundamentalFrequency(const std::vector<results::BranchRow>& branches);

}  // namespace plot
