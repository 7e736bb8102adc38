// Whole-program runs of korvant on the studies of data/analysis/: NAME.dat
// as the data file; the results file, the data listing file and the console
// compared byte for byte with NAME.res, NAME.lst and the console file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/korvant_run.h"

namespace korvant {
namespace {

// An expected file of data/analysis/.
std::string expected(const std::string& name) {
  return test_support::expectedFile(std::string(KORVANT_ANALYSIS_DATA) + "/" + name);
}

struct Case {
  const char* name;
  int status = 0;
  const char* console = "normal_end.console";
  const char* error = nullptr;  // a text the error output must hold, if any
};

const Case kCases[] = {
    // The three branches of the branch data table at 13.2 kV 50 Hz
    // (undamped, damped, given by C and L), load 10 MW 5 Mvar, network
    // 500 MVA X/R 10; scan at orders 2, 2.5, 3, 3.5; three harmonics.
    {.name = "worked_examples"},
    // .231 - j1.048 ohm at order 5 alone on the bus: the harmonic row and
    // the sum row of the worked examples; a zero-step scan; no load or network, so
    // every equivalent element is absent; order 0 ends the list.
    {.name = "single_branch"},
    // NB = 0 and a lone load resistance: the scan row 2.5, .041250,
    // 24.242420 of the worked examples, 3.9 points; an empty harmonic list.
    {.name = "load_resistance_only"},
    // 60 Hz: C 10.851 from L and N, N recomputed from C and L, a negative C
    // replaced, a slash ending a record; a scan from order 0.
    {.name = "sixty_hertz"},
    // Twenty branches end the section without a terminator; no scan points.
    {.name = "twenty_branches"},
    // A terminator after twenty branches is read as the load record.
    {.name = "terminator_after_twenty"},
    // Twenty harmonics end the list; the lines after them are never read.
    {.name = "twenty_harmonics"},
    // The network current at the fundamental with one of the load elements
    // absent: sqrt(IP² + IF²) and |IQ - IF|.
    {.name = "active_load_only"},
    {.name = "reactive_load_only"},
    // Nothing on the bus: |Y| .000000, |Z| and DU as asterisks.
    {.name = "nothing_connected"},
    // The second branch gives only C: the run stops after the first row.
    {.name = "incomplete_branch", .status = 1, .console = "stop.console", .error = "branch 2 "},
    // SCC 500 with X/R 0, the record ending on line 7: rejected after its echo.
    {.name = "network_without_xr",
     .status = 2,
     .console = "input_error.console",
     .error = "study.dat:7: "},
};

class AnalysisRun : public testing::TestWithParam<Case> {};

TEST_P(AnalysisRun, ResultsListingAndConsole) {
  const Case& c = GetParam();
  const std::string name = c.name;
  const StudyRun run = runStudy(expected(name + ".dat"));
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.results, expected(name + ".res"));
  EXPECT_EQ(run.listing, expected(name + ".lst"));
  EXPECT_EQ(run.console, expected(c.console));
  if (c.error) {
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
  } else {
    EXPECT_EQ(run.errors, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Studies, AnalysisRun, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start + 1));
  }
  return lines;
}

std::string firstLines(const std::vector<std::string>& lines, std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n && i < lines.size(); ++i) text += lines[i];
  return text;
}

// Every place where a data file may end: where a record would begin, the run
// ends normally with the tables of the sections before it, the outputs being
// the first lines of those of the complete study. Comment lines there change
// nothing; before the notes they may stand around the heading record.
TEST(AnalysisRun, DataFileEndingBeforeEachSection) {
  const auto data = linesOf(expected("worked_examples.dat"));
  const auto results = linesOf(expected("worked_examples.res"));
  const auto listing = linesOf(expected("worked_examples.lst"));
  ASSERT_EQ(data.size(), 20u);
  struct End {
    const char* before;
    std::size_t dataLines, resultsLines, listingLines;
    const char* head = "";  // in front of the first lines
    const char* tail = "";  // behind them
  };
  const End ends[] = {
      {.before = "the heading record", .dataLines = 0, .resultsLines = 0, .listingLines = 0},
      {.before = "the heading record, comment lines only",
       .dataLines = 0,
       .resultsLines = 0,
       .listingLines = 0,
       .tail = "* comment lines only\nC no heading\n"},
      {.before = "the note lines", .dataLines = 1, .resultsLines = 0, .listingLines = 0},
      {.before = "the note lines, comment lines around the heading",
       .dataLines = 1,
       .resultsLines = 0,
       .listingLines = 0,
       .head = "* comentario\n",
       .tail = "* tail\n"},
      {.before = "the first branch record", .dataLines = 4, .resultsLines = 2, .listingLines = 0},
      {.before = "the first branch record, then a comment",
       .dataLines = 4,
       .resultsLines = 2,
       .listingLines = 0,
       .tail = "* fin\n"},
      {.before = "the third branch record", .dataLines = 7, .resultsLines = 2, .listingLines = 2},
      {.before = "the third branch record, then a comment",
       .dataLines = 7,
       .resultsLines = 2,
       .listingLines = 2,
       .tail = "* fin\n"},
      {.before = "the load record", .dataLines = 9, .resultsLines = 2, .listingLines = 4},
      {.before = "the load record, then a comment",
       .dataLines = 9,
       .resultsLines = 2,
       .listingLines = 4,
       .tail = "* fin\n"},
      {.before = "the network record", .dataLines = 11, .resultsLines = 2, .listingLines = 5},
      {.before = "the network record, then a comment",
       .dataLines = 11,
       .resultsLines = 2,
       .listingLines = 5,
       .tail = "* fin\n"},
      {.before = "the frequency-scan record",
       .dataLines = 13,
       .resultsLines = 9,
       .listingLines = 6},
      {.before = "the frequency-scan record, then a comment",
       .dataLines = 13,
       .resultsLines = 9,
       .listingLines = 6,
       .tail = "* fin\n"},
      {.before = "the first harmonic record",
       .dataLines = 15,
       .resultsLines = 14,
       .listingLines = 7},
      {.before = "the first harmonic record, then a comment",
       .dataLines = 15,
       .resultsLines = 14,
       .listingLines = 7,
       .tail = "* fin\n"},
      {.before = "the list's terminator", .dataLines = 19, .resultsLines = 14, .listingLines = 7},
      {.before = "the list's terminator, then a comment",
       .dataLines = 19,
       .resultsLines = 14,
       .listingLines = 7,
       .tail = "* fin\n"},
  };
  for (const End& end : ends) {
    SCOPED_TRACE(end.before);
    const StudyRun run = runStudy(end.head + firstLines(data, end.dataLines) + end.tail);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.results, firstLines(results, end.resultsLines));
    EXPECT_EQ(run.listing, firstLines(listing, end.listingLines));
    EXPECT_EQ(run.console, expected("normal_end.console"));
  }
}

}  // namespace
}  // namespace korvant
