#include "bench/largest_study.h"

#include <sstream>
#include <string>

#include "analysis/bank/branch_calculations.h"
#include "analysis/bank/data_records.h"
#include "analysis/harmonics/frequency_scan.h"
#include "analysis/records/line_source.h"
#include "analysis/records/sink.h"

namespace korvant::bench {
namespace {

struct Discard : Sink {
  void record(std::string_view) override {}
};

// The records of bench/largest_study.sh from the branches to the harmonics.
std::string studyRecords() {
  std::ostringstream text;
  for (int j = 1; j <= 20; ++j) {
    text << 5 + j << " 0 " << 4 + 0.5 * j << " 0 " << (j % 4 == 0 ? 50 : 0) << "\n";
  }
  text << "10 5\n500 10 13.2 50\n";
  for (int k = 1; k <= 10; ++k) {
    text << 6 * k - 1 << " " << 400.0 / (6 * k - 1) << "\n";
    text << 6 * k + 1 << " " << 400.0 / (6 * k + 1) << "\n";
  }
  return text.str();
}

LargestStudy readStudy() {
  LargestStudy study;
  std::istringstream in(studyRecords());
  LineSource data(in, "largest study");
  Discard discard;
  for (int i = 1; i <= BranchTable::kMaxFilterBranches; ++i) {
    readBranchRecord(data, discard, study.table[i]);
    study.table.NB = i;
  }
  readLoadRecord(data, discard, study.load);
  readNetworkRecord(data, discard, study.network);
  study.W1 = writeBranchTable(discard, study.table, study.load, study.network).W1;
  for (int k = 1; k <= HarmonicList::kMaxHarmonics; ++k)
    readHarmonicRecord(data, study.harmonics, k);
  return study;
}

}  // namespace

const LargestStudy& largestStudy() {
  static const LargestStudy study = readStudy();
  return study;
}

float largestScanOrder(int i) { return scanOrder(0.5f, 50.0f / kLargestScanPoints, i); }

}  // namespace korvant::bench
