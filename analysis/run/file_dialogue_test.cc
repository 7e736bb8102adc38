#include "analysis/run/file_dialogue.h"

#include <gtest/gtest.h>

#include <sstream>

#include "analysis/run/run_error.h"
#include "tests/support/expect_throw.h"

namespace korvant {
namespace {

using test_support::expectThrowMessage;

const ProgramName kProgram{"KORVANT" + std::string(29, ' '), std::string(36, ' ')};

std::string padded(const std::string& text) { return text + std::string(36 - text.size(), ' '); }

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(FileDialogue, ReportTypeIsColumnOneAsADigit) {
  struct Case {
    const char* answer;
    std::optional<int> type;
  };
  for (const Case& c : {Case{"1", 1}, Case{"12", 1}, Case{" 2", 0}, Case{"", 0}, Case{"+", 0},
                        Case{"-5", 0}, Case{"7", 7}, Case{"0", 0}, Case{"x", std::nullopt},
                        Case{"\t2", std::nullopt}, Case{".", std::nullopt}}) {
    EXPECT_EQ(reportTypeOf(c.answer), c.type) << '"' << c.answer << '"';
  }
}

TEST(FileDialogue, NamesAsStoredAndTheirDefaults) {
  const std::string fortyColumns = "estudios/planta-norte/filtros-2026.datXX";
  ASSERT_EQ(fortyColumns.size(), 40u);
  std::istringstream in(fortyColumns + "\n\n   \nx\n\n");
  std::ostringstream out;
  std::ostringstream notes;
  Console console(in, out);
  const FileChoice choice = askFiles(console, kProgram, notes);
  EXPECT_EQ(choice.data.stored, fortyColumns.substr(0, 36));
  EXPECT_EQ(notes.str(),
            "korvant: the data file name is cut to 36 characters: "
            "\"estudios/planta-norte/filtros-2026.d\" is used\n");
  EXPECT_EQ(choice.results.stored, padded("XX.TXT"));
  EXPECT_EQ(choice.listing.stored, padded("NUL"));
  EXPECT_EQ(choice.reportType, 0);
  EXPECT_EQ(occurrences(out.str(), "Fija el tipo de informe:"), 2);
}

TEST(FileDialogue, BlankDataNameRepeatsTheOpeningMessage) {
  std::istringstream in("\n" + std::string(40, ' ') + "\n  d.dat\n r.txt\nl.txt\n2\n");
  std::ostringstream out;
  std::ostringstream notes;
  Console console(in, out);
  const FileChoice choice = askFiles(console, kProgram, notes);
  EXPECT_EQ(notes.str(), "");  // blanks beyond column 36 cut nothing
  EXPECT_EQ(choice.data.stored, padded("  d.dat"));
  EXPECT_EQ(choice.results.stored, padded(" r.txt"));
  EXPECT_EQ(choice.listing.stored, padded("l.txt"));
  EXPECT_EQ(choice.reportType, 2);
  EXPECT_EQ(occurrences(out.str(), "\n\n\n\n\nSE EJECUTA EL PROGRAMA:\nKORVANT"), 3);
}

TEST(FileDialogue, EndOfConsoleInputEndsTheDialogue) {
  struct Case {
    const char* answers;
    const char* awaited;
  };
  for (const Case& c :
       {Case{"", "data file name"}, Case{"\n\n", "data file name"},
        Case{"d.dat\n", "results file name"}, Case{"d.dat\nr.txt\n", "data listing file name"},
        Case{"d.dat\nr.txt\nl.txt\nx\nx\nx", "report type"}}) {
    std::istringstream in(c.answers);
    std::ostringstream out;
    std::ostringstream notes;
    Console console(in, out);
    expectThrowMessage<RunError>(
        [&] { askFiles(console, kProgram, notes); },
        std::string("end of console input while waiting for the ") + c.awaited);
  }
}

}  // namespace
}  // namespace korvant
