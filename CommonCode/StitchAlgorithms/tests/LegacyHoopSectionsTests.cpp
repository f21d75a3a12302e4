/*
 * Tests the stages that turn a design into hoop sections, first singly and then through whole
 * splits. Compensation, the centre cross, the corner marks and the alignment stitches are called
 * directly on tiny designs, where positions can be worked out by hand; later tests look for the
 * same pieces in complete sections. AdjustSplits and SplitDesign use the layout given to Setup, so
 * that call comes first, while DesignSplit takes the layout as arguments.
 */
#include "StitchAlgorithms/Splitting/Splitting.h"

#include "SplitTestDesigns.h"
#include "StitchList/ColourDataEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace QorSoftware::StitchAlgorithms::Splitting;
using namespace QorSoftware::SplitTests;
using QorSoftware::CAbsStitch;
using QorSoftware::CSimpleDesign;
using QorSoftware::ColourDataEx;
using QorSoftware::EAbsStitchCommand;
using QorSoftware::IDesign;

namespace {

std::vector<CAbsStitch> All(const IDesign& d)
{
    std::vector<CAbsStitch> out;
    QorSoftware::ReadAllStitches(d, out);
    return out;
}

// Commands come back as plain numbers so that a whole run can be compared with one literal list; 0
// is Stitch and 2 is ColourChange.
std::vector<int> Commands(const std::vector<CAbsStitch>& stitches)
{
    std::vector<int> out;
    for (const CAbsStitch& s : stitches)
        out.push_back(s.command);
    return out;
}

// Whether run appears as consecutive positions of d.
bool HoldsRun(const IDesign& d, const std::vector<PointI>& run)
{
    const auto pos = Positions(d);
    return std::search(pos.begin(), pos.end(), run.begin(), run.end()) != pos.end();
}

PointI Plus(PointI p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

} // namespace

TEST(LegacyHoopSections, SoldierBlueIsTheNamedRayonThread)
{
    const ColourDataEx c = ColourDataEx::MakeSoldierBlue();
    EXPECT_EQ(c.colourCount, 1u);
    EXPECT_EQ(c.colours[0], 0x00B14300u); // RGB 0, 67, 177 as 0x00BBGGRR
    EXPECT_STREQ(c.name, "Soldier Blue");
    EXPECT_STREQ(c.code, "2527");
    EXPECT_STREQ(c.manufacturer, "Robison-Anton Rayon 40");
    // Comparing with a default-constructed record checks that the thread leaves material and
    // weight at their defaults, whatever those are.
    const ColourDataEx plain;
    EXPECT_EQ(c.materialType, plain.materialType);
    EXPECT_EQ(c.weightIndex, plain.weightIndex);
    EXPECT_EQ(plain.name[0], '\0');
}

TEST(LegacyHoopSections, CompensationMovesEachStitchAboutTheAnchor)
{
    CSimpleDesign unused;
    CSplitting splitter(&unused);
    // Three hoops of 1000 with an overlap of 200 step by 800 and span 2600, so the outer edges lie
    // at -1300 and 1300 and the middle hoop is centred on 0.
    splitter.Setup({1000, 1000}, 3, 1, 200);
    splitter.SetCompensation(CompensationHigh);
    std::vector<CSplitDesign> out(3);
    // The last probe of the outer sections lands on a half unit, which rounds away from the anchor.
    const std::vector<PointI> probes[3] = {{{-1300, 0}, {-800, 100}, {-1175, 0}},
                                           {{250, 100}, {-500, -500}},
                                           {{1300, 0}, {800, 0}, {1175, 0}}};
    for (int i = 0; i < 3; ++i)
        out[size_t(i)].design = std::shared_ptr<IDesign>(LegacyRun(probes[i]));
    // The stitches are moved in place. On the left, -800 is 500 from the edge at -1300; 500 *
    // 1.004 = 502 gives -798. For -1175 the distance 125 becomes 125.5, rounds to 126 and gives
    // -1174.
    splitter.AdjustSplits(out);
    // Left: 1004 / 1000 about the left edge; middle: 1008 / 1000 about the centre;
    // right: 1004 / 1000 about the right edge. y is not scaled in one row.
    EXPECT_EQ(Positions(*out[0].design), (std::vector<PointI>{{-1300, 0}, {-798, 100}, {-1174, 0}}));
    EXPECT_EQ(Positions(*out[1].design), (std::vector<PointI>{{252, 100}, {-504, -500}}));
    EXPECT_EQ(Positions(*out[2].design), (std::vector<PointI>{{1300, 0}, {798, 0}, {1174, 0}}));
    EXPECT_EQ(out[1].hoopRect, (RectI{-500, -500, 500, 500}));
}

TEST(LegacyHoopSections, CrossSplitsItsLongStrokesAtTheCentre)
{
    const PointI c{400, 0};
    auto d = LegacyRun({c});
    CSplitting::AddCross(*d);
    // From tip to tip a stroke is 200 units long, so it gets a point at c halfway. Those two
    // points, at index 2 and 6, carry command 1, while the other points after the first carry 0.
    EXPECT_EQ(Positions(*d), (std::vector<PointI>{c, Plus(c, 100, 0), c, Plus(c, -100, 0), c, Plus(c, 0, 100), c,
                                                  Plus(c, 0, -100), c}));
    EXPECT_EQ(Commands(All(*d)), (std::vector<int>{2, 0, 1, 0, 0, 0, 1, 0, 0}));
}

TEST(LegacyHoopSections, CornerMarksAndInsertedStitches)
{
    const PointI p{100, 100};
    const struct {
        // Corner 0 has the smallest x and y, 1 the largest x, 2 the largest x and y, and 3 the
        // largest y. The legs point into the hoop, so at corner 1 they go to x - 40 and y + 40.
        int corner;
        std::vector<PointI> legs;
    } cases[] = {
        {0, {Plus(p, 0, 40), p, Plus(p, 40, 0), p}},
        {1, {Plus(p, -40, 0), p, Plus(p, 0, 40), p}},
        {2, {Plus(p, 0, -40), p, Plus(p, -40, 0), p}},
        {3, {Plus(p, 40, 0), p, Plus(p, 0, -40), p}},
    };
    for (const auto& c : cases) {
        std::vector<CAbsStitch> stitches{Abs({0, 100}, EAbsStitchCommand::Stitch)};
        CSplitting::AddCorner(stitches, p, c.corner);
        // 100 units to the corner in two jumps of at most 80, then the four legs.
        ASSERT_EQ(stitches.size(), 1u + 2u + 4u) << c.corner;
        EXPECT_EQ(stitches[2].position, p);
        EXPECT_EQ(stitches[1].command, uint8_t(EAbsStitchCommand::Jump));
        std::vector<PointI> legs;
        for (size_t i = 3; i < stitches.size(); ++i) {
            legs.push_back(stitches[i].position);
            EXPECT_EQ(stitches[i].command, uint8_t(EAbsStitchCommand::Stitch));
        }
        EXPECT_EQ(legs, c.legs) << c.corner;
    }
    std::vector<CAbsStitch> stitches{Abs({0, 0}, EAbsStitchCommand::Stitch)};
    // Corner numbers end at 3; for 4 nothing is added, not even the jumps.
    CSplitting::AddCorner(stitches, p, 4);
    EXPECT_EQ(stitches.size(), 1u);

    // The copy at the front keeps the colour change; one further in is a plain stitch.
    std::vector<CAbsStitch> list{Abs({0, 0}, EAbsStitchCommand::ColourChange, 3), Abs({5, 0}, EAbsStitchCommand::Stitch)};
    // Inserting at 0 copies the first stitch to the new position and makes the old first a plain
    // stitch, so the colour change stays in front and happens once. The list ends as {7, 7}, {8,
    // 8}, {0, 0}, {5, 0}.
    CSplitting::AddAlignmentStitch(list, {7, 7}, 0);
    CSplitting::AddAlignmentStitch(list, {8, 8}, 1);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(Commands(list), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_EQ(list[0].position, (PointI{7, 7}));
    EXPECT_EQ(list[0].colourIndex, 3u);
    EXPECT_EQ(list[1].position, (PointI{8, 8}));
}

TEST(LegacyHoopSections, AlignmentKindsChooseTheMarks)
{
    const RectI hoop{-1000, -800, 1000, 800};
    const PointI P0{-900, -700}, P1{900, -700}, P2{900, 700}, P3{-900, 700};
    const struct {
        int kind;
        bool marks;
        bool baste;
    } cases[] = {{-1, false, false}, {0, false, false}, {1, true, false}, {2, true, true}, {3, true, true}};
    for (const auto& c : cases) {
        auto d = LegacyRun({{0, 0}, {10, 0}});
        CSplitting::AddAlignmentStitches(*d, hoop, SplitAlignment(c.kind), 200);
        const auto stitches = All(*d);
        if (!c.marks) {
            EXPECT_EQ(stitches.size(), 2u) << c.kind;
            continue;
        }
        const auto pos = Positions(*d);
        ASSERT_GT(pos.size(), 6u);
        // One stitch at each mark goes before the design. The colour change moves to P0 and the
        // design's own first stitch becomes plain, so the colour count stays at 1.
        EXPECT_EQ((std::vector<PointI>(pos.begin(), pos.begin() + 6)),
                  (std::vector<PointI>{P0, P1, P2, P3, {0, 0}, {10, 0}}))
            << c.kind;
        EXPECT_EQ(stitches[0].command, uint8_t(EAbsStitchCommand::ColourChange));
        EXPECT_EQ(stitches[4].command, uint8_t(EAbsStitchCommand::Stitch));
        EXPECT_EQ(d->GetColourCount(), 1u);
        if (c.baste) {
            // After the jump to P3: 14 + 18 + 14 + 18 basting stitches of 100, ending back at P3.
            const auto jumpEnd = std::find(pos.begin() + 6, pos.end(), P3);
            ASSERT_NE(jumpEnd, pos.end());
            const size_t from = size_t(jumpEnd - pos.begin());
            EXPECT_EQ(stitches.size() - from - 1, 64u) << c.kind;
            // The border runs 1400 from P3 to P0, so steps of 100 reach P0 after 14 stitches; the
            // long sides of 1800 take 18 each.
            EXPECT_EQ(pos[from + 14], P0);
            EXPECT_EQ(pos.back(), P3);
            for (size_t i = from; i < stitches.size(); ++i)
                EXPECT_EQ(stitches[i].command, uint8_t(EAbsStitchCommand::Stitch));
        } else {
            EXPECT_TRUE(HoldsRun(*d, {Plus(P0, 0, 40), P0, Plus(P0, 40, 0), P0}));
            EXPECT_TRUE(HoldsRun(*d, {Plus(P2, 0, -40), P2, Plus(P2, -40, 0), P2}));
            EXPECT_EQ(pos.back(), P3);
        }
    }
}

TEST(LegacyHoopSections, EmptySectionsGetASoldierBlueCrossAndTheMarks)
{
    // Centred in the middle hoop of a 3 x 1 layout; the outer hoops get nothing.
    auto design = LegacyRun(Zigzag(-200, -200, 200, 200));
    const size_t count = design->GetStitchCount();
    CSplitting splitter(design.get());
    std::vector<CSplitDesign> out;
    // The call sizes the empty vector to one entry per hoop. The cuts lie at x = -400 and 400, so
    // a design from -200 to 200 leaves both outer sections without stitches of their own.
    ASSERT_EQ(splitter.DesignSplit({1000, 1000}, 3, 1, 200, SplitStraight, AlignCorners, CompensationNone,
                                   ConnectByJump, out),
              1);
    ASSERT_EQ(out.size(), 3u);
    const PointI centres[3] = {{-800, 0}, {0, 0}, {800, 0}};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(out[i].design);
        const IDesign& d = *out[i].design;
        EXPECT_EQ(All(d).front().command, uint8_t(EAbsStitchCommand::ColourChange));
        const RectI& h = out[i].hoopRect;
        EXPECT_EQ(Positions(d).front(), (PointI{h.left + 100, h.top + 100}));
        if (i == 1) {
            EXPECT_GE(d.GetStitchCount(), count + 4);
            continue;
        }
        ASSERT_EQ(d.GetColourCount(), 1u);
        EXPECT_STREQ(d.GetColour(0).name, "Soldier Blue");
        const PointI c = centres[i];
        EXPECT_TRUE(HoldsRun(d, {c, Plus(c, 100, 0), c, Plus(c, -100, 0), c, Plus(c, 0, 100), c, Plus(c, 0, -100), c}))
            << i;
    }
}

TEST(LegacyHoopSections, DesignSplitCentresTheCallersDesignAndCopiesItsNotes)
{
    // Two blobs 100 units right of the layout centre; centring brings the gap onto the cut at x = 0.
    auto pts = Zigzag(-500, -200, -200, 200);
    const auto right = Zigzag(400, -200, 700, 200);
    pts.insert(pts.end(), right.begin(), right.end());
    for (SplitMethod method : {SplitAutomatic, SplitStraight}) {
        auto design = LegacyRun(pts);
        design->SetDesignNotes(L"notes");
        CSplitting splitter(design.get());
        std::vector<CSplitDesign> out;
        ASSERT_EQ(splitter.DesignSplit({1000, 1000}, 2, 1, 200, method, AlignNone, CompensationNone, ConnectByJump,
                                       out),
                  1);
        const RectI moved = design->GetDesignRectangle();
        EXPECT_EQ(moved.left + moved.right, 0);
        ASSERT_EQ(out.size(), 2u);
        ASSERT_TRUE(out[0].design && out[1].design);
        for (const PointI& p : pts) {
            // The points span x from -500 to 700 with their middle at 100, so centring subtracts
            // 100. The blobs then end at -300 and begin at 300, outside the overlap from -100 to
            // 100, and the sign of x decides the section for both methods.
            const PointI q{p.x - 100, p.y};
            const auto pos = Positions(*out[q.x < 0 ? 0 : 1].design);
            EXPECT_NE(std::find(pos.begin(), pos.end(), q), pos.end()) << q.x << "," << q.y;
        }
        EXPECT_EQ(out[1].design->GetDesignNotes(), L"notes");
        EXPECT_EQ(out[0].hoopRect, (RectI{-900, -500, 100, 500}));
        EXPECT_EQ(out[0].leftEdge, (std::vector<PointI>{{-900, -500}, {-900, 500}}));
        EXPECT_EQ(out[0].rightEdge, out[1].leftEdge);
    }

    // Too wide for the layout even when centred: nothing is written.
    auto wide = LegacyRun({{0, 0}, {1801, 0}});
    // The layout is 2 * 1000 - 200 = 1800 wide, one unit less than the design. The caller's vector
    // is neither resized nor given a design.
    CSplitting tooWide(wide.get());
    std::vector<CSplitDesign> untouched(1);
    EXPECT_EQ(tooWide.DesignSplit({1000, 1000}, 2, 1, 200, SplitStraight, AlignNone, CompensationNone,
                                  ConnectByJump, untouched),
              0);
    EXPECT_EQ(untouched.size(), 1u);
    EXPECT_FALSE(untouched[0].design);
}

TEST(LegacyHoopSections, OneHoopHoldsTheWholeCopy)
{
    auto design = LegacyRun(Zigzag(-200, -200, 200, 200));
    CSplitting splitter(design.get());
    splitter.Setup({1000, 1000}, 1, 1, 200);
    // Unlike DesignSplit, SplitDesign expects a vector that already has room for the sections, and
    // returns false for an empty one.
    std::vector<CSplitDesign> out(1);
    ASSERT_TRUE(splitter.SplitDesign(out));
    ASSERT_TRUE(out[0].design);
    EXPECT_NE(out[0].design.get(), design.get());
    EXPECT_EQ(Positions(*out[0].design), Positions(*design));
    std::vector<CSplitDesign> tooFew;
    EXPECT_FALSE(splitter.SplitDesign(tooFew));
}
