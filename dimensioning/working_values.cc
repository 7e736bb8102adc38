#include "dimensioning/working_values.h"

#include <string_view>

#include "dimensioning/answers.h"

namespace dalmeno {

WorkingValues startValues(const char* line) {
  WorkingValues w;
  float* const slots[] = {&w.UkV, &w.k, &w.f, &w.Qn, &w.n, &w.Ih, &w.Ns, &w.Su, &w.Uu};
  std::string_view rest = line;
  for (float* slot : slots) {
    const std::size_t comma = rest.find(',');
    *slot = readNumber(rest.substr(0, comma)).value;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return w;
}

}  // namespace dalmeno
