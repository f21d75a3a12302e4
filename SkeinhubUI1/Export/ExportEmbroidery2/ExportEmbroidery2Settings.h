#pragma once
// The export dialog's options: every choice of every format page, the availability
// modes a calling program forces, the flags that grey formats out, the designs and the
// hoop. Starts from the suite's export preferences; the pages' controls bind to it by
// key, and the saving turns it into the engine's export settings.
#include "Platform/Foundation/Object.h"
#include "SkeinhubUI1/Core/SharedExportSettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QORHoopIdentifier;
class ExportHoopPickerWCHelper;

namespace QorSoftware::libQh4 {
struct Background;
}

namespace QorSoftware::ExportEmbroideryOSX {

// The same numbers as the engine's export formats; stored as the last format.
enum EFormats : int32_t {
    eQh4 = 0, eVp3 = 1, ePes = 2, ePec = 3, eXxx = 4, eShv = 5, eVip = 6,
    eHus = 7, eJef = 8, eSew = 9, eExp = 10, ePcs = 11, eDst = 12, eToy = 13,
};
inline constexpr int32_t kEE2FormatCount = 14;
inline bool IsEE2Format(int64_t value) { return value >= 0 && value < kEE2FormatCount; }

enum EOptimizeStitchLengthSensitivity : int32_t { eSensitivityLow = 0, eSensitivityMedium = 1, eSensitivityHigh = 2 };
enum EDecorationOptions : int32_t { createCenterPlacement = 0, createLinePlacement = 1, removeAllDecorationsAndPlacements = 2 };
enum EShvOutputType : int32_t { usbStickDevice = 0, floppyDevice = 1, floppyToFolder = 2 };

// 0: the page decides from the designs, 1: never offered, 2: always offered.
enum EAvailability : int32_t { eAvailabilityByPage = 0, eAvailabilityNever = 1, eAvailabilityAlways = 2 };

struct OptimizeStitchLengthOptions {
    int32_t sensitivity = eSensitivityLow;
    int32_t minSigStitchLength = 6; // 0.1 mm
    bool operator==(const OptimizeStitchLengthOptions&) const = default;
};

struct ExportInputSource {
    std::shared_ptr<libQh4::Background> optBackground;
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs;
};

// "low", "medium", "high"; "???" for others.
const char* to_string(EOptimizeStitchLengthSensitivity sensitivity);

} // namespace QorSoftware::ExportEmbroideryOSX

class ExportEmbroidery2Settings : public QorPlatform::Foundation::Object {
    QOR_OBJECT(ExportEmbroidery2Settings, QorPlatform::Foundation::Object)
public:
    using EFormats = QorSoftware::ExportEmbroideryOSX::EFormats;
    using Flag = std::optional<bool>; // a boolean number: nil counts as off
    using Text = std::optional<std::string>;
    static void Describe(QorPlatform::Foundation::ClassBuilder<ExportEmbroidery2Settings>& c);
    // The keys Describe registered, in order.
    static const std::vector<std::string>& DescribedPropertyNames();

    // From the suite's export preferences as stored now.
    ExportEmbroidery2Settings();
    explicit ExportEmbroidery2Settings(const QorSoftware::ObjC::ExportSettings& preferences);

    // The value of a key as a binding reads it, by the model's own table of options.
    int32_t selectedFormat() const { return m_selectedFormat; }
    void setSelectedFormat(int32_t f);
    const std::string& filename() const { return m_filename; }
    // Keeps the last path component without its extension.
    void setFilename(const std::string& name);

    Flag optimizeCombine_vpx, optimizeRemoveOverlap, optimizeColorSort, optimizeProcessStitchLength;
    QorSoftware::ExportEmbroideryOSX::OptimizeStitchLengthOptions optimizeStitchLengthOptions;
    int32_t decorationOptions = 0;
    int32_t combineAvailability = 0, removeOverlapAvailability = 0, splittingOptionsAvailability = 0, exportDecoInUI = 0;
    bool qh4UseHoop = true;
    bool stitchesRotate90Clockwise = false;
    Flag hoopOrntRotateToNatural, hoopOrntFlipForFelting;
    bool hoopOrntAutoFlipForFelting = true;
    int32_t shvOutputType = 0;
    Text shvFloppySaveToFolder, shvFloppyDevice, shvUsbStickDevice;
    int32_t splittingMethod = 0;
    uint64_t splittingTolerance = 1; // whole millimetres
    int32_t splittingStraightLineCompensation = 0;
    bool splittingAddAlignmentStitchesForTurnable = true;
    std::optional<int64_t> pesVersionChosen;
    std::string pesHoopId;
    int32_t pesHoopWidth = 0, pesHoopHeight = 0;
    bool pesHoopEnterSize = false, pesHoopIsRotated90 = false, pesDesignNeedsRotate90 = false,
         pesMachineIsIndustrialNotHome = false;
    Text jefHoopId, jefMachineId;
    bool jefHoopAutomatic = false, jefHoopIsInNatural = false, jefDesignNeedsRotate90 = false;
    std::string nextButtonTitle;

    // One flag per format, 0 to 13.
    bool disabled(int32_t format) const { return QorSoftware::ExportEmbroideryOSX::IsEE2Format(format) && m_disabled[format]; }
    void setDisabled(int32_t format, bool on);
    void disableAllFormats();

    const std::shared_ptr<QORHoopIdentifier>& hoopId() const { return m_hoop; }
    // Null: the program has no hoop.
    void setHoopId(std::shared_ptr<QORHoopIdentifier> hoop);
    QorSoftware::ExportEmbroideryOSX::ExportInputSource exportInputSource() const { return m_input; }
    void setExportInputSource(const QorSoftware::ExportEmbroideryOSX::ExportInputSource& source);
    const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs() const { return m_input.designs; }

    void initInputDesignIsInNaturalOrientation();
    // 0 no, 1 yes; still unsettled reads as (and becomes) 1.
    int8_t inputDesignIsInNaturalOrientation();
    int8_t rawInputDesignIsInNaturalOrientation() const { return m_natural; }

    // The hoop lists by kind and units (PES inch, PES metric, JEF inch, JEF metric).
    std::array<std::shared_ptr<const ExportHoopPickerWCHelper>, 4>& hoopPickerHelpers() { return m_hoopLists; }
    std::mutex& hoopPickerHelperLock() { return m_hoopListLock; }

private:
    std::array<std::shared_ptr<const ExportHoopPickerWCHelper>, 4> m_hoopLists;
    std::mutex m_hoopListLock;
    int32_t m_selectedFormat = 0;
    std::string m_filename;
    std::array<bool, QorSoftware::ExportEmbroideryOSX::kEE2FormatCount> m_disabled{};
    std::shared_ptr<QORHoopIdentifier> m_hoop;
    QorSoftware::ExportEmbroideryOSX::ExportInputSource m_input;
    int8_t m_natural = 2;
};

// The disable flag's key of a format ("disableQh4" ... "disableToy"); null outside 0 to 13.
const char* EE2DisableKey(int32_t format);
