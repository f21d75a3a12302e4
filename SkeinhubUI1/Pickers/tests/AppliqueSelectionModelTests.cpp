// The appliqué material choice: records of each kind in and out, the rotation kept
// unless the angle moves, tile sizes at 72 points per inch with a 10 mm floor, the
// equality that keeps one swatch per fabric, and bad records.
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionModel.h"

#include "Graphics/OSX/ImageIO.h"
#include "Platform/Foundation/KeyedArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using QorSoftware::CommonTypes::SizeF;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::AppliqueType;

// A small PNG of the given size, made here.
AppliqueSelectionModel::Bytes Png(uint32_t w, uint32_t h)
{
    // One opaque colour for every pixel, as these tests depend on the picture's dimensions and not
    // on what it shows. Widening before the multiplication keeps the count from wrapping at 32
    // bits.
    std::vector<uint32_t> pixels(size_t(w) * h, 0xFF336699u);
    auto bytes = QorSoftware::Graphics::MakeImageIO()->EncodedPngBytesFromARGB(
        w, h, reinterpret_cast<const uint8_t*>(pixels.data()), w * 4, false, {});
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

TEST(AppliqueSelectionModel, AQuickColourComesBackWithItsColourTextureAndTexturePng)
{
    AppliqueData record = AppliqueSelectionModel::NewAppliqueData();
    record.quickAppliqueColor = {200, 10, 30};
    record.quickAppliqueTexture = AppliqueData::TextureType::Silk;
    AppliqueSelectionModel model(record);
    // The kind comes from the new record's own type, which the test leaves as it was: a fresh
    // record is a quick colour.
    EXPECT_EQ(model.SelectedAppliqueType(), AppliqueSelectionModel::kQuickColor);
    EXPECT_FALSE(model.PrintSheetControlsAreDisabled());
    const AppliqueData out = model.GetAppliqueData();
    EXPECT_EQ(out.type, AppliqueType::QuickApplique);
    EXPECT_EQ(out.quickAppliqueColor, (AppliqueData::RGB{200, 10, 30}));
    EXPECT_EQ(out.quickAppliqueTexture, AppliqueData::TextureType::Silk);
    // The test supplied no picture. The model hands out the texture as PNG bytes, and decoding
    // them below proves that they form a real image of 128 by 128 pixels.
    EXPECT_EQ(out.imageType, AppliqueData::ImageType::Png);
    ASSERT_NE(out.imageData, nullptr);
    QorSoftware::Graphics::DIB_ARGB dib;
    ASSERT_TRUE(QorSoftware::Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(
        out.imageData->data(), uint32_t(out.imageData->size()), dib));
    EXPECT_EQ(dib.width, 128u);
    EXPECT_EQ(dib.height, 128u);
}

TEST(AppliqueSelectionModel, KindsMapBothWays)
{
    const struct {
        AppliqueType type;
        int64_t kind;
    } rows[] = {{AppliqueType::FabricApplique, AppliqueSelectionModel::kFabric},
                {AppliqueType::PictureApplique, AppliqueSelectionModel::kPicture},
                {AppliqueType::CutOutApplique, AppliqueSelectionModel::kCutout},
                {AppliqueType::QuickApplique, AppliqueSelectionModel::kQuickColor},
                {AppliqueType(9), AppliqueSelectionModel::kNone}};
    for (const auto& row : rows) {
        SCOPED_TRACE(uint32_t(row.type));
        AppliqueData record;
        record.type = row.type;
        AppliqueSelectionModel model(record);
        EXPECT_EQ(model.SelectedAppliqueType(), row.kind);
        EXPECT_EQ(model.GetAppliqueData().type, row.type); // an unknown kind is left as it was
    }
}

TEST(AppliqueSelectionModel, AFabricKeepsItsRotationUnlessTheAngleMoves)
{
    AppliqueData record;
    record.type = AppliqueType::FabricApplique;
    // Rotation is stored in tenths of a degree while the model's angle is in whole degrees: 455 is
    // 45.5 and reads as 46.
    record.rotation = 455;
    record.fabricUUID = "F-1";
    AppliqueSelectionModel model(record);
    EXPECT_EQ(model.FabricAngle(), 46);
    // Converting the rounded angle back would give 460. As the angle was not touched, the stored
    // 455 has to come out exactly.
    EXPECT_EQ(model.GetAppliqueData().rotation, 455);
    // A new angle replaces the stored rotation: 30 degrees go out as 300.
    model.SetFabricAngle(30);
    EXPECT_EQ(model.GetAppliqueData().rotation, 300);

    // The value is far beyond a full turn of 3600 tenths. It passes through without being wrapped
    // or limited as long as nobody sets an angle.
    record.rotation = 65535;
    AppliqueSelectionModel wide(record);
    EXPECT_EQ(wide.GetAppliqueData().rotation, 65535);
    EXPECT_EQ(wide.GetAppliqueData().fabricUUID, "F-1");
}

TEST(AppliqueSelectionModel, TilesAreSizedAt72PointsPerInchOrByTheOverrideAndNeverUnder10mm)
{
    AppliqueData fabric;
    fabric.type = AppliqueType::FabricApplique;
    fabric.imageData = Png(300, 200);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Sizes are in tenths of a millimetre, and an inch has 254 of them. A width of 300 pixels
    // gives 300 * 254 / 72 = 1058.33 and a height of 200 gives 705.56. A usable override replaces
    // both; each side is then held at 100 or more.
    const struct {
        std::optional<SizeF> override;
        float w, h;
    } rows[] = {{std::nullopt, 300 * 254.0f / 72, 200 * 254.0f / 72},
                {SizeF{500, 400}, 500, 400},
                {SizeF{1, 1}, 100, 100}, // 0.1 mm asked for: the floor
                {SizeF{0, 0}, 300 * 254.0f / 72, 200 * 254.0f / 72}, // unusable: ignored
                {SizeF{nan, 5}, 300 * 254.0f / 72, 200 * 254.0f / 72},
                {SizeF{-3, 20}, 300 * 254.0f / 72, 200 * 254.0f / 72}};
    for (const auto& row : rows) {
        AppliqueSelectionModel model(fabric, row.override);
        auto size = model.TileRenderingSize();
        // The size is optional, so the test stops here rather than read an empty one.
        ASSERT_TRUE(size);
        EXPECT_NEAR(size->width, row.w, 1e-3);
        EXPECT_NEAR(size->height, row.h, 1e-3);
        // The same size has to reach the outgoing record, where other code reads it as
        // renderingSize.
        EXPECT_NEAR(model.GetAppliqueData().renderingSize.width, row.w, 1e-3);
    }
    // A new quick colour says 0.1 mm; its texture is sized from its own 128-pixel picture.
    AppliqueSelectionModel quick(AppliqueSelectionModel::NewAppliqueData());
    auto size = quick.TileRenderingSize();
    ASSERT_TRUE(size);
    // 128 * 254 / 72 = 451.56 tenths. If the record's own rendering size were used, the result
    // would be the 100 floor instead.
    EXPECT_NEAR(size->width, 128 * 254.0f / 72, 1e-3);
    // A cut-out has no tile.
    AppliqueData cut;
    cut.type = AppliqueType::CutOutApplique;
    EXPECT_FALSE(AppliqueSelectionModel(cut).TileRenderingSize());
}

TEST(AppliqueSelectionModel, BadPictureBytesGiveNoTileAndPassThrough)
{
    // The first sample is too short to be an image. The second is long enough but merely repeats
    // the first byte of the PNG signature.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{1, 2, 3}, std::vector<uint8_t>(4096, 0x89)}) {
        AppliqueData record;
        record.type = AppliqueType::PictureApplique;
        record.imageData = std::make_shared<const std::vector<uint8_t>>(bytes);
        AppliqueSelectionModel model(record);
        EXPECT_FALSE(model.TileRenderingSize());
        // Without a tile there is nothing to print, so the print controls follow the failed
        // decoding.
        EXPECT_TRUE(model.PrintSheetControlsAreDisabled());
        // Bytes that cannot be decoded are still handed back unchanged, so opening and closing a
        // damaged record loses nothing.
        EXPECT_EQ(*model.GetAppliqueData().imageData, bytes);
    }
    AppliqueData texture = AppliqueSelectionModel::NewAppliqueData();
    texture.quickAppliqueTexture = AppliqueData::TextureType(200);
    AppliqueSelectionModel odd(texture);
    // The number is kept as it came, although the drawing falls back; only the picture is
    // substituted, not the stored choice.
    EXPECT_EQ(odd.SelectedQuickTexture(), 200);
    EXPECT_NE(odd.GetAppliqueImage(), nullptr); // drawn as the first texture
}

