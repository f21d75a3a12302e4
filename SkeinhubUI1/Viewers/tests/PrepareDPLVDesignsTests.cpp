#include "SkeinhubUI1/Viewers/PrepareDPLVDesigns.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4Values/ColourEffect.h"
#include "StitchFormatsExport/ExportSettings.h"
#include "SkeinhubUI1/Viewers/tests/PlayerTestDesigns.h"

#include <gtest/gtest.h>

namespace {

using namespace QorSoftware;
using Qh4::RecreationParams::BeadsElement;
using Qh4::RecreationParams::CEmbBeadParam;

// A sub-design of beads: one colour stitch carrying a record of `count` single beads.
std::shared_ptr<Qh4::CEmbSubDesign> Beads(int count, const std::string& kind)
{
    auto record = std::make_shared<CEmbBeadParam>();
    for (int i = 0; i < count; ++i) {
        BeadsElement e;
        e.PtIndividual = {float(10 * i), 0};
        e.BeadType = kind;
        e.Size = 30;
        record->elements.push_back(e);
    }
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", ""), {0, 0});
    d->SetType(Qh4::EmbSubDesignType::Beads);
    d->SetRecreationParams(record);
    return d;
}

class PrepareDPLV : public QorPlatform::AppKit::Headless::HeadlessTest {};

} // namespace

TEST_F(PrepareDPLV, TheBeadsOfAllDesignsAreCombinedInDesignOrderIntoACopy)
{
    const auto a = Beads(1, "round"), b = Beads(2, "bugle");
    const auto combined = CombineBeadDecorations({QorPlayerTest::ZigZag(10), a, nullptr, b});
    ASSERT_TRUE(combined);
    ASSERT_EQ(combined->elements.size(), 3u);
    EXPECT_EQ(combined->elements[0].BeadType, "round");
    EXPECT_EQ(combined->elements[1].BeadType, "bugle");
    EXPECT_EQ(combined->elements[2].PtIndividual.x, 10.0f);
    EXPECT_NE(combined.get(), a->GetRecreationParams().get());
    EXPECT_EQ(std::dynamic_pointer_cast<const CEmbBeadParam>(a->GetRecreationParams())->elements.size(), 1u);
    EXPECT_FALSE(CombineBeadDecorations({QorPlayerTest::ZigZag(10)}));
    EXPECT_FALSE(CombineBeadDecorations({}));
}

TEST_F(PrepareDPLV, DesignsAreMergedIntoOneAndNothingLeftGivesNone)
{
    const PrepareDPLVFlags none{};
    auto [one, beads] = PrepareDPLVDesigns({QorPlayerTest::ZigZag(20), QorPlayerTest::ZigZag(20)}, nullptr, none);
    ASSERT_TRUE(one);
    EXPECT_GE(one->GetStitchCount(), 40u);
    EXPECT_FALSE(beads);
    for (const auto& designs : {std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>{},
                                std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>{nullptr},
                                std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>{std::make_shared<Qh4::CEmbSubDesign>()}}) {
        auto [design, decorations] = PrepareDPLVDesigns(designs, nullptr, none);
        EXPECT_FALSE(design);
        EXPECT_FALSE(decorations);
    }
    auto [withBeads, decorations] = PrepareDPLVDesigns({QorPlayerTest::ZigZag(20), Beads(2, "round")}, nullptr, none);
    EXPECT_TRUE(withBeads);
    ASSERT_TRUE(decorations);
    EXPECT_EQ(decorations->elements.size(), 2u);
}

TEST_F(PrepareDPLV, AnyPlaceOfTheFlagsHoldingOneSwitchesTheFeltingFlipOff)
{
    auto felted = QorPlayerTest::ZigZag(20, 1);
    auto thread = felted->GetColour(0);
    thread.colourEffect = std::make_shared<Qh4::CE_FeltingNeedle>();
    felted->SetColour(0, thread);
    const auto plain = QorPlayerTest::ZigZag(20, 1);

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
    for (const auto& c : cases)
        EXPECT_EQ(PrepareDPLVExportSettings({plain, c.design}, nullptr, c.flags).processing.autoFlipForFelting, c.flip)
            << c.what;
}
