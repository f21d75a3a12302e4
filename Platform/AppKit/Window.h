#pragma once
// Windows: a frame in screen coordinates, a content view, key and main status, a first
// responder, sheets, delegate notices and one backing store of premultiplied ARGB32
// pixels at the backing scale that the views draw into.
#include "Platform/AppKit/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
struct DrawOperation;
}

namespace QorPlatform::AppKit {

class Control;
class Toolbar;
class WindowController;
struct ModalRequest;

enum WindowStyle : unsigned {
    kBorderlessWindowMask = 0, kTitledWindowMask = 1, kClosableWindowMask = 2, kMiniaturizableWindowMask = 4,
    kResizableWindowMask = 8, kUtilityWindowMask = 16, kDocModalWindowMask = 64, kNonactivatingPanelMask = 128
};

// Backing stores are clamped to this many device pixels on a side.
constexpr int32_t kMaxBackingStoreSide = 16384;
// Backing scale factors above this are taken as this (zero or not a number as 1).
constexpr double kMaxBackingScaleFactor = 4;
// More dirty rectangles than this in one window merge into their union.
constexpr std::size_t kMaxDirtyRects = 32;

inline constexpr const char* kWindowDidBecomeKeyNotification = "WindowDidBecomeKeyNotification";
inline constexpr const char* kWindowDidResignKeyNotification = "WindowDidResignKeyNotification";
inline constexpr const char* kWindowDidBecomeMainNotification = "WindowDidBecomeMainNotification";
inline constexpr const char* kWindowDidResignMainNotification = "WindowDidResignMainNotification";
inline constexpr const char* kWindowWillCloseNotification = "WindowWillCloseNotification";
inline constexpr const char* kWindowDidResizeNotification = "WindowDidResizeNotification";
inline constexpr const char* kWindowDidMoveNotification = "WindowDidMoveNotification";
inline constexpr const char* kWindowDidUpdateNotification = "WindowDidUpdateNotification";

using SheetCompletion = std::function<void(long returnCode)>;

class Window : public Responder {
    QOR_OBJECT(Window, Responder)
public:
    static void Describe(ClassBuilder<Window>& c);
    // The content rectangle in screen coordinates; windows have no frame decoration here.
    explicit Window(Rect contentRect = Foundation::MakeRect(0, 0, 480, 320), unsigned style = kTitledWindowMask | kClosableWindowMask | kResizableWindowMask);
    ~Window() override;

    Rect Frame() const { return m_frame; }
    void SetFrame(Rect frame);
    void SetFrameOrigin(Point p) { SetFrame(Rect{p, m_frame.size}); }
    // Zoom: the frame of the screen's visible area, or back to the frame before it. The
    // backend is told (the desktop maximises).
    void PerformZoom();
    bool IsZoomed() const { return m_zoomed; }
    Size ContentSize() const { return m_frame.size; }
    void SetContentSize(Size s) { SetFrame(Rect{m_frame.origin, s}); }
    Size MinSize() const { return m_minSize; }
    void SetMinSize(Size s) { m_minSize = s; }
    Size MaxSize() const { return m_maxSize; }
    void SetMaxSize(Size s) { m_maxSize = s; }
    std::shared_ptr<View> ContentView();
    void SetContentView(const std::shared_ptr<View>& view);
    // A toolbar takes a band at the top of the content area; the content view sits below.
    std::shared_ptr<Toolbar> GetToolbar() const { return m_toolbar; }
    void SetToolbar(const std::shared_ptr<Toolbar>& toolbar);
    // Places the content view and the toolbar band (after the toolbar changed its height).
    void TileContent();
    const std::string& Title() const { return m_title; }
    // The edited mark of a document's window.
    bool IsDocumentEdited() const { return m_documentEdited; }
    void SetDocumentEdited(bool on) { Foundation::SetObserved(*this, "documentEdited", m_documentEdited, on); }
    void SetTitle(std::string title) { Foundation::SetObserved(*this, "title", m_title, std::move(title)); }
    unsigned StyleMask() const { return m_style; }
    void SetStyleMask(unsigned style) { m_style = style; }
    int Level() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    // Panels become key but never main.
    virtual bool CanBecomeKeyWindow() const { return true; }
    virtual bool CanBecomeMainWindow() const { return !(m_style & kUtilityWindowMask) && m_sheetParent.expired(); }

    bool IsVisible() const { return m_visible; }
    void OrderFront();
    void OrderOut();
    void MakeKeyAndOrderFront();
    void MakeKeyWindow();
    void MakeMainWindow();
    bool IsKeyWindow() const;
    bool IsMainWindow() const;
    // Closes without asking: "windowWillClose:", ordered out, removed from the application.
    void Close();
    // Asks the delegate ("windowShouldClose:") first, then the window controller's
    // document ("shouldCloseWindowController:"); false when either refused.
    bool PerformClose();

    std::shared_ptr<Responder> FirstResponder() const;
    // False when the current first responder refuses to resign or the new one to become.
    bool MakeFirstResponder(const std::shared_ptr<Responder>& responder);
    void SetInitialFirstResponder(const std::shared_ptr<View>& v) { m_initialFirstResponder = v; }
    // Moves the first responder along the key-view loop.
    void SelectNextKeyView();
    void SelectPreviousKeyView();
    std::shared_ptr<Control> DefaultButton() const { return m_defaultButton.lock(); }
    void SetDefaultButton(const std::shared_ptr<Control>& c) { m_defaultButton = c; }

