#include "plot/plot_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/files.h"
#include "tests/support/results_files.h"
#include "tests/support/scratch_dir.h"

namespace plot {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

Outcome plotCommand(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = runPlotCommand(args, out, err);
  return {status, out.str(), err.str()};
}

class PlotCommand : public testing::Test {
 protected:
  test_support::ScratchDir scratch_;
  std::string dir_ = scratch_.path().string();
};

TEST_F(PlotCommand, WritesThePictureBesideTheResultsOrWhereTold) {
  const std::string results = dir_ + "/study.res";
  test_support::writeFile(results, results::test::withBanner());
  Outcome r = plotCommand({results});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(test_support::readFile(dir_ + "/study.svg").find("</svg>"), std::string::npos);

  r = plotCommand({"-o", dir_ + "/other.svg", results});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(test_support::readFile(dir_ + "/other.svg").find("</svg>"), std::string::npos);
}

// The file faults have their table with the other bad input, in tests/.
TEST_F(PlotCommand, UsageErrors) {
  Outcome r = plotCommand({"--help"});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.out.rfind("usage: korvant-plot RESULTS [-o FILE.svg]\n", 0), 0u);

  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{}, "korvant-plot: no results file given\nusage: korvant-plot"},
      {{"-o"}, "korvant-plot: -o needs a file name"},
      {{"--colour", "x.res"}, "korvant-plot: unknown option --colour"},
      {{"a.res", "b.res"}, "korvant-plot: one results file at a time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    r = plotCommand(c.args);
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

TEST(DefaultOutputName, ReplacesTheExtensionOfTheFileName) {
  EXPECT_EQ(defaultOutputName("plant13.res"), "plant13.svg");
  EXPECT_EQ(defaultOutputName("out/demo/XX.TXT"), "out/demo/XX.svg");
  EXPECT_EQ(defaultOutputName("study"), "study.svg");
  EXPECT_EQ(defaultOutputName("v1.2/study"), "v1.2/study.svg");  // a dot in a folder name
  EXPECT_EQ(defaultOutputName(".results"), ".results.svg");
}

}  // namespace
}  // namespace plot
