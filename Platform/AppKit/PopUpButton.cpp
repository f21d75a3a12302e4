/*
 * Implements a button that picks from a menu and a row of clickable segments. For the pop-up, the
 * menu holds the items and m_selected the index of the choice; a pick from the menu or by arrow
 * key goes through Chosen, which updates the selection, then the bindings, and then sends an
 * action. The segmented control keeps its state per segment plus one recorded index, and a click
 * runs from TrackBegan and TrackEnded to PerformClickOnSegment. Both take an optional cell that
 * replaces part of the drawing. Segment rectangles are computed afresh from the bounds, while
 * tool-tip rectangles are registered with the view and must be renewed when the layout changes.
 */
#include "Platform/AppKit/PopUpButton.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/NamedImages.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/ToolTip.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

using Foundation::ValueArray;
using Graphics::Color;

namespace {
constexpr double kArrowColumn = 18;
constexpr double kItemImageSide = 16;
} // namespace

// ---- PopUpButton ----

void PopUpButton::Describe(ClassBuilder<PopUpButton>& c)
{
    // The three "selected" names are also used as strings by Changed and Chosen, so a rename must
    // be made in all of these places.
    c.Property("content", &PopUpButton::Content, &PopUpButton::SetContent)
        .Property("contentValues", &PopUpButton::ContentValues, &PopUpButton::SetContentValues)
        .Property("selectedIndex", &PopUpButton::SelectedIndex, &PopUpButton::SetSelectedIndex)
        .Property("selectedTag", &PopUpButton::SelectedTag, &PopUpButton::SetSelectedTag)
        .Property("selectedValue", &PopUpButton::SelectedValue, &PopUpButton::SetSelectedValue)
        .Binding("content")
        .Binding("contentValues")
        .Binding("selectedIndex")
        .Binding("selectedTag")
        .Binding("selectedValue");
}

PopUpButton::PopUpButton(Rect frame, bool pullsDown) : Control(frame), m_menu(Make<Menu>()), m_pullsDown(pullsDown) {}

// A null menu is replaced by an empty one, so the other methods can use m_menu without a check.
// The old index is dropped first, because it would point at an unrelated item of the new menu. A
// pop-up then takes the first item that can be selected, passing over separators and hidden ones;
// a pull-down starts with no selection.
void PopUpButton::SetMenu(std::shared_ptr<Menu> menu)
{
    m_menu = menu ? std::move(menu) : Make<Menu>();
    m_selected = -1;
    if (!m_pullsDown)
        for (std::size_t i = 0; i < NumberOfItems() && m_selected < 0; ++i)
            SelectItemAtIndex(long(i));
    SetNeedsDisplay();
}

void PopUpButton::SetPullsDown(bool on)
{
    m_pullsDown = on;
    SetNeedsDisplay();
}

std::shared_ptr<MenuItem> PopUpButton::AddItemWithTitle(const std::string& title)
{
    auto item = m_menu->AddItem(title, Selector());
    // The first item added to a pop-up without a selection becomes its choice, so the button has a
    // title to show. A pull-down shows item 0 anyway and needs none.
    if (m_selected < 0 && !m_pullsDown)
        SelectItemAtIndex(long(NumberOfItems() - 1));
    SetNeedsDisplay();
    return item;
}

void PopUpButton::AddItemsWithTitles(const std::vector<std::string>& titles)
{
    for (const auto& t : titles)
        AddItemWithTitle(t);
}

void PopUpButton::RemoveAllItems()
{
    // Works on a copy of the list, since removing items changes the one the menu holds.
    for (const auto& item : std::vector(m_menu->Items()))
        m_menu->RemoveItem(item);
    m_selected = -1;
    SetNeedsDisplay();
}

std::shared_ptr<MenuItem> PopUpButton::ItemAtIndex(std::size_t i) const
{
    return i < NumberOfItems() ? m_menu->Items()[i] : nullptr;
}

std::shared_ptr<MenuItem> PopUpButton::SelectedItem() const { return m_selected >= 0 ? ItemAtIndex(std::size_t(m_selected)) : nullptr; }

std::string PopUpButton::TitleOfSelectedItem() const
{
    auto item = SelectedItem();
    return item ? item->Title() : std::string();
}

