/*
 * Checks CBwdManager from the outside: the tests build managers from a canvas, a PNG with a
 * placement, stored bytes or JVQ bytes, then read back the document, the picture and the saved
 * bytes. Two answers to bad input are kept apart: unreadable data gives a blank manager, which
 * still has a document and a transparent picture, while a canvas outside the limits gives an empty
 * one without a document. Pixels and files are also judged by python3, ImageMagick and pngcheck,
 * so the picture tests need those programs on the PATH.
 */
#include "VodApp/bwd/BwdManager.h"

#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/IO/KeyValueStore.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::VodApp;
using CommonTypes::SizeI;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A w x h picture whose pixel (x, y) is opaque with red x and green y.
Bytes GradientPng(std::uint32_t w, std::uint32_t h)
{
    // Red is the low byte and green the next, so pixel (3, 2) becomes 0xFF000203. Neither side may
    // exceed 256, or x would run into the green byte and a pixel would no longer name its own
    // position.
    Graphics::CColourMap32bit picture(w, h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            picture.GetData()[y * w + x] = 0xFF000000u | (y << 8) | x;
    Archivers::MemoryStreamRW png;
    EXPECT_TRUE(Graphics::SaveAsPng(picture, png, {}));
    return png.Bytes();
}

SizeI PictureSize(const CBwdManager& m)
{
    return m.GetDocument()->Bitmap().GetBitmap().size;
}

// The resampled half-size placement drawn by python3 as a PAM picture, compared with the
// manager's PNG by ImageMagick: no pixel may differ.
bool MatchesPythonPicture(const Bytes& png, bool mirrored)
{
    const auto dir = std::filesystem::temp_directory_path() / ("bwdmanager_cmp_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "out.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // The script maps each output pixel back to a source pixel. Unmirrored, x = 25 gives (25 - 50
    // + 25) / 0.5 = 0 and y = 38 gives (38 - 50 + 12.5) / 0.5 = 1, so (25, 38) shows source (0,
    // 1). rnd rounds halves away from zero as std::lround does; Python's own round would go to the
    // even number.
    std::ofstream(dir / "make.py") << "import sys\n"
                                      "m = sys.argv[1] == '1'\n"
                                      "p1x, sx = (25.0, -0.5) if m else (-25.0, 0.5)\n"
                                      "def rnd(v): return int(v + 0.5) if v >= 0 else -int(-v + 0.5)\n"
                                      "out = bytearray()\n"
                                      "for y in range(100):\n"
                                      "    v = rnd((y - 50 + 12.5) / 0.5)\n"
                                      "    for x in range(100):\n"
                                      "        u = rnd((x - 50 - p1x) / sx)\n"
                                      "        out += bytes([u, v, 0, 255]) if 0 <= u < 100 and 0 <= v < 50 else bytes(4)\n"
                                      "sys.stdout.buffer.write(b'P7\\nWIDTH 100\\nHEIGHT 100\\nDEPTH 4\\nMAXVAL 255\\n'\n"
                                      "                        b'TUPLTYPE RGB_ALPHA\\nENDHDR\\n' + bytes(out))\n";
    const std::string d = dir.string();
    // compare prints its count of differing pixels to stderr, hence the 2> into ae.txt. The ;
    // drops compare's own exit status, and test judges the first word of that file alone. If
    // python3 fails, compare is skipped and the missing text is not 0, so the result is false.
    const std::string command = "python3 '" + d + "/make.py' " + (mirrored ? "1" : "0") + " > '" + d + "/expected.pam' && " +
                                "compare -metric AE '" + d + "/out.png' '" + d + "/expected.pam' null: 2>'" + d + "/ae.txt'; " +
                                "test \"$(cut -d' ' -f1 < '" + d + "/ae.txt')\" = 0";
    const int rc = std::system(command.c_str());
    std::filesystem::remove_all(dir);
    return rc == 0;
}

// Only the exit status counts. Without pngcheck installed the shell returns nonzero too, which
// reads as a rejected file.
bool PngcheckAccepts(const Bytes& png)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("bwdmanager_" + std::to_string(getpid()) + ".png")).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    const int rc = std::system(("pngcheck -q " + path + " >/dev/null 2>&1").c_str());
    std::filesystem::remove(path);
    return rc == 0;
}

} // namespace

