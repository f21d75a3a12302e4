/*
 * Checks the stitch generators of CStitchManager, and the running-stitch object behind the same
 * calls, against hand-computed needle points. Most tests drive a creation context that has one
 * object on its stack: the generators read the previous stitch from the context, and what they
 * write is read back from the object's stitch buffer. The two stores are separate, so clearing the
 * buffer between steps leaves the context's history in place, and later steps of a test often
 * build on that history. The geometry, tab and curve-splitting tests need no context and compare
 * returned points or filled vectors directly.
 */
#include "FakeObjects.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/StitchManager+RunningStitches.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/ThreadColourLookup.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ShapeListObjects;
using namespace FakeObjects;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// One stitch reduced to the values the tests compare. The defaulted equality lets whole vectors of
// these be checked in a single expectation.
struct Written {
    PointI p;
    EmbStitchType type;
    bool first, visible;
    bool operator==(const Written&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when an expectation fails. The
// type prints as its number and the two flags as adjacent digits, so "10" means first set and
// visible clear.
std::ostream& operator<<(std::ostream& os, const Written& w)
{
    return os << "(" << w.p.x << "," << w.p.y << " t" << int(w.type) << " " << w.first << w.visible << ")";
}

// A context with one object on its stack; Out() lists what reached the object.
struct Manager : ::testing::Test {
    // Declared before the context because the context is given its address: members are destroyed
    // in reverse order, so the object outlives the context that refers to it.
    PairStitch object;
    std::unique_ptr<ICreateStitchesContext> ctx = ICreateStitchesContext::MakeDefault(1, 1, {});
    Manager() { ctx->PushCurrentObject(&object); }

    // Gives the context a previous stitch while leaving the object's buffer empty, so Out() then
    // lists only what the call under test writes. It also discards whatever output was in the
    // buffer before.
    void Seed(PointI p, EmbStitchType t = EmbStitchType::Stitch)
    {
        ctx->Add(CEmbStitch(p, t, true, true));
        object.GetStitchBuffer()->Clear();
    }
    // Copies the buffer through its begin and end pointers. Note that the field called first is
    // filled from the stitch's selected flag.
    std::vector<Written> Out() const
    {
        std::vector<Written> out;
        auto b = object.GetStitchBuffer();
        for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
            out.push_back({s->pt, s->stitchType, s->selected, s->visible});
        return out;
    }
    std::vector<PointI> Points() const
    {
        std::vector<PointI> out;
        for (const auto& w : Out())
            out.push_back(w.p);
        return out;
    }
};

constexpr auto N = EmbStitchType::Stitch;

} // namespace

// The start point is never written, only the points after it. With a limit of 10, a remainder of 2
// is absorbed by the last stitch (32 ends 20, 32) while a remainder of 7 gets a stitch of its own
// (37 ends 30, 37).
TEST_F(Manager, SplitStitches)
{
    struct Case {
        int length;
        std::vector<PointI> points;
    };
    const Case cases[] = {
        {30, {{10, 0}, {20, 0}, {30, 0}}},
        {32, {{10, 0}, {20, 0}, {32, 0}}},
        {37, {{10, 0}, {20, 0}, {30, 0}, {37, 0}}},
        {5, {{5, 0}}},
    };
    for (const auto& c : cases) {
        object.GetStitchBuffer()->Clear();
        CStitchManager::StitchOutPut(*ctx, {0, 0}, {c.length, 0}, N, EmbStitchType::Trim, 10.0);
        EXPECT_EQ(Points(), c.points) << c.length;
        // The second type goes to the final stitch alone; the pieces before it carry the first
        // type. When there is just one stitch it is also the final one, so the front is expected
        // to be Trim too.
        EXPECT_EQ(Out().back().type, EmbStitchType::Trim);
        EXPECT_EQ(Out().front().type, c.points.size() > 1 ? N : EmbStitchType::Trim);
    }
    object.GetStitchBuffer()->Clear();
    // A stitch from a point to itself has no length and writes nothing, not even the closing type.
    CStitchManager::StitchOutPut(*ctx, {4, 4}, {4, 4}, N, N, 10.0);
    EXPECT_TRUE(Out().empty());
}

// This form takes no start point and uses the context's last stitch instead. With no history there
// is nothing to split from, so the target is written as a single stitch.
TEST_F(Manager, StitchFromThePreviousStitchOrAlone)
{
    CStitchManager::StitchOutPut(*ctx, {7, 7}, N, EmbStitchType::Trim, 10.0);
    EXPECT_EQ(Out(), (std::vector<Written>{{{7, 7}, EmbStitchType::Trim, true, true}}));
    object.GetStitchBuffer()->Clear();
    // The buffer was cleared but the context still remembers (7, 7). The distance to (7, 27) is
    // 20, which at a limit of 10 splits at (7, 17).
    CStitchManager::StitchOutPut(*ctx, {7, 27}, N, N, 10.0);
    EXPECT_EQ(Points(), (std::vector<PointI>{{7, 17}, {7, 27}}));
}

// Points equal to the one before them are dropped, including a first point equal to the given
// start. The return value is where the polyline ended, so a caller can continue from there.
TEST_F(Manager, PolylinesSkipRepeatsAndTriple)
{
    const PointI pts[] = {{0, 0}, {10, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(CStitchManager::PolylineOutPut(*ctx, {0, 0}, pts, 4, N, false), (PointI{10, 10}));
    EXPECT_EQ(Points(), (std::vector<PointI>{{10, 0}, {10, 10}}));
    object.GetStitchBuffer()->Clear();
    // Tripling runs each stitch forward, back and forward again. The first point coincides with
    // the start and adds nothing, so only (10, 0), (0, 0), (10, 0) remain.
    CStitchManager::PolylineOutPut(*ctx, {0, 0}, pts, 2, N, true);
    EXPECT_EQ(Points(), (std::vector<PointI>{{10, 0}, {0, 0}, {10, 0}}));
    // With a count of zero the start point comes back unchanged.
    EXPECT_EQ(CStitchManager::PolylineOutPut(*ctx, {3, 3}, pts, 0, N, false), (PointI{3, 3}));
}

// Each limit belongs to the stitch that arrives at the point with the same index. The 30 units to
// the second point are therefore cut by the limit of 10, into three stitches.
TEST_F(Manager, PointSetsStartAfreshAfterAColourChange)
{
    const std::vector<PointI> pts = {{0, 0}, {0, 30}};
    const double limits[] = {100.0, 10.0};
    // After a colour change the first point is written directly, without a run of stitches leading
    // from (50, 0).
    Seed({50, 0}, EmbStitchType::ColourChange);
    CStitchManager::StitchOutPutPointSet(*ctx, pts, limits);
    EXPECT_EQ(Points(), (std::vector<PointI>{{0, 0}, {0, 10}, {0, 20}, {0, 30}}));

    object.GetStitchBuffer()->Clear();
    // After a normal stitch the move from (50, 0) to the first point is 50 long, within that
    // point's limit of 100, so it stays one stitch and the output equals the colour-change case.
    Seed({50, 0});
    CStitchManager::StitchOutPutPointSet(*ctx, pts, limits);
    EXPECT_EQ(Points(), (std::vector<PointI>{{0, 0}, {0, 10}, {0, 20}, {0, 30}}));
    CStitchManager::StitchOutPutPointSet(*ctx, {}, limits);
}

// The calls build on each other, because each one sees the stitches the earlier ones left. The
// size checks count the total so far, not the effect of a single call.
TEST_F(Manager, NeedleDownRules)
{
    CStitchManager::EnsureNeedleDown(*ctx, {1, 1}, EIsFirstStitch::No); // nothing before
    CStitchManager::EnsureNeedleDown(*ctx, {1, 1}, EIsFirstStitch::Auto); // no stitch in the object yet
    // The two calls together leave exactly one stitch. A needle-down stitch is selected but not
    // visible, which tells it apart from ordinary output.
    EXPECT_EQ(Out(), (std::vector<Written>{{{1, 1}, N, true, false}}));
    CStitchManager::EnsureNeedleDown(*ctx, {1, 1}, EIsFirstStitch::No); // previous normal stitch there
    CStitchManager::EnsureNeedleDown(*ctx, {2, 2}, EIsFirstStitch::No); // elsewhere
    // A value outside the enumeration is accepted as an argument. This call and the two before it
    // add only one stitch between them.
    CStitchManager::EnsureNeedleDown(*ctx, {2, 2}, EIsFirstStitch(7));
    EXPECT_EQ(Out().size(), 2u);
    // Yes adds a stitch even though the position is the same as in the preceding calls.
    CStitchManager::EnsureNeedleDown(*ctx, {2, 2}, EIsFirstStitch::Yes);
    EXPECT_EQ(Out().size(), 3u);
    // The stitch lands on the second of the two points and is visible, unlike a needle-down
    // stitch.
    CStitchManager::AddNeedlePoint(*ctx, {99, 99}, {5, 5});
    EXPECT_EQ(Out().back(), (Written{{5, 5}, N, true, true}));
}

// Neither a colour change nor a stop carries a position here, so both need a previous stitch to
// sit on. Without one they write no stitch, and the colour is not recorded either.
TEST_F(Manager, ColourChangesAndStops)
{
    CEmbThread red;
    red.nickName = "red";
    CStitchManager::ColourOutPut(*ctx, red);
    CStitchManager::StopOutPut(*ctx, "x");
    EXPECT_TRUE(Out().empty());
    // Called with a null destination, GetColours copies nothing and serves as a count.
    EXPECT_EQ(object.GetStitchBuffer()->GetColours(nullptr, 9), 0u);

    Seed({4, 5});
    CStitchManager::ColourOutPut(*ctx, red);
    CStitchManager::StopOutPut(*ctx, "change the fabric");
    const auto out = Out();
    ASSERT_EQ(out.size(), 2u);
    // The colour change is placed on the previous stitch, at (4, 5).
    EXPECT_EQ(out[0], (Written{{4, 5}, EmbStitchType::ColourChange, true, true}));
    EXPECT_EQ(out[1].type, EmbStitchType::Stop);
    auto b = object.GetStitchBuffer();
    // The stop text travels as data attached to the stitch. The cast yields null if the attached
    // data is of another type, so the assertion has to come before the text is read.
    auto* stop = dynamic_cast<const QorSoftware::Qh4::StopData*>(b->BeginStitch()[1].GetEmbStitchData());
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text, "change the fabric");
    // The stop contributes no colour, so the count stays at the one from the colour change.
    EXPECT_EQ(b->GetColours(nullptr, 9), 1u);
}

// Tie 2 is a fixed pattern along x: offsets 8, 2, 6 and 0 from the previous stitch, ending where
// it began. Because the object's buffer is still empty, a needle-down stitch comes first.
TEST_F(Manager, FixedTies)
{
    Seed({100, 100});
    CStitchManager::TieStitch(*ctx, 2, nullptr);
    EXPECT_EQ(Points(), (std::vector<PointI>{{100, 100}, {108, 100}, {102, 100}, {106, 100}, {100, 100}}));
    EXPECT_FALSE(Out()[0].visible); // the needle-down stitch

    object.GetStitchBuffer()->Clear();
    // Selector 11 has no tie pattern, yet the needle-down stitch is still written.
    CStitchManager::TieStitch(*ctx, 11, nullptr);
    EXPECT_EQ(Out().size(), 1u); // only the needle-down stitch

    auto empty = ICreateStitchesContext::MakeDefault(1, 1, {});
    PairStitch o;
    empty->PushCurrentObject(&o);
    // With no previous stitch there is no position to tie at, so nothing is written, not even a
    // needle-down stitch.
    CStitchManager::TieStitch(*empty, 0, nullptr);
    EXPECT_EQ(o.GetStitchBuffer()->GetStitches(nullptr, 9), 0u);
}

// The automatic tie takes its direction from the stitch that led to the current point, heading
// back along it. Coming from (0, 0) to (100, 0), distances 8, 2, 6 and 0 give x values 92, 98, 94
// and 100. Unlike the fixed tie, it writes no needle-down stitch first.
TEST_F(Manager, AutomaticTies)
{
    Seed({0, 0});
    Seed({100, 0});
    CStitchManager::AutoTieStitch(*ctx, nullptr);
    EXPECT_EQ(Points(), (std::vector<PointI>{{92, 0}, {98, 0}, {94, 0}, {100, 0}}));

    auto same = ICreateStitchesContext::MakeDefault(1, 1, {});
    PairStitch o;
    same->PushCurrentObject(&o);
    for (int i = 0; i < 6; ++i)
        same->Add(CEmbStitch({0, 0}, N, true, true));
    o.GetStitchBuffer()->Clear();
    // Six stitches on one point offer no direction, so the tie falls back to the diagonal towards
    // negative x and y. The same distances times 0.707 give 5.66, 1.41 and 4.24, which round to 6,
    // 1 and 4.
    CStitchManager::AutoTieStitch(*same, nullptr);
    std::vector<PointI> pts;
    auto b = o.GetStitchBuffer();
    for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
        pts.push_back(s->pt);
    EXPECT_EQ(pts, (std::vector<PointI>{{-6, -6}, {-1, -1}, {-4, -4}, {0, 0}}));

    object.GetStitchBuffer()->Clear();
    Seed({50, 50});
    const PointF down{0, 1};
    // An explicit direction overrides the history: the tie runs along positive y although the
    // previous stitches lie elsewhere.
    CStitchManager::AutoTieStitch(*ctx, &down);
    EXPECT_EQ(Points(), (std::vector<PointI>{{50, 58}, {50, 52}, {50, 56}, {50, 50}}));
}

// Marks are centred on the previous stitch, and every arm is 50 long and returns to the centre.
// Since each mark ends on its centre, the later calls need no new seed.
TEST_F(Manager, AlignmentMarks)
{
    Seed({0, 0});
    CStitchManager::AlignmentStitch(*ctx, 0);
    EXPECT_EQ(Points(), (std::vector<PointI>{{-50, 0}, {0, 0}, {50, 0}, {0, 0}, {0, -50}, {0, 0}, {0, 50}, {0, 0}}));
    object.GetStitchBuffer()->Clear();
    // Selectors decide which arms are drawn: 262 draws nothing at all, 261 only the centre point,
    // and 3 only the arms towards positive x and negative y.
    CStitchManager::AlignmentStitch(*ctx, 262);
    EXPECT_TRUE(Out().empty());
    CStitchManager::AlignmentStitch(*ctx, 261);
    EXPECT_EQ(Points(), (std::vector<PointI>{{0, 0}}));
    object.GetStitchBuffer()->Clear();
    CStitchManager::AlignmentStitch(*ctx, 3);
    EXPECT_EQ(Points(), (std::vector<PointI>{{50, 0}, {0, 0}, {0, -50}, {0, 0}}));
}

// Both ends move outwards along the stitch by a percentage of its length. Ten percent of (100,
// -50) is (10, -5), subtracted from the first point and added to the second.
TEST(StitchManagerGeometry, WidenStitch)
{
    PointI a{0, 0}, b{100, -50};
    CStitchManager::WidenStitch(a, b, 10);
    EXPECT_EQ(a, (PointI{-10, 5}));
    EXPECT_EQ(b, (PointI{110, -55}));
    PointI c{0, 0}, d{7, 7};
    CStitchManager::WidenStitch(c, d, 10);
    EXPECT_EQ(c, (PointI{0, 0})); // 0.7 truncates to 0
}

// Selector 7 lies outside the three distinct threads and yields the same one as selector 2, so an
// unknown selector still produces a usable thread.
TEST(DefaultThreads, SelectorsAndIndependentCopies)
{
    using QorSoftware::ELookupThread;
    using QorSoftware::LookupThreadZorw;
    struct Case {
        int selector;
        const char* code;
        const char* name;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, "2605", "Goldenlite", 0x49CCFF}, {1, "2481", "Hazel", 0x0B59A8},
        {2, "2527", "Soldier Blue", 0xB14300}, {7, "2527", "Soldier Blue", 0xB14300},
    };
    for (const auto& c : cases) {
        const CEmbThread t = LookupThreadZorw(ELookupThread(c.selector));
        EXPECT_EQ(t.serialNumber, c.code);
        EXPECT_EQ(t.nickName, c.name);
        EXPECT_EQ(t.manufacturerName, "Robison-Anton Rayon 40");
        // Fatal on failure because the next check indexes the first colour.
        ASSERT_EQ(t.colours.size(), 1u);
        EXPECT_EQ(t.colours[0].rgb, c.colour);
        EXPECT_EQ(t.threadWeight, 40);
        EXPECT_EQ(t.materialType, QorSoftware::Qh4::MaterialType::Rayon);
        EXPECT_EQ(t.colourEffect, nullptr);
        // The plain record must agree with the thread built for the same selector. Its name is a C
        // string, so the text is compared rather than the pointer.
        const auto record = QorSoftware::LookupThreadZorv(ELookupThread(c.selector));
        EXPECT_STREQ(record.name, c.name);
        EXPECT_EQ(record.weightIndex, 5u);
    }
    // Each lookup hands out its own thread: renaming one must not show up in the next lookup.
    CEmbThread copy = LookupThreadZorw(ELookupThread::Gradient1);
    copy.nickName = "changed";
    EXPECT_EQ(LookupThreadZorw(ELookupThread::Gradient1).nickName, "Goldenlite");
}

namespace {

// Two corner points: the straight pixel line between them.
struct TwoPoints {
    PointI pts[2];
    // Both points are flagged as corners by default, so a test only has to supply coordinates.
    int32_t types[2] = {1, 1};
};

// Both ends are included: 0 to 100 gives 101 pixels.
std::vector<PointI> Row(int from, int to, int y = 0)
{
    std::vector<PointI> row;
    for (int x = from; x <= to; ++x)
        row.push_back({x, y});
    return row;
}

} // namespace

// The start point appears only when add first is requested. Stitches fall every 30 pixels and the
// end is always kept, so a line of 100 finishes with a short stitch from 90 to 100.
TEST(RunningStitches, CurveAndPixelLineForms)
{
    std::vector<PointI> out;
    const TwoPoints line{{{0, 0}, {100, 0}}};
    CStitchManager::RunningStitch(line.pts, line.types, 2, 30, out, false, EQorCurveHandling::CornerFlagCurve);
    EXPECT_EQ(out, (std::vector<PointI>{{30, 0}, {60, 0}, {90, 0}, {100, 0}}));
    // Appended, not cleared; the sectioned forms follow the same line.
    for (auto handling : {EQorCurveHandling::OpenSections, EQorCurveHandling::ClosedSections}) {
        // The existing (7, 7) must survive in front of the new points, which proves appending. For
        // the sectioned forms only the start is pinned down, not the exact spacing.
        std::vector<PointI> sectioned{{7, 7}};
        CStitchManager::RunningStitch(line.pts, line.types, 2, 30, sectioned, true, handling);
        ASSERT_GE(sectioned.size(), 3u) << int(handling);
        EXPECT_EQ(sectioned[0], (PointI{7, 7}));
        EXPECT_EQ(sectioned[1], (PointI{0, 0}));
    }
    // An unknown handling, no points, one point: nothing; two pixels: the last (and the first).
    out.clear();
    CStitchManager::RunningStitch(line.pts, line.types, 2, 30, out, true, EQorCurveHandling(3));
    CStitchManager::RunningStitch(line.pts, line.types, 0, 30, out, true, EQorCurveHandling::CornerFlagCurve);
    CStitchManager::RunningStitch(line.pts, line.types, 1, 30, out, true, EQorCurveHandling::CornerFlagCurve);
    EXPECT_TRUE(out.empty());
    const TwoPoints step{{{0, 0}, {1, 0}}};
    CStitchManager::RunningStitch(step.pts, step.types, 2, 30, out, false, EQorCurveHandling::CornerFlagCurve);
    EXPECT_EQ(out, (std::vector<PointI>{{1, 0}}));
    out.clear();
    CStitchManager::RunningStitch(step.pts, step.types, 2, 30, out, true, EQorCurveHandling::CornerFlagCurve);
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {1, 0}}));

    // The pixel-line form always starts on the first pixel: twice with add first.
    const auto row = Row(0, 100);
    out.clear();
    CStitchManager::RunningStitchFromPixelLine(row.data(), int32_t(row.size()), 30, out, true);
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {0, 0}, {30, 0}, {60, 0}, {90, 0}, {100, 0}}));
}

