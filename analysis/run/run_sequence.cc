#include "analysis/run/run_sequence.h"

#include "analysis/bank/branch_calculations.h"
#include "analysis/bank/data_records.h"
#include "analysis/harmonics/distribution.h"
#include "analysis/harmonics/frequency_scan.h"
#include "analysis/harmonics/harmonic_list.h"
#include "analysis/run/heading_record.h"
#include "analysis/run/line_peek.h"
#include "analysis/run/note_lines.h"
#include "analysis/run/page_header.h"

namespace korvant {
namespace {

// False when the file ends before the section does. Twenty branches end
// the section without a terminator.
bool readBranchSection(LineSource& data, Sink& listing, BranchTable& table) {
  for (int i = 1; i <= BranchTable::kMaxFilterBranches; ++i) {
    if (!linePeek(data)) return false;
    if (readBranchRecord(data, listing, table[i])) return true;
    table.NB = i;
  }
  return true;
}

bool readHarmonicSection(LineSource& data, HarmonicList& list) {
  for (int k = 1; k <= HarmonicList::kMaxHarmonics; ++k) {
    if (!linePeek(data)) return false;
    if (!readHarmonicRecord(data, list, k)) return true;
  }
  return true;
}

// The heading, the banner of the results file, the notes and the banner of
// the listing file. False when the file ends before the notes.
bool readHeadingAndNotes(LineSource& data, Sink& results, Sink& listing, int reportType) {
  int sheetCounter = 0;
  std::int64_t noteLineCounter = 100;  // 64 bits: the notes may come from an endless FIFO
  if (!linePeek(data)) return false;
  const Heading heading = readHeadingRecord(data);
  writePageHeader(results, reportType, sheetCounter, heading);
  if (!linePeek(data)) return false;
  copyNoteLines(data, results, noteLineCounter);
  writePageHeader(listing, reportType, sheetCounter, heading);
  return true;
}

}  // namespace

RunEnd runSequence(LineSource& data, Sink& results, Sink& listing, int reportType, Sink& notes) {
  if (!readHeadingAndNotes(data, results, listing, reportType)) return {};

  BranchTable table;
  Load load;
  Network network;
  if (!readBranchSection(data, listing, table)) return {};
  if (!linePeek(data)) return {};
  readLoadRecord(data, listing, load);
  if (!linePeek(data)) return {};
  readNetworkRecord(data, listing, network);
  const BranchTableResult bank = writeBranchTable(results, table, load, network);
  if (bank.incompleteBranch != 0) return {bank.incompleteBranch};

  if (!linePeek(data)) return {};
  runFrequencyScan(data, listing, results, table, bank.W1, notes);
  HarmonicList harmonics;
  if (!readHarmonicSection(data, harmonics)) return {};
  writeHarmonicTable(results, table, load, network, bank.W1, harmonics);
  return {};
}

}  // namespace korvant
