/*
 * Keeps an ordered row of items, made by a delegate or restored from the user defaults, and lays
 * them out, draws them and turns clicks into actions. The items are built on first use, once a
 * delegate is set. ToolbarView::ItemRects is the one source of geometry: layout, drawing, mouse
 * handling and validation all go through it, so they agree on which items fit. Insertions,
 * removals and changes of mode or visibility end in Toolbar::Changed, which refreshes the view,
 * retiles the window and saves the configuration.
 */
#include "Platform/AppKit/Toolbar.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

namespace {
// The toolbar's identifier is appended, so toolbars with the same identifier share one saved
// configuration.
constexpr const char* kConfigurationKeyPrefix = "ToolbarConfiguration ";
constexpr double kLabelHeight = 14;

bool IsStandard(const std::string& id)
{
    return id == kToolbarSeparatorItemIdentifier || id == kToolbarSpaceItemIdentifier || id == kToolbarFlexibleSpaceItemIdentifier;
}

bool ShowsIcon(ToolbarDisplayMode m) { return m != ToolbarDisplayMode::LabelOnly; }
bool ShowsLabel(ToolbarDisplayMode m) { return m != ToolbarDisplayMode::IconOnly; }
} // namespace

// ---- ToolbarItem ----

void ToolbarItem::Describe(ClassBuilder<ToolbarItem>& c)
{
    c.Property("label", &ToolbarItem::Label, &ToolbarItem::SetLabel)
        .Property("enabled", &ToolbarItem::IsEnabled, &ToolbarItem::SetEnabled)
        .Property("itemIdentifier", &ToolbarItem::ItemIdentifier);
}

void ToolbarItem::SetLabel(std::string label)
{
    Foundation::SetObserved(*this, "label", m_label, std::move(label));
    // A label can widen its item and move those after it, so a redraw alone is not enough.
    if (auto t = GetToolbar())
        t->GetView()->SetNeedsLayout(), t->GetView()->SetNeedsDisplay();
}

void ToolbarItem::SetImage(std::shared_ptr<Graphics::Image> image)
{
    m_image = std::move(image);
    // The icon square has a fixed size, so a new image moves nothing and needs no layout.
    if (auto t = GetToolbar())
        t->GetView()->SetNeedsDisplay();
}

void ToolbarItem::SetView(std::shared_ptr<View> view)
{
    // Only the old view is detached here; the new one joins the toolbar's view in the next
    // ToolbarView::Layout, if its item fits.
    if (m_view && m_view->Superview())
        m_view->RemoveFromSuperview();
    m_view = std::move(view);
    if (auto t = GetToolbar())
        t->GetView()->SetNeedsLayout();
}

void ToolbarItem::SetEnabled(bool on)
{
    // Validation calls this repeatedly; the early return spares observers and the display when
    // nothing changed.
    if (on == m_enabled)
        return;
    Foundation::SetObserved(*this, "enabled", m_enabled, on);
    if (auto c = std::dynamic_pointer_cast<Control>(m_view))
        c->SetEnabled(on);
    if (auto t = GetToolbar())
        t->GetView()->SetNeedsDisplay();
}

bool ToolbarItem::IsSpace() const { return IsStandard(m_identifier); }

// ---- Toolbar ----

Toolbar::Toolbar(std::string identifier) : m_identifier(std::move(identifier)) {}

Toolbar::~Toolbar() = default;

void Toolbar::SetDelegate(const std::shared_ptr<ToolbarDelegate>& d) { m_delegate = d; }

std::shared_ptr<ToolbarView> Toolbar::GetView()
{
    // Made on first use through shared_from_this, so the toolbar must already be owned by a
    // shared_ptr; this cannot be called from its constructor. The view refers back weakly, which
    // avoids an ownership cycle.
    if (!m_view)
        m_view = Make<ToolbarView>(std::static_pointer_cast<Toolbar>(shared_from_this()));
    return m_view;
}

