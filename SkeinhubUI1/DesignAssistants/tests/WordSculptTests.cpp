/*
 * Runs the word sculpt assistant in a headless window system, from opening as a sheet to the
 * designs it returns, with the real engine behind a RecordingController. The fixture wraps the
 * recorder in the params and the params in the assistant, then attaches the assistant's view as a
 * sheet to a document window. Tests act through clicks, typed text, params setters or direct
 * actions, and read outlets, keyed values, the call log and the sheet's end codes. Holding the
 * worker's notifications makes the dimmed, outdated state observable. Teardown has a fixed order:
 * release the notifications, wait for the engine, then drop the assistant.
 */
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculpt.h"
#include "SkeinhubUI1/DesignAssistants/tests/WordSculptRecordingController.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/TextEditing.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Assistants/tests/PageTestDoubles.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptBwdOutline.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptGalleries.h"
#include "SkeinhubUI1/DesignAssistants/tests/WordSculptBwdFixtures.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptShapeItem.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "WordSculpt/tests/WordFonts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace {

using namespace QorPlatform;
using Foundation::Value;
using WordSculptTest::RecordingController;
using Controller = QorSoftware::WordSculpt::IWordSculptController;
using SizeI = QorSoftware::CommonTypes::SizeI;
namespace Qh4 = QorSoftware::Qh4;

// A design of one colour whose stitches run through the corners of the rectangle.
std::shared_ptr<Qh4::IEmbSubDesign> RectangleDesign(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // The first point comes with the colour and four more follow, the last one closing the
    // outline: five stitches and one colour, the counts the information test expects. Coordinates
    // are tenths of a millimetre, so a width of 1234 is shown as 123.4 mm.
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    design->AddColourStitch(Qh4::MakeSoldierBlue(), {left, top});
    for (const QorSoftware::CommonTypes::PointI p : {QorSoftware::CommonTypes::PointI{right, top}, {right, bottom},
                                                     {left, bottom}, {left, top}})
        design->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, true, true));
    return design;
}

class WordSculptTest : public AppKit::Headless::HeadlessTest {
protected:
    // The saved state belongs to the class and outlives each assistant, so it is cleared before
    // and after a test; otherwise the choices of one test would be restored in the next.
    WordSculptTest() { WordSculpt::forgetSavedState(); }
    ~WordSculptTest() override
    {
        // Runs while the members still exist, because Close needs the recorder, the windows and
        // the harness.
        Close();
        WordSculpt::forgetSavedState();
    }

