#include "Platform/AppKit/ApplicationMain.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/Log.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <unistd.h>

namespace QorPlatform::AppKit {

using Foundation::Value;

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
        auto absolute = std::filesystem::absolute(arg, ec);
        files.push_back(ec ? arg : absolute.lexically_normal().string());
    }
    return files;
}

namespace {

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
    std::string error;
    if (!dc->OpenUntitledDocumentAndDisplay(true, error))
        Foundation::Log("Untitled document: %s", error.c_str());
}

} // namespace

void LaunchApplication(const std::vector<std::string>& files, const std::shared_ptr<Foundation::Object>& delegate)
{
    auto app = Application::Shared();
    if (delegate)
        app->SetDelegate(delegate);
    app->FinishLaunching();
    if (files.empty()) {
        OpenUntitledIfWanted(app);
        return;
    }
    if (delegate && delegate->RespondsTo(Sel("application:openFiles:"))) {
        Foundation::ValueArray list;
        for (const auto& f : files)
            list.push_back(Value(f));
        delegate->Perform(Sel("application:openFiles:"), Value(std::move(list)));
        return;
    }
    for (const auto& f : files) {
        if (delegate && delegate->RespondsTo(Sel("application:openFile:")))
            delegate->Perform(Sel("application:openFile:"), Value(f));
        else
            DocumentController::Shared()->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(f), true);
    }
}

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

// The signals of programs' starts; the domain is the text's first line.
Foundation::NotificationSignal StartSignal(const std::string& member)
{
    return {"/com/skeinhub/ProgramStarts", "com.skeinhub.ProgramStarts", member};
}

std::string Nonce()
{
    std::random_device device;
    return std::to_string(::getpid()) + "-" + std::to_string(device());
}

// Bus texts are UTF-8: the domain's other bytes as escapes.
std::string DomainLine(const std::string& domain)
{
    return Foundation::PercentEncoded(domain, [](unsigned char c) { return c > ' ' && c < 0x7f && c != '%'; });
}

// "domain\nnonce[\nfile URL ...]"; the URLs keep paths that are not UTF-8 as escapes.
std::string Message(const std::string& domain, const std::string& nonce, const std::vector<std::string>& files = {})
{
    std::string text = DomainLine(domain) + "\n" + nonce;
    for (const auto& f : files)
        text += "\n" + Foundation::Url::FileUrlWithPath(f).AbsoluteString();
    return text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line) && lines.size() < kMaxHandedOverFiles + 2;)
        lines.push_back(line);
    return lines;
}

} // namespace

bool HandFilesToRunningStart(const std::string& domain, const std::vector<std::string>& files, double waitSeconds)
{
    const std::string nonce = Nonce();
    bool answered = false;
    const auto id = Foundation::AddDistributedNotificationObserver(StartSignal("Here"), [&](const std::string& text) {
        const auto lines = Lines(text);
        answered = answered || (lines.size() == 2 && lines[0] == DomainLine(domain) && lines[1] == nonce);
    });
    if (id == 0)
        return false;
    bool handed = false;
    if (Foundation::PostDistributedNotification(StartSignal("Anyone"), Message(domain, nonce))) {
        Foundation::RunMainLoopUntil([&] { return answered; },
                                     std::chrono::milliseconds(int64_t(std::max(0.0, waitSeconds) * 1000)));
        handed = answered && Foundation::PostDistributedNotification(StartSignal("Open"), Message(domain, nonce, files));
    }
    Foundation::RemoveDistributedNotificationObserver(id);
    return handed;
}

std::shared_ptr<void> AcceptFilesFromLaterStarts(const std::string& domain)
{
    const std::string ownDomain = DomainLine(domain);
    auto anyone = Foundation::AddDistributedNotificationObserver(StartSignal("Anyone"), [ownDomain](const std::string& text) {
        const auto lines = Lines(text);
        if (lines.size() == 2 && lines[0] == ownDomain)
            Foundation::PostDistributedNotification(StartSignal("Here"), lines[0] + "\n" + lines[1]);
    });
    auto open = Foundation::AddDistributedNotificationObserver(StartSignal("Open"), [ownDomain](const std::string& text) {
        const auto lines = Lines(text);
        if (lines.size() < 2 || lines[0] != ownDomain)
            return;
        for (std::size_t i = 2; i < lines.size() && i < kMaxHandedOverFiles + 2; ++i) {
            // Another process's text: only absolute paths of existing files open.
            auto url = Foundation::Url::UrlWithString(lines[i]);
            std::error_code ec;
            if (!url || !url->IsFileUrl() || url->path.empty() || url->path[0] != '/' ||
                !std::filesystem::is_regular_file(url->path, ec)) {
                Foundation::Log("A file handed over by another start was refused: %s", lines[i].c_str());
                continue;
            }
            DocumentController::Shared()->OpenDocumentWithContentsOfUrl(*url, true);
        }
    });
    return std::shared_ptr<void>(nullptr, [anyone, open](void*) {
        Foundation::RemoveDistributedNotificationObserver(anyone);
        Foundation::RemoveDistributedNotificationObserver(open);
    });
}

int ApplicationMain(int argc, const char* const* argv, const std::shared_ptr<Foundation::Object>& delegate)
{
    const auto files = FileArguments(argc, argv);
    auto app = Application::Shared();
    std::shared_ptr<void> accepting;
    if (!app->DefaultsDomain().empty()) {
        if (HandFilesToRunningStart(app->DefaultsDomain(), files))
            return 0;
        accepting = AcceptFilesFromLaterStarts(app->DefaultsDomain());
    }
    LaunchApplication(files, delegate);
    app->Run();
    return 0;
}

} // namespace QorPlatform::AppKit
