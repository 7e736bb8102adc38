#include "analysis/harmonics/harmonic_list.h"

#include "analysis/records/free_format.h"

namespace korvant {

bool readHarmonicRecord(LineSource& data, HarmonicList& list, int k) {
  readFreeFormat(data, {&list.order[k], &list.current[k]});
  if (list.order[k] <= 0.0f) return false;
  list.NH = k;
  return true;
}

}  // namespace korvant