    // The assistant as a sheet on a document window, as the embroidery editor runs it.
    void Open(std::optional<SizeI> hoopSize = std::nullopt, bool holdWorker = false, bool metric = true)
    {
        auto controller = std::make_unique<RecordingController>(log);
        // The plain pointer is taken before the move; afterwards the params own the controller.
        recorder = controller.get();
        // Holding starts before the params and the assistant exist, so worker notifications sent
        // during their setup are held too.
        if (holdWorker)
            recorder->Hold();
        params = WordSculptParams::MakeWithController(std::move(controller));
        assistant = WordSculpt::initWithParams(params);
        // Hoop and unit are set before GetView below asks for the view.
        assistant->setHoopSize(hoopSize);
        assistant->setIsMetric(metric);
        document = Foundation::Make<AppKit::Window>(Foundation::MakeRect(40, 40, 900, 700));
        document->MakeKeyAndOrderFront();
        sheet = Foundation::Make<AppKit::Window>(
            Foundation::MakeRect(0, 0, assistant->suggestedMinimumSize().width, assistant->suggestedMinimumSize().height));
        sheet->SetContentView(assistant->GetView());
        // Each end of the sheet adds its code here: 1 for Done, 0 for Quit or for Close.
        document->BeginSheet(sheet, [this](long code) { codes.push_back(code); });
        harness.RunUntilIdle();
    }
    // Engine work still running when the test program ends would meet the engine's
    // statics already gone, so each test lets the worker finish.
    void WaitUntilEngineIdle(Controller& controller)
    {
        // Each poll also advances the harness by 0.05 s, so that its timers can run while the
        // engine works. Both the border and the words designs must be current.
        EXPECT_TRUE(WaitFor([&] {
            harness.Advance(0.05);
            return controller.IsDesignForBorderIsUpToDate() && controller.IsDesignsForWordsIsUpToDate();
        }));
        // The two flags speak of the designs and not of the worker thread, which gets a little
        // real time to finish its last step.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // May be called more than once: a test calls it between two runs and the destructor calls it
    // again. The second time the recorder is null and no sheet is attached, so nothing is waited
    // for or ended.
    void Close()
    {
        if (recorder) {
            // Notifications still held are delivered first, while the assistant that receives them
            // exists.
            recorder->LetGo();
            WaitUntilEngineIdle(*recorder);
        }
        // A sheet already ended by Done or Quit is left alone, so no second code is added.
        if (document && sheet && document->AttachedSheet())
            document->EndSheet(sheet, 0);
        // Dropping the params destroys the controller, so the recorder pointer is cleared right
        // after it.
        assistant.reset();
        params.reset();
        recorder = nullptr;
        harness.RunUntilIdle();
    }
    bool WaitFor(const std::function<bool()>& done)
    {
        // Keeps the main loop running while it waits, for at most 30 seconds; false means that the
        // time ran out.
        return Foundation::RunMainLoopUntil(done, std::chrono::seconds(30));
    }
    // Until the whole design is current and shown.
    bool WaitForDesigns()
    {
        // The assistant empties this count when the whole design becomes outdated and fills it
        // when a current one is shown, so a count that is not nil marks both at once.
        return WaitFor([this] { return !assistant->totalDesignInfo().stitchCount.IsNil(); });
    }
    template <class T> std::shared_ptr<T> Outlet(const std::weak_ptr<T>& w)
    {
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        auto p = w.lock();
        EXPECT_TRUE(p);
        return p;
    }
    Value Key(const std::string& key) { return assistant->ValueForKey(key); }
    // Typed over the whole text, then the editing ends.
    void Enter(const std::shared_ptr<AppKit::TextField>& field, const std::string& text)
    {
        // A failed ASSERT leaves only this helper, not the calling test. The field has to become
        // first responder before it has an editor to type into.
        ASSERT_TRUE(sheet->MakeFirstResponder(field));
        auto editor = field->CurrentEditor();
        ASSERT_TRUE(editor);
        editor->SelectAll();
        editor->InsertText(text);
        // Moving the focus to the window ends the editing, which is what hands the typed text to
        // the formatter and the params.
        sheet->MakeFirstResponder(sheet);
    }
    // Chooses the gallery item of the index as a click does; the popover closes.
    void Choose(const std::shared_ptr<QorGalleryView>& gallery, int index)
    {
        QorGalleryItem chosen;
        QorGalleryIterateItems(
            gallery->Sections(),
            [&](uint32_t, uint32_t, const QorGalleryItem& item) {
                // The index is the one stored in the shape item, not the position in the gallery.
                // Items of another type are passed over, and returning false ends the search at
                // the first match.
                auto shape = item.As<WordSculptShapeItem>();
                if (!shape || shape->index() != index)
                    return true;
                chosen = item;
                return false;
            },
            EQorGalleryIterateFilter::AllContent);
        ASSERT_FALSE(chosen.IsNil());
        gallery->SetSelectedItemNow(chosen, true);
        // Gives the popover half a second of harness time to close.
        harness.Advance(0.5);
        harness.RunUntilIdle();
    }

    // Declared first and so destroyed last; the recorder inside the params refers to it.
    std::vector<std::string> log;
    std::vector<long> codes;
    // Points into the controller owned by params and is null outside Open and Close, also in tests
    // that build their assistant themselves.
    RecordingController* recorder = nullptr;
    std::shared_ptr<WordSculptParams> params;
    std::shared_ptr<WordSculpt> assistant;
    std::shared_ptr<AppKit::Window> document, sheet;
};

TEST_F(WordSculptTest, OpeningDimsBothPreviewsAndEmptiesTheInformationUntilTheDesignsAreReady)
{
    // With the worker held, the state before the first result stays in place for as long as the
    // checks below need it.
    Open(std::nullopt, true);
    // The placeholders are gone at once.
    for (const char* key : {"borderDesign_stitchCount", "borderDesign_colourCount", "totalDesign_stitchCount",
                            "totalDesign_colourCount"})
        EXPECT_TRUE(Key(key).IsNil()) << key;
    for (const char* key : {"borderDesign_width", "borderDesign_height", "totalDesign_width", "totalDesign_height"})
        EXPECT_EQ(Key(key).AsString(), "") << key;
    EXPECT_DOUBLE_EQ(Outlet(assistant->previewBorder)->AlphaValue(), WordSculpt::kOutdatedOpacity);
    EXPECT_DOUBLE_EQ(Outlet(assistant->previewWords)->AlphaValue(), WordSculpt::kOutdatedOpacity);
    assistant->continueAction(nullptr);
    // Despite its name, pageCount gives the index of the page shown, counted from 0, so 1 is the
    // words page.
    ASSERT_EQ(assistant->pageCount(), 1);
    // Done needs a current whole design. Both the assistant's value and the button itself are
    // checked, so a button that does not follow the value is noticed.
    EXPECT_FALSE(assistant->btn3IsEnabled());
    EXPECT_FALSE(Outlet(assistant->btn3)->IsEnabled());

    // The held notifications run here, on the test's thread; later ones arrive as the engine sends
    // them.
    recorder->LetGo();
    ASSERT_TRUE(WaitForDesigns());
    harness.RunUntilIdle();
    EXPECT_DOUBLE_EQ(Outlet(assistant->previewBorder)->AlphaValue(), 1.0);
    EXPECT_DOUBLE_EQ(Outlet(assistant->previewWords)->AlphaValue(), 1.0);
    EXPECT_FALSE(Key("borderDesign_stitchCount").IsNil());
    EXPECT_NE(Key("totalDesign_width").AsString(), "");
    EXPECT_FALSE(assistant->isProcessingWordsDesigns());
    EXPECT_TRUE(assistant->btn3IsEnabled());
    EXPECT_TRUE(Outlet(assistant->btn3)->IsEnabled());
    EXPECT_GT(assistant->zoomPercentageBorder().AsDouble(), 0);
    EXPECT_GT(assistant->zoomPercentageWords().AsDouble(), 0);
    // The result is the border design first, then the words designs.
    const auto designs = assistant->getResultDesigns();
    ASSERT_FALSE(designs.empty());
    // Compares pointers: the result must hold the very object the engine gives out, not an equal
    // copy.
    EXPECT_EQ(designs.front(), recorder->GetDesignForBorder());
}

TEST_F(WordSculptTest, RefreshDimsOnlyTheWholeDesignAndAsksForTheNextArrangement)
{
    Open();
    ASSERT_TRUE(WaitForDesigns());
    harness.RunUntilIdle();
    assistant->continueAction(nullptr);
    const Value borderStitches = Key("borderDesign_stitchCount");
    const std::string borderWidth = Key("borderDesign_width").AsString();
    // Drops the lines from opening, so that the log holds only what the refresh causes.
    log.clear();
    // Without holding, the new arrangement could be ready before the dimmed state is checked. The
    // outdated notification still passes and does the dimming.
    recorder->Hold();
    assistant->refreshPreview(nullptr);
    harness.RunUntilIdle();
    // No seed value but a request for the next one, and no other logged setter: a refresh changes
    // only the arrangement.
    EXPECT_EQ(log, std::vector<std::string>{"SetSeed none next"});
    EXPECT_DOUBLE_EQ(Outlet(assistant->previewWords)->AlphaValue(), WordSculpt::kOutdatedOpacity);
    EXPECT_TRUE(Key("totalDesign_stitchCount").IsNil());
    EXPECT_EQ(Key("totalDesign_width").AsString(), "");
    EXPECT_FALSE(assistant->btn3IsEnabled());
    // The border keeps its picture, opacity and information.
    EXPECT_DOUBLE_EQ(Outlet(assistant->previewBorder)->AlphaValue(), 1.0);
    EXPECT_EQ(Key("borderDesign_stitchCount"), borderStitches);
    EXPECT_EQ(Key("borderDesign_width").AsString(), borderWidth);
    recorder->LetGo();
    ASSERT_TRUE(WaitForDesigns());
    EXPECT_TRUE(assistant->btn3IsEnabled());
}

TEST_F(WordSculptTest, WithoutABorderStitchTheBorderPreviewStaysEmptyAndTheWholeDesignShows)
{
    // Letters for the words: the whole design is then not empty without a border.
    ::WordSculptTest::WordFonts fonts;
    Open();
    // The font is set on the controller directly, and OneFont then makes the engine use that one
    // for the words.
    recorder->SetOneFontUUID(QorSoftware::Utf16ToUtf8(::WordSculptTest::kSystemFont));
    recorder->SetFontUsage(QorSoftware::WordSculpt::EFontsUsage::OneFont);
    params->setFontSize(10);
    params->setText("ABC, CAB, BA, CC");
    // Waits for a design with a border first, so that the change below really takes one away.
    ASSERT_TRUE(WaitForDesigns());
    // Stitch type 0 means no border; the engine then answers a null border design, which is
    // checked below.
    params->setStitchType(0);
    // Both conditions are needed: the border must have been worked out again, and the assistant
    // must show a whole design.
    ASSERT_TRUE(WaitFor([this] {
        harness.Advance(0.05);
        return recorder->IsDesignForBorderIsUpToDate() && !assistant->totalDesignInfo().stitchCount.IsNil();
    }));
    harness.RunUntilIdle();
    EXPECT_FALSE(recorder->GetDesignForBorder());
    EXPECT_TRUE(Key("borderDesign_stitchCount").IsNil());
    EXPECT_EQ(Key("borderDesign_width").AsString(), "");
    EXPECT_FALSE(Key("totalDesign_stitchCount").IsNil());
    EXPECT_DOUBLE_EQ(Outlet(assistant->previewWords)->AlphaValue(), 1.0);
    // Without a border the result holds only the words designs.
    EXPECT_FALSE(recorder->GetDesignsForWords().empty());
    // Comparing the whole lists also shows that no null entry stands in for the missing border.
    EXPECT_EQ(assistant->getResultDesigns(), recorder->GetDesignsForWords());
}

TEST_F(WordSculptTest, EachNotificationRunsItsStep)
{
    // The test sends the notifications itself; holding the worker keeps the engine's own from
    // changing the state between two steps.
    Open(std::nullopt, true);
    recorder->borderDesign = RectangleDesign(0, 0, 1234, 500);
    auto border = Outlet(assistant->previewBorder);
    auto words = Outlet(assistant->previewWords);
    // One notification and the complete state expected after it. 0.6 is the dimmed opacity, and
    // totalCurrent tells whether the recorder has a whole design to give.
    struct Step {
        int notification;
        bool totalCurrent;
        double borderAlpha, wordsAlpha;
        bool processing, borderInfo, totalInfo;
    };
    // Notifications as the engine sends them for a border-affecting change, then a
    // words-only change, then an unknown one that changes nothing.
    const Step steps[] = {{0, false, 0.6, 1.0, false, false, false}, {3, false, 0.6, 0.6, false, false, false},
                          {1, false, 1.0, 0.6, false, true, false},  {2, false, 1.0, 0.6, true, true, false},
                          {4, false, 1.0, 0.6, false, true, false},  {5, true, 1.0, 1.0, false, true, true},
                          {3, false, 1.0, 0.6, false, true, false},  {2, false, 1.0, 0.6, true, true, false},
                          {4, true, 1.0, 1.0, false, true, true},    {99, false, 1.0, 1.0, false, true, true}};
    // Opening has dimmed both previews; starting from full opacity makes the first dimming
    // visible.
    border->SetAlphaValue(1.0);
    words->SetAlphaValue(1.0);
    const auto total = RectangleDesign(0, 0, 1500, 800);
    for (const Step& s : steps) {
        // The conditional yields a shared pointer, so the optional holds a null pointer and does
        // not become empty. The recorder then answers that no design is current, instead of asking
        // the engine.
        recorder->totalDesign = s.totalCurrent ? total : nullptr;
        assistant->notificationFromWordSculptController(Controller::ENotification(s.notification), {});
        SCOPED_TRACE(s.notification);
        EXPECT_DOUBLE_EQ(border->AlphaValue(), s.borderAlpha);
        EXPECT_DOUBLE_EQ(words->AlphaValue(), s.wordsAlpha);
        EXPECT_EQ(assistant->isProcessingWordsDesigns(), s.processing);
        EXPECT_EQ(!Key("borderDesign_stitchCount").IsNil(), s.borderInfo);
        EXPECT_EQ(!Key("totalDesign_stitchCount").IsNil(), s.totalInfo);
    }
    // The last step offers no design, yet the earlier one is kept: an unknown notification does
    // not even read the preview again.
    EXPECT_EQ(assistant->totalDesign(), total);
}

TEST_F(WordSculptTest, DesignInformationShowsTheCurrentUnitAndTheOtherInTheToolTip)
{
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric);
        log.clear();
        // Opens in metric in both rounds, so the second round also covers a change of the unit
        // while the assistant is open.
        Open(std::nullopt, true);
        assistant->setIsMetric(metric);
        // The left and top edges are not 0, so the values must come from the extent: 1334 - 100 =
        // 1234 tenths give 123.4 mm, and 600 - 100 = 500 give 50.0 mm.
        recorder->borderDesign = RectangleDesign(100, 100, 1334, 600);
        assistant->setBorderDesignInfoWithForceNul(false);
        // Type 1 formats millimetres with one decimal, type 3 inches with three.
        const auto mm = MmFormatterType(1), inches = MmFormatterType(3);
        EXPECT_EQ(Key("borderDesign_width").AsString(), QorMeasurementGetValueString(123.4f, metric ? mm : inches, false));
        EXPECT_EQ(Key("borderDesignTTip_width").AsString(),
                  QorMeasurementGetValueString(123.4f, metric ? inches : mm, false));
        EXPECT_EQ(Key("borderDesign_height").AsString(), QorMeasurementGetValueString(50.0f, metric ? mm : inches, false));
        EXPECT_EQ(Key("borderDesign_stitchCount").AsInteger(), 5);
        EXPECT_EQ(Key("borderDesign_colourCount").AsInteger(), 1);
        if (metric) {
            EXPECT_EQ(Key("borderDesign_width").AsString(), "123.4 mm");
        }
        // Forced empty: counts nil, sizes empty, tool tips kept.
        assistant->setBorderDesignInfoWithForceNul(true);
        EXPECT_TRUE(Key("borderDesign_stitchCount").IsNil());
        EXPECT_EQ(Key("borderDesign_width").AsString(), "");
        EXPECT_NE(Key("borderDesignTTip_width").AsString(), "");
        // Ends this round's sheet and engine work before Open replaces the members.
        Close();
    }
}

