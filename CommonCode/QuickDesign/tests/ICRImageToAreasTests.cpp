/*
 * Exercises the splitting of a label picture into four-connected areas, the merging of small
 * areas, the grouping into layers and the conversion to an ImageAreaList. Apart from the quadtree
 * test, the tests draw labels into a Picture, give its map to a CICRImageToAreas, set members such
 * as backgroundLabel, call FindAreas, and only then read Areas and Layers or call ConvertTo.
 * Results are held against fixed numbers, a Python labelling, or a second route through the same
 * classes. Absorbed areas stay in the list with merged set, so code that walks the list has to
 * look at that flag.
 */
#include "QuickDesign/ImageToStitches/ICRImageToAreas.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace QorSoftware;
using Graphics::CColourMap32bit;
using Graphics::CICRImageToAreas;
using Graphics::CICRArea;

namespace {

// Holds one 32-bit label a pixel, row after row. Nothing checks the range in at, so x must stay
// below width and y below height.
struct Picture {
    uint32_t width, height;
    std::vector<uint32_t> px;
    Picture(uint32_t w, uint32_t h, uint32_t fill = 1) : width(w), height(h), px(size_t(w) * h, fill) {}
    uint32_t& at(uint32_t x, uint32_t y) { return px[size_t(y) * width + x]; }
    // The right and bottom edges are exclusive: Rect(5, 5, 7, 7, 2) sets 2 x 2 = 4 pixels. Later
    // rectangles overwrite earlier ones, so the drawing order matters.
    void Rect(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t v)
    {
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x)
                at(x, y) = v;
    }
    // The splitter is given only a raw pointer to this map, so the tests declare the map before
    // the splitter and it is destroyed after it.
    std::unique_ptr<CColourMap32bit> Map() const
    {
        auto m = std::make_unique<CColourMap32bit>();
        m->SetData(px.data(), width, height);
        return m;
    }
};

std::vector<ColourData> Colours(size_t n) { return std::vector<ColourData>(n); }

// (label, pixel count) of every area, sorted.
std::vector<std::pair<uint64_t, uint64_t>> AreasOf(const CICRImageToAreas& s)
{
    std::vector<std::pair<uint64_t, uint64_t>> out;
    // An absorbed area is skipped because its pixels are already in the count of the area that
    // took it; listing both would count them twice.
    for (const auto& a : s.Areas())
        if (!a->merged)
            out.emplace_back(a->colourLabel, a->pixelCount);
    // Sorting makes the result independent of the order in which the areas were found.
    std::sort(out.begin(), out.end());
    return out;
}

// Writes the size and then one label a line to a text file, runs label_areas.py on it and reads
// back pairs of label and pixel count. The rows are returned as printed, so the script has to
// print them in the order AreasOf sorts to.
std::vector<std::pair<uint64_t, uint64_t>> ReferenceLabelling(const Picture& p, const std::string& name)
{
    const QorTest::TempFolder folder("qor-areas");
    const auto in = folder.file(name + ".txt");
    {
        // The inner scope closes the stream, so the whole picture is on disk before Python opens
        // the file.
        std::ofstream f(in);
        f << p.width << ' ' << p.height << '\n';
        for (uint32_t v : p.px)
            f << v << '\n';
    }
    const auto [status, labels] = QorTest::Python::RunFile(std::string(QOR_TEST_DATA_DIR) + "/label_areas.py",
                                                           "'" + in.string() + "'", QorTest::Python::Errors::Shown);
    // A failed script is reported under the picture's name but does not stop here; the comparison
    // in the caller then runs on whatever was printed.
    EXPECT_EQ(status, 0) << name;
    std::vector<std::pair<uint64_t, uint64_t>> rows;
    std::istringstream f(labels);
    uint64_t v = 0, n = 0;
    while (f >> v >> n)
        rows.emplace_back(v, n);
    return rows;
}

} // namespace

