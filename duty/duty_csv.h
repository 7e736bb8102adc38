#pragma once
// The long-format duty table: one row per branch and check, a last row of
// the filter's total losses. Read by spreadsheets and pandas as it is.

#include <string>
#include <string_view>

#include "duty/filter_duty.h"

namespace duty {

inline constexpr std::string_view kDutyCsvHeader =
    "case,branch,check,value,unit,rating,percent,limit_percent,verdict\n";

// Appends the rows of one case; `caseName` fills the first column.
void appendDutyRows(std::string& out, std::string_view caseName, const FilterDuty& duty);

// Seven significant digits: 0.00005 % of the value at most.
void appendNumber(std::string& out, double value);

}  // namespace duty
