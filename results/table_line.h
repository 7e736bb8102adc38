#pragma once
// One line of the semicolon tables of a results file: a tag after the
// carriage-control blank, then fields separated by ";".

#include <string_view>
#include <vector>

namespace results {

enum class Tag { kNone, kDat1, kDat2, kFs1, kFs2, kHfs1, kHfs2 };

struct TableLine {
  Tag tag = Tag::kNone;
  std::string_view tagText;
  // The fields after the tag, split at every ";"; a line that ends with ";"
  // has an empty last field.
  std::vector<std::string_view> fields;
};

// Splits a line (trailing blanks and a CR already removed) whose column 1 is
// a blank and whose text starts with a table tag and a ";". Any other line
// gives the tag kNone.
TableLine splitTableLine(std::string_view line);
// The same into *t, whose storage is used again line after line.
void splitTableLine(std::string_view line, TableLine* t);

// An Fw.d field: blanks, an optional minus sign, digits with a point, as the
// report writes them (".041250", "-.598", "13.200"). A field of asterisks is
// a value too wide for it and reads as NaN. False for anything else.
bool readFixedField(std::string_view field, double* value);

// An Iw field: blanks and digits with an optional minus sign; asterisks read
// as -1. False for anything else.
bool readIntegerField(std::string_view field, int* value);

}  // namespace results
