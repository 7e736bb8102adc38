#include "analysis/run/console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "analysis/run/run_error.h"
#include "tests/support/expect_throw.h"

namespace korvant {
namespace {

using test_support::expectThrowMessage;

TEST(Console, AnswersLoseOneTrailingCarriageReturn) {
  std::istringstream in("dos.dat\r\n\r\r\nlast");
  std::ostringstream out;
  Console console(in, out);
  EXPECT_EQ(console.answer("data file name"), "dos.dat");
  EXPECT_EQ(console.answer("data file name"), "\r");
  EXPECT_EQ(console.answer("data file name"), "last");
  expectThrowMessage<RunError>([&] { console.answer("report type"); },
                               "end of console input while waiting for the report type");
}

TEST(Console, RecordsAndTheStopLine) {
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out);
  console.record("");
  console.record(" =>");
  console.stop();
  EXPECT_EQ(out.str(), "\n\n=>\nStop - Program terminated.\n");
}

}  // namespace
}  // namespace korvant
