// The life view window as a user meets it: opened as a sheet over a document window,
// turned with a pad, zoomed with the wheel and a pinch, darkened on the test clock, a
// flight recorded and replayed, a picture shared and the sheet closed. Hidden instances
// serve demo frames that match pinned pictures; bad sizes are refused; a failing set-up
// ends the sheet; the hand-over is read by the real video maker as a life-view job.
#include "SkeinhubUI1/LifeView/LifeView.h"
#include "SkeinhubUI1/LifeView/LifeViewWC.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "Platform/AppKit/OpenGL/tests/GLTestSupport.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"
#include "SkeinhubUI1/LifeView/LifeViewException.h"
#include "SkeinhubUI1/Viewers/tests/PlayerTestDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace fs = std::filesystem;
using QorPlatform::Graphics::BitmapImageRep;

namespace {

// The build passes this path in as a macro. One fixture puts its folder on PATH, and the hand-over
// test runs the program directly.
const std::string kVideoProgram = QOR_VIDEO_PROGRAM;

// A user's folders in a temporary place.
class LifeViewOnTheDesktop : public AppKit::Headless::HeadlessTest {
protected:
    // Every place the life view might read from or write to is moved into the temporary folder.
    // With no searchPath, PATH names a folder "none" that is not created, so programs looked up by
    // name are not found unless a derived fixture passes real folders.
    explicit LifeViewOnTheDesktop(const std::string& searchPath = {})
        : home("HOME", t.path().string()), runtime("XDG_RUNTIME_DIR", (t.path() / "run").string()),
          data("XDG_DATA_HOME", (t.path() / "data").string()), dataDirs("XDG_DATA_DIRS", (t.path() / "none").string()),
          path("PATH", searchPath.empty() ? (t.path() / "none").string() : searchPath)
    {
        ::mkdir((t.path() / "run").c_str(), 0700);
        fs::create_directories(t.path() / "prefix/bin");
        Foundation::SetInstallPrefixForTesting((t.path() / "prefix").string());
    }
    // The prefix is set through a free function and no member puts it back. Clearing it here keeps
    // later tests in the same process from looking in a folder that is about to go.
    ~LifeViewOnTheDesktop() override { Foundation::SetInstallPrefixForTesting(""); }
    void SetUp() override { QOR_REQUIRE_GL(); }

    // A document window with the life view on it as a sheet.
    std::shared_ptr<QorLifeViewWC> Open(std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designs,
                                        std::function<void(QorLifeViewWC&)> beforeShow = nullptr)
    {
        // Kept in the fixture rather than in a local, so that the window outlives this function
        // and tests can ask it for its attached sheet.
        parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(40, 40, 900, 700));
        parent->MakeKeyAndOrderFront();
        auto wc = QorLifeViewWC::initWithDesigns(&designs, nullptr, std::string("Rose.qh4"));
        // The hook runs between creation and BeginSheet because set-up runs the callbacks it
        // registers, and set-up is over by the time Open returns.
        if (beforeShow)
            beforeShow(*wc);
        // The handler holds wc by shared pointer, so the controller lives as long as the handler
        // does. It also writes through this, so the fixture must still be there when the sheet
        // ends.
        parent->BeginSheet(wc->GetWindow(), [this, wc](long r) {
            response = r;
            wc->GetWindow()->OrderOut();
        });
        // Tests read lifeView() and the set-up notes straight after Open, so the loop has to come
        // to rest first.
        harness.RunUntilIdle();
        return wc;
    }
    void ExpectAlert(std::string& message)
    {
        // Install this before the step that raises the alert, since the modal request is answered
        // while that step is still running. The string is captured by reference and must outlive
        // the alert; it stays empty if the request carries no alert.
        harness.AnswerModal([&message](AppKit::ModalRequest& r) {
            if (r.alert)
                message = r.alert->MessageText();
            return long(AppKit::kAlertFirstButtonReturn);
        });
    }
    // Declared first, so the folder exists before the variables below are given paths inside it,
    // and destroyed last, after they are gone.
    QorTest::TempFolder t{"qor-lifeview"};
    ScopedEnv home, runtime, data, dataDirs, path;
    std::shared_ptr<AppKit::Window> parent;
    // Empty until the sheet has ended, which tells a sheet still open from one that ended with 0.
    // The tests expect 1 after Close and 0 after a failed set-up.
    std::optional<long> response;
};

