#include "decimal/decimal_range.h"

#include <algorithm>

namespace decimal {

bool tooLarge(std::string_view mantissa, long long exponent) {
  const std::size_t first = mantissa.find_first_of("123456789");
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  // The mantissa lies in [10^(p-1), 10^p).
  const long long p = first < point ? static_cast<long long>(point - first)
                                    : -static_cast<long long>(first - point - 1);
  return p + exponent > 0;
}

}  // namespace decimal