    std::shared_ptr<Object> Delegate() const { return m_delegate.lock(); }
    void SetDelegate(const std::shared_ptr<Object>& d) { m_delegate = d; }
    std::shared_ptr<WindowController> GetWindowController() const { return m_windowController.lock(); }
    void SetWindowController(const std::shared_ptr<WindowController>& wc);
    // After the content view: the window controller.
    std::shared_ptr<Responder> NextResponder() const override;
    // The delegate's ("windowWillReturnUndoManager:"), else the document's, else its own.
    std::shared_ptr<Foundation::UndoManager> GetUndoManager() const override;

    bool AcceptsMouseMovedEvents() const { return m_acceptsMouseMoved; }
    void SetAcceptsMouseMovedEvents(bool on) { m_acceptsMouseMoved = on; }
    // With the application's defaults domain set: the frame saved under this name is
    // applied now, and each later frame is saved ("WindowFrame <name>", "x y w h").
    const std::string& FrameAutosaveName() const { return m_autosaveName; }
    void SetFrameAutosaveName(std::string name);
    // The frame as text ("x y w h"); taking it back answers false, leaving the frame
    // alone, for text that is not four numbers with a positive size.
    std::string StringWithSavedFrame() const;
    bool SetFrameFromString(const std::string& text);

    // Sheets. A sheet begun while another is shown waits until that one ends; the
    // completion runs once, after the sheet has left and before EndSheet returns.
    void BeginSheet(const std::shared_ptr<Window>& sheet, SheetCompletion completion);
    void EndSheet(const std::shared_ptr<Window>& sheet, long returnCode);
    std::shared_ptr<Window> AttachedSheet() const { return m_attachedSheet; }
    std::shared_ptr<Window> SheetParent() const { return m_sheetParent.lock(); }
    // Where the attached sheet hangs, in this window's coordinates; empty without one.
    Rect SheetRect() const;
    std::size_t WaitingSheetCount() const { return m_waitingSheets.size(); }
    // What a backend answers for this window (alerts, panels); null for ordinary windows.
    ModalRequest* Request() const { return m_request; }
    void SetRequest(ModalRequest* r) { m_request = r; }

    // Events the application routes here.
    virtual void SendEvent(const Event& e);
    // Return and keypad Enter press the default button.
    void KeyDown(const Event& e) override;

    // Drawing. Rectangles in window coordinates (points, y up).
    double BackingScaleFactor() const { return m_backingScale; }
    void SetBackingScaleFactor(double scale);
    void InvalidateRect(Rect rect);
    const std::vector<Rect>& DirtyRects() const { return m_dirty; }
    void DisplayIfNeeded();
    void Display();
    int32_t BackingWidth() const { return m_backingWidth; }
    int32_t BackingHeight() const { return m_backingHeight; }
    // Native-endian premultiplied ARGB32, rows from the top.
    const std::vector<uint32_t>& BackingStore() const { return m_backing; }
    // Keeps the operations of each display.
    void SetRecording(bool on) { m_recording = on; }
    const std::vector<Graphics::DrawOperation>& LastRecording() const;
    void InvalidateCursorRects() { m_cursorRectsValid = false; }

    void NotifyDidUpdate();

private:
    void SaveFrame() const;
    Rect ContentViewFrame() const;
    std::shared_ptr<View> HitTestContent(Point inWindow);
    friend class Application;
    friend class View;
    void Notify(const char* notification, const char* delegateSelector);
    void EnsureBackingStore();
    void DrawView(View& view, const Graphics::AffineMatrix& toWindow, Rect clip, Graphics::GraphicsContext& ctx,
                  const std::vector<Rect>& dirty);
    void UpdateTrackingAreas(const Event& e);
    void BeginSheetNow(const std::shared_ptr<Window>& sheet, SheetCompletion completion);
    void CollectKeyViews(const std::shared_ptr<View>& v, std::vector<std::shared_ptr<View>>& out) const;

    Rect m_frame;
    Size m_minSize, m_maxSize{1e9, 1e9};
    unsigned m_style;
    int m_level = 0;
    std::string m_title, m_autosaveName;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Toolbar> m_toolbar;
    bool m_layoutPending = false;
    bool m_zoomed = false;
    Rect m_unzoomedFrame{};
    bool m_documentEdited = false, m_visible = false, m_acceptsMouseMoved = false, m_recording = false, m_cursorRectsValid = false, m_closing = false;
    std::weak_ptr<Responder> m_firstResponder;
    std::weak_ptr<View> m_initialFirstResponder, m_mouseDownView;
    std::weak_ptr<Control> m_defaultButton;
    std::weak_ptr<Object> m_delegate;
    std::weak_ptr<WindowController> m_windowController;
    std::shared_ptr<Foundation::UndoManager> m_undoManager;
    std::shared_ptr<Window> m_attachedSheet;
    SheetCompletion m_sheetCompletion;
    std::weak_ptr<Window> m_sheetParent;
    std::vector<std::pair<std::shared_ptr<Window>, SheetCompletion>> m_waitingSheets;
    ModalRequest* m_request = nullptr;
    double m_backingScale = 1;
    int32_t m_backingWidth = 0, m_backingHeight = 0;
    std::vector<uint32_t> m_backing;
    std::vector<Rect> m_dirty;
    std::shared_ptr<std::vector<Graphics::DrawOperation>> m_lastRecording;
};

// A window that becomes key but never main.
class Panel : public Window {
    QOR_OBJECT(Panel, Window)
public:
    using Window::Window;
    bool CanBecomeMainWindow() const override { return false; }
};

// Ends the window's sheet on its sheet parent with the code and answers true; a window
// that is no sheet is left as it is (false).
bool EndSheetOf(const std::shared_ptr<Window>& window, long code);
// The same, and a window that is no sheet is ordered out.
void EndSheetOrOrderOut(const std::shared_ptr<Window>& window, long code);

} // namespace QorPlatform::AppKit
