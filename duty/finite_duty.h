#pragma once
// The figures that korvant-duty writes are numbers. korvant's single
// precision turns some data into infinities and NaNs (a bus voltage of 0,
// elements of 1e-38 or 1e38), which its own tables show as ****, and a
// rating too small for the value gives an infinite percent; a NaN would even
// pass for a check over its limit. Such a study is refused, at the record or
// the [[branch]] that leads to it.

#include <string>
#include <vector>

#include "duty/bus_figures.h"
#include "duty/filter_duty.h"
#include "duty/ratings.h"
#include "duty/study.h"

namespace duty {

struct InputNames {
  std::string data;     // the data file, as given
  std::string ratings;  // the ratings file
};

// Throws korvant::InputError: at the network record for a bus voltage that
// is not above 0; at a branch's record for a check whose value is not
// finite; at the branch's [[branch]] for a percent that is not finite.
void expectFiniteDuty(const FilterDuty& duty, const Study& study, const StudyRecords& records,
                      const Ratings& ratings, const InputNames& names);

// The bus figures of a case: its distortion (at the network record) and the
// |Z| of its frequency scan (at the scan record).
void expectFiniteBusFigures(const Distortion& distortion, const std::vector<float>& scanZ,
                            const Study& study, const StudyRecords& records,
                            const InputNames& names);

}  // namespace duty
