#pragma once
// Conversions between pictures (or raw pixel words) and the platform's images and
// bitmaps, including vector pictures rendered within a size limit.
#include "Graphics/ColourMap32bit.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"

#include <functional>
#include <memory>

namespace QorSoftware::Graphics {

using NSImage = QorPlatform::Graphics::Image;
using NSBitmapImageRep = QorPlatform::Graphics::BitmapImageRep;
using NSColor = QorPlatform::Graphics::Color;

// 0: ARGB source words (red and blue swapped on the way); any other value: ABGR words.
enum ERowFiller_AxGx_Fmt : uint32_t { eRowFiller_ARGB = 0, eRowFiller_ABGR = 1 };
// 1 retags new bitmaps as sRGB; any other value keeps calibrated RGB.
enum ENSImageColorspace : uint32_t { eNSImageColorspace_CalibratedRGB = 0, eNSImageColorspace_sRGB = 1 };
// 0 puts source row 0 at the top; any other value at the bottom.
enum ENSImageYFlipped : uint32_t { eNSImageNotFlipped = 0, eNSImageFlipped = 1 };

// Four bytes red, green, blue, alpha in memory order.
struct RGBA {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

using RowFiller = std::function<void(uint32_t* destinationRow, uint32_t row)>;

// Writes premultiplied ABGR rows converted from the source words.
RowFiller RowFiller_AxGx_To_BitmapImageRep(const uint32_t* source, uint32_t width, ERowFiller_AxGx_Fmt format,
                                           bool premultiplied);

bool NSImageFromARGB(NSImage& image, uint32_t width, uint32_t height, const uint32_t* argb, bool premultiplied,
                     ENSImageColorspace colorspace, ENSImageYFlipped flipped);
bool NSImageFromABGR(NSImage& image, uint32_t width, uint32_t height, const uint32_t* abgr, bool premultiplied,
                     ENSImageColorspace colorspace, ENSImageYFlipped flipped);
bool NSImageFromCM32(NSImage& image, const CColourMap32bit& picture, ENSImageColorspace colorspace,
                     ENSImageYFlipped flipped);

bool NSBitmapImageRepToCM32(const NSBitmapImageRep& rep, CColourMap32bit& picture);
// The picture's premultiplied flag decides the form of the result; it is not changed.
void CopyPixelsToCm32(const NSBitmapImageRep& rep, CColourMap32bit& picture);
// The copy itself, into width x height words: picture words (ABGR) or ARGB words.
void CopyBitmapPixels(const NSBitmapImageRep& rep, uint32_t* out, bool premultipliedResult, bool argbResult);
// 8-bit RGB layouts that are copied rather than drawn.
bool IsDirectlyCopyable(const NSBitmapImageRep& rep);
// Renders the image (vector pages at 600 pixels per inch) scaled into the limits.
// A bitmap that needs no scaling is copied as drawing would give it.
bool NSImageToCM32LimitSize(const NSImage& image, CColourMap32bit& picture, int32_t minimumDimension,
                            int32_t maximumDimension);
// Always by drawing: the check of the copy.
bool NSImageToCM32LimitSizePlain(const NSImage& image, CColourMap32bit& picture, int32_t minimumDimension,
                                 int32_t maximumDimension);
std::shared_ptr<NSImage> AutoCropTransparencyInNSImage(const std::shared_ptr<NSImage>& image);
RGBA NSColorToRGBAViaBitmap(const NSColor& colour, RGBA fallback);

} // namespace QorSoftware::Graphics
