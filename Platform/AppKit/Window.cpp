/*
 * Runs a window: its frame and saved position, key and main state, closing, sheets, event routing
 * and painting. Events enter at SendEvent, which shows them to tool tips and popovers first, then
 * to an attached sheet, and then to the view under the pointer or the first responder. Painting is
 * deferred: changes collect rectangles in m_dirty and layout requests set m_layoutPending, and
 * DisplayIfNeeded settles layout, sizes the pixel buffer, redraws the dirty part and tells the
 * backend. Window coordinates start at the bottom left, with the toolbar band above the content
 * view. Many methods call shared_from_this, so a shared_ptr must already own the window when they
 * run.
 */
#include "Platform/AppKit/Window.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/ToolTip.h"
#include "Platform/AppKit/Toolbar.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace QorPlatform::AppKit {

using Foundation::NotificationCenter;
using Graphics::AffineMatrix;
using Graphics::RectF;

namespace {
// Maps two opposite corners, then takes minimum and absolute difference, so a flip that swaps the
// corners still gives a positive size. With y turned into 100 - y, a rectangle from y 10 to 30
// maps to 90 and 70 and comes back as origin 70, height 20.
Rect Transformed(const AffineMatrix& m, const Rect& r)
{
    const auto a = m.Apply({r.origin.x, r.origin.y}), b = m.Apply({r.MaxX(), r.MaxY()});
    return Foundation::MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}
RectF ToRectF(const Rect& r) { return RectF{r.origin.x, r.origin.y, r.size.width, r.size.height}; }
} // namespace

void Window::Describe(ClassBuilder<Window>& c)
{
    c.Property("title", &Window::Title, &Window::SetTitle)
        .Property("documentEdited", &Window::IsDocumentEdited, &Window::SetDocumentEdited)
        .Binding("title")
        .Action("undo:", [](Window& w, const std::shared_ptr<Object>&) {
            // Checked here as well as in validateMenuItem:, since the action can be performed
            // without a menu item having been validated first.
            if (auto u = w.GetUndoManager(); u && u->CanUndo())
                u->Undo();
        })
        .Action("redo:", [](Window& w, const std::shared_ptr<Object>&) {
            if (auto u = w.GetUndoManager(); u && u->CanRedo())
                u->Redo();
        })
        .Action("performClose:", [](Window& w, const std::shared_ptr<Object>&) { w.PerformClose(); })
        .Action("toggleToolbarShown:", [](Window& w, const std::shared_ptr<Object>&) {
            if (w.m_toolbar)
                w.m_toolbar->SetVisible(!w.m_toolbar->IsVisible());
        })
        .Method("validateMenuItem:", [](Window& w, const Value& v) {
            // Validation also retitles the item, so the menu text follows the toolbar's and undo
            // manager's state at that moment. A value that holds no MenuItem is accepted.
            auto item = v.As<MenuItem>();
            if (!item)
                return true;
            if (item->Action() == Sel("toggleToolbarShown:")) {
                item->SetTitle(w.m_toolbar && w.m_toolbar->IsVisible() ? "Hide Toolbar" : "Show Toolbar");
                return w.m_toolbar != nullptr;
            }
            auto u = w.GetUndoManager();
            if (item->Action() == Sel("undo:")) {
                item->SetTitle(u ? u->UndoMenuItemTitle() : "Undo");
                return u && u->CanUndo();
            }
            if (item->Action() == Sel("redo:")) {
                item->SetTitle(u ? u->RedoMenuItemTitle() : "Redo");
                return u && u->CanRedo();
            }
            // Actions not named above stay enabled.
            return true;
        });
}

void Window::KeyDown(const Event& e)
{
    // Return and keypad Enter click the default button. With no such button, or a disabled one,
    // the key goes on to Responder::KeyDown like any other.
    if (e.keyCode == KeyCode::kReturn || e.keyCode == KeyCode::kKeypadEnter)
        if (auto button = DefaultButton(); button && button->IsEnabled())
            return (void)button->PerformClick();
    Responder::KeyDown(e);
}

Window::Window(Rect contentRect, unsigned style) : m_frame(contentRect), m_style(style) {}

Window::~Window() = default;

// Creates a plain view on first use, so callers get one even after SetContentView(nullptr). The
// creation goes through SetContentView, which needs shared_from_this, so this can't be called from
// the constructor.
std::shared_ptr<View> Window::ContentView()
{
    if (!m_contentView)
        SetContentView(std::make_shared<View>(Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height)));
    return m_contentView;
}

void Window::SetContentView(const std::shared_ptr<View>& view)
{
    if (m_contentView == view)
        return;
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    // The outgoing view tree is told it has no window before the new one is attached.
    if (m_contentView)
        m_contentView->SetWindowRecursively(nullptr);
    m_contentView = view;
    if (view) {
        // A view can hang in one place only, so it leaves its old superview before becoming the
        // root here.
        if (auto parent = view->Superview())
            view->RemoveFromSuperview();
        // The frame comes from the window, whatever the view had before. Bounds are replaced only
        // when their size is unusable, so a view with its own bounds scale keeps it.
        view->m_frame = ContentViewFrame();
        if (!Foundation::IsUsable(view->m_bounds.size))
            view->m_bounds.size = view->m_frame.size;
        view->SetWindowRecursively(self);
    }
    InvalidateRect(Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height));
}

