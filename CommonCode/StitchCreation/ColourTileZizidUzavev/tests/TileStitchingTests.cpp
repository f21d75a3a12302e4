// Colour tiles, stitching side: the objects of each tile, the lock at a tile start, the
// fit to the area, and whole designs stitched by the engine's own fill and satin
// generators from synthetic pictures.
#include "StitchCreation/ColourTileZizidUzavev/BlockEffects.h"
#include "StitchCreation/ZizidUzavev.h"

#include "CanFileManager/CreateStitches/PatternFillReuse.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/StitchManager+ContinuousSatin.h"
#include "Fundamentals/OneOrManyDesigns.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "StitchFormats/ThreadChartColours.h"

#include "StitchCreation/tests/StitchListHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace QorSoftware::StitchCreation {
namespace {

namespace SLO = ShapeListObjects;
using Graphics::CColourMap32bit;

// Picture words 0xAABBGGRR; thread colours 0x00BBGGRR.
constexpr uint32_t kRed = 0xFF2020E0u, kBlue = 0xFFE02020u;

ColourData Thread(uint32_t word)
{
    ColourData t;
    t.colours[0] = word & 0x00FFFFFFu;
    return t;
}


// A square-tile map set up by hand: columns x rows tiles of the given colours over an
// area of exactly that many tiles.
void SetUpMap(CBlockEffects& e, int columns, int rows, const std::vector<uint32_t>& colours,
              const std::vector<ColourData>& palette, int tile = 40,
              CStitchBlock::StitchBlockTypes shape = CStitchBlock::Square)
{
    e.SetTileTypeHandler(shape);
    e.m_tileSize = tile;
    const SizeI cell = e.m_shape->GetCellSize(tile);
    e.m_area = {columns * cell.width, rows * cell.height};
    e.m_mapSize = {columns, rows};
    e.m_tileColours = colours;
    e.UseManualColourRange(palette);
}

std::string Describe(const PointI& p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// One line per object: its kind and the points that matter here.
std::vector<std::string> Describe(const SLO::CShapeList& list)
{
    std::vector<std::string> out;
    for (const auto& entry : list.entries()) {
        const SLO::MyObject* o = entry->object.get();
        if (auto* c = dynamic_cast<const SLO::SColourStitch*>(o))
            out.push_back("colour " + Describe(c->point));
        else if (auto* j = dynamic_cast<const SLO::SJumpStitch*>(o))
            out.push_back("jump " + Describe(j->start) + Describe(j->end));
        else if (auto* s = dynamic_cast<const SLO::SNormalStitch*>(o))
            out.push_back("stitch " + Describe(s->start) + Describe(s->end));
        else if (auto* t = dynamic_cast<const SLO::STieStitch*>(o))
            out.push_back("tie " + Describe(t->point) + " " + std::to_string(t->tieType));
        else if (dynamic_cast<const SLO::SFillStitch*>(o))
            out.push_back("fill");
        else if (dynamic_cast<const SLO::SContinuousSatin*>(o))
            out.push_back("satin");
        else
            out.push_back("other");
    }
    return out;
}

template <class T>
std::vector<const T*> ObjectsOf(const SLO::CShapeList& list)
{
    std::vector<const T*> out;
    for (const auto& entry : list.entries())
        if (auto* o = dynamic_cast<const T*>(entry->object.get()))
            out.push_back(o);
    return out;
}

std::vector<CAbsStitch> StitchesOf(const IDesign& d)
{
    std::vector<CAbsStitch> out;
    ReadAllStitches(d, out);
    return out;
}

struct Receiver : ISubThreadProgress {
    std::vector<int> seen;
    void SetProgress(int p) override { seen.push_back(p); }
    bool IsStopRequested() override { return false; }
};

TEST(ColourTileStitching, OneTileIsAColourAJumpWithLockTheTileAndATie)
{
    CBlockEffects e;
    const uint32_t o = 0;
    SetUpMap(e, 3, 3, {o, o, o, o, kRed, o, o, o, o}, {Thread(kRed)});
    SLO::CShapeList list;
    ASSERT_TRUE(e.AddTileObjects(list, false, false, 4));
    // Area 120 x 120, centre (60, 60); the tile's corner (40, 40), its 41 x 41 outline
    // starts at its point nearest to its own centre, the middle of the top side.
    EXPECT_EQ(Describe(list), (std::vector<std::string>{
                                  "colour (60,60)",
                                  "jump (60,60)(60,40)",
                                  "stitch (60,40)(60,48)", // 0.8 mm back along the jump
                                  "stitch (60,48)(60,42)",
                                  "stitch (60,42)(60,46)",
                                  "stitch (60,46)(60,40)",
                                  "fill",
                                  "tie (60,40) 9",
                              }));
    const auto fills = ObjectsOf<SLO::SFillStitch>(list);
    ASSERT_EQ(fills.size(), 1u);
    const SLO::SFillStitch& fill = *fills[0];
    EXPECT_EQ(fill.angle, 90); // row 1 + column 1 is even
    EXPECT_EQ(fill.underlay, 0u);
    EXPECT_EQ(fill.compensation, 1u);
    EXPECT_EQ(fill.pattern, 3u);
    EXPECT_EQ(fill.tileBitmapPoint, (PointI{60, 60}));
    const auto& outline = fill.Shape()->outline->points;
    ASSERT_EQ(outline.size(), 9u); // eight points, closed
    EXPECT_EQ(outline.front(), (PointI{60, 40}));
    EXPECT_EQ(outline.back(), outline.front());
    EXPECT_EQ(outline[2], (PointI{81, 60}));
    EXPECT_EQ(outline[4], (PointI{60, 81}));

    // The stitched tile: a thread, and stitches over the tile only.
    const auto design = e.CreateDesign(false, false, 4);
    ASSERT_TRUE(design);
    ASSERT_EQ(design->GetColourCount(), 1u);
    EXPECT_EQ(design->GetColour(0).colours[0], kRed & 0xFFFFFFu);
    int inside = 0;
    for (const CAbsStitch& s : StitchesOf(*design))
        if (s.command == 0 && s.position.x >= 38 && s.position.x <= 83 && s.position.y >= 38 && s.position.y <= 83)
            ++inside;
    EXPECT_GT(inside, 40);
    const RectI r = design->GetDesignRectangle();
    EXPECT_GE(r.left, 38);
    EXPECT_LE(r.right, 83);
}

TEST(ColourTileStitching, NeighbouringTilesJoinFromTheExitOfTheOneBefore)
{
    for (const bool satin : {false, true}) {
        CBlockEffects e;
        SetUpMap(e, 3, 2, {kRed, kRed, 0, kBlue, kRed, kBlue}, {Thread(kRed), Thread(kBlue)});
        SLO::CShapeList list;
        ASSERT_TRUE(e.AddTileObjects(list, false, satin, 4));
        const auto lines = Describe(list);
        // Each layer opens with its colour at the area centre (60, 40).
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "colour (60,40)"), 2);
        EXPECT_EQ(ObjectsOf<SLO::STieStitch>(list).size(), 5u);
        if (satin)
            EXPECT_EQ(ObjectsOf<SLO::SContinuousSatin>(list).size(), 5u); // straight squares: one column each
        else
            EXPECT_EQ(ObjectsOf<SLO::SFillStitch>(list).size(), 5u);
        // Every jump starts where the thread is: the colour's point or the last tie.
        PointI at{};
        for (const auto& entry : list.entries()) {
            const SLO::MyObject* o = entry->object.get();
            if (auto* c = dynamic_cast<const SLO::SColourStitch*>(o))
                at = c->point;
            else if (auto* t = dynamic_cast<const SLO::STieStitch*>(o))
                at = t->point;
            else if (auto* j = dynamic_cast<const SLO::SJumpStitch*>(o)) {
                EXPECT_EQ(j->start, at) << satin;
            }
        }
    }
}

