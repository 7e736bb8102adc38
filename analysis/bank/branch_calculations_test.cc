#include "analysis/bank/branch_calculations.h"

#include <gtest/gtest.h>

#include "analysis/records/text_sink.h"
#include "tests/support/report_fields.h"

namespace korvant {
namespace {

using test_support::fields10;

const char kHeader[] = " DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA\n";

std::string dat2(int number, std::string_view values) {
  char head[16];
  std::snprintf(head, sizeof head, " DAT2;%3d", number);
  return head + fields10(values) + ";\n";
}

BranchTable tableOf(std::initializer_list<Branch> branches) {
  BranchTable table;
  for (const Branch& b : branches) table[++table.NB] = b;
  return table;
}

TEST(BranchTable, RowsOfUndampedDampedAndTunedBranchesWithLoadAndNetwork) {
  BranchTable table = tableOf({{10, 0, 4.8f, 0, 0}, {10, 0, 4.8f, 0, 20}, {10, 28.145f, 0, 0, 0}});
  TextSink results;
  const BranchTableResult r =
      writeBranchTable(results, table, Load{10, 5}, Network{500, 10, 13.2f, 50});
  EXPECT_EQ(r.incompleteBranch, 0);
  EXPECT_EQ(r.W1, 314.159210205078125f);
  EXPECT_EQ(
      results.text,
      kHeader +
          dat2(1, "10.000, 43.976, 4.800, 1.382, .000, 13.200, .003, .572, 1.045, .045, -.598") +
          dat2(2, "10.000, 43.976, 4.800, 1.382, 20.000, 13.200, .012, .562, 1.027, .029, -.577") +
          dat2(3, "10.000, 28.145, 6.000, .884, .000, 13.200, .002, .563, 1.029, .029, -.579") +
          dat2(4, ".000, .000, 1.000, 17.424, .000, 13.200") +
          dat2(5, ".000, 110.925, 1.000, .000, .000, 13.200") +
          dat2(6, ".000, 1.104, 1.000, .035, .000, 13.200"));
}

TEST(BranchTable, NoBranchesAndAbsentEquivalentElements) {
  BranchTable table;
  TextSink results;
  writeBranchTable(results, table, Load{0, -3}, Network{0, 0, 13.2f, 60});
  const std::string absent = ".000, .000, 1.000, .000, .000, 13.200";
  EXPECT_EQ(results.text, kHeader + dat2(1, absent) + dat2(2, absent) + dat2(3, absent));
}

TEST(BranchTable, IncompleteBranchStopsAfterTheRowsBeforeIt) {
  BranchTable table = tableOf({{10, 0, 4.8f, 0, 0}, {10, 0, 0, 1, 0}, {10, 0, 4.8f, 0, 0}});
  TextSink results;
  const BranchTableResult r = writeBranchTable(results, table, Load{}, Network{0, 0, 13.2f, 50});
  EXPECT_EQ(r.incompleteBranch, 2);
  EXPECT_EQ(
      results.text,
      kHeader +
          dat2(1, "10.000, 43.976, 4.800, 1.382, .000, 13.200, .003, .572, 1.045, .045, -.598"));
}

TEST(CompleteBranch, TheMissingOneOfCLN) {
  const float W50 = angularFrequency(50);
  const float W60 = angularFrequency(60);
  struct Case {
    Branch given;
    float W1;
    Branch expected;  // to the printed 3 decimals
  } cases[] = {
      // C and L given: N is recomputed, the N read is dropped.
      {{10, 28.145f, 9, 0, 0}, W50, {10, 28.145f, 6.000f, 0.884f, 0}},
      // C and N given.
      {{10, 0, 4.8f, 0, 0}, W50, {10, 43.976f, 4.8f, 1.382f, 0}},
      // N and L given; a negative C is replaced too; RS given is kept.
      {{0, 28.145f, 4.8f, 0.5f, 0}, W60, {10.851f, 28.145f, 4.8f, 0.5f, 0}},
      {{-2, 28.145f, 4.8f, 0.5f, 0}, W60, {10.851f, 28.145f, 4.8f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    Branch b = c.given;
    ASSERT_TRUE(completeBranch(b, c.W1));
    EXPECT_NEAR(b.C, c.expected.C, 0.0005f);
    EXPECT_NEAR(b.L, c.expected.L, 0.0005f);
    EXPECT_NEAR(b.N, c.expected.N, 0.0005f);
    EXPECT_NEAR(b.RS, c.expected.RS, 0.0005f);
  }
}

TEST(CompleteBranch, FewerThanTwoGivenIsIncomplete) {
  const float W1 = angularFrequency(50);
  for (Branch b : {Branch{10, 0, 0, 1, 0}, Branch{0, 5, 0, 0, 0}, Branch{0, 0, 5, 0, 0},
                   Branch{-1, 0, 5, 0, 0}}) {
    const Branch before = b;
    EXPECT_FALSE(completeBranch(b, W1));
    EXPECT_EQ(b.C, before.C);
    EXPECT_EQ(b.RS, before.RS);
  }
}

TEST(BranchTable, SixtyHertzCapacitanceFromLAndN) {
  BranchTable table = tableOf({{0, 28.145f, 4.8f, 0.5f, 0}});
  TextSink results;
  writeBranchTable(results, table, Load{}, Network{0, 0, 13.2f, 60});
  EXPECT_EQ(results.text.substr(sizeof kHeader - 1, 65),
            " DAT2;  1;    10.851;    28.145;     4.800;      .500;      .000;");
}

}  // namespace
}  // namespace korvant
