/*
 * Checks the optimisation that turns fabric applique pictures into coloured textures. Piece builds
 * applique stitches whose pictures differ only in length, and DataAt reads the result back. The
 * same call must leave its input alone, repeat its colours, and return the given pointer when
 * there is nothing to do.
 */
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/OptimizeDesign.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;

namespace {

CEmbStitch Piece(std::size_t pictureBytes, AppliqueType type = AppliqueType::FabricApplique)
{
    CEmbStitch s(CommonTypes::PointI{0, 0}, EmbStitchType::Applique, true, true);
    auto data = std::make_unique<AppliqueData>();
    data->type = type;
    data->imageData = std::make_shared<const std::vector<std::uint8_t>>(pictureBytes, 7);
    s.stitchData = std::move(data);
    return s;
}

AppliqueData DataAt(const IEmbSubDesign& d, unsigned i)
{
    const CEmbStitch s = d.GetStitchAt(i);
    // Returned by value because the pointer comes from the local stitch s, which ends with this
    // call. The index must name an applique stitch.
    return *dynamic_cast<const AppliqueData*>(s.GetEmbStitchData());
}

} // namespace

TEST(CloudOptimisation, FabricPicturesBecomeTexturesWithOneColourPerPictureSize)
{
    auto design = std::make_shared<CEmbSubDesign>();
    design->AddStitch(CEmbStitch(CommonTypes::PointI{0, 0}, EmbStitchType::Stitch, true, true));
    // Sizes 100, 200, 100 make two colour groups: the first takes the colour given in p, the
    // second gets one of its own, and the third piece repeats the first.
    design->AddStitch(Piece(100));
    design->AddStitch(Piece(200));
    design->AddStitch(Piece(100));
    design->AddStitch(Piece(300, AppliqueType::PictureApplique));
    OptimizeQh4Parameters p;
    p.perPictureColours = true;
    p.clearRecreationParameters = true;
    p.red = 54, p.green = 165, p.blue = 78;
    p.fabricType = 1;
    p.apply = true;
    const auto out = OptimizeDesign(design, p);
    ASSERT_NE(out, design);
    const AppliqueData first = DataAt(*out, 1);
    EXPECT_EQ(first.type, AppliqueType::QuickApplique);
    EXPECT_EQ(first.quickAppliqueColor, (AppliqueData::RGB{54, 165, 78}));
    EXPECT_EQ(first.imageType, AppliqueData::ImageType::Jpeg);
    ASSERT_GE(first.imageData->size(), 2u);
    // FF D8 are the bytes that open a JPEG file.
    EXPECT_EQ((*first.imageData)[0], 0xFF);
    EXPECT_EQ((*first.imageData)[1], 0xD8);
    const AppliqueData::RGB second = DataAt(*out, 2).quickAppliqueColor;
    EXPECT_GE(second.red, 127);
    EXPECT_GE(second.green, 127);
    EXPECT_GE(second.blue, 127);
    EXPECT_EQ(DataAt(*out, 3).quickAppliqueColor, first.quickAppliqueColor);
    EXPECT_EQ(DataAt(*out, 4).type, AppliqueType::PictureApplique); // only fabric pieces change
    // The input is untouched and a second call draws the same colours.
    EXPECT_EQ(DataAt(*design, 1).type, AppliqueType::FabricApplique);
    EXPECT_EQ(DataAt(*OptimizeDesign(design, p), 2).quickAppliqueColor, second);

    auto plain = std::make_shared<CEmbSubDesign>();
    plain->AddStitch(CEmbStitch(CommonTypes::PointI{0, 0}, EmbStitchType::Stitch, true, true));
    // Without applique pieces the same pointer comes back, not a copy.
    EXPECT_EQ(OptimizeDesign(plain, p), plain);
    p.apply = false;
    EXPECT_EQ(OptimizeDesign(design, p), design);
    EXPECT_EQ(OptimizeDesign(nullptr, p), nullptr);
}
