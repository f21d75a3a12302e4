#pragma once
// The stitch editor's menu bar: the application menu, File, Edit, Window and Help, which
// later menus join.
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Menu.h"

#include <memory>

namespace Modify {

std::shared_ptr<QorPlatform::AppKit::Menu> MakeModifyMainMenu(QorPlatform::AppKit::DocumentController& dc);

} // namespace Modify