bool Toolbar::IsAllowed(const std::string& identifier)
{
    if (IsStandard(identifier))
        return true;
    auto d = Delegate();
    if (!d)
        return false;
    std::vector<std::string> allowed;
    Foundation::RunGuarded("toolbar delegate", [&] { allowed = d->AllowedItemIdentifiers(*this); });
    return std::find(allowed.begin(), allowed.end(), identifier) != allowed.end();
}

// Makes an item without adding it to m_items; the caller does that. Standard identifiers need no
// delegate, others must be among its allowed ones. Gives null when the identifier is refused or
// the delegate supplies nothing.
std::shared_ptr<ToolbarItem> Toolbar::MakeItem(const std::string& identifier, bool insert)
{
    std::shared_ptr<ToolbarItem> item;
    if (IsStandard(identifier)) {
        item = Make<ToolbarItem>(identifier);
    } else if (auto d = Delegate(); d && IsAllowed(identifier)) {
        Foundation::RunGuarded("toolbar delegate", [&] { item = d->ItemForItemIdentifier(*this, identifier, insert); });
    }
    if (item) {
        // Set before WillAddItem, so the delegate can already reach the toolbar through the item.
        item->m_toolbar = std::static_pointer_cast<Toolbar>(shared_from_this());
        if (auto d = Delegate())
            Foundation::RunGuarded("toolbar delegate", [&] { d->WillAddItem(*this, *item); });
    }
    return item;
}

void Toolbar::EnsureItems()
{
    // Without a delegate m_made stays false, so a later call tries again once one is set.
    if (m_made || !Delegate())
        return;
    // Set before the delegate is called: if it asks for Items() meanwhile, it gets the list so far
    // instead of recursing.
    m_made = true;
    if (m_autosaves && Restore())
        return;
    std::vector<std::string> ids;
    auto d = Delegate();
    Foundation::RunGuarded("toolbar delegate", [&] { ids = d->DefaultItemIdentifiers(*this); });
    for (const auto& id : ids)
        if (auto item = MakeItem(id, true))
            m_items.push_back(item);
}

const std::vector<std::shared_ptr<ToolbarItem>>& Toolbar::Items()
{
    EnsureItems();
    return m_items;
}

void Toolbar::InsertItemWithItemIdentifier(const std::string& identifier, std::size_t index)
{
    EnsureItems();
    auto item = MakeItem(identifier, true);
    if (!item) {
        Foundation::Log("toolbar '%s': item '%s' is not allowed; not inserted\n", m_identifier.c_str(), identifier.c_str());
        return;
    }
    // An index past the end appends: 9 in a row of 3 inserts at 3.
    m_items.insert(m_items.begin() + std::ptrdiff_t(std::min(index, m_items.size())), item);
    Changed();
}

void Toolbar::RemoveItemAtIndex(std::size_t index)
{
    EnsureItems();
    if (index >= m_items.size())
        return;
    // This reference keeps the item alive after the erase, for the delegate's call below.
    auto item = m_items[index];
    m_items.erase(m_items.begin() + std::ptrdiff_t(index));
    if (item->m_view && item->m_view->Superview())
        item->m_view->RemoveFromSuperview();
    item->m_toolbar.reset();
    if (auto d = Delegate())
        Foundation::RunGuarded("toolbar delegate", [&] { d->DidRemoveItem(*this, *item); });
    Changed();
}

void Toolbar::SetDisplayMode(ToolbarDisplayMode mode)
{
    m_displayMode = mode;
    Changed();
}

void Toolbar::SetVisible(bool on)
{
    if (on == m_visible)
        return;
    Foundation::SetObserved(*this, "visible", m_visible, on);
    Changed();
}

void Toolbar::SetAutosavesConfiguration(bool on)
{
    m_autosaves = on;
    // Once the items exist, a stored configuration wins over the current one; if there is none,
    // the current one is saved. Before that nothing happens here, since EnsureItems restores when
    // it builds them.
    if (on && m_made && !Restore())
        Save();
    else if (on && m_made)
        Changed();
}

