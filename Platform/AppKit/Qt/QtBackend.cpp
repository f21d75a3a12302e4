/*
 * Joins the model's run loop and windows to Qt. Session owns the connection: it installs
 * DesktopBackend on the shared Application, runs model passes from a timer and Dispatch's
 * descriptor, and lends the model a nested Qt loop when it waits. DesktopBackend keeps a map from
 * model windows to their WindowSurface widgets and answers the model's calls for ordering, sheets,
 * panels, menus and cursors. Answers from Qt's dialogs return through Session::Defer, so model
 * code runs in a later pass and not inside a Qt signal. RunApplication and OffscreenSession are
 * the two ways in, and both need a live Session before anything else works.
 */
#include "Platform/AppKit/Qt/QtBackend.h"
#include "Platform/AppKit/ApplicationMain.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/CupsSpooler.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/Qt/KeyTable.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Snapshot.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <cstdio>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QGridLayout>
#include <QMenu>
#include <QScreen>
#include <QWindow>
#include <QSocketNotifier>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <poll.h>

namespace QorPlatform::AppKit::QtBackend {

using Foundation::RunLoop;

namespace {
// Set by the Session constructor and cleared by its destructor; null outside a session, so callers
// of Session::Current test it.
Session* g_session = nullptr;
// A pass is at most this far away, so a clock that jumps is noticed.
constexpr int kMaxTimerMilliseconds = 1000;

// The flip between the two coordinate systems hangs on this rectangle. Without a screen it gives
// the same 1440 x 900 that Screens() reports, so both agree.
QRect PrimaryGeometry()
{
    auto* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1440, 900);
}

// A name without an entry shows the arrow.
Qt::CursorShape ShapeOf(const std::string& name)
{
    static const std::map<std::string, Qt::CursorShape> shapes = {
        {"Arrow", Qt::ArrowCursor},          {"IBeam", Qt::IBeamCursor},
        {"Crosshair", Qt::CrossCursor},      {"PointingHand", Qt::PointingHandCursor},
        {"OpenHand", Qt::OpenHandCursor},    {"ClosedHand", Qt::ClosedHandCursor},
        {"ResizeLeftRight", Qt::SizeHorCursor}, {"ResizeUpDown", Qt::SizeVerCursor},
        {"OperationNotAllowed", Qt::ForbiddenCursor}, {"DragCopy", Qt::DragCopyCursor},
    };
    const auto it = shapes.find(name);
    return it == shapes.end() ? Qt::ArrowCursor : it->second;
}
} // namespace

// Gives a null image unless the best representation is a bitmap with a positive size; callers test
// isNull before use.
QImage ToolkitImage(const Graphics::Image& image)
{
    const auto* rep = dynamic_cast<const Graphics::BitmapImageRep*>(image.BestRepresentation());
    if (!rep || rep->PixelsWide() <= 0 || rep->PixelsHigh() <= 0)
        return {};
    const std::vector<uint32_t> argb = rep->ToPremultipliedARGB32();
    QImage out(rep->PixelsWide(), rep->PixelsHigh(), QImage::Format_ARGB32_Premultiplied);
    // Copied row by row because scanLine knows where each of Qt's rows starts, while the source
    // rows are packed at exactly the image's width.
    for (int y = 0; y < out.height(); ++y)
        std::copy_n(argb.data() + std::size_t(y) * std::size_t(out.width()), out.width(), reinterpret_cast<uint32_t*>(out.scanLine(y)));
    // Pixels per point: 64 pixels for an image 32 points wide give 2, so Qt draws it at its point
    // size. A width below one point counts as one, which avoids dividing by zero.
    const double scale = out.width() / std::max(1.0, double(image.Size().width));
    out.setDevicePixelRatio(scale > 0 && std::isfinite(scale) ? scale : 1);
    return out;
}

// Qt measures y down from the top, the model up from the bottom of the primary screen. On a
// 900-high screen a rectangle at y 50 and 300 high comes out at 900 - 350 = 550.
Foundation::Rect ScreenRectToModel(const QRect& r)
{
    const QRect primary = PrimaryGeometry();
    // y + height and not bottom(), which in QRect is one less than the edge.
    return Foundation::MakeRect(r.x(), double(primary.y() + primary.height()) - (r.y() + r.height()), r.width(), r.height());
}

// The reverse of ScreenRectToModel: y 550 with height 300 goes back to 900 - 850 = 50. Model
// frames can hold any double, so sides and coordinates are bounded before they become ints.
QRect ScreenRectToDesktop(const Foundation::Rect& r)
{
    const QRect primary = PrimaryGeometry();
    const double w = SaneWindowSide(r.size.width), h = SaneWindowSide(r.size.height);
    // Rounding a value that does not fit an int is undefined, so NaN and infinity become 0 and the
    // rest is clamped to a million either way.
    auto coordinate = [](double v) { return std::isfinite(v) ? int(std::lround(std::clamp(v, -1e6, 1e6))) : 0; };
    const int top = coordinate(double(primary.y() + primary.height()) - (r.origin.y + h));
    return QRect(coordinate(r.origin.x), top, int(std::lround(w)), int(std::lround(h)));
}

