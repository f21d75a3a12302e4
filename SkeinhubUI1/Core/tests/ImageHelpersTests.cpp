/*
 * Checks the image helpers by reading back the pixels of the bitmaps they return: colour and
 * thread swatches, tinted fabric textures, inversion, masking, proportional scaling and tiled
 * drawing. Most tests build a plain swatch, pass it through one helper and compare single pixels
 * with values worked out by hand. The fixture collects log lines and provides a temporary folder,
 * because a texture that cannot be read is expected to give a plain swatch and a log line instead
 * of an error. Tiled drawing goes to the current graphics context, which is shared state that has
 * to be set before drawing and reset afterwards.
 */
#include "SkeinhubUI1/Core/ImageHelpers.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/Textures/FabricBackground.h"
#include "Graphics/Textures/Textures.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Qh4Values/EmbThread.h"
#include "StitchList/ColourData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace QorHelpers;
using namespace QorPlatform::Graphics;

namespace {

// Takes the last representation. The result is null for a null image, for one without
// representations and for one whose last representation is not a bitmap, so callers assert on it
// before reading pixels.
std::shared_ptr<BitmapImageRep> BitmapOf(const std::shared_ptr<const Image>& image)
{
    return image && !image->Representations().empty()
               ? std::dynamic_pointer_cast<BitmapImageRep>(image->Representations().back())
               : nullptr;
}

// For a bitmap without alpha the fourth value is not the stored padding byte: the inversion test
// expects 0 here while the raw byte is 255.
std::array<int, 4> Pixel(const BitmapImageRep& rep, int x, int y)
{
    uint8_t s[4];
    rep.GetSamples8(x, y, s);
    return {s[0], s[1], s[2], s[3]};
}

class ImageHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink keeps a pointer to this fixture, so TearDown has to remove it before the object
        // is destroyed.
        QorPlatform::Foundation::SetLogSinkForTesting([this](const std::string& line) { log.push_back(line); });
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("image-helpers-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        QorPlatform::Foundation::SetLogSinkForTesting({});
        // The current context outlasts a test; clearing it here keeps a test that stopped half-way
        // from leaving its context to the next one.
        GraphicsContext::SetCurrentContext(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder + "/" + name;
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // its path is returned. Binary mode keeps the picture bytes unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The swatch's size, and whether every pixel is the plain colour.
    static bool IsPlain(const std::shared_ptr<Image>& image, std::array<int, 3> rgb)
    {
        // An image without a bitmap counts as not plain, so a helper that returned null fails the
        // expectation instead of crashing the test.
        const auto rep = BitmapOf(image);
        if (!rep)
            return false;
        for (int y = 0; y < rep->PixelsHigh(); ++y)
            for (int x = 0; x < rep->PixelsWide(); ++x) {
                // Alpha is left out of the comparison, since swatches have no alpha samples.
                const auto p = Pixel(*rep, x, y);
                if (p[0] != rgb[0] || p[1] != rgb[1] || p[2] != rgb[2])
                    return false;
            }
        return true;
    }

    // Grows with each logged line, so tests clear it before they count the lines of one case.
    std::vector<std::string> log;
    std::string folder;
};

// The fractions are whole numbers over 255, so the bytes come back as exactly 200, 30 and 60.
const Color kRose{200 / 255.0, 30 / 255.0, 60 / 255.0, 1};

TEST_F(ImageHelpersTest, ColourSwatchesAreRgbBitmapsWithoutAlpha)
{
    const auto image = ImageWithWidth(5, 3, kRose, QorSoftware::nullopt);
    const auto rep = BitmapOf(image);
    ASSERT_TRUE(rep);
    EXPECT_EQ(image->Size().width, 5);
    EXPECT_EQ(rep->SamplesPerPixel(), 3);
    EXPECT_EQ(rep->BitsPerPixel(), 32);
    // Three samples are stored in 32 bits, the fourth byte being padding: 5 pixels x 4 bytes = 20.
    EXPECT_EQ(rep->BytesPerRow(), 20);
    EXPECT_FALSE(rep->HasAlpha());
    EXPECT_EQ(rep->GetColorSpaceName(), ColorSpaceName::CalibratedRGB);
    EXPECT_TRUE(IsPlain(image, {200, 30, 60}));
    // Without a colour the swatch is black.
    EXPECT_TRUE(IsPlain(ImageWithWidth(2, 2, QorSoftware::nullopt, ColorSpaceName::SRGB), {0, 0, 0}));
    EXPECT_EQ(BitmapOf(ImageWithWidth(2, 2, kRose, ColorSpaceName::SRGB))->GetColorSpaceName(), ColorSpaceName::SRGB);
    // Sizes and colour spaces that cannot give an RGB bitmap return null: a zero side, a
    // white-only space, and a size whose row alone takes 2^30 x 4 = 2^32 bytes, more than 32 bits
    // can count.
    EXPECT_FALSE(ImageWithWidth(0, 3, kRose, QorSoftware::nullopt));
    EXPECT_FALSE(ImageWithWidth(3, 3, kRose, ColorSpaceName::DeviceWhite));
    EXPECT_FALSE(ImageWithWidth(1u << 30, 1u << 30, kRose, QorSoftware::nullopt));
}

TEST_F(ImageHelpersTest, TheTextureListIsNoneThenTheLibrarysTextures)
{
    // "None" is not a texture but the choice of no texture; it takes index 0, so the eight real
    // ones run from 1 to 8.
    const auto names = AvailableQorTextures();
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[0], QorTextureNone());
    EXPECT_EQ(names[0], "None");
    EXPECT_EQ(names[1], "Aida");
    EXPECT_EQ(names[8], "Woven");
}

TEST_F(ImageHelpersTest, TintedTexturesAreTheEnginesFabricTilesInTheColour)
{
    const auto image = ImageWithColoredQorTexture("Silk", kRose);
    const auto rep = BitmapOf(image);
    ASSERT_TRUE(rep);
    ASSERT_EQ(rep->PixelsWide(), 128);
    QorSoftware::Graphics::CColourMap32bit tile;
    // The colour is packed with red in the lowest byte, then green and blue, and the tile's pixels
    // are unpacked the same way below.
    QorSoftware::Graphics::MakeTexture(tile, 200 | 30 << 8 | 60 << 16, QorSoftware::Graphics::Silk);
    // The tile is stored row by row, 128 pixels each: index 130 is x = 2, y = 1.
    for (int i = 0; i < 128 * 128; ++i) {
        const uint32_t want = tile.GetData()[i];
        const auto p = Pixel(*rep, i % 128, i / 128);
        ASSERT_EQ(p[0], int(want & 0xFF)) << i;
        ASSERT_EQ(p[1], int(want >> 8 & 0xFF)) << i;
        ASSERT_EQ(p[2], int(want >> 16 & 0xFF)) << i;
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ImageHelpersTest, TexturesThatCannotBeReadGiveThePlainSwatchWithALogLine)
{
    // One byte per pixel for a picture 4097 wide, so that file is complete and is refused for its
    // width alone.
    const std::string body4097(4097, '\x40');
    // In order: the text variant of the format, one pixel too wide, 15 bytes where 4 x 4 = 16 are
    // needed, a maximum level of 0, a height that is not a number, an empty file and a file that
    // does not exist.
    const std::string cases[] = {
        Write("magic.pgm", "P2\n1 1\n255\n7\n"),
        Write("wide.pgm", "P5\n4097 1\n255\n" + body4097),
        Write("short.pgm", "P5\n4 4\n255\n" + std::string(15, 'x')),
        Write("nomax.pgm", "P5\n1 1\n0\n" + std::string(1, 'x')),
        Write("header.pgm", "P5\n1 x\n255\n" + std::string(1, 'x')),
        Write("empty.pgm", ""),
        folder + "/missing.pgm",
    };
    for (const std::string& path : cases) {
        // Cleared for each file so that exactly one line per failure can be required, not just
        // some line.
        log.clear();
        const auto image = ImageWithColoredTextureFile(path, kRose);
        ASSERT_TRUE(image) << path;
        EXPECT_EQ(image->Size().width, 128) << path;
        EXPECT_EQ(image->Size().height, 128) << path;
        EXPECT_TRUE(IsPlain(image, {200, 30, 60})) << path;
        EXPECT_EQ(log.size(), 1u) << path;
    }
    log.clear();
    EXPECT_TRUE(IsPlain(ImageWithColoredQorTexture("No such fabric", kRose), {200, 30, 60}));
    // "Silk" is a known texture, but a name with a path in front of it is treated as unknown.
    EXPECT_TRUE(IsPlain(ImageWithColoredQorTexture("../Silk", kRose), {200, 30, 60}));
    EXPECT_EQ(log.size(), 2u);
    // Choosing no texture is not a failure: the swatch is the same, yet the log stays at the two
    // lines from above.
    EXPECT_TRUE(IsPlain(ImageWithColoredQorTexture(QorTextureNone(), kRose), {200, 30, 60}));
    EXPECT_EQ(log.size(), 2u);
    // A 4096-wide texture is read.
    const auto wide = ImageWithColoredTextureFile(Write("ok.pgm", "P5\n4096 1\n255\n" + std::string(4096, 'x')), kRose);
    EXPECT_EQ(wide->Size().width, 4096);
}

// Fixtures made by netpbm, an independent writer of the format.
TEST_F(ImageHelpersTest, NetpbmPicturesAreReadOrGiveThePlainSwatch)
{
    if (!QorTest::HaveTool("pgmmake") || !QorTest::HaveTool("ppmmake") || !QorTest::HaveTool("pamdepth"))
        GTEST_SKIP() << "netpbm is not installed";
    struct Case {
        const char* command; // writes the file given as $F
        int width;           // 128: the plain swatch
        int level;           // grey level of the picture's pixels; -1 for the plain swatch
        bool logs;
    };
    // Levels are on a scale of 255 whatever the file's depth: 0.25 gives 63.75, so 64, and 0.5
    // gives 128 even in 16-bit files. Pure red becomes grey 0.299 x 255 = 76. The cut file keeps
    // 15 bytes, of which 11 are header, leaving 4 of its 9 pixels. Bytes after a complete picture
    // are logged, but the picture is still used.
    const Case cases[] = {
        {"pgmmake 0.25 1 1 > $F", 1, 64, false},
        {"pgmmake 0.5 4096 4096 > $F", 4096, 128, false},
        {"pgmmake 0.5 4097 4097 > $F", 128, -1, true},
        {"ppmmake rgb:ff/00/00 3 2 > $F", 3, 76, false},
        {"ppmmake rgb:80/80/80 4097 4097 > $F", 128, -1, true},
        {"pgmmake -maxval=65535 0.5 2 2 > $F", 2, 128, false},
        {"pgmmake 0.5 2 2 | pamdepth 65535 > $F", 2, 128, false},
        {"pgmmake 1 3 3 | head -c 15 > $F", 128, -1, true},
        {"(pgmmake 0.25 2 2; printf 'tail') > $F", 2, 64, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string path = folder + "/netpbm" + std::to_string(i++) + ".pnm";
        std::string command = c.command;
        // The path is put in quotes for the shell. Each command has to contain $F, because replace
        // throws when find comes back empty-handed.
        command.replace(command.find("$F"), 2, "'" + path + "'");
        ASSERT_TRUE(QorTest::RunCommand(command + " 2>/dev/null").ok()) << command;
        log.clear();
        // Black tints every level to its own grey (less 50): the level shows through.
        const auto image = ImageWithColoredTextureFile(path, Color{0, 0, 0, 1});
        ASSERT_TRUE(image) << command;
        EXPECT_EQ(image->Size().width, c.width) << command;
        EXPECT_EQ(!log.empty(), c.logs) << command;
        const auto rep = BitmapOf(image);
        QorSoftware::Graphics::CSystem8Recolour recolour;
        // The plain swatch is expected as 0, the tint itself being black. Otherwise the engine's
        // own recolouring gives the expected value, so the test does not repeat its formula.
        const int want = c.level < 0 ? 0 : int(recolour(c.level, 0) & 0xFF);
        // The first and last pixels together show that the picture was read to its end. Red is
        // checked in one and green in the other, which works because a black tint leaves grey.
        EXPECT_EQ(Pixel(*rep, 0, 0)[0], want) << command;
        EXPECT_EQ(Pixel(*rep, rep->PixelsWide() - 1, rep->PixelsHigh() - 1)[1], want) << command;
    }
}

TEST_F(ImageHelpersTest, ThreadSwatchesHaveTheirSize)
{
    QorSoftware::ColourData record;
    record.colours[0] = 0x00336699;
    const auto swatch = ImageWithColorData(&record);
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->Size().width, 120);
    EXPECT_EQ(swatch->Size().height, 25);
    QorSoftware::Qh4::CEmbThread thread;
    thread.colours = {QorSoftware::Qh4::CEmbThread::RGB_Length{0x00336699, 1}};
    // Fractions of a point are cut off, not rounded: 60.7 gives 60 pixels.
    EXPECT_EQ(ImageFromEmbThread(&thread, SizeF{60.7, 20})->Size().width, 60);
    // A negative side, like a missing colour record, gives no image.
    EXPECT_FALSE(ImageFromEmbThread(&thread, SizeF{-1, 20}));
    EXPECT_FALSE(ImageWithColorData(nullptr));
}

TEST_F(ImageHelpersTest, InversionComplementsEveryByte)
{
    const auto image = ImageWithWidth(3, 2, kRose, QorSoftware::nullopt);
    const auto inverted = InvertImage(image.get());
    const auto rep = BitmapOf(inverted);
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->BytesPerRow(), 12);
    // 255 - 200 = 55, 255 - 30 = 225 and 255 - 60 = 195.
    EXPECT_EQ(Pixel(*rep, 2, 1), (std::array<int, 4>{55, 225, 195, 0}));
    // The unused fourth byte of each pixel is complemented too.
    EXPECT_EQ(rep->BitmapData()[3], 255);
    EXPECT_FALSE(InvertImage(nullptr));
    // It has a size but no representation, so there are no pixels to invert.
    const Image empty(SizeF{4, 4});
    EXPECT_FALSE(InvertImage(&empty));
}

TEST_F(ImageHelpersTest, MasksHideWhereTheyAreLight)
{
    const auto image = std::shared_ptr<const Image>(ImageWithWidth(4, 2, kRose, QorSoftware::nullopt));
    // Without a mask the very same image object comes back, not a copy.
    EXPECT_EQ(ImageFromImage(image, nullptr, false), image);
    // Left half black (shows), right half white (hides).
    auto mask = ImageWithWidth(2, 1, Color{0, 0, 0, 1}, QorSoftware::nullopt);
    // Each mask pixel takes four bytes, so bytes 4 to 6 are the colour of the second one. The 2 x
    // 1 mask is stretched over the 4 x 2 image, each of its pixels covering two columns and both
    // rows.
    uint8_t* m = BitmapOf(mask)->BitmapData();
    m[4] = m[5] = m[6] = 255;
    const auto masked = BitmapOf(ImageFromImage(image, mask.get(), false));
    ASSERT_TRUE(masked);
    // The source has no alpha, but the result does: shown pixels have 255 and hidden ones 0.
    EXPECT_EQ(Pixel(*masked, 0, 0), (std::array<int, 4>{200, 30, 60, 255}));
    EXPECT_EQ(Pixel(*masked, 3, 1)[3], 0);
    const auto inverted = BitmapOf(ImageFromImage(image, mask.get(), true));
    EXPECT_EQ(Pixel(*inverted, 0, 0)[3], 0);
    EXPECT_EQ(Pixel(*inverted, 3, 1), (std::array<int, 4>{200, 30, 60, 255}));
}

TEST_F(ImageHelpersTest, AnOpaqueMaskWithAlphaInvertsByItsLevels)
{
    // As masks read from files are: four samples, opaque everywhere.
    const auto image = std::shared_ptr<const Image>(ImageWithWidth(4, 2, kRose, QorSoftware::nullopt));
    // Both mask pixels have alpha 255, so only their colour levels can tell them apart; an
    // inversion that went by alpha would treat the two halves alike.
    auto rep = QorPlatform::Graphics::BitmapImageRep::Create(2, 1, 8, 4, true, false, ColorSpaceName::SRGB, 0, 0, 0);
    uint8_t* m = rep->BitmapData();
    m[0] = m[1] = m[2] = 255, m[3] = 255; // white left
    m[4] = m[5] = m[6] = 0, m[7] = 255;   // black right
    auto mask = std::make_shared<Image>(SizeF{2, 1});
    mask->AddRepresentation(rep);
    const auto inverted = BitmapOf(ImageFromImage(image, mask.get(), true));
    ASSERT_TRUE(inverted);
    EXPECT_EQ(Pixel(*inverted, 0, 0), (std::array<int, 4>{200, 30, 60, 255}));
    EXPECT_EQ(Pixel(*inverted, 3, 1)[3], 0);
    // Without inversion the mask acts like one without alpha: white hides and black shows.
    const auto plain = BitmapOf(ImageFromImage(image, mask.get(), false));
    ASSERT_TRUE(plain);
    EXPECT_EQ(Pixel(*plain, 0, 0)[3], 0);
    EXPECT_EQ(Pixel(*plain, 3, 1), (std::array<int, 4>{200, 30, 60, 255}));
}

TEST_F(ImageHelpersTest, ProportionalScalingKeepsTheAspectAndCentres)
{
    const auto wide = ImageWithWidth(200, 100, kRose, QorSoftware::nullopt);
    const auto scaled = ImageProportionallyScaledToSize(*wide, SizeF{100, 100});
    const auto rep = BitmapOf(scaled);
    ASSERT_TRUE(rep);
    EXPECT_EQ(scaled->Size().width, 100);
    // Drawn at (0, 25, 100, 50): rows 25 to 74 from either edge.
    EXPECT_EQ(Pixel(*rep, 50, 24)[3], 0);
    EXPECT_EQ(Pixel(*rep, 50, 25), (std::array<int, 4>{200, 30, 60, 255}));
    EXPECT_EQ(Pixel(*rep, 0, 74)[3], 255);
    EXPECT_EQ(Pixel(*rep, 99, 75)[3], 0);
    // 10 x 40 already fills the height of 40, so the scale is 1 and the spare 30 columns are
    // shared evenly. The picture covers columns 15 to 24, and the checks look at both sides of
    // each edge.
    const auto tall = BitmapOf(ImageProportionallyScaledToSize(*ImageWithWidth(10, 40, kRose, QorSoftware::nullopt), SizeF{40, 40}));
    EXPECT_EQ(Pixel(*tall, 14, 20)[3], 0);
    EXPECT_EQ(Pixel(*tall, 15, 20)[3], 255);
    EXPECT_EQ(Pixel(*tall, 24, 20)[3], 255);
    EXPECT_EQ(Pixel(*tall, 25, 20)[3], 0);
    // An image without pixels or a target with a zero side gives null.
    EXPECT_FALSE(ImageProportionallyScaledToSize(Image(SizeF{10, 10}), SizeF{5, 5}));
    EXPECT_FALSE(ImageProportionallyScaledToSize(*wide, SizeF{0, 5}));
}

// Adds a drawing surface to the fixture; the tile's two colours make its position and direction
// visible in single pixels.
class TiledDrawing : public ImageHelpersTest {
protected:
    // An 8 x 8 context with the two-pixel tile (red, blue) drawn over it.
    std::shared_ptr<BitmapImageRep> Draw(float angle, SizeF tileSize = {}, PointD offset = {}, float fraction = 1)
    {
        // The tile starts out all red; bytes 4 to 6 then make its second pixel blue.
        auto tile = ImageWithWidth(2, 1, Color{1, 0, 0, 1}, QorSoftware::nullopt);
        uint8_t* t = BitmapOf(tile)->BitmapData();
        t[4] = 0, t[5] = 0, t[6] = 255;
        auto rep = BitmapImageRep::Create(8, 8, 8, 4, true, false, ColorSpaceName::SRGB, 0, 0, 0);
        auto context = GraphicsContext::WithBitmapImageRep(rep);
        // DrawTiledInRect takes no context and draws into the current one, so it has to be set
        // first. It is reset right after, which the check without a context relies on.
        GraphicsContext::SetCurrentContext(context);
        DrawTiledInRect(*tile, RectF{0, 0, 8, 8}, angle, tileSize, offset, fraction);
        GraphicsContext::SetCurrentContext(nullptr);
        // Flushed before the bitmap is handed back, so that the pixels read by the tests include
        // the drawing.
        context->Flush();
        return rep;
    }
    // Allows a difference of 1 per sample for rounding while drawing.
    static bool Near(std::array<int, 4> a, std::array<int, 4> b)
    {
        for (int i = 0; i < 4; ++i)
            if (std::abs(a[i] - b[i]) > 1)
                return false;
        return true;
    }
    const std::array<int, 4> red{255, 0, 0, 255}, blue{0, 0, 255, 255};
};

TEST_F(TiledDrawing, TilesStartAtTheRectanglesMiddleAndTurnClockwise)
{
    // Unturned: the tile's first pixel at x = 4, columns alternating.
    auto rep = Draw(0);
    // The pattern also extends to the left of its start: x = 0 is two whole tiles before x = 4 and
    // so is red again.
    for (int y : {0, 7}) {
        EXPECT_TRUE(Near(Pixel(*rep, 4, y), red)) << y;
        EXPECT_TRUE(Near(Pixel(*rep, 5, y), blue)) << y;
        EXPECT_TRUE(Near(Pixel(*rep, 0, y), red)) << y;
    }
    // A quarter turn: rows alternate instead, red on the rectangle's middle row.
    rep = Draw(90);
    // Row 4 fixes the direction: a quarter turn the other way would make it blue.
    for (int x : {0, 3, 7}) {
        EXPECT_TRUE(Near(Pixel(*rep, x, 4), red)) << x;
        EXPECT_TRUE(Near(Pixel(*rep, x, 5), blue)) << x;
    }
    // A tile size of 4 x 1 points doubles each pixel (sampled smoothly); the offset
    // moves the tile right.
    rep = Draw(0, SizeF{4, 1}, PointD{2, 0});
    // Smooth sampling mixes neighbouring pixels, so only the stronger colour is compared. The tile
    // starts at 4 + 2 = 6 and repeats every 4, which puts red on 6, 7, 2 and 3 and blue on the
    // rest.
    const auto redder = [&](int x) { return Pixel(*rep, x, 0)[0] > Pixel(*rep, x, 0)[2]; };
    EXPECT_TRUE(redder(6) && redder(7) && redder(2) && redder(3));
    EXPECT_FALSE(redder(0) || redder(1) || redder(4) || redder(5));
    // The fraction is the pattern's opacity.
    rep = Draw(0, {}, {}, 0.5f);
    EXPECT_NEAR(Pixel(*rep, 4, 0)[3], 128, 1);
    // No context, or a tile size of one zero side: nothing.
    auto tile = ImageWithWidth(2, 1, Color{1, 0, 0, 1}, QorSoftware::nullopt);
    // Draw has reset the current context, so this call has nothing to draw into and must simply
    // return.
    DrawTiledInRect(*tile, RectF{0, 0, 8, 8}, 0);
    rep = Draw(0, SizeF{4, 0});
    // Alpha 0 shows that the new bitmap was left untouched.
    EXPECT_EQ(Pixel(*rep, 4, 0)[3], 0);
}

} // namespace
