/*
 * Checks the stitch generators for satin columns, feathered columns, circles and cutwork bars by
 * comparing the needle points they produce with worked-out positions, counts or bounds. Some tests
 * call a generator that returns its points directly. Others let it write into a context through
 * Sink and read the stitch buffer back, and one sends whole shape objects through a shape list
 * into an embroidery design. Columns are given as pairs of points, one on each side. The
 * generators walk the pixel lines of both sides, so most expected values follow from pixel counts.
 */
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/FillPatternImpl.h"
#include "CanFileManager/RichelieuBars.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListCreateStitches.h"
#include "CanFileManager/StitchManager+ContinuousSatin.h"
#include "CanFileManager/StitchManager+Feather.h"
#include "CanFileManager/StitchManager.h"
#include "Maths/PixelLines.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace ShapeListObjects;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;
using Density = Properties::FillDensityData2;

namespace {

// Gives the pixels from a to b with both ends included, so a side from x = 0 to x = 100 has 101
// entries. The buffer must be sized by the count function first, because the fill function writes
// through a bare pointer and has no size to check against.
std::vector<PointI> Line(PointI a, PointI b)
{
    std::vector<PointI> out(size_t(QorSoftware::Maths::GetPointsInLineCount(a, b)));
    QorSoftware::Maths::GetPointsInLine(a, b, out.data());
    return out;
}

// One section between two straight sides.
ContinuousColumnDesc Straight(PointI a1, PointI b1, PointI a2, PointI b2, int32_t type = 0)
{
    // Only the first pair takes the given type and the second stays 0, so a test can put a corner
    // at the start without also making one at the end. The points, pixel lines and indices must
    // agree: each index is the place of a pair's point in its side's line, hence size minus 1 for
    // the last, 100 for a side 100 long.
    ContinuousColumnDesc d;
    d.points1 = {a1, b1};
    d.points2 = {a2, b2};
    d.types1 = {type, 0};
    d.types2 = {type, 0};
    d.line1 = Line(a1, b1);
    d.line2 = Line(a2, b2);
    d.indices1 = {0, int32_t(d.line1.size()) - 1};
    d.indices2 = {0, int32_t(d.line2.size()) - 1};
    return d;
}

// Collects what generators write into a context.
struct Sink {
    // The context is handed the address of holder, so holder has to outlive it. Members are built
    // in declaration order and destroyed in reverse, which is why holder is declared before ctx.
    // The push here and the pop in the destructor must stay paired.
    Sink() : ctx(ICreateStitchesContext::MakeDefault(1.0, 1.0, {})) { ctx->PushCurrentObject(&holder); }
    ~Sink() { ctx->PopCurrentObject(); }
    std::vector<PointI> Points() const
    {
        // Only positions are copied. A test that needs stitch types, such as colour changes, has
        // to walk the buffer itself.
        auto b = holder.GetStitchBuffer();
        std::vector<PointI> out;
        for (auto s = b->BeginStitch(); s != b->EndStitch(); ++s)
            out.push_back(s->pt);
        return out;
    }
    SContinuousSatin holder;
    std::unique_ptr<ICreateStitchesContext> ctx;
};

} // namespace

TEST(ContinuousColumn, StraightColumnWalksHalfADensityPerStitchWithSlantCorrection)
{
    // Density 10 is the spacing along one side, and the sides take turns, so each stitch moves on
    // 5 pixels: (0,0), (5,40), (10,0) and so on. The step from 70 to 76 is the extra pixel of the
    // slant correction. The last two points share x = 100, which is the closing stitch across the
    // end.
    ContinuousColumnDesc d = Straight({0, 0}, {100, 0}, {0, 40}, {100, 40});
    const std::vector<PointI> pts = CStitchManager::GetContinuousColumnNeedlePts(d, 10, 0, {}, nullptr, -1);
    std::vector<PointI> expected;
    for (int x = 0; x <= 70; x += 5)
        expected.push_back({x, (x / 5) % 2 ? 40 : 0});
    for (PointI p : {PointI{76, 40}, {81, 0}, {86, 40}, {91, 0}, {96, 40}, {100, 0}, {100, 40}})
        expected.push_back(p);
    EXPECT_EQ(pts, expected);
}

TEST(ContinuousColumn, CornerAndUnderlayRestarts)
{
    // A corner at the first pair starts across the column without moving.
    ContinuousColumnDesc corner = Straight({0, 0}, {100, 0}, {0, 40}, {100, 40}, 1);
    // The extra stitch across at x = 0 uses up one turn, so the sides swap for the rest of the
    // walk. That is why this column ends at (100,40), (100,0), while the same column without a
    // corner ends the other way round.
    const auto c = CStitchManager::GetContinuousColumnNeedlePts(corner, 10, 0, {}, nullptr, -1);
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[0], (PointI{0, 0}));
    EXPECT_EQ(c[1], (PointI{0, 40}));
    // The end restart stitches across, starting on the side whose turn it is.
    EXPECT_EQ(c[c.size() - 2], (PointI{100, 40}));
    EXPECT_EQ(c.back(), (PointI{100, 0}));
    // The underlay variant ends with a single needle point, not a stitch across.
    ContinuousColumnDesc plain = Straight({0, 0}, {100, 0}, {0, 40}, {100, 40});
    // A negative density selects the underlay variant. Its last two points must lie at different
    // heights, so it still changes sides up to the end.
    const auto u = CStitchManager::GetContinuousColumnNeedlePts(plain, -10, 0, {}, nullptr, -1);
    ASSERT_GE(u.size(), 2u);
    EXPECT_NE(u[u.size() - 1].y, u[u.size() - 2].y);
    EXPECT_EQ(c[1].x, 0);
}

