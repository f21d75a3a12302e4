// Bead pictures, their cache and bead blocks.
#include "Qh4/Drawing/BeadRendering.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using QorSoftware::Qh4::RecreationParams::BeadsElement;
using QorSoftware::Qh4::RecreationParams::CEmbBeadParam;

namespace {

// Puts an opaque 4 x 4 picture of the colour into the cache under (type, size, colour).
std::shared_ptr<QorResources::CBead2D> CacheBead(const std::string& type, uint16_t size, uint32_t colour)
{
    // The picture is 4 x 4 pixels whatever the bead's size; only the rendering size follows the
    // size argument.
    auto bead = std::make_shared<QorResources::CBead2D>();
    bead->renderingSizeX = bead->renderingSizeY = float(size);
    // Alpha is forced on here, so colour 0x302010 becomes the word 0xFF302010 that the drawing
    // tests look for.
    std::vector<uint32_t> words(16, 0xFF000000u | colour);
    bead->image.SetData(words.data(), 4, 4);
    CBeadsCache& cache = BeadImageCache();
    // The cache is shared and hands out its own mutex, so the lock is held across the insert.
    std::lock_guard lock(cache.Mutex());
    cache.Insert({type, size, colour}, bead);
    return bead;
}

// Builds an element of one bead centred on (x, y). Its colour bytes 0x10, 0x20, 0x30 match the
// cache key 0x302010, first byte lowest; with another order the drawing tests would miss the
// cached picture.
BeadsElement Single(const std::string& type, float x, float y, uint16_t size, uint16_t rotation = 0)
{
    BeadsElement e;
    e.ElemType = 0;
    e.PtIndividual = {x, y};
    e.BeadType = type;
    e.Size = size;
    e.Colour = {0x10, 0x20, 0x30};
    e.Rotation = rotation;
    return e;
}

} // namespace

TEST(BeadImageCache, LanguageIsNotPartOfTheKeyAndCullingDropsTheOldest)
{
    // The cache outlives each test, so it is emptied first; otherwise the counts below would
    // include earlier beads.
    CullBeadImageCache(0);
    const auto a = CacheBead("bead-a", 20, 0x302010);
    EXPECT_EQ(GetBeadImage("bead-a", 20, 0x302010, "de"), a);
    EXPECT_EQ(GetBeadImage("bead-a", 20, 0x302010, "en"), a);
    // With bead-a this makes 60 entries, ten more than EndDrawBeads keeps.
    for (int i = 0; i < 59; ++i)
        CacheBead("filler-" + std::to_string(i), 20, 0);
    EXPECT_EQ(BeadImageCache().Count(), 60u);
    // Without this lookup bead-a would be the oldest entry and among the ten dropped.
    GetBeadImage("bead-a", 20, 0x302010, "en"); // now the most recent
    EndDrawBeads();
    EXPECT_EQ(BeadImageCache().Count(), 50u);
    EXPECT_EQ(GetBeadImage("bead-a", 20, 0x302010, "en"), a);
    // A cache already down to 50 entries loses nothing more.
    EndDrawBeads();
    EXPECT_EQ(BeadImageCache().Count(), 50u);

    // A bead type without resources gives nothing and caches nothing.
    EXPECT_FALSE(GetBeadImage("no-such-bead", 20, 0, "en"));
    EXPECT_EQ(BeadImageCache().Count(), 50u);
    CullBeadImageCache(0);
}

