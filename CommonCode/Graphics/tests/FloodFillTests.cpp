/*
 * Checks the flood fill of 32-bit pictures against slower or simpler references and against small
 * pictures worked out by hand. The exact fill is compared with NaiveFill on random pictures, the
 * fill with a tolerance with CImageEnhance::FloodFillPlain, and the FloodFill4 template is run
 * directly over bytes. Pictures are built from words and read back as words, so pixels outside the
 * filled area are compared too. The random generators have fixed seeds, which makes a failing
 * round repeatable.
 */
#include "Graphics/FloodFill.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/PlatformImageBridge.h"

#include "PictureWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <queue>
#include <random>

using namespace QorSoftware::Graphics;

namespace {

const auto Picture = Testing::PictureOf;
std::vector<uint32_t> Words(const std::unique_ptr<CColourMap32bit>& p) { return Testing::WordsOf(*p); }

// Takes red from the lowest byte and alpha from the highest, the order of the picture words, so
// 0xFF0000FF is opaque red.
RGBA Colour(uint32_t word)
{
    RGBA c;
    c.red = word & 0xFF;
    c.green = (word >> 8) & 0xFF;
    c.blue = (word >> 16) & 0xFF;
    c.alpha = word >> 24;
    return c;
}

// Breadth-first 4-connected fill of the pixels equal to the seed's word.
std::vector<uint32_t> NaiveFill(std::vector<uint32_t> px, int w, int h, int sx, int sy, uint32_t fill)
{
    // The colour is copied before the loop paints the start pixel; read later, it would be the
    // fill colour.
    const uint32_t seed = px[sy * w + sx];
    std::vector<bool> seen(px.size());
    std::queue<std::pair<int, int>> q;
    q.emplace(sx, sy);
    seen[sy * w + sx] = true;
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop();
        px[y * w + x] = fill;
        const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h)
                continue;
            const int i = ny[k] * w + nx[k];
            if (!seen[i] && px[i] == seed) {
                // Marking a pixel when it is queued lets it enter the queue once. It also ends the
                // search when the fill equals the seed's colour, since painted pixels would then
                // still match.
                seen[i] = true;
                q.emplace(nx[k], ny[k]);
            }
        }
    }
    return px;
}

} // namespace

TEST(FloodFill, ExactFillMatchesAFourConnectedSearch)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 30; ++round) {
        const int w = 1 + rng() % 40, h = 1 + rng() % 30;
        std::vector<uint32_t> px(w * h);
        for (auto& p : px)
            p = rng() % 3 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
        const int sx = rng() % w, sy = rng() % h;
        auto picture = Picture(w, h, px);
        CImageEnhance::FloodFill(picture.get(), sx, sy, Colour(0xFF0000FFu), 0);
        ASSERT_EQ(Words(picture), NaiveFill(px, w, h, sx, sy, 0xFF0000FFu)) << round;
    }
}

TEST(FloodFill, CornersDoNotJoinAndOwnColourEnds)
{
    const uint32_t B = 0xFF000000u, W = 0xFFFFFFFFu, R = 0xFF0000FFu;
    // The white pixels lie on the diagonal, so (0,0) and (1,1) share just a corner and a fill from
    // the first must leave the second white.
    auto picture = Picture(3, 3, {W, B, B, B, W, B, B, B, W});
    CImageEnhance::FloodFill(picture.get(), 0, 0, Colour(R), 0);
    EXPECT_EQ(Words(picture), (std::vector<uint32_t>{R, B, B, B, W, B, B, B, W}));
    CImageEnhance::FloodFill(picture.get(), 1, 1, Colour(W), 0); // the seed's own colour
    EXPECT_EQ(Words(picture), (std::vector<uint32_t>{R, B, B, B, W, B, B, B, W}));
    CImageEnhance::FloodFill(nullptr, 0, 0, Colour(R), 0);
    // Column 3 is one past the right edge of a picture three pixels wide, so there is no start
    // pixel to fill from.
    CImageEnhance::FloodFill(picture.get(), 3, 0, Colour(R), 0);
    EXPECT_EQ(Words(picture)[1], B);
}