double Toolbar::Height() const
{
    if (!m_visible)
        return 0;
    switch (m_displayMode) {
    case ToolbarDisplayMode::IconOnly: return 40;
    case ToolbarDisplayMode::LabelOnly: return 28;
    default: return 54;
    }
}

void Toolbar::Changed()
{
    // Uses m_view rather than GetView(), so changing a toolbar that was never shown does not
    // create its view.
    if (m_view) {
        m_view->SetNeedsLayout();
        m_view->SetNeedsDisplay();
        // The mode and visibility decide Height(), so the window has to divide its space again.
        if (auto w = m_view->GetWindow())
            w->TileContent();
    }
    Save();
}

void Toolbar::Save()
{
    auto* defaults = Application::Shared()->Defaults();
    // Before the items are made the list is empty, and saving it would overwrite the stored
    // configuration with nothing.
    if (!m_autosaves || !defaults || m_identifier.empty() || !m_made)
        return;
    Foundation::ValueArray ids;
    for (const auto& item : m_items)
        ids.push_back(Value(item->ItemIdentifier()));
    defaults->SetObject(kConfigurationKeyPrefix + m_identifier,
                        Value(Foundation::ValueDictionary{{"items", Value(std::move(ids))},
                                                          {"displayMode", Value(int64_t(m_displayMode))},
                                                          {"visible", Value(m_visible)}}));
}

// Replaces the items, mode and visibility with the saved ones. Without a saved "items" array it
// returns false and changes nothing, so the caller can fall back; an empty array still counts as a
// configuration and gives an empty row.
bool Toolbar::Restore()
{
    auto* defaults = Application::Shared()->Defaults();
    if (!defaults || m_identifier.empty())
        return false;
    const Value saved = defaults->ObjectForKey(kConfigurationKeyPrefix + m_identifier);
    const auto* d = saved.Dictionary();
    const Foundation::ValueArray* ids = d && d->count("items") ? d->at("items").Array() : nullptr;
    if (!ids)
        return false;
    // Walks a copy, so the loop stays valid even if detaching a view leads back to m_items.
    for (const auto& item : std::vector(m_items))
        if (item->m_view && item->m_view->Superview())
            item->m_view->RemoveFromSuperview();
    m_items.clear();
    for (const Value& v : *ids) {
        const std::string id = v.AsString();
        // Each entry passes through MakeItem again, so an identifier the delegate no longer allows
        // is dropped, as is an entry that is not a string.
        auto item = v.String() ? MakeItem(id, true) : nullptr;
        if (item)
            m_items.push_back(item);
        else
            Foundation::Log("toolbar '%s': saved item '%s' is unknown; dropped\n", m_identifier.c_str(), id.c_str());
    }
    if (d->count("displayMode")) {
        const int64_t mode = d->at("displayMode").AsInteger();
        // Checked before the cast; a number outside the range leaves the current mode.
        if (mode >= 0 && mode <= int64_t(ToolbarDisplayMode::LabelOnly))
            m_displayMode = ToolbarDisplayMode(mode);
    }
    if (d->count("visible"))
        m_visible = d->at("visible").AsBool();
    return true;
}

void ToolbarItem::Validate()
{
    auto app = Application::Shared();
    auto self = std::static_pointer_cast<ToolbarItem>(shared_from_this());
    if (!Action()) {
        // A custom view without an item action validates through its control's.
        auto c = std::dynamic_pointer_cast<Control>(GetView());
        // The item is still passed as the one being validated, although the action and target come
        // from its control. SetEnabled then hands the result on to that control.
        if (c && c->Action())
            SetEnabled(app->ValidateItem(self, c->Action(), c->Target(), c->HasExplicitTarget()));
        return;
    }
    SetEnabled(app->ValidateItem(self, Action(), Target(), HasExplicitTarget()));
}

void Toolbar::ValidateVisibleItems()
{
    for (const auto& item : VisibleItems())
        if (item->Autovalidates() && !item->IsSpace())
            item->Validate();
}

