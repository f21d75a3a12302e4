#include "Apps/Create/AppDelegate.h"

#include "Apps/Create/CreateDocumentController.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"

#include <atomic>
#include <mutex>

namespace QorSoftware::Create {

using namespace QorPlatform;
using Foundation::Value;

namespace {
std::optional<int32_t> g_startInEditInDigMode;
std::atomic<bool> g_firstUntitledEaten{false};

Foundation::UserDefaults* CreateProgramDefaults() { return AppKit::Application::Shared()->Defaults(); }
} // namespace

void AppDelegate::Describe(Foundation::ClassBuilder<AppDelegate>& c)
{
    c.Method("applicationDidFinishLaunching:", [](AppDelegate& d, const Value&) { d.applicationDidFinishLaunching(); })
        .Method("applicationWillTerminate:", [](AppDelegate& d, const Value&) { d.applicationWillTerminate(); })
        .Method("applicationShouldTerminateAfterLastWindowClosed:",
                [](AppDelegate& d, const Value&) { return d.applicationShouldTerminateAfterLastWindowClosed(); })
        .Method("applicationShouldOpenUntitledFile:", [](AppDelegate&, const Value&) { return true; });
}

void AppDelegate::initialize()
{
    CreateDocumentController::load();
    if (auto* defaults = CreateProgramDefaults())
        defaults->RegisterDefaults({{kFirstTimeRunKey, Value(true)}});
}

void AppDelegate::setStartInEditInDigMode(int32_t mode)
{
    if (!g_startInEditInDigMode)
        g_startInEditInDigMode = mode;
}

std::optional<int32_t> AppDelegate::getStartInEditInDigMode() { return g_startInEditInDigMode; }

bool AppDelegate::getIsFirstUntitledDocumentAndEat() { return !g_firstUntitledEaten.exchange(true); }

void AppDelegate::ResetStartStateForTesting()
{
    g_startInEditInDigMode.reset();
    g_firstUntitledEaten = false;
}

void AppDelegate::applicationDidFinishLaunching()
{
    auto dc = AppKit::DocumentController::Shared();
    for (const auto& file : m_launchFiles)
        dc->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(file), true);
    dc->OfferLeftoverAutosaves();
    bool editSessionDocument = false;
    for (const auto& doc : dc->Documents())
        if (auto d = std::dynamic_pointer_cast<DezudizovDocument>(doc); d && d->isInEditInDigitizingMode())
            editSessionDocument = true;
    // An edit session starts in a new document; a plain start with nothing opened too.
    if ((g_startInEditInDigMode && !editSessionDocument) || (!g_startInEditInDigMode && dc->Documents().empty())) {
        std::string error;
        if (!dc->OpenUntitledDocumentAndDisplay(true, error))
            Foundation::Log("New document: %s", error.c_str());
    }
    std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
    Foundation::DispatchAsyncMain([weak] {
        if (auto d = weak.lock())
            d->firstTimeZoom();
    });
    if (m_afterLaunch)
        m_afterLaunch();
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() const { return g_startInEditInDigMode.has_value(); }

void AppDelegate::applicationWillTerminate()
{
    if (auto* defaults = CreateProgramDefaults())
        defaults->Synchronize();
}

void AppDelegate::firstTimeZoom()
{
    auto* defaults = CreateProgramDefaults();
    if (!defaults)
        return;
    const Value first = defaults->ObjectForKey(kFirstTimeRunKey);
    if (!first.IsNil() && !first.AsBool())
        return;
    defaults->SetObject(kFirstTimeRunKey, Value(false));
    for (const auto& doc : AppKit::DocumentController::Shared()->Documents()) {
        auto window = doc->WindowForSheet();
        if (window && !doc->HasFile() && !window->IsZoomed())
            window->PerformZoom();
    }
}

void AppDelegate::setURLForKey(const Foundation::Url& url, const std::string& key) { RememberFolderOfUrl(url, key); }

Foundation::Url AppDelegate::samplesURLforKey(const std::string& key) { return SamplesFolderUrl(key); }

Foundation::Url AppDelegate::myDesignsURLforKey(const std::string& key) { return MyDesignsFolderUrl(key); }

} // namespace QorSoftware::Create
