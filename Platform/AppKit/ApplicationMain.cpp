/*
 * Takes a program from its command line to its running main loop and keeps one running start per
 * defaults domain. ApplicationMain first tries to claim a bus name made from the domain. If
 * another process holds it, the files are handed over as a text of URLs and this process ends
 * without launching. Otherwise the files, or an untitled document, are opened through the delegate
 * or the document controller, and the loop runs. The claimed name has to be held while the loop
 * runs, since its handler is what opens the files of later starts.
 */
#include "Platform/AppKit/ApplicationMain.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

namespace QorPlatform::AppKit {

using Foundation::Value;

// Arguments that begin with '-' are skipped until a "--", after which everything is a file. In the
// directory /work, the arguments "-v a/../b.txt -- -x" give /work/b.txt and /work/-x. An option's
// value given as an argument of its own counts as a file.
std::vector<std::string> FileArguments(int argc, const char* const* argv)
{
    std::vector<std::string> files;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || !*argv[i])
            continue;
        const std::string arg = argv[i];
        if (!onlyFiles && arg == "--") {
            onlyFiles = true;
            continue;
        }
        if (!onlyFiles && arg[0] == '-')
            continue;
        std::error_code ec;
        // Made absolute here because the path may be opened by another process with a different
        // working directory. The cleanup is purely textual: links are not resolved and the file
        // need not exist. If it fails, the argument is passed on as given.
        auto absolute = std::filesystem::absolute(arg, ec);
        files.push_back(ec ? arg : absolute.lexically_normal().string());
    }
    return files;
}

std::vector<std::string> RawArguments(int argc, const char* const* argv)
{
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i)
        if (argv[i] && *argv[i])
            out.emplace_back(argv[i]);
    return out;
}

namespace {

// An untitled document is wanted unless the delegate declines. A delegate that opens its own takes
// precedence over the document controller, and a controller without document types opens nothing.
void OpenUntitledIfWanted(const std::shared_ptr<Application>& app)
{
    auto delegate = app->Delegate();
    bool wanted = true;
    if (delegate && delegate->RespondsTo(Sel("applicationShouldOpenUntitledFile:")))
        wanted = delegate->Perform(Sel("applicationShouldOpenUntitledFile:"), Value(app)).AsBool();
    if (!wanted)
        return;
    if (delegate && delegate->RespondsTo(Sel("applicationOpenUntitledFile:"))) {
        delegate->Perform(Sel("applicationOpenUntitledFile:"), Value(app));
        return;
    }
    auto dc = DocumentController::Shared();
    if (dc->Types().empty())
        return;
    // A failure is only logged; the program carries on without a document.
    std::string error;
    if (!dc->OpenUntitledDocumentAndDisplay(true, error))
        Foundation::Log("Untitled document: %s", error.c_str());
}

} // namespace

void LaunchApplication(const std::vector<std::string>& files, const std::shared_ptr<Foundation::Object>& delegate)
{
    auto app = Application::Shared();
    // The application holds its delegate weakly, so the caller has to keep it alive.
    if (delegate)
        app->SetDelegate(delegate);
    // The launch messages come before any file is opened, so the delegate can set itself up first.
    app->FinishLaunching();
    if (files.empty()) {
        OpenUntitledIfWanted(app);
        return;
    }
    // A delegate that takes lists gets the files in one call, and the single-file method is then
    // not used.
    if (delegate && delegate->RespondsTo(Sel("application:openFiles:"))) {
        Foundation::ValueArray list;
        for (const auto& f : files)
            list.push_back(Value(f));
        delegate->Perform(Sel("application:openFiles:"), Value(std::move(list)));
        return;
    }
    for (const auto& f : files) {
        // Decided per file: the delegate's method when it has one, else the document controller.
        if (delegate && delegate->RespondsTo(Sel("application:openFile:")))
            delegate->Perform(Sel("application:openFile:"), Value(f));
        else
            DocumentController::Shared()->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(f), true);
    }
}