std::vector<std::shared_ptr<ToolbarItem>> Toolbar::VisibleItems()
{
    std::vector<std::shared_ptr<ToolbarItem>> out;
    // Before the view exists nothing has been laid out, so no item counts as visible.
    if (!m_visible || !m_view)
        return out;
    for (const auto& [item, rect] : m_view->ItemRects())
        out.push_back(item);
    return out;
}

// ---- ToolbarView ----

std::vector<std::pair<std::shared_ptr<ToolbarItem>, Rect>> ToolbarView::ItemRects() const
{
    // Works in two passes: the widths are summed first, because the share of each flexible space
    // depends on the total of all the others. The first call may also build the items, through
    // Items().
    std::vector<std::pair<std::shared_ptr<ToolbarItem>, Rect>> out;
    auto toolbar = m_toolbar.lock();
    if (!toolbar)
        return out;
    const auto& items = toolbar->Items();
    const ToolbarDisplayMode mode = toolbar->DisplayMode();
    const TextStyle style{Theme::CurrentLook().fontFamily, Theme::kSmallFontSize};
    std::vector<double> widths;
    double fixed = 0;
    std::size_t flexible = 0;
    for (const auto& item : items) {
        double w = 0;
        const std::string& id = item->ItemIdentifier();
        if (id == kToolbarFlexibleSpaceItemIdentifier)
            ++flexible;
        else if (id == kToolbarSpaceItemIdentifier)
            w = kSpaceWidth;
        else if (id == kToolbarSeparatorItemIdentifier)
            w = kSeparatorWidth;
        else {
            const double label = ShowsLabel(mode) ? std::ceil(Theme::MeasureText(item->Label(), style).width) : 0;
            // A custom view's own width counts in every mode, even when only labels show.
            const double icon = item->GetView() ? item->GetView()->Frame().size.width : ShowsIcon(mode) ? Toolbar::kIconSize : 0;
            w = std::max({kMinItemWidth, label, icon}) + kItemPadding;
        }
        widths.push_back(w);
        fixed += w;
    }
    const Rect b = Bounds();
    const double room = b.size.width - 2 * kItemPadding;
    // The spare room is split evenly: 400 of room, 250 fixed and two flexible spaces give 75 each.
    // When the items already overflow, flexible spaces shrink to 0.
    const double flex = flexible ? std::max(0.0, (room - fixed) / double(flexible)) : 0;
    double x = b.origin.x + kItemPadding;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Rounding down keeps a share from pushing the last item past the edge; 75.5 becomes 75
        // and the rest stays empty at the right.
        const double w = items[i]->ItemIdentifier() == kToolbarFlexibleSpaceItemIdentifier ? std::floor(flex) : widths[i];
        // What does not fit is left out.
        if (x + w > b.origin.x + b.size.width - kItemPadding + 1e-9)
            break;
        out.emplace_back(items[i], Foundation::MakeRect(x, b.origin.y + 1, w, b.size.height - 2));
        x += w;
    }
    return out;
}

// An item that is not in the row, or did not fit, gives an empty rectangle.
Rect ToolbarView::RectOfItem(const ToolbarItem& item) const
{
    for (const auto& [it, r] : ItemRects())
        if (it.get() == &item)
            return r;
    return {};
}

void ToolbarView::Layout()
{
    auto toolbar = m_toolbar.lock();
    if (!toolbar)
        return;
    std::vector<View*> shown;
    for (const auto& [item, r] : ItemRects()) {
        auto v = item->GetView();
        if (!v)
            continue;
        const bool label = ShowsLabel(toolbar->DisplayMode());
        const Size s = v->Frame().size;
        // Y grows upwards and the label lies at the bottom, so the view is centred in the space
        // above it. For r from y 1 to 53 and a view 22 high, the margin is (52 - 14 - 22) / 2 = 8,
        // so the top is 45 and the origin 23.
        const double top = r.MaxY() - (r.size.height - (label ? kLabelHeight : 0) - s.height) / 2;
        v->SetFrameOrigin({std::round(r.origin.x + (r.size.width - s.width) / 2), std::round(top - s.height)});
        if (v->Superview().get() != this)
            AddSubview(v);
        shown.push_back(v.get());
    }
    // Detaches the views of items that were removed, replaced or no longer fit. Walks a copy
    // because RemoveFromSuperview changes the list of subviews.
    for (const auto& v : std::vector(Subviews()))
        if (std::find(shown.begin(), shown.end(), v.get()) == shown.end())
            v->RemoveFromSuperview();
}

