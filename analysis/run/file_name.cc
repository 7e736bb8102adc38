#include "analysis/run/file_name.h"

#include "analysis/records/fixed_input.h"

namespace korvant {
namespace {

std::string withoutBlanksAround(std::string_view stored) {
  const std::size_t first = stored.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = stored.find_last_not_of(' ');
  return std::string(stored.substr(first, last - first + 1));
}

}  // namespace

FileName fileNameOf(std::string_view answer) {
  FileName name;
  name.stored = textField(answer, 0, kFileNameWidth);
  name.opened = withoutBlanksAround(name.stored);
  name.device = deviceNamed(name.opened);
  return name;
}

Device deviceNamed(std::string_view opened) {
  const std::string_view base = opened.substr(0, opened.rfind('.'));
  if (base == "PRN") return Device::kPrinter;
  if (base == "CON") return Device::kConsole;
  if (base == "NUL") return Device::kNull;
  return Device::kNone;
}

}  // namespace korvant