TEST_F(WordSculptTest, PagesSetTheButtonsTitleAndHelp)
{
    Open();
    struct Page {
        std::string btn1;
        bool btn1Hidden;
        std::string btn2, btn3, title, help;
    };
    // On the first page the first button is hidden, so its title is still the placeholder.
    const Page pages[] = {
        {"???", true, "Quit", "Continue", "Word Sculpt - Select Outline", "WordSculpt_SelectOutline"},
        {"Quit", false, "Go Back", "Done", "Word Sculpt - Select Words", "WordSculpt_SelectWords"},
    };
    auto tabs = Outlet(assistant->tabView);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        // The second round reaches its page by a real click on Continue.
        if (page == 1)
            harness.Click(Outlet(assistant->btn3));
        const Page& p = pages[page];
        EXPECT_EQ(assistant->pageCount(), page);
        EXPECT_EQ(tabs->IndexOfSelectedTabViewItem(), page);
        EXPECT_EQ(Outlet(assistant->btn1)->Title(), p.btn1);
        EXPECT_EQ(Outlet(assistant->btn1)->IsHidden(), p.btn1Hidden);
        EXPECT_EQ(Outlet(assistant->btn2)->Title(), p.btn2);
        EXPECT_FALSE(Outlet(assistant->btn2)->IsHidden());
        EXPECT_EQ(Outlet(assistant->btn3)->Title(), p.btn3);
        EXPECT_FALSE(Outlet(assistant->btn3)->IsHidden());
        EXPECT_EQ(assistant->titleForPage(), p.title);
        EXPECT_EQ(Outlet(assistant->btnHelp)->Identifier(), p.help);
        EXPECT_EQ(Outlet(assistant->btnHelp)->Action(), Foundation::Selector("qorUiFrameworkActnShowHelp:"));
    }
    // Past either end nothing changes.
    assistant->continueAction(nullptr);
    EXPECT_EQ(assistant->pageCount(), 1);
    harness.Click(Outlet(assistant->btn2));
    EXPECT_EQ(assistant->pageCount(), 0);
    assistant->goBackAction(nullptr);
    EXPECT_EQ(assistant->pageCount(), 0);
    // Turning pages, even against either end, must not end the sheet.
    EXPECT_TRUE(codes.empty());
}

