/*
 * Checks the fitting of quick design shapes to a requested size through small running stitch
 * lines. Each case builds a list with Line, corrects it in place, then reads the points back with
 * Points. One test compares exact integer results, the other expects unusable input to change
 * nothing.
 */
#include "QuickDesign/UILogic/CorrectShapelist.h"

#include "CanFileManager/LineObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::SizeI;
using QorSoftware::Graphics::CColourMap32bit;
using QorSoftware::QuickDesign::CorrectShapelistForHoopSize;
using QuickDesignCreation::Transform;
using ShapeListObjects::CShapeList;
using ShapeListObjects::SRunningStitch;

namespace {

// Gives every point the type 1, as these tests look at positions only.
std::unique_ptr<CShapeList> Line(const std::vector<PointI>& points)
{
    auto list = std::make_unique<CShapeList>();
    const std::vector<int32_t> types(points.size(), 1);
    list->push_back(std::make_shared<SRunningStitch>(points.data(), types.data(), int32_t(points.size())));
    return list;
}

std::vector<PointI> Points(const CShapeList& list)
{
    // The reference cast throws if the first object is not a running stitch, which fails the test;
    // the list must not be empty.
    return dynamic_cast<const SRunningStitch&>(*list.entries().front()->object).Store().points;
}

} // namespace

TEST(CorrectShapelistForHoopSize, PictureFillsTheSizeCentredOnTheOrigin)
{
    struct Case {
        SizeI picture, size;
        Transform transform;
        std::vector<PointI> in, out;
    };
    // Traced for the last case: (410 - 10) / 2 = 200 and (180 + 20) / 2 = 100 are the picture
    // pixels. Less the centre (100, 50) and times 5, they give (500, 250).
    const Case cases[] = {
        // The smaller scale (1000 / 200) fits the width; the height follows it.
        {{200, 100}, {1000, 1000}, {1.0f, 0, 0}, {{200, 100}, {0, 0}, {100, 50}}, {{500, 250}, {-500, -250}, {0, 0}}},
        // A picture fitting both ways uses the height rule: the same scale.
        {{100, 100}, {400, 400}, {1.0f, 0, 0}, {{100, 0}}, {{200, -200}}},
        // The digitizing's scale and offset are undone first.
        {{200, 100}, {1000, 1000}, {2.0f, 10, -20}, {{410, 180}, {10, -20}}, {{500, 250}, {-500, -250}}},
    };
    for (const Case& c : cases) {
        auto list = Line(c.in);
        CorrectShapelistForHoopSize(*list, c.size, CColourMap32bit(uint32_t(c.picture.width), uint32_t(c.picture.height)),
                                    c.transform);
        EXPECT_EQ(Points(*list), c.out);
    }
}

TEST(CorrectShapelistForHoopSize, DegenerateInputLeavesTheListAsItIs)
{
    // Lies off the picture centre, so a correction that ran by mistake would move it: at scale 5,
    // x = 7 would become -465.
    const std::vector<PointI> points{{7, 9}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        SizeI picture, size;
        Transform transform;
    };
    // One fault per case: an empty picture, a width of 0, a scale of 0, a NaN scale and a NaN
    // offset.
    const Case cases[] = {
        {{0, 0}, {1000, 1000}, {1.0f, 0, 0}}, {{200, 100}, {0, 1000}, {1.0f, 0, 0}},
        {{200, 100}, {1000, 1000}, {0.0f, 0, 0}}, {{200, 100}, {1000, 1000}, {nan, 0, 0}},
        {{200, 100}, {1000, 1000}, {1.0f, nan, 0}},
    };
    for (const Case& c : cases) {
        auto list = Line(points);
        CorrectShapelistForHoopSize(*list, c.size, CColourMap32bit(uint32_t(c.picture.width), uint32_t(c.picture.height)),
                                    c.transform);
        EXPECT_EQ(Points(*list), points);
    }
}
