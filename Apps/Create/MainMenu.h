#pragma once
// The digitizer's menu bar; later issues add their menus and items to it.
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Menu.h"

#include <memory>

namespace QorSoftware::Create {

std::shared_ptr<QorPlatform::AppKit::Menu> MakeCreateMainMenu(QorPlatform::AppKit::DocumentController& dc);

} // namespace QorSoftware::Create
