#pragma once
// What no output of a run may be, looked at before anything is opened for
// writing: one of its inputs, the file that its console output goes to, or
// another of its outputs, by korvant's same-file rule (sys::DistinctFiles:
// the identity of the file, links and dangling links followed).

#include <cstdint>
#include <string>
#include <vector>

namespace duty {

// The case files of an envelope run: `dir`/case-NNNNN.dat for the cases
// 0 .. count-1 whose number modulo `shards` is `shard`.
struct CaseFolder {
  std::string dir;  // empty: no case files
  std::int64_t count = 0;
  int shard = 0, shards = 1;
};

// "" when every output is a file of its own, else what an output would
// replace: output "X" is the input "Y"; nothing was written.
// `consoleFd`: the descriptor of the console output (-1: none to compare).
std::string outputCollision(const std::vector<std::string>& inputs, int consoleFd,
                            const std::vector<std::string>& outputs,
                            const CaseFolder& caseFolder = {});

}  // namespace duty
