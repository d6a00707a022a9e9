#pragma once
// Small array helpers: a copied slice, and a shuffled copy.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/random/random.h"

namespace fw::ArrayExt {

// `length` elements copied from `index` on; clipped to the data's end.
template <typename T>
std::vector<T> SubArray(const std::vector<T>& data, size_t index, size_t length) {
  if (index >= data.size()) return {};
  const size_t end = std::min(data.size(), index + length);
  return std::vector<T>(data.begin() + static_cast<std::ptrdiff_t>(index), data.begin() + static_cast<std::ptrdiff_t>(end));
}

// A copy in random order: every element draws a random key and the copy is
// sorted by it (stable, so equal keys keep their order).
template <typename T>
std::vector<T> Shuffle(const std::vector<T>& array, Random& random) {
  std::vector<std::pair<std::uint32_t, T>> keyed;
  keyed.reserve(array.size());
  for (const T& e : array) keyed.emplace_back(random.NextU32(), e);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> out;
  out.reserve(array.size());
  for (auto& [key, e] : keyed) out.push_back(std::move(e));
  return out;
}

}  // namespace fw::ArrayExt
