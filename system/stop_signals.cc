#include "system/stop_signals.h"

namespace sys::stop_detail {

volatile std::sig_atomic_t requested = 0;

}  // namespace sys::stop_detail