// The index -1 clears the selection and succeeds. Other negative numbers, indexes past the end,
// separators and hidden items are refused and leave the selection as it was.
bool PopUpButton::SelectItemAtIndex(long index)
{
    auto item = index >= 0 ? ItemAtIndex(std::size_t(index)) : nullptr;
    if (index == -1) {
        m_selected = -1;
        Changed();
        return true;
    }
    if (!item || item->IsSeparatorItem() || item->IsHidden())
        return false;
    // The old item goes off before the new one goes on, so selecting the same item again leaves it
    // checked.
    if (auto old = SelectedItem())
        old->SetState(kOffState);
    m_selected = index;
    // A pull-down is a list of commands, so its items get no check mark.
    if (!m_pullsDown)
        item->SetState(kOnState);
    Changed();
    return true;
}

// The index, tag and value all derive from m_selected, so they are announced together. The
// control's object value is the index, with -1 for none.
void PopUpButton::Changed()
{
    Foundation::KeyValueChange a(*this, "selectedIndex"), b(*this, "selectedTag"), c(*this, "selectedValue");
    Control::SetObjectValue(Value(static_cast<long long>(m_selected)));
    SetNeedsDisplay();
}

// The first item with the tag that is not a separator decides. If it is hidden, the answer is
// false and later items with the same tag are not tried.
bool PopUpButton::SelectItemWithTag(int64_t tag)
{
    for (std::size_t i = 0; i < NumberOfItems(); ++i)
        if (ItemAtIndex(i)->Tag() == tag && !ItemAtIndex(i)->IsSeparatorItem())
            return SelectItemAtIndex(long(i));
    return false;
}

bool PopUpButton::SelectItemWithTitle(const std::string& title)
{
    for (std::size_t i = 0; i < NumberOfItems(); ++i)
        if (ItemAtIndex(i)->Title() == title && !ItemAtIndex(i)->IsSeparatorItem())
            return SelectItemAtIndex(long(i));
    return false;
}

Value PopUpButton::Content() const
{
    ValueArray out;
    for (const auto& item : m_menu->Items())
        out.push_back(Value(item->Title()));
    return Value(std::move(out));
}

// Replaces the items but keeps the position of the selection where it can. With index 4 selected
// and three new titles the last one, 2, is chosen; without a selection it is 0; an empty list
// gives -1, which clears.
void PopUpButton::SetContent(const Value& titles)
{
    const long keep = m_selected;
    RemoveAllItems();
    // Added straight to the menu: AddItemWithTitle would select the first one and announce a
    // choice that the line below may replace.
    if (const auto* a = titles.Array())
        for (const auto& t : *a)
            m_menu->AddItem(t.AsString(), Selector());
    if (!SelectItemAtIndex(std::min(keep < 0 ? 0 : keep, long(NumberOfItems()) - 1)))
        m_selected = -1;
}

Value PopUpButton::ContentValues() const
{
    ValueArray out;
    for (const auto& item : m_menu->Items())
        out.push_back(item->RepresentedObject());
    return Value(std::move(out));
}

// Values pair with items by position. Surplus values are ignored, items beyond the array keep
// theirs, and a value that is not an array changes nothing. SetContent makes new items, so the
// titles must be set before the values.
void PopUpButton::SetContentValues(const Value& values)
{
    const auto* a = values.Array();
    for (std::size_t i = 0; a && i < NumberOfItems() && i < a->size(); ++i)
        ItemAtIndex(i)->SetRepresentedObject((*a)[i]);
}

// Answers -1 without a selection, which a caller cannot tell from an item whose own tag is -1.
int64_t PopUpButton::SelectedTag() const
{
    auto item = SelectedItem();
    return item ? item->Tag() : -1;
}

// The title stands in for an item without a represented object. SetSelectedValue matches by the
// same rule, so a value read here finds an equal item again.
Value PopUpButton::SelectedValue() const
{
    auto item = SelectedItem();
    if (!item)
        return {};
    return item->RepresentedObject().IsNil() ? Value(item->Title()) : item->RepresentedObject();
}