// Clamps the size, stores the frame, and then re-tiles, notifies and saves only for what changed.
// Comparison uses the clamped frame: with a minimum width of 200 and a current width of 200,
// asking for 150 changes nothing and posts nothing. The minimum size must not exceed the maximum,
// as std::clamp requires.
void Window::SetFrame(Rect frame)
{
    frame.size.width = std::clamp(frame.size.width, m_minSize.width, m_maxSize.width);
    frame.size.height = std::clamp(frame.size.height, m_minSize.height, m_maxSize.height);
    const Rect old = m_frame;
    // Stored before the notifications go out, so observers and the delegate that read the frame
    // see the new one.
    m_frame = frame;
    if (!(old.size == frame.size)) {
        TileContent();
        InvalidateRect(Foundation::MakeRect(0, 0, frame.size.width, frame.size.height));
        Notify(kWindowDidResizeNotification, "windowDidResize:");
    }
    if (!(old.origin == frame.origin))
        Notify(kWindowDidMoveNotification, "windowDidMove:");
    if (!(old == frame))
        SaveFrame();
}

// The content gets what the toolbar band leaves. The band is held between 0 and the window's
// height, so the content height can't go negative: a 600 high window with a 52 high toolbar gives
// content 548 high.
Rect Window::ContentViewFrame() const
{
    const double band = m_toolbar ? std::clamp(m_toolbar->Height(), 0.0, m_frame.size.height) : 0;
    return Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height - band);
}

void Window::SetToolbar(const std::shared_ptr<Toolbar>& toolbar)
{
    if (m_toolbar == toolbar)
        return;
    if (m_toolbar)
        m_toolbar->GetView()->SetWindowRecursively(nullptr);
    m_toolbar = toolbar;
    if (toolbar) {
        toolbar->Items();
        toolbar->GetView()->SetWindowRecursively(std::static_pointer_cast<Window>(shared_from_this()));
    }
    TileContent();
    InvalidateRect(Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height));
}

// Places the toolbar band directly above the content view; call it after anything that changes the
// window's size or the toolbar. It reads m_contentView rather than calling ContentView(), so
// tiling creates no view.
void Window::TileContent()
{
    const Rect content = ContentViewFrame();
    if (m_toolbar) {
        auto band = m_toolbar->GetView();
        band->SetFrame(Foundation::MakeRect(0, content.size.height, m_frame.size.width, m_frame.size.height - content.size.height));
        band->SetNeedsLayout();
        // Makes the next DisplayIfNeeded run a layout round, where the band's subtree is laid out.
        m_layoutPending = true;
    }
    // An unchanged frame is skipped, which spares the content view a needless resize.
    if (m_contentView && !(m_contentView->Frame() == content))
        m_contentView->SetFrame(content);
    InvalidateRect(Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height));
}

// The toolbar is asked first because DisplayIfNeeded draws it over the content; a point it doesn't
// claim falls through to the content view.
std::shared_ptr<View> Window::HitTestContent(Point inWindow)
{
    if (m_toolbar && m_toolbar->IsVisible())
        if (auto hit = m_toolbar->GetView()->HitTest(inWindow))
            return hit;
    return ContentView()->HitTest(inWindow);
}

namespace {
constexpr const char* kFrameKeyPrefix = "WindowFrame ";
} // namespace

// Writes x, y, width and height separated by single spaces, as in "10 20 640 480.5". std::to_chars
// gives the shortest text that reads back as the same double and ignores the locale, so
// SetFrameFromString restores the exact values; 32 characters are enough for that form.
std::string Window::StringWithSavedFrame() const
{
    std::string text;
    for (double v : {m_frame.origin.x, m_frame.origin.y, m_frame.size.width, m_frame.size.height}) {
        char buffer[32];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
        text += (text.empty() ? "" : " ") + std::string(buffer, r.ptr);
    }
    return text;
}

// Reads the four numbers that StringWithSavedFrame writes. The window is untouched unless the
// whole text is valid; then SetFrame applies its size limits, and saves if the frame changed.
bool Window::SetFrameFromString(const std::string& text)
{
    double v[4];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (double& x : v) {
        // std::from_chars doesn't skip leading blanks itself.
        while (p < end && *p == ' ')
            ++p;
        const auto r = std::from_chars(p, end, x);
        // std::from_chars accepts "inf" and "nan", so a successful parse still needs the finite
        // check.
        if (r.ec != std::errc() || !std::isfinite(x))
            return false;
        p = r.ptr;
    }
    // Text left after the fourth number, even a trailing space, makes the string invalid, as does
    // a width or height that isn't positive.
    if (p != end || !(v[2] > 0) || !(v[3] > 0))
        return false;
    SetFrame(Foundation::MakeRect(v[0], v[1], v[2], v[3]));
    return true;
}

// Does nothing without a defaults store or an autosave name, so SetFrame can call it after every
// change.
void Window::SaveFrame() const
{
    auto* defaults = Application::Shared()->Defaults();
    if (!defaults || m_autosaveName.empty())
        return;
    defaults->SetObject(kFrameKeyPrefix + m_autosaveName, Value(StringWithSavedFrame()));
}

