/*
 * Checks how a drawing's tree is turned into chunk bytes and back, from exact bytes for a small
 * path to a round trip over many styles. Most tests build a tree, write it through TreeBytes,
 * often change or cut the bytes, and read them into a new root through TreeFrom. The read result
 * tells two outcomes apart: an error for data that cannot be read, and warning bits for data that
 * was cut or skipped. One large drawing serves the round trip, the cutting test and the seed
 * files, so a change to it affects all three. The seed test writes to disk only when an
 * environment variable names a folder.
 */
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/IO/KeyValueStore.h"
#include "Brushwise/Draw/Node.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes TreeBytes(const CRoot& root)
{
    Archivers::MemoryStreamRW out;
    Chunks::WriteRootChunkV0(root, out);
    return out.Bytes();
}

// The stream reads straight from the caller's bytes, which must outlive the call. Nodes are added
// to the root passed in, so each test hands over a new one.
Chunks::ReadRootResult TreeFrom(const Bytes& bytes, CRoot& root)
{
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    return Chunks::ReadRootChunkV0(root, in);
}

// AddCurve is told only the number of points, so corners must hold at least as many entries.
std::shared_ptr<CQorCurvePath> CurvePath(std::vector<PointF> points, std::vector<int> corners)
{
    auto p = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    p->AddCurve(points.data(), corners.data(), points.size());
    return p;
}