// An item that has a represented object is matched by that alone, not by its title. The first
// match is used, and without a match the selection stays.
void PopUpButton::SetSelectedValue(const Value& v)
{
    for (std::size_t i = 0; i < NumberOfItems(); ++i) {
        auto item = ItemAtIndex(i);
        if (item->RepresentedObject() == v || (item->RepresentedObject().IsNil() && Value(item->Title()) == v)) {
            SelectItemAtIndex(long(i));
            return;
        }
    }
}

// Takes a pick from the menu or the keyboard. The selection changes first, so the bindings and the
// action that follow already see the new state.
void PopUpButton::Chosen(const std::shared_ptr<MenuItem>& item)
{
    const auto& items = m_menu->Items();
    const auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) {
        // An item of a submenu sends its own action through its own menu, whose delegate
        // hears the pointer rest on it; the pop-up's selection stays.
        if (auto owner = item->GetMenu(); owner && item->Action())
            owner->PerformActionForItem(item);
        return;
    }
    // A pull-down records the index directly, which leaves out the check marks and the tests in
    // SelectItemAtIndex.
    if (!m_pullsDown)
        SelectItemAtIndex(long(it - items.begin()));
    else
        m_selected = long(it - items.begin()), Changed();
    // Each list binding hears of the choice; then the item's own action or the button's.
    PushBindingValue(*this, "selectedIndex", Value(static_cast<long long>(m_selected)));
    PushBindingValue(*this, "selectedTag", Value(static_cast<long long>(SelectedTag())));
    PushBindingValue(*this, "selectedValue", SelectedValue());
    PushBindingValue(*this, "value", ObjectValue());
    if (item->Action())
        m_menu->PerformActionForItem(item);
    else
        SendAction();
}

bool PopUpButton::PerformClick()
{
    if (!IsEnabled())
        return false;
    // Posted before the menu is updated, so items that an observer puts in meanwhile still get
    // validated below.
    Foundation::NotificationCenter::Default().Post(kPopUpButtonWillPopUpNotification, shared_from_this());
    // Items of the pop-up's own (no action) stay as they are; the others are validated.
    const bool autoenables = m_menu->AutoenablesItems();
    // Automatic enabling is off during the update so that the loop below decides which items are
    // judged. The menu's own setting is put back afterwards.
    m_menu->SetAutoenablesItems(false);
    m_menu->Update();
    m_menu->SetAutoenablesItems(autoenables);
    if (autoenables)
        for (const auto& item : m_menu->Items())
            if (item->Action())
                item->SetEnabled(Application::Shared()->ValidateItem(item, item->Action(), item->Target(), item->HasExplicitTarget()));
    auto* backend = Application::Shared()->GetBackend();
    auto chosen = backend ? backend->PopUpContextMenu(*m_menu, *this) : nullptr;
    // Without a backend nothing is chosen and the click reports false, as it does when the user
    // dismisses the menu. The item is tested again because the backend's answer is not assumed to
    // be a selectable one.
    if (!chosen || chosen->IsSeparatorItem() || chosen->IsHidden() || !chosen->IsEnabled())
        return false;
    Chosen(chosen);
    return true;
}

void PopUpButton::KeyDown(const Event& e)
{
    // A pull-down has no current choice to move, so its arrow keys go to the base class like other
    // keys.
    if (m_pullsDown || !(e.keyCode == KeyCode::kUpArrow || e.keyCode == KeyCode::kDownArrow))
        return Control::KeyDown(e);
    // Arrows move the selection past separators and hidden items.
    const long step = e.keyCode == KeyCode::kDownArrow ? 1 : -1;
    // Stops at the ends and does not wrap. With item 1 selected and a separator at 2, Down lands
    // on 3. Without a selection Down starts at 0, while Up starts at -2 and does nothing.
    for (long i = m_selected + step; i >= 0 && i < long(NumberOfItems()); i += step) {
        auto item = ItemAtIndex(std::size_t(i));
        if (!item->IsSeparatorItem() && !item->IsHidden() && item->IsEnabled()) {
            // Goes through Chosen, so each step updates the bindings and sends the action just as
            // a pick from the menu does.
            Chosen(item);
            return;
        }
    }
}

// Centres the image vertically: in a button 24 high it starts 4 from the edge.
Rect PopUpImageRect(Rect b)
{
    return Rect{{b.origin.x + Theme::kTitleInset, b.origin.y + (b.size.height - kItemImageSide) / 2}, {kItemImageSide, kItemImageSide}};
}

