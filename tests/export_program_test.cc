// korvant-export as installed: the files it writes for the example studies
// and for an archive file, read back by openpyxl, pandas and LibreOffice
// Calc, and what it does with bad input.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::quoted;
using test_support::readFile;
using test_support::ScratchDir;
using test_support::shellOutput;
using test_support::shellStatus;
using test_support::writeFile;

const std::string kExport = EXPORT_BINARY;
const char* const kTables[] = {"DAT", "FS", "HFS"};

// Debian's python3 with the readers of the checks, "" when there is none.
const std::string& readerPython() {
  static const std::string python = test_support::pythonWith("openpyxl, pandas");
  return python;
}

// "ok" from the independent reading of the results file, or what differs.
std::string checkedAgainst(const std::string& results, const std::string& book,
                           const std::string& csvPrefix) {
  int status;
  return shellOutput(quoted(readerPython()) + " " + quoted(EXPORT_CHECK) + " " + quoted(results) +
                         " " + quoted(book) + " " + quoted(csvPrefix) + " 2>&1",
                     &status);
}

std::string withoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// A study of examples/ run by korvant with its answers, then with the report
// type given; the results file is NAME.res in the current folder.
void runExample(const std::string& name, char reportType, bool crlf) {
  fs::copy_file(fs::path(EXAMPLES_DIR) / (name + ".dat"), name + ".dat");
  std::string answers = readFile(fs::path(EXAMPLES_DIR) / (name + ".answers"));
  answers[answers.rfind('\n', answers.size() - 2) + 1] = reportType;
  writeFile(name + ".answers", answers);
  ASSERT_EQ(shellStatus(quoted(KORVANT_BINARY) + " < " + name + ".answers > /dev/null"), 0);
  if (crlf) {
    std::string text = readFile(name + ".res"), dos;
    for (char c : text) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeFile(name + ".res", dos);
  }
}

TEST(ExportProgram, ExampleStudiesReadBackAsTheirResultsFiles) {
  if (readerPython().empty()) GTEST_SKIP() << test_support::kNoReaderPython;
  ScratchDir dir;
  struct Case {
    std::string name;
    char reportType;
    bool crlf;
  };
  // plant13 asks report type 1, pumps6 report type 0; the third run gives
  // plant13 the banner on both files and DOS line ends.
  const Case cases[] = {{"plant13", '1', false}, {"pumps6", '0', false}};
  std::vector<std::string> books;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runExample(c.name, c.reportType, c.crlf);
    ASSERT_EQ(shellStatus(kExport + " " + c.name + ".res --csv csv"), 0);
    EXPECT_EQ(checkedAgainst(c.name + ".res", c.name + ".xlsx", "csv/" + c.name), "ok\n");
    books.push_back(c.name + ".xlsx");
  }
  fs::create_directory("type2");
  fs::current_path("type2");
  runExample("plant13", '2', true);
  EXPECT_EQ(shellStatus(kExport + " plant13.res -o ../plant13-dos.xlsx --csv ../csv-dos"), 0);
  fs::current_path("..");
  EXPECT_EQ(checkedAgainst("type2/plant13.res", "plant13-dos.xlsx", "csv-dos/plant13"), "ok\n");
  for (const char* table : kTables) {
    const std::string csv = std::string("plant13.") + table + ".csv";
    EXPECT_EQ(readFile("csv-dos/" + csv), readFile("csv/" + csv)) << csv;
  }

  // LibreOffice opens each workbook and saves every sheet as shown: the
  // same text as the CSV files.
  const std::string soffice = test_support::findProgram({"soffice"});
  if (soffice.empty())
    GTEST_SKIP() << "LibreOffice Calc not found (Debian package libreoffice-calc-nogui)";
  std::string command = quoted(soffice) + " --headless -env:UserInstallation=file://" +
                        (dir.path() / "profile").string() +
                        " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,"
                        "true,true,false,false,-1' --outdir calc";
  for (const std::string& book : books) command += " " + book;
  ASSERT_EQ(shellStatus(command + " > calc.log 2>&1"), 0) << readFile("calc.log");
  for (const Case& c : cases) {
    for (const char* table : kTables) {
      EXPECT_EQ(readFile("calc/" + c.name + "-" + table + ".csv"),
                withoutCarriageReturns(readFile("csv/" + c.name + "." + table + ".csv")))
          << c.name << " " << table;
    }
  }
}

