/*
 * Turns help requests into addresses handed to an opener function, along two paths. Requests by
 * identifier go to a HelpLookup built on first use, while the learning centre and FAQ addresses
 * are put together here and go through Open. Both paths take their opener from the same
 * environment and append to the same list, so Opened() shows them in one sequence.
 */
#include "SharedCode/ProgramHelpCommands.h"

#include "Fundamentals/TextEncodings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Event.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/Url.h"

#include <cctype>

namespace QorSoftware::Services {

namespace Foundation = QorPlatform::Foundation;
namespace AppKit = QorPlatform::AppKit;

ProgramHelpCommands::ProgramHelpCommands(ELaunchSkeinhubHelpApplication application, std::string defaultsDomain)
    : m_application(application), m_domain(std::move(defaultsDomain))
{
}

void ProgramHelpCommands::SetEnvironment(HelpEnvironment environment)
{
    m_environment = std::make_unique<HelpEnvironment>(std::move(environment));
    // The lookup was built from the old environment, so it is dropped and the next use builds one
    // from the new environment. Addresses already recorded stay.
    m_lookup.reset();
}

HelpEnvironment ProgramHelpCommands::Environment() const
{
    return m_environment ? *m_environment : DefaultHelpEnvironment(m_domain);
}

HelpLookup& ProgramHelpCommands::Lookup()
{
    if (!m_lookup) {
        auto environment = Environment();
        auto open = environment.open;
        // Records the address, then calls the real opener; with no opener the lookup gets false.
        // It holds a pointer to this object, which must not be moved once the lookup exists.
        environment.open = [this, open](const std::string& url) {
            m_opened.push_back(url);
            return open ? open(url) : false;
        };
        m_lookup = std::make_unique<HelpLookup>(m_application, std::move(environment));
    }
    return *m_lookup;
}

void ProgramHelpCommands::ShowHelpForSender(const std::shared_ptr<Foundation::Object>& sender, const char* via)
{
    // Logged before the sender is checked, so a request without a sender leaves a trace too.
    if (IsLoggingEnabled())
        Foundation::Log("QorEnableHelpLogging: Help came through %s", via);
    // The identifier is a property of views and menu items.
    if (!sender || !sender->Class().FindProperty("identifier"))
        return;
    const std::string id = sender->ValueForKey("identifier").AsString();
    ShowHelpWithIdentifier(id.c_str());
}

std::string ProgramHelpCommands::AddressSetting(const char* key, const std::string& builtIn) const
{
    if (auto* defaults = AppKit::Application::Shared()->Defaults()) {
        const Foundation::Value stored = defaults->ObjectForKey(key);
        // A missing key, a value of another type and an empty text all fall back to the built-in
        // address.
        if (const std::string* text = stored.String(); text && !text->empty())
            return *text;
    }
    return builtIn;
}

void ProgramHelpCommands::Open(const std::string& address)
{
    m_opened.push_back(address);
    const auto environment = Environment();
    if (environment.open)
        environment.open(address);
}

void ProgramHelpCommands::OpenLearningCenter()
{
    Open(AddressSetting(kHelpLearningCenterUrlKey, BuiltInHelpBaseUrl(m_application) + "LearningCenter/"));
}

void ProgramHelpCommands::OpenFAQs(const std::string& programName, const std::string& version)
{
    // Other characters are percent-encoded, so "A&B" travels as "A%26B" and cannot end the App
    // value early.
    auto keep = [](unsigned char ch) { return std::isalnum(ch) != 0 || ch == '-' || ch == '.' || ch == '_' || ch == '~'; };
    const std::string page = AddressSetting(kHelpFaqUrlKey, BuiltInHelpBaseUrl(m_application) + "FAQ/");
    // An address that already has a query is continued: "page?x=1" becomes "page?x=1&App=...",
    // while "page" becomes "page?App=...".
    Open(page + (page.find('?') == std::string::npos ? "?" : "&") + "App=" + Foundation::PercentEncoded(programName, keep) +
         "&Version=" + Foundation::PercentEncoded(version, keep));
}

void OrderFrontAboutPanelWithBuildText()
{
    auto app = AppKit::Application::Shared();
    const auto verbose = Foundation::ProgramInformation(Foundation::kProgramVerboseBuildKey);
    // The keyboard as the last event left it: the menu's click or key.
    const bool option = (app->CurrentModifierFlags() & AppKit::kAlternateKeyMask) != 0;
    if (verbose && option && !verbose->empty() && *verbose != "0") {
        std::string text = *verbose;
        findAndReplace(text, "\"", "");
        app->OrderFrontStandardAboutPanel({{AppKit::kAboutPanelVersionKey, text}});
        return;
    }
    app->OrderFrontStandardAboutPanel({});
}

} // namespace QorSoftware::Services
