// Overlap removal: the thin-overlap test on masks, and the passes that cut each design
// with the later designs that lie over it, on sub-designs and legacy stitch lists.
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitches.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"
#include "StitchAlgorithms/tests/StitchAlgorithmsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace QorSoftware;
using namespace StitchAlgorithmsTest;
using CommonTypes::RectI;
using CommonTypes::SizeI;

namespace {

using Qh4Worker = StitchAlgorithmsQh4::CRemoveOverlapStitches;

// Builds a row-major mask of w * h ints by calling set once per pixel. Pixel (x, y) is at y * w +
// x, so (0, 15) in a mask 100 wide is index 1500. The cells are ints, not bools, because the thin
// test writes a third value, 2, into them.
std::vector<int> Mask(int w, int h, const std::function<bool(int, int)>& set)
{
    std::vector<int> m(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m[size_t(y) * size_t(w) + size_t(x)] = set(x, y) ? 1 : 0;
    return m;
}

// Rows 0.3 mm apart with stitches every 2 mm over the rectangle.
std::vector<PointI> FillRows(int x0, int y0, int x1, int y1)
{
    // One unit is 0.1 mm. Odd rows run backwards, so the path zigzags without long returns.
    // FillRows(0, 0, 400, 400) gives 134 rows of 21 stitches. If the width is not a multiple of 20
    // the ends are staggered: from 250 to 600, even rows stop at 590 and odd rows run from 600
    // down to 260.
    std::vector<PointI> v;
    int r = 0;
    for (int y = y0; y <= y1; y += 3, ++r)
        for (int x = x0; x <= x1; x += 20)
            v.push_back({r % 2 == 0 ? x : x1 - (x - x0), y});
    return v;
}

// Running-stitch squares about (cx, cy), from half-side inner to outer, 0.2 mm apart:
// a solid ring around an empty square.
std::vector<PointI> Ring(int cx, int cy, int inner, int outer)
{
    std::vector<PointI> v;
    // Each square repeats its first corner to close itself, and the next starts one small diagonal
    // step further out. Ring(200, 200, 100, 200) makes 51 squares, covering 0 to 400 except for
    // the hole from 100 to 300.
    for (int r = inner; r <= outer; r += 2)
        for (const PointI c : {PointI{-1, -1}, PointI{1, -1}, PointI{1, 1}, PointI{-1, 1}, PointI{-1, -1}})
            v.push_back({cx + c.x * r, cy + c.y * r});
    return v;
}

// Points must not be empty, since the opening colour change is placed on the first one. That point
// is then added again as a normal stitch.
CEmbSubDesign Sub(const std::vector<PointI>& points)
{
    CEmbSubDesign d = SubDesign({{'c', points.front().x, points.front().y}});
    for (const PointI& p : points)
        d.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    return d;
}

// Legacy counterpart of Sub. The command of each stitch stays at its default, which Points must
// see as 0 for the stitch to be counted.
CSimpleDesign Old(const std::vector<PointI>& points)
{
    CSimpleDesign d = Legacy({{'c', points.front().x, points.front().y}});
    for (const PointI& p : points) {
        CAbsStitch s;
        s.position = p;
        d.AddStitch(s);
    }
    return d;
}

// All four edges are inclusive. The tests pass rectangles set in from the cut edge, because
// stitches may remain close to the cut line.
size_t CountIn(const std::vector<PointI>& pts, const RectI& r)
{
    return size_t(std::count_if(pts.begin(), pts.end(), [&](const PointI& p) {
        return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
    }));
}

// Leaves out the colour change added by Sub, so the first point is not counted twice.
std::vector<PointI> Points(const CEmbSubDesign& d)
{
    std::vector<PointI> v;
    for (const auto& s : d.stitches)
        if (s.stitchType == EmbStitchType::Stitch)
            v.push_back(s.pt);
    return v;
}

std::vector<PointI> Points(const CSimpleDesign& d)
{
    std::vector<PointI> v;
    for (const auto& s : d.GetStitches())
        if (s.command == 0)
            v.push_back(s.position);
    return v;
}

// Designs are listed from bottom to top and edited in place, so a test that needs the earlier
// state must copy or count it first. A true result does not mean that stitches were removed:
// touching designs also give true.
bool RunQh4(std::vector<CEmbSubDesign*> designs, bool skipThin = true, bool firstCoversLast = false,
            ISubThreadProgress* progress = nullptr)
{
    std::vector<Qh4::IEmbSubDesign*> v(designs.begin(), designs.end());
    return StitchAlgorithmsQh4::RemoveOverlapStitches(v, skipThin, firstCoversLast, 5, progress);
}

bool RunLegacy(std::vector<CSimpleDesign*> designs, bool skipThin = true, bool firstCoversLast = false)
{
    std::vector<IDesign*> v(designs.begin(), designs.end());
    return StitchAlgorithms::RemoveOverlapStitches(v, skipThin, firstCoversLast, 0, nullptr);
}

// Records each progress value in order and answers stop requests from a flag the test sets. The
// inherited m_state is expected to be 2 after a finished run and 1 after a stopped one.
struct Receiver : ISubThreadProgress {
    std::vector<int> seen;
    bool stop = false;
    void SetProgress(int p) override { seen.push_back(p); }
    bool IsStopRequested() override { return stop; }
};

} // namespace

TEST(OverlapThinTest, StripsAreThinBlocksAreNot)
{
    struct Case {
        const char* name;
        int w, h;
        std::function<bool(int, int)> set;
        bool thin;
    };
    // The strips are 10 pixels thick and the diagonal band is 9 pixels wide in each row. An empty
    // mask counts as thin.
    const Case cases[] = {
        {"empty", 40, 40, [](int, int) { return false; }, true},
        {"horizontal strip", 300, 30, [](int, int y) { return y >= 10 && y < 20; }, true},
        {"vertical strip", 30, 300, [](int x, int) { return x >= 5 && x < 15; }, true},
        {"diagonal band", 120, 120, [](int x, int y) { return std::abs(x - y) < 5; }, true},
        {"filled 81 x 83", 81, 83, [](int, int) { return true; }, false},
        {"filled 81 x 82", 81, 82, [](int, int) { return true; }, false},
        {"filled 40 x 40", 40, 40, [](int, int) { return true; }, false},
    };
    for (const Case& c : cases) {
        auto m = Mask(c.w, c.h, c.set);
        EXPECT_EQ(Qh4Worker::FastTestThinImage(m, SizeI{c.w, c.h}, 15.0, 80.0), c.thin) << c.name;
        StitchAlgorithms::CRemoveOverlapStitches legacy;
        // The first call marks pixels in m, so the legacy version needs a fresh mask to be tested
        // on the same input.
        auto again = Mask(c.w, c.h, c.set);
        EXPECT_EQ(legacy.FastTestThinImage(again, SizeI{c.w, c.h}, 15.0, 80.0), c.thin) << c.name;
    }
    // Pixels of thin runs are marked.
    auto strip = Mask(100, 20, [](int, int y) { return y < 10; });
    // Only the marks matter here. Index 0 lies in the filled upper half and becomes 2; index 1500
    // is in row 15, which is empty, and must stay 0.
    Qh4Worker::FastTestThinImage(strip, SizeI{100, 20}, 15.0, 80.0);
    EXPECT_EQ(strip[0], 2);
    EXPECT_EQ(strip[size_t(15 * 100)], 0);
}

TEST(OverlapThinTest, MasksIntersect)
{
    // Starts empty, so the call has to size the result itself.
    std::vector<int> out;
    Qh4Worker::IntersectTwoMasks(SizeI{2, 2}, {1, 1, 0, 1}, {1, 0, 1, 1}, out);
    EXPECT_EQ(out, (std::vector<int>{1, 0, 0, 1}));
}

TEST(OverlapRemoval, StackedSquaresLeaveTheLowerOneOutsideTheUpper)
{
    CEmbSubDesign lower = Sub(FillRows(0, 0, 400, 400));
    CEmbSubDesign upper = Sub(FillRows(200, 200, 600, 600));
    // Nothing lies over the upper design, so it must come out identical to this copy.
    const CEmbSubDesign upperBefore = upper;
    // The notes show that cutting the stitches does not lose the design's texts.
    lower.SetDesignText(Qh4::EmbTextType::Notes, std::string("kept notes"));
    ASSERT_TRUE(RunQh4({&lower, &upper}));
    const auto pts = Points(lower);
    EXPECT_EQ(CountIn(pts, RectI{215, 215, 400, 400}), 0u);
    // This strip held 1340 stitches before the cut. The loose bound only proves that the uncovered
    // part survives.
    EXPECT_GT(CountIn(pts, RectI{0, 0, 180, 400}), 100u);
    EXPECT_EQ(Points(upper), Points(upperBefore));
    EXPECT_EQ(lower.GetDesignText(Qh4::EmbTextType::Notes, {}), "kept notes");

    CSimpleDesign oldLower = Old(FillRows(0, 0, 400, 400));
    CSimpleDesign oldUpper = Old(FillRows(200, 200, 600, 600));
    ASSERT_TRUE(RunLegacy({&oldLower, &oldUpper}));
    const auto old = Points(oldLower);
    EXPECT_EQ(CountIn(old, RectI{210, 210, 400, 400}), 0u);
    EXPECT_GT(CountIn(old, RectI{0, 0, 180, 400}), 100u);
}

TEST(OverlapRemoval, IdenticalSquaresKeepOnlyTheEdgeOfTheLowerOne)
{
    CEmbSubDesign a = Sub(FillRows(0, 0, 300, 300));
    CEmbSubDesign b = a;
    ASSERT_TRUE(RunQh4({&a, &b}));
    // The 20 unit margin allows for the edge stitches that may remain; everything further in must
    // go.
    EXPECT_EQ(CountIn(Points(a), RectI{20, 20, 280, 280}), 0u);
    EXPECT_EQ(Points(b).size(), Points(Sub(FillRows(0, 0, 300, 300))).size());
}

// A cover whose cut removes nothing (a stitch too short to leave cut lines) must not
// end the covered design's pass: the later cover still cuts it.
TEST(OverlapRemoval, ACoverThatCutsNothingLeavesTheDesignToLaterCovers)
{
    CEmbSubDesign a = Sub(FillRows(0, 0, 400, 400));
    CEmbSubDesign tiny = Sub({{200, 200}, {203, 202}});
    CEmbSubDesign c = Sub(FillRows(250, 0, 600, 400));
    ASSERT_TRUE(RunQh4({&a, &tiny, &c}, false));
    // The tiny cover ends at x = 203, outside this rectangle, so only the third design can have
    // emptied it.
    EXPECT_EQ(CountIn(Points(a), RectI{270, 20, 400, 380}), 0u);

    CSimpleDesign oa = Old(FillRows(0, 0, 400, 400));
    CSimpleDesign ot = Old({{200, 200}, {203, 202}});
    CSimpleDesign oc = Old(FillRows(250, 0, 600, 400));
    ASSERT_TRUE(RunLegacy({&oa, &ot, &oc}, false));
    EXPECT_EQ(CountIn(Points(oa), RectI{270, 20, 400, 380}), 0u);
}

TEST(OverlapRemoval, ThreeDesignsAreCutByEveryLaterOne)
{
    // The second design covers the right half of the first and the third covers the lower half, so
    // only the upper left quarter of the first remains. The third is on top and keeps every
    // stitch.
    CEmbSubDesign a = Sub(FillRows(0, 0, 400, 400));
    CEmbSubDesign b = Sub(FillRows(200, 0, 600, 400));
    CEmbSubDesign c = Sub(FillRows(0, 200, 600, 600));
    const size_t cBefore = Points(c).size();
    ASSERT_TRUE(RunQh4({&a, &b, &c}));
    EXPECT_EQ(CountIn(Points(a), RectI{220, 20, 380, 180}), 0u); // under b
    EXPECT_EQ(CountIn(Points(a), RectI{20, 220, 180, 380}), 0u); // under c
    EXPECT_GT(CountIn(Points(a), RectI{0, 0, 180, 180}), 50u);
    EXPECT_EQ(CountIn(Points(b), RectI{220, 220, 580, 380}), 0u);
    EXPECT_EQ(Points(c).size(), cBefore);
}

TEST(OverlapRemoval, FirstCoversLastCutsTheLastOnceBeforeThePasses)
{
    CEmbSubDesign first = Sub(FillRows(0, 0, 300, 300));
    // Lies far from the other two, so it neither cuts nor is cut.
    CEmbSubDesign middle = Sub(FillRows(1000, 1000, 1100, 1100));
    CEmbSubDesign last = Sub(FillRows(150, 0, 450, 300));
    const size_t firstBefore = Points(first).size();
    ASSERT_TRUE(RunQh4({&first, &middle, &last}, true, true));
    EXPECT_EQ(CountIn(Points(last), RectI{170, 20, 280, 280}), 0u);
    // In list order the last design would cut the first between x = 150 and 300. The first stays
    // whole because the last has already lost that area when the passes start.
    EXPECT_EQ(Points(first).size(), firstBefore);
}

TEST(OverlapRemoval, StitchesInsideAHoleOfTheCoverStay)
{
    CEmbSubDesign a = Sub(FillRows(0, 0, 400, 400));
    CEmbSubDesign ring = Sub(Ring(200, 200, 100, 200));
    ASSERT_TRUE(RunQh4({&a, &ring}));
    const auto pts = Points(a);
    // The hole runs from 100 to 300, and this rectangle inside it held 329 stitches before the
    // cut.
    EXPECT_GT(CountIn(pts, RectI{130, 130, 270, 270}), 50u);  // in the hole
    EXPECT_EQ(CountIn(pts, RectI{20, 20, 80, 380}), 0u);       // under the ring
}

// An outline the cut refuses (its line is too long) leaves the design as it was; the
// stitches inside its hole must then not be added a second time.
TEST(OverlapRemoval, ARefusedOutlineCutAddsNoHoleStitches)
{
    const int far = 1200000;
    const std::vector<PointI> points{{-far, -far}, {far, -far}, {far, far}, {-far, far},
                                     {100, 100},   {300, 100},  {300, 300}, {100, 300}};
    // The sizes split the points into two polygons of four: the huge outer square, named by index
    // 0 in outlines, and the hole from 100 to 300. All 376 fill stitches lie inside the hole, so
    // adding them again would show in the count.
    const std::vector<int> sizes{4, 4}, outlines{0};
    Qh4Worker worker;
    std::unique_ptr<Qh4::IEmbSubDesign> a = std::make_unique<CEmbSubDesign>(Sub(FillRows(130, 130, 270, 270)));
    const size_t before = a->GetStitchCount();
    EXPECT_FALSE(worker.RemoveStitchesInShape(points, sizes, outlines, a, nullptr));
    EXPECT_EQ(a->GetStitchCount(), before);

    StitchAlgorithms::CRemoveOverlapStitches legacy;
    CSimpleDesign old = Old(FillRows(130, 130, 270, 270));
    const unsigned long oldBefore = old.GetStitchCount();
    EXPECT_FALSE(legacy.RemoveStitchesInShape(points, sizes, outlines, old, nullptr));
    EXPECT_EQ(old.GetStitchCount(), oldBefore);
}

// Cut lines come from the tracer open; the cut takes only closed ones.
TEST(OverlapRemoval, OpenCutLinesAreClosedForTheCut)
{
    // The first corner is not repeated at the end, so the line is open.
    const std::vector<PointI> points{{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    Qh4Worker worker;
    std::unique_ptr<Qh4::IEmbSubDesign> a = std::make_unique<CEmbSubDesign>(Sub(FillRows(0, 0, 400, 400)));
    EXPECT_TRUE(worker.RemoveStitchesInShape(points, {4}, {0}, a, nullptr));
    // Read through the owning pointer after the call, because the call was given that pointer and
    // not just the design.
    EXPECT_EQ(CountIn(Points(*static_cast<CEmbSubDesign*>(a.get())), RectI{110, 110, 290, 290}), 0u);
}

TEST(OverlapRemoval, NothingToDoAppliqueAndStops)
{
    CEmbSubDesign a = Sub(FillRows(0, 0, 200, 200));
    Receiver r;
    // A single design has nothing above it: the result is false, yet the run reports 100 and
    // counts as finished.
    EXPECT_FALSE(RunQh4({&a}, true, false, &r));
    EXPECT_EQ(r.seen, (std::vector<int>{100}));
    EXPECT_EQ(r.m_state, 2);

    CEmbSubDesign b = Sub(FillRows(0, 0, 200, 200));
    CEmbSubDesign withApplique = b;
    // One appliqué stitch in either design is tested here on the upper one: the run is refused
    // before any progress is reported, and the lower design stays uncut.
    withApplique.AddStitch(CEmbStitch({50, 50}, EmbStitchType::Applique, true, true));
    const size_t before = b.stitches.size();
    Receiver none;
    EXPECT_FALSE(RunQh4({&b, &withApplique}, true, false, &none));
    EXPECT_TRUE(none.seen.empty());
    EXPECT_EQ(b.stitches.size(), before);

    CEmbSubDesign c = Sub(FillRows(0, 0, 200, 200)), d = c;
    Receiver stop;
    // Set before the run, so the first check already sees the request.
    stop.stop = true;
    EXPECT_FALSE(RunQh4({&c, &d}, true, false, &stop));
    EXPECT_EQ(stop.m_state, 1);
    // The two began as equal copies, so any cut in the lower one would make the sizes differ.
    EXPECT_EQ(c.stitches.size(), d.stitches.size());
}

TEST(OverlapRemoval, ProgressRunsFromNoughtToAHundred)
{
    CEmbSubDesign a = Sub(FillRows(0, 0, 200, 200)), b = Sub(FillRows(100, 0, 300, 200)),
                  c = Sub(FillRows(0, 100, 300, 300));
    Receiver r;
    ASSERT_TRUE(RunQh4({&a, &b, &c}, true, false, &r));
    ASSERT_FALSE(r.seen.empty());
    EXPECT_EQ(r.seen.front(), 0);
    EXPECT_EQ(r.seen.back(), 100);
    // Repeated values are allowed, but progress must never go back from one pass to the next.
    EXPECT_TRUE(std::is_sorted(r.seen.begin(), r.seen.end()));
    EXPECT_EQ(r.m_state, 2);
}

TEST(OverlapRemoval, TouchingRectanglesAreLeftAlone)
{
    // The two share only the line x = 200, where both have stitches. A shared edge is not an
    // overlap, so none of them may go.
    CEmbSubDesign a = Sub(FillRows(0, 0, 200, 200)), b = Sub(FillRows(200, 0, 400, 200));
    const size_t before = a.stitches.size();
    ASSERT_TRUE(RunQh4({&a, &b}, false));
    EXPECT_EQ(a.stitches.size(), before);
    CSimpleDesign oa = Old(FillRows(0, 0, 200, 200)), ob = Old(FillRows(200, 0, 400, 200));
    const unsigned long oldBefore = oa.GetStitchCount();
    ASSERT_TRUE(RunLegacy({&oa, &ob}));
    EXPECT_EQ(oa.GetStitchCount(), oldBefore);
}
