/*
 * Draws an image fitted into a view, a progress bar or spinner, and a box around a content view.
 * Setters store a value and, where the picture depends on it, ask for a redraw; DrawRect then
 * works the geometry out afresh from the bounds. A running progress indicator has a repeating
 * timer that advances a phase, which drawing turns into motion. The box computes its rectangles in
 * a chain: BorderRect leaves room for the title, TitleRect sits against that border, ContentRect
 * keeps clear of both, and Layout applies the result to the content view. Here y grows upward, so
 * a top edge is the origin plus the height.
 */
#include "Platform/AppKit/Indicators.h"

#include "Platform/AppKit/InputLimits.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QorPlatform::AppKit {

using Graphics::BezierPath;
using Graphics::Color;
using Graphics::RectF;

namespace {
constexpr double kBarHeight = 6;
constexpr double kStripeShare = 0.3;
constexpr double kBoxTitleGap = 4;
} // namespace

// ---- ImageView ----

void ImageView::SetImage(std::shared_ptr<Graphics::Image> image)
{
    m_image = std::move(image);
    SetNeedsDisplay();
}

void ImageView::SetImageScaling(ImageScaling s)
{
    m_scaling = s;
    SetNeedsDisplay();
}

void ImageView::SetImageAlignment(ImageAlignment a)
{
    m_alignment = a;
    SetNeedsDisplay();
}

Rect ImageView::ImageRect() const { return m_image ? FitImageRect(*m_image, Bounds(), m_scaling, m_alignment) : Rect{}; }

// Scales first, then places. An image of 200 by 100 in bounds of 100 by 100 has a fit of min(0.5,
// 1) = 0.5, so it becomes 100 by 50 and, centred, starts at y = 25.
Rect FitImageRect(const Graphics::Image& image, Rect b, ImageScaling scaling, ImageAlignment alignment)
{
    const auto s = image.Size();
    // The negated test also catches a size that is not a number, which would fail a plain "<= 0"
    // check.
    if (!(s.width > 0 && s.height > 0) || !std::isfinite(s.width) || !std::isfinite(s.height))
        return {};
    double w = s.width, h = s.height;
    const double fit = std::min(b.size.width / w, b.size.height / h);
    switch (scaling) {
    // The image fills the bounds exactly, so the alignment has nothing left to decide.
    case ImageScaling::AxesIndependently: return b;
    case ImageScaling::ProportionallyDown:
        if (fit < 1)
            w *= fit, h *= fit;
        break;
    case ImageScaling::ProportionallyUpOrDown: w *= fit, h *= fit; break;
    case ImageScaling::None: break;
    }
    // Centred on both axes to begin with; an alignment naming a single edge overrides one axis and
    // leaves the other centred.
    double x = b.origin.x + (b.size.width - w) / 2, y = b.origin.y + (b.size.height - h) / 2;
    switch (alignment) {
    case ImageAlignment::Top: y = b.origin.y + b.size.height - h; break;
    case ImageAlignment::TopLeft: x = b.origin.x, y = b.origin.y + b.size.height - h; break;
    case ImageAlignment::TopRight: x = b.origin.x + b.size.width - w, y = b.origin.y + b.size.height - h; break;
    case ImageAlignment::Left: x = b.origin.x; break;
    case ImageAlignment::Bottom: y = b.origin.y; break;
    case ImageAlignment::BottomLeft: x = b.origin.x, y = b.origin.y; break;
    case ImageAlignment::BottomRight: x = b.origin.x + b.size.width - w, y = b.origin.y; break;
    case ImageAlignment::Right: x = b.origin.x + b.size.width - w; break;
    case ImageAlignment::Center: break;
    }
    return Rect{{x, y}, {w, h}};
}

void ImageView::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    const Rect r = ImageRect();
    if (m_image && !Foundation::IsEmpty(r)) {
        ctx.SaveState();
        const Rect b = Bounds();
        // Without scaling the image may be larger than the bounds, and the clip stops it from
        // painting over neighbouring views. The saved state is restored so that the clip ends
        // here.
        ctx.ClipToRect(RectF{b.origin.x, b.origin.y, b.size.width, b.size.height});
        Theme::DrawImage(ctx, *m_image, r, DrawState());
        ctx.RestoreState();
    }
}