// Columns of corners moved about: wherever a shape is met again its reused points must
// be the walk's own at that place, also from small to large coordinates, near 0 where
// points placed beyond the sides would go negative, with long slanted sides and with
// every kind of density record.
TEST(ContinuousColumn, PlainColumnMovedAlongGivesTheWalksOwnPoints)
{
    // The fixed seed makes each run use the same shapes and places. Taking remainders of the raw
    // output keeps this true across standard libraries, since the generator's sequence is
    // standardised but the distributions' results are not.
    std::mt19937 random(17);
    std::vector<std::vector<PointI>> shapes{
        {{0, 0}, {0, 41}, {41, 0}, {41, 41}},            // a square tile across
        {{41, 0}, {0, 0}, {41, 41}, {0, 41}},            // turned
        {{0, 20}, {20, 0}, {20, 41}, {41, 20}},          // a diamond's diagonal
        {{10, 0}, {0, 17}, {30, 0}, {40, 17}, {30, 35}, {40, 17}}, // three rungs, a repeat
        {{0, 0}, {3, 90}, {250, 7}, {260, 96}, {480, 30}, {470, 120}, {700, 0}, {720, 88}},
        {{0, 0}, {40, 13}, {2900, 1700}, {2950, 1731}}, // long and slanted
    };
    // Random quads add crossed, steep and uneven sides that the hand-picked shapes above do not
    // cover. Their coordinates stay in 0 to 299, so the span worked out below remains positive.
    for (int extra = 0; extra < 10; ++extra) {
        std::vector<PointI> quad;
        for (int k = 0; k < 4; ++k)
            quad.push_back({int(random() % 300), int(random() % 300)});
        shapes.push_back(quad);
    }
    Density fresh;
    fresh.SetSingleDensity(4);
    Density multi;
    const int32_t ramp[3] = {3, 9, 5};
    multi.SetMultiDensity(ramp, 3);
    // The null entry stands for a column without a density record. The others point at locals of
    // this test, which outlive the loops.
    const std::vector<const Density*> records{nullptr, &fresh, &multi};

    int moved = 0;
    for (const auto& shape : shapes)
        for (const int32_t density : {4, 10, 37})
            for (const Density* data : records) {
                // Shape coordinates are not negative, so the largest x and y alone decide how far
                // a shape may be moved.
                int32_t right = 0, bottom = 0;
                for (const PointI& p : shape) {
                    right = std::max(right, p.x);
                    bottom = std::max(bottom, p.y);
                }
                for (int place = 0; place < 12; ++place) {
                    // Near the origin first, then anywhere up to the largest movable places.
                    const int32_t span = place < 3 ? 3 : (1 << 15) - 1 - std::max(right, bottom);
                    // The offset is below span, which keeps each moved coordinate at 32766 or
                    // less. For the 41-unit square, span is 32767 - 41 = 32726, the largest offset
                    // is 32725 and the farthest point lands on 32766. The first three places use
                    // offsets 0 to 2 to stay close to the origin.
                    const PointI at{int32_t(random() % uint32_t(span)), int32_t(random() % uint32_t(span))};
                    std::vector<PointI> points;
                    for (const PointI& p : shape)
                        points.push_back({p.x + at.x, p.y + at.y});
                    // Type 1 makes each point a corner, so the walk restarts at each pair.
                    const std::vector<int32_t> types(points.size(), 1);
                    ContinuousColumnDesc desc;
                    ASSERT_TRUE(MakeContinuousColumnDesc(points.data(), types.data(), int32_t(points.size()), {}, desc));
                    // The walk works from a full description with pixel lines, while the reusing
                    // function gets just the raw points and types. The place loop is innermost, so
                    // one shape with one density and record is asked for twelve times running, at
                    // different offsets.
                    const auto walked = ContinuousColumnNeedlePts(desc, density, nullptr, {}, data, -1);
                    const auto reused =
                        PlainColumnNeedlePts(points.data(), types.data(), int32_t(points.size()), density, data);
                    ASSERT_EQ(reused, walked) << "shape " << (&shape - shapes.data()) << " at " << at.x << ","
                                              << at.y << " density " << density;
                    // Two empty results would also compare equal, so the non-empty ones are
                    // counted. There are 16 shapes, 3 densities, 3 records and 12 places, 1728
                    // comparisons in all, and more than 1000 of them must have real points.
                    moved += !walked.empty();
                }
            }
    EXPECT_GT(moved, 1000);
}

