// The demonstration's OpenGL window driven headless on the software rasteriser: its
// picture against a pinned one, the turning timer, dragging and the saved frame.
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/OpenGL/FramePixels.h"
#include "Platform/AppKit/OpenGL/tests/GLTestSupport.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/UIDemo/CubeWindow.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Mesa versions round a little differently.
constexpr int kLevels = 2;
// A tenth of a percent: for a frame of 480 by 344, which is 165120 pixels, up to 165 may differ.
constexpr double kMaxDifferingShare = 0.001;

// Each test gets its own cube window, already shown and drawn once, with the cube at rest. Tests
// rely on that when they expect a tick count of exactly 10 or 0.
class CubeTest : public Headless::HeadlessTest {
protected:
    void SetUp() override
    {
        QOR_REQUIRE_GL();
        cube = Demo::MakeCube();
        cube->ShowWindow();
        window = cube->GetWindow();
        harness.RunUntilIdle();
    }
    std::shared_ptr<Demo::CubeController> cube;
    std::shared_ptr<Window> window;
};

// A file that cannot be opened gives an empty vector and no error, so callers have to check what
// they decode from it.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Pixels of `got` further than kLevels from `want` in some channel.
std::size_t Differing(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = int(got[i] >> shift & 0xFF), b = int(want[i] >> shift & 0xFF);
            if (std::abs(a - b) > kLevels) {
                ++n;
                // One channel out of range is enough; leaving the loop keeps a pixel from being
                // counted up to four times.
                break;
            }
        }
    // Pixels that only one side has count as differing: sizes of 100 and 90 add 10. The larger is
    // chosen first because an unsigned subtraction would wrap.
    return n + (got.size() > want.size() ? got.size() - want.size() : want.size() - got.size());
}

std::string TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qor-cube-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, which is why pattern is not
    // const. An empty result means failure, and the tests assert on it.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

TEST_F(CubeTest, SnapshotMatchesThePinnedPicture)
{
    ASSERT_TRUE(cube->cube->Ready());
    window->Display();
    EXPECT_TRUE(cube->cube->LastError().empty()) << cube->cube->LastError();
    const auto bytes = ReadBytes(std::string(QOR_TEST_DATA_DIR) + "/cube.png");
    auto pinned = Graphics::BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    ASSERT_NE(pinned, nullptr);
    // The sizes are compared first because Differing walks flat arrays: with another row width it
    // would set unrelated pixels against each other.
    ASSERT_EQ(pinned->PixelsWide(), window->BackingWidth());
    ASSERT_EQ(pinned->PixelsHigh(), window->BackingHeight());
    const std::size_t differing = Differing(window->BackingStore(), pinned->ToPremultipliedARGB32());
    EXPECT_LE(double(differing), kMaxDifferingShare * double(window->BackingStore().size())) << differing << " pixels differ";
}

TEST_F(CubeTest, TurnsOnItsTimerAlsoWhileTracking)
{
    auto view = cube->cube;
    const uint64_t frames = view->FramesShown();
    const std::vector<uint32_t> before = window->BackingStore();
    // This click starts the timer and the one near the end stops it, so the test covers a full on
    // and off cycle.
    harness.Click(harness.ViewWithIdentifier(*window, "turning"));
    harness.Advance(0.4);
    harness.RunUntilIdle();
    // Ten ticks in 0.4 seconds means one every 0.04 seconds.
    EXPECT_EQ(view->Ticks(), 10);
    EXPECT_GT(view->FramesShown(), frames);
    EXPECT_NE(window->BackingStore(), before);
    // The same timer fires in the tracking mode of a drag.
    const int64_t ticks = view->Ticks();
    // Moves the clock by 0.05 seconds, more than one interval of 0.04 and less than two. A single
    // pass in the tracking mode must then give exactly one tick, and gives none if the timer is
    // not scheduled for that mode.
    harness.Clock().SetNow(harness.Clock().Now() + 0.05);
    Foundation::RunLoop::Main().RunOnce(Foundation::RunLoopMode::EventTracking);
    EXPECT_EQ(view->Ticks(), ticks + 1);
    harness.Click(harness.ViewWithIdentifier(*window, "turning"));
    harness.Advance(0.4);
    EXPECT_EQ(view->Ticks(), ticks + 1);
}

