#pragma once
// Picture export of a drawing. Path nodes are not drawn before the node renderer
// lands, so the export is the background picture.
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
    optional<CommonTypes::SizeI> margin;
    optional<std::uint32_t> backgroundColour;
    bool encode = false;
    bool noAntialiasing = false;
};

struct ExportAsPNGResult {
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const Graphics::CColourMap32bit> image;
    // Maps a picture pixel position, in place, to drawing coordinates.
    std::function<void(float& x, float& y)> pixelToDesign;
    CommonTypes::SizeI size;
};

// The background picture; empty without one, or when encoding fails.
optional<ExportAsPNGResult> ExportAsPNG(const CNode& node, const Graphics::CColourMap32bit* background,
                                        const Maths::CMatrix3x3* backgroundTransform,
                                        const ExportAsPNGOptions& options);

} // namespace QorSoftware::Brushwise