void Window::SetFrameAutosaveName(std::string name)
{
    // The name is set before the saved frame is restored, so a save triggered by SetFrame during
    // the restore already goes under the new key. An empty name turns saving off.
    m_autosaveName = std::move(name);
    auto* defaults = Application::Shared()->Defaults();
    if (!defaults || m_autosaveName.empty())
        return;
    // Nothing usable saved: the current frame is saved instead.
    if (!SetFrameFromString(defaults->StringForKey(kFrameKeyPrefix + m_autosaveName)))
        SaveFrame();
}

// Toggles between the first screen's visible frame and the frame held before zooming. With no
// screens the window stays unzoomed and the backend isn't told.
void Window::PerformZoom()
{
    auto app = Application::Shared();
    if (m_zoomed) {
        m_zoomed = false;
        SetFrame(m_unzoomedFrame);
    } else {
        const auto screens = app->Screens();
        if (screens.empty())
            return;
        // Must be taken before SetFrame below overwrites m_frame, or the way back would be lost.
        m_unzoomedFrame = m_frame;
        // Set before SetFrame, so handlers of the resize and move notifications already see the
        // new zoom state.
        m_zoomed = true;
        SetFrame(screens.front().visibleFrame);
    }
    if (auto* b = app->GetBackend())
        b->WindowZoomed(*this, m_zoomed);
}

// Posts to the notification center first, then calls the delegate if it responds to the selector.
// The local reference keeps the window alive if a handler releases it.
void Window::Notify(const char* notification, const char* delegateSelector)
{
    auto self = shared_from_this();
    NotificationCenter::Default().Post(notification, self);
    if (auto d = Delegate(); d && d->RespondsTo(Sel(delegateSelector)))
        Foundation::RunGuarded("window delegate", [&] { d->Perform(Sel(delegateSelector), Value(self)); });
}

void Window::NotifyDidUpdate()
{
    // Toolbar items are validated before observers hear of the update, so they see the items' new
    // state.
    if (m_toolbar)
        m_toolbar->ValidateVisibleItems();
    Notify(kWindowDidUpdateNotification, "windowDidUpdate:");
}

void Window::OrderFront()
{
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    m_visible = true;
    Application::Shared()->AddWindow(self);
    InvalidateRect(Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height));
    if (auto* b = Application::Shared()->GetBackend())
        b->WindowOrdered(*this, true);
}

// Hides the window and gives up key and main status, but leaves it in the application's list;
// Close and EndSheet take it out of there themselves.
void Window::OrderOut()
{
    m_visible = false;
    auto app = Application::Shared();
    if (IsKeyWindow())
        app->SetKeyWindow(nullptr);
    if (IsMainWindow())
        app->SetMainWindow(nullptr);
    if (auto* b = app->GetBackend())
        b->WindowOrdered(*this, false);
}