void ToolbarView::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    Theme::DrawToolbarBackground(ctx, Bounds());
    auto toolbar = m_toolbar.lock();
    if (!toolbar)
        return;
    const ToolbarDisplayMode mode = toolbar->DisplayMode();
    // Held weakly: if the pressed item is gone this is null and matches no item.
    auto pressed = m_pressed.lock();
    for (const auto& [item, r] : ItemRects()) {
        const std::string& id = item->ItemIdentifier();
        if (id == kToolbarSeparatorItemIdentifier) {
            ctx.FillRect(Graphics::RectF{Theme::AlignedX(ctx, r.origin.x + r.size.width / 2), r.origin.y + 6, Theme::StrokeWidth(ctx, 1), r.size.height - 12},
                         Theme::Border(), Graphics::CompositingOperation::SourceOver);
            continue;
        }
        if (item->IsSpace())
            continue;
        const Theme::State state{item == pressed, !item->IsEnabled(), false};
        if (item == pressed)
            Theme::FillRounded(ctx, r, Theme::kCornerRadius, Theme::CurrentPalette().buttonPressed);
        // A custom view is a subview and draws itself, so only its label is drawn here.
        if (ShowsIcon(mode) && !item->GetView()) {
            const double top = ShowsLabel(mode) ? r.MaxY() - 4 - Toolbar::kIconSize : r.origin.y + (r.size.height - Toolbar::kIconSize) / 2;
            const Rect icon = Foundation::MakeRect(std::round(r.origin.x + (r.size.width - Toolbar::kIconSize) / 2), std::round(top),
                                                   Toolbar::kIconSize, Toolbar::kIconSize);
            if (item->Image())
                Theme::DrawImage(ctx, *item->Image(), icon, state);
            else
                Theme::DrawBezel(ctx, icon, state);
        }
        if (ShowsLabel(mode)) {
            // The strip's height is the kLabelHeight that Layout keeps free below custom views, so
            // label and view do not overlap.
            const Rect label = mode == ToolbarDisplayMode::LabelOnly ? r : Foundation::MakeRect(r.origin.x, r.origin.y + 2, r.size.width, kLabelHeight);
            Theme::DrawLabel(ctx, item->Label(), label, TextAlignment::Center, Theme::TextColour(state),
                             TextStyle{Theme::CurrentLook().fontFamily, Theme::kSmallFontSize});
        }
    }
}

void ToolbarView::MouseDown(const Event& e)
{
    const Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    // Only an enabled item with an action of its own can be pressed. Nothing is sent yet; the
    // press is just remembered for MouseUp.
    for (const auto& [item, r] : ItemRects())
        if (Foundation::Contains(r, p) && !item->IsSpace() && item->IsEnabled() && item->Action()) {
            m_pressed = item;
            SetNeedsDisplay();
            return;
        }
}

void ToolbarView::MouseUp(const Event& e)
{
    auto item = m_pressed.lock();
    // Cleared before the action is sent, so whatever the action does to the toolbar finds no press
    // left over.
    m_pressed.reset();
    SetNeedsDisplay();
    if (!item)
        return;
    const Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    // Position and state are checked afresh: releasing outside the item cancels the click, as does
    // its being disabled or dropping out of the row since the press.
    if (Foundation::Contains(RectOfItem(*item), p) && item->IsEnabled())
        Application::Shared()->SendAction(item->Action(), item->Target(), item);
}

} // namespace QorPlatform::AppKit
