#include "analysis/run/line_peek.h"

namespace korvant {
namespace {

bool isCommentLine(std::string_view line) {
  return !line.empty() && (line.front() == '*' || line.front() == 'C');
}

}  // namespace

bool linePeek(LineSource& data) {
  std::string_view line;
  while (data.next(line)) {
    if (!isCommentLine(line)) {
      data.stepBack();
      return true;
    }
  }
  return false;
}

}  // namespace korvant
