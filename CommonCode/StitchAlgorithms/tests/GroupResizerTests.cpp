// Group resizer: the spline curve of the runs, the driver with its command stitches, the
// sections laid again with their needle points, on sub-designs and legacy stitch lists.
#include "StitchAlgorithms/Resize/GroupResizer.h"
#include "StitchAlgorithms/Resize/GroupResizer_CardinalSpline.h"
#include "StitchAlgorithms/Resize/GroupResizer_Impl.h"
#include "StitchAlgorithms/Resize/GroupResizer_ImplQh4.h"
#include "StitchAlgorithms/tests/StitchAlgorithmsTestSupport.h"

#include "Qh4/Emb/AppliqueData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace QorSoftware;
using namespace StitchAlgorithmsTest;
using QorSoftware::StitchAlgorithms::ResizeDesign;

namespace {

// Asks for the size with a null buffer first, then draws into a buffer of that size. Both calls
// must return the same count, or the second could write past the end.
std::vector<PointI> Curve(const std::vector<PointI>& points)
{
    CGroupResizer_CardinalSpline c;
    // Only a pointer is handed over, so the points must outlive the curve object.
    c.m_points = points.data();
    c.m_pointCount = int(points.size());
    const int n = c.DrawCurveToBuffer(nullptr);
    std::vector<PointI> out(size_t(std::max(n, 0)));
    EXPECT_EQ(c.DrawCurveToBuffer(out.data()), n);
    return out;
}

// Keeps the sewing order and ignores selection and visibility, so hidden stitches are returned
// too.
std::vector<PointI> Positions(const CEmbSubDesign& d, EmbStitchType type = EmbStitchType::Stitch)
{
    std::vector<PointI> v;
    for (const auto& s : d.stitches)
        if (s.stitchType == type)
            v.push_back(s.pt);
    return v;
}

// Legacy stitches carry a number instead of a type: 0 is a plain stitch, and in the tests below 1
// is a jump and 2 a colour change.
std::vector<PointI> Positions(const CSimpleDesign& d)
{
    std::vector<PointI> v;
    for (const auto& s : d.GetStitches())
        if (s.command == 0)
            v.push_back(s.position);
    return v;
}

// The editors' settings.
void Resize(CEmbSubDesign& d, double sx, double sy, PointI centre = {0, 0}, int runLength = 20,
            bool keepSelection = false)
{
    // Tests that want to see their own needle points again pass a run length of 10000; with the
    // default of 20, runs are laid again at that spacing. The design is changed in place.
    ResizeDesign(d, sx, sy, centre, 5, runLength, 150, 50, 0, keepSelection);
}

// The legacy overload takes the same settings but has no choice about keeping the selection.
void Resize(CSimpleDesign& d, double sx, double sy, PointI centre = {0, 0}, int runLength = 20)
{
    ResizeDesign(d, sx, sy, centre, 5, runLength, 150, 50, 0);
}

} // namespace

TEST(GroupResizerCurve, ControlPointsAndUnitSteps)
{
    const std::vector<PointI> three{{0, 0}, {30, 0}, {30, 30}};
    CGroupResizer_CardinalSpline c;
    c.m_points = three.data();
    c.m_pointCount = 3;
    PointI bezier[7];
    // A run of n points needs 3n - 2 entries: 7 for three points and 4 for two. Indices 0, 3 and 6
    // are the run's own points, with two controls between neighbours.
    ASSERT_EQ(c.GetCardinalSplinePoints(bezier), 7);
    // The controls beside the corner, (25, -5) and (35, 5), lie opposite each other around (30,
    // 0). Their line is parallel to the one from the first point to the last, so the curve passes
    // the corner without a kink.
    const PointI expected[7] = {{0, 0}, {5, 0}, {25, -5}, {30, 0}, {35, 5}, {30, 25}, {30, 30}};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(bezier[k], expected[k]) << k;
    const auto curve = Curve(three);
    ASSERT_EQ(curve.size(), 61u);
    EXPECT_EQ(curve.front(), (PointI{0, 0}));
    EXPECT_EQ(curve.back(), (PointI{30, 30}));
    // Neighbours may differ by at most one unit on each axis, so later steps can walk the curve
    // without meeting gaps.
    for (size_t k = 1; k < curve.size(); ++k)
        EXPECT_LE(std::max(std::abs(curve[k].x - curve[k - 1].x), std::abs(curve[k].y - curve[k - 1].y)), 1);

    // 10 x 0.2 truncates to 1: the controls of a straight pair sit one unit in.
    const std::vector<PointI> two{{0, 0}, {10, 0}};
    // The object is used again, so pointer and count must be changed together.
    c.m_points = two.data();
    c.m_pointCount = 2;
    PointI pair[4];
    ASSERT_EQ(c.GetCardinalSplinePoints(pair), 4);
    EXPECT_EQ(pair[1], (PointI{1, 0}));
    EXPECT_EQ(pair[2], (PointI{9, 0}));
    const auto straight = Curve(two);
    // Both ends are included: 10 units give 11 points.
    ASSERT_EQ(straight.size(), 11u);
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(straight[size_t(k)], (PointI{k, 0}));
}

