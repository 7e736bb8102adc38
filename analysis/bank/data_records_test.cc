#include "analysis/bank/data_records.h"

#include <gtest/gtest.h>

#include <sstream>

#include "analysis/records/input_error.h"
#include "analysis/records/text_sink.h"
#include "tests/support/expect_throw.h"

namespace korvant {
namespace {

using test_support::thrownMessage;

struct Records {
  std::istringstream in;
  LineSource data;
  TextSink listing;
  explicit Records(const std::string& text) : in(text), data(in, "study.dat") {}
};

// Reads the one record of `text` into `record`; returns its echo.
template <typename Record, typename Reader>
std::string echoOf(const std::string& text, Reader read, Record& record) {
  Records r(text);
  read(r.data, r.listing, record);
  return r.listing.text;
}

TEST(BranchRecord, EchoAsReadThenCorrections) {
  Records r("10 -2 -4.8 -1 -20\n");
  Branch b;
  EXPECT_FALSE(readBranchRecord(r.data, r.listing, b));
  EXPECT_EQ(r.listing.text,
            " C        10.000000 L        -2.000000 N        -4.800000 R        -1.000000"
            " P       -20.000000\n");
  EXPECT_EQ(b.C, 10.0f);
  EXPECT_EQ(b.L, 0.0f);
  EXPECT_EQ(b.N, 0.0f);
  EXPECT_EQ(b.RS, -1.0f);  // left for the default of the branch calculations
  EXPECT_EQ(b.RP, 0.0f);
}

TEST(BranchRecord, TheExampleEchoIs95Characters) {
  Branch b;
  const std::string echo = echoOf("10,0,4.8,0,0\n", readBranchRecord, b);
  EXPECT_EQ(echo,
            " C        10.000000 L          .000000 N         4.800000 R          .000000"
            " P          .000000\n");
  EXPECT_EQ(echo.size(), 96u);
}

TEST(BranchRecord, TerminatorIsCAndLNotAboveZero) {
  struct Case {
    const char* text;
    bool terminator;
  } cases[] = {
      {"0 0 5 1 1", true},  {"-1 -1 5", true},   {"0 -3 5 0 0", true}, {"0 0 0 0 0", true},
      {"-1 28 4.8", false}, {"0 28 4.8", false}, {"10 0 0", false},
  };
  for (const Case& c : cases) {
    Records r(std::string(c.text) + "\n0 0\n");
    Branch b;
    EXPECT_EQ(readBranchRecord(r.data, r.listing, b), c.terminator) << c.text;
  }
}

TEST(BranchRecord, RecordContinuesOnTheNextLine) {
  Records r("10 0 4.8\n0.5 20 99\n");
  Branch b;
  readBranchRecord(r.data, r.listing, b);
  EXPECT_EQ(b.RS, 0.5f);
  EXPECT_EQ(b.RP, 20.0f);
  EXPECT_EQ(r.data.lineNumber(), 2);
}

TEST(LoadRecord, Echo) {
  Load load;
  EXPECT_EQ(echoOf("10, 5\n", readLoadRecord, load), " P        10.000000 Q         5.000000\n");
  EXPECT_EQ(load.PLOAD, 10.0f);
  EXPECT_EQ(load.QLOAD, 5.0f);
}

TEST(NetworkRecord, FrequencyDefaultsTo50AfterTheEcho) {
  Network n;
  EXPECT_EQ(echoOf("500 10 13.2 0\n", readNetworkRecord, n),
            " S       500.000000 X        10.000000 U        13.200000 F          .000000\n");
  EXPECT_EQ(n.FHZ, 50.0f);
  echoOf("0 0 13.2 -60\n", readNetworkRecord, n);
  EXPECT_EQ(n.FHZ, 50.0f);
  echoOf("0 0 13.8 60\n", readNetworkRecord, n);
  EXPECT_EQ(n.FHZ, 60.0f);
}

TEST(NetworkRecord, ShortCircuitPowerWithoutXROnItsLastLineIsAnError) {
  Records r("500 0\n13.2 50\n");
  Network n;
  const std::string error =
      thrownMessage<InputError>([&] { readNetworkRecord(r.data, r.listing, n); });
  EXPECT_EQ(error.rfind("study.dat:2: ", 0), 0u) << error;
  EXPECT_EQ(r.listing.text,
            " S       500.000000 X          .000000 U        13.200000 F        50.000000\n");
  Records noNetwork("0 0 13.2 50\n");
  EXPECT_NO_THROW(readNetworkRecord(noNetwork.data, noNetwork.listing, n));
}

}  // namespace
}  // namespace korvant