TEST(ContinuousColumn, ShortSideGetsPartialNeedlePointsBetweenTheSides)
{
    // Side 2 a tenth as long as side 1: its needle points land part of the way across.
    ContinuousColumnDesc d = Straight({0, 0}, {200, 0}, {95, 60}, {115, 60});
    // Side 1 is 200 long and side 2 only 20. Landing each stitch on the short side would crowd its
    // needle points ten times as densely, so some stop at a height strictly between 0 and 60.
    const auto pts = CStitchManager::GetContinuousColumnNeedlePts(d, 10, 0, {}, nullptr, -1);
    int partial = 0;
    for (const PointI& p : pts)
        if (p.y > 0 && p.y < 60) {
            ++partial;
            EXPECT_GE(p.y, 30) << p.x; // at least half-way across
        }
    EXPECT_GT(partial, 5);
}

TEST(ContinuousColumn, DegenerateDescriptionsAndDensitiesEndTheWalk)
{
    // One pair has no second pair to form a section with, so there is nothing to walk even though
    // the lines and indices are filled in.
    ContinuousColumnDesc onePair;
    onePair.points1 = {{0, 0}};
    onePair.points2 = {{0, 40}};
    onePair.line1 = {{0, 0}};
    onePair.line2 = {{0, 40}};
    onePair.indices1 = onePair.indices2 = {0};
    EXPECT_TRUE(CStitchManager::GetContinuousColumnNeedlePts(onePair, 10, 0, {}, nullptr, -1).empty());

    // A single pixel on each side: nothing, but the stitch across of a corner restart.
    ContinuousColumnDesc smoothDot = Straight({5, 5}, {5, 5}, {5, 30}, {5, 30});
    EXPECT_TRUE(CStitchManager::GetContinuousColumnNeedlePts(smoothDot, 10, 0, {}, nullptr, -1).empty());
    ContinuousColumnDesc dot = Straight({5, 5}, {5, 5}, {5, 30}, {5, 30}, 1);
    EXPECT_EQ(CStitchManager::GetContinuousColumnNeedlePts(dot, 10, 0, {}, nullptr, -1),
              (std::vector<PointI>{{5, 5}, {5, 30}}));

    // Density 0 and huge densities finish; a section outside the pairs gives nothing.
    for (int32_t density : {0, 1}) {
        ContinuousColumnDesc d = Straight({0, 0}, {300, 0}, {0, 40}, {300, 40});
        const auto pts = CStitchManager::GetContinuousColumnNeedlePts(d, density, 0, {}, nullptr, -1);
        // Both densities must give the same count, so 0 behaves like 1 here instead of stalling
        // the walk. The sides are 300 pixels long, and 2 * 300 + 1 = 601.
        EXPECT_EQ(pts.size(), 601u) << density; // a needle point every pixel, each side
    }
    // Beyond the keep limit every point is dropped.
    for (int32_t density : {INT32_MAX, INT32_MIN}) {
        // INT32_MIN is the edge case for the underlay sign, because its positive counterpart does
        // not fit in an int32_t.
        ContinuousColumnDesc d = Straight({0, 0}, {300, 0}, {0, 40}, {300, 40});
        EXPECT_TRUE(CStitchManager::GetContinuousColumnNeedlePts(d, density, 0, {}, nullptr, -1).empty());
    }
    ContinuousColumnDesc d = Straight({0, 0}, {100, 0}, {0, 40}, {100, 40});
    // Sections are numbered from 0 and two pairs form just one, so section 1 is already past the
    // end.
    EXPECT_TRUE(CStitchManager::GetContinuousColumnNeedlePts(d, 10, 0, 1u, nullptr, -1).empty());
}

TEST(ContinuousColumn, DensityProfileFollowsTheMarkers)
{
    // Dense at the start, sparse at the end: the gaps between needle points on side 1 grow.
    Density data;
    data.mode = Density::MultiDensity;
    data.baseDensity = 4;
    data.markers.resize(2);
    data.markers[0].position = 0;
    data.markers[0].density = 1;
    data.markers[1].position = 1;
    data.markers[1].density = 10;
    ContinuousColumnDesc d = Straight({0, 0}, {400, 0}, {0, 40}, {400, 40});
    // The density argument is the same 4 as the record's base density, so the change in spacing
    // can come only from the markers.
    const auto pts = CStitchManager::GetContinuousColumnNeedlePts(d, 4, 0, {}, &data, -1);
    std::vector<int> side1;
    for (const PointI& p : pts)
        if (p.y == 0)
            side1.push_back(p.x);
    ASSERT_GT(side1.size(), 10u);
    EXPECT_LE(side1[1] - side1[0], 6);
    // The very last gap is skipped because the closing stitch at the column's end cuts it short.
    // The gap before it shows the real spacing.
    EXPECT_GE(side1[side1.size() - 2] - side1[side1.size() - 3], 20);

    // Without markers the profile reads 20 everywhere.
    Density empty;
    empty.mode = Density::SingleDensity;
    empty.markers.clear();
    const auto flat = CStitchManager::GetContinuousColumnNeedlePts(d, 4, 0, {}, &empty, -1);
    // Points 0 and 2 lie on the same side, two half-steps apart, so their distance is the full
    // density. It comes out near 20 although 4 was passed in, which shows that the record decides.
    EXPECT_NEAR(flat[2].x - flat[0].x, 20, 1); // and the slant correction
}

