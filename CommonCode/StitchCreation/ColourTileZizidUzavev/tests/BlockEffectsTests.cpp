// Colour tiles, picture side: the tile grid, tile colours, the reduction to threads and
// the mosaic preview, on synthetic pictures made here.
#include "StitchCreation/ColourTileZizidUzavev/BlockEffects.h"

#include "StitchCreation/tests/StitchListHash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

using namespace QorSoftware;
using namespace QorSoftware::StitchCreation;
using Graphics::CColourMap32bit;

namespace {

// Picture words 0xAABBGGRR.
constexpr uint32_t kRed = 0xFF2020E0u, kBlue = 0xFFE02020u, kGreen = 0xFF20C020u, kYellow = 0xFF20E0E0u;


// Masking off alpha keeps the blue-green-red order of the picture words, so kRed 0xFF2020E0
// becomes thread colour 0x002020E0 and needs no swap.
ColourData Thread(uint32_t word)
{
    ColourData t;
    t.colours[0] = word & 0x00FFFFFFu;
    return t;
}

// A tile without colour may keep colour bytes from the error diffusion of its
// neighbours, but never alpha: read it as 0.
uint32_t Colour(uint32_t word)
{
    return (word >> 24) == 0xFF ? word : 0u;
}

// The map is stored row by row, so tile (2, 3) of a map 30 wide is word 63. The checked access
// throws on an index past the end instead of reading stray memory.
uint32_t Tile(const CBlockEffects& e, int r, int c)
{
    return Colour(e.m_tileColours.at(size_t(r) * size_t(e.m_mapSize.width) + size_t(c)));
}

// Passes the whole map through Colour, so the tests can compare an uncoloured tile with plain 0
// whatever colour bytes it still holds.
std::vector<uint32_t> TileColours(const CBlockEffects& e)
{
    std::vector<uint32_t> out;
    for (const uint32_t w : e.m_tileColours)
        out.push_back(Colour(w));
    return out;
}

struct ShapeCase {
    int tileType;
    CStitchBlock::StitchBlockTypes shape;
    int tileSize;  // after the type's conversion of 40
    SizeI mapSize; // over 1190 x 890 units
};

// 40 given as the tile size; the area is 1200 x 900 minus 10 each way.
const ShapeCase kShapes[] = {
    {TPSParam::Square, CStitchBlock::Square, 40, {30, 23}},   // cells 40 x 40
    {TPSParam::Diamond, CStitchBlock::Diamond, 69, {30, 25}}, // 40 x 69, rows at half pitch, one fewer
    {TPSParam::Hexagon, CStitchBlock::Hexagon, 35, {20, 50}}, // 40 x 35, columns 1.5 apart
};

} // namespace

// Tile types 0, 1 and 2 select diamond, square and hexagon, and the effect then stores the value
// of the shape's own enum, not the number passed in.
TEST(ColourTiles, TileTypeChoosesTheShapeAndConvertsTheTileSize)
{
    const auto picture = Testing::MakePicture(60, 40, [](int, int) { return kRed; });
    struct Case {
        int type;
        CStitchBlock::StitchBlockTypes shape;
        int tileSize;
        SizeI cell;
    };
    // The given 10 becomes the cell's width and the stored size its height: 10 x 1.732 = 17.3
    // gives 17 for the diamond, 10 x 0.866 = 8.66 gives 9 for the hexagon, and the square keeps
    // 10.
    for (const Case c : {Case{0, CStitchBlock::Diamond, 17, {10, 17}}, Case{1, CStitchBlock::Square, 10, {10, 10}},
                         Case{2, CStitchBlock::Hexagon, 9, {10, 9}}}) {
        CBlockEffects e;
        std::vector<ColourData> palette{Thread(kRed)};
        Graphics::ColorRange range;
        ASSERT_TRUE(GetTileImage(e, picture.get(), c.type, SizeI{600, 400}, 10, palette, 0, range)) << c.type;
        EXPECT_EQ(e.m_shape->GetStitchBlockType(), c.shape);
        EXPECT_EQ(e.m_tileType, int(c.shape));
        EXPECT_EQ(e.m_tileSize, c.tileSize);
        // Feeds the converted size back in: the shape must recover the original width of 10 from
        // 17 or 9.
        EXPECT_EQ(e.m_shape->GetCellSize(e.m_tileSize), c.cell);
        EXPECT_EQ(e.m_area, (SizeI{590, 390}));
    }
    // The values just outside 0 to 2 must be refused before any tile map is built, which the empty
    // colour list shows.
    for (const int type : {-1, 3}) {
        CBlockEffects e;
        std::vector<ColourData> palette;
        Graphics::ColorRange range;
        EXPECT_FALSE(GetTileImage(e, picture.get(), type, SizeI{600, 400}, 10, palette, 0, range)) << type;
        EXPECT_TRUE(e.m_tileColours.empty());
    }
    TPSParam none;
    EXPECT_FALSE(GetTileImage(none));
}

