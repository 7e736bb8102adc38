#pragma once
// The tables korvant-duty writes, as the picture needs them: the percent of
// rating of each check of each branch (from a duty table, or the highest
// over the cases of an envelope) and the band of the bus impedance over the
// cases. Read as text, like the results file.

#include <string>
#include <vector>

namespace plot {

struct RatingBar {
  int branch = 0;
  std::string check;  // korvant-duty's name of the check
  double percent = 0;
  double limit = 0;
  bool over = false;
};

struct BandPoint {
  double order = 0;
  double lowest = 0, highest = 0;  // ohm
};

struct DutyPicture {
  std::string title;  // of the rating panel
  std::vector<RatingBar> bars;
  std::vector<BandPoint> band;  // empty: no band
};

// A table that does not read: "FILE:LINE: message", and whether the file
// could not be opened at all.
struct DutyTableError {
  std::string message;
  bool cannotOpen = false;
};

// The rated rows of a duty table (the first case in it); false with
// `error` set.
bool readDutyTable(const std::string& path, DutyPicture* picture, DutyTableError* error);

// BASE.cases.csv of an envelope: its BASE.envelope.csv (highest percent of
// each check) and BASE.band.csv.
bool readEnvelopeTables(const std::string& casesPath, DutyPicture* picture, DutyTableError* error);

}  // namespace plot