// Keeps a side between 1 and kMaxBackingStoreSide. NaN and infinity give 1, not the maximum, so a
// broken frame cannot ask for a huge buffer.
double SaneWindowSide(double points)
{
    if (!std::isfinite(points) || points < 1)
        return 1;
    return std::min(points, double(kMaxBackingStoreSide));
}

// The scale used for both screens and surfaces, so IsWindowSettled can compare the results for
// equality. Zero, negative and non-finite ratios count as 1.
double BackingScaleForRatio(double ratio)
{
    if (!std::isfinite(ratio) || ratio <= 0)
        return 1;
    return std::min(ratio, kMaxBackingScaleFactor);
}

// ---- Key translation ----

uint64_t TranslateModifiers(unsigned m)
{
    uint64_t f = 0;
    if (m & Qt::ShiftModifier)
        f |= kShiftKeyMask;
    if (m & Qt::ControlModifier)
        f |= kCommandKeyMask;
    if (m & Qt::MetaModifier)
        f |= kControlKeyMask;
    if (m & Qt::AltModifier)
        f |= kAlternateKeyMask;
    if (m & Qt::KeypadModifier)
        f |= kNumericPadKeyMask;
    return f;
}

Event TranslateKey(const ToolkitKey& k, bool down)
{
    Event e;
    const bool modifierKey = k.key == Qt::Key_Shift || k.key == Qt::Key_Control || k.key == Qt::Key_Meta ||
                             k.key == Qt::Key_Alt || k.key == Qt::Key_CapsLock || k.key == Qt::Key_AltGr;
    // A modifier reports FlagsChanged for press and release alike; `down` matters only for the
    // other keys.
    e.type = modifierKey ? EventType::FlagsChanged : down ? EventType::KeyDown : EventType::KeyUp;
    e.modifierFlags = TranslateModifiers(k.modifiers);
    e.isARepeat = k.autoRepeat;
    const bool keypad = k.modifiers & Qt::KeypadModifier;
    // The scan code names the physical key whatever the keyboard layout; the toolkit's key value
    // is the fallback when the scan code is 0 or not in the table.
    e.keyCode = KeyCodeForScanCode(k.nativeScanCode);
    if (e.keyCode == kUnknownKeyCode)
        e.keyCode = KeyCodeForToolkitKey(k.key, keypad);
    e.timestamp = Foundation::Clock::Current().Now();
    // Modifier events carry no characters.
    if (modifierKey)
        return e;
    // Backspace, Return and Enter get fixed characters whatever text Qt sent. Delete gets none and
    // is known by its key code alone.
    std::string text = k.text;
    if (k.key == Qt::Key_Backspace)
        text = "\x7f";
    else if (k.key == Qt::Key_Delete)
        text.clear();
    else if (k.key == Qt::Key_Return || k.key == Qt::Key_Enter)
        text = "\r";
    // Without modifiers: the key's own character, upper case only with Shift.
    std::string plain = text;
    // Qt::Key values in this range equal the ASCII character, with letters in upper case. For
    // Ctrl+C Qt sends the text 0x03 and the key 'C': `plain` becomes "c", then replaces the
    // control character in `text`, so both fields hold "c". With Shift as well both hold "C".
    if (k.key >= 0x20 && k.key <= 0x7E) {
        char c = char(k.key);
        if (c >= 'A' && c <= 'Z' && !(k.modifiers & Qt::ShiftModifier))
            c = char(c - 'A' + 'a');
        // Otherwise the typed text stands, so a layout's own characters are not replaced by the
        // key's ASCII value.
        if ((k.modifiers & (Qt::ControlModifier | Qt::MetaModifier)) || text.empty() || static_cast<unsigned char>(text[0]) < 0x20)
            plain = std::string(1, c);
    }
    // Ctrl gives control characters; as Command the key keeps its character.
    if ((k.modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !text.empty() && static_cast<unsigned char>(text[0]) < 0x20 &&
        text != "\r" && text != "\t" && text != "\x1b")
        text = plain;
    e.characters = text;
    e.charactersIgnoringModifiers = plain;
    return e;
}

// ---- Session ----

Session* Session::Current() { return g_session; }

// Sets up in dependency order: the QApplication before any Qt object, g_session and the backend
// before the steps that may look them up, and a first Schedule last, once timer and notifier are
// connected. `argc` is taken by reference because QApplication keeps that reference, so it must
// outlive the process's application.
Session::Session(int& argc, char** argv)
{
    if (!QApplication::instance()) {
        // Kept for the process: Qt's own objects outlive any one session.
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
    // Closing the last window does not end the program; termination comes from the model, which
    // RunPass checks.
    QApplication::setQuitOnLastWindowClosed(false);
    g_session = this;
    m_backend = std::make_shared<DesktopBackend>(*this);
    Application::Shared()->SetBackend(m_backend);
    m_clipboard = std::make_unique<ClipboardMirror>();
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { RunPass(); });
    // A negative descriptor means there is nothing to watch; the session then relies on its timer
    // and on Wake.
    if (const int fd = Foundation::MainLoopPollDescriptor(); fd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { RunPass(); });
    }
    // Called when the model's run loop has nothing to do, so that Qt's events still flow while
    // model code waits in a loop of its own.
    RunLoop::Main().SetIdleWaiter([this](double seconds) { IdleWait(seconds); });
    if (FollowsDesktopLook())
        FollowDesktopLook(true);
    InstallAccessibility();
    Schedule();
}