TEST(ContinuousColumn, ColourMarkerPassesKeepOnlyTheirOwnStretch)
{
    Density data;
    data.mode = Density::MultiColour;
    data.baseDensity = 4;
    data.markers.resize(2);
    data.markers[0].position = 0;
    data.markers[0].halfway = 0;
    data.markers[1].position = 1;
    data.markers[1].halfway = 0;
    ContinuousColumnDesc d = Straight({0, 0}, {400, 0}, {0, 40}, {400, 40});
    // The last argument picks the marker whose pass is made. Elsewhere -1 is given, which makes no
    // choice of marker.
    const auto first = CStitchManager::GetContinuousColumnNeedlePts(d, 4, 0, {}, &data, 0);
    const auto second = CStitchManager::GetContinuousColumnNeedlePts(d, 4, 0, {}, &data, 1);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Marker 0 starts at the column's start at the base density; marker 1 drops the
    // start, where its density is 50, and is dense at the end.
    EXPECT_EQ(first.front(), (PointI{0, 0}));
    EXPECT_LE(first[2].x - first[0].x, 5);
    EXPECT_GT(second.front().x, 25);
    // Indices two apart compare points on the same side. Counting back from the third-last point
    // leaves out the closing stitch across, whose step is not the normal spacing.
    EXPECT_LE(second[second.size() - 3].x - second[second.size() - 5].x, 5);
    for (const PointI& p : first)
        EXPECT_LE(p.x, 400);
}

TEST(ContinuousColumn, PatternSplitsStitchesAtTheRepeatsSetPixels)
{
    // The set pixels form one line through the 4 by 4 repeat, so a stitch 40 units long can meet
    // it many times and gets extra needle points there.
    QorSoftware::Graphics::BWMap repeat(4, 4);
    for (int y = 0; y < 4; ++y)
        repeat.SetPixel(0, y);
    ContinuousColumnDesc d = Straight({0, 0}, {60, 0}, {0, 40}, {60, 40});
    const auto plain = ContinuousColumnNeedlePts(d, 10, nullptr, {}, nullptr, -1);
    const auto split = ContinuousColumnNeedlePts(d, 10, &repeat, {}, nullptr, -1);
    EXPECT_GT(split.size(), plain.size() + plain.size() / 2);
    // Every plain needle point is still there, in order, between the split points.
    size_t j = 0;
    // j moves on only when the next plain point turns up, so it reaches plain.size() exactly when
    // the plain points occur in the split list in their original order.
    for (const PointI& p : split)
        if (j < plain.size() && p == plain[j])
            ++j;
    EXPECT_EQ(j, plain.size());
    // An empty repeat is no pattern.
    QorSoftware::Graphics::BWMap none;
    EXPECT_EQ(ContinuousColumnNeedlePts(d, 10, &none, {}, nullptr, -1), plain);

    // A pattern number fetches its repeat for the column's density.
    const auto repeat3 = QorSoftware::GetPatternRepeat(3, 10);
    ASSERT_TRUE(repeat3);
    EXPECT_EQ(CStitchManager::GetContinuousColumnNeedlePts(d, 10, 3, {}, nullptr, -1),
              ContinuousColumnNeedlePts(d, 10, repeat3.get(), {}, nullptr, -1));
    EXPECT_GT(CStitchManager::GetContinuousColumnNeedlePts(d, 10, 3, {}, nullptr, -1).size(), plain.size());
    EXPECT_EQ(CStitchManager::GetContinuousColumnNeedlePts(d, 10, 0, {}, nullptr, -1), plain);
    // A system page that cannot be read gives no repeat: plain satin.
    if (!QorSoftware::GetPatternRepeat(21, 10)) {
        EXPECT_EQ(CStitchManager::GetContinuousColumnNeedlePts(d, 10, 21, {}, nullptr, -1), plain);
    }
}