// Null is allowed and brings back the built-in image drawing.
void PopUpButton::SetCell(std::shared_ptr<PopUpButtonCell> cell)
{
    m_cell = std::move(cell);
    SetNeedsDisplay();
}

void PopUpButton::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    const Theme::State s = DrawState();
    const Rect b = Bounds();
    Theme::DrawBezel(ctx, b, s);
    if (s.focused)
        Theme::DrawFocusRing(ctx, b);
    // A pull-down uses its item 0 as a fixed title, whatever was chosen last.
    auto shown = m_pullsDown ? ItemAtIndex(0) : SelectedItem();
    double x = b.origin.x + Theme::kTitleInset;
    if (shown && shown->Image()) {
        const Rect imageRect = m_cell ? m_cell->ImageRectForBounds(b) : PopUpImageRect(b);
        if (m_cell)
            m_cell->DrawImageWithFrame(ctx, *shown->Image(), b, s);
        else
            Theme::DrawImage(ctx, *shown->Image(), imageRect, s);
        // The title starts after the image, and its width below is reduced by the same x, so it
        // ends at the arrow column either way.
        x = imageRect.origin.x + imageRect.size.width + Theme::kTextInset;
    }
    Theme::DrawLabel(ctx, shown ? shown->Title() : std::string(),
                     Rect{{x, b.origin.y}, {b.origin.x + b.size.width - kArrowColumn - x, b.size.height}}, TextAlignment::Left,
                     Theme::TextColour(s), GetTextStyle());
    const Rect arrows{{b.origin.x + b.size.width - kArrowColumn, b.origin.y}, {kArrowColumn, b.size.height}};
    if (m_pullsDown) {
        Theme::DrawArrow(ctx, arrows, false, Theme::TextColour(s));
    } else {
        // Each arrow gets half the height, moved one unit towards the middle. For a height of 24
        // the rectangles run from 11 to 23 and from 1 to 13.
        const double half = b.size.height / 2;
        Theme::DrawArrow(ctx, Rect{{arrows.origin.x, b.origin.y + half - 1}, {kArrowColumn, half}}, true, Theme::TextColour(s));
        Theme::DrawArrow(ctx, Rect{{arrows.origin.x, b.origin.y + 1}, {kArrowColumn, half}}, false, Theme::TextColour(s));
    }
}

// ---- SegmentedControl ----

void SegmentedControl::Describe(ClassBuilder<SegmentedControl>& c)
{
    c.Property("selectedIndex", &SegmentedControl::SelectedSegment, &SegmentedControl::SetSelectedSegment)
        .Property("selectedTag", &SegmentedControl::SelectedTag, &SegmentedControl::SetSelectedTag)
        .Binding("selectedIndex")
        .Binding("selectedTag");
}

// Answers the tip of the segment a tip rectangle stands for (its user data).
class SegmentToolTipOwner : public ToolTipOwner {
public:
    explicit SegmentToolTipOwner(SegmentedControl& control) : m_control(&control) {}
    // The user data is the segment's index, as registered by UpdateSegmentToolTips. An index that
    // no longer exists gives an empty tip through ToolTipForSegment.
    std::string StringForToolTip(View&, int64_t, Point, const Value& segment) override
    {
        return m_control && segment.IsNumber() ? m_control->ToolTipForSegment(std::size_t(segment.AsInteger())) : std::string();
    }

private:
    // A plain pointer, since the control holds this object in m_tipOwner and a shared pointer back
    // would keep both alive.
    SegmentedControl* m_control;
};

// Segments that remain keep their settings. If the recorded selection falls off the end, as with
// index 4 and a new count of 3, it becomes -1.
void SegmentedControl::SetSegmentCount(std::size_t n)
{
    m_segments.resize(n);
    if (m_selectedSegment >= long(n))
        m_selectedSegment = -1;
    UpdateSegmentToolTips();
    SetNeedsDisplay();
}

void SegmentedControl::SetToolTip(std::size_t i, std::string tip)
{
    if (i >= m_segments.size())
        return;
    m_segments[i].toolTip = std::move(tip);
    UpdateSegmentToolTips();
}