// The idle waiter captures this session, so it is removed before the members it uses go away. A
// backend or current session that has been replaced meanwhile is left in place.
Session::~Session()
{
    m_clipboard.reset();
    RunLoop::Main().SetIdleWaiter(nullptr);
    m_timer.stop();
    m_notifier.reset();
    if (auto app = Application::Shared(); app->GetBackend() == m_backend.get())
        app->SetBackend(nullptr);
    m_backend.reset();
    if (g_session == this)
        g_session = nullptr;
}

// Runs the work on the main queue after the caller has returned, never at once. Anything the work
// uses must be captured by value or checked again when it runs.
void Session::Defer(std::function<void()> work)
{
    Foundation::DispatchAsyncMain([work = std::move(work)] { Foundation::RunGuarded("desktop request", work); });
}

// Tells whether the desktop's input may go to this window now, given modal sessions, tracking
// loops and sheets.
bool Session::WindowTakesInput(const Window& window)
{
    auto app = Application::Shared();
    if (auto modal = app->ModalWindow()) {
        bool inside = false;
        // A sheet counts as inside the modal session when the modal window is among its sheet
        // parents, so a sheet on a modal window still takes input.
        for (auto w = std::static_pointer_cast<const Window>(window.shared_from_this()); w; w = w->SheetParent())
            inside = inside || w == modal;
        if (!inside)
            return false;
    }
    // A tracking loop (a drag, a slider) takes only the queued events it asks for.
    if (RunLoop::Main().CurrentMode() == Foundation::RunLoopMode::EventTracking)
        return false;
    // A window under a sheet takes no input of its own.
    return !window.AttachedSheet();
}

// One turn of the model's run loop, started by the timer or the notifier. It does not wait
// (timeout 0), so control returns to Qt's loop quickly.
void Session::RunPass()
{
    // Reached when Qt runs a nested loop during a pass or an IdleWait; that outer code is woken to
    // do the work itself.
    if (m_inPass > 0) {
        // Never re-entered: the pass that waits goes on instead.
        Wake();
        return;
    }
    ++m_inPass;
    RunLoop::Main().RunOnce(RunLoop::Main().CurrentMode(), 0);
    --m_inPass;
    // Checked after the pass because the model may have terminated in it; no further pass is
    // scheduled.
    if (Application::Shared()->IsTerminated()) {
        QCoreApplication::exit(0);
        return;
    }
    Schedule();
}

// Arms the timer for the next model deadline. Queued events mean at once; no deadline at all stops
// the timer, and then only Wake or the descriptor starts a pass.
void Session::Schedule()
{
    auto app = Application::Shared();
    double wait = 0;
    if (app->QueuedEventCount() == 0) {
        const double next = RunLoop::Main().NextFireDate(unsigned(RunLoop::Main().CurrentMode()));
        if (next == std::numeric_limits<double>::infinity()) {
            m_timer.stop();
            return;
        }
        wait = std::max(0.0, next - Foundation::Clock::Current().Now());
    }
    // Rounded up so the timer does not fire just before the deadline: 16.3 ms becomes 17. A
    // deadline 5 s away gives 1000 ms, and the pass then schedules the rest.
    m_timer.start(int(std::min(std::ceil(wait * 1000), double(kMaxTimerMilliseconds))));
}

// Ends a wait in progress, or makes the next pass come at once.
void Session::Wake()
{
    if (!m_waits.empty()) {
        // The innermost wait is the one running; quitting an outer loop would not return control
        // until the inner one had ended.
        m_waits.back()->quit();
        return;
    }
    // Remembered for a pass that is running but not yet waiting: its next IdleWait returns
    // immediately, so the wake is not lost in between.
    m_wakeRequested = true;
    if (m_inPass == 0)
        m_timer.start(0);
}

// Waits in a Qt loop until Wake, the descriptor or the time limit, and for at most
// kMaxTimerMilliseconds. The caller must look at its own condition again afterwards, as a return
// does not mean that work has arrived.
void Session::IdleWait(double seconds)
{
    if (m_wakeRequested) {
        m_wakeRequested = false;
        return;
    }
    // Work already waiting on Dispatch's descriptor ends the wait before it begins.
    if (const int fd = Foundation::MainLoopPollDescriptor(); fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0)
            return;
    }
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(int(std::clamp(std::ceil(seconds * 1000), 0.0, double(kMaxTimerMilliseconds))));
    m_waits.push_back(&loop);
    // Counted as a pass even when the wait did not start from RunPass, so a timer or notifier
    // firing in this loop leads to Wake and not to a nested pass.
    ++m_inPass;
    loop.exec();
    --m_inPass;
    m_waits.pop_back();
    // A wake that came during the wait has done its job; left set, it would cut the next wait
    // short.
    m_wakeRequested = false;
}

