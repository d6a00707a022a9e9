#pragma once
// A seedable generator. Its algorithm and ranges are fixed here (not left to
// the standard library's distributions) so that a seed gives the same sequence
// on every platform and build.
#include <cstdint>

namespace fw {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }
  void Seed(std::uint64_t seed);

  std::uint32_t NextU32();
  std::uint64_t NextU64();
  // [0, 1)
  double NextDouble();
  // [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive);
  // [min, max] inclusive, as a game engine's float range.
  float Range(float min, float max);
  float value() { return static_cast<float>(NextDouble()); }
  bool Chance(double p) { return NextDouble() < p; }

 private:
  std::uint64_t s_[4];
};

// Where a random generator comes from: fixed seeds in tests, the clock otherwise.
class IRandomSource {
 public:
  virtual ~IRandomSource() = default;
  virtual Random& Shared() = 0;
  // A generator of its own for callers that need a reproducible sequence.
  virtual Random Make(std::uint64_t seed) { return Random(seed); }
};

class SeededRandomSource final : public IRandomSource {
 public:
  explicit SeededRandomSource(std::uint64_t seed) : shared_(seed) {}
  Random& Shared() override { return shared_; }

 private:
  Random shared_;
};

}  // namespace fw
