// The endless assistant's window: the pop-ups' tags and the gap limits they set, the
// stored gap lowered into them when the window opens, the zoom kept in step with the
// view, and a scenario over two designs from choosing the settings to Done replacing the
// caller's designs, with Done refused while the gap field holds a bad entry.
#include "SkeinhubUI1/DesignAssistants/tests/EndlessTestSupport.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/DesignAssistants/Endless/EndlessAssistant.h"
#include "StitchAlgorithms/Endless/Endless.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace EndlessTest;
using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Value;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::StitchAlgorithmsQh4::Endless::CEndless;
namespace Qh4 = QorSoftware::Qh4;

// Two designs side by side, 60 x 80 mm together.
SubDesigns TwoDesigns() { return {Block(0, 0, 250, 800), Block(350, 0, 250, 800)}; }

// Holds the parent window and the last sheet's code for the tests. Tests that restart the
// application must make the parent again before they call Open.
class EndlessAssistantTest : public Fixture {
protected:
    EndlessAssistantTest()
    {
        // The name is copied into a string because the pointer setlocale returns may be
        // overwritten by the next call, and the destructor needs the old name to restore it.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // The tests type and expect numbers with a decimal point, such as -12.5, which a locale
        // with a decimal comma would write otherwise.
        std::setlocale(LC_NUMERIC, "C");
        parent = QorPlatform::Foundation::Make<Window>(QorPlatform::Foundation::MakeRect(40, 40, 1000, 700));
        parent->MakeKeyAndOrderFront();
    }
    ~EndlessAssistantTest() override { std::setlocale(LC_NUMERIC, m_locale.c_str()); }

    // Begun as a sheet on the parent, as the embroidery editor shows it.
    std::shared_ptr<EndlessAssistant> Open(const SubDesigns& designs, const std::shared_ptr<QORHoopIdentifier>& hoop)
    {
        auto wc = std::make_shared<EndlessAssistant>(designs, GreyThread(), hoop);
        // Reset for each opening, so that a code left by an earlier sheet cannot pass for this
        // one's answer; -1 means the sheet has not ended.
        code = -1;
        parent->BeginSheet(wc->GetWindow(), [this](long c) { code = c; });
        return wc;
    }
    std::shared_ptr<PopUpButton> PopUp(EndlessAssistant& wc, const std::string& id)
    {
        // Null when the view is not found or is no pop-up; callers use the result unchecked, so a
        // changed identifier stops the test here.
        return std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*wc.GetWindow(), id));
    }
    // The user picks the item from the pop-up's menu.
    void Choose(EndlessAssistant& wc, const std::string& id, const std::string& title)
    {
        // The answer is set before the click, so that it is ready when the menu opens.
        harness.AnswerContextMenu(title);
        harness.Click(PopUp(wc, id));
    }
    // Replaces the whole text but leaves the field in editing, so the model need not have the
    // value yet; the caller ends the edit by moving the first responder or clicking Done. The
    // function returns void because the ASSERT macros need it, and a failed one leaves only this
    // helper, not the test.
    void Enter(Window& window, const std::shared_ptr<TextField>& box, const std::string& text)
    {
        ASSERT_TRUE(window.MakeFirstResponder(box));
        auto editor = box->CurrentEditor();
        ASSERT_TRUE(editor);
        editor->SelectAll();
        editor->InsertText(text);
    }
    // Inside the fixture and its tests this name hides the Button class of AppKit, so the class
    // has to be written with its full namespace there.
    std::shared_ptr<Control> Button(EndlessAssistant& wc, const std::string& title)
    {
        return harness.ControlWithTitle(*wc.GetWindow(), title);
    }

    std::string m_locale;
    std::shared_ptr<Window> parent;
    long code = -1;
};

