#include "export/tables.h"

namespace exporting {
namespace {

// DAT2 rows are written I3 then F10.3; FS-2 rows I3 then F16.6; HFS2 rows
// I3 then F10.3. The unit goes with names that lack one.
constexpr Column kDatColumns[] = {
    {"RAMA", 0}, {"C uF", 3},    {"L mHy", 3},  {"N", 3},       {"RS ohm", 3},  {"RP ohm", 3},
    {"U KV", 3}, {"PERD MW", 3}, {"Qf MVA", 3}, {"UC p.u.", 3}, {"UL p.u.", 3}, {"Qc MVA", 3},
};
constexpr Column kFsColumns[] = {{"i", 0}, {"ARM", 6}, {"Y Siemens", 6}, {"Z ohm", 6}};
// ROW says what an HFS2 row holds: a harmonic, a total or the fundamental.
constexpr Column kHfsColumns[] = {
    {"RAMA", 0},   {"ROW", 0},  {"ARM", 3},   {"Rz ohm", 3}, {"Xz ohm", 3},
    {"CORR A", 3}, {"DU V", 3}, {"DUC V", 3}, {"DUL V", 3},
};

constexpr TableShape kShapes[] = {
    {"DAT", kDatColumns},
    {"FS", kFsColumns},
    {"HFS", kHfsColumns},
};

}  // namespace

const TableShape& shapeOf(TableId table) { return kShapes[static_cast<int>(table)]; }

}  // namespace exporting