int Session::Exec()
{
    auto app = Application::Shared();
    // Launching counts as a pass, so a Qt loop started by the delegate does not run the model a
    // second time underneath it.
    ++m_inPass;
    app->FinishLaunching();
    --m_inPass;
    // Qt's loop has not started yet, and an exit request made before exec() has no effect, so
    // termination during launch must be caught here.
    if (app->IsTerminated())
        return 0;
    Schedule();
    return QApplication::exec();
}

// ---- Backend ----

DesktopBackend::~DesktopBackend()
{
    // Each entry is tested as it is reached, since deleting a window also deletes the child
    // windows and surfaces below it.
    for (auto& [key, surface] : m_surfaces)
        if (surface)
            delete surface->window();
    delete m_colorDialog.data();
    delete m_fileDialog.data();
}

std::vector<Screen> DesktopBackend::Screens()
{
    std::vector<Screen> out;
    for (QScreen* s : QGuiApplication::screens())
        out.push_back(Screen{ScreenRectToModel(s->geometry()), ScreenRectToModel(s->availableGeometry()),
                             BackingScaleForRatio(s->devicePixelRatio())});
    // The model gets at least one screen, even when the desktop reports none.
    if (out.empty()) {
        const Rect main = Foundation::MakeRect(0, 0, 1440, 900);
        out.push_back(Screen{main, main, 1});
    }
    return out;
}

// Drops entries whose widget or model window is gone. The widget goes by deleteLater because this
// may run inside one of its own event handlers.
void DesktopBackend::Sweep()
{
    for (auto it = m_surfaces.begin(); it != m_surfaces.end();) {
        if (!it->second || !it->second->ModelWindow()) {
            if (it->second)
                it->second->window()->deleteLater();
            it = m_surfaces.erase(it);
        } else {
            ++it;
        }
    }
}

// The map is keyed by address, and a new window can be allocated where a dead one was. Comparing
// with the surface's own model window keeps a stale entry from being taken for the new one.
WindowSurface* DesktopBackend::SurfaceFor(const Window& window)
{
    const auto it = m_surfaces.find(&window);
    return it != m_surfaces.end() && it->second && it->second->ModelWindow().get() == &window ? it->second.data() : nullptr;
}

namespace {
// The bytes of a chosen path. The toolkit holds names as text, so a name that is not
// UTF-8 comes back with replacement characters: the entry of its folder that shows as
// the same text is the one chosen.
std::string ChosenPathBytes(const QString& chosen)
{
    const QByteArray encoded = QFile::encodeName(chosen);
    std::string bytes(encoded.constData(), std::size_t(encoded.size()));
    std::error_code ec;
    if (std::filesystem::exists(bytes, ec))
        return bytes;
    // A byte 0xE9 in a name shows as U+FFFD and encodes back to other bytes, hence the search by
    // displayed text. Two names that display alike cannot be told apart: the first one met is
    // used. The error code keeps an unreadable folder from throwing, and a name with no match,
    // such as a new file, returns as encoded.
    const std::filesystem::path path(bytes);
    const QString name = QFileInfo(chosen).fileName();
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
        const std::string raw = entry.path().filename().string();
        if (QFile::decodeName(QByteArray(raw.data(), qsizetype(raw.size()))) == name)
            return (path.parent_path() / raw).string();
    }
    return bytes;
}

// Qt's dialog looks for a chosen name as text and so refuses to open a file whose name
// is not UTF-8; the panel finds such a file by its bytes first.
class PanelDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    // Filled only when accept() found the file by its bytes. When it is empty, the finished
    // handler reads selectedFiles() instead.
    std::vector<std::string> chosen;

protected:
    void accept() override
    {
        // A refused name leaves the dialog open, so accept() can run several times; an earlier
        // attempt must leave nothing behind.
        chosen.clear();
        if (acceptMode() == AcceptOpen && (fileMode() == ExistingFile || fileMode() == ExistingFiles)) {
            // Looks up the name field of Qt's own dialog. Without it `typed` is empty and Qt's
            // normal check decides.
            const auto* edit = findChild<QLineEdit*>("fileNameEdit");
            const QString typed = edit ? edit->text() : QString();
            // Qt writes several selected names in quotes; those are left to its own parsing.
            if (!typed.isEmpty() && !typed.contains('"')) {
                const QString full = QDir(directory()).absoluteFilePath(typed);
                const std::string bytes = ChosenPathBytes(full);
                std::error_code ec;
                if (!QFileInfo::exists(full) && std::filesystem::is_regular_file(bytes, ec)) {
                    chosen = {bytes};
                    // Calls QDialog::accept directly, past QFileDialog's existence check, which
                    // would refuse this name.
                    return QDialog::accept();
                }
            }
        }
        QFileDialog::accept();
    }
};

bool IsFilePanel(const Window& w)
{
    return w.Request() && (w.Request()->kind == ModalRequest::Kind::OpenPanel || w.Request()->kind == ModalRequest::Kind::SavePanel);
}
} // namespace

void DesktopBackend::WindowZoomed(Window& window, bool on)
{
    if (WindowSurface* surface = SurfaceFor(window)) {
        if (on)
            surface->window()->showMaximized();
        else
            surface->window()->showNormal();
    }
}

