#pragma once
// Amounts as the counters show them: plain below a thousand, then thousands
// ("1.50K") and millions ("2.50M") with two decimals.
#include <cstdint>
#include <string>

namespace fw::StringUtils {

std::string ToFormatedValue(std::int32_t value);
std::string ToFormatedValue(std::int64_t value);
// Truncated to a whole number first.
std::string ToFormatedValue(double value);

}  // namespace fw::StringUtils
