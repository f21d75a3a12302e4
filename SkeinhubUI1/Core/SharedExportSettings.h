#pragma once
// The suite-wide export preferences that the preferences program stores, as one plain
// record, read from any key-value source; and the export settings of a document built
// from them for its hoop.
#include "StitchFormatsExport/ExportSettings.h"
#include "Platform/Foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QORHoopIdentifier;

namespace QorPlatform::Foundation {
class UserDefaults;
}
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::ObjC {

struct __attribute__((visibility("default"))) ExportSettings {
    struct OptimizeParams {
        int32_t stitchLengthSensitivity = 160;
        int32_t minStitchLength = 8;
    };
    struct SplitParams {
        Export::ProcessingSettings::SplitMethod method = Export::ProcessingSettings::splitMethodIntelligent;
        int32_t intelligentTolerance = 10;
        // 0 none, 1 low, 2 high.
        int32_t straightLineCompensation = 0;
    };

    bool combine = true;
    bool removeOverlap = true;
    bool colorSort = true;
    bool optimizeStitchLength = true;
    bool flipDesign = false;
    Export::ProcessingSettings::Decoration decorations = Export::ProcessingSettings::createAsCenterMarkers;
    OptimizeParams optimizeParams;
    SplitParams splitParams;
    bool addAlignmentStitchesForTurnableHoop = true;
    bool hoopOrientationRotateToNatural = true;
    bool hoopAutoFlipForFelting = true;
    bool filenameShouldAppend = true;
    std::string filenameToAppend = "Exported";

    // One "name=value" line per member, for diagnostics.
    std::string log() const;
};

// What answers a key: nil when there is nothing under it.
using KeyValueSource = std::function<QorPlatform::Foundation::Value(const std::string& key)>;

// Fills every member but flipDesign; a missing key or a value of the wrong kind takes
// the preference's fallback.
__attribute__((visibility("default"))) void InitExportSettingsFromDictionary(const KeyValueSource& source,
                                                                            ExportSettings& settings);
__attribute__((visibility("default"))) void InitExportSettingsFromDictionary(const QorPlatform::Foundation::ValueDictionary& source,
                                                                            ExportSettings& settings);
__attribute__((visibility("default"))) void InitExportSettingsFromDictionary(const QorPlatform::Foundation::UserDefaults& source,
                                                                            ExportSettings& settings);

// The preferences as stored now in the suite's configure domain.
__attribute__((visibility("default"))) ExportSettings ReadSharedExportPreferences();

// The split tolerance is kept in whole millimetres and exported in tenths; what lies
// beyond the engine's range is held at its end.
__attribute__((visibility("default"))) int32_t IntelligentToleranceFromMillimetres(int64_t millimetres);

} // namespace QorSoftware::ObjC

// The export settings for a document on this hoop, from the suite's shared defaults:
// the processing preferences, the hoop's size, orientation, identifier and multipart
// areas. The flip for felting is on only when the preference is and the design has a
// felting needle.
__attribute__((visibility("default"))) QorSoftware::Export::Settings
SetupExportSettings(const QORHoopIdentifier* hoop, bool hasFeltingNeedle);
// The same from a given source of the preferences.
QorSoftware::Export::Settings SetupExportSettings(const QORHoopIdentifier* hoop, bool hasFeltingNeedle,
                                                  const QorSoftware::ObjC::ExportSettings& preferences);

// True when a colour of any of the designs is sewn with a felting needle.
__attribute__((visibility("default"))) bool
HasFeltingNeedle(const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs);
