#pragma once
// A menu item that carries an object type: the area fill and line type items.
#include "Platform/AppKit/Menu.h"

#include <cstdint>
#include <optional>

namespace QorSoftware::Create {

class NSMenuItemWithObType : public QorPlatform::AppKit::MenuItem {
    QOR_OBJECT(NSMenuItemWithObType, QorPlatform::AppKit::MenuItem)
public:
    using MenuItem::MenuItem;
    std::optional<int32_t> objectType; // 0: the fill (line) off
};

} // namespace QorSoftware::Create
