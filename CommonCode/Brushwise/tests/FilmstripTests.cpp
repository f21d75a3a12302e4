/*
 * Checks the filmstrip's row enumerator, thumbnail generator and cache against small node trees
 * built by hand. The generator draws through a renderer that counts the contexts it makes, so a
 * test can tell a cached thumbnail from a fresh render. A test builds a tree, makes a generator
 * and an empty cache, hands both a node and the cache to MakeItem, and then reads the label,
 * depth, image and count. Group numbers live in the generator and images in the cache, so the
 * order of the MakeItem calls decides what later calls return.
 */
#include "Brushwise/Draw/Drawing/Filmstrip.h"
#include "Brushwise/Draw/PathBase.h"
#include "Graphics/ColourMap32bit.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// The platform renderer, counting the contexts it makes.
FilmstripOsRenderer FsCountingRenderer(int& made)
{
    PlatformBitmapRenderer p = MakePlatformBitmapRenderer();
    // The platform's factory is copied into the lambda because p dies on return, while the count
    // is held by reference: the caller's int must outlive the generator that gets this renderer.
    return FilmstripOsRenderer{p.SaveState, p.RestoreState,
                               [&made, make = p.MakeContext](CommonTypes::SizeI s, const DrawRendererSettings& d) {
                                   // Counted before the real factory runs, so an attempt that
                                   // yields no context counts too.
                                   ++made;
                                   return make(s, d);
                               },
                               p.ExtractBitmap};
}

// Five points give four sides because the last repeats the first. The line is off so that the blue
// fill alone decides the width measured by FsBlueWidth.
std::shared_ptr<CQorCurvePath> FsSquare(float side)
{
    auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    const std::vector<PointF> pts{{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}};
    const std::vector<int> corners(pts.size(), 1);
    path->AddCurve(pts.data(), corners.data(), pts.size());
    path->fill.color = 0xFF0000FFu;
    path->line.enabled = false;
    return path;
}

// Opaque blue pixels of row 16.
int FsBlueWidth(const Graphics::CColourMap32bit& p)
{
    // Row 16 lies halfway down a 32-pixel thumbnail; the picture must have at least 17 rows, so
    // the 1x1 image of an empty box cannot be passed. Blended edge pixels do not match the exact
    // colour, hence the tolerance of 1 at the callers.
    int n = 0;
    for (int x = 0; x < p.GetSize().width; ++x)
        n += p.GetData()[16 * p.GetSize().width + x] == 0xFFFF0000u; // ABGR
    return n;
}

// Given for paths and groups alike, yet the widths of 31 and 26 further down show that the frame
// takes room from the group and not from the path.
const std::set<IFilmstripItemGenerator::Style> kFsBoth{IFilmstripItemGenerator::CheckeredBackground,
                                                       IFilmstripItemGenerator::GroupFrame};

} // namespace

TEST(Filmstrip, RowsLeaveOutTheRootAndEndWithoutANode)
{
    CRoot alone;
    auto next = MakeFilmstripItemEnumerator(alone);
    // Asked twice, since an enumerator at its end must go on returning an empty item.
    EXPECT_FALSE(next().node);
    EXPECT_FALSE(next().node);

    CRoot root;
    auto group = std::make_shared<CGroup>();
    auto inner = std::make_shared<CGroup>();
    auto bezier = std::shared_ptr<CBezierPath>(MakeBezierPath());
    auto cardinal = std::shared_ptr<CCardinalPath>(MakeCardinalPath());
    root.ChildAdd(cardinal);
    root.ChildAdd(group);
    group->ChildAdd(inner);
    group->ChildAdd(bezier);
    next = MakeFilmstripItemEnumerator(root);
    std::vector<const CNode*> rows;
    for (FilmstripEnumItem item = next(); item.node; item = next()) {
        // Rows count from 0 and the root takes no number, so the row equals the number of items
        // already seen.
        EXPECT_EQ(item.row, int(rows.size()));
        EXPECT_EQ(item.shared.get(), item.node);
        rows.push_back(item.node);
    }
    // Pre-order: a group comes before its children, and siblings keep the order in which they were
    // added, not the order in which they were made.
    EXPECT_EQ(rows, (std::vector<const CNode*>{cardinal.get(), group.get(), inner.get(), bezier.get()}));

    // Labels and depths: groups numbered in the order first asked.
    int made = 0;
    auto generator = MakeFilmstripItemGenerator(FsCountingRenderer(made));
    auto cache = MakeFilmstripItemCache();
    const struct {
        const CNode* node;
        const char* label;
        int depth;
    } expected[] = {{cardinal.get(), "C", 1}, {group.get(), "0", 1}, {inner.get(), "0.1", 2}, {bezier.get(), "0.b", 2}};
    // The order of this loop matters. The outer group is asked before the inner one, so they get 0
    // and 1 and the inner label reads "0.1". Paths use up no number and end the label with a
    // letter. Depth is 1 for a child of the root.
    for (const auto& e : expected) {
        const FilmstripThumbnail t = generator->MakeItem(*e.node, *cache, kFsBoth);
        EXPECT_EQ(t.label, e.label);
        EXPECT_EQ(t.depth, e.depth);
        ASSERT_TRUE(t.image);
        // Empty boxes: one clear pixel, without a render.
        EXPECT_EQ(t.image->GetSize(), (CommonTypes::SizeI{1, 1}));
        EXPECT_EQ(t.image->GetData()[0], 0u);
    }
    EXPECT_EQ(made, 0);
    // Other type names add their first character.
    auto qor = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
    // The inner group keeps the number 1 it got in the loop above, so both paths added here start
    // with "0.1".
    inner->ChildAdd(qor);
    EXPECT_EQ(generator->MakeItem(*qor, *cache, {}).label, "0.1.B");
    auto curve = FsSquare(10);
    inner->ChildAdd(curve);
    EXPECT_EQ(generator->MakeItem(*curve, *cache, {}).label, "0.1.Q");
}

