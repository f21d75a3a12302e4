/*
 * Draws the rotation preview. setImage and setRotation only store their value and ask for a
 * redraw; DrawRect paints the white ground, finds the square for the picture and leaves the rest
 * to drawImage. That method fits the picture, lays the checkerboard under the box of its turned
 * corners, then draws the picture under the rotation and frames both. The reduced copy of the
 * picture is kept between draws and depends on its size on screen, not on the angle, so turning
 * reuses it.
 */
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORRotateView.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

using namespace QorPlatform;
using Foundation::Point;
using Foundation::Rect;

namespace {

const Graphics::Color kWhite{1, 1, 1, 1};
const Graphics::Color kGray{0.5, 0.5, 0.5, 1};
const Graphics::Color kLightGray{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};
// premultiplied ARGB: the grid colour and white
constexpr uint32_t kGridPixel = 0xFFCCCCCC, kWhitePixel = 0xFFFFFFFF;

Graphics::BezierPath PathOf(Rect r) { return Graphics::BezierPath::WithRect(r.origin.x, r.origin.y, r.size.width, r.size.height); }

// A stroke lies half on each side of its path, so a 1-point line needs the path moved in by 0.5.
// Rectangles narrower than a point collapse to zero size instead of going negative.
void FrameRect(Graphics::GraphicsContext& context, Rect r, Graphics::Color colour)
{
    // The line inside the rectangle, as a frame is.
    auto path = Graphics::BezierPath::WithRect(r.origin.x + 0.5, r.origin.y + 0.5, std::max(0.0, r.size.width - 1),
                                               std::max(0.0, r.size.height - 1));
    path.SetLineWidth(1);
    context.Stroke(path, colour);
}

} // namespace

QORRotateView::QORRotateView(Rect frame) : View(frame) {}

void QORRotateView::setImage(std::shared_ptr<Graphics::Image> image)
{
    m_image = std::move(image);
    // The cached copy is recognised by the address of its source. A new picture could reuse the
    // address of a freed one, so the cache is dropped with each change.
    m_preview.reset();
    m_previewSource = nullptr;
    SetNeedsDisplay(true);
}

// An unchanged angle causes no redraw; several control events can arrive at the same whole degree.
void QORRotateView::setRotation(int degrees)
{
    if (degrees == m_rotation)
        return;
    m_rotation = degrees;
    SetNeedsDisplay(true);
}

// The smaller of the two ratios is used so that both sides fit. A 200 by 100 picture in a 100 by
// 100 area scales by 0.5 to 100 by 50, at (0, 25). The tests are written as negations so that NaN
// sizes are refused too.
Rect QORRotateView::fitRect(Rect a, Rect b)
{
    if (!(a.size.width > 0) || !(a.size.height > 0) || !std::isfinite(a.size.width) || !std::isfinite(a.size.height))
        return {};
    const double scale = std::min(b.size.height / a.size.height, b.size.width / a.size.width);
    const double w = std::ceil(a.size.width * scale), h = std::ceil(a.size.height * scale);
    return Foundation::MakeRect((b.size.width - w) / 2, (b.size.height - h) / 2, w, h);
}

void QORRotateView::checkPt(Point p, Point& minimum, Point& maximum)
{
    minimum.x = std::min(minimum.x, p.x);
    minimum.y = std::min(minimum.y, p.y);
    maximum.x = std::max(maximum.x, p.x);
    maximum.y = std::max(maximum.y, p.y);
}

// A rotated rectangle reaches furthest at its corners, so four points are enough for the box. A
// 100-point square turned by 45 degrees about its centre gives a box about 141.4 points wide.
Rect QORRotateView::expandRect(Rect rect, const Graphics::AffineMatrix& transform)
{
    Point minimum{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
    Point maximum = minimum;
    const Point corners[] = {{rect.MinX(), rect.MinY()}, {rect.MaxX(), rect.MinY()}, {rect.MaxX(), rect.MaxY()},
                             {rect.MinX(), rect.MaxY()}};
    for (const auto& c : corners) {
        const auto t = transform.Apply({c.x, c.y});
        checkPt({t.x, t.y}, minimum, maximum);
    }
    return Foundation::MakeRect(minimum.x, minimum.y, maximum.x - minimum.x, maximum.y - minimum.y);
}

// Moves the pivot to the origin, turns, and moves it back; the order matters. In a view of 328 by
// 274 the pivot is (156, 129). The angle is negated, so growing degrees turn against the matrix's
// positive direction.
Graphics::AffineMatrix QORRotateView::rotationTransform() const
{
    const Rect b = Bounds();
    const double px = (b.size.width - 2 * kPivotInset) / 2, py = (b.size.height - 2 * kPivotInset) / 2;
    const double radians = -double(m_rotation) * std::numbers::pi / 180.0;
    return Graphics::AffineMatrix::Translation(-px, -py)
        .Then(Graphics::AffineMatrix::Rotation(radians))
        .Then(Graphics::AffineMatrix::Translation(px, py));
}

// Built on first use and kept. Equal answers to the two half tests pick the grid colour, which
// gives two diagonal quarters of 4 by 4 pixels.
const std::vector<uint32_t>& QORRotateView::checkerColor()
{
    if (m_checkerColor.empty()) {
        // Tile rows run from the bottom: the lower-left and upper-right quarters in the grid colour.
        const int32_t n = kCheckerTile, half = kCheckerTile / 2;
        m_checkerColor.resize(size_t(n) * n);
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x)
                m_checkerColor[size_t(y) * n + x] = ((x < half) == (y < half)) ? kGridPixel : kWhitePixel;
    }
    return m_checkerColor;
}

