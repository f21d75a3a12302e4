// The photo-stitch option pages over a model whose generator is replaced by a small
// zigzag: names and the way back, the preview kept in step with the model while a page
// is shown, the tile width field, the density sheet and the thread colour sheet, and a
// picture of each page.
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAOptionsPage.h"

#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSADensityWC.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"
#include "SkeinhubUI1/PictureAssistants/tests/HelpListener.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"

#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"

#include "Databases/ThreadLookup.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"
#include "StitchList/SimpleDesign.h"
#include "ThreadLookup/ThreadLookup.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <vector>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::ClassBuilder;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Object;
using QorPlatform::Foundation::Value;

constexpr const char* kChart = "Chart";

// The generator answers a zigzag as wide as the model's generation count, so each new
// design has a new picture.
class ZigzagModel : public PSAModel {
public:
    using PSAModel::PSAModel;

protected:
    // Needs no picture and no threads. At a count of 1 the width is 300, so x runs 0, 20 .. 300,
    // giving 16 stitches whose y alternates between 0 and 300.
    std::shared_ptr<QorSoftware::IDesign> generateDesign() override
    {
        auto d = std::make_shared<QorSoftware::CSimpleDesign>();
        // Starts the one colour of the design, ahead of the stitches sewn in it.
        d->AddColourStitch(QorSoftware::ColourData{}, {0, 0}, false);
        const int32_t width = 200 + 100 * int32_t(generationCount());
        for (int32_t x = 0; x <= width; x += 20) {
            QorSoftware::CAbsStitch s;
            s.position = {x, (x / 20) % 2 ? 300 : 0};
            d->AddStitch(s);
        }
        return d;
    }
};

// Records the page keys it is asked to activate; knows only those listed.
class KeyAssistant : public Object, public QorAssistantProtocol {
    QOR_OBJECT(KeyAssistant, Object)
public:
    int32_t activateInfo() const override { return kReachedGoingForward; }
    // A key is recorded even when it is unknown. The answer tells the page whether the assistant
    // went there or the page has to leave the step back to the window.
    bool activatePageByKey(const std::string& key) override
    {
        asked.push_back(key);
        return std::find(known.begin(), known.end(), key) != known.end();
    }
    void setButtonSet(uint64_t) override {}
    void setButtoEnabled(uint64_t, bool) override {}
    // Runs the block on the spot, without a progress window, so the work is finished when the call
    // returns.
    void startProcessingBlock(const QorProgressWindow::Block& block, const std::string&) override { block(nullptr); }
    std::vector<std::string> known, asked;
};

using PictureAssistantTest::HelpListener;

