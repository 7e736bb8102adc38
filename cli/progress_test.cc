#include "cli/progress.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace cli {
namespace {

// Where the error output is not a terminal: no line on the way, one at the
// end of a long run that went well, nothing for a short one or a failure.
TEST(Progress, ALogGetsOneLineAtTheEndOfALongRun) {
  std::ostringstream longRun, shortRun, failed;
  {
    Progress progress(longRun, "korvant-tool", true);
    EXPECT_FALSE(progress.due());
    progress.done("1289 cases");
  }
  EXPECT_TRUE(
      std::regex_match(longRun.str(), std::regex("korvant-tool: 1289 cases in [0-9]+\\.[0-9] s\n")))
      << longRun.str();
  {
    Progress progress(shortRun, "korvant-tool", false);
    progress.done("9 cases");
    Progress stopped(failed, "korvant-tool", true);
    stopped.finish();
  }
  EXPECT_EQ(shortRun.str(), "");
  EXPECT_EQ(failed.str(), "");
}

}  // namespace
}  // namespace cli
