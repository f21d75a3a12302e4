/*
 * Checks how CEndless repeats a design inside a hoop and where it puts the alignment marks.
 * GetDesign returns one list: the start mark design, the copies in order, then the end mark
 * design. It also writes the mark points into the caller's start and end vectors, replacing what
 * was there, so the tests reuse the same vectors from call to call. The results are centred on (0,
 * 0), with y growing downwards.
 */
#include "StitchAlgorithms/Endless/Endless.h"

#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SplitTestDesigns.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware::StitchAlgorithmsQh4::Endless;
using namespace QorSoftware::SplitTests;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;
using QorSoftware::Qh4::EmbSubDesignType;
using QorSoftware::Qh4::IEmbSubDesign;
using QorSoftware::Qh4::MakeSoldierBlue;

namespace {

// A design 100 wide and 200 high around (1000, 500).
SubDesigns Source()
{
    // The centre lies away from the origin, so a copy found around (0, 0) must have been moved
    // there.
    return {std::shared_ptr<IEmbSubDesign>(Qh4Run({{950, 400}, {1050, 400}, {1050, 600}, {950, 600}}))};
}

PointI Centre(const IEmbSubDesign& d)
{
    const RectI b = QorSoftware::Qh4::GetBounds(d, QorSoftware::Qh4::EGetBounds::Stitches);
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

} // namespace

TEST(Endless, SingleCopyIsCentredAndFramedByCornerMarks)
{
    const CEndless endless(Source(), MakeSoldierBlue(), {1000, 1000});
    std::vector<PointI> start, end;
    const auto out = endless.GetDesign(CEndless::Down, CEndless::Corner, CEndless::BothSides, 0, false, start, end);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.front()->GetType(), EmbSubDesignType::AlignmentFirst);
    EXPECT_EQ(out.back()->GetType(), EmbSubDesignType::AlignmentLast);
    EXPECT_EQ(Centre(*out[1]), (PointI{0, 0}));
    EXPECT_EQ(start, (std::vector<PointI>{{-50, -100}, {50, -100}}));
    EXPECT_EQ(end, (std::vector<PointI>{{-50, 100}, {50, 100}}));
    // The start design holds one plain stitch per point, even with the Corner marker; the corner
    // shape appears in the end design.
    EXPECT_EQ(out.front()->GetStitchCount(), 2u);
    EXPECT_EQ(out.front()->GetColourCount(), 1u);
    // Each end point, then back arm, point, edge arm towards the other side, point.
    EXPECT_EQ(Positions(*out.back()), (std::vector<PointI>{{-50, 100}, {-50, 60}, {-50, 100}, {-10, 100}, {-50, 100},
                                                           {50, 100}, {50, 60}, {50, 100}, {10, 100}, {50, 100}}));
}

TEST(Endless, FilledStripOfFourRepeats)
{
    const CEndless endless(Source(), MakeSoldierBlue(), {800, 1000});
    std::vector<PointI> start, end;
    // One step is 200 + 20 = 220, so 1000 / 220 gives four copies. They take 4 * 200 + 3 * 20 =
    // 860, which puts the first edge at -430, the first centre at -330 and the start mark half a
    // gap further out, at -440.
    const auto out = endless.GetDesign(CEndless::Down, CEndless::NoMarker, CEndless::FirstSide, 20, true, start, end);
    ASSERT_EQ(out.size(), 6u);
    const int centres[] = {-330, -110, 110, 330};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Centre(*out[size_t(i) + 1]), (PointI{0, centres[i]}));
    EXPECT_EQ(start, (std::vector<PointI>{{-50, -440}}));
    EXPECT_EQ(end, (std::vector<PointI>{{-50, 440}}));
    EXPECT_EQ(out.back()->GetStitchCount(), 1u);

    // Right: the same along x; the hoop width counts.
    const auto across = endless.GetDesign(CEndless::Right, CEndless::NoMarker, CEndless::BothSides, 20, true, start, end);
    ASSERT_EQ(across.size(), 2u + 6u); // (0 + 800) / 120
    // Six copies take 6 * 100 + 5 * 20 = 700, so the marks lie at 350 + 10 = 360 on either side.
    // Along x the first side is y = 100 and the second is y = -100.
    EXPECT_EQ(start, (std::vector<PointI>{{-360, 100}, {-360, -100}}));
    EXPECT_EQ(end, (std::vector<PointI>{{360, 100}, {360, -100}}));
}

