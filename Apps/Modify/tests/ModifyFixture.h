#pragma once
// The stitch editor started headless as its program starts it, in a home,
// configuration and data folder of the test's own.
#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Doc/DocumentController.h"
#include "Apps/Modify/ModifyProgram.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <memory>
#include <string>
#include <vector>

namespace Modify::Testing {

// Whether a pixel of the window lies within `tolerance` of the colour 0x00BBGGRR on
// every channel.
bool WindowShowsColour(const QorPlatform::AppKit::Window& window, uint32_t rgb, int tolerance);

// Every stitch of a sub-design, and whether two lists have the same points and types.
std::vector<QorSoftware::Qh4::CEmbStitch> AllStitches(const QorSoftware::Qh4::IEmbSubDesign& d);
bool SamePoints(const std::vector<QorSoftware::Qh4::CEmbStitch>& a, const std::vector<QorSoftware::Qh4::CEmbStitch>& b);

class ModifyTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    ModifyTest();
    ~ModifyTest() override;
    // The program's launch with these files.
    void Launch(const std::vector<std::string>& files);
    std::shared_ptr<Document> Doc(size_t i = 0);
    std::vector<std::shared_ptr<Document>> Docs();
    std::string Home(const std::string& below) const { return m_home.path().string() + below; }
    std::string Temp(const std::string& name) const { return m_files.path().string() + "/" + name; }
    // The sample copied into the test's folder.
    std::string Flower();

    std::shared_ptr<ProgramDelegate> delegate;

private:
    QorTest::TempFolder m_home{"qor-modify-home"};
    QorTest::TempFolder m_files{"qor-modify-files"};
    ScopedEnv m_homeVariable{"HOME", m_home.path().string()};
    ScopedEnv m_dataVariable{"XDG_DATA_HOME", m_home.path().string() + "/data"};
    ScopedEnv m_stateVariable{"XDG_STATE_HOME", m_home.path().string() + "/state"};
};

} // namespace Modify::Testing