TEST(AppliqueSelectionModel, EqualityKeepsOneSwatchPerFabricButNotPerPicture)
{
    AppliqueData fabric;
    fabric.type = AppliqueType::FabricApplique;
    fabric.fabricUUID = "F-2";
    AppliqueSelectionModel a(fabric), b(fabric);
    // The same fabric at the same angle is equal even in two separate models. Turning one of them
    // by 10 degrees makes it a different choice.
    EXPECT_TRUE(a.PropertiesAreEqual(b));
    b.SetFabricAngle(10);
    EXPECT_FALSE(a.PropertiesAreEqual(b));

    AppliqueData picture;
    picture.type = AppliqueType::PictureApplique;
    picture.imageData = Png(4, 4);
    AppliqueSelectionModel p(picture), q(picture);
    // Both models come from the same record and still differ. Choosing a picture twice therefore
    // leaves two swatches, as the swatch test below shows.
    EXPECT_FALSE(p.PropertiesAreEqual(q));

    AppliqueSelectionModel quick(AppliqueSelectionModel::NewAppliqueData());
    // Copying replaces the kind too: the quick colour becomes b's fabric, and b's angle of 10
    // comes out as rotation 100.
    quick.CopyPropertiesFrom(b);
    EXPECT_EQ(quick.SelectedAppliqueType(), AppliqueSelectionModel::kFabric);
    EXPECT_EQ(quick.FabricUUID(), "F-2");
    EXPECT_EQ(quick.GetAppliqueData().rotation, 100);
}