// Non-empty input replaces the old contents of the output, unlike the running-stitch calls, which
// append. The first and last points stay where they are.
TEST(RunningStitches, ZigZagMovesInteriorPointsToAlternateSides)
{
    std::vector<PointI> out{{9, 9}};
    CStitchManager::GetZigZagStitches({}, out, 10);
    EXPECT_EQ(out, (std::vector<PointI>{{9, 9}})); // empty input: untouched
    // The offset h is half the width passed, 5 here. Point 1 has previous minus next = (-60, 0),
    // so it moves by -5 in y, and point 2 by +5. Point 4 has both neighbours on the same spot,
    // giving length zero and no direction, so it stays put.
    CStitchManager::GetZigZagStitches({{0, 0}, {30, 0}, {60, 0}, {90, 0}, {90, 0}, {90, 0}}, out, 10);
    // (dx, dy) = previous - next; odd points move by (-dy h / l, dx h / l), even ones back.
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {30, -5}, {60, 5}, {90, -5}, {90, 0}, {90, 0}}));
    // Components truncated: 3.5 moves by 3.
    CStitchManager::GetZigZagStitches({{0, 0}, {10, 10}, {20, 0}}, out, 7);
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {10, 7}, {20, 0}}));
}

// A double goes out and comes back, starting with the first point. A triple repeats every stitch
// forward, back, forward and leaves the first point out.
TEST_F(Manager, DoubleAndTripleOrders)
{
    struct Case {
        const char* name;
        int right;     // the line runs from (0, 0) to (right, 0), stitch length 30
        int kind;      // 0 double, 1 triple
        int32_t width; // zigzag
        bool endTurn;
        std::vector<PointI> expected;
    } cases[] = {
        {"plain double", 60, 0, 0, false, {{0, 0}, {30, 0}, {60, 0}, {30, 0}, {0, 0}}},
        {"zigzag back", 90, 0, 10, false, {{0, 0}, {30, 0}, {60, 0}, {90, 0}, {60, 5}, {30, -5}, {0, 0}}},
        {"end turn", 90, 0, 10, true, {{0, 0}, {30, 0}, {60, 0}, {90, 10}, {90, -10}, {60, 0}, {30, -5}, {0, 0}}},
        // The last stitch (60 to 70) is shorter than two thirds of 30: the turn drops 60.
        {"short end turn", 70, 0, 10, true, {{0, 0}, {30, 0}, {70, -10}, {70, 10}, {30, 0}, {0, 0}}},
        {"triple", 60, 1, 0, false, {{30, 0}, {0, 0}, {30, 0}, {60, 0}, {30, 0}, {60, 0}}},
    };
    auto generator = MakeRunningStitchesObj();
    for (const auto& c : cases) {
        const TwoPoints line{{{0, 0}, {c.right, 0}}};
        // Form 0 uses the static functions and form 1 the generator object; both must produce
        // identical stitches.
        for (int form = 0; form < 2; ++form) {
            object.GetStitchBuffer()->Clear();
            if (c.kind == 0 && form == 0)
                CStitchManager::DoubleStitch(*ctx, line.pts, line.types, 2, 30, EQorCurveHandling::CornerFlagCurve,
                                             c.width, c.endTurn);
            else if (c.kind == 0)
                generator->DoubleStitch(*ctx, line.pts, line.types, 2, 30, EQorCurveHandling::CornerFlagCurve, c.width,
                                     c.endTurn);
            else if (form == 0)
                CStitchManager::TripleStitch(*ctx, line.pts, line.types, 2, 30, EQorCurveHandling::CornerFlagCurve);
            else
                generator->TripleStitch(*ctx, line.pts, line.types, 2, 30, EQorCurveHandling::CornerFlagCurve);
            EXPECT_EQ(Points(), c.expected) << c.name << " form " << form;
        }
    }
    // The buffer is cleared before each run, so this looks at the last one, the triple through the
    // generator. Each point is compared with itself, leaving type and flags as what is tested.
    for (const auto& w : Out())
        EXPECT_EQ(w, (Written{w.p, N, true, true}));
}