// Gives each test numbers, texts and threads that don't depend on the machine. Tests build a model
// with MakeModel(), put a page on screen with Show(), and act on it through Enter() and
// ButtonIn(). Pages shown this way are taken down by the destructor unless the test has emptied
// the list itself.
class PSAOptionsPageTest : public Headless::HeadlessTest {
protected:
    PSAOptionsPageTest()
    {
        // Passing null only asks for the current locale. The answer is copied into a string
        // because the next setlocale call may overwrite the buffer it points to.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // Fields are typed and compared with a decimal point, as in "0.16", which a locale with a
        // decimal comma would not accept.
        std::setlocale(LC_NUMERIC, "C");
        // The English table supplies unit texts such as the "mm" that the tile width test looks
        // for.
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable,
                                                          QorSoftware::EmbroideryEditing::MeasurementStringsEnglish());
        QorSoftware::Data::InstallThreadLookup();
    }
    ~PSAOptionsPageTest() override
    {
        // Pages are deactivated before they are uninitialised, and both happen while the model
        // they work on is still held by the fixture.
        for (auto& p : shown)
            p->deactivatePage(), p->uninitializePage();
        shown.clear();
        // Released before the lookup factory is cleared, as the member itself would live on past
        // this body.
        model.reset();
        QorSoftware::Data::SetThreadLookupFactory({});
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable, {});
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }
    // Choosing a type and then dropping the design leaves a model with no picture to show. The
    // generation count is not assumed to be 0, so tests compare with the count they read
    // beforehand.
    std::shared_ptr<ZigzagModel> MakeModel(uint64_t type)
    {
        auto m = std::make_shared<ZigzagModel>(PSAModel::Size{100, 100});
        m->setType(type);
        m->resetDesign();
        return m;
    }
    // The page in a window of its own, initialised and activated as the assistant does.
    void Show(const std::shared_ptr<PSAOptionsPage>& page)
    {
        // Replaces the window of an earlier call, so a test that still needs that one must hold on
        // to it.
        window = Make<Window>(MakeRect(40, 40, 560, 400));
        window->ContentView()->AddSubview(page->GetView());
        window->MakeKeyAndOrderFront();
        // The page gets its assistant before activation, because activating may start a generation
        // that runs through it.
        page->initializePage(assistant);
        page->activatePage();
        // The progress sheet of a generation at activation ends on the next pass.
        harness.RunUntilIdle();
        // Listed for the destructor, which undoes the activation and the initialisation done
        // above.
        shown.push_back(page);
    }
    // Enters text as a user would: select everything, type over it, press Return. The window is a
    // parameter because the field may be in a sheet and not in the page's window.
    void Enter(const std::shared_ptr<TextField>& field, const std::string& text, Window& in)
    {
        ASSERT_TRUE(in.MakeFirstResponder(field));
        harness.PressKey(0, kCommandKeyMask, "a");
        // Typing nothing would leave the selected text in place, so an empty entry needs the
        // Delete key.
        if (text.empty())
            harness.PressKey(KeyCode::kDelete, 0, "\x7f");
        else
            harness.Type(text);
        harness.PressKey(KeyCode::kReturn, 0, "\r");
        // A cleared field takes its fallback value only after the current event, so the queue is
        // emptied before the caller looks.
        harness.RunUntilIdle();
    }
    // Gives null when the view found is not a Button. Many identifiers used with it are the names
    // of the actions the buttons send, colon included.
    std::shared_ptr<Button> ButtonIn(Window& in, const char* identifier)
    {
        return std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(in, identifier));
    }

    std::string m_locale;
    // Comes before the model, so it is still there when the model goes.
    PictureAssistantTest::TestHome home{"psa-options"};
    // Two threads are enough: the thread sheet test picks one by its serial number, "77".
    PickersTest::ThreadDbFixture db{{{kChart, false,
                                      {PickersTest::Thread(kChart, "77", PickersTest::Bgr(10, 200, 30), "Leaf"),
                                       PickersTest::Thread(kChart, "78", PickersTest::Bgr(200, 10, 30), "Rose")}}}};
    // The assistant Show() hands to each page; it stays the same object for a whole test.
    std::shared_ptr<KeyAssistant> assistant = Make<KeyAssistant>();
    std::shared_ptr<ZigzagModel> model;
    std::shared_ptr<Window> window;
    // The destructor takes down exactly the pages in here, so a test that uninitialises a page
    // itself clears the list.
    std::vector<std::shared_ptr<PSAOptionsPage>> shown;
};

