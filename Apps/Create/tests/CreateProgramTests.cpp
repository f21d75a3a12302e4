// The built program: its command line, its desktop entry, its window grabbed through
// Qt's offscreen platform with the sample open, and the sample being the project's own
// conversion of the stitch sample.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/Graphics/Canvas2D.h"
#include "SharedCode/tests/ProgramRunner.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace QorSoftware;
using Services::Testing::RunProgram;
using Services::Testing::RunResult;

namespace {

// The sample's thread colours as 0xRRGGBB, read through the engine.
std::vector<uint32_t> SampleThreadColours()
{
    const auto bytes = Services::Testing::ReadBytes(QOR_SAMPLE_VOD);
    ShapeListObjects::CShapeList list;
    Archivers::BufferStreamRO stream(bytes.data(), bytes.size());
    std::vector<uint32_t> out;
    if (ShapeListObjects::Load(list, stream, {}, {}, {}, {}, {}) != ShapeListObjects::kVodLoaded)
        return out;
    for (const auto& entry : list.entries()) {
        const auto* colour = dynamic_cast<const ShapeListObjects::SColourStitch*>(entry->object.get());
        const auto thread = colour ? colour->GetEmbThread() : Qh4::CEmbThread{};
        if (colour && !thread.colours.empty()) {
            const uint32_t c = thread.colours[0].rgb; // 0x00BBGGRR
            out.push_back((c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff));
        }
    }
    return out;
}

std::vector<std::string> CreateHome(const std::string& home)
{
    return {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
            "XDG_STATE_HOME=" + home + "/state", "QT_QPA_PLATFORM=offscreen"};
}

TEST(CreateProgram, HelpVersionAndUsage)
{
    const RunResult help = RunProgram({QOR_CREATE_PROGRAM, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
    const RunResult version = RunProgram({QOR_CREATE_PROGRAM, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("qor-create ", 0), 0u);
    EXPECT_EQ(RunProgram({QOR_CREATE_PROGRAM, "--screenshot"}).status, 2);
}

TEST(CreateProgram, DesktopEntryValidatesAndOpensObjectFiles)
{
    ASSERT_TRUE(Services::Testing::HaveTool("desktop-file-validate")) << "desktop-file-utils is in tools/deps.txt";
    const RunResult r = RunProgram({"desktop-file-validate", QOR_CREATE_DESKTOP});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::ifstream in(QOR_CREATE_DESKTOP);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* expected : {"Exec=qor-create %F", "MimeType=application/x-qor-vod;"})
        EXPECT_NE(text.str().find(expected), std::string::npos) << expected;
}

TEST(CreateProgram, ScreenshotShowsTheFlowersThreadsInsideTheHoop)
{
    Services::Testing::TempFolder t;
    const std::string png = t / "create.png";
    const RunResult r = RunProgram({QOR_CREATE_PROGRAM, "--screenshot", png, t / "missing.vod", QOR_SAMPLE_VOD},
                                   CreateHome(t.path()), 240);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("missing.vod"), std::string::npos);
    const auto image = QorPlatform::Graphics::LoadPng(png);
    ASSERT_TRUE(image);
    ASSERT_GT(image->width, 400);
    // Pixels nearer to each of the sample's thread colours than to the others and to the
    // canvas: the drawn stitches are shaded, so they are not of the thread's exact colour.
    const auto colours = SampleThreadColours();
    ASSERT_GE(colours.size(), 3u);
    const auto counts = Services::Testing::PixelsNearestEachColour(image->pixels, colours, {image->pixels[0] & 0xffffff, 0xffffff});
    // The flower's small yellow centre, shaded on the hoop's white inside, keeps few
    // pixels nearer its thread than to white.
    for (size_t i = 0; i < colours.size(); ++i)
        EXPECT_GT(counts[i], 30u) << std::hex << colours[i];
}

TEST(CreateProgram, ShippedSampleIsTheProjectsOwnConversion)
{
    Services::Testing::TempFolder t;
    const std::string made = t / "Flower.vod";
    const RunResult r = RunProgram({QOR_VOD_SAMPLE_MAKER, QOR_SAMPLE_QH4, made}, CreateHome(t.path()), 240);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Services::Testing::ReadBytes(made), Services::Testing::ReadBytes(QOR_SAMPLE_VOD));
}

} // namespace
