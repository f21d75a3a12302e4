// The stitchable area: outlines, triangulation, neighbour links, width edges,
// simplification into sub-regions, their loops and their connectivity.
#include "CanFileManager/tests/GlyphBitmap.h"
#include "Maths/GraphAlgorithms.h"
#include "Maths/MathsFns.h"
#include "QuickDesign/OutlineToSatin/OutlineDataSource.h"
#include "QuickDesign/OutlineToSatin/StitchableArea.h"
#include "QuickDesign/tests/OutlineShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace OutlineShapes;
using QorSoftware::COutlineToSatin;
using QorSoftware::CStitchableArea;
using Tri = CStitchableArea::CTriangleEx;

namespace {

// An area over hand-made outlines (already clockwise and sampled).
void SetOutlines(CStitchableArea& area, const std::vector<Outline>& outlines)
{
    // The outlines are laid end to end in one point array, and the starts and sizes say which part
    // belongs to which. The first outline is the outer one. Triangles and region data are not
    // touched, so a test that reuses an area must set those itself.
    area.m_points.clear();
    area.m_outlineSizes.clear();
    area.m_outlineStarts.clear();
    for (const auto& o : outlines) {
        area.m_outlineStarts.push_back(int(area.m_points.size()));
        area.m_outlineSizes.push_back(int(o.size()));
        area.m_points.insert(area.m_points.end(), o.begin(), o.end());
    }
    // The cast to a signed type comes before the subtraction, so an empty list gives -1 and does
    // not wrap round. Initialize leaves the same -1 for a source without outlines.
    area.m_innerOutlineCount = int64_t(outlines.size()) - 1;
}

Tri MakeTri(int a, int b, int c)
{
    // Only the corners are set here; neighbour links come from DivivirTriangulation, which has to
    // run once the triangles are in the area.
    Tri t;
    t.vertex[0] = a;
    t.vertex[1] = b;
    t.vertex[2] = c;
    return t;
}

double TriangleArea(const CStitchableArea& area, const Tri& t)
{
    const PointI a = area.m_points[size_t(t.vertex[0])], b = area.m_points[size_t(t.vertex[1])],
                 c = area.m_points[size_t(t.vertex[2])];
    // This is half the cross product of two sides. Its sign depends on the order of the corners,
    // which the tests do not fix, so it is dropped. The corners (0, 0), (10, 0), (0, 10) give 50
    // either way round.
    return std::fabs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) * 0.5;
}

std::vector<Outline> SampledOutlines(const CStitchableArea& area)
{
    // The reverse of SetOutlines: the point array is cut back into separate copies, outer outline
    // first. Tests compare against these and not the source outlines, because sampling may have
    // moved the border.
    std::vector<Outline> out;
    for (size_t o = 0; o < area.m_outlineSizes.size(); ++o)
        out.emplace_back(area.m_points.begin() + area.m_outlineStarts[o],
                         area.m_points.begin() + area.m_outlineStarts[o] + area.m_outlineSizes[o]);
    return out;
}

// The traced outlines of a letter drawn with the platform's 2-D drawing.
std::vector<Outline> Letter(const std::string& text, int& multiplier)
{
    // A width of 0 means that no glyph was drawn. The empty result tells the caller to leave the
    // letter out.
    const auto glyph = GlyphBitmap::DrawGlyph(text);
    if (glyph.width == 0)
        return {};
    QorSoftware::Graphics::CColourMap32bit image(uint32_t(glyph.width), uint32_t(glyph.height));
    for (size_t i = 0; i < glyph.pixels.size(); ++i)
        image.GetData()[i] = glyph.pixels[i] ? 0xFF000000u : 0xFFFFFFFFu;
    QorSoftware::CImageDataSource source;
    // Tracing starts from a pixel known to be ink, so the outlines found are those of the glyph
    // and not of the background.
    const PointI seed = glyph.FirstInk();
    if (!source.CreateFromImage(&image, {}, true, &seed) || source.m_outlineSets.empty())
        return {};
    // The multiplier is written only on success, so the caller has to give it a starting value.
    multiplier = source.m_coordMultiplier;
    return source.m_outlineSets[0]->m_outlines;
}

// The first outline is the outer border and the rest are holes. The name is there for failure
// messages, as many shapes run through the same loop.
struct DrawnShape {
    std::string name;
    std::vector<Outline> outlines;
};

