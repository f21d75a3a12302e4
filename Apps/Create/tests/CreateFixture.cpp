/*
 * Drives the whole digitizer headless for the tests: launch, menus, canvas clicks, saving, and
 * building objects to compare. The program's startup runs once per process, while each test resets
 * the start state, launches for itself and closes its documents at the end. Actions go through the
 * harness, which is then run until idle, so results are read only after the pending work is done.
 * The object list fixture builds on a launch without files and works on the document's list and
 * undo stack. The thread chart is a separate scope object that redirects the system folder while
 * it lives.
 */
#include "Apps/Create/tests/CreateFixture.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include "Apps/Create/View/DezudizovView.h"

#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "Platform/AppKit/Document.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/UndoManager.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDatabases.h"
#include "ThreadLookup/ThreadLookup.h"
#include "SkeinhubUI1/Assistants/tests/CaptureTestBackend.h"

namespace QorSoftware::Create::Testing {

using namespace QorPlatform;

CreateTest::CreateTest()
{
    static bool started = false;
    if (!started) {
        // The program posts on the session bus: a private one, never the user's.
        Foundation::TestSessionBus::Shared();
        // Cameras and scanners of the tests' own, none: the system's listing probes every
        // scanner backend on a worker, which reads the environment that each test's
        // fixture sets.
        QorDeviceBrowser::SetBackendForTesting(std::make_shared<CaptureTests::FakeBackend>());
        // Both replacements above must be in place before this, as the startup steps may already
        // use the bus and the device backend.
        RunStartupSteps();
        started = true;
    }
    AppDelegate::ResetStartStateForTesting();
}

CreateTest::~CreateTest()
{
    // The loop runs over a copy, since closing a document can change the controller's own list.
    if (auto dc = AppKit::DocumentController::Shared())
        for (const auto& doc : std::vector(dc->Documents()))
            doc->Close();
    // Work left by the closing runs while the watcher and the start state still stand.
    harness.RunUntilIdle();
    // The File menu's machines watcher is process-wide: it stops with its test, so no
    // thread of it reads the environment while the next test's harness sets its own.
    SendToMachine::ReplaceDiviviredMachinesForTesting(nullptr);
    AppDelegate::ResetStartStateForTesting();
}

void CreateTest::Launch(const std::vector<std::string>& files)
{
    auto app = AppKit::Application::Shared();
    app->SetArguments(files);
    // The arguments and the delegate have to be set before launching finishes, because that is
    // when the files are handled.
    delegate = PrepareCreateApplication(files);
    app->FinishLaunching();
    harness.RunUntilIdle();
}

std::vector<std::shared_ptr<DezudizovDocument>> CreateTest::Documents()
{
    std::vector<std::shared_ptr<DezudizovDocument>> out;
    for (const auto& d : AppKit::DocumentController::Shared()->Documents())
        out.push_back(std::dynamic_pointer_cast<DezudizovDocument>(d));
    return out;
}

std::string CreateTest::SampleFlowerCopy() const
{
    const std::string flower = Temp("Flower.vod");
    // Tests save over this copy and leave the sample alone; a second call puts the original
    // content back.
    std::filesystem::copy_file(QOR_SAMPLE_VOD, flower, std::filesystem::copy_options::overwrite_existing);
    return flower;
}

std::string CreateTest::MenuItemTitle(const std::string& menu, const std::string& prefix)
{
    auto item = QorPlatform::AppKit::Application::Shared()->MainMenu()->ItemAtPath(menu);
    if (!item || !item->Submenu())
        return {};
    // Titles and enabled states are refreshed first, as they can depend on the current document.
    // The first title that starts with the prefix wins: "Undo" finds "Undo Move", or gives
    // "(disabled) Undo" when there is nothing to undo.
    item->Submenu()->Update();
    for (const auto& entry : item->Submenu()->Items())
        if (entry->Title().rfind(prefix, 0) == 0)
            return entry->IsEnabled() ? entry->Title() : "(disabled) " + entry->Title();
    return {};
}

void CreateTest::QuitAnsweringTheReviewDontSave(const DezudizovDocument& doc)
{
    std::string asked;
    // The answer is set up before Terminate, which asks its question during the call. If no alert
    // comes, the text stays empty and the check for the document's name fails.
    harness.AnswerModal([&](QorPlatform::AppKit::ModalRequest& r) {
        if (r.alert)
            asked = r.alert->MessageText();
        return QorPlatform::AppKit::kCloseReviewDontSave;
    });
    QorPlatform::AppKit::Application::Shared()->Terminate();
    harness.RunUntilIdle();
    EXPECT_NE(asked.find(doc.DisplayName()), std::string::npos) << asked;
    EXPECT_TRUE(QorPlatform::AppKit::Application::Shared()->IsTerminated());
}

std::string CreateTest::OpenSampleFlower()
{
    const std::string flower = SampleFlowerCopy();
    Launch({flower});
    return flower;
}

std::unique_ptr<ShapeListObjects::CShapeList> CreateTest::SaveAndReadBack(const std::string& path)
{
    // A failed save is only noted and the file is read all the same, so the objects returned may
    // then be the older ones.
    EXPECT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    return ShapeListObjects::Load(Services::Testing::ReadBytes(path));
}

void CreateTest::ClickOnCanvas(const std::shared_ptr<DezudizovView>& view, double x, double y, uint64_t flags,
                               int64_t clicks)
{
    // The position is given in design units from the hoop centre. Press and release share one
    // point, so no drag comes between them.
    const auto at = view->adjustPointFromZoomAnd00({x, y});
    harness.MouseDownAt(view, at, clicks, flags);
    harness.MouseUpAt(view, at, clicks, flags);
    harness.RunUntilIdle();
}

InstalledThreadChart::InstalledThreadChart()
{
    using PickersTest::Bgr;
    using PickersTest::Thread;
    // The fallback thread is put into the first chart, so looking it up there finds a real entry
    // beside the two made-up ones. The other chart has exactly two threads, and
    // PickThreadOfOtherChart counts on that.
    const auto fallback = Qh4::MakeSoldierBlue();
    const std::vector<PickersTest::RangeSpec> ranges{
        {fallback.manufacturerName, false,
         {Thread(fallback.manufacturerName, fallback.serialNumber, fallback.colours.at(0).rgb, fallback.nickName),
          Thread(fallback.manufacturerName, "1001", Bgr(255, 255, 255), "Cloud"),
          Thread(fallback.manufacturerName, "1002", Bgr(0, 0, 0), "Coal")}},
        {kOtherChart, false, {Thread(kOtherChart, "A1", Bgr(200, 0, 0), "Ember"), Thread(kOtherChart, "A2", Bgr(220, 220, 220), "Mist")}}};
    EXPECT_EQ(PickersTest::WriteThreadDatabases(m_folder, ranges), "");
    // Where the installed suite keeps it: <system root>/System/.
    m_folder.mkdir("root/System");
    std::filesystem::rename(m_folder.path("system_cdb2.sqlite"), m_folder.path("root/System/system_cdb2.sqlite"));
    // The database is in place and the root redirected before the provider and the lookup are
    // installed, so both start out with the test's folder.
    m_systemRoot.emplace("QOR_COMMONCODE_TESTFILES", m_folder.path("root"));
    InstallCreateSettingsProvider();
    Data::InstallThreadLookup();
}

InstalledThreadChart::~InstalledThreadChart()
{
    // The redirect ends first; the provider installed next then starts without the test's folder.
    m_systemRoot.reset();
    InstallCreateSettingsProvider();
    Data::SetThreadLookupFactory(nullptr);
}

ObjectListTest::ObjectListTest()
{
    // Launch runs until idle, so the first document listed, if there is one, is already open here.
    Launch({});
    doc = Document();
}

std::shared_ptr<QorPlatform::Foundation::UndoManager> ObjectListTest::Undo() { return doc->GetUndoManager(); }

// Returns the names of the steps on the undo stack, oldest first, and leaves the document as it
// was but with an empty stack. After steps A, B and C it undoes C, B, A, and inserting each name
// at the front gives A, B, C.
std::vector<std::string> ObjectListTest::TakeUndoSteps()
{
    harness.RunUntilIdle();
    std::vector<std::string> names;
    while (Undo()->CanUndo()) {
        names.insert(names.begin(), Undo()->UndoActionName());
        Undo()->Undo();
    }
    // As many redos as there were undos bring the content back before the history is dropped.
    for (size_t i = 0; i < names.size(); ++i)
        Undo()->Redo();
    Undo()->RemoveAllActions();
    return names;
}

// The raw pointers are handed to the list and not released here. Undo steps and notices are
// cleared last, after the idle run, so a test sees only what it causes itself.
void ObjectListTest::Fill(std::vector<ShapeListObjects::MyObject*> objects)
{
    for (auto* object : objects)
        List().push_back(object);
    List().SetAllVisible(true);
    Select({});
    harness.RunUntilIdle();
    Undo()->RemoveAllActions();
    ForgetNotices();
}

void ObjectListTest::Select(std::initializer_list<size_t> indexes)
{
    // The earlier selection is cleared first, so the given indexes replace it, and {} selects
    // nothing. An index out of range throws from at() after that clearing.
    for (auto& entry : List().items)
        entry.flags &= ~VodApp::SelectedBit;
    for (size_t i : indexes)
        List().items.at(i).flags |= VodApp::SelectedBit;
}

std::vector<ShapeListObjects::PointI> Square(int32_t x, int32_t y, int32_t size)
{
    // Square(10, 20, 5) gives (10, 20), (15, 20), (15, 25), (10, 25): the corners in order round
    // the shape, with the first not repeated at the end.
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

ShapeListObjects::MyObject* AreaOver(const std::vector<ShapeListObjects::PointI>& points, bool hasFill)
{
    using namespace ShapeListObjects;
    // One type per point, since the stitch reads both arrays with a single count. The caller takes
    // over the new object.
    const std::vector<ECurvePointType> types(points.size(), ECurvePointType::CornerPoint);
    return new SArea(std::make_unique<SFillStitch>(points.data(), types.data(), int32_t(points.size())), hasFill,
                     std::make_unique<SRunningStitch>(), true);
}

std::string JsonOf(const ShapeListObjects::MyObject& object)
{
    ShapeListObjects::JSONKeyValueTreeWriter writer;
    writer.InitWriter(2, "\n");
    object.WriteKeyValue(writer);
    return writer.buffer();
}

std::shared_ptr<DezudizovDocument> CreateTest::Document(size_t i)
{
    auto docs = Documents();
    // An index past the end gives null instead of throwing, so a test can check that a document is
    // absent.
    return i < docs.size() ? docs[i] : nullptr;
}

std::vector<uint8_t> VodBytes(const ShapeListObjects::CShapeList& list, const ShapeListObjects::HoopInfo& hoop,
                              const ShapeListObjects::TextFieldMap& texts, const ShapeListObjects::ImageSaveData* picture,
                              const std::vector<uint8_t>& drawing)
{
    Archivers::MemoryStreamRW stream;
    ShapeListObjects::Save(list, stream, hoop, texts, picture, drawing, QorSoftware::nullopt,
                           ShapeListObjects::SchemaWriteVersion(0));
    return stream.Bytes();
}

void FillLines(ShapeListObjects::CShapeList& list, int count, bool grouped)
{
    for (int i = 0; i < count; ++i) {
        // The index shifts both ends, so no two lines are alike: i = 3 runs from (-197, -100) to
        // (200, 103).
        const ShapeListObjects::PointI points[] = {{-200 + i, -100}, {200, 100 + i}};
        const ShapeListObjects::ECurvePointType types[] = {ShapeListObjects::ECurvePointType::CornerPoint,
                                                           ShapeListObjects::ECurvePointType::CornerPoint};
        list.push_back(new ShapeListObjects::SRunningStitch(points, types, 2));
        // The group belongs to the list's entry and not to the object, so it can be set only after
        // the push. Each line gets a group of its own.
        if (grouped)
            list.entries().back()->group = "group " + std::to_string(i);
    }
}


std::optional<Qh4::CEmbThread> PickThreadOfOtherChart(QorPlatform::AppKit::Headless::Harness& harness,
                                                      ThreadSelectorViewController& picker,
                                                      QorPlatform::AppKit::Window& sheet, int64_t row)
{
    // The menu's answer is set before the click that opens it.
    harness.AnswerContextMenu(InstalledThreadChart::kOtherChart);
    harness.Click(picker.manufacturerPopup());
    harness.RunUntilIdle();
    const auto chart = picker.selectedManufacturer();
    EXPECT_TRUE(chart && chart->description() == InstalledThreadChart::kOtherChart);
    auto threads = std::dynamic_pointer_cast<QorPlatform::AppKit::TableView>(harness.ViewWithIdentifier(sheet, "threads"));
    // Two rows show that the table has changed to the other chart, as the first has three.
    // Returning here leaves the sheet open.
    if (!threads || threads->NumberOfRows() != 2)
        return std::nullopt;
    const auto rect = threads->RectOfRow(row);
    // The click lands 10 in from the row's left edge and halfway down, clear of the neighbouring
    // rows.
    harness.ClickAt(threads, {rect.origin.x + 10, rect.origin.y + rect.size.height / 2});
    harness.RunUntilIdle();
    const auto chosen = picker.selectedThread();
    if (!chosen)
        return std::nullopt;
    // Copied before OK closes the sheet, so the result does not depend on what the picker holds
    // afterwards.
    const Qh4::CEmbThread thread = *chosen;
    harness.Click(harness.ControlWithTitle(sheet, "OK"));
    harness.RunUntilIdle();
    return thread;
}

} // namespace QorSoftware::Create::Testing
