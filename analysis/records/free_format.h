#pragma once
// The free-format reader of numeric records.
//
// A record starts on the next line of the source and continues on further
// lines until every slot has been offered a value; values left over on its
// last line are ignored. Values are separated by blanks or tabs, or by a comma
// with optional blanks around it. A null value (",,", or a comma before the
// first value) and every slot after a "/" keep their contents. "r*value"
// repeats a value r times, "r*" gives r nulls. Numbers: optional sign, digits
// with an optional point, optional exponent introduced by E, e, D or d.

#include <span>

#include "analysis/records/line_source.h"

namespace korvant {

// Throws InputError for a value that is not a number, a number beyond the
// single-precision range, and the end of the file inside the record.
void readFreeFormat(LineSource& source, std::span<float* const> slots);

inline void readFreeFormat(LineSource& source, std::initializer_list<float*> slots) {
  readFreeFormat(source, std::span<float* const>(slots.begin(), slots.size()));
}

}  // namespace korvant
