/*
 * Loads windows and views from named layouts on first request and passes controllers' views
 * between parents, sheets and windows. Both getters follow the same path: a loading flag goes up,
 * the layout is loaded with the controller as owner, the outlet is checked, the back link is set,
 * and the did-load hook runs. Presentation builds a window around the presented controller's view
 * and records the presenter, the window and the sheet flag in the presented controller, where
 * DismissViewController reads them again. Because the code uses shared_from_this, controllers must
 * already be held by a shared pointer when these methods run.
 */
#include "Platform/AppKit/Controllers.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>

namespace QorPlatform::AppKit {

void WindowController::Describe(ClassBuilder<WindowController>& c)
{
    c.Outlet("window", &WindowController::m_window)
        .Action("showWindow:", [](WindowController& wc, const std::shared_ptr<Object>& sender) { wc.ShowWindow(sender); });
}

WindowController::WindowController(std::shared_ptr<Window> window) : m_window(std::move(window)) {}

WindowController::~WindowController() = default;

std::shared_ptr<Window> WindowController::GetWindow()
{
    // While loading is under way a nested call gets the still empty pointer instead of starting a
    // second load. A controller with neither window nor layout name simply yields null.
    if (m_window || m_loading || m_layoutName.empty())
        return m_window;
    m_loading = true;
    auto self = std::static_pointer_cast<WindowController>(shared_from_this());
    try {
        WindowWillLoad();
        LoadLayout(m_layoutName, self);
    } catch (...) {
        // The flag must come down on failure too, or later calls would return null without trying
        // again.
        m_loading = false;
        throw;
    }
    m_loading = false;
    if (!m_window)
        throw ObjectError("layout '" + m_layoutName + "' did not fill the window outlet");
    // The link is made before WindowDidLoad so that an override can already go from the window to
    // its controller.
    m_window->SetWindowController(self);
    if (!m_autosaveName.empty())
        m_window->SetFrameAutosaveName(m_autosaveName);
    WindowDidLoad();
    // A document set before the window was loaded could not title it then, so the title is caught
    // up here.
    SynchronizeWindowTitleWithDocumentName();
    return m_window;
}

void WindowController::SetWindow(std::shared_ptr<Window> window)
{
    m_window = std::move(window);
    if (m_window)
        m_window->SetWindowController(std::static_pointer_cast<WindowController>(shared_from_this()));
}

void WindowController::ShowWindow(const std::shared_ptr<Object>&)
{
    if (auto w = GetWindow())
        w->MakeKeyAndOrderFront();
}

// Works on m_window rather than GetWindow, so closing a controller whose window was not loaded
// does not load it.
void WindowController::Close()
{
    if (m_window)
        m_window->Close();
}

void WindowController::SetDocument(const std::shared_ptr<Object>& doc)
{
    m_document = doc;
    if (m_window)
        SynchronizeWindowTitleWithDocumentName();
}

void WindowController::SynchronizeWindowTitleWithDocumentName()
{
    auto doc = Document();
    // The document may be of any Object class, so the property is looked up before its value is
    // read.
    if (!doc || !m_window || !doc->Class().FindProperty("displayName"))
        return;
    m_window->SetTitle(WindowTitleForDocumentDisplayName(doc->ValueForKey("displayName").AsString()));
}

void WindowController::SetWindowFrameAutosaveName(std::string name)
{
    m_autosaveName = std::move(name);
    if (m_window)
        m_window->SetFrameAutosaveName(m_autosaveName);
}

void ViewController::Describe(ClassBuilder<ViewController>& c)
{
    c.Outlet("view", &ViewController::m_view)
        .Property("representedObject", &ViewController::RepresentedObject, &ViewController::SetRepresentedObject)
        .Property("title", &ViewController::Title, &ViewController::SetTitle)
        .Action("dismissController:", [](ViewController& vc, const std::shared_ptr<Object>&) {
            if (auto presenter = vc.m_presenter.lock())
                presenter->DismissViewController(std::static_pointer_cast<ViewController>(vc.shared_from_this()));
        });
}

ViewController::~ViewController()
{
    // A container showing the view finds out in its next layout that the controller has gone.
    if (m_view)
        if (auto parent = m_view->Superview())
            parent->SetNeedsLayout();
}

void ViewController::LoadView() { LoadLayout(LayoutName(), shared_from_this()); }

std::shared_ptr<View> ViewController::GetView()
{
    // The flag lets code that runs inside LoadView ask for the view without recursion; it gets
    // null until the outlet is filled.
    if (m_view || m_loading)
        return m_view;
    m_loading = true;
    auto self = std::static_pointer_cast<ViewController>(shared_from_this());
    try {
        LoadView();
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
    if (!m_view)
        throw ObjectError("layout '" + LayoutName() + "' did not fill the view outlet");
    m_view->SetViewController(self);
    ViewDidLoad();
    return m_view;
}

void ViewController::SetView(std::shared_ptr<View> view)
{
    m_view = std::move(view);
    if (m_view)
        m_view->SetViewController(std::static_pointer_cast<ViewController>(shared_from_this()));
}

// An explicitly set next responder wins. Otherwise the chain goes to the view's superview, or for
// a view without one to its window. m_view is read directly, so walking the chain loads no layout.
std::shared_ptr<Responder> ViewController::NextResponder() const
{
    if (auto next = Responder::NextResponder())
        return next;
    if (!m_view)
        return nullptr;
    if (auto parent = m_view->Superview())
        return parent;
    return m_view->GetWindow();
}

void ViewController::AddChildViewController(const std::shared_ptr<ViewController>& child)
{
    if (!child || child.get() == this)
        return;
    // A child has one parent at a time, so it leaves the old list before joining this one. The
    // parent owns the child, while the link back is weak and forms no cycle.
    child->RemoveFromParentViewController();
    m_children.push_back(child);
    child->m_parent = std::static_pointer_cast<ViewController>(shared_from_this());
}

void ViewController::RemoveFromParentViewController()
{
    auto parent = m_parent.lock();
    if (!parent)
        return;
    // The parent's list may hold the last strong reference; this one keeps the object alive for
    // the lines after the erase.
    auto self = shared_from_this();
    auto& list = parent->m_children;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == this; }), list.end());
    m_parent.reset();
    // A container showing the view lets it go in its next layout.
    if (m_view)
        if (auto container = m_view->Superview())
            container->SetNeedsLayout();
}

