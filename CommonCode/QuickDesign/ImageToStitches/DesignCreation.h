#pragma once
// The two results of automatic digitizing: the object list of the areas and a stitch
// sub-design sized to the requested box, which carries the object list as VOD bytes.
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "QuickDesign/ImageToStitches/ImageToStitches.h"
#include "QuickDesign/ImageToStitches/PictureToAreas.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace StitchParameters {

struct TiesAndTrims {
    bool ties = true;
    int32_t trimThreshold = 10;
};

} // namespace StitchParameters

namespace QuickDesignCreation {

using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;
using QorSoftware::Qh4::IEmbSubDesign;
using ShapeListObjects::CShapeList;

enum ECreateWarnings : uint32_t { TraceFailed = 0 };

struct CreateResult {
    bool ok = false;
    std::bitset<32> warnings;
};

// Picture coordinates to design coordinates: picture × scale + offset.
struct Transform {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    std::function<PointI(PointI)> MakeTransformI() const;
    std::function<PointF(PointF)> MakeTransformF() const;
};

// The whole chain from the picture; the preferences are not consulted.
CreateResult MakeQuickDesign(const CColourMap32bit& picture, const ImageOptions::CPictureOptions& options,
                             const ImageOptions::CBackgroundOptions& background, const ColourPairs& colourPairs,
                             const std::vector<ColourData>& threads, CITCParameters& parameters,
                             const StitchParameters::TiesAndTrims& tiesAndTrims,
                             const StitchParameters::CQuickDesignPreferences* preferences, Transform& transform,
                             CShapeList* list, CColourMap32bit* preview, IEmbSubDesign* design);
CreateResult MakeShapeListAndDesign(const CColourMap32bit& picture, const std::vector<ColourData>& threads,
                                    CITCParameters& parameters, const StitchParameters::TiesAndTrims& tiesAndTrims,
                                    const StitchParameters::CQuickDesignPreferences* preferences,
                                    const ImageAreaList& areas, Transform& transform, CShapeList* list,
                                    IEmbSubDesign* design);
CreateResult CreateQuickEmbroidery(const CColourMap32bit& picture, const std::vector<ColourData>& threads,
                                   CITCParameters& parameters, const StitchParameters::TiesAndTrims& tiesAndTrims,
                                   const ImageAreaList& areas, Transform& transform, CShapeList* list,
                                   IEmbSubDesign* design);
CreateResult CreateQuickTraceAppliqueBorder(const CColourMap32bit& picture, CITCParameters& parameters,
                                            const StitchParameters::TiesAndTrims& tiesAndTrims,
                                            const StitchParameters::CQuickDesignPreferences* preferences,
                                            const ImageAreaList& areas, const std::vector<ColourData>& threads,
                                            Transform& transform, CShapeList* list, IEmbSubDesign* design);
bool AnalysingImageAreas(QorSoftware::CImageToStitches& run, const ImageAreaList& areas,
                         const std::vector<ColourData>& threads, CITCParameters& parameters,
                         const StitchParameters::CQuickDesignPreferences* preferences);

// The largest design inside the target found in at most kSizingAttempts tries; none
// for an empty list, a target of 2 or less on a side, or an attempt without size.
std::unique_ptr<IEmbSubDesign> CreateSizedOutputDesign(const CShapeList& list, double mmPerPixel,
                                                       const QorSoftware::optional<SizeI>& target,
                                                       const StitchParameters::TiesAndTrims& tiesAndTrims,
                                                       Transform& transform);
std::unique_ptr<IEmbSubDesign> ConvertCanToDesign(const CShapeList& list, SizeI& size, double mmPerPixel,
                                                  double factor, const StitchParameters::TiesAndTrims& tiesAndTrims,
                                                  Transform& transform);
std::vector<uint8_t> CreateVodBytesFromShapeList(const CShapeList& list);
void EmbedVodBytesInDesign(IEmbSubDesign& design, const std::vector<uint8_t>& vod, float offsetX, float offsetY,
                           float scaleWidth, float scaleHeight);
SizeI CalculateOutputSizeToFit(SizeI size, int32_t sizeMm, bool byWidth);
RectI RectFromImageAreas(const ImageAreaList& areas);

inline constexpr int kSizingAttempts = 10;
// A fitting design closer than this to the target on its nearer side is taken at once.
inline constexpr int32_t kSizingCloseEnough = 3;
// The factor aims this far inside the target.
inline constexpr int32_t kSizingMargin = 2;

} // namespace QuickDesignCreation
