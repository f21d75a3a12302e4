#pragma once
// Copies and clean-ups of the editors' action pop-up menus.
#include "Platform/AppKit/Menu.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::ObjC {

// The item with its title, action, tag, target, key, state, represented object and a
// copy of its submenu.
std::shared_ptr<QorPlatform::AppKit::MenuItem> CopyMenuItem(const QorPlatform::AppKit::MenuItem& item);
std::shared_ptr<QorPlatform::AppKit::Menu> CopyMenu(const QorPlatform::AppKit::Menu& menu);
// Of several items with the action only the last one stays.
void RemoveMenuItemsWithDuplicateActions(QorPlatform::AppKit::Menu& menu, QorPlatform::Foundation::Selector action);
// Every item with the action goes.
void RemoveMenuItemsWithSelector(QorPlatform::AppKit::Menu& menu, QorPlatform::Foundation::Selector action);
// Every item whose submenu's first item has the tag goes.
void RemoveMenuItemsWithSubmenuItemTag(QorPlatform::AppKit::Menu& menu, int64_t tag);

} // namespace QorSoftware::ObjC
