// The life view's renderer: the first resize picks real size or fit, later ones keep the
// zoom; wheel and pinch zoom within the limits; views of no area are skipped; effects
// move over two seconds of the test clock; the demo recording is written and read back,
// its damaged lines skipped; a view state replayed onto another renderer draws the same.
#include "SkeinhubUI1/LifeView/LifeView.h"
#include "SkeinhubUI1/LifeView/tests/LifeViewGLTest.h"

#include "Platform/Foundation/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

using namespace QorSoftware;

namespace {

// The base class makes the context, then the test clock is installed and a 60 × 40 mm view is
// built on both. TearDown runs the other way round, and tests move time only through the clock.
class LifeViewGL : public QorTest::LifeViewGLTest {
protected:
    void SetUp() override
    {
        QorTest::LifeViewGLTest::SetUp();
        // A skip or failure in the base SetUp returns only from that function. Without this check
        // the view would be built with no OpenGL context.
        if (IsSkipped() || HasFatalFailure())
            return;
        clock = std::make_shared<QorPlatform::Foundation::TestClock>();
        QorPlatform::Foundation::Clock::Install(clock);
        view = MakeView(600, 400);
    }
    void TearDown() override
    {
        // The view goes while the context is still current, because the base TearDown clears it.
        view.reset();
        QorPlatform::Foundation::Clock::Install(nullptr);
        for (const auto& p : files)
            std::filesystem::remove(p);
        QorTest::LifeViewGLTest::TearDown();
    }
    // A design of w × h in 0.1 mm on a screen of 0.25 mm pixels.
    std::unique_ptr<CLifeView> MakeView(float w, float h)
    {
        // The sizes are set before the first OnResize, which chooses the starting zoom from them.
        // 600 × 400 units are 60 × 40 mm, and 800 × 600 pixels are 200 × 150 mm.
        auto v = std::make_unique<CLifeView>();
        v->Init();
        v->m_mmPerPixel = 0.25f;
        v->m_designWidth = w;
        v->m_designHeight = h;
        return v;
    }
    // The name depends only on the argument and the process, so a second call gives the same path
    // again. Any file there is removed first, as stored points would otherwise be added to old
    // ones.
    std::string TempFile(const std::string& name)
    {
        files.push_back((std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string());
        std::filesystem::remove(files.back());
        return files.back();
    }
    std::shared_ptr<QorPlatform::Foundation::TestClock> clock;
    std::unique_ptr<CLifeView> view;
    std::vector<std::string> files;
};

TEST_F(LifeViewGL, FirstResizeShowsRealSizeOrFitsLaterResizesKeepTheZoom)
{
    view->OnResize(800, 600);
    EXPECT_NEAR(view->GetRealsizePct(), 100.0f, 1e-3f) << "60 × 40 mm fits a 200 × 150 mm view";
    view->SetRealsizePct(150);
    view->OnResize(400, 300);
    EXPECT_NEAR(view->GetRealsizePct(), 150.0f, 1e-3f);
    // The real size distance depends on the view's height: 300 pixels are 0.075 m, and 0.5 /
    // tan(22.5°) is about 1.207, giving roughly 0.0905. A smaller view therefore needs a nearer
    // camera to keep its 150 %.
    EXPECT_NEAR(view->GetZForRealsize(), 0.5f / std::tan(0.785398163f / 2) * 300 * 0.25f * 0.001f, 1e-6f);

    // 400 × 100 mm on a 200 × 150 mm view: fitted by width with a 10 % margin.
    auto big = MakeView(4000, 1000);
    big->OnResize(800, 600);
    // The width of 400 mm at an aspect of 4:3 needs a height of 300 mm. With the margin that is
    // 0.33 m, times 1.207 about 0.398.
    const float fit = 0.5f / std::tan(0.785398163f / 2) * (4000.0f / (800.0f / 600.0f)) * 1e-4f * 1.1f;
    EXPECT_NEAR(big->GetZ(), fit, 1e-5f);
    EXPECT_LT(big->GetRealsizePct(), 100.0f);
}

TEST_F(LifeViewGL, WheelStepsByOnePercentAndPinchAddsPointsWithinTheLimits)
{
    view->OnResize(800, 600);
    // Each step multiplies by 0.99, and 0.99 to the power of 100 is about 0.366.
    for (int i = 0; i < 100; ++i)
        view->OnMouseWheel(-120);
    EXPECT_NEAR(view->GetRealsizePct(), 36.6f, 0.05f);
    for (int i = 0; i < 300; ++i)
        view->OnMouseWheel(-1);
    EXPECT_FLOAT_EQ(view->GetRealsizePct(), kLifeViewMinZoomPct);
    view->SetRealsizePct(100);
    view->OnMouseWheel(0);
    EXPECT_NEAR(view->GetRealsizePct(), 100 / 0.99f, 1e-3f) << "a zero delta zooms in";
    view->SetRealsizePct(100);
    // A pinch adds its amount times 100 in percentage points: 100 + 50 = 150.
    view->DoZoom(0.5f, false);
    EXPECT_NEAR(view->GetRealsizePct(), 150.0f, 1e-3f);
    // Each row starts from 150. The wheel uses only the sign, so 32767 is a single step, while
    // huge pinches stop at the limits and a NaN changes nothing.
    const struct { float amount; bool wheel; float expected; } cases[] = {
        {1e9f, false, kLifeViewMaxZoomPct}, {-1e9f, false, kLifeViewMinZoomPct},
        {32767, true, 150 / 0.99f}, {std::numeric_limits<float>::quiet_NaN(), false, 150.0f},
    };
    for (const auto& c : cases) {
        view->SetRealsizePct(150);
        view->DoZoom(c.amount, c.wheel);
        EXPECT_NEAR(view->GetRealsizePct(), c.expected, 1e-2f) << c.amount;
    }
}

TEST_F(LifeViewGL, AViewOfNoAreaIsSkippedAndAZeroZoomIsIgnored)
{
    // One zero side is enough to make the view unusable, and such a call does not count as the
    // first resize.
    view->OnResize(0, 600);
    view->OnResize(800, 0);
    EXPECT_FALSE(view->HasUsableViewport());
    view->OnDraw(); // nothing to draw into, and no degenerate projection
    EXPECT_TRUE(std::isfinite(view->Scene().Projection()[0][0]));
    view->OnResize(800, 600);
    ASSERT_TRUE(view->HasUsableViewport());
    const glm::mat4 projection = view->Scene().Projection();
    // With no height there is no aspect ratio, so the last good projection has to stay.
    view->OnResize(0, 0);
    EXPECT_EQ(view->Scene().Projection(), projection);
    // A zoom of no size or a negative one has no distance: the zoom stays.
    view->SetRealsizePct(150);
    view->SetRealsizePct(0);
    EXPECT_NEAR(view->GetRealsizePct(), 150.0f, 1e-3f);
    view->SetRealsizePct(-5);
    EXPECT_NEAR(view->GetRealsizePct(), 150.0f, 1e-3f);
}

TEST_F(LifeViewGL, OnlyWheelAndPinchAreHeldToTheZoomLimits)
{
    // 2 m × 1 m fits a 200 × 150 mm view only far below the wheel's lower limit.
    auto big = MakeView(20000, 10000);
    big->OnResize(800, 600);
    // By the fitting rule the width needs a height of 1.5 m, or 1.65 m with the margin. The view
    // shows 0.15 m, so the zoom is about 9.1 %.
    const float fitted = big->GetRealsizePct();
    ASSERT_LT(fitted, 10.0f);
    big->OnResize(640, 480);
    EXPECT_NEAR(big->GetRealsizePct(), fitted, 1e-3f) << "a resize keeps the fitted zoom";
    big->SetRealsizePct(1000);
    EXPECT_NEAR(big->GetRealsizePct(), 1000.0f, 0.05f) << "a set zoom is not limited";

    big->SetRealsizePct(10);
    // This view picks a fitted zoom of its own, which the restorer has to replace.
    auto other = MakeView(20000, 10000);
    other->OnResize(640, 480);
    big->MakeStateRestorer()(*other);
    EXPECT_NEAR(other->GetRealsizePct(), 10.0f, 1e-3f) << "the restorer copies the zoom as it is";

    // From beyond the limits a wheel step or pinch is held to them.
    const struct { float from; int wheel; float pinch; float expected; } cases[] = {
        {10, 120, 0, 10 / 0.99f}, {10, -120, 0, kLifeViewMinZoomPct}, {10, 0, -0.01f, kLifeViewMinZoomPct},
        {1000, 120, 0, kLifeViewMaxZoomPct}, {1000, 0, 0.01f, kLifeViewMaxZoomPct},
    };
    for (const auto& c : cases) {
        big->SetRealsizePct(c.from);
        if (c.wheel != 0)
            big->OnMouseWheel(c.wheel);
        else
            big->DoZoom(c.pinch, false);
        EXPECT_NEAR(big->GetRealsizePct(), c.expected, 1e-3f) << c.from << " " << c.wheel << " " << c.pinch;
    }
}

TEST_F(LifeViewGL, MouseOrbitIsLimitedPadsAreNotAndPanFollowsThePointer)
{
    view->OnResize(800, 600);
    // Moving the pointer right lowers the spin, and the limit stops it on the negative side.
    view->OnMouseMove(400, 0, false);
    EXPECT_FLOAT_EQ(view->Scene().SpinX(), -CScene::kMaxSpin);
    // With limits of 100, a pad value of 80 becomes a spin of 112, a factor of 1.4. The getter
    // turns it back into pad units, so a pad can be set from what it returns.
    view->SetSpinLimits(100, 100);
    view->SetSpinXY(80, -20);
    EXPECT_FLOAT_EQ(view->Scene().SpinX(), 112.0f);
    EXPECT_FLOAT_EQ(view->GetSpinXY().first, 80.0f);
    EXPECT_FLOAT_EQ(view->GetSpinXY().second, -20.0f);
    view->SetOffsetXY(20, -10);
    // The scene moves against the pad's sign, 20 giving -0.1, and the getter reverses this too.
    EXPECT_FLOAT_EQ(view->Scene().OffsetX(), -0.1f);
    EXPECT_FLOAT_EQ(view->GetOffsetXY().first, 20.0f);
    EXPECT_FLOAT_EQ(view->GetOffsetXY().second, -10.0f);
}

TEST_F(LifeViewGL, EffectsMoveOverTwoSecondsAndAToggleRestartsFromTheFullOppositeAmount)
{
    // Drawing is skipped without a usable viewport, so the effects need this size first.
    view->OnResize(64, 64);
    view->ToggleEffect(kLifeViewEffectDark);
    EXPECT_TRUE(view->IsEffect(kLifeViewEffectDark));
    EXPECT_TRUE(view->InTransition());
    // The toggle happened at 0 and the change is linear, so one second of two gives 0.5. At 2.5
    // the two seconds are over and the amount stays at 1.
    clock->SetNow(1.0);
    view->OnDraw();
    EXPECT_FLOAT_EQ(view->DarkAmount(), 0.5f);
    clock->SetNow(2.5);
    view->OnDraw();
    EXPECT_FLOAT_EQ(view->DarkAmount(), 1.0f);
    EXPECT_FALSE(view->InTransition());

    view->ToggleEffect(kLifeViewEffectSolar);
    // Solar was switched on at 2.5, so half a second later it stands at 0.5 / 2 = 0.25.
    clock->SetNow(3.0);
    view->OnDraw();
    EXPECT_FLOAT_EQ(view->SolarAmount(), 0.25f);
    view->ToggleEffect(kLifeViewEffectSolar); // off again: from the full amount down
    EXPECT_FLOAT_EQ(view->SolarAmount(), 1.0f);
    // Switching off at 3.0 started again from 1, so a second later half is left.
    clock->SetNow(4.0);
    view->OnDraw();
    EXPECT_FLOAT_EQ(view->SolarAmount(), 0.5f);
    // An unknown effect number is ignored.
    view->ToggleEffect(7);
    EXPECT_FALSE(view->IsEffect(7));
}

TEST_F(LifeViewGL, ThreeStoredPointsReplayAsTheRecordedFlight)
{
    const std::string path = TempFile("qor-recording");
    view->OnResize(800, 600);
    const float pcts[] = {100, 80, 120};
    for (int i = 0; i < 3; ++i) {
        view->SetSpinXY(float(10 * i), float(-5 * i));
        view->SetRealsizePct(pcts[i]);
        // Each call adds one line to the recording, in the order of the flight.
        ASSERT_TRUE(view->StoreDemoPoint(path));
    }
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    // Five fields, the zoom percentage last. The comparison is of text, so the minus signs on the
    // zeros matter.
    EXPECT_EQ(first, "0.000000 -0.000000 -0.000000 -0.000000 100.000000");

    view->ToggleDemoMode(path);
    ASSERT_TRUE(view->IsDemoMode()) << view->LastDemoMessage();
    // Three points last 12 seconds, four each, so the third one begins at 2 × 4 = 8.
    EXPECT_EQ(view->GetDemoDuration(), 12.0);
    view->OnDraw(8.0); // the third keyframe exactly
    EXPECT_NEAR(view->GetRealsizePct(), 120.0f, 1e-3f);
    EXPECT_NEAR(view->Scene().SpinX(), 20.0f, 1e-3f) << "the flight reads the stored values as degrees";
    view->ToggleDemoMode(path);
    EXPECT_FALSE(view->IsDemoMode());
    // A file that cannot be opened is reported by the return value.
    EXPECT_FALSE(view->StoreDemoPoint("/nonexistent-folder/AnimationPath.txt"));
}

TEST_F(LifeViewGL, DamagedRecordingLinesAreSkippedAndCountedAndARecordingWithoutPointsIsRefused)
{
    const struct {
        const char* name;
        std::string text;
        bool plays;
        std::size_t keyframes;
        // Searched for as part of the message. An empty text is found in any message, so those
        // rows check only the playing state and the count.
        const char* message;
    } cases[] = {
        {"good", "1 2 0 0 100\n3 4 0 0 90\n", true, 2, ""},
        {"blank lines", "\n\n1 2 0 0 100\n  \n", true, 1, ""},
        {"commas", "1,2,0,0,100\n1 2 0 0 100\n", true, 1, "1 damaged lines"},
        {"short and nan", "1 2\nnan 1 1 1 1\n5 5 0 0 50\n", true, 1, "2 damaged lines"},
        {"words only", "fly me\nto the moon\n", false, 0, "holds no points"},
        {"empty", "", false, 0, "holds no points"},
        {"overlong line", std::string(100000, '7') + "\n2 2 0 0 100\n", true, 1, "1 damaged lines"},
    };
    for (const auto& c : cases) {
        const std::string path = TempFile("qor-bad-recording");
        std::ofstream(path) << c.text;
        // A fresh view for each row keeps the keyframes and message of the row before out of the
        // result.
        auto v = MakeView(600, 400);
        v->OnResize(64, 64);
        v->ToggleDemoMode(path);
        EXPECT_EQ(v->IsDemoMode(), c.plays) << c.name;
        EXPECT_EQ(v->Scene().Keyframes().size(), c.keyframes) << c.name;
        EXPECT_NE(v->LastDemoMessage().find(c.message), std::string::npos) << c.name << ": " << v->LastDemoMessage();
    }
    // A million lines keep the first 10,000 points.
    const std::string path = TempFile("qor-long-recording");
    {
        std::ofstream out(path);
        // The number of keyframes is capped, so a huge file still plays, cut short and with a
        // message that says so.
        for (int i = 0; i < 1000000; ++i)
            out << "1 1 0 0 100\n";
    }
    view->OnResize(64, 64);
    view->ToggleDemoMode(path);
    EXPECT_TRUE(view->IsDemoMode());
    EXPECT_EQ(view->Scene().Keyframes().size(), CScene::kMaxDemoKeyframes);
    EXPECT_NE(view->LastDemoMessage().find("cut after 10000"), std::string::npos);
}

TEST_F(LifeViewGL, AViewStateReplayedOnAnotherRendererDrawsTheSameFrame)
{
    MakeFramebuffer(96, 64);
    std::vector<uint8_t> fabric(16 * 16 * 4);
    // The products wrap at 256, which gives an uneven pattern where a slight shift or turn changes
    // pixels. Alpha is 255 because a texel without coverage is discarded.
    for (std::size_t i = 0; i < fabric.size(); i += 4) {
        fabric[i] = uint8_t(i * 7);
        fabric[i + 1] = uint8_t(i * 3);
        fabric[i + 2] = 90;
        fabric[i + 3] = 255;
    }
    // Both renderers get the same fabric, background and size here. The camera and effect state is
    // set on the first only and must reach the second through the restorer.
    const auto prepare = [&](CLifeView& v) {
        v.GetTextureFabricAlbedo()->Init({16, 16, 32, 64}, fabric.data(), kOpenGLTextureSRGB);
        v.SetClearColor(0.2f, 0.3f, 0.4f, 1);
        v.OnResize(96, 64);
    };
    prepare(*view);
    view->SetSpinLimits(50, 50);
    view->OnMouseMove(30, -20, false);
    view->OnMouseMove(12, 8, true);
    view->OnMouseWheel(120);
    view->ToggleEffect(kLifeViewEffectDark);
    // The clock stays at 1.0 until the end, so the dark effect is half way in both renderers'
    // frames.
    clock->SetNow(1.0);
    view->OnDraw();
    view->OnDraw();
    const auto first = ReadPixels();

    // A tiny design on purpose: the frames can match only if the design's size is replayed as
    // well.
    auto other = MakeView(1, 1);
    prepare(*other);
    view->MakeStateRestorer()(*other);
    EXPECT_NEAR(other->GetRealsizePct(), view->GetRealsizePct(), 1e-3f);
    EXPECT_FLOAT_EQ(other->Scene().SpinX(), view->Scene().SpinX());
    EXPECT_FLOAT_EQ(other->Scene().OffsetY(), view->Scene().OffsetY());
    EXPECT_FLOAT_EQ(other->DarkAmount(), view->DarkAmount());
    other->OnDraw();
    // Both renderers draw into the same framebuffer, so the first frame was copied out before this
    // one replaced it.
    EXPECT_EQ(ReadPixels(), first);
}

TEST_F(LifeViewGL, AppliquesTriangulateFacingTheCameraAndBadShapesAreRefused)
{
    view->OnResize(64, 64);
    const uint8_t pixels[4 * 4 * 4] = {};
    const COpenGLTexture::CDesc desc{4, 4, 32, 16};
    // This outline runs clockwise with y pointing up and the array below runs the other way; both
    // directions must be accepted.
    const PointI clockwise[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    EXPECT_TRUE(view->LoadApplique(clockwise, 4, pixels, desc, nullptr, kLoadAppliqueStretch));
    EXPECT_TRUE(view->LoadApplique(std::array<PointI, 4>{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, pixels, desc, nullptr));
    EXPECT_EQ(view->Scene().Appliques().size(), 2u);
    // Two points enclose no area, null pixels give no picture, and a 0 × 0 texture has no content.
    // Each call returns false and must leave no half-made applique, so the count stays at 2.
    EXPECT_FALSE(view->LoadApplique(clockwise, 2, pixels, desc, nullptr, kLoadAppliqueRepeat));
    EXPECT_FALSE(view->LoadApplique(clockwise, 4, nullptr, desc, nullptr, kLoadAppliqueRepeat));
    EXPECT_FALSE(view->LoadApplique(clockwise, 4, pixels, {0, 0, 32, 0}, nullptr, kLoadAppliqueRepeat));
    EXPECT_EQ(view->Scene().Appliques().size(), 2u);
}

} // namespace
