#pragma once
// A document program's Help menu: help for the sender's identifier through the help
// lookup, the learning centre and the FAQ pages (each address replaceable by a key of
// the program's defaults), and the About panel that shows the verbose build text while
// Option is held.
#include "Platform/Foundation/Object.h"
#include "SharedCode/HelpLookup.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Services {

inline constexpr const char* kHelpLearningCenterUrlKey = "learningCenterURL";
inline constexpr const char* kHelpFaqUrlKey = "faqURL";

class ProgramHelpCommands {
public:
    ProgramHelpCommands(ELaunchSkeinhubHelpApplication application, std::string defaultsDomain);
    // Tests give their own download, browser and preferences.
    void SetEnvironment(HelpEnvironment environment);
    bool IsLoggingEnabled() { return Lookup().IsLoggingEnabled(); }
    // The sender's "identifier" (views, menu items); nothing for a sender without one.
    // With help logging on, "QorEnableHelpLogging: Help came through <via>" first.
    void ShowHelpForSender(const std::shared_ptr<QorPlatform::Foundation::Object>& sender, const char* via);
    HelpLookup::Shown ShowHelpWithIdentifier(const char* identifier) { return Lookup().ShowHelp(identifier); }
    void OpenLearningCenter();
    // The program's name and version go along as the query values App and Version.
    void OpenFAQs(const std::string& programName, const std::string& version);
    // Every address opened, in order.
    const std::vector<std::string>& Opened() const { return m_opened; }

private:
    HelpLookup& Lookup();
    HelpEnvironment Environment() const;
    std::string AddressSetting(const char* key, const std::string& builtIn) const;
    void Open(const std::string& address);

    ELaunchSkeinhubHelpApplication m_application;
    std::string m_domain;
    std::unique_ptr<HelpEnvironment> m_environment;
    std::unique_ptr<HelpLookup> m_lookup;
    std::vector<std::string> m_opened;
};

// The standard About panel; with Option held and a verbose build text other than ""
// and "0", that text without its double quotes as the version line.
void OrderFrontAboutPanelWithBuildText();

} // namespace QorSoftware::Services
