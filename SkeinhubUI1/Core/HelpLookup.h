#pragma once
// The help buttons of the programs: a table downloaded once per process from the help
// site maps a control's identifier to a page id; the page opens in the user's browser.
// Without a table or an entry the help site's start page opens.
#include "Hoops/UrlRequest.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace QorSoftware::Services {

enum class ELaunchSkeinhubHelpApplication : int { Convert = 0, Embroidery = 1, Create = 2, Modify = 3, SendToSkeinhub = 8, Clipcast = 9 };

// "identifier,page id" lines; fields are trimmed of spaces, tabs and line ends, empty
// lines are skipped and a later identifier replaces an earlier one.
std::map<std::string, std::string> ParseHelpLookups(std::string_view text);

// The built-in base address of a program's section of the help site.
std::string BuiltInHelpBaseUrl(ELaunchSkeinhubHelpApplication application);

// How a help request reaches the outside: the table download, the browser and the
// program's own preferences ("helpURL", "helpLookupsURL", "QorEnableHelpLogging").
struct HelpEnvironment {
    std::function<Skeinhub::UrlRequestResult<std::string>(const std::string& url)> download;
    // False when nothing could be started to show the page.
    std::function<bool(const std::string& url)> open;
    std::function<std::optional<std::string>(const std::string& key)> preference;
    // The integer "QorEnableHelpLogging" of the generic help domain.
    std::function<std::optional<long long>()> genericHelpLogging;
};

// xdg-open from the search path with the address as its one argument (no shell), the domain's user
// defaults and a GET through the installed request object (nothing of it logged).
HelpEnvironment DefaultHelpEnvironment(const std::string& preferencesDomain);

// The process-wide state of one program's help lookup.
class HelpLookup {
public:
    HelpLookup(ELaunchSkeinhubHelpApplication application, HelpEnvironment environment);

    // One help request: the address and whether it was opened. A null identifier, or
    // one the table does not hold, opens the start page.
    struct Shown {
        std::string address;
        bool opened = false;
    };
    Shown ShowHelp(const char* identifier);
    bool IsLoggingEnabled();

private:
    std::mutex m_mutex;
    ELaunchSkeinhubHelpApplication m_application;
    HelpEnvironment m_environment;
    std::optional<bool> m_logging;
    std::optional<std::optional<std::string>> m_overrideBaseUrl;
    std::shared_ptr<const std::map<std::string, std::string>> m_lookup;
};

// The per-program instance, made on first use with the default environment.
template <ELaunchSkeinhubHelpApplication Application>
HelpLookup::Shown LaunchSkeinhubHelpT(const char* identifier, const std::string& preferencesDomain)
{
    static HelpLookup lookup(Application, DefaultHelpEnvironment(preferencesDomain));
    return lookup.ShowHelp(identifier);
}

} // namespace QorSoftware::Services