// The pixel-line form already begins with the first pixel, so forms that also add the start repeat
// it. In the triple, that zero-length first step shows up as three stitches at (0, 0); in the
// double the repeat occurs at both ends.
TEST_F(Manager, PixelLineFormsStartOnTheFirstPixel)
{
    const auto row = Row(0, 60);
    const int32_t n = int32_t(row.size());
    CStitchManager::RunningStitchFromPixelLine(*ctx, row.data(), n, 30);
    EXPECT_EQ(Points(), (std::vector<PointI>{{0, 0}, {30, 0}, {60, 0}}));
    object.GetStitchBuffer()->Clear();
    CStitchManager::TripleStitchFromPixelLine(*ctx, row.data(), n, 30);
    EXPECT_EQ(Points(), (std::vector<PointI>{{0, 0}, {0, 0}, {0, 0}, {30, 0}, {0, 0}, {30, 0}, {60, 0}, {30, 0},
                                             {60, 0}}));
    object.GetStitchBuffer()->Clear();
    CStitchManager::DoubleStitchFromPixelLine(*ctx, row.data(), n, 30, 0, false);
    EXPECT_EQ(Points(), (std::vector<PointI>{{0, 0}, {0, 0}, {30, 0}, {60, 0}, {30, 0}, {0, 0}, {0, 0}}));
}