TEST_F(WordSculptTest, WithoutAWindowThePagesStayAndDoneDoesNothing)
{
    auto controller = std::make_unique<RecordingController>(log);
    // Taken before the move. The fixture's recorder stays null in this test, so Close will not
    // wait for this engine and the test does it itself at the end.
    auto& engine = *controller;
    auto alone = WordSculpt::initWithParams(WordSculptParams::MakeWithController(std::move(controller)));
    alone->GetView();
    harness.RunUntilIdle();
    // There is no window here, so validation fails, and that keeps both Continue and Done from
    // doing anything.
    EXPECT_FALSE(alone->validateControls());
    alone->continueAction(nullptr);
    EXPECT_EQ(alone->pageCount(), 0);
    alone->doneAction(nullptr);
    // Done stores the choices only when it goes through; here nothing may be stored.
    EXPECT_FALSE(WordSculpt::savedState());
    engine.LetGo();
    WaitUntilEngineIdle(engine);
}

TEST_F(WordSculptTest, MeasurementFieldsShowTheUnitAndRefuseValuesOutsideTheirRanges)
{
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric);
        auto controller = std::make_unique<RecordingController>(log);
        params = WordSculptParams::MakeWithController(std::move(controller));
        assistant = WordSculpt::initWithParams(params);
        assistant->setIsMetric(metric);
        assistant->GetView();
        harness.RunUntilIdle();
        // With the proportions unlocked, the width can be set without the shape's ratio having a
        // say.
        params->setIsProportional(false);
        params->setWidth(123.4f);
        // 12.7 mm is exactly half an inch, so the inch field shows a round 0.5.
        params->setMargin(metric ? 13.0f : 12.7f);
        // Sizes with one decimal of a millimetre or three of an inch; the margin and the
        // font size in whole millimetres or two decimals of an inch.
        const struct {
            std::weak_ptr<AppKit::TextField> field;
            int32_t type;
            std::string shown;
        } fields[] = {{assistant->tfWidth, metric ? 1 : 3, metric ? "123.4 mm" : "4.858 \""},
                      {assistant->tfHeight, metric ? 1 : 3, ""},
                      {assistant->tfMargin, metric ? 0 : 2, metric ? "13 mm" : "0.5 \""},
                      {assistant->tfFontSize, metric ? 0 : 2, ""}};
        for (const auto& f : fields) {
            auto formatter = std::dynamic_pointer_cast<NSNumberFormatterWithInchConversion>(Outlet(f.field)->GetFormatter());
            ASSERT_TRUE(formatter);
            EXPECT_EQ(formatter->Type(), f.type);
            if (!f.shown.empty()) {
                EXPECT_EQ(Outlet(f.field)->StringValue(), f.shown);
            }
        }
        // The limits stay in millimetres: 20 to 1000 for the width, 0 to 20 for the margin.
        const struct {
            std::weak_ptr<AppKit::TextField> field;
            std::string text;
        } refused[] = {{assistant->tfWidth, metric ? "19" : "0.7"},
                       {assistant->tfWidth, metric ? "1001" : "40"},
                       {assistant->tfMargin, metric ? "21" : "0.9"},
                       {assistant->tfFontSize, metric ? "201" : "8"}};
        for (const auto& r : refused) {
            Value value;
            std::string error;
            EXPECT_FALSE(Outlet(r.field)->GetFormatter()->GetObjectValue(r.text, value, error)) << r.text;
        }
        assistant.reset();
        params.reset();
        harness.RunUntilIdle();
    }
}

