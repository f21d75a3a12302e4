#pragma once
// The Help and About commands of a document program: its help pages through the shared
// look-up, the keyboard shortcuts page, the FAQ and learning-centre pages (addresses
// that the program's defaults may change) and the About panel with, while Option is
// held, the verbose build text.
#include "Platform/Foundation/Object.h"
#include "SkeinhubUI1/Core/HelpLookup.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Services {

inline constexpr const char* kLearningCenterUrlDefaultsKey = "learningCenterURL";
inline constexpr const char* kFaqUrlDefaultsKey = "faqURL";
inline constexpr const char* kKeyboardShortcutsHelpId = "KeyboardShortcuts";

class ProgramHelp {
public:
    ProgramHelp(ELaunchSkeinhubHelpApplication application, std::string defaultsDomain);

    // Tests: a fake site and browser instead of the network and xdg-open.
    void SetEnvironment(HelpEnvironment environment);
    bool IsLoggingEnabled() { return Lookup().IsLoggingEnabled(); }
    // The sender's "identifier" (views, menu items); nothing for a sender without one.
    // With help logging on, "QorEnableHelpLogging: Help came through <via>" first.
    void ShowHelpForSender(const std::shared_ptr<QorPlatform::Foundation::Object>& sender, const char* via);
    HelpLookup::Shown ShowHelpWithIdentifier(const char* identifier) { return Lookup().ShowHelp(identifier); }
    // The program's FAQ page with its name and version as the query.
    void OpenFAQs(const std::string& builtInPage);
    void OpenLearningCenter(const std::string& builtInPage);
    // The verbose build text as the version while Option is held ("" and "0" ignored).
    static void OrderFrontAboutPanel();
    // Every address opened, in order (tests and logs).
    const std::vector<std::string>& Opened() const { return m_opened; }

private:
    HelpLookup& Lookup();
    HelpEnvironment Environment() const;
    std::string AddressSetting(const char* key, const std::string& builtIn) const;
    void OpenAddress(const std::string& address);

    ELaunchSkeinhubHelpApplication m_application;
    std::string m_domain;
    std::unique_ptr<HelpEnvironment> m_environment;
    std::unique_ptr<HelpLookup> m_lookup;
    std::vector<std::string> m_opened;
};

// The About panel's version text: the build text without its quotes.
std::string AboutVersionText(std::string text);
// The FAQ address: the page with "App=" and "Version=" percent-encoded as a query.
std::string FAQAddressForProgram(const std::string& page, const std::string& name, const std::string& version);

} // namespace QorSoftware::Services
