/*
 * Builds the document window in code and hands its parts to the document. Registering the layout
 * comes first: when the layout is loaded, its callback finds the controller as owner and calls
 * BuildWindow. That creates the pop-up strip and the scrolled canvas, passes them to the
 * document's setters and connects the window. The controller holds the document weakly, and
 * without it no window is built.
 */
#include "Apps/Create/View/DezudizovWindowController.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "SkeinhubUI1/Core/MenuHelpers.h"
#include "Platform/AppKit/Window.h"

namespace QorSoftware::Create {

using namespace QorPlatform;

namespace {
constexpr double kActionPopupWidth = 48;
constexpr double kActionStripHeight = 26;
} // namespace

DezudizovWindowController::DezudizovWindowController(std::weak_ptr<DezudizovDocument> document)
    : WindowController(kDezudizovWindowLayout), m_document(std::move(document))
{
}

void DezudizovWindowController::BuildWindow(AppKit::LayoutContext& context)
{
    auto document = m_document.lock();
    if (!document)
        return;
    auto window = context.Make<AppKit::Window>(kDezudizovWindowFrame);
    const double w = kDezudizovWindowFrame.size.width, h = kDezudizovWindowFrame.size.height;
    // The action pop-up above the canvas, left; the tool bars join the strip later.
    auto popup = context.Make<AppKit::PopUpButton>(Foundation::MakeRect(0, 0, kActionPopupWidth, kActionStripHeight), true);
    popup->SetIdentifier("actionPopupButton");
    // Only the margins beyond the pop-up stretch, so it keeps its size and corner while the scroll
    // view below takes up all the growth.
    popup->SetAutoresizingMask(AppKit::kViewMaxYMargin | AppKit::kViewMaxXMargin);
    window->ContentView()->AddSubview(popup);
    // In the 1000 by 720 frame this is 1000 by 694, starting at 26, so the strip and the canvas do
    // not overlap.
    const auto content = Foundation::MakeRect(0, kActionStripHeight, w, h - kActionStripHeight);
    auto scroll = context.Make<AppKit::ScrollView>(content);
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    scroll->SetIdentifier("mainScrollView");
    auto canvas = context.Make<DezudizovView>(Foundation::MakeRect(0, 0, content.size.width, content.size.height));
    canvas->SetIdentifier("dezudizovView");
    scroll->SetDocumentView(canvas);
    window->ContentView()->AddSubview(scroll);
    // Key events reach the tools through the canvas, so it gets the focus from the start.
    window->MakeFirstResponder(canvas);
    // The template: its first item (tag 100, the pull-down's title) is where the
    // canvas's context items go; later commands add their fixed items.
    auto actionMenu = Foundation::Make<AppKit::Menu>("Action");
    auto anchor = Foundation::Make<AppKit::MenuItem>("Actions", Foundation::Selector{});
    anchor->SetTag(kActionMenuCanvasItemsTag);
    actionMenu->AddItem(anchor);
    // The pop-up shows a copy while the document keeps the template, so an item added to the
    // template later does not appear here by itself.
    popup->SetMenu(ObjC::CopyMenu(*actionMenu));
    document->setMainScrollView(scroll);
    document->setDezudizovView(canvas);
    document->setActionMenu(actionMenu);
    document->setActionPopupButton(popup);
    context.Connect("window", window);
}

void DezudizovWindowController::WindowDidLoad() { SetWindowFrameAutosaveName(kDezudizovWindowFrameName); }

void RegisterDezudizovWindowLayout()
{
    if (AppKit::HasLayout(kDezudizovWindowLayout))
        return;
    AppKit::RegisterLayout(kDezudizovWindowLayout, [](AppKit::LayoutContext& context) {
        // An owner of another class gets nothing built.
        if (auto wc = std::dynamic_pointer_cast<DezudizovWindowController>(context.Owner()))
            wc->BuildWindow(context);
    });
}

} // namespace QorSoftware::Create
