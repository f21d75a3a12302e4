// The built program: its command line, its desktop entry, and its window grabbed through
// Qt's offscreen platform with the sample open.
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/Window/EditingView.h"
#include "Platform/Graphics/Canvas2D.h"
#include "SharedCode/tests/ProgramRunner.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace QorSoftware;
using Services::Testing::RunProgram;
using Services::Testing::RunResult;

namespace {

// Runs the built editor as a separate process and judges it from outside, by its exit status, its
// output and the PNG it writes. The runs meant to produce a picture get the environment built
// here, which puts the home and XDG folders under the test's temporary folder and needs no
// display. For the colour check the sample is also opened in the test process through the engine,
// and the colours read there are looked for in the picture. The temporary folder has to outlive
// both the run and the reading of the PNG.
std::vector<std::string> PrivateHome(const std::string& home)
{
    return {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
            "XDG_STATE_HOME=" + home + "/state", "QT_QPA_PLATFORM=offscreen"};
}

// The sample's thread colours as the engine reads them.
std::vector<uint32_t> SampleThreadColours()
{
    EmbroideryEditing::CEditingWindowDocument doc;
    doc.SetEmbroiderySettings(std::make_shared<EmbroideryEditing::CEmbroiderySettings>(EmbroideryEditing::CEmbroiderySettings{0}));
    std::vector<uint32_t> out;
    // An empty result stands for a sample that did not open, and also for a first design that is
    // not an embroidery or has no source. The caller asserts that the list is not empty, because
    // its loop over the colours would otherwise pass without checking anything.
    if (!doc.Open(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring()).Succeeded())
        return out;
    auto embroidery = std::dynamic_pointer_cast<EmbroideryEditing::CEmbroidery>(doc.GetDesignList()->CShDesignAt(0));
    auto source = embroidery ? embroidery->GetSourceDesign() : nullptr;
    for (size_t i = 0; source && i < source->GetColourCount(); ++i) {
        // Red and blue change places and green stays: 0x00112233 becomes 0x330000 | 0x2200 | 0x11
        // = 0x332211. A thread without colours is skipped, so positions in the result need not
        // match the design's thread numbers.
        const auto thread = source->GetColour(i);
        // 0x00BBGGRR as 0xRRGGBB.
        if (const uint32_t c = thread.colours.empty() ? 0 : thread.colours[0].rgb; !thread.colours.empty())
            out.push_back((c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff));
    }
    return out;
}

} // namespace