TEST(ColourTileStitching, TileStartGetsALockOnlyWhenFartherThanTheLock)
{
    const RectI bounds{19, 19, 101, 101};
    struct Case {
        PointI from, to;
        std::vector<std::string> objects;
    };
    const Case cases[] = {
        {{50, 50}, {50, 50}, {}},                             // already there
        {{50, 50}, {58, 50}, {"jump (50,50)(58,50)"}},       // exactly 0.8 mm
        {{50, 50}, {53, 54}, {"jump (50,50)(53,54)"}},       // 0.5 mm
        {{50, 50}, {50, 0}, {"jump (50,50)(50,19)",          // kept within the bounds
                             "stitch (50,19)(50,27)", "stitch (50,27)(50,21)", "stitch (50,21)(50,25)",
                             "stitch (50,25)(50,19)"}},
        {{19, 50}, {0, 50}, {}},                              // the bound is where the thread is
        {{20, 20}, {40, 35}, {"jump (20,20)(40,35)",         // d = 25: back by round(-6.4), round(-4.8)
                              "stitch (40,35)(34,30)", "stitch (34,30)(38,34)", "stitch (38,34)(35,31)",
                              "stitch (35,31)(40,35)"}},
    };
    for (const Case& c : cases) {
        SLO::CShapeList list;
        CBlockEffects::MakeTieAtTileStart(list, c.from, c.to, bounds);
        EXPECT_EQ(Describe(list), c.objects) << Describe(c.from) << Describe(c.to);
    }
}