TEST(BeadDrawing, BlockCoversAllBeadsAndShowsFindableOnes)
{
    CullBeadImageCache(0);
    CacheBead("found", 10, 0x302010);
    CEmbBeadParam beads;
    beads.elements = {Single("missing", 0, 0, 10), Single("found", 40, 20, 10)};
    std::vector<uint32_t> px;
    LTRB r;
    ASSERT_TRUE(Qh4::Graphics::MakeImageOfBeadsDrawing(beads, BitmapFromDesignTransform(), px, r, {}));
    // Each edge lies half a bead plus one beyond the outermost centres: 0 - 5 - 1 = -6, 40 + 5 + 1
    // = 46 and 20 + 5 + 1 = 26. The missing bead still widens the block.
    EXPECT_EQ(r.left, -6);
    EXPECT_EQ(r.top, -6);
    EXPECT_EQ(r.right, 46);
    EXPECT_EQ(r.bottom, 26);
    const int w = r.right - r.left;
    EXPECT_EQ(px.size(), size_t(w) * size_t(r.bottom - r.top));
    // Pixels are addressed from the block's corner: row 20 + 6 = 26, column 40 + 6 = 46, width 52.
    EXPECT_EQ(px[size_t(20 - r.top) * size_t(w) + size_t(40 - r.left)], 0xFF302010u); // the found bead
    EXPECT_EQ(px[size_t(0 - r.top) * size_t(w) + size_t(0 - r.left)], 0u);            // the missing one

    // One chosen bead: a block just around it.
    ASSERT_TRUE(Qh4::Graphics::MakeImageOfBeadsDrawing(beads, BitmapFromDesignTransform(), px, r,
                                                  optional<std::pair<int32_t, int32_t>>(std::pair{1, 0})));
    // The block runs from 7 units left of the centre at 40 to 6 right of it, so the first bead at
    // 0 is left out.
    EXPECT_EQ(r.left, 33);
    EXPECT_EQ(r.right, 46);
    // Element 1 is a single bead, so it has bead 0 but no bead 3.
    EXPECT_FALSE(Qh4::Graphics::MakeImageOfBeadsDrawing(beads, BitmapFromDesignTransform(), px, r,
                                                   optional<std::pair<int32_t, int32_t>>(std::pair{1, 3})));
    CullBeadImageCache(0);
}

TEST(BeadDrawing, BeadsOnlyDrawsTheBeadsOfABeadDesign)
{
    CullBeadImageCache(0);
    CacheBead("found", 10, 0x302010);
    auto record = std::make_shared<CEmbBeadParam>();
    record->elements = {Single("found", 50, 50, 10)};
    CEmbSubDesign design;
    CEmbThread t;
    t.colours = {{0x0000FF, 1}};
    design.AddColourStitch(t, {0, 0}, true, true);
    design.AddStitch(CEmbStitch({100, 100}, EmbStitchType::Stitch, true, true));
    // Attaching the bead record is what makes this a bead design.
    design.SetRecreationParams(record);
    auto params = Drawing::EmbStitchDrawingParams::Make3D(Drawing::CutOutFill(), -1, Drawing::NoFlags, {});
    params.beadDrawing = Drawing::BeadDrawing::BeadsOnly;
    std::vector<uint32_t> px;
    Make3dBitmapFromDesigns(COneOrManyDesigns(design), params, 104, 104, px, 0u, nullptr);
    EXPECT_EQ(px[52 * 104 + 52], 0xFF302010u);
    // This pixel lies on the diagonal stitch, away from the bead in the middle, so it tells the
    // two modes apart.
    EXPECT_EQ(px[10 * 104 + 10], 0u); // no stitches drawn
    params.beadDrawing = Drawing::BeadDrawing::BeadsAndStitches;
    Make3dBitmapFromDesigns(COneOrManyDesigns(design), params, 104, 104, px, 0u, nullptr);
    EXPECT_NE(px[10 * 104 + 10], 0u);
    CullBeadImageCache(0);
}

TEST(BeadDrawing, ChosenBeadsExistExactlyForThePlacedCount)
{
    CullBeadImageCache(0);
    CacheBead("found", 10, 0x302010);
    BeadsElement row;
    row.ElemType = 1;
    row.BeadType = "found";
    row.points = {{{0, 0}, 0}, {{150, 60}, 0}, {{300, 0}, 0}};
    row.Size = 10;
    row.Spacing = 24;
    CEmbBeadParam beads;
    beads.elements = {row};
    unsigned count = 0;
    // Each call passes the total as its third argument, so the last value kept is the number of
    // placed beads.
    StitchCreation::Beads::PerformOpForEachBead(row, [&](const auto&, unsigned, unsigned n) { count = n; });
    ASSERT_GT(count, 5u);
    std::vector<uint32_t> px;
    LTRB r;
    const auto key = [](int32_t bead) { return optional<std::pair<int32_t, int32_t>>(std::pair{0, bead}); };
    // Bead numbers start at zero: of 12 beads, number 11 would be drawn and number 12 refused.
    EXPECT_TRUE(Qh4::Graphics::MakeImageOfBeadsDrawing(beads, BitmapFromDesignTransform(), px, r, key(int32_t(count) - 1)));
    EXPECT_FALSE(Qh4::Graphics::MakeImageOfBeadsDrawing(beads, BitmapFromDesignTransform(), px, r, key(int32_t(count))));
    CullBeadImageCache(0);
}
