#pragma once
// Window and view controllers: each loads its layout by name on first use and joins the
// responder chain after what it controls.
#include "Platform/AppKit/Responder.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

class View;
class Window;

class WindowController : public Responder {
    QOR_OBJECT(WindowController, Responder)
public:
    static void Describe(ClassBuilder<WindowController>& c);
    // The layout fills the "window" outlet.
    explicit WindowController(std::string layoutName = {}) : m_layoutName(std::move(layoutName)) {}
    explicit WindowController(std::shared_ptr<Window> window);
    ~WindowController() override;

    const std::string& LayoutName() const { return m_layoutName; }
    // Loads the layout on first use.
    std::shared_ptr<Window> GetWindow();
    bool IsWindowLoaded() const { return m_window != nullptr; }
    void SetWindow(std::shared_ptr<Window> window);
    virtual void WindowWillLoad() {}
    virtual void WindowDidLoad() {}
    void ShowWindow(const std::shared_ptr<Object>& sender = nullptr);
    void Close();

    // The document is next in the action chain.
    std::shared_ptr<Object> Document() const { return m_document.lock(); }
    void SetDocument(const std::shared_ptr<Object>& doc);
    virtual std::string WindowTitleForDocumentDisplayName(const std::string& name) const { return name; }
    // The document's "displayName" through WindowTitleForDocumentDisplayName.
    void SynchronizeWindowTitleWithDocumentName();
    const std::string& WindowFrameAutosaveName() const { return m_autosaveName; }
    void SetWindowFrameAutosaveName(std::string name);

private:
    std::string m_layoutName, m_autosaveName;
    std::shared_ptr<Window> m_window;
    std::weak_ptr<Object> m_document;
    bool m_loading = false;
};

class ViewController : public Responder {
    QOR_OBJECT(ViewController, Responder)
public:
    static void Describe(ClassBuilder<ViewController>& c);
    // An empty layout name means the class's name. The layout fills the "view" outlet.
    explicit ViewController(std::string layoutName = {}) : m_layoutName(std::move(layoutName)) {}
    ~ViewController() override;

    std::string LayoutName() const { return m_layoutName.empty() ? Class().Name() : m_layoutName; }
    std::shared_ptr<View> GetView();
    bool IsViewLoaded() const { return m_view != nullptr; }
    void SetView(std::shared_ptr<View> view);
    // Fills the view on first use: from the layout unless overridden.
    virtual void LoadView();
    virtual void ViewDidLoad() {}
    virtual void ViewWillAppear() {}
    virtual void ViewDidAppear() {}
    virtual void ViewWillDisappear() {}
    virtual void ViewDidDisappear() {}

    const Foundation::Value& RepresentedObject() const { return m_represented; }
    void SetRepresentedObject(Foundation::Value v) { Foundation::SetObserved(*this, "representedObject", m_represented, std::move(v)); }
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string t) { Foundation::SetObserved(*this, "title", m_title, std::move(t)); }

    void AddChildViewController(const std::shared_ptr<ViewController>& child);
    void RemoveFromParentViewController();
    const std::vector<std::shared_ptr<ViewController>>& ChildViewControllers() const { return m_children; }
    std::shared_ptr<ViewController> ParentViewController() const { return m_parent.lock(); }

    // Shown as a sheet on this controller's window, or in a window of its own.
    void PresentViewControllerAsSheet(const std::shared_ptr<ViewController>& vc);
    std::shared_ptr<Window> PresentViewControllerInWindow(const std::shared_ptr<ViewController>& vc);
    void DismissViewController(const std::shared_ptr<ViewController>& vc);
    std::shared_ptr<Window> PresentedWindow() const { return m_presentedWindow; }
    // After the view: its superview.
    std::shared_ptr<Responder> NextResponder() const override;

private:
    std::string m_layoutName, m_title;
    std::shared_ptr<View> m_view;
    Foundation::Value m_represented;
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::weak_ptr<ViewController> m_parent, m_presenter;
    std::shared_ptr<Window> m_presentedWindow;
    bool m_loading = false, m_asSheet = false;
};

} // namespace QorPlatform::AppKit