// A picture or letter that cannot be traced is left out without an error, so a caller that relies
// on the full set has to check the count.
std::vector<DrawnShape> DrawnShapes()
{
    std::vector<DrawnShape> shapes = {
        {"bar", {Rectangle(0, 0, 200, 16)}},
        {"ring", {Circle(80, 80, 70), Circle(80, 80, 45)}},
        {"U", {Densify({{0, 0}, {20, 0}, {20, 80}, {60, 80}, {60, 0}, {80, 0}, {80, 100}, {0, 100}})}},
        {"two holes", {Rectangle(0, 0, 200, 60), Rectangle(20, 20, 80, 40), Rectangle(120, 20, 180, 40)}},
        // A hole two pixels from the outer border.
        {"hole near border", {Rectangle(0, 0, 100, 60), Rectangle(2, 20, 50, 40)}},
    };
    // Traced pictures: a hole whose wall to the outside is one pixel thick (its border
    // shares pixels with the outer border), and two squares meeting at one pixel corner
    // (the outline touches itself and is repaired at five times the size).
    const uint32_t ink = 0xFF000000u;
    std::vector<std::pair<const char*, std::unique_ptr<QorSoftware::Graphics::CColourMap32bit>>> pictures;
    pictures.emplace_back("hole touching the border", Paint(80, 50, {Rectangle(0, 0, 70, 40), Rectangle(0, 10, 30, 30)}, ink));
    auto corner = Paint(90, 90, {Rectangle(5, 5, 40, 40)}, ink);
    auto second = Paint(90, 90, {Rectangle(41, 41, 80, 80)}, ink);
    // Both pictures are 90 by 90, so the same flat index is the same pixel in each.
    for (size_t i = 0; i < 90 * 90; ++i)
        corner->GetData()[i] |= second->GetData()[i];
    pictures.emplace_back("squares meeting at a corner", std::move(corner));
    for (const auto& [name, image] : pictures) {
        QorSoftware::CImageDataSource source;
        // One seed serves both pictures: (10, 6) lies in the 70 by 40 rectangle above its hole,
        // which starts at y = 10, and in the first square, which starts at (5, 5).
        const PointI seed{10, 6};
        if (source.CreateFromImage(image.get(), {}, false, &seed) && !source.m_outlineSets.empty())
            shapes.push_back({name, source.m_outlineSets[0]->m_outlines});
    }
    for (const char* letter : {"A", "B", "O", "e", "8", "W"}) {
        int multiplier = 1;
        auto outlines = Letter(letter, multiplier);
        if (!outlines.empty())
            shapes.push_back({std::string("letter ") + letter, outlines});
    }
    return shapes;
}

} // namespace

