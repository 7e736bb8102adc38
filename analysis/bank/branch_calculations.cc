#include "branch_calculations.h"

#include <stdexcept>

namespace korvant {

BranchTableResult writeBranchTable(Sink&, BranchTable&, const Load&, const Network&) {
  throw std::logic_error("branch calculations not built yet");
}

}  // namespace korvant
