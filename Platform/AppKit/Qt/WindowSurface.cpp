/*
 * Puts one model window on the desktop and carries input back to the model. A top-level surface
 * sits inside a host widget that owns the frame, title and menu bar, while an embedded one sits
 * directly in a dialog. Geometry flows both ways, and a shared syncing flag stops each direction
 * from echoing into the other. Mouse, wheel, key and gesture input becomes model events that are
 * queued and wake the session. Closing, activation and input-method text are deferred into a model
 * pass and hold the window weakly. Painting reads the model's backing store directly.
 */
#include "Platform/AppKit/Qt/QtBackend.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/ToolTip.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Clock.h"

#include <QCloseEvent>
#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace QorPlatform::AppKit::QtBackend {

namespace {
// The title with the desktop's edited mark of a document window ("[*]" places it).
void ShowTitle(QWidget* host, const Window& w)
{
    host->setWindowTitle(QString::fromStdString(w.Title()).replace("[*]", "[[*]]") + "[*]");
    // Qt draws the modified mark at a "[*]" placeholder, so this flag shows only because the title
    // above ends in one.
    host->setWindowModified(w.IsDocumentEdited());
}

// Clicks closer in place than this (and in time than the desktop's interval) count as one
// multiple click.
constexpr double kDoubleClickDistance = 4;
// Wheel angles come in eighths of a degree; one notch (15 degrees) is one line.
constexpr double kAngleUnitsPerLine = 120;
// Where the pointer is said to be once it left the window.
constexpr double kOutside = -1e6;
} // namespace

// The desktop window around a surface: its frame, title, menu bar and close button.
class SurfaceHost final : public QWidget {
public:
    // The parent picks the window type here, and SyncFromModel tests parentWidget() again when it
    // rebuilds the flags, so a sheet stays a dialog.
    SurfaceHost(WindowSurface* surface, QWidget* parent) : QWidget(parent, parent ? Qt::Dialog : Qt::Window), m_surface(surface)
    {
        // No margins or spacing: SyncFromModel computes the host's height as the surface plus the
        // menu bar, and any padding would shift the canvas off the model's frame.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // Not owned through this pointer. The surface's destructor sets it to null, so each handler
    // below tests it first.
    WindowSurface* m_surface;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // The model decides: a close request is PerformClose in the next pass.
        e->ignore();
        if (m_surface)
            m_surface->HostClosing();
    }
    void moveEvent(QMoveEvent*) override
    {
        // A child gets no move event when its window moves, because its position inside the parent
        // is unchanged. The host therefore reports the move for it.
        if (m_surface)
            m_surface->FrameToModel();
    }
    void changeEvent(QEvent* e) override
    {
        // Qt sends ActivationChange on losing activation as well as on gaining it;
        // isActiveWindow() lets only the gain through.
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_surface)
            m_surface->HostActivated();
        QWidget::changeEvent(e);
    }
};

// A top-level surface starts without a parent and is reparented when the new host's layout takes
// it, after which window() returns the host. For an embedded surface window() is the enclosing
// dialog, which is why title and flag changes are skipped there. m_key keeps the window's address
// for comparison even after the weak pointer has expired.
WindowSurface::WindowSurface(const std::shared_ptr<Window>& window, QWidget* parent, bool embedded)
    : QWidget(embedded ? parent : nullptr), m_window(window), m_key(window.get()), m_embedded(embedded)
{
    if (!embedded) {
        auto* host = new SurfaceHost(this, parent);
        host->layout()->addWidget(this);
    }
    // Qt does not erase behind this widget, so paintEvent has to cover every pixel of the region
    // it is given, including before the model has drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking Qt reports moves only while a button is held, and the model would get no
    // MouseMoved events between entering and leaving.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    auto& centre = Foundation::NotificationCenter::Default();
    // While m_syncing is set the change came from the desktop or from a sync already running, and
    // answering it would start a loop.
    auto sync = [this](const Foundation::Notification&) {
        if (!m_syncing)
            SyncFromModel();
    };
    m_resized = centre.AddObserver(kWindowDidResizeNotification, window, sync);
    m_moved = centre.AddObserver(kWindowDidMoveNotification, window, sync);
    m_title = Foundation::Observe(window, "title", 0, [this](const Foundation::ObservedChange&) {
        if (auto w = ModelWindow(); w && !m_embedded)
            ShowTitle(this->window(), *w);
    });
    m_edited = Foundation::Observe(window, "documentEdited", 0, [this](const Foundation::ObservedChange&) {
        if (auto w = ModelWindow(); w && !m_embedded)
            ShowTitle(this->window(), *w);
    });
}

