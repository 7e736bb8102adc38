#include "system/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace sys {
namespace {

TEST(StopSignals, ASignalAsksForTheStopOnceAndTheEarlierHandlingComesBack) {
  const auto earlier = std::signal(SIGTERM, SIG_IGN);
  {
    StopSignals signals;
    EXPECT_EQ(stopRequested(), 0);
    std::raise(SIGTERM);
    EXPECT_EQ(stopRequested(), SIGTERM);
    EXPECT_EQ(std::string(signalName(stopRequested())), "SIGTERM");
  }
  // Ignored again, as before: the process lives on.
  std::raise(SIGTERM);
  {
    StopSignals again;
    EXPECT_EQ(stopRequested(), 0) << "a stop asked before is forgotten";
  }
  std::signal(SIGTERM, earlier);
}

}  // namespace
}  // namespace sys
