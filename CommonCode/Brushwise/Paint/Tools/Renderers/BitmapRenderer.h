#pragma once
// The paint engine's raster jobs that a platform renderer does: one thick straight line
// as a coverage mask, and bitmaps scaled or turned by an inverse nearest-neighbour map.
#include "Maths/AffineTransform.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::Painter {

enum class ELineEnd : std::uint8_t { Flat = 0, Round = 1, Square = 2 };
// 0 smooths the edges; any other value draws them hard.
enum class ELineAntiAliasing : std::uint8_t { AntiAlias = 0, NoAntiAlias = 1 };

// The mask's place and size in the caller's pixels and its bytes, row by row from the top:
// 255 where the line covers a pixel, 0 where it does not touch it. All zero and no mask
// when nothing could be drawn.
struct DrawLineResult {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> mask;
};

class IBitmapRenderer {
public:
    virtual ~IBitmapRenderer() = default;
    // Coordinates and width in whole pixels; the box is the ends widened by the whole
    // width on each side. The empty result for a negative width, or a box beyond
    // kMaxRendererPixels.
    virtual DrawLineResult DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                    std::int32_t lineWidth, ELineEnd end, ELineAntiAliasing antiAliasing) = 0;
    // ResizeRotate with the factors and angle 0; with factors 1 and 1 and the angle.
    virtual std::unique_ptr<Graphics::CColourMap32bit> Resize(const Graphics::CColourMap32bit& picture, float factorX,
                                                             float factorY) = 0;
    virtual std::unique_ptr<Graphics::CColourMap32bit> Rotate(const Graphics::CColourMap32bit& picture,
                                                             float degrees) = 0;
};

// The largest mask or bitmap a renderer makes; larger or non-finite requests give the
// empty result (no mask, a 0 x 0 picture).
inline constexpr std::uint64_t kMaxRendererPixels = std::uint64_t(1) << 28;

// p -> R(angle) (sx (p.x - w/2), sy (p.y - h/2)), angle in degrees, clockwise with y down.
Maths::AffineTransform GetTransformForScaleAndRotate(std::int32_t width, std::int32_t height, float factorX,
                                                     float factorY, float degrees);
// The picture mapped through that transform, moved so its box starts at (0, 0): every
// target pixel takes the source pixel its centre maps back to (halves away from zero),
// or stays 0 outside the source.
std::unique_ptr<Graphics::CColourMap32bit> ResizeRotate(const Graphics::CColourMap32bit& picture, float factorX,
                                                        float factorY, float degrees);
// The same, every target pixel mapped back on its own: the reference for ResizeRotate.
std::unique_ptr<Graphics::CColourMap32bit> ResizeRotatePlain(const Graphics::CColourMap32bit& picture, float factorX,
                                                             float factorY, float degrees);

std::shared_ptr<IBitmapRenderer> MakeBitmapRendererCocoa();
std::shared_ptr<IBitmapRenderer> MakeBitmapRendererForOS();

} // namespace QorSoftware::Painter
