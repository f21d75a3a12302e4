// The sample opened for stitch editing as the stitch editor opens a file, cleaned up
// through its commands, saved as Qh4 bytes and as a file, and read back.
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/EmbIO.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/Application/SaveDesign.h"
#include "StEdCommon/Display/ColourVisibility.h"
#include "StEdCommon/ModifyDesign/InsertDesign.h"
#include "StEdCommon/ModifyStitch/CleanUpStitches.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

TEST(StitchEditingFilesScenario, SampleOpenedCleanedUpSavedAndReadBack)
{
    OpenParams params;
    params.addTrimsAutomatically = true;
    const auto opened = OpenZudizoRuzodeDesignFromFile(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), params);
    ASSERT_FALSE(opened.failed);
    ASSERT_FALSE(opened.designs.empty());
    CZudizoRuzodeDesign d(opened.designs[0].design->Clone());
    ASSERT_GE(d.colourVisibility.size(), 2u);
    const auto hiddenBefore = StitchesOfBlock(*d.subDesign, 1);
    ASSERT_FALSE(hiddenBefore.empty());

    // Hide the second colour, step on (several shown: the first alone is shown).
    SetColourVisibility(d, 1, false);
    EXPECT_EQ(SetNextColourVisible(d), 0);
    EXPECT_FALSE(d.colourVisibility[1]);

    // A copy of the first block in at stitch 10: the same thread, so no block is added.
    Qh4::CEmbSubDesign firstBlock;
    for (const auto& s : StitchesOfBlock(*d.subDesign, 0))
        firstBlock.stitches.push_back(s);
    firstBlock.threads.push_back(StEdAlgorithms::ThreadOfBlock(*d.subDesign, 0));
    const size_t colours = d.subDesign->GetColourCount();
    const size_t before = d.subDesign->GetStitchCount();
    ASSERT_TRUE(StEdAlgorithms::InsertDesignAtIndex(d, &firstBlock, 10));
    EXPECT_EQ(d.subDesign->GetColourCount(), colours);
    EXPECT_EQ(d.subDesign->GetStitchCount(), before + firstBlock.stitches.size());

    BreakUpStitches(d, 40, true);
    const size_t brokenUp = d.subDesign->GetStitchCount();
    EXPECT_GE(brokenUp, before + firstBlock.stitches.size());
    AutoAddTrimInDesign(d);
    EXPECT_EQ(AutoAddTrimInDesign(d), 0);
    StEdAlgorithms::StitchOptimizerWithSensitivity(d, 1, 8, StitchAlgorithms::ProcessingScope::Visible);
    EXPECT_EQ(StitchesOfBlock(*d.subDesign, 1).size(), hiddenBefore.size());

    const auto saved = SaveToQh4FileBytes({{&d}}, {});
    ASSERT_FALSE(saved.failed);
    QorTest::TempFolder folder("qor-sted-scenario");
    const auto path = folder.file("edited.qh4").wstring();
    ASSERT_FALSE(saved.SaveToFile(path).failed);

    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> back;
    ASSERT_TRUE(Qh4::EmbIO::Load(path, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->GetStitchCount(), d.subDesign->GetStitchCount());
    EXPECT_EQ(back[0]->GetColourCount(), colours);
    const auto hiddenAfter = StitchesOfBlock(*back[0], 1);
    ASSERT_EQ(hiddenAfter.size(), hiddenBefore.size());
    for (size_t i = 0; i < hiddenBefore.size(); ++i) {
        EXPECT_EQ(hiddenAfter[i].pt, hiddenBefore[i].pt) << i;
        EXPECT_EQ(hiddenAfter[i].stitchType, hiddenBefore[i].stitchType) << i;
    }
}

} // namespace
} // namespace QorSoftware::StEdTests