TEST(GroupResizerCurve, DegenerateRuns)
{
    const std::vector<PointI> one{{5, 5}};
    CGroupResizer_CardinalSpline c;
    c.m_points = one.data();
    c.m_pointCount = 1;
    // One point has no neighbour to aim at, so there are no controls and nothing is written to the
    // null buffer. The curve is still that one point.
    EXPECT_EQ(c.GetCardinalSplinePoints(nullptr), 0);
    EXPECT_EQ(c.DrawCurveToBuffer(nullptr), 1);
    // Points drawn on the same spot are merged, so three equal points end as one and not three.
    const auto same = Curve({{0, 0}, {0, 0}, {0, 0}});
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0], (PointI{0, 0}));
}

// Calls the run step directly. The settings come from InitResize, and the output goes to whatever
// list m_stitchList points at, which the test owns and must keep alive.
TEST(GroupResizerRuns, RunsAreResampledAtTheRunLength)
{
    CGroupResizer_ImplQh4 r;
    CGroupResizer_ImplQh4::CGroupResizerStitchListQh4 list;
    r.InitResize(1, 1, {0, 0}, 5, 20, 150, 50, 0);
    r.m_stitchList = &list;
    std::vector<PointI> run{{0, 0}, {100, 0}};
    // The last argument is the number of repeats found in the original run. With 0 the line is
    // laid once: 100 units at 20 each give five steps and six stitches.
    r.AddBlockOfStitches(run.data(), 2, 0);
    std::vector<PointI> got;
    for (const auto& s : list)
        got.push_back(s.pt);
    EXPECT_EQ(got, (std::vector<PointI>{{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}, {100, 0}}));

    // Sewn back and forth before: laid as a triple stitch.
    list.clear();
    // Two repeats select the triple form: two steps forward, one back, and so on. In the expected
    // list the piece from 0 to 20 is sewn once and each later piece three times, for example 20 to
    // 40, back to 20 and to 40 again.
    r.AddBlockOfStitches(run.data(), 2, 2);
    got.clear();
    for (const auto& s : list)
        got.push_back(s.pt.x == 0 && s.pt.y == 0 ? PointI{0, 0} : s.pt);
    std::vector<PointI> triple;
    for (int x : {0, 20, 40, 20, 40, 60, 40, 60, 80, 60, 80, 100, 80, 100})
        triple.push_back({x, 0});
    EXPECT_EQ(got, triple);
}

// Six stitches swing between x = 0 and x = 50. The first two become control points; the other four
// only retrace them and are reported as two repeats, the number that selects the triple stitch in
// the test above.
TEST(GroupResizerRuns, BackAndForthRepeatsAreCounted)
{
    CGroupResizer_ImplQh4 r;
    r.InitResize(1, 1, {0, 0}, 5, 20, 150, 50, 0);
    std::vector<t_stitchQh4> s;
    for (int k = 0; k < 6; ++k)
        s.push_back(t_stitchQh4{k % 2 ? 50 : 0, 0, 0, 1});
    // Set only after the vector is complete, as growing it could move the data and leave the
    // pointer dangling.
    r.m_stitches = s.data();
    // Has room for every stitch to become a control point, the most that one call per stitch could
    // add.
    std::vector<PointI> run(6);
    int n = 0, repeats = 0;
    for (int k = 0; k < 6; ++k)
        repeats += r.AddControlPoint(k, run.data(), n) ? 1 : 0;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(repeats, 2);
}

TEST(GroupResizerDriver, ScaleOnlyKeepsPointsAndPlacesCommands)
{
    CEmbSubDesign d = SubDesign({{'c', 0, 0}, {'s', 0, 0}, {'s', 10, 0}, {'s', 10, 0}, {'s', 20, 5},
                                 {'t', 99, 99}, {'s', 30, 5}, {'s', 40, 0}});
    Resize(d, 1, 1, {0, 0}, 10000);
    // The first stitch lies under the colour change and merges into it.
    EXPECT_EQ(Positions(d), (std::vector<PointI>{{10, 0}, {20, 5}, {30, 5}, {40, 0}}));
    // Eight entries go in and two are merged: the stitch under the colour change and the repeated
    // (10, 0). That leaves the colour change, the trim and four stitches.
    EXPECT_EQ(d.stitches.size(), 6u);
    // The trim takes the needle position reached before it.
    EXPECT_EQ(Positions(d, EmbStitchType::Trim), (std::vector<PointI>{{20, 5}}));
    // Without keepSelection everything comes back selected, and no short stitch here may turn
    // hidden.
    for (const auto& s : d.stitches) {
        EXPECT_TRUE(s.selected);
        EXPECT_TRUE(s.visible);
    }
}

