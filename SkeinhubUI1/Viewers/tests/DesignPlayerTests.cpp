/*
 * Drives the design player's controller on a headless window system whose clock the tests move by
 * hand. Tick advances that clock and then calls Settle, which carries out the queued frame
 * requests and lets the run loop show the pictures, so state and frames are checked only once both
 * are done. Most tests open a PlayerScene, which holds the parent window, the sheet, its
 * controller and the response; a few make the controller directly from a design. SamePixels
 * compares a shown frame with one made independently by a fresh generator.
 */
#include "SkeinhubUI1/Viewers/DesignPlayer.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "SkeinhubUI1/Viewers/DesignPlayerFrameGenerator.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "SkeinhubUI1/Viewers/tests/PlayerScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using QorPlatform::Graphics::BitmapImageRep;
using QorPlayerTest::PlayerScene;
using QorPlayerTest::ZigZag;

namespace {

class DesignPlayer : public AppKit::Headless::HeadlessTest {
protected:
    // The frame requests made so far carried out and their pictures shown.
    void Settle(DesignPlayerController& player)
    {
        // The queue goes first, so that what the finished requests leave for the run loop is dealt
        // with in the same call.
        player.DrainFrameQueue();
        harness.RunUntilIdle();
    }
    void Tick(DesignPlayerController& player, double seconds)
    {
        // Advancing fires the ticks that fall due; the frames they ask for may still be queued, so
        // Settle has to follow before a picture is checked.
        harness.Advance(seconds);
        Settle(player);
    }
    std::shared_ptr<AppKit::Control> Button(PlayerScene& s, const char* title)
    {
        return harness.ControlWithTitle(*s.window, title);
    }
};

bool SamePixels(const BitmapImageRep& a, const BitmapImageRep& b)
{
    // Must come before the comparison of rows: the loop takes its limits from a alone and would
    // read past the end of a smaller b.
    if (a.PixelsWide() != b.PixelsWide() || a.PixelsHigh() != b.PixelsHigh())
        return false;
    // Goes row by row because the two bitmaps may have different row lengths in memory; only the
    // width times four bytes of pixels are compared, never the padding behind them.
    for (int32_t y = 0; y < a.PixelsHigh(); ++y)
        if (std::memcmp(a.BitmapData() + size_t(y) * a.BytesPerRow(), b.BitmapData() + size_t(y) * b.BytesPerRow(),
                        size_t(a.PixelsWide()) * 4) != 0)
            return false;
    return true;
}

} // namespace

TEST_F(DesignPlayer, OpensAsASheetPausedAtTheEndWithTheTitleWithoutItsExtension)
{
    PlayerScene s;
    ASSERT_TRUE(s.player);
    auto& p = *s.player;
    Settle(p);
    EXPECT_EQ(p.designTitle(), "Flower");
    EXPECT_TRUE(p.isPaused());
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.speed(), 1.0f);
    EXPECT_EQ(p.sliderPosition(), 1.0f);
    EXPECT_EQ(p.stitchCount(), 60 + 2);
    EXPECT_EQ(p.colorCount(), 2);
    EXPECT_EQ(p.designWidth(), 400);
    EXPECT_EQ(p.designHeight(), 300);
    EXPECT_GT(p.lastTimePoint(), 7.0f);
    ASSERT_TRUE(p.lastFrame());
    EXPECT_EQ(p.playOrPauseTooltip(), "Play");
    EXPECT_EQ(s.window->Title(), "Flower");
    p.clickClose(nullptr);
    harness.RunUntilIdle();
    // Closing gives the response 1, while a scene whose sheet never opened keeps 0.
    EXPECT_EQ(s.response, 1);
    EXPECT_FALSE(s.parent->AttachedSheet());
}

TEST_F(DesignPlayer, ShowsTheSizeInTheUsersUnitAndTheOtherInTheToolTips)
{
    for (const bool inches : {false, true}) {
        std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> design = ZigZag(40);
        auto p = DesignPlayerController::initWithDesign(&design, {0, 0}, "", inches, nullptr);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->isInches(), inches);
        // One inch is 25.4 mm: 40.0 / 25.4 = 1.5748 and 30.0 / 25.4 = 1.1811, shown with three
        // decimals as 1.575 and 1.181.
        const std::string mmW = "40.0 mm", mmH = "30.0 mm", inW = "1.575 ''", inH = "1.181 ''";
        EXPECT_EQ(p->designWidthText(), inches ? inW : mmW);
        EXPECT_EQ(p->designHeightText(), inches ? inH : mmH);
        EXPECT_EQ(p->toolTipWidth(), inches ? mmW : inW);
        EXPECT_EQ(p->toolTipHeight(), inches ? mmH : inH);
    }
    // A pointer to an empty design handle and a null pointer are both refused with no controller,
    // so callers have to check the result.
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> none;
    EXPECT_FALSE(DesignPlayerController::initWithDesign(&none, {0, 0}, "", false, nullptr));
    EXPECT_FALSE(DesignPlayerController::initWithDesign(nullptr, {0, 0}, "", false, nullptr));
}

