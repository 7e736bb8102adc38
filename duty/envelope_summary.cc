#include "duty/envelope_summary.h"

#include <charconv>

#include "duty/branch_duty.h"
#include "duty/duty_console.h"
#include "duty/duty_csv.h"
#include "duty/number_text.h"

namespace duty {
namespace {

bool readNumber(std::string_view text, double& value) {
  const auto end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

bool readCase(std::string_view text, std::int64_t& value) {
  const auto end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

int checkIndex(std::string_view name) {
  for (int i = 0; i < kChecks; ++i) {
    if (name == checkName(static_cast<Check>(i))) return i;
  }
  return -1;
}

template <typename F>
void forEachLine(std::string_view text, F f) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    f(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void appendExtreme(std::string& out, std::string_view item, std::string_view branch,
                   const Extreme& e) {
  if (!e.seen) return;
  out += item;
  out += ',';
  out += branch;
  out += ',';
  out += e.unit;
  out += ',';
  appendNumber(out, e.highest);
  out += ',' + std::to_string(e.highestCase) + ',';
  appendNumber(out, e.lowest);
  out += ',' + std::to_string(e.lowestCase) + ',';
  if (e.hasLimit) {
    appendNumber(out, e.limit);
    out += e.over ? ",OVER" : ",OK";
  } else {
    out += ',';
  }
  out += '\n';
}

std::string padLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padRight(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

void printExtreme(std::ostream& out, const std::string& title, const Extreme& e, int decimals) {
  if (!e.seen) return;
  const std::string unit = e.unit == "%" ? " %" : "";
  out << "  " << padRight(title, 26) << padLeft(fixedText(e.highest, decimals) + unit, 11)
      << padLeft(std::to_string(e.highestCase), 7)
      << padLeft(fixedText(e.lowest, decimals) + unit, 11)
      << padLeft(std::to_string(e.lowestCase), 7);
  if (e.hasLimit) {
    out << padLeft(shortestText(e.limit) + " %", 8) << "  " << (e.over ? "OVER" : "OK");
  } else if (e.unit != "%" && !e.unit.empty()) {
    out << "  " << e.unit;
  }
  out << '\n';
}

}  // namespace

void Extreme::add(double value, std::int64_t number) {
  if (!seen || value > highest) {
    highest = value;
    highestCase = number;
  }
  if (!seen || value < lowest) {
    lowest = value;
    lowestCase = number;
  }
  seen = true;
}

std::vector<std::string_view> splitCsv(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return fields;
}

EnvelopeSummary::EnvelopeSummary(std::string_view casesHeader) {
  if (!casesHeader.empty() && casesHeader.back() == '\n') casesHeader.remove_suffix(1);
  for (std::string_view f : splitCsv(casesHeader)) header_.emplace_back(f);
  resonanceOrder_.unit = "";
  resonanceZ_.unit = "ohm";
  thdv_.unit = largestDu_.unit = worst_.unit = "%";
  totalLosses_.unit = "kW";
}

bool EnvelopeSummary::addDutyRow(const std::vector<std::string_view>& f, std::int64_t number,
                                 std::string& error) {
  if (f.size() != 9) {
    error = "a duty row without its 9 fields";
    return false;
  }
  double value = 0;
  if (!readNumber(f[3], value)) {
    error = "a duty value that is not a number: " + std::string(f[3]);
    return false;
  }
  if (f[1] == "all") {
    totalLosses_.add(value, number);
    return true;
  }
  int branch = 0;
  const int check = checkIndex(f[2]);
  const auto b = std::from_chars(f[1].data(), f[1].data() + f[1].size(), branch);
  if (check < 0 || b.ec != std::errc()) {
    error = "a duty row of an unknown branch or check";
    return false;
  }
  Extreme& e = branchChecks_[branch][check];
  if (f[6].empty()) {
    e.unit = std::string(f[4]);
    e.add(value, number);
    return true;
  }
  double percent = 0, limit = 0;
  if (!readNumber(f[6], percent) || !readNumber(f[7], limit)) {
    error = "a percent or limit that is not a number";
    return false;
  }
  e.unit = "%";
  e.hasLimit = true;
  e.limit = limit;
  e.over = e.over || f[8] == "OVER";
  e.add(percent, number);
  return true;
}

bool EnvelopeSummary::addCase(std::string_view dutyRows, std::string_view caseRow,
                              std::string& error) {
  if (!caseRow.empty() && caseRow.back() == '\n') caseRow.remove_suffix(1);
  const std::vector<std::string_view> c = splitCsv(caseRow);
  std::int64_t number = 0;
  if (c.size() != header_.size() || !readCase(c[0], number)) {
    error = "a cases row that does not match the header";
    return false;
  }
  bool ok = true;
  forEachLine(dutyRows, [&](std::string_view line) {
    if (ok && !line.empty()) ok = addDutyRow(splitCsv(line), number, error);
  });
  if (!ok) return false;
  ++cases_;
  ++kinds_[std::string(c[1])];
  for (std::size_t i = 0; i < c.size(); ++i) {
    const std::string& name = header_[i];
    double value = 0;
    if (c[i].empty() || !readNumber(c[i], value)) continue;
    if (name.rfind("tuning_order_", 0) == 0) {
      tuning_[std::stoi(name.substr(13))].add(value, number);
    } else if (name == "resonance_order") {
      resonanceOrder_.add(value, number);
    } else if (name == "resonance_z_ohm") {
      resonanceZ_.add(value, number);
    } else if (name == "thdv_percent") {
      thdv_.add(value, number);
    } else if (name == "thdv_limit_percent") {
      thdv_.hasLimit = true;
      thdv_.limit = value;
    } else if (name == "largest_du_percent") {
      largestDu_.add(value, number);
    } else if (name == "du_limit_percent") {
      largestDu_.hasLimit = true;
      largestDu_.limit = value;
    } else if (name == "worst_percent") {
      const bool higher = !worst_.seen || value > worst_.highest;
      worst_.add(value, number);
      if (higher) worstWhat_ = "branch " + std::string(c[i + 1]) + " " + std::string(c[i + 2]);
    }
  }
  thdv_.over = thdv_.over || (thdv_.seen && thdv_.highest > thdv_.limit);
  largestDu_.over = largestDu_.over || (largestDu_.seen && largestDu_.highest > largestDu_.limit);
  if (c.back() == "OVER") ++casesOver_;
  return true;
}

void EnvelopeSummary::appendCsv(std::string& out) const {
  out += "item,branch,unit,highest,highest_case,lowest,lowest_case,limit_percent,verdict\n";
  for (const auto& [branch, checks] : branchChecks_) {
    const std::string b = std::to_string(branch);
    for (const auto& [check, e] : checks) {
      appendExtreme(out, checkName(static_cast<Check>(check)), b, e);
    }
    const auto t = tuning_.find(branch);
    if (t != tuning_.end()) appendExtreme(out, "tuning_order", b, t->second);
  }
  appendExtreme(out, "losses_total", "all", totalLosses_);
  appendExtreme(out, "resonance_order", "", resonanceOrder_);
  appendExtreme(out, "resonance_z", "", resonanceZ_);
  appendExtreme(out, "thdv", "", thdv_);
  appendExtreme(out, "largest_du", "", largestDu_);
  out += "verdict,all,cases," + std::to_string(cases_) + ",," + std::to_string(casesOver_) + ",,," +
         (over() ? "OVER" : "OK") + "\n";
}

void EnvelopeSummary::print(std::ostream& out) const {
  out << cases_ << " cases:";
  const char* kinds[] = {"nominal", "corner", "corner+contingency", "sample"};
  bool first = true;
  for (const char* k : kinds) {
    const auto n = kinds_.find(k);
    if (n == kinds_.end()) continue;
    out << (first ? " " : ", ") << n->second << ' ' << k;
    first = false;
  }
  out << "\n\n";
  const char* heads =
      "                               highest   case     lowest   case   limit  verdict\n";
  for (const auto& [branch, checks] : branchChecks_) {
    out << "Branch " << branch << heads + 7 + std::to_string(branch).size();
    for (const auto& [check, e] : checks) {
      const Check c = static_cast<Check>(check);
      if (!e.hasLimit && c != Check::LossesTotal) continue;
      printExtreme(out, checkTitle(c), e, 2);
    }
    const auto t = tuning_.find(branch);
    if (t != tuning_.end()) printExtreme(out, "tuning order N", t->second, 3);
    out << '\n';
  }
  out << "Bus" << heads + 3;
  printExtreme(out, "parallel resonance order", resonanceOrder_, 3);
  printExtreme(out, "parallel resonance |Z|", resonanceZ_, 2);
  printExtreme(out, "voltage distortion THDv", thdv_, 2);
  printExtreme(out, "largest harmonic DU/UF", largestDu_, 2);
  printExtreme(out, "filter losses, all", totalLosses_, 2);
  out << '\n';
  if (over()) {
    out << "Verdict: OVER in " << casesOver_ << " of " << cases_ << " cases; the highest, "
        << fixedText(worst_.highest, 2) << " % of rating, in case " << worst_.highestCase << " ("
        << worstWhat_ << ")\n";
  } else {
    out << "Verdict: OK, every check of every case within its limit";
    if (worst_.seen) {
      out << "; the highest, " << fixedText(worst_.highest, 2) << " % of rating, in case "
          << worst_.highestCase << " (" << worstWhat_ << ")";
    }
    out << '\n';
  }
}

}  // namespace duty
