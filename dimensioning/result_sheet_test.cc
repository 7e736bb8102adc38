#include "dimensioning/result_sheet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dimensioning/sheet_file.h"
#include "tests/support/dalmeno_dialogue.h"

namespace dalmeno {
namespace {

struct DalmenoSheet : testing::Test, test_support::TypedDialogue {
  MemorySheetStore store;
  MemoryPrinter printer;

  TextSettings texts;
  WorkingValues w = startValues();
  Results r;
  SheetPlaces places{store, printer, "03-21-1997"};
};

// The three texts are offered in turn, the sheet name first; what follows
// them, the two pauses of the showing and the print question, is answered
// empty.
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
    answers(std::string(c.answer) + "\n\n\n\n\n\n");
    texts.sheetName = "xx";
    sheetStep(d, texts, w, r, places);
    EXPECT_EQ(texts.sheetName, c.setting) << c.answer;
    EXPECT_EQ(store.files.count(c.setting), 1u) << c.answer;
  }
}

TEST_F(DalmenoSheet, ANewTextWithACommaIsAskedAgain) {
  answers("filtro 5, 7\nfiltro 5\n\n\n\n\n\n");
  sheetStep(d, texts, w, r, places);
  EXPECT_EQ(texts.sheetName, "filtro 5");
  EXPECT_NE(
      out.str().find("\n ingrese el nuevo texto si desea cambiarlo\n nuevo texto Redo from start\n "
                     "nuevo texto la hoja a imprimir"),
      std::string::npos)
      << out.str();
}

TEST_F(DalmenoSheet, ALongTitleStaysOnLine1OfTheFileButNotOfTheConsole) {
  texts.title = std::string(63, 't');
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

}  // namespace
}  // namespace dalmeno
