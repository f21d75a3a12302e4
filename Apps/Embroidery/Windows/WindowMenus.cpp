/*
 * Builds the window's menus out of titles, selectors and tags. The Add functions append to a menu
 * the caller already has, and the Make functions create a new one and fill it through them. The
 * selector names also lead to the "validate_" rules of the window controller, so renaming one here
 * detaches its item from its rule.
 */
#include "Apps/Embroidery/Windows/WindowMenus.h"

#include "Apps/Embroidery/Windows/WindowTools.h"

namespace QorSoftware::Studio {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Sel;

void AddArrangeItems(Menu& menu)
{
    menu.AddItem("Align Left", Sel("AlignLeft:"));
    menu.AddItem("Align Center", Sel("AlignCenter:"));
    menu.AddItem("Align Right", Sel("AlignRight:"));
    menu.AddItem("Align Top", Sel("AlignTop:"));
    menu.AddItem("Align Middle", Sel("AlignMiddle:"));
    menu.AddItem("Align Bottom", Sel("AlignBottom:"));
    menu.AddItem(MenuItem::SeparatorItem());
    menu.AddItem("Distribute Horizontally", Sel("DistributeHorz:"));
    menu.AddItem("Distribute Vertically", Sel("DistributeVert:"));
    menu.AddItem(MenuItem::SeparatorItem());
    menu.AddItem("Move Forward", Sel("MoveDesignForwards:"));
    menu.AddItem("Move Backward", Sel("MoveDesignBackwards:"));
    menu.AddItem("Move to Front", Sel("MoveDesignToFront:"));
    menu.AddItem("Move to Back", Sel("MoveDesignToBack:"));
}

std::shared_ptr<Menu> MakeArrangeMenu(const std::string& title)
{
    auto menu = QorPlatform::Foundation::Make<Menu>(title);
    AddArrangeItems(*menu);
    return menu;
}

void AddBackgroundLevelItems(Menu& menu)
{
    // All five items send the same selector, so the tag is what tells them apart: 25% carries
    // 1025.
    for (const int level : kBackgroundLevels)
        menu.AddItem(std::to_string(level) + "%", Sel("setBackgroundLevel:"))->SetTag(kBackgroundLevelTagBase + level);
}

std::shared_ptr<Menu> MakeBackgroundLevelMenu()
{
    // A new menu on each call, so its items can be changed without touching the levels in a
    // submenu made by AddBackgroundItems.
    auto menu = QorPlatform::Foundation::Make<Menu>("Fade");
    menu->AddItem("Fade…", Sel("fadeBackground:"));
    menu->AddItem(MenuItem::SeparatorItem());
    AddBackgroundLevelItems(*menu);
    return menu;
}

void AddBackgroundItems(Menu& menu)
{
    menu.AddItem("Load Background…", Sel("loadBackgroundImage:"));
    menu.AddItem("Fade Background…", Sel("fadeBackground:"));
    // The submenu comes back empty and is filled in place, already attached to its parent item.
    auto levels = menu.AddSubmenuWithTitle("Background Level");
    AddBackgroundLevelItems(*levels);
    menu.AddItem("Move Background", Sel("moveBackgroundImage:"));
    menu.AddItem("Delete Background", Sel("deleteBackgroundImage:"));
}

void AddZoomItems(Menu& menu)
{
    menu.AddItem("Zoom In", Sel("zoomIn:"), "+");
    menu.AddItem("Zoom Out", Sel("zoomOut:"), "-");
    menu.AddItem("Zoom to Fit", Sel("zoomFit:"), "0");
    menu.AddItem("Zoom to Rectangle", Sel("zoomToRectangle:"));
    auto steps = menu.AddSubmenuWithTitle("Zoom to");
    // The tag is the bare percentage, with no base added: 400% carries 400.
    for (const int percent : {25, 50, 75, 100, 200, 400, 800, 1600, 3200})
        steps->AddItem(std::to_string(percent) + "%", Sel("zoomToPercentage:"))->SetTag(percent);
}

} // namespace QorSoftware::Studio