TEST(BwdManager, MakeGivesATransparentPictureOfAboutAMillionPixelsWithTheCanvasAspect)
{
    struct Case {
        SizeI canvas, picture;
    };
    // Both pictures hold about a million pixels: 1414 x 707 = 999,698, in the 2:1 shape of the
    // 2000 x 1000 canvas.
    for (const Case& c : {Case{{1000, 1000}, {1000, 1000}}, Case{{2000, 1000}, {1414, 707}}}) {
        const CBwdManager m = CBwdManager::Make(c.canvas, {}, nullptr);
        const auto picture = m.GetDocument()->Bitmap().GetBitmap();
        ASSERT_TRUE(picture.image);
        EXPECT_EQ(picture.size, c.picture);
        const std::uint32_t* px = picture.image->GetData();
        EXPECT_TRUE(std::all_of(px, px + std::size_t(c.picture.width) * c.picture.height,
                                [](std::uint32_t w) { return w == 0; }));
        EXPECT_TRUE(PngcheckAccepts(*picture.bytes));
        EXPECT_FALSE(m.GetDocument()->UndoRedo().GetBackgroundIsStoredInUndoState());
        // Fit and centre: the picture spans the canvas around its centre.
        const auto p = m.GetDocument()->Bitmap().GetBitmapTransform().Transform({0, 0});
        // The picture's origin lands half a canvas before the centre on both axes, at (-1000,
        // -500) for the 2000 x 1000 canvas. The tolerance of 1 covers the rounding of the
        // picture's sides.
        EXPECT_NEAR(p.x, -c.canvas.width / 2.0, 1.0);
        EXPECT_NEAR(p.y, -c.canvas.height / 2.0, 1.0);
        EXPECT_EQ(m.GetDocumentSize({}), optional<SizeI>(c.canvas));
    }
}

TEST(BwdManager, BwdBytesAreKeptByteForByteAndAFileWithoutASizeTakesTheCanvas)
{
    const CBwdManager made = CBwdManager::Make({300, 200}, {}, nullptr);
    const Bytes bytes = made.GetBwdFileBytes();
    ASSERT_FALSE(bytes.empty());
    // The canvas passed here differs from the saved 300 x 200, so the size check below shows that
    // a stored size beats the argument.
    const auto loaded = CBwdManager::FromBwdBytesWithError({900, 900}, bytes);
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(loaded.manager.GetBwdFileBytes(), bytes);
    EXPECT_EQ(loaded.manager.GetDocumentSize({}), optional<SizeI>(SizeI{300, 200}));
    EXPECT_EQ(PictureSize(loaded.manager), PictureSize(made));

    // No stored size, and a stored width of 0: the canvas size applies.
    const Brushwise::CRoot root;
    for (optional<SizeI> stored : {optional<SizeI>(), optional<SizeI>(SizeI{0, 200})}) {
        Brushwise::SavePFFFSource source;
        source.root = &root;
        source.documentSize = stored;
        Archivers::MemoryStreamRW out;
        ASSERT_FALSE(Brushwise::SavePFFFV1(out, source));
        const CBwdManager m = CBwdManager::FromBwdBytes({640, 480}, out.Bytes());
        EXPECT_EQ(m.GetDocumentSize({}), optional<SizeI>(SizeI{640, 480}));
        EXPECT_FALSE(m.GetDocument()->Bitmap().GetBitmap().image);
        EXPECT_FALSE(m.GetBitmapForHoopArea({640, 480}, false)); // nothing to render
    }
}

