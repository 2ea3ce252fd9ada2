#pragma once

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace testing_support {

// Component-wise closeness of two vectors, reported per axis.
inline void expectNear(const engine::Vec3& actual, const engine::Vec3& expected,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testing_support