TEST(StitchableArea, OutlineNavigationWrapsAroundEachOutline)
{
    CStitchableArea area;
    // The rectangle has a point at every unit step, so outline 0 takes indices 0 to 11 and the
    // small square takes 12 to 15. Stepping past either end must wrap inside the same outline: 11
    // goes to 0, not 12, and 12 goes back to 15.
    SetOutlines(area, {Rectangle(0, 0, 3, 3), {{1, 1}, {2, 1}, {2, 2}, {1, 2}}});
    ASSERT_EQ(area.m_outlineSizes, (std::vector<int>{12, 4}));
    EXPECT_EQ(area.GetOutlineNumber(0), 0);
    EXPECT_EQ(area.GetOutlineNumber(11), 0);
    EXPECT_EQ(area.GetOutlineNumber(12), 1);
    EXPECT_EQ(area.GetNextPointInOutline(11), 0);
    EXPECT_EQ(area.GetPrevPointInOutline(12), 15);
    EXPECT_EQ(area.GetNextPointInOutline(13), 14);
    // With a direction, equal ends mean a full turn of 12 steps, not 0. From 5 to 2 is 3 steps
    // back, or 12 - 3 = 9 forwards. Direction 0 takes the shorter way, so 1 to 11 is 2 and not 10.
    struct Case {
        int direction, from, to, steps;
    } cases[] = {{1, 3, 3, 12}, {-1, 3, 3, 12}, {0, 3, 3, 0}, {1, 2, 5, 3}, {1, 5, 2, 9},
                 {-1, 5, 2, 3}, {-1, 2, 5, 9}, {0, 1, 11, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(area.GetOutlineDistance(0, c.direction, c.from, c.to), c.steps)
            << c.direction << ' ' << c.from << ' ' << c.to;
}

TEST(StitchableArea, OutlinesAreSampledAndTurnedClockwise)
{
    COutlineToSatin::CParameters p;
    // A step of 1 keeps the unit-spaced points of the rectangles, so the sampled sizes can be
    // checked exactly as 40 and 12.
    p.outerOutlineStep = 1;
    p.innerOutlineStep = 1;
    Outline ccw = Rectangle(0, 0, 10, 10);
    std::reverse(ccw.begin(), ccw.end());
    EXPECT_FALSE(CStitchableArea::IsOutlineClockwise(ccw));
    EXPECT_TRUE(CStitchableArea::IsOutlineClockwise(Rectangle(0, 0, 10, 10)));
    EXPECT_FALSE(CStitchableArea::IsOutlineClockwise({{1, 1}}));

    // A two-point hole is dropped; the counter-clockwise outer outline is reversed.
    FixedSource source({ccw, {{3, 3}, {4, 4}}, Rectangle(3, 3, 6, 6)});
    CStitchableArea area;
    ASSERT_TRUE(area.Initialize(&source, &p));
    // Dropping the short hole also closes the gap in the numbering: the remaining hole becomes
    // outline 1 and starts at 40, straight after the outer points.
    EXPECT_EQ(area.m_innerOutlineCount, 1);
    EXPECT_EQ(area.m_outlineSizes, (std::vector<int>{40, 12}));
    EXPECT_EQ(area.m_outlineStarts, (std::vector<int>{0, 40}));
    EXPECT_TRUE(CStitchableArea::IsOutlineClockwise(SampledOutlines(area)[0]));

    FixedSource tiny({{{0, 0}, {5, 5}}});
    // An outer outline that is too short is an error, unlike a short hole, which is skipped. The
    // area is reused here, so Initialize must replace what the earlier call left behind.
    EXPECT_FALSE(area.Initialize(&tiny, &p));
    FixedSource none({});
    // A source without outlines is accepted, so success from Initialize does not mean there is
    // something to triangulate. Triangulate is the call that refuses.
    EXPECT_TRUE(area.Initialize(&none, &p));
    EXPECT_EQ(area.m_innerOutlineCount, -1);
    EXPECT_FALSE(area.Triangulate());
}

TEST(StitchableArea, TrianglesCoverDrawnShapesExactly)
{
    COutlineToSatin::CParameters p;
    // Five shapes made by hand, two traced pictures and six letters make 13, so a single one that
    // fails to trace is noticed here.
    EXPECT_GE(DrawnShapes().size(), 13u); // the pictures were traced and the letters drawn
    for (const auto& shape : DrawnShapes()) {
        FixedSource source(shape.outlines);
        CStitchableArea area;
        ASSERT_TRUE(area.Initialize(&source, &p)) << shape.name;
        ASSERT_TRUE(area.Triangulate()) << shape.name;
        area.DivivirTriangulation();
        EXPECT_TRUE(area.IsTriangulationDivivired()) << shape.name;
        const auto sampled = SampledOutlines(area);
        // The expected area is the outer outline less its holes. The absolute values make the sum
        // independent of the direction in which each outline runs.
        double expected = std::fabs(QorSoftware::Maths::AreaOfPolygon(sampled[0].data(), unsigned(sampled[0].size()), false));
        for (size_t h = 1; h < sampled.size(); ++h)
            expected -= std::fabs(QorSoftware::Maths::AreaOfPolygon(sampled[h].data(), unsigned(sampled[h].size()), false));
        double sum = 0;
        for (const auto& t : area.m_triangles) {
            // The total and the centroid test work together. Triangles that overlap would make the
            // sum too large and gaps would make it too small, while a triangle lying in a hole
            // could balance a gap but has its centroid outside the shape.
            sum += TriangleArea(area, t);
            const PointI a = area.m_points[size_t(t.vertex[0])], b = area.m_points[size_t(t.vertex[1])],
                         c = area.m_points[size_t(t.vertex[2])];
            // The centroid (three times scaled to stay whole) lies inside the shape.
            const PointI centroid3{a.x + b.x + c.x, a.y + b.y + c.y};
            EXPECT_EQ(DistanceOutside(Scaled(sampled, 3), centroid3), 0) << shape.name;
        }
        // The allowance is a thousandth of the area plus 1; for an area of 3200 that is 4.2.
        EXPECT_NEAR(sum, expected, 1e-3 * expected + 1.0) << shape.name;
        for (const auto& t : area.m_triangles)
            EXPECT_LE(t.neighbourCount, 3);
    }
}

TEST(StitchableArea, NeighboursOnlyAcrossEdgesOfExactlyTwoTriangles)
{
    CStitchableArea area;
    SetOutlines(area, {{{0, 0}, {10, 0}, {5, 10}, {5, -10}, {15, 5}}});
    // Edge (0, 1) is shared by three triangles; (1, 4) by two.
    area.m_triangles = {MakeTri(0, 1, 2), MakeTri(0, 1, 3), MakeTri(1, 0, 4), MakeTri(1, 4, 3)};
    area.DivivirTriangulation();
    // An edge shared by three triangles links none of them, so triangle 0, whose other edges are
    // its own, is left alone. The others form the chain 1 - 3 - 2, and the triangulation as a
    // whole counts as not connected.
    EXPECT_EQ(area.m_triangles[0].neighbourCount, 0);
    EXPECT_EQ(area.m_triangles[2].neighbourCount, 1);
    EXPECT_EQ(area.m_triangles[2].neighbour[0], 3);
    EXPECT_EQ(area.m_triangles[3].neighbourCount, 2); // (1, 4) and (1, 3)
    EXPECT_FALSE(area.IsTriangulationDivivired());

    CStitchableArea::Edge e;
    // An edge is shared when exactly two corners agree, and it is returned with the lower index
    // first. Three common corners, as in the next check, are the same triangle and give false, as
    // does a single one.
    EXPECT_TRUE(MakeTri(4, 1, 2).ShareAnEdge(MakeTri(2, 9, 4), e));
    EXPECT_EQ(e, (CStitchableArea::Edge{2, 4}));
    EXPECT_FALSE(MakeTri(1, 2, 3).ShareAnEdge(MakeTri(3, 2, 1), e));
    EXPECT_FALSE(MakeTri(1, 2, 3).ShareAnEdge(MakeTri(3, 5, 6), e));
}

TEST(StitchableArea, WidthEdgesAreInteriorEdgesAndSplitsOfWideTriangles)
{
    // With a segment length of 4 the shortest edge is cut into whole pieces, and the extra
    // segments are the cuts between them. 11 / 4 gives 2 pieces and 1 cut, 12 / 4 gives 3 and 2,
    // and 7 / 4 gives 1 and none.
    struct Case {
        int shortest; // length of the edge from point 0 to point 1
        size_t extra;
    } cases[] = {{11, 1}, {12, 2}, {7, 0}};
    for (const auto& c : cases) {
        CStitchableArea area;
        // Points 0 and 1 on outline 0 far apart (interior), point 2 on a second outline.
        Outline outer;
        for (int i = 0; i < 10; ++i)
            outer.push_back({i * 100, 0});
        // Point 5 is moved next to point 0 in space but stays five steps away along the outline,
        // so the short edge still counts as interior.
        outer[5] = {c.shortest, 0};
        SetOutlines(area, {outer, {{0, 500}, {1, 500}, {2, 500}}});
        area.m_triangles = {MakeTri(0, 5, 10)};
        std::vector<std::pair<PointI, PointI>> out;
        area.GetTriangulationWidthEdges(out, 4.0);
        ASSERT_EQ(out.size(), 3 + c.extra) << c.shortest;
        // The extra segments run from the shortest edge's far side to its second point.
        for (size_t k = 3; k < out.size(); ++k)
            EXPECT_EQ(out[k].second, outer[5]);
        if (c.extra == 1) {
            // With one cut the far side, from (0, 0) to (0, 500), is split at its middle.
            EXPECT_EQ(out[3].first, (PointI{0, 250}));
        }
    }
    // Three steps apart on one outline: an outline edge; four steps: interior.
    CStitchableArea area;
    SetOutlines(area, {Rectangle(0, 0, 5, 5)});
    area.m_triangles = {MakeTri(0, 3, 7)};
    std::vector<std::pair<PointI, PointI>> out;
    area.GetTriangulationWidthEdges(out, CStitchableArea::kNoExtraSegments);
    EXPECT_EQ(out.size(), 2u); // (3, 7) and (0, 7) are 4 apart; (0, 3) is an outline edge
}

TEST(StitchableArea, RingGetsOneCutAndTwoHolesTwo)
{
    COutlineToSatin::CParameters p;
    struct Case {
        std::vector<Outline> outlines;
        size_t cuts;
    } cases[] = {{{Circle(80, 80, 70), Circle(80, 80, 45)}, 1},
                 {{Circle(80, 80, 70), Circle(50, 80, 15), Circle(110, 80, 15)}, 2},
                 {{Rectangle(0, 0, 200, 60), Rectangle(20, 20, 80, 40), Rectangle(120, 20, 180, 40)}, 2}};
    for (const auto& c : cases) {
        FixedSource source(c.outlines);
        CStitchableArea area;
        ASSERT_TRUE(area.Initialize(&source, &p));
        ASSERT_TRUE(area.Triangulate());
        area.DivivirTriangulation();
        std::vector<const Tri*> decision;
        area.CollectDecisionTriangles(decision);
        std::vector<CStitchableArea::Edge> edges;
        // The decision triangles are collected first because their edges are the starting set for
        // the cuts. An edge that runs between two outlines already joins them, and such a pair
        // needs no further cut.
        area.CollectDecisionEdges(edges, decision);
        const size_t decisionEdges = edges.size();
        std::vector<int> before;
        // Decision edges between outlines already join some of them.
        const size_t needed = size_t(area.GetOutlineDivivirivityData(before, edges));
        EXPECT_LE(needed, c.cuts);
        area.AddInCyclicEdges(edges);
        // The cuts are appended, so the entries from decisionEdges onwards are the new ones, and
        // there must be exactly as many as were missing. One more would be a cut that joins
        // nothing.
        ASSERT_EQ(edges.size() - decisionEdges, needed);
        std::vector<int> groups;
        EXPECT_EQ(area.GetOutlineDivivirivityData(groups, edges), 0); // one group
        // Every cut runs between different outlines.
        for (size_t k = decisionEdges; k < edges.size(); ++k)
            EXPECT_NE(area.GetOutlineNumber(edges[k].first), area.GetOutlineNumber(edges[k].second));
    }
}

TEST(StitchableArea, SubRegionsPartitionTheTrianglesWithLoopsInsideTheShape)
{
    COutlineToSatin::CParameters p;
    for (const auto& shape : DrawnShapes()) {
        FixedSource source(shape.outlines);
        CStitchableArea area;
        ASSERT_TRUE(area.Initialize(&source, &p)) << shape.name;
        ASSERT_TRUE(area.Triangulate()) << shape.name;
        area.DivivirTriangulation();
        area.Simplify();
        // The region vectors run in parallel: index i in the triangles, loops, thin flags and
        // vertices means the same sub-region, so their sizes must agree.
        const size_t n = area.m_regionTriangles.size();
        ASSERT_GT(n, 0u) << shape.name;
        EXPECT_EQ(area.m_regionLoops.size(), n);
        EXPECT_EQ(area.m_regionThin.size(), n);
        EXPECT_EQ(area.m_regionVertices.size(), n);
        std::vector<int> owner(area.m_triangles.size(), 0);
        size_t covered = 0;
        for (const auto& region : area.m_regionTriangles)
            for (const auto* t : region) {
                // Regions hold pointers into m_triangles, so the difference from the start of that
                // vector is the triangle's index. This works only while the vector has not been
                // reallocated.
                ++owner[size_t(t - area.m_triangles.data())];
                ++covered;
            }
        EXPECT_TRUE(std::all_of(owner.begin(), owner.end(), [](int k) { return k <= 1; })) << shape.name;
        // No triangle may belong to two regions, but a few may belong to none. With 50 triangles
        // at least 46 must be covered.
        EXPECT_GT(covered, area.m_triangles.size() * 9 / 10) << shape.name;
        const auto sampled = SampledOutlines(area);
        for (const auto& loop : area.m_regionLoops) {
            ASSERT_GE(loop.size(), 3u) << shape.name;
            for (const auto& q : loop)
                EXPECT_LE(DistanceOutside(sampled, q), 1.5) << shape.name;
        }
        EXPECT_TRUE(area.GetDivivirivity()) << shape.name;
    }
}

TEST(StitchableArea, LoopHelpers)
{
    std::vector<CStitchableArea::Edge> edges;
    const Tri a = MakeTri(0, 1, 2), b = MakeTri(1, 2, 3);
    // The edge (1, 2) belongs to both triangles, so it is inside and drops out. The four outside
    // edges are stored in both directions and sorted, so the edges leaving a point stand together.
    CStitchableArea::PrepareOutsideEdgeContainer({&a, &b}, edges);
    EXPECT_EQ(edges, (std::vector<CStitchableArea::Edge>{{0, 1}, {0, 2}, {1, 0}, {1, 3}, {2, 0}, {2, 3}, {3, 1}, {3, 2}}));

    const PointI from{0, 0}, to{-10, 0}, up{0, -10}, down{0, 10}, right{10, 0};
    // The up and down points mirror each other about the line, so neither distance nor the size of
    // the angle can separate them; the side of the turn decides. The result is one of the pointers
    // passed in, not a copy.
    EXPECT_EQ(CStitchableArea::GetBestLoopDirection(&from, &to, {&up, &down, &right}), &down);

    std::vector<PointI> pixels;
    // A diagonal step is split into one along x and one along y, so successive pixels share a
    // side. From (0, 0) to (2, 2) that makes 2 + 2 steps and five pixels.
    CStitchableArea::GetBeefedUpLine(pixels, {0, 0}, {2, 2});
    EXPECT_EQ(pixels, (std::vector<PointI>{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}));

    const std::vector<PointI> border = {{1, 1}, {2, 1}, {2, 2}, {1, 1}, {1, 1}};
    QorSoftware::Maths::CBorderTracer::BorderInfo info{border.data(), nullptr, 5};
    std::vector<PointI> loop;
    // The offset (5, 5) is added to each point, so (1, 1) becomes (6, 6). The repeats of the start
    // at the end of the border are dropped, leaving three of the five points.
    CStitchableArea::ExtractOutlinePoints({5, 5}, &info, loop);
    EXPECT_EQ(loop, (std::vector<PointI>{{6, 6}, {7, 6}, {7, 7}}));

    CStitchableArea area;
    PointI p{0, 0};
    area.MovePointTowardsPoint(p, {10, 0});
    EXPECT_EQ(p, (PointI{2, 0}));
    p = {0, 0};
    // A target only 1 away is reached and not passed, so repeated moves do not swing about it.
    area.MovePointTowardsPoint(p, {1, 0});
    EXPECT_EQ(p, (PointI{1, 0}));

    // Fewer than four triangles make no loop.
    SetOutlines(area, {Rectangle(0, 0, 4, 4)});
    const Tri t0 = MakeTri(0, 1, 2), t1 = MakeTri(0, 2, 3), t2 = MakeTri(0, 3, 4);
    // The marker point shows that a refused call leaves the caller's loop as it was, so the return
    // value must be checked before the loop is used.
    loop = {{9, 9}};
    EXPECT_FALSE(area.CalculateRegionLoop({}, {&t0, &t1, &t2}, loop));
    EXPECT_EQ(loop, (std::vector<PointI>{{9, 9}}));
}

TEST(StitchableArea, SubRegionsLinkAtSharedPointsOrAcrossTheGap)
{
    CStitchableArea area;
    SetOutlines(area, {Rectangle(0, 0, 10, 10)});
    area.m_regionLoops = {{{0, 0}, {5, 0}, {5, 5}, {0, 5}}, {{5, 5}, {5, 0}, {9, 0}, {9, 5}}, {{40, 40}, {41, 40}, {41, 41}}};
    area.m_regionVertices = {{0, 5}, {5, 9}, {}};
    // Regions 0 and 1 share (5, 0) and (5, 5): linked at the smaller by x, then y.
    area.m_regionLoops.pop_back();
    ASSERT_TRUE(area.GetDivivirivity());
    EXPECT_EQ((area.m_linkPoints[{0, 1}]), (PointI{5, 0}));
    EXPECT_EQ((area.m_linkPoints[{1, 0}]), (PointI{5, 0}));

    // Two loops far apart are joined at the midpoint of their closest vertices.
    area.m_regionLoops = {{{0, 0}, {1, 0}, {1, 1}}, {{30, 0}, {31, 0}, {31, 1}}};
    // The closest vertices are (2, 0) in region 0 and (30, 0) in region 1, which gives (2 + 30) /
    // 2 = 16. They come from m_regionVertices, so the points and index lists have to be changed
    // together.
    area.m_points = {{0, 0}, {2, 0}, {30, 0}, {33, 0}};
    area.m_regionVertices = {{0, 1}, {2, 3}};
    // The second run must replace the link point (5, 0) that the first run stored for the same
    // pair.
    ASSERT_TRUE(area.GetDivivirivity());
    EXPECT_EQ((area.m_linkPoints[{0, 1}]), (PointI{16, 0}));
}
