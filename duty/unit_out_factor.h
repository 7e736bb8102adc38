#pragma once
// What a unit out does to the remaining units of its group: with one unit
// out of a group of P units in parallel, S groups in series, the unbalance
// formulas of IEEE Std C37.99 give those units the voltage they have with
// every unit in place times
//   f_g = S·P / (S(P − 1) + 1)      in a grounded wye (the neutral held),
//   f_u = 3S·P / (3S(P − 1) + 2)    in an ungrounded wye (the neutral shifts).
// They are the standard's approximation for a bank of capacitance alone: the
// branch's reactor, near its tuning, changes the shift by a few points.

#include "duty/ratings.h"

namespace duty {

double groundedWyeFactor(int unitsInSeries, int unitsInParallel);
double ungroundedWyeFactor(int unitsInSeries, int unitsInParallel);

// What a branch's unit-out voltages and currents are multiplied by over
// those of a grounded wye (whose flows the case computes): f_u / f_g for an
// ungrounded wye, 1 for a grounded one.
double neutralShiftFactor(const BranchRatings& ratings);

}  // namespace duty
