// A drawing file holding every path kind goes through what the paint-and-draw program
// will do with it: read, convert the older kinds, cleanse, mirror, scale, save and read
// back, with the structure text and the document points checked at every step.
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/DumpStructure.h"
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/PathConversions.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Points = std::vector<PointF>;

// SavePFFFV1 returns something that tests true on an error. A failed save is recorded in the test,
// and whatever was written is still returned.
std::vector<std::uint8_t> Saved(const CRoot& root)
{
    SavePFFFSource source;
    source.root = &root;
    Archivers::MemoryStreamRW out;
    EXPECT_FALSE(SavePFFFV1(out, source));
    return out.Bytes();
}

// The result can be null after a failed load, so callers assert on it before using the tree.
std::unique_ptr<CRoot> Loaded(const std::vector<std::uint8_t>& bytes)
{
    Archivers::MemoryStreamRW in(bytes);
    LoadPFFFResult result = LoadPFFF(in, {});
    EXPECT_FALSE(result.error);
    return std::move(result.root);
}

// The document points of every path, in walk order.
std::vector<Points> DocumentPoints(const CNode& root)
{
    std::vector<Points> all;
    const auto take = [&](const auto& path) {
        Points points;
        // The matrix takes in the parents' transforms, so the points stay equal when a transform
        // moves from a group into its child.
        const CMatrix3x3 ctm = path.GetCTM();
        for (const auto& curve : path.curves)
            for (const PointF& p : curve.points)
                points.push_back(ctm.Transform(p));
        // Adds one list per path, with the points of its curves joined, so an index into the
        // result is the path's place in the walk.
        all.push_back(points);
    };
    for (const CNode& n : NodeRangeC(root)) {
        // Two casts cover the four path kinds: older Bezier, curve and cardinal paths share the
        // corner states, and triple paths have their own. Groups match neither and are passed
        // over.
        if (const auto* corner = dynamic_cast<const CPathBaseT<StatesCornerNonCorner>*>(&n))
            take(*corner);
        else if (const auto* triples = dynamic_cast<const CPathBaseT<StatesBezierPoint>*>(&n))
            take(*triples);
    }
    return all;
}

void ExpectSamePoints(const std::vector<Points>& got, const std::vector<Points>& want, const char* step)
{
    // A failed ASSERT leaves this function, so the loops below cannot run past the shorter list.
    ASSERT_EQ(got.size(), want.size()) << step;
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), want[i].size()) << step << " path " << i;
        for (std::size_t k = 0; k < got[i].size(); ++k) {
            EXPECT_NEAR(got[i][k].x, want[i][k].x, 1e-3) << step << " path " << i << " point " << k;
            EXPECT_NEAR(got[i][k].y, want[i][k].y, 1e-3) << step << " path " << i << " point " << k;
        }
    }
}

// The same points under a document-space map.
template <class Map>
std::vector<Points> Mapped(std::vector<Points> all, Map map, std::size_t only = SIZE_MAX)
{
    // The lists are taken by value, so the caller's stay as they were. With the default SIZE_MAX
    // every path is mapped, otherwise just the one at that index.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (only == SIZE_MAX || i == only)
            for (PointF& p : all[i])
                p = map(p);
    return all;
}

// Saved and read back: the same bytes, structure and points.
std::unique_ptr<CRoot> RoundTrip(const CRoot& root, const char* step)
{
    const std::vector<std::uint8_t> bytes = Saved(root);
    std::unique_ptr<CRoot> back = Loaded(bytes);
    EXPECT_TRUE(back) << step;
    // The null is handed on, and the caller's own assert ends the test.
    if (!back)
        return back;
    // Saving the tree just read must give the same bytes again, which also catches data that is
    // lost on reading but shows in neither dump nor points.
    EXPECT_EQ(Saved(*back), bytes) << step;
    EXPECT_EQ(DumpStructure(*back, true, true), DumpStructure(root, true, true)) << step;
    ExpectSamePoints(DocumentPoints(*back), DocumentPoints(root), step);
    return back;
}