// A drawing with every kind this library reads, every fill kind and line style.
std::unique_ptr<CRoot> EveryKindDrawing()
{
    // The fill kind and line style follow i / 3 and the path kind follows i % 3, so 18 rounds pair
    // each of the six line styles with each of the three kinds.
    auto root = std::make_unique<CRoot>();
    auto group = std::make_shared<CGroup>();
    group->SetName(L"outer \x263A");
    group->SetTransform(Maths::CMatrix3x3::MakeScale(2, 3, 1, 1));
    // States are stored as one bit per point, so nine points need a second byte in the bitmap. The
    // first five form a closed ring and the rest run on from it.
    const std::vector<PointF> points = {{0, 0}, {10.5f, 0}, {10, 10}, {0, 10}, {0, 0}, {1, 2}, {3, 4}, {5, 6}, {7, 8}};
    const std::vector<int> corners = {1, 0, 0, 1, 1, 0, 1, 0, 1};
    for (int i = 0; i < 18; ++i) {
        // Each fill and line on each corner/non-corner kind; the cardinal paths with the
        // stored flag write version 2.
        std::shared_ptr<CPathBaseT<StatesCornerNonCorner>> path;
        if (i % 3 == 0) {
            path = CurvePath(points, corners);
        } else if (i % 3 == 1) {
            auto cardinal = std::make_shared<CCardinalPath>();
            cardinal->AddCurve(points.data(), corners.data(), points.size());
            // The cardinal paths are those with i = 1, 4, 7, 10, 13 and 16. The odd ones carry the
            // flag, so both stored forms occur.
            cardinal->SetFlags(i % 2 ? kCardinalStoredFlag : 0);
            path = cardinal;
        } else {
            auto bezier = std::make_shared<CBezierPath>();
            std::vector<StatesCornerNonCorner> states;
            for (int c : corners)
                states.push_back(c ? Corner : NonCorner);
            bezier->AddSplitUpCurve(points, states);
            // A second curve without points checks that an empty curve keeps its place in the list
            // when read back.
            bezier->AddSplitUpCurve(std::vector<PointF>{}, {});
            path = bezier;
        }
        path->SetName(L"path " + std::to_wstring(i));
        // The six values of i / 3 give the fill kinds 0, 1, 2, 3, 0 and 1, so each kind occurs
        // with each type of path.
        path->fill.kind = (i / 3) % 4;
        path->fill.color = 0x80102030u + i;
        path->fill.fillRule = (i / 3) % 2;
        if (path->fill.kind == 2) {
            // Fractions of the form k / 255 come back exactly.
            path->fill.gradientColors = {{0xFF000000, 25, 0, 128 / 255.0f}, {0xFFFFFFFF, 200, 1, 7 / 255.0f}};
            path->fill.gradientFlag1 = 3;
            path->fill.gradientStart = {1.5f, -2};
        }
        if (path->fill.kind == 3) {
            path->fill.extensionParams = {4, 200, 0, 1};
            path->fill.extension = std::make_shared<GenericDUveFill>(2, Bytes{1, 2, 3, 4});
        }
        path->line.style = i / 3;
        path->line.width = 3;
        path->line.cap = (i / 3) % 3;
        // Cap and join run through their values at different rates, 0 to 2 and 3 down to 0, so
        // mixing up the two fields would show in the comparison.
        path->line.join = 3 - (i / 3) % 4;
        path->line.miterLimit = 4.5f;
        path->line.color = 0xFF00FF00u - i;
        if (i / 3 == 5) {
            // What the reader sets beside an extension line.
            path->line.extension = std::make_shared<GenericDUveLine>(11, Bytes{7, 7});
            path->line.width = 5;
            path->line.cap = 2;
            path->line.join = 2;
            path->line.miterLimit = 10;
        }
        group->ChildAdd(path);
    }
    auto bezier = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
    const PointF triples[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    const StatesBezierPoint states[] = {ControlPoint, CornerAnchor, ControlPoint,
                                        ControlPoint, SymmetricAnchor, ControlPoint};
    bezier->AddCurveWithPointTriples(triples, states, 6);
    // A count of zero adds a triple curve without points, the counterpart of the empty split-up
    // curve above.
    bezier->AddCurveWithPointTriples(triples, states, 0);
    // This path has its line turned off, so the shorter form of the line block is written as well.
    bezier->line.enabled = false;
    group->ChildAdd(bezier);
    root->ChildAdd(group);
    return root;
}

template <class States>
void ExpectSamePath(const CPathBaseT<States>& a, const CPathBaseT<States>& b)
{
    EXPECT_TRUE(SameFill(a.fill, b.fill));
    EXPECT_TRUE(SameLine(a.line, b.line));
    // The sizes must agree before the loop, which indexes both lists by the first one's size.
    ASSERT_EQ(a.curves.size(), b.curves.size());
    for (std::size_t i = 0; i < a.curves.size(); ++i) {
        EXPECT_EQ(a.curves[i].points, b.curves[i].points);
        EXPECT_EQ(a.curves[i].states, b.curves[i].states);
    }
}

// Walks both trees in step. The type names are compared first, then each cast picks the comparison
// for the kind found in a; a cast of b to the same kind throws if the types differ.
void ExpectSameTree(const CNode& a, const CNode& b)
{
    EXPECT_STREQ(a.GetTypeName(), b.GetTypeName());
    EXPECT_EQ(a.GetName(), b.GetName());
    // The root chunk stores no node data of the root itself, carried chunks only their bytes.
    const bool stored = std::string(a.GetTypeName()) != "Root" && !dynamic_cast<const CCarriedNode*>(&a);
    if (stored) {
        EXPECT_EQ(a.GetObjectID(), b.GetObjectID());
    }
    // Only the first two matrix rows are in the record, so the six values are addressed as row i /
    // 3 and column i % 3.
    for (int i = 0; i < 6 && stored; ++i)
        EXPECT_EQ(a.GetTransform().m[i / 3][i % 3], b.GetTransform().m[i / 3][i % 3]);
    if (auto* pa = dynamic_cast<const CQorCurvePath*>(&a))
        ExpectSamePath(*pa, dynamic_cast<const CQorCurvePath&>(b));
    if (auto* pa = dynamic_cast<const CQorBezierPath*>(&a))
        ExpectSamePath(*pa, dynamic_cast<const CQorBezierPath&>(b));
    if (auto* pa = dynamic_cast<const CCardinalPath*>(&a)) {
        ExpectSamePath(*pa, dynamic_cast<const CCardinalPath&>(b));
        // Of a cardinal path's flags only this one is stored. The mask on one side and the whole
        // value on the other check that it survives and that no other flag appears.
        EXPECT_EQ(pa->GetFlags() & kCardinalStoredFlag, b.GetFlags());
    }
    if (auto* pa = dynamic_cast<const CBezierPath*>(&a))
        ExpectSamePath(*pa, dynamic_cast<const CBezierPath&>(b));
    if (auto* ca = dynamic_cast<const CCarriedNode*>(&a)) {
        EXPECT_EQ(ca->ChunkBytes(), dynamic_cast<const CCarriedNode&>(b).ChunkBytes());
    }
    // Without equal child counts the loop below could run past the end of b's list.
    ASSERT_EQ(a.ChildCount(), b.ChildCount());
    for (std::size_t i = 0; i < a.ChildCount(); ++i)
        ExpectSameTree(*a.Children()[i], *b.Children()[i]);
}

} // namespace