namespace {
std::shared_ptr<Window> WindowFor(const std::shared_ptr<ViewController>& vc)
{
    // GetView loads the layout if needed, so the frame read next has its real size. A 400 by 300
    // view gives a 400 by 300 window at the origin.
    auto view = vc->GetView();
    const Rect frame = view->Frame();
    auto window = std::make_shared<Window>(Foundation::MakeRect(0, 0, frame.size.width, frame.size.height),
                                           kTitledWindowMask | kClosableWindowMask);
    window->SetContentView(view);
    window->SetTitle(vc->Title());
    return window;
}
} // namespace

void ViewController::PresentViewControllerAsSheet(const std::shared_ptr<ViewController>& vc)
{
    // Asking for the view loads this controller's own layout if necessary. Without a window to
    // carry the sheet nothing is changed in the presented controller.
    auto parentWindow = GetView()->GetWindow();
    if (!vc || !parentWindow)
        return;
    vc->m_presenter = std::static_pointer_cast<ViewController>(shared_from_this());
    vc->m_asSheet = true;
    vc->m_presentedWindow = WindowFor(vc);
    vc->ViewWillAppear();
    // The sheet's end handler reports ViewDidDisappear, which is why DismissViewController leaves
    // that call out for sheets. The captured pointer keeps the presented controller alive until
    // then.
    parentWindow->BeginSheet(vc->m_presentedWindow, [vc](long) { vc->ViewDidDisappear(); });
    vc->ViewDidAppear();
}

std::shared_ptr<Window> ViewController::PresentViewControllerInWindow(const std::shared_ptr<ViewController>& vc)
{
    if (!vc)
        return nullptr;
    vc->m_presenter = std::static_pointer_cast<ViewController>(shared_from_this());
    vc->m_asSheet = false;
    vc->m_presentedWindow = WindowFor(vc);
    vc->ViewWillAppear();
    vc->m_presentedWindow->MakeKeyAndOrderFront();
    vc->ViewDidAppear();
    return vc->m_presentedWindow;
}

void ViewController::DismissViewController(const std::shared_ptr<ViewController>& vc)
{
    if (!vc || !vc->m_presentedWindow)
        return;
    // The member is emptied before any hook runs, so a second dismissal from inside
    // ViewWillDisappear stops at the check above.
    auto window = std::move(vc->m_presentedWindow);
    vc->m_presentedWindow.reset();
    vc->ViewWillDisappear();
    if (vc->m_asSheet) {
        if (auto parent = window->SheetParent())
            parent->EndSheet(window, kModalResponseCancel);
        else if (auto own = GetView()->GetWindow())
            own->EndSheet(window, kModalResponseCancel); // still waiting behind another sheet
    } else {
        window->Close();
        vc->ViewDidDisappear();
    }
    // The view is taken out of the old window, since a later presentation puts the same view into
    // a new one.
    window->SetContentView(nullptr);
    vc->m_presenter.reset();
}

} // namespace QorPlatform::AppKit