// Puts the video maker's own folder first on PATH, followed by the system folders, so that the
// button can start the real program by name.
class LifeViewWithTheVideoMaker : public LifeViewOnTheDesktop {
protected:
    LifeViewWithTheVideoMaker() : LifeViewOnTheDesktop(fs::path(kVideoProgram).parent_path().string() + ":/usr/bin:/bin") {}
};

// Lengths are in tenths of a millimetre: the width of 600 is shown as "60 mm". The same design is
// reported with 203 stitches.
std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> Design() { return QorPlayerTest::ZigZag(200, 3, 600, 400); }

// Makes an opaque picture whose red and blue change from pixel to pixel. Red wraps past 255: pixel
// 52 gives 260, stored as 4.
std::shared_ptr<QorPlatform::Graphics::Image> Picture(int w, int h)
{
    // Rows are w * 4 bytes with no padding, which is what lets the loop below find pixel i at byte
    // 4 * i without counting rows.
    auto rep = BitmapImageRep::Create(w, h, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, w * 4, 32);
    for (int i = 0; i < w * h; ++i) {
        uint8_t* p = rep->BitmapData() + 4 * i;
        p[0] = uint8_t(i * 5);
        p[1] = 90;
        p[2] = uint8_t(255 - i);
        p[3] = 255;
    }
    auto image = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{double(w), double(h)});
    image->AddRepresentation(rep);
    return image;
}

// The frame as an RGBA PNG-ready bitmap.
std::shared_ptr<BitmapImageRep> FrameBitmap(const std::vector<uint32_t>& words, int w, int h)
{
    // The copy takes its length from words and not from w and h, so the caller must first check
    // that there are exactly w * h words. More would run past the bitmap.
    auto rep = BitmapImageRep::Create(w, h, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, w * 4, 32);
    std::memcpy(rep->BitmapData(), words.data(), words.size() * 4);
    return rep;
}

} // namespace