TEST(AppliqueSelectionModel, SwatchesKeepOneFabricTwoPicturesAndTheNewestTen)
{
    using Swatches = AppliqueSelectionModel::Swatches;
    AppliqueData fabric;
    fabric.type = AppliqueType::FabricApplique;
    fabric.fabricUUID = "F-3";
    // SwatchesAfterChoosing returns the new list and puts the latest choice at the front, so each
    // call has to be given the result of the one before.
    Swatches swatches = AppliqueSelectionModel::SwatchesAfterChoosing(AppliqueSelectionModel(fabric), {});
    // The second choice equals the swatch already there, so the list stays at one entry.
    swatches = AppliqueSelectionModel::SwatchesAfterChoosing(AppliqueSelectionModel(fabric), swatches);
    EXPECT_EQ(swatches.size(), 1u);

    AppliqueData picture;
    picture.type = AppliqueType::PictureApplique;
    picture.imageData = Png(2, 2);
    swatches = AppliqueSelectionModel::SwatchesAfterChoosing(AppliqueSelectionModel(picture), swatches);
    swatches = AppliqueSelectionModel::SwatchesAfterChoosing(AppliqueSelectionModel(picture), swatches);
    ASSERT_EQ(swatches.size(), 3u);
    // Both pictures went in front of the fabric, which moves from place 0 to place 2.
    EXPECT_EQ(swatches[2]->FabricUUID(), "F-3");

    // Empty places are skipped; the eleventh choice drops the oldest.
    swatches.insert(swatches.begin() + 1, nullptr);
    // Three swatches and seven new colours make exactly ten. If the empty place counted, the
    // fabric would already have been pushed out. The last colour has red 6 and stands first; the
    // fabric is at place 9.
    for (int i = 0; i < 7; ++i) {
        AppliqueData quick = AppliqueSelectionModel::NewAppliqueData();
        quick.quickAppliqueColor = {uint8_t(i), 0, 0};
        swatches = AppliqueSelectionModel::SwatchesAfterChoosing(AppliqueSelectionModel(quick), swatches);
    }
    ASSERT_EQ(swatches.size(), 10u);
    EXPECT_EQ(swatches[0]->SelectedQuickColor().red, 6);
    EXPECT_EQ(swatches[9]->FabricUUID(), "F-3");
    AppliqueData last = AppliqueSelectionModel::NewAppliqueData();
    last.quickAppliqueColor = {99, 0, 0};
    swatches = AppliqueSelectionModel::SwatchesAfterChoosing(AppliqueSelectionModel(last), swatches);
    ASSERT_EQ(swatches.size(), 10u);
    EXPECT_EQ(swatches[0]->SelectedQuickColor().red, 99);
    // The new colour takes place 0 and the rest move down by one, so the older of the two pictures
    // is now last.
    EXPECT_EQ(swatches[9]->SelectedAppliqueType(), AppliqueSelectionModel::kPicture); // the fabric went
}

