/*
 * Turns a control's identifier into a help page address and opens it. ShowHelp does the work under
 * a mutex: it settles the logging switch and the base address once, fetches and parses the
 * identifier table if none is held yet, builds the address and hands it to the opener. The outside
 * is reached through the functions of HelpEnvironment, which may be left empty;
 * DefaultHelpEnvironment fills them with the real download, browser and preferences. A table that
 * fails to load is asked for again at the next request, while the settings stay as first read.
 */
#include "SkeinhubUI1/Core/HelpLookup.h"

#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/UserDefaults.h"

#include <cstdio>

namespace QorSoftware::Services {

namespace {

constexpr const char kHelpHost[] = "https://help.skeinhub.com";
constexpr const char kGenericHelpDomain[] = "com.skeinhub.dirozarida1.generichelp";
constexpr const char kLoggingKey[] = "QorEnableHelpLogging";
constexpr int kHttpOk = 200;

std::string_view Trimmed(std::string_view field)
{
    constexpr std::string_view kBlank = " \t\r\n";
    const auto first = field.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return field; // only blanks: left as it is
    const auto last = field.find_last_not_of(kBlank);
    return field.substr(first, last - first + 1);
}

} // namespace

// Cuts one line at a time off the front, so a last line without a line end still counts. The line
// " a1 , 42,note" gives a1 -> 42: the id ends at the first comma, the page at the second, and the
// rest is dropped. A line without a comma is kept with an empty page.
std::map<std::string, std::string> ParseHelpLookups(std::string_view text)
{
    std::map<std::string, std::string> table;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        const auto comma = line.find(',');
        const std::string_view id = line.substr(0, comma);
        std::string_view page;
        if (comma != std::string_view::npos) {
            page = line.substr(comma + 1);
            page = page.substr(0, page.find(','));
        }
        table[std::string(Trimmed(id))] = std::string(Trimmed(page));
    }
    return table;
}

// Other values than Convert, Create and Modify, so also SendToSkeinhub and Clipcast, get the
// Embroidery section. The paths end in a slash because ShowHelp appends file names directly.
std::string BuiltInHelpBaseUrl(ELaunchSkeinhubHelpApplication application)
{
    const char* path = application == ELaunchSkeinhubHelpApplication::Convert  ? "/WQX/180/Configure/"
                       : application == ELaunchSkeinhubHelpApplication::Create ? "/WQX/180/Dorizazara/"
                       : application == ELaunchSkeinhubHelpApplication::Modify ? "/WQX/180/ZudizoRuzode/"
                                                                               : "/WQX/180/Embroidery/";
    return std::string(kHelpHost) + path;
}

HelpEnvironment DefaultHelpEnvironment(const std::string& preferencesDomain)
{
    HelpEnvironment e;
    e.download = [](const std::string& url) {
        return Skeinhub::MakeUrlRequest()->Get(url, {}, Skeinhub::ERequestLogging::None);
    };
    e.open = [](const std::string& url) {
        // The address is one argument of xdg-open; no shell ever sees it.
        const std::string opener = QorPlatform::Foundation::FindExecutableOnPath("xdg-open");
        return !opener.empty() && QorPlatform::Foundation::LaunchDetachedProcess(opener, {url}).has_value();
    };
    // The domain is captured by value because the function is used after this call has returned.
    // Text and numbers come back as text; other kinds count as not set.
    e.preference = [preferencesDomain](const std::string& key) -> std::optional<std::string> {
        const QorPlatform::Foundation::UserDefaults defaults(preferencesDomain);
        const auto value = defaults.ObjectForKey(key);
        if (value.IsNil())
            return std::nullopt;
        if (value.IsNumber())
            return value.AsString();
        if (const std::string* s = value.String())
            return *s;
        return std::nullopt;
    };
    e.genericHelpLogging = []() -> std::optional<long long> {
        const QorPlatform::Foundation::UserDefaults defaults(kGenericHelpDomain);
        const auto value = defaults.ObjectForKey(kLoggingKey);
        if (!value.IsNumber())
            return std::nullopt;
        return value.AsInteger();
    };
    return e;
}

HelpLookup::HelpLookup(ELaunchSkeinhubHelpApplication application, HelpEnvironment environment)
    : m_application(application), m_environment(std::move(environment))
{
}

// Asks the generic domain only when the program's own preference is not "1", so an own "0" does
// not override a generic 1. The answer is kept, and later preference changes do not reach this
// object. Takes no lock itself: ShowHelp calls it with m_mutex held, which one thread cannot lock
// twice.
bool HelpLookup::IsLoggingEnabled()
{
    if (!m_logging) {
        const auto own = m_environment.preference ? m_environment.preference(kLoggingKey) : std::nullopt;
        if (own && *own == "1")
            m_logging = true;
        else {
            const auto generic = m_environment.genericHelpLogging ? m_environment.genericHelpLogging() : std::nullopt;
            m_logging = generic && *generic == 1;
        }
    }
    return *m_logging;
}

HelpLookup::Shown HelpLookup::ShowHelp(const char* identifier)
{
    std::lock_guard lock(m_mutex);
    const bool logging = IsLoggingEnabled();
    // The outer optional tells whether the preference was asked for, the inner one what it said,
    // so an absent helpURL is remembered too.
    if (!m_overrideBaseUrl)
        m_overrideBaseUrl = m_environment.preference ? m_environment.preference("helpURL") : std::nullopt;
    // An override address must bring its own trailing slash, as the file names are appended as
    // they are.
    const std::string base = *m_overrideBaseUrl ? **m_overrideBaseUrl : BuiltInHelpBaseUrl(m_application);
    if (!m_lookup) {
        const auto overrideTable = m_environment.preference ? m_environment.preference("helpLookupsURL") : std::nullopt;
        const std::string tableUrl = overrideTable ? *overrideTable : base + "lookups.csv";
        // Runs with the mutex held: concurrent requests wait and, after a success, share the one
        // table.
        const auto r = m_environment.download ? m_environment.download(tableUrl) : Skeinhub::UrlRequestResult<std::string>{};
        if (r && *r.httpStatus == kHttpOk) {
            if (logging)
                QorPlatform::Foundation::Log("QOR_HELP: lookups.csv found - %s\n", tableUrl.c_str());
            m_lookup = std::make_shared<const std::map<std::string, std::string>>(ParseHelpLookups(r.value));
        } else {
            // Logged even with help logging off. m_lookup stays null, so this request opens the
            // base address and the next one tries the download again.
            QorPlatform::Foundation::Log("QOR_HELP: Failed to load lookups.csv at - %s\n", tableUrl.c_str());
        }
    }
    std::string url = base;
    bool hit = false;
    if (identifier && m_lookup) {
        const auto it = m_lookup->find(identifier);
        if (it != m_lookup->end()) {
            url = base + "index.html#rhmapid=" + it->second;
            hit = true;
        }
    }
    const bool opened = m_environment.open && m_environment.open(url);
    if (logging) {
        const char* id = identifier ? identifier : "(null)";
        if (hit)
            QorPlatform::Foundation::Log("QOR_HELP: %s -> %s\n", id, url.c_str());
        else
            QorPlatform::Foundation::Log("QOR_HELP: %s (no lookup) -> %s\n", id, url.c_str());
    }
    return {url, opened};
}

} // namespace QorSoftware::Services
