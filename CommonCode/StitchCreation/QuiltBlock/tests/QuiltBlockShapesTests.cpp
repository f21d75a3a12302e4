/*
 * Checks the geometry of the quilt block shapes against exact integer coordinates: closed
 * outlines, measured segments, offsets, length bounds and rotation. A shape is driven in a fixed
 * order: the sub-type is set, SetShape turns one or two lengths into a size, and the getters read
 * the result. The small helpers at the top wrap those calls so that expectations can be written as
 * point lists. Table-driven tests build a new shape for each row through a factory, so no state
 * passes from one row to the next.
 */
#include "StitchCreation/QuiltBlock/QuiltBlockShapes.h"

#include "Maths/PolygonMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace QuiltBlockCreator {
namespace {

using Points = std::vector<PointI>;

Points Outline(CShape& s)
{
    Points p;
    s.GetPoints(p);
    return p;
}

Points Measure(CShape& s)
{
    Points p;
    s.GetMeasurementPoints(p);
    return p;
}

// The sub-type goes first because SetShape reads the lengths by the sub-type in force at that
// moment.
void Apply(CShape& s, int subType, int a, int b)
{
    s.SetType(subType);
    s.SetShape(a, b);
}

using Factory = std::function<std::unique_ptr<CShape>()>;

template <typename T>
Factory Make()
{
    return [] { return std::make_unique<T>(); };
}

TEST(QuiltBlockShapes, NewSquareIsCompleteAndValid)
{
    CSquare s;
    EXPECT_EQ(s.SubTypes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(s.SubType(), 0);
    EXPECT_EQ(Outline(s), (Points{{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}, {0, 0}}));
    EXPECT_EQ(Measure(s), (Points{{0, 0}, {2000, 0}}));
    PointI first, second;
    s.GetOffsets(first, second);
    EXPECT_EQ(first, (PointI{2000, 0}));
    EXPECT_EQ(second, (PointI{0, 2000}));
    EXPECT_STREQ(s.SubTypeCaption(1), "Diagonal");
    // An index past the last sub-type gives an empty caption rather than null, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(s.SubTypeCaption(2), "");
}

// The default lengths of every shape and sub-type, and the width and height they give.
TEST(QuiltBlockShapes, DefaultSizesOfEverySubType)
{
    struct Case {
        const char* name;
        Factory make;
        int subType;
        int a, b;
        int w, h;
    };
    // A second length of 0 marks a sub-type that takes one length only. Sizes are rounded from the
    // exact geometry: a diamond of side 1200 and length 2000 is 2 * sqrt(1200² - 1000²) = 1327
    // wide, and an octagon of side 800 is 800 + 2 * 800 / √2 = 1931 wide.
    const Case cases[] = {
        {"square side", Make<CSquare>(), 0, 2000, 0, 2000, 2000},
        {"square diagonal", Make<CSquare>(), 1, 2000, 0, 1414, 1414},
        {"rectangle", Make<CRectangle>(), 0, 2000, 1000, 2000, 1000},
        {"diamond side+width", Make<CDiamond>(), 0, 1000, 1000, 1000, 1732},
        {"diamond side+length", Make<CDiamond>(), 1, 1200, 2000, 1327, 2000},
        {"diamond length+width", Make<CDiamond>(), 2, 2000, 1000, 1000, 2000},
        {"triangle short", Make<CTriangle>(), 0, 2000, 0, 2000, 2000},
        {"triangle long", Make<CTriangle>(), 1, 2000, 0, 1414, 1414},
        {"triangle perpendicular", Make<CTriangle>(), 2, 1000, 0, 1414, 1414},
        {"isosceles side+base", Make<CIsoscelesTriangle>(), 0, 2000, 2000, 2000, 1732},
        {"isosceles perpendicular+base", Make<CIsoscelesTriangle>(), 1, 2000, 2000, 2000, 2000},
        {"hexagon point to point", Make<CHexagon>(), 0, 2000, 0, 2000, 1732},
        {"hexagon side", Make<CHexagon>(), 1, 1000, 0, 2000, 1732},
        {"hexagon side to side", Make<CHexagon>(), 2, 2000, 0, 2309, 2000},
        {"octagon side to side", Make<COctogon>(), 0, 2000, 0, 2000, 2000},
        {"octagon side", Make<COctogon>(), 1, 800, 0, 1931, 1931},
        {"parallelogram width+diagonal", Make<CParallelogram>(), 0, 1000, 1000, 1707, 707},
        {"parallelogram width+perpendicular", Make<CParallelogram>(), 1, 1000, 1000, 2000, 1000},
        {"trapezoid short+long", Make<CTrapezoid>(), 0, 1000, 2000, 2000, 500},
        {"trapezoid diagonal+long", Make<CTrapezoid>(), 1, 1000, 2000, 2000, 707},
        {"trapezoid diagonal+short", Make<CTrapezoid>(), 2, 800, 800, 1932, 566},
        {"trapezoid perpendicular+long", Make<CTrapezoid>(), 3, 500, 2000, 2000, 500},
        {"trapezoid perpendicular+short", Make<CTrapezoid>(), 4, 500, 1000, 2000, 500},
        {"trapezoid cut-out", Make<CTrapezoid>(), 5, 1000, 1000, 2828, 707},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = c.make();
        s->SetType(c.subType);
        // Starting at -1 shows that both outputs are written, including the 0 for a length the
        // sub-type does not use.
        int a = -1, b = -1;
        s->GetDefaults(a, b);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        s->SetShape(a, b);
        EXPECT_EQ(s->Width(), c.w);
        EXPECT_EQ(s->Height(), c.h);
        const Points outline = Outline(*s);
        // A closed triangle is the smallest outline: three corners and the first one repeated. The
        // assertion also stops the test before front() and back() could touch an empty vector.
        ASSERT_GE(outline.size(), 4u);
        EXPECT_EQ(outline.front(), outline.back());
        const auto box = QorSoftware::Maths::GetBoundingRectangle(outline.data(), static_cast<int>(outline.size()));
        EXPECT_EQ(box, (QorSoftware::CommonTypes::RectI{0, 0, c.w, c.h}));
        // Each length in use is drawn as one segment of two points, so one length gives 2 points
        // and two lengths give 4.
        const size_t segments = c.b == 0 ? 2u : 4u;
        EXPECT_EQ(Measure(*s).size(), segments);
        std::vector<int> corners;
        s->GetCorners(corners);
        EXPECT_EQ(corners, std::vector<int>(outline.size(), kCornerPointType));
    }
}

TEST(QuiltBlockShapes, OutlinesSegmentsAndOffsets)
{
    CHexagon hex;
    EXPECT_EQ(Outline(hex), (Points{{0, 866}, {500, 0}, {1500, 0}, {2000, 866}, {1500, 1732}, {500, 1732}, {0, 866}}));
    PointI first, second;
    hex.GetOffsets(first, second);
    // Three quarters of the width across and half the height up or down makes neighbours share a
    // sloping edge: the left corner (0, 866) moved by (1500, -866) lands on the corner (1500, 0).
    EXPECT_EQ(first, (PointI{1500, -866}));
    EXPECT_EQ(second, (PointI{1500, 866}));

    COctogon oct;
    EXPECT_EQ(Outline(oct)[0], (PointI{0, 586}));
    Apply(oct, 1, 800, 0);
    // The cut corner is 800 / √2 = 566 after rounding. Both ends are rounded on their own, so the
    // segment runs from 566 to 1365 and is 799 long, not 800.
    EXPECT_EQ(Measure(oct), (Points{{566, 0}, {1931 - 566, 0}}));

    CSquare sq;
    Apply(sq, 1, 2000, 0);
    EXPECT_EQ(Measure(sq), (Points{{0, 0}, {1414, 1414}}));

    CTrapezoid trap;
    Apply(trap, 5, 1000, 1000);
    EXPECT_EQ(Outline(trap), (Points{{0, 707}, {707, 0}, {2121, 0}, {2828, 707}, {0, 707}}));
    // The second segment lies above the outline, at negative y, so measured points may fall
    // outside the shape's box. Both segments span 707 by 707, which is the entered 1000.
    EXPECT_EQ(Measure(trap), (Points{{0, 707}, {707, 0}, {1414, 707 - 1414}, {707, 0}}));

    CParallelogram para;
    EXPECT_EQ(Outline(para), (Points{{0, 707}, {707, 0}, {1707, 0}, {1000, 707}, {0, 707}}));
    para.GetOffsets(first, second);
    EXPECT_EQ(first, (PointI{1000, 0}));
    EXPECT_EQ(second, (PointI{707, 707}));
}

TEST(QuiltBlockShapes, HalvesRoundAwayFromZero)
{
    CDiamond d;
    Apply(d, 2, 105, 105); // w = h = 105: halves of 52.5
    EXPECT_EQ(Outline(d), (Points{{0, 53}, {53, 0}, {105, 53}, {53, 105}, {0, 53}}));
    PointI first, second;
    d.GetOffsets(first, second);
    EXPECT_EQ(first, (PointI{53, 53}));
    // The negative half tells the rounding rules apart: -52.5 must give -53, where adding a half
    // and taking the floor would give -52.
    EXPECT_EQ(second, (PointI{53, -53}));
}

TEST(QuiltBlockShapes, BoundsNarrowPerSubType)
{
    struct Case {
        const char* name;
        Factory make;
        int subType;
        bool forA; // the range of A given the other length, else of B
        int other;
        int min, max;
    };
    // Most limits keep 10 units from the degenerate shape. A diamond of width 1000 needs a side of
    // 1000 / 2 + 10 = 510, and a trapezoid diagonal under a long side of 2000 stops at 2000 / √2 -
    // 10 = 1404. Halves round up here too: a base of 2001 gives 1010.5, so 1011. Sub-type 3 of the
    // trapezoid has no such gap: 500 allows a long side of exactly 1000.
    const Case cases[] = {
        {"square", Make<CSquare>(), 0, true, 0, 100, 10000},
        {"diamond A", Make<CDiamond>(), 0, true, 1000, 510, 10000},
        {"diamond B", Make<CDiamond>(), 1, false, 1000, 100, 1990},
        {"diamond 2 keeps the range", Make<CDiamond>(), 2, true, 1000, 100, 10000},
        {"isosceles A", Make<CIsoscelesTriangle>(), 0, true, 2001, 1011, 10000},
        {"isosceles B", Make<CIsoscelesTriangle>(), 0, false, 2000, 100, 3990},
        {"trapezoid 0 A", Make<CTrapezoid>(), 0, true, 2000, 100, 1990},
        {"trapezoid 0 B", Make<CTrapezoid>(), 0, false, 1000, 1010, 10000},
        {"trapezoid 1 A", Make<CTrapezoid>(), 1, true, 2000, 100, 1404},
        {"trapezoid 1 B", Make<CTrapezoid>(), 1, false, 1000, 1424, 10000},
        {"trapezoid 3 A", Make<CTrapezoid>(), 3, true, 2001, 100, 1001},
        {"trapezoid 3 B", Make<CTrapezoid>(), 3, false, 500, 1000, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = c.make();
        s->SetType(c.subType);
        int min = 0, max = 0;
        // The call returns true even where the other length narrows nothing, as for the square.
        EXPECT_TRUE(c.forA ? s->GetLengthABounds(c.other, min, max) : s->GetLengthBBounds(c.other, min, max));
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
    }
}

// Lengths outside the bounds are pulled to them: no root of a negative number, no
// negative height, and at a bound the result equals the bound's.
TEST(QuiltBlockShapes, LengthsOutsideBoundsAreClamped)
{
    CDiamond d;
    d.SetShape(100, 1000); // A below B/2 + 10
    CDiamond atBound;
    atBound.SetShape(510, 1000);
    EXPECT_EQ(d.Width(), atBound.Width());
    EXPECT_EQ(d.Height(), atBound.Height());
    EXPECT_GT(d.Height(), 0);

    CIsoscelesTriangle t;
    // The side gives way and the base stays: 400 is raised to 5000 / 2 + 10 = 2510, which leaves a
    // small but positive height.
    t.SetShape(400, 5000);
    EXPECT_GT(t.Height(), 0);
    EXPECT_EQ(t.Width(), 5000);

    CTrapezoid trap; // short side longer than the long side
    trap.SetShape(3000, 1000);
    EXPECT_EQ(trap.Width(), 1000);
    EXPECT_EQ(trap.Height(), 5); // A pulled to B - 10
    trap.SetShape(50, 50); // both below the general range: A = 100, B follows to 110
    EXPECT_EQ(trap.Width(), 110);
    EXPECT_EQ(trap.Height(), 5);

    CSquare sq;
    sq.SetShape(-7, 0);
    EXPECT_EQ(sq.Width(), kMinLength);
    // Close to the top of a 32-bit int, so the length has to be clamped before any arithmetic that
    // could overflow.
    sq.SetShape(2000000000, 0);
    EXPECT_EQ(sq.Width(), kMaxLength);
    sq.SetShape(kMaxLength, 0);
    EXPECT_EQ(sq.Width(), kMaxLength);

    CHexagon hex; // the largest side doubles without overflow
    Apply(hex, 1, kMaxLength + 1, 0);
    // The limit applies to the length entered, not to the resulting size, so a width may be twice
    // kMaxLength.
    EXPECT_EQ(hex.Width(), 2 * kMaxLength);
}

TEST(QuiltBlockShapes, SetTypeAloneChangesNothing)
{
    CSquare s;
    const Points before = Outline(s);
    const Points measureBefore = Measure(s);
    s.SetType(1);
    EXPECT_EQ(Outline(s), before);
    EXPECT_EQ(Measure(s), measureBefore);
    // The same 2000 is now read as the diagonal, hence 2000 / √2 = 1414.
    s.SetShape(2000, 0);
    EXPECT_EQ(s.Width(), 1414);
}

TEST(QuiltBlockShapes, UnknownSubTypeKeepsSizeAndDropsSegments)
{
    CRectangle r;
    int a = 0, b = 0;
    // The rectangle still gives its defaults for an unknown sub-type, but SetShape then leaves the
    // old size in place.
    r.SetType(7);
    r.GetDefaults(a, b);
    EXPECT_EQ(a, 2000);
    EXPECT_EQ(b, 1000);
    r.SetShape(500, 600);
    EXPECT_EQ(r.Width(), 2000);
    EXPECT_EQ(r.Height(), 1000);
    EXPECT_TRUE(Measure(r).empty());
    PointI first, second;
    r.GetOffsets(first, second);
    EXPECT_EQ(first, (PointI{2000, 0}));

    CDiamond d;
    // Marker values show which outputs are left alone: the diamond writes neither, while the
    // hexagon below sets b to 0 and keeps a. Callers therefore need to initialise both.
    a = 11, b = 12;
    d.SetType(-1);
    d.GetDefaults(a, b);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 12);
    CHexagon h;
    h.SetType(3);
    h.GetDefaults(a, b);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 0);
}

TEST(QuiltBlockShapes, RotatedOutlineBoxStartsAtTheMargin)
{
    CTrapezoid trap;
    Points outline, measure;
    trap.GetRotatedPoints(0, outline, &measure);
    Points expected = Outline(trap);
    for (PointI& p : expected)
        p.x += CShape::ShapeMargin(), p.y += CShape::ShapeMargin();
    EXPECT_EQ(outline, expected);
    ASSERT_EQ(measure.size(), 4u);
    // The top edge of the default trapezoid starts at (2000 - 1000) / 2 = 500; the margin of 100
    // moves it to 600, so measured points shift together with the outline.
    EXPECT_EQ(measure[0], (PointI{600, 100}));

    const Factory shapes[] = {Make<CSquare>(), Make<CDiamond>(), Make<CTriangle>(), Make<CHexagon>(),
                              Make<CParallelogram>(), Make<CTrapezoid>()};
    for (const Factory& make : shapes) {
        auto s = make();
        for (int angle : {17, 45, 90, 133, 270, 359}) {
            SCOPED_TRACE(angle);
            s->GetRotatedPoints(angle, outline, nullptr);
            const auto box =
                QorSoftware::Maths::GetBoundingRectangle(outline.data(), static_cast<int>(outline.size()));
            EXPECT_EQ(box.left, 100);
            EXPECT_EQ(box.top, 100);
        }
    }

    // A quarter turn of the 2000 x 1000 rectangle swaps its extents; the measured
    // width turns with the outline about its centre.
    CRectangle r;
    // Both vectors still hold points of earlier shapes, so the checks on the first elements also
    // show that old contents are replaced.
    r.GetRotatedPoints(90, outline, &measure);
    const auto box = QorSoftware::Maths::GetBoundingRectangle(outline.data(), static_cast<int>(outline.size()));
    EXPECT_EQ(box, (QorSoftware::CommonTypes::RectI{100, 100, 1100, 2100}));
    // About the centre (1000, 500) the corner (0, 0) turns to (1500, -500). The turned box starts
    // at (500, -500), so moving it to the margin adds (-400, 600) and gives (1100, 100).
    EXPECT_EQ(measure[0], (PointI{1100, 100}));
    EXPECT_EQ(measure[1], (PointI{1100, 2100}));
}

TEST(QuiltBlockShapes, UtilityRotationAndOffset)
{
    Points p{{10, 0}, {0, 0}};
    CShape::RotateShape(p, {0, 0}, 90);
    // A positive angle turns the x axis towards the y axis.
    EXPECT_EQ(p, (Points{{0, 10}, {0, 0}}));
    // The sine comes before the cosine: 0 and -1 make a half turn, so the offset (2, 3) from the
    // centre becomes (-2, -3).
    EXPECT_EQ(CShape::RotatePoint({3, 4}, {1, 1}, 0.0, -1.0), (PointI{-1, -2}));

    Points q{{-50, 20}, {30, 70}};
    // Without an offset the smallest x and y, each taken on its own, go to the margin: -50 and 20
    // need a shift of (150, 80).
    CShape::OffsetShape(q, nullptr);
    EXPECT_EQ(q, (Points{{100, 100}, {180, 150}}));
    const PointI by{5, -5};
    // A given offset is added as it is, with no move to the margin.
    CShape::OffsetShape(q, &by);
    EXPECT_EQ(q, (Points{{105, 95}, {185, 145}}));
    Points none;
    CShape::OffsetShape(none, nullptr);
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace QuiltBlockCreator
