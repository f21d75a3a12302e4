// The quick-create trace and border option pages in a real assistant sheet, with
// stand-ins under the other pages' keys, over a model that has made the border or the
// trace of a two-colour picture: names, the preview built behind the progress sheet, the
// alert of a failed build disabling Done, the thread, stitch-option and appliqué sheets
// changing the model and its preview, the way back in both modes, the stitch-length
// sheet's field, and a picture of each page.
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCABorderOptionsPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAQuickTraceMethodOptionsWC.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCATraceOptionsPage.h"
#include "SkeinhubUI1/PictureAssistants/tests/HelpListener.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"

#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"

#include "CanFileManager/LineObjects.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "Databases/ThreadLookup.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/ObjectViews/LineViews/SatinViews.h"
#include "SkeinhubUI1/Pickers/AppliqueProperties/AppliqueProperty.h"
#include "SkeinhubUI1/Pickers/AppliqueProperties/AppliquePropertiesWC.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueOptions.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"
#include "ThreadLookup/ThreadLookup.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

namespace {

using namespace QorPlatform::AppKit;
using namespace PictureAssistantTest;
using QorPlatform::Foundation::ClassBuilder;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Object;
using QorPlatform::Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;

// The one manufacturer in the fixture's thread database; the thread sheet test selects it by this
// name before it asks for a serial number.
constexpr const char* kChart = "Chart";
// The same text is expected for each failing build here, also when the cause is a missing picture
// or an unknown border method and not a thick area.
const std::string kTooThickAlert =
    "The following problem(s) occurred during stitch creation:\nSome areas were too thick to be traced.";

// The quick-create page list with stand-ins under every key but the two option pages.
class ExpressAssistant : public QorAssistantWindow {
    QOR_OBJECT(ExpressAssistant, QorAssistantWindow)
public:
    // The list follows the model's mode: the three picture pages are there in normal mode and left
    // out for a given picture. The back button is tested against this list, so a key missing here
    // would change where the option pages can jump to.
    explicit ExpressAssistant(const std::shared_ptr<QCAModel>& m) : QorAssistantWindow("ZadurUvoduzAssistant", true)
    {
        const QorPlatform::Foundation::Size size{560, 400};
        std::vector<const char*> keys = {"QCASelectMethodPage"};
        if (m->mode() == QCAModel::kModeNormal)
            keys.insert(keys.end(), {"QorPageChoosePicture", "QorPageRotateCropPicture", "QCADesignSizePage"});
        keys.insert(keys.end(), {"QCAChooseThreadColorsPage", "QCAStitchOptionsPage", "QCAOutlinePage",
                                 "QCAMonochromeTresholdPage"});
        for (const char* key : keys)
            addPage(Make<AssistantTests::RecordingPage>(log, key, size));
        // Both option pages go into the list whatever the model's type is, over the same model;
        // ShowPage decides which of the two is activated.
        trace = Make<QCATraceOptionsPage>(m);
        border = Make<QCABorderOptionsPage>(m);
        addPage(trace);
        addPage(border);
    }
    std::shared_ptr<AssistantTests::Log> log = std::make_shared<AssistantTests::Log>();
    std::shared_ptr<QCATraceOptionsPage> trace;
    std::shared_ptr<QCABorderOptionsPage> border;
};

using PictureAssistantTest::HelpListener;

// Holds the document window, the model and the assistant of the running test. A test makes a model
// with MakeModel, hands it to ShowPage, then presses the page's buttons and looks at the sheet
// attached to the assistant's window, so two levels of sheets are in play: the assistant on the
// document, and an option sheet on the assistant.
class QCAExpressOptionsPageTest : public Headless::HeadlessTest {
protected:
    QCAExpressOptionsPageTest()
    {
        // The name is copied into a string before the next call, since setlocale may overwrite the
        // text it returned. With the "C" numeric locale a typed "3.5" has a point as its decimal
        // sign on a machine of whatever locale.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable,
                                                          QorSoftware::EmbroideryEditing::MeasurementStringsEnglish());
        QorSoftware::Data::InstallThreadLookup();
        document = Make<Window>(MakeRect(40, 40, 1000, 760));
        document->MakeKeyAndOrderFront();
    }
    // The order matters: a sheet still attached is ended first, the harness then runs what is
    // pending while assistant and model are still alive, and after that the two are released. The
    // thread lookup, the measurement texts and the locale are process-wide and are put back last,
    // because the objects released before may still use them.
    ~QCAExpressOptionsPageTest() override
    {
        if (assistant && document->AttachedSheet() == assistant->GetWindow())
            document->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
        assistant.reset();
        model.reset();
        QorSoftware::Data::SetThreadLookupFactory({});
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable, {});
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }
    // A model with the black-and-white picture of a frame made, as the threshold page leaves it.
    std::shared_ptr<QCAModel> MakeModel(uint64_t type, int32_t mode = QCAModel::kModeGivenPicture, bool picture = true)
    {
        // Called with its defaults it gives a model whose trace or border can be built. With
        // `picture` false the model has nothing to trace, and in normal mode the picture is set
        // but the black-and-white one is not asked for; both leave a model whose build fails,
        // which the alert tests rely on.
        auto m = QCAModel::Create(mode);
        m->setInitialOutputDesignSize({100, 100});
        m->setType(type);
        if (picture)
            m->pictureModel()->setOriginalImage(ImageToDesignTest::ImageOf(*Frame(200, 100)));
        // Appliqué is off so that the plain border is built; the fabric test turns it on again
        // before it shows the page.
        m->setBorderHasApplique(false);
        // A chosen picture has its black-and-white picture once the rotate-crop page has run.
        if (picture && mode == QCAModel::kModeGivenPicture) {
            EXPECT_NE(m->thresholdedImage(), nullptr);
        }
        return m;
    }
    // The assistant as a sheet on the document, at the option page of the model's type.
    std::shared_ptr<QCAExpressOptionsPage> ShowPage(const std::shared_ptr<QCAModel>& m)
    {
        // The fixture keeps the model and the assistant, and a second call replaces both. Tests
        // that show several pages therefore end the earlier sheet on the document before they call
        // this again.
        model = m;
        assistant = Make<ExpressAssistant>(m);
        document->BeginSheet(assistant->GetWindow(), [this](long code) { codes.push_back(code); });
        // The trace page serves as the default for a type other than kBorder, so a new type would
        // land there without a warning.
        std::shared_ptr<QCAExpressOptionsPage> page = assistant->trace;
        if (m->type() == QCAModel::kBorder)
            page = assistant->border;
        EXPECT_TRUE(assistant->activatePageByKey(page->key()));
        // The build runs behind a progress sheet; running until idle lets it finish, so callers
        // can look at the preview, or at the alert of a failed build, as soon as this returns.
        harness.RunUntilIdle();
        EXPECT_EQ(assistant->currentPage(), page);
        return page;
    }
    Window& Sheet() { return *assistant->GetWindow(); }
    std::shared_ptr<Button> ButtonIn(Window& in, const char* identifier)
    {
        return std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(in, identifier));
    }
    // The buttons carry their action's name as their identifier, colon included, so
    // "onOptionsPressed:" finds the button and not a method.
    void Press(const char* action) { harness.Click(ButtonIn(Sheet(), action)); }
    // The sheet attached to the assistant's window.
    std::shared_ptr<Window> Attached() { return assistant->GetWindow()->AttachedSheet(); }
    // Command-A selects the old text so that the typed text replaces it, and Return ends the
    // editing. A failed assertion leaves this helper but not the calling test.
    void Enter(const std::shared_ptr<TextField>& field, const std::string& text, Window& in)
    {
        ASSERT_TRUE(in.MakeFirstResponder(field));
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(text);
        harness.PressKey(KeyCode::kReturn, 0, "\r");
        harness.RunUntilIdle();
    }
    // Answers the next alert, noting its message; other modal requests end with 0.
    void ExpectAlert(std::vector<std::string>& messages)
    {
        // The vector is captured by reference, so it has to outlive the alert. Callers set this up
        // before the step that fails, because the alert is answered while that step is still
        // running.
        harness.AnswerModal([&messages](ModalRequest& r) -> long {
            // Requests without an alert come through the same handler; they are not noted, so the
            // size of `messages` counts alerts alone.
            if (!r.alert)
                return 0;
            EXPECT_EQ(r.alert->Style(), AlertStyle::Critical);
            EXPECT_EQ(r.alert->InformativeText(), "");
            messages.push_back(r.alert->MessageText());
            return 1000;
        });
    }

    std::string m_locale;
    TestHome home{"qca-express"};
    // Two threads with different serials and colours; "77" is the one the thread sheet test
    // chooses.
    PickersTest::ThreadDbFixture db{{{kChart, false,
                                      {PickersTest::Thread(kChart, "77", PickersTest::Bgr(10, 200, 30), "Leaf"),
                                       PickersTest::Thread(kChart, "78", PickersTest::Bgr(200, 10, 30), "Rose")}}}};
    std::shared_ptr<Window> document;
    std::shared_ptr<QCAModel> model;
    std::shared_ptr<ExpressAssistant> assistant;
    // End codes of the assistant's sheet in the order they came. Tests that end several assistants
    // and compare the codes clear it between cases.
    std::vector<long> codes;
};

