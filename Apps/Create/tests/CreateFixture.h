#pragma once
// The digitizer started headless as its program starts it, in a home, configuration and
// data folder of the test's own.
#include "Apps/Create/AppDelegate.h"
#include "Apps/Create/CreateProgram.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ThreadSelectorViewController;
namespace QorSoftware::Create {
class DezudizovView;
}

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
    // File > Save, then the file read back through the engine; null when it does not read.
    std::unique_ptr<ShapeListObjects::CShapeList> SaveAndReadBack(const std::string& path);
    // A press and release at the design point on the canvas, the run loop drained.
    void ClickOnCanvas(const std::shared_ptr<DezudizovView>& view, double x, double y, uint64_t flags = 0,
                       int64_t clicks = 1);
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

// A small thread chart of the tests' own, installed as the suite's system thread
// database in a system data folder that the program finds as it finds the installed one,
// with the nearest-thread lookup the program installs at start. The program's folders and
// lookup go back at the end.
class InstalledThreadChart {
public:
    // The fallback colour's chart holds its blue, white "1001" and black "1002"; the other
    // chart a red "A1" and a pale grey "A2".
    static constexpr const char* kOtherChart = "Aurora Poly 40";
    InstalledThreadChart();
    ~InstalledThreadChart();
    InstalledThreadChart(const InstalledThreadChart&) = delete;
    InstalledThreadChart& operator=(const InstalledThreadChart&) = delete;

private:
    QorTest::ScratchFolder m_folder;
    std::optional<ScopedEnv> m_systemRoot;
};

// A new document whose list a test fills and selects in, as the tools and menus leave it.
class ObjectListTest : public CreateTest {
protected:
    ObjectListTest();
    std::shared_ptr<QorPlatform::Foundation::UndoManager> Undo();
    // The undo steps since the last call by name, oldest first (the run loop drained
    // first); the stack is left empty.
    std::vector<std::string> TakeUndoSteps();
    VodApp::CVodList& List() { return doc->getVodList(); }
    // The list holds the document's opening colour and these objects, all visible and
    // none selected, with no undo step and no notice counted.
    void Fill(std::vector<ShapeListObjects::MyObject*> objects);
    void Select(std::initializer_list<size_t> indexes);
    // Called at the end of Fill: the tests' own counters start again.
    virtual void ForgetNotices() {}

    std::shared_ptr<DezudizovDocument> doc;
};

// The corners of a square from (x, y), counter-clockwise in design units.
std::vector<ShapeListObjects::PointI> Square(int32_t x, int32_t y, int32_t size);
// An area whose fill stitch covers the corner points, with a running-stitch line.
ShapeListObjects::MyObject* AreaOver(const std::vector<ShapeListObjects::PointI>& points, bool hasFill = true);

// The object's settings as key-value text, for comparing whole objects.
std::string JsonOf(const ShapeListObjects::MyObject& object);

// A VOD file's bytes written by the container writer from the parts given.
std::vector<uint8_t> VodBytes(const ShapeListObjects::CShapeList& list, const ShapeListObjects::HoopInfo& hoop,
                              const ShapeListObjects::TextFieldMap& texts,
                              const ShapeListObjects::ImageSaveData* picture = nullptr,
                              const std::vector<uint8_t>& drawing = {});
// A list of `count` running-stitch lines, each in a group named after its number when asked.
void FillLines(ShapeListObjects::CShapeList& list, int count, bool grouped);

// In the thread picker's sheet, as a user picks: the other chart from the range pop-up,
// the thread of the row, then OK. The thread chosen; nothing when a step fails.
std::optional<Qh4::CEmbThread> PickThreadOfOtherChart(QorPlatform::AppKit::Headless::Harness& harness,
                                                      ThreadSelectorViewController& picker,
                                                      QorPlatform::AppKit::Window& sheet, int64_t row);

} // namespace QorSoftware::Create::Testing