// One window goes through the whole session, and each step starts from the state the step before
// left behind. Moving a block changes what the later ones see.
TEST_F(LifeViewOnTheDesktop, OpensAsASheetTurnsZoomsDarkensRecordsSharesAndCloses)
{
    auto wc = Open({Design()});
    auto window = wc->GetWindow();
    ASSERT_EQ(parent->AttachedSheet(), window);
    // The title is the file name "Rose.qh4" without its extension.
    EXPECT_EQ(wc->designTitle(), "Rose");
    EXPECT_EQ(wc->designStitchCount(), 203);
    EXPECT_EQ(wc->designWidthTxt(), "60 mm");
    auto* lv = wc->lifeView();
    // If set-up failed, the first note is printed as the reason. The empty check is needed because
    // front() on an empty vector is undefined.
    ASSERT_NE(lv, nullptr) << (wc->setupNotes().empty() ? "" : wc->setupNotes().front());
    auto view = wc->lifeViewOGL();
    ASSERT_TRUE(view->HasOpenGLContext());
    EXPECT_EQ(lv->GetTextureAlbedo()->Width(), 512) << "60 + 40 mm: 512 pixels a side";
    EXPECT_TRUE(lv->HasUsableViewport());
    EXPECT_NEAR(lv->GetRealsizePct(), 100.0f, 0.01f) << "a small design opens at real size";

    // The rotation pad: dragged right and up, the design turns.
    auto rotate = wc->ctrlRotate();
    const auto c = rotate->Bounds().size;
    // The drag starts in the middle of the pad, so its offset of 20 to the right is also the
    // position the pad should show after the next frame.
    harness.Drag(rotate, {c.width / 2, c.height / 2}, {c.width / 2 + 20, c.height / 2 + 10});
    EXPECT_NE(lv->Scene().SpinX(), 0.0f);
    EXPECT_NE(lv->Scene().SpinY(), 0.0f);
    harness.RunUntilIdle();
    EXPECT_NEAR(rotate->Position().x, 20, 1) << "the next frame puts the pad where the camera is";

    // Wheel and pinch.
    lv->SetRealsizePct(100);
    // One wheel event is one step whatever its size: 100 * 0.99 = 99 here for -3, and the same for
    // -1.5 in the last test of this file.
    harness.Scroll(view, 0, -3);
    EXPECT_NEAR(lv->GetRealsizePct(), 99.0f, 0.01f);
    // A pinch adds percentage points and does not multiply: 99 + 25 = 124, where 99 * 1.25 would
    // give 123.75, outside the tolerance.
    harness.Magnify(view, 0.25);
    EXPECT_NEAR(lv->GetRealsizePct(), 124.0f, 0.01f);
    // An absurd pinch has to stop exactly at the upper limit.
    harness.Magnify(view, 1e9);
    EXPECT_FLOAT_EQ(lv->GetRealsizePct(), QorSoftware::kLifeViewMaxZoomPct);
    harness.RunUntilIdle();
    EXPECT_NEAR(wc->zoomPercentage(), QorSoftware::kLifeViewMaxZoomPct, 0.01f);

    // The dark scene: two seconds of transition on the test clock, then one last redraw.
    // The clock is moved past the timer's dates, so that it fires once for each step.
    harness.Click(harness.ControlWithTitle(*window, "Dark"));
    EXPECT_TRUE(lv->InTransition());
    // One second is half of the two-second change. The small Advance then fires the timer, giving
    // 1.001 / 2, about 0.5, which the tolerance covers.
    harness.Clock().SetNow(harness.Clock().Now() + 1.0);
    harness.Advance(0.001);
    harness.RunUntilIdle();
    EXPECT_NEAR(lv->DarkAmount(), 0.5f, 0.01f);
    // This brings the total to about 2.1 seconds, past the end, so the amount must stop at exactly
    // 1 and the transition must be over.
    harness.Clock().SetNow(harness.Clock().Now() + 1.1);
    harness.Advance(0.001);
    harness.RunUntilIdle();
    EXPECT_FLOAT_EQ(lv->DarkAmount(), 1.0f);
    EXPECT_FALSE(lv->InTransition());
    // The count is taken before the closing redraw. The first Advance leaves room for that one
    // frame, so settled may exceed shown by one at most; the second, longer Advance must add
    // nothing.
    const auto shown = view->FramesShown();
    harness.Advance(0.005);
    harness.RunUntilIdle();
    EXPECT_FALSE(view->doFinalUpdate());
    const auto settled = view->FramesShown();
    harness.Advance(0.02);
    harness.RunUntilIdle();
    EXPECT_EQ(view->FramesShown(), settled) << "a still scene costs no drawing";
    EXPECT_LE(settled - shown, 1u);

    // Three points recorded and replayed.
    fs::remove(wc->animationPath());
    // With the old recording removed, three clicks leave exactly three keyframes in click order,
    // so index 2 holds the last zoom, 140.
    for (const float pct : {100.0f, 80.0f, 140.0f}) {
        lv->SetRealsizePct(pct);
        harness.Click(harness.ControlWithTitle(*window, "Store Point"));
    }
    // The same button starts and stops the flight. The scroll below arrives while it runs, and the
    // second click must still end it.
    harness.Click(harness.ControlWithTitle(*window, "My Demo"));
    EXPECT_TRUE(wc->demoMode_My());
    ASSERT_EQ(lv->Scene().Keyframes().size(), 3u);
    EXPECT_FLOAT_EQ(lv->Scene().Keyframes()[2].realsizePct, 140.0f);
    harness.Scroll(view, 0, 5);
    harness.Click(harness.ControlWithTitle(*window, "My Demo"));
    EXPECT_FALSE(wc->demoMode());

    // A shared picture: a PNG of the view's size.
    harness.Click(harness.ControlWithTitle(*window, "Demo"));
    // The built-in demo is started so that saving a picture has a running demo to stop.
    EXPECT_TRUE(wc->demoMode_Predefined());
    const std::string still = (t.path() / "still.png").string();
    harness.Click(harness.ControlWithTitle(*window, "Save Picture"));
    EXPECT_FALSE(wc->demoMode()) << "sharing stops the demo";
    // The sharing sheet hangs on the life view window, which is itself a sheet on the document
    // window.
    auto sheet = window->AttachedSheet();
    ASSERT_TRUE(sheet);
    // The answer has to be in place before Save is clicked, since the save panel is modal and asks
    // for it during that click. Returning 1 accepts the panel with the chosen path.
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        EXPECT_EQ(r.kind, AppKit::ModalRequest::Kind::SavePanel);
        r.panel->SetURLs({still});
        return 1L;
    });
    harness.Click(harness.ControlWithTitle(*sheet, "Save"));
    harness.RunUntilIdle();
    ASSERT_TRUE(fs::exists(still));
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + still + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
    int32_t w = 0, h = 0;
    const auto samples = QorTest::PngSamples(still, w, h);
    EXPECT_EQ(w, int32_t(view->Frame().size.width));
    EXPECT_EQ(h, int32_t(view->Frame().size.height));
    // Saving leaves the sharing sheet up, so it is dismissed before the life view's own Close is
    // used.
    harness.Click(harness.ControlWithTitle(*sheet, "Cancel"));
    harness.RunUntilIdle();

    harness.Click(harness.ControlWithTitle(*window, "Close"));
    harness.RunUntilIdle();
    EXPECT_EQ(response, 1);
}