// The delegate is told whether any window is visible and may decline. An untitled document is
// opened only if it does not and nothing is visible.
void HandleReopen()
{
    auto app = Application::Shared();
    bool visible = false;
    for (const auto& w : app->Windows())
        visible = visible || w->IsVisible();
    auto delegate = app->Delegate();
    bool handle = true;
    if (delegate && delegate->RespondsTo(Sel("applicationShouldHandleReopen:")))
        handle = delegate->Perform(Sel("applicationShouldHandleReopen:"), Value(visible)).AsBool();
    if (handle && !visible)
        OpenUntitledIfWanted(app);
}

namespace {

// The method later starts call on the running one; the text is one file URL a line.
const Foundation::NotificationSignal& OpenMethod()
{
    // The claiming and the calling side both use this one object, so they cannot disagree on where
    // the method is found.
    static const Foundation::NotificationSignal method{"/com/skeinhub/ProgramStarts", "com.skeinhub.ProgramStarts",
                                                        "OpenFiles"};
    return method;
}

// The name on the bus the running start of a domain holds: the domain's bytes that a
// bus name cannot hold become '_', and so does a leading digit of an element.
std::string StartBusName(const std::string& domain)
{
    std::string name = "com.skeinhub.Running.";
    bool elementStart = true;
    // Only the first 200 bytes count, so domains that are alike that far share a name. As an
    // example, "org.3d..tool" ends up as "org._d.tool": the leading digit is replaced and the
    // second dot dropped, since it would make an empty element.
    for (const char c : domain.substr(0, 200)) {
        if (c == '.') {
            if (!elementStart)
                name += '.';
            elementStart = true;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
        const bool digit = c >= '0' && c <= '9';
        name += letter || (digit && !elementStart) ? c : '_';
        elementStart = false;
    }
    // An empty domain or one ending in a dot would leave the last element empty: "a." becomes
    // "a._".
    if (elementStart)
        name += '_';
    return name;
}

// The URLs keep paths that are not UTF-8 as escapes.
std::string FilesText(const std::vector<std::string>& files)
{
    // One URL a line, as OpenHandedOverFiles reads them back; no files give an empty text, which
    // opens nothing there.
    std::string text;
    for (const auto& f : files)
        text += Foundation::Url::FileUrlWithPath(f).AbsoluteString() + "\n";
    return text;
}

void OpenHandedOverFiles(const std::string& text)
{
    std::istringstream in(text);
    std::size_t count = 0;
    // Refused lines count towards the limit as well, so it bounds the work done for one call and
    // not just the documents opened.
    for (std::string line; std::getline(in, line) && count < kMaxHandedOverFiles; ++count) {
        // Another process's text: only absolute paths of existing files open.
        auto url = Foundation::Url::UrlWithString(line);
        // With an error code the file check answers false for a path it cannot examine instead of
        // throwing.
        std::error_code ec;
        if (!url || !url->IsFileUrl() || url->path.empty() || url->path[0] != '/' ||
            !std::filesystem::is_regular_file(url->path, ec)) {
            Foundation::Log("A file handed over by another start was refused: %s", line.c_str());
            continue;
        }
        DocumentController::Shared()->OpenDocumentWithContentsOfUrl(*url, true);
    }
}

} // namespace

HandOver HandFilesToRunningStart(const std::string& domain, const std::vector<std::string>& files,
                                 std::chrono::milliseconds hungWait)
{
    // The call blocks a thread of its own while this one pumps its run loop, so that a
    // running start in this very process can answer too.
    std::atomic<bool> done{false};
    // Written by the other thread and read here only after the join, so it needs no lock of its
    // own; `done` is set after it.
    Foundation::BusCallResult result = Foundation::BusCallResult::NoBus;
    std::thread caller([&] {
        result = Foundation::CallBusNameHolder(StartBusName(domain), OpenMethod(), FilesText(files), hungWait);
        done = true;
    });
    // The pumping may return when its second is over, so it is repeated until the call has really
    // finished.
    while (!done.load())
        Foundation::RunMainLoopUntil([&] { return done.load(); }, std::chrono::milliseconds(1000));
    // The thread uses this function's locals by reference and must have ended before they go.
    caller.join();
    switch (result) {
    case Foundation::BusCallResult::Answered:
        return HandOver::Handed;
    case Foundation::BusCallResult::NoOwner:
        return HandOver::NoRunningStart;
    case Foundation::BusCallResult::NoAnswer:
        return HandOver::NoAnswer;
    case Foundation::BusCallResult::NoBus:
        break;
    }
    return HandOver::NoBus;
}

// The outcome is reported through `claim`, which the caller has to look at. The returned handle
// stands for the claim and is the caller's to keep.
std::shared_ptr<void> AcceptFilesFromLaterStarts(const std::string& domain, Foundation::BusNameClaim& claim)
{
    return Foundation::ClaimBusName(
        StartBusName(domain), OpenMethod(),
        [](const std::string& text) {
            // The files are opened before the handler returns its reply.
            OpenHandedOverFiles(text);
            return std::string();
        },
        claim);
}

// A value is the exit status this process should end with; an empty result means that it should go
// on and run. `accepting` then holds whatever the last claim gave.
std::optional<int> HandOverOrAcceptLaterStarts(const std::string& domain, const std::vector<std::string>& files,
                                               std::shared_ptr<void>& accepting, const std::string& programName)
{
    // A running start that ends meanwhile leaves its name free: this start then takes it.
    constexpr int kAttempts = 3;
    // Each round tries to claim the name first and hands the files over only if another process
    // owns it. If that owner ends in between, the call finds no running start and the next round
    // can take the name. After three such rounds this process runs anyway.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Foundation::BusNameClaim claim = Foundation::BusNameClaim::NoBus;
        accepting = AcceptFilesFromLaterStarts(domain, claim);
        if (claim != Foundation::BusNameClaim::OwnedByAnother)
            return std::nullopt; // the first start, or no bus: this one runs
        switch (HandFilesToRunningStart(domain, files)) {
        case HandOver::Handed:
            return 0;
        case HandOver::NoAnswer:
            std::fprintf(stderr, "%s: the running %s did not answer within %lld seconds; try again once it responds\n",
                         programName.c_str(), programName.c_str(),
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kHungStartWait).count()));
            return 1;
        // Without a bus there is nobody to hand the files to, so this process runs and opens them
        // itself.
        case HandOver::NoBus:
            return std::nullopt;
        case HandOver::NoRunningStart:
            break;
        }
    }
    return std::nullopt;
}

