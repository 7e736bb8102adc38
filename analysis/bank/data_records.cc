#include "data_records.h"

#include <stdexcept>

namespace korvant {

bool readBranchRecord(LineSource&, Sink&, Branch&) { throw std::logic_error("not built yet"); }
void readLoadRecord(LineSource&, Sink&, Load&) { throw std::logic_error("not built yet"); }
void readNetworkRecord(LineSource&, Sink&, Network&) { throw std::logic_error("not built yet"); }

}  // namespace korvant
