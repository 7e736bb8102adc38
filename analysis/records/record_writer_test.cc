#include "analysis/records/record_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "analysis/records/text_sink.h"

namespace korvant {
namespace {

TEST(RecordWriter, ValuesRunningOutEndTheRecordAfterTheLiteralText) {
  static const Layout dat2(R"(" DAT2;",I3,12(";",F10.3))");
  EXPECT_EQ(formatRecords(dat2, {4, 0.0f, 1.104f, 1.0f, 0.035f, 0.0f, 13.2f}),
            " DAT2;  4;      .000;     1.104;     1.000;      .035;      .000;    13.200;\n");
  static const Layout fs2(R"(" FS-2;",I3,5(";",F16.6))");
  EXPECT_EQ(formatRecords(fs2, {3, 2.5f, 0.04125f, 24.2424242f}),
            " FS-2;  3;        2.500000;         .041250;       24.242420;\n");
}

TEST(RecordWriter, GroupUsedUpExactlyEndsWithTheLastField) {
  static const Layout hfs2(R"(" HFS2;",I3,7(";",F10.3))");
  EXPECT_EQ(
      formatRecords(hfs2, {1, 5.0f, 0.231f, -1.048f, 12.5f, 13.414f, 117.725f, 104.625f}),
      " HFS2;  1;     5.000;      .231;    -1.048;    12.500;    13.414;   117.725;   104.625\n");
  static const Layout total(R"(" HFS2;",I3,";97;suma;",7(";",F10.3))");
  EXPECT_EQ(formatRecords(total, {1, 25.0f, 26.829f, 235.45f, 209.25f}),
            " HFS2;  1;97;suma;;    25.000;    26.829;   235.450;   209.250;\n");
}

TEST(RecordWriter, TextBlanksTabsAndSlash) {
  static const Layout layout(R"(" ",A36," ",A3/"x",3X,"y",T2,"Z",T8,A2)");
  EXPECT_EQ(formatRecords(layout, {"KORVANT", "ab", "cd"}),
            "                              KORVANT  ab\nxZ  y  cd\n");
  static const Layout skips(R"L(3X,11(I4,6X),"Y(1,I)")L");
  EXPECT_EQ(formatRecords(skips, {-90, -80}), "    -90       -80\n");
}

TEST(RecordWriter, RepeatedSingleItemAndNoValues) {
  static const Layout plot(R"(1X,I4,5A1,1X,1PE12.5)");
  EXPECT_EQ(formatRecords(plot, {10, "+", "-", "-", "-", "+", 0.0f}), "   10+---+  0.00000E+00\n");
  static const Layout literal(R"(" FS-1;i;ARM;Y Siemens;Z ohm")");
  EXPECT_EQ(formatRecords(literal, {}), " FS-1;i;ARM;Y Siemens;Z ohm\n");
  static const Layout empty("");
  EXPECT_EQ(formatRecords(empty, {}), "\n");
}

TEST(RecordWriter, MismatchesAndExtraValuesAreProgrammingErrors) {
  static const Layout layout(R"(I3,F10.3)");
  EXPECT_THROW(formatRecords(layout, {1.0f}), std::invalid_argument);
  EXPECT_THROW(formatRecords(layout, {1, 2.0f, 3.0f}), std::invalid_argument);
  EXPECT_THROW(Layout("I3,Q4"), std::invalid_argument);
  EXPECT_THROW(Layout("\"open"), std::invalid_argument);
}

// Each record of the outer sink is written, while it is being built, as the
// text field of a record of the inner one: each sink builds in its own
// buffer, so neither record overwrites the other.
struct QuotingSink : Sink {
  TextSink inner;
  void record(std::string_view text) override {
    static const Layout quoted(R"("<",A,">")");
    writeRecord(inner, quoted, {text});
  }
};

TEST(RecordWriter, RecordsBuiltForOneSinkWhileAnotherSinkIsWritten) {
  static const Layout layout(R"(I3,";",A5/F6.2)");
  QuotingSink sink;
  writeRecord(sink, layout, {7, "abc", 1.5f});
  EXPECT_EQ(sink.inner.text, "<  7;  abc>\n<  1.50>\n");
}

// Threads that each write their own sink get the records a single thread
// writes (run under ThreadSanitizer by .ci/run); the threads end before
// the test does, as a pool's do.
TEST(RecordWriter, EachThreadWritingItsOwnSink) {
  static const Layout layout(R"(" FS-2;",I3,5(";",F16.6))");
  std::string expected;
  for (int i = 1; i <= 200; ++i) expected += formatRecords(layout, {i, 0.5f * i, 1.0f / i});
  std::vector<TextSink> sinks(8);
  {
    std::vector<std::jthread> threads;
    for (TextSink& sink : sinks) {
      threads.emplace_back([&sink] {
        for (int i = 1; i <= 200; ++i) writeRecord(sink, layout, {i, 0.5f * i, 1.0f / i});
      });
    }
  }
  for (const TextSink& sink : sinks) EXPECT_EQ(sink.text, expected);
}

}  // namespace
}  // namespace korvant