TEST_F(PSAOptionsPageTest, EachPageNamesItselfAndGoesBackToItsPage)
{
    model = MakeModel(PSAModel::kColourTile);
    const struct {
        std::shared_ptr<PSAOptionsPage> page;
        const char* key;
        const char* title;
        const char* help;
        // The page each one returns to. The linear page goes straight to the design size, the
        // other two go to the choice of thread colours.
        const char* back;
    } cases[] = {
        {Make<PSAOptionsPage>(model), "PSAOptionsPage", "ZizidUzavev Embroidery Options",
         "ZizidUzavevAssistant_EmbroideryOptions", "PSAChooseThreadColorsPage"},
        {Make<PSAColorTileOptionsPage>(model), "PSAColorTileOptionsPage", "Color Tile Options",
         "ZizidUzavevAssistant_ColorTileOptions", "PSAChooseThreadColorsPage"},
        {Make<PSALinearOptionsPage>(model), "PSALinearOptionsPage", "Linear Embroidery Options",
         "ZizidUzavevAssistant_LinearOptions", "PSADesignSizePage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.page->key(), c.key);
        EXPECT_EQ(c.page->nibName(), c.key);
        EXPECT_EQ(c.page->title(), c.title);
        EXPECT_EQ(c.page->helpID(), std::optional<std::string>(c.help));
        EXPECT_TRUE(c.page->isLastPage());
        // Without an assistant, or one that lacks the page, the window goes back itself.
        EXPECT_TRUE(c.page->previousPagePressed());
        c.page->initializePage(assistant);
        // The assistant is shared by all three cases, so the keys recorded for the previous page
        // have to go first.
        assistant->asked.clear();
        assistant->known.clear();
        EXPECT_TRUE(c.page->previousPagePressed());
        assistant->known = {c.back};
        // False means the assistant has already changed the page and the window must not go back a
        // second time.
        EXPECT_FALSE(c.page->previousPagePressed());
        // Asked on both presses, so the page does not skip the question after an earlier refusal.
        // The press before initializePage() had no assistant to ask.
        EXPECT_EQ(assistant->asked, (std::vector<std::string>{c.back, c.back}));
        // These pages never pass through Show(), so the destructor does not know them.
        c.page->uninitializePage();
    }
}

TEST_F(PSAOptionsPageTest, ActivatingMakesTheMissingDesignAndShowsItsPicture)
{
    model = MakeModel(PSAModel::kColour);
    ASSERT_EQ(model->finalDesignPreview(), nullptr);
    // Taken before the page is shown, so that exactly one generation can be put down to the
    // activation.
    const uint64_t before = model->generationCount();
    auto page = Make<PSAOptionsPage>(model);
    Show(page);
    auto preview = page->preview();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->hasStitch);
    EXPECT_TRUE(preview->isPreview);
    EXPECT_EQ(model->generationCount(), before + 1);
    ASSERT_NE(model->finalDesignPreview(), nullptr);
    EXPECT_EQ(preview->photoInput(), model->finalDesignPreview());
    // Shown again with a picture at hand: nothing is generated.
    page->deactivatePage();
    page->activatePage();
    EXPECT_EQ(model->generationCount(), before + 1);
    EXPECT_EQ(preview->photoInput(), model->finalDesignPreview());
}

TEST_F(PSAOptionsPageTest, PreviewFollowsTheModelOnlyWhileThePageIsShown)
{
    model = MakeModel(PSAModel::kLinear);
    auto page = Make<PSALinearOptionsPage>(model);
    Show(page);
    auto preview = page->preview();
    EXPECT_TRUE(page->isObservingModel());
    const auto first = model->finalDesignPreview();
    // The effect generates without delay, so the new picture can be compared right away, with no
    // clock advance.
    model->setLinearEffect(2);
    ASSERT_NE(model->finalDesignPreview(), first);
    EXPECT_EQ(preview->photoInput(), model->finalDesignPreview());
    // Dropped while shown: the preview empties with it.
    model->resetDesign();
    EXPECT_EQ(preview->photoInput(), nullptr);
    model->setLinearEffect(3);
    // Kept to compare with after the page is hidden, when the model moves on and the preview must
    // not.
    const auto shownLast = preview->photoInput();
    EXPECT_EQ(shownLast, model->finalDesignPreview());
    page->deactivatePage();
    EXPECT_FALSE(page->isObservingModel());
    // The model makes a new picture here, but a hidden page no longer observes it, so the preview
    // stays on the last one it showed.
    model->setLinearEffect(1);
    EXPECT_EQ(preview->photoInput(), shownLast);
}

