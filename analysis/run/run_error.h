#pragma once
// An error that ends the run at once, reported as "korvant: message" with exit
// status 2: a file that cannot be opened, written or closed, names that would
// overwrite the data file, the end of the console input during the dialogue.

#include <stdexcept>

namespace korvant {

class RunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace korvant
