// The design player as a user meets it: played, paused and played again, scrubbed, a
// still saved and the design handed to the real video maker, started as a child.
#include "SkeinhubUI1/Viewers/DesignPlayer.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"
#include "SkeinhubUI1/Viewers/tests/PlayerScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace fs = std::filesystem;
using QorPlatform::Graphics::BitmapImageRep;
using QorPlayerTest::PlayerScene;

namespace {

const std::string kVideoProgram = QOR_VIDEO_PROGRAM;

// A process that ended but was not reaped keeps its entry in /proc as a zombie.
bool EndsAndIsReaped(pid_t pid)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (fs::exists("/proc/" + std::to_string(pid))) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A user's folders in a temporary place: home, runtime folder, no desktop entries, the
// suite's programs under a prefix of the test's and the search path given.
class PlayerOnTheDesktop : public AppKit::Headless::HeadlessTest {
protected:
    explicit PlayerOnTheDesktop(const std::string& searchPath = {})
        : home("HOME", t.path().string()), runtime("XDG_RUNTIME_DIR", (t.path() / "run").string()),
          data("XDG_DATA_HOME", (t.path() / "data").string()), dataDirs("XDG_DATA_DIRS", (t.path() / "none").string()),
          path("PATH", searchPath.empty() ? (t.path() / "none").string() : searchPath)
    {
        ::mkdir((t.path() / "run").c_str(), 0700);
        fs::create_directories(t.path() / "prefix/bin");
        Foundation::SetInstallPrefixForTesting((t.path() / "prefix").string());
    }
    ~PlayerOnTheDesktop() override { Foundation::SetInstallPrefixForTesting(""); }

    void Settle(DesignPlayerController& p)
    {
        p.DrainFrameQueue();
        harness.RunUntilIdle();
    }
    void Tick(DesignPlayerController& p, double seconds)
    {
        harness.Advance(seconds);
        Settle(p);
    }
    std::vector<fs::path> HandOverFiles() const
    {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(t.path() / "run/qorclipcast", ec))
            out.push_back(e.path());
        return out;
    }
    // Answers the alert that follows with OK and keeps its message.
    void ExpectAlert(std::string& message)
    {
        harness.AnswerModal([&message](AppKit::ModalRequest& r) {
            EXPECT_EQ(r.kind, AppKit::ModalRequest::Kind::Alert);
            if (r.alert)
                message = r.alert->MessageText();
            return long(AppKit::kAlertFirstButtonReturn);
        });
    }

    QorTest::TempFolder t{"qor-player"};
    ScopedEnv home, runtime, data, dataDirs, path;
};

class PlayerWithTheVideoMaker : public PlayerOnTheDesktop {
protected:
    PlayerWithTheVideoMaker()
        : PlayerOnTheDesktop(fs::path(kVideoProgram).parent_path().string() + ":" + std::getenv("PATH"))
    {
    }
};

} // namespace