WindowSurface::~WindowSurface()
{
    // When the host itself is being destroyed, its SurfaceHost part is already gone by the time Qt
    // deletes the children. The cast then gives null and nothing is written. The pointer is
    // cleared only when the surface dies first.
    if (auto* host = dynamic_cast<SurfaceHost*>(window()))
        host->m_surface = nullptr;
}

void WindowSurface::SetMenuBar(QMenuBar* bar)
{
    m_menuBar = bar;
    // The layout places the bar above the surface. The bar's height is added to the host in
    // SyncFromModel, so the model's frame goes on describing the canvas alone.
    if (!m_embedded && bar)
        window()->layout()->setMenuBar(bar);
}

// Pushes the model's state to the desktop. Flags are settled first, since changing them can
// recreate the native window, then title, size limits and finally the host's geometry. An expired
// window leaves everything as it is.
void WindowSurface::SyncFromModel()
{
    auto w = ModelWindow();
    if (!w)
        return;
    // The resize and move events caused below reach FrameToModel, which returns while this is set.
    // Any early return added before the reset would cut the surface off from later changes.
    m_syncing = true;
    const QRect r = ScreenRectToDesktop(w->Frame());
    if (m_embedded) {
        // Only the size comes from the model here; the position belongs to the dialog.
        setFixedSize(r.size());
    } else {
        QWidget* host = window();
        const unsigned style = w->StyleMask();
        // A host with a parent is a dialog whatever its style says; the utility style counts only
        // for windows without one.
        Qt::WindowFlags flags = host->parentWidget() ? Qt::Dialog : (style & kUtilityWindowMask) ? Qt::Tool : Qt::Window;
        if (style == kBorderlessWindowMask)
            flags |= Qt::FramelessWindowHint;
        else
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        // CustomizeWindowHint switched off the default buttons, so each one has to be asked for by
        // its style bit.
        if (style & kClosableWindowMask)
            flags |= Qt::WindowCloseButtonHint;
        if (style & kMiniaturizableWindowMask)
            flags |= Qt::WindowMinimizeButtonHint;
        if ((style & kResizableWindowMask) && !host->parentWidget())
            flags |= Qt::WindowMaximizeButtonHint;
        // Floating panels and raised levels stay above document windows.
        if (w->Level() > 0 || (style & kUtilityWindowMask))
            flags |= Qt::WindowStaysOnTopHint;
        // Popovers: frameless tool windows of the anchor's window, drawn whole by the model.
        if (w->Level() == kPopoverWindowLevel && host->parentWidget())
            flags = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
        // Tips are the desktop's tool-tip windows: never activated, never focused.
        if (w->Level() == kToolTipWindowLevel) {
            // This assigns rather than adds, as the popover case does, and so drops the buttons
            // and hints collected above.
            flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
            host->setAttribute(Qt::WA_ShowWithoutActivating);
        }
        // setWindowFlags hides the widget, so it is called only on a real difference and a visible
        // host is shown again afterwards.
        if (host->windowFlags() != flags) {
            const bool visible = host->isVisible();
            host->setWindowFlags(flags);
            if (visible)
                host->show();
        }
        ShowTitle(host, *w);
        const int bar = m_menuBar ? m_menuBar->sizeHint().height() : 0;
        // The limits are set on the surface rather than the host, so they exclude the menu bar.
        // Passing through SaneWindowSide keeps the conversion to int in range for unbounded or
        // invalid model sizes.
        if (style & kResizableWindowMask) {
            setMinimumSize(int(SaneWindowSide(w->MinSize().width)), int(SaneWindowSide(w->MinSize().height)));
            setMaximumSize(int(SaneWindowSide(w->MaxSize().width)), int(SaneWindowSide(w->MaxSize().height)));
            resize(r.size());
        } else {
            setFixedSize(r.size());
        }
        // The host starts higher by the bar's height and is taller by the same amount. With a
        // canvas at y 100, 500 high, and a bar of 22, the host gets y 78 and height 522, and the
        // canvas still begins at 100.
        host->setGeometry(r.x(), r.y() - bar, r.width(), r.height() + bar);
    }
    m_syncing = false;
}