void Window::MakeKeyWindow()
{
    if (CanBecomeKeyWindow())
        Application::Shared()->SetKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

void Window::MakeMainWindow()
{
    if (CanBecomeMainWindow())
        Application::Shared()->SetMainWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

void Window::MakeKeyAndOrderFront()
{
    OrderFront();
    MakeKeyWindow();
    MakeMainWindow();
    // The initial first responder is used only while the window itself holds that role, so showing
    // the window again doesn't take focus away from a view that already has it.
    if (FirstResponder().get() == this)
        if (auto initial = m_initialFirstResponder.lock())
            MakeFirstResponder(initial);
}

bool Window::IsKeyWindow() const { return Application::Shared()->KeyWindow().get() == this; }
bool Window::IsMainWindow() const { return Application::Shared()->MainWindow().get() == this; }

void Window::Close()
{
    // A windowWillClose: handler that calls Close again ends here instead of starting a second
    // close.
    if (m_closing)
        return;
    m_closing = true;
    // Keeps the window alive to the end of this method, since RemoveWindow may drop the last other
    // owner.
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    Notify(kWindowWillCloseNotification, "windowWillClose:");
    // The local copy matters: EndSheet takes its argument by reference and resets m_attachedSheet,
    // so passing the member itself would leave it with a null sheet halfway through.
    if (auto sheet = m_attachedSheet)
        EndSheet(sheet, kModalResponseAbort);
    m_waitingSheets.clear();
    OrderOut();
    if (auto* defaults = Application::Shared()->Defaults(); defaults && !m_autosaveName.empty())
        defaults->Synchronize();
    Application::Shared()->RemoveWindow(*this, true);
    // Cleared so that a window shown again after closing can be closed again.
    m_closing = false;
}

// The close that can be refused: the delegate is asked first, then the document of the window's
// controller, and either can stop it by answering false. Close itself asks nobody.
bool Window::PerformClose()
{
    auto self = shared_from_this();
    if (auto d = Delegate(); d && d->RespondsTo(Sel("windowShouldClose:")))
        if (!d->Perform(Sel("windowShouldClose:"), Value(self)).AsBool())
            return false;
    // A document's window: the document may review its changes first.
    if (auto wc = m_windowController.lock())
        if (auto doc = wc->Document(); doc && doc->RespondsTo(Sel("shouldCloseWindowController:")))
            if (!doc->Perform(Sel("shouldCloseWindowController:"), Value(std::static_pointer_cast<Object>(wc))).AsBool())
                return false;
    Close();
    return true;
}

// Returns the window itself when no responder is set or the one set has been destroyed, so the
// result is never null. Only a weak reference is kept, so being first responder doesn't keep a
// view alive.
std::shared_ptr<Responder> Window::FirstResponder() const
{
    if (auto r = m_firstResponder.lock())
        return r;
    return std::const_pointer_cast<Window>(std::static_pointer_cast<const Window>(shared_from_this()));
}

bool Window::MakeFirstResponder(const std::shared_ptr<Responder>& responder)
{
    auto current = FirstResponder();
    if (current == responder)
        return true;
    // The window isn't asked to resign when it holds the role itself. Any other responder can
    // refuse, and then nothing changes.
    if (current.get() != this && !current->ResignFirstResponder())
        return false;
    // The old responder has already resigned, so the role falls back to the window now. If the new
    // one refuses below, it stays there and does not return to the old one.
    m_firstResponder.reset();
    if (!responder || responder.get() == this)
        return true;
    if (!responder->AcceptsFirstResponder() || !responder->BecomeFirstResponder())
        return false;
    m_firstResponder = responder;
    return true;
}

// Gathers views depth first, each view before its subviews, which gives the tab order. A hidden
// view leaves out its whole subtree.
void Window::CollectKeyViews(const std::shared_ptr<View>& v, std::vector<std::shared_ptr<View>>& out) const
{
    if (!v || v->IsHidden())
        return;
    if (v->AcceptsFirstResponder())
        out.push_back(v);
    for (const auto& s : v->Subviews())
        CollectKeyViews(s, out);
}

void Window::SelectNextKeyView()
{
    // Null when the window itself or some other non-view is first responder; the search below then
    // finds nothing and starts at the first view.
    auto current = std::dynamic_pointer_cast<View>(FirstResponder());
    // An explicit next key view wins over tree order, provided it accepts the role and is showing.
    if (current)
        if (auto next = current->NextKeyView(); next && next->AcceptsFirstResponder() && !next->IsHiddenOrHasHiddenAncestor())
            return (void)MakeFirstResponder(next);
    std::vector<std::shared_ptr<View>> loop;
    CollectKeyViews(m_contentView, loop);
    if (loop.empty())
        return;
    auto it = std::find(loop.begin(), loop.end(), current);
    // Wraps around: in a loop of A, B, C, the view after C is A. A current view outside the loop
    // also leads to A.
    MakeFirstResponder(it == loop.end() || it + 1 == loop.end() ? loop.front() : *(it + 1));
}

// Walks the tree order backwards and doesn't consult NextKeyView links. From the first view, or
// from one outside the loop, it goes to the last.
void Window::SelectPreviousKeyView()
{
    auto current = std::dynamic_pointer_cast<View>(FirstResponder());
    std::vector<std::shared_ptr<View>> loop;
    CollectKeyViews(m_contentView, loop);
    if (loop.empty())
        return;
    auto it = std::find(loop.begin(), loop.end(), current);
    MakeFirstResponder(it == loop.end() || it == loop.begin() ? loop.back() : *(it - 1));
}

void Window::SetWindowController(const std::shared_ptr<WindowController>& wc) { m_windowController = wc; }

// A window controller, while it lives, comes after the window in the responder chain; without one
// the base class decides.
std::shared_ptr<Responder> Window::NextResponder() const
{
    if (auto wc = m_windowController.lock())
        return wc;
    return Responder::NextResponder();
}

// Asks the delegate, then the controller's document, and last uses a manager of the window's own.
// A source that yields no manager falls through to the next. Only the window's own is kept; the
// others are looked up on each call, so a new delegate or document takes effect at once.
std::shared_ptr<Foundation::UndoManager> Window::GetUndoManager() const
{
    auto self = std::const_pointer_cast<Object>(shared_from_this());
    if (auto d = Delegate(); d && d->RespondsTo(Sel("windowWillReturnUndoManager:")))
        if (auto u = d->Perform(Sel("windowWillReturnUndoManager:"), Value(self)).As<Foundation::UndoManager>())
            return u;
    // The property is looked up before its value is read, so a document class without an
    // "undoManager" is passed over.
    if (auto wc = m_windowController.lock())
        if (auto doc = wc->Document(); doc && doc->Class().FindProperty("undoManager"))
            if (auto u = doc->ValueForKey("undoManager").As<Foundation::UndoManager>())
                return u;
    // The const_cast lets this const getter create the manager on first need.
    auto& own = const_cast<Window*>(this)->m_undoManager;
    if (!own)
        own = Make<Foundation::UndoManager>();
    return own;
}

// ---- Sheets ----

Rect Window::SheetRect() const
{
    if (!m_attachedSheet)
        return {};
    // Hanging from the top centre of the content, as the backends place it.
    const Size s = m_attachedSheet->Frame().size;
    // A 400 by 200 sheet on an 800 by 600 window gets x 200 and y 400, so its top edge meets the
    // window's top.
    return Foundation::MakeRect((m_frame.size.width - s.width) / 2, m_frame.size.height - s.height, s.width, s.height);
}

void Window::BeginSheet(const std::shared_ptr<Window>& sheet, SheetCompletion completion)
{
    if (!sheet || sheet.get() == this)
        return;
    // One sheet shows at a time. Further ones queue with their completions, and EndSheet starts
    // them in order.
    if (m_attachedSheet) {
        m_waitingSheets.emplace_back(sheet, std::move(completion));
        return;
    }
    BeginSheetNow(sheet, std::move(completion));
}

void Window::BeginSheetNow(const std::shared_ptr<Window>& sheet, SheetCompletion completion)
{
    // The sheet, its completion and its parent link are in place before OrderFront and
    // MakeKeyWindow run, so code triggered by those sees a complete sheet.
    m_attachedSheet = sheet;
    m_sheetCompletion = std::move(completion);
    InvalidateRect(Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height)); // dimmed under it
    sheet->m_sheetParent = std::static_pointer_cast<Window>(shared_from_this());
    sheet->OrderFront();
    sheet->MakeKeyWindow();
    if (auto* b = Application::Shared()->GetBackend())
        b->SheetBegan(*this, sheet->Request());
}

void Window::EndSheet(const std::shared_ptr<Window>& sheet, long returnCode)
{
    if (!sheet)
        return;
    // Keeps the window alive while the completion runs, as that may release it.
    auto self = shared_from_this();
    if (sheet != m_attachedSheet) {
        // One still waiting: it never shows, its completion still runs once.
        const auto it = std::find_if(m_waitingSheets.begin(), m_waitingSheets.end(), [&](const auto& w) { return w.first == sheet; });
        if (it == m_waitingSheets.end())
            return;
        // Taken out before the erase destroys the entry, and run after it, so a completion that
        // begins or ends other sheets finds the queue already up to date.
        auto completion = std::move(it->second);
        m_waitingSheets.erase(it);
        if (completion)
            completion(returnCode);
        return;
    }
    // All state of the sheet is cleared before the completion runs, so the completion may begin a
    // new sheet without having its fields overwritten afterwards.
    auto completion = std::move(m_sheetCompletion);
    m_sheetCompletion = nullptr;
    m_attachedSheet.reset();
    InvalidateRect(Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height));
    sheet->OrderOut();
    // Removed while still a sheet: a sheet leaving is never the last window closing.
    Application::Shared()->RemoveWindow(*sheet);
    sheet->m_sheetParent.reset();
    // Key status returns to the parent only if it is showing.
    if (IsVisible())
        MakeKeyWindow();
    if (completion)
        completion(returnCode);
    // The completion may have begun a sheet of its own. Then the queue waits until that one ends.
    if (!m_attachedSheet && !m_waitingSheets.empty()) {
        auto next = std::move(m_waitingSheets.front());
        m_waitingSheets.erase(m_waitingSheets.begin());
        BeginSheetNow(next.first, std::move(next.second));
    }
}

