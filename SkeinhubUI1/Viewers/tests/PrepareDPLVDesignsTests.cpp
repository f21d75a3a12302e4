/*
 * Checks how a list of sub-designs is made ready: their bead records are joined, their stitches
 * merged into one design, and a felting thread effect turns on a left-to-right flip. The inputs
 * are small zig-zag and bead designs, whose counts and extents follow from their arguments. The
 * tests call the free functions directly and compare what comes back with those figures.
 */
#include "SkeinhubUI1/Viewers/PrepareDPLVDesigns.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4Values/ColourEffect.h"
#include "StitchFormatsExport/ExportSettings.h"
#include "SkeinhubUI1/Viewers/tests/PlayerTestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using namespace QorSoftware;
using Qh4::RecreationParams::CEmbBeadParam;

class PrepareDPLV : public QorPlatform::AppKit::Headless::HeadlessTest {};

} // namespace

TEST_F(PrepareDPLV, TheBeadsOfAllDesignsAreCombinedInDesignOrderIntoACopy)
{
    const auto a = QorPlayerTest::Beads(1, "round"), b = QorPlayerTest::Beads(2, "bugle");
    // The zig-zag design and the null entry add nothing, so three elements remain: one from a,
    // then two from b. Element 2 is the second bead of b, made with i = 1, hence x = 10 * 1.
    const auto combined = CombineBeadDecorations({QorPlayerTest::ZigZag(10), a, nullptr, b});
    ASSERT_TRUE(combined);
    ASSERT_EQ(combined->elements.size(), 3u);
    EXPECT_EQ(combined->elements[0].BeadType, "round");
    EXPECT_EQ(combined->elements[1].BeadType, "bugle");
    EXPECT_EQ(combined->elements[2].PtIndividual.x, 10.0f);
    // The result must be a record of its own: joining into the record of a would leave that one
    // with three elements instead of one.
    EXPECT_NE(combined.get(), a->GetRecreationParams().get());
    EXPECT_EQ(std::dynamic_pointer_cast<const CEmbBeadParam>(a->GetRecreationParams())->elements.size(), 1u);
    // Without beads the result is null, not an empty record.
    EXPECT_FALSE(CombineBeadDecorations({QorPlayerTest::ZigZag(10)}));
    EXPECT_FALSE(CombineBeadDecorations({}));
}

TEST_F(PrepareDPLV, DesignsAreMergedIntoOneAndNothingLeftGivesNone)
{
    const PrepareDPLVFlags none{};
    auto [one, beads] = PrepareDPLVDesigns({QorPlayerTest::ZigZag(20), QorPlayerTest::ZigZag(20)}, nullptr, none);
    ASSERT_TRUE(one);
    // Each design brings 20 stitches besides its colour stitches, so 40 is a lower bound and not
    // the exact count.
    EXPECT_GE(one->GetStitchCount(), 40u);
    EXPECT_FALSE(beads);
    // Three ways to have nothing to merge: no entries, a null entry, and a design without
    // stitches.
    for (const auto& designs : {std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>{},
                                std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>{nullptr},
                                std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>{std::make_shared<Qh4::CEmbSubDesign>()}}) {
        auto [design, decorations] = PrepareDPLVDesigns(designs, nullptr, none);
        EXPECT_FALSE(design);
        EXPECT_FALSE(decorations);
    }
    auto [withBeads, decorations] = PrepareDPLVDesigns({QorPlayerTest::ZigZag(20), QorPlayerTest::Beads(2, "round")}, nullptr, none);
    EXPECT_TRUE(withBeads);
    ASSERT_TRUE(decorations);
    EXPECT_EQ(decorations->elements.size(), 2u);
}

TEST_F(PrepareDPLV, AnyPlaceOfTheFlagsHoldingOneSwitchesTheFeltingFlipOff)
{
    auto felted = QorPlayerTest::ZigZag(20, 1);
    // The effect goes on a local thread that SetColour puts back. The design was made with one
    // colour, so its stitches are all felted.
    auto thread = felted->GetColour(0);
    thread.colourEffect = std::make_shared<Qh4::CE_FeltingNeedle>();
    felted->SetColour(0, thread);
    const auto plain = QorPlayerTest::ZigZag(20, 1);

    // Setting the first place in one array and the last in the other shows that a flag counts
    // wherever it stands; a check of place 0 alone would fail the last case.
    PrepareDPLVFlags first{}, last{};
    first[0] = EPrepareDPLVFlags::NoFeltingFlip;
    last[kPrepareDPLVFlagCount - 1] = EPrepareDPLVFlags::NoFeltingFlip;
    const struct {
        const char* what;
        std::shared_ptr<Qh4::IEmbSubDesign> design;
        PrepareDPLVFlags flags;
        bool flip;
    } cases[] = {
        {"felted", felted, {}, true},
        {"plain", plain, {}, false},
        {"felted, first place", felted, first, false},
        {"felted, last place", felted, last, false},
    };
    // Gives the lowest and highest x. The zig-zag runs from 0 to 400, so its mirror about x = 0
    // runs from -400 to 0.
    const auto box = [](const Qh4::IEmbSubDesign& d) {
        int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
        for (size_t i = 0; i < d.GetStitchCount(); ++i) {
            left = std::min(left, int(d.GetStitchAt(unsigned(i)).pt.x));
            right = std::max(right, int(d.GetStitchAt(unsigned(i)).pt.x));
        }
        return std::make_pair(left, right);
    };
    const auto [left, right] = box(*felted);
    // Also catches a design without stitches, where left would keep the largest int and right the
    // smallest.
    ASSERT_LT(left, right);
    for (const auto& c : cases) {
        // The design under test comes second, so the felting must be found past a plain first one.
        const auto settings = PrepareDPLVExportSettings({plain, c.design}, nullptr, c.flags);
        EXPECT_EQ(settings.processing.autoFlipForFelting, c.flip) << c.what;
        EXPECT_EQ(settings.processing.flipDesign, c.flip) << c.what;
        // The prepared design is the mirror, left to right, of the one given.
        auto [prepared, beads] = PrepareDPLVDesigns({c.design}, nullptr, c.flags);
        ASSERT_TRUE(prepared) << c.what;
        EXPECT_EQ(box(*prepared), c.flip ? std::make_pair(-right, -left) : std::make_pair(left, right)) << c.what;
    }
}
