#include "analysis/run/file_name.h"

namespace korvant {

std::string openingName(std::string_view stored) {
  const std::size_t first = stored.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = stored.find_last_not_of(' ');
  return std::string(stored.substr(first, last - first + 1));
}

Device deviceNamed(std::string_view stored) {
  const std::string name = openingName(stored);
  const std::string_view base = std::string_view(name).substr(0, name.rfind('.'));
  if (base == "PRN") return Device::kPrinter;
  if (base == "CON") return Device::kConsole;
  if (base == "NUL") return Device::kNull;
  return Device::kNone;
}

}  // namespace korvant