// root { G(moved 100, 0) { older Bezier path, triple path } G { G(scaled 2) { curve } } cardinal }
std::vector<std::uint8_t> FixtureBytes()
{
    CRoot root;
    auto outer = std::make_shared<CGroup>();
    CMatrix3x3 moved;
    // Row 0, column 2 is the shift in x: the point (10, 20) is read back as (110, 20).
    moved.m[0][2] = 100;
    outer->SetTransform(moved);
    root.ChildAdd(outer);
    auto older = std::shared_ptr<CBezierPath>(MakeBezierPath());
    older->SetName(L"older");
    // The ends are the anchors and the two points between them their control points, which is the
    // order of the states as well.
    older->AddSplitUpCurve(Points{{0, 0}, {10, 20}, {30, 20}, {40, 0}},
                           std::vector<StatesCornerNonCorner>{Corner, NonCorner, NonCorner, Corner});
    outer->ChildAdd(older);
    auto triples = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
    triples->SetName(L"triples");
    // Two triples with anchors (0, 50) and (60, 50); the outer handles lie on their anchors.
    const Points t = {{0, 50}, {0, 50}, {20, 70}, {40, 70}, {60, 50}, {60, 50}};
    const std::vector<StatesBezierPoint> s = {ControlPoint, CornerAnchor, ControlPoint,
                                              ControlPoint, CornerAnchor, ControlPoint};
    triples->AddCurveWithPointTriples(t.data(), s.data(), t.size());
    outer->ChildAdd(triples);
    auto lone = std::make_shared<CGroup>();
    auto scaled = std::make_shared<CGroup>();
    // Scales by 2 about the origin, so the curve's (-10, -10) is (-20, -20) in the document.
    scaled->SetTransform(CMatrix3x3::MakeScale(2, 2, 0, 0));
    root.ChildAdd(lone);
    lone->ChildAdd(scaled);
    auto curve = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    curve->SetName(L"curve");
    const Points c = {{-10, -10}, {0, -20}, {10, -10}};
    const std::vector<int> corners = {1, 0, 1};
    curve->AddCurve(c.data(), corners.data(), c.size());
    scaled->ChildAdd(curve);
    auto cardinal = std::shared_ptr<CCardinalPath>(MakeCardinalPath());
    cardinal->SetName(L"cardinal");
    cardinal->AddCurve(c.data(), corners.data(), c.size());
    root.ChildAdd(cardinal);
    // Returns bytes and not the tree, so the tests start from what the reader makes of the file.
    return Saved(root);
}

// Gives the first node of that name in walk order, or null. The pointer is good only while this
// tree lives; assigning the result of a round trip to the root frees it.
CNode* Named(CNode& root, const std::wstring& name)
{
    for (CNode& n : NodeRange(root))
        if (n.GetName() == name)
            return &n;
    return nullptr;
}

// Puts the converted node where its source, the node of that name, stood.
template <class Source, class Convert>
void ReplaceIn(CNode& root, const std::wstring& name, Convert convert)
{
    // Both kind and name must match. The loop returns right after the replacement, because the
    // walk stands on the very node that has just been taken out of its parent.
    for (CNode& n : NodeRange(root))
        if (auto* source = dynamic_cast<Source*>(&n); source && n.GetName() == name) {
            auto* parent = dynamic_cast<CGroupBase*>(source->GetParent());
            ASSERT_TRUE(parent);
            parent->ChildReplace(source, std::shared_ptr<CNode>(convert(*source)));
            return;
        }
    ADD_FAILURE() << "no node to convert";
}

} // namespace

