#include "Brushwise/Draw/Drawing/Export.h"

#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Brushwise {

optional<ExportAsPNGResult> ExportAsPNG(const CNode& node, const Graphics::CColourMap32bit* background,
                                        const Maths::CMatrix3x3* backgroundTransform,
                                        const ExportAsPNGOptions& options)
{
    (void)node; // path nodes are drawn once the node renderer lands
    if (!background || !backgroundTransform)
        return {};
    ExportAsPNGResult result;
    std::shared_ptr<const Graphics::CColourMap32bit> copy = background->Clone();
    result.size = copy->GetSize();
    if (options.encode) {
        Archivers::MemoryStreamRW png;
        if (!Graphics::SaveAsPng(*copy, png, {}))
            return {};
        result.bytes = std::move(png.Bytes());
        if (result.bytes.empty())
            return {};
    }
    result.image = std::move(copy);
    const Maths::CMatrix3x3 m = *backgroundTransform;
    result.pixelToDesign = [m](float& x, float& y) {
        const CommonTypes::PointF p = m.Transform({x, y});
        x = p.x;
        y = p.y;
    };
    return result;
}

} // namespace QorSoftware::Brushwise