// ---- Events ----

void Window::SendEvent(const Event& e)
{
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    // Tool tips see every event, including those a popover or a sheet then takes.
    ToolTipsHandleEvent(*this, e);
    if (PopoversHandleEvent(*this, e))
        return;
    if (m_attachedSheet) {
        // Under a sheet the window takes no input; keys go to the sheet.
        if (e.IsKey())
            return m_attachedSheet->SendEvent(e);
        if (e.type == EventType::LeftMouseDown || e.type == EventType::RightMouseDown)
            Application::Shared()->Beep();
        return;
    }
    auto content = ContentView();
    switch (e.type) {
    case EventType::LeftMouseDown:
    case EventType::RightMouseDown:
    case EventType::OtherMouseDown: {
        auto hit = HitTestContent(e.locationInWindow);
        // Remembers the pressed view so that later drags and the release go to it even when the
        // pointer has left it.
        m_mouseDownView = hit;
        if (!hit)
            return;
        // Focus moves before the press is dispatched. The view gets the press even if the current
        // first responder refuses to resign.
        if (hit->AcceptsFirstResponder() && hit->BecomesFirstResponderOnClick())
            MakeFirstResponder(hit);
        // A left press with Control held counts as a context click. If the view has no menu, the
        // press is dispatched as usual.
        if (e.type == EventType::RightMouseDown || (e.type == EventType::LeftMouseDown && (e.modifierFlags & kControlKeyMask))) {
            if (auto menu = hit->MenuForEvent(e)) {
                Menu::PopUpContextMenu(menu, e, *hit);
                // The view never got this press, so it must not get the drags or the release that
                // follow.
                m_mouseDownView.reset();
                return;
            }
        }
        return hit->Dispatch(e);
    }
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged:
    case EventType::OtherMouseDragged:
        UpdateTrackingAreas(e);
        if (auto v = m_mouseDownView.lock())
            v->Dispatch(e);
        return;
    case EventType::LeftMouseUp:
    case EventType::RightMouseUp:
    case EventType::OtherMouseUp:
        // The view gets its release before tracking areas are updated, so it handles the release
        // ahead of any enter or exit message for the same event.
        if (auto v = m_mouseDownView.lock())
            v->Dispatch(e);
        m_mouseDownView.reset();
        UpdateTrackingAreas(e);
        return;
    case EventType::MouseMoved:
        UpdateTrackingAreas(e);
        if (m_acceptsMouseMoved)
            FirstResponder()->MouseMoved(e);
        return;
    case EventType::ScrollWheel:
    case EventType::Magnify:
    case EventType::Rotate:
    case EventType::BeginGesture:
    case EventType::EndGesture:
        if (auto hit = HitTestContent(e.locationInWindow))
            hit->Dispatch(e);
        return;
    case EventType::KeyDown:
        // Tab moves the focus and never reaches the first responder as a key press; with Shift it
        // moves backwards.
        if (e.keyCode == KeyCode::kTab)
            return (e.modifierFlags & kShiftKeyMask) ? SelectPreviousKeyView() : SelectNextKeyView();
        [[fallthrough]];
    case EventType::KeyUp:
    case EventType::FlagsChanged:
        return FirstResponder()->Dispatch(e);
    default:
        return;
    }
}

