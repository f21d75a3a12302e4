#pragma once
// What a design picture shows and how, and the mapping between design units and
// bitmap pixels. Pixel buffers are width x height words 0xAABBGGRR (bytes R, G, B, A),
// rows from the top, premultiplied; 0 is transparent.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Graphics/ColourMap32bit.h"
#include "Qh4/Drawing/CutOutFill.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {

class IEmbSubDesign;
class CEmbStitch;

struct BitmapFromDesignTransform {
    struct Transform {
        float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    };
    Transform designToBitmap;
    Transform bitmapToDesign;

    void TransformPoint(float& x, float& y, bool inverse) const
    {
        const Transform& t = inverse ? bitmapToDesign : designToBitmap;
        x = x * t.scaleX + t.offsetX;
        y = y * t.scaleY + t.offsetY;
    }
    // The forward mapping and its exact inverse.
    static BitmapFromDesignTransform FromScaleAndOffset(float scale, float offsetX, float offsetY)
    {
        BitmapFromDesignTransform t;
        t.designToBitmap = {scale, scale, offsetX, offsetY};
        t.bitmapToDesign = {1 / scale, 1 / scale, -offsetX / scale, -offsetY / scale};
        return t;
    }
};

} // namespace QorSoftware::Qh4

namespace QorSoftware::Qh4::Drawing {

enum EmbStitchDrawingFlags : uint32_t {
    NoFlags = 0,
    DashedDivivirors = 1,
    HideCutworkMoves = 2,
};

enum class EEmbStitchDrawOpCont : int32_t { Continue = 0, Stop = 1 };

enum class BeadDrawing : uint8_t { Automatic = 0, StitchesOnly = 1, BeadsOnly = 2, BeadsAndStitches = 3 };

class IDD3DRenderer;

// What the per-stitch callback sees and may draw with.
struct EmbStitchDrawOpData {
    const CEmbStitch* stitch = nullptr;
    IDD3DRenderer* pmaRenderer = nullptr;
    std::function<void(float x, float y, float width, float height, uint32_t argb)> fillRect;
    std::function<void(int32_t x, int32_t y, uint32_t argb)> setPixel;
    std::function<void(float& x, float& y)> toBitmap;
    float pixelsPerUnit = 1.0f;
    int32_t stitchIndex = 0;
};

using EmbStitchDrawOpCallback = std::function<EEmbStitchDrawOpCont(EmbStitchDrawOpData&)>;
using StitchFilter = std::function<bool(int stitchIndex, int colourIndex)>;

struct ThumbnailWithLocation {
    Graphics::CColourMap32bit picture;
    CommonTypes::RectI location;
};

struct EmbStitchDrawingParams {
    struct ThumbnailRendering {
        std::function<bool(const IEmbSubDesign&)> usesPicture;
        std::function<optional<CommonTypes::RectI>(const IEmbSubDesign&)> pictureBounds;
        std::function<std::shared_ptr<ThumbnailWithLocation>(const IEmbSubDesign&)> makePicture;
    };

    static EmbStitchDrawingParams Make3D(CutOutFill fill, float ambient, EmbStitchDrawingFlags flags,
                                         EmbStitchDrawOpCallback callback);
    static EmbStitchDrawingParams Make2D(float lineWidth, EmbStitchDrawingFlags flags,
                                         EmbStitchDrawOpCallback callback);

    // The design rectangle to show: pictures' bounds or bounds with drawables.
    CommonTypes::RectI CalculateBoundsRect3D(const IEmbSubDesign& design) const;
    CommonTypes::RectI CalculateBoundsRect3D(const std::vector<std::shared_ptr<IEmbSubDesign>>& designs) const;

    bool is3D = true;
    float ambientLight = -1;
    float lineWidth = 1;
    EmbStitchDrawOpCallback drawOpCallback;
    EmbStitchDrawingFlags flags = NoFlags;
    optional<ThumbnailRendering> thumbnailRendering;
    StitchFilter stitchFilter;
    // The filter answers from its arguments alone and may be called from several threads
    // at once, so a filtered 3D picture may still be drawn in bands.
    bool stitchFilterIsPure = false;
    BeadDrawing beadDrawing = BeadDrawing::Automatic;
    int effectAngle = 0;
    optional<CommonTypes::RectI> boundsOverride;
    optional<CommonTypes::RectI> clipRect;
    // Only the picture's pixels in columns left ... right - 1 and rows top ... bottom - 1
    // are drawn, each as in the whole picture; the others may keep the background.
    // For a caller that shows a part of the picture.
    optional<CommonTypes::RectI> pixelWindow;
    CutOutFill cutOutFill;
    int renderMode = 0;
    // Threads a 3D picture may be drawn on: 0 as many as the machine has, 1 only the
    // calling one. The picture is the same either way.
    int32_t maxThreads = 0;
    // For a shaded picture shown reduced by this many pixels a side (a thumbnail drawn
    // larger): the level of detail of CDrawEmbDesign3D::m_levelOfDetailPixels, which
    // differs from the full drawing within a bound the tests state. 0 draws every section.
    float levelOfDetailPixels = 0;
};

} // namespace QorSoftware::Qh4::Drawing
