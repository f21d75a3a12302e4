// The shipped paint-and-draw sample: the maker's output, and its thumbnail as the
// desktop makes it.
#include "Platform/Graphics/BitmapImageRep.h"
#include "SharedCode/tests/ProgramRunner.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Services::Testing;

TEST(BwdSample, ShippedDrawingIsWhatItsMakerWrites)
{
    TempFolder t;
    const std::string made = t / "Flower.bwd";
    const RunResult r = RunProgram({QOR_BWD_SAMPLE_MAKER, made});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, made + "\n");
    EXPECT_EQ(ReadBytes(made), ReadBytes(QOR_SAMPLE_BWD));
}

TEST(BwdSample, ThumbnailShowsTheDrawingsFillColours)
{
    ASSERT_TRUE(HaveTool("pngcheck")) << "pngcheck is in tools/deps.txt";
    TempFolder t;
    const std::string out = t / "Flower-bwd-thumbnail.png";
    const RunResult r = RunProgram({QOR_THUMBNAILER_PROGRAM, "-s", "256", QOR_SAMPLE_BWD, out});
    ASSERT_EQ(r.status, 0) << r.err;
    const RunResult check = RunProgram({"pngcheck", out});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("(256x256, 32-bit RGB+alpha"), std::string::npos) << check.out;
    const std::vector<std::uint8_t> png = ReadBytes(out);
    const auto rep = QorPlatform::Graphics::BitmapImageRep::ImageRepWithData(png.data(), png.size());
    ASSERT_TRUE(rep);
    // Pink petals, the yellow centre and the green stem and leaf, each in many pixels.
    int pink = 0, yellow = 0, green = 0, clear = 0;
    for (int y = 0; y < rep->PixelsHigh(); ++y)
        for (int x = 0; x < rep->PixelsWide(); ++x) {
            std::uint8_t s[4];
            rep->GetSamples8(x, y, s);
            clear += s[3] == 0;
            if (s[3] != 255)
                continue;
            pink += s[0] > 200 && s[1] < 120 && s[2] > 120;
            yellow += s[0] > 220 && s[1] > 170 && s[2] < 80;
            green += s[0] < 100 && s[1] > 140 && s[2] < 110;
        }
    EXPECT_GT(pink, 3000);
    EXPECT_GT(yellow, 300);
    EXPECT_GT(green, 300);
    EXPECT_GT(clear, 10000); // the drawing is not a rectangle: around it stays transparent
}

} // namespace