TEST_F(EndlessAssistantTest, DirectionTagsMeasureTheGapAlongHeightsOrWidths)
{
    // 200 mm wide and 300 mm high; the designs 60 x 80 mm.
    auto wc = Open(TwoDesigns(), Hoop(200, 300));
    // The hoop is higher than wide, so the strip starts downwards: model direction 0, which is tag
    // 1.
    EXPECT_EQ(wc->directionTag(), 1);
    struct Case {
        const char* title;
        int64_t tag;
        int direction;
        double minGap, maxGap;
    };
    // Each tag is the model's direction plus one. The rows change axis at every step, so both
    // limits must be set anew each time: along the widths -60 / 2 = -30 and 200 - 60 = 140, along
    // the heights -80 / 2 = -40 and 300 - 80 = 220.
    const Case cases[] = {{"Right", 3, 2, -30, 140}, {"Down", 1, 0, -40, 220}, {"Left", 4, 3, -30, 140}, {"Up", 2, 1, -40, 220}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Choose(*wc, "directionPopUp", c.title);
        EXPECT_EQ(wc->directionTag(), c.tag);
        EXPECT_EQ(wc->model()->direction(), c.direction);
        EXPECT_DOUBLE_EQ(wc->minGap(), c.minGap);
        EXPECT_DOUBLE_EQ(wc->maxGap(), c.maxGap);
    }
    // Along the heights a gap of 200 mm fits; turning to the widths lowers it to 140 mm,
    // and a strong overlap is raised to minus half the width.
    wc->model()->setGap(200);
    Choose(*wc, "directionPopUp", "Right");
    EXPECT_DOUBLE_EQ(wc->model()->gap(), 140);
    Choose(*wc, "directionPopUp", "Down");
    wc->model()->setGap(-39);
    // -39 lies just inside the height's limit of -40 but outside the width's -30, so only the turn
    // can raise it.
    Choose(*wc, "directionPopUp", "Left");
    EXPECT_DOUBLE_EQ(wc->model()->gap(), -30);
    EXPECT_EQ(wc->ctrlGapTF.lock()->DisplayedText(), "-30 mm");
    EXPECT_EQ(PopUp(*wc, "directionPopUp")->SelectedTag(), 4);
}

TEST_F(EndlessAssistantTest, AStoredGapBeyondTheRoomIsLoweredWhenTheWindowOpens)
{
    // Stored before the window is opened, because the model takes its settings when it is made.
    Defaults().SetObject(EAModel::kGapKey, Value(150.0));
    // An 80 mm high design in a 200 mm hoop: -40 to 120 mm.
    auto wc = Open(TwoDesigns(), Hoop(200, 200));
    EXPECT_DOUBLE_EQ(wc->minGap(), -40);
    EXPECT_DOUBLE_EQ(wc->maxGap(), 120);
    EXPECT_DOUBLE_EQ(wc->model()->gap(), 120);
    EXPECT_EQ(wc->ctrlGapTF.lock()->DisplayedText(), "120 mm");
    EXPECT_EQ(wc->ctrlHelpBtn.lock()->Identifier(), "EndlessAssistant");
}

TEST_F(EndlessAssistantTest, AnOverlapShowsItsMinusAndReadsBackAsOne)
{
    auto wc = Open(TwoDesigns(), Hoop(200, 200));
    auto& window = *wc->GetWindow();
    auto field = wc->ctrlGapTF.lock();
    Enter(window, field, "-12.5");
    // Handing the first responder to the controller ends the edit, which is when the typed text is
    // read into the model.
    ASSERT_TRUE(window.MakeFirstResponder(std::static_pointer_cast<Responder>(wc)));
    EXPECT_DOUBLE_EQ(wc->model()->gap(), -12.5);
    EXPECT_EQ(field->DisplayedText(), "-12.5 mm");
    // Editing the shown text again keeps the overlap.
    ASSERT_TRUE(window.MakeFirstResponder(field));
    auto editor = field->CurrentEditor();
    ASSERT_TRUE(editor);
    // Putting the editor's own text in again counts as typing, so what is read back is the field's
    // own wording of the overlap and not a text made up by the test.
    editor->InsertText(editor->Text());
    ASSERT_TRUE(window.MakeFirstResponder(std::static_pointer_cast<Responder>(wc)));
    EXPECT_DOUBLE_EQ(wc->model()->gap(), -12.5);
    // The stepper moves it by 0.1 mm.
    wc->ctrlGapST.lock()->Step(true);
    // Stepping up makes the overlap smaller. The comparison has a tolerance because 0.1 has no
    // exact binary form.
    EXPECT_NEAR(wc->model()->gap(), -12.4, 1e-4);
}