std::string SegmentedControl::ToolTipForSegment(std::size_t i) const { return At(i) ? At(i)->toolTip : std::string(); }

// One tip rectangle per segment with a tip, made again whenever the segments move.
void SegmentedControl::UpdateSegmentToolTips()
{
    // The old rectangles must go before new ones are added, or they would pile up and answer for
    // places where segments used to be.
    for (int64_t tag : m_tipTags)
        RemoveToolTip(*this, tag);
    m_tipTags.clear();
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        if (m_segments[i].toolTip.empty())
            continue;
        // Made for the first segment that has a tip and reused after that, so a control without
        // tips has no owner object.
        if (!m_tipOwner)
            m_tipOwner = std::make_shared<SegmentToolTipOwner>(*this);
        m_tipTags.push_back(AddToolTipRect(*this, SegmentRect(i), m_tipOwner, Value(static_cast<long long>(i))));
    }
}

// Segments without a fixed width share the bounds, so a new size moves them and their tip
// rectangles.
void SegmentedControl::ResizeSubviewsWithOldSize(Size old)
{
    Control::ResizeSubviewsWithOldSize(old);
    UpdateSegmentToolTips();
}

double SegmentedControl::WidthForSegment(std::size_t i) const { return At(i) ? At(i)->width : 0; }

// A fixed width counts first, then an image as a square of the control's height, and otherwise the
// measured label with an inset on both sides.
double SegmentedControl::FittingWidth() const
{
    double width = 0;
    for (const auto& s : m_segments) {
        if (s.width > 0)
            width += s.width;
        else if (s.image)
            width += Bounds().size.height;
        else
            width += std::ceil(Theme::MeasureText(s.label, GetTextStyle()).width) + 2 * Theme::kTextInset;
    }
    return width;
}

void SegmentedControl::SizeToFit() { SetFrameSize(Size{FittingWidth(), Frame().size.height}); }

void SegmentedControl::SetLabel(std::size_t i, std::string label)
{
    if (i < m_segments.size())
        m_segments[i].label = std::move(label);
    SetNeedsDisplay();
}

std::string SegmentedControl::Label(std::size_t i) const { return At(i) ? At(i)->label : std::string(); }

void SegmentedControl::SetImage(std::size_t i, std::shared_ptr<Graphics::Image> image)
{
    if (i < m_segments.size())
        m_segments[i].image = std::move(image);
    SetNeedsDisplay();
}

std::shared_ptr<Graphics::Image> SegmentedControl::ImageForSegment(std::size_t i) const
{
    const Segment* seg = At(i);
    return seg ? seg->image : nullptr;
}

void SegmentedControl::SetCell(std::shared_ptr<SegmentedCell> cell)
{
    m_cell = std::move(cell);
    SetNeedsDisplay();
}

void SegmentedControl::SetTag(std::size_t i, int64_t tag)
{
    if (i < m_segments.size())
        m_segments[i].tag = tag;
}

int64_t SegmentedControl::TagForSegment(std::size_t i) const { return At(i) ? At(i)->tag : -1; }

void SegmentedControl::SetEnabled(std::size_t i, bool on)
{
    if (i < m_segments.size())
        m_segments[i].enabled = on;
    SetNeedsDisplay();
}

bool SegmentedControl::IsEnabledForSegment(std::size_t i) const { return At(i) && At(i)->enabled; }

void SegmentedControl::SetMenu(std::size_t i, std::shared_ptr<Menu> menu)
{
    if (i < m_segments.size())
        m_segments[i].menu = std::move(menu);
}

std::shared_ptr<Menu> SegmentedControl::MenuForSegment(std::size_t i) const { return At(i) ? At(i)->menu : nullptr; }

// Zero makes the segment flexible again. Negative, infinite and NaN widths are ignored, which
// keeps the sums in SegmentRect finite.
void SegmentedControl::SetWidth(std::size_t i, double width)
{
    if (i < m_segments.size() && width >= 0 && std::isfinite(width))
        m_segments[i].width = width;
    UpdateSegmentToolTips();
    SetNeedsDisplay();
}

