#pragma once
// The note-line copy, right after the heading record: every line whose
// column 1 reads as the digit 1 goes to the results file with that column
// made a blank, as a record of exactly 80 columns. The first line that reads
// otherwise ends the notes and is consumed, whatever it holds.

#include <cstdint>

#include "analysis/records/line_source.h"
#include "analysis/records/sink.h"

namespace korvant {

// Adds the number of lines copied to `noteLineCounter`. Column 1 is read as
// a one-digit integer field, so a comment line here, or a letter, is an
// InputError. At the end of the file the end is left to be met again.
void copyNoteLines(LineSource& data, Sink& results, std::int64_t& noteLineCounter);

}  // namespace korvant