// ---- ProgressIndicator ----

void ProgressIndicator::Describe(ClassBuilder<ProgressIndicator>& c)
{
    c.Property("value", &ProgressIndicator::DoubleValue, &ProgressIndicator::SetDoubleValue)
        .Property("minValue", &ProgressIndicator::MinValue, &ProgressIndicator::SetMinValue)
        .Property("maxValue", &ProgressIndicator::MaxValue, &ProgressIndicator::SetMaxValue)
        .Property("isIndeterminate", &ProgressIndicator::IsIndeterminate, &ProgressIndicator::SetIndeterminate)
        .Binding("value")
        .Binding("minValue")
        .Binding("maxValue")
        .Binding("isIndeterminate");
}

ProgressIndicator::~ProgressIndicator()
{
    // A repeating timer would otherwise go on firing until its callback noticed that the indicator
    // is gone.
    if (m_timer)
        m_timer->Invalidate();
}

void ProgressIndicator::SetStyle(ProgressStyle s)
{
    m_style = s;
    SetNeedsDisplay();
}

void ProgressIndicator::SetIndeterminate(bool on)
{
    Foundation::SetObserved(*this, "isIndeterminate", m_indeterminate, on);
    SetNeedsDisplay();
}

void ProgressIndicator::SetMinValue(double v)
{
    if (std::isfinite(v))
        Foundation::SetObserved(*this, "minValue", m_min, v);
    // The value is fitted to the new limits at once and the old one is not remembered: with a
    // value of 80, lowering the maximum to 50 gives 50, and raising it again leaves 50. A limit
    // that is not finite is ignored.
    SetDoubleValue(m_value);
}

void ProgressIndicator::SetMaxValue(double v)
{
    if (std::isfinite(v))
        Foundation::SetObserved(*this, "maxValue", m_max, v);
    SetDoubleValue(m_value);
}

void ProgressIndicator::SetDoubleValue(double v)
{
    // std::clamp needs its lower limit to be no greater than the upper, but the limits are set one
    // at a time and may cross for a while. With a minimum of 150 and a maximum still at 100, the
    // value becomes 150. Not a number becomes the minimum, and an infinity the limit on its side.
    const double clamped = std::isnan(v) ? m_min : std::clamp(v, m_min, std::max(m_min, m_max));
    Foundation::SetObserved(*this, "value", m_value, clamped);
    SetNeedsDisplay();
}

void ProgressIndicator::StartAnimation()
{
    // A second start keeps the running timer, so the speed does not double.
    if (m_timer)
        return;
    // The indicator owns the timer and the timer holds the callback, so a strong pointer here
    // would be a cycle that keeps both alive. The indicator must already be owned by a shared
    // pointer when this runs.
    std::weak_ptr<ProgressIndicator> weak = std::static_pointer_cast<ProgressIndicator>(shared_from_this());
    m_timer = Foundation::Timer::Scheduled(
        kAnimationInterval, true,
        [weak](Foundation::Timer& t) {
            auto self = weak.lock();
            if (!self)
                return t.Invalidate();
            // The phase runs from 0 to 11 and wraps, so at 30 steps a second a full turn takes 0.4
            // seconds.
            self->m_phase = (self->m_phase + 1) % kAnimationPhases;
            self->SetNeedsDisplay();
        },
        Foundation::kCommonModes);
    SetNeedsDisplay();
}

void ProgressIndicator::StopAnimation()
{
    if (m_timer)
        m_timer->Invalidate();
    // IsAnimating tests this pointer, so invalidating the timer is not enough. The phase is left
    // alone, and a later start goes on from it.
    m_timer.reset();
    SetNeedsDisplay();
}

void ProgressIndicator::SetDisplayedWhenStopped(bool on)
{
    m_displayedWhenStopped = on;
    SetNeedsDisplay();
}

