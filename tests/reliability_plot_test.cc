// Bad input and faults, korvant-plot as installed: each case runs the program
// in a scratch folder that holds a results file study.res (and what the case
// adds), and asserts the exit status, the message on stderr and what the
// results file and the picture hold afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/results_files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::quoted;
using test_support::readFile;
using test_support::writeFile;

// The picture afterwards.
enum class Picture {
  kNone,   // not written (or, with no name, left as the case made it)
  kDrawn,  // a whole picture with finite coordinates
};

struct Case {
  std::string what;
  std::string arguments;             // after the program name, for the shell
  std::function<void()> setup = {};  // beside study.res
  int status = 0;
  std::string error = {};  // stderr, whole
  Picture picture = Picture::kNone;
  std::string pictureName = "study.svg";
  std::size_t pictureAtMost = 1'000'000;  // bytes
};

const std::string kStudy = results::test::withBanner();

// The DAT table of the hand-written study with its FS table replaced.
std::string withScan(const std::string& rows) {
  return std::string(results::test::kDatTable) + " FS-1;i;ARM;Y Siemens;Z ohm\n" + rows;
}

// A scan of `points` points from order 1 in steps of 0.0001, with a peak.
std::string longScan(int points) {
  std::string rows;
  for (int i = 1; i <= points; ++i) {
    const double h = 1 + i * 1e-4, z = 1 + 50 / (1 + 400 * (h - 3.9) * (h - 3.9));
    char row[96];
    std::snprintf(row, sizeof row, " FS-2;%3s;%16.6f;%16.6f;%16.6f;\n",
                  i > 999 ? "***" : std::to_string(i).c_str(), h, 1 / z, z);
    rows += row;
  }
  return withScan(rows);
}

std::string manyBranches(int rows) {
  std::string text(" DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA\n");
  for (int i = 1; i <= rows; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d", i % 1000);
    text += std::string(" DAT2;") + number +
            ";    10.000;    43.976;     4.800;     1.382;      .000;    13.200;      .003;"
            "      .572;     1.045;      .045;     -.598;\n";
  }
  return text;
}

// Every number in the geometry of the picture is finite.
bool finiteCoordinates(const std::string& svg) {
  static const std::set<std::string> kGeometry = {"x",     "y",      "x1",     "y1",       "x2",
                                                  "y2",    "cx",     "cy",     "r",        "d",
                                                  "width", "height", "points", "transform"};
  for (std::size_t at = svg.find("=\""); at != std::string::npos; at = svg.find("=\"", at + 2)) {
    const std::size_t name = svg.find_last_of(' ', at) + 1;
    const std::size_t end = svg.find('"', at + 2);
    if (!kGeometry.count(svg.substr(name, at - name))) continue;
    const std::string value = svg.substr(at + 2, end - at - 2);
    if (value.find("nan") != std::string::npos || value.find("inf") != std::string::npos) {
      return false;
    }
  }
  return true;
}

