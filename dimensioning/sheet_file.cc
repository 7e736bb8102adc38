#include "dimensioning/sheet_file.h"

namespace dalmeno {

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

void showSheetFile(Dialogue& d, SheetStore& store, const std::string& name) {
  d.screen.endLine();
  d.screen.text("muestro el file :");
  d.screen.text(name, Sep::LineEnd);
  d.screen.endLine();
  int shown = 0;
  for (const std::string& line : fileLines(store.read(name))) {
    if (++shown > 20) {
      shown = 1;
      askText(d, "? ");
    }
    d.screen.text(line, Sep::LineEnd);
  }
  askText(d, "? ");
}

void printSheetFile(Console& screen, SheetStore& store, Printer& printer, const std::string& name) {
  screen.text("IMPRIMO el file :");
  screen.text(name, Sep::LineEnd);
  for (const std::string& line : fileLines(store.read(name))) printer.printLine(line);
}

}  // namespace dalmeno
