/*
 * Turns the text being typed into a predicate and an action. An edit reaches TextDidChange, which
 * copies the displayed text into the value and calls Search; Search pushes the predicate to its
 * binding and then sends the action. Return takes the same path once the edit is committed, while
 * Cancel empties the value and pushes nil itself. The predicate is never stored: each request
 * builds it again from the format and the displayed text.
 */
#include "Platform/AppKit/SearchField.h"

#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>

namespace QorPlatform::AppKit {

namespace {
constexpr double kButtonSide = 16;
constexpr const char* kValuePlaceholder = "$value";
} // namespace

void SearchField::Describe(ClassBuilder<SearchField>& c)
{
    c.Property("predicate", &SearchField::Predicate, &SearchField::SetPredicateFromModel).Binding("predicate");
}

SearchField::SearchField(Rect frame) : TextField(frame) { SetPlaceholderString("Search"); }

void SearchField::SetPredicateFormat(const std::string& format)
{
    // The trial copy puts an empty quoted literal where the text will go, so "name contains[cd]
    // $value" is parsed as "name contains[cd] ''". The format is stored only after the parse, so
    // one that throws leaves the earlier format in force.
    std::string probe = format;
    for (std::size_t at = probe.find(kValuePlaceholder); at != std::string::npos; at = probe.find(kValuePlaceholder, at))
        probe.replace(at, std::string_view(kValuePlaceholder).size(), "''");
    Foundation::Predicate::WithFormat(probe);
    m_format = format;
}

std::shared_ptr<Foundation::Predicate> SearchField::Predicate() const
{
    const std::string text = DisplayedText();
    if (m_format.empty() || text.empty())
        return nullptr;
    // The text is an argument, never part of the format.
    std::string format = m_format;
    Foundation::ValueArray arguments;
    // Each occurrence becomes one "%@" and adds one argument, which keeps the two counts equal: "a
    // == $value or b == $value" passes the text twice.
    for (std::size_t at = format.find(kValuePlaceholder); at != std::string::npos; at = format.find(kValuePlaceholder, at)) {
        format.replace(at, std::string_view(kValuePlaceholder).size(), "%@");
        arguments.push_back(Value(text));
    }
    return Foundation::Predicate::WithFormat(format, arguments);
}

Rect SearchField::SearchButtonRect() const
{
    const Rect b = Bounds();
    return Foundation::MakeRect(b.origin.x + 4, b.origin.y + (b.size.height - kButtonSide) / 2, kButtonSide, kButtonSide);
}

Rect SearchField::CancelButtonRect() const
{
    if (DisplayedText().empty())
        return {};
    const Rect b = Bounds();
    return Foundation::MakeRect(b.origin.x + b.size.width - 4 - kButtonSide, b.origin.y + (b.size.height - kButtonSide) / 2,
                                kButtonSide, kButtonSide);
}

Rect SearchField::TextRect() const
{
    const Rect b = Bounds();
    // Each side gives up 24 points, the 16 of a button and 4 on either side of it. The right side
    // is reserved even while the cancel button is absent, so the text does not shift when the
    // first character is typed.
    const double left = 8 + kButtonSide, right = 8 + kButtonSide;
    return Rect{{b.origin.x + left, b.origin.y}, {std::max(0.0, b.size.width - left - right), b.size.height}};
}

void SearchField::Search()
{
    // The binding is updated before the action goes out, so the action's receiver finds the new
    // predicate in the model.
    PushBindingValue(*this, "predicate", Value(Predicate()));
    SendAction();
}

void SearchField::TextDidChange()
{
    if (!m_whole) {
        // The value follows the text, so the action's receiver reads what was typed.
        SetObjectValue(Value(DisplayedText()));
        Search();
    }
}

void SearchField::Cancel()
{
    if (IsEditing())
        AbortEditing();
    SetObjectValueFromUser(Value(std::string()), true);
    PushBindingValue(*this, "predicate", Value());
    if (auto editor = CurrentEditor())
        editor->SelectAll();
    SetNeedsDisplay();
}

void SearchField::MouseDown(const Event& e)
{
    const Point p = LocalPoint(e);
    // Without text the button's rectangle is empty, so a click there places the insertion point
    // like any other.
    if (IsEnabled() && Foundation::Contains(CancelButtonRect(), p))
        return Cancel();
    TextField::MouseDown(e);
}

void SearchField::KeyDown(const Event& e)
{
    if (e.keyCode == KeyCode::kEscape || e.characters == "\x1b")
        return Cancel();
    const bool enter = e.keyCode == KeyCode::kReturn || e.keyCode == KeyCode::kKeypadEnter || e.characters == "\r";
    if (enter && IsEditing()) {
        // A refused commit sends nothing, yet the key is still used up here and does not reach the
        // text field.
        if (CommitEditing())
            Search();
        return;
    }
    TextField::KeyDown(e);
}

void SearchField::DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    TextField::DrawRect(dirty, ctx);
    Theme::DrawSearchButtons(ctx, SearchButtonRect(), CancelButtonRect(), DrawState());
}

} // namespace QorPlatform::AppKit