TEST(Endless, DirectionsAndGapsPlaceTheMarks)
{
    const CEndless endless(Source(), MakeSoldierBlue(), {1000, 1000});
    std::vector<PointI> start, end;
    // An odd gap pushes the marks out by the truncated half.
    endless.GetDesign(CEndless::Up, CEndless::NoMarker, CEndless::BothSides, 5, false, start, end);
    ASSERT_EQ(start.size(), 2u);
    // Kept aside because the next call overwrites start. Half of 5 is cut to 2, hence the
    // difference of 2 expected below.
    const int y0 = start[0].y;
    endless.GetDesign(CEndless::Up, CEndless::NoMarker, CEndless::BothSides, 0, false, start, end);
    EXPECT_EQ(std::abs(y0 - start[0].y), 2);
    EXPECT_GT(start[0].y, end[0].y); // Up starts at the bottom

    endless.GetDesign(CEndless::Left, CEndless::NoMarker, CEndless::SecondSide, 0, false, start, end);
    EXPECT_EQ(start, (std::vector<PointI>{{50, -100}}));
    EXPECT_EQ(end, (std::vector<PointI>{{-50, -100}}));

    // A negative gap shrinks the usable hoop: (-20 + 1000) / 180 = 5, with 0: 1000 / 200 = 5, with 40: 4.
    struct Case {
        int gap;
        size_t repeats;
    } cases[] = {{-20, 5}, {0, 5}, {40, 4}, {-100, 9}};
    // The list holds the copies plus two mark designs. The gap of -100 shows why it must be taken
    // off the hoop: (-100 + 1000) / 100 = 9, while ten copies would span 10 * 200 - 9 * 100 = 1100
    // and stick out.
    for (const Case& c : cases)
        EXPECT_EQ(endless.GetDesign(CEndless::Down, CEndless::NoMarker, CEndless::BothSides, c.gap, true, start, end)
                      .size(),
                  c.repeats + 2)
            << c.gap;
}

TEST(Endless, MarkShapes)
{
    const CEndless endless(Source(), MakeSoldierBlue(), {1000, 1000});
    std::vector<PointI> start, end;
    auto out = endless.GetDesign(CEndless::Down, CEndless::Corner, CEndless::SecondSide, 0, false, start, end);
    EXPECT_EQ(Positions(*out.back()), (std::vector<PointI>{{50, 100}, {50, 60}, {50, 100}, {10, 100}, {50, 100}}));
    out = endless.GetDesign(CEndless::Right, CEndless::Tie, CEndless::FirstSide, 0, false, start, end);
    EXPECT_EQ(Positions(*out.back()),
              (std::vector<PointI>{{50, 100}, {46, 96}, {54, 96}, {46, 104}, {54, 104}, {50, 100}}));
    // A Left strip ends at its left edge, x = -50. The line runs from there back across the copy
    // to 20 units past the other edge at x = 50, then returns to its point.
    out = endless.GetDesign(CEndless::Left, CEndless::Line, CEndless::FirstSide, 0, false, start, end);
    EXPECT_EQ(Positions(*out.back()), (std::vector<PointI>{{-50, 100}, {70, 100}, {-50, 100}}));
    for (const auto& s : Stitches(*out.back()))
        EXPECT_TRUE(s.selected && s.visible);

    // No marks: empty start and end designs still frame the copy.
    out = endless.GetDesign(CEndless::Down, CEndless::Corner, CEndless::NoMarks, 0, false, start, end);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(start.empty() && end.empty());
    EXPECT_EQ(out.front()->GetStitchCount(), 0u);
    EXPECT_EQ(out.back()->GetColourCount(), 0u);
    EXPECT_EQ(out.back()->GetType(), EmbSubDesignType::AlignmentLast);
}