TEST(ContinuousColumn, OutputModesAndLayouts)
{
    // Alternating layout: side 1 = points 0 and 2, side 2 = points 1 and 3.
    const PointI pts[4] = {{0, 0}, {0, 40}, {100, 0}, {100, 40}};
    const int32_t types[4] = {0, 0, 0, 0};
    ContinuousColumnDesc d;
    ASSERT_TRUE(MakeContinuousColumnDesc(pts, types, 4, {}, d));
    EXPECT_EQ(d.points1, (std::vector<PointI>{{0, 0}, {100, 0}}));
    EXPECT_EQ(d.points2, (std::vector<PointI>{{0, 40}, {100, 40}}));
    EXPECT_EQ(d.indices1, (std::vector<int32_t>{0, 100}));

    // Bézier groups of three alternate and keep their anchors.
    std::vector<PointI> bez;
    std::vector<int32_t> bezTypes;
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 3; ++k) {
            // Groups run side 1, side 2, side 1, side 2, so the remainder gives the side and the
            // quotient the rung. The middle point of each group is the anchor with type 3, and its
            // neighbours 10 units to the left and right have type 2. Group 2, for example, is side
            // 0 of rung 1 with its anchor at (100,0), stored as bez[7].
            const int side = g % 2, rung = g / 2;
            bez.push_back({rung * 100 + (k - 1) * 10, side * 40});
            bezTypes.push_back(k == 1 ? 3 : 2);
        }
    // The description is reused from the check above. Finding exactly two points on each side
    // afterwards also shows that the call replaces the old contents instead of adding to them.
    ASSERT_TRUE(MakeContinuousColumnDesc(bez.data(), bezTypes.data(), 12, {}, d));
    EXPECT_EQ(d.points1, (std::vector<PointI>{bez[1], bez[7]}));
    EXPECT_EQ(d.points2, (std::vector<PointI>{bez[4], bez[10]}));

    // Satin ends at the last point of side 2; the underlay runs along and back.
    {
        Sink s;
        CStitchManager::ContinuousColumn(*s.ctx, pts, types, 4, 10, 0, {}, nullptr);
        const auto sewn = s.Points();
        ASSERT_GT(sewn.size(), 10u);
        EXPECT_EQ(sewn.back(), (PointI{100, 40}));
    }
    {
        Sink s;
        // The negative density selects the underlay. It must reach the far end near x = 100 and
        // return, so both the largest x and the last point are checked.
        CStitchManager::ContinuousColumn(*s.ctx, pts, types, 4, -40, 0, {}, nullptr);
        const auto sewn = s.Points();
        ASSERT_GT(sewn.size(), 4u);
        int maxX = 0;
        for (size_t i = 1; i < sewn.size(); ++i) {
            maxX = std::max(maxX, sewn[i].x);
            const double len = std::hypot(sewn[i].x - sewn[i - 1].x, sewn[i].y - sewn[i - 1].y);
            // The bound lies above 20 because a segment slightly over the limit is left whole, as
            // the 24-unit case in the breakup test shows.
            EXPECT_LE(len, 25.0) << i; // broken up by the 20-unit rule
        }
        EXPECT_GE(maxX, 95);
        EXPECT_LE(sewn.back().x, 10); // back at the start
    }
    // No types, no points, a section past the pairs, an odd count: no fault, nothing odd.
    for (int32_t count : {0, 1, 3}) {
        // Nothing is compared in this loop. It passes when the calls return, with and without
        // types and with a section that these counts cannot have.
        Sink s;
        CStitchManager::ContinuousColumn(*s.ctx, pts, types, count, 10, 0, {}, nullptr);
        CStitchManager::ContinuousColumn(*s.ctx, pts, nullptr, count, 10, 0, {}, nullptr);
        CStitchManager::ContinuousColumn(*s.ctx, pts, types, count, 10, 0, 5u, nullptr);
    }
    {
        Sink s;
        CStitchManager::ContinuousColumn(*s.ctx, pts, types, 4, 10, 0, 1u, nullptr);
        EXPECT_TRUE(s.Points().empty());
    }
}

TEST(FeatherStitch, DrawsAreTheLinearCongruentialSequence)
{
    // Each draw moves the state on, so a result depends on how many draws came before it as well
    // as on the seed.
    CStitchManager::ChangeLineRand r{0};
    EXPECT_EQ(r.Next(), 38);
    EXPECT_EQ(r.Next(), 7719);
    EXPECT_EQ(r.Next(), 21238);
}

TEST(FeatherStitch, OutPutSplitsAlongThePixelLine)
{
    std::vector<PointI> out;
    CStitchManager::FeatherStitchOutPut(out, {0, 0}, {20, 0}, 5);
    // The end appears twice because pixel 20 is both a multiple of the stitch length 5 and the
    // closing point that is added afterwards.
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}, {20, 0}}));
    out = {{0, 0}};
    CStitchManager::FeatherStitchOutPut(out, {0, 0}, {20, 0}, 21);
    // The length 21 is longer than the line, so nothing is split and only the end joins the start
    // already in the list.
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {20, 0}}));
    // A stitch length of 0 counts as 1 instead of never advancing.
    out.clear();
    CStitchManager::FeatherStitchOutPut(out, {0, 0}, {3, 0}, 0);
    // Pixels 0, 1, 2 and 3 plus the closing point make five.
    EXPECT_EQ(out.size(), 5u);
}

