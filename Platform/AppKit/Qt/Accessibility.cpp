// The model's controls for Qt's accessibility bridge: the canvas of a window answers
// with one interface per model control (role, name, value, state, place), made from
// the model's accessibility elements each time it is asked, and tells the bridge where
// the keyboard focus went.
#include "Platform/AppKit/Accessibility.h"
#include "Platform/AppKit/Qt/QtBackend.h"
#include "Platform/AppKit/Window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWindow>

#include <map>

namespace QorPlatform::AppKit::QtBackend {

namespace {

// Presents a window's canvas and its model controls to Qt as a flat, two-level tree. Qt calls
// Factory for a WindowSurface and gets a SurfaceAccessible, which lists the window's elements
// afresh for each query and hands out a ControlAccessible per view. That object keeps weak
// references and describes its view again whenever a name, state or place is asked. The id map in
// SurfaceAccessible keeps a view's interface the same between queries. NotifyAccessibleFocus walks
// the same children to find the one to announce, so it depends on InstallAccessibility having
// registered the factory first.
QAccessible::Role RoleOf(AccessibilityRole role)
{
    switch (role) {
    case AccessibilityRole::Button: return QAccessible::PushButton;
    case AccessibilityRole::CheckBox: return QAccessible::CheckBox;
    case AccessibilityRole::RadioButton: return QAccessible::RadioButton;
    case AccessibilityRole::PopUpButton: return QAccessible::ComboBox;
    case AccessibilityRole::TextField: return QAccessible::EditableText;
    case AccessibilityRole::StaticText: return QAccessible::StaticText;
    case AccessibilityRole::Slider: return QAccessible::Slider;
    case AccessibilityRole::Stepper: return QAccessible::SpinBox;
    case AccessibilityRole::SegmentedControl: return QAccessible::PageTabList;
    case AccessibilityRole::ColorWell: return QAccessible::ColorChooser;
    case AccessibilityRole::ProgressIndicator: return QAccessible::ProgressBar;
    case AccessibilityRole::Group: return QAccessible::Grouping;
    case AccessibilityRole::Image: return QAccessible::Graphic;
    case AccessibilityRole::None: break;
    }
    return QAccessible::NoRole;
}

class ControlAccessible final : public QAccessibleInterface {
public:
    ControlAccessible(WindowSurface* surface, const std::shared_ptr<View>& view) : m_surface(surface), m_view(view) {}
    // Three things must hold: the canvas exists, the view exists, and the view is still in the
    // window this canvas shows. A view moved to another window therefore turns invalid here
    // although it is alive.
    bool isValid() const override { return m_surface && !m_view.expired() && m_view.lock()->GetWindow() == m_surface->ModelWindow(); }
    // Controls have no QObject behind them, so Qt can't find these interfaces through an object;
    // they are registered by id in For instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_surface ? m_surface->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_surface.data()); }
    // Controls are leaves: the canvas lists its elements in one flat list, so nothing is nested
    // below them.
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QString text(QAccessible::Text t) const override
    {
        // One snapshot serves the whole call. If the view is gone it is a default element, and the
        // strings come out as that element's defaults.
        const AccessibilityElement e = Element();
        if (t == QAccessible::Name)
            return QString::fromStdString(e.name);
        if (t == QAccessible::Value)
            return QString::fromStdString(e.value);
        if (t == QAccessible::Description)
            if (auto v = m_view.lock())
                return QString::fromStdString(v->ToolTip());
        return {};
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const Rect f = Element().frameInWindow;
        // The model's top edge is MaxY, so the corners passed are top left and bottom right. They
        // are converted to widget and then to screen coordinates, which childAt relies on when it
        // compares against a screen point.
        const QPoint a = m_surface->ToWidget({f.origin.x, f.MaxY()}), b = m_surface->ToWidget({f.MaxX(), f.origin.y});
        return QRect(m_surface->mapToGlobal(a), m_surface->mapToGlobal(b)).normalized();
    }
    QAccessible::Role role() const override { return isValid() ? RoleOf(Element().role) : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // A stale control reports the invalid flag alone, so clients holding an old interface
        // learn that it is dead instead of reading default flags.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const AccessibilityElement e = Element();
        s.disabled = !e.enabled;
        s.focusable = e.focusable;
        s.focused = e.focused;
        s.checkable = e.checkable;
        s.checked = e.checked;
        s.readOnly = e.role == AccessibilityRole::StaticText;
        return s;
    }
    // Gives the view's identity to the canvas and the focus search; null once the view is
    // destroyed.
    std::shared_ptr<View> ModelView() const { return m_view.lock(); }

private:
    AccessibilityElement Element() const
    {
        auto v = m_view.lock();
        return v ? DescribeForAccessibility(*v) : AccessibilityElement{};
    }
    // Neither member keeps its target alive: QPointer clears itself when the widget is destroyed,
    // and the weak pointer expires with the view. Clients may hold the interface longer than both.
    QPointer<WindowSurface> m_surface;
    std::weak_ptr<View> m_view;
};

class SurfaceAccessible final : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(WindowSurface* surface) : QAccessibleWidget(surface, QAccessible::Client), m_surface(surface) {}
    // Qt's cache owns the registered interfaces, so they are deleted through their ids, not with
    // delete. Without this they would stay registered after the canvas interface is gone.
    ~SurfaceAccessible() override
    {
        for (const auto& [view, id] : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }
    QString text(QAccessible::Text t) const override
    {
        auto w = m_surface ? m_surface->ModelWindow() : nullptr;
        if (t == QAccessible::Name && w)
            return QString::fromStdString(w->Title());
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(Elements().size()); }
    QAccessibleInterface* child(int index) const override
    {
        // The list is rebuilt per call, so an index is good only while the window's elements stay
        // the same. With 3 elements, 0 to 2 are accepted, and -1 or 3 gives null.
        const auto elements = Elements();
        if (index < 0 || index >= int(elements.size()))
            return nullptr;
        return For(elements[std::size_t(index)].view.lock());
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // An interface of another class casts to null, and a control whose view is gone yields a
        // null view; both skip the loop and give -1.
        auto* c = dynamic_cast<const ControlAccessible*>(child);
        const auto view = c ? c->ModelView() : nullptr;
        const auto elements = Elements();
        for (std::size_t i = 0; view && i < elements.size(); ++i)
            if (elements[i].view.lock() == view)
                return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The first element in list order whose rectangle contains the point wins, so the order of
        // the list decides between overlapping controls.
        for (const auto& e : Elements())
            if (auto* c = For(e.view.lock()); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        for (const auto& e : Elements())
            if (e.focused)
                return For(e.view.lock());
        return nullptr;
    }

private:
    std::vector<AccessibilityElement> Elements() const
    {
        auto w = m_surface ? m_surface->ModelWindow() : nullptr;
        return w ? AccessibilityElements(*w) : std::vector<AccessibilityElement>{};
    }
    // One interface per view for as long as the canvas lives, as the bridge expects.
    QAccessibleInterface* For(const std::shared_ptr<View>& view) const
    {
        if (!view || !m_surface)
            return nullptr;
        auto it = m_ids.find(view.get());
        if (it != m_ids.end()) {
            auto* known = static_cast<ControlAccessible*>(QAccessible::accessibleInterface(it->second));
            // The map's key is a bare address, which a new view can reuse after the old one is
            // destroyed. Comparing the live view catches that: the old interface then yields null
            // or another view, and is deleted and replaced below.
            if (known && known->ModelView() == view)
                return known;
            QAccessible::deleteAccessibleInterface(it->second);
            m_ids.erase(it);
        }
        auto* made = new ControlAccessible(m_surface, view);
        // Registration passes ownership of the interface to Qt; the id kept here is what later
        // finds or deletes it.
        m_ids[view.get()] = QAccessible::registerAccessibleInterface(made);
        return made;
    }
    QPointer<WindowSurface> m_surface;
    // Mutable because Qt's const queries, such as child and childAt, create interfaces on demand.
    mutable std::map<const View*, QAccessible::Id> m_ids;
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    // Null for other objects lets Qt go on to its other factories, so ordinary widgets keep their
    // usual interfaces.
    if (auto* surface = dynamic_cast<WindowSurface*>(object))
        return new SurfaceAccessible(surface);
    return nullptr;
}
} // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(&Factory);
    installed = true;
}

void NotifyAccessibleFocus(WindowSurface& surface, const View* focused)
{
    // With no accessibility client active, this returns before any element list is built.
    if (!QAccessible::isActive() || !focused)
        return;
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&surface);
    for (int i = 0, n = canvas ? canvas->childCount() : 0; i < n; ++i) {
        // The static cast holds because a surface's interface comes from Factory, whose children
        // are all made by For. A null child, from a list that shrank during the loop, is skipped.
        auto* c = static_cast<ControlAccessible*>(canvas->child(i));
        if (c && c->ModelView().get() == focused) {
            QAccessibleEvent event(c, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
            return;
        }
    }
}

} // namespace QorPlatform::AppKit::QtBackend
