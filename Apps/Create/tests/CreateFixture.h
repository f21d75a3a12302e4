#pragma once
// The digitizer started headless as its program starts it, in a home, configuration and
// data folder of the test's own.
#include "Apps/Create/AppDelegate.h"
#include "Apps/Create/CreateProgram.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Create::Testing {

class CreateTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    CreateTest();
    ~CreateTest() override;
    // The program's launch with these files, as on its command line.
    void Launch(const std::vector<std::string>& files);
    std::vector<std::shared_ptr<DezudizovDocument>> Documents();
    std::shared_ptr<DezudizovDocument> Document(size_t i = 0);
    // The shipped sample flower copied into the test's folder; its path.
    std::string SampleFlowerCopy() const;
    // The copy opened from the command line as a user does; its path.
    std::string OpenSampleFlower();
    // The validated title of the first item of the main menu's menu that starts with the
    // prefix, "(disabled) " before it when off; empty without one.
    static std::string MenuItemTitle(const std::string& menu, const std::string& prefix);
    // Quits the program with the document changed: the review names the document and is
    // answered Don't Save, and the program ends.
    void QuitAnsweringTheReviewDontSave(const DezudizovDocument& doc);
    std::string Home(const std::string& below) const { return m_home.path().string() + below; }
    std::string Temp(const std::string& name) const { return m_files.path().string() + "/" + name; }

    std::shared_ptr<AppDelegate> delegate;

private:
    QorTest::TempFolder m_home{"qor-create-home"};
    QorTest::TempFolder m_files{"qor-create-files"};
    ScopedEnv m_homeVariable{"HOME", m_home.path().string()};
    ScopedEnv m_dataVariable{"XDG_DATA_HOME", m_home.path().string() + "/data"};
    ScopedEnv m_stateVariable{"XDG_STATE_HOME", m_home.path().string() + "/state"};
    ScopedEnv m_runtimeVariable{"XDG_RUNTIME_DIR", m_home.path().string()};
};

// A VOD file's bytes written by the container writer from the parts given.
std::vector<uint8_t> VodBytes(const ShapeListObjects::CShapeList& list, const ShapeListObjects::HoopInfo& hoop,
                              const ShapeListObjects::TextFieldMap& texts,
                              const ShapeListObjects::ImageSaveData* picture = nullptr,
                              const std::vector<uint8_t>& drawing = {});
// A list of `count` running-stitch lines, each in a group named after its number when asked.
void FillLines(ShapeListObjects::CShapeList& list, int count, bool grouped);

} // namespace QorSoftware::Create::Testing
