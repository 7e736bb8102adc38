// The workbook read back by openpyxl: continuation sheets of a long table,
// and a results file whose note reads like the DAT1 line.

#include "export/workbook_tables.h"

#include <gtest/gtest.h>

#include <sstream>

#include "export/export_command.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace exporting {
namespace {

using test_support::quoted;

// Each sheet of the workbook as "NAME: rows" with the rows' values.
std::string sheetsOf(const std::string& book) {
  int status;
  const std::string out = test_support::shellOutput(
      quoted(test_support::pythonWith("openpyxl")) +
          " -c 'import openpyxl,sys\n"
          "for ws in openpyxl.load_workbook(sys.argv[1]):\n"
          "  print(ws.title + \": \" + repr([list(r) for r in ws.values]) + \" \" + "
          "str(ws.freeze_panes))' " +
          quoted(book) + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

// The workbooks are read back by openpyxl.
class WorkbookTablesReadBack : public testing::Test {
 protected:
  void SetUp() override {
    if (test_support::pythonWith("openpyxl").empty()) {
      GTEST_SKIP() << test_support::kNoReaderPython;
    }
  }
};

TEST_F(WorkbookTablesReadBack, ALongTableGoesOnInFurtherSheetsEachWithItsHeader) {
  test_support::ScratchDir dir;
  WorkbookTables book("long.xlsx", "long.res", 3);  // a header and two rows a sheet
  book.header({});
  for (int point = 1; point <= 5; ++point) {
    const Cell cells[] = {Cell::integer(point), Cell::number(point / 10.0), Cell::number(1),
                          Cell::overflow()};
    book.row(TableId::kFs, cells);
  }
  book.finish({});
  std::string error;
  ASSERT_TRUE(book.close(&error)) << error;
  ASSERT_TRUE(book.putInPlace(&error)) << error;
  EXPECT_EQ(sheetsOf("long.xlsx"),
            "DAT: [['RAMA', 'C uF', 'L mHy', 'N', 'RS ohm', 'RP ohm', 'U KV', 'PERD MW', 'Qf MVA', "
            "'UC p.u.', 'UL p.u.', 'Qc MVA']] A2\n"
            "FS: [['i', 'ARM', 'Y Siemens', 'Z ohm'], [1, 0.1, 1, None], [2, 0.2, 1, None]] A2\n"
            "HFS: [['RAMA', 'ROW', 'ARM', 'Rz ohm', 'Xz ohm', 'CORR A', 'DU V', 'DUC V', "
            "'DUL V']] A2\n"
            "Notes: [['ITEM', 'TEXT'], ['results file', 'long.res'], ['page header', 'none "
            "(report type 0)']] A2\n"
            "FS 2: [['i', 'ARM', 'Y Siemens', 'Z ohm'], [3, 0.3, 1, None], [4, 0.4, 1, None]] A2\n"
            "FS 3: [['i', 'ARM', 'Y Siemens', 'Z ohm'], [5, 0.5, 1, None]] A2\n");
}

// The notes are written as they are read, and as many as there are.
TEST_F(WorkbookTablesReadBack, ManyNotesGoOnInFurtherSheetsToo) {
  test_support::ScratchDir dir;
  WorkbookTables book("notes.xlsx", "notes.res", 3);
  book.header({});
  for (const char* note : {"first", "second", "third"}) book.note(note);
  book.finish({"a remark"});
  std::string error;
  ASSERT_TRUE(book.close(&error)) << error;
  ASSERT_TRUE(book.putInPlace(&error)) << error;
  const std::string sheets = sheetsOf("notes.xlsx");
  EXPECT_NE(sheets.find("Notes: [['ITEM', 'TEXT'], ['results file', 'notes.res'], ['page header', "
                        "'none (report type 0)']] A2\n"
                        "Notes 2: [['ITEM', 'TEXT'], ['note', 'first'], ['note', 'second']] A2\n"
                        "Notes 3: [['ITEM', 'TEXT'], ['note', 'third'], ['remark', 'a remark']] "
                        "A2\n"),
            std::string::npos)
      << sheets;
}

// Note lines are free text: one that reads like the DAT1 line, and rows
// after it, are notes when a later DAT1 line begins the tables.
TEST_F(WorkbookTablesReadBack, NotesThatReadLikeTheTablesStayNotes) {
  test_support::ScratchDir dir;
  const std::string dat1 = " DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA";
  test_support::writeFile(
      "notes.res", dat1 + "\n DAT2;  1;    41.800;\n" + dat1 +
                       "\n DAT2;  1;      .000;      .000;     1.000;    15.870;      .000;    "
                       "13.800;\n");
  std::ostringstream out, err;
  EXPECT_EQ(runExportCommand({"notes.res", "--csv", "."}, out, err), kExitOk) << err.str();
  EXPECT_EQ(test_support::readFile("notes.DAT.csv"),
            "RAMA,C uF,L mHy,N,RS ohm,RP ohm,U KV,PERD MW,Qf MVA,UC p.u.,UL p.u.,Qc MVA\r\n"
            "1,0.000,0.000,1.000,15.870,0.000,13.800,,,,,\r\n");
  const std::string sheets = sheetsOf("notes.xlsx");
  EXPECT_NE(sheets.find("['note', 'DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc "
                        "MVA'], ['note', 'DAT2;  1;    41.800;'], ['remark', 'the DAT table stops "
                        "before the rows of the load and the network'], ['remark', 'no FS table: "
                        "the run ended before the frequency scan'], ['remark', 'no HFS table: the "
                        "run ended before the harmonic currents']]"),
            std::string::npos)
      << sheets;
}

}  // namespace
}  // namespace exporting

namespace exporting {
namespace {

TEST_F(WorkbookTablesReadBack, NotesSayWhatACutFileLacks) {
  test_support::ScratchDir dir;
  const std::string whole = test_support::readFile(std::string(EXPORT_DATA) + "/oversized.res");
  std::size_t end = 0;
  for (int line = 0; line < 20; ++line) end = whole.find('\n', end) + 1;
  test_support::writeFile("cut.res", whole.substr(0, end + 12));  // 20 lines and a piece
  std::ostringstream out, err;
  EXPECT_EQ(runExportCommand({"cut.res"}, out, err), kExitOk) << err.str();
  const std::string sheets = sheetsOf("cut.xlsx");
  EXPECT_NE(sheets.find("['remark', 'the HFS table stops before the block of element 2 is "
                        "complete'], ['remark', 'the results file ends inside a line, which is "
                        "left out']]"),
            std::string::npos)
      << sheets;
}

}  // namespace
}  // namespace exporting
