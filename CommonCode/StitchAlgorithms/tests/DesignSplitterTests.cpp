/*
 * Cuts small stitch designs with a closed polygon and compares the inside and outside parts with
 * results worked out by hand. The example tests run a whole split, either through the Qh4
 * splitter, which returns both parts, or through the legacy one, which fills designs passed in by
 * pointer and returns a bool. The splitter keeps its working state in m_side, where index 0 is the
 * outside and 1 the inside, so each split here gets a fresh splitter. The last two tests run no
 * split: they fill m_side[0] with random elements and check overlap links and sewing order against
 * slower, simpler references.
 */
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "StitchAlgorithms/DesignCutter/BeadStitches.h"
#include "StitchAlgorithms/DesignCutter/DesignSplitter.h"
#include "StitchAlgorithms/DesignCutter/DesignSplitterQh4.h"
#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"
#include "SplitTestDesigns.h"

#include <gtest/gtest.h>

#include <random>

namespace QorSoftware::SplitTests {
namespace {

using StitchAlgorithmsQh4::CDesignSplitter;
using StitchAlgorithmsQh4::eSplitBoth;
using StitchAlgorithmsQh4::eSplitInside;
using StitchAlgorithmsQh4::eSplitOutside;
using StitchAlgorithmsQh4::SplitResult;

// The cut shared by the tests, with its top edge at y 0 and its left edge at x 0. Its last point
// closes it: handing over one point fewer makes it an open polygon, which the splitters refuse.
const std::vector<PointI> kSquare = Square(0, 0, 100, 100);

// Splits with a new splitter per call, so nothing is left over from an earlier cut. In the result,
// first is the part inside the square and second the part outside. Tests that read m_side or set
// other options make their own splitter instead.
std::unique_ptr<SplitResult> SplitQh4(const Qh4::IEmbSubDesign& d, bool skirt = true,
                                      StitchAlgorithmsQh4::ESplitDesignContains contains = eSplitBoth)
{
    CDesignSplitter splitter;
    splitter.m_bSkirt = skirt;
    const int n = int(kSquare.size());
    return splitter.SplitDesign(d, kSquare.data(), n, contains);
}

TEST(DesignSplitter, RefusesEmptyDesignsAndOpenOrTinyPolygons)
{
    // This design crosses the square and can be split, so the first two refusals can only come
    // from the polygon.
    const auto design = Qh4Run({{-50, 50}, {150, 50}});
    CDesignSplitter a, b, c;
    // Three corners whose last point, (100, 100), differs from the first, (0, 0), so the outline
    // is not closed.
    const std::vector<PointI> open{{0, 0}, {100, 0}, {100, 100}};
    EXPECT_EQ(a.SplitDesign(*design, open.data(), 3, eSplitBoth), nullptr);
    // The splitter goes by the count passed in, not by the size of the vector behind it, so here
    // it sees a single point.
    EXPECT_EQ(b.SplitDesign(*design, kSquare.data(), 1, eSplitBoth), nullptr);
    Qh4::CEmbSubDesign empty;
    const int n = int(kSquare.size());
    EXPECT_EQ(c.SplitDesign(empty, kSquare.data(), n, eSplitBoth), nullptr);
}

TEST(DesignSplitter, AStitchCrossingTheSquareTwiceIsCutIntoThreePieces)
{
    // The first stitch runs from x -50 to x 150 at y 50 and meets the square at x 0 and x 100.
    // That gives the pieces -50 to 0 outside, 0 to 100 inside and 100 to 150 outside; the last
    // stitch, down to y 80, stays outside.
    const auto design = Qh4Run({{-50, 50}, {150, 50}, {150, 80}});
    struct Case {
        bool skirt;
        std::vector<PointI> outside;
    };
    // From (0, 50) to (100, 50) the cut line is 50 + 100 + 50 = 200 long over the top and just as
    // long round the bottom. The skirt case therefore also pins down which way is taken when both
    // are equal.
    const Case cases[] = {
        // Along the cut line round the top corners, then into the second element.
        {true, {{-50, 50}, {0, 50}, {0, 0}, {100, 0}, {100, 50}, {150, 50}, {150, 80}}},
        // One hidden stitch to the second element.
        {false, {{-50, 50}, {0, 50}, {100, 50}, {150, 50}, {150, 80}}},
    };
    for (const Case& c : cases) {
        const auto parts = SplitQh4(*design, c.skirt);
        ASSERT_TRUE(parts && parts->first && parts->second);
        // The skirt setting only changes how the outside elements are joined, so the inside is the
        // same in both cases.
        EXPECT_EQ(Positions(*parts->first), (std::vector<PointI>{{0, 50}, {100, 50}}));
        EXPECT_EQ(Positions(*parts->second), c.outside) << "skirt " << c.skirt;
        const auto outside = Stitches(*parts->second);
        EXPECT_EQ(outside.front().stitchType, EmbStitchType::ColourChange);
        if (!c.skirt) {
            // Index 2 is the point (100, 50). The visible flag belongs to the stitch that ends at
            // a point, so this is the one from (0, 50) straight across the square.
            EXPECT_FALSE(outside[2].visible) << "the join is a hidden jump";
        } else {
            for (const CEmbStitch& s : outside)
                EXPECT_TRUE(s.visible);
        }
        // Both outside elements come from the same colour block, so joining them must not add a
        // second colour.
        EXPECT_EQ(parts->first->GetColourCount(), 1u);
        EXPECT_EQ(parts->second->GetColourCount(), 1u);
    }
}

TEST(DesignSplitter, AStitchEndingOnTheLineOpensTheNextElementThere)
{
    // The first stitch ends exactly on the top edge, at (50, 0). That point has to close the
    // outside element and open the inside one, and must appear just once in each part.
    const auto design = Qh4Run({{50, -50}, {50, 0}, {50, 50}, {50, 60}});
    CDesignSplitter splitter;
    const int n = int(kSquare.size());
    const auto parts = splitter.SplitDesign(*design, kSquare.data(), n, eSplitBoth);
    ASSERT_TRUE(parts);
    EXPECT_EQ(Positions(*parts->first), (std::vector<PointI>{{50, 0}, {50, 50}, {50, 60}}));
    EXPECT_EQ(Positions(*parts->second), (std::vector<PointI>{{50, -50}, {50, 0}}));
    // Side 1 (the inside) has one element that leaves the cut line 50 along it.
    const auto& inside = *splitter.m_side[1].sideElements;
    ASSERT_EQ(inside.size(), 1u);
    // Distances run along the cut line from its first corner, (0, 0), and take the top edge first,
    // so (50, 0) lies at 50.
    EXPECT_EQ(inside[0].startDistance, 50);
    // The outside element ends at the same crossing, so its end distance has to equal the start
    // distance of the inside element.
    EXPECT_EQ((*splitter.m_side[0].sideElements).back().endDistance, 50);
}

TEST(DesignSplitter, AfterATrimTheNextStitchIsPlacedWholeAndHidden)
{
    auto design = Qh4Run({{-50, 50}, {-20, 50}});
    // The last argument is the visible flag. The trim sits on the needle position, so it is a
    // stitch of no length that still has to be kept.
    design->stitches.emplace_back(PointI{-20, 50}, EmbStitchType::Trim, false, true);
    // From (-20, 50) to (50, 50) this would cross the left edge at (0, 50), but after a trim there
    // is no thread between the two points to cut.
    design->stitches.emplace_back(PointI{50, 50}, EmbStitchType::Stitch, false, true);
    design->stitches.emplace_back(PointI{60, 50}, EmbStitchType::Stitch, false, true);
    const auto parts = SplitQh4(*design);
    ASSERT_TRUE(parts);
    // Not cut at the left edge: the inside begins at the stitch after the trim.
    EXPECT_EQ(Positions(*parts->first), (std::vector<PointI>{{50, 50}, {60, 50}}));
    const auto outside = Stitches(*parts->second);
    // The two plain points and the trim. A cut at the left edge would have added (0, 50) as a
    // fourth.
    ASSERT_EQ(outside.size(), 3u);
    EXPECT_EQ(outside[2].stitchType, EmbStitchType::Trim);
    EXPECT_EQ(outside[2].pt, (PointI{-20, 50}));
}

TEST(DesignSplitter, ZeroLengthStitchesKeepStopsAndTrimsAndDropTheRest)
{
    // Five stitches go in. The Stop and the plain stitch after it both repeat (-30, 50); the Stop
    // carries a command and stays, while the plain one adds nothing and goes, which leaves four.
    auto design = Qh4Run({{-50, 50}, {-30, 50}});
    design->stitches.emplace_back(PointI{-30, 50}, EmbStitchType::Stop, false, true);
    design->stitches.emplace_back(PointI{-30, 50}, EmbStitchType::Stitch, false, true);
    design->stitches.emplace_back(PointI{-10, 50}, EmbStitchType::Stitch, false, true);
    const auto parts = SplitQh4(*design);
    ASSERT_TRUE(parts);
    // The whole design lies left of the square. With a stitch design the inside part still exists
    // but is empty, unlike the bead designs further down, where a part without beads is null.
    EXPECT_EQ(parts->first->GetStitchCount(), 0u);
    const auto outside = Stitches(*parts->second);
    ASSERT_EQ(outside.size(), 4u);
    EXPECT_EQ(outside[0].stitchType, EmbStitchType::ColourChange);
    // The Stop follows the plain stitch at (-30, 50), and the next point out is (-10, 50), so the
    // repeated stitch between them has gone.
    EXPECT_EQ(outside[2].stitchType, EmbStitchType::Stop);
    EXPECT_EQ(outside[3].pt, (PointI{-10, 50}));
}

TEST(DesignSplitter, AnAppliqueStraddlingTheCutGoesToBothPartsAtTheirNeedlePositions)
{
    // The needle enters the square at (0, 50) on its way to the appliqué stitch at (50, 50). Those
    // two points are where the parts are expected to place their copies.
    auto design = Qh4Run({{-50, 50}, {50, 50}});
    CEmbStitch applique(PointI{50, 50}, EmbStitchType::Applique, false, true);
    auto data = std::make_unique<Qh4::AppliqueData>();
    // A closed outline from x -20 to x 20, so the cut at x 0 runs through its middle and both
    // parts need a share of it.
    data->shapes.push_back({{{-20, 20}, true}, {{20, 20}, true}, {{20, 80}, true}, {{-20, 80}, true}, {{-20, 20}, true}});
    applique.stitchData = std::move(data);
    design->stitches.push_back(applique);
    design->stitches.emplace_back(PointI{60, 50}, EmbStitchType::Stitch, false, true);
    // Out through the top edge: the outside part travels there from its appliqué.
    design->stitches.emplace_back(PointI{60, -30}, EmbStitchType::Stitch, false, true);
    const auto parts = SplitQh4(*design);
    ASSERT_TRUE(parts);
    // Collects where the appliqué stitches of a part lie, and checks on the way that each still
    // has appliqué data attached.
    auto appliques = [](const Qh4::IEmbSubDesign& d) {
        std::vector<PointI> at;
        for (const CEmbStitch& s : Stitches(d))
            if (s.stitchType == EmbStitchType::Applique) {
                EXPECT_NE(dynamic_cast<const Qh4::AppliqueData*>(s.GetEmbStitchData()), nullptr);
                at.push_back(s.pt);
            }
        return at;
    };
    EXPECT_EQ(appliques(*parts->first), (std::vector<PointI>{{50, 50}}));
    // The outside part never reaches (50, 50). Its needle stopped at (0, 50), where the thread
    // went into the square, so its appliqué is placed there.
    EXPECT_EQ(appliques(*parts->second), (std::vector<PointI>{{0, 50}}));
    // Plain stitches copied from the appliqué stitch do not carry its outlines.
    for (const auto* part : {parts->first.get(), parts->second.get()})
        for (const CEmbStitch& s : Stitches(*part))
            if (s.stitchType != EmbStitchType::Applique) {
                EXPECT_EQ(s.GetEmbStitchData(), nullptr) << s.pt.x << "," << s.pt.y;
            }
}

TEST(DesignSplitter, ACutLineTooLongToRasteriseIsRefused)
{
    const auto design = Qh4Run({{-50, 50}, {150, 50}});
    // The corners fit in an int, but each side is 2,000,000,000 long and the perimeter
    // 8,000,000,000, more than a 32-bit int can hold.
    const std::vector<PointI> huge = Square(-1000000000, -1000000000, 1000000000, 1000000000);
    CDesignSplitter splitter;
    EXPECT_EQ(splitter.SplitDesign(*design, huge.data(), int(huge.size()), eSplitBoth), nullptr);
    const auto legacy = LegacyRun({{-50, 50}, {150, 50}});
    CSimpleDesign inside, outside;
    StitchAlgorithms::CDesignSplitter legacySplitter;
    // The legacy splitter reports the same refusal with false, since its parts are passed in by
    // the caller.
    EXPECT_FALSE(legacySplitter.SplitDesign(legacy.get(), &inside, &outside, huge.data(), int(huge.size())));
}

TEST(DesignSplitter, OnlyTheWantedPartGetsStitches)
{
    const auto design = Qh4Run({{-50, 50}, {150, 50}, {150, 80}});
    // Both part objects are returned even when only one is wanted; the other one simply has no
    // stitches.
    const auto inside = SplitQh4(*design, true, eSplitInside);
    ASSERT_TRUE(inside && inside->first && inside->second);
    // The two points where the long stitch meets the square, (0, 50) and (100, 50).
    EXPECT_EQ(inside->first->GetStitchCount(), 2u);
    EXPECT_EQ(inside->second->GetStitchCount(), 0u);
    const auto outside = SplitQh4(*design, true, StitchAlgorithmsQh4::eSplitOutside);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->first->GetStitchCount(), 0u);
    EXPECT_GT(outside->second->GetStitchCount(), 0u);
}

TEST(DesignSplitter, AWantedStartPointBeforeAColourChangeMovesTheColourChangeThere)
{
    // Starts 10 inside the left edge, leaves through the right edge and comes back.
    const auto design = Qh4Run({{10, 50}, {150, 50}, {150, 20}, {10, 20}});
    // Both points lie on the left edge, while the design's own first stitch is 10 to the right of
    // it, so the part has to be led in from the cut line.
    const PointI start{0, 80}, end{0, 20};
    const auto part = StitchAlgorithmsQh4::CutOutDesignWithPolygon(*design, kSquare.data(), int(kSquare.size()), true,
                                                                   true, false, true, &start, &end);
    ASSERT_TRUE(part);
    const auto stitches = Stitches(*part);
    ASSERT_FALSE(stitches.empty());
    EXPECT_EQ(stitches.front().stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(stitches.front().pt, start);
    // The colour change has to move to the new first stitch, not be copied there: a second one
    // further on would start another colour block.
    for (size_t i = 1; i < stitches.size(); ++i)
        EXPECT_NE(stitches[i].stitchType, EmbStitchType::ColourChange);
    // It still passes through its old first stitch before leaving the square.
    const auto positions = Positions(*part);
    EXPECT_NE(std::find(positions.begin(), positions.end(), PointI{10, 50}), positions.end());
    // Without wanted points the part begins where the design does.
    const auto plain = StitchAlgorithmsQh4::CutOutDesignWithPolygon(*design, kSquare.data(), int(kSquare.size()),
                                                                    true, true, false, false, &start, &end);
    ASSERT_TRUE(plain);
    EXPECT_EQ(Stitches(*plain).front().pt, (PointI{10, 50}));
}

TEST(DesignSplitter, ElementsOfTheSameColourAreJoinedTheShortWayRound)
{
    // Three excursions below the square's bottom edge; the walk leaves them in the
    // order 1, 3, 2 along the line, so re-ordering joins 1 and 2 first.
    const auto design = Qh4Run({{10, 50}, {10, 150}, {20, 150}, {20, 50}, {80, 50}, {80, 150}, {90, 150},
                                {90, 50}, {40, 50}, {40, 150}, {50, 150}, {50, 50}});
    CDesignSplitter splitter;
    // With the skirt off, the joins are single hidden jumps and put no corner points of the square
    // into the list.
    splitter.m_bSkirt = false;
    const auto parts = splitter.SplitDesign(*design, kSquare.data(), int(kSquare.size()), eSplitOutside);
    ASSERT_TRUE(parts && parts->second);
    const auto out = Positions(*parts->second);
    const auto at = [&](PointI p) { return std::find(out.begin(), out.end(), p) - out.begin(); };
    // The first excursion comes back to the cut line at x 20. From there the one starting at x 40
    // is 20 away and the one starting at x 80 is 60 away, so the later-sewn one at 40 goes first.
    // It ends at x 50, which leaves 30 to the last.
    EXPECT_LT(at({10, 150}), at({40, 150}));
    EXPECT_LT(at({40, 150}), at({80, 150}));
}

TEST(DesignSplitter, AnElementSewnBackwardsKeepsWhichOfItsStitchesAreHidden)
{
    // Two excursions below the square; the second is nearer by its end, so it is sewn
    // backwards. Its stitch from 90 to 60 along y 150 is a hidden jump.
    auto design = Qh4Run({{10, 50}, {10, 150}, {20, 150}, {20, 50}, {90, 50}, {90, 150}});
    design->stitches.emplace_back(PointI{60, 150}, EmbStitchType::Stitch, false, false);
    design->stitches.emplace_back(PointI{30, 150}, EmbStitchType::Stitch, false, true);
    design->stitches.emplace_back(PointI{30, 50}, EmbStitchType::Stitch, false, true);
    CDesignSplitter splitter;
    // Only with this set may an element be entered by its end. The first excursion stops at x 20
    // on the bottom edge; the second starts at x 90, 70 away, and ends at x 30, only 10 away.
    splitter.m_bAllowReverse = true;
    splitter.m_bSkirt = false;
    const auto parts = splitter.SplitDesign(*design, kSquare.data(), int(kSquare.size()), eSplitOutside);
    ASSERT_TRUE(parts && parts->second);
    const auto out = Stitches(*parts->second);
    // Gives the visible flag of the stitch that joins two neighbouring points in this direction,
    // or an empty optional when the two do not follow each other.
    auto visibleInto = [&](PointI from, PointI to) {
        for (size_t i = 1; i < out.size(); ++i)
            if (out[i - 1].pt == from && out[i].pt == to)
                return optional<bool>(out[i].visible);
        return optional<bool>();
    };
    // Sewn backwards: 60 -> 90 is still the hidden one, 30 -> 60 is still sewn.
    ASSERT_TRUE(visibleInto({60, 150}, {90, 150}).has_value());
    // Forwards the hidden flag sits on the point (60, 150), where the jump ended. Sewn backwards
    // the same jump ends at (90, 150), so the flag has to move by one point; reversing the
    // stitches with their flags unchanged would hide the wrong line.
    EXPECT_FALSE(*visibleInto({60, 150}, {90, 150}));
    ASSERT_TRUE(visibleInto({30, 150}, {60, 150}).has_value());
    EXPECT_TRUE(*visibleInto({30, 150}, {60, 150}));
}

// Stands in for the real bead stitching with one stitch per bead element, at its PtIndividual. The
// stitch count of a part then equals its element count, which the bead test relies on.
struct FakeBeadStitches : StitchAlgorithmsQh4::IStitchesForBeads {
    std::unique_ptr<Qh4::IEmbSubDesign> StitchesForBeads(const Qh4::RecreationParams::CEmbBeadParam& beads, bool,
                                                         optional<unsigned>) const override
    {
        auto d = std::make_unique<Qh4::CEmbSubDesign>();
        d->threads.push_back(beads.thread);
        for (const auto& e : beads.elements)
            d->stitches.emplace_back(PointI{int(e.PtIndividual.x), int(e.PtIndividual.y)},
                                     d->stitches.empty() ? EmbStitchType::ColourChange : EmbStitchType::Stitch, false,
                                     true);
        return d;
    }
};

TEST(DesignSplitter, BeadDesignsAreDividedBeadByBead)
{
    // The maker is shared by all splitters, so it has to be set before the split and taken out
    // again afterwards.
    StitchAlgorithmsQh4::SetStitchesForBeadsMaker(std::make_shared<FakeBeadStitches>());
    Qh4::RecreationParams::CEmbBeadParam record;
    Qh4::RecreationParams::BeadsElement single;
    // Type 0 is one bead at PtIndividual; type 1, used below, is a row of beads laid out along its
    // points.
    single.ElemType = 0;
    single.PtIndividual = {20, 20};
    single.Size = 10;
    Qh4::RecreationParams::BeadsElement line;
    line.ElemType = 1;
    line.Size = 20;
    // Beads on both sides of the cut; a row without spacing would be a single bead.
    line.Spacing = 20;
    line.points = {{{-60, 50}, 1}, {{60, 50}, 1}};
    record.elements = {single, line};
    std::vector<StitchCreation::Beads::PlacementAndAngle> beads;
    // Asks the bead code itself where the beads of the row fall, so the expected numbers follow
    // its spacing rules and are not written out here.
    StitchCreation::Beads::PerformOpForEachBead(
        line, [&](const StitchCreation::Beads::PlacementAndAngle& p, unsigned, unsigned) { beads.push_back(p); });
    size_t lineInside = 0;
    // The row runs from x -60 to x 60 at y 50. It stays clear of the other three edges, so x 0
    // alone decides which side a bead is on.
    for (const auto& b : beads)
        lineInside += (b.position.x >= 0) ? 1 : 0;
    // The row must have beads on both sides, or the counts below would not show that it was
    // divided.
    ASSERT_GT(lineInside, 0u);
    ASSERT_LT(lineInside, beads.size());

    Qh4::CEmbSubDesign design;
    design.stitches.emplace_back(PointI{20, 20}, EmbStitchType::ColourChange, false, true);
    design.threads.push_back(Thread(1));
    design.SetRecreationParams(std::make_shared<Qh4::RecreationParams::CEmbBeadParam>(record));
    design.SetDesignText(Qh4::EmbTextType::Notes, std::string("beads"));
    // The design has a single stitch of its own, at (20, 20). What makes it a bead design is the
    // record set above, and the split must go by that.
    ASSERT_EQ(design.GetType(), Qh4::EmbSubDesignType::Beads);
    const std::vector<PointI> cut = Square(0, 0, 100, 100);
    CDesignSplitter splitter;
    const auto parts = splitter.SplitDesign(design, cut.data(), int(cut.size()), eSplitBoth);
    ASSERT_TRUE(parts && parts->first && parts->second);
    auto record_of = [](const Qh4::IEmbSubDesign& d) {
        return std::dynamic_pointer_cast<const Qh4::RecreationParams::CEmbBeadParam>(d.GetRecreationParams());
    };
    const auto in = record_of(*parts->first), out = record_of(*parts->second);
    ASSERT_TRUE(in && out);
    // The single bead plus the beads of the row at x 0 or more.
    ASSERT_EQ(in->elements.size(), 1 + lineInside);
    EXPECT_EQ(in->elements[0], single);
    EXPECT_EQ(out->elements.size(), beads.size() - lineInside);
    for (const auto& e : in->elements) {
        // A row that is cut cannot stay a row, so its beads come back as individual ones, without
        // the points that laid them out.
        EXPECT_EQ(e.ElemType, 0);
        EXPECT_TRUE(e.points.empty());
    }
    EXPECT_EQ(parts->first->GetStitchCount(), in->elements.size());
    // Texts of the design go along with the part, even though its beads and stitches are made
    // anew.
    EXPECT_EQ(parts->second->GetDesignText(Qh4::EmbTextType::Notes, nullopt), "beads");
    // Takes the fake out again so that later tests do not get it. The split below therefore runs
    // without a maker, and only the presence of the parts is checked.
    StitchAlgorithmsQh4::SetStitchesForBeadsMaker(nullptr);

    // Beads all on one side leave the other part absent.
    auto onlySingle = std::make_shared<Qh4::RecreationParams::CEmbBeadParam>(record);
    onlySingle->elements = {single};
    design.SetRecreationParams(onlySingle);
    CDesignSplitter again;
    const auto onlyInside = again.SplitDesign(design, cut.data(), int(cut.size()), eSplitBoth);
    ASSERT_TRUE(onlyInside);
    EXPECT_TRUE(onlyInside->first);
    EXPECT_FALSE(onlyInside->second);
}

TEST(LegacyDesignSplitter, AStitchCrossingTheSquareTwiceIsCutIntoThreePieces)
{
    // The same design as in the Qh4 test of this name, without the skirt, so both splitters have
    // to give the same points.
    const auto design = LegacyRun({{-50, 50}, {150, 50}, {150, 80}});
    StitchAlgorithms::CDesignSplitter splitter;
    splitter.m_bSkirt = false;
    CSimpleDesign inside, outside;
    const int n = int(kSquare.size());
    ASSERT_TRUE(splitter.SplitDesign(design.get(), &inside, &outside, kSquare.data(), n));
    EXPECT_EQ(Positions(inside), (std::vector<PointI>{{0, 50}, {100, 50}}));
    EXPECT_EQ(Positions(outside), (std::vector<PointI>{{-50, 50}, {0, 50}, {100, 50}, {150, 50}, {150, 80}}));
    ASSERT_EQ(inside.GetColourCount(), 1u);
    EXPECT_EQ(inside.GetColour(0).colours[0], 0x00112233u);
    EXPECT_EQ(inside.GetStitches().front().command, uint8_t(EAbsStitchCommand::ColourChange));
    // Index 2 is (100, 50), the end of the hidden join across the square.
    EXPECT_EQ(outside.GetStitches()[2].visible, 0);
    // Refusals: no outputs, open polygon.
    StitchAlgorithms::CDesignSplitter b, c;
    EXPECT_FALSE(b.SplitDesign(design.get(), nullptr, nullptr, kSquare.data(), n));
    // Leaving out the closing point is what causes this refusal; a single missing output is
    // accepted, as the next test shows.
    EXPECT_FALSE(c.SplitDesign(design.get(), &inside, nullptr, kSquare.data(), n - 1));
}

TEST(LegacyDesignSplitter, JumpsInsideAPartStayJumps)
{
    // The whole path stays left of the square between x -50 and x -30, so nothing is cut and the
    // outside must repeat it point for point, commands included.
    auto design = LegacyRun({{-50, 50}, {-40, 50}});
    design->AddStitch(Abs({-40, 80}, EAbsStitchCommand::Jump, 0, false));
    design->AddStitch(Abs({-30, 80}, EAbsStitchCommand::Stitch));
    CSimpleDesign outside;
    StitchAlgorithms::CDesignSplitter splitter;
    const int n = int(kSquare.size());
    ASSERT_TRUE(splitter.SplitDesign(design.get(), nullptr, &outside, kSquare.data(), n));
    ASSERT_EQ(Positions(outside), (std::vector<PointI>{{-50, 50}, {-40, 50}, {-40, 80}, {-30, 80}}));
    EXPECT_EQ(outside.GetStitches()[2].command, uint8_t(EAbsStitchCommand::Jump));
}

} // namespace
} // namespace QorSoftware::SplitTests