TEST_F(PSAOptionsPageTest, TileWidthFieldKeepsTwoToFiveMillimetresInEitherUnit)
{
    const struct {
        bool metric;
        const char* typed;
        // 0.16 inch is 4.064 mm, yet the model has to hold 4.0 to within 1e-6, so the entry is
        // rounded as well as converted. 0.5 inch is 12.7 mm, beyond the limit of 5, and is
        // refused; the model then keeps its default of 3.0.
        double stored;
        const char* shownAfter; // null: refused, the typed text stays for the user to mend
        double stepperMax;
    } cases[] = {
        {true, "4", 4.0, "4 mm", 5.0},
        {true, "7", 3.0, nullptr, 5.0},
        {true, "1", 3.0, nullptr, 5.0},
        {false, "0.16", 4.0, "0.16", 5.0 / 25.4},
        {false, "0.5", 3.0, nullptr, 5.0 / 25.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QorPlatform::Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
        // The unit is a stored setting. It is written before the model is made, and the check on
        // isMetric() confirms that the model sees it.
        suite.SetObject("QorMillimeters", Value(c.metric));
        ASSERT_TRUE(suite.Synchronize());
        model = MakeModel(PSAModel::kColourTile);
        ASSERT_EQ(model->isMetric(), c.metric);
        auto page = Make<PSAColorTileOptionsPage>(model);
        Show(page);
        auto field = page->ctrlColorTileWidthTF.lock();
        auto stepper = page->ctrlColorTileWidthST.lock();
        ASSERT_TRUE(field && stepper);
        EXPECT_EQ(page->unbinder()->Count(), 2u) << "the field and the stepper";
        EXPECT_NEAR(stepper->MaxValue(), c.stepperMax, 1e-4);
        // Two fifths of the maximum is the lower limit in either unit: 2 mm, or about 0.0787 inch.
        EXPECT_NEAR(stepper->MinValue(), c.stepperMax * 2 / 5, 1e-4);
        // The refusal is a modal alert that comes up while Enter() is still running, so its answer
        // has to be queued beforehand.
        if (!c.shownAfter)
            harness.AnswerModal(1000); // the formatter's refusal
        Enter(field, c.typed, *window);
        EXPECT_NEAR(model->colorTileWidth(), c.stored, 1e-6);
        if (c.shownAfter) {
            EXPECT_NE(field->StringValue().find(c.shownAfter), std::string::npos) << field->StringValue();
        }
        page->deactivatePage();
        page->uninitializePage();
        // Uninitialising must undo both bindings, or the field and the stepper would stay tied to
        // this round's model.
        EXPECT_EQ(page->unbinder()->Count(), 0u);
        // The page is already taken down, and the destructor must not do it again.
        shown.clear();
        // The setting is stored outside the fixture and would otherwise change the unit for
        // whatever runs next.
        suite.RemoveValue("QorMillimeters");
        ASSERT_TRUE(suite.Synchronize());
    }
}

TEST_F(PSAOptionsPageTest, DensitySheetWritesTheModelOnlyOnOK)
{
    model = MakeModel(PSAModel::kColourTile);
    model->setColorTileStitchType(2); // fill tiles: density 2
    auto page = Make<PSAColorTileOptionsPage>(model);
    Show(page);
    const struct {
        const char* typed; // null: the value as opened
        const char* button;
        // The cases build on each other, each sheet opening with the density the one before left:
        // 2, 2, 2, 6 and 1.
        uint64_t density;
        int writes;
        bool refused;
    } cases[] = {
        {"5", "cancelButton", 2, 0, false},
        {nullptr, "okButton", 2, 1, false}, // the same value is still written
        {"6", "okButton", 6, 1, false},
        {"", "okButton", 1, 1, false},      // cleared: 1 shortly after
        {"40", "cancelButton", 1, 0, true}, // beyond the range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button + std::string(" ") + (c.typed ? c.typed : "-"));
        // Counts notices, not differences, which is how an OK with an unchanged value can be told
        // from a Cancel.
        int writes = 0;
        auto token = QorPlatform::Foundation::Observe(model, "stitchDensity", QorPlatform::Foundation::kObserveNew,
                                                      [&](const auto&) { ++writes; });
        const uint64_t opened = model->stitchDensity();
        harness.Click(ButtonIn(*window, "onStitchTypeOptionsPressed:"));
        auto wc = page->densityWindow();
        ASSERT_TRUE(wc);
        auto sheet = window->AttachedSheet();
        ASSERT_EQ(sheet, wc->GetWindow());
        EXPECT_EQ(wc->density(), opened);
        auto field = std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*sheet, "ctrlDensityTF"));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->StringValue(), std::to_string(opened));
        if (c.typed) {
            if (c.refused)
                harness.AnswerModal(1000); // the formatter's refusal
            Enter(field, c.typed, *sheet);
            // A refused entry never reaches the sheet's own density, which stays at the value it
            // opened with.
            if (c.refused) {
                EXPECT_EQ(wc->density(), opened);
            }
        }
        // When the field was cleared, the fallback of 1 is already in place by now because Enter()
        // has emptied the queue. OK therefore passes on 1 and not the old 6.
        harness.Click(ButtonIn(*sheet, c.button));
        harness.RunUntilIdle();
        EXPECT_FALSE(window->AttachedSheet());
        // The page lets go of the density window once the sheet has ended, so the next press opens
        // a new one.
        EXPECT_FALSE(page->densityWindow());
        EXPECT_EQ(model->stitchDensity(), c.density);
        EXPECT_EQ(writes, c.writes);
    }
}

