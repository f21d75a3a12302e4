/*
 * Checks the chunk layer beneath the file format: how a root and its children are laid out, which
 * damage is an error and which a warning, and how the node tree is walked, cloned and transformed.
 * The helpers build chunks by hand, with a count or version that may contradict the content, or
 * take them from a real path. ReadRoot fills a root supplied by the caller and WrittenRoot turns
 * one back into bytes, so most checks compare bytes or the children left in the root.
 */
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/Node.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A node chunk of the given type with a few body bytes.
Bytes NodeChunk(std::uint16_t type, std::uint8_t fill, std::size_t body)
{
    // The size counts the 8-byte header, and only its low two bytes are filled in, so header and
    // body must stay below 65536 together. Type 0x0103 with 5 body bytes starts 03 01 01 00 0D 00
    // 00 00.
    const auto size = static_cast<std::uint32_t>(8 + body);
    Bytes b = {std::uint8_t(type & 0xFF), std::uint8_t(type >> 8), 1, 0, std::uint8_t(size & 0xFF),
               std::uint8_t(size >> 8), 0, 0};
    b.insert(b.end(), body, fill);
    return b;
}

// A path chunk as the model writes it, one curve of two points.
template <class Path>
Bytes SmallPathChunk(float x)
{
    Path path;
    const PointF points[2] = {{x, 0}, {x, 10}};
    const int corners[2] = {1, 1};
    // The two kinds of path have different methods for adding a curve, so the branch for the other
    // kind must not be compiled.
    if constexpr (std::is_same_v<Path, CBezierPath>)
        path.AddSplitUpCurve(std::vector<PointF>(points, points + 2), {Corner, Corner});
    else
        path.AddCurve(points, corners, 2);
    Archivers::MemoryStreamRW out;
    path.WriteChunk(out);
    return out.Bytes();
}

// The count is passed apart from the children so that a test can make it lie. It takes one byte,
// which as a packed number holds at most 127; the size always matches the children actually given.
Bytes RootChunk(std::uint8_t count, const std::vector<Bytes>& children, std::uint16_t version = 0)
{
    Bytes kids = {count};
    for (const Bytes& c : children)
        kids.insert(kids.end(), c.begin(), c.end());
    const auto size = static_cast<std::uint32_t>(8 + kids.size());
    Bytes b = {0x01, 0x01, std::uint8_t(version), 0, std::uint8_t(size & 0xFF), std::uint8_t(size >> 8), 0, 0};
    b.insert(b.end(), kids.begin(), kids.end());
    return b;
}

Chunks::ReadRootResult ReadRoot(const Bytes& bytes, CRoot& root)
{
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    return Chunks::ReadRootChunkV0(root, in);
}

Bytes WrittenRoot(const CRoot& root)
{
    Archivers::MemoryStreamRW out;
    Chunks::WriteRootChunkV0(root, out);
    return out.Bytes();
}

} // namespace

TEST(BrushwiseChunks, AnEmptyRootIsNineBytes)
{
    // type 0x0101, version 0, size 9, child count 0
    EXPECT_EQ(WrittenRoot(CRoot()), (Bytes{0x01, 0x01, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00}));
}

// Seven bits go into each byte, lowest first, with the top bit set while more follow. For 300 the
// low seven bits are 0x2C, stored as 0xAC, and the remaining 2 comes next.
TEST(BrushwiseChunks, PackedCountsAreLeb128)
{
    struct Case {
        std::uint64_t value;
        Bytes bytes;
    };
    for (const Case& c : std::vector<Case>{{0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}}) {
        Archivers::MemoryStreamRW out;
        Chunks::WritePackedUInteger(out, c.value);
        EXPECT_EQ(out.Bytes(), c.bytes) << c.value;
        // Writing left the position at the end, so it has to go back to the start before the same
        // stream is read.
        out.SetPos(0);
        EXPECT_EQ(Chunks::ReadPackedUInteger(out), c.value);
    }
    // A fifth byte that still says "more" reads as 0.
    Archivers::MemoryStreamRW six(Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
    EXPECT_EQ(Chunks::ReadPackedUInteger(six), 0u);
}

TEST(BrushwiseChunks, CardinalAndBezierChildrenAreWrittenBackByteForByteAndUnknownTypesSkipped)
{
    const Bytes path = SmallPathChunk<CCardinalPath>(1);
    const Bytes unknown = NodeChunk(0x0103, 0xCD, 5);
    // Despite its name, this holds a Bezier path chunk.
    const Bytes group = SmallPathChunk<CBezierPath>(2);
    CRoot root;
    const auto result = ReadRoot(RootChunk(3, {path, unknown, group}), root);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.warnings, optional<unsigned>(Chunks::kReadWarningSkipped));
    ASSERT_EQ(root.ChildCount(), 2u);
    EXPECT_STREQ(root.Children()[0]->GetTypeName(), "CardinalPath");
    EXPECT_STREQ(root.Children()[1]->GetTypeName(), "BezierPath");
    // The count is written from the children that were kept, so it is now 2; the skipped chunk
    // leaves no trace in the output.
    EXPECT_EQ(WrittenRoot(root), RootChunk(2, {path, group}));
    EXPECT_EQ(WrittenRoot(*root.CloneRoot()), RootChunk(2, {path, group}));
}

