#pragma once
// The fill-pattern services of the pattern fill: numbering across the system and user
// fill databases, the friendly index of a user pattern, pattern samples and gradient
// previews. The gradient distribution and the drawer belong to the pattern-fill
// subsystem; they are reached through the interfaces here, installed by that
// subsystem (or a test), as are stand-ins for the two databases.
#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/MyObject.h"
#include "CanFileManager/SystemFills.h"
#include "CanFileManager/UserFills.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbThread.h"
#include "StitchList/ColourData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

// The drawing primitives a gradient preview uses.
class IFillStitchDraw {
public:
    virtual ~IFillStitchDraw() = default;
    virtual void MoveTo(float x, float y) = 0;
    virtual void LineTo(float x, float y, const QorSoftware::Qh4::CEmbThread& thread) = 0;
};

namespace Properties {
struct FillDensityData2Ex {
    FillDensityData2 data;
};
} // namespace Properties

// The density gradient of a fill, laid out as stitches for a preview.
class CGradientDistribution {
public:
    virtual ~CGradientDistribution() = default;
    virtual void SetDensityData(const Properties::FillDensityData2Ex& data) = 0;
    virtual void GeneratePreview(IFillStitchDraw& drawer, float a, float b, float c, float d) = 0;
};

// The settings of the pattern fill a sample is stitched with.
struct FillPatternSampleSettings {
    std::vector<PointI> outline; // all corners
    Properties::FillDensityData2 density;
    int32_t pattern = 0;
    int32_t angle = 0;
    PointI tileBitmapPoint{0, 0};
};

// What the pattern-fill subsystem installs. Each member may be left empty.
struct FillPatternServices {
    // Not owned; null: the process-wide databases. Reached under their locks either way.
    ISystemFills* systemFills = nullptr;
    IUserFills* userFills = nullptr;
    std::function<std::unique_ptr<CGradientDistribution>()> makeGradientDistribution;
    // Tests only: stands in for the pattern fill object the catalogue otherwise makes itself.
    std::function<std::unique_ptr<MyObject>(const FillPatternSampleSettings&)> makePatternFill;
};
void SetFillPatternServices(FillPatternServices services);
FillPatternServices GetFillPatternServices();

namespace FillPatternCatalogue {

struct FillsInformation {
    std::vector<int32_t> fillNumbers;
    std::vector<int32_t> categoryValues;
    std::vector<std::string> categoryNames;
};

// The user pattern's position in the user list, counted from firstUserIndex; the
// pattern itself when it is not a listed user pattern.
int32_t GetFriendlyPatternIndex(int32_t pattern, int32_t firstUserIndex);
void GetSystemFillNumbers(uint32_t counts[2], int32_t* numbers, int32_t* categoryValues,
                          const char** categoryNames);
void GetUserFillNumbers(uint32_t counts[2], int32_t* numbers, int32_t* categoryValues, const char** categoryNames);
// Appends to the system record; replaces the user record's numbers.
void GetFillsInformation(FillsInformation& system, FillsInformation& user);
void BumpUserFillsDB();
// Called after every BumpUserFillsDB: user fill numbers are places in ID order, so
// anything kept by number (pictures) must be dropped. One listener per name.
void SetUserFillsBumpListener(const std::string& name, std::function<void()> listener);

void DrawPreview(IFillStitchDraw& drawer, float a, float b, float c, float d, bool multiColoured,
                 int32_t overallDensity, const float* positions, const float* densities,
                 const QorSoftware::Qh4::CEmbThread* threads, const float* halfways, uint32_t count);
void DrawPreview(IFillStitchDraw& drawer, float a, float b, float c, float d, bool multiColoured,
                 int32_t overallDensity, const float* positions, const float* densities,
                 const QorSoftware::ColourData* colours, const float* halfways, uint32_t count);

// n + 1 vertical lines over the width, n = ceil(width / spacing); spacing and width > 0.
void GetStitchesForFillPattern0(int32_t spacing, int32_t ignored, int32_t width, int32_t height,
                                const std::function<void(int32_t, int32_t)>& out);
// The needle points of a sample of the pattern. False only for a missing bitmap
// with failWhenMissing set.
bool GetStitchesForFillPattern(int32_t pattern, int32_t density, int32_t angle, int32_t minWidth, int32_t minHeight,
                               int32_t maxWidth, int32_t maxHeight, const std::function<void(int32_t, int32_t)>& out,
                               bool failWhenMissing);

} // namespace FillPatternCatalogue

} // namespace ShapeListObjects
