#pragma once
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

namespace fw::test {

// Each coordinate within `eps`; a failure names the coordinate.
inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace fw::test
