#pragma once
// Numbers with a given count of significant digits, in plain or exponent
// form, whichever printf's %g would choose: the text of std::to_chars with
// chars_format::general and that precision, taken from the value's shortest
// text, which is several times quicker to form. Where the shortest text ends
// on a tie (a 5 just past the digits kept) only the exact value decides, and
// std::to_chars writes it.

namespace duty {

// Writes the text from `first` on (32 characters are enough) and returns
// its end.
char* writeGeneral(char* first, char* last, double value, int digits);

}  // namespace duty
