#pragma once
// The Qt 6 backend's parts: the session that runs model passes under the desktop's event
// loop, the backend the model talks to, and one canvas widget per model window.
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Event.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Object.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QEventLoop;
class QSocketNotifier;
class QDragEnterEvent;
class QDragMoveEvent;
class QDragLeaveEvent;
class QDropEvent;

namespace QorPlatform::Graphics {
class Image;
}
namespace QorPlatform::AppKit {
class View;
}

namespace QorPlatform::AppKit::QtBackend {

class DesktopBackend;
class ClipboardMirror;

// A model image's best bitmap at its scale; null when it has none.
QImage ToolkitImage(const Graphics::Image& image);

// Model screen coordinates (points, origin at the primary screen's bottom left, y up)
// against the desktop's (origin top left, y down).
Foundation::Rect ScreenRectToModel(const QRect& r);
QRect ScreenRectToDesktop(const Foundation::Rect& r);
// A window size in points the desktop can show: not a number, zero and negative become
// one point, more than the backing-store cap is cut to it.
double SaneWindowSide(double points);
// The backing scale for a device-pixel ratio: 1 for zero or not a number, at most the
// model's cap.
double BackingScaleForRatio(double devicePixelRatio);

class Session {
public:
    // Makes the QApplication when none exists (kept for the process).
    Session(int& argc, char** argv);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    static Session* Current();

    DesktopBackend& Backend() { return *m_backend; }
    // Finishes launching and runs the desktop's loop until the model terminates.
    int Exec();
    // Arms the one timer at the next thing the model has to do.
    void Schedule();
    // Input arrived: an idle wait inside a model pass ends, a pass runs soon.
    void Wake();
    bool InPass() const { return m_inPass > 0; }
    // Model work that Qt asks for (closes, menu choices, dialog answers) runs in a pass.
    static void Defer(std::function<void()> work);
    // Whether Qt input may reach this window now: no modal session or tracking loop
    // stands in its way.
    static bool WindowTakesInput(const Window& window);

private:
    void RunPass();
    void IdleWait(double seconds);

    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_timer;
    int m_inPass = 0;
    bool m_wakeRequested = false;
    std::vector<QEventLoop*> m_waits;
    std::shared_ptr<DesktopBackend> m_backend;
    std::unique_ptr<ClipboardMirror> m_clipboard;
};

// The general pasteboard and the desktop's clipboard mirror each other: a model write
// offers the table's formats, whose data is asked of the model only when the desktop
// asks; another program's copy becomes the model's foreign contents.
class ClipboardMirror {
public:
    ClipboardMirror();
    ~ClipboardMirror();
    ClipboardMirror(const ClipboardMirror&) = delete;
    ClipboardMirror& operator=(const ClipboardMirror&) = delete;

private:
    void ModelChanged();
    void DesktopChanged();
    QMetaObject::Connection m_connection;
    bool m_exporting = false;
};

// The canvas of one model window: shows the backing store and turns input into model
// events. Holds its window weakly.
class WindowSurface final : public QWidget {
public:
    // A top-level window of its own (under `parent` for a sheet), or a canvas placed in
    // `parent` when embedded (a dialog's accessory).
    WindowSurface(const std::shared_ptr<Window>& window, QWidget* parent, bool embedded = false);
    ~WindowSurface() override;
    std::shared_ptr<Window> ModelWindow() const { return m_window.lock(); }
    const Window* Key() const { return m_key; }
    // Geometry, title, flags and scale from the model.
    void SyncFromModel();
    void SyncScale();
    void ShowDrawn(const std::vector<Foundation::Rect>& drawn);
    QPoint ToWidget(Foundation::Point inWindow) const;
    Foundation::Point ToModel(QPointF inWidget) const;
    void SetMenuBar(QMenuBar* bar);
    // Painted once from the model's drawing at the surface's own scale.
    bool Painted() const { return m_painted; }
    // The view the bridge was last told has the focus.
    const View* AccessibleFocus() const { return m_accessibleFocus; }
    void SetAccessibleFocus(const View* v) { m_accessibleFocus = v; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* e) override;
    // Desktop drags over the surface become the model's destination calls.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab belongs to the model

private:
    void Post(Event e);
    void Mouse(QMouseEvent* e, bool down, bool up);
    void FrameToModel();
    friend class SurfaceHost;
    void HostClosing();
    void HostActivated();