TEST(BrushwisePathChunks, ACurvePathChunkIsWrittenByteForByte)
{
    CRoot root;
    auto path = CurvePath({{1, 2}, {3, 4}}, {1, 0});
    // Name and object id are both part of the chunk, so they get fixed values to make the bytes
    // predictable.
    path->SetName(L"");
    UUID id{};
    path->SetObjectID(id);
    path->fill.kind = 0;
    path->line.enabled = false;
    root.ChildAdd(path);
    // Chunk sizes include their own 8-byte header. The path has 42 bytes of node data, 11 of fill,
    // 6 of line, 3 for the counts and states and 16 of points, which makes 78, or 86 with the
    // header. The root adds its own 8 and one byte for the child count: 95.
    Bytes expected = {
        0x01, 0x01, 0x00, 0x00, 0x5F, 0x00, 0x00, 0x00, // root, size 95
        0x01,                                           // one child
        0x13, 0x01, 0x01, 0x00, 0x56, 0x00, 0x00, 0x00, // curve path: type 0x0113, version 1, size 86
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, // m0 1, m1 0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // m2 0, m3 0
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, // m4 1, m5 0
    };
    expected.insert(expected.end(), 16, 0x00); // object id
    const Bytes tail = {
        0x00, 0x00,                                     // empty name
        0x01, 0x0A, 0x00, 0x00, 0x00,                   // fill block, version 1, size 10
        0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00,             // colour, rule 0, kind 0 (none)
        0x01, 0x05, 0x00, 0x00, 0x00, 0x00,             // line block: disabled
        0x01,                                           // one curve
        0x02,                                           // two points
        0x01,                                           // states bitmap: point 0 a corner
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, // (1, 2)
        0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x40, // (3, 4)
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(TreeBytes(root), expected);
}

TEST(BrushwisePathChunks, EveryKindRoundTripsToTheSameBytesAndMembers)
{
    const auto drawing = EveryKindDrawing();
    const Bytes first = TreeBytes(*drawing);
    CRoot back;
    const auto r = TreeFrom(first, back);
    ASSERT_FALSE(r.error);
    EXPECT_FALSE(r.warnings);
    ExpectSameTree(*drawing, back);
    // Writing the tree again must give the same bytes, which also covers stored values that the
    // member comparison does not look at.
    EXPECT_EQ(TreeBytes(back), first);
    const auto copy = back.CloneRoot();
    // The comparison includes object ids, so a clone has to keep the ids of its source and not get
    // new ones.
    ExpectSameTree(back, *copy);
}

TEST(BrushwisePathChunks, AnyCutOfAPathDrawingReadsWithoutErrorKeepingEarlierNodes)
{
    // Cut inside a path, that path was not read either (both bits) and is dropped; the
    // kids list reading on after it drops its gathered bits at the next missing header.
    const Bytes whole = TreeBytes(*EveryKindDrawing());
    std::size_t insideNodes = 0;
    // The cut starts at 8 because the root's own header takes that many bytes; from there each
    // shorter length of the drawing is read once.
    for (std::size_t cut = 8; cut < whole.size(); ++cut) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        CRoot root;
        const auto r = TreeFrom(part, root);
        ASSERT_FALSE(r.error) << cut;
        ASSERT_TRUE(r.warnings) << cut;
        EXPECT_TRUE(*r.warnings == Chunks::kReadWarningTruncated || *r.warnings == Chunks::kReadNodeCutShort) << cut;
        // Adds 1 when the cut fell inside a node. The check after the loop needs at least one such
        // cut, since otherwise the either-or above could pass on plain truncation alone.
        insideNodes += *r.warnings == Chunks::kReadNodeCutShort;
    }
    EXPECT_GT(insideNodes, 0u);
}

