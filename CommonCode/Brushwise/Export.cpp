/*
 * Exports a drawing as a picture by cloning the background picture, encoding the clone as PNG on
 * request, and returning it with a function from picture pixels to drawing coordinates.
 */
#include "Brushwise/Export.h"

#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"

namespace QorSoftware::Brushwise {

CommonTypes::RectF GetBBoxRecurse(const CNode& node, bool includeLineWidths, const Maths::CMatrix3x3& transform)
{
    // Path nodes, the only ones with a box, come with the vector node readers.
    (void)node;
    (void)includeLineWidths;
    (void)transform;
    return {};
}

optional<ExportAsPNGResult> ExportAsPNG(const CNode& node, const Graphics::CColourMap32bit* background,
                                        const Maths::CMatrix3x3* backgroundTransform,
                                        const ExportAsPNGOptions& options)
{
    const CommonTypes::RectF box = GetBBoxRecurse(node, true, Maths::CMatrix3x3::Identity());
    if (box.width >= 1.0f && box.height >= 1.0f)
        return {}; // drawing of path nodes: not before the node renderer lands
    if (!background || !backgroundTransform)
        return {};
    ExportAsPNGResult result;
    // The result shares ownership of its own clone, so it does not depend on how long the caller's
    // background lives. Size and encoding are read from it before the pointer is moved into the
    // result.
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
    // The matrix is captured by value because the function can outlive the caller's pointer. Both
    // coordinates go into the transform before either is overwritten.
    result.pixelToDesign = [m](float& x, float& y) {
        const CommonTypes::PointF p = m.Transform({x, y});
        x = p.x;
        y = p.y;
    };
    return result;
}

} // namespace QorSoftware::Brushwise