TEST(BwdManager, UnreadableBwdBytesGiveABlankManagerWithTheReadersError)
{
    struct Case {
        Bytes bytes;
        // The expected code. 0 is a real error here, so an optional holding 0 must not be confused
        // with an empty one, which means success.
        std::uint8_t error;
    };
    Bytes version1(Brushwise::kPFFFMagic, Brushwise::kPFFFMagic + Brushwise::kPFFFMagicSize);
    version1.insert(version1.end(), {1, 0});
    Bytes noStore(version1.begin(), version1.end() - 2);
    noStore.insert(noStore.end(), {0, 0, 5});
    for (const Case& c : {Case{{}, 0}, Case{{1, 2, 3}, 0}, Case{version1, 2}, Case{noStore, 1}}) {
        const auto outcome = CBwdManager::FromBwdBytesWithError({1000, 1000}, c.bytes);
        EXPECT_EQ(outcome.error, optional<std::uint8_t>(c.error));
        ASSERT_TRUE(outcome.manager.GetDocument());
        EXPECT_EQ(PictureSize(outcome.manager), (SizeI{1000, 1000}));
    }
}

// The PNG is valid and the stored and JVQ bytes are empty, yet all four factories give the same
// empty manager: a bad canvas outweighs whatever the data would have given.
TEST(BwdManager, CanvasesOutsideTheLimitsGiveTheEmptyManager)
{
    const Bytes png = GradientPng(4, 4);
    for (SizeI canvas : {SizeI{0, 100}, SizeI{-5, 5}, SizeI{std::numeric_limits<std::int32_t>::max(), 10}}) {
        SCOPED_TRACE(canvas.width);
        for (const CBwdManager& m :
             {CBwdManager::Make(canvas, {}, nullptr), CBwdManager::FromBwdBytes(canvas, {}),
              CBwdManager::FromPngFileBytesAndTransform(png, {}, 72, 72, canvas), CBwdManager::FromJvqBytes({}, canvas)}) {
            EXPECT_FALSE(m.GetDocument());
            EXPECT_TRUE(m.GetBwdFileBytes().empty());
            EXPECT_FALSE(m.GetBitmapForHoopArea({100, 100}, false));
            EXPECT_FALSE(m.GetBitmapForQuickDigitizing(true, 1500));
            // Without a document the fallback passed in comes back unchanged; the other tests pass
            // {} and get the document's own size.
            EXPECT_EQ(m.GetDocumentSize(SizeI{7, 8}), optional<SizeI>(SizeI{7, 8}));
        }
    }
}

TEST(BwdManager, APictureThatFitsIsKeptAndAPlacementAtHalfSizeIsResampledWithTransparentMargins)
{
    const Bytes png = GradientPng(100, 50);
    const SizeI canvas{100, 100};
    // The digitizer's own fit: scale 1 fills the canvas width; the bytes stay as they are.
    const CBwdManager fit = CBwdManager::FromPngFileBytesAndTransform(png, {}, 72, 72, canvas);
    EXPECT_EQ(*fit.GetDocument()->Bitmap().GetBitmap().bytes, png);

    struct Case {
        const char* name;
        Maths::AffineTransform t;
        bool mirrored;
    };
    // At half size the 100 x 50 picture covers 50 x 25 units about the centre, so its first corner
    // is (-25, -12.5). A negative x scale moves that corner to +25, and the columns then run right
    // to left.
    for (const Case& c : {Case{"half size", {0.5f, 0, 0, 0.5f, 0, 0}, false},
                          Case{"mirrored", {-0.5f, 0, 0, 0.5f, 0, 0}, true}}) {
        SCOPED_TRACE(c.name);
        const CBwdManager m = CBwdManager::FromPngFileBytesAndTransform(png, c.t, 72, 72, canvas);
        const auto picture = m.GetDocument()->Bitmap().GetBitmap();
        ASSERT_EQ(picture.size, canvas);
        EXPECT_TRUE(PngcheckAccepts(*picture.bytes));
        // The picture covers x in [25, 75), y in [37.5, 62.5); each output pixel is the
        // source pixel round((x - 50 - p1.x) / sx).
        const std::uint32_t* px = picture.image->GetData();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const float p1x = c.mirrored ? 25.0f : -25.0f, sx = c.mirrored ? -0.5f : 0.5f;
                // Both divisions come out whole: u = 2x - 50 and v = 2y - 75, so even source
                // columns and odd source rows show up. Mirrored, u = 150 - 2x, which puts source
                // column 0 at x = 75.
                const long u = std::lround((x - 50 - p1x) / sx), v = std::lround((y - 50 + 12.5f) / 0.5f);
                const std::uint32_t expected =
                    (u >= 0 && u < 100 && v >= 0 && v < 50) ? (0xFF000000u | std::uint32_t(v << 8) | std::uint32_t(u)) : 0u;
                ASSERT_EQ(px[y * 100 + x], expected) << x << "," << y;
            }
        EXPECT_EQ(px[0], 0u);
        // The loops above read the decoded image; this reads the PNG bytes, so a file that
        // disagrees with its picture is caught here.
        EXPECT_TRUE(MatchesPythonPicture(*picture.bytes, c.mirrored)) << "ImageMagick compare";
    }
}