TEST_F(Manager, RunTypesOfTheGeneratorObject)
{
    const std::vector<PointI> pts{{0, 0}, {60, 0}};
    const std::vector<int32_t> corners{1, 1};
    CCurveRep rep(pts.data(), corners.data(), pts.size(), false);
    auto g = MakeRunningStitchesObj();
    g->RunDblTripleStitch(*ctx, rep, 30, ERunType::Running, {});
    EXPECT_EQ(Points(), (std::vector<PointI>{{30, 0}, {60, 0}}));
    object.GetStitchBuffer()->Clear();
    g->RunDblTripleStitch(*ctx, rep, 30, ERunType::Double, {});
    EXPECT_EQ(Points(), (std::vector<PointI>{{0, 0}, {30, 0}, {60, 0}, {30, 0}, {0, 0}}));
    object.GetStitchBuffer()->Clear();
    // Unknown run types and unknown curve handling write nothing and do not fail, so one check
    // covers both calls.
    g->RunDblTripleStitch(*ctx, rep, 30, ERunType(3), {});
    g->RunningStitch(*ctx, pts.data(), corners.data(), 2, 30, EQorCurveHandling(3));
    EXPECT_TRUE(Out().empty());
    // The installed-by-default line generators are the same stitches.
    GetLineGenerators()->RunDblTripleStitch(*ctx, rep, 30, ERunType::Triple, {});
    EXPECT_EQ(Points(), (std::vector<PointI>{{30, 0}, {0, 0}, {30, 0}, {60, 0}, {30, 0}, {60, 0}}));
}

