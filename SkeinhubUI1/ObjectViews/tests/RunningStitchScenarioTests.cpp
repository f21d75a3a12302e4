// A user edits a running stitch line in inches: switches it to a cutwork line with four
// needles, watches the method's clip, types a tab distance, empties the stitch length,
// and the caller takes the values and lets the view go. Each view is also drawn once
// and written as a PNG beside its drawing recording.
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/MoviePlayer.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/ObjectViews/LineViews/LineStitchViews.h"
#include "SkeinhubUI1/ObjectViews/OtherViews/SimpleStitchViews.h"

#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>

namespace {

using namespace QorPlatform::AppKit;
using namespace ShapeListObjects;

// Counts the SetDirty(true) calls and passes each call on to the base, so a test can tell how
// often a write marks the line as changed. SetDirty(false) is forwarded but not counted.
class LineSpy : public SRunningStitch {
public:
    // Mutable because SetDirty is const and still has to raise the count.
    mutable int marked = 0;
    void SetDirty(bool dirty) const override
    {
        if (dirty)
            ++marked;
        SRunningStitch::SetDirty(dirty);
    }
};

// Records what the delegate is asked.
class ConvertingCaller : public CanObjViewsDelegate {
public:
    int toSingle = 0, toJump = 0;
    void ClickConvertToSingleStitch(const std::shared_ptr<QorPlatform::Foundation::Object>&) override { ++toSingle; }
    void ClickConvertToJumpStitch(const std::shared_ptr<QorPlatform::Foundation::Object>&) override { ++toJump; }
};

class RunningStitchScenario : public Headless::HeadlessTest {
protected:
    RunningStitchScenario()
    {
        // Calling setlocale with nullptr only asks for the current name. The name is copied into a
        // string before the next call, because that call may overwrite the buffer the pointer
        // refers to. The "C" locale gives a decimal point, which texts such as "0.098" and "0.5"
        // depend on.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
    }
    ~RunningStitchScenario() override { std::setlocale(LC_NUMERIC, m_locale.c_str()); }

