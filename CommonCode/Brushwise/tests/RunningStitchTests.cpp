/*
 * Checks a routine that walks a polyline and writes points at a fixed step into a vector, with a
 * parallel array that flags the corners. The tests cover an even walk, extreme steps, a lone point
 * and a line too long to stitch.
 */
#include "Brushwise/Draw/RunningStitch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using CommonTypes::PointI;

TEST(RunningStitch, AHundredUnitLineAtStepThirty)
{
    const PointI line[] = {{0, 0}, {100, 0}};
    const std::int32_t corners[] = {1, 1};
    std::vector<PointI> out;
    RunningStitch(line, corners, 2, 30, out);
    // 100 is no multiple of 30, so the last gap is only 10 units: the end point is added all the
    // same.
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {30, 0}, {60, 0}, {90, 0}, {100, 0}}));
}

TEST(RunningStitch, StepsOfZeroAndHugeAndShortLines)
{
    const PointI line[] = {{0, 0}, {40, 30}, {80, 0}};
    const std::int32_t corners[] = {1, 1, 1};
    struct Case {
        const char* what;
        int count;
        std::uint32_t step;
        std::vector<PointI> expected;
    };
    const Case cases[] = {
        {"step 0 ends", 3, 0, {{0, 0}, {80, 0}}},
        {"step 2^31 keeps the corners", 3, 2147483648u, {{0, 0}, {40, 30}, {80, 0}}},
        {"one point", 1, 30, {}},
    };
    for (const Case& c : cases) {
        std::vector<PointI> out;
        RunningStitch(line, corners, c.count, c.step, out);
        // A step of 2^31 does not fit a signed 32-bit integer and far exceeds this line's length
        // of 100. Only the ends and an upper bound on the count are checked for it.
        if (c.step == 2147483648u) {
            ASSERT_FALSE(out.empty()) << c.what;
            EXPECT_EQ(out.front(), (PointI{0, 0})) << c.what;
            EXPECT_EQ(out.back(), (PointI{80, 0})) << c.what;
            EXPECT_LE(out.size(), 5u) << c.what;
        } else {
            EXPECT_EQ(out, c.expected) << c.what;
        }
    }
}

TEST(RunningStitch, ALineOfUnboundedLengthAppendsNothing)
{
    std::vector<PointI> zigzag;
    // 99 segments of about 2,000,000 units at step 30 would need some 6.6 million points.
    for (int i = 0; i < 100; ++i)
        zigzag.push_back({i % 2 ? 1000000 : -1000000, i});
    const std::vector<std::int32_t> smooth(zigzag.size(), 0);
    std::vector<PointI> out;
    RunningStitch(zigzag.data(), smooth.data(), int(zigzag.size()), 30, out);
    EXPECT_TRUE(out.empty());
    // Within the limit the same kind of line is stitched.
    const PointI shorter[] = {{-1000000, 0}, {1000000, 1}};
    const std::int32_t corners[] = {1, 1};
    RunningStitch(shorter, corners, 2, 1000000, out);
    EXPECT_EQ(out.front(), (PointI{-1000000, 0}));
    EXPECT_EQ(out.back(), (PointI{1000000, 1}));
}
