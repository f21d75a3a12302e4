/*
 * Fits a straight line through paired x and y ranges and checks when the result converts to true
 * and what it returns when called with an x.
 */
#include "Maths/LinearCurveFit.h"

#include <gtest/gtest.h>

using QorSoftware::Maths::LinearCurveFit;

TEST(LinearCurveFit, FitsALineAndRefusesDegenerateOrUnpairedInput)
{
    const std::vector<float> x{0, 1, 2, 3}, y{1, 3, 5, 7};
    const auto line = LinearCurveFit(x.begin(), x.end(), y.begin(), y.end());
    ASSERT_TRUE(line);
    EXPECT_NEAR(line(10), 21, 1e-4);
    // Three equal x values leave the slope undefined, so no line can be returned.
    const std::vector<float> same{5, 5, 5}, t{1, 2, 3};
    EXPECT_FALSE(LinearCurveFit(same.begin(), same.end(), t.begin(), t.end()));
    EXPECT_FALSE(LinearCurveFit(x.begin(), x.begin(), y.begin(), y.begin()));
    // Four x values against three y values cannot be paired.
    EXPECT_FALSE(LinearCurveFit(x.begin(), x.end(), t.begin(), t.end()));
    // Noisy points: least squares, not interpolation.
    const std::vector<float> nx{0, 1, 2}, ny{0, 2, 1};
    const auto noisy = LinearCurveFit(nx.begin(), nx.end(), ny.begin(), ny.end());
    ASSERT_TRUE(noisy);
    // Both means are 1 and the slope is 1/2, so the line is 0.5 + 0.5x and misses all three
    // points.
    EXPECT_NEAR(noisy(0), 0.5, 1e-5);
    EXPECT_NEAR(noisy(2), 1.5, 1e-5);
}