// Each stage changes the tree, checks structure text and points, and then goes on with the copy
// read back from a save, so later stages also depend on what the file kept. The names must survive
// the conversions, as nodes are looked up by them.
TEST(DrawingScenario, AFileOfEveryPathKindIsConvertedCleansedMirroredScaledAndSavedAgain)
{
    std::unique_ptr<CRoot> root = Loaded(FixtureBytes());
    ASSERT_TRUE(root);
    // The older Bezier path is written as nothing and takes no number.
    EXPECT_EQ(DumpStructure(*root, true, true),
              "{ G1|Group| { B2|triples| } G3|Group| { G4|Group| { c5|curve| } } C6|cardinal| }");
    // The order is older, triples, curve, cardinal, and it holds through all later steps; the
    // indices below rely on it.
    const std::vector<Points> read = DocumentPoints(*root);
    ASSERT_EQ(read.size(), 4u);
    ExpectSamePoints({read[0]}, {{{100, 0}, {110, 20}, {130, 20}, {140, 0}}}, "the older path as read");
    ExpectSamePoints({read[2]}, {{{-20, -20}, {0, -40}, {20, -20}}}, "the curve under its scaled group");

    // The older Bezier path to triples: the same anchors and control points.
    ReplaceIn<CBezierPath>(*root, L"older", [](const CBezierPath& p) { return ConvertBezierPathToQorBezierPath(p); });
    // Once converted, the path has a dump number of its own, so the numbers after it go up by one.
    EXPECT_EQ(DumpStructure(*root, true, true),
              "{ G1|Group| { B2|older| B3|triples| } G4|Group| { G5|Group| { c6|curve| } } C7|cardinal| }");
    // Four points become two triples: each end anchor is doubled, since its outer handle lies on
    // it.
    ExpectSamePoints({DocumentPoints(*root)[0]}, {{{100, 0}, {100, 0}, {110, 20}, {130, 20}, {140, 0}, {140, 0}}},
                     "as triples");
    root = RoundTrip(*root, "after the older path's conversion");
    ASSERT_TRUE(root);

    // The triple path to a curve path: its ends stay, both corners.
    ReplaceIn<CQorBezierPath>(*root, L"triples",
                              [](const CQorBezierPath& p) { return ConvertQorBezierPathToQorCurvePath(p); });
    EXPECT_EQ(DumpStructure(*root, true, false), "{ G1 { B2 c3 } G4 { G5 { c6 } } C7 }");
    // The cast to a reference throws if the node is still a triple path. The reference points into
    // the current tree, so it must not be used after the round trip below replaces the root.
    const auto& fitted = dynamic_cast<const CQorCurvePath&>(*Named(*root, L"triples"));
    ASSERT_EQ(fitted.curves.size(), 1u);
    // The anchors (0, 50) and (60, 50), moved by 100 in x, are compared exactly here and without a
    // tolerance.
    EXPECT_EQ(fitted.GetCTM().Transform(fitted.curves[0].points.front()), (PointF{100, 50}));
    EXPECT_EQ(fitted.GetCTM().Transform(fitted.curves[0].points.back()), (PointF{160, 50}));
    EXPECT_EQ(fitted.curves[0].states.front(), Corner);
    EXPECT_EQ(fitted.curves[0].states.back(), Corner);
    root = RoundTrip(*root, "after the triple path's conversion");
    ASSERT_TRUE(root);

    // Cleansing dissolves the two single-child groups; nothing moves on the page.
    const std::vector<Points> beforeCleansing = DocumentPoints(*root);
    // The two groups around the curve go, while the moved group stays because it has two children.
    // The scale by 2 has to pass to the curve, or its points would shrink to half.
    EXPECT_EQ(CleanseGroups(*root, ECleanseGroups::KeepEmptyGroups), 2u);
    EXPECT_EQ(DumpStructure(*root, true, false), "{ G1 { B2 c3 } c4 C5 }");
    ExpectSamePoints(DocumentPoints(*root), beforeCleansing, "cleansed");
    root = RoundTrip(*root, "after cleansing");
    ASSERT_TRUE(root);

    // The selected curve mirrored about the x axis, then the whole tree scaled by (2, 1).
    const std::vector<Points> beforeFlip = DocumentPoints(*root);
    Named(*root, L"curve")->AddFlags(kDrawNodeSelected);
    // With true only the selected curve is changed, the path at index 2, and its y values change
    // sign.
    EXPECT_TRUE(FlipAboutLine(*root, true, {0, 0}, {1, 0}));
    EXPECT_EQ(DumpStructure(*root, true, false), "{ G1 { B2 c3 } c4* C5 }");
    ExpectSamePoints(DocumentPoints(*root), Mapped(beforeFlip, [](PointF p) { return PointF{p.x, -p.y}; }, 2),
                     "mirrored");
    const std::vector<Points> beforeScale = DocumentPoints(*root);
    // With false the selection does not count: every path is scaled, though the curve is still
    // selected. The factors apply to document points, so (100, 0) goes to (200, 0).
    EXPECT_TRUE(Scale(*root, false, 2, 1));
    ExpectSamePoints(DocumentPoints(*root), Mapped(beforeScale, [](PointF p) { return PointF{2 * p.x, p.y}; }),
                     "scaled");
    // The selection is no part of the file.
    Named(*root, L"curve")->RemoveFlags(kDrawNodeSelected);
    // With the flag still set, the dump before saving would show c4* and the one read back c4, and
    // the round trip would fail.
    root = RoundTrip(*root, "after mirroring and scaling");
    ASSERT_TRUE(root);
    EXPECT_EQ(DumpStructure(*root, true, true),
              "{ G1|Group| { B2|older| c3|triples| } c4|curve| C5|cardinal| }");
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// A root chunk around one child chunk; the sizes count the headers.
Bytes RootAround(const Bytes& child)
{
    Bytes b = {0x01, 0x01, 0x00, 0x00};
    // Eight header bytes, one byte for the child count, then the child: a child of 40 bytes gives
    // 49, written low byte first as 31 00 00 00.
    const std::uint32_t size = std::uint32_t(8 + 1 + child.size());
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(size >> (8 * i)));
    b.push_back(0x01); // one child
    b.insert(b.end(), child.begin(), child.end());
    return b;
}