TEST_F(WordSculptTest, QuitKeepsTheChoicesForTheNextAssistantButNotTheSize)
{
    // Hoop sizes are in tenths of a millimetre, so this is a hoop of 100 x 100 mm.
    Open(SizeI{1000, 1000});
    const auto shapes = recorder->GetShapes();
    // Index 2 is chosen below, which needs at least three shapes.
    ASSERT_GE(shapes.size(), 3u);
    params->setSelectedShapeIndex(2);
    params->setSelectedColorThemeIndex(1);
    params->setStitchType(3);
    params->setText("sun moon stars");
    params->setUppercaseOnly(false);
    params->setUseWordsOnlyOnce(true);
    params->setMargin(4);
    params->setFontSize(20);
    params->setFontsToUseIsSelectAFont(1);
    params->setOrientation(2);
    harness.RunUntilIdle();
    // Read after the shape was fitted to the hoop and before a width is typed; these are the sizes
    // expected after restoring.
    const float width = params->width(), height = params->height();
    params->setIsProportional(false);
    // 300 mm is far wider than the hoop, so a typed width that came back would be noticed.
    params->setWidth(300);
    const auto stitches = recorder->GetAllStitchProperties();
    assistant->quitAction(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(codes, std::vector<long>{0});
    ASSERT_TRUE(WordSculpt::savedState());
    Close();

    Open(SizeI{1000, 1000});
    // The choices are restored after a delay and not while opening, so the harness clock must pass
    // it before anything is compared.
    harness.Advance(WordSculpt::kRestoreDelay);
    harness.RunUntilIdle();
    EXPECT_EQ(params->selectedShapeIndex(), 2);
    EXPECT_EQ(params->selectedColorThemeIndex(), 1);
    EXPECT_EQ(params->stitchType(), 3);
    EXPECT_EQ(params->text(), "sun moon stars");
    EXPECT_FALSE(params->uppercaseOnly());
    EXPECT_TRUE(params->useWordsOnlyOnce());
    EXPECT_FLOAT_EQ(params->margin(), 4);
    EXPECT_FLOAT_EQ(params->fontSize(), 20);
    EXPECT_EQ(params->fontsToUseIsSelectAFont(), 1);
    EXPECT_EQ(params->orientation(), 2);
    EXPECT_FALSE(params->isProportional());
    EXPECT_EQ(recorder->GetAllStitchProperties().size(), stitches.size());
    // The size follows the restored shape fitted to the hoop, not the typed width.
    EXPECT_FLOAT_EQ(params->width(), width);
    EXPECT_FLOAT_EQ(params->height(), height);
    // The list was not cleared after the first run, so it may still hold that run's 0. The
    // restoring must not have ended the new sheet and added another.
    EXPECT_TRUE(codes.empty() || codes == std::vector<long>{0});
}

TEST_F(WordSculptTest, DoneWaitsForValidFieldsAndEndsTheSheetWithOne)
{
    Open();
    ASSERT_TRUE(WaitForDesigns());
    assistant->continueAction(nullptr);
    // On the words page the third button is Done; the wait above makes sure that it is enabled.
    harness.Click(Outlet(assistant->btn3));
    harness.RunUntilIdle();
    EXPECT_EQ(codes, std::vector<long>{1});
    EXPECT_TRUE(WordSculpt::savedState());
    // The caller collects the designs after the sheet has ended, so they must still be there.
    EXPECT_FALSE(assistant->getResultDesigns().empty());
}

TEST_F(WordSculptTest, FitToHoopStoresTheHoopSizeTruncated)
{
    Open();
    assistant->fitToHoopAction(nullptr);
    auto picker = assistant->hoopPicker();
    ASSERT_TRUE(picker);
    harness.RunUntilIdle();
    picker->setEnterSize(true);
    // 150.06 mm are 1500.6 tenths and 100.09 mm are 1000.9, so truncating gives 1500 and 1000
    // where rounding would give 1501 and 1001.
    picker->setHoopWidth(150.06);
    picker->setHoopHeight(100.09);
    // Read before OK, since the assistant lets go of the picker when it closes.
    const auto chosen = picker->currentHoop();
    ASSERT_TRUE(chosen);
    picker->clickOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_FALSE(assistant->hoopPicker());
    const auto size = chosen->hoopSize();
    ASSERT_TRUE(assistant->hoopSize());
    EXPECT_EQ(assistant->hoopSize()->width, int32_t(std::trunc(size.width)));
    EXPECT_EQ(assistant->hoopSize()->height, int32_t(std::trunc(size.height)));
    EXPECT_EQ(params->hoopSize(), assistant->hoopSize());
    EXPECT_EQ(*assistant->hoopSize(), (SizeI{1500, 1000}));
    ASSERT_TRUE(assistant->hoop());

    // Cancelling changes nothing.
    assistant->fitToHoopAction(nullptr);
    // A new picker must open after the first one has gone; cancelling it leaves the size chosen
    // before.
    ASSERT_TRUE(assistant->hoopPicker());
    harness.RunUntilIdle();
    assistant->hoopPicker()->clickCancel(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(*assistant->hoopSize(), (SizeI{1500, 1000}));
}

TEST_F(WordSculptTest, ReleasingTheAssistantWhileTheWorkerSendsIsSafe)
{
    // The worker keeps notifying while each assistant goes; a notification that arrives
    // later finds no assistant and does nothing.
    for (int round = 0; round < 8; ++round) {
        auto one = WordSculpt::initWithParams(WordSculptParams::MakeWithController(std::make_unique<RecordingController>(log)));
        one->GetView();
        auto p = one->wordSculptParams();
        // Each text outdates the designs again, so the worker has something to do when the
        // assistant goes.
        for (int k = 0; k < 5; ++k)
            p->setText("word " + std::to_string(round * 10 + k));
        // Odd rounds wait 2, 6, 10 and 14 ms and even rounds not at all, so the release meets the
        // worker at different points of its work.
        if (round % 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * round));
        // This extra reference goes first; otherwise the params and their engine would outlive the
        // assistant.
        p.reset();
        one.reset();
    }
    // Runs whatever the workers queued on the main loop, now that the assistants are gone.
    harness.RunUntilIdle();
    // The last assistant's engine finishes after the ones released before it.
    Open();
    // A real pause and not harness time, because the workers run on their own threads.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Close();
}

// Stands for the part of the program that opens the help: it answers the action by noting the
// sender's identifier, which names the help page. A sender that is not a view is ignored.
class HelpListener : public AppKit::Responder {
    QOR_OBJECT(HelpListener, AppKit::Responder)
public:
    static void Describe(Foundation::ClassBuilder<HelpListener>& c)
    {
        c.Action("qorUiFrameworkActnShowHelp:", [](HelpListener& h, const std::shared_ptr<Foundation::Object>& sender) {
            if (auto view = std::dynamic_pointer_cast<AppKit::View>(sender))
                h.asked.push_back(view->Identifier());
        });
    }
    std::vector<std::string> asked;
};

TEST_F(WordSculptTest, HelpGoesUpTheResponderChainWithThePagesIdentifier)
{
    Open();
    auto listener = Foundation::Make<HelpListener>();
    // Links the chain: the document window goes on to its controller and that to the listener. The
    // sheet does not handle the action, so it has to reach the document's side to be recorded.
    auto documentController = Foundation::Make<AppKit::WindowController>();
    documentController->SetWindow(document);
    documentController->SetNextResponder(listener);
    harness.Click(Outlet(assistant->btnHelp));
    assistant->continueAction(nullptr);
    harness.Click(Outlet(assistant->btnHelp));
    EXPECT_EQ(listener->asked, (std::vector<std::string>{"WordSculpt_SelectOutline", "WordSculpt_SelectWords"}));
}

TEST_F(WordSculptTest, ASheetRunChoosesOutlineAndWordsAndTheNextRunsStartFromIt)
{
    QorTest::TempFolder snapshots("qor-word-sculpt");
    // Opened in inches, so the width typed below is read as inches.
    Open(std::nullopt, false, false);
    auto galleries = assistant->galleries();
    ASSERT_TRUE(galleries);
    // The shape and the colour theme from the popovers.
    harness.Click(Outlet(assistant->shapePopupButton));
    harness.RunUntilIdle();
    ASSERT_TRUE(assistant->popoverShapes->IsShown());
    // Choose looks for the index kept in the item, and the params must then report the same
    // number.
    Choose(galleries->galleryViewShapes(), 4);
    EXPECT_FALSE(assistant->popoverShapes->IsShown());
    harness.Click(Outlet(assistant->colorThemePopupButton));
    harness.RunUntilIdle();
    Choose(galleries->galleryViewColorThemes(), 2);
    EXPECT_EQ(params->selectedShapeIndex(), 4);
    EXPECT_EQ(params->selectedColorThemeIndex(), 2);
    EXPECT_EQ(Outlet(assistant->shapePopupButton)->Image(), params->imageForShape());

    // Five inches wide, then fitted into a hoop of 150 x 100 mm.
    Enter(Outlet(assistant->tfWidth), "5");
    // 5 x 25.4 = 127 mm; the params keep millimetres whatever unit the field shows.
    EXPECT_FLOAT_EQ(params->width(), 127.0f);
    assistant->fitToHoopAction(nullptr);
    ASSERT_TRUE(assistant->hoopPicker());
    harness.RunUntilIdle();
    assistant->hoopPicker()->setEnterSize(true);
    assistant->hoopPicker()->setHoopWidth(150);
    assistant->hoopPicker()->setHoopHeight(100);
    assistant->hoopPicker()->clickOK(nullptr);
    harness.RunUntilIdle();
    ASSERT_TRUE(assistant->hoopSize());
    EXPECT_EQ(params->hoopSize(), assistant->hoopSize());
    const SizeI hoop = *assistant->hoopSize();
    // The hoop is in tenths of a millimetre and the width in millimetres, hence the division by
    // 10. Half a tenth is allowed for rounding.
    EXPECT_LE(params->width(), hoop.width / 10.0f + 0.05f);
    EXPECT_LE(params->height(), hoop.height / 10.0f + 0.05f);

    // A satin border.
    harness.Click(harness.ViewWithIdentifier(*sheet, "stitchType3"));
    harness.Click(harness.ViewWithIdentifier(*sheet, "stitchType1"));
    EXPECT_EQ(params->stitchType(), 1);
    EXPECT_EQ(int(recorder->GetStitchType()), 1);
    EXPECT_TRUE(harness.WriteSnapshotPng(*sheet, snapshots.file("outline.png").string()));

    harness.Click(Outlet(assistant->btn3));
    ASSERT_EQ(assistant->pageCount(), 1);
    // The field has no outlet used here and is found by its identifier.
    Enter(std::dynamic_pointer_cast<AppKit::TextField>(harness.ViewWithIdentifier(*sheet, "wordsField")),
          "alpha beta gamma delta epsilon");
    EXPECT_EQ(params->text(), "alpha beta gamma delta epsilon");
    // The engine works in the background; the previews follow its notifications.
    ASSERT_TRUE(WaitFor([this] {
        harness.Advance(0.05);
        return assistant->btn3IsEnabled();
    }));
    harness.RunUntilIdle();
    EXPECT_TRUE(Outlet(assistant->btn3)->IsEnabled());
    EXPECT_TRUE(harness.WriteSnapshotPng(*sheet, snapshots.file("words.png").string()));
    for (const char* name : {"outline.png", "words.png"})
        EXPECT_GT(std::filesystem::file_size(snapshots.file(name)), 0u) << name;

    harness.Click(Outlet(assistant->btn3));
    harness.RunUntilIdle();
    EXPECT_EQ(codes, std::vector<long>{1});
    // The caller receives the border design first, then the words designs.
    const auto designs = assistant->getResultDesigns();
    const auto words = recorder->GetDesignsForWords();
    // One entry more than the words designs: the border in front, and the words behind it in the
    // engine's order.
    ASSERT_EQ(designs.size(), words.size() + 1);
    EXPECT_EQ(designs.front(), recorder->GetDesignForBorder());
    for (std::size_t k = 0; k < words.size(); ++k)
        EXPECT_EQ(designs[k + 1], words[k]);
    Close();

    // A second run starts from the first and ends with Quit.
    codes.clear();
    Open();
    harness.Advance(WordSculpt::kRestoreDelay);
    harness.RunUntilIdle();
    EXPECT_EQ(params->selectedShapeIndex(), 4);
    EXPECT_EQ(params->text(), "alpha beta gamma delta epsilon");
    // Only the text changes in this run, so the third run can tell what was saved last from what
    // was carried through two saves.
    params->setText("one two");
    // The new run begins on the outline page, where the second button is Quit.
    harness.Click(Outlet(assistant->btn2));
    harness.RunUntilIdle();
    EXPECT_EQ(codes, std::vector<long>{0});
    Close();

    // The third starts from the second.
    Open();
    harness.Advance(WordSculpt::kRestoreDelay);
    harness.RunUntilIdle();
    EXPECT_EQ(params->selectedShapeIndex(), 4);
    EXPECT_EQ(params->selectedColorThemeIndex(), 2);
    EXPECT_EQ(params->stitchType(), 1);
    EXPECT_EQ(params->text(), "one two");
}

// The outline buttons over drawings kept by the fake exchange; the drawing side is
// installed as the program installs it, and taken away again afterwards.
class WordSculptOutlineButtonsTest : public WordSculptTest {
protected:
    // Remembers what was installed before the test, so that the destructor can put it back.
    WordSculptOutlineButtonsTest() : m_installed(InstalledDrawingPictures()) {}
    ~WordSculptOutlineButtonsTest() override
    {
        // The controller goes before the exchange it reads through.
        Close();
        // The base destructor calls Close once more, which then finds nothing left to do.
        InstallDrawingPictures(m_installed);
    }
    std::shared_ptr<AppKit::Button> OutlineButton(const char* id)
    {
        auto button = std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*sheet, id));
        EXPECT_TRUE(button) << id;
        return button;
    }
    // The unrotated size serves as the mark of the current outline: the fixture's good drawing has
    // a size that the tests first make sure differs from the one before.
    SizeI OutlineSize() { return recorder->GetSizeOfCurrentShape(false); }
    // Until the border design is current again and shown undimmed.
    bool WaitForBorder()
    {
        // The engine's flag alone comes too early; full opacity shows that the assistant has
        // handled the notification as well.
        return WaitFor([this] {
            harness.Advance(0.05);
            return recorder->IsDesignForBorderIsUpToDate() && Outlet(assistant->previewBorder)->AlphaValue() == 1.0;
        });
    }

    ::WordSculptTest::BwdFixtures bwd;
    // Collects the alert texts; the prefix "sheet: " tells that an alert was shown on a window and
    // not on its own.
    std::vector<std::string> alerts;
    QorTest::TempFolder folder{"qor-word-sculpt-outline"};