TEST(GroupResizerDriver, SelectedCommandsMoveAndPositionsTruncate)
{
    CEmbSubDesign d = SubDesign({{'c', 100, 50}, {'s', 100, 50}, {'s', -3, 0}, {'s', 7, 9}});
    // Copied before the first call because Resize overwrites its argument.
    CEmbSubDesign kept = d;
    Resize(d, 2, 2, {0, 0}, 10000);
    // The command is scaled about the centre like a stitch: (100, 50) doubled from (0, 0) is (200,
    // 100).
    EXPECT_EQ(Positions(d, EmbStitchType::ColourChange), (std::vector<PointI>{{200, 100}}));

    kept.stitches[0].selected = false;
    // With keepSelection set, an unselected command stays where it is although its neighbours are
    // scaled.
    Resize(kept, 2, 2, {0, 0}, 10000, true);
    EXPECT_EQ(Positions(kept, EmbStitchType::ColourChange), (std::vector<PointI>{{100, 50}}));

    CEmbSubDesign half = SubDesign({{'c', 0, 0}, {'s', 0, 0}, {'s', -3, 0}, {'s', 3, 1}});
    Resize(half, 0.5, 0.5, {0, 0}, 10000);
    // Halving gives -1.5 and 1.5, and cutting toward zero makes them -1 and 1. Rounding down would
    // give -2 instead. The y of 1 becomes 0.5 and then 0.
    EXPECT_EQ(Positions(half), (std::vector<PointI>{{-1, 0}, {1, 0}}));
}

TEST(GroupResizerDriver, LongAndHiddenStitchesSplitTheRun)
{
    // The step from 40 to 300 is 260 long, against 20 for the others. It must divide the stitches
    // into two runs instead of being filled with new ones.
    CEmbSubDesign d = SubDesign({{'c', 0, 0}, {'s', 0, 0}, {'s', 20, 0}, {'s', 40, 0}, {'s', 300, 0},
                                 {'s', 320, 0}, {'s', 340, 0}});
    Resize(d, 1, 1);
    bool hiddenAt300 = false;
    // The flag stays false if no stitch lands on (300, 0), so a lost end point fails the test just
    // as a visible one does.
    for (const auto& s : d.stitches)
        if (s.pt == PointI{300, 0})
            hiddenAt300 = !s.visible;
    EXPECT_TRUE(hiddenAt300);
    // Laying one run across the gap at the run length of 20 would put stitches at 60, 80 and so
    // on, which this would catch.
    for (const auto& s : d.stitches)
        if (s.stitchType == EmbStitchType::Stitch && s.pt.x > 40 && s.pt.x < 300)
            ADD_FAILURE() << "a stitch on the long jump at " << s.pt.x;
}

TEST(GroupResizerDriver, MeetingColourChangesKeepTheLaterThread)
{
    CEmbSubDesign d =
        SubDesign({{'c', 0, 0}, {'c', 0, 0}, {'s', 0, 0}, {'s', 10, 0}}, {Thread("first"), Thread("second")});
    Resize(d, 1, 1, {0, 0}, 10000);
    // One of the two changes at (0, 0) is dropped, and its thread must go with it. Otherwise the
    // threads would no longer line up with the colour changes.
    ASSERT_EQ(d.threads.size(), 1u);
    EXPECT_EQ(d.threads[0].serialNumber, "second");
    EXPECT_EQ(Positions(d, EmbStitchType::ColourChange).size(), 1u);
}

TEST(GroupResizerDriver, AppliqueDataIsScaledWithItsStitch)
{
    // The scales differ per axis, 1.5 and 0.5, so a value scaled on the wrong axis shows up.
    CEmbSubDesign d = SubDesign({{'c', 0, 0}, {'s', 0, 0}, {'s', 10, 10}});
    CEmbStitch a({40, 40}, EmbStitchType::Applique, true, true);
    auto data = std::make_unique<Qh4::AppliqueData>();
    data->position = {40, 40};
    data->renderingSize = {100, 60};
    data->shapes = {{{{40, 40}, true}, {{80, 40}, false}}};
    a.stitchData = std::move(data);
    // The stitch owns its data through a unique pointer, so it is moved into the list and can't be
    // copied from here afterwards.
    d.stitches.push_back(std::move(a));
    d.AddStitch(CEmbStitch({50, 50}, EmbStitchType::Stitch, true, true));
    Resize(d, 1.5, 0.5, {0, 0}, 10000);
    // Points into the design's own list and holds only while that list isn't changed.
    const CEmbStitch* found = nullptr;
    for (const auto& s : d.stitches)
        if (s.stitchType == EmbStitchType::Applique)
            found = &s;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->pt, (PointI{60, 20}));
    const auto* ad = dynamic_cast<const Qh4::AppliqueData*>(found->GetEmbStitchData());
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->position, (CommonTypes::PointF{60, 20}));
    // A size has no position, so it is only multiplied: 100 by 60 becomes 150 by 30. Points are
    // scaled about the centre, so (80, 40) becomes (120, 20).
    EXPECT_EQ(ad->renderingSize, (CommonTypes::SizeF{150, 30}));
    EXPECT_EQ(ad->shapes[0][1].point, (CommonTypes::PointF{120, 20}));
}

