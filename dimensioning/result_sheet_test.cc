#include "dimensioning/result_sheet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dimensioning/fault.h"

namespace dalmeno {
namespace {

struct DalmenoSheet : testing::Test {
  std::istringstream in;
  std::ostringstream out;
  Console screen{out, 80, "\n"};
  Dialogue d{in, screen};
  MemorySheetStore store;
  MemoryPrinter printer;

  void answers(const std::string& lines) {
    in.clear();
    in.str(lines);
  }
};

TEST_F(DalmenoSheet, NewTextsReplaceTheSettingUnlessEmptyOrBlank) {
  struct Case {
    const char* answer;
    const char* setting;
  } const cases[] = {
      {"", "xx"},
      {"   ", "xx"},
      {"\"   \"", "xx"},
      {"hoja1  ", "hoja1"},
      {"\"  filtro 5, 7\"", "  filtro 5, 7"},
  };
  for (const Case& c : cases) {
    answers(std::string(c.answer) + "\n");
    std::string setting = "xx";
    askNewText(d, setting);
    EXPECT_EQ(setting, c.setting) << c.answer;
  }
}

TEST_F(DalmenoSheet, ANewTextWithACommaIsAskedAgain) {
  answers("filtro 5, 7\nfiltro 5\n");
  std::string setting = "xx";
  askNewText(d, setting);
  EXPECT_EQ(setting, "filtro 5");
  EXPECT_EQ(
      out.str(),
      " ingrese el nuevo texto si desea cambiarlo\n nuevo texto Redo from start\n nuevo texto ");
}

TEST_F(DalmenoSheet, ShowingPausesAfterEvery20LinesAndAtTheEnd) {
  struct Case {
    int lines;
    std::vector<int> pauseAfter;
  } const cases[] = {
      {0, {0}}, {20, {20}}, {21, {20, 21}}, {30, {20, 30}}, {45, {20, 40, 45}},
  };
  for (const Case& c : cases) {
    std::string file, expected = "\nmuestro el file :hoja\n\n";
    std::size_t pause = 0;
    if (c.pauseAfter[0] == 0) expected += "? ";
    for (int i = 1; i <= c.lines; ++i) {
      file += std::to_string(i) + "\r\n";
      expected += std::to_string(i) + "\n";
      if (pause < c.pauseAfter.size() && i == c.pauseAfter[pause]) {
        expected += "? ";
        ++pause;
      }
    }
    store.files["hoja"] = file;
    answers(std::string(c.pauseAfter.size(), '\n'));
    out.str("");
    showSheetFile(d, store, "hoja", file);
    EXPECT_EQ(out.str(), expected) << c.lines;
    EXPECT_EQ(in.peek(), EOF) << c.lines;  // each pause took one line
  }
}

TEST_F(DalmenoSheet, PrintingSendsTheFileLineByLine) {
  store.files["xx"] = "a\r\n\r\n  b \r\n";
  printSheetFile(screen, store, printer, "xx", store.files["xx"]);
  EXPECT_EQ(out.str(), "IMPRIMO el file :xx\n");
  EXPECT_EQ(printer.paper, "a\r\n\r\n  b \r\n");
}

TEST_F(DalmenoSheet, ALongTitleStaysOnLine1OfTheFileButNotOfTheConsole) {
  TextSettings texts;
  texts.title = std::string(63, 't');
  WorkingValues w = startValues();
  Results r;
  SheetPlaces places{store, printer, "03-21-1997"};
  answers("\n\n\n\n\n\n");
  sheetStep(d, texts, w, r, places);
  EXPECT_NE(out.str().find("\n TRALVEK          \n" + texts.title + "\n"), std::string::npos)
      << out.str();
  const std::string& file = store.files["xx"];
  EXPECT_EQ(file.substr(0, file.find("\r\n")), " TRALVEK          " + texts.title);
  EXPECT_EQ(fileLines(file).size(), 30u);
  EXPECT_EQ(fileLines(file)[2], std::string(39, ' ') + "03-21-1997");
  EXPECT_EQ(printer.paper, "");
}

TEST(DalmenoFileLines, SplitsAtLineFeedsAndDropsCarriageReturns) {
  EXPECT_EQ(fileLines(""), std::vector<std::string>{});
  EXPECT_EQ(fileLines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(fileLines("a\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(fileLines("\r\n\r\n"), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace dalmeno
