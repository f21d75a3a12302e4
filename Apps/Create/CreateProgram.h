#pragma once
// The digitizer's start: the launch-argument scan, the serialized settings provider,
// the hoop catalogue, the user-interface library's provider, the application with its
// document controller, menu and delegate, and the command line.
#include "Fundamentals/SettingsProvider/DefaultSettingsProvider.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorSoftware::Create {

class AppDelegate;

inline constexpr const char* kEditingArgument1 = "--editing=1";
inline constexpr const char* kEditingArgument2 = "--editing=2";

// The process mutex the provider's path look-ups run under.
extern std::mutex g_mutex;

// Forwards to the standard provider, path look-ups under the mutex; clones share both.
class SerializedSettingsProvider : public SettingsProvider::ISettingsProvider {
public:
    SerializedSettingsProvider(std::shared_ptr<SettingsProvider::ISettingsProvider> provider, std::mutex* mutex)
        : m_provider(std::move(provider)), m_mutex(mutex)
    {
    }
    const wchar_t* GetSystemFilePathW(const char* key) override;
    bool CheckFileExistsB(const char* key) override;
    SettingsProvider::ISettingsProvider* Clone() const override;
    // A clone handed to the singleton lives until the process ends.
    void Release() override {}

private:
    std::shared_ptr<SettingsProvider::ISettingsProvider> m_provider;
    std::mutex* m_mutex;
};

// "--editing=1" or "--editing=2" exactly (the first seen counts, empty ones skipped)
// records the edit-session start mode; answers whether one did.
bool ScanLaunchArguments(int argc, const char* const* argv);

// The standard provider, serialized, under the singleton's lock: its folders are found
// again from the environment.
void InstallCreateSettingsProvider();

// Steps 2 to 5 of the start, in order: the provider under the singleton's lock, the hoop
// catalogue, the library's provider; then the drawing layer's pictures.
void RunStartupSteps();

// The application as the digitizer runs it: defaults domain, the document controller,
// the menu bar, autosave and the delegate that opens `files` when launching finishes.
std::shared_ptr<AppDelegate> PrepareCreateApplication(const std::vector<std::string>& files);

// qor-create [--screenshot FILE] [FILE...]; --help, --version.
int CreateMain(int argc, char** argv);

} // namespace QorSoftware::Create