TEST(GroupResizerDriver, EmptyDesignsKeepTheirThreads)
{
    CEmbSubDesign d;
    // Threads are normally matched to colour changes; with no stitches at all there is nothing to
    // match, and the list must be left as it was.
    d.threads = {Thread("kept")};
    Resize(d, 2, 2);
    EXPECT_TRUE(d.stitches.empty());
    ASSERT_EQ(d.threads.size(), 1u);
    EXPECT_EQ(d.threads[0].serialNumber, "kept");

    CSimpleDesign legacy;
    // Adding a colour stitch and removing it again leaves a legacy design with no stitches. The
    // colour count is read at that point and must not change.
    legacy.AddColourStitch(Colour("kept"), {0, 0}, false);
    legacy.PopLastStitch();
    const unsigned long colours = legacy.GetColourCount();
    Resize(legacy, 2, 2);
    EXPECT_EQ(legacy.GetStitchCount(), 0u);
    EXPECT_EQ(legacy.GetColourCount(), colours);
}

TEST(GroupResizerDriver, MoreColourChangesThanThreadsRepeatTheLastThread)
{
    CEmbSubDesign d = SubDesign({{'c', 0, 0}, {'s', 0, 0}, {'s', 10, 0}}, {Thread("only")});
    // Put into the list directly, so that no thread is added along with it. The check below
    // confirms that one thread now faces two colour changes.
    d.stitches.push_back(CEmbStitch({10, 0}, EmbStitchType::ColourChange, true, true));
    d.AddStitch(CEmbStitch({10, 0}, EmbStitchType::Stitch, true, true));
    d.AddStitch(CEmbStitch({20, 0}, EmbStitchType::Stitch, true, true));
    ASSERT_EQ(d.threads.size(), 1u);
    Resize(d, 1, 1, {0, 0}, 10000);
    ASSERT_EQ(d.threads.size(), 2u);
    // Each colour change needs a thread of its own afterwards, so the second one gets a copy of
    // the last thread there is.
    EXPECT_EQ(d.threads[1].serialNumber, "only");

    // The legacy design has as many colours as changes, so the count must stay at two with nothing
    // repeated.
    CSimpleDesign legacy = Legacy({{'c', 0, 0}, {'s', 0, 0}, {'s', 10, 0}, {'c', 10, 0}, {'s', 20, 0}, {'s', 30, 0}},
                                  {Colour("one"), Colour("two")});
    Resize(legacy, 1, 1, {0, 0}, 10000);
    EXPECT_EQ(legacy.GetColourCount(), 2u);
}

TEST(GroupResizerDriver, LegacyColourBlocksAndJumps)
{
    // A first stitch followed by a colour change is a block of one and goes; a jump
    // repeating the stitch before it is merged away.
    CSimpleDesign d = Legacy({{'s', 5, 5}, {'c', 0, 0}, {'s', 0, 0}, {'s', 10, 0}, {'j', 10, 0}, {'s', 20, 0},
                              {'c', 20, 0}, {'s', 30, 0}, {'s', 40, 0}},
                             {Colour("a"), Colour("b")});
    Resize(d, 1, 1, {0, 0}, 10000);
    const auto& st = d.GetStitches();
    ASSERT_FALSE(st.empty());
    // With the lone stitch at (5, 5) gone, the list opens with the first colour change.
    EXPECT_EQ(st[0].command, 2);
    for (const auto& s : st)
        EXPECT_NE(s.position, (PointI{5, 5}));
    int changes = 0;
    for (size_t k = 0; k < st.size(); ++k) {
        changes += st[k].command == 2;
        // The first entry has no predecessor to compare with.
        if (k > 0) {
            EXPECT_FALSE(st[k].command == 1 && st[k].position == st[k - 1].position);
        }
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Positions(d).back(), (PointI{40, 0}));
}

// Pairs the needle points of one row with close ones in the two rows that follow. The four
// arguments are the stitch indices of the turn points bounding the three rows, and turn points
// themselves are not candidates here.
TEST(GroupResizerPattern, CandidatesWithinOneMillimetre)
{
    CGroupResizer_ImplQh4 r;
    r.InitResize(1, 1, {0, 0}, 5, 20, 150, 50, 0);
    // Turn points at 0, 3, 6, 9; needle points 1, 2 in the row, candidates 4, 5, 7, 8.
    std::vector<t_stitchQh4> s(10);
    // Writes by index, so each position can be read together with its place in the rows.
    auto at = [&](int k, int x, int y) { s[size_t(k)] = t_stitchQh4{x, y, 0, 1}; };
    at(0, 0, 0);
    at(1, 100, 0);
    at(2, 200, 0);
    at(3, 300, 0);
    at(4, 200, 10);  // exactly 10 from stitch 2: not kept
    at(5, 100, 9);   // 9 from stitch 1
    at(6, 0, 10);
    at(7, 109, 0);   // 9 from stitch 1 as well: the lower index wins
    at(8, 205, 8);   // 9.43 from stitch 2
    at(9, 300, 20);
    r.m_stitches = s.data();
    const t_patternList list = r.CreatePatternList(0, 3, 6, 9);
    // Distances of 10 or more are refused, so stitch 2 keeps only candidate 8, at the root of 5² +
    // 8², about 9.43.
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.points[0].point, (PointI{100, 0}));
    EXPECT_EQ(list.points[0].nearest, (PointI{100, 9}));
    // Both candidates lie 9 away. The first one found takes the nearest place and the other moves
    // to second.
    EXPECT_EQ(list.points[0].nextNearest, (PointI{109, 0}));
    EXPECT_EQ(list.points[1].nearest, (PointI{205, 8}));
    // An x of -10000 marks a missing neighbour, so code reading the list must test for it before
    // using the point.
    EXPECT_EQ(list.points[1].nextNearest.x, -10000);
    // A first row from 0 to 1 has no stitch between its turn points, so the list stays empty.
    EXPECT_EQ(r.CreatePatternList(0, 1, 6, 9).count, 0);
}

