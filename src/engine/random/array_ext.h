#pragma once
// Array helpers the game's features share.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/random/random.h"

namespace fw::ArrayExt {

// `length` elements copied from `index` (fewer when the array ends first).
template <typename T>
std::vector<T> SubArray(const std::vector<T>& data, size_t index, size_t length) {
  if (index >= data.size()) return {};
  const size_t n = std::min(length, data.size() - index);
  return std::vector<T>(data.begin() + static_cast<std::ptrdiff_t>(index),
                        data.begin() + static_cast<std::ptrdiff_t>(index + n));
}

// A new array with the elements in random order: each gets a random key and
// the array is sorted by it (equal keys keep their order).
template <typename T>
std::vector<T> Shuffle(const std::vector<T>& array, Random& random) {
  std::vector<std::pair<std::uint64_t, size_t>> keys;
  keys.reserve(array.size());
  for (size_t i = 0; i < array.size(); ++i) keys.emplace_back(random.NextU64(), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> out;
  out.reserve(array.size());
  for (const auto& k : keys) out.push_back(array[k.second]);
  return out;
}

}  // namespace fw::ArrayExt
