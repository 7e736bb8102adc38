#include "analysis/harmonics/scan_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "analysis/bank/branch_calculations.h"
#include "analysis/records/layout.h"
#include "analysis/records/record_writer.h"
#include "analysis/records/text_sink.h"

namespace korvant {
namespace {

// Eight branches, every fourth damped, with load and network: a scan of it
// crosses every tuning order.
BranchTable bank() {
  BranchTable table;
  for (int J = 1; J <= 8; ++J) {
    table[J] = Branch{5.0f + J, 0, 4.0f + 0.5f * J, 0, J % 4 == 0 ? 50.0f : 0.0f};
  }
  table.NB = 8;
  TextSink dat;
  writeBranchTable(dat, table, Load{10, 5}, Network{500, 10, 13.2f, 50});
  return table;
}

// The rows one point at a time by the scalar rule: what the scan wrote
// before it had chunks and threads.
std::string pointByPoint(const ScanBus& bus, const ScanRange& range) {
  static const Layout row(R"(" FS-2;",I3,5(";",F16.6))");
  TextSink sink;
  for (int i = 1; i <= range.n; ++i) {
    const float h = scanOrder(range.first, range.step, i);
    const ScanPoint p = bus.at(h);
    writeRecord(sink, row, {i, h, p.Y, p.Z});
  }
  return sink.text;
}

// Counts what reaches it as the results file would, and can fail at a block.
struct BlockCounter : Sink {
  std::string text;
  int blocks = 0;
  int failAt = -1;  // the block whose writing fails
  void record(std::string_view line) override {
    text += line;
    text += '\n';
  }
  void records(std::string_view block) override {
    if (blocks == failAt) throw std::runtime_error("disk full");
    ++blocks;
    text += block;
  }
};

TEST(ScanRows, SameBytesWhateverTheThreads) {
  const BranchTable table = bank();
  const ScanBus bus(table, angularFrequency(50));
  // 10007 points in chunks of 64: 157 chunks, the last one of 23 points.
  const ScanRange range{0.5f, 0.005f, 10007};
  const std::string expected = pointByPoint(bus, range);
  for (int threads : {1, 2, 7}) {
    BlockCounter out;
    writeScanRows(out, bus, range, ScanRowOptions{threads, 64});
    EXPECT_EQ(out.blocks, 157) << threads << " threads";
    EXPECT_TRUE(out.text == expected) << threads << " threads";
  }
  // Chunks larger than the scan, and a scan of one point.
  BlockCounter whole;
  writeScanRows(whole, bus, range, ScanRowOptions{7, 1 << 20});
  EXPECT_TRUE(whole.text == expected);
  BlockCounter one;
  writeScanRows(one, bus, ScanRange{3, 1, 1}, ScanRowOptions{7, 64});
  EXPECT_EQ(one.text, pointByPoint(bus, ScanRange{3, 1, 1}));
}

TEST(ScanRows, WriteFailureStopsTheScanAndKeepsTheRowsBefore) {
  const BranchTable table = bank();
  const ScanBus bus(table, angularFrequency(50));
  const ScanRange range{0.5f, 0.01f, 5000};
  const std::string expected = pointByPoint(bus, range);
  for (int threads : {1, 3}) {
    BlockCounter out;
    out.failAt = 10;
    EXPECT_THROW(writeScanRows(out, bus, range, ScanRowOptions{threads, 100}), std::runtime_error);
    EXPECT_EQ(out.blocks, 10);
    // The first 1000 rows, whole, and nothing after them.
    std::size_t end = 0;
    for (int row = 0; row < 1000; ++row) end = expected.find('\n', end) + 1;
    EXPECT_EQ(out.text, expected.substr(0, end)) << threads << " threads";
  }
}

TEST(ScanRows, ThreadsFollowTheSettingOrTheMachine) {
  ::unsetenv("KORVANT_THREADS");
  const int byMachine = scanThreads();
  const unsigned machine = std::thread::hardware_concurrency();
  EXPECT_GE(byMachine, 1);
  EXPECT_LE(byMachine, machine == 0 ? 1 : static_cast<int>(machine));
  struct Case {
    const char* setting;
    int threads;
  } cases[] = {{"3", 3},          {"1", 1},           {"64", 64},        {"0", byMachine},
               {"65", byMachine}, {"two", byMachine}, {"4 ", byMachine}, {"", byMachine}};
  for (const Case& c : cases) {
    ::setenv("KORVANT_THREADS", c.setting, 1);
    EXPECT_EQ(scanThreads(), c.threads) << '"' << c.setting << '"';
  }
  ::unsetenv("KORVANT_THREADS");
}

}  // namespace
}  // namespace korvant
