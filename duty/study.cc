#include "duty/study.h"

#include "analysis/bank/branch_calculations.h"
#include "analysis/bank/data_records.h"
#include "analysis/harmonics/totals.h"
#include "analysis/records/free_format.h"
#include "analysis/records/input_error.h"
#include "analysis/run/heading_record.h"
#include "analysis/run/line_peek.h"
#include "analysis/run/note_lines.h"
#include "duty/null_sink.h"

namespace duty {
namespace {

using korvant::InputError;
using korvant::LineSource;

// Every record of the study must be there: where korvant would end its run
// early, the duty checks would lack the harmonic rows.
void expectRecord(LineSource& data, const char* record) {
  if (korvant::linePeek(data)) return;
  throw InputError(data.name(), data.lineNumber(),
                   std::string("the data file ends where the ") + record +
                       " begins; korvant writes no harmonic table for it");
}

// The note-line copy writes each note as a record of a blank and 79 columns.
// The notes are held, so their number is bounded.
struct NoteCollector : korvant::Sink {
  std::vector<std::string>& notes;
  const LineSource& data;
  NoteCollector(std::vector<std::string>& n, const LineSource& d) : notes(n), data(d) {}
  void record(std::string_view text) override {
    if (notes.size() == kMaxNoteLines) {
      throw InputError(data.name(), data.lineNumber(),
                       "more than " + std::to_string(kMaxNoteLines) +
                           " note lines; korvant-duty keeps the notes for the case files, and "
                           "no more than these");
    }
    notes.emplace_back(text.substr(1));
  }
};

}  // namespace

StudyRecords readStudy(LineSource& data) {
  StudyRecords study;
  NullSink listing;
  expectRecord(data, "heading record");
  const korvant::Heading h = korvant::readHeadingRecord(data);
  study.heading = h.TITLE1 + h.REF1 + h.TITLE2 + h.REF2;
  expectRecord(data, "note lines");
  NoteCollector notes(study.notes, data);
  std::int64_t noteLineCounter = 0;
  korvant::copyNoteLines(data, notes, noteLineCounter);

  for (int i = 1; i <= korvant::BranchTable::kMaxFilterBranches; ++i) {
    expectRecord(data, "branch record");
    korvant::Branch branch;
    if (korvant::readBranchRecord(data, listing, branch)) break;
    study.branches.push_back(branch);
    study.branchLines.push_back(data.lineNumber());
  }
  expectRecord(data, "load record");
  korvant::readLoadRecord(data, listing, study.load);
  expectRecord(data, "network record");
  korvant::readNetworkRecord(data, listing, study.network);
  study.networkLine = data.lineNumber();
  expectRecord(data, "frequency-scan record");
  korvant::readFreeFormat(data, {&study.scan.first, &study.scan.step, &study.scan.points});
  study.scanLine = data.lineNumber();
  for (int k = 1; k <= korvant::HarmonicList::kMaxHarmonics; ++k) {
    expectRecord(data, "harmonic-injection record");
    if (!korvant::readHarmonicRecord(data, study.harmonics, k)) break;
  }
  return study;
}

Study completeStudy(const StudyRecords& records, const std::string& file,
                    std::vector<int> numbers) {
  Study study;
  const int NB = static_cast<int>(records.branches.size());
  study.table.NB = NB;
  for (int J = 1; J <= NB; ++J) study.table[J] = records.branches[J - 1];
  study.load = records.load;
  study.network = records.network;
  NullSink results;
  const korvant::BranchTableResult bank =
      korvant::writeBranchTable(results, study.table, study.load, study.network);
  if (bank.incompleteBranch != 0) {
    const int J = bank.incompleteBranch;
    const int line =
        J - 1 < static_cast<int>(records.branchLines.size()) ? records.branchLines[J - 1] : 0;
    throw InputError(
        file, line,
        "branch " + std::to_string(J) + " needs two of C, L and N (korvant stops there)");
  }
  study.W1 = bank.W1;
  study.UF = korvant::phaseVoltage(study.network.UKV);
  study.scan = records.scan;
  study.harmonics = records.harmonics;
  if (numbers.empty()) {
    for (int J = 1; J <= NB; ++J) numbers.push_back(J);
  }
  study.number = std::move(numbers);
  return study;
}

}  // namespace duty
