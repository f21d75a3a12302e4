#pragma once
// What the editor's documents and panels share: the editor's configure settings (the
// suite's preferences followed live, the editor's own defaults, the default hoop of new
// documents) and its hoop catalogue, made once under a lock; and the lettering panel's
// process-wide notice of an edited font.
#include "Fundamentals/NotificationCentre.h"
#include "Fundamentals/Optional.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/SharedExportSettings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorSoftware::Studio {

// The defaults key of the last hoop used.
inline constexpr const char* kHoopDataKey = "HoopData";
// The defaults key of the view mode: 0 realistic, 1 standard realistic, 2 flat.
inline constexpr const char* kViewModeKey = "ViewMode";
// Nothing stored: the fabric as it looks.
inline constexpr int32_t kDefaultViewMode = 0;
// The defaults key of the grid's spacing (design units, 0.1 mm), its default and range.
inline constexpr const char* kGridSizeKey = "gridSize";
inline constexpr int32_t kDefaultGridSize = 100, kMinGridSize = 10, kMaxGridSize = 10000;
// The editor's own switches and the appliqué piece margin (design units, 0.1 mm) with its
// range; a stored value of the wrong kind or out of range reads as the default.
inline constexpr const char* kRemoveOverlapForMergeKey = "removeOverlapForMerge";
inline constexpr const char* kResizeNotRescaleKey = "resizeNotRescale";
inline constexpr const char* kPieceMarginSizeKey = "pieceMarginSize";
inline constexpr const char* kOverridePieceMarginKey = "overridePieceMargin";
inline constexpr const char* kOverrideMatchPlacementLineKey = "overrideMatchPlacementLine";
inline constexpr int32_t kDefaultPieceMarginSize = 10, kMinPieceMarginSize = 0, kMaxPieceMarginSize = 1000;

// The suite's import and export values beyond the base's, in the order a broadcast
// applies them: the defaults key, the property, and what a value must be. A stored value
// of another kind, not finite, or outside what the export options offer is not taken.
struct SuiteValueRow {
    enum class Kind { Flag, Whole, Real };
    const char* key;
    const char* property;
    Kind kind;
    double least, most;
    QorPlatform::Foundation::Value fallback;
};
const std::vector<SuiteValueRow>& SuiteValueRows();

// The offered ranges: the nine import charts, the sensitivities 120 to 160, the lengths
// 0.6 to 1.0 mm (0.1 mm), the two split methods, 1 to 3 mm of tolerance, three
// compensations.
inline constexpr double kLeastImportThread = 0, kMostImportThread = 8;
inline constexpr double kLeastStLengthSensitivity = 120, kMostStLengthSensitivity = 160;
inline constexpr double kLeastMinStitchLength = 6, kMostMinStitchLength = 10;
inline constexpr double kLeastSplitMethod = 0, kMostSplitMethod = 1;
inline constexpr double kLeastTolerance = 1, kMostTolerance = 3;
inline constexpr double kLeastCompensation = 0, kMostCompensation = 2;

class ConfigureSettings : public QORConfigureSettingsBase {
    QOR_OBJECT(ConfigureSettings, QORConfigureSettingsBase)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ConfigureSettings>& c);
    // Reads the suite's values (the base reads its own and follows the broadcast).
    ConfigureSettings();
    // The base's values, then the rows.
    void HandleNotifications() override;

    bool isMetric() const { return IsMetricAsBool(); }
    bool isMetricAsBool() const { return IsMetricAsBool(); }
    // Stores the units, announcing isMetric and isMetricAsBool.
    void setIsMetric(bool metric) { SetIsMetric(QorPlatform::Foundation::Value(int64_t(metric ? 1 : 0))); }
    // The value of a row's property as taken, nil for an unknown property.
    QorPlatform::Foundation::Value SuiteValue(const std::string& property) const;
    // Takes the value when it is usable for the property's row and differs; announces it.
    void SetSuiteValue(const std::string& property, const QorPlatform::Foundation::Value& value);
    int32_t importThread() const;
    // The export options as the export code reads them.
    QorSoftware::ObjC::ExportSettings exportSettings() const;
    // Applies the rows from the suite's defaults, in order, each only when changed.
    void HandleSuiteNotification();
    // The stored hoop when it names one, else "UniLarge3" turned, else the catalogue's
    // default hoop; null for a catalogue without hoops.
    std::shared_ptr<QORHoopIdentifier> defaultHoop() const;
    void setDefaultHoop(const QORHoopIdentifier* hoop);
    // Read from the defaults once, then kept; the setter writes them back. A stored
    // value that is not 0, 1 or 2 counts as the default. Main thread only.
    int32_t viewMode();
    void setViewMode(int32_t mode);
    // Registers the defaults of the editor's own values (once per defaults object).
    static void RegisterApplicationDefaults();
    // The stored spacing when it is a whole number within range, else the default.
    // These are read and written on every access.
    int32_t gridSize() const;
    void setGridSize(int32_t size);
    bool removeOverlapForMerge() const;
    void setRemoveOverlapForMerge(bool on);
    bool resizeNotRescale() const;
    void setResizeNotRescale(bool on);
    int32_t appliquePieceMarginSize() const;
    void setAppliquePieceMarginSize(int32_t size);
    bool appliqueOverridePieceMargin() const;
    void setAppliqueOverridePieceMargin(bool on);
    bool appliqueOverrideMatchPlacementLine() const;
    void setAppliqueOverrideMatchPlacementLine(bool on);
    // The real-size calibration in percent, passed to the object property sheets.
    uint32_t realSize() const;
    // The zoom shown to the user per view zoom of 1: the calibration / 100, 2.6 when it
    // is unset or unusable; always positive and finite.
    float realSizeAsScale() const;

private:
    mutable std::mutex m_suiteLock;
    std::map<std::string, QorPlatform::Foundation::Value> m_suite;
    optional<int32_t> m_viewMode;
};

class SharedData {
public:
    static SharedData& Shared();
    // Made on first use, under the lock.
    ConfigureSettings& configureSettings() { return *configureSettingsObject(); }
    std::shared_ptr<ConfigureSettings> configureSettingsObject();
    // Tests start each case from the defaults of its own folders.
    void ResetConfigureSettingsForTesting();
    // The editor's catalogue; may be null when none can be read.
    std::shared_ptr<const Hoops::IDatabase> hoopDatabase();
    // The weighted distance of two colours in the engine's 0x00BBGGRR words.
    static double ColourDistanceBetweenColour(uint32_t colour1, uint32_t colour2);

private:
    std::mutex m_mutex;
    std::shared_ptr<ConfigureSettings> m_settings;
};

// LetterPanelController's ntfyFontIsEdited: the id of the edited font (UTF-8).
using FontIsEditedCentre = CNotificationCentre<void(std::string)>;
FontIsEditedCentre& NtfyFontIsEdited();

} // namespace QorSoftware::Studio
