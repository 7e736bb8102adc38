#include "analysis/run/note_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "analysis/records/input_error.h"
#include "analysis/records/text_sink.h"
#include "analysis/run/line_peek.h"
#include "tests/support/expect_throw.h"

namespace korvant {
namespace {

using test_support::thrownMessage;

std::string blankFilled(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

TEST(NoteLines, CopiedAsEightyColumnsAndTheEndOfNotesLineConsumed) {
  const std::string hundred = "1" + std::string(78, 'n') + "|" + std::string(20, 'x');
  std::istringstream in("1 Estudio de filtros\n1\n" + hundred + "\n 10.0 5\n 20.0 6\n");
  LineSource data(in, "n.dat");
  TextSink results;
  std::int64_t counter = 100;
  copyNoteLines(data, results, counter);
  EXPECT_EQ(results.text, blankFilled("  Estudio de filtros") + "\n" + std::string(80, ' ') +
                              "\n " + std::string(78, 'n') + "|\n");
  EXPECT_EQ(counter, 103);
  std::string_view next;
  ASSERT_TRUE(data.next(next));
  EXPECT_EQ(next, " 20.0 6");
}

TEST(NoteLines, EveryEndOfNotesLineIsConsumed) {
  for (const char* end : {"", " x", "0", "2.5 3", "+", "-1", "9"}) {
    std::istringstream in(std::string("1 note\n") + end + "\nnext\n");
    LineSource data(in, "n.dat");
    TextSink results;
    std::int64_t counter = 0;
    copyNoteLines(data, results, counter);
    EXPECT_EQ(counter, 1) << end;
    std::string_view next;
    ASSERT_TRUE(data.next(next)) << end;
    EXPECT_EQ(next, "next") << end;
  }
}

TEST(NoteLines, ColumnOneThatIsNoNumberIsAnInputError) {
  for (const char* bad : {"* comment", "C COMMENT", "c", "\t1", "x", "/"}) {
    std::istringstream in(std::string("1 note\n1 note\n") + bad + "\n");
    LineSource data(in, "n.dat");
    TextSink results;
    std::int64_t counter = 0;
    const std::string error =
        thrownMessage<InputError>([&] { copyNoteLines(data, results, counter); });
    EXPECT_EQ(error.rfind("n.dat:3: ", 0), 0u) << error;
    EXPECT_EQ(counter, 2) << bad;
  }
}

// A control byte in column 1 (a hand-edited file, a terminal escape) must not
// reach the terminal through the report.
TEST(NoteLines, ColumnOneOfTheReportIsShownPrintable) {
  struct Case {
    const char* line;
    const char* shown;
  };
  for (const Case& c : {Case{"\x01 note", "\"\\x01\""}, Case{"\x1b[2J", "\"\\x1B\""},
                        Case{"\tnote", "\"\\x09\""}, Case{"\xf1o", "\"\\xF1\""}}) {
    std::istringstream in(std::string("1 note\n") + c.line + "\n");
    LineSource data(in, "n.dat");
    TextSink results;
    std::int64_t counter = 0;
    const std::string error =
        thrownMessage<InputError>([&] { copyNoteLines(data, results, counter); });
    EXPECT_EQ(error.rfind(std::string("n.dat:2: invalid number ") + c.shown + " in column 1", 0),
              0u)
        << error;
  }
}

TEST(NoteLines, FileEndingInsideTheNotesEndsThemQuietly) {
  std::istringstream in("1 last note");
  LineSource data(in, "n.dat");
  TextSink results;
  std::int64_t counter = 0;
  copyNoteLines(data, results, counter);
  EXPECT_EQ(results.text, blankFilled("  last note") + "\n");
  EXPECT_FALSE(linePeek(data));
}

}  // namespace
}  // namespace korvant
