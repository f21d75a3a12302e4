/*
 * Feeds lists of point types to SplitUpCurve and compares the flat list of integers it writes, two
 * per run: the index of the run's first point and the number of points in it. Neighbouring runs
 * share the corner between them, so that corner is counted in both.
 */
#include "Maths/SplitUpCurve.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace QorSoftware::Maths {
namespace {

TEST(SplitUpCurve, RunsEndAtCornersAndShortRunsBecomeLines)
{
    struct Case {
        const char* name;
        std::vector<int> types;
        bool threePointCurves;
        // For types 1 1 0 0 1, the pair 0, 2 is the line through points 0 and 1, and 1, 4 is the
        // run of points 1 to 4.
        std::vector<int> pairs;
    };
    const std::vector<Case> cases{
        {"no point", {}, false, {}},
        {"one point", {1}, false, {}},
        {"two points are a line", {1, 1}, false, {0, 2}},
        {"a line then a run of four", {1, 1, 0, 0, 1}, false, {0, 2, 1, 4}},
        {"three points are two lines", {1, 0, 1}, false, {0, 2, 1, 2}},
        {"three points may be a curve", {1, 0, 1}, true, {0, 3}},
        {"the last point ends a run whatever its type", {1, 0, 0, 0}, false, {0, 4}},
        {"the first point's type is never examined", {0, 0, 0, 1}, false, {0, 4}},
        {"all corners are lines", {1, 1, 1, 1}, true, {0, 2, 1, 2, 2, 2}},
        {"any value but 0 is a corner", {1, 7, -3, 0, 0, 2}, false, {0, 2, 1, 2, 2, 4}},
        {"two runs share their corner", {1, 0, 0, 1, 0, 0, 1}, false, {0, 4, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<int> pairs;
        SplitUpCurve(c.types.begin(), c.types.end(), std::back_inserter(pairs), c.threePointCurves);
        EXPECT_EQ(pairs, c.pairs) << c.name;
    }
}

TEST(SplitUpCurve, ReturnsTheOutputIteratorPastWhatItWrote)
{
    const int types[] = {1, 0, 0, 0, 1};
    // The -1 filler shows that nothing is written after the one pair.
    int out[4] = {-1, -1, -1, -1};
    int* end = SplitUpCurve(std::begin(types), std::end(types), out, false);
    EXPECT_EQ(end - out, 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(out[2], -1);
}

} // namespace
} // namespace QorSoftware::Maths
