#pragma once

#include <QColor>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace wrenfold::testing {

// A pixel compared with a little tolerance for antialiasing and rounding, as red, green, blue and alpha.
inline ::testing::AssertionResult near(const QColor& actual, std::array<int, 4> expected, int tolerance = 4) {
    const std::array<int, 4> got{actual.red(), actual.green(), actual.blue(), actual.alpha()};
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::abs(got[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "rgba(" << got[0] << "," << got[1] << "," << got[2] << "," << got[3] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace wrenfold::testing
