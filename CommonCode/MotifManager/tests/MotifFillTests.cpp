/*
 * Checks how a fill made of motif rows is built: a canvas of stitched rows is laid over the area,
 * cut into the sections that lie inside it, and joined into one path by links along the borders.
 * The first group runs these steps singly through FillFixture, where GetStitchSections takes the
 * canvas and row table that GetMotifCanvas filled. The second group runs CreateMotifFill as a
 * whole, or one linking step on hand-made borders and sections. Border numbers mean the same in
 * both: 0 is the outline, and holes count from 1 in the order they were added.
 */
#include "MotifManager/MotifFill.h"
#include "MotifManager/tests/MotifTestSupport.h"

#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <vector>

using namespace MotifRun;

namespace {

std::vector<PointI> Rect(int l, int t, int r, int b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

// A fill over a wave motif of the given size (40 x 20 by default).
struct FillFixture {
    // The fill receives pointers to a maker that lives in the same object, so a fixture must stay
    // where it was built: a copy's fill would still point at the maker of the first one. Both
    // motif rows share this one maker and so draw the same wave.
    explicit FillFixture(SizeI size = {40, 20})
    {
        source.motifs[1] = MotifTest::Motif(MotifTest::WavePoints(), {}, size);
        // EXPECT is used because gtest's fatal assertions cannot stand in a constructor. The size
        // -1 x -1 keeps the motif at its stored size, so the size given to the fixture decides the
        // row height and motif width.
        EXPECT_TRUE(maker.SetupMotif(&source, {{true, 1}, {-1, -1}, false, false}, 1.0));
        fill.maker1 = &maker;
        fill.maker2 = &maker;
    }
    void Outline(const std::vector<PointI>& pts) { fill.SetOutlinePoints(pts.data(), int(pts.size()), nullptr, 0); }
    void Hole(const std::vector<PointI>& pts) { fill.AddHolePoints(pts.data(), int(pts.size()), nullptr, 0); }
    bool Canvas() { return fill.GetMotifCanvas(canvas, rows); }
    // Gives the smallest x of row r. Canvas point 0 leads in and belongs to no row, so row r takes
    // the points rows[r] + 1 to rows[r + 1]. With rows {0, 9, 18}, row 0 has the 9 points 1 to 9
    // and row 1 the 8 points 10 to 17, because 18 is the canvas size and not an index.
    int RowLeft(std::size_t r) const
    {
        // rows[r + 1] is the last point of row r, except at the end where it is the canvas size.
        const int from = rows[r] + 1;
        const int count = rows[r + 1] - rows[r] - (r + 2 == rows.size() ? 1 : 0);
        return QorSoftware::Maths::GetBoundingRectangle(canvas.data() + from, count).left;
    }

    // Members are destroyed in reverse order, so the maker outlives the fill that points to it,
    // and the source outlives the maker.
    MotifTest::ListSource source;
    CMotifRunMaker maker;
    CMotifFill fill;
    std::vector<PointI> canvas;
    std::vector<int> rows;
};

TEST(MotifFill, CanvasRefusesLayoutsWithoutRowsOrArea)
{
    struct Case {
        std::vector<PointI> outline;
        int step1, step2;
    };
    const Case cases[] = {
        {Rect(0, 0, 100, 100), 0, 0},              // no row distance
        {Rect(0, 0, 100, 100), 40, -40},           // no period
        {{{0, 0}, {100, 0}}, 80, 80},              // fewer than 3 points
        {{{0, 0}, {100, 0}, {50, 0}}, 80, 80},     // no height
        {{{0, 0}, {0, 100}, {0, 50}}, 80, 80},     // no width
    };
    for (const Case& c : cases) {
        FillFixture f;
        f.Outline(c.outline);
        f.fill.rowStepToMotif1 = c.step1;
        f.fill.rowStepToMotif2 = c.step2;
        // A marker point that no layout would produce alone; finding it afterwards shows that a
        // refusal returns before the output is written.
        f.canvas = {{7, 7}};
        EXPECT_FALSE(f.Canvas());
        EXPECT_EQ(f.canvas, (std::vector<PointI>{{7, 7}})); // untouched
    }
    // One step may be 0 as long as the two together move down the area. This is the counterpart of
    // the pair 40 and -40, where neither step is 0 but the sum is.
    FillFixture oneStep;
    oneStep.Outline(Rect(0, 0, 100, 100));
    oneStep.fill.rowStepToMotif2 = 0;
    EXPECT_TRUE(oneStep.Canvas());
}

TEST(MotifFill, CanvasRowCountAndFirstRowFollowTheMotifHeight)
{
    FillFixture low; // template from y -10 to 10: motif 2 above the first row stays above the area
    low.Outline(Rect(0, 0, 100, 100));
    ASSERT_TRUE(low.Canvas());
    // Three rows need four entries, since the table starts with the index of the lead-in point and
    // ends with the canvas size.
    EXPECT_EQ(low.rows.size(), 3u + 1u);
    EXPECT_EQ(low.canvas.front(), (PointI{0, 0}));
    EXPECT_EQ(low.rows.front(), 0);
    EXPECT_EQ(low.rows.back(), int(low.canvas.size()));
    // The first row of motif 1 has its top edge on the area's top.
    EXPECT_EQ(QorSoftware::Maths::GetBoundingRectangle(low.canvas.data() + 1, low.rows[1]).top, 0);

    FillFixture tall({40, 100}); // a row of motif 2 one step up would reach into the area
    tall.Outline(Rect(0, 0, 100, 100));
    ASSERT_TRUE(tall.Canvas());
    EXPECT_EQ(tall.rows.size(), 5u + 1u);
    // The taller motif makes the layout begin one pair of rows earlier, which gives two rows more
    // than before and puts the top of the first row at -160 instead of 0.
    EXPECT_EQ(QorSoftware::Maths::GetBoundingRectangle(tall.canvas.data() + 1, tall.rows[1]).top, -160);
}

TEST(MotifFill, RowShiftMovesEachRowAndWrapsAtTheStep)
{
    FillFixture f; // step = gap 80 + motif width 40
    f.Outline(Rect(0, 0, 300, 300));
    ASSERT_TRUE(f.Canvas());
    // The rows start one whole step left of the area, at 0 - 120, so a shifted row still covers
    // the left edge.
    for (std::size_t r = 0; r + 1 < f.rows.size(); ++r)
        EXPECT_EQ(f.RowLeft(r), -120) << r;
    f.fill.rowShift = 60;
    ASSERT_TRUE(f.Canvas());
    // The shift grows by 60 per row and wraps at the step of 120: row 1 moves by 60 to -60, row 2
    // by 120 mod 120 = 0 back to -120.
    for (std::size_t r = 0; r + 1 < f.rows.size(); ++r)
        EXPECT_EQ(f.RowLeft(r), r % 2 ? -60 : -120) << r;
    // Rows of motif 2 are sewn right to left.
    EXPECT_GT(f.canvas[std::size_t(f.rows[1]) + 1].x, f.canvas[std::size_t(f.rows[2])].x);
}

TEST(MotifFill, NonPositiveStepFromNegativeGapsIsTakenAsOne)
{
    FillFixture f;
    f.Outline(Rect(0, 0, 100, 100));
    f.fill.gap1 = f.fill.gap2 = -40; // gap + width = 0: the row offset would divide by zero
    f.fill.rowShift = 7;
    // Laying this canvas may succeed or be refused; the row positions are checked only when it was
    // laid.
    if (f.Canvas()) {
        for (std::size_t r = 0; r + 1 < f.rows.size(); ++r)
            EXPECT_EQ(f.RowLeft(r), -1) << r; // ((7 r) mod 1) - 1
    }
}

TEST(MotifFill, CanvasBeyondItsPointCapIsNotLaid)
{
    FillFixture f; // rows one unit apart over 2 m: tens of millions of points
    f.Outline(Rect(0, 0, 20000, 20000));
    f.fill.rowStepToMotif1 = f.fill.rowStepToMotif2 = 1;
    f.canvas = {{7, 7}};
    EXPECT_FALSE(f.Canvas());
    EXPECT_EQ(f.canvas, (std::vector<PointI>{{7, 7}}));
    // The whole run reports the refused canvas as 1, the same code as for an outline without area.
    EXPECT_EQ(f.fill.CreateMotifFill(), 1);
}

TEST(MotifFill, QuickFillCoversAWiderRectangleUnclipped)
{
    FillFixture f;
    std::vector<PointI> out;
    // This call sets the outline itself from the given rectangle, so the fixture's Outline is not
    // needed first. The result is the laid canvas, whose lead-in point is the top left corner of
    // the widened rectangle.
    ASSERT_TRUE(f.fill.CreateMotifZadurUvoduz({0, 0, 60, 30}, out));
    ASSERT_EQ(f.fill.outlines.size(), 1u);
    EXPECT_EQ(CMotifFill::GetBoundingRect(f.fill.outlines), (RectI{-10, -10, 78, 62}));
    EXPECT_EQ(out.front(), (PointI{-10, -10}));
    EXPECT_GT(out.size(), 10u);

    f.fill.rowStepToMotif1 = f.fill.rowStepToMotif2 = 0;
    // On failure the caller's points must survive, just as with GetMotifCanvas.
    std::vector<PointI> kept{{1, 2}};
    EXPECT_FALSE(f.fill.CreateMotifZadurUvoduz({0, 0, 60, 30}, kept));
    EXPECT_EQ(kept, (std::vector<PointI>{{1, 2}}));
}

TEST(MotifFill, InsideTestNamesTheHoleAndExcludesTheFarEdges)
{
    FillFixture f;
    f.Outline(Rect(0, 0, 100, 100));
    f.Hole(Rect(20, 20, 40, 40));
    f.Hole(Rect(30, 30, 60, 60)); // overlaps the first: the first hole wins
    f.Hole({{70, 70}, {80, 70}}); // cannot be built: contains nothing, keeps no number
    ASSERT_TRUE(f.Canvas());
    // The points are looked up after GetStitchSections has run on the finished outline and holes;
    // keep this order when adding cases.
    ASSERT_TRUE(f.fill.GetStitchSections(f.canvas, f.rows));
    // The lookup answers -1 for a point in the fill area, 0 for one outside the outline and the
    // hole's number for one in a hole. Left and top edges count as inside and right and bottom
    // edges do not, so (0, 0) gives -1 but (100, 50) gives 0.
    const struct {
        PointI p;
        int expected;
    } cases[] = {{{50, 10}, -1}, {{25, 25}, 1}, {{35, 35}, 1}, {{50, 50}, 2}, {{75, 75}, -1},
                 {{100, 50}, 0}, {{50, 100}, 0}, {{0, 0}, -1}, {{-1, 50}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(f.fill.CheckPointOutsideShape(c.p), c.expected) << c.p.x << "," << c.p.y;
}

TEST(MotifFill, SectionsLieInsideAndNameTheBordersTheyCross)
{
    FillFixture f;
    f.Outline(Rect(0, 0, 200, 200));
    f.Hole(Rect(60, 60, 140, 140));
    ASSERT_TRUE(f.Canvas());
    ASSERT_TRUE(f.fill.GetStitchSections(f.canvas, f.rows));
    // Without this flag the border checks in the loop would also pass if no section ever met the
    // hole, or if there were no sections.
    bool sawHole = false;
    for (const auto& s : f.fill.sections) {
        ASSERT_GE(s->points.size(), 2u);
        EXPECT_EQ(s->points.front(), s->startPoint);
        EXPECT_EQ(s->points.back(), s->endPoint);
        // Cutting leaves the sections unconnected: -1 means that no following section has been
        // chosen yet.
        EXPECT_EQ(s->nextSection, -1);
        for (const PointI& p : s->points)
            EXPECT_EQ(f.fill.CheckPointOutsideShape(p), -1) << p.x << "," << p.y;
        // Two equal points in a row would be a stitch of length zero.
        for (std::size_t i = 1; i < s->points.size(); ++i)
            EXPECT_NE(s->points[i], s->points[i - 1]);
        EXPECT_TRUE(s->startBorder == 0 || s->startBorder == 1);
        EXPECT_TRUE(s->endBorder == 0 || s->endBorder == 1);
        sawHole = sawHole || s->startBorder == 1 || s->endBorder == 1;
        EXPECT_GE(s->rowNumber, 0);
        EXPECT_LE(s->rowNumber, int(f.rows.size()) - 1);
    }
    EXPECT_TRUE(sawHole);
}

TEST(MotifFill, SectionsOfAHandMadeCanvas)
{
    FillFixture f;
    f.Outline(Rect(0, 0, 100, 100));
    // Starts inside: the first section opens at the first point and stays open to the end.
    ASSERT_TRUE(f.fill.GetStitchSections({{10, 10}, {50, 10}, {50, 40}}, {0, 1, 3}));
    ASSERT_EQ(f.fill.sections.size(), 1u);
    const CStitchSection& s = *f.fill.sections[0];
    // The needle points stand on the last pixel before each canvas point: (49, 10) before (50, 10)
    // and (50, 39) before (50, 40). The final canvas point then closes the section.
    EXPECT_EQ(s.points, (std::vector<PointI>{{10, 10}, {49, 10}, {50, 39}, {50, 40}}));
    // Neither end lies on a border here, and both are given to the outline, number 0.
    EXPECT_EQ(s.startBorder, 0);
    EXPECT_EQ(s.endBorder, 0);
    // The section runs through the only point of row 0 into row 1, and it carries the number of
    // the row in which it ends.
    EXPECT_EQ(s.rowNumber, 1);

    // Crossing the area: entry and exit pixels; a touch of one pixel at the corner is dropped.
    ASSERT_TRUE(f.fill.GetStitchSections({{-20, 50}, {120, 50}, {120, -20}, {-1, -20}, {-1, 1}, {2, -2}}, {0, 2, 6}));
    ASSERT_EQ(f.fill.sections.size(), 1u);
    EXPECT_EQ(f.fill.sections[0]->startPoint, (PointI{0, 50}));
    EXPECT_EQ(f.fill.sections[0]->endPoint, (PointI{99, 50}));
    EXPECT_EQ(f.fill.sections[0]->rowNumber, 0);
}

TEST(MotifFill, AreaInsideItsHoleHasNoSections)
{
    FillFixture f;
    f.Outline(Rect(0, 0, 100, 100));
    // The hole covers the whole outline, so the canvas can be laid but no pixel of it lies in the
    // fill area.
    f.Hole(Rect(-10, -10, 120, 120));
    ASSERT_TRUE(f.Canvas());
    EXPECT_FALSE(f.fill.GetStitchSections(f.canvas, f.rows));
    EXPECT_TRUE(f.fill.sections.empty());
    EXPECT_FALSE(f.fill.GetStitchSections({}, f.rows));

    f.fill.CleanUp();
    EXPECT_TRUE(f.fill.outlines.empty());
    EXPECT_EQ(f.fill.CheckPointOutsideShape({50, 50}), 0); // no region remains
}

} // namespace

namespace {

// A closed pixel line through the corners (the first point not repeated at the end).
std::vector<PointI> PixelRing(const std::vector<PointI>& corners, std::vector<int>* cornerIndices = nullptr)
{
    std::vector<PointI> out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (cornerIndices)
            cornerIndices->push_back(int(out.size()));
        // The line is appended without its end pixel, which the next side adds as its own start.
        // That is why the size before the call is the index of the corner: a square with sides of
        // 100 gives 400 pixels and the corners 0, 100, 200 and 300.
        QorSoftware::Maths::LineToPointsArray(&out, corners[i], corners[(i + 1) % corners.size()]);
    }
    return out;
}

std::vector<PointI> Octagon(int cx, int cy, int r)
{
    // Half the length of the flat sides, in whole units: 96 for a radius of 240 and 18 for one of
    // 45.
    const int h = r * 2 / 5;
    return {{cx - h, cy - r}, {cx + h, cy - r}, {cx + r, cy - h}, {cx + r, cy + h},
            {cx + h, cy + r}, {cx - h, cy + r}, {cx - r, cy + h}, {cx - r, cy - h}};
}

// Feeds borders as dense pixel rings together with their corner indices, which the linking steps
// use, while FillFixture passes bare corners.
struct LinkedFill : FillFixture {
    void AddRing(const std::vector<PointI>& corners, bool outer)
    {
        std::vector<int> ci;
        const auto ring = PixelRing(corners, &ci);
        if (outer)
            fill.SetOutlinePoints(ring.data(), int(ring.size()), ci.data(), int(ci.size()));
        else
            fill.AddHolePoints(ring.data(), int(ring.size()), ci.data(), int(ci.size()));
    }
    // Every needle point and every pixel of every stitch in the area's raster.
    void ExpectPathInside() const
    {
        // The fatal assertions below only leave this method; the calling test goes on and is still
        // marked as failed.
        const auto& f = fill;
        ASSERT_FALSE(f.shapeBitmap.empty());
        auto inside = [&](PointI q) {
            const int x = q.x - f.bitmapOrigin.x, y = q.y - f.bitmapOrigin.y;
            // The range test must come first, since a negative x would otherwise index into the
            // row above. The raster is stored row by row, with bitmapOrigin as the position of its
            // first pixel.
            return x >= 0 && y >= 0 && x < f.bitmapSize.width && y < f.bitmapSize.height &&
                   f.shapeBitmap[std::size_t(y) * std::size_t(f.bitmapSize.width) + std::size_t(x)] != 0;
        };
        for (std::size_t i = 0; i < f.resultPoints.size(); ++i) {
            ASSERT_TRUE(inside(f.resultPoints[i])) << i;
            if (i == 0)
                continue;
            std::vector<PointI> px;
            QorSoftware::Maths::LineToPointsArray(&px, f.resultPoints[i - 1], f.resultPoints[i]);
            for (const PointI& q : px)
                ASSERT_TRUE(inside(q)) << "stitch " << i << " at " << q.x << "," << q.y;
        }
    }
};

TEST(MotifFillLinks, FillsOfASquareARingAndAPlateStayInside)
{
    for (int optimise : {0, 1}) {
        LinkedFill square;
        square.AddRing({{0, 0}, {400, 0}, {400, 400}, {0, 400}}, true);
        LinkedFill ring;
        ring.AddRing(Octagon(250, 250, 240), true);
        ring.AddRing(Octagon(250, 250, 110), false);
        LinkedFill plate;
        plate.AddRing({{0, 0}, {1000, 0}, {1000, 800}, {0, 800}}, true);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col)
                plate.AddRing(Octagon(120 + 190 * col, 120 + 185 * row, 45), false);
        for (LinkedFill* f : {&square, &ring, &plate}) {
            f->fill.optimiseLinks = optimise;
            f->fill.shortStitchLimit = 10;
            // Entry and exit are both taken from the outline's own pixels, so the path can reach
            // them along the border.
            f->fill.entryPoint = f->fill.outlines[0]->front();
            f->fill.exitPoint = f->fill.outlines[0]->at(f->fill.outlines[0]->size() / 2);
            ASSERT_EQ(f->fill.CreateMotifFill(), 0);
            EXPECT_EQ(f->fill.resultPoints.front(), f->fill.entryPoint);
            EXPECT_EQ(f->fill.resultPoints.back(), f->fill.exitPoint);
            f->ExpectPathInside();
        }
    }
}

TEST(MotifFillLinks, FillRunResultsForFailures)
{
    LinkedFill f;
    f.fill.resultPoints = {{1, 1}};
    // Three corners on one vertical line enclose nothing, so the run stops at the canvas with 1.
    f.AddRing({{0, 0}, {0, 100}, {0, 50}}, true);
    EXPECT_EQ(f.fill.CreateMotifFill(), 1);
    // Setting the outline again replaces the flat one. With the covering hole the canvas now
    // succeeds and the run stops later, with 2 for no sections.
    f.AddRing({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    f.AddRing({{-10, -10}, {120, -10}, {120, 120}, {-10, 120}}, false);
    EXPECT_EQ(f.fill.CreateMotifFill(), 2);
    EXPECT_EQ(f.fill.resultPoints, (std::vector<PointI>{{1, 1}}));
}

TEST(MotifFillLinks, LinkAlongABorderTakesTheShorterWayRound)
{
    CMotifFill fill;
    std::vector<int> corners;
    const auto square = PixelRing({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, &corners);
    std::vector<PointI> link;
    double cost = 0.0;
    // (11, 1) lies one pixel off the border and is still accepted as a point on it. The cost is
    // the distance along the border, here from pixel 10 to pixel 11.
    ASSERT_TRUE(fill.GetLinkAlongPolygon({10, 0}, {11, 1}, square, corners, link, cost));
    EXPECT_EQ(link, (std::vector<PointI>{{10, 0}, {11, 1}}));
    EXPECT_EQ(cost, 1.0);

    // Pixel 90 to pixel 110 is 20 forwards and 380 backwards, so a cost below 25 proves the
    // shorter way.
    ASSERT_TRUE(fill.GetLinkAlongPolygon({90, 0}, {100, 10}, square, corners, link, cost));
    EXPECT_EQ(link.front(), (PointI{90, 0}));
    EXPECT_EQ(link.back(), (PointI{100, 10}));
    EXPECT_NE(std::find(link.begin(), link.end(), PointI{100, 0}), link.end()); // the corner is stitched
    EXPECT_LT(cost, 25.0);

    // Backwards over the start of the outline.
    ASSERT_TRUE(fill.GetLinkAlongPolygon({10, 0}, {0, 90}, square, corners, link, cost));
    EXPECT_NE(std::find(link.begin(), link.end(), PointI{0, 0}), link.end());
    EXPECT_LT(cost, 110.0);
    for (const PointI& p : link)
        EXPECT_TRUE(p.x == 0 || p.x == 100 || p.y == 0 || p.y == 100) << p.x << "," << p.y;

    EXPECT_FALSE(fill.GetLinkAlongPolygon({50, 50}, {10, 0}, square, corners, link, cost)); // off the border
    EXPECT_FALSE(fill.GetLinkAlongPolygon({0, 0}, {50, 0}, {{0, 0}}, corners, link, cost));
}

TEST(MotifFillLinks, StepBackAtACornerWrapsForASmallHole)
{
    // A tiny closed hole walked backwards: the step back from a corner near index 0 must wrap.
    CMotifFill fill;
    fill.stitchLength = 10;
    fill.shortStitchLimit = 10;
    fill.shapeBitmap.assign(100, 0); // every stitch "leaves the area"
    fill.bitmapSize = {10, 10};
    std::vector<int> corners{0, 1, 2, 3};
    // The first point is repeated at index 4 here, unlike in the rings made by PixelRing.
    const std::vector<PointI> hole{{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}};
    std::vector<PointI> link{{0, 0}, {20, 20}};
    // Walking from index 1 to index 3 in direction -1 passes index 0, where one step further back
    // must continue at the end of the hole.
    fill.AddLinkStitchesAlongShape(hole, corners, 1, 3, link, -1);
    // An index that did not wrap would read outside the hole and bring in a point that is not one
    // of its corners.
    for (const PointI& p : link)
        EXPECT_TRUE(std::find(hole.begin(), hole.end(), p) != hole.end() || (p == PointI{20, 20}));
}

TEST(MotifFillLinks, MergingKeepsPairsOnDifferentBordersApart)
{
    auto section = [](int x0, int x1, int row, double cost) {
        auto s = std::make_unique<CStitchSection>();
        s->points = {{x0, 0}, {x1, 0}};
        s->startPoint = s->points.front();
        s->endPoint = s->points.back();
        s->rowNumber = row;
        // The cost of the link from this section to the one after it in the list; a negative value
        // means there is no such link.
        s->linkCost = cost;
        return s;
    };
    CMotifFill fill;
    CMotifFill::Sections list;
    list.push_back(section(0, 50, 1, -1.0)); // overlaps the next in x but meets another border
    list.push_back(section(40, 90, 1, 60.0));
    list.push_back(section(100, 150, 1, 30.0)); // short link in the same row: merged
    list.push_back(section(160, 200, 2, 30.0)); // another row
    list[1]->link = {{90, 0}, {100, 0}};
    fill.SimplifyStitchSections(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->endPoint, (PointI{50, 0}));
    // The merged section takes its own points, the link and the points of its neighbour, with the
    // shared points (90, 0) and (100, 0) kept once.
    EXPECT_EQ(list[1]->points, (std::vector<PointI>{{40, 0}, {90, 0}, {100, 0}, {150, 0}}));
    // The cost now comes from the absorbed section, whose onward link has become the link of the
    // merged one.
    EXPECT_EQ(list[1]->linkCost, 30.0);
    EXPECT_EQ(list[2]->rowNumber, 2);
}

TEST(MotifFillLinks, RouteSearchTakesACheaperOrderAndSkipsHugeSectionLists)
{
    // Sections along the outer border, listed out of order: 0 at vertex 0, 2 at 10, 1 at 20.
    CMotifFill fill;
    // One vertex per unit of x, so a position on the border can be read off directly as x.
    std::vector<PointI> outline;
    for (int i = 0; i < 100; ++i)
        outline.push_back({i, 0});
    fill.SetOutlinePoints(outline.data(), int(outline.size()), nullptr, 0);
    auto section = [](int a, int b) {
        auto s = std::make_unique<CStitchSection>();
        s->startPoint = {a, 0};
        s->endPoint = {b, 0};
        s->points = {s->startPoint, s->endPoint};
        return s;
    };
    CMotifFill::Sections list;
    list.push_back(section(0, 5));
    list.push_back(section(40, 45));
    list.push_back(section(10, 15));
    std::vector<int> order;
    double ratio = -1.0;
    ASSERT_TRUE(fill.SectionLinkOptimization(fill.outlines, list, order, ratio));
    // The order lists section ends: 2k is the start of section k and 2k + 1 its end, so this is
    // section 0, then 2, then 1. Its jumps are 5 to 10 and 15 to 40, together 30, where the list
    // order needs 35 + 35 = 70.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 4, 5, 2, 3}));
    EXPECT_GT(ratio, 0.0);
    EXPECT_LT(ratio, 1.0);

    CMotifFill::Sections many;
    // The bound is inclusive, which makes one section more than the limit. The remainder keeps the
    // positions within the 100 vertices.
    for (int i = 0; i <= CMotifFill::kMaxRouteSections; ++i)
        many.push_back(section(i % 90, i % 90 + 1));
    order.clear();
    EXPECT_FALSE(fill.SectionLinkOptimization(fill.outlines, many, order, ratio));
    EXPECT_TRUE(order.empty());
}

} // namespace
