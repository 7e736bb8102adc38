#include "analysis/run/carriage_control.h"

namespace korvant {

std::string printedForm(std::string_view record) {
  if (record.empty()) return "\n";
  std::string printed(1, record.front() == '1' ? '\f' : '\n');
  printed.append(record.substr(1));
  return printed;
}

}  // namespace korvant