// Shows or hides the widget for a model window, making the surface the first time the window comes
// to the front. The model stays the source: frame and state are read from it each time.
void DesktopBackend::WindowOrdered(Window& window, bool front)
{
    Sweep();
    if (IsFilePanel(window))
        return; // the file dialog stands for it
    WindowSurface* surface = SurfaceFor(window);
    if (!front) {
        if (surface)
            surface->window()->hide();
        return;
    }
    auto model = std::static_pointer_cast<Window>(window.shared_from_this());
    auto parentWindow = window.SheetParent();
    // A popover is a top-level window of its anchor's window.
    auto* popover = dynamic_cast<PopoverWindow*>(&window);
    auto owner = popover ? popover->ParentWindow() : nullptr;
    // A sheet's parent comes first, then a popover's anchor window. Being a Qt child keeps the new
    // window above that parent and ties its lifetime to it.
    WindowSurface* parent = parentWindow ? SurfaceFor(*parentWindow) : owner ? SurfaceFor(*owner) : nullptr;
    if (!surface) {
        surface = new WindowSurface(model, parent ? parent->window() : nullptr);
        m_surfaces[&window] = surface;
        // Only independent titled windows that can become main carry a menu bar; sheets, popovers
        // and borderless windows do not.
        if (!parent && window.CanBecomeMainWindow() && (window.StyleMask() & kTitledWindowMask) && Application::Shared()->MainMenu())
            surface->SetMenuBar(MakeMenuBar(surface->window()));
    }
    QWidget* host = surface->window();
    const bool modal = Application::Shared()->ModalWindow().get() == &window;
    // Set before show() because Qt applies a changed modality only when a window is shown.
    host->setWindowModality(parentWindow ? Qt::WindowModal : modal ? Qt::ApplicationModal : Qt::NonModal);
    if (parentWindow) {
        // A sheet hangs where its parent draws its shadow.
        const Rect pf = parentWindow->Frame(), at = parentWindow->SheetRect();
        // SheetRect is relative to the parent's frame: a parent at (200, 100) with the sheet at
        // (50, 300) puts it at (250, 400).
        window.SetFrameOrigin({pf.origin.x + at.origin.x, pf.origin.y + at.origin.y});
    }
    surface->SyncFromModel();
    // Ordering front is not making key: the desktop shows it without activating where it can.
    host->setAttribute(Qt::WA_ShowWithoutActivating, !window.IsKeyWindow());
    host->show();
    host->raise();
    // The window may have become key before it had a surface, when KeyWindowChanged found nothing
    // to activate.
    if (window.IsKeyWindow())
        KeyWindowChanged(&window);
    surface->SyncScale();
}

// The desktop has already activated this window; the model only catches up. The flag stops
// KeyWindowChanged from asking the desktop to activate it once more.
void DesktopBackend::FollowDesktopActivation(Window& window)
{
    m_followingDesktop = true;
    window.MakeKeyWindow();
    window.MakeMainWindow();
    m_followingDesktop = false;
}

void DesktopBackend::KeyWindowChanged(Window* key)
{
    if (m_followingDesktop)
        return;
    // A hidden window, or one without a surface, is skipped; WindowOrdered repeats the call when
    // it is shown.
    if (WindowSurface* surface = key && key->IsVisible() ? SurfaceFor(*key) : nullptr) {
        surface->window()->activateWindow();
        surface->setFocus();
    }
}

void DesktopBackend::WindowDisplayed(Window& window, const std::vector<Foundation::Rect>& drawn)
{
    if (auto* surface = SurfaceFor(window)) {
        surface->ShowDrawn(drawn);
        // A focus change redraws the rings of both controls: the moment to tell the bridge.
        const View* focused = dynamic_cast<const View*>(window.FirstResponder().get());
        if (focused != surface->AccessibleFocus()) {
            surface->SetAccessibleFocus(focused);
            NotifyAccessibleFocus(*surface, focused);
        }
    }
}

// Starts the Qt dialog that stands in for a file or print panel run as a modal session. The
// dialog's code ends the session.
void DesktopBackend::ModalSessionBegan(ModalRequest& request)
{
    if (request.kind == ModalRequest::Kind::PrintPanel || request.kind == ModalRequest::Kind::PageLayout) {
        // Held weakly: if the panel's window has gone by the time the answer comes, no modal
        // session is stopped in its place.
        std::weak_ptr<Window> window = request.window;
        return RunPrintDialog(request, nullptr, [window](long code) {
            if (!window.expired())
                Application::Shared()->StopModalWithCode(code);
        });
    }
    if (request.kind != ModalRequest::Kind::OpenPanel && request.kind != ModalRequest::Kind::SavePanel)
        return; // model windows and alerts answer through their own buttons
    std::weak_ptr<Window> window = request.window;
    RunFileDialog(request, nullptr, [window](long code) {
        if (!window.expired())
            Application::Shared()->StopModalWithCode(code);
    });
}

