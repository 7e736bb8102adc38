#pragma once
// The rows of the three tables of a korvant results file, with their numbers
// as printed. A field of asterisks (a value too wide for it) reads as NaN.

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

// One FS-2 row. Its point number prints as *** above 999 and reads as -1.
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

// A 97 (sum) or 98 (root-sum-square) row; DUC and DUL are NaN in those of an
// equivalent element.
struct TotalRow {
  bool present = false;
  double CORR = 0, DU = 0, DUC = 0, DUL = 0;
};

// The rows of one element's block in the HFS table, in the order they stand:
// its harmonics, their sum and root-sum-square, the fundamental, and the two
// totals again with the fundamental included.
enum class HfsRowKind {
  kHarmonic,
  kSum,
  kRootSumSquare,
  kFundamental,
  kSumWithFundamental,
  kRootSumSquareWithFundamental,
};

// The widths of korvant's fields: a wider field is not from a results file.
constexpr int kIntegerWidth = 3;      // I3: RAMA, the point number
constexpr int kTableValueWidth = 10;  // F10.3: the DAT and HFS values
constexpr int kScanValueWidth = 16;   // F16.6: the FS values

// korvant studies at most 20 filter branches and 20 injected harmonics.
constexpr int kMaxFilterBranches = 20;
constexpr int kMaxHarmonics = 20;

}  // namespace results
