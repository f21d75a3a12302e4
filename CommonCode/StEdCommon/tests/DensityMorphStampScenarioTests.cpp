// The sample opened for stitch editing with one colour hidden, twirled, thinned and
// embossed as the stitch editor's commands do, saved as Qh4 bytes and read back.
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StEdCommon/Algorithms/GlobalMorphing.h"
#include "StEdCommon/Algorithms/StitchDensityControl.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/Application/SaveDesign.h"
#include "StEdCommon/Display/ColourVisibility.h"
#include "StEdCommon/Emboss/StitchStamping.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

// The densest cell, and how many points thinning to the target takes away.
std::pair<uint32_t, size_t> MorphScenarioDensity(CZudizoRuzodeDesign& d, int32_t target)
{
    GlobalMorphingIterator adapter(d);
    CStitchDensityControl density(&adapter);
    density.CalculateDensity();
    density.SetupDensityStats();
    size_t over = 0;
    for (const auto& [cell, count] : density.GetDensityLookup())
        over += count > target ? size_t(count - target) : 0;
    return {density.GetMaxDensity(), over};
}

TEST(DensityMorphStampScenario, SampleTwirledThinnedEmbossedSavedAndReadBack)
{
    const auto opened = OpenZudizoRuzodeDesignFromFile(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), {});
    ASSERT_FALSE(opened.failed);
    ASSERT_FALSE(opened.designs.empty());
    CZudizoRuzodeDesign d(opened.designs[0].design->Clone());
    ASSERT_GE(d.colourVisibility.size(), 2u);
    SetColourVisibility(d, 1, false);
    const auto hiddenBefore = StitchesOfBlock(*d.subDesign, 1);
    ASSERT_FALSE(hiddenBefore.empty());
    const auto bounds = Qh4::GetBounds(*d.subDesign, Qh4::EGetBounds::Stitches);

    // The developer menu's twirl, then "Reduce Density" to 8 with every class chosen.
    const auto beforeTwirl = Positions(d);
    StEdAlgorithms::MorphingTwirl(d, 50);
    EXPECT_NE(Positions(d), beforeTwirl);
    const size_t twirled = d.subDesign->GetStitchCount();
    const size_t over = MorphScenarioDensity(d, 8).second;
    ReduceDensity(d, 8, {0});
    const size_t thinned = d.subDesign->GetStitchCount();
    EXPECT_EQ(thinned, twirled - over);
    EXPECT_LE(MorphScenarioDensity(d, 8).first, 8u);

    // Emboss type 1 along a line across the middle of the design.
    const int y = (bounds.top + bounds.bottom) / 2;
    const std::vector<PointI> line = {{bounds.left - 10, y}, {bounds.right + 10, y + 3}};
    RemoveStitchesNearLines(d, line, {0, 0}, 1);
    const size_t removed = thinned - d.subDesign->GetStitchCount();
    LineStamp(d, line, {0, 0});
    const size_t embossed = d.subDesign->GetStitchCount();
    EXPECT_GT(embossed + removed, thinned);
    EXPECT_EQ(d.drawRange.second + 1, embossed);

    const auto saved = SaveToQh4FileBytes({{&d}}, {});
    ASSERT_FALSE(saved.failed);
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> back;
    ASSERT_TRUE(Qh4::EmbIO::Load(saved.bytes, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->GetStitchCount(), embossed);
    EXPECT_EQ(back[0]->GetColourCount(), d.colourVisibility.size());
    const auto hiddenAfter = StitchesOfBlock(*back[0], 1);
    ASSERT_EQ(hiddenAfter.size(), hiddenBefore.size());
    for (size_t i = 0; i < hiddenBefore.size(); ++i) {
        EXPECT_EQ(hiddenAfter[i].pt, hiddenBefore[i].pt) << i;
        EXPECT_EQ(hiddenAfter[i].stitchType, hiddenBefore[i].stitchType) << i;
        EXPECT_EQ(hiddenAfter[i].visible, hiddenBefore[i].visible) << i;
    }
}

} // namespace
} // namespace QorSoftware::StEdTests