TEST(ColourTiles, UniformPictureGivesItsColourToEveryCoveredTile)
{
    const auto picture = Testing::MakePicture(120, 90, [](int, int) { return kGreen; });
    for (const ShapeCase& s : kShapes) {
        SCOPED_TRACE(testing::Message() << "tile type " << s.tileType);
        CBlockEffects e;
        std::vector<ColourData> palette{Thread(kGreen)};
        Graphics::ColorRange range;
        const auto preview = GetTileImage(e, picture.get(), s.tileType, SizeI{1200, 900}, 40, palette, 0, range);
        ASSERT_TRUE(preview);
        EXPECT_EQ(e.m_tileSize, s.tileSize);
        EXPECT_EQ(e.m_mapSize, s.mapSize);
        // An assertion, because the loops below index the map by the expected width and height.
        ASSERT_EQ(e.m_tileColours.size(), size_t(s.mapSize.width) * size_t(s.mapSize.height));
        size_t coloured = 0;
        for (const uint32_t c : TileColours(e)) {
            ASSERT_TRUE(c == kGreen || c == 0) << std::hex << c;
            coloured += c == kGreen;
        }
        // Only tiles reaching past the picture's edge may lack pixels.
        EXPECT_GT(coloured, e.m_tileColours.size() * 8 / 10);
        // Leaves out the first row and column and the last two, where a tile may reach past the
        // picture. For the 30 x 23 square map this checks rows 1 to 20 and columns 1 to 27, with
        // no gap allowed.
        for (int r = 1; r + 2 < s.mapSize.height; ++r)
            for (int c = 1; c + 2 < s.mapSize.width; ++c)
                ASSERT_EQ(Tile(e, r, c), kGreen) << r << "," << c;
        // Must hold before the raw pixel pointer is walked, since the loop below reads 120 x 90
        // words without a bounds check.
        ASSERT_EQ(preview->GetSize(), picture->GetSize());
        const uint32_t* px = preview->GetData();
        size_t green = 0;
        for (size_t i = 0; i < 120 * 90; ++i) {
            ASSERT_TRUE(px[i] == kGreen || Colour(px[i]) == 0);
            green += px[i] == kGreen;
        }
        // More than 8640 of the 10800 pixels must show the thread; the others may only be pixels
        // without full alpha.
        EXPECT_GT(green, size_t(120 * 90 * 8 / 10));
    }
}

TEST(ColourTiles, TwoHalvesGiveTwoThreadsAndAMosaic)
{
    const auto picture = Testing::MakePicture(120, 90, [](int x, int) { return x < 60 ? kRed : kBlue; });
    for (const ShapeCase& s : kShapes) {
        SCOPED_TRACE(testing::Message() << "tile type " << s.tileType);
        CBlockEffects e;
        std::vector<ColourData> palette{Thread(kRed), Thread(kBlue)};
        Graphics::ColorRange range;
        const auto preview = GetTileImage(e, picture.get(), s.tileType, SizeI{1200, 900}, 40, palette, 0, range);
        ASSERT_TRUE(preview);
        ASSERT_EQ(e.m_colourRange.size(), 2u);
        // Range entries follow the palette's order and swap red and blue against picture words.
        // The same number 0xFFE02020 is therefore red here but kBlue in the picture. The count is
        // 1 for a thread taken from a palette.
        EXPECT_EQ(e.m_colourRange[0], (Graphics::ColorRangeEntry{0xFFE02020u, 1u})); // 0xAARRGGBB of red
        // Tiles across the border at x = 60 must also end up as one of the two threads, never as a
        // mixture.
        for (const uint32_t c : TileColours(e))
            ASSERT_TRUE(c == kRed || c == kBlue || c == 0) << std::hex << c;
        const int mid = s.mapSize.height / 2;
        EXPECT_EQ(Tile(e, mid, 1), kRed);
        // Four columns in from the right end stays clear of the uncertain edge and is still well
        // inside the blue half, even in the hexagon map: column 16 of 20.
        EXPECT_EQ(Tile(e, mid, s.mapSize.width - 4), kBlue);
        // The preview shows the tiles over the picture.
        const uint32_t* px = preview->GetData();
        EXPECT_EQ(px[45 * 120 + 20], kRed);
        EXPECT_EQ(px[45 * 120 + 100], kBlue);
        for (size_t i = 0; i < 120 * 90; ++i)
            ASSERT_TRUE(px[i] == kRed || px[i] == kBlue || Colour(px[i]) == 0);
    }
}