    std::weak_ptr<Window> m_window;
    const Window* m_key;
    bool m_syncing = false;
    bool m_embedded, m_painted = false;
    QMenuBar* m_menuBar = nullptr;
    const View* m_accessibleFocus = nullptr;
    Foundation::NotificationCenter::Token m_resized, m_moved;
    Foundation::ObservationToken m_title, m_edited;
    // Click counting by the model's interval and distance.
    int m_lastButton = -1;
    double m_lastClickTime = -1e9;
    QPointF m_lastClickPos;
    int64_t m_clickCount = 0;
};

class DesktopBackend final : public Backend {
public:
    explicit DesktopBackend(Session& session) : m_session(session) {}
    ~DesktopBackend() override;

    std::vector<Screen> Screens() override;
    void WindowOrdered(Window& window, bool front) override;
    void WindowZoomed(Window& window, bool on) override;
    void KeyWindowChanged(Window* key) override;
    void WindowDisplayed(Window& window, const std::vector<Foundation::Rect>& drawn) override;
    void ModalSessionBegan(ModalRequest& request) override;
    void SheetBegan(Window& parent, ModalRequest* request) override;
    std::shared_ptr<MenuItem> PopUpContextMenu(Menu& menu, View& view) override;
    void Beep() override;
    void ColorPanelOrdered(bool front) override;
    void CursorChanged(const Cursor& cursor) override;
    void CursorHidden(bool hidden) override;
    // A model drag runs as a desktop drag (a nested loop).
    bool RunDraggingSession(DraggingSession& session) override;
    std::optional<Foundation::Point> PointerLocationInWindow(Window& window) override;

    WindowSurface* SurfaceFor(const Window& window);
    // The desktop activated the window: key and main in the model, not activated back.
    void FollowDesktopActivation(Window& window);
    std::size_t BeepCount() const { return m_beeps; }
    QColorDialog* ColorDialog() const { return m_colorDialog; }
    // The open or save dialog showing now, if any.
    QFileDialog* FileDialog() const { return m_fileDialog; }
    // The print or page-setup dialog showing now, if any.
    QDialog* PrintDialog() const { return m_printDialog; }

private:
    void Sweep();
    // A file dialog for the panel; `parent` makes it window-modal to that surface.
    void RunFileDialog(ModalRequest& request, WindowSurface* parent, std::function<void(long)> done);
    // The print dialog (the accessories in option tabs) or the page-setup dialog for the
    // panel's print info (PrintDialog.cpp).
    // Window-modal over the parent's surface for a sheet, else application-modal.
    void RunPrintDialog(ModalRequest& request, WindowSurface* parent, std::function<void(long)> done);
    // A model view shown inside a dialog, on a borderless host window living as long.
    WindowSurface* AccessoryCanvas(const std::shared_ptr<View>& view, QWidget* dialog);
    QMenuBar* MakeMenuBar(QWidget* parent);

    Session& m_session;
    std::map<const Window*, QPointer<WindowSurface>> m_surfaces;
    QPointer<QColorDialog> m_colorDialog;
    QPointer<QFileDialog> m_fileDialog;
    QPointer<QDialog> m_printDialog;
    std::size_t m_beeps = 0;
    bool m_cursorHidden = false, m_followingDesktop = false;
};

// The canvases answer Qt's accessibility bridge with one interface per model control.
void InstallAccessibility();
// Tells the bridge (when one listens) that the keyboard focus is on the view.
void NotifyAccessibleFocus(WindowSurface& surface, const View* focused);

// Builds a desktop menu from a model menu: validated when it opens (titles, state,
// enabled, hidden), shortcut texts shown while the model keeps its key equivalents, a
// choice performed in the next model pass.
void FillMenu(QMenu& target, const std::shared_ptr<Menu>& model);
// The model's items (validated submenus included) as actions; `bind` connects each.
void AddMenuItems(QMenu& target, const Menu& model, const std::function<void(QAction*, const std::shared_ptr<MenuItem>&)>& bind);
// The key-equivalent text shown beside a title ("Ctrl+Shift+Z").
QString ShortcutText(const MenuItem& item);

} // namespace QorPlatform::AppKit::QtBackend