TEST_F(PlayerWithTheVideoMaker, PlaysScrubsSavesAStillAndHandsTheDesignToTheVideoMaker)
{
    PlayerScene s;
    ASSERT_TRUE(s.player);
    auto& p = *s.player;
    Settle(p);
    const double length = p.lastTimePoint();

    // Play, pause and play again within one tick: one chain, at single speed.
    p.clickPlay(nullptr);
    Tick(p, kDesignPlayerTickSeconds);
    harness.Click(harness.ViewWithIdentifier(*s.window, "play"));
    EXPECT_TRUE(p.isPaused());
    harness.Advance(0.01);
    harness.Click(harness.ViewWithIdentifier(*s.window, "play"));
    EXPECT_TRUE(p.isPlaying());
    const float from = p.sliderPosition();
    for (int i = 0; i < 5; ++i)
        Tick(p, kDesignPlayerTickSeconds);
    EXPECT_EQ(p.ScheduledTickCount(), 1);
    // The tick left from before the pause ends; the new chain's ticks each move one period.
    EXPECT_NEAR(p.sliderPosition() - from, 5 * kDesignPlayerTickSeconds / length, 1e-5);

    // Scrub to the middle: the player pauses there and shows that moment.
    p.clickPlay(nullptr);
    auto slider = p.slider();
    harness.Drag(slider, {slider->Bounds().size.width * 0.2, 11}, {slider->Bounds().size.width * 0.5, 11});
    Settle(p);
    EXPECT_NEAR(p.sliderPosition(), 0.5, 0.05);
    ASSERT_TRUE(p.lastFrame());

    // A still of the present moment: a PNG whose resolution gives the design's size.
    const std::string still = (t.path() / "still.png").string();
    harness.Click(harness.ControlWithTitle(*s.window, "Save Picture"));
    auto sheet = s.window->AttachedSheet();
    ASSERT_TRUE(sheet);
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        EXPECT_EQ(r.kind, AppKit::ModalRequest::Kind::SavePanel);
        EXPECT_EQ(r.panel->NameFieldStringValue(), "Flower");
        r.panel->SetURLs({still});
        return 1L;
    });
    harness.Click(harness.ControlWithTitle(*sheet, "Save"));
    harness.RunUntilIdle();
    ASSERT_TRUE(fs::exists(still));
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck -v '" + still + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
        EXPECT_NE(check.output.find("pHYs"), std::string::npos) << check.output;
    }
    const auto bytes = QorTest::ReadFileBytes(still);
    const auto picture = BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    ASSERT_TRUE(picture);
    const auto view = p.dpView();
    EXPECT_EQ(picture->PixelsWide(), int(view->Frame().size.width));
    EXPECT_EQ(picture->PixelsHigh(), int(view->Frame().size.height));
    // The view is wider than the design: its height shows the design's 300 units and the
    // margins of 50 above and below at real size.
    const double unitsHigh = picture->Size().height * 254.0 / 72.0;
    EXPECT_NEAR(unitsHigh, 300 + 2 * 50, 400 * 0.01);
    harness.Click(harness.ControlWithTitle(*sheet, "Cancel"));
    harness.RunUntilIdle();

    // The hand-over: a private archive the video maker reads and removes, and a video.
    harness.Click(harness.ControlWithTitle(*s.window, "Make Video"));
    const auto child = p.LastVideoMakerProcess();
    ASSERT_TRUE(child);
    EXPECT_EQ(fs::path(p.LastHandOverPath()).parent_path(), t.path() / "run/qorclipcast");
    EXPECT_TRUE(EndsAndIsReaped(*child));
    EXPECT_TRUE(HandOverFiles().empty());
    const fs::path video = t.path() / "Skeinhub/My Videos/Flower.mp4";
    ASSERT_TRUE(fs::exists(video));
    if (QorTest::HaveTool("ffprobe")) {
        const auto probe = QorTest::RunCommand("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                                               "stream=codec_name,nb_read_frames -of csv=p=0 '" +
                                               video.string() + "'");
        ASSERT_TRUE(probe.ok()) << probe.output;
        EXPECT_EQ(probe.output.rfind("h264,", 0), 0u) << probe.output;
        EXPECT_GT(std::atol(probe.output.c_str() + 5), 1) << probe.output;
    }
    p.clickClose(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(s.response, 1);
}

TEST_F(PlayerOnTheDesktop, TheHandOverIsPrivateAndGoesWhenTheVideoMakerDoesNotStart)
{
    PlayerScene s;
    auto& p = *s.player;
    Settle(p);
    // No video maker anywhere, then one that may not be run, then no runtime folder.
    const fs::path maker = t.path() / "prefix/bin" / kDesignPlayerVideoProgram;
    for (int step = 0; step < 3; ++step) {
        if (step == 1)
            std::ofstream(maker) << "#!/bin/sh\n";
        std::optional<ScopedEnv> noRuntime;
        if (step == 2)
            noRuntime.emplace("XDG_RUNTIME_DIR", "");
        std::string message;
        ExpectAlert(message);
        p.clipcast(nullptr);
        EXPECT_EQ(message, kDesignPlayerClipcastFailed) << step;
        EXPECT_FALSE(p.LastVideoMakerProcess()) << step;
        EXPECT_TRUE(HandOverFiles().empty()) << step;
    }
    // A stand-in that notes how it found the archive.
    std::ofstream(maker) << "#!/bin/sh\n/usr/bin/stat -c '%a %U' \"$1\" > \"$HOME/seen\"\n";
    fs::permissions(maker, fs::perms::owner_all);
    p.setSliderPosition(0.25f);
    p.clipcast(nullptr);
    ASSERT_TRUE(p.LastVideoMakerProcess());
    EXPECT_TRUE(EndsAndIsReaped(*p.LastVideoMakerProcess()));
    std::string seen;
    std::getline(std::ifstream(t.path() / "seen"), seen);
    EXPECT_EQ(seen.substr(0, 4), "600 ");
    const auto files = HandOverFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].string(), p.LastHandOverPath());
}
