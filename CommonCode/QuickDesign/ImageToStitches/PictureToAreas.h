#pragma once
// The entry of automatic digitizing: a picture reduced to thread colours, cleaned and
// cut into image areas, the previews the assistants show, the automatic colour range
// and the sizing of the picture and the design.
#include "Graphics/ColorCount.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/MedianQuant.h"
#include "QuickDesign/ImageToStitches/ITCParameters.h"
#include "QuickDesign/ImageToStitches/ImageArea.h"
#include "QuickDesign/ImageToStitches/QuickDesignPreferences.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ImageOptions {

struct CPictureOptions {
    int32_t cleanupLevel = 0;    // 0 none, 1 one dilation, 2 thinning then one dilation
    int32_t areaSensitivity = 1; // 0 large areas only, 2 small ones too
};

struct CBackgroundOptions {
    uint32_t backgroundColour = 0xFFFFFFFFu; // none
    int32_t backgroundMode = 1;              // 0 plain, 1 layers, 2 layers and background
};

} // namespace ImageOptions

namespace StitchParameters {

struct StitchSizing {
    bool fitToBox = false;
    int32_t boxWidth = 0;
    int32_t boxHeight = 0;
    int32_t size = 0;
    bool sizeByWidth = false;
};

} // namespace StitchParameters

namespace QuickDesignCreation {

using QorSoftware::CITCParameters;
using QorSoftware::ColourData;
using QorSoftware::ImageAreaList;
using QorSoftware::Graphics::CColourMap32bit;

// (palette colour in the engine's order, label); label L is thread L - 1, 0 none.
using ColourPairs = std::vector<std::pair<uint32_t, uint32_t>>;

struct AutoColourRange {
    bool ok = false;
    uint32_t colourCount = 0;
    std::vector<float> msePerLevel;
    QorSoftware::Graphics::ColorRange colours;
};

// Smallest and largest picture side that digitizing works on.
inline constexpr double kQuickDesignMinimumSide = 500.0;
inline constexpr double kQuickDesignMaximumSide = 1500.0;

// False for a failed remapping, an empty palette, a design or picture size of 0, a
// failed area search or conversion.
bool ConvertImageToAreas(const CColourMap32bit& picture, const ImageOptions::CPictureOptions& options,
                         const QorSoftware::optional<ImageOptions::CBackgroundOptions>& background,
                         const ColourPairs& colourPairs, const std::vector<ColourData>& threadColours,
                         const CITCParameters& parameters, ImageAreaList& areas);

std::unique_ptr<CColourMap32bit> CreateRemappedPreviewImage(QorSoftware::CommonTypes::SizeI size,
                                                            const std::vector<ColourData>& threadColours,
                                                            const ImageAreaList& areas);

bool SetupImageAreasForExpressTypes(const CColourMap32bit& picture, const ImageOptions::CPictureOptions& options,
                                    const StitchParameters::CQuickDesignPreferences& preferences,
                                    const CITCParameters& parameters, std::vector<ColourData>& threadColours,
                                    ImageAreaList& areas);

AutoColourRange FillAutoColourRange(const CColourMap32bit& picture, QorSoftware::Graphics::CICRMedianQuant& quantizer);

std::unique_ptr<CColourMap32bit> CreateDisplayBitmap(const CColourMap32bit& picture, uint32_t threadColour,
                                                     const ImageAreaList& areas,
                                                     const std::vector<ColourData>& threadColours,
                                                     const CITCParameters& parameters);

// At most 1500 pixels on the longer side and, where possible, 500 on the shorter.
double ResizeImageForQuickDesign(CColourMap32bit& picture, bool smooth);

void SetStitchSizingParameters(const StitchParameters::StitchSizing& sizing, const CColourMap32bit& picture,
                               CITCParameters& parameters);

} // namespace QuickDesignCreation