TEST(Filmstrip, ThumbnailsRenderOncePerNodeVersion)
{
    CRoot root;
    auto group = std::make_shared<CGroup>();
    auto square = FsSquare(100);
    square->SetFlags(kDrawNodeSelected);
    root.ChildAdd(group);
    group->ChildAdd(square);
    int made = 0;
    auto generator = MakeFilmstripItemGenerator(FsCountingRenderer(made));
    auto cache = MakeFilmstripItemCache();
    const FilmstripThumbnail first = generator->MakeItem(*square, *cache, kFsBoth);
    EXPECT_TRUE(first.selected);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first.image->GetSize(), (CommonTypes::SizeI{32, 32}));
    // A path fits 31 pixels, over the checkerboard.
    EXPECT_NEAR(FsBlueWidth(*first.image), 31, 1);
    const FilmstripThumbnail again = generator->MakeItem(*square, *cache, kFsBoth);
    EXPECT_EQ(made, 1);
    // The same image object comes back, not merely an equal one.
    EXPECT_EQ(again.image, first.image);

    // The group fits 26 pixels inside a frame.
    const FilmstripThumbnail framed = generator->MakeItem(*group, *cache, kFsBoth);
    EXPECT_EQ(made, 2);
    const auto& g = *framed.image;
    EXPECT_EQ(g.GetData()[0], 0xFF000000u);
    // Column 17 of the bottom row, 31; together with pixel 0 it shows the black frame at opposite
    // edges.
    EXPECT_EQ(g.GetData()[31 * 32 + 17], 0xFF000000u);
    EXPECT_NEAR(FsBlueWidth(g), 26, 1);
    // Checker squares of four pixels between the frame and the drawing.
    EXPECT_EQ(g.GetData()[1 * 32 + 1], 0xFFF0D7D7u);
    // Rows 1 and 5 fall in neighbouring squares (1 / 4 = 0, 5 / 4 = 1), so the two colours differ.
    // Column 1 is inside the frame at column 0 and outside the drawing, which starts near column
    // (32 - 26) / 2 = 3.
    EXPECT_EQ(g.GetData()[5 * 32 + 1], 0xFFF4F5E1u);

    // An edit renews the thumbnail; stripping keeps only the current ones.
    CNode::IncrementChangeIDDeep(*square, true);
    // A key joins the type name, the object id in hex and the change count. The edit raised the
    // count, so the entry under 1 is out of date but stays in the cache until it is stripped.
    const std::string oldKey = "QorCurvePath;" + UuidAsHexString(square->GetObjectID().data()) + ";1";
    EXPECT_TRUE(cache->find(oldKey));
    generator->MakeItem(*square, *cache, kFsBoth);
    EXPECT_EQ(made, 3);
    // The old square, the group and the new square. Stripping leaves the new square alone, so
    // editing a child outdates its group's thumbnail as well.
    EXPECT_EQ(cache->size(), 3u);
    cache->StripRedundantCacheItems(root);
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_FALSE(cache->find(oldKey));
    // insert keeps an entry that is there.
    const std::string key = cache->MakeCacheKey(*square);
    const auto kept = cache->find(key)->second;
    cache->insert(key, nullptr);
    EXPECT_EQ(cache->find(key)->second, kept);
}

TEST(Filmstrip, LargeAndDeepTreesKeepTheirLabels)
{
    CRoot root;
    CGroupBase* parent = &root;
    std::vector<std::shared_ptr<CGroup>> chain;
    // Each group is the single child of the one before it, which puts the last at depth 1000. The
    // chain vector keeps a handle on the nodes while parent is a bare pointer.
    for (int i = 0; i < 1000; ++i) {
        chain.push_back(std::make_shared<CGroup>());
        parent->ChildAdd(chain.back());
        parent = chain.back().get();
    }
    int made = 0;
    auto generator = MakeFilmstripItemGenerator(FsCountingRenderer(made));
    auto cache = MakeFilmstripItemCache();
    const FilmstripThumbnail deepest = generator->MakeItem(*chain.back(), *cache, {});
    EXPECT_EQ(deepest.depth, 1000);
    // Numbered as first asked: the deepest first, the outermost last and first in the label.
    EXPECT_EQ(deepest.label.substr(0, 8), "999.998.");
    EXPECT_EQ(deepest.label.substr(deepest.label.size() - 4), ".1.0");

    CRoot wide;
    for (int i = 0; i < 100000; ++i)
        wide.ChildAdd(std::make_shared<CGroup>());
    auto next = MakeFilmstripItemEnumerator(wide);
    int rows = 0;
    for (FilmstripEnumItem item = next(); item.node; item = next())
        ++rows;
    EXPECT_EQ(rows, 100000);
    // The cache was last used for the other tree. None of that tree's nodes are under wide, so
    // nothing may be left.
    cache->StripRedundantCacheItems(wide);
    EXPECT_EQ(cache->size(), 0u);
}