namespace QorSoftware::SplitTests {
namespace {

// The links found through the splitter's spatial indexes are those of comparing every
// pair of elements.
TEST(DesignSplitter, IndexedOverlapLinksMatchComparingEveryPair)
{
    // The fixed seed makes a failure repeatable. The distributions may differ between standard
    // libraries, so the designs need not be the same on each platform.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-400, 400), len(2, 12), colour(0, 1);
    for (int trial = 0; trial < 20; ++trial) {
        StitchAlgorithmsQh4::CDesignSplitter splitter;
        auto& side = splitter.m_side[0];
        // At most 120 elements of 12 stitches, 1440 in all, are added, so the vector keeps its
        // storage throughout the trial.
        side.workStitches.reserve(5000);
        StitchAlgorithmsCommon::VectorOfElements<CEmbStitch> plain;
        std::vector<StitchAlgorithmsCommon::OverlapElementPair> plainLinks;
        for (int e = 0; e < 120; ++e) {
            StitchAlgorithmsCommon::Element<CEmbStitch> element;
            element.sideStitches = &side.workStitches;
            element.firstIndex = int(side.workStitches.size());
            PointI p{coord(rng), coord(rng)};
            const int n = len(rng);
            for (int k = 0; k < n; ++k) {
                side.workStitches.emplace_back(p, EmbStitchType::Stitch, false, true);
                // Steps of at most 50 either way keep each element short beside the 800 wide
                // field, while 120 of them still overlap often.
                p = {p.x + coord(rng) / 8, p.y + coord(rng) / 8};
            }
            element.lastIndex = int(side.workStitches.size()) - 1;
            element.colourBlock = colour(rng);
            // The rectangle has to be ready before the element is copied into either list, because
            // both searches for links work on those copies.
            StitchAlgorithmsQh4::CDesignSplitter::CalculateBoundingRectangle(element);
            side.sideElements->push_back(element);
            splitter.GetLinks(*side.sideElements, side.sideLinks);
            // The same element goes into a list that does not belong to the splitter, so its links
            // come from the plain comparison. Both link lists are brought up to date after each
            // new element, which is why they can be compared entry by entry without sorting.
            plain.push_back(element);
            splitter.GetLinks(plain, plainLinks);
        }
        ASSERT_EQ(side.sideLinks.size(), plainLinks.size());
        // Guards against a pass in which neither search found a link.
        EXPECT_FALSE(plainLinks.empty());
        for (size_t i = 0; i < plainLinks.size(); ++i) {
            EXPECT_EQ(side.sideLinks[i].earlierIndex, plainLinks[i].earlierIndex);
            EXPECT_EQ(side.sideLinks[i].laterIndex, plainLinks[i].laterIndex);
        }
    }
}

} // namespace
} // namespace QorSoftware::SplitTests

