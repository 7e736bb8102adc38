#include "analysis/bank/data_records.h"

#include "analysis/records/free_format.h"
#include "analysis/records/input_error.h"
#include "analysis/records/record_writer.h"

namespace korvant {

// Each echo shows its record as read, before any correction.

bool readBranchRecord(LineSource& data, Sink& listing, Branch& entry) {
  static const Layout kBranchEcho(R"(" C ",F16.6," L ",F16.6," N ",F16.6," R ",F16.6," P ",F16.6)");
  readFreeFormat(data, {&entry.C, &entry.L, &entry.N, &entry.RS, &entry.RP});
  writeRecord(listing, kBranchEcho, {entry.C, entry.L, entry.N, entry.RS, entry.RP});
  if (entry.L < 0.0f) entry.L = 0.0f;
  if (entry.N < 0.0f) entry.N = 0.0f;
  if (entry.RP < 0.0f) entry.RP = 0.0f;
  return entry.C <= 0.0f && entry.L <= 0.0f;
}

void readLoadRecord(LineSource& data, Sink& listing, Load& load) {
  static const Layout kLoadEcho(R"(" P ",F16.6," Q ",F16.6)");
  readFreeFormat(data, {&load.PLOAD, &load.QLOAD});
  writeRecord(listing, kLoadEcho, {load.PLOAD, load.QLOAD});
}

void readNetworkRecord(LineSource& data, Sink& listing, Network& network) {
  static const Layout kNetworkEcho(R"(" S ",F16.6," X ",F16.6," U ",F16.6," F ",F16.6)");
  readFreeFormat(data, {&network.SCC, &network.XR, &network.UKV, &network.FHZ});
  writeRecord(listing, kNetworkEcho, {network.SCC, network.XR, network.UKV, network.FHZ});
  // The network element's reactance is ZCC/sqrt(1 + 1/XR²) and its
  // resistance X/XR: with a short-circuit power they need a ratio.
  if (network.SCC > 0.0f && network.XR == 0.0f) {
    throw InputError(data.name(), data.lineNumber(),
                     "the network record gives a short-circuit power with an X/R ratio of 0");
  }
  if (network.FHZ <= 0.0f) network.FHZ = 50.0f;
}

}  // namespace korvant
