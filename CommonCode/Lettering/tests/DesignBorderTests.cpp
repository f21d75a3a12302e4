/*
 * Checks the borders that CDesignBorderQH4 sews along a line and the part of a design it cuts out
 * with a polygon. A border thread is set first, then a model stitch object is passed with the
 * points to the Make method of its kind, and the resulting sub-design is flattened into a plain
 * stitch list for inspection. Unusable input has to give an empty design, not a null one, since
 * the results are used without a check.
 */
#include "Lettering/DesignBorder/DesignBorderQH4.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

namespace DesignBorderQH4 {
namespace {

using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;
namespace Algo = QorSoftware::Qh4::StitchAlgorithms;

const PointI kLine[2] = {{0, 0}, {300, 0}};
const int kCorners[2] = {1, 1};

// Collects the stitches in visiting order and ignores the two position arguments, so tests can
// look at the first and last stitch directly.
std::vector<CEmbStitch> StitchesOf(const QorSoftware::Qh4::IEmbSubDesign& design)
{
    std::vector<CEmbStitch> out;
    Algo::VisitAllStitches(design, [&out](const CEmbStitch& s, unsigned, unsigned) { out.push_back(s); });
    return out;
}

QorSoftware::Qh4::CEmbThread Thread(unsigned char red)
{
    return QorSoftware::Qh4::MakeEmbThread(red, 0, 0, 40, QorSoftware::Qh4::MaterialType::Rayon, {}, {}, {});
}

TEST(DesignBorder, RunningBorderRunsFromFirstToSecondPointInTheBorderThread)
{
    CDesignBorderQH4 border;
    ShapeListObjects::SRunningStitch model(kLine, ShapeListObjects::PointTypeView(kCorners), 2, 25u);
    // The same border object and model serve both rounds, so the second one shows that a new
    // thread replaces the former and that no colour from the first border is carried over.
    for (unsigned char red : {200, 20}) {
        border.SetBorderThread(Thread(red));
        const auto design = border.MakeRunningStitchBorder(kLine, kCorners, 2, &model);
        ASSERT_EQ(design->GetColourCount(), 1u);
        EXPECT_TRUE(QorSoftware::Qh4::Equal_Simple(design->GetColour(0), Thread(red), true));
        const auto stitches = StitchesOf(*design);
        ASSERT_FALSE(stitches.empty());
        EXPECT_EQ(stitches.front().pt, kLine[0]); // the colour change opens the border
        // Only normal stitches are measured, which keeps the opening colour change out of the
        // distance checks.
        std::vector<PointI> normal;
        for (const auto& s : stitches)
            if (s.stitchType == EmbStitchType::Stitch)
                normal.push_back(s.pt);
        ASSERT_GE(normal.size(), 2u);
        // Tie-ins and tie-offs stay within a stitch of the ends; everything lies on the line.
        EXPECT_LE(normal.front().x, 25);
        EXPECT_GE(normal.back().x, 300 - 25);
        // The far end is looked for among the normal stitches, because a tie-off may step back
        // from it and leave the last stitch short of x = 300.
        bool reachesEnd = false;
        for (const PointI& q : normal) {
            EXPECT_EQ(q.y, 0);
            EXPECT_GE(q.x, 0);
            EXPECT_LE(q.x, 300);
            reachesEnd = reachesEnd || q == kLine[1];
        }
        EXPECT_TRUE(reachesEnd);
    }
}

TEST(DesignBorder, EveryKindGivesABorderAndNoPointsGiveNone)
{
    CDesignBorderQH4 border;
    border.SetBorderThread(Thread(90));
    ShapeListObjects::STripleStitch triple(kLine, ShapeListObjects::PointTypeView(kCorners), 2);
    ShapeListObjects::SSatinLine satin(kLine, ShapeListObjects::PointTypeView(kCorners), 2, 30, 4);
    ShapeListObjects::SRunningStitch running(kLine, ShapeListObjects::PointTypeView(kCorners), 2);
    EXPECT_GT(border.MakeTripleStitchBorder(kLine, kCorners, 2, &triple)->GetStitchCount(), 2u);
    // Zero points, a null point array and a negative count each lead to a design without stitches.
    // The motif call also passes a null model, so the count has to be rejected before the model is
    // needed.
    EXPECT_EQ(border.MakeRunningStitchBorder(kLine, kCorners, 0, &running)->GetStitchCount(), 0u);
    EXPECT_EQ(border.MakeSatinBorder(kLine, kCorners, 0, &satin)->GetStitchCount(), 0u);
    EXPECT_EQ(border.MakeTripleStitchBorder(nullptr, kCorners, 2, &triple)->GetStitchCount(), 0u);
    EXPECT_EQ(border.MakeMotifBorder(kLine, kCorners, -1, nullptr)->GetStitchCount(), 0u);
}

TEST(DesignBorder, CutOutOfAnEmptyDesignIsEmpty)
{
    CDesignBorderQH4 border;
    QorSoftware::Qh4::CEmbSubDesign empty;
    const PointI square[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // The design without stitches and the null design are both accepted and give an empty result.
    EXPECT_EQ(border.DesignCutOut(&empty, square, 4)->GetStitchCount(), 0u);
    EXPECT_EQ(border.DesignCutOut(nullptr, square, 4)->GetStitchCount(), 0u);

    QorSoftware::Qh4::CEmbSubDesign design;
    design.AddColourStitch(Thread(5), {10, 10});
    // The stitches run along y = 50 from x = 10 to 290 in steps of 20, so those up to 90 lie in
    // the square and those from 110 on lie outside. The limit of 101 allows one unit beyond the
    // edge at 100.
    for (int x = 10; x <= 300; x += 20)
        design.AddStitch(CEmbStitch({x, 50}, EmbStitchType::Stitch, false, true));
    const auto inside = border.DesignCutOut(&design, square, 4);
    for (const auto& s : StitchesOf(*inside))
        if (s.stitchType == EmbStitchType::Stitch) {
            EXPECT_LE(s.pt.x, 101);
        }
}

} // namespace
} // namespace DesignBorderQH4