// Fixed widths are taken off first and the flexible segments share the rest equally. In bounds 300
// wide with widths 0, 60 and 0 the share is 120, so the last segment starts at 180.
Rect SegmentedControl::SegmentRect(std::size_t i) const
{
    const Rect b = Bounds();
    if (i >= m_segments.size())
        return {};
    double fixed = 0;
    std::size_t flexible = 0;
    for (const auto& s : m_segments)
        s.width > 0 ? fixed += s.width : ++flexible;
    // When the fixed widths already fill the bounds, the flexible segments get zero width instead
    // of a negative one.
    const double share = flexible ? std::max(0.0, b.size.width - fixed) / flexible : 0;
    double x = b.origin.x;
    for (std::size_t k = 0; k < i; ++k)
        x += m_segments[k].width > 0 ? m_segments[k].width : share;
    return Rect{{x, b.origin.y}, {m_segments[i].width > 0 ? m_segments[i].width : share, b.size.height}};
}

bool SegmentedControl::IsSelectedForSegment(std::size_t i) const { return At(i) && At(i)->selected; }

// A cell may show a segment as selected or not without touching the stored state, which
// IsSelectedForSegment reports.
bool SegmentedControl::DrawsSelectedForSegment(std::size_t i) const
{
    return m_cell ? m_cell->IsSelectedForSegment(*this, i) : IsSelectedForSegment(i);
}

// Keeps the per-segment flags and m_selectedSegment in step; the click, index and tag paths all
// end here.
void SegmentedControl::SetSelected(std::size_t i, bool on)
{
    if (i >= m_segments.size())
        return;
    Foundation::KeyValueChange a(*this, "selectedIndex"), b(*this, "selectedTag");
    // Only SelectAny allows several selected segments, so in the other modes the rest are cleared
    // first.
    if (on && m_mode != SegmentSwitchTracking::SelectAny)
        for (auto& s : m_segments)
            s.selected = false;
    m_segments[i].selected = on;
    if (on)
        m_selectedSegment = long(i);
    else if (m_selectedSegment == long(i)) {
        // Another segment may still be selected in SelectAny mode, and the highest one takes over:
        // with 0, 2 and 3 selected, turning off a recorded 0 leaves 3. Turning off a segment that
        // is not the recorded one does not change the index.
        m_selectedSegment = -1;
        for (std::size_t k = 0; k < m_segments.size(); ++k)
            if (m_segments[k].selected)
                m_selectedSegment = long(k);
    }
    Control::SetObjectValue(Value(static_cast<long long>(m_selectedSegment)));
    SetNeedsDisplay();
}

// A negative index deselects everything, calling SetSelected just for segments that are on, so no
// change is announced for the others. An index past the end is ignored by SetSelected.
void SegmentedControl::SetSelectedSegment(long segment)
{
    if (segment < 0) {
        for (std::size_t k = 0; k < m_segments.size(); ++k)
            if (m_segments[k].selected)
                SetSelected(k, false);
        return;
    }
    SetSelected(std::size_t(segment), true);
}

int64_t SegmentedControl::SelectedTag() const { return m_selectedSegment >= 0 ? TagForSegment(std::size_t(m_selectedSegment)) : -1; }

// The first segment with the tag is selected; if none has it, the selection stays.
void SegmentedControl::SetSelectedTag(int64_t tag)
{
    for (std::size_t k = 0; k < m_segments.size(); ++k)
        if (m_segments[k].tag == tag)
            return SetSelected(k, true);
}

long SegmentedControl::SegmentAtPoint(Point local) const
{
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        if (Foundation::Contains(SegmentRect(i), local))
            return long(i);
    return -1;
}