TEST_F(QCAExpressOptionsPageTest, EachPageNamesItselfAndEndsTheAssistant)
{
    // Names, title and help can be read from a page that sits in no assistant, so a bare model is
    // enough here.
    auto m = QCAModel::Create();
    const struct {
        std::shared_ptr<QCAExpressOptionsPage> page;
        const char* key;
        const char* title;
        const char* help;
    } cases[] = {
        {Make<QCATraceOptionsPage>(m), "QCATraceOptionsPage", "Express Trace Options", "ZadurUvoduzAssistant_TraceOptions"},
        {Make<QCABorderOptionsPage>(m), "QCABorderOptionsPage", "Express Border Options",
         "ZadurUvoduzAssistant_BorderOptions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.page->key(), c.key);
        EXPECT_EQ(c.page->nibName(), c.key);
        EXPECT_EQ(c.page->title(), ProgramLocalizedString(c.title));
        EXPECT_EQ(c.page->helpID(), std::optional<std::string>(c.help));
        // Both pages call themselves the last, although the trace page has the border page after
        // it in the assistant's list: finishing depends on the page's answer and not on its
        // position.
        EXPECT_TRUE(c.page->isLastPage());
        EXPECT_EQ(c.page->model(), m);
    }
}

TEST_F(QCAExpressOptionsPageTest, ActivatingBuildsTheMissingDesignAndShowsItsPreview)
{
    for (uint64_t type : {QCAModel::kTrace, QCAModel::kBorder}) {
        SCOPED_TRACE(type);
        auto m = MakeModel(type);
        // Without this the test could pass on a preview that was there before, and the activation
        // would have had nothing to build.
        ASSERT_EQ(m->imageForPreview(), nullptr);
        // A build is counted by the change it makes to the model's stitch count. `onMain` keeps a
        // false once it has seen one, so a single change made off the main thread fails the check
        // however many follow.
        int builds = 0;
        bool onMain = true;
        auto token = QorPlatform::Foundation::Observe(m, "designStitchCount", QorPlatform::Foundation::kObserveNew,
                                                      [&](const auto&) {
                                                          ++builds;
                                                          onMain = onMain && QorPlatform::Foundation::IsMainThread();
                                                      });
        auto page = ShowPage(m);
        auto preview = page->preview();
        ASSERT_TRUE(preview);
        EXPECT_TRUE(preview->hasStitch);
        EXPECT_TRUE(preview->isPreview);
        ASSERT_NE(m->imageForPreview(), nullptr);
        // Compared by pointer: the view shows the model's own image and not a picture of its own.
        EXPECT_EQ(preview->photoInput(), m->imageForPreview());
        EXPECT_GT(m->designStitchCount(), 0);
        EXPECT_EQ(builds, 1);
        EXPECT_TRUE(onMain) << "the model is built on the main thread";
        EXPECT_EQ(assistant->button3()->Title(), "Done");
        EXPECT_TRUE(assistant->button3()->IsEnabled());
        // Shown again with a preview at hand: nothing is built.
        ASSERT_TRUE(assistant->activatePageByKey("QCAMonochromeTresholdPage"));
        ASSERT_TRUE(assistant->activatePageByKey(page->key()));
        EXPECT_EQ(builds, 1);
        EXPECT_EQ(preview->photoInput(), m->imageForPreview());
        // Done ends the assistant with the finished code.
        harness.Click(assistant->button3());
        EXPECT_EQ(codes, std::vector<long>{QorAssistantWindow::kCodeFinished});
        // Cleared so that the next type again finds exactly one code.
        codes.clear();
    }
}

TEST_F(QCAExpressOptionsPageTest, AFailedBuildShowsTheTooThickAlertAndDisablesDone)
{
    const struct {
        const char* name;
        uint64_t type;
        bool picture;
        uint64_t borderMethod; // 0: as made
    } cases[] = {
        {"trace without a picture", QCAModel::kTrace, false, 0},
        {"border without a picture", QCAModel::kBorder, false, 0},
        // The running line's settings kept under a method that asks for none: nothing is made.
        {"border of an unknown method", QCAModel::kBorder, true, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = MakeModel(c.type, QCAModel::kModeGivenPicture, c.picture);
        // The order of the two calls makes the case: method 2 gives the model the running line's
        // settings, and method 6 then leaves them in place. A borderMethod of 0 skips both calls,
        // so the cases without a picture keep the method the model was made with.
        if (c.borderMethod) {
            m->setBorderMethod(2);
            m->setBorderMethod(c.borderMethod);
        }
        std::vector<std::string> alerts;
        ExpectAlert(alerts);
        auto page = ShowPage(m);
        // Exactly one alert: a second attempt at the build during activation would add another
        // message and fail here.
        EXPECT_EQ(alerts, std::vector<std::string>{kTooThickAlert});
        EXPECT_EQ(m->imageForPreview(), nullptr);
        EXPECT_EQ(page->preview()->photoInput(), nullptr);
        // Done is disabled but the page stays current, so the user can change an option and have
        // the design built again.
        EXPECT_FALSE(assistant->button3()->IsEnabled());
        EXPECT_EQ(assistant->currentPage(), page) << "the page stays";
        document->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
        codes.clear();
    }

    // A change that makes the build succeed enables Done again.
    auto m = MakeModel(QCAModel::kBorder);
    m->setBorderMethod(2);
    m->setBorderMethod(6);
    std::vector<std::string> alerts;
    ExpectAlert(alerts);
    auto page = ShowPage(m);
    ASSERT_FALSE(assistant->button3()->IsEnabled());
    // Back to a method that can be built, on the same model and page. The refresh is called
    // directly with no sender; the count of 1 below means that it raised no second alert, and Done
    // is enabled again.
    m->setBorderMethod(2);
    page->onRefreshPreview(nullptr);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(assistant->button3()->IsEnabled());
    EXPECT_NE(page->preview()->photoInput(), nullptr);
}

TEST_F(QCAExpressOptionsPageTest, GoBackFollowsTheQuickCreateFlowInBothModes)
{
    // Mode and type together decide the way back. The trace goes to the threshold page in both
    // modes, while the border skips it when the picture was handed over.
    const struct {
        int32_t mode;
        uint64_t type;
        const char* back;
    } cases[] = {
        {QCAModel::kModeNormal, QCAModel::kTrace, "QCAMonochromeTresholdPage"},
        {QCAModel::kModeNormal, QCAModel::kBorder, "QCAMonochromeTresholdPage"},
        {QCAModel::kModeGivenPicture, QCAModel::kTrace, "QCAMonochromeTresholdPage"},
        // A handed-over picture has no picture pages: straight back to the method.
        {QCAModel::kModeGivenPicture, QCAModel::kBorder, "QCASelectMethodPage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.type));
        auto m = MakeModel(c.type, c.mode);
        // Without the picture pages' work the build fails; the way back is the same.
        std::vector<std::string> alerts;
        // The alert has to be expected before ShowPage, as it comes up during activation. In the
        // given-picture mode no handler is set and the vector must stay empty.
        if (c.mode == QCAModel::kModeNormal)
            ExpectAlert(alerts);
        ShowPage(m);
        EXPECT_EQ(alerts.size(), c.mode == QCAModel::kModeNormal ? 1u : 0u);
        // The second button is the way back; the key of the page it leads to is compared with the
        // case's `back`.
        harness.Click(assistant->button2());
        harness.RunUntilIdle();
        ASSERT_TRUE(assistant->currentPage());
        EXPECT_EQ(assistant->currentPage()->key(), c.back);
        document->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
    }
    // Without the page to go to, the window goes back in its list.
    auto page = Make<QCABorderOptionsPage>(MakeModel(QCAModel::kBorder));
    EXPECT_TRUE(page->previousPagePressed());
}

TEST_F(QCAExpressOptionsPageTest, ThreadSheetSetsTheColourOnlyWithAChosenThreadAndOK)
{
    auto page = ShowPage(MakeModel(QCAModel::kBorder));
    const auto colour = model->singleThreadColor();
    ASSERT_TRUE(colour);
    const auto picture = page->preview()->photoInput();
    ASSERT_TRUE(picture);
    // The cases run in order on one model and one page: the first two must leave the thread as it
    // was, the third sets "77", and the fourth sets it once more.
    const struct {
        const char* name;
        const char* serial; // null: nothing chosen
        long code;
        bool changes;
    } cases[] = {
        {"OK without a chosen thread", nullptr, 1, false},
        {"Cancel with a chosen thread", "77", 0, false},
        {"OK with a chosen thread", "77", 1, true},
        // The same thread again still gives the model a new colour and a new build.
        {"OK with the same thread", "77", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew in each pass, because a case that changes the model gives the next one another
        // colour and picture to start from.
        const auto before = model->singleThreadColor();
        const auto shown = page->preview()->photoInput();
        Press("onThreadColorPressed:");
        auto selector = page->threadSelector();
        ASSERT_TRUE(selector);
        ASSERT_TRUE(Attached());
        ASSERT_TRUE(selector->initialThread());
        // The sheet opens on the model's present thread, matched by serial number; in the last
        // case that is the "77" set by the case before.
        EXPECT_EQ(selector->initialThread()->serialNumber, before->embThread().serialNumber);
        if (c.serial) {
            selector->setSelectedManufacturerByName(std::string(kChart));
            selector->setThreadIndexBySerialNumber(c.serial);
            ASSERT_TRUE(selector->selectedThread());
        }
        // The sheet is ended with the code itself instead of through a button: 1 counts as OK and
        // 0 as Cancel. With 1 and no chosen thread the page must still leave the model alone.
        Sheet().EndSheet(Attached(), c.code);
        harness.RunUntilIdle();
        EXPECT_FALSE(Attached());
        EXPECT_FALSE(page->threadSelector());
        if (c.changes) {
            // The colours are compared as pointers. In the last case the serial is "77" before and
            // after, so a new object is the one sign that the choice was applied again.
            ASSERT_NE(model->singleThreadColor(), before);
            EXPECT_EQ(model->singleThreadColor()->embThread().serialNumber, c.serial);
            ASSERT_NE(model->imageForPreview(), nullptr);
            EXPECT_NE(page->preview()->photoInput(), shown);
            EXPECT_EQ(page->preview()->photoInput(), model->imageForPreview());
        } else {
            EXPECT_EQ(model->singleThreadColor(), before);
            EXPECT_EQ(page->preview()->photoInput(), shown);
        }
    }
}

TEST_F(QCAExpressOptionsPageTest, StitchLengthSheetOfTheRunningTracesChangesTheObjectOnOK)
{
    auto m = MakeModel(QCAModel::kTrace);
    // Trace method 2 gives the model an SDoubleStitch, whose length is kept in tenths of a
    // millimetre: 20 is 2.0 mm.
    m->setTraceMethod(2);
    auto page = std::static_pointer_cast<QCATraceOptionsPage>(ShowPage(m));
    const auto object = std::dynamic_pointer_cast<ShapeListObjects::SDoubleStitch>(m->stitchParameters());
    ASSERT_TRUE(object);
    ASSERT_EQ(object->stitchLength, 20u);
    // The cases build on each other, as all work on the same object: 20 stays after Cancel,
    // becomes 35 on OK, stays 35 when 3.5 is entered again, then becomes 28.
    const struct {
        const char* typed;
        const char* button;
        uint32_t length;
        bool rebuilt;
    } cases[] = {
        {"3.5", "cancelButton", 20, false},
        {"3.5", "okButton", 35, true},
        {"3.5", "okButton", 35, false}, // unchanged: the design is kept
        {"2.8", "okButton", 28, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.button);
        const auto shown = page->preview()->photoInput();
        ASSERT_TRUE(shown);
        // Cleared before the sheet opens, so that the flag read afterwards tells of this case's
        // change alone and not of an earlier one.
        object->SetDirty(false);
        Press("onOptionsPressed:");
        auto wc = page->stitchLengthSheet();
        ASSERT_TRUE(wc);
        ASSERT_EQ(Attached(), wc->GetWindow());
        EXPECT_EQ(wc->stitchLength(), int32_t(object->stitchLength));
        // The sheet holds the length twice: whole tenths for the object and millimetres for the
        // field, so 35 goes with 3.5.
        EXPECT_DOUBLE_EQ(wc->fStitchLength(), object->stitchLength / 10.0);
        auto field = std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*Attached(), "ctrlLendthTF"));
        ASSERT_TRUE(field);
        Enter(field, c.typed, *Attached());
        harness.Click(ButtonIn(*Attached(), c.button));
        harness.RunUntilIdle();
        EXPECT_FALSE(Attached());
        EXPECT_FALSE(page->stitchLengthSheet());
        EXPECT_EQ(m->stitchParameters(), object) << "the model's own object is changed";
        EXPECT_EQ(object->stitchLength, c.length);
        EXPECT_EQ(object->IsDirty(), c.rebuilt);
        ASSERT_NE(page->preview()->photoInput(), nullptr);
        // A rebuild shows as another picture object. Entering 3.5 over 35 must keep the old one,
        // which means the page compares the lengths before it builds.
        EXPECT_EQ(page->preview()->photoInput() != shown, c.rebuilt);
        EXPECT_EQ(page->preview()->photoInput(), m->imageForPreview());
    }
}

TEST_F(QCAExpressOptionsPageTest, ObjectEditorEditsTheSatinLinesOfTraceAndBorder)
{
    // Trace method 3 and border method 1 are the ones whose settings are an SSatinLine, which
    // opens the object editor and not the stitch-length sheet.
    const struct {
        uint64_t type;
        uint64_t method;
    } cases[] = {{QCAModel::kTrace, 3}, {QCAModel::kBorder, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto m = MakeModel(c.type);
        if (c.type == QCAModel::kTrace)
            m->setTraceMethod(c.method);
        else
            m->setBorderMethod(c.method);
        auto page = ShowPage(m);
        const auto original = m->stitchParameters();
        ASSERT_TRUE(std::dynamic_pointer_cast<ShapeListObjects::SSatinLine>(original));

        // Cancel: the model keeps its object and its preview.
        const auto shown = page->preview()->photoInput();
        Press("onOptionsPressed:");
        ASSERT_TRUE(page->objectEditor());
        ASSERT_EQ(Attached(), page->objectEditor()->GetWindow());
        // The editor's handler is called directly. Both ways of closing must detach the sheet and
        // make the page let go of its editor; Cancel must in addition leave the object and the
        // picture the same by pointer.
        page->objectEditor()->SheetClickCancel(nullptr);
        harness.RunUntilIdle();
        EXPECT_FALSE(Attached());
        EXPECT_FALSE(page->objectEditor());
        EXPECT_EQ(m->stitchParameters(), original);
        EXPECT_EQ(page->preview()->photoInput(), shown);

        // OK with a width of 3.0 mm: a copy with it, and a new preview.
        Press("onOptionsPressed:");
        // Kept in a local so that the editor is still there after the page has dropped it; its
        // result object is compared further down.
        auto editor = page->objectEditor();
        ASSERT_TRUE(editor);
        auto satin = std::dynamic_pointer_cast<SatinLineVC>(editor->CanObjViewController());
        ASSERT_TRUE(satin);
        satin->setWidth(3.0f);
        editor->SheetClickOK(nullptr);
        harness.RunUntilIdle();
        EXPECT_FALSE(Attached());
        EXPECT_FALSE(page->objectEditor());
        auto edited = std::dynamic_pointer_cast<ShapeListObjects::SSatinLine>(m->stitchParameters());
        ASSERT_TRUE(edited);
        EXPECT_NE(edited, original);
        // The editor takes millimetres and the object holds tenths, so a width of 3.0 comes back
        // as 30.
        EXPECT_EQ(edited->width, 30u);
        // The model's object is neither the one it had before nor the one in the editor, so later
        // changes to either cannot reach the design. This differs from the stitch-length sheet,
        // which changes the model's object in place.
        EXPECT_NE(edited.get(), editor->ResultObject().get()) << "the model owns a copy";
        ASSERT_NE(m->imageForPreview(), nullptr);
        EXPECT_NE(page->preview()->photoInput(), shown);
        EXPECT_EQ(page->preview()->photoInput(), m->imageForPreview());
        document->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
    }
}

TEST_F(QCAExpressOptionsPageTest, AppliquePropertiesSheetEditsAnAppliqueBorderObject)
{
    auto m = MakeModel(QCAModel::kBorder);
    auto page = std::static_pointer_cast<QCABorderOptionsPage>(ShowPage(m));
    auto applique = std::make_shared<AppliqueProperties::CAppliqueProperty>();
    applique->satinLineWidth = 40;
    // Set after the page is shown, so that activation still builds the normal border. The options
    // button looks at the class of the settings object, and this one leads to the appliqué
    // properties sheet instead of the object editor.
    m->setStitchParameters(applique);
    // Cancel runs first, because OK replaces the model's object and the check against `applique`
    // would no longer hold.
    for (long code : {0L, 1L}) {
        SCOPED_TRACE(code);
        Press("onOptionsPressed:");
        // No border method stitches an appliqué property object: the rebuild after OK fails.
        std::vector<std::string> alerts;
        if (code == 1)
            ExpectAlert(alerts);
        // The local keeps the sheet alive after the page lets go of it, so that its object can
        // still be compared below.
        auto sheet = page->appliquePropertiesSheet();
        ASSERT_TRUE(sheet);
        EXPECT_FALSE(page->objectEditor());
        ASSERT_EQ(Attached(), sheet->GetWindow());
        EXPECT_EQ(sheet->IsMetric(), m->isMetric());
        if (code == 1)
            sheet->OnOKPressed(nullptr);
        else
            sheet->OnCancelPressed(nullptr);
        harness.RunUntilIdle();
        EXPECT_FALSE(page->appliquePropertiesSheet());
        EXPECT_EQ(alerts.size(), code == 1 ? 1u : 0u);
        if (code == 1) {
            // The same object, by pointer: the model takes over the one the sheet edited, where
            // the object editor's result is copied.
            EXPECT_EQ(m->stitchParameters(), sheet->AppliqueProperty());
        } else {
            EXPECT_EQ(m->stitchParameters(), applique);
        }
    }
}

TEST_F(QCAExpressOptionsPageTest, AppliqueFabricChoiceBecomesTheBordersAppliqueOnOK)
{
    auto m = MakeModel(QCAModel::kBorder);
    m->setBorderHasApplique(true);
    auto page = std::static_pointer_cast<QCABorderOptionsPage>(ShowPage(m));
    // A copy of the model's choice from before the first sheet. It serves both passes, since
    // Cancel comes first and must leave the model unchanged for the second.
    const auto before = m->borderAppliqueData();
    for (long code : {0L, 1L}) {
        SCOPED_TRACE(code);
        Press("chooseAppliqueFabric:");
        auto sheet = page->fabricSheet();
        ASSERT_TRUE(sheet);
        ASSERT_EQ(Attached(), sheet->GetWindow());
        EXPECT_EQ(sheet->GetAppliqueData().quickAppliqueColor, before.quickAppliqueColor) << "opened on the model's choice";
        // Changed through the sheet's own model: first the kind of appliqué, then the colour that
        // goes with that kind.
        sheet->Model()->SetSelectedAppliqueType(AppliqueSelectionModel::kQuickColor);
        sheet->Model()->SetSelectedQuickColor({12, 34, 56});
        const auto chosen = sheet->GetAppliqueData();
        // If the new colour equalled the old one, the result after Cancel and after OK would look
        // the same and the check below would prove nothing.
        ASSERT_FALSE(chosen.quickAppliqueColor == before.quickAppliqueColor);
        if (code == 1)
            sheet->PressOK(nullptr);
        else
            sheet->PressCancel(nullptr);
        harness.RunUntilIdle();
        EXPECT_FALSE(page->fabricSheet());
        EXPECT_EQ(m->borderAppliqueData().quickAppliqueColor, (code == 1 ? chosen : before).quickAppliqueColor);
        if (code == 1) {
            ASSERT_NE(m->imageForPreview(), nullptr);
            EXPECT_EQ(page->preview()->photoInput(), m->imageForPreview());
        }
    }
}

TEST_F(QCAExpressOptionsPageTest, AppliqueOptionsSheetTakesOnlyMethodsOneToFour)
{
    // In the first case the model's method 0 is shown as 1, and choosing 3 stores 3. In the third,
    // method 2 is answered with 0, which is below the range: 2 stays, yet the margin still goes
    // from 0.5 to 2.5 and the line is switched on. Cancel keeps all three values.
    const struct {
        uint64_t modelMethod;
        int64_t shownMethod; // the sheet's own default for a method it is not given
        int64_t returned;
        long code;
        uint64_t methodAfter;
        double marginAfter;
        bool lineAfter;
    } cases[] = {
        {0, 1, 3, 1, 3, 2.5, true},
        {3, 3, 2, 1, 2, 2.5, true},
        {2, 2, 0, 1, 2, 2.5, true}, // outside 1..4: method kept, margin and line taken
        {2, 2, 5, 1, 2, 2.5, true},
        {4, 4, 1, 0, 4, 0.5, false}, // Cancel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.modelMethod) + " -> " + std::to_string(c.returned));
        auto m = MakeModel(QCAModel::kBorder);
        // The starting margin and line differ from what the sheet is given later, so a value that
        // was not carried over shows up in the checks.
        m->setBorderAppliqueMethod(c.modelMethod);
        m->setBorderAppliquePieceMargin(0.5);
        m->setBorderAppliqueMatchPlacementLine(false);
        auto page = std::static_pointer_cast<QCABorderOptionsPage>(ShowPage(m));
        Press("appliqueOptions:");
        auto view = page->appliqueOptionsView();
        ASSERT_TRUE(view);
        ASSERT_TRUE(Attached());
        EXPECT_EQ(view->Method(), c.shownMethod);
        EXPECT_DOUBLE_EQ(view->PieceMargin(), 0.5);
        EXPECT_FALSE(view->MatchPlacementLine());
        view->SetMethod(c.returned);
        view->SetPieceMargin(2.5);
        view->SetMatchPlacementLine(true);
        if (c.code == 1)
            view->OnOKClicked(nullptr);
        else
            view->OnCancelClicked(nullptr);
        harness.RunUntilIdle();
        EXPECT_FALSE(page->appliqueOptionsView());
        EXPECT_FALSE(Attached());
        EXPECT_EQ(m->borderAppliqueMethod(), c.methodAfter);
        EXPECT_DOUBLE_EQ(m->borderAppliquePieceMargin(), c.marginAfter);
        EXPECT_EQ(m->borderAppliqueMatchPlacementLine(), c.lineAfter);
        // Asks that the page shows the model's present picture, without asking whether this case
        // led to a new build.
        EXPECT_EQ(page->preview()->photoInput(), m->imageForPreview());
        document->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
    }
}

TEST_F(QCAExpressOptionsPageTest, StitchLengthFieldKeepsOneToTwelveMillimetresCutToTenths)
{
    // Two steps lie between the text and the stored tenths. The field first settles on the value
    // it shows, so 2.35 mm becomes 2.4 and is stored as 24, and 11.94 becomes 11.9, stored as 119.
    // Inches are then turned into millimetres and cut: 0.1 inch is 2.54 mm, stored as 25.
    const struct {
        bool metric;
        const char* typed;
        int32_t stored; // from 20; refused entries keep it
        bool refused;
    } cases[] = {
        // The field reads a typed length to the tenth it shows.
        {true, "2.35", 24, false},
        {true, "2", 20, false},
        {true, "4.1", 41, false}, // a float's 4.0999999 still counts as 4.1
        {true, "1", 10, false},
        {true, "12", 120, false},
        {true, "11.94", 119, false},
        {true, "12.01", 120, false}, // a hair over the limit is the limit
        {true, "0", 20, true},
        {true, "0.8", 20, true},
        {true, "13", 20, true},
        {true, "long", 20, true},
        {false, "0.1", 25, false}, // 2.54 mm
        {false, "0.3", 76, false}, // 7.62 mm
        {false, "0.02", 20, true}, // 0.508 mm
        {false, "1", 20, true},    // 25.4 mm
    };
    auto listener = Make<HelpListener>();
    // The application's delegate receives the help request at the end of the test. It is set on
    // the shared application, which outlives this test, so it is taken off again in the last line.
    Application::Shared()->SetDelegate(listener);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.metric ? "mm " : "inch ") + c.typed);
        // The unit is written and synchronised before the sheet is made, so that the field opens
        // in it; the value is removed at the end of the pass so that it does not reach the next
        // one.
        QorPlatform::Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
        suite.SetObject("QorMillimeters", Value(c.metric));
        ASSERT_TRUE(suite.Synchronize());
        auto wc = Make<QCAQuickTraceMethodOptionsWC>();
        // 20 tenths, or 2.0 mm, is the value a refused entry must leave behind.
        wc->setStitchLength(20);
        std::vector<long> ended;
        document->BeginSheet(wc->GetWindow(), [&](long code) { ended.push_back(code); });
        auto field = wc->ctrlLendthTF.lock();
        auto stepper = wc->ctrlLengthST.lock();
        ASSERT_TRUE(field && stepper);
        EXPECT_EQ(wc->unbinder()->Count(), 2u) << "the field and the stepper";
        // The range stays 1 to 12 mm in both units. In inches the stepper's limits are 1 / 25.4,
        // about 0.0394, and 12 / 25.4, about 0.4724, hence the comparison with a tolerance.
        const double unit = c.metric ? 1.0 : 25.4;
        EXPECT_NEAR(stepper->MinValue(), 1.0 / unit, 1e-4);
        EXPECT_NEAR(stepper->MaxValue(), 12.0 / unit, 1e-4);
        // The answer has to be ready before the text is entered, since the refusal comes up as a
        // modal request while Return is handled.
        if (c.refused)
            harness.AnswerModal(1000); // the formatter's refusal
        Enter(field, c.typed, *wc->GetWindow());
        if (c.refused) {
            // Typed continuously, only the lengths inside the range reached the value.
            EXPECT_GE(wc->fStitchLength(), 1.0);
            EXPECT_LE(wc->fStitchLength(), 12.0);
            // A refused case is closed with Cancel. Typing "13" passes through "1", which is
            // inside the range, so the value in millimetres may have moved; the stored tenths are
            // taken over on OK, so they are still 20.
            harness.Click(ButtonIn(*wc->GetWindow(), "cancelButton"));
            EXPECT_EQ(ended, std::vector<long>{0});
        } else {
            harness.Click(ButtonIn(*wc->GetWindow(), "okButton"));
            EXPECT_EQ(ended, std::vector<long>{1});
        }
        harness.RunUntilIdle();
        EXPECT_EQ(wc->stitchLength(), c.stored);
        // Both bindings must be gone once the sheet has closed, whether by OK or by Cancel.
        EXPECT_EQ(wc->unbinder()->Count(), 0u) << "unbound as it closes";
        EXPECT_FALSE(document->AttachedSheet());
        suite.RemoveValue("QorMillimeters");
        ASSERT_TRUE(suite.Synchronize());
    }

    // A length in millimetres, as the binding hands it over, is cut toward zero on OK.
    for (const auto& [mm, stored] : {std::pair{2.35, 23}, std::pair{2.0, 20}, std::pair{double(4.1f), 41}}) {
        auto wc = Make<QCAQuickTraceMethodOptionsWC>();
        document->BeginSheet(wc->GetWindow(), [](long) {});
        // Setting the value by its key goes past the field and its rounding. So 2.35 is stored
        // here as 23, while the same length typed above gives 24.
        wc->SetValueForKey(Value(mm), "fStitchLength");
        wc->onOKPressed(nullptr);
        EXPECT_EQ(wc->stitchLength(), stored) << mm;
        EXPECT_FALSE(document->AttachedSheet());
    }

    // Help leaves the sheet open.
    auto wc = Make<QCAQuickTraceMethodOptionsWC>();
    std::vector<long> ended;
    document->BeginSheet(wc->GetWindow(), [&](long code) { ended.push_back(code); });
    harness.Click(ButtonIn(*wc->GetWindow(), "helpButton"));
    EXPECT_EQ(listener->asked, std::vector<std::string>{"ZadurUvoduzAssistant_TraceStitchOptions"});
    EXPECT_TRUE(document->AttachedSheet());
    // The sheet is still open after Help, so it is closed by hand; the code given must reach the
    // callback unchanged.
    wc->closeWithCode(0);
    EXPECT_EQ(ended, std::vector<long>{0});
    Application::Shared()->SetDelegate(nullptr);
}

