#pragma once
// What the export dialog's tests share: a small hoop catalogue, designs made here, a
// headless program with its own defaults domain and a home folder of its own.
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace ExportDialogTest {

namespace Hoops = QorSoftware::Hoops;
namespace Qh4 = QorSoftware::Qh4;

inline const char* const kHoops = R"({
 "Plain_1300x1800": {"nameMm": "130 x 180", "nameInch": "5 x 7", "naturalWidth": "1300", "naturalHeight": "1800"},
 "Split_200x300": {"nameMm": "Split", "nameInch": "Split", "naturalWidth": "2000", "naturalHeight": "3000",
                   "multiparts": "-1000,-1500,2000,1600;#FF0000;-1000,-100,2000,1600;#0000FF;"},
 "Single_Part": {"nameMm": "One", "nameInch": "One", "naturalWidth": "1000", "naturalHeight": "1000",
                 "multiparts": "-500,-500,1000,1000;#FF0000;"}
})";

inline void InstallCatalogue()
{
    Hoops::MockHoopDatabaseForPlatform::Set(
        Hoops::MakeHoopsDb(kHoops, "{}", "{}", "{}", [](const std::string&) { return std::string(); }));
}

// Two colours of short stitches starting at dx.
inline std::shared_ptr<Qh4::IEmbSubDesign> Rose(int dx = 0)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    for (int c = 0; c < 2; ++c) {
        d->AddColourStitch(Qh4::MakeEmbThread(uint8_t(200 * c), 10, 20, 40, Qh4::MaterialType::Rayon, "M", std::to_string(c), "N"),
                           QorSoftware::CommonTypes::PointI{dx, 10 * c});
        for (int i = 1; i < 40; ++i)
            d->AddStitch(Qh4::CEmbStitch(QorSoftware::CommonTypes::PointI{dx + 25 * (i % 8), 10 * c + 20 * (i / 8)},
                                         Qh4::EmbStitchType::Stitch, true, true));
    }
    return d;
}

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