TEST_F(CubeTest, TheTurningBoxShowsWhetherTheCubeTurns)
{
    // Started by the program as by the box: the box says so, and it stops the cube.
    auto box = std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(*window, "turning"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->State(), kOffState);
    cube->SetTurning(true);
    EXPECT_EQ(box->State(), kOnState);
    harness.Advance(0.2);
    // Only needs to be above zero; the value is kept to show that no tick follows once the box is
    // clicked.
    const int64_t ticks = cube->cube->Ticks();
    EXPECT_GT(ticks, 0);
    harness.Click(box);
    EXPECT_EQ(box->State(), kOffState);
    harness.Advance(0.4);
    EXPECT_EQ(cube->cube->Ticks(), ticks);
}

TEST_F(CubeTest, DraggingTurnsTheCube)
{
    auto view = cube->cube;
    const double yaw = view->Yaw(), pitch = view->Pitch();
    // Moves 40 across and 20 along the other axis, so both angles have to change. The tick count
    // of zero shows that the drag did it and not the timer.
    harness.Drag(view, {100, 100}, {140, 120});
    harness.RunUntilIdle();
    EXPECT_NE(view->Yaw(), yaw);
    EXPECT_NE(view->Pitch(), pitch);
    EXPECT_EQ(view->Ticks(), 0);
}

TEST_F(CubeTest, SaveFrameWritesTheOffscreenFrameAsPng)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/cube.png";
    // Queued before the click, because the panel asks for its answer while the click is being
    // handled. The handler fills in the path as a user would.
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({path});
        return kModalResponseOK;
    });
    harness.Click(harness.ViewWithIdentifier(*window, "save"));
    EXPECT_EQ(cube->statusLabel->StringValue(), "Saved " + path);
    const auto bytes = ReadBytes(path);
    auto saved = Graphics::BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->PixelsWide(), 480);
    ASSERT_EQ(saved->PixelsHigh(), 344);
    // The table encodes the frame's linear bytes, the GL on screen encodes before it
    // rounds: each saved value is the table's entry for a linear byte whose neighbours'
    // entries bracket the value shown.
    window->Display();
    const auto& table = SRGBEncodingTable();
    const std::vector<uint32_t> words = saved->ToPremultipliedARGB32();
    const auto& store = window->BackingStore();
    std::size_t outside = 0;
    for (int32_t y = 0; y < 344; ++y)
        for (int32_t x = 0; x < 480; ++x) {
            const uint32_t got = words[std::size_t(y) * 480 + std::size_t(x)];
            // The store is indexed by its own row width, as the window need not be as wide as the
            // saved frame. The comparison covers its first 344 rows and 480 columns.
            const uint32_t want = store[std::size_t(y) * std::size_t(window->BackingWidth()) + std::size_t(x)];
            // Stops before bit 24, so the three colour channels are compared and alpha is left
            // out.
            for (int shift = 0; shift < 24; shift += 8) {
                const int v = int(got >> shift & 0xFF), shown = int(want >> shift & 0xFF);
                // Finds the linear byte that encodes to v, which needs the table in ascending
                // order. The neighbours are then clamped to 0 and 255 so the ends do not read
                // outside it.
                const auto at = std::lower_bound(table.begin(), table.end(), uint8_t(v)) - table.begin();
                const int low = table[std::size_t(std::max<long>(at - 1, 0))], high = table[std::size_t(std::min<long>(at + 1, 255))];
                // Allows one further level on each side of the bracket: with entries of 100 and
                // 104 around the value, anything from 99 to 105 passes.
                if (shown < low - 1 || shown > high + 1) {
                    ++outside;
                    break;
                }
            }
        }
    EXPECT_LE(double(outside), kMaxDifferingShare * 480 * 344) << outside << " pixels outside";
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck -q '" + path + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
    // A folder that cannot be written leaves the reason in the status.
    EXPECT_FALSE(cube->SaveFrame(folder + "/missing/cube.png"));
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // wording of the reason open.
    EXPECT_EQ(cube->statusLabel->StringValue().rfind("Not saved", 0), 0u);
    std::filesystem::remove_all(folder);
}

TEST_F(CubeTest, ShadersPassGlslangValidator)
{
    if (!QorTest::HaveTool("glslangValidator"))
        GTEST_SKIP() << "glslangValidator is not installed";
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    for (auto [name, source] : {std::pair{"cube.vert", Demo::CubeView::VertexShaderSource()},
                                std::pair{"cube.frag", Demo::CubeView::FragmentShaderSource()}}) {
        // The file's extension matters: the validator tells a vertex from a fragment shader by
        // .vert and .frag.
        const std::string path = folder + "/" + name;
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the validator reads it.
        std::ofstream(path) << source;
        const auto result = QorTest::RunCommand("glslangValidator '" + path + "' 2>&1");
        EXPECT_TRUE(result.ok()) << name << ": " << result.output;
    }
    std::filesystem::remove_all(folder);
}