TEST(BwdManager, ResolutionsOfZeroAndCollapsedPlacementsAreSafe)
{
    const Bytes png = GradientPng(10, 10);
    const SizeI canvas{200, 100};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // dpi 0 counts as 72: the fit placement (scale 10) keeps the picture.
    const CBwdManager zeroDpi = CBwdManager::FromPngFileBytesAndTransform(png, {10, 0, 0, 10, 0, 0}, 0, 0, canvas);
    // Scale 10 makes the 10 x 10 picture 100 units high, the full height of the canvas, so it
    // counts as fitting and keeps its own pixels.
    EXPECT_EQ(PictureSize(zeroDpi), (SizeI{10, 10}));
    // A matrix of zeros maps the whole picture to one point, and NaN gives no position at all.
    // Both end in the blank picture, 1414 x 707 for this 2:1 canvas.
    for (Maths::AffineTransform t : {Maths::AffineTransform{0, 0, 0, 0, 0, 0}, Maths::AffineTransform{nan, nan, nan, nan, nan, nan}}) {
        const CBwdManager m = CBwdManager::FromPngFileBytesAndTransform(png, t, 72, 72, canvas);
        EXPECT_EQ(PictureSize(m), (SizeI{1414, 707})); // the blank picture
    }
    // The first 20 bytes of a PNG end inside its header chunk, after the width and before the
    // height: the signature is right but nothing can be decoded.
    for (const Bytes& bad : {Bytes{}, Bytes(png.begin(), png.begin() + 20)})
        EXPECT_EQ(PictureSize(CBwdManager::FromPngFileBytesAndTransform(bad, {}, 72, 72, canvas)), (SizeI{1414, 707}));
}

TEST(BwdManager, BitmapsArePaddedToTheDocumentAspectAndPlacedOnTheCanvas)
{
    auto decoded = std::shared_ptr<Graphics::CColourMap32bit>(Graphics::Cm32FromDIB([] {
        Graphics::DIB_ARGB dib;
        const Bytes png = GradientPng(100, 50);
        Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(png.data(), std::uint32_t(png.size()), dib);
        return dib;
    }()));
    const CBwdManager m = CBwdManager::Make({100, 100}, CBwdManager::BwdImage{GradientPng(100, 50), decoded}, nullptr);
    const auto placed = m.GetBitmapForHoopArea({100, 100}, false);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->image->GetSize(), (SizeI{100, 100}));
    EXPECT_EQ(placed->image->GetData()[0], 0u);                                         // padding row
    // Padding the 100 x 50 picture to a square puts (100 - 50) / 2 = 25 rows above it, so its
    // first row starts at index 25 * 100. That pixel is opaque black, 0xFF000000, and only its
    // alpha byte tells it from the padding's 0.
    EXPECT_EQ(placed->image->GetData()[25 * 100], decoded->GetData()[0]);               // first picture row
    EXPECT_FLOAT_EQ(placed->x, -50);
    EXPECT_FLOAT_EQ(placed->y, -50);
    EXPECT_FLOAT_EQ(placed->width, 100);
    EXPECT_FLOAT_EQ(placed->height, 100);
    // The manager's own document keeps its picture unpadded.
    EXPECT_EQ(PictureSize(m), (SizeI{100, 50}));
}

