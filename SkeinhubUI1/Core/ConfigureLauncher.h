#pragma once
// The menu command every program offers to open the suite's preferences program: an
// item that needs no target or action wiring, and the launcher behind it.
#include "Platform/AppKit/Menu.h"

#include <memory>
#include <mutex>

// The preferences program's desktop id (also the suite's defaults domain) and its
// program name.
inline constexpr const char* kQorConfigureDesktopId = "com.skeinhub.dirozarida1.configure";
inline constexpr const char* kQorConfigureProgramName = "qor-configure";
inline constexpr const char* kQorConfigureLaunchFailed = "Failed to launch Skeinhub Configure.app";

class __attribute__((visibility("default"))) QorConfigureLauncher : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorConfigureLauncher, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorConfigureLauncher>& c);
    // Starts the preferences program, or says in a warning that it could not.
    void launchConfigure(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
};

class __attribute__((visibility("default"))) QorConfigureLauncherMenuItem : public QorPlatform::AppKit::MenuItem {
    QOR_OBJECT(QorConfigureLauncherMenuItem, QorPlatform::AppKit::MenuItem)
public:
    QorConfigureLauncherMenuItem() = default;
    explicit QorConfigureLauncherMenuItem(std::string title) : MenuItem(std::move(title), {}) {}

    std::shared_ptr<QorConfigureLauncher> launcher() const;
    // Always the launcher and its action, whatever was set from outside.
    std::shared_ptr<QorPlatform::Foundation::Object> Target() const override { return launcher(); }
    bool HasExplicitTarget() const override { return true; }
    QorPlatform::Foundation::Selector Action() const override;

private:
    mutable std::mutex m_monitor;
    mutable std::shared_ptr<QorConfigureLauncher> m_launcher;
};