TEST(ColourTiles, TransparentPictureClearsEveryFootprint)
{
    // White colour bytes under zero alpha let the test tell a pixel the mosaic cleared, which is
    // 0, from one it never touched, which is still 0x00FFFFFF.
    const uint32_t clear = 0x00FFFFFFu;
    const auto picture = Testing::MakePicture(80, 60, [&](int, int) { return clear; });
    for (const ShapeCase& s : kShapes) {
        CBlockEffects e;
        TPSParam param;
        param.picture = picture.get();
        param.designSize = {800, 600};
        param.tileType = TPSParam::TileType(s.tileType);
        param.tileSize = 30;
        const auto preview = GetTileImage(e, param);
        ASSERT_TRUE(preview) << s.tileType;
        ASSERT_FALSE(e.m_tileColours.empty());
        // Compares the raw words without Colour: with no opaque pixel anywhere, no tile may hold
        // even leftover colour bytes.
        for (const uint32_t c : e.m_tileColours)
            ASSERT_EQ(c, 0u);
        const uint32_t* px = preview->GetData();
        size_t cleared = 0;
        for (size_t i = 0; i < 80 * 60; ++i) {
            ASSERT_TRUE(px[i] == 0 || px[i] == clear);
            cleared += px[i] == 0;
        }
        EXPECT_GT(cleared, size_t(80 * 60 / 2)) << s.tileType;
    }
}

TEST(ColourTiles, ColourChoiceTakesPaletteThenRangeThenCountThenTheQuantiser)
{
    const auto picture = Testing::MakePicture(120, 90, [](int x, int y) {
        return y < 45 ? (x < 60 ? kRed : kBlue) : (x < 60 ? kGreen : kYellow);
    });
    // Reduces the map to its distinct colours; 0 is among them as soon as one tile has no colour,
    // so the checks below have to allow it.
    auto colours = [](const CBlockEffects& e) {
        const std::vector<uint32_t> c = TileColours(e);
        return std::set<uint32_t>(c.begin(), c.end());
    };

    { // A palette wins over a range passed with it.
        CBlockEffects e;
        std::vector<ColourData> palette{Thread(kGreen)};
        Graphics::ColorRange range{{0xFFFF0000u, 5u}};
        ASSERT_TRUE(GetTileImage(e, picture.get(), 1, SizeI{1200, 900}, 40, palette, 3, range));
        // The range is rebuilt from the palette: the passed red entry with count 5 is gone, and so
        // is the requested count of 3. Green reads the same in both byte orders because its red
        // and blue are both 0x20.
        EXPECT_EQ(e.m_colourRange, (Graphics::ColorRange{{0xFF20C020u, 1u}}));
        ASSERT_EQ(e.m_palette.size(), 1u);
        for (const uint32_t c : colours(e))
            EXPECT_TRUE(c == kGreen || c == 0);
    }
    { // A range without palette.
        CBlockEffects e;
        std::vector<ColourData> palette;
        Graphics::ColorRange range{{0xFFE02020u, 5u}, {0xFF2020E0u, 5u}};
        ASSERT_TRUE(GetTileImage(e, picture.get(), 1, SizeI{1200, 900}, 40, palette, 3, range));
        // The range is kept as passed, counts of 5 included, and the requested 3 colours are
        // ignored. Green and yellow tiles then have to take red or blue.
        EXPECT_EQ(e.m_colourRange, range);
        EXPECT_TRUE(e.m_palette.empty());
        for (const uint32_t c : colours(e))
            EXPECT_TRUE(c == kRed || c == kBlue || c == 0) << std::hex << c;
    }
    { // A count: that many colours, each with the nearest chart thread, handed back.
        CBlockEffects e;
        std::vector<ColourData> palette;
        Graphics::ColorRange range;
        ASSERT_TRUE(GetTileImage(e, picture.get(), 1, SizeI{1200, 900}, 40, palette, 4, range));
        EXPECT_EQ(e.m_colourRange.size(), 4u);
        // The caller's empty palette is filled with the chosen threads, while the caller's range
        // stays empty; the range in use is found only in the effect object.
        ASSERT_EQ(palette.size(), 4u);
        for (const ColourData& t : palette)
            EXPECT_NE(t.code[0], 0);
        EXPECT_TRUE(range.empty());
        std::set<uint32_t> allowed{0};
        // Range entries are swapped back to picture order and given full alpha, because Colour
        // returns a tile's word only when its alpha is 0xFF.
        for (const auto& [argb, count] : e.m_colourRange)
            allowed.insert(Graphics::SwapRedBlue(argb) | 0xFF000000u);
        for (const uint32_t c : colours(e))
            EXPECT_TRUE(allowed.count(c)) << std::hex << c;
    }
    { // Nothing chosen: the quantiser picks the colours of the whole picture, left in the block.
        CBlockEffects e;
        Block block;
        TPSParam param;
        param.picture = picture.get();
        param.designSize = {1200, 900};
        param.tileType = TPSParam::Square;
        param.tileSize = 40;
        // The parameters hold only a pointer, so the block has to outlive the call; the chosen
        // colours are read from it afterwards.
        param.block = &block;
        ASSERT_TRUE(GetTileImage(e, param));
        ASSERT_FALSE(block.colourRange.empty());
        EXPECT_EQ(e.m_colourRange, block.colourRange);
        std::set<uint32_t> allowed{0};
        for (const auto& [argb, count] : block.colourRange)
            allowed.insert(Graphics::SwapRedBlue(argb) | 0xFF000000u);
        EXPECT_GE(colours(e).size(), 4u);
        for (const uint32_t c : colours(e))
            EXPECT_TRUE(allowed.count(c)) << std::hex << c;
    }
}