void ProgressIndicator::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    // A determinate bar still carries information when stopped, so hiding applies only to the
    // spinner and the indeterminate bar.
    if (!IsAnimating() && !m_displayedWhenStopped && (m_indeterminate || m_style == ProgressStyle::Spinning))
        return;
    const Rect b = Bounds();
    if (m_style == ProgressStyle::Spinning) {
        const double cx = b.origin.x + b.size.width / 2, cy = b.origin.y + b.size.height / 2;
        const double radius = std::min(b.size.width, b.size.height) / 2;
        const int spokes = int(Theme::kSpinnerSpokes);
        // The subtraction of the phase is negative for spokes before it, and C++ keeps that sign
        // in a remainder, hence the added turn and second remainder below. With 12 spokes, spoke 0
        // at phase 3 gets -3, then 9.
        for (int i = 0; i < spokes; ++i) {
            const double angle = 2 * std::numbers::pi * i / spokes;
            BezierPath spoke;
            spoke.MoveToPoint({cx + std::cos(angle) * radius * 0.45, cy + std::sin(angle) * radius * 0.45});
            spoke.LineToPoint({cx + std::cos(angle) * radius * 0.9, cy + std::sin(angle) * radius * 0.9});
            spoke.SetLineWidth(std::max(1.0, radius * 0.15));
            spoke.SetLineCap(Graphics::LineCap::Round);
            // The brightest spoke turns with the phase.
            const int age = ((i - m_phase) % spokes + spokes) % spokes;
            Color c = Theme::CurrentPalette().text;
            // Age 0 is fully opaque and older spokes fade in even steps, staying above 0.3 so that
            // the whole wheel remains visible.
            c.alpha = 1.0 - 0.7 * age / spokes;
            ctx.Stroke(spoke, c);
        }
        return;
    }
    const RectF track{b.origin.x, b.origin.y + (b.size.height - kBarHeight) / 2, b.size.width, kBarHeight};
    Theme::FillRounded(ctx, Rect{{track.x, track.y}, {track.width, track.height}}, kBarHeight / 2, Theme::CurrentPalette().track);
    RectF fill = track;
    if (m_indeterminate) {
        // A stripe sweeping across with the phase.
        fill.width = track.width * kStripeShare;
        // Dividing by one less than the number of phases makes the last phase end flush with the
        // right edge. On a track 110 wide the stripe is 33, and its offset goes from 0 at phase 0
        // to 77 at phase 11.
        fill.x = track.x + (track.width - fill.width) * m_phase / (kAnimationPhases - 1);
    } else {
        const double range = m_max - m_min;
        // Equal or crossed limits give an empty bar instead of a division by zero or a negative
        // width. A value of 25 between 0 and 100 fills 50 of a track 200 wide.
        fill.width = range > 0 ? track.width * (m_value - m_min) / range : 0;
    }
    if (fill.width > 0)
        ctx.Fill(BezierPath::WithRoundedRect(fill.x, fill.y, fill.width, fill.height, kBarHeight / 2, kBarHeight / 2),
                 Theme::Accent());
}

// ---- Box ----

Box::Box(Rect frame) : View(frame), m_content(Make<View>()) {}

// Gives a box that was never configured its first layout, since by now it has a shared owner and
// the content can join.
void Box::ViewDidMoveToSuperview() { Layout(); }

void Box::SetBoxType(BoxType t)
{
    Layout();
    m_type = t;
    m_content->SetHidden(t == BoxType::Separator);
    // Whether a border is drawn depends on the type, and the margins apply only with a border, so
    // the content's frame has to be worked out again under the new type.
    Layout();
    SetNeedsDisplay();
}

void Box::SetTitle(std::string t)
{
    m_title = std::move(t);
    Layout();
    SetNeedsDisplay();
}

void Box::SetTitlePosition(TitlePosition p)
{
    m_titlePosition = p;
    Layout();
    SetNeedsDisplay();
}

void Box::SetBorder(bool on)
{
    m_border = on;
    Layout();
    SetNeedsDisplay();
}

void Box::SetContentViewMargins(Size margins)
{
    // A negative margin becomes 0 and not a number becomes the default of 8. Margins move the
    // content alone, nothing that DrawRect paints, so a layout is enough.
    m_margins = {ClampedWithLog(margins.width, 0, kMaxMargin, kContentMargin, "box: margin"),
                 ClampedWithLog(margins.height, 0, kMaxMargin, kContentMargin, "box: margin")};
    Layout();
}

