/*
 * Draws colour swatch images without the platform's own treatment and hands disabled cells,
 * selected segments and buttons that are on back to the platform's cell classes. Segments and
 * buttons go through QORDrawImageInOwnColours, which centres the image at its own size; the pop-up
 * cell takes position and size from ImageRectForBounds instead. Both ways snap the origin alone,
 * leave the size as it is, and end in DrawInto.
 */
#include "SkeinhubUI1/Pickers/Other/QORColorCells.h"

#include "Platform/AppKit/PopUpButton.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <cmath>

using namespace QorPlatform;
using Foundation::Rect;

namespace {
// Closer than this to a whole point a coordinate is kept as it is.
constexpr double kSnapTolerance = 0.01;

void DrawInto(Graphics::GraphicsContext& ctx, const Graphics::Image& image, Rect r)
{
    ctx.DrawImage(image, Graphics::RectF{r.origin.x, r.origin.y, r.size.width, r.size.height},
                  Graphics::CompositingOperation::SourceOver, 1.0);
}

Rect Snapped(Rect r)
{
    r.origin.x = QORSnappedCoordinate(r.origin.x);
    r.origin.y = QORSnappedCoordinate(r.origin.y);
    return r;
}
} // namespace

double QORSnappedCoordinate(double c)
{
    const double r = std::round(c);
    // 12.004 stays as it is, 12.5 becomes 13 and -12.5 becomes -13. A NaN fails the comparison and
    // comes back unchanged.
    return std::abs(r - c) > kSnapTolerance ? r : c;
}

Rect QORImageRectInFrame(const Graphics::Image& image, Rect frame)
{
    const double w = image.Size().width, h = image.Size().height;
    // A 16 by 16 image in a 27 by 20 frame at the origin gets x = 5.5, snapped to 6, and y = 2. An
    // image larger than the frame gets a negative offset and overhangs it; it is neither shrunk
    // nor clipped here.
    return Snapped(Foundation::MakeRect(frame.origin.x + (frame.size.width - w) / 2,
                                        frame.origin.y + (frame.size.height - h) / 2, w, h));
}

void QORDrawImageInOwnColours(Graphics::GraphicsContext& ctx, const Graphics::Image& image, Rect frame)
{
    DrawInto(ctx, image, QORImageRectInFrame(image, frame));
}

std::shared_ptr<AppKit::Cell> QORColorSegmentedCell::Copy() const
{
    // The copy has to be of this class, or it would lose the drawing below.
    auto c = Foundation::Make<QORColorSegmentedCell>();
    CopySettingsTo(*c);
    return c;
}

void QORColorSegmentedCell::DrawSegment(Graphics::GraphicsContext& ctx, const AppKit::SegmentedControl& control,
                                        std::size_t segment, Rect frame, const AppKit::Theme::State& s) const
{
    // Selection is asked of the control for each segment, since one cell draws them all.
    if (s.disabled || control.DrawsSelectedForSegment(segment)) {
        SegmentedCell::DrawSegment(ctx, control, segment, frame, s);
        return;
    }
    if (const auto image = control.ImageForSegment(segment))
        QORDrawImageInOwnColours(ctx, *image, frame);
}

std::shared_ptr<AppKit::Cell> QORColorButtonCell::Copy() const
{
    auto c = Foundation::Make<QORColorButtonCell>();
    CopyButtonSettingsTo(*c);
    return c;
}

void QORColorButtonCell::DrawImage(Graphics::GraphicsContext& ctx, const Graphics::Image& image, Rect frame,
                                   const AppKit::Theme::State& s, int state) const
{
    // Any nonzero state goes to the platform, so a mixed state is treated like on.
    if (s.disabled || state != 0) {
        ButtonCell::DrawImage(ctx, image, frame, s, state);
        return;
    }
    QORDrawImageInOwnColours(ctx, image, frame);
}

std::shared_ptr<AppKit::Cell> QORColorPopUpButtonCell::Copy() const
{
    auto c = Foundation::Make<QORColorPopUpButtonCell>();
    CopySettingsTo(*c);
    return c;
}

void QORColorPopUpButtonCell::DrawImageWithFrame(Graphics::GraphicsContext& ctx, const Graphics::Image& image, Rect frame,
                                                 const AppKit::Theme::State& s) const
{
    if (s.disabled) {
        PopUpButtonCell::DrawImageWithFrame(ctx, image, frame, s);
        return;
    }
    DrawInto(ctx, image, Snapped(ImageRectForBounds(frame)));
}
