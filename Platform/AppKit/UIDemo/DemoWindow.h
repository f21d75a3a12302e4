#pragma once
// The demonstration window of the user-interface model: a bound form, a drawn view in a
// scroll view, a main menu, an alert sheet and an open panel. The same window runs under
// the headless backend and the desktop backend.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Menu;
class TextField;
class Button;
} // namespace QorPlatform::AppKit

namespace QorPlatform::AppKit::Demo {

// The form travels between windows and programs as this private type.
inline constexpr const char* kDemoFormType = "com.skeinhub.qoruidemo.form";

// The form's values: a length in millimetres and whether the field takes edits.
class DemoModel : public Foundation::Object {
    QOR_OBJECT(DemoModel, Foundation::Object)
public:
    static void Describe(ClassBuilder<DemoModel>& c);
    double Length() const { return m_length; }
    void SetLength(double mm);
    bool FieldEnabled() const { return m_fieldEnabled; }
    void SetFieldEnabled(bool on) { Foundation::SetObserved(*this, "fieldEnabled", m_fieldEnabled, on); }
    std::weak_ptr<Foundation::UndoManager> undo;

private:
    double m_length = 25;
    bool m_fieldEnabled = true;
};

// Starts (once) or stops a repeating timer that calls `tick` while `owner` lives.
void SetTicking(std::shared_ptr<Foundation::Timer>& timer, bool on, double interval, unsigned modes,
                const std::shared_ptr<Object>& owner, std::function<void()> tick);

// The form's values as they are copied: a keyed archive of this object.
class DemoForm : public Foundation::Object, public Foundation::Coding {
    QOR_OBJECT(DemoForm, Foundation::Object)
public:
    DemoForm() = default;
    explicit DemoForm(Foundation::KeyedUnarchiver& coder);
    void EncodeWithCoder(Foundation::KeyedArchiver& coder) const override;
    double length = 0;
    bool fieldEnabled = true;
};

// A design of satin and running stitches on a grid, with a marker that a timer moves,
// zoomed by magnify gestures; files dropped on it are named through `onDrop`.
class StitchCanvas : public View, public DraggingDestination {
    QOR_OBJECT(StitchCanvas, View)
public:
    explicit StitchCanvas(Rect frame);
    ~StitchCanvas() override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
    void MagnifyWithEvent(const Event& e) override;
    void ResetCursorRects() override;
    bool IsOpaque() const override { return true; }
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    // Starts or stops the marker's timer (0.04 s, in the common modes).
    void SetAnimates(bool on);
    int64_t Ticks() const { return m_ticks; }
    Rect MarkerRect() const;
    // The design's needle points in the canvas's unzoomed units: sections stitched in
    // order, the thread cut between them.
    const std::vector<std::vector<Point>>& Design() const { return m_design; }
    Rect DesignBounds() const;

    unsigned DraggingEntered(DraggingInfo& info) override;
    bool PerformDragOperation(DraggingInfo& info) override;
    std::function<void(const std::string& path)> onDrop;

private:
    Size m_base;
    std::vector<std::vector<Point>> m_design;
    double m_zoom = 1;
    int64_t m_ticks = 0;
    std::shared_ptr<Foundation::Timer> m_timer;
};

class DemoController : public WindowController {
    QOR_OBJECT(DemoController, WindowController)
public:
    static void Describe(ClassBuilder<DemoController>& c);
    DemoController();
    void WindowDidLoad() override;

    std::shared_ptr<DemoModel> model;
    std::shared_ptr<TextField> lengthField, statusLabel;
    std::shared_ptr<StitchCanvas> canvas;
    long lastAlertAnswer = 0;
    std::string lastOpened, lastDropped;
    // The form on the general pasteboard, and back from it; false when it holds none.
    bool CopyForm();
    bool PasteForm();
};

// Registers the layout "DemoWindow" and the transformer "MillimetresToInches" (once).
void RegisterDemo();
// The main menu: the program's Quit, Edit with Undo, Redo, Copy Form and Paste Form, View with Reset Zoom (a
// "validate_" rule and a key equivalent).
// A titled submenu added at the end of the main menu.
std::shared_ptr<Menu> AddSubmenu(Menu& main, const char* title);
std::shared_ptr<Menu> MakeDemoMenu();
// The demonstration window's controller, its window loaded; the marker still.
std::shared_ptr<DemoController> MakeDemo();

} // namespace QorPlatform::AppKit::Demo
