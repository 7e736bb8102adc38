#include "analysis/harmonics/scan_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "analysis/bank/branch_calculations.h"
#include "analysis/harmonics/frequency_scan.h"
#include "analysis/records/text_sink.h"

namespace korvant {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

std::uint32_t bitsOf(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// Values an element or an order may take: ordinary ones over many decades
// of both signs, and the ones where the arithmetic runs out of range.
class Values {
 public:
  explicit Values(unsigned seed) : random_(seed) {}

  float ordinary() {
    const float magnitude = std::pow(10.0f, std::uniform_real_distribution<float>(-4, 4)(random_));
    return chance(0.1) ? -magnitude : magnitude;
  }
  float any() {
    static const float kSpecial[] = {0.0f,   -0.0f, kInf,  -kInf,  kNaN,  1e-38f,
                                     1e-45f, 1e38f, 3e38f, -1e38f, 1e19f, 1e-19f};
    if (chance(0.15)) return kSpecial[random_() % std::size(kSpecial)];
    return ordinary();
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

 private:
  std::mt19937 random_;
};

// A completed bank as a study builds it, every third branch damped, and the
// load and network present or absent.
BranchTable studyBank(Values& v, int NB) {
  BranchTable table;
  for (int J = 1; J <= NB; ++J) {
    table[J] = Branch{std::abs(v.ordinary()) + 1, 0, 2 + std::abs(v.ordinary()) / 100, 0,
                      J % 3 == 0 ? std::abs(v.ordinary()) : 0.0f};
  }
  table.NB = NB;
  const Load load{v.chance(0.7) ? std::abs(v.ordinary()) : 0, v.chance(0.7) ? 5.0f : 0};
  const Network network{v.chance(0.7) ? 500.0f : 0, 10, 13.2f, 50};
  TextSink dat;
  writeBranchTable(dat, table, load, network);
  return table;
}

// Entries written straight into the table: zero and non-finite impedances,
// resistances of 0, damping resistances from tiny to infinite.
BranchTable rawBank(Values& v, int NB) {
  BranchTable table;
  table.NB = NB;
  for (int J = 1; J <= NB + 3; ++J) {
    Branch& b = table[J];
    b.C = v.any();
    b.L = v.chance(0.1) ? 0.0f : v.any();
    b.RS = v.chance(0.2) ? 0.0f : v.any();
    b.RP = v.chance(0.4) ? v.any() : 0.0f;
    if (J > NB && v.chance(0.3)) b = Branch{};  // an absent equivalent element
  }
  return table;
}

std::vector<float> ordersOf(Values& v, std::size_t count) {
  std::vector<float> h(count);
  for (float& order : h) order = v.chance(0.05) ? 0.0f : v.chance(0.8) ? v.ordinary() : v.any();
  return h;
}

// Every point of `h` on `table` by the scalar rule and by each vector routine
// this machine runs, the stored floats compared bit for bit. Returns the
// number of points compared per routine.
std::size_t expectSameBits(const BranchTable& table, float W1, const std::vector<float>& h) {
  const ScanBus bus(table, W1);
  std::vector<ScanPoint> scalar(h.size()), vector(h.size());
  bus.at(h.data(), h.size(), scalar.data(), ScanIsa::kScalar);
  for (ScanIsa isa : {ScanIsa::kSse2, ScanIsa::kAvx2, ScanIsa::kAvx512}) {
    if (!scanIsaAvailable(isa)) continue;
    bus.at(h.data(), h.size(), vector.data(), isa);
    int reported = 0;
    for (std::size_t k = 0; k < h.size(); ++k) {
      if (bitsOf(scalar[k].Y) == bitsOf(vector[k].Y) && bitsOf(scalar[k].Z) == bitsOf(vector[k].Z))
        continue;
      ADD_FAILURE() << scanIsaName(isa) << " differs at order " << h[k] << " (point " << k
                    << "): Y " << scalar[k].Y << " against " << vector[k].Y << ", Z " << scalar[k].Z
                    << " against " << vector[k].Z;
      if (++reported == 5) break;
    }
  }
  return h.size();
}

TEST(ScanKernel, VectorRoutinesStoreTheScalarFloats) {
  if (!scanIsaAvailable(ScanIsa::kSse2)) GTEST_SKIP() << "no vector routine on this processor";
  Values v(20261223);
  std::size_t points = 0;
  for (int round = 0; round < 8; ++round) {
    const int NB = round == 0 ? 0 : 20 - round;
    const float W1 = angularFrequency(round % 2 == 0 ? 50.0f : 60.0f);
    // Point counts that leave a part group at the end.
    points += expectSameBits(studyBank(v, NB), W1, ordersOf(v, 20001 + round));
    points += expectSameBits(rawBank(v, NB), W1, ordersOf(v, 20003 + round));
  }
  // Order 0, the order of each sign and the non-finite orders on one bank.
  points += expectSameBits(studyBank(v, 20), angularFrequency(50),
                           {0.0f, -0.0f, kInf, -kInf, kNaN, -1.0f, 1e-45f, 3e38f, 5.0f});
  // A study with nothing connected: Y is 0 and Z infinite.
  points += expectSameBits(BranchTable{}, angularFrequency(50), {1.0f, 2.0f, 0.0f});
  EXPECT_GT(points, 300000u);
}

#if defined(__x86_64__)
// A compiler that silently dropped an instruction set would leave its
// routine empty and the scan on a narrower one.
TEST(ScanKernel, EveryRoutineIsBuiltForX86_64) {
  EXPECT_TRUE(scanRoutineSse2Built());
  EXPECT_TRUE(scanRoutineAvx2Built());
  EXPECT_TRUE(scanRoutineAvx512Built());
}
#endif

TEST(ScanKernel, NothingConnectedGivesNoImpedance) {
  const BranchTable nothing;
  const ScanBus bus(nothing, angularFrequency(50));
  for (ScanIsa isa : {ScanIsa::kScalar, ScanIsa::kSse2, ScanIsa::kAvx2, ScanIsa::kAvx512}) {
    if (!scanIsaAvailable(isa)) continue;
    const float h[] = {1.0f, 2.0f, 3.0f};
    ScanPoint out[3];
    bus.at(h, 3, out, isa);
    for (const ScanPoint& p : out) {
      EXPECT_EQ(p.Y, 0.0f) << scanIsaName(isa);
      EXPECT_EQ(p.Z, kInf) << scanIsaName(isa);
    }
  }
}

}  // namespace
}  // namespace korvant