TEST(ICRImageToAreas, AreasMatchAnIndependentFourConnectedLabelling)
{
    if (!QorTest::Python::HaveModules({"skimage"}))
        GTEST_SKIP() << "python3-skimage is not installed";
    std::vector<std::pair<std::string, Picture>> pictures;

    Picture clipArt(60, 40);
    clipArt.Rect(5, 5, 25, 30, 2);
    clipArt.Rect(10, 10, 15, 15, 3);
    clipArt.Rect(30, 0, 60, 12, 3);
    // The unsigned differences wrap for x below 45 or y below 28, but their squares come out right
    // modulo 2^32: x = 40 still gives 25. The result is a disc of radius 9 round (45, 28).
    for (uint32_t y = 0; y < 40; ++y)
        for (uint32_t x = 0; x < 60; ++x)
            if ((x - 45) * (x - 45) + (y - 28) * (y - 28) < 81)
                clipArt.at(x, y) = 4;
    pictures.emplace_back("clipart", clipArt);

    Picture lines(40, 40);
    for (uint32_t i = 0; i < 40; ++i) {
        lines.at(i, i) = 2;              // diagonal: every pixel its own area
        lines.at(i, 20) = 3;             // horizontal
        lines.at(5, i) = 4;              // vertical, cut by the horizontal line
        // 7 and 40 share no factor, so these pixels fall on 40 different rows. They are written
        // last in each step and cut earlier lines: i = 20 puts a 2 at (19, 20), in the middle of
        // the horizontal line.
        lines.at(39 - i, (i * 7) % 40) = 2;
    }
    pictures.emplace_back("lines", lines);

    Picture u(30, 30);
    // The two arms of a U meet only in the foot at row 23, so a labelling that works downwards has
    // to join two areas it has already begun.
    for (int k = 0; k < 3; ++k) {
        const uint32_t x = 2 + 9 * k;
        u.Rect(x, 2, x + 2, 25, 2);     // left arm
        u.Rect(x + 5, 2, x + 7, 25, 2); // right arm
        u.Rect(x, 23, x + 7, 25, 2);    // foot
    }
    u.Rect(0, 26, 30, 28, 3);
    // This also overwrites columns 4 to 6 of the first foot, so the first U falls into two areas
    // while the other two stay whole.
    u.Rect(4, 2, 7, 26, 3); // the gap between the first arms, touching the bar below
    pictures.emplace_back("u", u);

    Picture holes(32, 24, 2);
    holes.Rect(0, 0, 5, 5, 1);     // corner hole
    holes.Rect(10, 0, 14, 8, 1);   // top edge
    holes.Rect(28, 10, 32, 14, 1); // right edge
    holes.Rect(12, 12, 18, 18, 1); // inside
    // The island has the label of the surroundings but no side in common with them, so it must be
    // counted as an area of its own.
    holes.Rect(14, 14, 16, 16, 2); // an island in the hole
    pictures.emplace_back("holes", holes);

    Picture speckle(97, 83);
    // The fixed seed gives the same picture on each run. With four labels, 0 among them, many
    // areas are tiny and touch only at corners, which four-connected labelling must keep apart.
    std::mt19937 random(7);
    for (uint32_t& v : speckle.px)
        v = random() % 4;
    pictures.emplace_back("speckle", speckle);

    for (const auto& [name, picture] : pictures) {
        auto map = picture.Map();
        CICRImageToAreas splitter(map.get());
        ASSERT_TRUE(splitter.FindAreas(0, 0)) << name;
        EXPECT_EQ(AreasOf(splitter), ReferenceLabelling(picture, name)) << name;
    }
}

TEST(ICRImageToAreas, SmallAreasMergeIntoTheirNeighbour)
{
    Picture p(20, 20, 1);
    p.Rect(5, 5, 7, 7, 2);  // 4 pixels inside label 1
    p.Rect(12, 12, 13, 13, 3);
    auto map = p.Map();
    CICRImageToAreas s(map.get());
    // The areas of 4 and 1 pixels are below the threshold of 5. Label 1 starts with 400 - 4 - 1 =
    // 395 pixels and must end with all 400.
    ASSERT_TRUE(s.FindAreas(5, 0));
    ASSERT_EQ(AreasOf(s).size(), 1u);
    EXPECT_EQ(AreasOf(s)[0], (std::pair<uint64_t, uint64_t>{1, 400}));

    // One label alone: the small area finds no neighbour and stays.
    Picture one(3, 3, 1);
    auto oneMap = one.Map();
    CICRImageToAreas single(oneMap.get());
    // Nine pixels are far below 100, yet with no neighbour to take them the run still succeeds and
    // keeps the area.
    ASSERT_TRUE(single.FindAreas(100, 0));
    EXPECT_EQ(AreasOf(single), (std::vector<std::pair<uint64_t, uint64_t>>{{1, 9}}));

    // Threshold 0: nothing merges, also not the split halves of one label.
    Picture split(10, 4, 1);
    // Column 4 cuts label 1 into 4 x 4 = 16 and 5 x 4 = 20 pixels, with 4 pixels between them:
    // three areas, but one layer of 40.
    split.Rect(4, 0, 5, 4, 2);
    auto splitMap = split.Map();
    CICRImageToAreas apart(splitMap.get());
    ASSERT_TRUE(apart.FindAreas(0, 0));
    EXPECT_EQ(AreasOf(apart).size(), 3u);
    ASSERT_EQ(apart.Layers().size(), 1u);
    EXPECT_EQ(apart.Layers()[0]->pixelCount, 40u);
}

