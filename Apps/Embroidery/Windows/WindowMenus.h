#pragma once
// The window's commands as menu items, shared by the menu bar and the window's own
// controls (the actions pop-up, the fade segment's levels).
#include "Platform/AppKit/Menu.h"

#include <memory>
#include <string>

namespace QorSoftware::Studio {

// The fixed background levels, in percent.
inline constexpr int kBackgroundLevels[] = {0, 25, 50, 75, 100};

// The six alignments, the two distributions and the four sewing-order moves.
void AddArrangeItems(QorPlatform::AppKit::Menu& menu);
std::shared_ptr<QorPlatform::AppKit::Menu> MakeArrangeMenu(const std::string& title);
// The fixed levels, each tagged 1000 plus its percentage.
void AddBackgroundLevelItems(QorPlatform::AppKit::Menu& menu);
std::shared_ptr<QorPlatform::AppKit::Menu> MakeBackgroundLevelMenu();
// Load, fade, the fixed levels, move and delete.
void AddBackgroundItems(QorPlatform::AppKit::Menu& menu);
// In, out, to fit, to a rectangle and to the fixed percentages.
void AddZoomItems(QorPlatform::AppKit::Menu& menu);

} // namespace QorSoftware::Studio
