#include "Platform/AppKit/ApplicationMain.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"

#include <filesystem>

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

int ApplicationMain(int argc, const char* const* argv, const std::shared_ptr<Foundation::Object>& delegate)
{
    LaunchApplication(FileArguments(argc, argv), delegate);
    Application::Shared()->Run();
    return 0;
}

} // namespace QorPlatform::AppKit