TEST_F(PSAOptionsPageTest, DensityWindowDefaultsNilKeysAndHelp)
{
    auto wc = Make<PSADensityWC>();
    EXPECT_EQ(wc->density(), 2u);
    wc->setDensity(7);
    // Nil for a key the window does not handle must leave the density alone, even after the queue
    // has run.
    wc->SetNilValueForKey("other");
    harness.RunUntilIdle();
    EXPECT_EQ(wc->density(), 7u);
    wc->SetNilValueForKey("density");
    EXPECT_EQ(wc->density(), 7u) << "set after the current event";
    harness.RunUntilIdle();
    EXPECT_EQ(wc->density(), 1u);

    auto listener = Make<HelpListener>();
    Application::Shared()->SetDelegate(listener);
    auto document = Make<Window>(MakeRect(40, 40, 600, 440));
    document->MakeKeyAndOrderFront();
    std::vector<long> codes;
    // The handler collects codes in a list, so the comparison below also shows that it ran exactly
    // once.
    document->BeginSheet(wc->GetWindow(), [&](long code) { codes.push_back(code); });
    harness.Click(ButtonIn(*wc->GetWindow(), "helpButton"));
    EXPECT_EQ(listener->asked, std::vector<std::string>{"ZizidUzavevAssistant_ColorTileStitchDensity"});
    EXPECT_TRUE(document->AttachedSheet()) << "help leaves the sheet open";
    wc->closeWithCode(1);
    EXPECT_EQ(codes, std::vector<long>{1});
    // The application is shared by the whole process, while the listener belongs to this test
    // alone.
    Application::Shared()->SetDelegate(nullptr);
}

