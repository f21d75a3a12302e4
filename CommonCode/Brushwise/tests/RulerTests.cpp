/*
 * Checks the marks a ruler lays out in millimetres and inches: their count, kind, position and
 * label text. The tests build a square ruler through one helper, run the horizontal or vertical
 * calculation, and compare the marks directly or filtered by kind. The ruler takes its text
 * measure and view mapping as callbacks, so label width and zoom are set here as plain numbers.
 */
#include "Brushwise/Application/Ruler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Every text measures the same width. The mapping adds 7 and -3 after scaling; such offsets cancel
// in the distance between two mapped points, so the expected steps follow from scale and label
// width alone.
Ruler RulerAt(bool metric, std::int32_t extent, RulerOrigin origin, float scale = 1, float labelWidth = 10)
{
    return Ruler([labelWidth](const std::string&) { return labelWidth; },
                 [scale](CommonTypes::PointF p) { return CommonTypes::PointF{p.x * scale + 7, p.y * scale - 3}; },
                 metric, CommonTypes::SizeI{extent, extent}, origin);
}

std::vector<RulerMarker> RulerOfKind(const std::vector<RulerMarker>& marks, std::int32_t kind)
{
    std::vector<RulerMarker> out;
    for (const RulerMarker& m : marks)
        if (m.kind == kind)
            out.push_back(m);
    return out;
}

std::vector<std::string> RulerLabels(const std::vector<RulerMarker>& marks, std::size_t count)
{
    std::vector<std::string> out;
    for (const RulerMarker& m : RulerOfKind(marks, RulerMarker::Label))
        if (out.size() < count)
            out.push_back(m.text);
    return out;
}

// The gap between the first two labels, in document units. Fewer than two labels give 0, so a poor
// layout fails a comparison instead of reading past the vector.
float RulerStepOf(const std::vector<RulerMarker>& marks)
{
    const auto labels = RulerOfKind(marks, RulerMarker::Label);
    return labels.size() < 2 ? 0 : labels[1].position - labels[0].position;
}

} // namespace

TEST(RulerLayout, MillimetresOverTwoThousandUnits)
{
    for (const bool horizontal : {true, false}) {
        const Ruler ruler = RulerAt(true, 2000, RulerOrigin::Centre);
        const auto marks = horizontal ? ruler.CalculateHorizontal() : ruler.CalculateVertical();
        const auto labels = RulerOfKind(marks, RulerMarker::Label);
        ASSERT_EQ(labels.size(), 21u);
        EXPECT_EQ(labels.front(), (RulerMarker{0, -1000, "-100"}));
        EXPECT_EQ(labels[10], (RulerMarker{0, 0, "0"}));
        EXPECT_EQ(labels.back(), (RulerMarker{0, 1000, "100"}));
        // Ten units make a millimetre: the 21 labels sit 100 units apart and the 201 ticks 10
        // apart, both ends included. The count must hold before the indexing below.
        ASSERT_EQ(marks.size(), 21u + 201u);
        std::vector<std::int32_t> kinds;
        for (std::size_t i = 1; kinds.size() < 10; ++i)
            kinds.push_back(marks[i].kind);
        // Index 0 is the label at -1000 and index 1 the tick at the same position. Four kind 3
        // ticks, a kind 2 tick at -950 and four more of kind 3 then lead up to -900.
        EXPECT_EQ(kinds, (std::vector<std::int32_t>{1, 3, 3, 3, 3, 2, 3, 3, 3, 3}));
        EXPECT_EQ(marks.back(), (RulerMarker{1, 1000, ""}));
        for (std::size_t i = 1; i < marks.size(); ++i)
            EXPECT_LE(marks[i - 1].position, marks[i].position);
    }
    const auto topLeft = RulerAt(true, 2000, RulerOrigin::TopLeft).CalculateHorizontal();
    const auto labels = RulerOfKind(topLeft, RulerMarker::Label);
    ASSERT_EQ(labels.size(), 21u);
    EXPECT_EQ(labels.front(), (RulerMarker{0, 0, "0"}));
    EXPECT_EQ(labels.back(), (RulerMarker{0, 2000, "200"}));
}