private:
    std::shared_ptr<IDrawingPictures> m_installed;
};

TEST_F(WordSculptOutlineButtonsTest, OpenBwdFileTakesAClosedLineAndTellsABadDrawingOnTheAssistantsWindow)
{
    using ::WordSculptTest::kNoShapeMessage;
    using ::WordSculptTest::kUnreadableMessage;
    // Opening needs no drawing program.
    InstallDrawingPictures(nullptr);
    Open();
    ASSERT_TRUE(WaitForBorder());
    auto open = OutlineButton("openShapeButton");
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->IsEnabled());
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> contents; // none: the panel is cancelled
        std::vector<std::string> alerts;
        bool taken;
    };
    // The accepted drawing comes last, so each case starts with an outline whose size differs from
    // the good one.
    const std::vector<Case> cases = {
        {"cancel", std::nullopt, {}, false},
        {"only open lines", bwd.openLines, {std::string("sheet: ") + kNoShapeMessage}, false},
        {"not a drawing", std::vector<uint8_t>{'G', 'I', 'F'}, {std::string("sheet: ") + kUnreadableMessage}, false},
        {"a closed line", bwd.good, {}, true},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SizeI before = OutlineSize();
        ASSERT_NE(before, bwd.goodSize);
        // An empty path makes the answered panel a cancelled one.
        std::string path;
        if (c.contents) {
            path = folder.file("drawing" + std::to_string(file++) + ".bwd").string();
            ::WordSculptTest::WriteBwdFile(path, *c.contents);
        }
        alerts.clear();
        std::vector<std::string> offered;
        ::WordSculptTest::AnswerOpenPanelWith(harness, path, &offered);
        // An alert nobody expects is left unanswered, which fails the test.
        if (!c.alerts.empty())
            ::WordSculptTest::RecordAlert(harness, alerts);
        // The previews show what the engine makes of the outline as it comes.
        recorder->Hold();
        harness.Click(open);
        harness.RunUntilIdle();
        // The panel must offer drawings with the extension bwd and no others.
        EXPECT_EQ(offered, std::vector<std::string>{"bwd"});
        EXPECT_EQ(alerts, c.alerts);
        // An answer left over would mean that the panel or the expected alert never came up.
        EXPECT_EQ(harness.PendingAnswers(), 0u);
        EXPECT_EQ(OutlineSize(), c.taken ? bwd.goodSize : before);
        EXPECT_DOUBLE_EQ(Outlet(assistant->previewBorder)->AlphaValue(), c.taken ? WordSculpt::kOutdatedOpacity : 1.0);
        recorder->LetGo();
        // The next case expects full opacity when nothing is taken, so the border has to be
        // current again first.
        ASSERT_TRUE(WaitForBorder());
    }
}

