#pragma once
// The suite-wide appearance settings the preferences program stores: background and grid
// colours, the real-size calibration, the fabric texture and metric units, read from the
// suite's defaults when made and again whenever the preferences program broadcasts a
// change, so views bound to them follow live. Thread-chart choices are read on every
// call. Every user makes an instance of its own (programs derive their own classes).
#include "Fundamentals/Optional.h"
#include "Graphics/Textures/Textures.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class UserDefaults;
}
namespace QorSoftware::Qh4 {
class CEmbThread;
}

// The thread chart taken for designs imported without thread data.
enum QORConfigureSettingsBaseImportManufacturer : int64_t {
    QORImportManufacturerMadeiraRayon40 = 0,
    QORImportManufacturerSulkyRayon40 = 1,
    QORImportManufacturerIsafilRayon40 = 2,
    QORImportManufacturerRobisonAntonRayon40 = 3,
    QORImportManufacturerRobisonAntonPoly40 = 4,
    QORImportManufacturerSulkyPolyStickma40 = 5,
    QORImportManufacturerMadeiraPolyNeon40 = 6,
    QORImportManufacturerIcordPoly40 = 7,
    QORImportManufacturerAnchorAlcazarRayon40 = 8,
};

// The names of the thread charts a value stands for (one each); empty for other values.
QorSoftware::optional<std::vector<std::string>> ToStrings(QORConfigureSettingsBaseImportManufacturer manufacturer);

class QORConfigureSettingsBase : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QORConfigureSettingsBase, QorPlatform::Foundation::Object)
public:
    using Color = QorPlatform::Graphics::Color;
    using Image = QorPlatform::Graphics::Image;
    using Value = QorPlatform::Foundation::Value;

    static constexpr const char* kSuiteName = "com.skeinhub.dirozarida1.configure";
    // Where the library keeps settings of its own.
    static constexpr const char* kLibraryDomain = "com.skeinhub.dirozarida1.qoruiframework";
    static constexpr const char* kChangedNotification = "SkeinhubEmbroideryConfigChanged";

    static constexpr const char* kBackgroundColorKey = "QorBackgroundColor";
    static constexpr const char* kGridColorKey = "QorGridColor";
    static constexpr const char* kRealSizeKey = "QorRealSize";
    static constexpr const char* kTextureKey = "QorTexture";
    static constexpr const char* kMillimetersKey = "QorMillimeters";
    static constexpr const char* kThreadManufacturerForNewColoursKey = "QorThreadManufacturerForNewColours";
    static constexpr const char* kThreadManufacturerForImportKey = "QorThreadManufacturerForImport";

    static constexpr Color kDefaultBackground{double(0.827f), double(0.914f), 1.0, 1.0};
    static constexpr Color kDefaultGrid{0.5, 0.5, 0.5, 1.0};
    static constexpr int64_t kDefaultRealSize = 260;
    // Calibrations outside these read as the default: design units per point times 100.
    static constexpr double kMinRealSize = 1, kMaxRealSize = 10000;
    static constexpr const char* kDefaultTexture = "Woven";
    static constexpr uint32_t kNoBackgroundRgb = 0xF7E8C8;
    static constexpr const char* kDefaultThreadManufacturerForNewColours = "Robison-Anton Rayon 40";
    static constexpr QORConfigureSettingsBaseImportManufacturer kDefaultImportManufacturer =
        QORImportManufacturerRobisonAntonRayon40;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORConfigureSettingsBase>& c);

    // Reads the settings and follows the change broadcast until destroyed.
    QORConfigureSettingsBase();
    ~QORConfigureSettingsBase() override;

    QorSoftware::optional<Color> BackgroundColour() const;
    void SetBackgroundColour(QorSoftware::optional<Color> colour);
    QorSoftware::optional<Color> GridColour() const;
    void SetGridColour(QorSoftware::optional<Color> colour);
    // A number as stored, or nil.
    Value RealSize() const;
    void SetRealSize(Value realSize);
    const std::string& TextureName() const { return m_textureName; }
    void SetTextureName(std::string name);
    Value IsMetric() const { return m_isMetric; }
    void SetIsMetric(Value isMetric);

    // realSize / 100; 2.6 without one.
    float RealSizeAsScale() const;
    // True without a value.
    bool IsMetricAsBool() const;
    // The fabric named by the texture; empty for none, "None" and unknown names.
    QorSoftware::optional<QorSoftware::Graphics::FabricTypes> FabricType() const;
    // 0x00BBGGRR of the background; 0xF7E8C8 without one.
    uint32_t BackgroundColourAsRgbInSrgbColorspace(bool inSrgb) const;

    // The fabric texture tinted with the background, made on first request and rebuilt
    // when either changes.
    std::shared_ptr<Image> TextureImage();
    std::shared_ptr<Image> TextureImageSrgb();
    void CreateTextureImage();
    void CreateTextureImageSrgb();

    static QorSoftware::optional<Color> ColorFromData(const Value& data);
    static QorSoftware::optional<Color> ColorFromUserDefault(const QorPlatform::Foundation::UserDefaults& defaults,
                                                             const std::string& key);
    // Sets the property by key-value coding when the value is not nil and differs.
    void SetValueIfChanged(const Value& value, const std::string& key);
    // A change broadcast: whatever it says, the settings are read again and the changed
    // ones set. Programs that follow more of the suite's values extend it. Broadcasts
    // heard while a read is due are served by that one read.
    virtual void HandleNotifications();
    // 0: the background colour, 1: the texture name.
    void SetRetainedTextureAffectingForUpdateType(int type, const Value& value);

    static std::string ThreadManufacturerForNewColours();
    static bool SetThreadManufacturerForNewColoursFromNSString(const std::string& name);
    static bool SetThreadManufacturerForNewColoursFromColourData(const QorSoftware::Qh4::CEmbThread* thread);
    static QORConfigureSettingsBaseImportManufacturer ThreadManufacturerForImport();

    // The calibration a new instance would read now (kDefaultRealSize when unusable).
    static int64_t CurrentRealSize();

    // The broadcast on the session bus.
    static QorPlatform::Foundation::NotificationSignal ChangeSignal();

    // Makes the texture pictures: (texture name, background colour, sRGB variant). Without
    // one installed, the library's fabric texture tinted with the colour (a plain swatch for
    // "None" or an unreadable texture).
    using TexturePictureMaker =
        std::function<std::shared_ptr<Image>(const std::string& textureName, const QorSoftware::optional<Color>& colour, bool srgb)>;
    // Null restores the library's tinted texture.
    static void SetTexturePictureMaker(TexturePictureMaker maker);
    static constexpr int32_t kPlainSwatchSide = 128;

private:
    struct Stored;
    static Stored Read(const QorPlatform::Foundation::UserDefaults& defaults);
    static std::unique_ptr<QorPlatform::Foundation::UserDefaults> MakeDefaults();
    std::shared_ptr<Image> MakeTexturePicture(bool srgb) const;

    mutable std::recursive_mutex m_monitor;
    QorSoftware::optional<Color> m_backgroundColour;
    QorSoftware::optional<Color> m_gridColour;
    Value m_realSize;
    std::string m_textureName;
    Value m_isMetric;
    std::shared_ptr<Image> m_textureImage, m_textureImageSrgb;
    QorPlatform::Foundation::DistributedObserverId m_observer = 0;
    bool m_readDue = false; // main thread
};