// Passes the screen's scale to the model and wakes the session so that a pass can redraw. Nothing
// happens when the scale is unchanged, which lets resize, screen change and paint all call it
// freely.
void WindowSurface::SyncScale()
{
    auto w = ModelWindow();
    const double scale = BackingScaleForRatio(devicePixelRatioF());
    if (w && w->BackingScaleFactor() != scale) {
        w->SetBackingScaleFactor(scale);
        if (auto* s = Session::Current())
            s->Wake();
    }
}

// Reports a move or resize made on the desktop. Hidden surfaces are left out, as are embedded
// ones, whose place is the dialog's business, and changes that SyncFromModel itself is making.
void WindowSurface::FrameToModel()
{
    auto w = ModelWindow();
    if (!w || m_syncing || m_embedded || !isVisible())
        return;
    // Measured from the canvas, not the host, so title bar and menu bar stay out of the model's
    // frame.
    const QRect global(mapToGlobal(QPoint(0, 0)), size());
    const Rect f = ScreenRectToModel(global);
    if (f == w->Frame())
        return;
    // Keeps the notifications observed in the constructor from calling SyncFromModel in the middle
    // of SetFrame. It is cleared before the clamp check, where that call is wanted: if the user
    // drags to 300 wide and the model holds 400, the desktop window is set back to 400.
    m_syncing = true;
    w->SetFrame(f);
    m_syncing = false;
    // The model may have clamped the size.
    if (!(w->Frame().size == f.size))
        SyncFromModel();
    if (auto* s = Session::Current())
        s->Wake();
}

void WindowSurface::resizeEvent(QResizeEvent*)
{
    FrameToModel();
    SyncScale();
}

void WindowSurface::moveEvent(QMoveEvent*) { FrameToModel(); }

void WindowSurface::HostClosing()
{
    // The window may be gone before the pass runs, so the work holds it weakly. A window blocked
    // by a modal session or tracking loop beeps instead of closing.
    std::weak_ptr<Window> weak = m_window;
    Session::Defer([weak] {
        if (auto w = weak.lock(); w && Session::WindowTakesInput(*w))
            w->PerformClose();
        else if (w)
            Application::Shared()->Beep();
    });
}

void WindowSurface::HostActivated()
{
    std::weak_ptr<Window> weak = m_window;
    // Becomes null if the host is deleted before the deferred work runs.
    QPointer<QWidget> host = window();
    Session::Defer([weak, host] {
        auto w = weak.lock();
        // Only the desktop's current choice: a stale activation would chase a newer one.
        if (!w || !host || QApplication::activeWindow() != host || !w->IsVisible() || !Session::WindowTakesInput(*w))
            return;
        if (auto* s = Session::Current())
            s->Backend().FollowDesktopActivation(*w);
    });
}

void WindowSurface::closeEvent(QCloseEvent* e)
{
    // A close aimed at the surface itself takes the same route as one on the host: refused here,
    // decided by the model later.
    e->ignore();
    HostClosing();
}

// Flips y against the model frame's height and rounds to whole widget pixels. In a window 500
// high, (10, 480) becomes (10, 20). The widget's own height stands in once the window is gone.
QPoint WindowSurface::ToWidget(Foundation::Point p) const
{
    auto w = ModelWindow();
    const double h = w ? w->Frame().size.height : height();
    return QPoint(int(std::lround(p.x)), int(std::lround(h - p.y)));
}

// The inverse of ToWidget but unrounded, so fractional pointer positions survive: (10.5, 20) in a
// window 500 high gives (10.5, 480).
Foundation::Point WindowSurface::ToModel(QPointF p) const
{
    auto w = ModelWindow();
    const double h = w ? w->Frame().size.height : height();
    return {p.x(), h - p.y()};
}

