#include "dimensioning/sheet_file.h"

#include <algorithm>

namespace dalmeno {
namespace {

// A name may designate an endless device (/dev/zero): what is read back is
// no more than was written.
std::string readBack(SheetStore& store, const std::string& name, std::string_view written) {
  return store.read(name,
                    static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n')),
                    written.size());
}

}  // namespace

std::vector<std::string> fileLines(std::string_view content) {
  std::vector<std::string> lines;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
  }
  return lines;
}

void showSheetFile(Dialogue& d, SheetStore& store, const std::string& name,
                   std::string_view written) {
  d.screen.endLine();
  d.screen.text("muestro el file :");
  d.screen.text(name, Sep::LineEnd);
  d.screen.endLine();
  int shown = 0;
  for (const std::string& line : fileLines(readBack(store, name, written))) {
    if (++shown > 20) {
      shown = 1;
      askText(d, "? ");
    }
    d.screen.text(line, Sep::LineEnd);
  }
  askText(d, "? ");
}

void printSheetFile(Console& screen, SheetStore& store, Printer& printer, const std::string& name,
                    std::string_view written) {
  screen.text("IMPRIMO el file :");
  screen.text(name, Sep::LineEnd);
  for (const std::string& line : fileLines(readBack(store, name, written))) {
    printer.printLine(line);
  }
}

}  // namespace dalmeno