TEST_F(PSAOptionsPageTest, ThreadSheetSetsTheLinearColourOnlyWithAChosenThread)
{
    model = MakeModel(PSAModel::kLinear);
    auto page = Make<PSALinearOptionsPage>(model);
    Show(page);
    // Colour, picture and generation count are noted before the first sheet, so that an OK without
    // a thread can be shown to change none of them.
    const auto colour = model->linearThreadColor();
    const auto picture = page->preview()->photoInput();
    const uint64_t generations = model->generationCount();

    // OK without a chosen thread.
    ASSERT_TRUE(ButtonIn(*window, "onChooseColorPressed:"));
    harness.Click(ButtonIn(*window, "onChooseColorPressed:"));
    auto selector = page->threadSelector();
    ASSERT_TRUE(selector);
    if (colour) {
        EXPECT_TRUE(selector->initialThread());
    }
    // The model's thread is only the starting point. It does not count as a choice, so OK at this
    // stage has nothing to hand over.
    ASSERT_FALSE(selector->selectedThread());
    // 1 ends the sheet as OK, 0 as Cancel.
    window->EndSheet(window->AttachedSheet(), 1);
    harness.RunUntilIdle();
    EXPECT_EQ(model->linearThreadColor(), colour);
    EXPECT_EQ(page->preview()->photoInput(), picture);
    EXPECT_EQ(model->generationCount(), generations);
    EXPECT_FALSE(page->threadSelector());

    // A chosen thread, then Cancel: nothing changes.
    harness.Click(ButtonIn(*window, "onChooseColorPressed:"));
    // The manufacturer comes first, because the serial number is then looked up among that
    // manufacturer's threads.
    page->threadSelector()->setSelectedManufacturerByName(std::string(kChart));
    page->threadSelector()->setThreadIndexBySerialNumber("77");
    ASSERT_TRUE(page->threadSelector()->selectedThread());
    window->EndSheet(window->AttachedSheet(), 0);
    EXPECT_EQ(model->linearThreadColor(), colour);

    // A chosen thread and OK: the model's colour, and a new picture.
    harness.Click(ButtonIn(*window, "onChooseColorPressed:"));
    page->threadSelector()->setSelectedManufacturerByName(std::string(kChart));
    page->threadSelector()->setThreadIndexBySerialNumber("77");
    window->EndSheet(window->AttachedSheet(), 1);
    harness.RunUntilIdle();
    ASSERT_TRUE(model->linearThreadColor());
    EXPECT_EQ(model->linearThreadColor()->embThread().serialNumber, "77");
    // Only a rise is asked for, not an exact number of generations; the preview check below makes
    // sure the page shows the latest result.
    EXPECT_GT(model->generationCount(), generations);
    EXPECT_EQ(page->preview()->photoInput(), model->finalDesignPreview());
    EXPECT_FALSE(window->AttachedSheet());

    // Opened again, the selector starts from the model's thread.
    harness.Click(ButtonIn(*window, "onChooseColorPressed:"));
    ASSERT_TRUE(page->threadSelector());
    ASSERT_TRUE(page->threadSelector()->initialThread());
    EXPECT_EQ(page->threadSelector()->initialThread()->serialNumber, "77");
    // The sheet is closed with Cancel so that the page is not taken down while it is still open.
    window->EndSheet(window->AttachedSheet(), 0);
}

TEST_F(PSAOptionsPageTest, InTheAssistantEachPageEndsItWithDoneAndGoesBackToItsPage)
{
    const struct {
        uint64_t type;
        const char* back;
    } cases[] = {{PSAModel::kSepia, "PSAChooseThreadColorsPage"},
                 {PSAModel::kColourTile, "PSAChooseThreadColorsPage"},
                 {PSAModel::kLinear, "PSADesignSizePage"}};
    // One document serves all cases, so each assistant's sheet has to end before the next one
    // begins.
    auto document = Make<Window>(MakeRect(60, 60, 900, 700));
    document->MakeKeyAndOrderFront();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        model = MakeModel(c.type);
        std::shared_ptr<PSAOptionsPage> page;
        if (c.type == PSAModel::kColourTile)
            page = Make<PSAColorTileOptionsPage>(model);
        else if (c.type == PSAModel::kLinear)
            page = Make<PSALinearOptionsPage>(model);
        else
            page = Make<PSAOptionsPage>(model);
        auto log = std::make_shared<AssistantTests::Log>();
        // A real assistant window, which hides the fixture's KeyAssistant of the same name inside
        // this loop.
        auto assistant = Make<QorAssistantWindow>("Photo", false);
        const QorPlatform::Foundation::Size size{560, 400};
        // Recording pages carry the two keys an option page may go back to. They are added first,
        // so they take places 0 and 1 and the page under test is number 2.
        assistant->addPage(Make<AssistantTests::RecordingPage>(log, "PSADesignSizePage", size));
        assistant->addPage(Make<AssistantTests::RecordingPage>(log, "PSAChooseThreadColorsPage", size));
        assistant->addPage(page);
        document->BeginSheet(assistant->GetWindow(), [](long) {});
        assistant->activatePage(2);
        harness.RunUntilIdle();
        ASSERT_EQ(assistant->currentPage(), page);
        // The last page turns the forward button into "Done".
        EXPECT_EQ(assistant->button3()->Title(), "Done");
        EXPECT_EQ(page->preview()->photoInput(), model->finalDesignPreview());
        EXPECT_TRUE(page->isObservingModel());
        // The second button goes back. For the linear page it must pass over the thread colours
        // page just before it and land on the design size.
        harness.Click(assistant->button2());
        harness.RunUntilIdle();
        ASSERT_TRUE(assistant->currentPage());
        EXPECT_EQ(assistant->currentPage()->key(), c.back);
        // Leaving through the assistant has to deactivate the page, which ends its observation of
        // the model.
        EXPECT_FALSE(page->isObservingModel());
        document->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
    }
}