void WindowSurface::ShowDrawn(const std::vector<Foundation::Rect>& drawn)
{
    QRegion region;
    // Each rectangle is widened to whole points before the flip, so partly covered pixels are
    // repainted too, and one more pixel is added at right and bottom. In a window 100 high, x 10.4
    // to 15.4 and y 20.6 to 25.6 marks columns 10 to 16 and rows 74 to 80.
    for (const auto& r : drawn) {
        const QPoint a = ToWidget({std::floor(r.origin.x), std::ceil(r.MaxY())});
        const QPoint b = ToWidget({std::ceil(r.MaxX()), std::floor(r.origin.y)});
        region += QRect(a, b - QPoint(1, 1)).normalized().adjusted(0, 0, 1, 1);
    }
    update(region);
}

void WindowSurface::paintEvent(QPaintEvent* e)
{
    auto w = ModelWindow();
    QPainter painter(this);
    // Source mode replaces the old pixels, alpha included. Blending would let earlier contents
    // show through, since nothing is erased beforehand.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!w || w->BackingStore().empty()) {
        // Shown before the model's first drawing: not yet what the window looks like.
        const Graphics::Color c = Theme::WindowBackground();
        painter.fillRect(e->rect(), QColor::fromRgbF(float(c.red), float(c.green), float(c.blue)));
        return;
    }
    if (BackingScaleForRatio(devicePixelRatioF()) != w->BackingScaleFactor())
        SyncScale(); // drawn sharp in the next pass; scaled until then
    else
        m_painted = true;
    // Taken from the store's real width, not the scale factor, so a store drawn at another scale
    // still fills the window. A store 1600 wide for an 800-point window gives 2, and a strip at x
    // 10, 20 wide, reads source pixels 20 to 60. The lower bound of 1 prevents division by zero.
    const double scale = w->BackingWidth() / std::max(1.0, w->Frame().size.width);
    // The backing store itself, no copy: premultiplied ARGB32 in native order.
    const QImage image(reinterpret_cast<const uchar*>(w->BackingStore().data()), w->BackingWidth(), w->BackingHeight(),
                       qsizetype(w->BackingWidth()) * 4, QImage::Format_ARGB32_Premultiplied);
    for (const QRect& r : e->region()) {
        const QRectF source(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
        painter.drawImage(QRectF(r), image, source);
    }
}

bool WindowSurface::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::NativeGesture: {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        Event m;
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            m.type = EventType::Magnify;
            m.magnification = g->value();
        } else if (g->gestureType() == Qt::RotateNativeGesture) {
            m.type = EventType::Rotate;
            m.rotation = g->value();
        } else if (g->gestureType() == Qt::BeginNativeGesture || g->gestureType() == Qt::EndNativeGesture) {
            m.type = g->gestureType() == Qt::BeginNativeGesture ? EventType::BeginGesture : EventType::EndGesture;
        } else {
            // Gestures with no counterpart in the model, such as swipes, keep Qt's handling.
            return QWidget::event(e);
        }
        m.locationInWindow = ToModel(g->position());
        m.modifierFlags = TranslateModifiers(unsigned(g->modifiers()));
        Post(m);
        return true;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
    case QEvent::ScreenChangeInternal:
        SyncScale();
        break;
    // Qt sends this before it matches a key against shortcuts. Once accepted, the key arrives as
    // an ordinary press, which keyPressEvent posts.
    case QEvent::ShortcutOverride:
        // Every key reaches the model first; nothing fires twice.
        e->accept();
        return true;
    default: break;
    }
    return QWidget::event(e);
}

// The common exit for translated input. It adds the window, stamps events whose timestamp is still
// 0, and wakes the session after queueing so the pass finds the event. Input for an expired window
// is dropped.
void WindowSurface::Post(Event e)
{
    auto w = ModelWindow();
    if (!w)
        return;
    e.window = w;
    if (e.timestamp == 0)
        e.timestamp = Foundation::Clock::Current().Now();
    Application::Shared()->PostEvent(e);
    if (auto* s = Session::Current())
        s->Wake();
}