TEST(BrushwisePathChunks, PathReadersFollowTheVersionAndCountRules)
{
    auto bezier = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
    CRoot one;
    one.ChildAdd(bezier);
    Bytes v1 = TreeBytes(one);
    Bytes v0 = v1, v2 = v1;
    // The root header takes bytes 0 to 7, the child count byte 8 and the path's type bytes 9 and
    // 10, so the low byte of its version is at 11.
    v0[11] = 0; // the path's version field
    v2[11] = 2;
    CRoot r0, r2;
    // Version 0 is read like version 1 without a warning. Version 2 is unknown for this kind: the
    // node is left out and reported as skipped, and the rest of the tree still loads.
    EXPECT_FALSE(TreeFrom(v0, r0).warnings);
    EXPECT_EQ(r0.ChildCount(), 1u);
    EXPECT_EQ(TreeFrom(v2, r2).warnings, optional<unsigned>(Chunks::kReadWarningSkipped));
    EXPECT_EQ(r2.ChildCount(), 0u);

    // A curve claiming 2^35 - 1 points in a short chunk: refused before any list is sized.
    auto path = CurvePath({{1, 1}}, {1});
    CRoot holder;
    holder.ChildAdd(path);
    Bytes bytes = TreeBytes(holder);
    // The position is counted from the end because the sizes of the default fill and line do not
    // matter there: 8 bytes for the one point, one for its state and one for the count.
    const std::size_t countAt = bytes.size() - 8 - 1 - 1; // points, the state byte, the count
    ASSERT_EQ(bytes[countAt], 0x01);
    // The count holds seven bits per byte, with the top bit meaning that more follow. FF FF FF FF
    // 7F therefore gives five times seven set bits, or 2^35 - 1.
    bytes[countAt] = 0xFF;
    const Bytes rest(bytes.begin() + static_cast<std::ptrdiff_t>(countAt) + 1, bytes.end());
    bytes.resize(countAt + 1);
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0x7F});
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    // The count grew from one byte to five, so both enclosing sizes rise by 4 and the count itself
    // is what gets refused. Only the low byte of each size is changed, which is right as long as
    // it does not overflow.
    bytes[4] += 4; // root size
    bytes[13] += 4; // path size
    CRoot damaged;
    EXPECT_EQ(TreeFrom(bytes, damaged).error, optional<unsigned>(Chunks::kReadErrorUnreadable));
}

TEST(BrushwisePathChunks, AnExtensionFillWithoutItsObjectLoadsSavesAndLoadsAgain)
{
    auto path = CurvePath({{0, 0}, {5, 5}}, {1, 1});
    // Fill kind 3 and line style 5 both refer to an extension, but no extension object is set on
    // either.
    path->fill.kind = 3;
    path->line.style = 5;
    CRoot root;
    root.ChildAdd(path);
    const Bytes saved = TreeBytes(root);
    CRoot loaded;
    ASSERT_FALSE(TreeFrom(saved, loaded).error);
    ASSERT_EQ(loaded.ChildCount(), 1u);
    const Bytes again = TreeBytes(loaded);
    // Equal bytes show that the missing objects are still missing after loading and are not
    // replaced by something that would be written differently.
    EXPECT_EQ(again, saved);
    CRoot reloaded;
    EXPECT_FALSE(TreeFrom(again, reloaded).error);
    EXPECT_EQ(reloaded.ChildCount(), 1u);
}

