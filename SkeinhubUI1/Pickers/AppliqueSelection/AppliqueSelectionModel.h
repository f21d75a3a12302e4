#pragma once
// The current material choice of an appliqué piece (quick colour with a texture,
// fabric with its rotation, picture, cut-out), read from and written back into the
// design model's appliqué record, the real size of one tile of its material, and its
// preview, rendered a moment after the last change so that a burst renders once.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Object.h"
#include "Qh4/Emb/AppliqueData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class Timer;
}
namespace QorPlatform::Graphics {
class Image;
}
namespace QorPlatform::AppKit {
class View;
}

class AppliqueSelectionModel : public QorPlatform::Foundation::Object, public QorPlatform::Foundation::Coding {
    QOR_OBJECT(AppliqueSelectionModel, QorPlatform::Foundation::Object)
public:
    // The kinds as the sheet numbers them; 0 for a record of an unknown kind.
    enum Kind : int64_t { kNone = 0, kQuickColor = 1, kFabric = 2, kPicture = 3, kCutout = 4 };
    static constexpr int64_t kTextureCount = 8;
    // Tiles are sized at this many points per inch of their picture.
    static constexpr float kPointsPerInch = 72.0f, kTenthsPerInch = 254.0f;
    static constexpr double kPointsPerTenth = 0.28346458;
    // A tile smaller than this (0.1 mm) on a side is drawn at it.
    static constexpr float kMinTileTenths = 100.0f;

    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
    using SizeF = QorSoftware::CommonTypes::SizeF;
    // Seconds between the last change and the preview's rendering.
    static constexpr double kPreviewDelay = 0.2;
    // The preview's side without a view to take the size of (points).
    static constexpr double kDefaultPreviewSide = 100;
    // Larger fabric files are not read.
    static constexpr size_t kMaxFabricFileBytes = size_t(64) << 20;

    static void Describe(QorPlatform::Foundation::ClassBuilder<AppliqueSelectionModel>& c);

    // The record a new appliqué starts from.
    static QorSoftware::Qh4::AppliqueData NewAppliqueData();

    AppliqueSelectionModel() : AppliqueSelectionModel(NewAppliqueData()) {}
    explicit AppliqueSelectionModel(const QorSoftware::Qh4::AppliqueData& data,
                                    std::optional<SizeF> imageRenderingSizeOverride = {});
    // A swatch as it was archived; a key of the wrong kind fails the decode.
    explicit AppliqueSelectionModel(QorPlatform::Foundation::KeyedUnarchiver& coder);
    ~AppliqueSelectionModel() override;
    // A new model whose preview renders now or after the delay.
    static std::shared_ptr<AppliqueSelectionModel> InitWithAppliqueData(const QorSoftware::Qh4::AppliqueData& data,
                                                                        bool immediateImageUpdate,
                                                                        std::optional<SizeF> imageRenderingSizeOverride);
    void EncodeWithCoder(QorPlatform::Foundation::KeyedArchiver& coder) const override;

    int64_t SelectedAppliqueType() const { return m_kind; }
    void SetSelectedAppliqueType(int64_t kind);
    bool AppliqueTypeQuick() const { return m_kind == kQuickColor; }
    bool AppliqueTypeFabric() const { return m_kind == kFabric; }
    bool AppliqueTypePicture() const { return m_kind == kPicture; }
    bool AppliqueTypeCutout() const { return m_kind == kCutout; }
    const QorSoftware::Qh4::AppliqueData::RGB& SelectedQuickColor() const { return m_color; }
    void SetSelectedQuickColor(QorSoftware::Qh4::AppliqueData::RGB c);
    // The colour as a colour well shows it; set back to the nearest bytes.
    QorPlatform::Foundation::Colour QuickColour() const;
    void SetQuickColour(const QorPlatform::Foundation::Colour& c);
    // Any stored value; a texture outside 0 to 7 is drawn as the first one.
    int64_t SelectedQuickTexture() const { return m_texture; }
    void SetSelectedQuickTexture(int64_t t);
    // Whole degrees shown; the record's tenths are kept until the angle is set.
    int64_t FabricAngle() const { return m_angle; }
    void SetFabricAngle(int64_t degrees);
    const std::string& FabricUUID() const { return m_uuid; }
    void SetFabricUUID(std::string uuid);
    // The picture of the picture kind, as image file bytes.
    const Bytes& AppliquePicture() const { return m_picture; }
    void SetAppliquePicture(Bytes bytes);
    bool PrintSheetControlsAreDisabled() const { return m_kind != kQuickColor && m_kind != kFabric; }

    // The preview: never null once rendered (an empty picture when there is nothing to
    // show); the handler runs after each rendering.
    const std::shared_ptr<QorPlatform::Graphics::Image>& PreviewImage() const { return m_preview; }
    void SetPreviewChangedHandler(std::function<void()> handler) { m_previewChanged = std::move(handler); }
    // The view whose bounds the preview takes the size of.
    void SetPreviewImageControl(const std::shared_ptr<QorPlatform::AppKit::View>& view);
    void UpdatePreviewImage();
    void UpdatePreviewImageNow();
    bool PreviewIsPending() const;

    // The material picture of the current kind as PNG bytes (or the fabric's own bytes);
    // null for a cut-out or a kind without a picture.
    Bytes GetAppliqueImage() const;
    // The real size of one tile of the material (0.1 mm): the override when present,
    // else the picture's size at 72 points per inch; never under 10 mm a side.
    std::optional<QorSoftware::CommonTypes::SizeF> TileRenderingSize() const;
    // The choice written into a copy of the record.
    QorSoftware::Qh4::AppliqueData GetAppliqueData() const;
    // The material picture decoded within the picture reader's limits; null without one.
    std::shared_ptr<QorPlatform::Graphics::Image> GetAppliqueNSImage() const;
    // The fabric library has a fabric of this identifier.
    static bool FabricLibraryHasFabric(const std::string& uuid);

    // Same kind and the same material; pictures are never the same choice.
    bool PropertiesAreEqual(const AppliqueSelectionModel& other) const;
    void CopyPropertiesFrom(const AppliqueSelectionModel& other);

    // The recent choices after `chosen` was confirmed, newest first: a new model of its
    // record, then the older ones (empty ones skipped) that are not the same choice, at
    // most kSwatchCount in all.
    static constexpr size_t kSwatchCount = 10;
    using Swatches = std::vector<std::shared_ptr<AppliqueSelectionModel>>;
    static Swatches SwatchesAfterChoosing(const AppliqueSelectionModel& chosen, const Swatches& older);

private:
    void Changed(const char* key);
    Bytes FabricPicture() const;

    QorSoftware::Qh4::AppliqueData m_data;
    std::optional<QorSoftware::CommonTypes::SizeF> m_override;
    int64_t m_kind = kNone, m_texture = 0, m_angle = 0;
    QorSoftware::Qh4::AppliqueData::RGB m_color{250, 250, 240};
    std::string m_uuid;
    Bytes m_picture;
    // Read from the fabric library on first use.
    mutable Bytes m_fabricPicture;
    // The record's rotation in tenths while the user has not moved the angle.
    std::optional<uint16_t> m_recordRotation;
    std::shared_ptr<QorPlatform::Graphics::Image> m_preview;
    std::function<void()> m_previewChanged;
    std::weak_ptr<QorPlatform::AppKit::View> m_previewControl;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_timer;
    bool m_updateLock = false;
};
