#pragma once
// A sink that drops its records: the analysis steps write tables as they
// compute, and the duty tool wants only their values.

#include "analysis/records/sink.h"

namespace duty {

struct NullSink : korvant::Sink {
  void record(std::string_view) override {}
};

}  // namespace duty