TEST(FeatherStitch, SideCodeChoosesTheFeatheredSides)
{
    const auto s1 = Line({0, 0}, {100, 0}), s2 = Line({0, 50}, {100, 50});
    struct Case {
        int32_t code;
        bool side1Moves, side2Moves;
    } cases[] = {{0, true, true}, {-1, true, false}, {1, false, true}};
    for (const Case& c : cases) {
        // Feathering moves points inside the pixel arrays themselves, so each run needs fresh
        // copies. Comparing them with the originals then tells which side was moved: code 0
        // feathers both, -1 side 1 and 1 side 2.
        auto a = s1, b = s2;
        std::vector<PointI> out;
        CStitchManager::ChangeLineRand r{7};
        CStitchManager::FeatherStitch(out, 100, 100, a.data(), b.data(), 10, 100, c.code, r, false, 0, 0);
        EXPECT_EQ(a != s1, c.side1Moves) << c.code;
        EXPECT_EQ(b != s2, c.side2Moves) << c.code;
        EXPECT_EQ(out.back(), b[100]);
        // Spacing 0 advances one pixel at a time instead of looping.
        auto a0 = s1, b0 = s2;
        out.clear();
        CStitchManager::FeatherStitch(out, 100, 100, a0.data(), b0.data(), 0, 100, c.code, r, true, 0, 0);
        // One pixel at a time over 100 pixels, with a point on each side, gives at least 200
        // points.
        EXPECT_GE(out.size(), 200u);
    }
}

TEST(FeatherContinuous, EqualObjectsGiveEqualStitchesAndAnyPointChangesThem)
{
    std::vector<PointI> pts = {{0, 0}, {0, 60}, {150, 0}, {150, 60}, {300, 20}, {300, 80}};
    const std::vector<int32_t> types(pts.size(), 0);
    // Each call builds its own Sink, so no stitches carry over and equal results must come from
    // equal input.
    auto sew = [&](const std::vector<PointI>& p, const int32_t* t) {
        Sink s;
        CStitchManager::FeatherContinuous(*s.ctx, p.data(), t, int32_t(p.size()), 8, 30, 0);
        return s.Points();
    };
    const auto a = sew(pts, types.data());
    ASSERT_GT(a.size(), 20u);
    EXPECT_EQ(sew(pts, types.data()), a);
    EXPECT_EQ(sew(pts, nullptr), a); // all types 0 seed as no types
    auto moved = pts;
    moved[3].x += 1;
    EXPECT_NE(sew(moved, types.data()), a);
    // Moving a point would alter the stitches even with an unchanged seed, so the seeds are
    // compared on their own as well.
    EXPECT_NE(FeatherSeed(pts.data(), types.data(), 6), FeatherSeed(moved.data(), types.data(), 6));
    // Only the last section closes across; side 2 shorter than side 1 stops with it.
    EXPECT_EQ(sew({pts.begin(), pts.begin() + 5}, types.data()).empty(), false);
}

TEST(ColumnStitch, StraightColumnAlternatesBetweenItsSides)
{
    Sink s;
    const PointI p[4] = {{0, 0}, {0, 100}, {200, 0}, {200, 100}};
    CStitchManager::ColumnStitch(*s.ctx, p, 4, 0);
    const auto sewn = s.Points();
    ASSERT_GT(sewn.size(), 40u);
    for (size_t i = 1; i < sewn.size(); ++i) {
        // Two equal neighbours would be a stitch of zero length. The height check rules out needle
        // points part of the way across, as no pattern is used.
        EXPECT_NE(sewn[i], sewn[i - 1]);
        EXPECT_TRUE(sewn[i].y == 0 || sewn[i].y == 100) << i;
    }
    EXPECT_EQ(sewn.front(), (PointI{0, 0}));
}

TEST(ColumnStitch, CurvedAndFeatherColumnsStitchBetweenTheirSides)
{
    const PointI p[8] = {{0, 0}, {0, 60}, {100, 20}, {100, 80}, {200, 20}, {200, 80}, {300, 0}, {300, 60}};
    Sink curved;
    CStitchManager::CurvedColumn(*curved.ctx, p, 5, 0);
    const auto c = curved.Points();
    ASSERT_GT(c.size(), 40u);
    EXPECT_EQ(c.front(), (PointI{0, 0}));
    EXPECT_EQ(c.back(), (PointI{300, 60}));

    Sink feather1, feather2;
    CStitchManager::FeatherColumn(*feather1.ctx, p, 6, 20, 0);
    CStitchManager::FeatherColumn(*feather2.ctx, p, 6, 20, 0);
    EXPECT_GT(feather1.Points().size(), 40u);
    // Feathering looks random but must repeat, so the same points sewn into two separate contexts
    // have to match stitch for stitch.
    EXPECT_EQ(feather1.Points(), feather2.Points());
}

