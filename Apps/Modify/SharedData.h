#pragma once
// The stitch editor's process-wide settings and hoop catalogue. The settings keep every
// preference in the program's user defaults with three faces: the stored object (for
// key-value coding and bindings), a setter, and a typed reader (value_<key>).
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class UserDefaults;
}
namespace QorSoftware::Export {
struct ProcessingSettings;
}
namespace QorSoftware::Qh4 {
class AppliqueData;
}
namespace ShapeListObjects {
class MyObject;
}

namespace Modify {

inline constexpr const char* kModifyDefaultsDomain = "com.skeinhub.dirozarida1.modify";
inline constexpr const char* kProgramDisplayName = "Lumarin Modify";
inline constexpr const char* kDefaultHoopKey = "defaultHoop";

// The border settings shared in memory by the border panel and the border commands.
struct BorderAppliqueOptions {
    int32_t method = 0;
    int32_t pieceMargin = 10;         // 0.1 mm
    int32_t runningStitchLength = 20; // 0.1 mm
    int32_t doubleStitchLength = 20;  // 0.1 mm
    bool matchPlacementLine = false;
};
struct BorderProperties {
    BorderProperties();
    float margin = 10.0f; // mm
    int32_t stitchType = 0; // index into m_obj
    int32_t borderType = 0;
    // Satin, triple, running and motif lines whose stitch properties the border takes.
    std::array<std::shared_ptr<ShapeListObjects::MyObject>, 4> m_obj;
    bool addApplique = false;
    std::shared_ptr<QorSoftware::Qh4::AppliqueData> applique;
    BorderAppliqueOptions appliqueOptions;
};

enum class SettingKind { Float, Bool, Integer, Data };
struct SettingKey {
    const char* key;
    SettingKind kind;
    double fallback; // the registered default (numbers and flags)
};
// The registered settings in registration order, "defaultHoop" last.
const std::vector<SettingKey>& RegisteredSettingKeys();

// What the resize of a selection is handed, in this order.
struct ResizeParameters {
    int32_t fillSensitivity = 0;
    int32_t singleLength = 0;   // 0.1 mm
    int32_t maxSatinLength = 0; // 0.1 mm
    int32_t maxFillLength = 0;  // 0.1 mm
    int32_t densityChange = 0;
};
// No limit, and no density change asked for.
inline constexpr int32_t kNoResizeLimit = 1000;
inline constexpr int32_t kDensityChangeBase = 20;

// Halves away from zero, kept inside the 32-bit range; 0 for what is not a number.
int32_t RoundSettingToInt32(double value);

class ConfigureSettings : public QORConfigureSettingsBase {
    QOR_OBJECT(ConfigureSettings, QORConfigureSettingsBase)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ConfigureSettings>& c);
    // Registers the defaults of the program's domain (repeated at every launch).
    static void RegisterSettingDefaults(QorPlatform::Foundation::UserDefaults& defaults);
    ConfigureSettings();

    // The stored object under a registered key; a setter stores it (integers rounded;
    // a number that is not finite or leaves the 32-bit range stores nothing).
    Value NumberForKey(const std::string& key) const;
    void SetNumberForKey(const std::string& key, const Value& value);
    double FloatValue(const std::string& key) const;
    bool BoolValue(const std::string& key) const;
    int64_t IntegerValue(const std::string& key) const;

    float value_gridSize() const { return float(FloatValue("gridSize")); }
    int64_t value_gridState() const { return IntegerValue("gridState"); }
    bool value_warnDesignsWillBeFixed() const { return BoolValue("warnDesignsWillBeFixed"); }
    bool value_addTrimsOnOpen() const { return BoolValue("addTrimsOnOpen"); }
    bool value_defaultGhostMode() const { return BoolValue("defaultGhostMode"); }
    bool value_defaultResizeMode() const { return BoolValue("defaultResizeMode"); }
    void setDefaultGhostMode(bool on) { SetNumberForKey("defaultGhostMode", Value(on)); }
    void setDefaultResizeMode(bool on) { SetNumberForKey("defaultResizeMode", Value(on)); }

    // The stored hoop, else "UniLarge3" turned, else the catalogue's default; null for a
    // catalogue without hoops.
    std::shared_ptr<QORHoopIdentifier> defaultHoop() const;
    void setDefaultHoop(const QORHoopIdentifier* hoop);
    ResizeParameters resizeParameters() const;

    // The export and split options held in memory only (never written to the defaults):
    // they start from the suite's export preferences, so preparing, splitting and
    // sending follow the user's choices.
    static const std::vector<std::string>& InMemoryExportKeys();
    Value InMemoryValue(const std::string& key) const;
    void SetInMemoryValue(const std::string& key, Value value);
    // The one record all users share and may change.
    BorderProperties* borderProperties() { return &m_borderProperties; }
    // Nothing: the settings are no dictionary.
    Value asDictionary() const { return {}; }

private:
    QorPlatform::Foundation::UserDefaults* Defaults() const;
    BorderProperties m_borderProperties;
    std::map<std::string, Value> m_inMemory;
};

// The export processing options from the in-memory properties; the record's other
// fields stay. An unset property reads as false or 0; the minimum stitch length is at
// least kMinExportStitchLength.
inline constexpr int32_t kMinExportStitchLength = 6;
void LoadExportProcessingSettings(QorSoftware::Export::ProcessingSettings& settings);

class SharedData {
public:
    // The settings, made on first use and never released.
    static ConfigureSettings& configureSettings();
    // The catalogue; null while none can be read (asked again next time).
    static std::shared_ptr<const QorSoftware::Hoops::IDatabase> hoopDatabase();
};

} // namespace Modify