// The sheet counterpart of ModalSessionBegan: the same dialogs, but tied to the parent's surface
// and answered through EndSheet.
void DesktopBackend::SheetBegan(Window& parent, ModalRequest* request)
{
    if (!request)
        return;
    const bool print = request->kind == ModalRequest::Kind::PrintPanel || request->kind == ModalRequest::Kind::PageLayout;
    if (!print && request->kind != ModalRequest::Kind::OpenPanel && request->kind != ModalRequest::Kind::SavePanel)
        return;
    std::weak_ptr<Window> weakParent = std::static_pointer_cast<Window>(parent.shared_from_this());
    std::weak_ptr<Window> sheet = request->window;
    auto done = [weakParent, sheet](long code) {
        auto p = weakParent.lock();
        auto s = sheet.lock();
        // If the model has already ended this sheet or attached another, a late answer is ignored.
        if (p && s && p->AttachedSheet() == s)
            p->EndSheet(s, code);
    };
    if (print)
        RunPrintDialog(*request, SurfaceFor(parent), done);
    else
        RunFileDialog(*request, SurfaceFor(parent), done);
}

// Puts a model view into a Qt dialog by giving it a borderless model window whose surface is a
// child of the dialog. Used for file-panel and print-panel accessories. The dialog owns the
// canvas.
WindowSurface* DesktopBackend::AccessoryCanvas(const std::shared_ptr<View>& view, QWidget* dialog)
{
    auto host = std::make_shared<Window>(view->Frame(), kBorderlessWindowMask);
    host->SetContentView(view);
    auto* canvas = new WindowSurface(host, dialog);
    canvas->setMinimumSize(int(std::ceil(SaneWindowSide(view->Frame().size.width))),
                           int(std::ceil(SaneWindowSide(view->Frame().size.height))));
    // Known before it is ordered front, so no window of its own is made for it.
    m_surfaces[host.get()] = canvas;
    host->OrderFront();
    // The connection keeps the host window alive while the dialog lives.
    QObject::connect(dialog, &QObject::destroyed, [host] {
        host->OrderOut();
        Application::Shared()->RemoveWindow(*host);
    });
    return canvas;
}

// Opens the dialog without blocking; the outcome reaches `done` from a later pass, also for a
// missing panel, which counts as Cancel.
void DesktopBackend::RunFileDialog(ModalRequest& request, WindowSurface* parent, std::function<void(long)> done)
{
    SavePanel* panel = request.panel;
    if (!panel)
        return Session::Defer([done] { done(kModalResponseCancel); });
    auto* dialog = new PanelDialog(parent ? parent->window() : nullptr);
    m_fileDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const bool save = request.kind == ModalRequest::Kind::SavePanel;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!save) {
        // The cast rests on the request's kind: anything but SavePanel is handled as an open panel
        // here.
        auto* open = static_cast<OpenPanel*>(panel);
        // Folders are offered only when files are not allowed; a panel that accepts both gets a
        // file mode.
        dialog->setFileMode(open->CanChooseDirectories() && !open->CanChooseFiles() ? QFileDialog::Directory
                            : open->AllowsMultipleSelection()                        ? QFileDialog::ExistingFiles
                                                                                     : QFileDialog::ExistingFile);
    }
    if (!panel->DirectoryURL().empty())
        dialog->setDirectory(QFile::decodeName(QByteArray::fromStdString(panel->DirectoryURL())));
    if (!panel->NameFieldStringValue().empty())
        dialog->selectFile(QString::fromStdString(panel->NameFieldStringValue()));
    if (!panel->Message().empty())
        dialog->setLabelText(QFileDialog::LookIn, QString::fromStdString(panel->Message()));
    if (!panel->Prompt().empty())
        dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(panel->Prompt()));
    // A read-only dialog offers no new folder.
    dialog->setOption(QFileDialog::ReadOnly, !panel->CanCreateDirectories());
    if (!panel->AllowedFileTypes().empty()) {
        // Builds a Qt filter such as "(*.png *.jpg)"; the size test leaves out the space before
        // the first pattern.
        QString filter = "(";
        for (const auto& t : panel->AllowedFileTypes())
            filter += (filter.size() > 1 ? " *." : "*.") + QString::fromStdString(t);
        dialog->setNameFilter(filter + ")");
    }
    if (auto accessory = panel->AccessoryView()) {
        // The desktop's own dialog cannot host a model view: Qt's dialog shows it as a
        // canvas of its own below the file list.
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        auto* canvas = AccessoryCanvas(accessory, dialog);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
            grid->addWidget(canvas, grid->rowCount(), 0, 1, grid->columnCount());
    }
    SavePanel* target = panel;
    auto keep = panel->shared_from_this();
    // The dialog is still alive here, so its selection is read now; the deferred part uses only
    // copies. `keep` holds the panel until then.
    QObject::connect(dialog, &QDialog::finished, [dialog, target, keep, done](int result) {
        std::vector<std::string> urls;
        if (result == QDialog::Accepted)
            urls = dialog->chosen;
        if (result == QDialog::Accepted && urls.empty())
            for (const QString& f : dialog->selectedFiles())
                urls.push_back(ChosenPathBytes(f));
        // An accepted dialog without any path counts as Cancel, so OK always comes with at least
        // one path.
        const long code = result == QDialog::Accepted && !urls.empty() ? kModalResponseOK : kModalResponseCancel;
        Session::Defer([target, keep, urls, code, done] {
            // Set before `done`, whose receiver may read the panel's paths straight away.
            target->SetURLs(urls);
            done(code);
        });
    });
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();
}

