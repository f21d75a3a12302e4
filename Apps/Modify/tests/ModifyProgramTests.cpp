// The built program: its command line, its desktop entry, and its window grabbed through
// Qt's offscreen platform with the sample open.
#include "Platform/Graphics/Canvas2D.h"
#include "SharedCode/tests/ProgramRunner.h"
#include "SharedCode/tests/TestDesigns.h"
#include "StEdCommon/Application/OpenDesign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace QorSoftware;
using Services::Testing::RunProgram;
using Services::Testing::RunResult;

namespace {

std::vector<std::string> ModifyPrivateHome(const std::string& home)
{
    return {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
            "XDG_STATE_HOME=" + home + "/state", "QT_QPA_PLATFORM=offscreen"};
}

// The sample's thread colours (0xRRGGBB) as the engine reads them.
std::vector<uint32_t> ModifySampleColours()
{
    std::vector<uint32_t> out;
    const auto opened = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), {});
    for (const auto& d : opened.designs)
        for (size_t i = 0; i < d.design->GetColourCount(); ++i)
            if (const auto thread = d.design->GetColour(i); !thread.colours.empty()) {
                const uint32_t c = thread.colours[0].rgb;
                out.push_back((c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff));
            }
    return out;
}

} // namespace

TEST(ModifyProgram, HelpVersionAndUsage)
{
    const RunResult help = RunProgram({QOR_MODIFY_PROGRAM, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--edit-qh4-in-stitch-editor"), std::string::npos);
    const RunResult version = RunProgram({QOR_MODIFY_PROGRAM, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("qor-modify ", 0), 0u);
    EXPECT_EQ(RunProgram({QOR_MODIFY_PROGRAM, "--screenshot"}).status, 2);
}

TEST(ModifyProgram, DesktopEntryValidatesAndListsTheReadableKinds)
{
    ASSERT_TRUE(Services::Testing::HaveTool("desktop-file-validate")) << "desktop-file-utils is in tools/deps.txt";
    const RunResult r = RunProgram({"desktop-file-validate", QOR_MODIFY_DESKTOP});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::ifstream in(QOR_MODIFY_DESKTOP);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* expected : {"Exec=qor-modify %F", "application/x-qor-pes;", "Name=Lumarin Modify"})
        EXPECT_NE(text.str().find(expected), std::string::npos) << expected;
}

TEST(ModifyProgram, ScreenshotOfTheSampleShowsItsThreadColours)
{
    Services::Testing::TempFolder t;
    const std::string png = t / "modify.png";
    // Unknown options and files that are not there are passed over.
    const RunResult r = RunProgram({QOR_MODIFY_PROGRAM, "--screenshot", png, "--unknown-option", t / "missing.qh4",
                                    QOR_SAMPLE_DESIGN},
                                   ModifyPrivateHome(t.path()), 240);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("missing.qh4"), std::string::npos) << r.err;
    const auto image = QorPlatform::Graphics::LoadPng(png);
    ASSERT_TRUE(image);
    EXPECT_GT(image->width, 200);
    const auto colours = ModifySampleColours();
    ASSERT_FALSE(colours.empty());
    const auto counts = Services::Testing::PixelsNearestEachColour(image->pixels, colours, {0xffffff});
    for (size_t i = 0; i < colours.size(); ++i)
        EXPECT_GT(counts[i], 50u) << std::hex << colours[i];
}
