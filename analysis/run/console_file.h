#pragma once
// "CON" as an output: its records appear on the console, in order with the
// dialogue and the closing report.

#include <string>

#include "analysis/run/console.h"
#include "analysis/run/output_file.h"

namespace korvant {

class ConsoleFile : public OutputFile {
 public:
  // `description` names the output in error reports, as in: results file "CON".
  ConsoleFile(Console& console, std::string description)
      : console_(console), description_(std::move(description)) {}

  void record(std::string_view text) override;
  void close() override;

 private:
  void check();

  Console& console_;
  std::string description_;
};

}  // namespace korvant
