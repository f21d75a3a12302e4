#pragma once
// Sub-designs drawn into a view's graphics context: flat, a line per stitch in its
// thread's colour with dashed jumps, or realistic, the stitch renderer's thread picture
// over the design's area; and pictures of designs and of satin thread swatches for
// thumbnails, lists and tool tips. Coordinates are design units (0.1 mm), mapped to the
// view by the context's transform.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/OneOrManyDesigns.h"
#include "Fundamentals/Optional.h"
#include "Platform/Foundation/Geometry.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"

#include <cstdint>
#include <memory>

namespace QorSoftware {
class IDesign;
struct ColourData;
namespace Qh4 {
class CEmbThread;
class IEmbSubDesign;
} // namespace Qh4
} // namespace QorSoftware

// The scale of a design picture in pixels per design unit and, when given, the largest
// side it may have in pixels.
struct Make3DBitmapScaleAndMaxDim {
    float scale = 1;
    QorSoftware::optional<int32_t> maxDimension;
    // The maximum side of thumbnails.
    static int32_t defaultMax() { return 2000; }
};

class EmbroideryDrawing {
public:
    using GraphicsContext = QorPlatform::Graphics::GraphicsContext;
    using Params = QorSoftware::Qh4::Drawing::EmbStitchDrawingParams;
    using Rect = QorPlatform::Foundation::Rect;

    // Realistic pictures hold about this many pixels for a design of normal size.
    static constexpr uint64_t kRealisticPixelBudget = 4194304; // 2048 x 2048
    // Segments longer than this (design units) of a cut-work needle's thread are moves.
    static constexpr float kCutworkMoveLength = 60;
    // A path is stroked once it holds this many elements or more.
    static constexpr uint32_t kFlushElements = 201;

    // Flat or realistic by the parameters' 3D flag; the clip rectangle is in design units.
    static void DrawEmbSubDesignDirect(GraphicsContext& context, const QorSoftware::Qh4::IEmbSubDesign* design,
                                       Rect clip, Params params, float opacity);
    static void DrawEmbSubDesignDirect2d(GraphicsContext& context, const QorSoftware::Qh4::IEmbSubDesign* design,
                                         Rect clip, const Params* params, float opacity);
    static void DrawEmbSubDesignDirect3d(GraphicsContext& context, const QorSoftware::Qh4::IEmbSubDesign* design,
                                         Rect clip, Params params, float opacity);
    // Only the stitches location ... location + length - 1.
    static void DrawEmbSubDesignDirect3d(GraphicsContext& context, const QorSoftware::Qh4::IEmbSubDesign* design,
                                         Rect clip, Params params, float opacity, QorPlatform::Foundation::Range range);

    // The realistic picture of the design at `zoom` pixels a design unit (lowered to stay
    // within the picture limit), placed by its bitmap-to-design mapping, at `opacity`.
    // Only the parameters' clip rectangle and filter are rendered; nothing when the
    // picture cannot be made.
    static void DrawRealisticPicture(GraphicsContext& context, const QorSoftware::Qh4::IEmbSubDesign& design,
                                     const Params& params, float zoom, float opacity);

    // The designs rendered realistically; a 1 x 1 empty image when nothing renders.
    static std::shared_ptr<QorPlatform::Graphics::Image>
    Make3DBitmapFromEmbDesignWithScale(Make3DBitmapScaleAndMaxDim scale, const QorSoftware::Qh4::COneOrManyDesigns* designs,
                                       const Params* params, QorSoftware::Qh4::BitmapFromDesignTransform* transformOut);
    static std::shared_ptr<QorPlatform::Graphics::Image> Make3DBitmapFromIDesign(const QorSoftware::IDesign* design,
                                                                                  float scale);

    // A satin swatch of the thread; null when no picture can be made.
    static std::shared_ptr<QorPlatform::Graphics::Image>
    MakeSatinThreadBitmapWithWidth(int64_t width, uint32_t height, const QorSoftware::Qh4::CEmbThread* thread,
                                   float widthPadding, float heightPadding);
    static std::shared_ptr<QorPlatform::Graphics::Image>
    MakeSatinThreadBitmapWithWidth(uint32_t width, uint32_t height, const QorSoftware::ColourData* colourData,
                                   float widthPadding, float heightPadding);

    // The pixels per design unit of a realistic drawing of a design with these bounds.
    static float RealisticScale(const QorSoftware::CommonTypes::RectI& bounds);
    // The scale lowered, with a log line, so that a picture of the bounds (plus the
    // renderer's margin) stays within the platform's picture limit.
    static float ScaleWithinPictureLimit(const QorSoftware::CommonTypes::RectI& bounds, float scale);
};

// An image of the representation's pixel size holding it; null for none.
std::shared_ptr<QorPlatform::Graphics::Image>
convertToNSImage(std::shared_ptr<QorPlatform::Graphics::BitmapImageRep> image);

// Exchanges bytes 0 and 2 of each 4-byte pixel in place.
void ConvertBuffer_AARRGGBB_AABBGGRR(uint8_t* buffer, int32_t width, int32_t height);