namespace QorSoftware::SplitTests {
namespace {

// The order in which elements are sewn, by the rule written out plainly: the nearest
// unblocked element of the colour block along the cut line, stopping at the first
// closer than 3, sewn backwards when its end is strictly nearer.
std::vector<std::pair<int, bool>> ReferenceOrder(const StitchAlgorithmsCommon::VectorOfElements<CEmbStitch>& elements,
                                                 std::vector<StitchAlgorithmsCommon::OverlapElementPair> links,
                                                 int64_t perimeter, bool allowReverse)
{
    // Each entry is an element index and whether it is sewn backwards. Element 0 opens the list,
    // forwards, whatever its distances are.
    std::vector<std::pair<int, bool>> order{{0, false}};
    std::vector<bool> used(elements.size(), false);
    used[0] = true;
    int64_t position = elements[0].endDistance;
    int colour = elements[0].colourBlock;
    // The shorter way round the closed line: with a perimeter of 4000, from 100 to 3900 is 200,
    // not 3800. A position past the end gives a negative result, such as -200 from 0 to 4200, and
    // that counts as nearest in the comparisons below.
    auto way = [&](int64_t a, int64_t b) { return std::min(std::llabs(a - b), perimeter - std::llabs(a - b)); };
    auto place = [&](int j, bool reversed) {
        order.push_back({j, reversed});
        used[size_t(j)] = true;
        // An element sewn backwards leaves the needle at its start, so the next search measures
        // from there.
        position = reversed ? elements[size_t(j)].startDistance : elements[size_t(j)].endDistance;
        // Once j is placed it no longer holds back the elements that must lie on top of it. The
        // links were passed by value, so the caller's list stays whole for the splitter.
        links.erase(std::remove_if(links.begin(), links.end(), [j](const auto& l) { return l.earlierIndex == j; }),
                    links.end());
    };
    const int count = int(elements.size());
    // Handles one run of neighbouring elements of equal colour at a time; a colour that returns
    // later forms a run of its own and is not merged.
    for (int runStart = 1; runStart < count;) {
        int runEnd = runStart;
        while (runEnd < count && elements[size_t(runEnd)].colourBlock == elements[size_t(runStart)].colourBlock)
            ++runEnd;
        for (int placed = 0; placed < runEnd - runStart; ++placed) {
            const int remaining = runEnd - runStart - placed;
            // The first element after a change of colour is taken as it comes, forwards and
            // without a search. Setting colour here makes this happen once per run.
            if (elements[size_t(runStart)].colourBlock != colour) {
                colour = elements[size_t(runStart)].colourBlock;
                place(runStart, false);
                continue;
            }
            int best = -1;
            bool reversed = false;
            int64_t bestWay = 0;
            for (int j = runStart; j < runEnd; ++j) {
                const auto& e = elements[size_t(j)];
                const bool blocked =
                    std::any_of(links.begin(), links.end(), [j](const auto& l) { return l.laterIndex == j; });
                // An element whose end distance is -1 would leave no position to measure from, so
                // it waits until it is the last of its run.
                if (used[size_t(j)] || blocked || (remaining >= 2 && e.endDistance == -1))
                    continue;
                const int64_t f = way(position, e.startDistance);
                // Only a strictly shorter way replaces the best so far, so on a tie the lower
                // index wins, and its forward direction before its reverse.
                if (best < 0 || f < bestWay) {
                    best = j;
                    reversed = false;
                    bestWay = f;
                }
                if (allowReverse && e.endDistance != -1 && way(position, e.endDistance) < bestWay) {
                    best = j;
                    reversed = true;
                    bestWay = way(position, e.endDistance);
                }
                // Stops at the first way of 0, 1 or 2, so an element at 2 is taken even if a later
                // one is at 0. Negative ways do not stop the search.
                if (bestWay >= 0 && bestWay < 3)
                    break;
            }
            // Reached when each element left is blocked or has no end distance, for example two
            // that both end at -1. The first unused one is then taken forwards, links or not, so
            // that the run gets finished.
            if (best < 0) {
                for (int j = runStart; j < runEnd && best < 0; ++j)
                    if (!used[size_t(j)])
                        best = j;
                reversed = false;
            }
            if (best < 0)
                break;
            place(best, reversed);
        }
        runStart = runEnd;
    }
    return order;
}

TEST(DesignSplitter, ElementsAreOrderedByTheNearestWayAlongTheCut)
{
    std::mt19937 rng(23);
    for (int trial = 0; trial < 300; ++trial) {
        StitchAlgorithmsQh4::CDesignSplitter splitter;
        splitter.m_cutLine = Square(0, 0, 1000, 1000);
        // Has to follow the setting of m_cutLine, whose distances the ordering needs. The square
        // has sides of 1000, hence the perimeter of 4000 given to the reference.
        splitter.CalculateDistanceToShapeStart();
        splitter.m_bSkirt = false;
        splitter.m_bAllowReverse = trial % 2 == 1;
        auto& side = splitter.m_side[0];
        const int n = std::uniform_int_distribution<int>(2, 60)(rng);
        side.workStitches.reserve(size_t(n) * 3);
        // One draw in twenty gives -1. The usual result is a multiple of 100 plus 0 to 3, such as
        // 1702, so many positions coincide or lie within 3 of each other and the tie and early
        // stop rules are put to use.
        auto distance = [&]() {
            const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
            if (kind == 0)
                return -1;
            if (kind == 1 && trial % 5 == 0)
                return 4000 + std::uniform_int_distribution<int>(1, 300)(rng); // a stray position past the line
            return std::uniform_int_distribution<int>(0, 40)(rng) * 100 + std::uniform_int_distribution<int>(0, 3)(rng);
        };
        int colour = 0;
        for (int j = 0; j < n; ++j) {
            StitchAlgorithmsCommon::Element<CEmbStitch> e;
            e.sideStitches = &side.workStitches;
            e.firstIndex = int(side.workStitches.size());
            // Each element carries its own label: x is 1000 plus its index and y counts its
            // stitches from 0 to 2. The distances are drawn separately and have nothing to do with
            // these points.
            for (int y = 0; y < 3; ++y)
                side.workStitches.emplace_back(PointI{1000 + j, y}, EmbStitchType::Stitch, false, true);
            e.lastIndex = e.firstIndex + 2;
            e.startDistance = distance();
            e.endDistance = distance();
            if (std::uniform_int_distribution<int>(0, 9)(rng) == 0)
                ++colour;
            e.colourBlock = colour;
            side.sideElements->push_back(e);
        }
        std::vector<StitchAlgorithmsCommon::OverlapElementPair> links;
        for (int k = 0; k < n / 3; ++k) {
            // With n at 2 the range would be upside down without the max. It then gives 2, which
            // the test on later below throws out.
            const int later = std::uniform_int_distribution<int>(2, std::max(2, n - 1))(rng);
            const int earlier = std::uniform_int_distribution<int>(1, later - 1)(rng);
            // Links point from a lower to a higher index within one colour, so they cannot form a
            // circle, and element 0 is left out because it is placed before any search.
            if (later < n && (*side.sideElements)[size_t(earlier)].colourBlock ==
                                 (*side.sideElements)[size_t(later)].colourBlock)
                links.push_back({earlier, later});
        }
        const auto expected = ReferenceOrder(*side.sideElements, links, 4000, splitter.m_bAllowReverse);
        std::vector<CEmbStitch> out;
        std::vector<int> colours;
        splitter.CreateOptimizedStitchList(out, colours, *side.sideElements, links);
        std::vector<std::pair<int, bool>> got;
        for (size_t i = 0; i < out.size(); ++i) {
            if (!out[i].visible)
                continue; // a hidden jump to the next element
            const int j = out[i].pt.x - 1000;
            // The first visible stitch of an element tells its direction: y 2 means that its last
            // stitch came first.
            if (got.empty() || got.back().first != j)
                got.push_back({j, out[i].pt.y == 2});
        }
        ASSERT_EQ(got, expected) << "trial " << trial;
    }
}

} // namespace
} // namespace QorSoftware::SplitTests