// The arguments after add first are the distance to the first tab, the spacing between tabs and
// the tab length. Spacing 200 plus length 20 makes the pattern repeat every 220 pixels.
TEST(RunningStitches, TabsLeaveOutTheNeedlePointsInsideThem)
{
    auto g = MakeRunningStitchesObj();
    const std::vector<PointI> pts{{0, 0}, {1000, 0}};
    const std::vector<int32_t> corners{1, 1};
    const auto path = g->RunningStitchWithTabs(pts.data(), corners.data(), 2, 25, true, 100, 200, 20);
    // Stitched: pixels 0-101, 121-321, 341-541, 561-761, 781-981; 1000 is kept as the last.
    std::vector<PointI> expected{{0, 0}};
    // Of the multiples of 25, just 325, 550 and 775 fall into gaps (322 to 340, 542 to 560, 762 to
    // 780). The gaps 102 to 120 and 982 to 999 contain none.
    for (int x = 25; x <= 975; x += 25)
        if (x != 325 && x != 550 && x != 775)
            expected.push_back({x, 0});
    expected.push_back({1000, 0});
    std::vector<PointI> unique = path;
    // The path may hold the same point several times in a row; collapsing neighbours makes the
    // comparison independent of that.
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique, expected);
    EXPECT_EQ(path.back(), (PointI{1000, 0}));

    // A first tab at 0: the line begins inside a tab, yet its first two pixels are stitched.
    const auto early = g->RunningStitchWithTabs(pts.data(), corners.data(), 2, 25, true, 0, 200, 20);
    ASSERT_FALSE(early.empty());
    EXPECT_EQ(early.front(), (PointI{0, 0}));
    // 25 lies just past the tab that covers the first 20 units, so its needle point must appear
    // exactly once.
    EXPECT_EQ(std::count(early.begin(), early.end(), PointI{25, 0}), 1);

    // The tab walk rounds its distance: on a diagonal 29.7 counts as 30. (The line's
    // first pixel is one of its corners, so it leads even without add first.)
    const std::vector<PointI> diagonal{{0, 0}, {300, 300}};
    // The first tab is set far beyond the end of this line, so no tab interferes with the spacing
    // being measured. The point (21, 21) is 29.7 from the start.
    const auto d = g->RunningStitchWithTabs(diagonal.data(), corners.data(), 2, 30, false, 1000000, 200, 20);
    ASSERT_GE(d.size(), 2u);
    EXPECT_EQ(d[0], (PointI{0, 0}));
    EXPECT_EQ(d[1], (PointI{21, 21}));
    // Spacing plus length of 0 or less cannot extend the tabs: the walk still ends.
    EXPECT_FALSE(g->RunningStitchWithTabs(pts.data(), corners.data(), 2, 25, true, 100, -20, 20).empty());
    EXPECT_TRUE(g->RunningStitchWithTabs(pts.data(), corners.data(), 1, 25, true, 100, 200, 20).empty());
}