TEST(Endless, NothingToRepeat)
{
    std::vector<PointI> start{{1, 1}}, end;
    // No source designs.
    EXPECT_TRUE(CEndless({}, MakeSoldierBlue(), {1000, 1000})
                    .GetDesign(CEndless::Down, CEndless::Corner, CEndless::BothSides, 0, true, start, end)
                    .empty());
    // Longer than the hoop.
    const CEndless small(Source(), MakeSoldierBlue(), {100, 150});
    EXPECT_TRUE(small.GetDesign(CEndless::Down, CEndless::Corner, CEndless::BothSides, 0, true, start, end).empty());
    // The design is 200 high and the hoop 150, so no copy fits. start still gets one entry per
    // side, at (0, 0), so a caller has to look at the empty result and not at the points.
    EXPECT_EQ(start, (std::vector<PointI>{{0, 0}, {0, 0}}));
    // A flat line repeated along its zero extent with gap 0 has no step.
    const CEndless flat({std::shared_ptr<IEmbSubDesign>(Qh4Run({{0, 0}, {300, 0}}))}, MakeSoldierBlue(), {1000, 1000});
    EXPECT_TRUE(flat.GetDesign(CEndless::Down, CEndless::Corner, CEndless::BothSides, 0, true, start, end).empty());
    // With height 0 the step equals the gap: 0 in the call above and -10 here. Neither moves
    // forward, so no number of copies can be worked out.
    EXPECT_TRUE(flat.GetDesign(CEndless::Up, CEndless::Corner, CEndless::BothSides, -10, true, start, end).empty());
    // Without filling there is nothing to count, so the flat design still gets its single copy
    // between the marks.
    EXPECT_EQ(flat.GetDesign(CEndless::Down, CEndless::Corner, CEndless::BothSides, 0, false, start, end).size(), 3u);
}

TEST(Endless, MarkDesignsHideTheirLongStitchesThroughTheInstalledFinder)
{
    // A small finder: hides every stitch more than 100 units from the one before.
    QorSoftware::StitchAlgorithms::SetIrrelevantLongStitchFinder([](const IEmbSubDesign& d, int) {
        // One flag per stitch, 1 for visible and 0 for hidden. The first stitch has none before it
        // and stays visible.
        std::vector<uint8_t> flags;
        PointI prev{};
        for (const PointI& p : Positions(d)) {
            flags.push_back(flags.empty() || std::hypot(p.x - prev.x, p.y - prev.y) <= 100 ? 1 : 0);
            prev = p;
        }
        return flags;
    });
    const CEndless endless(Source(), MakeSoldierBlue(), {1000, 1000});
    std::vector<PointI> start, end;
    const auto out = endless.GetDesign(CEndless::Right, CEndless::Tie, CEndless::BothSides, 0, false, start, end);
    // The finder is global, so it is removed before the checks; a failing ASSERT would otherwise
    // leave it installed for later tests. The visibility is already stored in the designs by now.
    QorSoftware::StitchAlgorithms::SetIrrelevantLongStitchFinder({});
    const auto s = Stitches(*out.back());
    // End points (50, 100) and (50, -100), each with its tie: only the 200-unit way
    // between them is hidden.
    ASSERT_EQ(s.size(), 12u);
    // A tie has six stitches, so stitch 6 is the first one of the second tie. Moves inside a tie
    // are about 11 units at most, far below the limit of 100.
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_EQ(s[i].visible, i != 6) << i;
    EXPECT_FALSE(Stitches(*out.front())[1].visible); // 200 between the two start points
}
