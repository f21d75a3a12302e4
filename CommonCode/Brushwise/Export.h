#pragma once
// Boxes and picture export of a drawing. Until the path nodes are parsed a tree holds
// only carried children, whose box is empty, so the export is the background picture.
#include "Brushwise/Node.h"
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

// The box of the path nodes of the subtree under the transform; empty (0 x 0) when
// the subtree has none.
CommonTypes::RectF GetBBoxRecurse(const CNode& node, bool includeLineWidths, const Maths::CMatrix3x3& transform);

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

// Empty without a background picture when the drawing's box is empty, or when encoding fails.
optional<ExportAsPNGResult> ExportAsPNG(const CNode& node, const Graphics::CColourMap32bit* background,
                                        const Maths::CMatrix3x3* backgroundTransform,
                                        const ExportAsPNGOptions& options);

} // namespace QorSoftware::Brushwise