int ApplicationMain(int argc, const char* const* argv, const std::shared_ptr<Foundation::Object>& delegate)
{
    const auto files = FileArguments(argc, argv);
    auto app = Application::Shared();
    app->SetArguments(RawArguments(argc, argv));
    // Declared outside the block so that the handle lasts through Run and not just through the
    // claim.
    std::shared_ptr<void> accepting;
    // The domain has to be set on the shared application before this call; without one each start
    // runs on its own.
    if (!app->DefaultsDomain().empty()) {
        // The program's name for messages is what follows the last slash: "/usr/bin/edit" gives
        // "edit". A name without a slash is used whole, and a missing one becomes "program".
        const char* name = argc > 0 && argv[0] != nullptr ? std::strrchr(argv[0], '/') : nullptr;
        const std::string program = name != nullptr ? name + 1 : argc > 0 && argv[0] != nullptr ? argv[0] : "program";
        // Returns before the launch, so a start that handed its files over sends the delegate no
        // launch messages and opens no documents.
        if (const auto status = HandOverOrAcceptLaterStarts(app->DefaultsDomain(), files, accepting, program))
            return *status;
    }
    LaunchApplication(files, delegate);
    app->Run();
    // The loop has stopped: background work ends before the statics it reads.
    Foundation::StopBackgroundWork();
    return 0;
}

} // namespace QorPlatform::AppKit