// An archive file of report type 0 with DOS line ends and a final Ctrl-Z,
// whose fields overflow in every table: the CSV files as worked out by hand,
// the workbook's notes sheet as the file's notes and the fields of asterisks
// counted column by column.
TEST(ExportProgram, ArchiveFileWithOverflowsAsWorkedOutByHand) {
  if (readerPython().empty()) GTEST_SKIP() << test_support::kNoReaderPython;
  ScratchDir dir;
  const fs::path data = EXPORT_DATA;
  fs::copy_file(data / "oversized.res", "oversized.res");
  ASSERT_EQ(shellStatus(kExport + " oversized.res --csv out"), 0);
  for (const char* table : kTables) {
    const std::string csv = std::string("oversized.") + table + ".csv";
    EXPECT_EQ(readFile("out/" + csv), test_support::expectedFile(data / csv)) << csv;
  }
  EXPECT_EQ(checkedAgainst("oversized.res", "oversized.xlsx", "out/oversized"), "ok\n");
  int status;
  EXPECT_EQ(shellOutput(quoted(readerPython()) +
                            " -c 'import openpyxl,sys\n"
                            "for r in openpyxl.load_workbook(sys.argv[1])[\"Notes\"].values:\n"
                            "  print(repr(r))' oversized.xlsx",
                        &status),
            "('ITEM', 'TEXT')\n"
            "('results file', 'oversized.res')\n"
            "('page header', 'none (report type 0)')\n"
            "('note', ' One oversized branch; no load, no network: nothing holds the bus at "
            "order 0.')\n"
            "('note', ' Second note, with a comma, and \"quotes\".')\n"
            "('remark', '1 field of the DAT column C uF did not fit its width in the results "
            "file (asterisks): its cell is empty')\n"
            "('remark', '1 field of the DAT column Qc MVA did not fit its width in the results "
            "file (asterisks): its cell is empty')\n"
            "('remark', '1 field of the FS column Z ohm did not fit its width in the results "
            "file (asterisks): its cell is empty')\n"
            "('remark', '3 fields of the HFS column CORR A did not fit their width in the "
            "results file (asterisks): their cells are empty')\n");
}

struct BadCase {
  const char* what;
  std::string setup;  // shell commands run first
  std::string args;
  int status;
  // Our line on stderr: libxlsxwriter writes its own lines before it, a
  // usage error the usage line after it.
  std::string errors;
  std::string unchanged = "a.res";  // this file keeps its bytes
  std::string written = "";         // and this one is written all the same
};

TEST(ExportProgram, BadInputAndFailedWrites) {
  const std::string results = readFile(fs::path(EXPORT_DATA) / "oversized.res");
  const BadCase cases[] = {
      {"not a results file", "printf 'hola\\n' > notes.txt", "notes.txt", 2,
       "korvant-export: notes.txt: not a results file of korvant: no DAT1 line"},
      {"a bad row, named by its line", "sed '10s/1.000000/1.0x0000/' a.res | tr -d '\\r' > bad.res",
       "bad.res", 2, "korvant-export: bad.res:10: bad number in an FS-2 row"},
      {"no such file", "", "missing.res", 1,
       "korvant-export: cannot open missing.res: No such file or directory"},
      {"a folder", "mkdir folder.res", "folder.res", 1,
       "korvant-export: cannot open folder.res: Is a directory"},
      {"the workbook would be the input", "", "a.res -o a.res", 1,
       "korvant-export: a.res would overwrite the input a.res; nothing was written"},
      {"the workbook is the input under another name", "ln a.res link.xlsx", "a.res -o link.xlsx",
       1, "korvant-export: link.xlsx would overwrite the input a.res; nothing was written"},
      {"a CSV file would be another input", "cp a.res a.DAT.csv", "a.res a.DAT.csv --csv .", 1,
       "korvant-export: ./a.DAT.csv would overwrite the input a.DAT.csv; nothing was written",
       "a.DAT.csv"},
      {"two inputs, one workbook", "mkdir b && cp a.res b/a.res", "a.res b/a.res --csv out", 1,
       "korvant-export: two inputs would be written to out/a.DAT.csv; nothing was written"},
      {"a full disk", "", "a.res -o /dev/full", 1,
       "korvant-export: cannot write /dev/full: No space left on device"},
      {"a folder that does not exist", "", "a.res -o no/such/book.xlsx", 1,
       "korvant-export: cannot write no/such/book.xlsx: No such file or directory"},
      {"an unknown option", "", "a.res -x", 1,
       "korvant-export: The following argument was not expected: -x"},
      {"-o with two inputs", "cp a.res b.res", "a.res b.res -o x.xlsx", 1,
       "korvant-export: -o names the workbook of one results file only"},
      {"no input", "", "", 1, "korvant-export: RESULTS is required"},
      {"the highest status of several", "printf 'hola\\n' > notes.txt",
       "missing.res notes.txt a.res", 2,
       "korvant-export: cannot open missing.res: No such file or directory", "a.res", "a.xlsx"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    writeFile("a.res", results);
    if (!c.setup.empty()) {
      ASSERT_EQ(shellStatus(c.setup), 0);
    }
    const std::string before = readFile(c.unchanged);
    EXPECT_EQ(shellStatus(kExport + " " + c.args + " > out.txt 2> err.txt"), c.status);
    const std::string errors = readFile("err.txt");
    const std::size_t ours = errors.find("korvant-export: ");
    EXPECT_EQ(
        ours == std::string::npos ? errors : errors.substr(ours, errors.find('\n', ours) - ours),
        c.errors);
    EXPECT_EQ(readFile("out.txt"), "");
    EXPECT_EQ(readFile(c.unchanged), before);
    if (!c.written.empty()) {
      EXPECT_TRUE(fs::exists(c.written));
    } else {
      EXPECT_FALSE(fs::exists("a.xlsx"));
    }
  }
}

}  // namespace