// Emboss takes the last two stitches back from the context, adds a needle point where the line
// crosses the stitch between them, and writes the result. A crossing 5 units from either end adds
// nothing. Several crossings are ordered along the stitch, not along the line: 70 comes first in
// the line, but 30 is stitched first.
TEST_F(Manager, EmbossCutsStitchesWhereTheyCrossTheLine)
{
    struct Case {
        const char* name;
        std::vector<PointI> line;
        std::vector<PointI> expected;
    } cases[] = {
        {"crossing", {{50, -20}, {50, 20}}, {{0, 0}, {50, 0}, {100, 0}}},
        {"near the start", {{5, -20}, {5, 20}}, {{0, 0}, {100, 0}}},
        {"near the end", {{95, -20}, {95, 20}}, {{0, 0}, {100, 0}}},
        {"two crossings, nearest first", {{70, -20}, {70, 20}, {30, 20}, {30, -20}}, {{0, 0}, {30, 0}, {70, 0}, {100, 0}}},
        {"no line", {}, {{0, 0}, {100, 0}}},
    };
    for (const auto& c : cases) {
        object.GetStitchBuffer()->Clear();
        // Clearing the object's buffer does not clear the context's history, so the previous
        // case's stitches have to be popped here or they would count towards this one.
        ctx->PopRecentStitches(ctx->GetStitchesCount());
        ctx->Add(CEmbStitch({0, 0}, N, true, true));
        ctx->Add(CEmbStitch({100, 0}, N, true, false));
        object.GetStitchBuffer()->Clear();
        CStitchManager::Emboss(*ctx, c.line.data(), int32_t(c.line.size()), 2, 0);
        EXPECT_EQ(Points(), c.expected) << c.name;
        // The context's history must match the output: the originals are replaced by the cut
        // version, not kept alongside it.
        EXPECT_EQ(ctx->GetStitchesCount(), c.expected.size()) << c.name;
    }
    // The inserted stitch copies the flags of the stitch it cuts.
    EXPECT_FALSE(Out().back().visible);
}