TEST(RulerLayout, InchesInQuartersAndHalves)
{
    const auto quarters = RulerAt(false, 2540, RulerOrigin::TopLeft).CalculateHorizontal();
    // An inch is 254 units, so a quarter is 63.5 and its half step 31.75. Both are exact in binary
    // floating point, so plain equality is enough.
    EXPECT_EQ(RulerStepOf(quarters), 63.5f);
    EXPECT_EQ(RulerLabels(quarters, 6),
              (std::vector<std::string>{"0", "\xC2\xBC", "\xC2\xBD", "\xC2\xBE", "1", "1\xC2\xBC"}));
    EXPECT_EQ(RulerOfKind(quarters, RulerMarker::HalfStep).front().position, 31.75f);

    const auto centred = RulerAt(false, 2540, RulerOrigin::Centre).CalculateHorizontal();
    const auto labels = RulerOfKind(centred, RulerMarker::Label);
    // -317.5 is five quarters below zero. The minus sign precedes the whole label and a zero whole
    // part is left out, so -63.5 reads as minus a quarter.
    std::vector<std::string> negatives;
    for (const RulerMarker& m : labels)
        if (m.position < 0 && m.position >= -317.5f)
            negatives.push_back(m.text);
    EXPECT_EQ(negatives, (std::vector<std::string>{"-1\xC2\xBC", "-1", "-\xC2\xBE", "-\xC2\xBD", "-\xC2\xBC"}));

    // A label 60 wide needs more than 90 view units: half inches.
    const auto halves = RulerAt(false, 2540, RulerOrigin::TopLeft, 1, 60).CalculateVertical();
    EXPECT_EQ(RulerStepOf(halves), 127.0f);
    EXPECT_EQ(RulerLabels(halves, 4), (std::vector<std::string>{"0", "\xC2\xBD", "1", "1\xC2\xBD"}));
}

TEST(RulerLayout, FallbacksExtremesAndBadMeasures)
{
    // Zoomed far out, even the widest candidate fails.
    EXPECT_EQ(RulerStepOf(RulerAt(true, 100000, RulerOrigin::TopLeft, 0.001f).CalculateHorizontal()), 1000.0f);
    // At scale 0.001 a step of 1270 units, five inches, covers little more than one view unit
    // under labels 10 wide, and is still the answer.
    EXPECT_EQ(RulerStepOf(RulerAt(false, 100000, RulerOrigin::TopLeft, 0.001f).CalculateHorizontal()), 1270.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::int32_t extent;
        float labelWidth;
        std::size_t marks;
    };
    // Counts are written as labels plus ticks for the centred ruler. A step of 1000 over 2000
    // units leaves labels at -1000, 0 and 1000, with 21 ticks 100 apart.
    const Case cases[] = {
        {"zero extent", 0, 10, 2},
        {"negative extent", -100, 10, 0},
        {"extent 2^31 - 1", std::numeric_limits<std::int32_t>::max(), 10, 0},
        {"a label width of NaN falls back to 1000", 2000, nan, 3 + 21},
        {"a label width of 0", 2000, 0, 21 + 201},
    };
    for (const Case& c : cases)
        for (const RulerOrigin origin : {RulerOrigin::Centre, RulerOrigin::TopLeft}) {
            const auto marks = RulerAt(true, c.extent, origin, 1, c.labelWidth).CalculateHorizontal();
            if (c.extent == 0) {
                EXPECT_EQ(marks, (std::vector<RulerMarker>{{0, 0, "0"}, {1, 0, ""}})) << c.what;
            } else if (origin == RulerOrigin::Centre) {
                EXPECT_EQ(marks.size(), c.marks) << c.what;
            }
        }
}
