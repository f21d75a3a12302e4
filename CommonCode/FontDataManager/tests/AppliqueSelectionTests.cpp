#include "FontDataManager/AppliqueSelection.h"

#include <gtest/gtest.h>

using QorSoftware::AppliqueSelection;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::AppliqueType;

namespace {

void ExpectDefaultFabric(const AppliqueData& d)
{
    const AppliqueData fresh;
    EXPECT_EQ(d.type, AppliqueType::QuickApplique);
    EXPECT_EQ(d.quickAppliqueColor, (AppliqueData::RGB{250, 250, 240}));
    EXPECT_EQ(d.quickAppliqueTexture, AppliqueData::TextureType::Woven);
    EXPECT_EQ(d.rotation, 0);
    EXPECT_EQ(d.fabricUUID, "");
    EXPECT_EQ(d.renderingSize, fresh.renderingSize);
    EXPECT_EQ(d.imageData, nullptr);
}

} // namespace

TEST(AppliqueSelection, KindsMapBothWaysAndOthersAreRefused)
{
    struct Case {
        int index;
        AppliqueType kind;
    } cases[] = {{0, AppliqueType::QuickApplique},
                 {1, AppliqueType::FabricApplique},
                 {2, AppliqueType::PictureApplique},
                 {3, AppliqueType::CutOutApplique}};
    for (const Case& c : cases) {
        AppliqueSelection s;
        s.kindIndex = c.index;
        EXPECT_EQ(s.ToQh4AppliqueData().type, c.kind) << c.index;
        AppliqueData d;
        d.type = c.kind;
        AppliqueSelection back;
        back.kindIndex = 99;
        back.FromQh4AppliqueData(d);
        EXPECT_EQ(back.kindIndex, c.index) << c.index;
    }
    AppliqueSelection seven;
    seven.kindIndex = 7;
    seven.fabricId = "ignored";
    seven.rotation = 12;
    ExpectDefaultFabric(seven.ToQh4AppliqueData());

    AppliqueData other;
    other.type = AppliqueType(9);
    other.fabricUUID = "x";
    AppliqueSelection untouched;
    untouched.fabricId = "kept";
    untouched.FromQh4AppliqueData(other);
    EXPECT_EQ(untouched.fabricId, "kept");
}

TEST(AppliqueSelection, FieldsRoundTripWithRotationInTenthsAndTextureLowByte)
{
    AppliqueSelection s;
    s.kindIndex = 1;
    s.quickColour = {1, 2, 3};
    s.quickTexture = 0x104; // only 4 travels
    s.rotation = 45;
    s.fabricId = "fabric-7";
    s.factors[0] = 0.1f;
    s.factors[1] = -3.5f;
    s.picture = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{9, 8});
    const AppliqueData d = s.ToQh4AppliqueData();
    EXPECT_EQ(d.rotation, 450);
    EXPECT_EQ(uint8_t(d.quickAppliqueTexture), 4);
    ASSERT_NE(d.imageData, nullptr);
    EXPECT_NE(d.imageData.get(), s.picture.get()); // a copy of the bytes
    EXPECT_EQ(*d.imageData, *s.picture);

    AppliqueSelection back;
    back.FromQh4AppliqueData(d);
    EXPECT_EQ(back.kindIndex, 1);
    EXPECT_EQ(back.quickColour, (AppliqueData::RGB{1, 2, 3}));
    EXPECT_EQ(back.quickTexture, 4);
    EXPECT_EQ(back.rotation, 45);
    EXPECT_EQ(back.fabricId, "fabric-7");
    EXPECT_EQ(back.factors[0], 0.1f);
    EXPECT_EQ(back.factors[1], -3.5f);
    ASSERT_NE(back.picture, nullptr);
    EXPECT_EQ(*back.picture, (std::vector<uint8_t>{9, 8}));

    AppliqueData turned;
    turned.rotation = 3599;
    back.FromQh4AppliqueData(turned);
    EXPECT_EQ(back.rotation, 359);
    // A record without a picture keeps the selection's.
    EXPECT_EQ(*back.picture, (std::vector<uint8_t>{9, 8}));
}