// Damage among the children keeps those already read and gives a warning. A bad root header, or a
// count that cannot be true, is an error and leaves the root empty.
TEST(BrushwiseChunks, DamagedTreesReadAsTheKidsListReaderSays)
{
    const Bytes a = SmallPathChunk<CCardinalPath>(1), b = SmallPathChunk<CBezierPath>(2);
    struct Case {
        const char* name;
        Bytes bytes;
        optional<unsigned> error;
        optional<unsigned> warnings;
        std::size_t children;
    };
    Bytes cutInThird = RootChunk(3, {a, b, NodeChunk(Chunks::kTypeGroup, 3, 4)});
    // The third chunk is 12 bytes long, so 6 of them remain, fewer than a header. The root's size
    // field still states the full length.
    cutInThird.erase(cutInThird.end() - 6, cutInThird.end());
    Bytes headerOnly = RootChunk(3, {a, b});
    // A child size of 0 could never move the reader forward, so the list ends there. The count
    // 0x7F promises 127 children, at least 1016 bytes of headers, far more than the one path
    // supplied.
    const std::vector<Case> cases = {
        {"ends after two of three", headerOnly, {}, Chunks::kReadWarningTruncated, 2},
        {"third chunk cut inside its body", cutInThird, {}, Chunks::kReadWarningTruncated, 2},
        {"root of version 1", RootChunk(0, {}, 1), Chunks::kReadErrorUnreadable, {}, 0},
        {"short header", Bytes{0x01, 0x01, 0}, Chunks::kReadErrorUnreadable, {}, 0},
        {"not a root", NodeChunk(Chunks::kTypeGroup, 0, 1), Chunks::kReadErrorUnreadable, {}, 0},
        {"child size below its header", RootChunk(1, {Bytes{0x03, 0x01, 0, 0, 0, 0, 0, 0}}), {},
         Chunks::kReadWarningTruncated, 0},
        {"count more than the chunk can hold", RootChunk(0x7F, {a}), Chunks::kReadErrorUnreadable, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRoot root;
        const auto r = ReadRoot(c.bytes, root);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.warnings, c.warnings);
        EXPECT_EQ(root.ChildCount(), c.children);
    }
}

TEST(BrushwiseNodes, PreOrderWalkVisitsANodeBeforeItsChildrenAndRefusesAnEndDereference)
{
    CRoot root;
    auto& first = root.ChildAppend(std::make_unique<CCarriedNode>(NodeChunk(Chunks::kTypeGroup, 0, 0)));
    first.ChildAppend(std::make_unique<CCarriedNode>(NodeChunk(Chunks::kTypeQorBezierPath, 0, 0)));
    root.ChildAppend(std::make_unique<CCarriedNode>(NodeChunk(Chunks::kTypeQorCurvePath, 0, 0)));
    std::vector<std::uint16_t> order;
    // The root is the only node here that is not a carried one, so a failed cast stands for it.
    for (const CNode& node : NodeRangeC(root))
        if (const auto* carried = dynamic_cast<const CCarriedNode*>(&node))
            order.push_back(carried->ChunkType());
        else
            order.push_back(Chunks::kTypeRoot);
    EXPECT_EQ(order, (std::vector<std::uint16_t>{0x0101, 0x0102, 0x0112, 0x0113}));

    // A walk of a subtree stays inside it.
    std::size_t inFirst = 0;
    for ([[maybe_unused]] const CNode& node : NodeRangeC(first))
        ++inFirst;
    // The group and its one child; the group's sibling must not be reached.
    EXPECT_EQ(inFirst, 2u);

    const auto end = NodeRangeC(root).end();
    try {
        (void)*end;
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Incorrect iterator access");
    }
}

// The child's own transform applies first and the parent's after it: (1, 1) is scaled to (2, 2),
// then moved to (12, 2). The opposite order would give x = 22.
TEST(BrushwiseNodes, CurrentTransformComposesTheParentsAndCloneIsDeep)
{
    CRoot root;
    root.SetTransform(Maths::CMatrix3x3::Translation(10, 0));
    auto& child = root.ChildAppend(std::make_unique<CCarriedNode>(NodeChunk(Chunks::kTypeGroup, 0, 0)));
    child.SetTransform(Maths::CMatrix3x3::MakeScale(2, 2, 0, 0));
    const auto p = child.GetCTM().Transform({1, 1});
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 2);
    const auto copy = root.CloneRoot();
    ASSERT_EQ(copy->ChildCount(), 1u);
    EXPECT_NE(copy->Children()[0].get(), &child);
    // The copy's child must point to the new root, since its combined transform is worked out
    // through its parents.
    EXPECT_EQ(copy->Children()[0]->GetParent(), copy.get());
    EXPECT_FLOAT_EQ(copy->Children()[0]->GetCTM().Transform({1, 1}).x, 12);
}