TEST(ICRImageToAreas, BackgroundAndLayers)
{
    Picture p(40, 20, 1);
    p.Rect(2, 2, 10, 10, 2);   // group one
    p.Rect(20, 2, 30, 10, 3);  // group two
    p.Rect(22, 4, 24, 6, 1);   // background label enclosed in group two
    auto map = p.Map();
    {
        CICRImageToAreas s(map.get());
        // The label has to be set before FindAreas, which decides there which areas are
        // background.
        s.backgroundLabel = 1;
        ASSERT_TRUE(s.FindAreas(0, CICRImageToAreas::kLayerMode));
        size_t background = 0;
        for (const auto& a : s.Areas())
            background += a->background;
        EXPECT_EQ(background, 1u); // the outer one; the enclosed island is not
        // The outer background lies between the two groups, so each becomes a layer. The enclosed
        // island does not add one.
        EXPECT_EQ(s.Layers().size(), 2u);
        ImageAreaList out;
        ASSERT_TRUE(s.ConvertTo(Colours(3), out, 0.5f, {}));
        // Layers come first in the output, then the four areas: the outer background, the two
        // groups and the island.
        ASSERT_EQ(out.size(), 2u + 4u);
        EXPECT_NE(out[0]->flags & CImageArea::kUnderlayLayer, 0u);
        EXPECT_NE(out[0]->flags & CImageArea::kNoStitches, 0u); // 8 x 8 pixels at 0.5 mm: 16 mm²
        EXPECT_EQ(out[0]->colourIndex, 0u);
        // The outer background is looked up by its flag, so the test does not depend on its place
        // among the areas.
        const auto outer = std::find_if(out.begin(), out.end(), [](const auto& a) { return (a->flags & CImageArea::kBackground) != 0; });
        ASSERT_NE(outer, out.end());
        EXPECT_NE((*outer)->flags & CImageArea::kNoStitches, 0u);
    }
    {
        CICRImageToAreas s(map.get());
        s.backgroundLabel = 1;
        ASSERT_TRUE(s.FindAreas(0, CICRImageToAreas::kLayerMode | CICRImageToAreas::kAllBackground));
        size_t background = 0;
        for (const auto& a : s.Areas())
            background += a->background;
        EXPECT_EQ(background, 2u); // the enclosed island too
    }
    {
        // Without layer mode one layer covers the picture; large enough, it is stitched.
        CICRImageToAreas s(map.get());
        ASSERT_TRUE(s.FindAreas(0, 0));
        ImageAreaList out;
        // At 1 mm a pixel the single layer is 40 x 20 = 800 mm², large enough to be stitched. The
        // flags are compared as a whole below, so a stray kNoStitches would show.
        ASSERT_TRUE(s.ConvertTo(Colours(3), out, 1.0f, {1}));
        EXPECT_EQ(out[0]->pixelCount, 800u);
        EXPECT_EQ(out[0]->flags, uint64_t(CImageArea::kUnderlayLayer));
        EXPECT_EQ(out[1]->colourIndex, 0u);
        EXPECT_NE(out[1]->flags & CImageArea::kNoStitches, 0u); // label 1 excluded
    }
}

