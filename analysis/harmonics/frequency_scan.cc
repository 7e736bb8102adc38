#include "frequency_scan.h"

#include <stdexcept>

namespace korvant {

void runFrequencyScan(LineSource&, Sink&, Sink&, const BranchTable&, float) {
  throw std::logic_error("frequency scan not built yet");
}

}  // namespace korvant