// Blocks in Qt's own menu loop and returns the chosen item without performing it. Null means no
// surface, a dismissed menu or an item that went away meanwhile.
std::shared_ptr<MenuItem> DesktopBackend::PopUpContextMenu(Menu& menu, View& view)
{
    auto window = view.GetWindow();
    WindowSurface* surface = window ? SurfaceFor(*window) : nullptr;
    if (!surface)
        return nullptr;
    const Event* e = Application::Shared()->CurrentEvent();
    // Opens at the pointer when a mouse event asked for it, otherwise (from the keyboard, say) at
    // the origin of the view's bounds.
    const Point at = e && e->IsMouse() ? e->locationInWindow : view.ConvertPointToView(view.Bounds().origin, nullptr);
    QMenu qmenu;
    std::shared_ptr<MenuItem> chosen;
    std::map<QAction*, std::weak_ptr<MenuItem>> actions;
    AddMenuItems(qmenu, menu, [&](QAction* a, const std::shared_ptr<MenuItem>& item) { actions[a] = item; });
    QAction* picked = qmenu.exec(surface->mapToGlobal(surface->ToWidget(at)));
    // A dismissed menu yields a null action, which is not in the map.
    if (const auto it = actions.find(picked); it != actions.end())
        chosen = it->second.lock();
    return chosen;
}

void DesktopBackend::Beep()
{
    ++m_beeps;
    QApplication::beep();
}

void DesktopBackend::ColorPanelOrdered(bool front)
{
    if (!front) {
        if (m_colorDialog)
            m_colorDialog->hide();
        return;
    }
    // Made on first use and kept; hiding it keeps its position and custom state for the next time.
    if (!m_colorDialog) {
        m_colorDialog = new QColorDialog;
        m_colorDialog->setOption(QColorDialog::ShowAlphaChannel, true);
        m_colorDialog->setOption(QColorDialog::NoButtons, true);
        auto toModel = [](const QColor& c) {
            return ColorPanel::Clamped(Foundation::Colour{c.redF(), c.greenF(), c.blueF(), c.alphaF()});
        };
        QObject::connect(m_colorDialog, &QColorDialog::currentColorChanged, [toModel](const QColor& c) {
            const auto colour = toModel(c);
            Session::Defer([colour] {
                auto panel = ColorPanel::Shared();
                // Unchanged colours are not sent on, so setting the model's colour does not start
                // a round of notifications.
                if (!(panel->Color() == colour))
                    panel->SetColorFromUser(colour, false);
            });
        });
        QObject::connect(m_colorDialog, &QDialog::finished, [](int) {
            Session::Defer([] {
                auto panel = ColorPanel::Shared();
                // Tested when the deferred call runs, as the model may have ordered the panel out
                // already.
                if (panel->IsVisible())
                    panel->OrderOut();
            });
        });
    }
    const auto c = ColorPanel::Clamped(ColorPanel::Shared()->Color());
    // Without the blocker, loading the model's colour would come back through currentColorChanged
    // as if the user had picked it.
    const QSignalBlocker quiet(m_colorDialog);
    m_colorDialog->setCurrentColor(QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)));
    m_colorDialog->show();
    m_colorDialog->raise();
}

void DesktopBackend::CursorChanged(const Cursor& cursor)
{
    QCursor shape(ShapeOf(cursor.Name()));
    if (cursor.Image()) {
        const QImage image = ToolkitImage(*cursor.Image());
        if (!image.isNull()) {
            shape = QCursor(QPixmap::fromImage(image), int(cursor.HotSpot().x), int(cursor.HotSpot().y));
        }
    }
    // Comes last, so hiding wins over any named or image cursor.
    if (m_cursorHidden)
        shape = QCursor(Qt::BlankCursor);
    for (auto& [key, surface] : m_surfaces)
        if (surface)
            surface->setCursor(shape);
}

std::optional<Foundation::Point> DesktopBackend::PointerLocationInWindow(Window& window)
{
    auto* surface = SurfaceFor(window);
    if (!surface)
        return std::nullopt;
    return surface->ToModel(QPointF(surface->mapFromGlobal(QCursor::pos())));
}

// Applies the current cursor again, so showing the pointer brings back whatever cursor was set
// while it was hidden.
void DesktopBackend::CursorHidden(bool hidden)
{
    m_cursorHidden = hidden;
    CursorChanged(*Cursor::Current());
}

// The titles are read once, when the bar is made; each menu's contents refresh on opening through
// FillMenu. Hidden items and those without a submenu get no entry.
QMenuBar* DesktopBackend::MakeMenuBar(QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    // Keeps the bar inside the window, even where the desktop offers a global one.
    bar->setNativeMenuBar(false);
    if (auto main = Application::Shared()->MainMenu())
        for (const auto& item : main->Items())
            if (auto sub = item->Submenu(); sub && !item->IsHidden()) {
                auto* m = bar->addMenu(QString::fromStdString(item->Title()).replace('&', "&&"));
                FillMenu(*m, sub);
            }
    return bar;
}

// ---- Entry points ----

