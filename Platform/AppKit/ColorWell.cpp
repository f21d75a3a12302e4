/*
 * Joins one panel per application to the well that is active, if there is one. A user's colour
 * enters at the panel, is clamped, and goes on to the active well as an edit or, without a well,
 * out as an action. The other way round, an active well copies each value it is given into the
 * panel silently, so the two agree without a loop. The panel holds the well weakly, so a destroyed
 * well just stops being active.
 */
#include "Platform/AppKit/ColorWell.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

using Foundation::Colour;
using Graphics::RectF;

namespace {
constexpr double kSwatchInset = 4;
// Not-a-number is tested first because std::clamp would hand it back unchanged; infinities end at
// 0 or 1.
double Unit(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }
} // namespace

// ---- ColorPanel ----

std::shared_ptr<ColorPanel> ColorPanel::Shared()
{
    // Per application: a fresh application (a test's) gets a fresh panel.
    auto& slot = Application::Shared()->Attachment("colorPanel");
    if (!slot)
        slot = Make<ColorPanel>();
    return std::static_pointer_cast<ColorPanel>(slot);
}

Colour ColorPanel::Clamped(Colour c) { return Colour{Unit(c.red), Unit(c.green), Unit(c.blue), Unit(c.alpha)}; }

void ColorPanel::SetColorFromUser(Colour c, bool final)
{
    // Stored even when nothing is reported: with a panel that is not continuous, a drag changes
    // only this colour until its final call.
    m_colour = Clamped(c);
    if (!final && !m_continuous)
        return;
    Foundation::NotificationCenter::Default().Post(kColorPanelColorDidChangeNotification, shared_from_this());
    if (auto well = ActiveWell()) {
        // This comes back through the well's SetObjectValue, which calls the panel's SetColor;
        // that only stores the colour, so no second notification follows.
        well->SetObjectValueFromUser(Value(m_colour), final);
        return;
    }
    Application::Shared()->SendAction(Sel("changeColor:"), nullptr, shared_from_this());
}

void ColorPanel::OrderFront()
{
    m_visible = true;
    if (auto* b = Application::Shared()->GetBackend())
        b->ColorPanelOrdered(true);
}

void ColorPanel::OrderOut()
{
    m_visible = false;
    if (auto* b = Application::Shared()->GetBackend())
        b->ColorPanelOrdered(false);
}

// ---- ColorWell ----

void ColorWell::Describe(ClassBuilder<ColorWell>& c) { c.Property("color", &ColorWell::Color, &ColorWell::SetColor); }

// The base setter is named on purpose: the well's own would ask whether it is active and so bring
// in the shared panel during construction.
ColorWell::ColorWell(Rect frame) : Control(frame) { Control::SetObjectValue(Value(Colour{1, 1, 1, 1})); }

ColorWell::~ColorWell() = default;

Colour ColorWell::Color() const
{
    const Colour* c = ObjectValue().Get<Colour>();
    return c ? *c : Colour{};
}

void ColorWell::SetColor(Colour c) { SetObjectValue(Value(c)); }

void ColorWell::SetObjectValue(const Value& v)
{
    const Colour* c = v.Get<Colour>();
    // A value that holds no colour, nil included, becomes opaque black.
    Control::SetObjectValue(Value(ColorPanel::Clamped(c ? *c : Colour{0, 0, 0, 1})));
    if (IsActive())
        ColorPanel::Shared()->SetColor(Color());
}

bool ColorWell::IsActive() const { return ColorPanel::Shared()->ActiveWell().get() == this; }

void ColorWell::Activate(bool)
{
    auto panel = ColorPanel::Shared();
    if (auto old = panel->ActiveWell(); old && old.get() != this)
        old->SetNeedsDisplay();
    // Needs a well already owned by a shared_ptr, so a well can't activate itself in its
    // constructor.
    panel->m_active = std::static_pointer_cast<ColorWell>(shared_from_this());
    panel->SetColor(Color());
    panel->OrderFront();
    SetNeedsDisplay();
}

void ColorWell::Deactivate()
{
    auto panel = ColorPanel::Shared();
    // Another well may have taken over since; its place is left alone. The panel stays on screen
    // either way.
    if (panel->ActiveWell().get() == this)
        panel->m_active.reset();
    SetNeedsDisplay();
}

bool ColorWell::PerformClick()
{
    if (!IsEnabled())
        return false;
    // A click only toggles the link to the panel. The well's action is sent later, when a colour
    // arrives from the user.
    IsActive() ? Deactivate() : Activate();
    return true;
}

void ColorWell::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    const Rect b = Bounds();
    Theme::State s = DrawState();
    Theme::DrawBezel(ctx, b, s, IsActive());
    const Colour c = Color();
    // A well 44 wide gets a swatch 36 wide; at 6 wide the difference is -2 and is held at 0.
    const Rect swatch = Theme::AlignedRect(ctx, Rect{{b.origin.x + kSwatchInset, b.origin.y + kSwatchInset},
                                                     {std::max(0.0, b.size.width - 2 * kSwatchInset), std::max(0.0, b.size.height - 2 * kSwatchInset)}});
    ctx.FillRect(RectF{swatch.origin.x, swatch.origin.y, swatch.size.width, swatch.size.height},
                 Graphics::Color{c.red, c.green, c.blue, c.alpha}, Graphics::CompositingOperation::SourceOver);
    if (s.focused)
        Theme::DrawFocusRing(ctx, b);
}

} // namespace QorPlatform::AppKit
