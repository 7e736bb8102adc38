#include "distribution.h"

#include <stdexcept>

namespace korvant {

void writeHarmonicTable(Sink&, const BranchTable&, const Load&, const Network&, float,
                        const HarmonicList&) {
  throw std::logic_error("harmonic distribution not built yet");
}

}  // namespace korvant