TEST(ColourTileStitching, ResultLargerThanTheAreaIsShrunk)
{
    const SizeI area{200, 100};
    struct Case {
        RectI bounds;
        double scale;
    };
    const Case cases[] = {
        {{0, 0, 205, 105}, 1.0},             // 5 over each way: kept
        {{10, 3, 210, 109}, 100.0 / 106},    // 6 taller
        {{0, 0, 206, 100}, 205.0 / 206},     // 6 wider: the width side allows the 5
        {{0, 0, 300, 150}, 100.0 / 150},     // the smaller factor
        {{0, 0, 0, 0}, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CBlockEffects::AreaFitScale(area, c.bounds), c.scale) << c.bounds;

    // Three rows and columns of 40 over an area of 100: the tiles reach to 121 and the
    // design is shrunk back into the area, its joins of no length dropped.
    CBlockEffects e;
    SetUpMap(e, 3, 3, std::vector<uint32_t>(9, kRed), {Thread(kRed)});
    e.m_area = {100, 100};
    SLO::CShapeList list;
    ASSERT_TRUE(e.AddTileObjects(list, false, false, 4));
    const auto design = e.CreateDesign(false, false, 4);
    ASSERT_TRUE(design);
    const RectI r = design->GetDesignRectangle();
    EXPECT_LE(r.bottom - r.top, 100 + 5);
    EXPECT_LE(r.right - r.left, 100 + 5);
    EXPECT_GT(r.bottom - r.top, 90);
}

// The satin rungs of tile (row, column) of a uniform map.
std::vector<std::vector<PointI>> SatinColumnsByTile(bool diagonal, int columns, int rows, int tile,
                                                    std::vector<int>& tileOfColumn)
{
    CBlockEffects e;
    SetUpMap(e, columns, rows, std::vector<uint32_t>(size_t(columns * rows), kRed), {Thread(kRed)}, tile);
    SLO::CShapeList list;
    EXPECT_TRUE(e.AddTileObjects(list, diagonal, true, 4));
    std::vector<std::vector<PointI>> out;
    tileOfColumn.clear();
    for (const SLO::SContinuousSatin* s : ObjectsOf<SLO::SContinuousSatin>(list)) {
        const PointI* p = s->GetPoints();
        std::vector<PointI> rungs(p, p + s->GetCount());
        EXPECT_EQ(rungs.size(), 4u);
        int cx = 0, cy = 0;
        for (const PointI& q : rungs) {
            cx += q.x;
            cy += q.y;
        }
        tileOfColumn.push_back((cy / 4 / tile) * columns + (cx / 4 / tile));
        out.push_back(rungs);
    }
    return out;
}

TEST(ColourTileStitching, SatinSquaresAlternateLikeACheckerboard)
{
    const int columns = 4, rows = 3, tile = 40;
    { // Straight: rungs across (horizontal stitches) and up (vertical stitches).
        std::vector<int> tiles;
        const auto satin = SatinColumnsByTile(false, columns, rows, tile, tiles);
        ASSERT_EQ(satin.size(), size_t(columns * rows));
        std::set<int> seen(tiles.begin(), tiles.end());
        EXPECT_EQ(seen.size(), size_t(columns * rows));
        for (size_t i = 0; i < satin.size(); ++i) {
            const int r = tiles[i] / columns, c = tiles[i] % columns;
            const PointI a = satin[i][0], b = satin[i][1];
            if ((r + c) % 2 == 0)
                EXPECT_EQ(a.x, b.x) << "tile " << r << "," << c; // 90: stitches upright
            else
                EXPECT_EQ(a.y, b.y) << "tile " << r << "," << c; // 0: stitches across
        }
    }
    { // Diagonal: the two diagonals; each column is its middle rung pair.
        CBlockEffects e;
        SetUpMap(e, columns, rows, std::vector<uint32_t>(size_t(columns * rows), kRed), {Thread(kRed)}, tile);
        SLO::CShapeList list;
        ASSERT_TRUE(e.AddTileObjects(list, true, true, 4));
        const auto columnsMade = ObjectsOf<SLO::SContinuousSatin>(list);
        ASSERT_EQ(columnsMade.size(), size_t(2 * columns * rows)); // six rung points: two columns a tile
        int slopes[2] = {0, 0};
        std::set<std::pair<int, int>> parityAndSlope;
        for (const SLO::SContinuousSatin* s : columnsMade) {
            const PointI* p = s->GetPoints();
            // The middle rung is the long one: points 2, 3 of the first column, 0, 1 of the second.
            const PointI a = p[0] == p[1] ? p[2] : p[0], b = p[0] == p[1] ? p[3] : p[1];
            const int slope = ((b.x - a.x) > 0) == ((b.y - a.y) > 0) ? 1 : 0; // 1: down-right
            ++slopes[slope];
            const int r = ((a.y + b.y) / 2) / tile, c = ((a.x + b.x) / 2) / tile;
            parityAndSlope.insert({(r + c) % 2, slope});
        }
        EXPECT_GT(slopes[0], 0);
        EXPECT_GT(slopes[1], 0);
        // One slope per parity.
        EXPECT_EQ(parityAndSlope.size(), 2u);
    }
}

TEST(ColourTileStitching, PaletteIsMadeFromTheRangeWhenThereIsNone)
{
    CBlockEffects e;
    SetUpMap(e, 2, 1, {kRed, kBlue}, {});
    e.UseManualColourRange(Graphics::ColorRange{{Graphics::SwapRedBlue(kBlue), 1u}, {Graphics::SwapRedBlue(kRed), 1u}});
    ASSERT_TRUE(e.m_palette.empty());
    const auto design = e.CreateDesign(false, false, 4);
    ASSERT_TRUE(design);
    ASSERT_EQ(e.m_palette.size(), 2u);
    ColourData nearest;
    StitchFormats::GetNearestColourData(nearest, kBlue & 0xFFFFFFu, 3);
    EXPECT_EQ(e.m_palette[0].colours[0], nearest.colours[0]);
    EXPECT_NE(e.m_palette[0].code[0], 0);
    // Layers in range order, each in its chart thread.
    ASSERT_EQ(design->GetColourCount(), 2u);
    EXPECT_EQ(design->GetColour(0).colours[0], nearest.colours[0]);
}

TEST(ColourTileStitching, NothingToStitchWithGivesNullOrAnEmptyDesign)
{
    { // No palette and no range.
        CBlockEffects e;
        SetUpMap(e, 2, 1, {kRed, kRed}, {});
        EXPECT_FALSE(e.CreateDesign(false, false, 4));
    }
    { // An area smaller than one tile in either direction.
        for (const SizeI area : {SizeI{39, 200}, SizeI{200, 39}, SizeI{0, 0}}) {
            CBlockEffects e;
            SetUpMap(e, 1, 1, {kRed}, {Thread(kRed)});
            e.m_area = area;
            SLO::CShapeList list;
            EXPECT_FALSE(e.AddTileObjects(list, false, false, 4));
            EXPECT_TRUE(list.empty());
            EXPECT_FALSE(e.CreateDesign(false, true, 4)) << area;
        }
    }
    { // An area of exactly one tile is enough.
        CBlockEffects e;
        SetUpMap(e, 1, 1, {kRed}, {Thread(kRed)});
        SLO::CShapeList list;
        EXPECT_TRUE(e.AddTileObjects(list, false, false, 4));
        EXPECT_FALSE(list.empty());
    }
    { // No tile of any thread: an empty design.
        CBlockEffects e;
        SetUpMap(e, 2, 1, {kBlue, 0}, {Thread(kRed)});
        const auto design = e.CreateDesign(false, false, 4);
        ASSERT_TRUE(design);
        EXPECT_EQ(design->GetStitchCount(), 0u);
    }
}

// The assistant's call for a picture: tiles of 40 by default.
bool Tiles(IDesign& out, const CColourMap32bit* picture, int tileType, TPSParam::StitchType stitch, bool diagonal,
           Block& block, SizeI size = {600, 450}, int tileSize = 40, ISubThreadProgress* progress = nullptr)
{
    return ZizidUzavevTile(&out, picture, size, TPSParam::TileType(tileType), tileSize, stitch, 4, 4,
                           diagonal ? TPSParam::Diagonal : TPSParam::Straight, block, progress);
}

TEST(ColourTileStitching, PictureBecomesATileDesignInEveryShapeAndStitch)
{
    // Left half red, right half blue.
    const auto picture = Testing::MakePicture(120, 90, [](int x, int) { return x < 60 ? kRed : kBlue; });
    for (const int tileType : {TPSParam::Diamond, TPSParam::Square, TPSParam::Hexagon})
        for (const TPSParam::StitchType stitch : {TPSParam::Satin, TPSParam::Fill})
            for (const bool diagonal : {false, true}) {
                SCOPED_TRACE(testing::Message() << "type " << tileType << " stitch " << stitch << " diagonal "
                                                << diagonal);
                Block block;
                block.palette = {Thread(kRed), Thread(kBlue)};
                CSimpleDesign d;
                Receiver progress;
                ASSERT_TRUE(Tiles(d, picture.get(), tileType, stitch, diagonal, block, {600, 450}, 40, &progress));
                EXPECT_EQ(progress.seen.back(), 100);
                EXPECT_EQ(progress.m_state, 2);
                ASSERT_EQ(d.GetColourCount(), 2u);
                EXPECT_EQ(d.GetColour(0).colours[0], kRed & 0xFFFFFFu);
                EXPECT_EQ(d.GetColour(1).colours[0], kBlue & 0xFFFFFFu);
                EXPECT_GT(d.GetStitchCount(), 1000u);
                // Within the 590 x 440 area and its allowance, red on the left.
                const RectI r = d.GetDesignRectangle();
                EXPECT_GE(r.left, -5);
                EXPECT_GE(r.top, -5);
                EXPECT_LE(r.right - r.left, 590 + 5 + 2);
                EXPECT_LE(r.bottom - r.top, 440 + 2);
                int64_t redX = 0, blueX = 0, red = 0, blue = 0;
                for (const CAbsStitch& s : StitchesOf(d)) {
                    if (s.command != 0)
                        continue;
                    (s.colourIndex == 0 ? redX : blueX) += s.position.x;
                    ++(s.colourIndex == 0 ? red : blue);
                }
                ASSERT_GT(red, 0);
                ASSERT_GT(blue, 0);
                EXPECT_LT(redX / red, 295);
                EXPECT_GT(blueX / blue, 295);
            }
}

// The satin columns of tiles of one shape and angle are walked once and moved to every
// other tile: the design must be stitch for stitch the one walked tile by tile.
TEST(ColourTileStitching, ReusedSatinColumnsSewTheSameDesign)
{
    constexpr uint32_t kGreen = 0xFF20C020u;
    const auto picture = Testing::MakePicture(150, 100, [](int x, int y) {
        return (x / 25 + y / 20) % 3 == 0 ? kRed : (x + 2 * y) % 70 < 35 ? kBlue : kGreen;
    });
    for (const int tileType : {TPSParam::Diamond, TPSParam::Square, TPSParam::Hexagon})
        for (const bool diagonal : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << tileType << " diagonal " << diagonal);
            uint64_t hashes[2] = {0, 0};
            size_t counts[2] = {0, 0};
            for (const bool reuse : {false, true}) {
                SLO::SetColumnShapeReuse(reuse);
                Block block;
                block.palette = {Thread(kRed), Thread(kBlue), Thread(kGreen)};
                CSimpleDesign d;
                ASSERT_TRUE(Tiles(d, picture.get(), tileType, TPSParam::Satin, diagonal, block, {1800, 1200}, 40));
                hashes[reuse] = Testing::HashStitches(d);
                counts[reuse] = d.GetStitchCount();
            }
            SLO::SetColumnShapeReuse(true);
            EXPECT_GT(counts[0], 20000u);
            EXPECT_EQ(counts[1], counts[0]);
            EXPECT_EQ(hashes[1], hashes[0]);
        }
}

