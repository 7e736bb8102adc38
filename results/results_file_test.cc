#include "results/results_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/support/results_files.h"

namespace results {
namespace {

// The FS rows as read.
struct ScanRows : ResultsVisitor {
  std::vector<ScanPoint> points;
  void tablesBegin(std::int64_t) override { points.clear(); }
  void scanRow(std::int64_t, int, const ScanPoint& p) override { points.push_back(p); }
};

ReadOutcome read(const std::string& text, ResultsFile* file, ScanRows* scan = nullptr) {
  std::istringstream in(text);
  return readResultsFile(bytesOf(in), "study.res", file, scan);
}

ResultsFile mustRead(const std::string& text, ScanRows* scan = nullptr) {
  ResultsFile file;
  const ReadOutcome r = read(text, &file, scan);
  EXPECT_TRUE(r.ok()) << r.error;
  return file;
}

std::string tables(bool scan, bool harmonics) {
  return std::string(test::kDatTable) + (scan ? std::string(test::kScanTable) : "") +
         (harmonics ? std::string(test::kHarmonicTable) : "");
}

TEST(ResultsFile, ReadsEveryTableWithTheBanner) {
  ScanRows scan;
  const ResultsFile f = mustRead(test::withBanner(), &scan);
  EXPECT_TRUE(f.header.present);
  EXPECT_EQ(f.header.title1, "STUDY TITLE ONE");
  EXPECT_EQ(f.header.ref1, "REF-1");
  EXPECT_EQ(f.header.title2, "SECOND TITLE");
  EXPECT_EQ(f.header.ref2, "REV B");

  ASSERT_EQ(f.branches.size(), 4u);
  EXPECT_EQ(f.filterBranchCount(), 1);
  EXPECT_TRUE(f.branches[0].filter);
  EXPECT_DOUBLE_EQ(f.branches[0].N, 4.8);
  EXPECT_DOUBLE_EQ(f.branches[0].Qc, -0.598);
  EXPECT_FALSE(f.branches[3].filter);
  EXPECT_DOUBLE_EQ(f.branches[3].L, 1.104);
  EXPECT_DOUBLE_EQ(f.branches[3].UKV, 13.2);
  EXPECT_TRUE(std::isnan(f.branches[3].PERD));
  EXPECT_TRUE(f.datComplete());

  ASSERT_TRUE(f.hasScan);
  EXPECT_EQ(f.scanPoints, 3);
  ASSERT_EQ(scan.points.size(), 3u);
  EXPECT_DOUBLE_EQ(scan.points[1].order, 2.5);
  EXPECT_DOUBLE_EQ(scan.points[1].Y, 0.04125);
  EXPECT_DOUBLE_EQ(scan.points[1].Z, 24.24242);

  ASSERT_TRUE(f.hasHarmonics);
  ASSERT_EQ(f.blocks.size(), 4u);
  EXPECT_TRUE(f.harmonicsComplete());
  const ElementBlock& b1 = f.blocks[0];
  ASSERT_EQ(b1.harmonics.size(), 2u);
  EXPECT_DOUBLE_EQ(b1.harmonics[1].order, 7);
  EXPECT_DOUBLE_EQ(b1.harmonics[1].DUL, 435.2);
  EXPECT_DOUBLE_EQ(b1.sum.CORR, 74.5);
  EXPECT_DOUBLE_EQ(b1.rss.DU, 277.786);
  EXPECT_DOUBLE_EQ(b1.fundamental.DU, 7630.058);
  EXPECT_DOUBLE_EQ(b1.sumWithFundamental.DUC, 12635.1);
  EXPECT_DOUBLE_EQ(b1.rssWithFundamental.CORR, 74.485);
  // An equivalent element's rows end before DUC and DUL.
  const ElementBlock& b4 = f.blocks[3];
  EXPECT_DOUBLE_EQ(b4.harmonics[0].CORR, 142.5);
  EXPECT_TRUE(std::isnan(b4.harmonics[0].DUC));
  EXPECT_TRUE(std::isnan(b4.rss.DUL));
  EXPECT_DOUBLE_EQ(b4.rssWithFundamental.CORR, 459.863);
}

TEST(ResultsFile, ReportTypeZeroHasNoBannerAndTheSameTables) {
  const ResultsFile with = mustRead(test::withBanner());
  const ResultsFile without = mustRead(test::withoutBanner());
  EXPECT_FALSE(without.header.present);
  EXPECT_EQ(without.branches.size(), with.branches.size());
  EXPECT_EQ(without.scanPoints, with.scanPoints);
  EXPECT_EQ(without.blocks.size(), with.blocks.size());
  EXPECT_TRUE(without.harmonicsComplete());
}

TEST(ResultsFile, NoteLinesAreFreeTextEvenWhenTheyLookLikeRows) {
  // Note lines are 80 columns, filled with blanks; one copies the DAT1 line.
  const std::string notes =
      "  FS-2;  1;        2.000000;         .250000;        4.000000;              \n"
      " DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA            \n"
      " DAT2;  7;  note text                                                          \n"
      "  anything at all: <>&;;;                                                      \n";
  const ResultsFile f = mustRead(test::banner("T", "R", "U", "S") + notes + tables(true, true));
  EXPECT_TRUE(f.header.present);
  EXPECT_EQ(f.branches.size(), 4u);
  EXPECT_EQ(f.scanPoints, 3);
  EXPECT_TRUE(f.harmonicsComplete());
}

TEST(ResultsFile, RunsThatEndedBeforeATable) {
  {
    SCOPED_TRACE("no FS table: the scan had no points, the HFS table follows the DAT table");
    const ResultsFile f = mustRead(tables(false, true));
    EXPECT_FALSE(f.hasScan);
    EXPECT_TRUE(f.harmonicsComplete());
  }
  {
    SCOPED_TRACE("no HFS table: the data file ended in the harmonic list");
    const ResultsFile f = mustRead(tables(true, false));
    EXPECT_EQ(f.scanPoints, 3);
    EXPECT_FALSE(f.hasHarmonics);
    EXPECT_FALSE(f.harmonicsComplete());
  }
  {
    SCOPED_TRACE("FS header without rows (fewer than one point)");
    const ResultsFile f = mustRead(std::string(test::kDatTable) + " FS-1;i;ARM;Y Siemens;Z ohm\n");
    EXPECT_TRUE(f.hasScan);
    EXPECT_EQ(f.scanPoints, 0);
  }
  {
    SCOPED_TRACE("empty harmonic list: blocks of closing rows only");
    const ResultsFile f =
        mustRead(std::string(test::kDatTable) +
                 " HFS1;RAMA;ARM;Rz ohm;Xz ohm;CORR A;DU V;DUC V;DUL V\n"
                 " HFS2;  1;97;suma;;      .000;      .000;      .000;      .000;\n"
                 " HFS2;  1;98;raiz suma cuadrados;;      .000;      .000;      "
                 ".000;      .000;\n"
                 " HFS2;  1;     1.000;     1.382;  -304.520;    25.056;  "
                 "7630.058;  7974.000;   346.200\n");
    ASSERT_EQ(f.blocks.size(), 1u);
    EXPECT_TRUE(f.blocks[0].harmonics.empty());
    EXPECT_TRUE(f.blocks[0].hasFundamental);
    EXPECT_FALSE(f.blocks[0].complete());
  }
}

TEST(ResultsFile, TruncatedTablesKeepWhatTheyHold) {
  const std::string whole = test::withoutBanner();
  {
    SCOPED_TRACE("cut at a line end inside the block of element 2");
    const std::size_t cut = whole.find(" HFS2;  2;97;suma");
    const ResultsFile f = mustRead(whole.substr(0, cut));
    ASSERT_EQ(f.blocks.size(), 2u);
    EXPECT_TRUE(f.blocks[0].complete());
    EXPECT_EQ(f.blocks[1].harmonics.size(), 2u);
    EXPECT_FALSE(f.blocks[1].sum.present);
    EXPECT_FALSE(f.harmonicsComplete());
    EXPECT_FALSE(f.cutShort);
  }
  {
    SCOPED_TRACE("cut inside a line: the partial row is left out");
    const std::size_t cut = whole.find("   126.900;\n", whole.find(" HFS2;  3;     7.000"));
    const ResultsFile f = mustRead(whole.substr(0, cut + 5));
    EXPECT_TRUE(f.cutShort);
    ASSERT_EQ(f.blocks.size(), 3u);
    EXPECT_EQ(f.blocks[2].harmonics.size(), 1u);
  }
  {
    SCOPED_TRACE("cut inside an FS-2 row");
    const std::size_t cut = whole.find("24.242420;");
    const ResultsFile f = mustRead(whole.substr(0, cut + 4));
    EXPECT_TRUE(f.cutShort);
    EXPECT_EQ(f.scanPoints, 1);
  }
  {
    SCOPED_TRACE("the DAT table without its equivalent elements");
    const std::size_t cut = whole.find(" DAT2;  3;");
    const ResultsFile f = mustRead(whole.substr(0, cut));
    EXPECT_EQ(f.branches.size(), 2u);
    EXPECT_FALSE(f.datComplete());
  }
}

TEST(ResultsFile, AsterisksAreValuesTooWideToPrint) {
  ScanRows scan;
  mustRead(std::string(test::kDatTable) +
               " FS-1;i;ARM;Y Siemens;Z ohm\n"
               " FS-2;***;     1000.000000;         .000000;****************;\n"
               " FS-2;***;     1000.100000;        1.000000;        1.000000;\r\n",
           &scan);
  ASSERT_EQ(scan.points.size(), 2u);
  EXPECT_DOUBLE_EQ(scan.points[0].order, 1000);
  EXPECT_TRUE(std::isnan(scan.points[0].Z));
  EXPECT_DOUBLE_EQ(scan.points[1].Z, 1);  // a CR before the line end is not part of the row
}

struct Garbage {
  const char* what;
  std::string text;
  const char* error;
};

TEST(ResultsFile, RejectsWhatIsNotAResultsFile) {
  const std::string dat(test::kDatTable);
  const std::string fs = dat + std::string(test::kScanTable);
  const std::string hfs = fs + " HFS1;RAMA;ARM;Rz ohm;Xz ohm;CORR A;DU V;DUC V;DUL V\n";
  const std::string harmonicRow =
      " HFS2;  1;     5.000;     1.382;     3.250;    70.000;   247.100;  4456.300;  4830.100\n";
  const std::string branchRow =
      ";    10.000;    43.976;     4.800;     1.382;      .000;    13.200;      .003;"
      "      .572;     1.045;      .045;     -.598;\n";
  std::string branches21(" DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA\n");
  for (int i = 1; i <= 21; ++i) {
    branches21 += " DAT2;" + std::string(i < 10 ? "  " : " ") + std::to_string(i) + branchRow;
  }
  std::string harmonics21 = hfs;
  for (int i = 0; i < 21; ++i) harmonics21 += harmonicRow;
  const Garbage cases[] = {
      {"a DAT value wider than F10.3",
       " DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA\n"
       " DAT2;  1;   100.0000;    43.976;     4.800;     1.382;      .000;    13.200;      .003;"
       "      .572;     1.045;      .045;     -.598;\n",
       "study.res:2: field 2 is 11 characters wide, wider than korvant's F10.3"},
      {"a point number wider than I3",
       dat + " FS-1;i;ARM;Y Siemens;Z ohm\n FS-2;1000;        2.000000;         .250000;"
             "        4.000000;\n",
       "study.res:7: field 1 is 4 characters wide, wider than korvant's I3"},
      {"21 filter branches", branches21, "study.res:22: more than 20 filter branches"},
      {"21 harmonic rows in a block", harmonics21,
       "study.res:31: more than 20 harmonic rows in a block"},
      {"a table line longer than any",
       dat + " FS-1;i;ARM;Y Siemens;Z ohm\n" + std::string(300, ' ') + "x\n",
       "study.res:7: a line longer than any of the results tables"},
      {"empty file", "", "study.res: not a results file of korvant: no DAT1 line"},
      {"a data file", "PLANT 13.8 KV MAIN BUS        FS-1407\n41.8 0 4.7 0 0\n",
       "study.res: not a results file of korvant: no DAT1 line"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "no DAT1 line"},
      {"text after the DAT1 line", dat + "hello\n",
       "study.res:6: not a line of the results tables"},
      {"DAT2 row of 9 values",
       " DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA\n"
       " DAT2;  1;    10.000;    43.976;     4.800;     1.382;      .000;    13.200;      .003;"
       "      .572;     1.045;\n",
       "study.res:2: a DAT2 row holds 11 values"},
      {"a number that is not one",
       dat + " FS-1;i;ARM;Y Siemens;Z ohm\n FS-2;  1;  1.2.3; .5; 2.0;\n",
       "study.res:7: bad number in an FS-2 row"},
      {"FS-2 row without its header",
       dat + " FS-2;  1;        2.000000;         .250000;        4.000000;\n",
       "study.res:6: an FS-2 row outside the FS table"},
      {"FS table after the HFS table", hfs + " FS-1;i;ARM;Y Siemens;Z ohm\n",
       "study.res:11: a second FS table"},
      {"rows out of order", fs + " HFS2;  1;     5.000;      .287;\n",
       "study.res:10: an HFS2 row outside"},
      {"block of element 2 first",
       hfs + " HFS2;  2;    5.000;    17.424;      .000;    14.182;   247.100;\n",
       "study.res:11: element blocks follow the order 1, 2, ..."},
      {"a second block of element 1",
       hfs + " HFS2;  1;97;suma;;      .000;      .000;      .000;      .000;\n"
             " HFS2;  1;98;raiz suma cuadrados;;      .000;      .000;      .000;      .000;\n"
             " HFS2;  1;     1.000;     1.382;  -304.520;    25.056;  7630.058;  7974.000;   "
             "346.200\n"
             " HFS2;  1;97;suma;;      .000;      .000;      .000;      .000;\n"
             " HFS2;  1;98;raiz suma cuadrados;;      .000;      .000;      .000;      .000;\n"
             " HFS2;  1;     5.000;     1.382;     3.250;    70.000;   247.100;  4456.300;  "
             "4830.100\n",
       "study.res:16: element blocks follow"},
      {"an element the DAT table does not have",
       test::withoutBanner() +
           " HFS2;  5;     5.000;      .035;     1.734;   142.500;   247.100;\n",
       "study.res:41: element 5 is not in the DAT table"},
      {"a block left before its totals",
       hfs + harmonicRow + " HFS2;  2;     5.000;    17.424;      .000;    14.182;   247.100;\n",
       "study.res:12: the block of element 1 ends before its total rows"},
      {"98 row without its 97 row",
       hfs + harmonicRow +
           " HFS2;  1;98;raiz suma cuadrados;;      .000;      .000;      .000;      .000;\n",
       "study.res:12: a 98 row without its 97 row"},
      {"fundamental row of another order",
       hfs + harmonicRow +
           " HFS2;  1;97;suma;;      .000;      .000;      .000;      .000;\n"
           " HFS2;  1;98;raiz suma cuadrados;;      .000;      .000;      .000;      .000;\n" +
           harmonicRow,
       "study.res:14: the fundamental row has ARM 1.000"},
  };
  for (const Garbage& c : cases) {
    SCOPED_TRACE(c.what);
    ResultsFile file;
    const ReadOutcome r = read(c.text, &file);
    EXPECT_EQ(r.status, ReadOutcome::Status::kNotResults);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

// What is before the tables, in two passes: the first finds the DAT1 line,
// the second gives every line before it as a note, and the tables once.
TEST(ResultsReader, TwoPassesGiveTheNotesWholeAndTheTablesOnce) {
  const std::string notes =
      " DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA            \n"
      " DAT2;  7;  note text                                                          \n";
  const std::string text =
      test::banner("T", "R", "U", "S") + notes + test::withoutBanner().substr(test::kNotes.size());
  struct Seen : ResultsVisitor {
    std::vector<std::string> notes;
    std::vector<std::int64_t> starts;
    int branches = 0;
    PageHeader header;
    void pageHeader(const PageHeader& h) override { header = h; }
    void noteLine(std::int64_t, std::string_view t) override { notes.emplace_back(t); }
    void tablesBegin(std::int64_t line) override { starts.push_back(line), branches = 0; }
    void branchRow(std::int64_t, const BranchRow&) override { ++branches; }
  };
  std::istringstream in(text);
  Seen first;
  const ReadOutcome found = readResults(bytesOf(in), "study.res", first);
  ASSERT_TRUE(found.ok()) << found.error;
  EXPECT_EQ(found.tablesLine, 13);
  EXPECT_EQ(first.starts, (std::vector<std::int64_t>{11, 13}));  // the note began them first
  EXPECT_EQ(first.branches, 4);

  std::istringstream again(text);
  Seen second;
  ReadOptions options;
  options.tablesLine = found.tablesLine;
  ASSERT_TRUE(readResults(bytesOf(again), "study.res", second, options).ok());
  EXPECT_TRUE(second.header.present);
  ASSERT_EQ(second.notes.size(), 2u);
  EXPECT_EQ(second.notes[0] + "\n" + second.notes[1] + "\n", notes);
  EXPECT_EQ(second.starts, (std::vector<std::int64_t>{13}));
  EXPECT_EQ(second.branches, 4);
}

TEST(ResultsFile, ABannerNeedsItsFrame) {
  // The first lines of a type-0 file never make a banner, whatever they hold.
  std::string almost = test::banner("T", "R", "U", "S");
  almost.replace(almost.find(std::string(70, '*')), 10, "----------");
  const ResultsFile f = mustRead(almost + test::withoutBanner());
  EXPECT_FALSE(f.header.present);
  EXPECT_TRUE(f.harmonicsComplete());
}

}  // namespace
}  // namespace results
