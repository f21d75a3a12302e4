#pragma once
// What the editor's documents and panels share: the editor's configure settings (units,
// the default hoop of new documents) and its hoop catalogue, made once under a lock; and
// the lettering panel's process-wide notice of an edited font.
#include "Fundamentals/NotificationCentre.h"
#include "Fundamentals/Optional.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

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

class ConfigureSettings {
public:
    bool isMetric() const;
    bool isMetricAsBool() const { return isMetric(); }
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
    optional<int32_t> m_viewMode;
};

class SharedData {
public:
    static SharedData& Shared();
    ConfigureSettings& configureSettings() { return m_settings; }
    // The editor's catalogue; may be null when none can be read.
    std::shared_ptr<const Hoops::IDatabase> hoopDatabase();
    // The weighted distance of two colours in the engine's 0x00BBGGRR words.
    static double ColourDistanceBetweenColour(uint32_t colour1, uint32_t colour2);

private:
    std::mutex m_mutex;
    ConfigureSettings m_settings;
    std::shared_ptr<const Hoops::IDatabase> m_hoops;
    bool m_hoopsMade = false;
};

// LetterPanelController's ntfyFontIsEdited: the id of the edited font (UTF-8).
using FontIsEditedCentre = CNotificationCentre<void(std::string)>;
FontIsEditedCentre& NtfyFontIsEdited();

} // namespace QorSoftware::Studio
