#pragma once
// The desktop backend of the user-interface model on Qt 6 Widgets. This header names no
// Qt type, so programs, tests and benchmarks outside this folder reach the backend
// without the toolkit.
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Window;
}

namespace QorPlatform::AppKit::QtBackend {

class Session;

// Makes the QApplication, installs the backend, finishes launching (the delegate's
// "applicationDidFinishLaunching:" opens the first windows) and runs the desktop's event
// loop until the model terminates. Answers the exit status.
int RunApplication(int argc, char** argv, const std::shared_ptr<Foundation::Object>& delegate);

// The desktop's look as Qt gives it now: palette, scheme (from the window colour's
// lightness), the font fontconfig finds for the desktop's, text scale, double-click
// interval and caret blink time. Unchecked: the theme checks it when installed.
Theme::Look DesktopLook();
// On: the theme takes the desktop's look now and again whenever the desktop's palette
// or font changes, and every window redraws. Off (as in tests): the theme's fixed look.
// Set before RunApplication, it applies once the desktop's session starts; a program
// that sets nothing follows the desktop.
void FollowDesktopLook(bool on);
bool FollowsDesktopLook();
bool DesktopLookChosen();

// Whether the window's surface is shown and has been painted once from the model's
// drawing at its scale.
bool IsWindowExposed(const Window& window);
// Exposed, and nothing of it left to draw: the backing store at the surface's scale and
// size, no dirty rectangle waiting. What a screenshot waits for.
bool IsWindowSettled(const Window& window);
// What the desktop shows of the window (its surface grabbed), written as PNG.
bool WriteWindowGrabPng(Window& window, const std::string& path);
// A window program's run: RunApplication and, with a screenshot path, the first document
// window's grab once launching has finished and the window settled; the exit status, 1
// when the grab could not be written.
int RunApplicationWithScreenshot(int argc, char** argv, const std::shared_ptr<Foundation::Object>& delegate,
                                 const std::string& screenshot, const std::string& programName, double timeoutSeconds);
// A program's --screenshot: waits on the main loop for the first document window to
// settle (at most `timeoutSeconds`), writes its grab to `path`, says on stderr (naming
// `programName`) when it could not, and terminates the application; `written` receives
// the outcome.
void ScreenshotFirstDocumentWindow(const std::string& path, const std::string& programName, double timeoutSeconds,
                                   std::function<void(bool written)> written);

// A key as the toolkit reports it: its key value (Qt::Key), the native scan code (0 when
// the platform gives none), modifier bits (Qt::KeyboardModifiers) and text.
struct ToolkitKey {
    int key = 0;
    uint32_t nativeScanCode = 0;
    unsigned modifiers = 0;
    std::string text; // UTF-8
    bool autoRepeat = false;
};
// The model's key event: key code by scan code where known, else by key value;
// characters with and without modifiers.
Event TranslateKey(const ToolkitKey& key, bool down);
// Toolkit modifier bits (Qt::KeyboardModifiers) as model flags: Ctrl is Command, Meta is
// Control, Alt is Option.
uint64_t TranslateModifiers(unsigned toolkitModifiers);

// Model drag operations against the toolkit's drop actions (Qt::DropActions bits): copy
// and generic are copy, move, private and delete are move, link is link.
unsigned DropActionsForOperations(unsigned operationMask);
unsigned OperationsForDropActions(unsigned dropActions);
// The one action shown for a chosen operation (0: ignore).
unsigned DropActionForOperation(unsigned operation);

// What the last model drag handed the desktop: its formats, actions and image.
struct DesktopDragRecord {
    std::vector<std::string> formats;
    unsigned supportedActions = 0;
    bool hasPixmap = false;
    int hotSpotX = 0, hotSpotY = 0;
    int runs = 0;
};
const DesktopDragRecord& LastDesktopDrag();

// The desktop's clipboard as another program sees it: its data of a MIME type, and
// contents put there by that program (tests and benchmarks).
std::optional<std::vector<uint8_t>> DesktopClipboardData(const std::string& mime);
void SetDesktopClipboard(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats);

// Qt on its offscreen platform in this process, for tests and benchmarks: made once,
// kept until the process ends. The model's application gets the desktop backend.
// Tests: the next print dialog, once open, is accepted with its output going to this PDF
// file (an empty path cancels it instead).
void AnswerNextPrintDialog(std::string pdfPath);

class OffscreenSession {
public:
    OffscreenSession();
    ~OffscreenSession();
    OffscreenSession(const OffscreenSession&) = delete;
    OffscreenSession& operator=(const OffscreenSession&) = delete;
    // Runs the desktop's loop until done() or the timeout; answers done().
    bool ProcessUntil(const std::function<bool()>& done, double timeoutSeconds);
    // Paints the rectangles (window points) of the window's surface now.
    bool Present(Window& window, const std::vector<Foundation::Rect>& rects);

private:
    std::unique_ptr<Session> m_session;
};

} // namespace QorPlatform::AppKit::QtBackend