TEST(BwdManager, QuickDigitizingAsks381DpiOnAThousandUnitDocumentAndBoundsTinyBoxes)
{
    // With 254 units to the inch, 1500 pixels across 1000 units is 1500 / 1000 * 254 = 381 dpi.
    // The empty content box counts as the whole document.
    EXPECT_FLOAT_EQ(CBwdManager::QuickDigitizingResolution({1000, 1000}, {}, 1500), 381.0f);
    // A content box of 1.5 x 1.5 units would ask 190,500 dpi over the whole document.
    const float tiny = CBwdManager::QuickDigitizingResolution({1000, 1000}, {0, 0, 1.5f, 1.5f}, 1500);
    // Turns the dpi back into pixels along the 1000-unit side; the half pixel leaves room for
    // rounding.
    EXPECT_LE(tiny / 254.0f * 1000.0f, float(kMaxBwdRenderSide) + 0.5f);

    const CBwdManager m = CBwdManager::Make({1000, 1000}, {}, nullptr);
    const auto placed = m.GetBitmapForQuickDigitizing(true, 1500);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->image->GetSize(), (SizeI{1000, 1000}));
    EXPECT_FLOAT_EQ(placed->x, -500);
    EXPECT_FLOAT_EQ(placed->width, 1000);
}

TEST(BwdManager, JvqBytesGoThroughTheInstalledReaderOrGiveTheBlankManager)
{
    // No reader is installed yet, so the two bytes have no effect and the document holds no
    // drawing.
    EXPECT_EQ(CBwdManager::FromJvqBytes({1, 2}, {100, 100}).GetDocument()->RootNode().Get()->ChildCount(), 0u);
    LoadJVQGraphicsFromVodSlot().Set([](IArchiverStream& in, SizeI) {
        JvqGraphicsResult r;
        // Only a stream of exactly two bytes gets a drawing, so the child counted below also
        // proves that the caller's bytes reached the reader.
        if (in.GetSize() == 2) {
            r.root = std::make_unique<Brushwise::CRoot>();
            r.root->ChildAppend(Brushwise::MakeBezierPath());
        }
        return r;
    });
    const CBwdManager m = CBwdManager::FromJvqBytes({1, 2}, {100, 100});
    // The slot keeps its reader beyond this test, so it is emptied again before another test can
    // run into it.
    LoadJVQGraphicsFromVodSlot().Set({});
    EXPECT_EQ(m.GetDocument()->RootNode().Get()->ChildCount(), 1u);
    EXPECT_EQ(PictureSize(m), (SizeI{1000, 1000}));
    // The drawing is in the stored bytes too.
    const CBwdManager back = CBwdManager::FromBwdBytes({100, 100}, m.GetBwdFileBytes());
    EXPECT_EQ(back.GetDocument()->RootNode().Get()->ChildCount(), 1u);
}

// QOR_BWD_SEED_DIR=<folder> writes placed pictures and stored drawings there as fuzz
// seeds (bwd_manager_png/, bwd_manager_bytes/).
TEST(BwdManagerSeeds, WritesFuzzSeedsWhenAsked)
{
    const char* dir = std::getenv("QOR_BWD_SEED_DIR");
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_BWD_SEED_DIR is not set";
    const std::filesystem::path root(dir);
    auto write = [&](const char* folder, const char* name, const Bytes& bytes) {
        std::filesystem::create_directories(root / folder);
        std::ofstream(root / folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    // Puts the four bytes of the float in front of the PNG, in the byte order of the machine that
    // writes the seeds.
    auto scaled = [](float scale, Bytes png) {
        Bytes b(4);
        std::memcpy(b.data(), &scale, 4);
        b.insert(b.end(), png.begin(), png.end());
        return b;
    };
    write("bwd_manager_png", "fit.bin", scaled(20.0f, GradientPng(10, 10)));
    write("bwd_manager_png", "half.bin", scaled(0.5f, GradientPng(30, 20)));
    write("bwd_manager_bytes", "made.bwd", CBwdManager::Make({120, 80}, {}, nullptr).GetBwdFileBytes());
    write("bwd_manager_bytes", "placed.bwd",
          CBwdManager::FromPngFileBytesAndTransform(GradientPng(16, 8), {0.5f, 0, 0, 0.5f, 0, 0}, 72, 72, {40, 40})
              .GetBwdFileBytes());
}
