// Premultiplied video pictures: the blending rules, the wrapper and compositing.
#include "StitchAlgorithms/EmbroideryVideo/Rendering/WrappedQh4DrawingRenderer.h"

#include "Graphics/TgaFile.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithms;

namespace {

using Px = std::array<uint8_t, 4>; // bytes in memory: red, green, blue, alpha

// Fully transparent black; in premultiplied form a pixel that covers nothing has zero colour as
// well as zero alpha.
constexpr Px O{0, 0, 0, 0};
constexpr Px W{255, 255, 255, 255};

// Packs red into the lowest byte, so on a little-endian machine the word has the same bytes in
// memory as the Px it came from.
uint32_t Word(Px p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The list is row by row from the top left: with w = 4, entry 5 goes to row 1, column 1. A short
// or empty list leaves the remaining pixels as Setup made them. It must not hold more than w * h
// entries, since the row number is not checked here.
WrappedQh4DrawingRenderer Picture(int w, int h, const std::vector<Px>& pixels = {})
{
    WrappedQh4DrawingRenderer p;
    p.Setup(uint32_t(w), uint32_t(h));
    for (size_t i = 0; i < pixels.size(); ++i)
        std::memcpy(p.renderer->Row(int32_t(i / size_t(w))) + (i % size_t(w)) * 4, pixels[i].data(), 4);
    return p;
}

// Goes through Row() for each line rather than the raw buffer, so the result is top row first
// whatever the stride.
std::vector<Px> Pixels(const WrappedQh4DrawingRenderer& p)
{
    std::vector<Px> out;
    for (int y = 0; y < p.renderer->Height(); ++y)
        for (int x = 0; x < p.renderer->Width(); ++x) {
            Px px;
            std::memcpy(px.data(), p.renderer->Row(y) + x * 4, 4);
            out.push_back(px);
        }
    return out;
}

// Comparing strings makes a failed check print every pixel. The int casts are needed because a
// uint8_t would be streamed as a character.
std::string Show(const std::vector<Px>& v)
{
    std::ostringstream o;
    for (const auto& p : v)
        o << "(" << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << "," << int(p[3]) << ") ";
    return o.str();
}

} // namespace

// The third argument is coverage out of 256, not 255. Half coverage of 10, 20, 30 on a transparent
// pixel stores the premultiplied 5, 10, 15 with alpha 128. A quarter of blue over 200, 100, 0
// keeps 192/256 of the old colour, 150 and 75, and adds 63.75 of blue, expected as 64. The calls
// outside the 4 x 1 bitmap must leave all four pixels alone.
TEST(VideoRenderer, PixelCallBlendsByCoverage)
{
    auto p = Picture(4, 1, {{1, 2, 3, 4}, O, {200, 100, 0, 255}, O});
    auto& r = *p.renderer;
    r(0, 0, 256, 10, 20, 30);   // full coverage replaces
    r(1, 0, 128, 10, 20, 30);   // half onto transparent
    r(2, 0, 64, 0, 0, 255);     // a quarter onto opaque
    r(3, 0, 0, 255, 255, 255);  // nothing
    r(-1, 0, 256, 9, 9, 9);     // outside
    r(4, 0, 256, 9, 9, 9);
    r(0, 1, 256, 9, 9, 9);
    EXPECT_EQ(Show(Pixels(p)), Show({{10, 20, 30, 255}, {5, 10, 15, 128}, {150, 75, 64, 255}, O}));
    // Calls through the base interface must reach the same blending as direct calls.
    Qh4::Drawing::IDD3DRenderer& drawer = r; // the thread drawer's view of the renderer
    drawer(3, 0, 256, 7, 8, 9);
    EXPECT_EQ(Pixels(p)[3], (Px{7, 8, 9, 255}));
}

TEST(VideoRenderer, RectanglesCoverInQuarterPixelsOfA4x4Bitmap)
{
    // Set up at 4 x 4: the document origin is the bitmap centre (2, 2).
    struct Case {
        // In document units, with y growing downwards. At 4 x 4 with scale 1, document x = -1.5 is
        // bitmap x = 0.5, so a width of 2 half covers column 0, fills column 1 and half covers
        // column 2.
        float x, y, w, h;
        // When set, the overload that takes alpha before the colour is called. It multiplies with
        // the coverage: alpha 128 on a half covered pixel gives 64.
        optional<unsigned> alpha;
        std::vector<Px> expected;
    } cases[] = {
        {-2, -2, 1, 1, {}, {W, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O}},
        {-2, -2, 0.5f, 0.5f, {}, {{64, 64, 64, 64}, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O}},
        {-1.5f, -2, 2, 1, {}, {{128, 128, 128, 128}, W, {128, 128, 128, 128}, O, O, O, O, O, O, O, O, O, O, O, O, O}},
        {-1.5f, -2, 2, 1, 128u,
         {{64, 64, 64, 64}, {128, 128, 128, 128}, {64, 64, 64, 64}, O, O, O, O, O, O, O, O, O, O, O, O, O}},
        {1, 1, 5, 5, {}, {O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, W}}, // clipped at the corner
        {0, 0, 0, 1, {}, std::vector<Px>(16, O)},                       // no width
        {-2, -2, 4, 4, 0u, std::vector<Px>(16, O)},                     // alpha 0
    };
    for (const auto& c : cases) {
        auto p = Picture(4, 4);
        if (c.alpha)
            (*p.renderer)(c.x, c.y, c.w, c.h, *c.alpha, 255u, 255u, 255u);
        else
            (*p.renderer)(c.x, c.y, c.w, c.h, 255u, 255u, 255u);
        EXPECT_EQ(Show(Pixels(p)), Show(c.expected)) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

// The centre of an 8 x 6 bitmap is (4, 3), so (1.5, -2) maps to (5.5, 1). These values are exact
// in binary floating point, which is why plain equality is enough.
TEST(VideoRenderer, DocumentAndBitmapMappingsAreInverse)
{
    auto p = Picture(8, 6);
    float x = 1.5f, y = -2;
    p.renderer->DocToBmp(x, y);
    EXPECT_EQ(x, 5.5f);
    EXPECT_EQ(y, 1.0f);
    p.renderer->BmpToDoc(x, y);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(y, -2.0f);
}

// One 4 x 4 table for the source-over rules: each source row is composited over a
// row of the destination with its own look.
TEST(VideoRenderer, SourceOverRulesIn4x4Tables)
{
    // An alpha of 128 or more is raised by one before blending, so half weighs 129 and leaves
    // 127/256 of what is below. Over white its red is (16 * 256 + 255 * 127) >> 8 = 142, and over
    // a transparent pixel its alpha ends as 129, not 128.
    const Px half{16, 32, 64, 128}, dark{100, 0, 0, 200}, blue{0, 0, 50, 64};
    const std::vector<Px> destination{W, W, W, W,            //
                                      O, O, O, O,            //
                                      dark, dark, dark, dark, //
                                      W, W, W, W};
    const std::vector<Px> source{O, {255, 255, 255, 0}, half, {200, 200, 200, 200}, //
                                 half, {9, 8, 7, 255}, O, {255, 0, 0, 255},        //
                                 blue, O, O, O,                                    //
                                 {255, 255, 255, 128}, O, O, O};
    const std::vector<Px> plain{W, W, {142, 158, 190, 255}, {254, 254, 254, 255},                 //
                                {16, 32, 64, 129}, {9, 8, 7, 255}, O, {255, 0, 0, 255},            //
                                {75, 0, 50, 214}, dark, dark, dark,                                //
                                W, W, W, W}; // a colour above its alpha saturates
    // An opacity of 0.5 acts as the multiplier 127. The source is scaled first and then blended:
    // 9, 8, 7, 255 becomes 4, 4, 3, 127. Blue becomes 0, 0, 25, 32, so over dark the red is 100 *
    // 224 / 256 = 87 and the alpha 207.
    const std::vector<Px> halfOpacity{W, W, {199, 207, 223, 255}, W,                               //
                                      {8, 16, 32, 64}, {4, 4, 3, 127}, O, {127, 0, 0, 127},        //
                                      {87, 0, 25, 207}, dark, dark, dark,                          //
                                      W, W, W, W};
    auto src = Picture(4, 4, source);
    auto dst = Picture(4, 4, destination);
    PaintSourceOver(src, dst, {}, {});
    EXPECT_EQ(Show(Pixels(dst)), Show(plain));

    // Painting changes the destination in place, so each opacity needs a fresh one.
    dst = Picture(4, 4, destination);
    PaintSourceOver(src, dst, 0.5f, {});
    EXPECT_EQ(Show(Pixels(dst)), Show(halfOpacity));

    // Full opacity multiplies by 255, which changes nothing; 0 paints nothing.
    dst = Picture(4, 4, destination);
    PaintSourceOver(src, dst, 1.0f, {});
    EXPECT_EQ(Show(Pixels(dst)), Show(plain));
    dst = Picture(4, 4, destination);
    PaintSourceOver(src, dst, 0.0f, {});
    EXPECT_EQ(Show(Pixels(dst)), Show(destination));
}

// The first argument is the column of word 0 and may be negative; words left of the bitmap are
// skipped, not shifted. Both calls must also ignore what runs past the right edge, as the row
// below would otherwise be overwritten.
TEST(VideoRenderer, RowRunsAreClipped)
{
    auto p = Picture(3, 2);
    const uint32_t row[] = {Word({1, 1, 1, 255}), Word({2, 2, 2, 255}), Word({3, 3, 3, 255}), Word({4, 4, 4, 255})};
    p.renderer->SetPixelRow255_PMA(-2, 4, row, 0); // words 2 and 3 land on pixels 0 and 1
    p.renderer->SetPixelRow255_PMA(2, 4, row, 1);  // only word 0 fits
    p.renderer->SetPixelRow255_PMA(0, 3, row, 2);  // no such row
    p.renderer->SetPixelRow255_PMA(0, 3, row, -1);
    // Here the multiplier comes before the row number; 255 leaves the words unchanged.
    p.renderer->PaintSourceOverPixelRowWithAlphaMultiplier(-3, 4, row, 255, 1); // word 3 onto pixel 0
    EXPECT_EQ(Show(Pixels(p)), Show({{3, 3, 3, 255}, {4, 4, 4, 255}, O, {4, 4, 4, 255}, O, {1, 1, 1, 255}}));
}

TEST(VideoRenderer, PaintingIsLimitedToTheRectangleRowsOrTheBox)
{
    const std::vector<Px> red(16, Px{255, 0, 0, 255});
    auto src = Picture(4, 4, red);
    // Looks only at the alpha in column 0, one character per row. That column lies left of the
    // rectangle used below, so a mark there also shows that the left edge has no effect.
    auto rows = [&](const WrappedQh4DrawingRenderer& d) {
        std::string s;
        const auto px = Pixels(d);
        for (int y = 0; y < 4; ++y)
            s += px[size_t(y) * 4][3] ? '#' : '.';
        return s;
    };
    auto dst = Picture(4, 4);
    // The bottom row is included: top 1 and bottom 2 paint rows 1 and 2.
    PaintSourceOver(src, dst, {}, Qh4::LTRB{3, 1, 3, 2}); // left and right are ignored
    EXPECT_EQ(rows(dst), ".##.");
    src.bbox = PictureBox{0, 0, 4, 1}; // rows 0 to 2 with the box grown by one
    dst = Picture(4, 4);
    PaintSourceOver(src, dst, {}, {});
    EXPECT_EQ(rows(dst), "###.");
    // Repeated with an opacity, because the box must limit the scaled painting in the same way.
    dst = Picture(4, 4);
    PaintSourceOver(src, dst, 0.5f, {});
    EXPECT_EQ(rows(dst), "###.");
    // Passing true clears the box, and without one the whole picture is painted.
    src.CalculateBBox(true);
    EXPECT_FALSE(src.bbox);
    dst = Picture(4, 4);
    PaintSourceOver(src, dst, {}, {});
    EXPECT_EQ(rows(dst), "####");
}

// The box ends at row 50, one past the last row, and painting grows it further, so the rows must
// be clamped to the bitmap. The last pixel checks that clamping does not lose the bottom row.
TEST(VideoRenderer, WholeBoxOfAPictureCoversEveryRow)
{
    auto src = Picture(100, 50, std::vector<Px>(5000, Px{0, 0, 9, 255}));
    src.CalculateBBox(false);
    EXPECT_EQ(src.bbox, optional<PictureBox>(PictureBox{0, 0, 100, 50}));
    auto dst = Picture(100, 50);
    PaintSourceOver(src, dst, {}, {});
    const auto px = Pixels(dst);
    EXPECT_EQ(px.front(), (Px{0, 0, 9, 255}));
    EXPECT_EQ(px.back(), (Px{0, 0, 9, 255}));
    // With no bitmap there is nothing to measure, and the box stays unset.
    WrappedQh4DrawingRenderer empty;
    empty.CalculateBBox(false);
    EXPECT_FALSE(empty.bbox);
}

TEST(VideoRenderer, SetupAndDeepCopy)
{
    WrappedQh4DrawingRenderer p;
    p.bbox = PictureBox{1, 2, 3, 4};
    p.Setup(6, 4);
    EXPECT_EQ(p.pixels->size(), 96u);
    EXPECT_EQ(p.renderer->Stride(), 24);
    EXPECT_EQ(p.renderer->CentreX(), 3.0f);
    EXPECT_EQ(p.renderer->CentreY(), 2.0f);
    EXPECT_EQ(p.renderer->ScaleX(), 1.0f);
    // Setup does not reset the box, so code that reuses a picture at another size has to
    // recalculate or clear it.
    EXPECT_TRUE(p.bbox); // kept
    (*p.renderer)(5, 3, 256, 1, 2, 3);
    // Both copies are taken before the next write to p, which is what tells sharing from copying.
    const WrappedQh4DrawingRenderer shared = p;
    const WrappedQh4DrawingRenderer copy(*p.renderer);
    EXPECT_FALSE(copy.bbox);
    EXPECT_NE(copy.pixels, p.pixels);
    EXPECT_EQ(*copy.pixels, *p.pixels);
    (*p.renderer)(0, 0, 256, 7, 7, 7);
    EXPECT_EQ((*shared.pixels)[0], 7); // a plain copy shares the bitmap
    EXPECT_EQ((*copy.pixels)[0], 0);   // the deep copy does not

    // A bottom-up source (negative stride) is copied row for row.
    std::vector<uint32_t> memory(6, 0);
    memory[0] = Word({1, 0, 0, 255}); // the bottom row in memory comes first
    memory[3] = Word({2, 0, 0, 255});
    // Row 0 starts at word 3 and each further row lies 12 bytes, or three pixels, earlier, so row
    // 1 is at the start of the memory.
    VideoRenderer bottomUp(memory.data() + 3, -12, 3, 2, 1.5f, 1, 0, 0, 2, 2);
    const WrappedQh4DrawingRenderer flipped(bottomUp);
    EXPECT_EQ(flipped.renderer->Stride(), -12);
    EXPECT_EQ(flipped.renderer->ScaleX(), 2.0f);
    EXPECT_EQ(flipped.renderer->Row(0)[0], 2);
    EXPECT_EQ(flipped.renderer->Row(1)[0], 1);
    // The copy keeps the negative stride, so its buffer begins with the last row and Row(0) is not
    // the start of the data.
    EXPECT_EQ(flipped.pixels->data(), flipped.renderer->Row(1));
}

TEST(VideoRenderer, PartialPictureHoldsItsBlockClippedToTheBitmap)
{
    // A 3 x 2 block whose rectangle hangs over the left and bottom edges of a 4 x 3 picture.
    const std::vector<uint32_t> block{Word({1, 0, 0, 255}), Word({2, 0, 0, 255}), Word({3, 0, 0, 255}),
                                      Word({4, 0, 0, 255}), Word({5, 0, 0, 255}), Word({6, 0, 0, 255})};
    // Right and bottom are exclusive here, unlike the bottom row in PaintSourceOver: -1 to 2 is
    // three columns and 2 to 4 is two rows. Word 0 falls at column -1 and is dropped, words 1 and
    // 2 land in row 2, and the second block row would be row 3, below the picture.
    const auto p = MakePartialQh4DrawingRenderer(4, 3, block, Qh4::LTRB{-1, 2, 2, 4});
    std::string reds;
    for (const auto& px : Pixels(p))
        reds += char('0' + px[0]);
    EXPECT_EQ(reds, "0000"
                    "0000"
                    "2300");
    // A block shorter than its rectangle is used as far as it goes.
    const auto shortBlock = MakePartialQh4DrawingRenderer(4, 3, {Word({9, 0, 0, 255})}, Qh4::LTRB{0, 0, 1, 3});
    EXPECT_EQ(Pixels(shortBlock)[0][0], 9);
    // Index 4 is the first pixel of row 1, for which the block has no word; it stays transparent
    // instead of reading past the end.
    EXPECT_EQ(Pixels(shortBlock)[4][0], 0);
}

// The dump marks a pixel as soon as it is not entirely zero, so black with alpha 1 shows as a
// star. The stream is not cleared between the two calls, hence the same expected text twice.
TEST(VideoRenderer, DebugAndTgaDumps)
{
    auto p = Picture(3, 2, {O, {0, 0, 0, 1}, O, O, O, O});
    std::ostringstream out;
    Debug(p, out);
    EXPECT_EQ(out.str(), ".*.\n...\n");
    Debug(WrappedQh4DrawingRenderer{}, out); // an empty picture prints nothing
    EXPECT_EQ(out.str(), ".*.\n...\n");

    const QorTest::TempFolder folder("video-frame");
    const std::string path = folder.file("frame.tga").string();
    auto q = Picture(2, 1, {{10, 20, 30, 40}, O});
    SaveFrameAsTga(q, path);
    Graphics::CColourMap32bit back;
    // Has to stop the test on failure, since the next line reads the loaded data.
    ASSERT_TRUE(Graphics::LoadFromTgaARGB32(back, path));
    EXPECT_EQ(back.GetData()[0], Word({10, 20, 30, 40})); // the words as drawn, premultiplied
    // The file must be gone first, or the last check would find the one written above.
    std::remove(path.c_str());
    SaveFrameAsTga(WrappedQh4DrawingRenderer{}, path); // no renderer, no file
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(VideoRenderer, FlatDrawingParameters)
{
    const auto p = Qh4::Drawing::EmbStitchDrawingParams::Make2D(2.0f, Qh4::Drawing::NoFlags, {});
    EXPECT_FALSE(p.is3D);
    EXPECT_EQ(p.lineWidth, 2.0f);
}

// The packed blend against the rules written out channel by channel.
TEST(VideoRenderer, PackedBlendMatchesTheChannelRules)
{
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (int i = 0; i < 200000; ++i) {
        // The words are not limited to valid premultiplied colours: a channel may exceed its
        // alpha, which exercises the saturation.
        const uint32_t s = rng(), d = rng(), m = rng() & 0xFF;
        auto reference = [&](uint32_t src) {
            Px out;
            std::memcpy(out.data(), &d, 4);
            const uint32_t sa = src >> 24;
            // With alpha 0 the destination is kept even if the source has colour; nothing is
            // added.
            if (src == 0 || sa == 0)
                return out;
            if (sa == 255) {
                std::memcpy(out.data(), &src, 4);
                return out;
            }
            // Moves the upper half of the range up by one so that weights count in 256ths: 127
            // stays 127 and 128 becomes 129.
            const uint32_t a = sa >= 128 ? sa + 1 : sa, inverse = 256 - a;
            for (int c = 0; c < 3; ++c)
                out[size_t(c)] = uint8_t(std::min<uint32_t>(255, (((src >> (8 * c)) & 0xFF) * 256 + out[size_t(c)] * inverse) >> 8));
            // This is a + d - a * d / 256, rounded down once at the end: a = 64 over 200 gives
            // 54784 >> 8 = 214.
            out[3] = uint8_t(std::min<uint32_t>(255, ((a + out[3]) * 256 - a * out[3]) >> 8));
            return out;
        };
        Px got;
        std::memcpy(got.data(), &d, 4);
        VideoRenderer::SourceOver(got.data(), s);
        ASSERT_EQ(got, reference(s)) << std::hex << s << " over " << d;
        uint32_t scaled = 0;
        // Each byte is scaled on its own and cannot exceed 255, so nothing carries into the next
        // channel. A multiplier of 255 returns the byte itself, and 255 by 127 gives 32513 / 255 =
        // 127.
        for (int c = 0; c < 4; ++c)
            scaled |= ((((s >> (8 * c)) & 0xFF) * m + 128) / 255) << (8 * c);
        ASSERT_EQ(VideoRenderer::ScaleBytes(s, m), scaled) << std::hex << s << " by " << m;
    }
}
