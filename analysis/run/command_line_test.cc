#include "analysis/run/command_line.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

TEST(CommandLine, FormsAndTheirFiles) {
  struct Case {
    std::vector<std::string> args;
    std::string data, results, listing;  // as opened, for the first DATA
    int reportType;
  };
  const std::string longName = "estudios/resultados_planta_norte_2026_revision3.dat";
  for (const Case& c : {
           Case{{"plant13.dat"}, "plant13.dat", "plant13.res", "NUL", 0},
           Case{{"-t", "2", "a/b.v2/plant"}, "a/b.v2/plant", "a/b.v2/plant.res", "NUL", 2},
           Case{{"-o", "r.txt", "-l", "l.txt", "d.dat"}, "d.dat", "r.txt", "l.txt", 0},
           Case{{"-L", "s/.hidden", "-q"}, "s/.hidden", "s/.hidden.res", "s/.hidden.lst", 0},
           Case{{"-L", "-o", "CON", "d.dat"}, "d.dat", "CON", "d.lst", 0},
           Case{{"--", "-d.dat"}, "-d.dat", "-d.res", "NUL", 0},
           Case{{longName}, longName, longName.substr(0, longName.size() - 3) + "res", "NUL", 0},
       }) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(parseCommandLine(c.args, &line, &error)) << error;
    ASSERT_EQ(line.mode, CommandLine::Mode::kStudies);
    const FileChoice choice = choiceFor(line, line.data[0]);
    EXPECT_EQ(choice.data.opened, c.data);
    EXPECT_EQ(choice.results.opened, c.results);
    EXPECT_EQ(choice.listing.opened, c.listing);
    EXPECT_EQ(choice.reportType, c.reportType);
  }
}

TEST(CommandLine, NamesUsedWholeAndShownWholeDevicesKept) {
  const std::string longName(50, 'a');
  const FileName whole = wholeFileName(longName);
  EXPECT_EQ(whole.stored, longName);
  EXPECT_EQ(whole.opened, longName);
  EXPECT_EQ(wholeFileName(" x.dat").stored, " x.dat" + std::string(30, ' '));
  EXPECT_EQ(wholeFileName(" x.dat").opened, " x.dat");
  EXPECT_EQ(wholeFileName("PRN.LST").device, Device::kPrinter);
  EXPECT_EQ(wholeFileName("NUL").device, Device::kNull);
}

TEST(CommandLine, ModesAndUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // "" for none
    CommandLine::Mode mode = CommandLine::Mode::kStudies;
  };
  for (const Case& c : {
           Case{{}, "", CommandLine::Mode::kDialogue},
           Case{{"-h"}, "", CommandLine::Mode::kHelp},
           Case{{"d.dat", "--help"}, "", CommandLine::Mode::kHelp},
           Case{{"--version"}, "", CommandLine::Mode::kVersion},
           Case{{"-x", "d.dat"}, "unknown option -x"},
           Case{{"--verbose"}, "unknown option --verbose"},
           Case{{"-t"}, "option -t needs a value"},
           Case{{"-t", "12", "d.dat"}, "the report type is one digit, 0 to 9: -t 12"},
           Case{{"-t", "x", "d.dat"}, "the report type is one digit, 0 to 9: -t x"},
           Case{{"-q"}, "no data file named"},
           Case{{"-o", "r.txt", "a.dat", "b.dat"},
                "-o and -l name the files of one data file only"},
           Case{{"-l", "l.txt", "a.dat", "b.dat"},
                "-o and -l name the files of one data file only"},
           Case{{"-L", "-l", "l.txt", "a.dat"}, "-l and -L both name the listing"},
           Case{{"-o", "", "a.dat"}, "option -o needs a file name"},
       }) {
    CommandLine line;
    std::string error;
    EXPECT_EQ(parseCommandLine(c.args, &line, &error), c.error.empty()) << c.error;
    EXPECT_EQ(error, c.error);
    if (c.error.empty()) {
      EXPECT_EQ(line.mode, c.mode) << c.args.size();
    }
  }
}

}  // namespace
}  // namespace korvant
