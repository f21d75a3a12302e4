#pragma once
// The one value that drives every export: output path and format, the processing
// before writing, the machine-media options, the hoop and its machine options, and a
// background for the suite's own container.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/IO/chunks/InfoRecords.h"
#include "StitchFormats/Format.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Export {

using CommonTypes::RectI;

// Stored in the suite's export settings: never renumber.
enum FormatID : std::int32_t {
    FormatQh4 = 0,
    FormatVp3 = 1,
    FormatPes = 2,
    FormatPec = 3,
    FormatXxx = 4,
    FormatShv = 5,
    FormatVip = 6,
    FormatHus = 7,
    FormatJef = 8,
    FormatSew = 9,
    FormatExp = 10,
    FormatPcs = 11,
    FormatDst = 12,
    Format10o = 13,
};

inline constexpr int kExportFormatCount = Format10o + 1;

// The stitch format an export format writes (Qh4, Vp3 and Shv included); none for an
// unknown value.
std::optional<StitchFormats::Format> StitchFormatOf(FormatID format);
// The format table's usual ending: lower case, no dot; empty for an unknown value.
std::wstring GetFormatExt(FormatID format);
// The machine makers the format serves.
std::wstring GetFormatName(FormatID format);
// Exact, case-sensitive match of the extension without its dot.
std::wstring GetFormatNameByExt(const std::wstring& extension);

struct ProcessingSettings {
    enum Decoration : std::int32_t {
        createAsCenterMarkers = 0,
        createAsLineMarkers = 1,
        removeAllDecorations = 2,
        hideDecorations = 3,
    };
    enum RemovalSens : std::int32_t { removalSens0 = 0, removalSens1 = 1, removalSens2 = 2 };
    enum SplitMethod : std::int32_t { splitMethodIntelligent = 0, splitMethodStraightLine = 1 };

    struct AtelierIOptions {
        std::function<void(int)> stepProgress;
        std::function<void(int)> addProgressRange;
        std::wstring driveMountFolder;
        std::wstring folderPath;
        bool saveToFolder = false;
        int defaultManufacturer = 0;
        bool usb = false;
    };
    struct OptimizerOptions {
        RemovalSens removalSensChoice = removalSens0;
        int minLength = 8;
    };
    struct SplitOptions {
        enum StraightLineCompensation : std::int32_t { none = 0, low = 1, high = 2 };
        int intelligentTolerance = 10;
        StraightLineCompensation straightLineCompensation = none;
        bool alignmentStitchesForTurnableHoop = true;
    };

    bool combine = true;
    bool removeOverlap = true;
    bool colorSort = true;
    bool optimizeStitchLength = true;
    Decoration decoration = createAsCenterMarkers;
    bool autoFlipForFelting = true;
    bool flipDesign = false;
    AtelierIOptions atelierIOptions;
    OptimizerOptions optimizerOptions;
    SplitMethod splitMethod = splitMethodIntelligent;
    SplitOptions splitOptions;

    // The short-stitch removal's sensitivity for the user's choice.
    int RemovalSensitivity() const;
};

struct Settings {
    struct Hoop {
        enum Brand : std::int32_t { brandNone = 0, brandPes = 1, brandJef = 2 };
        Brand brand = brandNone;
        std::uint32_t pesJefMachineType = 0;
        std::uint16_t pesJefHoopID = 0;
        int pesGridColumnCount = 0;
        int pesUserWidth = 0;
        int pesUserHeight = 0;
        std::string qh4ID;
        std::string qh4UIHint;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        bool multipart = false;
        bool flippable = false;
        bool hoopIsRotated = false;
        bool rotateDesign90 = false;
        int pesVersion = 10;
        std::vector<RectI> hoopAreas;

        libQh4::Hoop AsQh4Hoop() const;
    };

    std::wstring filePath;
    FormatID format = FormatQh4;
    ProcessingSettings processing;
    Hoop hoop;
    std::shared_ptr<libQh4::Background> qh4Background;

    // Nothing with flipDesign set (a mirrored export carries no background). The
    // settings hold their own copy, turned a quarter when rotateDesign90 is set; the
    // caller's background is never changed.
    void AssignQh4Background(const std::shared_ptr<libQh4::Background>& background);
    void AssignQh4Background(const libQh4::Background& background);

    static bool IsAcceptableMultipartHoop(const std::string& hoopId, std::optional<FormatID> format);
    static bool IsAcceptableFlippableHoop(const std::string& hoopId, std::optional<FormatID> format);
};

// The settings as pretty JSON text (UTF-8), every value a string; diagnostics only.
std::string Dump(const Settings& settings);

} // namespace QorSoftware::Export
