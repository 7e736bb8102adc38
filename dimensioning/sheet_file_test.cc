#include "dimensioning/sheet_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/dalmeno_dialogue.h"

namespace dalmeno {
namespace {

struct DalmenoSheetFile : testing::Test, test_support::TypedDialogue {
  MemorySheetStore store;
  MemoryPrinter printer;
};

TEST_F(DalmenoSheetFile, ShowingPausesAfterEvery20LinesAndAtTheEnd) {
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

TEST_F(DalmenoSheetFile, PrintingSendsTheFileLineByLine) {
  store.files["xx"] = "a\r\n\r\n  b \r\n";
  printSheetFile(screen, store, printer, "xx", store.files["xx"]);
  EXPECT_EQ(out.str(), "IMPRIMO el file :xx\n");
  EXPECT_EQ(printer.paper, "a\r\n\r\n  b \r\n");
}

TEST(DalmenoFileLines, SplitsAtLineFeedsAndDropsCarriageReturns) {
  EXPECT_EQ(fileLines(""), std::vector<std::string>{});
  EXPECT_EQ(fileLines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(fileLines("a\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(fileLines("\r\n\r\n"), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace dalmeno
