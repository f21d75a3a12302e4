/*
 * Deep-copies menus and removes items that match a test. CopyMenu and CopyMenuItem call each
 * other, so a copy reaches down through nested submenus and shares no menu or item objects with
 * its source. The three removal functions differ only in the predicate they hand to
 * RemoveMenuItemsWhere, and they look at the given menu's own items, not at those inside submenus.
 */
#include "SkeinhubUI1/Core/MenuHelpers.h"

#include <vector>

namespace QorSoftware::ObjC {

using namespace QorPlatform;
using AppKit::Menu;
using AppKit::MenuItem;

std::shared_ptr<MenuItem> CopyMenuItem(const MenuItem& item)
{
    if (item.IsSeparatorItem())
        return MenuItem::SeparatorItem();
    auto copy = Foundation::Make<MenuItem>(item.Title(), item.Action(), item.KeyEquivalent());
    copy->SetTag(item.Tag());
    copy->SetState(item.State());
    copy->SetKeyEquivalentModifierMask(item.KeyEquivalentModifierMask());
    // The target is set only when the source names one, so an item that relies on the default
    // target keeps doing so in the copy.
    if (item.HasExplicitTarget())
        copy->SetTarget(item.Target());
    copy->SetEnabled(item.IsEnabled());
    copy->SetHidden(item.IsHidden());
    copy->SetImage(item.Image());
    copy->SetRepresentedObject(item.RepresentedObject());
    copy->SetIdentifier(item.Identifier());
    copy->SetIndentationLevel(item.IndentationLevel());
    if (auto submenu = item.Submenu())
        copy->SetSubmenu(CopyMenu(*submenu));
    return copy;
}

std::shared_ptr<Menu> CopyMenu(const Menu& menu)
{
    auto copy = Foundation::Make<Menu>(menu.Title());
    copy->SetAutoenablesItems(menu.AutoenablesItems());
    for (const auto& item : menu.Items())
        copy->AddItem(CopyMenuItem(*item));
    return copy;
}

namespace {
template <class Pred> void RemoveMenuItemsWhere(Menu& menu, Pred pred)
{
    // Held by value, so that RemoveItem cannot disturb the loop.
    const std::vector<std::shared_ptr<MenuItem>> items = menu.Items();
    for (const auto& item : items)
        if (pred(*item))
            menu.RemoveItem(item);
}
} // namespace

void RemoveMenuItemsWithDuplicateActions(Menu& menu, Foundation::Selector action)
{
    std::shared_ptr<MenuItem> last;
    for (const auto& item : menu.Items())
        if (item->Action() == action)
            last = item;
    // Compares addresses, not contents: with actions A, B, A and A asked for, the first item goes
    // and the other two stay.
    RemoveMenuItemsWhere(menu, [&](const MenuItem& item) { return item.Action() == action && &item != last.get(); });
}

void RemoveMenuItemsWithSelector(Menu& menu, Foundation::Selector action)
{
    RemoveMenuItemsWhere(menu, [&](const MenuItem& item) { return item.Action() == action; });
}

void RemoveMenuItemsWithSubmenuItemTag(Menu& menu, int64_t tag)
{
    RemoveMenuItemsWhere(menu, [&](const MenuItem& item) {
        auto sub = item.Submenu();
        // The emptiness test must come first, because front() on an empty list is undefined.
        return sub && !sub->Items().empty() && sub->Items().front()->Tag() == tag;
    });
}

} // namespace QorSoftware::ObjC