TEST(ColourTileStitching, TileDesignIsDrawnByTheStitchRenderer)
{
    // Red above, blue below.
    const auto picture = Testing::MakePicture(90, 90, [](int, int y) { return y < 45 ? kRed : kBlue; });
    Block block;
    block.palette = {Thread(kRed), Thread(kBlue)};
    CSimpleDesign d;
    ASSERT_TRUE(Tiles(d, picture.get(), TPSParam::Square, TPSParam::Fill, false, block, {600, 600}, 50));
    Qh4::CEmbSubDesign sub;
    Qh4::Convert_IDesignToEmbSubDesign(d, sub);
    const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(), -1,
                                                                     Qh4::Drawing::EmbStitchDrawingFlags{}, {});
    std::vector<uint32_t> pixels;
    SizeI size;
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(sub), params, 0.5f, pixels, size, 0x00000000u, nullptr);
    ASSERT_EQ(pixels.size(), size_t(size.width) * size_t(size.height));
    const auto drawn = std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; });
    EXPECT_GT(drawn, int64_t(pixels.size()) * 3 / 5);
    // Channel sums over the top and bottom quarters: red above, blue below.
    auto sums = [&](int y0, int y1) {
        int64_t c[3] = {0, 0, 0};
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < size.width; ++x) {
                const uint32_t p = pixels[size_t(y) * size_t(size.width) + size_t(x)];
                if ((p >> 24) == 0)
                    continue;
                for (int k = 0; k < 3; ++k)
                    c[k] += (p >> (8 * k)) & 0xFF;
            }
        return std::vector<int64_t>{c[0], c[1], c[2]};
    };
    const auto top = sums(size.height / 8, size.height * 3 / 8);
    const auto bottom = sums(size.height * 5 / 8, size.height * 7 / 8);
    // Whatever the byte order, the channel strong above is weak below and back.
    const int strongTop = int(std::max_element(top.begin(), top.end()) - top.begin());
    const int strongBottom = int(std::max_element(bottom.begin(), bottom.end()) - bottom.begin());
    EXPECT_NE(strongTop, strongBottom);
    EXPECT_NE(strongTop, 1);
    EXPECT_NE(strongBottom, 1);
}