void WindowSurface::Mouse(QMouseEvent* q, bool down, bool up)
{
    // button() names what changed and matters only for a press or release; for a move the held
    // buttons decide, left before right before the others.
    const Qt::MouseButton button = down || up ? q->button() : Qt::NoButton;
    const Qt::MouseButtons held = q->buttons();
    Event e;
    e.locationInWindow = ToModel(q->position());
    e.modifierFlags = TranslateModifiers(unsigned(q->modifiers()));
    e.timestamp = Foundation::Clock::Current().Now();
    // Every button other than left and right, including back and forward, is reported as number 2.
    auto which = [](Qt::MouseButton b) { return b == Qt::LeftButton ? 0 : b == Qt::RightButton ? 1 : 2; };
    if (down) {
        const int b = which(button);
        const QPointF d = q->position() - m_lastClickPos;
        // Each press is compared with the one just before it, not with the first of the series.
        // Given an interval of 0.5 s, left presses at (50, 50) and 0.3 s later at (52, 53) are
        // about 3.6 apart and count 2; a third at (58, 53) is 6 away and starts again at 1.
        if (b == m_lastButton && e.timestamp - m_lastClickTime <= Theme::CurrentLook().doubleClickInterval &&
            std::hypot(d.x(), d.y()) <= kDoubleClickDistance)
            ++m_clickCount;
        else
            m_clickCount = 1;
        m_lastButton = b;
        m_lastClickTime = e.timestamp;
        m_lastClickPos = q->position();
        e.type = b == 0 ? EventType::LeftMouseDown : b == 1 ? EventType::RightMouseDown : EventType::OtherMouseDown;
        e.buttonNumber = b;
        setFocus();
    } else if (up) {
        const int b = which(button);
        e.type = b == 0 ? EventType::LeftMouseUp : b == 1 ? EventType::RightMouseUp : EventType::OtherMouseUp;
        e.buttonNumber = b;
    } else if (held & Qt::LeftButton) {
        e.type = EventType::LeftMouseDragged;
    } else if (held & Qt::RightButton) {
        e.type = EventType::RightMouseDragged;
        e.buttonNumber = 1;
    } else if (held) {
        e.type = EventType::OtherMouseDragged;
        e.buttonNumber = 2;
    } else {
        e.type = EventType::MouseMoved;
    }
    // Releases and drags carry the count of the press they follow, so the model can tell the end
    // of a double click from that of a single one.
    e.clickCount = e.type == EventType::MouseMoved ? 0 : m_clickCount;
    Post(e);
}

void WindowSurface::mousePressEvent(QMouseEvent* e) { Mouse(e, true, false); }
// Qt sends this in place of the second press. Handled as a plain press, it gives the model a down
// for every up, and Mouse does the counting.
void WindowSurface::mouseDoubleClickEvent(QMouseEvent* e) { Mouse(e, true, false); }
void WindowSurface::mouseReleaseEvent(QMouseEvent* e) { Mouse(e, false, true); }
void WindowSurface::mouseMoveEvent(QMouseEvent* e) { Mouse(e, false, false); }

void WindowSurface::wheelEvent(QWheelEvent* q)
{
    Event e;
    e.type = EventType::ScrollWheel;
    e.locationInWindow = ToModel(q->position());
    e.modifierFlags = TranslateModifiers(unsigned(q->modifiers()));
    if (!q->pixelDelta().isNull()) {
        // Touchpads: precise pixel deltas with phases.
        e.hasPreciseScrollingDeltas = true;
        e.deltaX = q->pixelDelta().x();
        e.deltaY = q->pixelDelta().y();
    } else {
        // Without pixel deltas the angle is turned into lines, fractions kept: 60 from a fine
        // wheel gives 0.5 and -240 gives -2.
        e.deltaX = q->angleDelta().x() / kAngleUnitsPerLine;
        e.deltaY = q->angleDelta().y() / kAngleUnitsPerLine;
    }
    switch (q->phase()) {
    case Qt::ScrollBegin: e.phase = EventPhase::Began; break;
    case Qt::ScrollUpdate: e.phase = EventPhase::Changed; break;
    case Qt::ScrollEnd: e.phase = EventPhase::Ended; break;
    // Momentum after the fingers lift goes into its own field, leaving the gesture phase
    // untouched. A wheel without phases sets neither.
    case Qt::ScrollMomentum: e.momentumPhase = EventPhase::Changed; break;
    default: break;
    }
    Post(e);
}

