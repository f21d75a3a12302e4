#include "Brushwise/Draw/Drawing/Export.h"

#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Brushwise {

CommonTypes::RectF GetBBoxRecurse(const CNode& node, bool includeLineWidths, const Maths::CMatrix3x3& transform)
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (const CNode& n : NodeRangeC(node)) {
        const auto* path = n.IsPathNode() ? dynamic_cast<const CPathBase*>(&n) : nullptr;
        if (!path)
            continue;
        const Maths::CMatrix3x3 m = path->GetCTM() * transform;
        const float w = path->line.width;
        const float grow = includeLineWidths && path->line.enabled && std::isfinite(w) && w > 0 ? w / 2 : 0.0f;
        for (std::size_t c = 0; c < path->GetCurveCount(); ++c)
            for (const CurveSection& section : path->BreakupCurveAtIndex(c))
                for (const CommonTypes::PointF& point : section.first) {
                    const CommonTypes::PointF p = m.Transform(point);
                    if (!std::isfinite(p.x) || !std::isfinite(p.y))
                        continue;
                    if (!any) {
                        minX = maxX = p.x;
                        minY = maxY = p.y;
                        any = true;
                    }
                    minX = std::min(minX, p.x - grow);
                    minY = std::min(minY, p.y - grow);
                    maxX = std::max(maxX, p.x + grow);
                    maxY = std::max(maxY, p.y + grow);
                }
    }
    if (!any)
        return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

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