const Graphics::Image& QORRotateView::previewOf(const Graphics::Image& image, Foundation::Size drawn, double deviceScale)
{
    // Pixels the picture covers on the device: 100 by 50 points at a scale of 2 need 200 by 100.
    const Foundation::Size pixels{std::ceil(drawn.width * deviceScale), std::ceil(drawn.height * deviceScale)};
    const auto own = image.Size();
    // Only a reduction pays; a picture as small as the preview is drawn as it is.
    if (!(pixels.width > 0 && pixels.height > 0) || !(pixels.width < own.width || pixels.height < own.height))
        return image;
    // The copy is rebuilt for another source or pixel size, for example after moving to a display
    // with a different scale.
    if (!m_preview || m_previewSource != &image || !(m_previewPixels == pixels)) {
        m_preview = QorHelpers::ImageProportionallyScaledToSize(image, {pixels.width, pixels.height});
        m_previewSource = &image;
        m_previewPixels = pixels;
    }
    if (!m_preview)
        return image;
    // The copy holds device pixels, but its size is given in points so that it matches the
    // rectangle it is drawn into.
    m_preview->SetSize({drawn.width, drawn.height});
    return *m_preview;
}

void QORRotateView::drawImage(Graphics::GraphicsContext& context, const Graphics::Image& image, Rect rect)
{
    const auto size = image.Size();
    Rect r = fitRect(Foundation::MakeRect(0, 0, size.width, size.height), rect);
    // fitRect places its result relative to zero, so the origin of the target area is added here.
    r.origin.x += rect.origin.x;
    r.origin.y += rect.origin.y;
    Rect area = r;
    std::optional<Graphics::AffineMatrix> transform;
    if (m_rotation != 0) {
        // The state is saved only for a turned picture. The optional transform records this, so
        // the restore below runs exactly when a save did.
        context.SaveState();
        transform = rotationTransform();
        area = expandRect(r, *transform);
    }
    // Filled before the rotation is applied, so the area stays upright while the picture turns
    // above it.
    context.FillWithDeviceTile(PathOf(area), checkerColor(), kCheckerTile, kCheckerTile,
                               Graphics::AffineMatrix::Translation(0, 0), 1.0);
    if (transform)
        context.ConcatTransform(*transform);
    const auto ctm = context.CurrentTransform();
    // The length of the transformed x unit gives points to pixels and is the same at every angle.
    // Taking ctm.a alone would shrink it as the picture turns and rebuild the preview each time.
    // An unusable scale falls back to 1.
    const double scale = std::hypot(ctm.a, ctm.b);
    context.DrawImage(previewOf(image, r.size, std::isfinite(scale) && scale > 0 ? scale : 1.0), Graphics::RectF{r.origin.x, r.origin.y, r.size.width, r.size.height},
                      Graphics::CompositingOperation::SourceOver, 1.0);
    FrameRect(context, r, kLightGray);
    if (transform)
        context.RestoreState();
    // Drawn after the restore, so this frame is upright, unlike the light one that turns with the
    // picture.
    FrameRect(context, area, kGray);
}

void QORRotateView::DrawRect(const Rect&, Graphics::GraphicsContext& context)
{
    const Rect b = Bounds();
    context.FillRect(Graphics::RectF{b.origin.x, b.origin.y, b.size.width, b.size.height}, kWhite,
                     Graphics::CompositingOperation::SourceOver);
    if (m_image) {
        const auto size = m_image->Size();
        // The longer side sets the square, so the picture's proportions do not change the room
        // reserved for it. A picture without size gives an empty square and is not drawn.
        const double side = std::max(size.width, size.height);
        Rect square = fitRect(Foundation::MakeRect(0, 0, side, side), b);
        if (square.size.width > 0) {
            // Insetting 15 percent on each side leaves 70 percent. The diagonal of that square is
            // about 0.99 of the full side, which leaves room for turned corners. In a view of 328
            // by 274 the square shrinks from 274 to 191.8 points.
            const double dx = square.size.width * kSquareInset, dy = square.size.height * kSquareInset;
            square = Foundation::MakeRect(square.origin.x + dx, square.origin.y + dy, square.size.width - 2 * dx,
                                          square.size.height - 2 * dy);
            drawImage(context, *m_image, square);
        }
    }
    // Drawn last, so the picture cannot cover the border.
    FrameRect(context, b, kGray);
}