void Box::SetBorderColor(Graphics::Color c)
{
    m_borderColour = c;
    SetNeedsDisplay();
}

void Box::SetBorderWidth(double w)
{
    m_borderWidth = ClampedWithLog(w, 0, kMaxBorderWidth, 1, "box: border width");
    // On a custom box, a width of 0 means no border, which also drops the margins around the
    // content.
    Layout();
    SetNeedsDisplay();
}

void Box::SetFillColor(Graphics::Color c)
{
    m_fillColour = c;
    SetNeedsDisplay();
}

void Box::SetCornerRadius(double r)
{
    m_cornerRadius = ClampedWithLog(r, 0, kMaxCornerRadius, 0, "box: corner radius");
    SetNeedsDisplay();
}

void Box::SetContentView(const std::shared_ptr<View>& v)
{
    // Null is ignored because the other methods use the content view without checking it.
    if (!v)
        return;
    m_content->RemoveFromSuperview();
    m_content = v;
    Layout();
}

namespace {
// One style for both measuring and drawing, so the space reserved for the title matches the text
// painted.
const TextStyle& BoxTitleStyle()
{
    static const TextStyle style{Theme::kFontFamily, Theme::kSmallFontSize};
    return style;
}
} // namespace

// A title outside the border takes its height and a gap off the bounds, one on the line takes half
// its height, and one inside takes nothing. With bounds 100 high and a title 14 high, AboveTop
// leaves a border 82 high and AtTop one of 93.
Rect Box::BorderRect() const
{
    const Rect b = Bounds();
    const double h = ShowsTitle() ? Theme::MeasureText(m_title, BoxTitleStyle()).height : 0;
    double top = 0, bottom = 0; // taken off the bounds
    switch (ShowsTitle() ? m_titlePosition : TitlePosition::NoTitle) {
    case TitlePosition::AboveTop: top = h + kBoxTitleGap; break;
    case TitlePosition::AtTop: top = h / 2; break;
    case TitlePosition::AboveBottom: break;
    case TitlePosition::AtBottom: bottom = h / 2; break;
    case TitlePosition::BelowBottom: bottom = h + kBoxTitleGap; break;
    default: break;
    }
    return Rect{{b.origin.x, b.origin.y + bottom}, {b.size.width, std::max(0.0, b.size.height - top - bottom)}};
}

Rect Box::TitleRect() const
{
    if (!ShowsTitle())
        return {};
    const Rect b = Bounds(), r = BorderRect();
    const Size t = Theme::MeasureText(m_title, BoxTitleStyle());
    // Two text insets are kept free on each side; a title too wide for the rest is cut to that
    // width, which never goes below zero.
    const double x = b.origin.x + Theme::kTextInset * 2, w = std::min(t.width + 2, std::max(0.0, b.size.width - 4 * Theme::kTextInset));
    // Keeps a title inside the border off the line itself: the line's thickness plus 2.
    const double inset = DrawsBorder() ? (m_type == BoxType::Custom ? m_borderWidth : Theme::kBorderWidth) + 2 : 0;
    double y = 0;
    switch (m_titlePosition) {
    case TitlePosition::AboveTop: y = r.MaxY() + kBoxTitleGap; break;
    // Centres the title on the border's line. With bounds from 0 to 100 and a title 14 high, the
    // line is at 93 and the title spans 86 to 100, just within the bounds.
    case TitlePosition::AtTop: y = r.MaxY() - t.height / 2; break;
    case TitlePosition::BelowTop: y = r.MaxY() - inset - t.height; break;
    case TitlePosition::AboveBottom: y = r.origin.y + inset; break;
    case TitlePosition::AtBottom: y = r.origin.y - t.height / 2; break;
    case TitlePosition::BelowBottom: y = b.origin.y; break;
    case TitlePosition::NoTitle: break;
    }
    return Rect{{x, y}, {w, t.height}};
}