// Finds the cursor under the pointer and sends enter, exit, cursor update and move messages to the
// owners of tracking areas. Each area's m_inside holds where the pointer was last time, so
// crossings are found by comparing it with the new position.
void Window::UpdateTrackingAreas(const Event& e)
{
    if (!m_contentView)
        return;
    // Cursor rectangles are rebuilt for the whole content tree, but only after something has
    // marked them invalid.
    if (!m_cursorRectsValid) {
        std::vector<View*> stack{m_contentView.get()};
        while (!stack.empty()) {
            View* v = stack.back();
            stack.pop_back();
            v->DiscardCursorRects();
            v->ResetCursorRects();
            for (const auto& s : v->Subviews())
                stack.push_back(s.get());
        }
        m_cursorRectsValid = true;
    }
    const bool dragging = e.type == EventType::LeftMouseDragged || e.type == EventType::RightMouseDragged ||
                          e.type == EventType::OtherMouseDragged;
    std::shared_ptr<Cursor> cursor;
    // The list grows while it is walked, hence the index loop and the copied pointer: push_back
    // may move the elements. Parents come before their subviews, so a deeper view's cursor
    // replaces the one found for its ancestors.
    std::vector<std::shared_ptr<View>> order{m_contentView};
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto v = order[i];
        if (v->IsHidden())
            continue;
        for (const auto& s : v->Subviews())
            order.push_back(s);
        // Each rectangle is cut to the visible part of its view, so a portion that is clipped away
        // sets no cursor.
        for (const auto& cr : v->m_cursorRects)
            if (Foundation::Contains(Foundation::Intersection(v->ConvertRectToView(cr.rect, nullptr), v->ConvertRectToView(v->VisibleRect(), nullptr)), e.locationInWindow))
                cursor = cr.cursor;
        // Walks a copy, because an owner handling a message may add or remove areas.
        for (const auto& area : std::vector(v->TrackingAreas())) {
            const unsigned o = area->Options();
            const bool active = (o & kTrackingActiveAlways) || (o & kTrackingActiveInActiveApp) ||
                                ((o & kTrackingActiveInKeyWindow) && IsKeyWindow()) ||
                                ((o & kTrackingActiveWhenFirstResponder) && FirstResponder() == v);
            // During a drag, only areas that asked for it are followed. A skipped area keeps its
            // old m_inside, so the crossing is reported once it is followed again.
            if (!active || (dragging && !(o & kTrackingEnabledDuringMouseDrag)))
                continue;
            const Rect local = (o & kTrackingInVisibleRect) ? v->VisibleRect() : area->GetRect();
            const bool inside = Foundation::Contains(v->ConvertRectToView(local, nullptr), e.locationInWindow);
            auto owner = area->Owner();
            // With no owner left there is nobody to tell, but the position is still recorded.
            if (!owner) {
                area->m_inside = inside;
                continue;
            }
            Event t = e;
            t.trackingArea = area;
            if (inside != area->m_inside) {
                // Recorded before dispatching, so a handler that leads back here doesn't report
                // the same crossing twice.
                area->m_inside = inside;
                if (o & kTrackingMouseEnteredAndExited) {
                    t.type = inside ? EventType::MouseEntered : EventType::MouseExited;
                    owner->Dispatch(t);
                }
                if ((o & kTrackingCursorUpdate) && inside) {
                    t.type = EventType::CursorUpdate;
                    owner->Dispatch(t);
                }
            } else if (inside && (o & kTrackingMouseMoved) && e.type == EventType::MouseMoved) {
                // Sent only when the pointer was already inside; the event that enters an area
                // yields no move message for it.
                owner->Dispatch(t);
            }
        }
    }
    if (cursor)
        cursor->Set();
}

// ---- Drawing ----

void Window::SetBackingScaleFactor(double scale)
{
    // A scale that is not finite or not positive becomes 1, and larger ones are capped, so later
    // divisions by it are well defined.
    m_backingScale = std::isfinite(scale) && scale > 0 ? std::min(scale, kMaxBackingScaleFactor) : 1;
    InvalidateRect(Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height));
}

