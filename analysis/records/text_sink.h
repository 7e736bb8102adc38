#pragma once
// A sink that keeps the records as text, each followed by "\n", for tests and
// tools that look at what was written.

#include <string>
#include <string_view>

#include "analysis/records/sink.h"

namespace korvant {

struct TextSink : Sink {
  std::string text;
  void record(std::string_view line) override {
    text += line;
    text += '\n';
  }
};

}  // namespace korvant