Rect Box::ContentRect() const
{
    const Rect r = BorderRect();
    // Without a drawn border the content reaches to the edges of the border rectangle.
    const double mx = DrawsBorder() ? m_margins.width : 0, my = DrawsBorder() ? m_margins.height : 0;
    double x0 = r.origin.x + mx, x1 = r.MaxX() - mx, y0 = r.origin.y + my, y1 = r.MaxY() - my;
    // Clear of a title inside the border.
    const Rect t = TitleRect();
    // The title may reach further in than the margin does, so the stricter of the two limits wins.
    if (ShowsTitle() && (m_titlePosition == TitlePosition::AtTop || m_titlePosition == TitlePosition::BelowTop))
        y1 = std::min(y1, t.origin.y - kBoxTitleGap / 2);
    if (ShowsTitle() && (m_titlePosition == TitlePosition::AtBottom || m_titlePosition == TitlePosition::AboveBottom))
        y0 = std::max(y0, t.MaxY() + kBoxTitleGap / 2);
    // In a box smaller than its margins the edges cross, and the size stops at zero: 10 wide with
    // margins of 8 gives edges at 8 and 2, so a width of 0.
    return Rect{{x0, y0}, {std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)}};
}

// ContentView() calls this before it returns the view, so callers get content that is already
// attached and sized, even from a box that is in no window yet.
void Box::Layout()
{
    // The content joins here: a constructor has no shared owner to add it to.
    if (m_content->Superview().get() != this)
        AddSubview(m_content);
    m_content->SetFrame(ContentRect());
}

// The old size is not needed, as the content's frame is derived from the current bounds alone.
void Box::ResizeSubviewsWithOldSize(Size) { Layout(); }

void Box::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    const Rect b = Bounds();
    if (m_type == BoxType::Separator) {
        // The longer side sets the direction, and a square counts as horizontal. Rounding down
        // puts the line on a whole unit: 2 up in a box 5 high.
        const bool vertical = b.size.height > b.size.width;
        const RectF line = vertical ? RectF{b.origin.x + std::floor(b.size.width / 2), b.origin.y, 1, b.size.height}
                                    : RectF{b.origin.x, b.origin.y + std::floor(b.size.height / 2), b.size.width, 1};
        ctx.FillRect(line, Theme::Border(), Graphics::CompositingOperation::SourceOver);
        return;
    }
    const Rect r = Theme::AlignedRect(ctx, BorderRect());
    if (m_type == BoxType::Custom) {
        const double width = m_borderWidth > 0 ? Theme::StrokeWidth(ctx, m_borderWidth) : 0;
        // Corners may not take more than half the shorter side: a radius of 15 in a box of 40 by
        // 20 becomes 10.
        const double radius = std::min(m_cornerRadius, std::min(r.size.width, r.size.height) / 2);
        ctx.Fill(BezierPath::WithRoundedRect(r.origin.x, r.origin.y, r.size.width, r.size.height, radius, radius), m_fillColour);
        if (width > 0) {
            auto path = BezierPath::WithRoundedRect(r.origin.x + width / 2, r.origin.y + width / 2, std::max(0.0, r.size.width - width),
                                                    std::max(0.0, r.size.height - width), std::max(0.0, radius - width / 2),
                                                    std::max(0.0, radius - width / 2));
            path.SetLineWidth(width);
            ctx.Stroke(path, m_borderColour);
        }
    } else if (m_border) {
        auto path = BezierPath::WithRoundedRect(r.origin.x + 0.5, r.origin.y + 0.5, r.size.width - 1, r.size.height - 1,
                                                Theme::kCornerRadius, Theme::kCornerRadius);
        ctx.Fill(path, Color{0, 0, 0, 0.04});
        path.SetLineWidth(Theme::kBorderWidth);
        ctx.Stroke(path, Theme::CurrentPalette().boxBorder);
    }
    if (ShowsTitle()) {
        const Rect t = TitleRect();
        // On the line, the title breaks it.
        if (DrawsBorder() && (m_titlePosition == TitlePosition::AtTop || m_titlePosition == TitlePosition::AtBottom))
            ctx.FillRect(RectF{t.origin.x - 2, t.origin.y, t.size.width + 4, t.size.height}, Theme::WindowBackground(),
                         Graphics::CompositingOperation::SourceOver);
        Theme::DrawLabel(ctx, m_title, t, TextAlignment::Left, Theme::TextColour({}), BoxTitleStyle());
    }
}

} // namespace QorPlatform::AppKit
