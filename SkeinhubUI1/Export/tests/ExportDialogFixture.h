#pragma once
// What the export dialog's scenario tests share: the catalogue and designs, a headless
// program with its own defaults domain and a home folder of its own.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Export/tests/ExportTestDesigns.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace ExportDialogTest {

class Fixture : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    static constexpr const char* kProgramDomain = "com.skeinhub.dirozarida1.exporttest";
    Fixture()
    {
        InstallCatalogue();
        if (const char* h = std::getenv("HOME"))
            m_oldHome = h;
        setenv("HOME", home.path().c_str(), 1);
        QorPlatform::AppKit::Application::Shared()->SetDefaultsDomain(kProgramDomain);
    }
    ~Fixture() override
    {
        Hoops::MockHoopDatabaseForPlatform::Set(nullptr);
        if (m_oldHome)
            setenv("HOME", m_oldHome->c_str(), 1);
        else
            unsetenv("HOME");
    }
    QorPlatform::Foundation::UserDefaults& ProgramDefaults() { return *QorPlatform::AppKit::Application::Shared()->Defaults(); }
    // The suite's export preferences as the preferences program stores them.
    static void StorePreference(const std::string& key, const QorPlatform::Foundation::Value& v)
    {
        QorPlatform::Foundation::UserDefaults suite("com.skeinhub.dirozarida1.configure");
        suite.SetObject(key, v);
        suite.Synchronize();
    }
    static void StoreShared(const std::string& key, const QorPlatform::Foundation::Value& v)
    {
        QorPlatform::Foundation::UserDefaults shared("com.skeinhub.dirozarida1.qoruiframework");
        shared.SetObject(key, v);
        shared.Synchronize();
    }

    const QorTest::TempFolder home{"exporthome"};

private:
    std::optional<std::string> m_oldHome;
};

} // namespace ExportDialogTest