TEST(FloodFill, ToleranceComparesEveryByteWithTheSeed)
{
    const uint32_t seed = 0xFF808080u;
    // 10 % is 25 levels: 0xFF999999 (+25) is inside, 0xFF9A8080 (+26 blue) is not.
    auto picture = Picture(4, 1, {seed, 0xFF999999u, 0xFF9A8080u, seed});
    // The last pixel has the seed's colour but stays, because the third one blocks the row.
    CImageEnhance::FloodFill(picture.get(), 0, 0, Colour(0xFF00FF00u), 10);
    EXPECT_EQ(Words(picture), (std::vector<uint32_t>{0xFF00FF00u, 0xFF00FF00u, 0xFF9A8080u, seed}));

    // Alpha counts: the transparent pixel of the seed's colour is outside below 100 %.
    auto alpha = Picture(2, 1, {seed, 0x00808080u});
    // The alphas differ by 255 levels and 99 % allows 252. Pixel 0 is still painted, so the next
    // call compares with the new red and needs the full 255 for alpha.
    CImageEnhance::FloodFill(alpha.get(), 0, 0, Colour(0xFF0000FFu), 99);
    EXPECT_EQ(Words(alpha)[1], 0x00808080u);
    CImageEnhance::FloodFill(alpha.get(), 0, 0, Colour(0xFF0000FFu), 100);
    EXPECT_EQ(Words(alpha)[1], 0xFF0000FFu);

    // A fill colour inside the range still ends, and fills the whole area.
    std::vector<uint32_t> px(64 * 64, seed);
    for (int i = 0; i < 64; ++i)
        px[i * 64 + 20] = i == 40 ? seed : 0xFF000000u;
    auto wall = Picture(64, 64, px);
    CImageEnhance::FloodFill(wall.get(), 0, 0, Colour(0xFF858585u), 20);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(Words(wall)[y * 64 + x], x == 20 && y != 40 ? 0xFF000000u : 0xFF858585u) << x << "," << y;
}

TEST(FloodFill, MarkedFillEqualsThePlainSpanFill)
{
    // Noisy backgrounds round shapes, seeds inside and on edges, every tolerance form:
    // exact, a few percent, wide, none at all (only the seed) and above full scale.
    std::mt19937 rng(21);
    const int w = 97, h = 61;
    for (int picture = 0; picture < 3; ++picture) {
        std::vector<uint32_t> px(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // A ring of radius 20 around (48,30) that thickens with the picture number: the
                // squared distance may be off 400 by less than 60, 100 or 140. The start (68,30)
                // gives 20 x 20 - 400 = 0 and so lies on the ring.
                const bool ring = std::abs((x - 48) * (x - 48) + (y - 30) * (y - 30) - 400) < 60 + picture * 40;
                const int noise = int(rng() % 25) - 12;
                const int base = ring ? 40 : 200;
                const uint32_t v = uint32_t(std::clamp(base + noise, 0, 255));
                const uint32_t a = picture == 2 ? uint32_t(rng() % 256) : 255u;
                // Blue runs against red and green, so v = 200 gives blue 55 and the channels do
                // not move together.
                px[size_t(y) * w + x] = picture == 0 && !ring ? 0xFFC8C8C8u : v | (v << 8) | (255 - v) << 16 | a << 24;
            }
        for (const int tolerance : {0, 5, 12, 40, -3, 150})
            for (const auto& [sx, sy] : {std::pair{0, 0}, std::pair{48, 30}, std::pair{96, 60}, std::pair{68, 30}}) {
                auto fast = Picture(w, h, px), plain = Picture(w, h, px);
                CImageEnhance::FloodFill(fast.get(), sx, sy, Colour(0x00FFFFFFu), tolerance);
                CImageEnhance::FloodFillPlain(plain.get(), sx, sy, Colour(0x00FFFFFFu), tolerance);
                ASSERT_EQ(Words(fast), Words(plain)) << picture << ' ' << tolerance << ' ' << sx << ',' << sy;
            }
    }
}

TEST(FloodFill, GenericTemplateOverBytesWithBounds)
{
    std::vector<uint8_t> cells(6 * 3, 0);
    FloodFillImpl::SimplePixelReader<uint8_t> reader{cells.data(), 6};
    FloodFill4(
        reader, [](const auto& r, int32_t y) { return FloodFillImpl::GetScan(r, y); },
        [](uint8_t v) { return v == 0; }, reader,
        [](auto& r, int32_t x, int32_t y) -> uint8_t& { return FloodFillImpl::GetAt(r, x, y); },
        QorSoftware::CommonTypes::PointI{2, 1}, 1, 0, 3, 1, uint8_t(7));
    // All cells match the test for zero, so the bounds alone stop the fill. They are inclusive,
    // columns 1 to 3 and rows 0 to 1, which leaves row 2 at zero.
    const std::vector<uint8_t> expected{0, 7, 7, 7, 0, 0, 0, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(cells, expected);
}