// QOR_BWD_SEED_DIR=<folder> writes the round-trip drawings there as fuzz seeds
// (brushwise_root_chunk/, brushwise_kvs_v1/ and bwd_file/).
TEST(BrushwiseSeeds, WritesFuzzSeedsWhenAsked)
{
    const char* dir = std::getenv("QOR_BWD_SEED_DIR");
    // An empty value counts as not set. The skip also leaves the test, so nothing below runs with
    // a null folder.
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_BWD_SEED_DIR is not set";
    auto write = [&](const char* target, const char* name, const Bytes& bytes) {
        const std::filesystem::path folder = std::filesystem::path(dir) / target;
        std::filesystem::create_directories(folder);
        // Binary mode keeps line-end bytes as they are; text mode would change them on Windows and
        // spoil the seed.
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    };
    const auto drawing = EveryKindDrawing();
    const Bytes tree = TreeBytes(*drawing);
    write("brushwise_root_chunk", "every_kind.bin", tree);
    CRoot nested;
    std::shared_ptr<CGroup> inner = std::make_shared<CGroup>();
    inner->ChildAdd(CurvePath({{0, 0}, {1, 1}}, {1, 1}));
    // Each round wraps the tree so far in another group. With the innermost one this makes 21
    // nested groups above a single path.
    for (int i = 0; i < 20; ++i) {
        auto outer = std::make_shared<CGroup>();
        outer->ChildAdd(inner);
        inner = outer;
    }
    nested.ChildAdd(inner);
    write("brushwise_root_chunk", "nested_groups.bin", TreeBytes(nested));

    // One entry per value type, so a single seed reaches each of these branches of the reader. The
    // blob takes its content from the start of the tree written above.
    KeyValueStore store;
    store["blob"] = Blob(tree.begin(), tree.begin() + 16);
    store["int"] = std::int64_t{-5};
    store["real"] = 2.5;
    store["text"] = std::string("abc");
    store["none"] = KVSNone{};
    store["bool"] = true;
    // The same store is written without and with the magic, and the flag also selects the file
    // name, so the second seed does not overwrite the first.
    for (std::uint32_t flags : {0u, kKVSWithMagic}) {
        Archivers::MemoryStreamRW out;
        SerializeWriteV1(store, out, KVSWriteParams{flags});
        write("brushwise_kvs_v1", flags ? "every_kind_magic.bin" : "every_kind.bin", out.Bytes());
    }

    SavePFFFSource source;
    source.root = drawing.get();
    source.documentSize = CommonTypes::SizeI{300, 200};
    Archivers::MemoryStreamRW bwd;
    ASSERT_FALSE(SavePFFFV1(bwd, source));
    write("bwd_file", "every_kind.bwd", bwd.Bytes());
}

TEST(BrushwisePathChunks, WideGroupsAndLongPathsReadBackInProportion)
{
    CRoot root;
    auto wide = std::make_shared<CGroup>();
    for (int i = 0; i < 100000; ++i)
        wide->ChildAdd(std::shared_ptr<CBezierPath>(MakeBezierPath()));
    // The size of one empty path is measured instead of fixed here, so the limit below follows the
    // chunk format if that changes.
    Archivers::MemoryStreamRW one;
    MakeBezierPath()->WriteChunk(one);
    const std::size_t nodeBytes = one.Bytes().size();
    root.ChildAdd(wide);
    std::vector<PointF> points(1000000);
    std::vector<int> corners(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Whole numbers below 2^24 are exact in a float, so a million points can be compared for
        // equality after the round trip.
        points[i] = {float(i), float(i % 7)};
        corners[i] = i % 2;
    }
    auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    path->AddCurve(points.data(), corners.data(), points.size());
    root.ChildAdd(path);
    const Bytes bytes = TreeBytes(root);
    // Points take 8 bytes and states a bit each; nodes their chunks.
    EXPECT_LT(bytes.size(), 100000 * nodeBytes + points.size() * 8 + points.size() / 8 + 1000);
    CRoot back;
    ASSERT_FALSE(TreeFrom(bytes, back).error);
    ASSERT_EQ(back.ChildCount(), 2u);
    EXPECT_EQ(back.Children()[0]->ChildCount(), 100000u);
    // The static cast relies on child order: the wide group was added first and the long path
    // second.
    EXPECT_EQ(static_cast<const CQorCurvePath&>(*back.Children()[1]).curves[0].points, points);
}
