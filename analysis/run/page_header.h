#pragma once
// The page header: the banner that opens a sheet of the results or data
// listing file, written or not as the report type and the sheet counter say.
// Each output file gets at most one banner, at its top.

#include "analysis/records/sink.h"
#include "analysis/run/heading_record.h"

namespace korvant {

// Adds 1 to `sheetCounter` on every call. Report type 0 writes nothing; type
// 1 only on the first sheet; 2 and above on every sheet.
void writePageHeader(Sink& out, int reportType, int& sheetCounter, const Heading& heading);

}  // namespace korvant
