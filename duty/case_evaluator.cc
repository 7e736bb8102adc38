#include "duty/case_evaluator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "analysis/records/input_error.h"
#include "duty/bus_figures.h"
#include "duty/duty_csv.h"
#include "duty/filter_duty.h"

namespace duty {

CaseEvaluator::CaseEvaluator(const StudyRecords& records, const Study& nominal,
                             const Ratings& ratings, InputNames names)
    : records_(records),
      nominal_(nominal),
      ratings_(ratings),
      names_(std::move(names)),
      dataName_(std::filesystem::path(names_.data).filename().string()) {}

std::string caseFileName(std::int64_t number) {
  char name[40];
  std::snprintf(name, sizeof name, "case-%05lld.dat", static_cast<long long>(number));
  return name;
}

std::string CaseEvaluator::casesHeader() const { return casesTableHeader(nominal_.table.NB); }

std::string casesTableHeader(int NB) {
  std::string h = "case,kind";
  for (int b = 1; b <= NB; ++b) h += ",capacitance_percent_" + std::to_string(b);
  for (int b = 1; b <= NB; ++b) h += ",inductance_percent_" + std::to_string(b);
  h += ",frequency_deviation_hz,short_circuit_mva,bus_voltage_pu,unit_out,branch_out";
  for (int b = 1; b <= NB; ++b) h += ",tuning_order_" + std::to_string(b);
  h += ",resonance_order,resonance_z_ohm,thdv_percent,thdv_limit_percent,largest_du_percent,"
       "du_limit_percent,worst_percent,worst_branch,worst_check,verdict\n";
  return h;
}

std::string CaseEvaluator::caseFile(const CaseConditions& conditions) const {
  StudyRecords r = caseRecords(nominal_, records_, ratings_, conditions);
  r.heading = records_.heading;
  r.notes = records_.notes;
  return caseDataFile(r, "korvant-duty case " + std::to_string(conditions.number) + " of " +
                             dataName_ + " (" + caseKindName(conditions.kind) +
                             "): " + caseDescription(conditions));
}

CaseOutcome CaseEvaluator::evaluate(const CaseConditions& conditions) const {
  CaseOutcome out;
  evaluate(conditions, out);
  return out;
}

void CaseEvaluator::evaluate(const CaseConditions& conditions, CaseOutcome& out) const {
  try {
    evaluateChecked(conditions, out);
  } catch (const korvant::InputError& e) {
    // Where the nominal study passed, a case's values (a deviation, a unit
    // out) may still leave korvant nothing to complete or no finite figure.
    throw korvant::InputError(e.file(), e.line(),
                              "case " + std::to_string(conditions.number) + " (" +
                                  caseKindName(conditions.kind) + ": " +
                                  caseDescription(conditions) + "): " + e.message());
  }
}

void CaseEvaluator::evaluateChecked(const CaseConditions& conditions, CaseOutcome& out) const {
  const StudyRecords r = caseRecords(nominal_, records_, ratings_, conditions);
  const Study study = completeStudy(r, names_.data, caseBranchNumbers(nominal_, conditions));
  const auto buses = harmonicBuses(study);
  const FilterDuty duty = filterDuty(study, ratings_, buses, conditions.unitOut);
  expectFiniteDuty(duty, study, records_, ratings_, names_);
  out.number = conditions.number;
  out.over = duty.over;
  out.dutyRows.clear();
  out.caseRow.clear();
  CaseFigures& f = out.figures;
  appendDutyRows(out.dutyRows, std::to_string(conditions.number), duty, f.rows);
  f.number = conditions.number;
  f.kind = caseKindName(conditions.kind);
  f.tuning.clear();
  f.over = duty.over;

  std::string& row = out.caseRow;
  // Writes the field and returns its value as the text reads back.
  auto field = [&row](double value) {
    row += ',';
    return appendNumberRead(row, value);
  };
  row += std::to_string(conditions.number);
  row += ',';
  row += caseKindName(conditions.kind);
  for (double d : conditions.capacitancePercent) field(d);
  for (double d : conditions.inductancePercent) field(d);
  field(conditions.frequencyHz);
  field(conditions.hasShortCircuit ? conditions.shortCircuitMva : nominal_.network.SCC);
  field(conditions.busVoltagePu);
  row += ',' + (conditions.unitOut ? std::to_string(conditions.unitOut) : "");
  row += ',' + (conditions.branchOut ? std::to_string(conditions.branchOut) : "");
  for (int J = 1, b = 1; b <= nominal_.table.NB; ++b) {
    if (b == conditions.branchOut) {
      row += ',';
      continue;
    }
    f.tuning.emplace_back(b, field(study.table[J++].N));
  }
  scanImpedances(study, out.scanZ, out.scanScratch);
  const Distortion d = busDistortion(study, buses);
  expectFiniteBusFigures(d, out.scanZ, study, records_, names_);
  const Resonance res = parallelResonance(study.scan, out.scanZ);
  f.hasResonance = res.found;
  if (res.found) {
    f.resonanceOrder = field(res.order);
    f.resonanceZ = field(res.Z);
  } else {
    row += ",,";
  }
  f.thdv = field(d.thdv);
  f.thdvLimit = field(d.thdvLimit);
  f.largestDu = field(d.largestDu);
  f.duLimit = field(d.duLimit);
  const BranchDuty* worstBranch = nullptr;
  for (const BranchDuty& b : duty.branches) {
    if (b.worst < 0) continue;
    if (worstBranch == nullptr ||
        b.rows[b.worst].percent > worstBranch->rows[worstBranch->worst].percent) {
      worstBranch = &b;
    }
  }
  f.hasWorst = worstBranch != nullptr;
  if (worstBranch != nullptr) {
    const CheckRow& w = worstBranch->rows[worstBranch->worst];
    f.worst = field(w.percent);
    const std::string branch = std::to_string(worstBranch->branch);
    row += ',';
    row += branch;
    row += ',';
    row += checkName(w.check);
    f.worstWhat = "branch ";
    f.worstWhat += branch;
    f.worstWhat += ' ';
    const std::size_t name = f.worstWhat.size();
    f.worstWhat += checkName(w.check);
    std::replace(f.worstWhat.begin() + static_cast<std::ptrdiff_t>(name), f.worstWhat.end(), '_',
                 ' ');
  } else {
    row += ",,,";
  }
  row += duty.over ? ",OVER\n" : ",OK\n";
}

}  // namespace duty
