// Outlines from pictures and border traces, prepared for triangulation.
#include "Maths/MathsFns.h"
#include "QuickDesign/OutlineToSatin/OutlineDataSource.h"
#include "QuickDesign/tests/OutlineShapes.h"

#include <gtest/gtest.h>

using namespace OutlineShapes;
using QorSoftware::CImageDataSource;
using QorSoftware::Maths::CBorderTracer;

namespace {

Outline Line(int n)
{
    Outline o;
    for (int i = 0; i < n; ++i)
        o.push_back({i, 0});
    return o;
}

// Hands the points over as the outer outline, which has index 0, and returns what sampling at the
// given step leaves of them.
std::vector<PointI> Sample(const Outline& o, size_t step)
{
    CImageDataSource::CImageIDS set;
    set.AddParentOutline(o.data(), o.size());
    std::vector<PointI> out;
    set.GetOutlinePixels(0, step, out);
    return out;
}

// Only points at the outline's data, so the outline must live longer than the result; a temporary
// must not be passed.
CBorderTracer::BorderInfo Border(const Outline& o) { return {o.data(), nullptr, int32_t(o.size())}; }

} // namespace

TEST(OutlineDataSource, SamplingKeepsFirstAndLastAndSkipsRepeats)
{
    // The kept positions are 0, 4 and 9, not 0 and 5: the step is adjusted so that the first and
    // the last point both remain.
    EXPECT_EQ(Sample(Line(10), 5), (std::vector<PointI>{{0, 0}, {4, 0}, {9, 0}}));
    EXPECT_EQ(Sample(Line(10), 1), Line(10));
    EXPECT_TRUE(Sample({}, 3).empty());
    EXPECT_EQ(Sample({{7, 7}}, 1), (std::vector<PointI>{{7, 7}}));
    EXPECT_EQ(Sample({{7, 7}}, 4), (std::vector<PointI>{{7, 7}}));
    // A point met again later in the outline is not handed out twice.
    EXPECT_EQ(Sample({{0, 0}, {1, 0}, {0, 0}, {2, 0}}, 1), (std::vector<PointI>{{0, 0}, {1, 0}, {2, 0}}));

    CImageDataSource::CImageIDS empty;
    // The count leaves out the outer outline. With no outline at all the unsigned value wraps
    // round to the largest one, so it cannot serve as a loop limit unchecked.
    EXPECT_EQ(empty.GetNumberOfInnerOutlines(), size_t(-1));
    empty.AddChildOutline(nullptr, 0);
    // An empty child still counts as an outline, which brings the total from -1 to 0.
    EXPECT_EQ(empty.GetNumberOfInnerOutlines(), 0u);
}

TEST(OutlineDataSource, ClosingRepeatsGoAndTouchingOutlinesScaleEverything)
{
    CImageDataSource source;
    const Outline closed = {{0, 0}, {4, 0}, {4, 4}, {0, 0}, {0, 0}};
    const Outline single = {{3, 3}};
    auto a = Border(closed), b = Border(single);
    CBorderTracer::BorderInfo* borders[] = {&a, &b};
    std::vector<std::vector<PointI>> out;
    source.PrepareBorders(out, borders, 2);
    ASSERT_EQ(out.size(), 2u);
    // Both repeats of the first point at the end are removed, since the outline closes by itself.
    // A single point is not mistaken for such a repeat.
    EXPECT_EQ(out[0], (Outline{{0, 0}, {4, 0}, {4, 4}}));
    EXPECT_EQ(out[1], single);
    EXPECT_EQ(source.m_coordMultiplier, 1);

    // One outline that touches itself (the pixel (2, 2) twice) scales every outline.
    const Outline touching = {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}};
    const Outline clean = {{10, 10}, {12, 10}, {12, 12}};
    auto t = Border(touching), c = Border(clean);
    CBorderTracer::BorderInfo* more[] = {&c, &t};
    out.clear();
    source.PrepareBorders(out, more, 2);
    // The touching outline comes second, yet the first is multiplied too, (10, 10) becoming (50,
    // 50), so that all outlines keep one scale. The larger scale gives room to move the doubled
    // pixel apart.
    EXPECT_EQ(source.m_coordMultiplier, 5);
    EXPECT_EQ(out[0], (Outline{{50, 50}, {60, 50}, {60, 60}}));
    EXPECT_FALSE(CImageDataSource::TestForDuplicatePoints(out[1]));
    EXPECT_FALSE(MathsFns::IsPolygonSelfIntersecting(out[1].data(), int(out[1].size())));

    // The offset is added in multiplied units too.
    ASSERT_TRUE(source.CreateFromOutlines(more, 2, {1, 2}));
    // 50 + 5 * 1 = 55 and 50 + 5 * 2 = 60.
    EXPECT_EQ(source.m_outlineSets.back()->m_outlines[0][0], (PointI{55, 60}));
}

