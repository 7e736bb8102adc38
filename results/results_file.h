#pragma once
// The tables of a korvant results file, as read back from its text.
//
// A results file holds, in this order: an optional page header, the note
// lines (free text), the DAT table (one DAT1 header line, a DAT2 row per
// filter branch with eleven values, then a DAT2 row with six values for each
// of the three equivalent elements), the FS table (FS-1 header, FS-2 rows)
// and the HFS table (HFS1 header, then a block of HFS2 rows per element).
// The run may have ended before the FS or the HFS table. Every number is kept
// as printed; a field of asterisks (a value too wide for it) reads as NaN.

#include <istream>
#include <string>
#include <vector>

#include "results/results_page_header.h"

namespace results {

// One DAT2 row. A filter branch row carries all the values; the row of an
// equivalent element (load resistance, load reactance, network) carries C, L,
// N, RS, RP and UKV only, the rest being NaN.
struct BranchRow {
  int element = 0;  // RAMA
  bool filter = false;
  double C = 0, L = 0, N = 0, RS = 0, RP = 0, UKV = 0;
  double PERD = 0, Qf = 0, UC = 0, UL = 0, Qc = 0;
};

// One FS-2 row. The point number is not kept: it prints as *** above 999.
struct ScanPoint {
  double order = 0;  // ARM
  double Y = 0;      // siemens
  double Z = 0;      // ohm
};

// One HFS2 row of a harmonic or of the fundamental. DUC and DUL are NaN in
// the rows of an equivalent element.
struct HarmonicRow {
  double order = 0;  // ARM
  double Rz = 0, Xz = 0, CORR = 0, DU = 0, DUC = 0, DUL = 0;
};

// A 97 (sum) or 98 (root-sum-square) row.
struct TotalRow {
  bool present = false;
  double CORR = 0, DU = 0, DUC = 0, DUL = 0;
};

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
  bool hasScan = false;             // an FS-1 line was read
  std::vector<ScanPoint> scan;      // FS-2 rows in file order
  bool hasHarmonics = false;        // an HFS1 line was read
  std::vector<ElementBlock> blocks;
  // The last line had no line end and was not a whole row: the file was cut
  // there, and the line is left out.
  bool cutShort = false;

  int filterBranchCount() const;
  // The DAT table ends with the three rows of the equivalent elements.
  bool datComplete() const;
  // Every element of the DAT table has a complete block.
  bool harmonicsComplete() const;
};

// Reads a results file. On a text that is not one, returns false with
// "name:line: message" (or "name: message") in *err.
bool readResultsFile(std::istream& in, const std::string& name, ResultsFile* file,
                     std::string* err);

}  // namespace results
