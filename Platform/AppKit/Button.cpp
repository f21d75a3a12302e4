/*
 * Keeps a button's state as the control's value, changes it on clicks and key equivalents, and
 * draws the face. State and SetState reduce that value to on, off or mixed, and NextState gives
 * the step a click takes. PerformKeyEquivalent ends in PerformClick, which for radio buttons first
 * turns off the rest of the group and then sets this one. DrawRect packs the current settings into
 * a ButtonFace for DrawButtonFace, which needs no Button and so serves button cells too.
 */
#include "Platform/AppKit/Button.h"

#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>

namespace QorPlatform::AppKit {

using Graphics::Color;

namespace {
constexpr uint64_t kKeyEquivalentModifiers = kShiftKeyMask | kControlKeyMask | kAlternateKeyMask | kCommandKeyMask;

bool IsReturn(const Event& e)
{
    return e.keyCode == KeyCode::kReturn || e.keyCode == KeyCode::kKeypadEnter || e.characters == "\r" ||
           e.characters == "\x03";
}
bool IsEscape(const Event& e) { return e.keyCode == KeyCode::kEscape || e.characters == "\x1b"; }
} // namespace

void Button::Describe(ClassBuilder<Button>& c)
{
    c.Property("state", &Button::State, &Button::SetState);
}

Button::Button(Rect frame, ButtonType type) : Control(frame), m_type(type) { Control::SetObjectValue(Value(kOffState)); }

void Button::SetButtonType(ButtonType t)
{
    m_type = t;
    SetNeedsDisplay();
}

// Only the sign counts: a value of 5 reads as on and -3 as mixed. Mixed is reported even when it
// is not allowed, since the value can be set without going through SetState.
int Button::State() const
{
    const auto v = ObjectValue().AsInteger();
    return v > 0 ? kOnState : v < 0 ? kMixedState : kOffState;
}

void Button::SetState(int state)
{
    // Without mixed allowed, -1 is stored as 1.
    if (state < 0 && !m_allowsMixed)
        state = kOnState;
    SetObjectValue(Value(state > 0 ? kOnState : state < 0 ? kMixedState : kOffState));
}

// With mixed allowed the states run 1, 0, -1, 1; otherwise 1, 0, 1.
int Button::NextState() const
{
    switch (State()) {
    case kOnState: return kOffState;
    case kOffState: return m_allowsMixed ? kMixedState : kOnState;
    default: return kOnState;
    }
}

void Button::SetBordered(bool on)
{
    m_bordered = on;
    SetNeedsDisplay();
}

void Button::SetImage(std::shared_ptr<Graphics::Image> image)
{
    m_image = std::move(image);
    // An image is not drawn at NoImage, so a position is picked from the title as it is at this
    // moment. A position already chosen stays, and clearing the image keeps it.
    if (m_image && m_imagePosition == ImagePosition::NoImage)
        m_imagePosition = Title().empty() ? ImagePosition::ImageOnly : ImagePosition::ImageLeft;
    SetNeedsDisplay();
}

void Button::SetCell(std::shared_ptr<ButtonCell> cell)
{
    m_cell = std::move(cell);
    SetNeedsDisplay();
}

void Button::SetImagePosition(ImagePosition p)
{
    m_imagePosition = p;
    SetNeedsDisplay();
}

// Membership is worked out afresh from the superview on each call; targets are not compared. Empty
// for other types and for a button with no superview.
std::vector<std::shared_ptr<Button>> Button::RadioGroup() const
{
    std::vector<std::shared_ptr<Button>> out;
    auto parent = Superview();
    if (m_type != ButtonType::Radio || !parent)
        return out;
    for (const auto& v : parent->Subviews())
        if (auto b = std::dynamic_pointer_cast<Button>(v);
            b && b.get() != this && b->m_type == ButtonType::Radio && b->Action() == Action())
            out.push_back(b);
    return out;
}

bool Button::PerformClick()
{
    if (!IsEnabled())
        return false;
    switch (m_type) {
    case ButtonType::MomentaryPushIn:
        return SendAction();
    case ButtonType::Radio: {
        // The others go off before this one goes on, so the group is settled when the action is
        // sent. With A on and B clicked, A is set to 0 and pushed to its model, then B is set to 1
        // and acts.
        for (const auto& other : RadioGroup())
            if (other->State() != kOffState) {
                // The others follow through their bindings; only the chosen one acts.
                other->SetObjectValue(Value(kOffState));
                PushBindingValue(*other, "value", other->ObjectValue());
            }
        // Choosing the chosen one again still sends the action, as a click does.
        SetObjectValueFromUser(Value(kOnState), true);
        return true;
    }
    case ButtonType::PushOnPushOff:
    case ButtonType::Switch:
        SetObjectValueFromUser(Value(NextState()), true);
        return true;
    }
    return false;
}

bool Button::PerformKeyEquivalent(const Event& e)
{
    if (m_keyEquivalent.empty() || !IsEnabled() || IsHiddenOrHasHiddenAncestor())
        return false;
    // Both sides are masked, so a key set for Command alone does not match Command with Shift,
    // while flags outside the four cannot spoil a match.
    if ((e.modifierFlags & kKeyEquivalentModifiers) != (m_keyModifiers & kKeyEquivalentModifiers))
        return false;
    bool match = false;
    if (m_keyEquivalent == "\r")
        match = IsReturn(e);
    else if (m_keyEquivalent == "\x1b")
        match = IsEscape(e);
    else
        match = !e.charactersIgnoringModifiers.empty() && e.charactersIgnoringModifiers == m_keyEquivalent;
    if (!match)
        return false;
    // The key counts as handled whatever PerformClick answers.
    PerformClick();
    return true;
}

void DrawButtonFace(Graphics::GraphicsContext& ctx, Rect b, const ButtonFace& f, Theme::State s)
{
    const Color text = Theme::TextColour(s);
    const TextAlignment align = f.alignment == TextAlignment::Natural ? TextAlignment::Center : f.alignment;
    if (f.type == ButtonType::Switch || f.type == ButtonType::Radio) {
        const double side = Theme::kCheckBoxSide;
        // Centred in height: a side of 14 in a height of 24 leaves 5 above and below.
        const Rect box{{b.origin.x + 1, b.origin.y + (b.size.height - side) / 2}, {side, side}};
        if (f.type == ButtonType::Switch)
            Theme::DrawCheckBox(ctx, box, s, f.state);
        else
            Theme::DrawRadio(ctx, box, s, f.state);
        const double x = box.origin.x + side + Theme::kCheckBoxGap;
        Theme::DrawLabel(ctx, f.title, Rect{{x, b.origin.y}, {b.origin.x + b.size.width - x, b.size.height}},
                         TextAlignment::Left, text, f.style);
        return;
    }
    const bool on = f.type == ButtonType::PushOnPushOff && f.state == kOnState;
    if (f.bordered) {
        Theme::DrawBezel(ctx, b, s, on);
        if (s.focused)
            Theme::DrawFocusRing(ctx, b);
    }
    const Color label = on && f.bordered ? Theme::Dimmed(Theme::CurrentPalette().accentText, s.disabled) : text;
    Rect textRect{{b.origin.x + Theme::kTitleInset, b.origin.y}, {b.size.width - 2 * Theme::kTitleInset, b.size.height}};
    const Graphics::Image* image = (s.pressed || on) && f.alternateImage ? f.alternateImage : f.image;
    if (image && f.imagePosition != ImagePosition::NoImage) {
        // A square with a margin of 2 on the shorter side, never negative. A 60 by 20 button gives
        // a side of 16, placed 22 in from the left and 2 in vertically.
        const double side = std::max(0.0, std::min(b.size.height - 4, b.size.width - 4));
        Rect imageRect{{b.origin.x + (b.size.width - side) / 2, b.origin.y + (b.size.height - side) / 2}, {side, side}};
        if (f.imagePosition == ImagePosition::ImageLeft) {
            imageRect.origin.x = b.origin.x + Theme::kTextInset;
            textRect.origin.x = imageRect.origin.x + side + Theme::kTextInset;
            // The origin has moved right, so the width is taken anew from the button's unchanged
            // right margin.
            textRect.size.width = b.origin.x + b.size.width - Theme::kTitleInset - textRect.origin.x;
        } else if (f.imagePosition == ImagePosition::ImageRight) {
            imageRect.origin.x = b.origin.x + b.size.width - Theme::kTextInset - side;
            textRect.size.width = imageRect.origin.x - Theme::kTextInset - textRect.origin.x;
        }
        if (f.cell)
            f.cell->DrawImage(ctx, *image, imageRect, s, f.state);
        else
            Theme::DrawImage(ctx, *image, imageRect, s);
        // Reached only with an image: an ImageOnly button without one still shows its title.
        if (f.imagePosition == ImagePosition::ImageOnly)
            return;
    }
    Theme::DrawLabel(ctx, f.title, textRect, align, label, f.style);
}

void Button::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    // The face only refers to the title, style and images, so it must not outlive this call.
    DrawButtonFace(ctx, Bounds(),
                   ButtonFace{m_type, State(), m_bordered, Title(), m_image.get(), m_alternateImage.get(), m_imagePosition,
                              Alignment(), GetTextStyle(), m_cell.get()},
                   DrawState());
}

} // namespace QorPlatform::AppKit