bool IsWindowExposed(const Window& window)
{
    Session* s = Session::Current();
    WindowSurface* surface = s ? s->Backend().SurfaceFor(window) : nullptr;
    // windowHandle() is null until Qt has made the native window, so it is tested before
    // isExposed().
    return surface && surface->isVisible() && surface->window()->windowHandle() &&
           surface->window()->windowHandle()->isExposed() && surface->Painted();
}

bool IsWindowSettled(const Window& window)
{
    Session* s = Session::Current();
    WindowSurface* surface = s ? s->Backend().SurfaceFor(window) : nullptr;
    if (!surface || !IsWindowExposed(window))
        return false;
    const double scale = BackingScaleForRatio(surface->devicePixelRatioF());
    // The sizes are rounded up as whole pixels: 401 points at scale 1.5 need 602. During a resize
    // or a move to another screen the store still has the old size, and the window does not count
    // as settled.
    return window.BackingScaleFactor() == scale && !window.BackingStore().empty() && window.DirtyRects().empty() &&
           window.BackingWidth() == int32_t(std::ceil(window.Frame().size.width * scale)) &&
           window.BackingHeight() == int32_t(std::ceil(window.Frame().size.height * scale));
}

bool WriteWindowGrabPng(Window& window, const std::string& path)
{
    Session* s = Session::Current();
    WindowSurface* surface = s ? s->Backend().SurfaceFor(window) : nullptr;
    if (!surface)
        return false;
    // What the model has still to draw is drawn first: the grab is of the settled window.
    window.DisplayIfNeeded();
    QImage image = surface->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A sheet shows over its window, centred under the top edge, as the desktop shows it.
    if (auto sheet = window.AttachedSheet()) {
        sheet->DisplayIfNeeded();
        if (WindowSurface* sheetSurface = s->Backend().SurfaceFor(*sheet)) {
            const QImage top = sheetSurface->grab().toImage();
            // Its scope ends before the pixels are read below, so the sheet is fully painted by
            // then.
            QPainter painter(&image);
            painter.drawImage(QPoint((image.width() - top.width()) / 2, 0), top);
        }
    }
    // The writer takes the row stride in pixels, and this format has 4 bytes in each, hence the
    // division.
    return WritePremultipliedPng(reinterpret_cast<const uint32_t*>(image.constBits()), image.width(), image.height(),
                                 int32_t(image.bytesPerLine() / 4), path);
}

int RunApplication(int argc, char** argv, const std::shared_ptr<Foundation::Object>& delegate)
{
    // The QApplication keeps a reference to the count for the process.
    static int count = 0;
    count = argc;
    // Only a default: a program that called FollowDesktopLook itself keeps its choice. It must
    // come before the Session, whose constructor applies it.
    if (!DesktopLookChosen())
        FollowDesktopLook(true);
    Session session(count, argv);
    // Jobs for printers go to the desktop's print server (tests install their own).
    SetPrintSpooler(CupsPrintSpooler());
    // Set before Exec, which finishes launching and so reaches the delegate.
    Application::Shared()->SetDelegate(delegate);
    Application::Shared()->SetArguments(RawArguments(argc, argv));
    const int status = session.Exec();
    // The loop has stopped: background work ends before the statics it reads.
    Foundation::StopBackgroundWork();
    return status;
}

namespace {
constexpr int kProcessSliceMilliseconds = 10;
// At namespace scope because the QApplication made from them outlives the OffscreenSession.
int g_argc = 1;
char g_name[] = "qor-offscreen";
char* g_argv[] = {g_name, nullptr};
} // namespace

OffscreenSession::OffscreenSession()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform variable has to be set by now, since Qt reads it when the QApplication is made.
    m_session = std::make_unique<Session>(g_argc, g_argv);
}

OffscreenSession::~OffscreenSession()
{
    // Surfaces go with the backend; what Qt still queues for them is dropped.
    m_session.reset();
    // No loop may run after this, so pending deleteLater calls are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Alternates short runs of Qt's loop with the check of done(), so the timeout can be passed by
// about one slice. At the timeout done() is asked a last time, as the final slice may have
// fulfilled it.
bool OffscreenSession::ProcessUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > qint64(timeoutSeconds * 1000))
            return done();
        QEventLoop loop;
        QTimer::singleShot(kProcessSliceMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
        // Code run between slices may have queued model events without waking the session; this
        // arms the timer for them.
        if (!m_session->InPass())
            m_session->Schedule();
    }
    return true;
}

bool OffscreenSession::Present(Window& window, const std::vector<Foundation::Rect>& rects)
{
    WindowSurface* surface = m_session->Backend().SurfaceFor(window);
    if (!surface)
        return false;
    QRegion region;
    for (const auto& r : rects) {
        // The model's y grows upwards, so its top edge, MaxY, becomes the widget's upper corner.
        // QRect counts both corners as inside: corners 10 apart cover 11 pixels, which errs on the
        // large side.
        const QPoint a = surface->ToWidget({r.origin.x, r.MaxY()}), b = surface->ToWidget({r.MaxX(), r.origin.y});
        region += QRect(a, b).normalized();
    }
    // repaint() paints before it returns, where update() would only queue the work.
    surface->repaint(region);
    return true;
}

} // namespace QorPlatform::AppKit::QtBackend