std::vector<Case> cases() {
  return {
      // The picture would replace the results file, under any name of it.
      {.what = "-o the input as ./name",
       .arguments = "study.res -o ./study.res",
       .status = 1,
       .error = "korvant-plot: the picture would overwrite study.res; name it with -o\n"},
      {.what = "-o the input by its absolute path",
       .arguments = "study.res -o \"$PWD/study.res\"",
       .status = 1,
       .error = "korvant-plot: the picture would overwrite study.res; name it with -o\n"},
      {.what = "-o a symbolic link to the input",
       .arguments = "study.res -o link.svg",
       .setup = [] { fs::create_symlink("study.res", "link.svg"); },
       .status = 1,
       .error = "korvant-plot: the picture would overwrite study.res; name it with -o\n"},
      {.what = "-o a hard link of the input",
       .arguments = "study.res -o hard.svg",
       .setup = [] { fs::create_hard_link("study.res", "hard.svg"); },
       .status = 1,
       .error = "korvant-plot: the picture would overwrite study.res; name it with -o\n"},
      {.what = "a results file named as its picture",
       .arguments = "study.svg",
       .setup = [] { fs::copy_file("study.res", "study.svg"); },
       .status = 1,
       .error = "korvant-plot: the picture would overwrite study.svg; name it with -o\n",
       .pictureName = ""},
      {.what = "the default picture name links to the input",
       .arguments = "study.res",
       .setup = [] { fs::create_symlink("study.res", "study.svg"); },
       .status = 1,
       .error = "korvant-plot: the picture would overwrite study.res; name it with -o\n",
       .pictureName = ""},
      // Files that cannot be opened, read or written say why.
      {.what = "a missing results file",
       .arguments = "none.res",
       .status = 1,
       .error = "korvant-plot: cannot open none.res: No such file or directory\n",
       .pictureName = "none.svg"},
      {.what = "a folder as the results file",
       .arguments = "folder",
       .setup = [] { fs::create_directory("folder"); },
       .status = 1,
       .error = "korvant-plot: cannot read folder: Is a directory\n",
       .pictureName = "folder.svg"},
      {.what = "a picture in a missing folder",
       .arguments = "study.res -o no/such/study.svg",
       .status = 1,
       .error = "korvant-plot: cannot write no/such/study.svg: No such file or directory\n"},
      {.what = "a picture on a full disk",
       .arguments = "study.res -o /dev/full",
       .status = 1,
       .error = "korvant-plot: cannot write /dev/full: No space left on device\n"},
      // What is not a results file, with the line that shows it.
      {.what = "a data file",
       .arguments = "study.dat",
       .setup = [] { writeFile("study.dat", "PLANT 13.8 KV MAIN BUS\n41.8 0 4.7 0 0\n"); },
       .status = 2,
       .error = "korvant-plot: study.dat: not a results file of korvant: no DAT1 line\n",
       .pictureName = "study.svg"},
      {.what = "an FS-2 row without its values",
       .arguments = "broken.res",
       .setup = [] { writeFile("broken.res", withScan(" FS-2;  1;        2.000000;\n")); },
       .status = 2,
       .error = "korvant-plot: broken.res:7: an FS-2 row holds a point number and 3 values\n",
       .pictureName = "broken.svg"},
      {.what = "an F16.6 value of 18 integer digits",
       .arguments = "wide.res",
       .setup =
           [] {
             writeFile("wide.res", withScan(" FS-2;  1;123456789012345678.000000;         .250000;"
                                            "        4.000000;\n"));
           },
       .status = 2,
       .error = "korvant-plot: wide.res:7: field 2 is 25 characters wide, wider than korvant's "
                "F16.6\n",
       .pictureName = "wide.svg"},
      {.what = "200,000 DAT2 rows",
       .arguments = "many.res",
       .setup = [] { writeFile("many.res", manyBranches(200'000)); },
       .status = 2,
       .error = "korvant-plot: many.res:22: more than 20 filter branches\n",
       .pictureName = "many.svg"},
      // Orders as large as the fields hold: a picture with finite coordinates.
      {.what = "a single huge order",
       .arguments = "study.res",
       .setup =
           [] {
             writeFile("study.res",
                       withScan(" FS-2;  1;999999999999999.;         .000001;999999999999999.;\n"));
           },
       .picture = Picture::kDrawn},
      {.what = "two huge orders one apart",
       .arguments = "study.res",
       .setup =
           [] {
             writeFile("study.res",
                       withScan(" FS-2;  1;999999999999998.;         .500000;        2.000000;\n"
                                " FS-2;  2;999999999999999.;         .250000;        4.000000;\n"));
           },
       .picture = Picture::kDrawn},
      // A long scan is kept as drawn: a picture of the pixel columns.
      {.what = "a 100,000-point scan",
       .arguments = "study.res",
       .setup = [] { writeFile("study.res", longScan(100'000)); },
       .picture = Picture::kDrawn,
       .pictureAtMost = 400'000},
      // The console.
      {.what = "--help on a full disk",
       .arguments = "--help > /dev/full",
       .status = 1,
       .error = "korvant-plot: cannot write to the standard output: No space left on device\n"},
      {.what = "--version with the output closed",
       .arguments = "--version >&-",
       .status = 1,
       .error = "korvant-plot: cannot write to the standard output: Bad file descriptor\n"},
  };
}

TEST(ReliabilityPlot, BadInputAndFaults) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    test_support::ScratchDir folder;
    writeFile("study.res", kStudy);
    if (c.setup) c.setup();
    const std::string before = readFile("study.res");

    const bool redirected = c.arguments.find('>') != std::string::npos;
    const int status =
        test_support::shellStatus(quoted(PLOT_BINARY) + " " + c.arguments +
                                  (redirected ? "" : " > /dev/null") + " 2> plot.err");
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(readFile("plot.err"), c.error);

    EXPECT_EQ(readFile("study.res"), before) << "the results file is never touched";
    switch (c.picture) {
      case Picture::kNone:
        if (!c.pictureName.empty()) {
          EXPECT_FALSE(fs::exists(c.pictureName)) << c.pictureName;
        }
        break;
      case Picture::kDrawn: {
        const std::string svg = readFile(c.pictureName);
        EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
        EXPECT_TRUE(finiteCoordinates(svg));
        EXPECT_LE(svg.size(), c.pictureAtMost);
        break;
      }
    }
  }
}

}  // namespace
