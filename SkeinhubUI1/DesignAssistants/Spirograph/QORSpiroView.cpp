/*
 * Paints the preview in layers: white, the texture, the faded whole design in ghost mode, the main
 * picture and finally the frame. All pictures come from the assistant at drawing time, so a change
 * shows only at the next redraw. If the assistant is gone or was never set, the background and
 * frame are still drawn.
 */
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroView.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroAssistant.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using AppKit::Rect;

namespace {
Graphics::RectF ToRectF(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
} // namespace

Rect QORSpiroView::fitRect(Rect a, Rect b)
{
    // Written as a negated test so that a size that is not a number is caught along with zero,
    // before the divisions below.
    if (!(a.size.width > 0 && a.size.height > 0))
        return Rect{{0, 0}, {0, 0}};
    // The smaller ratio keeps the whole picture visible: 200 by 100 in 400 by 400 gives 2, so 400
    // by 200 placed at (0, 100).
    const double s = std::min(b.size.height / a.size.height, b.size.width / a.size.width);
    const double w = std::ceil(s * a.size.width), h = std::ceil(s * a.size.height);
    return Foundation::MakeRect((b.size.width - w) / 2, (b.size.height - h) / 2, w, h);
}

void QORSpiroView::drawImage(Graphics::GraphicsContext& ctx, const Graphics::Image* image, Rect r, bool ghosted) const
{
    if (!image)
        return;
    const auto size = image->Size();
    Rect f = fitRect(Foundation::MakeRect(0, 0, size.width, size.height), r);
    // fitRect ignores where r lies, so its origin is added here.
    f.origin.x += r.origin.x;
    f.origin.y += r.origin.y;
    ctx.DrawImage(*image, ToRectF(f), Graphics::CompositingOperation::SourceOver, ghosted ? kGhostFraction : 1.0);
}

void QORSpiroView::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    const Rect b = Bounds();
    // Fetched at the first draw and kept; while it is null, each draw tries again and the white
    // stays.
    if (!m_textureImage)
        m_textureImage = Foundation::Make<QORConfigureSettingsBase>()->TextureImageSrgb();
    ctx.FillRect(ToRectF(b), Graphics::Color{1, 1, 1, 1}, Graphics::CompositingOperation::Copy);
    if (m_textureImage) {
        // Makes ctx the current context for the tiling helper, which is not passed one.
        const Graphics::CurrentContextScope current(ctx.shared_from_this());
        QorHelpers::DrawTiledInRect(*m_textureImage, ToRectF(b), 0);
    }
    if (auto assistant = m_spiroAssistant.lock()) {
        Rect r = Foundation::MakeRect(b.origin.x + kInset, b.origin.y + kInset, b.size.width - 2 * kInset,
                                      b.size.height - 2 * kInset);
        const bool ghost = assistant->isGhostMode();
        if (ghost) {
            drawImage(ctx, assistant->getGhostImage().get(), r, true);
            // With a 400-point area and a scale of 0.5, the figure gets 200 points, moved in by
            // 100 on each side.
            if (const float s = assistant->getGhostScale(); s != 1.0f) {
                const double w = r.size.width * s, h = r.size.height * s;
                r = Foundation::MakeRect(r.origin.x + (r.size.width - w) / 2, r.origin.y + (r.size.height - h) / 2, w, h);
            }
        }
        drawImage(ctx, assistant->getImage().get(), r, ghost);
    }
    // The frame in the system grey.
    const Graphics::Color grey{0.5, 0.5, 0.5, 1};
    const auto op = Graphics::CompositingOperation::SourceOver;
    ctx.FillRect(ToRectF(Foundation::MakeRect(b.origin.x, b.origin.y, b.size.width, 1)), grey, op);
    ctx.FillRect(ToRectF(Foundation::MakeRect(b.origin.x, b.origin.y + b.size.height - 1, b.size.width, 1)), grey, op);
    ctx.FillRect(ToRectF(Foundation::MakeRect(b.origin.x, b.origin.y, 1, b.size.height)), grey, op);
    ctx.FillRect(ToRectF(Foundation::MakeRect(b.origin.x + b.size.width - 1, b.origin.y, 1, b.size.height)), grey, op);
}