TEST_F(WordSculptOutlineButtonsTest, NewAndEditShapeWorkOnlyWithTheDrawingProgram)
{
    using ::WordSculptTest::kNoShapeMessage;
    struct Case {
        const char* name;
        bool installed, canEdit;
    };
    const Case cases[] = {{"nothing installed", false, false},
                          {"the program cannot be started", true, false},
                          {"the program is there", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto drawings = std::make_shared<PageTests::FakeDrawings>();
        drawings->canEdit = c.canEdit;
        // A null installation and one that cannot edit must behave alike; both are tried.
        InstallDrawingPictures(c.installed ? drawings : nullptr);
        alerts.clear();
        // In tenths of a millimetre, a hoop of 200 x 150 mm; the empty drawing below must have the
        // same size.
        Open(SizeI{2000, 1500});
        auto newShape = OutlineButton("newShapeButton"), editShape = OutlineButton("editShapeButton");
        ASSERT_TRUE(newShape && editShape);
        EXPECT_EQ(assistant->canEditShapes(), c.canEdit);
        EXPECT_EQ(newShape->IsEnabled(), c.canEdit);
        EXPECT_EQ(editShape->IsEnabled(), c.canEdit);
        EXPECT_TRUE(OutlineButton("openShapeButton")->IsEnabled());
        const SizeI before = OutlineSize();
        ASSERT_NE(before, bwd.goodSize);

        // A new shape is an empty drawing of the hoop, edited under the outline page's help.
        harness.Click(newShape);
        harness.RunUntilIdle();
        EXPECT_EQ(assistant->bwdOutline()->isEditingBwd(), c.canEdit);
        // The buttons are disabled here, so the clicks must reach neither the canvas nor the
        // editor.
        if (!c.canEdit) {
            harness.Click(editShape);
            harness.RunUntilIdle();
            EXPECT_TRUE(drawings->emptyCanvases.empty());
            EXPECT_TRUE(drawings->editedBytes.empty());
            EXPECT_FALSE(assistant->bwdOutline()->isEditingBwd());
            Close();
            continue;
        }
        ASSERT_EQ(drawings->emptyCanvases.size(), 1u);
        EXPECT_EQ(drawings->emptyCanvases[0].width, 2000);
        EXPECT_EQ(drawings->emptyCanvases[0].height, 1500);
        // The editor receives exactly the bytes the exchange made for an empty drawing.
        EXPECT_EQ(drawings->editedBytes, drawings->EmptyBwd({}));
        EXPECT_EQ(drawings->editHelp, "WordSculpt_SelectOutline");
        ::WordSculptTest::SendBackFromListener(*drawings, {bwd.good});
        ::WordSculptTest::EndEdit(harness, *drawings);
        EXPECT_TRUE(alerts.empty());
        EXPECT_EQ(OutlineSize(), bwd.goodSize);
        EXPECT_FALSE(assistant->bwdOutline()->isEditingBwd());

        // Edit Shape hands over the drawing the outline came from; open lines sent back
        // leave it and are told once the sheet has ended.
        harness.Click(editShape);
        harness.RunUntilIdle();
        EXPECT_TRUE(assistant->bwdOutline()->isEditingBwd());
        // The bytes sent back by the first edit are kept as they came, and not rebuilt from the
        // outline.
        EXPECT_EQ(drawings->editedBytes, bwd.good);
        ::WordSculptTest::SendBackFromListener(*drawings, {bwd.openLines});
        harness.RunUntilIdle();
        // The drawing has come back, but the edit's sheet is still up, so the message has to wait.
        // The alert recorder is set only after this check.
        EXPECT_TRUE(alerts.empty());
        ::WordSculptTest::RecordAlert(harness, alerts);
        ::WordSculptTest::EndEdit(harness, *drawings);
        EXPECT_EQ(alerts, std::vector<std::string>{std::string("sheet: ") + kNoShapeMessage});
        // A drawing without a closed line is refused as a whole, and the outline from the first
        // edit stays.
        EXPECT_EQ(OutlineSize(), bwd.goodSize);
        Close();
    }
}

TEST(WordSculptPreviewImage, TheRenderingIsCentredWithFiftyPointsFreeOnEachSide)
{
    // One point per tenth of a millimetre: 1000 + 2 x 50 = 1100 wide and 500 + 2 x 50 = 600 high.
    const auto picture = DesignPreviewImage({RectangleDesign(0, 0, 1000, 500)});
    ASSERT_TRUE(picture);
    EXPECT_DOUBLE_EQ(picture->Size().width, 1100);
    EXPECT_DOUBLE_EQ(picture->Size().height, 600);
    auto rep = Graphics::BitmapImageRep::Create(1100, 600, 8, 4, true, false, Graphics::ColorSpaceName::DeviceRGB, 0, 0, 0);
    {
        auto context = Graphics::GraphicsContext::WithBitmapImageRep(rep);
        ASSERT_TRUE(context);
        // The current context is shared by the whole program, so the one before is put back after
        // drawing.
        const auto previous = Graphics::GraphicsContext::CurrentContext();
        Graphics::GraphicsContext::SetCurrentContext(context);
        context->DrawImage(*picture, {0, 0, 1100, 600}, Graphics::CompositingOperation::SourceOver, 1.0);
        Graphics::GraphicsContext::SetCurrentContext(previous);
    }
    // Four bytes a pixel with alpha as the last one. Rows are stepped by BytesPerRow, because a
    // row may be longer than its pixels.
    auto alphaAt = [&](int x, int y) { return rep->BitmapData()[y * rep->BytesPerRow() + x * 4 + 3]; };
    // Nothing is drawn in the margin; the outline's thread shows along its edges.
    for (const auto& [x, y] : {std::pair{10, 10}, {1090, 590}, {25, 300}, {1075, 300}, {550, 25}, {550, 575}})
        EXPECT_EQ(alphaAt(x, y), 0) << x << "," << y;
    // Looks at 100 columns along the edge at y = 50. Three rows are accepted for the thread, and
    // more than half of the columns must show it, since the stitching need not cover each pixel.
    int drawn = 0;
    for (int x = 50; x < 1050; x += 10)
        drawn += alphaAt(x, 50) > 0 || alphaAt(x, 51) > 0 || alphaAt(x, 52) > 0;
    EXPECT_GT(drawn, 50);
}

TEST(WordSculptPreviewImage, NoDesignsGiveAnEmptyPicture)
{
    // An empty list and a design without stitches must give the same result.
    for (const auto& designs : {WordSculpt::Designs{}, WordSculpt::Designs{std::make_shared<Qh4::CEmbSubDesign>()}}) {
        const auto picture = DesignPreviewImage(designs);
        ASSERT_TRUE(picture);
        // Nothing but the two margins of 50 points is left.
        EXPECT_DOUBLE_EQ(picture->Size().width, 100);
        EXPECT_DOUBLE_EQ(picture->Size().height, 100);
    }
}

} // namespace
