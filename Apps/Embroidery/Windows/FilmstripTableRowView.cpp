/*
 * Draws a filmstrip row and, for a group's own row, a frame on top. The two setters store flags
 * and request a redraw; DrawRect reads them later, and the sub-item flag wins when both are set.
 */
#include "Apps/Embroidery/Windows/FilmstripTableRowView.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;

void FilmstripTableRowView::setIsGroupItem(bool on)
{
    m_groupItem = on;
    SetNeedsDisplay();
}

void FilmstripTableRowView::setIsGroupSubItem(bool on)
{
    m_groupSubItem = on;
    SetNeedsDisplay();
}

void FilmstripTableRowView::DrawRect(const Foundation::Rect& dirty, Graphics::GraphicsContext& ctx)
{
    TableRowView::DrawRect(dirty, ctx);
    // The sub-item test comes first: a row inside a group is never framed.
    if (m_groupSubItem || !m_groupItem)
        return;
    const Foundation::Rect b = Bounds();
    // The stroke is centred on its path, so a 2-point line inset by 1 stays within the bounds: a
    // 200 by 60 row strokes a 198 by 58 rectangle.
    const double inset = kFilmstripGroupFrameInset;
    ctx.SaveState();
    auto frame = Graphics::BezierPath::WithRect(b.origin.x + inset, b.origin.y + inset, b.size.width - 2 * inset,
                                                b.size.height - 2 * inset);
    frame.SetLineWidth(kFilmstripGroupFrameWidth);
    ctx.Stroke(frame, kFilmstripGroupFrameColour);
    ctx.RestoreState();
}

} // namespace QorSoftware::Studio
