#include "analysis/run/page_header.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "analysis/records/text_sink.h"
#include "analysis/run/heading_record.h"

namespace korvant {
namespace {

Heading headingOf(const std::string& line) {
  std::istringstream in(line);
  LineSource source(in, "h.dat");
  return readHeadingRecord(source);
}

const char kHeadingLine[] =
    "FILTROS PLANTA NORTE          EST-2026  BARRA 13.8 KV                 REV. 3";

const char kBanner[] =
    "1\n"
    " * INGENIERIA DE REDES ************************************************     |"
    "                              ......\n"
    " * ELECTRICAS           * FILTROS PLANTA NORTE           * EST-2026   *\n"
    " * GRUPO DE FILTROS     *                                *            *\n"
    " * DE ARMONICOS         * BARRA 13.8 KV                  * REV. 3     *\n"
    " **********************************************************************     |\n"
    " * ESTUDIOS DE COMPENSACION REACTIVA Y CALIDAD DE LA ENERGIA          *\n"
    " **********************************************************************     |\n"
    "\n"
    "\n";

TEST(HeadingRecord, FixedColumnsBlankFilled) {
  const Heading full = headingOf(std::string(kHeadingLine) + "    beyond column 80\n");
  EXPECT_EQ(full.TITLE1, "FILTROS PLANTA NORTE          ");
  EXPECT_EQ(full.REF1, "EST-2026  ");
  EXPECT_EQ(full.TITLE2, "BARRA 13.8 KV                 ");
  EXPECT_EQ(full.REF2, "REV. 3    ");

  const Heading empty = headingOf("\n");
  EXPECT_EQ(empty.TITLE1, std::string(30, ' '));
  EXPECT_EQ(empty.REF2, std::string(10, ' '));
}

TEST(PageHeader, BannerColumns) {
  TextSink out;
  int sheetCounter = 0;
  writePageHeader(out, 1, sheetCounter, headingOf(kHeadingLine));
  EXPECT_EQ(out.text, kBanner);
  EXPECT_EQ(sheetCounter, 1);
}

TEST(PageHeader, ShortTitlesKeepTheFrame) {
  TextSink out;
  int sheetCounter = 0;
  writePageHeader(out, 2, sheetCounter, headingOf("A                             B"));
  std::istringstream lines(out.text);
  std::string line;
  for (int record = 1; std::getline(lines, line) && record <= 5; ++record) {
    if (record < 3) continue;
    ASSERT_EQ(line.size(), 71u) << line;
    EXPECT_EQ(line[57], '*');
    EXPECT_EQ(line[70], '*');
  }
}

TEST(PageHeader, ReportTypeAndSheetCounterDecide) {
  struct Case {
    int reportType;
    bool firstSheet;
    bool secondSheet;
  };
  for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true},
                        Case{7, true, true}, Case{9, true, true}}) {
    const Heading heading = headingOf(kHeadingLine);
    TextSink results;
    TextSink listing;
    int sheetCounter = 0;
    writePageHeader(results, c.reportType, sheetCounter, heading);
    writePageHeader(listing, c.reportType, sheetCounter, heading);
    EXPECT_EQ(sheetCounter, 2) << c.reportType;
    EXPECT_EQ(results.text, c.firstSheet ? kBanner : "") << c.reportType;
    EXPECT_EQ(listing.text, c.secondSheet ? kBanner : "") << c.reportType;
  }
}

}  // namespace
}  // namespace korvant