// Every fill tile shape, straight and diagonal, over a picture of four colours in
// bands and rings (tiles entered and left on every side): stitch count and hash of
// the whole design, pinned from the fill generator before its fast paths, so any
// change of a single stitch shows; the same with equal tiles taking each other's
// stitches and with every tile sewn on its own.
TEST(ColourTileStitching, FillTilesOfEveryShapeKeepTheirStitches)
{
    constexpr uint32_t kGreen = 0xFF20C020u, kGrey = 0xFF808080u;
    const auto picture = Testing::MakePicture(80, 60, [](int x, int y) {
        const int ring = int(std::sqrt(double((x - 35) * (x - 35) + (y - 25) * (y - 25)))) / 7;
        const uint32_t colours[4] = {kRed, kBlue, kGreen, kGrey};
        return colours[(ring + x / 19) % 4];
    });
    struct Case {
        int tileType;
        bool diagonal;
        size_t stitches;
        uint64_t hash;
    };
    const Case cases[] = {
        {TPSParam::Diamond, false, 13897, 0x301b10f799f9140eull}, {TPSParam::Diamond, true, 11761, 0x4b321b5357221fbbull},
        {TPSParam::Square, false, 10516, 0xf4d74d3ac221dd98ull},  {TPSParam::Square, true, 12854, 0x4c3d1c964a745230ull},
        {TPSParam::Hexagon, false, 14706, 0x4cae950c8c968493ull}, {TPSParam::Hexagon, true, 14843, 0x0933a69d48575929ull},
    };
    for (const bool reuse : {true, false})
        for (const Case& c : cases) {
            SLO::CPatternFillReuse::SetEnabled(reuse);
            Block block;
            block.palette = {Thread(kRed), Thread(kBlue), Thread(kGreen), Thread(kGrey)};
            CSimpleDesign d;
            ASSERT_TRUE(Tiles(d, picture.get(), c.tileType, TPSParam::Fill, c.diagonal, block, {810, 610}, 40));
            SLO::CPatternFillReuse::SetEnabled(true);
            EXPECT_EQ(d.GetStitchCount(), c.stitches) << c.tileType << " " << c.diagonal << " " << reuse;
            EXPECT_EQ(Testing::HashStitches(d), c.hash) << c.tileType << " " << c.diagonal << " " << reuse;
        }
}