TEST(ICRImageToAreas, RefusalsInsteadOfSilentLoss)
{
    // 256 distinct values: the last one would be dropped.
    Picture many(256, 1);
    for (uint32_t x = 0; x < 256; ++x)
        many.at(x, 0) = x + 1;
    auto map = many.Map();
    CICRImageToAreas s(map.get());
    EXPECT_FALSE(s.FindAreas(0, 0));
    Picture enough(255, 1);
    for (uint32_t x = 0; x < 255; ++x)
        enough.at(x, 0) = x + 1;
    auto enoughMap = enough.Map();
    CICRImageToAreas fits(enoughMap.get());
    EXPECT_TRUE(fits.FindAreas(0, 0));

    // A label past the colour list fails the conversion and empties the output.
    ImageAreaList out{std::make_shared<CImageArea>()};
    // The three colours serve labels 1 to 3, so label 4 is the first without an entry. The list
    // starts with one element to prove that a failure clears it.
    EXPECT_FALSE(fits.ConvertTo(Colours(3), out, 1.0f, {}));
    EXPECT_TRUE(out.empty());

    // A design size of 0 has no threshold: the run is refused.
    CICRImageToAreas sized(enoughMap.get());
    EXPECT_EQ(sized.ConvertThresholdBaseOnHoopSize(0.0, 10.0, 1.0f), CICRImageToAreas::kInvalidThreshold);
    // A zero height gives the invalid threshold as well, and FindAreas must refuse that value
    // instead of taking it for a very large pixel count.
    EXPECT_FALSE(sized.FindAreas(sized.ConvertThresholdBaseOnHoopSize(10.0, 0.0, 1.0f), 0));
    // 255 x 1 pixels on 25.5 x 1 mm: 10 pixels a millimetre, 4 mm² are 400 pixels.
    EXPECT_EQ(sized.ConvertThresholdBaseOnHoopSize(25.5, 1.0, 4.0f), 400u);

    // An empty picture has no areas; with a threshold the merge cannot run.
    CColourMap32bit empty;
    CICRImageToAreas none(&empty);
    EXPECT_FALSE(none.FindAreas(10, 0));
    CICRImageToAreas noneAtZero(&empty);
    EXPECT_TRUE(noneAtZero.FindAreas(0, 0));
    EXPECT_TRUE(noneAtZero.Areas().empty());
}

TEST(ICRImageToAreas, QuadtreeFindsTouchingAreasOnly)
{
    CICRImageToAreas::AreaList areas;
    // A run is column, row and length. SortRuns follows the insertion, before the tree looks at
    // the area.
    auto add = [&](uint32_t label, CICRArea::CICRHorizontalLine run) {
        areas.push_back(std::make_unique<CICRArea>(label));
        areas.back()->InsertLine(run);
        areas.back()->SortRuns();
    };
    add(1, {0, 0, 10});
    add(2, {50, 50, 10});
    add(1, {5, 1, 3});
    add(2, {60, 50, 3}); // beside area 1 in its row: not close
    CICRImageToAreas::CQAreaTreeExt tree(&areas, 0);
    tree.BuildTree({100, 100}, 25, 1);
    // No area has index 99, so a search that reports success without setting the index is caught.
    size_t found = 99;
    // The area asked about is marked as absorbed first. Area 2 covers columns 5 to 7 of row 1,
    // directly under area 0, which also has its label.
    areas[2]->merged = true;
    EXPECT_TRUE(tree.GetNearestAreaWithSameColor(*areas[2], found));
    EXPECT_EQ(found, 0u);
    areas[3]->merged = true;
    // Area 1 ends at column 59 and area 3 begins at column 60 of the same row. Closeness needs
    // overlapping columns in adjacent rows, so nothing is found.
    EXPECT_FALSE(tree.GetNearestArea(*areas[3], found));

    CICRImageToAreas::CQNodeData node;
    node.right = 10;
    node.bottom = 7;
    CICRImageToAreas::CQNodeData q[4];
    // The middle is rounded down: 10 / 2 = 5 and 7 / 2 = 3. The last quarter therefore gets the
    // odd row and is 4 high, from 3 to 7.
    node.SubdivideRect(q);
    EXPECT_EQ(std::make_tuple(q[3].left, q[3].top, q[3].right, q[3].bottom), std::make_tuple(5, 3, 10, 7));
}