TEST_F(DesignPlayer, DesignsThatLeaveNothingToPlayShowAnAlertInsteadOfAnEmptySheet)
{
    for (const auto& designs : {std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>{},
                                std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>{nullptr},
                                std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>{
                                    std::make_shared<QorSoftware::Qh4::CEmbSubDesign>()}}) {
        std::string shown;
        // The answer has to be in place before the scene is built, because the alert already comes
        // up while PlayerScene is being constructed.
        harness.AnswerModal([&](AppKit::ModalRequest& r) {
            EXPECT_EQ(r.kind, AppKit::ModalRequest::Kind::Alert);
            shown = r.alert->MessageText();
            return long(AppKit::kAlertFirstButtonReturn);
        });
        PlayerScene s(designs);
        EXPECT_EQ(shown, kDesignPlayerNothingToPlay);
        EXPECT_EQ(s.response, 0);
        EXPECT_FALSE(s.parent->AttachedSheet());
    }
}

TEST_F(DesignPlayer, PauseAndPlayWithinOneTickLeaveOneTickChainAtSingleSpeed)
{
    PlayerScene s;
    auto& p = *s.player;
    Settle(p);
    const double length = p.lastTimePoint();
    p.clickPlay(nullptr); // at the end: starts again from the beginning
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.sliderPosition(), 0.0f);
    EXPECT_EQ(p.ScheduledTickCount(), 1);
    Tick(p, kDesignPlayerTickSeconds);
    // The slider runs from 0 to 1 over the whole length, so one tick at speed 1 moves it by the
    // tick's seconds divided by that length.
    EXPECT_NEAR(p.sliderPosition(), kDesignPlayerTickSeconds / length, 1e-6);
    harness.Advance(0.01);
    p.clickPlay(nullptr);
    EXPECT_TRUE(p.isPaused());
    EXPECT_EQ(p.playOrPauseTooltip(), "Play");
    harness.Advance(0.01);
    p.clickPlay(nullptr);
    EXPECT_EQ(p.playOrPauseTooltip(), "Pause");
    // The tick of the first chain is still pending beside the new one; it ends unanswered.
    EXPECT_EQ(p.ScheduledTickCount(), 2);
    // Since the last tick 0.01 + 0.01 s have passed, and the next step makes it 0.04 s. The old
    // chain's tick falls due then and ends without moving the slider, while the new chain is only
    // 0.02 s old and has not ticked yet. This works only as long as the tick period is more than
    // 0.02 s and at most 0.04 s.
    const float before = p.sliderPosition();
    Tick(p, 0.02);
    EXPECT_EQ(p.ScheduledTickCount(), 1);
    EXPECT_EQ(p.sliderPosition(), before);
    for (int i = 0; i < 10; ++i)
        Tick(p, kDesignPlayerTickSeconds);
    EXPECT_EQ(p.ScheduledTickCount(), 1);
    // Two live chains would have moved the slider by 20 periods here instead of 10.
    EXPECT_NEAR(p.sliderPosition() - before, 10 * kDesignPlayerTickSeconds / length, 1e-5);
    EXPECT_GT(p.FramesRendered(), 10u);
}

TEST_F(DesignPlayer, TicksStopAtEitherEndAndPlayAtTheEndStartsAgain)
{
    PlayerScene s;
    auto& p = *s.player;
    Settle(p);
    p.setSliderPosition(0.999f);
    p.clickPlayWithSpeed(1);
    EXPECT_EQ(p.sliderPosition(), 0.999f); // not past the end yet
    // The step is larger than the thousandth that is left, so the slider is held at 1 and the
    // player still counts as playing. Only the next tick, which finds it at the end already,
    // pauses and schedules no further one.
    Tick(p, kDesignPlayerTickSeconds);
    EXPECT_EQ(p.sliderPosition(), 1.0f);
    EXPECT_TRUE(p.isPlaying());
    Tick(p, kDesignPlayerTickSeconds);
    EXPECT_TRUE(p.isPaused());
    EXPECT_EQ(p.ScheduledTickCount(), 0);

    // Backwards while paused at the start: playback starts and pauses at the first tick.
    p.clickMoveToBeginning(nullptr);
    p.clickBackwards(nullptr);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.speed(), -1.0f);
    Tick(p, kDesignPlayerTickSeconds);
    EXPECT_TRUE(p.isPaused());
    EXPECT_EQ(p.sliderPosition(), 0.0f);
}