// The history here is a stitch, a colour change and a stitch, so the last two arguments name three
// stitches and one colour. All of them must come back in order, with the new point after the
// colour change.
TEST_F(Manager, EmbossWritesColoursBackAndLeavesShortRunsAlone)
{
    const CEmbThread red = QorSoftware::Qh4::MakeCrimson();
    ctx->Add(CEmbStitch({0, 0}, N, true, true));
    CStitchManager::ColourOutPut(*ctx, red, {0, 0});
    ctx->Add(CEmbStitch({100, 0}, N, true, true));
    object.GetStitchBuffer()->Clear();
    const PointI line[2] = {{50, -20}, {50, 20}};
    const int32_t corners[2] = {1, 1};
    // More than the context holds: nothing changes.
    CStitchManager::Emboss(*ctx, line, corners, 2, 1000, 1);
    EXPECT_TRUE(Out().empty());
    CStitchManager::Emboss(*ctx, line, corners, 2, 3, 1);
    EXPECT_EQ(Out(), (std::vector<Written>{{{0, 0}, N, true, true},
                                           {{0, 0}, EmbStitchType::ColourChange, true, true},
                                           {{50, 0}, N, true, true},
                                           {{100, 0}, N, true, true}}));
    CEmbThread back;
    ASSERT_EQ(ctx->GetRecentColours(1, &back), 1u);
    EXPECT_TRUE(QorSoftware::Qh4::Equal_Simple(back, red, true));
    EXPECT_EQ(object.GetStitchBuffer()->GetColours(nullptr, 9), 1u);
    // A single stitch is taken out and written back unchanged.
    object.GetStitchBuffer()->Clear();
    // One stitch alone forms no segment to cut. It is written back as it was, although the line
    // crosses the way from the stitch before it.
    CStitchManager::Emboss(*ctx, line, corners, 2, 1, 0);
    EXPECT_EQ(Points(), (std::vector<PointI>{{100, 0}}));
}

// Adds three stitches more than the context remembers, so the history is incomplete while the
// buffer is not. Points alternate between x = 0 and x = 100, with y growing by one every second
// stitch.
TEST_F(Manager, EmbossOfAnObjectBeyondTheRecentWindowKeepsEveryStitch)
{
    // The context keeps the most recent stitches only; the object's own buffer has them all.
    const int64_t n = int64_t(CCreateStitchesContext::kRecentStitchLimit) + 3;
    for (int64_t i = 0; i < n; ++i)
        ctx->Add(CEmbStitch({int32_t(i % 2) * 100, int32_t(i / 2)}, N, true, true));
    // The window alone cannot give them back: nothing changes.
    CStitchManager::Emboss(*ctx, nullptr, nullptr, 0, n, 0);
    ASSERT_EQ(int64_t(object.GetStitchBuffer()->GetStitches(nullptr, 0x7fffffff)), n);
    std::vector<CEmbStitch> stitches;
    std::vector<CEmbThread> colours;
    // Takes the full list from the object itself, bypassing the limited history. The vectors are
    // then moved into the form of Emboss that accepts them directly.
    TakeStitchesAndColours(*object.GetStitchBuffer(), stitches, colours);
    const PointI line[2] = {{50, -5}, {50, 5}}; // crosses the first eleven stitches
    const int32_t corners[2] = {1, 1};
    CStitchManager::Emboss(*ctx, line, corners, 2, std::move(stitches), std::move(colours));
    const auto* b = object.GetStitchBuffer().get();
    // Up to y = 5 the line meets six level stitches (y = 0 to 5) and five slanted ones (y = 0.5 to
    // 4.5), hence eleven additions. The exact total also shows that the old stitches are not left
    // beside the rewritten ones.
    EXPECT_EQ(b->EndStitch() - b->BeginStitch(), n + 11);
    EXPECT_EQ(b->BeginStitch()[0].pt, (PointI{0, 0}));
    EXPECT_EQ(b->BeginStitch()[1].pt, (PointI{50, 0}));
    EXPECT_EQ((b->EndStitch() - 1)->pt, (PointI{int32_t((n - 1) % 2) * 100, int32_t((n - 1) / 2)}));
}

