// qor-ui-demo [--headless] [--cube] [--text [FILE...]] [--screenshot FILE] [--scale FACTOR]
// [--look desktop|light|dark] (--help, --version)
// --text makes it a small text-document program: new, open, save, revert, Open Recent,
// autosave and printing, with the files given opened;
// The user-interface model's demonstration window on the desktop (Qt) or headless;
// --screenshot writes the window's PNG once it is laid out and drawn, then quits;
// --scale sets the headless backing scale (the desktop's comes from its screens);
// --cube shows the OpenGL window instead of the form;
// --look picks the desktop's look (the default; headless has none and takes light) or
// one of the fixed ones;
// --copy-form MM copies the form with that length to the desktop's clipboard and stays
// until another program takes the clipboard; --paste-form waits for a copied form on
// the clipboard, pastes it and prints its length.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ApplicationMain.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/UIDemo/CubeWindow.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/UIDemo/DemoWindow.h"
#include "Platform/AppKit/UIDemo/TextDocument.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Both polling timers fire at this interval and add it to waited, so the limits below count ticks
// and not wall time: 20 seconds are about 1000 ticks.
constexpr double kExposeCheckSeconds = 0.02;
// A desktop that never shows the window ends the screenshot with an error.
constexpr double kExposeTimeoutSeconds = 20;
// How long a copy waits to be taken over and a paste waits for a form.
constexpr double kClipboardWaitSeconds = 30;
// Names the defaults domain and also identifies the running text program to a later start, so both
// uses must keep the same string.
constexpr const char kTextDomain[] = "com.skeinhub.qor-ui-demo";

// Filled by main from the command line, then passed to RunHeadless or copied into the delegate.
struct Options {
    bool headless = false, cube = false, text = false;
    std::vector<std::string> files;
    std::string screenshot;
    double scale = 1;
    std::string look = "desktop";
    // Empty unless --copy-form was given; an optional is needed because 0 is a length like any
    // other.
    std::optional<double> copyLength;
    bool pasteForm = false;
};

// Tests for "dark" alone, so "desktop" comes out light. That is how a headless run without --look
// gets its colours.
void InstallFixedLook(const Options& options)
{
    Theme::SetLook(Theme::FixedLook(options.look == "dark" ? Theme::Scheme::Dark : Theme::Scheme::Light));
}

