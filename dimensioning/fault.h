#pragma once
// A condition that ends the calculator at once. The run writes `name` as its
// last console line and exits with status 1: arithmetic faults, sheet file
// errors and printer errors alike, as the calculator recovers from none.

#include <string>
#include <utility>

namespace dalmeno {

struct Fault {
  explicit Fault(std::string n) : name(std::move(n)) {}
  std::string name;
};

}  // namespace dalmeno