// Matches the pixel buffer to the frame and scale. If the pixel size is unchanged, the old pixels
// stay and only dirty parts need drawing; otherwise the buffer is cleared and the whole window
// marked dirty.
void Window::EnsureBackingStore()
{
    auto side = [&](double points) {
        // Rounds up so a partly covered pixel has room: 100.3 points at scale 1.5 is 150.45, so
        // 151 pixels. The cap is applied while still a double, since converting an out-of-range
        // value to int32_t is undefined.
        const double px = std::ceil(points * m_backingScale);
        if (!(px > 0))
            return int32_t(0);
        return int32_t(std::min(px, double(kMaxBackingStoreSide)));
    };
    const int32_t w = side(m_frame.size.width), h = side(m_frame.size.height);
    if (w == m_backingWidth && h == m_backingHeight)
        return;
    if (double(w) < std::ceil(m_frame.size.width * m_backingScale) || double(h) < std::ceil(m_frame.size.height * m_backingScale))
        Foundation::Log("window '%s': backing store clamped to %d x %d device pixels\n", m_title.c_str(), int(w), int(h));
    m_backingWidth = w;
    m_backingHeight = h;
    m_backing.assign(size_t(w) * size_t(h), 0);
    m_dirty.assign(1, Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height));
}

// Adds a rectangle, cut to the window, to the dirty list. The list never exceeds kMaxDirtyRects,
// which bounds the work of a pass at the cost of redrawing some clean area.
void Window::InvalidateRect(Rect rect)
{
    Rect r = Foundation::Intersection(rect, Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height));
    if (Foundation::IsEmpty(r))
        return;
    // Overlapping rectangles merge until none overlaps.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = m_dirty.begin(); it != m_dirty.end(); ++it) {
            if (Foundation::Intersects(*it, r) || (Foundation::Intersection(*it, r) == *it)) {
                r = Foundation::Union(*it, r);
                m_dirty.erase(it);
                merged = true;
                // The erase has invalidated the iterator, and the grown rectangle may now touch
                // ones already passed, so the scan starts over.
                break;
            }
        }
    }
    if (m_dirty.size() < kMaxDirtyRects) {
        m_dirty.push_back(r);
        return;
    }
    // Full: joins the rectangle whose area grows least.
    auto area = [](const Rect& a) { return a.size.width * a.size.height; };
    std::size_t best = 0;
    double bestGrowth = 0;
    for (std::size_t i = 0; i < m_dirty.size(); ++i) {
        // For a 10 by 10 entry at x 0 and a new 10 by 10 rectangle at x 20 in the same row, the
        // union is 30 by 10, so the growth is 300 - 100 = 200.
        const double growth = area(Foundation::Union(m_dirty[i], r)) - area(m_dirty[i]);
        if (i == 0 || growth < bestGrowth)
            best = i, bestGrowth = growth;
    }
    const Rect joined = Foundation::Union(m_dirty[best], r);
    m_dirty.erase(m_dirty.begin() + std::ptrdiff_t(best));
    // The joined rectangle may overlap others, so it goes through merging again. The entry just
    // removed left a free place, so this call can't reach the full case a second time.
    InvalidateRect(joined);
}

void Window::Display()
{
    CheckViewAccess("Window::Display");
    m_dirty.assign(1, Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height));
    DisplayIfNeeded();
}

// Gives an empty list until a pass has been recorded. Don't hold the reference across a display
// pass, as a recording pass replaces the vector.
const std::vector<Graphics::DrawOperation>& Window::LastRecording() const
{
    static const std::vector<Graphics::DrawOperation> none;
    return m_lastRecording ? *m_lastRecording : none;
}