TEST(GroupResizerPattern, CrossingsKeepSixUnitsFromTheEnds)
{
    CGroupResizer_ImplQh4 r;
    CGroupResizer_ImplQh4::CGroupResizerStitchListQh4 out;
    r.InitResize(1, 1, {0, 0}, 5, 20, 150, 50, 0);
    r.m_stitchList = &out;
    t_patternList list;
    list.count = 3;
    // Each entry joins a needle point below the x axis to its neighbour above it. These lines
    // cross the new stitch from (0, 0) to (100, 0) at x = 5, 6 and 50.
    list.points = {{{5, -5}, {5, 5}, {0, 0}}, {{6, -5}, {6, 5}, {0, 0}}, {{50, -5}, {50, 5}, {-10000, 0}}};
    // Marks the second neighbour as missing; the third entry already has the mark in its
    // initialiser.
    list.points[0].nextNearest.x = -10000;
    list.points[1].nextNearest.x = -10000;
    // The crossing at 5 is too close to the start and is left out; the one at exactly 6 is kept,
    // so the limit is inclusive.
    EXPECT_EQ(r.InsertStitchPatternPoints({0, 0}, {100, 0}, &list, 0, 1), 2);
    std::vector<PointI> got;
    for (const auto& s : out)
        got.push_back(s.pt);
    EXPECT_EQ(got, (std::vector<PointI>{{6, 0}, {50, 0}}));
    // A window past the lists adds nothing.
    EXPECT_EQ(r.InsertStitchPatternPoints({0, 0}, {100, 0}, &list, 11, 1), 0);
}

// The grid's rows stand across the stitch at every angle: points 3 mm apart along it,
// shifted 1 mm on each following stitch.
TEST(GroupResizerPattern, GridPointsLineUpAcrossRowsAtEveryAngle)
{
    // A new resizer for each angle starts the grid phase at 0 again, so the rounds don't influence
    // each other.
    for (double angle : {0.0, 17.0, 45.0, 90.0, 133.0, 200.0, 271.0, 359.0}) {
        CGroupResizer_ImplQh4 r;
        CGroupResizer_ImplQh4::CGroupResizerStitchListQh4 out;
        r.InitResize(1, 1, {0, 0}, 5, 20, 150, 50, 0);
        r.m_stitchList = &out;
        // Angles are measured from +y toward +x, which is why x takes the sine and y the cosine: 0
        // points along +y and 90 along +x.
        const double rad = angle / 180.0 * 3.14159265358979323846;
        // Far enough from the origin that all coordinates stay positive for a stitch of 600 in any
        // direction.
        const PointI from{2000, 3000};
        const PointI to{from.x + int(std::lround(600 * std::sin(rad))), from.y + int(std::lround(600 * std::cos(rad)))};
        const int n = r.InsertRegularStitchPatternPoints(from, to, angle);
        // A length of 600 with a point every 30 gives about 20 points. The range allows for those
        // lost at the ends and for rounding.
        ASSERT_GE(n, 18) << angle;
        ASSERT_LE(n, 21) << angle;
        std::vector<PointI> pts;
        for (const auto& s : out)
            pts.push_back(s.pt);
        for (size_t k = 1; k < pts.size(); ++k) {
            const double d = std::hypot(pts[k].x - pts[k - 1].x, pts[k].y - pts[k - 1].y);
            // Both points are rounded to whole units, so their distance can differ a little from
            // 30.
            EXPECT_NEAR(d, 30.0, 3.0) << "angle " << angle << " point " << k;
        }
        // One call moves the phase on by one, however many points it added.
        EXPECT_EQ(r.m_patternPhase, 1);
    }
}

