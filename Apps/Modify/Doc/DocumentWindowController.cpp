/*
 * Builds the document's window in code and hands its parts to the document. RegisterDocumentLayout
 * stores a builder under the layout name that the constructor gives the base class, and that
 * builder calls BuildWindow on the controller owning the layout context. BuildWindow creates the
 * views and connects them by outlet name, which must happen before WindowDidLoad wakes the
 * document and zooms its main view to fit. The controller holds the document only weakly, so the
 * steps that need it lock it first and skip their work when it is gone.
 */
#include "Apps/Modify/Doc/DocumentWindowController.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/View/ModifyRulerView.h"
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
    // With the document gone nothing is built and no outlet is connected.
    if (!doc)
        return;
    const auto frame = kDocumentWindowFrame;
    const double w = frame.size.width, h = frame.size.height;
    auto window = Foundation::Make<AppKit::Window>(frame);
    auto content = window->ContentView();

    // The main area is what the panel on the right and the strip below leave over. A 1000 by 720
    // window gives 780 by 656, starting 64 above the bottom, since y runs upwards.
    const double mainWidth = w - kControlPanelWidth, mainHeight = h - kControlStripHeight;
    const double r = kRulerThickness;
    // Inset by the ruler thickness on all four sides, which leaves a border for the rulers. The
    // view below starts at exactly this size.
    auto scroll = Foundation::Make<AppKit::ScrollView>(MakeRect(r, kControlStripHeight + r, mainWidth - 2 * r, mainHeight - 2 * r));
    scroll->SetHasVerticalScroller(true);
    scroll->SetHasHorizontalScroller(true);
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto view = QORZoomView::Make<View>(MakeRect(0, 0, mainWidth - 2 * r, mainHeight - 2 * r));
    view->SetIdentifier("modify-design-view");
    scroll->SetDocumentView(view);
    content->AddSubview(scroll);

    auto strip = Foundation::Make<AppKit::View>(MakeRect(kActionPopupWidth, 0, mainWidth - kActionPopupWidth, kControlStripHeight));
    // The flexible top margin keeps the strip at the bottom with its height fixed while its width
    // follows the window.
    strip->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewMaxYMargin);
    content->AddSubview(strip);
    auto panel = Foundation::Make<AppKit::View>(MakeRect(mainWidth, 0, kControlPanelWidth, h));
    // The flexible left margin keeps the panel at the right edge with its width fixed.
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

    // The rulers round the scroll view; the thread visibility view comes with the strip.
    auto ruler = [&](bool horizontal, Foundation::Rect frame, unsigned mask) -> std::shared_ptr<AppKit::View> {
        // Both kinds are held through the horizontal class, so ModifyRulerViewV has to derive from
        // ModifyRulerViewH.
        std::shared_ptr<ModifyRulerViewH> v;
        if (horizontal)
            v = context.Make<ModifyRulerViewH>(frame);
        else
            v = context.Make<ModifyRulerViewV>(frame);
        v->SetAutoresizingMask(mask);
        content->AddSubview(v);
        return v;
    };
    // Equals the window's height, 64 + 656 = 720 at first start. The rulers stop short of the
    // corners, leaving an empty square of side r at each.
    const double top = kControlStripHeight + mainHeight;
    auto topRuler = ruler(true, MakeRect(r, top - r, mainWidth - 2 * r, r), AppKit::kViewWidthSizable | AppKit::kViewMinYMargin);
    auto btmRuler = ruler(true, MakeRect(r, kControlStripHeight, mainWidth - 2 * r, r), AppKit::kViewWidthSizable | AppKit::kViewMaxYMargin);
    auto lftRuler = ruler(false, MakeRect(0, kControlStripHeight + r, r, mainHeight - 2 * r), AppKit::kViewHeightSizable | AppKit::kViewMaxXMargin);
    auto rhtRuler = ruler(false, MakeRect(mainWidth - r, kControlStripHeight + r, r, mainHeight - 2 * r),
                          AppKit::kViewHeightSizable | AppKit::kViewMinXMargin);
    // The window is connected without naming a target, while the other outlets name the document
    // as theirs.
    context.Connect("window", window);
    context.Connect("mainView", view, doc);
    context.Connect("mainScrollView", scroll, doc);
    context.Connect("controlStripView", strip, doc);
    context.Connect("controlPanelView", panel, doc);
    context.Connect("actionPopupButtonCell", popup, doc);
    context.Connect("actionMenu", actionMenu, doc);
    context.Connect("topRuler", topRuler, doc);
    context.Connect("btmRuler", btmRuler, doc);
    context.Connect("lftRuler", lftRuler, doc);
    context.Connect("rhtRuler", rhtRuler, doc);
    // Key events go to the design view from the start, without a click in it first.
    window->MakeFirstResponder(view);
}

void DocumentWindowController::WindowDidLoad()
{
    // A frame saved under this name in an earlier run takes the place of the built-in first size.
    SetWindowFrameAutosaveName(kDocumentWindowFrameName);
    if (auto doc = m_modifyDocument.lock()) {
        // The document wakes up before the zoom, so ZoomFit works on a view the document has
        // already prepared.
        doc->awakeFromNib();
        if (auto view = doc->mainView())
            view->ZoomFit();
    }
}

std::string DocumentWindowController::WindowTitleForDocumentDisplayName(const std::string& name) const
{
    // Only the last ending is cut: "rose.v2.pes" becomes "rose.v2". A name without a dot, or with
    // its only dot in front, such as ".rose", stays whole.
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void RegisterDocumentLayout()
{
    if (AppKit::HasLayout(kDocumentLayout))
        return;
    AppKit::RegisterLayout(kDocumentLayout, [](AppKit::LayoutContext& context) {
        // An owner of any other class gets nothing built for it.
        if (auto wc = std::dynamic_pointer_cast<DocumentWindowController>(context.Owner()))
            wc->BuildWindow(context);
    });
}

} // namespace Modify
