/*
 * Adds a list of items to a text field and keeps the selected index in step with the text. Items
 * are read through NumberOfItems and ItemObjectValueAtIndex, which hide whether they come from the
 * box or its data source. Picks from the list and arrow steps both end in Choose, while typing
 * arrives through KeyDown and TextDidChange, where completion happens. Two flags, m_typing and
 * m_completing, tell TextDidChange where a change came from.
 */
#include "Platform/AppKit/ComboBox.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>
#include <cctype>

namespace QorPlatform::AppKit {

namespace {
constexpr double kButtonWidth = 18;

bool StartsWithIgnoringCase(const std::string& s, const std::string& prefix)
{
    if (prefix.size() > s.size())
        return false;
    // Compares byte by byte; the casts are needed because tolower is undefined for negative char
    // values.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}
} // namespace

ComboBox::ComboBox(Rect frame) : TextField(frame) {}

void ComboBox::AddItemsWithObjectValues(const std::vector<Value>& values) { m_items.insert(m_items.end(), values.begin(), values.end()); }

void ComboBox::RemoveAllItems()
{
    m_items.clear();
    m_selected = -1;
}

std::size_t ComboBox::NumberOfItems() const
{
    if (!m_usesDataSource)
        return m_items.size();
    // The source is held weakly; once it has gone the box counts as empty.
    auto source = m_dataSource.lock();
    return source ? source->NumberOfItemsInComboBox(const_cast<ComboBox&>(*this)) : 0;
}

Value ComboBox::ItemObjectValueAtIndex(std::size_t index) const
{
    if (index >= NumberOfItems())
        return {};
    if (!m_usesDataSource)
        return m_items[index];
    auto source = m_dataSource.lock();
    return source ? source->ObjectValueForItemAtIndex(const_cast<ComboBox&>(*this), index) : Value();
}

long ComboBox::IndexOfItemWithStringValue(const std::string& text) const
{
    const std::size_t n = NumberOfItems();
    // The match is exact, case included, and the first of several equal items wins.
    for (std::size_t i = 0; i < n; ++i)
        if (ItemObjectValueAtIndex(i).AsString() == text)
            return long(i);
    return -1;
}

std::string ComboBox::CompletedString(const std::string& partial)
{
    // An empty text would otherwise count as the beginning of the first item.
    if (partial.empty())
        return {};
    if (auto source = m_usesDataSource ? m_dataSource.lock() : nullptr) {
        std::string answer = source->CompletedString(*this, partial);
        // An answer that doesn't begin with the typed text means no completion, and the items are
        // not tried. The typed letters keep their case: "ap" with the answer "Apple" gives
        // "apple".
        if (!answer.empty())
            return StartsWithIgnoringCase(answer, partial) ? partial + answer.substr(partial.size()) : std::string();
    }
    const std::size_t n = NumberOfItems();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string item = ItemObjectValueAtIndex(i).AsString();
        if (StartsWithIgnoringCase(item, partial))
            return partial + item.substr(partial.size());
    }
    return {};
}

Value ComboBox::ObjectValueOfSelectedItem() const { return m_selected >= 0 ? ItemObjectValueAtIndex(std::size_t(m_selected)) : Value(); }

void ComboBox::SelectItemAtIndex(long index)
{
    if (index < 0 || std::size_t(index) >= NumberOfItems()) {
        m_selected = -1;
        return;
    }
    m_selected = index;
    // Goes past the box's own setter, which would look the index up by text and land on the first
    // of two equal items.
    TextField::SetObjectValue(ItemObjectValueAtIndex(std::size_t(index)));
}

void ComboBox::DeselectItemAtIndex(long index)
{
    if (index == m_selected)
        m_selected = -1;
}

void ComboBox::SetObjectValue(const Value& v)
{
    TextField::SetObjectValue(v);
    m_selected = IndexOfItemWithStringValue(v.AsString());
}

void ComboBox::Choose(std::size_t index)
{
    const Value v = ItemObjectValueAtIndex(index);
    // While editing the item replaces the text and the edit ends as Return would end it.
    if (auto editor = CurrentEditor()) {
        // Keeps TextDidChange from searching and completing while the item's text is being put in.
        m_completing = true;
        editor->SelectAll();
        editor->InsertText(v.AsString());
        m_completing = false;
        // If the edit is not committed, the selection is not set here and no action is sent.
        if (CommitEditing()) {
            m_selected = long(index);
            SendAction();
        }
        return;
    }
    SetObjectValueFromUser(v);
    // The setter has just found the selection by text, which for duplicates is the first one; the
    // index chosen is put back.
    m_selected = long(index);
}

Rect ComboBox::ButtonRect() const
{
    const Rect b = Bounds();
    return Rect{{b.origin.x + b.size.width - kButtonWidth, b.origin.y}, {kButtonWidth, b.size.height}};
}

Rect ComboBox::TextRect() const
{
    Rect r = TextField::TextRect();
    r.size.width = std::max(0.0, r.size.width - kButtonWidth);
    return r;
}

bool ComboBox::PopUpList()
{
    if (!IsEnabled())
        return false;
    auto menu = Make<Menu>();
    menu->SetAutoenablesItems(false);
    // A long list shows the stretch around the selected item, or around the first item
    // the text begins.
    const std::size_t total = NumberOfItems();
    std::size_t from = 0;
    if (total > kMaxListedItems) {
        long anchor = m_selected;
        if (anchor < 0) {
            const std::string completed = CompletedString(DisplayedText());
            anchor = completed.empty() ? 0 : std::max(0L, IndexOfItemWithStringValue(completed));
        }
        // Half the limit goes before the anchor, kept within the list. Of 3000 items with 1200
        // selected, the stretch starts at 700; with 2900 selected it starts at 2000, so the menu
        // is still full.
        from = std::min(std::size_t(std::max(0L, anchor - long(kMaxListedItems / 2))), total - kMaxListedItems);
    }
    const std::size_t n = std::min(total, from + kMaxListedItems);
    for (std::size_t i = from; i < n; ++i) {
        auto item = menu->AddItem(ItemObjectValueAtIndex(i).AsString(), Selector());
        // The tag is the index in the whole list, not the row in the menu, so a choice from a
        // later stretch still finds its item.
        item->SetTag(int64_t(i));
        if (long(i) == m_selected)
            item->SetState(kOnState);
    }
    auto* backend = Application::Shared()->GetBackend();
    // An empty list is never handed to the backend.
    auto chosen = backend && n > from ? backend->PopUpContextMenu(*menu, *this) : nullptr;
    if (!chosen)
        return false;
    Choose(std::size_t(chosen->Tag()));
    return true;
}

void ComboBox::MouseDown(const Event& e)
{
    if (IsEnabled() && Foundation::Contains(ButtonRect(), LocalPoint(e))) {
        PopUpList();
        return;
    }
    TextField::MouseDown(e);
}

void ComboBox::KeyDown(const Event& e)
{
    const std::size_t n = NumberOfItems();
    if ((e.keyCode == KeyCode::kDownArrow || e.keyCode == KeyCode::kUpArrow) && n > 0 && IsEditable()) {
        const long step = e.keyCode == KeyCode::kDownArrow ? 1 : -1;
        // With 5 items and none selected, Down goes to 0 and Up to 4. Down at 4 is clamped back to
        // 4, so nothing is chosen or sent, yet the key is still used up.
        const long next = std::clamp(m_selected < 0 ? (step > 0 ? 0L : long(n) - 1) : m_selected + step, 0L, long(n) - 1);
        if (next != m_selected)
            Choose(std::size_t(next));
        return;
    }
    // Set only around the field's own handling, so that completion follows typed characters; after
    // a deletion it would put the removed text straight back.
    m_typing = TextEditing::IsPrintable(e);
    TextField::KeyDown(e);
    m_typing = false;
}

void ComboBox::TextDidChange()
{
    auto editor = CurrentEditor();
    if (!editor || m_completing)
        return;
    const std::string text = editor->Text();
    m_selected = IndexOfItemWithStringValue(text);
    // Completion needs a caret at the very end with nothing selected, or it would insert into the
    // middle of the text.
    if (!m_completes || !m_typing || editor->SelectedRange().length || editor->Caret() != text.size())
        return;
    const std::string completed = CompletedString(text);
    if (completed.size() <= text.size())
        return;
    m_completing = true;
    editor->InsertText(completed.substr(text.size()));
    // Selecting the added part lets the next typed character replace it: "ap" completed to "apple"
    // selects 3 characters from position 2.
    editor->SetSelectedRange({text.size(), completed.size() - text.size()});
    m_completing = false;
    m_selected = IndexOfItemWithStringValue(completed);
}

void ComboBox::DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    TextField::DrawRect(dirty, ctx);
    Theme::State s = DrawState();
    // Press and focus belong to the field as a whole, so the button is drawn without them.
    s.pressed = false;
    s.focused = false;
    const Rect button = ButtonRect();
    Theme::DrawBezel(ctx, button, s);
    Theme::DrawArrow(ctx, button, false, Theme::TextColour(s));
}

} // namespace QorPlatform::AppKit