TEST(ColourTiles, AreaSmallerThanOneTileLeavesThePictureAsItWas)
{
    const auto picture = Testing::MakePicture(30, 10, [](int x, int) { return x < 15 ? kRed : kBlue; });
    CBlockEffects e;
    std::vector<ColourData> palette{Thread(kRed)};
    Graphics::ColorRange range;
    // 900 x 300 units; a diamond of cell 400 x 693 leaves no row.
    const auto preview = GetTileImage(e, picture.get(), 0, SizeI{900, 300}, 400, palette, 0, range);
    ASSERT_TRUE(preview);
    // The area is 890 x 290: 890 / 400 = 2.2 gives 3 columns, while 290 is less than one half
    // pitch of about 346, giving a single row that the diamond's one fewer takes away.
    EXPECT_EQ(e.m_mapSize, (SizeI{3, 0}));
    EXPECT_TRUE(e.m_tileColours.empty());
    // The preview is still returned, as an exact copy of all 1200 bytes. Its right half stays blue
    // although the palette holds only red.
    EXPECT_EQ(std::memcmp(preview->GetData(), picture->GetData(), 30 * 10 * 4), 0);
}

TEST(ColourTiles, TileColourNeedsAQuarterOfTheTileOpaque)
{
    // One square tile over a 10 x 10 picture: 10 rows of 11 template pixels, 27 needed.
    struct Case {
        // Columns are counted from the left: those from opaqueColumns on are transparent, the
        // first firstColourColumns are red and any opaque ones between are blue.
        int opaqueColumns, firstColourColumns;
        bool averaging;
        uint32_t expected;
    };
    // For the average, red is (6 x 224 + 4 x 32) / 10 = 147.2, cut to 0x93, and blue is (6 x 32 +
    // 4 x 224) / 10 = 108.8, cut to 0x6C. Green is 0x20 in both colours and stays so.
    const Case cases[] = {
        {2, 2, true, 0},                     // 20 opaque pixels: too few
        {3, 3, true, kRed},                  // 30
        {10, 6, true, 0xFF6C2093u},          // 6 red and 4 blue columns averaged per channel
        {10, 6, false, kRed},                // the most frequent value
        {10, 4, false, kBlue},
    };
    for (const Case& c : cases) {
        const auto picture = Testing::MakePicture(10, 10, [&](int x, int) {
            if (x >= c.opaqueColumns)
                return 0x00000000u;
            return x < c.firstColourColumns ? kRed : kBlue;
        });
        CBlockEffects e;
        e.m_area = {100, 100};
        e.m_tileSize = 100;
        std::vector<uint32_t> colours;
        SizeI size;
        // Called directly, with only the area and tile size set, so the result is the tile's own
        // colour before any reduction to threads.
        e.CreateTileMap(picture.get(), colours, size, c.averaging);
        ASSERT_EQ(size, (SizeI{1, 1}));
        ASSERT_EQ(colours.size(), 1u);
        EXPECT_EQ(colours[0], c.expected) << c.opaqueColumns << " " << c.firstColourColumns << " " << c.averaging;
    }
}

TEST(ColourTiles, ColourArraysAndTileImagesConvert)
{
    // The number of words has to match the size: three cannot fill 2 x 2. A size with no width
    // gives no image even though its zero words do match.
    EXPECT_FALSE(CBlockEffects::CreateBitmapFromColorArray({1, 2, 3}, SizeI{2, 2}));
    EXPECT_FALSE(CBlockEffects::CreateBitmapFromColorArray({}, SizeI{0, 3}));
    const auto image = CBlockEffects::CreateBitmapFromColorArray({1, 2, 3, 4, 5, 6}, SizeI{3, 2});
    ASSERT_TRUE(image);
    // Starts with a stray value to show that the array is replaced, not appended to.
    std::vector<uint32_t> back{9};
    EXPECT_EQ(CBlockEffects::GetColorArrayFromBitmap(image.get(), back), (SizeI{3, 2}));
    EXPECT_EQ(back, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(CBlockEffects::GetColorArrayFromBitmap(nullptr, back), (SizeI{0, 0}));
}