TEST(ColumnStitch, CirclesStepAroundTheCentre)
{
    {
        Sink s;
        const PointI p[2] = {{200, 100}, {100, 100}};
        CStitchManager::CircleStitch(*s.ctx, p, 25);
        const auto sewn = s.Points();
        // The radius is 100 and the stitch length 25, so each step turns 25 / 100 = 0.25 radians.
        // A full turn of about 6.283 holds 25 such steps, and the closing point at the start makes
        // 26. The list begins one step on, not at the start itself.
        ASSERT_EQ(sewn.size(), 26u);
        EXPECT_EQ(sewn.back(), (PointI{200, 100}));
        EXPECT_EQ(sewn[0], (PointI{197, 125})); // 0.25 radians on
        for (const PointI& q : sewn)
            EXPECT_NEAR(std::hypot(q.x - 100, q.y - 100), 100, 0.75);
    }
    for (int32_t length : {0, -5}) {
        Sink s;
        const PointI p[2] = {{200, 100}, {100, 100}};
        CStitchManager::CircleStitch(*s.ctx, p, length);
        // A length that is not positive gives no usable step, so only the closing point is left.
        // The circle column below keeps its first rung, inner then outer, and closes on the outer
        // point.
        EXPECT_EQ(s.Points(), (std::vector<PointI>{{200, 100}}));
        Sink c;
        const PointI q[3] = {{150, 100}, {100, 100}, {200, 100}};
        CStitchManager::CircleColumn(*c.ctx, q, length, 0);
        EXPECT_EQ(c.Points(), (std::vector<PointI>{{150, 100}, {200, 100}, {200, 100}}));
    }
    {
        Sink s;
        const PointI p[3] = {{150, 100}, {100, 100}, {200, 100}};
        // The step is 20 / 100 = 0.2 radians, measured on the outer radius. A full turn holds 31
        // steps, and with the starting rung that makes 32 pairs, then one closing point: 65 in
        // all.
        CStitchManager::CircleColumn(*s.ctx, p, 20, 0);
        const auto sewn = s.Points();
        // 31 steps of inner then outer, and the closing stitch.
        ASSERT_EQ(sewn.size(), 2u * 32 + 1);
        // The closing point makes the count odd, so the loop condition leaves it out and even
        // indices are always inner points.
        for (size_t i = 0; i + 1 < sewn.size(); i += 2) {
            EXPECT_NEAR(std::hypot(sewn[i].x - 100, sewn[i].y - 100), 50, 1.5); // from the rounded outer point
            EXPECT_NEAR(std::hypot(sewn[i + 1].x - 100, sewn[i + 1].y - 100), 100, 0.75);
        }
        EXPECT_EQ(sewn.back(), (PointI{200, 100}));
    }
}

TEST(ColumnStitch, BreakupForZigzagSatinUnderlaySplitsLongSegments)
{
    std::vector<PointI> a = {{0, 0}, {100, 0}};
    CStitchManager::BreakupForZigzagSatinUnderlay(a, 20);
    EXPECT_EQ(a, (std::vector<PointI>{{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}, {100, 0}}));
    std::vector<PointI> b = {{0, 0}, {24, 0}};
    CStitchManager::BreakupForZigzagSatinUnderlay(b, 20);
    EXPECT_EQ(b, (std::vector<PointI>{{0, 0}, {24, 0}}));
    std::vector<PointI> c = {{0, 0}, {0, 0}, {10, 0}, {10, 0}};
    CStitchManager::BreakupForZigzagSatinUnderlay(c, 20);
    // Repeated points are dropped, so no stitch of zero length remains, and the 10-unit segment is
    // too short to split.
    EXPECT_EQ(c, (std::vector<PointI>{{0, 0}, {10, 0}}));
    std::vector<PointI> d = {{0, 0}, {100, 0}};
    CStitchManager::BreakupForZigzagSatinUnderlay(d, 0);
    // A limit of 0 cannot divide a segment, so the path keeps its two points.
    EXPECT_EQ(d.size(), 2u);
}