// The application's delegate in a desktop run. The launch message builds the window the options
// ask for, a timer ends the program where an option calls for it, and main turns ok into the exit
// status after the application returns.
class DemoDelegate : public Foundation::Object {
    QOR_OBJECT(DemoDelegate, Foundation::Object)
public:
    static void Describe(ClassBuilder<DemoDelegate>& c)
    {
        // The application reaches these by message name, so the strings have to match exactly.
        // Answering true to the second one makes closing the last window end the program.
        c.Method("applicationDidFinishLaunching:", [](DemoDelegate& d, const Value&) {
             d.Launch();
             return Value();
         }).Method("applicationShouldTerminateAfterLastWindowClosed:", [](DemoDelegate&, const Value&) { return true; });
    }
    // The order matters: the domain is set before the controller reads its records, the document
    // types are registered before a file is opened, and leftovers are offered before the check for
    // an empty program, so a recovered document keeps the untitled one away.
    void LaunchText()
    {
        // Recent documents and autosave records live in the program's defaults.
        if (Application::Shared()->DefaultsDomain().empty())
            Application::Shared()->SetDefaultsDomain(kTextDomain);
        auto dc = DocumentController::Shared();
        Demo::RegisterTextDocuments(*dc);
        Application::Shared()->SetMainMenu(Demo::MakeTextDocumentMenu(*dc));
        dc->StartAutosaving();
        dc->OfferLeftoverAutosaves();
        for (const auto& f : options.files)
            dc->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(f), true);
        std::string error;
        // An untitled document appears only if no file was named and nothing was recovered. A
        // named file that fails to open is not replaced by one here.
        if (options.files.empty() && dc->Documents().empty() && !dc->OpenUntitledDocumentAndDisplay(true, error))
            std::fprintf(stderr, "qor-ui-demo: %s\n", error.c_str());
    }
    void Launch()
    {
        // Weak, so the timer below does not keep a closed window alive. It stays null when no
        // document could be opened, and a screenshot then fails on the first tick.
        std::weak_ptr<Window> window;
        if (options.text) {
            LaunchText();
            const auto& docs = DocumentController::Shared()->Documents();
            if (!docs.empty())
                window = docs.front()->WindowForSheet();
        } else if (options.cube) {
            Application::Shared()->SetMainMenu(Demo::MakeDemoMenu());
            cube = Demo::MakeCube();
            cube->ShowWindow();
            window = cube->GetWindow();
        } else {
            Application::Shared()->SetMainMenu(Demo::MakeDemoMenu());
            demo = Demo::MakeDemo();
            demo->ShowWindow();
            window = demo->GetWindow();
            // Leaves before the animation and screenshot steps, so a clipboard run does neither.
            if (options.copyLength || options.pasteForm)
                return WaitOnTheClipboard();
        }
        // The marker or the cube is set moving only when no picture is wanted. A text run has
        // neither, so nothing is started for it.
        if (options.screenshot.empty()) {
            if (demo)
                demo->canvas->SetAnimates(true);
            else if (cube)
                cube->SetTurning(true);
            return;
        }
        waited = 0;
        // Capturing this is sound because main holds the delegate until the application has
        // returned.
        Foundation::Timer::Scheduled(kExposeCheckSeconds, true, [this, window](Foundation::Timer& t) {
            auto w = window.lock();
            waited += kExposeCheckSeconds;
            // A settled window at a still clock: no timer of the demo runs in a screenshot.
            if (w && !QtBackend::IsWindowSettled(*w) && waited < kExposeTimeoutSeconds)
                return;
            // Reached when the window has settled, has gone or has run out of time. The timer
            // repeats, so it is stopped before anything else is done.
            t.Invalidate();
            // Asks for the settled state again because a timeout also arrives here, and an
            // unsettled window must not be written as if it were finished.
            ok = w && QtBackend::IsWindowSettled(*w) && QtBackend::WriteWindowGrabPng(*w, options.screenshot);
            if (!ok)
                std::fprintf(stderr, "qor-ui-demo: could not write %s\n", options.screenshot.c_str());
            Application::Shared()->Terminate();
        });
    }
    // One program copies and stays until another's contents replace its own; the other waits for
    // the form, pastes it and then takes the clipboard over, which releases the first. Both sides
    // poll with the same timer and give up after kClipboardWaitSeconds.
    void WaitOnTheClipboard()
    {
        if (options.copyLength) {
            demo->model->SetLength(*options.copyLength);
            ok = demo->CopyForm();
        }
        waited = 0;
        Foundation::Timer::Scheduled(kExposeCheckSeconds, true, [this](Foundation::Timer& t) {
            waited += kExposeCheckSeconds;
            Pasteboard& general = Pasteboard::General();
            bool done = false;
            // The copy is tested first, so with both options given the program only copies and
            // waits.
            if (options.copyLength) {
                done = general.HoldsForeignContents();
            } else if (!general.AvailableTypeFromArray({Demo::kDemoFormType}).empty()) {
                done = true;
                ok = demo->PasteForm();
                std::printf("length=%g\n", demo->model->Length());
                // Flushed at once so that a program reading through a pipe sees the length before
                // this one ends.
                std::fflush(stdout);
                // Taking the clipboard over tells the copying program it can go.
                general.ClearContents();
                general.SetString("pasted");
            }
            if (!done && waited < kClipboardWaitSeconds)
                return;
            if (!done) {
                std::fprintf(stderr, "qor-ui-demo: nothing happened on the clipboard\n");
                // A timeout fails the run even if the copy itself succeeded.
                ok = false;
            }
            t.Invalidate();
            Application::Shared()->Terminate();
        });
    }

    Options options;
    std::shared_ptr<Demo::DemoController> demo;
    std::shared_ptr<Demo::CubeController> cube;
    double waited = 0;
    // Starts true so that a run with neither a picture nor a clipboard task ends with status 0.
    bool ok = true;
};

// Does in one pass what the delegate does over several timer ticks: builds one window, lets the
// harness run until nothing is pending, and writes the picture if asked. Returns 1 if no document
// opens, the picture cannot be written or the harness recorded a failure.
int RunHeadless(const Options& options)
{
    Headless::Harness::Options h;
    h.backingScale = options.scale;
    Headless::Harness harness(h);
    InstallFixedLook(options);
    Application::Shared()->SetMainMenu(Demo::MakeDemoMenu());
    // Declared after the harness, so this reference is released before the harness is destroyed.
    std::shared_ptr<WindowController> shown;
    if (options.text) {
        auto dc = DocumentController::Shared();
        Demo::RegisterTextDocuments(*dc);
        for (const auto& f : options.files)
            dc->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(f), true);
        std::string error;
        // Looks only at whether a document is open, so files that all failed to open also lead to
        // an untitled one. The front() calls below need at least one document.
        if (dc->Documents().empty() && !dc->OpenUntitledDocumentAndDisplay(true, error)) {
            std::fprintf(stderr, "qor-ui-demo: %s\n", error.c_str());
            return 1;
        }
        // All the files are opened, but only the first document's window is shown here and drawn
        // into the picture.
        shown = dc->Documents().front()->WindowControllers().front();
    } else if (options.cube)
        shown = Demo::MakeCube();
    else
        shown = Demo::MakeDemo();
    shown->ShowWindow();
    harness.RunUntilIdle();
    if (!options.screenshot.empty() && !harness.WriteSnapshotPng(*shown->GetWindow(), options.screenshot)) {
        std::fprintf(stderr, "qor-ui-demo: could not write %s\n", options.screenshot.c_str());
        return 1;
    }
    // Failures are reported after the picture is written, so a run can leave a file and still
    // return 1.
    for (const auto& f : harness.Failures())
        std::fprintf(stderr, "qor-ui-demo: %s\n", f.c_str());
    return harness.Failures().empty() ? 0 : 1;
}