TEST_F(LifeViewOnTheDesktop, AHiddenInstanceServesDemoFramesThatMatchThePinnedPictures)
{
    constexpr int kW = 160, kH = 90;
    const QorLifeViewWC::DesignPtr design = Design();
    const QorLifeViewWC::DecorationsPtr none;
    auto hidden = QorLifeViewWC::createHiddenWithMainDesign(&design, &none, {kW, kH}, true);
    ASSERT_TRUE(hidden);
    // Prepares the instance for serving and must come before frames are asked for. The argument
    // picks the flight: false for the built-in one, true for the user's recording.
    const auto duration = hidden->initializeForServingWithIsMyDemo(false);
    ASSERT_TRUE(duration);
    EXPECT_FLOAT_EQ(*duration, 104.0f);
    EXPECT_FLOAT_EQ(QorLifeViewWC::getLifeviewDemoDuration(false), 104.0f);
    // HOME and the data folder are fresh temporary paths, so no earlier recording of the user can
    // be picked up.
    EXPECT_FLOAT_EQ(QorLifeViewWC::getLifeviewDemoDuration(true), 104.0f) << "no recording: the built-in flight";
    EXPECT_TRUE(hidden->demoMode_Predefined());

    for (const float time : {0.0f, 10.0f, 50.0f}) {
        auto frame = hidden->serveDemoFrameAtTimepoint(time);
        ASSERT_TRUE(frame) << time;
        // This must stop the test on a wrong size, because FrameBitmap copies as many words as the
        // frame holds into a bitmap of kW by kH.
        ASSERT_EQ(frame->size(), std::size_t(kW * kH));
        const std::string pin = std::string(QOR_TEST_DATA_DIR) + "/DemoFrame" + std::to_string(int(time)) + ".png";
        // Both pictures go through the same PNG coding, which keeps premultiplied words as they are read.
        const auto png = FrameBitmap(*frame, kW, kH)->RepresentationUsingType(QorPlatform::Graphics::BitmapFileType::Png, {});
        const std::string served = (t.path() / "served.png").string();
        // The stream is a temporary, destroyed at the end of the statement, so the file is flushed
        // and closed before it is copied or read back.
        std::ofstream(served, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // With QOR_WRITE_PINS set the pin is replaced before it is read, so the frame is compared
        // with itself. Such a run renews the pictures and proves nothing about them.
        if (std::getenv("QOR_WRITE_PINS"))
            fs::copy_file(served, pin, fs::copy_options::overwrite_existing);
        int32_t pw = 0, ph = 0, sw = 0, sh = 0;
        const auto pinned = QorTest::PngSamples(pin, pw, ph);
        const auto samples = QorTest::PngSamples(served, sw, sh);
        ASSERT_EQ(pw, kW) << pin;
        ASSERT_EQ(ph, kH);
        ASSERT_EQ(samples.size(), pinned.size());
        std::size_t off = 0;
        // Four samples make one pixel. A pixel counts once as off if any of its channels differs
        // by more than 2, which leaves room for rounding differences between renderers.
        for (std::size_t i = 0; i < pinned.size(); i += 4) {
            bool far = false;
            for (int k = 0; k < 4; ++k)
                far = far || std::abs(int(samples[i + k]) - int(pinned[i + k])) > 2;
            off += far;
        }
        // At 160 by 90 there are 14400 pixels, so up to 14 may be off, for instance along edges.
        EXPECT_LE(off, std::size_t(kW * kH) / 1000) << time;
    }
    // Times outside the flight are clamped to it.
    EXPECT_EQ(*hidden->serveDemoFrameAtTimepoint(-5), *hidden->serveDemoFrameAtTimepoint(0));
    // NaN is neither below nor above a bound, so clamping by comparison may not catch it. The test
    // asks for a frame and does not say which moment it shows.
    EXPECT_TRUE(hidden->serveDemoFrameAtTimepoint(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(hidden->serveFrame());
}

TEST_F(LifeViewOnTheDesktop, FrameSizesForServingOutsideTheLimitsAreRefused)
{
    const QorLifeViewWC::DesignPtr design = Design();
    const QorLifeViewWC::DecorationsPtr none;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case has one bad side: a zero width, a zero height, a width that is not a number, one
    // too large and a negative one. NaN needs its own case because every ordered comparison with
    // it is false.
    for (const AppKit::Size size : {AppKit::Size{0, 100}, AppKit::Size{100, 0}, AppKit::Size{nan, 100},
                                    AppKit::Size{16385, 10}, AppKit::Size{-4, 4}})
        EXPECT_FALSE(QorLifeViewWC::createHiddenWithMainDesign(&design, &none, size, true)) << size.width << " x " << size.height;
    // The smallest whole size is still accepted, so the refusals above do not come from a limit
    // set too high.
    EXPECT_TRUE(QorLifeViewWC::createHiddenWithMainDesign(&design, &none, {1, 1}, true));
}

TEST_F(LifeViewOnTheDesktop, AFailingSetUpIsReportedAndEndsTheSheetAsCancelled)
{
    std::string message;
    // Set up before Open, because the failure happens while Open is still running.
    ExpectAlert(message);
    // The exception is thrown from an applique callback, which runs inside set-up, so it takes the
    // path of a real renderer failure without needing broken shaders.
    auto wc = Open({Design()}, [](QorLifeViewWC& w) {
        w.addAppliqueCallback([] { QorSoftware::RaiseLifeViewException1("the shading program did not link"); });
    });
    harness.Advance(0.01);
    harness.RunUntilIdle();
    EXPECT_EQ(wc->lifeView(), nullptr);
    // back() on an empty vector is undefined, so the test stops here if no note was left.
    ASSERT_FALSE(wc->setupNotes().empty());
    EXPECT_NE(wc->setupNotes().back().find("did not link"), std::string::npos) << wc->setupNotes().back();
    EXPECT_EQ(response, 0);
    // The actions do nothing without a renderer.
    wc->clickDemo(nullptr);
    wc->clickDark(nullptr);
    wc->sharePicture(nullptr);
    EXPECT_FALSE(wc->demoMode());
}

TEST_F(LifeViewOnTheDesktop, NothingToDisplayIsSaidAndTheSheetCloses)
{
    std::string message;
    // No designs is not a set-up failure: a renderer is still made. The alert comes later, on the
    // clock, so its answer can be installed after Open.
    auto wc = Open({});
    ASSERT_NE(wc->lifeView(), nullptr);
    ExpectAlert(message);
    harness.Advance(1.0);
    harness.RunUntilIdle();
    EXPECT_EQ(message, kLifeViewNothingToDisplay);
    // The sheet ends with 1, as after Close, and not with the 0 of a failed set-up.
    EXPECT_EQ(response, 1);
}

TEST_F(LifeViewOnTheDesktop, BeadsWithoutFilesAreLeftOutWithANoteAndBackgroundsThatCannotBeUsedToo)
{
    // The temporary data folder holds no files for this bead identifier. Its ending, "beef", is
    // what the search through the notes below looks for.
    auto beads = QorPlayerTest::Beads(3, "00000000-0000-4000-8000-00000000beef");
    bool hookRan = false;
    auto wc = Open({Design(), beads}, [&](QorLifeViewWC& w) {
        // The flag shows that the callback really ran; without it, expectations that were never
        // reached would pass unnoticed.
        w.addAppliqueCallback([&w, &hookRan] {
            hookRan = true;
            EXPECT_TRUE(w.addBackgroundTiled(*Picture(8, 8), {0, 0}, 100, 100, 30));
            EXPECT_TRUE(w.addBackground(*Picture(4, 4), {{{0, 0}, {600, 0}, {600, 400}, {0, 400}}}));
            EXPECT_TRUE(w.addBackground(*Picture(4, 4), {0, 0}, {600, 400}, false));
            // No pixels, and a picture beyond the limit: left out.
            EXPECT_FALSE(w.addBackground(QorPlatform::Graphics::Image({0, 0}), {0, 0}, {10, 10}, false));
            EXPECT_FALSE(w.addBackground(QorPlatform::Graphics::Image({1e6, 1e6}), {0, 0}, {10, 10}, true));
        });
    });
    EXPECT_TRUE(hookRan);
    ASSERT_NE(wc->lifeView(), nullptr);
    // Three backgrounds were accepted and two refused, and the refused ones must leave nothing
    // behind in the scene.
    EXPECT_EQ(wc->lifeView()->Scene().Appliques().size(), 3u);
    // The three bead positions are kept with the controller although the scene has no bead to
    // draw, since their files were not found.
    ASSERT_EQ(wc->beadPlacements().size(), 1u);
    EXPECT_EQ(wc->beadPlacements()[0].locations.size(), 3u);
    EXPECT_TRUE(wc->lifeView()->Scene().Beads().empty());
    bool noted = false;
    for (const auto& n : wc->setupNotes())
        noted = noted || n.find("beef") != std::string::npos;
    EXPECT_TRUE(noted);
    const auto job = wc->videoJob();
    EXPECT_TRUE(job.isLifeviewNotDesignPlayer);
    ASSERT_TRUE(job.backgroundQuad);
    // Corner 2 is the one opposite the origin. In design units it is the full size, 600 by 400.
    EXPECT_EQ(job.backgroundQuad->quad[2], (QorSoftware::Clipcast::SharedVideoDataPoint{600, 400}));
    ASSERT_TRUE(job.backgroundTiled);
    EXPECT_EQ(job.backgroundTiled->rotationDegrees, 30.0f);
    EXPECT_TRUE(job.decorations);
}

TEST_F(LifeViewWithTheVideoMaker, TheHandOverIsReadByTheVideoMakerAsALifeViewJob)
{
    auto wc = Open({Design()});
    ASSERT_NE(wc->lifeView(), nullptr);
    // The click writes the hand-over file and starts the program found on PATH.
    harness.Click(harness.ControlWithTitle(*wc->GetWindow(), "Make Video"));
    const std::string handOver = wc->handOverPath();
    ASSERT_FALSE(handOver.empty());
    EXPECT_EQ(fs::path(handOver).parent_path(), t.path() / "run/qorclipcast");
    // The same file read by the program itself: a life-view job, whose 3D path is to come.
    const auto estimate = QorTest::RunCommand("'" + kVideoProgram + "' --estimate '" + handOver + "' 2>&1");
    EXPECT_NE(estimate.output.find("life-view"), std::string::npos) << estimate.output;
}

TEST_F(LifeViewOnTheDesktop, AHandOverWhoseVideoMakerDoesNotStartIsRemoved)
{
    auto wc = Open({Design()});
    std::string message;
    // The alert comes up inside clipcast(), so the answer is installed first. This fixture's PATH
    // leads nowhere, which is what makes the start fail.
    ExpectAlert(message);
    wc->clipcast(nullptr);
    EXPECT_EQ(message, kLifeViewClipcastFailed);
    EXPECT_FALSE(wc->videoMakerProcess());
    std::error_code ec;
    // The folder may be left empty or not be there at all. With an error code, is_empty returns
    // false for a path that does not exist instead of throwing, so the second test is reached.
    EXPECT_TRUE(fs::is_empty(t.path() / "run/qorclipcast", ec) || !fs::exists(t.path() / "run/qorclipcast"));
}

// A plain TEST without the fixture, since decoding a file needs neither a window nor an OpenGL
// context.
TEST(MacImageLoader, DecodesIntoPowerOfTwoSidesAndRefusesWhatIsNoPicture)
{
    QorTest::TempFolder t("qor-lv-loader");
    auto rep = BitmapImageRep::Create(3, 5, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 12, 32);
    // 60 bytes is the whole bitmap: 5 rows of 3 pixels at 4 bytes each.
    std::fill(rep->BitmapData(), rep->BitmapData() + 60, uint8_t(255));
    const auto png = rep->RepresentationUsingType(QorPlatform::Graphics::BitmapFileType::Png, {});
    const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string p = (t.path() / name).string();
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    };
    MacImageLoader loader;
    QorSoftware::LoadedImage out;
    ASSERT_TRUE(loader.Load(write("good.png", png), out));
    // Sides go up to the next power of two: 3 becomes 4 and 5 becomes 8, though 4 is nearer to 5.
    // Rows are then 4 * 4 = 16 bytes and the whole is 128.
    EXPECT_EQ(out.width, 4);
    EXPECT_EQ(out.height, 8);
    EXPECT_EQ(out.bitsPerPixel, 32);
    EXPECT_EQ(out.bytesPerRow, 16);
    EXPECT_EQ(out.pixels.size(), 4u * 8 * 4);
    // The three fail at different depths: no bytes at all, no PNG signature, and a proper
    // beginning whose data stops halfway.
    const struct { const char* name; std::vector<uint8_t> bytes; } bad[] = {
        {"empty.png", {}},
        {"garbage.png", std::vector<uint8_t>(300, 0x5A)},
        {"truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))},
    };
    for (const auto& b : bad)
        EXPECT_FALSE(loader.Load(write(b.name, b.bytes), out)) << b.name;
    EXPECT_FALSE(loader.Load((t.path() / "missing.png").string(), out));
    // One pixel wide: no side of a power of two, so nothing.
    auto thin = BitmapImageRep::Create(1, 4, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 4, 32);
    EXPECT_FALSE(loader.Load(write("thin.png", thin->RepresentationUsingType(QorPlatform::Graphics::BitmapFileType::Png, {})), out));
}

TEST_F(LifeViewOnTheDesktop, InputDuringTheDemoDoesNothingAndSmallScrollsCountAsZero)
{
    auto wc = Open({Design()});
    auto* lv = wc->lifeView();
    ASSERT_NE(lv, nullptr);
    auto view = wc->lifeViewOGL();
    wc->clickDemo(nullptr);
    ASSERT_TRUE(lv->IsDemoMode());
    // The values are read after the demo has started and the test does not advance the clock
    // before comparing them, so a change would point to the input.
    const float pct = lv->GetRealsizePct();
    const float spin = lv->Scene().SpinX();
    harness.Scroll(view, 0, -40);
    harness.Magnify(view, 0.5);
    harness.Drag(view, {100, 100}, {200, 150});
    EXPECT_FLOAT_EQ(lv->GetRealsizePct(), pct);
    EXPECT_FLOAT_EQ(lv->Scene().SpinX(), spin);
    // While the demo runs the timer keeps asking for frames.
    harness.Advance(0.002);
    EXPECT_TRUE(view->doFinalUpdate());
    wc->clickDemo(nullptr);
    // The first step after stopping leaves room for the closing redraw; by the second the request
    // for frames must be gone.
    harness.Advance(0.002);
    harness.Advance(0.002);
    EXPECT_FALSE(view->doFinalUpdate()) << "one last redraw, then none";

    lv->SetRealsizePct(100);
    harness.Scroll(view, 0, -0.7);
    EXPECT_NEAR(lv->GetRealsizePct(), 100 / 0.99f, 0.01f) << "a delta below one reaches the renderer as 0: in";
    lv->SetRealsizePct(100);
    // -1.5 keeps its sign when the fraction is dropped, giving -1 and a step out, while -0.7 above
    // became 0 and went in to about 101.01.
    harness.Scroll(view, 0, -1.5);
    EXPECT_NEAR(lv->GetRealsizePct(), 99.0f, 0.01f);
}
