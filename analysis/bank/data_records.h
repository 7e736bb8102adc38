#pragma once
// The branch, load and network records of the data file: each read in free
// format, echoed on the data listing file, then corrected.

#include "analysis/bank/branch_table.h"
#include "analysis/records/line_source.h"
#include "analysis/records/sink.h"

namespace korvant {

// Reads one branch record into `entry`, echoes it and applies the
// corrections. Returns true when it is the terminator record (C <= 0 and
// L <= 0); the caller counts the accepted branches.
bool readBranchRecord(LineSource& data, Sink& listing, Branch& entry);

void readLoadRecord(LineSource& data, Sink& listing, Load& load);

// Also applies the FHZ default. A positive SCC with XR = 0 is an InputError
// at the record's last line.
void readNetworkRecord(LineSource& data, Sink& listing, Network& network);

}  // namespace korvant
