#pragma once
// The digitizer's preferences in the program's defaults (lengths in millimetres), the
// debounced signal when a preference that changes stitching is edited, and the stitch
// parameter sets made from them.
#include "CanFileManager/ShapeListStitchPass.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace QorSoftware::Create {

namespace PreferenceKeys {
inline constexpr const char* kStitchCreateMinGap = "stitchCreateMinGap";
inline constexpr const char* kSpxLength = "spxLength";
inline constexpr const char* kFeltingMinimumLength = "feltingMinimumLength";
inline constexpr const char* kStitchCreateAutoTies = "stitchCreateAutoTies";
inline constexpr const char* kInsertMode = "insertMode";
inline constexpr const char* kGridSize = "gridSize";
inline constexpr const char* kBreakupLength = "breakupLength";
inline constexpr const char* kQsColorTolerance = "qsColorTolerance";
inline constexpr const char* kBreakupStitches = "breakupStitches";
inline constexpr const char* kBreakupForFelting = "breakupForFelting";
inline constexpr const char* kDefaultHoop = "defaultHoop";
inline constexpr const char* kSingleMotifId = "singleMotifId";
inline constexpr const char* kSingleMotifWidth = "singleMotifWidth";
inline constexpr const char* kSingleMotifHeight = "singleMotifHeight";
inline constexpr const char* kSingleMotifReverse = "singleMotifReverse";
inline constexpr const char* kSingleMotifMirror = "singleMotifMirror";
inline constexpr const char* kShowFilmstripPanelAtStartup = "showFilmstripPanelAtStartup";
inline constexpr const char* kShowMainPanelAtStartup = "showMainPanelAtStartup";
} // namespace PreferenceKeys

// The wait after the last stitching preference change before the signal.
inline constexpr double kStitchingChangeDebounceSeconds = 0.5;

// Millimetres in 0.1 mm units, halves away from zero; clamped to 32 bits, NaN is 0.
int32_t RoundToTenthMillimetres(double millimetres);

class ConfigureSettings : public QORConfigureSettingsBase {
    QOR_OBJECT(ConfigureSettings, QORConfigureSettingsBase)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ConfigureSettings>& c);
    // Registers the eighteen defaults and the panels' first folder (class set-up).
    static void initialize();

    float stitchCreateMinGap() const;
    void setStitchCreateMinGap(float value);
    float spxLength() const;
    void setSpxLength(float value);
    float feltingMinimumLength() const;
    void setFeltingMinimumLength(float value);
    bool stitchCreateAutoTies() const;
    void setStitchCreateAutoTies(bool value);
    bool insertMode() const { return true; }
    void setInsertMode(bool) {}
    // Whole numbers, the fraction dropped.
    float gridSize() const;
    void setGridSize(float value);
    float breakupLength() const;
    void setBreakupLength(float value);
    bool qsColorTolerance() const;
    void setQsColorTolerance(bool value);
    bool breakupStitches() const;
    void setBreakupStitches(bool value);
    bool breakupForFelting() const;
    void setBreakupForFelting(bool value);
    int32_t singleMotifId() const;
    void setSingleMotifId(int32_t value);
    float singleMotifWidth() const;
    void setSingleMotifWidth(float value);
    float singleMotifHeight() const;
    void setSingleMotifHeight(float value);
    bool singleMotifReverse() const;
    void setSingleMotifReverse(bool value);
    bool singleMotifMirror() const;
    void setSingleMotifMirror(bool value);
    bool showFilmstripPanelAtStartup() const;
    void setShowFilmstripPanelAtStartup(bool value);
    bool showMainPanelAtStartup() const;
    void setShowMainPanelAtStartup(bool value);

    // 0 without "breakupStitches", else "breakupLength" in 0.1 mm.
    int32_t breakupLengthOrZero() const;
    // The remembered hoop, else "UniLarge3" turned, else the catalogue's default.
    std::shared_ptr<QORHoopIdentifier> defaultHoop() const;
    void setDefaultHoop(const QORHoopIdentifier* hoop);

    // One signal 0.5 s after the last of a burst of calls.
    void deferredNtfyPreferencesForStitchingChanged();
    void ntfyPreferencesForStitchingChanged(uint64_t number);
    uint64_t counterForStitchUpdateNotification() const { return m_counterForStitchUpdateNotification; }

private:
    std::atomic<uint64_t> m_counterForStitchUpdateNotification{0};
};

ShapeListObjects::CreateStitchesParams MakeCreateStitchesParams_Final();
ShapeListObjects::CreateStitchesParams MakeCreateStitchesParams_Normal();
ShapeListObjects::CreateStitchesParams MakeCreateStitchesParams_NoFelting();

} // namespace QorSoftware::Create
