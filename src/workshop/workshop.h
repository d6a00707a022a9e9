#pragma once
namespace fw {

// The workshop facade as the bomb game reads it.
class Workshop {
 public:
  int level = 0;
  int Level() const { return level; }
};

}  // namespace fw