TEST_F(DesignPlayer, SpeedButtonsDoubleHalveAndTurnAsTabled)
{
    PlayerScene s;
    auto& p = *s.player;
    Settle(p);
    const uint64_t option = AppKit::kAlternateKeyMask;
    // Running backwards, << doubles the speed (-2 to -4) and with Option halves it (-2 to -1), but
    // not below 1x; from a pause or from 2 it starts at -1. The other button is no mirror image:
    // >> starts at 2 from a pause, and from -8 it goes to 4, or to 1 with Option.
    const struct {
        const char* button;
        float speed;   // playing at this speed (0: paused)
        uint64_t modifiers;
        float expected;
    } cases[] = {
        {"<<", 0, 0, -1},     {">>", 0, 0, 2},        {"<<", 2, 0, -1},     {"<<", -2, 0, -4},
        {"<<", -2, option, -1}, {"<<", -1, option, -1}, {"<<", -8, option, -4}, {">>", 2, 0, 4},
        {">>", 4, option, 2}, {">>", 1, option, 1},   {">>", -8, 0, 4},     {">>", -8, option, 1},
    };
    for (const auto& c : cases) {
        // The case before left the player running, and rows with speed 0 count on this call to
        // stop it. The middle position set next leaves room to play in both directions.
        p.clickMoveToBeginning(nullptr);
        p.setSliderPosition(0.5f);
        if (c.speed != 0) {
            p.clickPlayWithSpeed(c.speed);
            ASSERT_TRUE(p.isPlaying());
        }
        harness.Click(Button(s, c.button), 1, c.modifiers);
        EXPECT_EQ(p.speed(), c.expected) << c.button << " at " << c.speed << " modifiers " << c.modifiers;
        EXPECT_TRUE(p.isPlaying()) << c.button << " at " << c.speed;
        char text[16];
        // The cast loses nothing, since the expected speeds are whole numbers: -4 reads "-4x".
        std::snprintf(text, sizeof text, "%dx", int(c.expected));
        EXPECT_EQ(p.speedText(), text);
    }
    p.clickMoveToEnd(nullptr);
    EXPECT_TRUE(p.isPaused());
    EXPECT_EQ(p.sliderPosition(), 1.0f);
}

TEST_F(DesignPlayer, OvertakenFrameRequestsAreNeverDrawnAndTheNewestIs)
{
    PlayerScene s({ZigZag(200)});
    auto& p = *s.player;
    Settle(p);
    auto slider = p.slider();
    ASSERT_TRUE(slider);
    // Nothing is drained between the moves, so requests can pile up and be overtaken; the last one
    // asks for 40 / 40 * 0.6 = 0.6.
    for (int i = 0; i <= 40; ++i) {
        slider->SetDoubleValue(i / 40.0 * 0.6);
        p.sliderMoved(slider);
    }
    Settle(p);
    // The 41 slider moves and the one request made on opening give 42. Each is either drawn or
    // skipped; how many fall on which side is left open.
    EXPECT_EQ(p.FramesRendered() + p.RequestsSkipped(), 42u);
    EXPECT_NEAR(p.sliderPosition(), 0.6f, 1e-6);
    auto view = p.dpView();
    // A new generator has no earlier frames to build on, so equal pixels show that skipping
    // requests left nothing wrong in the player's picture.
    auto fresh = QorSoftware::MakeDesignPlayerFrameGenerator(kDesignPlayerFramesPerSecond, p.design(), nullptr, true);
    const auto expected = fresh->GetFrame(int(view->Bounds().size.width), int(view->Bounds().size.height),
                                          float(0.6 * p.lastTimePoint()));
    ASSERT_TRUE(expected && p.lastFrame());
    EXPECT_TRUE(SamePixels(*p.lastFrame(), *expected));
}

TEST_F(DesignPlayer, AFrameThatCannotBeMadePausesThePlayerAndKeepsTheLastPicture)
{
    PlayerScene s;
    auto& p = *s.player;
    Settle(p);
    const auto shown = p.lastFrame();
    p.clickPlay(nullptr);
    const uint64_t limit = BitmapImageRep::MaxPixels();
    // With 16 pixels allowed, no frame of the view's size can be made.
    BitmapImageRep::SetMaxPixelsForTesting(16);
    Tick(p, kDesignPlayerTickSeconds);
    // The limit is static and would carry over into later tests, so it is put back before the
    // checks.
    BitmapImageRep::SetMaxPixelsForTesting(limit);
    EXPECT_TRUE(p.isPaused());
    EXPECT_EQ(p.lastFrame(), shown);
}

