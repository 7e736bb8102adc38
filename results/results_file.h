#pragma once
// The DAT and HFS tables of a korvant results file held whole, as read back
// from its text; the rows of the FS table, which may be millions, are handed
// to a visitor of the caller's as they are read.

#include <cstdint>
#include <string>
#include <vector>

#include "results/results_page_header.h"
#include "results/results_reader.h"
#include "results/rows.h"

namespace results {

// The rows of one element in the HFS table, which close with a sum row and a
// root-sum-square row over the harmonics, the fundamental row, and the two
// total rows again with the fundamental included.
struct ElementBlock {
  int element = 0;
  std::vector<HarmonicRow> harmonics;
  TotalRow sum, rss;
  bool hasFundamental = false;
  HarmonicRow fundamental;
  TotalRow sumWithFundamental, rssWithFundamental;

  bool complete() const { return rssWithFundamental.present; }
};

struct ResultsFile {
  PageHeader header;
  std::vector<BranchRow> branches;  // DAT2 rows in file order
  int filterBranches = 0;
  bool hasScan = false;         // an FS-1 line was read
  std::int64_t scanPoints = 0;  // FS-2 rows
  bool hasHarmonics = false;    // an HFS1 line was read
  std::vector<ElementBlock> blocks;
  // The last line had no line end and was not a whole row: the file was cut
  // there, and the line is left out.
  bool cutShort = false;

  int filterBranchCount() const { return filterBranches; }
  // The DAT table ends with the three rows of the equivalent elements.
  bool datComplete() const;
  // Every element of the DAT table has a complete block.
  bool harmonicsComplete() const;
};

// Reads a results file into *file; the FS rows go to `scan` (its scanRow and
// tablesBegin, which forgets the rows given before), when given. On a text
// that is not a results file, or a read that fails, the outcome says so.
ReadOutcome readResultsFile(const ReadBytes& read, const std::string& name, ResultsFile* file,
                            ResultsVisitor* scan = nullptr);

}  // namespace results
