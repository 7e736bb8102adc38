#include "analysis/records/stop_request.h"

namespace korvant::stop_detail {

volatile std::sig_atomic_t requested = 0;

}  // namespace korvant::stop_detail