// Answers false only when the control or the segment is disabled or the segment does not exist.
// The check also guards the direct indexing below.
bool SegmentedControl::PerformClickOnSegment(std::size_t i)
{
    if (!IsEnabled() || !IsEnabledForSegment(i))
        return false;
    // A segment with a menu only opens it: the selection, the bindings and the control's own
    // action are left alone. The click counts as handled even if nothing is picked.
    if (const auto& menu = m_segments[i].menu) {
        menu->Update();
        auto* backend = Application::Shared()->GetBackend();
        if (auto item = backend ? backend->PopUpContextMenu(*menu, *this) : nullptr)
            menu->PerformActionForItem(item);
        return true;
    }
    switch (m_mode) {
    case SegmentSwitchTracking::SelectOne: SetSelected(i, true); break;
    case SegmentSwitchTracking::SelectAny: SetSelected(i, !m_segments[i].selected); break;
    case SegmentSwitchTracking::Momentary:
        // Selected for the action only.
        SetSelected(i, true);
        PushBindingValue(*this, "selectedIndex", Value(static_cast<long long>(i)));
        if (!m_cell || m_cell->SendsActionForSegment(*this, i))
            SendAction();
        // Cleared only after the binding and the action, so that their receivers can still read
        // which segment was clicked.
        SetSelected(i, false);
        return true;
    }
    // Pushes the recorded index, not the clicked one. After a SelectAny click turns a segment off,
    // this is another segment that is still on, or -1.
    PushBindingValue(*this, "selectedIndex", Value(static_cast<long long>(m_selectedSegment)));
    PushBindingValue(*this, "selectedTag", Value(static_cast<long long>(SelectedTag())));
    // The cell can hold back the action, but the selection and the bindings have already changed
    // by then.
    if (!m_cell || m_cell->SendsActionForSegment(*this, i))
        SendAction();
    return true;
}

void SegmentedControl::TrackBegan(Point local) { m_pressedSegment = SegmentAtPoint(local); }

// A click counts only if the press and the release fall on the same segment; sliding to a
// neighbour cancels it. The pressed segment is forgotten in either case.
void SegmentedControl::TrackEnded(Point local, bool inside)
{
    const long at = SegmentAtPoint(local);
    if (inside && at >= 0 && at == m_pressedSegment)
        PerformClickOnSegment(std::size_t(at));
    m_pressedSegment = -1;
}

void SegmentedControl::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const auto& seg = m_segments[i];
        Theme::State s = DrawState();
        // The highlight belongs to the whole control, so it is narrowed to the segment under the
        // press.
        s.pressed = IsHighlighted() && m_pressedSegment == long(i);
        s.disabled = s.disabled || !seg.enabled;
        // Focus is shown by one ring around the whole control, drawn after the segments so that
        // they do not cover it.
        s.focused = false;
        const Rect r = SegmentRect(i);
        Theme::DrawSegmentBezel(ctx, r, s, DrawsSelectedForSegment(i), i == 0, i + 1 == m_segments.size());
        if (m_cell)
            m_cell->DrawSegment(ctx, *this, i, r, s);
        else
            DrawSegmentContent(ctx, *this, i, r, s);
    }
    if (HasKeyFocus())
        Theme::DrawFocusRing(ctx, Bounds());
}

// Draws the inside of one segment, where an image takes precedence over the label. The colour
// follows DrawsSelectedForSegment, so it matches the bezel even when a cell overrides the
// selection.
void DrawSegmentContent(Graphics::GraphicsContext& ctx, const SegmentedControl& control, std::size_t i, Rect r,
                        const Theme::State& s)
{
    const bool selected = control.DrawsSelectedForSegment(i);
    const Color text = selected ? Theme::Dimmed(Theme::CurrentPalette().accentText, s.disabled) : Theme::TextColour(s);
    if (auto image = control.ImageForSegment(i)) {
        // Leaves 3 units on each side of the shorter dimension. A segment of 60 by 22 gets an
        // image of 16, placed 22 from the left and 3 from the edge; the clamp keeps tiny segments
        // from giving a negative size.
        const double side = std::max(0.0, std::min(r.size.width, r.size.height) - 6);
        // Template images take the text colour, so they follow the selected and disabled states as
        // a label would; others keep their own colours.
        if (IsTemplateImage(*image))
            image = TintedTemplateImage(image, text);
        Theme::DrawImage(ctx, *image, Rect{{r.origin.x + (r.size.width - side) / 2, r.origin.y + 3}, {side, side}}, s);
    } else {
        Theme::DrawLabel(ctx, control.Label(i),
                         Rect{{r.origin.x + Theme::kTextInset, r.origin.y}, {r.size.width - 2 * Theme::kTextInset, r.size.height}},
                         TextAlignment::Center, text, control.GetTextStyle());
    }
}

} // namespace QorPlatform::AppKit