// A run of three points splits into straight lines with two points per section, the run of five
// into cubics with four. Neighbouring sections repeat their shared end point.
TEST(SplitUpCurves, SectionsOfLinesAndCubics)
{
    const PointI pts[5] = {{0, 0}, {40, 0}, {80, 40}, {120, 0}, {160, 40}};
    const int32_t runs[5] = {1, 0, 1, 0, 0};   // (P0 P1 P2) (P2 P3 P4): four lines
    const int32_t spline[5] = {1, 0, 0, 0, 1}; // one run of 5: four cubics
    int32_t points = 0, sections = 0;
    // With null outputs only the counters are filled in, which gives the sizes to allocate for the
    // second call.
    CStitchManager::DrawSplitUpCurve(pts, runs, 5, nullptr, nullptr, &points, &sections);
    EXPECT_EQ(std::make_pair(points, sections), std::make_pair(8, 4));
    std::vector<PointI> sp(8);
    // Prefilled with 9 so that a kind left unwritten would be noticed; 0 marks a line and 1 a
    // cubic.
    std::vector<uint8_t> kinds(4, 9);
    CStitchManager::DrawSplitUpCurve(pts, runs, 5, sp.data(), kinds.data(), &points, &sections);
    EXPECT_EQ(std::make_pair(points, sections), std::make_pair(16, 8)); // counters add up
    EXPECT_EQ(kinds, (std::vector<uint8_t>(4, 0)));
    EXPECT_EQ(sp, (std::vector<PointI>{pts[0], pts[1], pts[1], pts[2], pts[2], pts[3], pts[3], pts[4]}));

    // The counters are added to, not set, so they must be zeroed before another curve is measured.
    points = sections = 0;
    CStitchManager::DrawSplitUpCurve(pts, spline, 5, nullptr, nullptr, &points, &sections);
    EXPECT_EQ(std::make_pair(points, sections), std::make_pair(16, 4));
    std::vector<PointI> cubic(16);
    kinds.assign(4, 9);
    CStitchManager::DrawSplitUpCurve(pts, spline, 5, cubic.data(), kinds.data(), nullptr, nullptr);
    EXPECT_EQ(kinds, (std::vector<uint8_t>(4, 1)));
    std::vector<PointI> cardinal(16);
    // For a single run the cardinal form gives the same control points, without needing flags or
    // kinds.
    CStitchManager::DrawCardinalCurve(pts, 5, cardinal.data());
    EXPECT_EQ(cardinal, cubic);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cubic[size_t(4 * i)], pts[i]);
        EXPECT_EQ(cubic[size_t(4 * i + 3)], pts[i + 1]);
    }

    // The pixels of one section: a line section is its Bresenham line.
    std::vector<PointI> pixels;
    // Sections count from zero, so section 1 joins the second and third points. From (40, 0) to
    // (80, 40) are 40 diagonal steps, which makes 41 pixels with both ends.
    CStitchManager::GetPointsInSplitUpCurveSection(pts, runs, 5, 1, pixels);
    ASSERT_EQ(pixels.size(), 41u);
    EXPECT_EQ(pixels.front(), pts[1]);
    EXPECT_EQ(pixels.back(), pts[2]);
    pixels.clear();
    CStitchManager::GetPointsInSplitUpCurveSection(pts, spline, 5, 2, pixels);
    ASSERT_GT(pixels.size(), 40u);
    EXPECT_EQ(pixels.front(), pts[2]);
    EXPECT_EQ(pixels.back(), pts[3]);
    // Consecutive pixels may differ by at most one in either axis, so the rasterised cubic has no
    // gaps.
    for (size_t i = 1; i < pixels.size(); ++i)
        EXPECT_LE(std::max(std::abs(pixels[i].x - pixels[i - 1].x), std::abs(pixels[i].y - pixels[i - 1].y)), 1);
    pixels.clear();
    // Four sections have indexes 0 to 3, so 4 is out of range, and a single point has no section
    // at all. Both calls must add nothing.
    CStitchManager::GetPointsInSplitUpCurveSection(pts, runs, 5, 4, pixels);
    CStitchManager::GetPointsInSplitUpCurveSection(pts, runs, 1, 0, pixels);
    EXPECT_TRUE(pixels.empty());
}