TEST(AppliqueSelectionModel, ASwatchArchivesItsChoiceAndOnlyAsASwatch)
{
    using QorPlatform::Foundation::KeyedArchiver;
    using QorPlatform::Foundation::UnarchivedObjectOfClass;
    using QorPlatform::Foundation::Value;
    AppliqueData picture;
    picture.type = AppliqueType::PictureApplique;
    picture.imageData = Png(3, 2);
    AppliqueData fabric;
    fabric.type = AppliqueType::FabricApplique;
    fabric.fabricUUID = "F-8";
    fabric.rotation = 120;
    AppliqueData quick = AppliqueSelectionModel::NewAppliqueData();
    quick.quickAppliqueColor = {1, 128, 255};
    quick.quickAppliqueTexture = AppliqueData::TextureType(6);
    // One record of each kind goes through the archive, so picture bytes, fabric id with rotation,
    // and colour with texture are each covered by a record that sets them.
    for (const auto& record : {picture, fabric, quick}) {
        auto model = std::make_shared<AppliqueSelectionModel>(record);
        // The model is wrapped as a pointer to the base Object, which is the form in which a Value
        // holds an archivable object.
        const auto bytes = KeyedArchiver::ArchivedData(Value(std::shared_ptr<QorPlatform::Foundation::Object>(model)));
        ASSERT_TRUE(bytes);
        auto back = UnarchivedObjectOfClass<AppliqueSelectionModel>(*bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->SelectedAppliqueType(), model->SelectedAppliqueType());
        EXPECT_EQ(back->SelectedQuickColor(), model->SelectedQuickColor());
        EXPECT_EQ(back->SelectedQuickTexture(), model->SelectedQuickTexture());
        EXPECT_EQ(back->FabricAngle(), model->FabricAngle());
        EXPECT_EQ(back->FabricUUID(), model->FabricUUID());
        // Only the picture record has bytes, so the other two must come back without a picture
        // instead of with an empty one.
        EXPECT_EQ(back->AppliquePicture() != nullptr, model->AppliquePicture() != nullptr);
        if (model->AppliquePicture()) {
            EXPECT_EQ(*back->AppliquePicture(), *model->AppliquePicture());
        }
        EXPECT_EQ(back->GetAppliqueData().type, record.type);
    }
    // An archive of something else is no swatch.
    const auto text = KeyedArchiver::ArchivedData(Value(std::string("ASSwatch")));
    // The archive itself is valid. The null result below therefore comes from the class check and
    // not from unreadable data.
    ASSERT_TRUE(text);
    EXPECT_EQ(UnarchivedObjectOfClass<AppliqueSelectionModel>(*text), nullptr);
}

} // namespace
