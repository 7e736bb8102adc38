#include "analysis/run/file_name.h"

#include <algorithm>

#include "analysis/records/fixed_input.h"
#include "analysis/records/input_error.h"
#include "analysis/run/platform.h"
#include "analysis/run/run_error.h"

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

FileName wholeFileName(std::string_view name) {
  FileName whole;
  whole.stored = std::string(name);
  if (whole.stored.size() < kFileNameWidth) whole.stored.resize(kFileNameWidth, ' ');
  whole.opened = std::string(name);
  whole.device = deviceNamed(whole.opened);
  return whole;
}

FileName derivedFileName(std::string_view name) {
  FileName derived = wholeFileName(name);
  derived.device = Device::kNone;
  return derived;
}

void refuseControlBytes(const FileName& name, std::string_view role) {
  const auto control = std::find_if(name.opened.begin(), name.opened.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
  if (control != name.opened.end()) {
    throw RunError(std::string(role) + " \"" + shownBytes(name.opened, kFileNameWidth) +
                   "\" holds the control byte " + shownBytes(std::string_view(&*control, 1)) +
                   "; nothing was opened");
  }
}

bool cutByTheDialogue(std::string_view answer) {
  return answer.size() > kFileNameWidth &&
         answer.find_first_not_of(' ', kFileNameWidth) != std::string_view::npos;
}

Device deviceNamed(std::string_view opened) {
  const std::string base = platform::deviceSpelling(opened);
  if (base == "PRN") return Device::kPrinter;
  if (base == "CON") return Device::kConsole;
  if (base == "NUL") return Device::kNull;
  return Device::kNone;
}

}  // namespace korvant
