/*
 * Draws and copies the light cells, which hold settings but are no views, so each Draw is handed
 * its context, frame and interaction state. Copy makes a new cell of its own class and fills it
 * through CopySettingsTo, with subclasses adding their own fields. Highlighted cells other than
 * button cells get the row selection under their content. Button cells go through DrawButtonFace,
 * which calls back to the cell's DrawImage; segmented and pop-up cells supply only the piece their
 * control leaves to them.
 */
#include "Platform/AppKit/Cell.h"

#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

namespace QorPlatform::AppKit {

using Graphics::RectF;

void Cell::Describe(ClassBuilder<Cell>& c)
{
    c.Property("title", &Cell::Title, &Cell::SetTitle).Property("objectValue", &Cell::ObjectValue, &Cell::SetObjectValue);
}

// Fields are written directly, so observers of the other cell are not told. A field added to Cell
// must be added here, or copies lose it. The target stays a weak reference.
void Cell::CopySettingsTo(Cell& other) const
{
    other.m_title = m_title;
    other.m_value = m_value;
    other.m_represented = m_represented;
    other.m_tag = m_tag;
    other.m_enabled = m_enabled;
    other.m_target = m_target;
    other.m_action = m_action;
    other.m_style = m_style;
    other.m_alignment = m_alignment;
}

// A subclass has to override this; inherited as it is, it would return a plain Cell.
std::shared_ptr<Cell> Cell::Copy() const
{
    auto c = Make<Cell>();
    CopySettingsTo(*c);
    return c;
}

void Cell::Draw(Graphics::GraphicsContext& ctx, Rect frame, Theme::State s, bool highlighted) const
{
    if (highlighted)
        Theme::DrawRowSelection(ctx, frame, true);
    Theme::DrawLabel(ctx, StringValue(), frame, m_alignment == TextAlignment::Natural ? TextAlignment::Left : m_alignment,
                     Theme::TextColour(s), m_style);
}

// ---- ButtonCell ----

std::shared_ptr<Cell> ButtonCell::Copy() const
{
    auto c = Make<ButtonCell>();
    CopyButtonSettingsTo(*c);
    return c;
}

// The image is shared with the copy, not duplicated, and the current state goes along with the
// settings.
void ButtonCell::CopyButtonSettingsTo(ButtonCell& c) const
{
    CopySettingsTo(c);
    c.m_type = m_type;
    c.m_bordered = m_bordered;
    c.m_state = m_state;
    c.m_image = m_image;
    c.m_imagePosition = m_imagePosition;
}

void ButtonCell::SetImage(std::shared_ptr<Graphics::Image> image)
{
    m_image = std::move(image);
    // The same choice as Button makes, but no redraw is asked for here: a cell is no view, so that
    // is left to its holder.
    if (m_image && m_imagePosition == ImagePosition::NoImage)
        m_imagePosition = Title().empty() ? ImagePosition::ImageOnly : ImagePosition::ImageLeft;
}

// Unlike in Button::SetState, mixed needs no permission: -1 stays -1.
void ButtonCell::SetState(int state) { m_state = state > 0 ? kOnState : state < 0 ? kMixedState : kOffState; }

void ButtonCell::PerformClickState()
{
    // On goes to off, and both off and mixed go to on. Push and radio cells keep their state here.
    if (m_type == ButtonType::Switch || m_type == ButtonType::PushOnPushOff)
        m_state = m_state == kOnState ? kOffState : kOnState;
}

void ButtonCell::Draw(Graphics::GraphicsContext& ctx, Rect frame, Theme::State s, bool highlighted) const
{
    // The state is this call's own copy, so the change does not reach the caller. Only push cells
    // turn a highlight into a pressed look.
    s.pressed = s.pressed || (highlighted && m_type == ButtonType::MomentaryPushIn);
    DrawButtonFace(ctx, frame,
                   ButtonFace{m_type, m_state, m_bordered, Title(), m_image.get(), nullptr, m_imagePosition, Alignment(),
                              GetTextStyle(), this},
                   s);
}

void ButtonCell::DrawImage(Graphics::GraphicsContext& ctx, const Graphics::Image& image, Rect frame, const Theme::State& s,
                           int) const
{
    Theme::DrawImage(ctx, image, frame, s);
}

// ---- SegmentedCell ----

std::shared_ptr<Cell> SegmentedCell::Copy() const
{
    auto c = Make<SegmentedCell>();
    CopySettingsTo(*c);
    return c;
}

void SegmentedCell::DrawSegment(Graphics::GraphicsContext& ctx, const SegmentedControl& control, std::size_t segment,
                                Rect frame, const Theme::State& s) const
{
    DrawSegmentContent(ctx, control, segment, frame, s);
}

bool SegmentedCell::IsSelectedForSegment(const SegmentedControl& control, std::size_t segment) const
{
    return control.IsSelectedForSegment(segment);
}

// ---- PopUpButtonCell ----

std::shared_ptr<Cell> PopUpButtonCell::Copy() const
{
    auto c = Make<PopUpButtonCell>();
    CopySettingsTo(*c);
    return c;
}

Rect PopUpButtonCell::ImageRectForBounds(Rect b) const
{
    return PopUpImageRect(b);
}

void PopUpButtonCell::DrawImageWithFrame(Graphics::GraphicsContext& ctx, const Graphics::Image& image, Rect frame,
                                         const Theme::State& s) const
{
    // The rectangle comes from the virtual method, so a subclass can move the image by overriding
    // that alone.
    Theme::DrawImage(ctx, image, ImageRectForBounds(frame), s);
}

// ---- TextFieldCell ----

std::shared_ptr<Cell> TextFieldCell::Copy() const
{
    auto c = Make<TextFieldCell>();
    CopySettingsTo(*c);
    c->m_background = m_background;
    return c;
}

void TextFieldCell::Draw(Graphics::GraphicsContext& ctx, Rect frame, Theme::State s, bool highlighted) const
{
    // Skipped under a highlight, where the row selection takes its place.
    if (m_background && !highlighted)
        ctx.FillRect(RectF{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height}, Theme::FieldBackground(),
                     Graphics::CompositingOperation::SourceOver);
    // Inset on both sides: with an inset of 4, a width of 100 leaves 92, and a width below 8
    // leaves 0.
    Rect text{{frame.origin.x + Theme::kTextInset, frame.origin.y}, {std::max(0.0, frame.size.width - 2 * Theme::kTextInset), frame.size.height}};
    if (highlighted)
        Theme::DrawRowSelection(ctx, frame, true);
    Theme::DrawLabel(ctx, StringValue(), text, Alignment() == TextAlignment::Natural ? TextAlignment::Left : Alignment(),
                     Theme::TextColour(s), GetTextStyle());
}

// ---- ImageCell ----

std::shared_ptr<Cell> ImageCell::Copy() const
{
    auto c = Make<ImageCell>(m_image);
    CopySettingsTo(*c);
    return c;
}

Rect ImageCell::ImageRect(Rect frame) const
{
    return m_image ? FitImageRect(*m_image, frame, ImageScaling::ProportionallyDown, ImageAlignment::Center) : Rect{};
}

void ImageCell::Draw(Graphics::GraphicsContext& ctx, Rect frame, Theme::State s, bool highlighted) const
{
    if (highlighted)
        Theme::DrawRowSelection(ctx, frame, true);
    const Rect r = ImageRect(frame);
    // The highlight above is drawn even when there is no image or no room for one.
    if (m_image && !Foundation::IsEmpty(r))
        Theme::DrawImage(ctx, *m_image, r, s);
}

} // namespace QorPlatform::AppKit
