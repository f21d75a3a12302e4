#pragma once
// What a backend (headless for tests, a toolkit for programs) does for the model: it
// shows windows, answers modal requests and context menus, and feeds events into
// Application::PostEvent.
#include "Platform/Foundation/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

class Alert;
class Cursor;
class DraggingSession;
class Menu;
class MenuItem;
class PrintPanel;
class SavePanel;
class View;
class Window;

struct Screen {
    Foundation::Rect frame;
    Foundation::Rect visibleFrame;
    double backingScaleFactor = 1;
};

// A modal request: an alert, an open or save panel, or any window run modally.
struct ModalRequest {
    enum class Kind { Window, Alert, OpenPanel, SavePanel, PrintPanel, PageLayout };
    Kind kind = Kind::Window;
    std::shared_ptr<Window> window;
    Alert* alert = nullptr;
    SavePanel* panel = nullptr; // open panels too
    PrintPanel* printPanel = nullptr; // page-layout panels too
    bool asSheet = false;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::vector<Screen> Screens() = 0;
    virtual void WindowOrdered(Window&, bool /*front*/) {}
    // The window was zoomed to the screen's visible area (on) or back (off).
    virtual void WindowZoomed(Window&, bool /*on*/) {}
    // The key window changed (null: none is key).
    virtual void KeyWindowChanged(Window* /*key*/) {}
    // After the window's backing store was drawn in these rectangles (window points).
    virtual void WindowDisplayed(Window&, const std::vector<Foundation::Rect>& /*drawn*/) {}
    // A modal session began (Application::RunModalForWindow runs its loop next) or a
    // sheet was attached; the backend ends it with StopModal or EndSheet.
    virtual void ModalSessionBegan(ModalRequest&) {}
    virtual void SheetBegan(Window& /*parent*/, ModalRequest*) {}
    // Shows the menu and answers the chosen item, or null when dismissed.
    virtual std::shared_ptr<MenuItem> PopUpContextMenu(Menu&, View&) { return nullptr; }
    virtual void Beep() {}
    // The shared colour panel was ordered front or out.
    virtual void ColorPanelOrdered(bool /*front*/) {}
    virtual void CursorChanged(const Cursor&) {}
    virtual void CursorHidden(bool /*hidden*/) {}
    // A model drag began: a desktop backend runs it as a desktop drag (true), else the
    // model follows the mouse events itself.
    virtual bool RunDraggingSession(DraggingSession&) { return false; }
    // Where the pointer is now in the window's coordinates, outside the event stream;
    // nothing when the backend cannot tell (the model then answers the last mouse event's).
    virtual std::optional<Foundation::Point> PointerLocationInWindow(Window&) { return std::nullopt; }
};

} // namespace QorPlatform::AppKit
