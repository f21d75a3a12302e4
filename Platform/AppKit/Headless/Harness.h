#pragma once
// The headless backend and the harness that drives the user-interface model in tests:
// a test clock, a temporary config folder and one screen; input on views found by
// identifier, tag or title; menu items chosen by path; modal requests and context menus
// answered in order; snapshots as PNG files and as recordings of what was drawn.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Headless/ForeignClipboard.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Clock.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit::Headless {

// RunUntilIdle stops after this many passes even when work remains.
constexpr std::size_t kMaxIdlePasses = 10'000;

class HeadlessBackend;

class Harness {
public:
    struct Options {
        Size screenSize{1440, 900};
        double backingScale = 1;
    };
    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Foundation::TestClock& Clock() { return *m_clock; }
    // Due timers fire in order, each at its fire date.
    void Advance(double seconds);
    // Passes until one does nothing; a failure when the bound is reached.
    std::size_t RunUntilIdle(std::size_t maxPasses = kMaxIdlePasses);
    const std::string& ConfigFolder() const { return m_configFolder; }
    // The program starts again: a new shared application on this backend, the config
    // folder (and so the defaults on disk) kept.
    void RestartApplication();

    // Lookups fail the test when nothing is found.
    std::shared_ptr<View> ViewWithIdentifier(Window& window, const std::string& id);
    std::shared_ptr<View> ViewWithTag(Window& window, int64_t tag);
    std::shared_ptr<Control> ControlWithTitle(Window& window, const std::string& title);

    // Points are in the view's own coordinates; the centre of its bounds by default.
    void Click(const std::shared_ptr<View>& view, int64_t clickCount = 1, uint64_t modifiers = 0);
    void ClickAt(const std::shared_ptr<View>& view, Point local, int64_t clickCount = 1, uint64_t modifiers = 0);
    void RightClick(const std::shared_ptr<View>& view);
    void RightClick(const std::shared_ptr<View>& view, Point local, uint64_t modifiers = 0);
    void Drag(const std::shared_ptr<View>& view, Point from, Point to, int steps = 4, uint64_t modifiers = 0);
    // The parts of a click or drag one by one, so that a test can look between them.
    void MouseDownAt(const std::shared_ptr<View>& view, Point local, int64_t clickCount = 1, uint64_t modifiers = 0);
    void MouseDragTo(const std::shared_ptr<View>& view, Point local, uint64_t modifiers = 0);
    void MouseUpAt(const std::shared_ptr<View>& view, Point local, int64_t clickCount = 1, uint64_t modifiers = 0);
    // Mouse down in `fromView`, `steps` drags on the screen's straight line to the centre
    // of what shows of `toView` (in another window too) and mouse up there, all sent to the first
    // window as the desktop does while the button is held.
    void Drag(const std::shared_ptr<View>& fromView, const std::shared_ptr<View>& toView, int steps = 4, uint64_t modifiers = 0);
    // The file manager drops files (absolute paths) on the middle of what shows of the view: enter, update,
    // drop. Answers the operation the model chose.
    unsigned DragFiles(const std::vector<std::string>& paths, const std::shared_ptr<View>& view);
    void MoveMouse(const std::shared_ptr<Window>& window, Point inWindow);
    void MoveMouseTo(const std::shared_ptr<View>& view, Point local);
    // Key down and up for each character, to the key window.
    void Type(const std::string& text, uint64_t modifiers = 0);
    void PressKey(uint16_t keyCode, uint64_t modifiers = 0, const std::string& characters = {});
    void Scroll(const std::shared_ptr<View>& view, double dx, double dy, bool precise = false);
    void Magnify(const std::shared_ptr<View>& view, double magnification);
    void Rotate(const std::shared_ptr<View>& view, double degrees);

    // Validates first; a missing or disabled item fails the test and sends nothing.
    bool ChooseMenuItem(const std::string& path);
    // Answers of modal requests and sheets of alerts and panels, in order. An unanswered
    // request fails the test and ends with 0.
    void AnswerModal(long code);
    void AnswerModal(std::function<long(ModalRequest&)> answer);
    // The next context menu: the item's title ("" dismisses it).
    void AnswerContextMenu(const std::string& itemTitle);
    // The next context or pop-up menu: its top-level item with the tag (titles that hold
    // a "/" cannot be named as a path).
    void AnswerMenuWithTag(int64_t tag);
    std::size_t PendingAnswers() const;

    // Another program copies: the general pasteboard takes these contents.
    std::shared_ptr<MimeData> PutOnForeignClipboard(std::shared_ptr<MimeData> contents);
    // What the general pasteboard would give the desktop now: each MIME type and its
    // bytes (asking lazy owners).
    std::vector<std::pair<std::string, std::string>> DesktopClipboard();

    // Redraws the whole window and writes its backing store (the content: no frame and
    // no menu bar); false on failure.
    bool WriteSnapshotPng(Window& window, const std::string& path);
    // The operations of the last full redraw, one line each: kind, device bounds, colour.
    std::string RecordingText(Window& window);

    void Fail(const std::string& message);
    const std::vector<std::string>& Failures() const { return m_failures; }
    std::size_t BeepCount() const;
    std::string CurrentCursorName() const;
    // Where failures also go (the GoogleTest support sets it).
    static void SetFailureReporter(std::function<void(const std::string&)> reporter);

private:
    void Post(Event e, const std::shared_ptr<Window>& window);
    Event MouseEvent(EventType type, const std::shared_ptr<View>& view, Point local, int64_t clicks, uint64_t modifiers);

    std::shared_ptr<Foundation::TestClock> m_clock;
    std::shared_ptr<HeadlessBackend> m_backend;
    std::string m_configFolder, m_savedConfigHome;
    bool m_hadConfigHome = false;
    std::vector<std::string> m_failures;
};

} // namespace QorPlatform::AppKit::Headless