constexpr const char* kUsage = "Usage: qor-ui-demo [--headless] [--cube] [--screenshot FILE] [--scale FACTOR] [--look LOOK]\n"
                                "The user-interface model's demonstration window, on the desktop or headless.\n"
                                "  --headless           run through the headless backend\n"
                                "  --cube               show the OpenGL window (a turning cube) instead of the form\n"
                                "  --text [FILE...]     a small text-document program, opening the files given\n"
                                "  --screenshot FILE    write the window's PNG once laid out and drawn, then quit\n"
                                "  --scale FACTOR       the headless backing scale (the desktop's comes from its screens)\n"
                                "  --look LOOK          desktop (the default), light or dark; headless draws light for desktop\n"
                                "  --copy-form MM       copy the form with this length; stay until the clipboard changes\n"
                                "  --paste-form         wait for a copied form, paste it and print its length\n"
                                "The screenshot is the window's content as the model draws it; the desktop's frame and\n"
                                "menu bar around it are not in the picture.\n";

// Returns 2 so that callers can tell a bad command line from a failed run, which gives 1. It
// returns the status so main can write return Usage(...).
int Usage(const std::string& error)
{
    std::fprintf(stderr, "qor-ui-demo: %s\nTry 'qor-ui-demo --help' for more information.\n", error.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], value;
        // The prefix test lets the "--scale=2" form through. Something like "--scalex" passes it
        // too, but matches no exact name further down and ends as an unknown argument.
        const bool valued = a.starts_with("--screenshot") || a.starts_with("--scale") || a.starts_with("--look") ||
                            a.starts_with("--copy-form");
        // Cuts at the first equals sign: "--scale=1.5" becomes "--scale" and "1.5", and a file
        // name may contain further equals signs.
        if (const auto eq = a.find('='); valued && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a.resize(eq);
        } else if (valued && (a == "--screenshot" || a == "--scale" || a == "--look" || a == "--copy-form")) {
            if (i + 1 >= argc)
                return Usage(a + " needs a value");
            // Takes the next argument whatever it looks like, even one starting with a dash, and
            // moves i past it.
            value = argv[++i];
        }
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("qor-ui-demo %s\n", QOR_SUITE_VERSION);
            return 0;
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a == "--cube") {
            options.cube = true;
        } else if (a == "--text") {
            // Position counts: bare words after --text are files, while one before it is an
            // unknown argument.
            options.text = true;
        } else if (options.text && !a.starts_with("-")) {
            // FileArguments expects a whole argv with the program name first, so a two-entry one
            // is built around this single word.
            const auto files = FileArguments(2, std::array<const char*, 2>{argv[0], argv[i]}.data());
            options.files.insert(options.files.end(), files.begin(), files.end());
        } else if (a == "--screenshot") {
            if (value.empty())
                return Usage("--screenshot needs a file name");
            options.screenshot = value;
        } else if (a == "--scale") {
            // from_chars stops at the first character it cannot use, so the end pointer has to be
            // checked for "2x" to be refused. It also accepts "inf" and "nan", which the last two
            // tests turn away.
            const auto r = std::from_chars(value.data(), value.data() + value.size(), options.scale);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !(options.scale > 0) || !std::isfinite(options.scale))
                return Usage("--scale needs a positive number");
        } else if (a == "--look") {
            if (value != "desktop" && value != "light" && value != "dark")
                return Usage("--look needs desktop, light or dark");
            options.look = value;
        } else if (a == "--copy-form") {
            double mm = 0;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), mm);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !std::isfinite(mm))
                return Usage("--copy-form needs a length");
            options.copyLength = mm;
        } else if (a == "--paste-form") {
            options.pasteForm = true;
        } else if (a == "-platform" && i + 1 < argc) {
            // Only the value is stepped over here; RunApplication below still receives the full
            // argument list.
            ++i; // Qt's own option
        } else {
            return Usage("unknown argument " + a);
        }
    }
    // Checked after the loop because the options may come in any order.
    if (options.headless && (options.copyLength || options.pasteForm))
        return Usage("the clipboard options need the desktop");
    if (options.headless)
        return RunHeadless(options);
    QtBackend::FollowDesktopLook(options.look == "desktop");
    if (options.look != "desktop")
        InstallFixedLook(options);
    auto delegate = Make<DemoDelegate>();
    delegate->options = options;
    // Keeps whatever accepts later starts alive. It is declared outside the block so that it lasts
    // while the application runs.
    std::shared_ptr<void> accepting;
    if (options.text) {
        // One text program per session: a later start hands its files to the running one.
        Application::Shared()->SetDefaultsDomain(kTextDomain);
        // A returned status means the files went to a program already running, and this one ends
        // with it. No value means this is the first start and it carries on.
        if (const auto status = HandOverOrAcceptLaterStarts(kTextDomain, options.files, accepting, "qor-ui-demo"))
            return *status;
    }
    const int status = QtBackend::RunApplication(argc, argv, delegate);
    // An error from the application takes precedence; otherwise the delegate's own result decides
    // between 0 and 1.
    return status != 0 ? status : delegate->ok ? 0 : 1;
}