TEST_F(EndlessAssistantTest, MarkerTagsMapToTheModelAndOthersChangeNothing)
{
    auto wc = Open(TwoDesigns(), Hoop(100, 100));
    struct Case {
        const char* popup;
        const char* title;
        int endMarker, markerPosition;
    };
    // The rows run on one window and build on each other: each gives both settings after its
    // choice, so Tie still expects the position 2 set by the row before it. Reordering rows means
    // working out the expected values again.
    const Case cases[] = {{"endMarkerPopUp", "Points only", 1, 0},
                          {"endMarkerPopUp", "Line", 3, 0},
                          {"markerPositionPopUp", "Second side", 3, 2},
                          {"endMarkerPopUp", "Tie", 2, 2},
                          {"markerPositionPopUp", "First side", 2, 1},
                          {"endMarkerPopUp", "Corner", 0, 1},
                          {"markerPositionPopUp", "Both sides", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Choose(*wc, c.popup, c.title);
        EXPECT_EQ(wc->model()->endMarker(), c.endMarker);
        EXPECT_EQ(wc->model()->markerPosition(), c.markerPosition);
    }
    // The last row chose both sides, which gives one start point for each.
    EXPECT_EQ(wc->model()->startPoints().size(), 2u);
    // The end marker has tags 1 to 4 and the position 1 to 3, so 5 and 4 are the first tags past
    // their ends. Setting the tag and then calling the handler takes the place of a menu choice,
    // as no menu item has these tags.
    for (const int64_t tag : {0, 5, -1}) {
        wc->setEndMarkerTag(tag);
        wc->onEndMarkerChanged(nullptr);
        wc->setMarkerPositionTag(tag == 5 ? 4 : tag);
        wc->onMarkerPositionChanged(nullptr);
        EXPECT_EQ(wc->model()->endMarker(), 0);
        EXPECT_EQ(wc->model()->markerPosition(), 0);
    }
}

TEST_F(EndlessAssistantTest, TheOpeningTagsFollowTheStoredSettingsAndATurnedHoop)
{
    Defaults().SetObject(EAModel::kEndMarkerKey, Value(int64_t(3)));
    Defaults().SetObject(EAModel::kMarkerPositionKey, Value(int64_t(1)));
    // The last argument makes the hoop lie across, so the strip starts to the right: direction 2,
    // tag 3. The gap is then measured along the width, and its upper limit is 150 - 60 = 90 mm.
    auto wc = Open(TwoDesigns(), Hoop(150, 100, false));
    EXPECT_EQ(wc->directionTag(), 3);
    EXPECT_EQ(wc->endMarkerTag(), 4);
    EXPECT_EQ(wc->markerPositionTag(), 2);
    EXPECT_EQ(PopUp(*wc, "markerPositionPopUp")->TitleOfSelectedItem(), "First side");
    EXPECT_DOUBLE_EQ(wc->maxGap(), 90);
    // The plain window has nothing to repeat.
    EXPECT_TRUE(std::make_shared<EndlessAssistant>()->endlessDesigns().empty());
}

TEST_F(EndlessAssistantTest, TheZoomFollowsTheViewOnlyForRealChanges)
{
    auto wc = Open(TwoDesigns(), Hoop(100, 100));
    auto view = wc->ctrlPreview.lock();
    ASSERT_TRUE(view);
    int notices = 0;
    // Observed only after the window is open, so that changes made while opening are not counted.
    auto token = QorPlatform::Foundation::Observe(wc, "zoomPercentage", 0, [&](const auto&) { ++notices; });
    wc->setZoomPercentage(50);
    EXPECT_EQ(notices, 1);
    EXPECT_NEAR(view->CurrentPercentOfRealSize(), 50, 0.01);
    notices = 0;
    view->ZoomPercentOfRealSize(50.002f, true); // 0.004 % of itself
    // The view's scale has moved by too little to count, so the handler must leave the property
    // alone and send no notice.
    wc->setZoomPercentageFromViewScale(0);
    EXPECT_EQ(notices, 0);
    view->ZoomPercentOfRealSize(60, true);
    wc->setZoomPercentageFromViewScale(0);
    // Going from 50 to 60 is a real change; the test asks for at least one notice and leaves the
    // exact number open.
    EXPECT_GE(notices, 1);
    EXPECT_NEAR(wc->zoomPercentage(), 60, 0.01);
    wc->setZoomPercentage(-5); // refused
    EXPECT_NEAR(wc->zoomPercentage(), 60, 0.01);
}

TEST_F(EndlessAssistantTest, ScenarioDoneReplacesTheCallersDesignsWithTheStrip)
{
    // The caller: the editor's document designs, replaced on code 1.
    SubDesigns document = TwoDesigns();
    auto wc = std::make_shared<EndlessAssistant>(document, GreyThread(), Hoop(200, 200));
    code = -1;
    // Begun here and not through Open, because the callback must also replace the document. It
    // holds document and wc by reference, so both have to live until the sheet ends.
    parent->BeginSheet(wc->GetWindow(), [&](long c) {
        code = c;
        if (c == 1)
            document = wc->endlessDesigns();
    });
    auto& window = *wc->GetWindow();
    Choose(*wc, "directionPopUp", "Up");
    Choose(*wc, "endMarkerPopUp", "Tie");
    Choose(*wc, "markerPositionPopUp", "First side");
    // Read after the three choices, since those update the model at once; from here on only the
    // gap can raise the count.
    const uint64_t updates = wc->model()->updateCount();

    // An entry beyond the room the hoop leaves is refused, and Done with it keeps the sheet.
    Enter(window, wc->ctrlGapTF.lock(), "500");
    // Set before the click, because Done ends the edit and the refusal comes up during that click.
    // With an 80 mm design in a 200 mm hoop the limit is 120 mm, so 500 is out of range.
    harness.AnswerModal(1000); // the formatter's refusal
    harness.Click(Button(*wc, "Done"));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(document.size(), 2u);
    EXPECT_EQ(wc->model()->gap(), 0);

    Enter(window, wc->ctrlGapTF.lock(), "10");
    ASSERT_TRUE(window.MakeFirstResponder(std::static_pointer_cast<Responder>(wc)));
    EXPECT_DOUBLE_EQ(wc->model()->gap(), 10);
    EXPECT_EQ(wc->model()->updateCount(), updates); // waits for the delay
    // The model has the new gap already, but the strip is worked out only once the delay has
    // passed.
    harness.Advance(EAModel::kUpdateDelay);
    EXPECT_EQ(wc->model()->updateCount(), updates + 1);
    EXPECT_EQ(PopUp(*wc, "directionPopUp")->SelectedTag(), 2);
    auto stitches = std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(window, "model.stitchCount"));
    ASSERT_TRUE(stitches);
    // Compared after the delayed update, so the label must have followed the model's new count.
    EXPECT_EQ(stitches->StringValue(), std::to_string(wc->model()->stitchCount()));

    const std::string png = ::testing::TempDir() + "/EndlessAssistant.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(window, png));
    // The check of the picture is left out where the tool is not installed; its error output is
    // joined to the normal output so that a failure shows the reason.
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + png + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }

    harness.Click(Button(*wc, "Done"));
    EXPECT_EQ(code, 1);
    // The engine asked directly: up the hoop, a tie mark at the first side, 10 mm apart:
    // (2000 + 0) / (800 + 100) = 2 repeats of the two designs.
    const CEndless direct(TwoDesigns(), GreyThread(), {2000, 2000});
    std::vector<PointI> start, end;
    const auto expected = direct.GetDesign(CEndless::Up, CEndless::Tie, CEndless::FirstSide, 100, true, start, end);
    // Must stop the test when the sizes differ, since the loop below indexes both lists by the
    // document's size.
    ASSERT_EQ(document.size(), expected.size());
    // Two repeats of two designs make four, and the alignment marks at both ends make six.
    ASSERT_EQ(document.size(), 6u);
    EXPECT_EQ(document.front()->GetType(), Qh4::EmbSubDesignType::AlignmentFirst);
    EXPECT_EQ(document.back()->GetType(), Qh4::EmbSubDesignType::AlignmentLast);
    for (size_t i = 0; i < document.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(document[i]->GetStitchCount(), expected[i]->GetStitchCount());
        const RectI a = Qh4::GetBounds(*document[i], Qh4::EGetBounds::Stitches);
        const RectI b = Qh4::GetBounds(*expected[i], Qh4::EGetBounds::Stitches);
        EXPECT_EQ(std::tie(a.left, a.top, a.right, a.bottom), std::tie(b.left, b.top, b.right, b.bottom));
    }
    EXPECT_EQ(start.size(), 1u);
}