TEST(ColumnStitch, LegacyColumnsAndCutworkColumnsStitchThroughThePipeline)
{
    const PointI four[4] = {{0, 0}, {0, 80}, {300, 0}, {300, 80}};
    const PointI eight[8] = {{0, 0}, {0, 60}, {100, 20}, {100, 80}, {200, 20}, {200, 80}, {300, 0}, {300, 60}};
    std::vector<std::pair<std::string, std::shared_ptr<MyObject>>> objects;
    objects.push_back({"column", std::make_shared<_Legacy_SColumnStitch>(four, 4, 0, 0)});
    objects.push_back({"column with pattern", std::make_shared<_Legacy_SColumnStitch>(four, 4, 3, 10)});
    objects.push_back({"curved column", std::make_shared<_Legacy_SCurvedColumn>(eight, 4, 0, 0, 8)});
    objects.push_back({"curved feather", std::make_shared<_Legacy_SCurvedFeather>(eight, 6, 30, 8)});
    objects.push_back({"one-sided feather", std::make_shared<_Legacy_SCurvedFeatherOneSide>(eight, 6, 30, 1, 8)});
    objects.push_back({"circle column", std::make_shared<_Legacy_SCircleColumn>(PointI{150, 100}, PointI{100, 100},
                                                                                 PointI{200, 100}, 20, 0, 0)});
    objects.push_back({"circle column with pattern", std::make_shared<_Legacy_SCircleColumn>(
                                                         PointI{150, 100}, PointI{100, 100}, PointI{200, 100}, 20, 2, 0)});
    objects.push_back({"circle", std::make_shared<_Legacy_SCircleStitch>(PointI{200, 100}, PointI{100, 100}, 25)});
    auto bars = std::make_shared<SRichelieuBars>();
    const std::vector<PointI> rungs = {{0, 0}, {0, 100}, {300, 0}, {300, 100}};
    // The vector of types is a temporary that lives until the end of this statement, so its
    // pointer is good only during the call.
    bars->SetSatinPoints(rungs.data(), std::vector<ECurvePointType>(4, ECurvePointType::CornerPoint).data(), 4);
    objects.push_back({"cutwork bars", bars});
    objects.push_back({"continuous satin", [] {
                           auto c = std::make_shared<SContinuousSatin>();
                           const PointI p[4] = {{0, 0}, {100, 0}, {0, 300}, {100, 300}};
                           const ECurvePointType t[4] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint,
                                                         ECurvePointType::CurvePoint, ECurvePointType::CurvePoint};
                           c->SetSatinPoints(p, t, 4);
                           return c;
                       }()});
    // The bars' positions come from the cutwork-bar generator of the speciality fills,
    // stood in for here: two bars across the column, joined by one travel.
    struct Bars : QorSoftware::IRichelieuBarsGenerator {
        // The generator is registered by bare pointer for the whole program. The destructor clears
        // it again, so later tests are not left pointing at a dead local. It must be in place
        // before the loop stitches the bars.
        Bars() { QorSoftware::SetRichelieuBarsGenerator(this); }
        ~Bars() override { QorSoftware::SetRichelieuBarsGenerator(nullptr); }
        void GetRichelieuBars(const QorSoftware::CRichelieuBars&, double, std::vector<PointI>& b,
                              std::vector<PointI>& t, std::vector<int32_t>& c) override
        {
            Answer(b, t, c);
        }
        void GetRichelieuBars(const QorSoftware::CRichelieuBars&, int32_t, std::vector<PointI>& b,
                              std::vector<PointI>& t, std::vector<int32_t>& c) override
        {
            Answer(b, t, c);
        }
        static void Answer(std::vector<PointI>& b, std::vector<PointI>& t, std::vector<int32_t>& c)
        {
            // The first bar ends at (100,100), where the travel begins, and the travel ends at
            // (200,100), where the second bar starts, so the three form one unbroken path.
            b = {{100, 0}, {100, 100}, {200, 100}, {200, 0}};
            t = {{100, 100}, {200, 100}};
            c = {2};
        }
    } standIn;
    for (const auto& [name, object] : objects) {
        // Each object gets its own list and design, so the stitch count belongs to it alone.
        // Automatic ties are off so that they cannot help a nearly empty result over the limit of
        // 20.
        CShapeList list;
        list.push_back(object);
        QorSoftware::Qh4::CEmbSubDesign design;
        CreateStitchesParams params;
        params.autoTies = false;
        list.CreateStitchesFinal(params, design);
        EXPECT_GT(design.GetStitchCount(), 20u) << name;
    }
}

TEST(ContinuousColumn, ColourMarkerModeChangesThreadPerMarkerAndEndsOnSide2)
{
    const PointI pts[4] = {{0, 0}, {0, 40}, {400, 0}, {400, 40}};
    const int32_t types[4] = {0, 0, 0, 0};
    Density data;
    data.mode = Density::MultiColour;
    data.baseDensity = 4;
    data.markers.resize(2);
    data.markers[1].position = 1;
    data.markers[0].thread.serialNumber = "1";
    data.markers[1].thread.serialNumber = "2";
    Sink s;
    // The first marker's thread goes in before the column is sewn, so the move to the second
    // marker is the one colour change expected below.
    s.ctx->Add(data.markers[0].thread);
    CStitchManager::ContinuousColumn(*s.ctx, pts, types, 4, 4, 0, {}, &data);
    auto b = s.holder.GetStitchBuffer();
    // The first call passes no buffer and returns the number of colours, which sizes the vector
    // that the second call fills.
    std::vector<QorSoftware::Qh4::CEmbThread> colours(b->GetColours(nullptr, 100));
    b->GetColours(colours.data(), uint32_t(colours.size()));
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[1].serialNumber, "2");
    int changes = 0;
    for (auto st = b->BeginStitch(); st != b->EndStitch(); ++st)
        changes += st->stitchType == EmbStitchType::ColourChange ? 1 : 0;
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s.Points().back(), (PointI{400, 40}));
}

TEST(FeatherStitch, APointOnItsAnchorStaysButConsumesItsDraw)
{
    // With b a copy of a, each side-2 point has no distance to move, so b stays as it was even
    // though side code 1 feathers that side.
    auto a = Line({0, 0}, {40, 0}), b = a;
    std::vector<PointI> out;
    CStitchManager::ChangeLineRand r{0};
    // Side 2 only, both sides equal: each side-2 point lies on its anchor.
    CStitchManager::FeatherStitch(out, 40, 40, a.data(), b.data(), 10, 100, 1, r, false, 0, 0);
    EXPECT_EQ(b, Line({0, 0}, {40, 0}));
    CStitchManager::ChangeLineRand fresh{0};
    for (int i = 0; i < 4; ++i) // four stitch pairs, one draw each
        fresh.Next();
    // Equal seeds prove that exactly four draws were taken, one for each 10-pixel step over 40
    // pixels. Skipping the draw for a point that does not move would shift the numbers all later
    // points get.
    EXPECT_EQ(r.seed, fresh.seed);
}
