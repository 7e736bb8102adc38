#include "harmonic_list.h"

#include <stdexcept>

namespace korvant {

bool readHarmonicRecord(LineSource&, HarmonicList&, int) { throw std::logic_error("not built yet"); }

}  // namespace korvant
