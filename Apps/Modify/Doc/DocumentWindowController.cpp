#include "Apps/Modify/Doc/DocumentWindowController.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Window.h"

namespace Modify {

using namespace QorPlatform;
using Foundation::MakeRect;

DocumentWindowController::DocumentWindowController(std::weak_ptr<Modify::Document> document)
    : WindowController(kDocumentLayout), m_modifyDocument(std::move(document))
{
    if (auto doc = m_modifyDocument.lock())
        SetDocument(doc);
}

void DocumentWindowController::BuildWindow(AppKit::LayoutContext& context)
{
    auto doc = m_modifyDocument.lock();
    if (!doc)
        return;
    const auto frame = kDocumentWindowFrame;
    const double w = frame.size.width, h = frame.size.height;
    auto window = Foundation::Make<AppKit::Window>(frame);
    auto content = window->ContentView();

    const double mainWidth = w - kControlPanelWidth, mainHeight = h - kControlStripHeight;
    auto scroll = Foundation::Make<AppKit::ScrollView>(MakeRect(0, kControlStripHeight, mainWidth, mainHeight));
    scroll->SetHasVerticalScroller(true);
    scroll->SetHasHorizontalScroller(true);
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto view = QORZoomView::Make<View>(MakeRect(0, 0, mainWidth, mainHeight));
    view->SetIdentifier("modify-design-view");
    scroll->SetDocumentView(view);
    content->AddSubview(scroll);

    auto strip = Foundation::Make<AppKit::View>(MakeRect(kActionPopupWidth, 0, mainWidth - kActionPopupWidth, kControlStripHeight));
    strip->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewMaxYMargin);
    content->AddSubview(strip);
    auto panel = Foundation::Make<AppKit::View>(MakeRect(mainWidth, 0, kControlPanelWidth, h));
    panel->SetAutoresizingMask(AppKit::kViewHeightSizable | AppKit::kViewMinXMargin);
    content->AddSubview(panel);
    auto popup = Foundation::Make<AppKit::PopUpButton>(MakeRect(0, 0, kActionPopupWidth, kControlStripHeight));
    popup->SetPullsDown(true);
    content->AddSubview(popup);
    // The item after which the view's context items go; later issues add their commands.
    auto actionMenu = Foundation::Make<AppKit::Menu>("Action");
    auto anchor = Foundation::Make<AppKit::MenuItem>("", Foundation::Selector{});
    anchor->SetTag(kActionMenuAnchorTag);
    anchor->SetHidden(true);
    actionMenu->AddItem(anchor);

    // Rulers and the thread visibility view: plain hidden views until they come.
    auto hidden = [&content](const char* id) {
        auto v = Foundation::Make<AppKit::View>(MakeRect(0, 0, 1, 1));
        v->SetIdentifier(id);
        v->SetHidden(true);
        content->AddSubview(v);
        return v;
    };
    context.Connect("window", window);
    context.Connect("mainView", view, doc);
    context.Connect("mainScrollView", scroll, doc);
    context.Connect("controlStripView", strip, doc);
    context.Connect("controlPanelView", panel, doc);
    context.Connect("actionPopupButtonCell", popup, doc);
    context.Connect("actionMenu", actionMenu, doc);
    context.Connect("threadVisibilityView", hidden("thread-visibility"), doc);
    context.Connect("topRuler", hidden("top-ruler"), doc);
    context.Connect("btmRuler", hidden("bottom-ruler"), doc);
    context.Connect("lftRuler", hidden("left-ruler"), doc);
    context.Connect("rhtRuler", hidden("right-ruler"), doc);
    window->MakeFirstResponder(view);
}

void DocumentWindowController::WindowDidLoad()
{
    SetWindowFrameAutosaveName(kDocumentWindowFrameName);
    if (auto doc = m_modifyDocument.lock()) {
        doc->awakeFromNib();
        if (auto view = doc->mainView())
            view->ZoomFit();
    }
}

std::string DocumentWindowController::WindowTitleForDocumentDisplayName(const std::string& name) const
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void RegisterDocumentLayout()
{
    if (AppKit::HasLayout(kDocumentLayout))
        return;
    AppKit::RegisterLayout(kDocumentLayout, [](AppKit::LayoutContext& context) {
        if (auto wc = std::dynamic_pointer_cast<DocumentWindowController>(context.Owner()))
            wc->BuildWindow(context);
    });
}

} // namespace Modify
