#include "frequency_scan.h"

#include <climits>
#include <limits>

#include "element_impedance.h"
#include "free_format.h"
#include "record_writer.h"
#include "single_precision.h"

namespace korvant {
namespace {

// The count is written as a real; its fraction is dropped. Kept below
// INT_MAX so that the point number cannot overflow.
int pointCount(float points) {
  if (points >= static_cast<float>(INT_MAX - 1)) return INT_MAX - 1;
  return static_cast<int>(points);
}

}  // namespace

float scanOrder(float first, float step, int i) {
  return f32(double(f32(i - 1)) * step + first);
}

ScanPoint scanPoint(const BranchTable& table, float W1, float h) {
  const float W = f32(double(W1) * h);
  Complex32 Y;
  for (int J = 1; J <= table.NB + 3; ++J) {
    // At direct current a filter branch's capacitor blocks: the branch is
    // an open circuit and its capacitive reactance is not formed.
    if (J <= table.NB && W == 0.0f) continue;
    const Complex32 Z = elementImpedance(table, J, W);
    if (modulus(Z) > 0) Y = f32(Y + 1.0 / Z);
  }
  ScanPoint point;
  point.Y = f32(modulus(Y));
  point.Z = point.Y > 0.0f ? f32(1.0 / point.Y) : std::numeric_limits<float>::infinity();
  return point;
}

void runFrequencyScan(LineSource& data, Sink& listing, Sink& results, const BranchTable& table,
                      float W1) {
  static const Layout kEcho(R"(" N ",F16.6," D ",F16.6," N ",F16.6)");
  static const Layout kHeader(R"(" FS-1;i;ARM;Y Siemens;Z ohm")");
  static const Layout kRow(R"(" FS-2;",I3,5(";",F16.6))");
  float first = 0.0f, step = 0.0f, points = 0.0f;
  readFreeFormat(data, {&first, &step, &points});
  writeRecord(listing, kEcho, {first, step, points});
  if (points <= 0.0f) return;
  const int n = pointCount(points);
  writeRecord(results, kHeader, {});
  for (int i = 1; i <= n; ++i) {
    const float h = scanOrder(first, step, i);
    const ScanPoint p = scanPoint(table, W1, h);
    writeRecord(results, kRow, {i, h, p.Y, p.Z});
  }
}

}  // namespace korvant