void Window::DisplayIfNeeded()
{
    // A layout that asks for layout again runs a bounded number of times per pass.
    constexpr int kMaxLayoutRounds = 8;
    for (int round = 0; m_layoutPending && round < kMaxLayoutRounds; ++round) {
        // Cleared before laying out, so a request made during the layout sets it again and leads
        // to another round.
        m_layoutPending = false;
        if (auto content = ContentView())
            content->LayoutSubtreeIfNeeded();
        if (m_toolbar && m_toolbar->IsVisible())
            m_toolbar->GetView()->LayoutSubtreeIfNeeded();
    }
    if (m_layoutPending) {
        Foundation::Log("window '%s': layout still needed after %d rounds; left for the next pass\n", m_title.c_str(),
                        kMaxLayoutRounds);
        m_layoutPending = false;
    }
    // Comes after layout, and before the dirty check, because a change of pixel size marks the
    // whole window dirty.
    EnsureBackingStore();
    if (m_dirty.empty() || m_backing.empty())
        return;
    auto ctx = Graphics::GraphicsContext::WithPixels(m_backing.data(), m_backingWidth, m_backingHeight, m_backingScale);
    // Whole device pixels: a clip edge through a pixel would blend each view's drawing
    // there with what was drawn below it, and the views below would show through.
    std::vector<Rect> dirty = std::move(m_dirty);
    // The list starts empty before any view draws, so an invalidation made while drawing is kept
    // for the next pass.
    m_dirty.clear();
    const double height = m_frame.size.height;
    for (Rect& r : dirty) {
        const double x0 = std::floor(r.origin.x * m_backingScale), x1 = std::ceil(r.MaxX() * m_backingScale);
        // Pixel rows count down from the top while window y counts up, so the edges are flipped
        // before rounding outward. At height 100 and scale 1, y from 10.25 to 20.5 gives rows 79
        // to 90, and comes back as y 10, height 11.
        const double top = std::floor((height - r.MaxY()) * m_backingScale), bottom = std::ceil((height - r.origin.y) * m_backingScale);
        r = Foundation::MakeRect(x0 / m_backingScale, height - bottom / m_backingScale, (x1 - x0) / m_backingScale, (bottom - top) / m_backingScale);
    }
    if (!ctx)
        return;
    ctx->SetRecording(m_recording);
    auto content = ContentView();
    const Rect whole = Foundation::MakeRect(0, 0, m_frame.size.width, m_frame.size.height);
    Graphics::BezierPath clip;
    for (const Rect& r : dirty) {
        clip.AppendRect(r.origin.x, r.origin.y, r.size.width, r.size.height);
        // Copy replaces the old pixels instead of blending with them, so translucent views don't
        // build up over earlier passes.
        ctx->FillRect(ToRectF(r), Theme::WindowBackground(), Graphics::CompositingOperation::Copy);
    }
    ctx->SaveState();
    ctx->ClipToPath(clip);
    DrawView(*content, AffineMatrix{}, whole, *ctx, dirty);
    if (m_toolbar && m_toolbar->IsVisible())
        DrawView(*m_toolbar->GetView(), AffineMatrix{}, whole, *ctx, dirty);
    // Drawn after the content and toolbar, so the backdrop lies over both.
    if (m_attachedSheet)
        Theme::DrawSheetBackdrop(*ctx, whole, SheetRect());
    if (!m_sheetParent.expired())
        Theme::DrawSheetEdge(*ctx, whole);
    ctx->RestoreState();
    if (m_recording)
        m_lastRecording = std::make_shared<std::vector<Graphics::DrawOperation>>(ctx->Recording());
    if (auto* b = Application::Shared()->GetBackend())
        b->WindowDisplayed(*this, dirty);
}

// Draws a view and then its subviews, later ones on top. The clip passed down shrinks to each
// ancestor's frame, so a subview can't paint outside its parents.
void Window::DrawView(View& view, const AffineMatrix& parentToWindow, Rect clip, Graphics::GraphicsContext& ctx,
                      const std::vector<Rect>& dirty)
{
    if (view.IsHidden())
        return;
    AffineMatrix local;
    if (!view.LocalToSuperview(local))
        return;
    const AffineMatrix toWindow = local.Then(parentToWindow);
    // A view's frame is in its superview's coordinates, so it is mapped with the parent's matrix
    // and not the view's own.
    const Rect frame = Foundation::Intersection(clip, Transformed(parentToWindow, view.Frame()));
    if (Foundation::IsEmpty(frame))
        return;
    // Becomes one box around all dirty parts of the view. With two opposite corners dirty it also
    // spans the clean middle, where the clip path set in DisplayIfNeeded still keeps the pixels.
    Rect visible;
    for (const Rect& d : dirty)
        visible = Foundation::Union(visible, Foundation::Intersection(frame, d));
    if (Foundation::IsEmpty(visible) || view.AlphaValue() <= 0)
        return;
    // A translucent view and its subviews are composited together.
    const bool layer = view.AlphaValue() < 1;
    if (layer)
        ctx.BeginTransparencyLayer(view.AlphaValue());
    ctx.SaveState();
    // The clip is in window coordinates, so it must be set before the view's transform is added.
    ctx.ClipToRect(ToRectF(visible));
    ctx.ConcatTransform(toWindow);
    const Rect dirtyLocal = Transformed(toWindow.Inverted(), visible);
    {
        // Drawing code that draws into the current context (as the platform's does) finds this one.
        std::optional<Graphics::CurrentContextScope> current;
        if (auto shared = ctx.weak_from_this().lock())
            current.emplace(std::move(shared));
        Foundation::RunGuarded("drawing", [&] { view.DrawRect(dirtyLocal, ctx); });
    }
    // Undone before the subviews draw, since each applies its full matrix to the window itself;
    // keeping this one would apply it twice.
    ctx.RestoreState();
    for (const auto& sub : view.Subviews())
        DrawView(*sub, toWindow, frame, ctx, dirty);
    if (layer)
        ctx.EndTransparencyLayer();
}

// Ends the window as a sheet of its parent. False means it was null or has no sheet parent, and
// nothing was done.
bool EndSheetOf(const std::shared_ptr<Window>& window, long code)
{
    auto parent = window ? window->SheetParent() : nullptr;
    if (!parent)
        return false;
    parent->EndSheet(window, code);
    return true;
}

// Dismisses a window either way: as a sheet, with the code going to its completion, or else by
// ordering it out, where the code is dropped.
void EndSheetOrOrderOut(const std::shared_ptr<Window>& window, long code)
{
    if (window && !EndSheetOf(window, code))
        window->OrderOut();
}

} // namespace QorPlatform::AppKit
