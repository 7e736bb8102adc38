#include "duty/duty_csv.h"

#include "duty/number_text.h"

namespace duty {

void appendNumber(std::string& out, double value) { appendGeneral(out, value, 7); }

void appendDutyRows(std::string& out, std::string_view caseName, const FilterDuty& duty) {
  auto start = [&](std::string_view branch, Check check, double value) {
    out += caseName;
    out += ',';
    out += branch;
    out += ',';
    out += checkName(check);
    out += ',';
    appendNumber(out, value);
    out += ',';
    out += checkUnit(check);
    out += ',';
  };
  for (const BranchDuty& b : duty.branches) {
    const std::string branch = std::to_string(b.branch);
    for (const CheckRow& row : b) {
      start(branch, row.check, row.value);
      if (row.rated) {
        appendNumber(out, row.rating);
        out += ',';
        appendNumber(out, row.percent);
        out += ',';
        appendNumber(out, row.limit);
        out += row.over ? ",OVER\n" : ",OK\n";
      } else {
        out += ",,,\n";
      }
    }
  }
  start("all", Check::LossesTotal, duty.totalLosses);
  out += ",,,\n";
}

}  // namespace duty
