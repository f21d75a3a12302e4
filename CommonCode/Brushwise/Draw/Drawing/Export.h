#pragma once
// Picture export of a drawing, or of one node: rendered at a resolution, cropped tight
// or with an exact transparent margin, optionally laid into a background picture, and
// encoded as PNG or JPEG, with the map from picture pixels back to the drawing.
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/Node.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/Matrix3x3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::Brushwise {

struct ExportAsPNGOptions {
    optional<float> dpi; // 72 when absent
    // Absent, negative or (0, 0): cropped tight to what was drawn.
    optional<CommonTypes::SizeI> margin;
    optional<std::uint32_t> backgroundColour; // a picture word; alpha ignored
    bool encode = false;
    bool noAntialiasing = false;
};

struct ExportAsJPGOptions {
    optional<float> dpi;
    optional<CommonTypes::SizeI> margin;
    optional<std::uint32_t> backgroundColour;
    bool encode = false; // JPEG bytes are always made
    bool noAntialiasing = false;
    // 0: 60 %, 1: 80 %, 2: 100 %; absent or above: the encoder's default.
    optional<std::uint32_t> quality;
};

struct ExportAsPNGResult {
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const Graphics::CColourMap32bit> image;
    // Maps a picture pixel position, in place, to drawing coordinates.
    std::function<void(float& x, float& y)> pixelToDesign;
    CommonTypes::SizeI size;
};

struct ExportAsJPGResult {
    std::vector<std::uint8_t> bytes;
    std::function<void(float& x, float& y)> pixelToDesign;
    CommonTypes::SizeI size;
};

// The background matrix maps background pixels to drawing coordinates; it is needed
// with a background. Empty for nothing to draw without a background, a canvas beyond
// the picture limit, a resolution that is not finite and positive, margins not reached,
// or a failed encoding. Multiply copies are never drawn.
optional<ExportAsPNGResult> ExportAsPNG(const CNode& node, const Graphics::CColourMap32bit* background,
                                        const Maths::CMatrix3x3* backgroundTransform,
                                        const ExportAsPNGOptions& options);
optional<ExportAsJPGResult> ExportAsJPG(const CNode& node, const Graphics::CColourMap32bit* background,
                                        const Maths::CMatrix3x3* backgroundTransform,
                                        const ExportAsJPGOptions& options);

// The rectangle (either corner order, right and bottom exclusive) of the source composited
// over the destination at the position, both in straight alpha.
void MergeRectangleAreaToUnPremultipliedAlpha(const Graphics::CColourMap32bit& source,
                                              Graphics::CColourMap32bit& destination, const CommonTypes::RectI& rect,
                                              CommonTypes::PointI position);
// The source over the destination, straight alpha, in single precision.
std::uint32_t UnassociatedAlphaColourCombiner(std::uint32_t destination, std::uint32_t source);

} // namespace QorSoftware::Brushwise