// Gives the node's own chunk with its header but no root around it.
Bytes ChunkOf(const CNode& node)
{
    Archivers::MemoryStreamRW out;
    node.WriteChunk(out);
    return out.Bytes();
}

// Changes only the version, low byte first in bytes 2 and 3; size and contents stay as written.
// The chunk must have at least four bytes, and the caller's copy is untouched.
Bytes WithVersion(Bytes chunk, std::uint16_t version)
{
    chunk[2] = std::uint8_t(version);
    chunk[3] = std::uint8_t(version >> 8);
    return chunk;
}

} // namespace

// The version rules of the two Qor kinds, and damaged trees, read to their answers;
// with QOR_BWD_SEED_DIR set they are also written as fuzz seeds.
TEST(DrawingScenario, OlderAndNewerQorChunksAndDamagedTreesReadAsTheirRulesSay)
{
    auto triples = std::unique_ptr<CQorBezierPath>(MakeQorBezierPath());
    const Points t = {{0, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 3}};
    const std::vector<StatesBezierPoint> s(6, ControlPoint);
    triples->AddCurveWithPointTriples(t.data(), s.data(), t.size());
    auto curve = std::unique_ptr<CQorCurvePath>(MakeQorCurvePath());
    const std::vector<int> corners = {1, 0, 1};
    curve->AddCurve(t.data(), corners.data(), 3);
    // An empty tree marks the case whose bytes and count are filled in by the loop.
    struct Case {
        const char* name;
        Bytes tree;
        std::size_t nodes; // children of the root read
    };
    // Triple paths are read with version 0 and refused with version 2; curve paths are refused
    // with version 0 and read as they are written now. A refused or damaged child leaves the root
    // empty.
    const std::vector<Case> cases = {
        {"qor_bezier_v0.bin", RootAround(WithVersion(ChunkOf(*triples), 0)), 1},
        {"qor_bezier_v2.bin", RootAround(WithVersion(ChunkOf(*triples), 2)), 0},
        {"qor_curve_v0.bin", RootAround(WithVersion(ChunkOf(*curve), 0)), 0},
        {"qor_curve_v1.bin", RootAround(ChunkOf(*curve)), 1},
        {"all_ff.bin", Bytes(64, 0xFF), 0},
        {"root_of_ff.bin", RootAround(Bytes(40, 0xFF)), 0},
        {"every_kind_scenario.bin", {}, 4},
    };
    const char* dir = std::getenv("QOR_BWD_SEED_DIR");
    // Taken by value because the scenario case is completed in place while the table is const.
    for (Case c : cases) {
        if (c.tree.empty()) {
            const auto scenario = Loaded(FixtureBytes());
            ASSERT_TRUE(scenario);
            Archivers::MemoryStreamRW out;
            // Writes the root chunk alone, without the file around it, since that is what the
            // reader below takes.
            Chunks::WriteRootChunkV0(*scenario, out);
            c.tree = out.Bytes();
            // The expected count comes from the tree just written and replaces the number in the
            // table.
            c.nodes = scenario->ChildCount();
        }
        Archivers::MemoryStreamRW in(c.tree);
        CRoot root;
        Chunks::ReadRootChunkV0(root, in);
        EXPECT_EQ(root.ChildCount(), c.nodes) << c.name;
        // A variable that is set but empty counts as not set.
        if (dir && dir[0]) {
            const std::filesystem::path folder = std::filesystem::path(dir) / "brushwise_root_chunk";
            std::filesystem::create_directories(folder);
            // Binary mode keeps the bytes as they are where text mode would translate line ends.
            std::ofstream(folder / c.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.tree.data()), std::streamsize(c.tree.size()));
        }
    }
}
