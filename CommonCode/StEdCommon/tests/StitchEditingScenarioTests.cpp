// The sample design edited stitch by stitch as the stitch editor would, written as VP3
// through the export writer and read back.
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "StEdCommon/Applique/AppliqueStitches.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"
#include "StEdCommon/ModifyStitch/StitchCommands.h"
#include "StEdCommon/Selection/SelectionTransforms.h"
#include "StEdCommon/Selection/StitchSelection.h"
#include "StEdCommon/tests/StEdTestDesigns.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchFormats/Vp3/Vp3Records.h"
#include "StitchFormatsExport/ExportDesigns.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

// Merges all the designs in the sample file into one, skipping null entries, so the test can work
// with a single sub-design. Returns null when the file cannot be loaded, which the caller has to
// check.
std::unique_ptr<Qh4::IEmbSubDesign> LoadSample()
{
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs;
    if (!Qh4::EmbIO::Load(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), designs))
        return nullptr;
    auto one = std::make_unique<CEmbSubDesign>();
    for (const auto& d : designs)
        if (d)
            Qh4::StitchAlgorithms::MergeDesign(*one, *d, true);
    return one;
}

TEST(StitchEditingScenario, SampleEditedAndWrittenAsVp3)
{
    std::unique_ptr<Qh4::IEmbSubDesign> sample = LoadSample();
    ASSERT_TRUE(sample);
    ASSERT_GE(sample->GetColourCount(), 2u);
    CZudizoRuzodeDesign d(std::move(sample));
    // Kept as the reference for every later colour count, since the sample's own number is not
    // written into the test.
    const size_t colours = Sub(d).threads.size();
    // The loader marks every stitch selected.
    ClearSelection(d);

    // Select colour block 1 by a rectangle around its visible stitches, the others hidden.
    auto shown = d.colourVisibility;
    // With only block 1 shown, both the rectangle and the selection are limited to it, even where
    // other blocks overlap the same area. The saved flags are put back once the selection is made.
    d.colourVisibility.assign(colours, false);
    d.colourVisibility[1] = true;
    CommonTypes::RectI box;
    ASSERT_TRUE(StEdAlgorithms::GetVisibleStitchRectangle(d, box));
    // Widened by one unit on each side so that stitches lying on the edge are inside the selection
    // rectangle.
    RectSelectVisibleStitches(d, {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1}, true);
    d.colourVisibility = shown;
    const auto selected = SelectedIndices(d);
    ASSERT_FALSE(selected.empty());
    std::pair<uint32_t, uint32_t> first;
    GetSelectedStitch(d, first);
    EXPECT_EQ(first.second, 1u);

    RotateSelection(d, {(box.left + box.right) / 2, (box.top + box.bottom) / 2}, 3.14159265358979 / 6);
    MoveSelection(d, {50, -20});
    // Turning by 30 degrees and moving change positions only; the same indices must still be
    // selected.
    EXPECT_EQ(SelectedIndices(d), selected);
    ClearSelection(d);

    // A stop and a trim after two plain stitches of block 0.
    uint32_t plain = 0;
    // Index 0 is passed over even if it is plain. The loop has no end check, so it relies on the
    // sample having a plain stitch after the first entry.
    while (Sub(d).stitches[plain].stitchType != EmbStitchType::Stitch || plain == 0)
        ++plain;
    size_t stitches = Sub(d).stitches.size();
    InsertStop(d, plain, "Change the hoop");
    // The stop went in after stitch plain and pushed the following one to plain + 2, so the trim
    // lands after that one.
    InsertTrim(d, plain + 2, false);
    ASSERT_EQ(Sub(d).stitches.size(), stitches + 2);
    EXPECT_EQ(Sub(d).stitches[plain + 1].stitchType, EmbStitchType::Stop);

    MergeColourIntoNextColour(d, 0);
    EXPECT_EQ(Sub(d).threads.size(), colours - 1);

    const std::vector<PointI> outline{{-300, -300}, {300, -300}, {300, 300}, {-300, 300}};
    ASSERT_TRUE(AddApplique(d, outline, std::vector<int32_t>(4, 1), Qh4::MakeSoldierBlue(), 0, 10, false, {}, {},
                            std::make_shared<Qh4::AppliqueData>()));
    // The merge took one colour away and the appliqué brings one, so the count is back at its
    // starting value.
    EXPECT_EQ(Sub(d).threads.size(), colours);
    EXPECT_EQ(d.colourVisibility.size(), colours);
    EXPECT_EQ(d.drawRange.second, uint32_t(Sub(d).stitches.size() - 1));

    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(Vp3Lib::WriteVp3({d.subDesign}, bytes, Vp3Lib::Vp3Version::V0), Vp3Lib::Vp3Ok);
    Vp3Lib::CVP3ReadWrite reader;
    Vp3Lib::DesignList back;
    ASSERT_EQ(reader.ReadFromMemory(Vp3Lib::CDesignHolder(back), bytes.data(), bytes.size(), PointI{0, 0}, true),
              Vp3Lib::Vp3Ok);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->GetColourCount(), colours);
    // Every stitch and command comes back but the appliqué command, which VP3 cannot hold.
    size_t written = 0;
    // Adds one for each stitch that is not an appliqué command.
    for (const auto& s : Sub(d).stitches)
        written += s.stitchType != EmbStitchType::Applique;
    EXPECT_EQ(back[0]->GetStitchCount(), written);
}

} // namespace
} // namespace QorSoftware::StEdTests