TEST(GroupResizerPattern, PhaseAdvancesOnEveryGridCall)
{
    CGroupResizer_ImplQh4 r;
    CGroupResizer_ImplQh4::CGroupResizerStitchListQh4 out;
    r.InitResize(1, 1, {0, 0}, 5, 20, 150, 50, 0);
    r.m_stitchList = &out;
    // 10.9 units: the midpoint.
    EXPECT_EQ(r.InsertRegularStitchPatternPoints({0, 0}, {10, 4}, 0), 1);
    EXPECT_EQ(out.back().pt, (PointI{5, 2}));
    // The short stitch got its midpoint and not a grid point, yet the phase still moved from 0 to
    // 1.
    EXPECT_EQ(r.m_patternPhase, 1);
    std::vector<int> firstY;
    for (int call = 0; call < 3; ++call) {
        out.clear();
        // Starts at y = 1 so that the grid row at y = 0 falls outside; with phase 0 the first
        // point is then at 30.
        r.InsertRegularStitchPatternPoints({0, 1}, {0, 200}, 0);
        ASSERT_FALSE(out.empty());
        firstY.push_back(out.front().pt.y);
    }
    // Four calls in all take the phase through 1, 2, 0 and back to 1, a cycle of three.
    EXPECT_EQ(r.m_patternPhase, 1);
    // Grid rows at y = 30k - 10 * phase for phases 1, 2, 0.
    EXPECT_EQ(firstY, (std::vector<int>{20, 10, 30}));
}

namespace {

// A satin section handed straight to the regeneration: rows from A at y = 0 to B at
// y = 300, leaning alternately a little right and left of +y.
struct WideSatin {
    std::vector<t_stitchQh4> stitches;
    t_olGroup group;
    // Builds 80 stitches, all of them turn points. A lean of 5 units over 300 is just under one
    // degree, so the row angles fall on both sides of 0, where a plain average of degrees would go
    // wrong.
    WideSatin()
    {
        for (int i = 0; i < 40; ++i) {
            stitches.push_back(t_stitchQh4{10 * i, 0, 0, 1});
            stitches.push_back(t_stitchQh4{10 * i + (i % 4 == 0 ? -5 : 5), 300, 0, 1});
        }
        for (int k = 0; k < int(stitches.size()); ++k) {
            // The group doesn't hold positions, only indices into stitches, so a resizer must be
            // given this same vector as m_stitches.
            t_olPoint p;
            p.stitchIndex = k;
            group.points.push_back(p);
        }
        // The count is kept apart from the vector and has to be set to match it.
        group.count = int(group.points.size());
        group.isFill = 0;
    }
};

} // namespace

// Rows leaning at 1 and 359 degrees average to about 0, not 90: the grid then splits
// every row of 30 mm into pieces of 3 mm.
TEST(GroupResizerRegeneration, WideSatinRowsGetGridPointsAcrossThem)
{
    WideSatin w;
    CGroupResizer_ImplQh4 r;
    CGroupResizer_ImplQh4::CGroupResizerStitchListQh4 out;
    r.InitResize(1, 1, {0, 0}, 5, 20, 150, 50, 0);
    r.m_stitchList = &out;
    r.m_stitches = w.stitches.data();
    // Goes straight to the section step, without the driver, so list, stitches and settings must
    // all be in place before this call.
    r.CreateGroupStitches(&w.group);
    // About 80 rows of 300 units at 30 a piece make well over 300 stitches; unsplit rows would
    // give only about 80.
    ASSERT_GT(out.size(), 300u);
    std::vector<PointI> pts;
    for (const auto& s : out)
        pts.push_back(s.pt);
    int pieces = 0;
    for (size_t k = 1; k < pts.size(); ++k) {
        const double d = std::hypot(pts[k].x - pts[k - 1].x, pts[k].y - pts[k - 1].y);
        // Short moves along an edge hardly change y and aren't counted as pieces of a row.
        if (std::abs(pts[k].y - pts[k - 1].y) > 5) {
            EXPECT_LE(d, 34.0) << k;
            ++pieces;
        }
    }
    EXPECT_GT(pieces, 300);
}

// Rows of about 120 units, against 300 in the wide section above, must get neither grid points nor
// a split.
TEST(GroupResizerRegeneration, NarrowSatinRowsStayWhole)
{
    CGroupResizer_ImplQh4 r;
    CGroupResizer_ImplQh4::CGroupResizerStitchListQh4 out;
    r.InitResize(1, 1, {0, 0}, 5, 20, 150, 50, 0);
    r.m_stitchList = &out;
    std::vector<t_stitchQh4> s;
    t_olGroup g;
    for (int k = 0; k < 20; ++k) {
        s.push_back(t_stitchQh4{4 * k, (k % 2) * 120, 0, 1});
        t_olPoint p;
        p.stitchIndex = k;
        g.points.push_back(p);
    }
    g.count = 20;
    r.m_stitches = s.data();
    r.CreateGroupStitches(&g);
    // One row per turn point, none split although each is longer than 50.
    EXPECT_EQ(out.size(), 20u);
    // Three turn points leave one edge without a segment: nothing is made.
    out.clear();
    // Count and vector are shortened together to keep them in step.
    g.count = 3;
    g.points.resize(3);
    r.CreateGroupStitches(&g);
    EXPECT_TRUE(out.empty());
}