TEST(ICRImageToAreas, CellLookupFindsWhatTheRunComparisonFinds)
{
    // The merge passes read closeness off the cell array; the comparison of runs is
    // the oracle.
    Picture p(64, 48);
    std::mt19937 random(3);
    for (uint32_t& v : p.px)
        v = 1 + random() % 3;
    auto map = p.Map();
    CICRImageToAreas s(map.get());
    ASSERT_TRUE(s.FindAreas(0, 0));
    const auto& areas = s.Areas();
    CICRImageToAreas::C2DImageAreaIndexes cells(64, 48);
    // The cells hold positions in the area list, so the neighbours read from them can be compared
    // directly with the index k below.
    for (size_t i = 0; i < areas.size(); ++i)
        cells.FillAreaWithIndex(areas[i].get(), i);
    CICRImageToAreas::CQAreaTreeExt tree(&areas, 0);
    tree.BuildTree({64, 48}, 25, 2);
    std::vector<uint64_t> close;
    size_t found = 0;
    for (size_t i = 0; i < areas.size(); ++i) {
        // The binary search needs this list in ascending order. It is reused for each area, so
        // entries left from the previous one would fail the check of all k.
        cells.VerticalNeighbours(*areas[i], i, ~uint64_t(0), close);
        for (size_t k = 0; k < areas.size(); ++k)
            EXPECT_EQ(std::binary_search(close.begin(), close.end(), uint64_t(k)), k != i && areas[k]->IsCloseArea(*areas[i]));
        areas[i]->merged = true;
        size_t byRuns = 0, byCells = 0;
        const bool a = tree.GetNearestArea(*areas[i], byRuns), b = tree.GetNearestArea(*areas[i], close, byCells);
        ASSERT_EQ(a, b) << i;
        // The indexes are compared only after a hit, since a failed search promises no index.
        if (a) {
            EXPECT_EQ(byRuns, byCells) << i;
        }
        const bool c = tree.GetNearestAreaWithSameColor(*areas[i], byRuns);
        ASSERT_EQ(c, tree.GetNearestAreaWithSameColor(*areas[i], close, byCells));
        if (c) {
            EXPECT_EQ(byRuns, byCells);
        }
        found += a;
        // The mark is taken back so that this area can be found as a neighbour of the following
        // ones.
        areas[i]->merged = false;
    }
    // Guards against an empty success: both routes would also agree if neither ever found a
    // neighbour.
    EXPECT_GT(found, areas.size() / 2);
}

namespace {

// Everything a later step reads of an area list, runs in their stored order.
std::string Describe(const CICRImageToAreas::AreaList& list)
{
    std::ostringstream out;
    for (const auto& a : list) {
        out << a->colourLabel << ' ' << a->merged << a->background << a->layer << ' ' << a->pixelCount << ' ' << a->left
            << ',' << a->top << ',' << a->right << ',' << a->bottom << ':';
        for (const auto& r : a->GetRuns())
            out << ' ' << r.column << '/' << r.row << '/' << r.length;
        out << '\n';
    }
    return out.str();
}

} // namespace

TEST(ICRImageToAreas, NeighbourGraphMergesAsTheCellScanDoes)
{
    std::vector<Picture> pictures;
    for (uint32_t side : {9u, 31u, 64u}) {
        for (uint32_t labels : {2u, 3u, 5u}) {
            Picture p(side, side * 3 / 4 + 1);
            // The seed differs for each pair of side and label count, from 9 * 7 + 2 = 65 to 64 *
            // 7 + 5 = 453.
            std::mt19937 random(side * 7 + labels);
            for (uint32_t& v : p.px)
                v = 1 + random() % labels;
            pictures.push_back(p);
        }
    }
    Picture drawn(40, 30, 1);
    drawn.Rect(5, 5, 20, 12, 2);
    drawn.Rect(8, 7, 10, 9, 3);
    drawn.Rect(25, 3, 27, 28, 2);
    // The bar cuts label 1 and the tall label 2 strip. The lower piece of the strip is 2 x 6 = 12
    // pixels, exactly one of the thresholds below.
    drawn.Rect(0, 20, 40, 22, 3);
    drawn.Rect(30, 24, 31, 25, 4);
    pictures.push_back(drawn);
    const uint32_t options[] = {0, CICRImageToAreas::kLayerMode,
                                CICRImageToAreas::kLayerMode | CICRImageToAreas::kAllBackground};
    for (size_t n = 0; n < pictures.size(); ++n) {
        auto map = pictures[n].Map();
        for (size_t threshold : {size_t(0), size_t(3), size_t(12), size_t(60)})
            for (uint32_t option : options)
                for (uint32_t background : {CICRImageToAreas::kNoBackground, 1u}) {
                    CICRImageToAreas graph(map.get()), scan(map.get());
                    graph.backgroundLabel = scan.backgroundLabel = background;
                    // The switch is set before FindAreas, and only on one of two splitters that
                    // otherwise share map, background and arguments. A difference can then come
                    // only from the way of merging.
                    scan.mergeByCellScan = true;
                    ASSERT_TRUE(graph.FindAreas(threshold, option));
                    ASSERT_TRUE(scan.FindAreas(threshold, option));
                    const std::string where = "picture " + std::to_string(n) + " threshold " +
                                              std::to_string(threshold) + " options " + std::to_string(option);
                    EXPECT_EQ(Describe(graph.Areas()), Describe(scan.Areas())) << where;
                    EXPECT_EQ(Describe(graph.Layers()), Describe(scan.Layers())) << where;
                }
    }
}