    // The window takes the view's own frame size, so the layout is shown at the size it was made
    // for. The caller has to hold the returned window for as long as it sends clicks to it.
    std::shared_ptr<Window> Show(const std::shared_ptr<ViewController>& vc)
    {
        auto view = vc->GetView();
        const auto size = view->Frame().size;
        auto window = QorPlatform::Foundation::Make<Window>(QorPlatform::Foundation::MakeRect(100, 100, size.width, size.height));
        window->ContentView()->AddSubview(view);
        window->MakeKeyAndOrderFront();
        return window;
    }
    // Replaces a field's text and presses Return.
    void Enter(const std::shared_ptr<Window>& window, const std::shared_ptr<TextField>& field, const std::string& text)
    {
        // ASSERT_TRUE returns from this helper only. A test that calls Enter goes on after a
        // failure here, with the failure recorded.
        ASSERT_TRUE(window->MakeFirstResponder(field));
        // Command-A selects the old text, so that the typing or the Delete below replaces all of
        // it instead of adding to it.
        harness.PressKey(0, kCommandKeyMask, "a");
        // An empty text has no keys to type, so the selection is removed with Delete instead.
        if (text.empty())
            harness.PressKey(KeyCode::kDelete, 0, "\x7f");
        else
            harness.Type(text);
        // Return ends the entry and commits it; the loop then runs until idle, so work that was
        // put off is done before the caller reads the field.
        harness.PressKey(KeyCode::kReturn, 0, "\r");
        harness.RunUntilIdle();
    }
    std::string m_locale;
};

TEST_F(RunningStitchScenario, CutworkInInchesWithTheClipThenTakenAndLetGo)
{
    // The view and its box are made from the raw pointer, so this shared pointer has to keep the
    // line alive past the last write. Lengths are stored in tenths of a millimetre: 25 is 2.5 mm,
    // and 2.5 / 25.4 = 0.0984, shown as 0.098 inches.
    auto line = std::make_shared<LineSpy>();
    line->stitchLength = 25;
    CanObjViewsData* box = nullptr;
    auto view = std::dynamic_pointer_cast<RunningStitchVC>(MakeFromCanObject(line.get(), false, 260, nullptr, {}, &box));
    ASSERT_NE(view, nullptr);
    // A weak pointer can report at the end whether the view was destroyed without itself keeping
    // it alive.
    std::weak_ptr<RunningStitchVC> weakView = view;
    auto window = Show(view);
    EXPECT_EQ(view->runningStitchTF.lock()->StringValue(), "0.098 \""); // 2.5 mm in inches
    EXPECT_EQ(view->tabView.lock()->IndexOfSelectedTabViewItem(), 0);

    // Cutwork on: the cutwork page shows; four needles chosen from the pop-up.
    harness.Click(view->createCutworkCB.lock());
    // One click has to reach three places: the flag, the tab index derived from it, and the tab
    // view that is bound to the index.
    EXPECT_EQ(view->CreateCutworkNeedleLine(), 1);
    EXPECT_EQ(view->TabIndex(), 1);
    EXPECT_EQ(view->tabView.lock()->IndexOfSelectedTabViewItem(), 1);
    // The answer is queued before the click, because the click opens the menu and needs an answer
    // waiting. The check of PendingAnswers further down proves that it was used.
    harness.AnswerContextMenu("4 Cutwork Needles");
    harness.Click(view->cutworkMethodPU.lock());
    EXPECT_EQ(view->CutworkNeedleMethod(), 1);

    // The method's clip plays in the popover and advances with the clock.
    harness.Click(view->showVideoButton.lock());
    ASSERT_TRUE(view->videoPopover->IsShown());
    EXPECT_EQ(view->PlayingMovieName(), "4 Cutwork Needles");
    ASSERT_NE(view->Player()->CurrentItem(), nullptr);
    // Only the end of the path is looked for, since the resource folder differs from one machine
    // to another.
    EXPECT_NE(view->Player()->CurrentItem()->Path().find("4 Cutwork Needles.mp4"), std::string::npos);
    auto movie = view->movieView.lock();
    ASSERT_NE(movie->Player(), nullptr);
    // The index is read before the clock moves, so the comparison needs no fixed frame rate: any
    // later picture will do.
    const int64_t first = view->Player()->CurrentPictureIndex();
    harness.Advance(0.5);
    EXPECT_GT(view->Player()->CurrentPictureIndex(), first);
    ASSERT_NE(movie->Image(), nullptr);
    EXPECT_EQ(movie->Image()->Size().width, 240);
    // At its end it starts again after a pause.
    harness.Advance(2.0);
    harness.Advance(0.6);
    EXPECT_TRUE(view->Player()->IsPlaying());
    // Closing the popover must take the item off the player and the player off the movie view.
    // Otherwise the clip would go on unseen and the two would keep each other in use.
    view->videoPopover->Close();
    EXPECT_EQ(view->Player()->CurrentItem(), nullptr);
    EXPECT_EQ(movie->Player(), nullptr);

    // A tab distance typed in inches; the emptied stitch length keeps its value.
    Enter(window, view->distanceBetweenSecuringPointsTF.lock(), "0.5");
    // Half an inch is 12.7 mm, which rounds to 13 and is later stored as 130 tenths.
    EXPECT_FLOAT_EQ(view->DistanceBetweenSecuringPoints(), 13.0f); // whole millimetres
    Enter(window, view->runningStitchCutworkTF.lock(), "0.02");
    // 0.02 inches is 0.508 mm, and the view holds it to the tenth as 0.5. The value is kept here
    // so that the emptied field can be compared with it.
    const float cutworkLength = view->StitchLengthForCutwork();
    EXPECT_NEAR(cutworkLength, 0.5f, 1e-6);
    Enter(window, view->runningStitchCutworkTF.lock(), "");
    EXPECT_FLOAT_EQ(view->StitchLengthForCutwork(), cutworkLength);
    // The field is filled again from the kept value: 0.5 / 25.4 = 0.0197, shown as 0.02.
    EXPECT_EQ(view->runningStitchCutworkTF.lock()->StringValue(), "0.02 \"");
    EXPECT_EQ(harness.PendingAnswers(), 0u);

    // Clears whatever the edits may have counted, so that the 1 expected below belongs to the
    // write alone.
    line->marked = 0;
    // Getting the same pointer back shows that the line was changed in place and not replaced by
    // another object.
    EXPECT_EQ(ChangeCanObject(line.get(), box, 0), line.get());
    EXPECT_TRUE(line->isCutworkNeedle);
    EXPECT_EQ(line->cutworkType, 1);
    EXPECT_EQ(line->stitchLength, 5u);
    EXPECT_EQ(line->cutworkTabDistance, 130);
    EXPECT_TRUE(line->cutworkLeaveTabs);
    EXPECT_EQ(line->marked, 1);

    // Let go: no binding keeps the view alive.
    SetViewIsDoneWith(view);
    view->GetView()->RemoveFromSuperview();
    window->Close();
    window.reset();
    movie.reset();
    FreeCanObjViewsData(box);
    view.reset();
    harness.RunUntilIdle();
    EXPECT_TRUE(weakView.expired());
}

TEST_F(RunningStitchScenario, ConversionsGoToTheDelegate)
{
    // This is the single strong reference the test holds to the delegate, which is what lets the
    // reset below stand for a host that has gone away.
    auto caller = std::make_shared<ConvertingCaller>();
    SNormalStitch single;
    SJumpStitch jump;
    CanObjViewsData* singleBox = nullptr;
    CanObjViewsData* jumpBox = nullptr;
    auto singleView = std::dynamic_pointer_cast<SingleStitchVC>(MakeFromCanObject(&single, true, 260, caller, {}, &singleBox));
    auto jumpView = std::dynamic_pointer_cast<JumpStitchVC>(MakeFromCanObject(&jump, true, 260, caller, {}, &jumpBox));
    ASSERT_TRUE(singleView && jumpView);
    auto w1 = Show(singleView);
    harness.Click(harness.ViewWithIdentifier(*w1, "convertButton"));
    auto w2 = Show(jumpView);
    harness.Click(harness.ViewWithIdentifier(*w2, "convertButton"));
    // The counts cross over: the single stitch view asks for a jump stitch, and the jump stitch
    // view asks for a single stitch.
    EXPECT_EQ(caller->toJump, 1);
    EXPECT_EQ(caller->toSingle, 1);
    // A delegate that has gone is not called.
    caller.reset();
    // The counters went with the delegate, so there is nothing left to compare. The click just has
    // to return without touching the dead object.
    harness.Click(harness.ViewWithIdentifier(*w2, "convertButton"));
    for (auto* box : {singleBox, jumpBox})
        FreeCanObjViewsData(box);
    SetViewIsDoneWith(singleView);
}

TEST_F(RunningStitchScenario, EveryViewIsDrawnAndWrittenBesideItsRecording)
{
    SNormalStitch single;
    SJumpStitch jump;
    SAlignment alignment;
    SRunningStitch running;
    SDoubleStitch doubled;
    STripleStitch triple;
    SDoubleStitchZZR zigzag;
    const MyObject* objects[] = {&single, &jump, &alignment, &running, &doubled, &triple, &zigzag};
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "objectviews-snapshots";
    // A folder left from an earlier run is no error; its files are written over.
    std::filesystem::create_directories(folder);
    for (const MyObject* object : objects) {
        CanObjViewsData* box = nullptr;
        auto view = std::dynamic_pointer_cast<BaseCanVC>(MakeFromCanObject(object, true, 260, nullptr, {}, &box));
        ASSERT_NE(view, nullptr);
        auto window = Show(view);
        // The layout's name becomes the file name, so two views that share a layout name would
        // overwrite each other's files.
        const std::string name = view->LayoutName();
        const std::string recording = harness.RecordingText(*window);
        EXPECT_FALSE(recording.empty()) << name;
        // The temporary stream is closed at the end of this statement, so the recording is
        // complete on disk even if a later check ends the test.
        std::ofstream(folder / (name + ".txt")) << recording;
        ASSERT_TRUE(harness.WriteSnapshotPng(*window, (folder / (name + ".png")).string())) << name;
        // A size above 100 bytes rules out an empty or cut-off file but says nothing about what
        // the picture shows.
        EXPECT_GT(std::filesystem::file_size(folder / (name + ".png")), 100u) << name;
        SetViewIsDoneWith(view);
        FreeCanObjViewsData(box);
        window->Close();
    }
}

TEST_F(RunningStitchScenario, TheTwoClipsAreShortVideosThatAnIndependentProbeReads)
{
    for (const char* name : {"2 Cutwork Needles", "4 Cutwork Needles"}) {
        const std::string path = SkeinhubUI1Locator::PathForResource(name, "mp4");
        ASSERT_FALSE(path.empty()) << name;
        auto item = MoviePlayerItem::WithPath(path);
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->Duration(), 2.0, 0.1);
        // Without ffprobe the test still passes on the player's own duration, and the pixel size
        // goes unchecked.
        if (!QorTest::HaveTool("ffprobe"))
            continue;
        // The path is in single quotes because the clip names contain spaces. Errors are merged
        // into the output so that a failed probe explains itself in the message.
        const auto probe = QorTest::RunCommand("ffprobe -v error -select_streams v:0 -show_entries "
                                               "stream=codec_type,width,height -show_entries format=duration "
                                               "-of default=noprint_wrappers=1 '" + path + "' 2>&1");
        ASSERT_TRUE(probe.ok()) << probe.output;
        EXPECT_NE(probe.output.find("codec_type=video"), std::string::npos) << probe.output;
        EXPECT_NE(probe.output.find("width=240"), std::string::npos) << probe.output;
        EXPECT_NE(probe.output.find("height=180"), std::string::npos) << probe.output;
        // This accepts 2.0 up to just under 3, while the check above accepts 1.9 to 2.1. A clip of
        // 1.95 seconds would pass there and fail here, so a new clip must not fall short of two
        // seconds.
        EXPECT_NE(probe.output.find("duration=2."), std::string::npos) << probe.output;
    }
}

} // namespace