TEST_F(DesignPlayer, PlayDoesNothingForADesignWithoutStitches)
{
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> empty = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    // Unlike a missing design, one without stitches does get a controller. Its length is 0, so
    // play has to refuse instead of starting a tick chain.
    auto p = DesignPlayerController::initWithDesign(&empty, {0, 0}, "", false, nullptr);
    ASSERT_TRUE(p);
    p->clickPlay(nullptr);
    EXPECT_TRUE(p->isPaused());
    EXPECT_EQ(p->ScheduledTickCount(), 0);
    EXPECT_EQ(p->lastTimePoint(), 0.0f);
}

TEST_F(DesignPlayer, TheSheetShowsTheBeadDecorationsOfAllDesigns)
{
    PlayerScene plain;
    PlayerScene beaded({ZigZag(60), QorPlayerTest::Beads(2, "round")});
    ASSERT_TRUE(plain.player && beaded.player);
    EXPECT_FALSE(plain.player->allDecorations());
    ASSERT_TRUE(beaded.player->allDecorations());
    EXPECT_EQ(beaded.player->allDecorations()->elements.size(), 2u);
    // Each bead takes its time in the stitch-out.
    EXPECT_GT(beaded.player->lastTimePoint(), plain.player->lastTimePoint() + 3);
    plain.player->clickClose(nullptr);
    beaded.player->clickClose(nullptr);
    harness.RunUntilIdle();
}

TEST_F(DesignPlayer, OneStitchPlaysThroughToTheEndAndBeadsAloneLeaveNothingToPlay)
{
    {
        PlayerScene s({ZigZag(1, 1)});
        ASSERT_TRUE(s.player);
        auto& p = *s.player;
        Settle(p);
        p.clickMoveToBeginning(nullptr);
        p.clickPlay(nullptr);
        // The bound keeps the test from hanging if the player never pauses; normally the loop ends
        // with the tick after the one that reaches 1.
        for (int i = 0; i < 2000 && p.isPlaying(); ++i)
            Tick(p, kDesignPlayerTickSeconds);
        EXPECT_TRUE(p.isPaused());
        EXPECT_EQ(p.sliderPosition(), 1.0f);
        EXPECT_TRUE(p.lastFrame());
        p.clickClose(nullptr);
        harness.RunUntilIdle();
    }
    // The export sews beads as markers of their own: no stitches are left to play.
    std::string shown;
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        shown = r.alert ? r.alert->MessageText() : "";
        return long(AppKit::kAlertFirstButtonReturn);
    });
    PlayerScene beads({QorPlayerTest::Beads(2, "round")});
    EXPECT_FALSE(beads.player);
    EXPECT_EQ(shown, kDesignPlayerNothingToPlay);
}

TEST_F(DesignPlayer, TheArrowKeysStepTheSliderByFiftyFramesAndShowThatMoment)
{
    PlayerScene s;
    auto& p = *s.player;
    Settle(p);
    p.clickMoveToBeginning(nullptr);
    // Draws the frame for the beginning now, so that it is not counted among those rendered after
    // the key press.
    Settle(p);
    s.window->MakeKeyWindow();
    // Key presses go to the first responder, so the steps below reach the slider only if it has
    // the focus.
    ASSERT_EQ(s.window->FirstResponder(), p.slider());
    // Rounded up so that a last, partly filled frame counts too; one key press is then 50 of these
    // frames as a fraction of the slider.
    const double frames = std::ceil(p.lastTimePoint() * kDesignPlayerFramesPerSecond);
    const uint64_t before = p.FramesRendered();
    harness.PressKey(AppKit::KeyCode::kRightArrow);
    Settle(p);
    EXPECT_NEAR(p.sliderPosition(), 50 / frames, 1e-6);
    EXPECT_EQ(p.FramesRendered(), before + 1);
    // With Option held the slider's step becomes three frames.
    harness.PressKey(AppKit::KeyCode::kRightArrow, AppKit::kAlternateKeyMask);
    harness.PressKey(AppKit::KeyCode::kRightArrow);
    Settle(p);
    EXPECT_NEAR(p.sliderIncrement(), 3 / frames, 1e-9);
}

TEST(DesignPlayerDebugging, IsOnOnlyForTheString1)
{
    using Foundation::Value;
    // Type and exact text both matter: the number 1, the value true and a "1" with a space before
    // it leave debugging off.
    const struct {
        Value value;
        bool on;
    } cases[] = {{Value("1"), true}, {Value("0"), false}, {Value("yes"), false}, {Value(1), false},
                 {Value(true), false}, {Value(), false}, {Value(" 1"), false}};
    for (const auto& c : cases)
        EXPECT_EQ(QorSoftware::DesignPlayerDebuggingFromDefault(c.value), c.on) << c.value.AsString();
}