TEST_F(PSAOptionsPageTest, PopUpsShowTheModelsOptionsByTagsFromOne)
{
    model = MakeModel(PSAModel::kColourTile);
    auto tiles = Make<PSAColorTileOptionsPage>(model);
    Show(tiles);
    const struct {
        const char* identifier;
        const char* key;
        // Values other than 1, so that the change from the starting item is visible.
        int64_t tag;
    } cases[] = {{"ctrlColorTileType", "colorTileType", 3},
                 {"ctrlColorTileStitchType", "colorTileStitchType", 2},
                 {"ctrlColorTileStitchAngle", "colorTileStitchAngle", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        auto popUp = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*window, c.identifier));
        ASSERT_TRUE(popUp);
        EXPECT_EQ(popUp->SelectedTag(), 1);
        EXPECT_EQ(popUp->ItemAtIndex(0)->Tag(), 1);
        // Set by key on the model, not through the pop-up. The pop-up has to follow at once, since
        // the queue is not run in between.
        model->SetValueForKey(Value(c.tag), c.key);
        EXPECT_EQ(popUp->SelectedTag(), c.tag);
    }
}

TEST_F(PSAOptionsPageTest, PicturesOfThePagesAndTheDensitySheetAreWritten)
{
    // One model serves all the pages, so the linear page is drawn from a colour tile model as
    // well.
    model = MakeModel(PSAModel::kColourTile);
    const std::vector<std::pair<std::shared_ptr<PSAOptionsPage>, const char*>> pages = {
        {Make<PSAOptionsPage>(model), "psa-options-page.png"},
        {Make<PSAColorTileOptionsPage>(model), "psa-color-tile-options-page.png"},
        {Make<PSALinearOptionsPage>(model), "psa-linear-options-page.png"},
    };
    std::vector<std::string> paths;
    for (const auto& [page, name] : pages) {
        Show(page);
        paths.push_back((std::filesystem::path(harness.ConfigFolder()) / name).string());
        ASSERT_TRUE(harness.WriteSnapshotPng(*window, paths.back()));
        // Only deactivated here; the destructor does the rest for each page on the list.
        page->deactivatePage();
    }
    // The second entry was built as a colour tile page above, so the static cast holds. It is the
    // page with the button that opens the density sheet.
    auto tiles = std::static_pointer_cast<PSAColorTileOptionsPage>(pages[1].first);
    // Keeps the last page's window alive while Show() puts a new one in its place.
    auto host = window;
    Show(tiles);
    harness.Click(ButtonIn(*window, "onStitchTypeOptionsPressed:"));
    ASSERT_TRUE(window->AttachedSheet());
    paths.push_back((std::filesystem::path(harness.ConfigFolder()) / "psa-density-sheet.png").string());
    ASSERT_TRUE(harness.WriteSnapshotPng(*window->AttachedSheet(), paths.back()));
    window->EndSheet(window->AttachedSheet(), 0);
    // Called once, after all four paths are known: three pages and the density sheet.
    PictureAssistantTest::KeepAndCheckSnapshots(paths);
}

} // namespace