TEST_F(EndlessAssistantTest, TheFourSettingsComeBackAfterTheProgramQuits)
{
    {
        // The block releases this controller before the defaults are written, so that settings its
        // model saves on going away are included.
        auto wc = Open(TwoDesigns(), Hoop(200, 200));
        Choose(*wc, "directionPopUp", "Left");
        Choose(*wc, "endMarkerPopUp", "Line");
        Choose(*wc, "markerPositionPopUp", "Second side");
        // -7.5 mm lies within the limits of the widths and of the heights, so it is not altered
        // when the window reopens with the direction back at Down.
        Enter(*wc->GetWindow(), wc->ctrlGapTF.lock(), "-7.5");
        harness.Click(harness.ViewWithIdentifier(*wc->GetWindow(), "repeatEmbroideryCB"));
        EXPECT_FALSE(wc->model()->repeatEmbroidery());
        harness.Click(Button(*wc, "Done"));
        ASSERT_EQ(code, 1);
    }
    Defaults().Synchronize(); // as quitting does
    harness.RestartApplication();
    UseProgramDefaults();
    // The restart ends the first run, so the second needs a parent window of its own before Open
    // can attach a sheet.
    parent = QorPlatform::Foundation::Make<Window>(QorPlatform::Foundation::MakeRect(40, 40, 1000, 700));
    parent->MakeKeyAndOrderFront();
    auto wc = Open(TwoDesigns(), Hoop(200, 200));
    EXPECT_EQ(wc->directionTag(), 1); // the direction is not kept
    EXPECT_EQ(wc->endMarkerTag(), 4);
    EXPECT_EQ(wc->markerPositionTag(), 3);
    EXPECT_DOUBLE_EQ(wc->model()->gap(), -7.5);
    EXPECT_EQ(wc->ctrlGapTF.lock()->DisplayedText(), "-7.5 mm");
    auto repeat = std::dynamic_pointer_cast<QorPlatform::AppKit::Button>(
        harness.ViewWithIdentifier(*wc->GetWindow(), "repeatEmbroideryCB"));
    ASSERT_TRUE(repeat);
    // State 0 is an unticked box, matching the repeat setting turned off before Done.
    EXPECT_EQ(repeat->State(), 0);
}

TEST_F(EndlessAssistantTest, QuitLeavesTheCallersDesigns)
{
    auto wc = Open(TwoDesigns(), Hoop(100, 100));
    harness.Click(Button(*wc, "Quit"));
    // Quit ends the sheet with 0; a caller that takes the strip only on code 1, as in the scenario
    // above, keeps its designs.
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(parent->AttachedSheet());
}

} // namespace