TEST(ColourTileStitching, FailuresLeaveTheCallersDesignAlone)
{
    auto uniform = [](int w, int h) { return Testing::MakePicture(w, h, [](int, int) { return kRed; }); };
    const auto square = uniform(60, 60), narrow = uniform(20, 200), wide = uniform(200, 20);
    CSimpleDesign kept;
    kept.AddColourStitch(Thread(kBlue), PointI{7, 7}, false);
    kept.AddStitch(CAbsStitch{});
    struct Case {
        const char* what;
        const CColourMap32bit* picture;
        int tileType;
        SizeI size; // designs are at least 300 high; the area is 10 less each way
        int tileSize;
    };
    const Case cases[] = {
        {"no picture", nullptr, TPSParam::Square, {600, 600}, 40},
        {"unknown tile type", square.get(), 3, {600, 600}, 40},
        {"negative tile type", square.get(), -1, {600, 600}, 40},
        {"area narrower than a tile", narrow.get(), TPSParam::Square, {200, 2000}, 200},  // 190 x 1990
        {"area lower than a tile", wide.get(), TPSParam::Square, {2000, 300}, 300},      // 2990 x 290
        {"area lower than a diamond", square.get(), TPSParam::Diamond, {300, 300}, 200}, // cell 200 x 346
        {"no tile size", square.get(), TPSParam::Square, {600, 600}, 0},
    };
    for (const Case& c : cases) {
        Block block;
        block.palette = {Thread(kRed)};
        CSimpleDesign d = kept;
        Receiver progress;
        EXPECT_FALSE(Tiles(d, c.picture, c.tileType, TPSParam::Fill, false, block, c.size, c.tileSize, &progress))
            << c.what;
        EXPECT_EQ(StitchesOf(d).size(), 2u) << c.what;
        EXPECT_EQ(d.GetColourCount(), 1u) << c.what;
        EXPECT_EQ(progress.seen, std::vector<int>{100}) << c.what;
        EXPECT_NE(progress.m_state, 2) << c.what;
    }
    // Without a receiver, and a design that fits succeeds.
    Block block;
    block.palette = {Thread(kRed)};
    CSimpleDesign d = kept;
    EXPECT_TRUE(Tiles(d, square.get(), TPSParam::Square, TPSParam::Satin, false, block, {600, 600}, 40));
    EXPECT_GT(d.GetStitchCount(), 100u);
}

} // namespace
} // namespace QorSoftware::StitchCreation