TEST(EmbroideryProgram, HelpVersionAndUsage)
{
    const RunResult help = RunProgram({QOR_EMBROIDERY_PROGRAM, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
    const RunResult version = RunProgram({QOR_EMBROIDERY_PROGRAM, "--version"});
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; any text before the program's name fails it.
    EXPECT_EQ(version.out.rfind("qor-embroidery ", 0), 0u);
    // The option without its file name is a usage error and has its own status, 2.
    EXPECT_EQ(RunProgram({QOR_EMBROIDERY_PROGRAM, "--screenshot"}).status, 2);
}

TEST(EmbroideryProgram, DesktopEntryValidatesAndListsTheKindsItOpens)
{
    // A missing validator fails the test instead of skipping it.
    ASSERT_TRUE(Services::Testing::HaveTool("desktop-file-validate")) << "desktop-file-utils is in tools/deps.txt";
    const RunResult r = RunProgram({"desktop-file-validate", QOR_EMBROIDERY_DESKTOP});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::ifstream in(QOR_EMBROIDERY_DESKTOP);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* expected : {"Exec=qor-embroidery %F", "application/x-qor-pes;", "application/x-qor-vod;"})
        EXPECT_NE(text.str().find(expected), std::string::npos) << expected;
}

TEST(EmbroideryProgram, ScreenshotOfTheSampleShowsItsThreadColours)
{
    Services::Testing::TempFolder t;
    const std::string png = t / "editor.png";
    const RunResult r = RunProgram({QOR_EMBROIDERY_PROGRAM, "--screenshot", png, QOR_SAMPLE_DESIGN}, PrivateHome(t.path()), 240);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto image = QorPlatform::Graphics::LoadPng(png);
    ASSERT_TRUE(image);
    EXPECT_GT(image->width, 200);
    const auto colours = SampleThreadColours();
    ASSERT_FALSE(colours.empty());
    // The counts are read by the same index as the colours, so the two lists must stay in the same
    // order.
    const auto counts = Services::Testing::PixelsNearestEachColour(image->pixels, colours, {0xffffff});
    for (size_t i = 0; i < colours.size(); ++i)
        EXPECT_GT(counts[i], 50u) << std::hex << colours[i];

    // The bar of controls along the top shows its labels; the work area under it the
    // fabric's texture: thousands of light shades of its colour, where the flat mode's
    // plain fill with its grid and edges gives about a thousand.
    const auto channel = [](uint32_t p, int shift) { return int(p >> shift & 0xff); };
    size_t labelPixels = 0;
    std::set<uint32_t> fabricShades;
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) {
            // The pixels hold red in the low byte, the reverse of the 0xRRGGBB thread colours
            // above. The index is computed in size_t so that a large picture cannot overflow 32
            // bits.
            const uint32_t p = image->pixels[size_t(y) * size_t(image->width) + size_t(x)];
            const int r = channel(p, 0), g = channel(p, 8), b = channel(p, 16);
            // Dark means an average channel below 160: (150, 150, 150) sums to 450 and counts,
            // (170, 170, 170) sums to 510 and does not.
            if (y < 30 && r + g + b < 3 * 160)
                ++labelPixels;
            // Takes light, bluish pixels from the left six tenths of the picture: (180, 190, 210)
            // passes, since 210 > 195 and 580 > 510, while a neutral grey fails the blue test. The
            // mask drops the top byte, so alpha cannot make two equal shades count as different.
            if (y > 40 && x < image->width * 6 / 10 && b > r + 15 && r + g + b > 3 * 170)
                fabricShades.insert(p & 0xffffff);
        }
    EXPECT_GT(labelPixels, 300u) << labelPixels;
    EXPECT_GT(fabricShades.size(), 3000u) << fabricShades.size();
}

TEST(EmbroideryProgram, MissingFilesAreNamedAndTheRestOpens)
{
    Services::Testing::TempFolder t;
    const std::string png = t / "editor.png";
    // An unknown option, a missing file and a folder come before the sample; none of them may stop
    // the run or change its exit status.
    const RunResult r = RunProgram({QOR_EMBROIDERY_PROGRAM, "--screenshot", png, "--unknown-option", t / "missing.qh4",
                                    t.path(), QOR_SAMPLE_DESIGN},
                                   PrivateHome(t.path()), 240);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("missing.qh4"), std::string::npos) << r.err;
    EXPECT_TRUE(Services::Testing::FileExists(png));
}

TEST(EmbroideryProgram, TwoThousandMissingFilesAreEachNamedOnce)
{
    Services::Testing::TempFolder t;
    const std::string png = t / "editor.png";
    std::vector<std::string> command{QOR_EMBROIDERY_PROGRAM, "--screenshot", png};
    for (int i = 0; i < 2000; ++i)
        command.push_back(t / ("missing-" + std::to_string(i) + ".pes"));
    command.push_back(QOR_SAMPLE_DESIGN);
    const RunResult r = RunProgram(command, PrivateHome(t.path()), 240);
    // The message is cut to 400 characters because the error output is expected to hold two
    // thousand names.
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 400);
    size_t named = 0;
    // The search resumes one character after each hit, so it counts occurrences and not lines; a
    // file named twice would push the total above 2000.
    for (size_t at = r.err.find("missing-"); at != std::string::npos; at = r.err.find("missing-", at + 1))
        ++named;
    EXPECT_EQ(named, 2000u);
    EXPECT_TRUE(Services::Testing::FileExists(png));
}
