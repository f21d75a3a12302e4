/*
 * Opens a program's help, FAQ and learning pages and shows its About panel. Help identifiers go
 * through a look-up built on first use, while the FAQ and learning pages take their address from
 * the defaults or a built-in one and go straight to the environment's opener. Both routes record
 * the address in m_opened before opening it.
 */
#include "SkeinhubUI1/Core/ProgramHelp.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/Url.h"

#include <cctype>

namespace QorSoftware::Services {

using namespace QorPlatform;

ProgramHelp::ProgramHelp(ELaunchSkeinhubHelpApplication application, std::string defaultsDomain)
    : m_application(application), m_domain(std::move(defaultsDomain))
{
}

void ProgramHelp::SetEnvironment(HelpEnvironment environment)
{
    m_environment = std::make_unique<HelpEnvironment>(std::move(environment));
    // The look-up owns the environment it was built with, so it is dropped here and the next use
    // builds one with the new environment. Addresses already recorded stay.
    m_lookup.reset();
}

HelpEnvironment ProgramHelp::Environment() const
{
    return m_environment ? *m_environment : DefaultHelpEnvironment(m_domain);
}

HelpLookup& ProgramHelp::Lookup()
{
    if (!m_lookup) {
        auto environment = Environment();
        auto open = environment.open;
        // The wrapper records the address and then calls the original opener, or returns false
        // when there is none. It captures this, so the object must stay at its address while the
        // look-up lives.
        environment.open = [this, open](const std::string& url) {
            m_opened.push_back(url);
            return open ? open(url) : false;
        };
        m_lookup = std::make_unique<HelpLookup>(m_application, std::move(environment));
    }
    return *m_lookup;
}

void ProgramHelp::ShowHelpForSender(const std::shared_ptr<Foundation::Object>& sender, const char* via)
{
    if (IsLoggingEnabled())
        Foundation::Log("QorEnableHelpLogging: Help came through %s", via);
    // The identifier is a property of views and menu items.
    if (!sender || !sender->Class().FindProperty("identifier"))
        return;
    // Only reached for a class that declares the property, so the key is not asked of objects
    // without it.
    const std::string id = sender->ValueForKey("identifier").AsString();
    ShowHelpWithIdentifier(id.c_str());
}

std::string ProgramHelp::AddressSetting(const char* key, const std::string& builtIn) const
{
    // An empty string in the defaults counts as unset and leaves the built-in address in use.
    const auto environment = Environment();
    if (const auto text = environment.preference ? environment.preference(key) : std::nullopt; text && !text->empty())
        return *text;
    return builtIn;
}

void ProgramHelp::OpenAddress(const std::string& address)
{
    m_opened.push_back(address);
    // This opener comes from Environment(), without the recording wrapper of Lookup(), so the
    // address is recorded once.
    if (const auto environment = Environment(); environment.open)
        environment.open(address);
}

void ProgramHelp::OpenFAQs(const std::string& builtInPage)
{
    const std::string name = Foundation::ProgramInformation(Foundation::kProgramNameKey).value_or("");
    const std::string version = Foundation::ProgramInformation(Foundation::kProgramShortVersionKey).value_or("");
    OpenAddress(FAQAddressForProgram(AddressSetting(kFaqUrlDefaultsKey, builtInPage), name, version));
}

void ProgramHelp::OpenLearningCenter(const std::string& builtInPage)
{
    OpenAddress(AddressSetting(kLearningCenterUrlDefaultsKey, builtInPage));
}

void ProgramHelp::OrderFrontAboutPanel()
{
    auto app = AppKit::Application::Shared();
    const auto verbose = Foundation::ProgramInformation(Foundation::kProgramVerboseBuildKey);
    // The keyboard as the last event left it: the menu's click or key.
    const bool option = (app->CurrentModifierFlags() & AppKit::kAlternateKeyMask) != 0;
    if (verbose && option) {
        // The quotes are stripped before the test, so a build text of 0 in quotes is ignored too
        // and the plain panel follows.
        if (std::string text = AboutVersionText(*verbose); !text.empty() && text != "0") {
            app->OrderFrontStandardAboutPanel({{AppKit::kAboutPanelVersionKey, text}});
            return;
        }
    }
    app->OrderFrontStandardAboutPanel({});
}

std::string AboutVersionText(std::string text)
{
    std::erase(text, '"');
    return text;
}

std::string FAQAddressForProgram(const std::string& page, const std::string& name, const std::string& version)
{
    // Characters outside this set are encoded, so an "&" or "=" in a name cannot split the query.
    // Page "p?x=1", name "My App" and version "2.0" give "p?x=1&App=My%20App&Version=2.0"; a page
    // without "?" gets one instead of the first "&".
    auto keep = [](unsigned char ch) { return std::isalnum(ch) != 0 || ch == '-' || ch == '.' || ch == '_' || ch == '~'; };
    return page + (page.find('?') == std::string::npos ? "?" : "&") + "App=" + Foundation::PercentEncoded(name, keep) +
           "&Version=" + Foundation::PercentEncoded(version, keep);
}

} // namespace QorSoftware::Services
