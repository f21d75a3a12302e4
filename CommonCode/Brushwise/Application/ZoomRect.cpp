/*
 * Works out view rectangles and tests for content, using the bounding boxes of the document's node
 * tree and its bitmap. The canvas rectangle is centred on the origin, so 800 x 600 gives (-400,
 * -300, 800, 600); the other kind tries the selection first and then falls back to the whole
 * drawing.
 */
#include "Brushwise/Application/ZoomRect.h"

#include "Brushwise/Draw/BoundingBoxes.h"
#include "Graphics/ColourMap32bit.h"

namespace QorSoftware::Brushwise {

optional<CommonTypes::RectF> GetZoomRect(IDocument& document, EZoomType type)
{
    if (type == EZoomType::Canvas) {
        const CommonTypes::SizeI size = document.Properties().GetDocumentSize();
        const auto w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        return CommonTypes::RectF{-0.5f * w, -0.5f * h, w, h};
    }
    if (type != EZoomType::SelectionOrDrawing)
        return nullopt;
    const CNode* root = document.RootNode().GetAsNode();
    if (!root)
        return nullopt;
    // Selected paths without curves give the empty box, which is no place to zoom to.
    if (const optional<RectF> selected = GetBBoxRecurseOfSelecteds(*root, true);
        selected && selected->width >= 0 && selected->height >= 0)
        return *selected;
    const RectF all = GetBBoxRecurse(*root, true, CMatrix3x3{});
    // Stricter than the test for the selection: a box of height 0 can be zoomed to when it is the
    // selection's, but as the whole drawing's it gives none.
    if (all.width > 0.01f && all.height > 0.01f)
        return all;
    return nullopt;
}

bool HasGraphics(IDocument& document)
{
    const CNode* root = document.RootNode().GetAsNode();
    if (!root)
        return false;
    const RectF all = GetBBoxRecurse(*root, true, CMatrix3x3{});
    return all.width >= 1.0f && all.height >= 1.0f;
}

bool HasPaintContent(IDocument& document)
{
    const IBitmap::Picture picture = document.Bitmap().GetBitmap();
    return picture.image && !picture.image->IsFullyTransparent();
}

} // namespace QorSoftware::Brushwise