namespace {
ToolkitKey KeyOf(const QKeyEvent& q)
{
    ToolkitKey k;
    k.key = q.key();
    k.nativeScanCode = q.nativeScanCode();
    k.modifiers = unsigned(q.modifiers());
    k.text = q.text().toStdString();
    k.autoRepeat = q.isAutoRepeat();
    return k;
}
} // namespace

void WindowSurface::keyPressEvent(QKeyEvent* q) { Post(TranslateKey(KeyOf(*q), true)); }
void WindowSurface::keyReleaseEvent(QKeyEvent* q) { Post(TranslateKey(KeyOf(*q), false)); }

// Tells the model where the pointer came in without waiting for the next move.
void WindowSurface::enterEvent(QEnterEvent* q)
{
    Event e;
    e.type = EventType::MouseMoved;
    e.locationInWindow = ToModel(q->position());
    Post(e);
}

void WindowSurface::leaveEvent(QEvent*)
{
    Event e;
    e.type = EventType::MouseMoved;
    // A point far from any view, so whatever reacted to the pointer sees it leave.
    e.locationInWindow = {kOutside, kOutside};
    Post(e);
}

void WindowSurface::focusInEvent(QFocusEvent* e) { QWidget::focusInEvent(e); }

namespace {
// Gives null for a missing window, for another kind of first responder and for a field that is not
// being edited, so callers need one test.
std::shared_ptr<TextField> EditingField(const std::shared_ptr<Window>& w)
{
    auto field = w ? std::dynamic_pointer_cast<TextField>(w->FirstResponder()) : nullptr;
    return field && field->IsEditing() ? field : nullptr;
}
} // namespace

void WindowSurface::inputMethodEvent(QInputMethodEvent* q)
{
    // The strings are copied because the event no longer exists when the deferred work runs. The
    // text goes to whichever view is first responder at that time.
    const std::string commit = q->commitString().toStdString(), preedit = q->preeditString().toStdString();
    std::weak_ptr<Window> weak = m_window;
    Session::Defer([weak, commit, preedit] {
        auto window = weak.lock();
        // The same steps into a multi-line text view or a field's editor.
        auto apply = [&](auto& editor) {
            // One event can both commit text and begin a new composition, so the commit goes in
            // first. An event with neither string cancels the composition, and leftover marked
            // text is cleared; after a commit alone, the marked text is left to InsertText.
            if (!commit.empty())
                editor.InsertText(commit);
            if (!preedit.empty())
                editor.SetMarkedText(preedit);
            else if (editor.MarkedRange().length && commit.empty())
                editor.SetMarkedText("");
        };
        if (auto text = window ? std::dynamic_pointer_cast<TextView>(window->FirstResponder()) : nullptr) {
            if (text->IsEditable())
                apply(*text);
            return;
        }
        auto field = EditingField(window);
        if (auto editor = field ? field->CurrentEditor() : nullptr)
            apply(*editor);
    });
    q->accept();
}

// Qt needs these answers at once, so the model is read directly instead of through a deferred
// pass. A read-only text view counts as no text target, which turns the input method off for it.
QVariant WindowSurface::inputMethodQuery(Qt::InputMethodQuery query) const
{
    auto window = ModelWindow();
    auto field = EditingField(window);
    auto text = window ? std::dynamic_pointer_cast<TextView>(window->FirstResponder()) : nullptr;
    if (text && !text->IsEditable())
        text.reset();
    switch (query) {
    case Qt::ImEnabled: return field != nullptr || text != nullptr;
    case Qt::ImCursorRectangle: {
        if (!field && !text)
            return QRect();
        const Rect caret = text ? text->ConvertRectToView(text->CaretRect(), nullptr) : field->CaretRectInWindow();
        // The caret's top left and bottom right are converted separately because y flips. QRect
        // includes its bottom-right corner, so a caret of zero width still yields a rectangle one
        // pixel wide for placing the candidate window.
        const QPoint a = ToWidget({caret.origin.x, caret.MaxY()}), b = ToWidget({caret.MaxX(), caret.origin.y});
        return QRect(a, b).normalized();
    }
    case Qt::ImSurroundingText:
        if (text)
            return QString::fromStdString(text->String());
        return field ? QString::fromStdString(field->CurrentEditor()->Text()) : QString();
    default: return QWidget::inputMethodQuery(query);
    }
}

} // namespace QorPlatform::AppKit::QtBackend
