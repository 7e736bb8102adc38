#include "plot/duty_tables.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "plot/axis.h"

namespace plot {
namespace {

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) out.push_back(field);
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

bool number(const std::string& text, double& value) {
  const auto end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

bool whole(const std::string& text, int& value) {
  const auto end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// Reads the file's lines after checking its header; `row` takes each line
// with its number and returns false (with a message) for one that does not
// read.
template <typename Row>
bool readTable(const std::string& path, const std::string& header, Row row, DutyTableError* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = {"cannot open " + path + ": " + std::strerror(errno), true};
    return false;
  }
  std::string line;
  if (!std::getline(in, line) || line != header) {
    *error = {path + ":1: not a table of korvant-duty (header \"" + header + "\" expected)"};
    return false;
  }
  std::string message;
  for (int n = 2; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!row(fields(line), message)) {
      *error = {path + ":" + std::to_string(n) + ": " + message};
      return false;
    }
  }
  return true;
}

std::string baseOf(const std::string& casesPath) {
  const std::string suffix = ".cases.csv";
  if (casesPath.size() > suffix.size() &&
      casesPath.compare(casesPath.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return casesPath.substr(0, casesPath.size() - suffix.size());
  }
  return casesPath;
}

// "branch 2 reactor rms current", "bus voltage distortion THDv".
std::string checkDescription(const std::string& branch, std::string check) {
  if (branch.empty()) {
    if (check == "thdv") return "bus voltage distortion THDv";
    if (check == "largest_du") return "bus largest harmonic DU/UF";
    return "bus " + check;
  }
  for (char& c : check) c = c == '_' ? ' ' : c;
  return "branch " + branch + " " + check;
}

}  // namespace

bool readDutyTable(const std::string& path, DutyPicture* picture, DutyTableError* error) {
  std::string firstCase, firstKind;
  bool first = true;
  const bool ok = readTable(
      path, "case,case_kind,branch,check,value,unit,rating,percent,limit_percent,verdict",
      [&](const std::vector<std::string>& f, std::string& message) {
        if (f.size() != 10) {
          message = "a row without the 10 fields of the header";
          return false;
        }
        if (first) firstCase = f[0], firstKind = f[1], first = false;
        if (f[0] != firstCase || f[7].empty()) return true;
        RatingBar bar;
        bar.check = f[3];
        if (!whole(f[2], bar.branch) || !number(f[7], bar.percent) || !number(f[8], bar.limit)) {
          message = "a branch, percent or limit that is not a number";
          return false;
        }
        bar.over = f[9] == "OVER";
        picture->bars.push_back(bar);
        return true;
      },
      error);
  if (!ok) return false;
  picture->title =
      firstKind == "nominal" || firstCase.empty()
          ? "Duty against ratings (korvant-duty): percent of rating"
          : "Duty against ratings (korvant-duty), case " + firstCase + ": percent of rating";
  return true;
}

bool readEnvelopeTables(const std::string& casesPath, DutyPicture* picture, DutyTableError* error) {
  const std::string base = baseOf(casesPath);
  std::string cases;
  bool ok = readTable(
      base + ".envelope.csv",
      "item,branch,unit,highest,highest_case,lowest,lowest_case,limit_percent,verdict",
      [&](const std::vector<std::string>& f, std::string& message) {
        if (f.size() != 9) {
          message = "a row without the 9 fields of the header";
          return false;
        }
        if (f[2] != "%" || f[7].empty() || f[1].empty()) return true;
        RatingBar bar;
        bar.check = f[0];
        if (!whole(f[1], bar.branch)) return true;  // the bus's rows
        if (!number(f[3], bar.percent) || !number(f[7], bar.limit)) {
          message = "a percent or limit that is not a number";
          return false;
        }
        bar.over = f[8] == "OVER";
        picture->bars.push_back(bar);
        return true;
      },
      error);
  if (!ok) return false;
  // The verdict's row of all checks: the number of cases and the worst.
  std::string worst;
  DutyTableError verdictError;
  const bool verdict = readTable(
      base + ".verdict.csv",
      "group,cases,over,worst_case,worst_branch,worst_check,worst_percent,limit_percent,"
      "worst_utilisation,verdict",
      [&](const std::vector<std::string>& f, std::string& message) {
        if (f.size() != 10) {
          message = "a row without the 10 fields of the header";
          return false;
        }
        if (f[0] != "all") return true;
        cases = f[1];
        double percent = 0;
        if (!f[3].empty() && number(f[6], percent)) {
          worst = "; the worst: case " + f[3] + ", " + checkDescription(f[4], f[5]) + ", " +
                  fixed(percent, 2) + " % of its " + f[7] + " % limit";
        }
        return true;
      },
      &verdictError);
  // Tables of an envelope written before the verdict table: the title only.
  if (!verdict && !verdictError.cannotOpen) {
    *error = verdictError;
    return false;
  }
  ok = readTable(
      base + ".band.csv", "point,order,lowest_z_ohm,lowest_case,highest_z_ohm,highest_case",
      [&](const std::vector<std::string>& f, std::string& message) {
        BandPoint p;
        if (f.size() != 6 || !number(f[1], p.order) || !number(f[2], p.lowest) ||
            !number(f[4], p.highest)) {
          message = "a point without its order and |Z|";
          return false;
        }
        // Where nothing is connected |Z| is infinite: no band there.
        if (std::isfinite(p.order) && std::isfinite(p.lowest) && std::isfinite(p.highest)) {
          picture->band.push_back(p);
        }
        return true;
      },
      error);
  if (!ok) return false;
  picture->title =
      "Highest % of rating over " + (cases.empty() ? std::string("the") : cases) + " cases" + worst;
  return true;
}

}  // namespace plot
