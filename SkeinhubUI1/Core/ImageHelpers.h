#pragma once
// The suite's small picture operations: plain colour swatches, fabric texture swatches
// in a colour, thread swatches, tiled drawing with rotation, inversion, masks and
// proportional scaling.
#include "Fundamentals/Optional.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware {
struct ColourData;
namespace Qh4 {
class CEmbThread;
}
} // namespace QorSoftware

// Kept as the entry the programs call once at start; it has nothing to do.
__attribute__((visibility("default"))) void InitNSImageQorHelpers();

namespace QorHelpers {

using QorPlatform::Graphics::Color;
using QorPlatform::Graphics::ColorSpaceName;
using QorPlatform::Graphics::Image;

// The fallback when a texture cannot be read, pixels a side.
inline constexpr uint32_t kPlainSwatchSize = 128;
inline constexpr float kColourDataSwatchWidth = 120;
inline constexpr float kColourDataSwatchHeight = 25;

// A picture of the size in whole points (1 to 16384 a side) drawn into a fresh RGBA
// bitmap by `draw` with that width and height; a blank 1 x 1 picture for any other size.
std::shared_ptr<Image> ImageDrawnInBitmap(
    QorPlatform::Graphics::SizeF size,
    const std::function<void(QorPlatform::Graphics::GraphicsContext&, double width, double height)>& draw);

// An RGB bitmap without alpha (8 bits a sample, 32 bits a pixel, 4 x width bytes a
// row), filled with the colour when one is given; null when no bitmap can be made.
std::shared_ptr<Image> ImageWithWidth(uint32_t width, uint32_t height, QorSoftware::optional<Color> colour,
                                      QorSoftware::optional<ColorSpaceName> colourSpace);

// A 16 x 16 padlock, its shackle closed or open, for proportional sizing buttons.
std::shared_ptr<Image> MakePadlockImage(bool locked);
// The localized "None" that heads the texture list.
const std::string& QorTextureNone();
// "None", then the library's texture names; empty without the library's folder.
std::vector<std::string> AvailableQorTextures();
// The texture tinted with the colour, or a plain 128 x 128 swatch: for "None", and
// with a log line when the texture cannot be read.
std::shared_ptr<Image> ImageWithColoredQorTexture(const std::string& textureName, QorSoftware::optional<Color> colour,
                                                  QorSoftware::optional<ColorSpaceName> colourSpace = QorSoftware::nullopt);
// The same for a texture file (PGM, or PPM read as grey, at most 4096 pixels a side).
std::shared_ptr<Image> ImageWithColoredTextureFile(const std::string& path, QorSoftware::optional<Color> colour,
                                                   QorSoftware::optional<ColorSpaceName> colourSpace = QorSoftware::nullopt);

// A satin swatch of the thread (120 x 25 for the first form).
std::shared_ptr<Image> ImageWithColorData(const QorSoftware::ColourData* colourData);
std::shared_ptr<Image> ImageWithColorData(const QorSoftware::ColourData* colourData, QorPlatform::Graphics::SizeF size);
std::shared_ptr<Image> ImageFromEmbThread(const QorSoftware::Qh4::CEmbThread* thread, QorPlatform::Graphics::SizeF size);

// Every byte of the picture's bitmap complemented (alpha too); null without a bitmap.
std::shared_ptr<Image> InvertImage(const Image* image);
// The picture where the mask is dark (a white mask sample hides, a black one shows),
// the mask inverted first when asked; the picture itself without a mask.
std::shared_ptr<const Image> ImageFromImage(std::shared_ptr<const Image> image, const Image* mask, bool invertMask);

// Fills the rectangle of the current context with the picture as a pattern turned by
// the angle (degrees, clockwise), centred on the rectangle's middle in the context's
// base space; a tile size (zero: the picture's) scales it and then the offset moves it.
void DrawTiledInRect(const Image& image, QorPlatform::Graphics::RectF rect, float rotationAngle);
void DrawTiledInRect(const Image& image, QorPlatform::Graphics::RectF rect, float rotationAngle,
                     QorPlatform::Graphics::SizeF renderingSize, QorPlatform::Graphics::PointD offset, float fraction);

// The picture drawn a pixel a point into premultiplied ARGB32 pixels, as a device tile
// takes them; empty (sides 0) when it cannot be drawn.
std::vector<uint32_t> TilePixelsOfImage(const Image& image, int32_t& width, int32_t& height);

// A picture of the size with the image drawn in it, aspect kept and centred; null for
// an image without size or representation.
std::shared_ptr<Image> ImageProportionallyScaledToSize(const Image& image, QorPlatform::Graphics::SizeF size);

// The tint rule run over grey levels: the bitmap's pixels (RGB, 8 bits, the colour in
// every pixel) become the levels recoloured with the colour.
void TintWithLevels(QorPlatform::Graphics::BitmapImageRep& rep, const std::vector<uint8_t>& levels, uint32_t colourBGR);

} // namespace QorHelpers