// Uses a section with isFill set, whose rows must be divided once they exceed 50 units, unlike the
// narrow satin above.
TEST(GroupResizerRegeneration, LongStitchesSplitIntoEqualPieces)
{
    struct Case {
        int length;
        size_t pieces;
    };
    // The limit itself is allowed: 50 stays whole and 51 is halved. A length of 100 gives three
    // pieces of about 33, not two of exactly 50.
    for (const Case c : {Case{50, 1}, Case{51, 2}, Case{100, 3}}) {
        CGroupResizer_ImplQh4 r;
        CGroupResizer_ImplQh4::CGroupResizerStitchListQh4 out;
        r.InitResize(1, 1, {0, 0}, 5, 20, 150, 50, 0);
        r.m_stitchList = &out;
        // A fill of one row pair, too short for pattern lists: no needle points, only
        // the split.
        std::vector<t_stitchQh4> s{{0, 1, 0, 1}, {c.length, 1, 0, 1}, {0, 1, 0, 1}, {c.length, 1, 0, 1}};
        t_olGroup g;
        g.isFill = 1;
        for (int k = 0; k < 4; ++k) {
            t_olPoint p;
            p.stitchIndex = k;
            g.points.push_back(p);
        }
        // Four turn points are used because three make no stitches at all, as the test above
        // shows.
        g.count = 4;
        r.m_stitches = s.data();
        r.CreateGroupStitches(&g);
        std::vector<PointI> pts;
        for (const auto& st : out)
            pts.push_back(st.pt);
        ASSERT_GE(pts.size(), 2u);
        // The first row: from (0, 1) to (length, 1).
        size_t k = 1;
        // The index of the first point at x = length equals the number of pieces, since pts[0] is
        // the start of the row.
        while (k < pts.size() && pts[k].x != c.length)
            ++k;
        // Fails here if the row end was never reached, before k is used to index the points.
        ASSERT_LT(k, pts.size());
        EXPECT_EQ(k, c.pieces) << c.length;
        for (size_t q = 1; q <= k; ++q)
            EXPECT_LE(pts[q].x - pts[q - 1].x, 50);
    }
}

namespace {

// Measured on the output: the spacing of the points of one edge of a section, halved
// (one row goes out to the edge, the next comes back).
double EdgeSpacing(std::vector<int> along)
{
    // The list is passed by value and may be sorted. Equal positions are removed first, as their
    // zero gaps would pull the result down.
    std::sort(along.begin(), along.end());
    along.erase(std::unique(along.begin(), along.end()), along.end());
    std::vector<int> gaps;
    for (size_t k = 1; k < along.size(); ++k)
        gaps.push_back(along[k] - along[k - 1]);
    // With fewer than two distinct positions there is no gap. The 0 returned lies outside the
    // ranges the callers accept, so an empty edge fails.
    if (gaps.empty())
        return 0;
    // Takes the middle gap rather than the mean, so a few odd ones near the section ends don't
    // matter. Edge points at 3, 9, 15 and 21 have gaps of 6 and give a spacing of 3.
    std::nth_element(gaps.begin(), gaps.begin() + std::ptrdiff_t(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2] / 2.0;
}

// A satin column along x, 4 mm wide, rows 0.3 mm apart.
constexpr int kSatinStep = 3, kSatinWidth = 40, kSatinStitches = 201;
// Fill rows 30 mm long and 0.4 mm apart with needle points every 3 mm.
constexpr int kFillWidth = 300, kFillSpacing = 4, kFillRows = 60;

// Passes each point to the caller's function, so both kinds of design get exactly the same column:
// x from 0 to 600, with odd stitches on the top edge at y = 40.
template <class Add>
void AddSatin(Add add)
{
    for (int k = 0; k < kSatinStitches; ++k)
        add(PointI{kSatinStep * k, (k % 2) * kSatinWidth});
}

// Lays 60 rows of 11 points in alternating directions, so each row starts directly above the end
// of the one before.
template <class Add>
void AddFill(Add add)
{
    for (int r = 0; r < kFillRows; ++r)
        for (int x = 0; x <= kFillWidth; x += 30)
            add(PointI{r % 2 == 0 ? x : kFillWidth - x, r * kFillSpacing});
}

struct Measured {
    double spacing = 0;
    bool inside = true;
    size_t stitches = 0;
};

// Satin: spacing along its top edge; fill: along its right edge.
Measured Measure(const std::vector<PointI>& pts, double scale, bool fill)
{
    Measured m;
    m.stitches = pts.size();
    // The bounds are the original extent times the scale: at 1.5 the satin reaches 900 by 60 and
    // the fill 450 by 354.
    const int maxX = int((fill ? kFillWidth : kSatinStep * (kSatinStitches - 1)) * scale);
    const int maxY = int((fill ? kFillSpacing * (kFillRows - 1) : kSatinWidth) * scale);
    std::vector<int> edge;
    for (const PointI& p : pts) {
        // One unit of slack on every side absorbs rounding to whole units.
        if (p.x < -1 || p.y < -1 || p.x > maxX + 1 || p.y > maxY + 1)
            m.inside = false;
        // The edge of a fill runs along y and that of a satin column along x, so the other
        // coordinate is collected in each case.
        if (fill && p.x >= maxX - 1)
            edge.push_back(p.y);
        if (!fill && p.y >= maxY - 1)
            edge.push_back(p.x);
    }
    m.spacing = EdgeSpacing(edge);
    return m;
}

} // namespace

// Carries nothing but the scale, so that both tests below run once for each value in the list.
class ResizedSectionsKeepSpacing : public ::testing::TestWithParam<double> {};

TEST_P(ResizedSectionsKeepSpacing, SatinColumn)
{
    const double scale = GetParam();
    CEmbSubDesign d = SubDesign({{'c', 0, 0}});
    AddSatin([&](PointI p) { d.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true)); });
    CSimpleDesign legacy = Legacy({{'c', 0, 0}});
    AddSatin([&](PointI p) {
        CAbsStitch s;
        s.position = p;
        legacy.AddStitch(s);
    });
    // Uses the default run length and the editors' settings, on both kinds of design, which must
    // meet the same limits.
    Resize(d, scale, scale);
    Resize(legacy, scale, scale);
    for (const Measured m : {Measure(Positions(d), scale, false), Measure(Positions(legacy), scale, false)}) {
        EXPECT_TRUE(m.inside) << scale;
        // The density has to stay at 3 whatever the scale. Scaling the stitches alone would give
        // 1.5 at half size and 6 at double, both outside the tolerance of 0.75.
        EXPECT_NEAR(m.spacing, kSatinStep, 0.75) << scale;
        // At constant spacing the number of stitches follows the length of the column: about 402
        // at double size, give or take 15 percent.
        EXPECT_NEAR(double(m.stitches), kSatinStitches * scale, kSatinStitches * scale * 0.15) << scale;
    }
}