TEST(OutlineDataSource, SpikesCollapseAndShiftsFollowTheInside)
{
    const PointI A{0, 0}, B{1, 0}, C{2, 0}, D{1, 1}, X{5, 5};
    Outline spike = {A, B, C, B, D};
    CImageDataSource::RemovePixelsInBlindAlley(spike);
    EXPECT_EQ(spike, (Outline{B, D, A})); // A B D, turned by the second pass
    // The way out and back folds up from its tip: A B A becomes A, then X A X becomes X.
    Outline alley = {X, A, B, A, X};
    CImageDataSource::RemovePixelsInBlindAlley(alley);
    EXPECT_EQ(alley, (Outline{X}));

    // The same square either way round: every point moves outwards for false.
    const Outline cw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Outline ccw = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    for (const auto& square : {cw, ccw}) {
        Outline out = square, in = square;
        CImageDataSource::FastExpandPolygon(out, false);
        CImageDataSource::FastExpandPolygon(in, true);
        // The two squares list their points in opposite directions, so their areas may differ in
        // sign and only the size is compared. The original square has 100.
        EXPECT_GT(std::fabs(QorSoftware::Maths::AreaOfPolygon(out.data(), 4, false)), 100.0f);
        EXPECT_LT(std::fabs(QorSoftware::Maths::AreaOfPolygon(in.data(), 4, false)), 100.0f);
        EXPECT_EQ(std::find(out.begin(), out.end(), PointI{-1, -1}) != out.end(), true);
        EXPECT_EQ(std::find(in.begin(), in.end(), PointI{1, 1}) != in.end(), true);
    }

    CImageDataSource source;
    // Three pixels that turn a right angle are rejected in either direction; three in a straight
    // line are accepted.
    EXPECT_TRUE(source.IsBadPixelArrangement({0, 0}, {1, 0}, {1, 1}));
    EXPECT_TRUE(source.IsBadPixelArrangement({0, 0}, {0, 1}, {-1, 1}));
    EXPECT_FALSE(source.IsBadPixelArrangement({0, 0}, {1, 0}, {2, 0}));
}

TEST(OutlineDataSource, PictureTracesOnlyTheShapeAroundTheSeed)
{
    const uint32_t red = 0xFF0000FFu, blue = 0xFFFF0000u;
    auto image = Paint(60, 40, {Rectangle(5, 5, 25, 30)}, red);
    // Painted separately and then copied over the first picture wherever it has ink, so the
    // picture holds two shapes of different colours.
    auto other = Paint(60, 40, {Rectangle(35, 5, 55, 30)}, blue);
    for (size_t i = 0; i < 60 * 40; ++i)
        if (other->GetData()[i])
            image->GetData()[i] = blue;
    CImageDataSource source;
    const PointI seed{45, 15};
    ASSERT_TRUE(source.CreateFromImage(image.get(), {100, 200}, false, &seed));
    std::vector<const QorSoftware::IOutlineDataSource*> sets;
    source.GetOutlines(sets);
    ASSERT_EQ(sets.size(), 1u);
    std::vector<PointI> points;
    sets[0]->GetOutlinePixels(0, 1, points);
    ASSERT_FALSE(points.empty());
    for (const auto& p : points) {
        // The offset is included: the blue shape at x 35 to 55 comes out at 135 to 155. The red
        // one would lie at 105 to 125 and fail here.
        EXPECT_GE(p.x, 135);
        EXPECT_LE(p.x, 155);
        EXPECT_GE(p.y, 205);
    }
    // Nothing of the colour: no outline, false.
    CImageDataSource none;
    const PointI outside{-1, 3};
    auto empty = Paint(10, 10, {}, red);
    EXPECT_FALSE(none.CreateFromImage(empty.get(), {}, true, &outside));
    // No tracer counts as nothing to add and gives true, whereas the picture without ink above
    // gives false.
    EXPECT_TRUE(none.CreateFromOutlines(static_cast<CBorderTracer*>(nullptr), {}));
}

TEST(OutlineDataSource, HoleBordersAreThickenedBeforeTracing)
{
    const uint32_t ink = 0xFF000000u | 0x00123456u;
    const Outline outer = Rectangle(4, 4, 56, 56), hole = Rectangle(20, 20, 40, 40);
    auto image = Paint(60, 60, {outer, hole}, ink);
    // The seed lies in the ink between the outer edge at 4 and the hole at 20. Outline 0 is then
    // the outer edge and outline 1 the hole.
    const PointI seed{10, 10};
    CImageDataSource plain, thick;
    ASSERT_TRUE(plain.CreateFromImage(image.get(), {}, false, &seed));
    ASSERT_TRUE(thick.CreateFromImage(image.get(), {}, true, &seed));
    const auto& p = plain.m_outlineSets[0]->m_outlines;
    const auto& t = thick.m_outlineSets[0]->m_outlines;
    ASSERT_EQ(p.size(), 2u);
    ASSERT_EQ(t.size(), 2u);
    // The thickened hole is larger by about the line's width.
    const double plainArea = std::fabs(QorSoftware::Maths::AreaOfPolygon(p[1].data(), unsigned(p[1].size()), false));
    const double thickArea = std::fabs(QorSoftware::Maths::AreaOfPolygon(t[1].data(), unsigned(t[1].size()), false));
    // The hole is about 20 x 20 = 400. A side of 21 would already give 441, which is 41 more and
    // enough to pass.
    EXPECT_GT(thickArea, plainArea + 40);
    // Pixel (19, 22) is just left of the hole, where a larger hole would have removed ink.
    EXPECT_EQ(image->GetData()[22 * 60 + 19], ink); // the caller's picture is untouched
}