TEST_F(QCAExpressOptionsPageTest, TenthsAreCutTowardZero)
{
    // A float's 4.1 is 4.0999999 as a double, and a plain cut of ten times that would give 40; the
    // expected 41 asks for a small tolerance, one that still leaves 11.99 at 119 and 2.5399999 at
    // 25. Negative values go toward zero, so -2.35 is -23 and not -24. NaN gives 0 and 1e12 stops
    // at the largest int32_t, since converting either straight to an integer is undefined in C++.
    const struct {
        double mm;
        int32_t tenths;
    } cases[] = {
        {2.35, 23},
        {2.0, 20},
        {double(4.1f), 41},
        {double(12.0f), 120},
        {11.99, 119},
        {2.5399999, 25},
        {-2.35, -23},
        {double(-4.1f), -41},
        {std::nan(""), 0},
        {1e12, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QCAQuickTraceMethodOptionsWC::TenthsCutTowardZero(c.mm), c.tenths) << c.mm;
}

TEST_F(QCAExpressOptionsPageTest, ObjectEditorHelpGoesUpTheResponderChain)
{
    auto listener = Make<HelpListener>();
    Application::Shared()->SetDelegate(listener);
    auto m = MakeModel(QCAModel::kTrace);
    // Trace method 3 has satin line settings, so the options button opens the object editor, which
    // is the sheet that passes its help requests to the page.
    m->setTraceMethod(3);
    auto page = ShowPage(m);
    Press("onOptionsPressed:");
    auto editor = page->objectEditor();
    ASSERT_TRUE(editor);
    // Calls the page's handler the way the editor would. The identifier must arrive at the
    // application's delegate as it was given.
    page->QorCOEControllerShowHelpWithIdentifier(*editor, "SatinLineHelp");
    EXPECT_EQ(listener->asked, std::vector<std::string>{"SatinLineHelp"});
    EXPECT_TRUE(Attached()) << "help leaves the editor open";
    // The editor is closed before the delegate is removed and the fixture ends the assistant's
    // sheet beneath it.
    editor->SheetClickCancel(nullptr);
    harness.RunUntilIdle();
    Application::Shared()->SetDelegate(nullptr);
}

TEST_F(QCAExpressOptionsPageTest, PicturesOfThePagesAndTheStitchLengthSheetAreWritten)
{
    std::vector<std::string> paths;
    const std::pair<uint64_t, const char*> pages[] = {{QCAModel::kTrace, "qca-trace-options-page.png"},
                                                      {QCAModel::kBorder, "qca-border-options-page.png"}};
    for (const auto& [type, name] : pages) {
        auto page = ShowPage(MakeModel(type));
        // The pictures go into the harness's configuration folder under fixed names, one for each
        // page and one for the sheet.
        paths.push_back((std::filesystem::path(harness.ConfigFolder()) / name).string());
        ASSERT_TRUE(harness.WriteSnapshotPng(Sheet(), paths.back()));
        if (type == QCAModel::kTrace) {
            Press("onOptionsPressed:");
            ASSERT_TRUE(Attached());
            paths.push_back((std::filesystem::path(harness.ConfigFolder()) / "qca-trace-stitch-length-sheet.png").string());
            ASSERT_TRUE(harness.WriteSnapshotPng(*Attached(), paths.back()));
            // The inner sheet is ended before the assistant's own, as it hangs on the assistant's
            // window.
            Sheet().EndSheet(Attached(), 0);
        }
        document->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
    }
    // The paths are handed over together, after both pages are done, so that the check covers all
    // three pictures at once.
    KeepAndCheckSnapshots(paths);
}

} // namespace