TEST_P(ResizedSectionsKeepSpacing, Fill)
{
    const double scale = GetParam();
    CEmbSubDesign d = SubDesign({{'c', 0, 0}});
    AddFill([&](PointI p) { d.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true)); });
    CSimpleDesign legacy = Legacy({{'c', 0, 0}});
    AddFill([&](PointI p) {
        CAbsStitch s;
        s.position = p;
        legacy.AddStitch(s);
    });
    Resize(d, scale, scale);
    Resize(legacy, scale, scale);
    for (const Measured m : {Measure(Positions(d), scale, true), Measure(Positions(legacy), scale, true)}) {
        EXPECT_TRUE(m.inside) << scale;
        // Rows must stay about 4 apart, between 3 and 5; scaling alone would put them at 2 or 8.
        // The number of stitches isn't checked for fills.
        EXPECT_NEAR(m.spacing, kFillSpacing, 1.0) << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ResizedSectionsKeepSpacing, ::testing::Values(0.5, 1.5, 2.0));

TEST(GroupResizerRegeneration, LegacySectionsAfterTheStartBeginWithAJump)
{
    std::vector<t_stitch> s;
    t_olGroup g;
    for (int k = 0; k < 12; ++k) {
        s.push_back(t_stitch{4 * k, (k % 2) * 40, 0, 0, 0, 1});
        t_olPoint p;
        p.stitchIndex = k;
        g.points.push_back(p);
    }
    g.count = 12;
    // The values stand on both sides of the switch: with 5 stitches in the list the section starts
    // with a plain stitch, with 6 it starts with a jump.
    for (size_t already : {size_t(0), size_t(5), size_t(6)}) {
        CGroupResizer_Impl r;
        CGroupResizer_Impl::CGroupResizerStitchList out;
        r.InitResize(1, 1, {0, 0}, 5, 20, 150, 50, 0);
        r.m_stitchList = &out;
        r.m_stitches = s.data();
        r.m_colour = 3;
        // Fills the list with stitches far from the section, so they can't be mistaken for its
        // first one.
        for (size_t k = 0; k < already; ++k)
            out.push_back(r.MadeStitch({-100, -100}, 0, true));
        r.CreateGroupStitches(&g);
        ASSERT_GT(out.size(), already);
        // Skips the stitches put in beforehand to reach the first one the section added.
        const CAbsStitch first = *std::next(out.begin(), std::ptrdiff_t(already));
        EXPECT_EQ(first.command, already >= 6 ? 1 : 0) << already;
        EXPECT_EQ(first.position, (PointI{0, 0}));
        // New legacy stitches take their colour from m_colour, which is therefore set before the
        // call.
        EXPECT_EQ(first.colourIndex, 3u);
    }
}

// The grid phase lives with the resizer object, from one resize to the next.
TEST(GroupResizerPattern, PhaseCarriesOverToTheNextResize)
{
    CGroupResizer_ImplQh4 r;
    // A value other than the starting 0, so that a reset inside Resize would be noticed.
    r.m_patternPhase = 2;
    CEmbSubDesign d = SubDesign({{'c', 0, 0}, {'s', 0, 0}, {'s', 10, 0}});
    r.Resize(d, 2, 2, {0, 0}, 5, 20, 150, 50, 0);
    // The run is too small to need grid points, so the phase must come out neither advanced nor
    // reset.
    EXPECT_EQ(r.m_patternPhase, 2);
}
