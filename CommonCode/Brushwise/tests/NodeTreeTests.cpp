/*
 * Tests the tree of drawing nodes in two ways: as bytes and as live objects. The byte helpers
 * assemble chunks by hand, nested from the innermost child outwards, and ReadTree and WriteTree
 * pass them through the root chunk reader and writer. The chunk tests then compare bytes, error
 * and warning values and the names met on a walk, for sound, damaged and truncated data. The
 * remaining tests work on groups directly and check child order, parent links, combined
 * transforms, object ids and change ids after each operation.
 */
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/Node.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low n bytes of v, lowest first, and drops the higher ones: 0x0102 with n = 2 becomes
// 02 01. n may be at most 8, since a shift by 64 bits or more is undefined.
void AppendLE(Bytes& b, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Uses the library's own writer, so the trees built here rely on its encoding. The two-byte form
// is checked against literal bytes in the test with 128 children.
Bytes Packed(std::uint64_t v)
{
    Archivers::MemoryStreamRW out;
    Chunks::WritePackedUInteger(out, v);
    return out.Bytes();
}

// A chunk frame around a body; the size counts the header.
Bytes TreeChunk(std::uint16_t type, std::uint16_t version, const Bytes& body)
{
    Bytes b;
    AppendLE(b, type, 2);
    AppendLE(b, version, 2);
    // The header is 8 bytes: two of type, two of version and four for this size.
    AppendLE(b, 8 + body.size(), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Joins the parts in the given order with nothing between them, so lengths and counts must already
// be among the parts.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

Bytes Floats(std::initializer_list<float> fs)
{
    Bytes b;
    for (float f : fs) {
        // Copying the bits keeps each float's exact pattern: 1.0 is 0x3F800000 and is stored as 00
        // 00 80 3F.
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        AppendLE(b, u, 4);
    }
    return b;
}

// Node basics: m0..m5, a 16-byte id of `id`, the name as 16-bit units.
Bytes Basics(const std::u16string& name, std::uint8_t id = 0x11, std::initializer_list<float> t = {1, 0, 0, 0, 1, 0})
{
    // The record takes 24 + 16 + 2 bytes plus two for each name unit, so 42 bytes with an empty
    // name.
    Bytes b = Floats(t);
    b.insert(b.end(), 16, id);
    AppendLE(b, name.size(), 2);
    for (char16_t c : name)
        AppendLE(b, c, 2);
    return b;
}

// The packed count comes first, then the children's complete chunks. Damaged counts are therefore
// built by hand in the tests that need them.
Bytes KidsList(std::initializer_list<Bytes> kids)
{
    Bytes b = Packed(kids.size());
    for (const Bytes& k : kids)
        b.insert(b.end(), k.begin(), k.end());
    return b;
}

// Every group made here has the identity transform and the same object id, 0x11 repeated. The
// reader has to keep such duplicates for the round trip of the cut tree to match.
Bytes GroupV1(const std::u16string& name, std::initializer_list<Bytes> kids)
{
    return TreeChunk(Chunks::kTypeGroup, 1, Cat({Basics(name), KidsList(kids)}));
}

// A root has neither transform, id nor name in its chunk: its body is just the list of children.
Bytes Root(std::initializer_list<Bytes> kids)
{
    return TreeChunk(Chunks::kTypeRoot, 0, KidsList(kids));
}

// A Bezier-path chunk without a name or curves, told apart by its object id.
Bytes Leaf(std::uint8_t tag)
{
    CBezierPath path;
    // An empty name makes a leaf show up as L"" in the walks.
    path.SetName(L"");
    UUID id;
    // A new node has an id of its own, so without a fixed one two calls with the same tag would
    // give different bytes.
    id.fill(tag);
    path.SetObjectID(id);
    Archivers::MemoryStreamRW out;
    path.WriteChunk(out);
    return out.Bytes();
}

// Reads into the caller's root, so the nodes that were kept can be inspected even when the result
// carries a warning.
Chunks::ReadRootResult ReadTree(const Bytes& bytes, CRoot& root)
{
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    return Chunks::ReadRootChunkV0(root, in);
}

Bytes WriteTree(const CRoot& root)
{
    Archivers::MemoryStreamRW out;
    Chunks::WriteRootChunkV0(root, out);
    return out.Bytes();
}

// Returned as a CNode pointer, so callers that need the group's own methods must cast.
std::shared_ptr<CNode> NamedGroup(const wchar_t* name)
{
    auto g = std::make_shared<CGroup>();
    g->SetName(name);
    return g;
}

// The list starts with the name of top itself. Callers that want just the nodes below it drop the
// first entry or subtract one.
std::vector<std::wstring> Names(const CNode& top)
{
    std::vector<std::wstring> names;
    for (const CNode& n : NodeRangeC(top))
        names.push_back(n.GetName());
    return names;
}

} // namespace

TEST(BrushwiseGroupChunks, AVersionOneGroupWithANameAndOneChildIsWrittenByteForByte)
{
    CRoot root;
    auto group = std::make_shared<CGroup>();
    group->SetName(L"Ab");
    group->SetTransform(Maths::CMatrix3x3::Translation(2, 3));
    UUID id;
    id.fill(0x5A);
    group->SetObjectID(id);
    auto leaf = std::make_shared<CBezierPath>();
    leaf->AddSplitUpCurve(std::vector<PointF>{{1, 2}, {3, 4}}, {Corner, Corner});
    Archivers::MemoryStreamRW leafOut;
    leaf->WriteChunk(leafOut);
    // The leaf has its own id and default name, so its bytes cannot be written out as literals.
    // They are captured once and used as the tail of the expected tree.
    const Bytes leafChunk = leafOut.Bytes();
    group->ChildAdd(leaf);
    root.ChildAdd(group);
    // 64 is the root's 8-byte header and one count byte around the group's fixed 55.
    const auto rootSize = static_cast<std::uint8_t>(64 + leafChunk.size());
    // 55 is the header 8, floats 24, id 16, name length 2, two name units 4 and child count 1.
    const auto groupSize = static_cast<std::uint8_t>(55 + leafChunk.size());
    // Both sizes are stored above in a single byte and the expected bytes have zeros after it, so
    // a leaf of 192 bytes or more would make them wrong.
    ASSERT_LT(64 + leafChunk.size(), 256u);
    Bytes expected = {
        0x01, 0x01, 0x00, 0x00, rootSize, 0x00, 0x00, 0x00, // root: type 0x0101, version 0, size 64 + leaf
        0x01,                                           // one child
        0x02, 0x01, 0x01, 0x00, groupSize, 0x00, 0x00, 0x00, // group: type 0x0102, version 1, size 55 + leaf
        0x00, 0x00, 0x80, 0x3F,                         // m0 1.0
        0x00, 0x00, 0x00, 0x00,                         // m1 0
        0x00, 0x00, 0x00, 0x40,                         // m2 2.0 (x offset)
        0x00, 0x00, 0x00, 0x00,                         // m3 0
        0x00, 0x00, 0x80, 0x3F,                         // m4 1.0
        0x00, 0x00, 0x40, 0x40,                         // m5 3.0 (y offset)
        0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, // object id
        0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A,
        0x02, 0x00,                                     // name length 2
        0x41, 0x00, 0x62, 0x00,                         // "Ab" in 16-bit units
        0x01,                                           // one child, then its Bezier path chunk
    };
    expected.insert(expected.end(), leafChunk.begin(), leafChunk.end());
    EXPECT_EQ(WriteTree(root), expected);

    CRoot back;
    const auto r = ReadTree(expected, back);
    EXPECT_FALSE(r.error);
    EXPECT_FALSE(r.warnings);
    ASSERT_EQ(back.ChildCount(), 1u);
    const CNode& g = *back.Children()[0];
    EXPECT_STREQ(g.GetTypeName(), "Group");
    EXPECT_EQ(g.GetName(), L"Ab");
    EXPECT_EQ(g.GetObjectID(), id);
    EXPECT_EQ(g.GetParent(), &back);
    EXPECT_FLOAT_EQ(g.GetTransform().m[1][2], 3);
    // Writing the tree just read gives the same bytes, which covers the leaf and its id as well.
    EXPECT_EQ(WriteTree(back), expected);
}

TEST(BrushwiseGroupChunks, ReadersFollowTheVersionAndTypeRules)
{
    // Version 0 has no id or name between the floats and the children, so the group keeps the name
    // its constructor gave it.
    const Bytes v0 = TreeChunk(Chunks::kTypeGroup, 0, Cat({Floats({2, 0, 5, 0, 3, 7}), KidsList({Leaf(1)})}));
    // The body is no valid group. The sibling behind it can be found only by stepping over the
    // size in the header.
    const Bytes v2 = TreeChunk(Chunks::kTypeGroup, 2, Bytes(30, 0xEE));
    const Bytes empty = GroupV1(u"empty", {});
    const Bytes unknown = TreeChunk(0x0103, 0, Bytes(5, 0xCD));
    // The two surrogate units stay two characters of the wide name; they are not joined into one
    // even where wchar_t could hold the result.
    const Bytes wide = GroupV1(u"\xD83D\xDE00", {Leaf(2)}); // two 16-bit units
    struct Case {
        const char* name;
        Bytes bytes;
        optional<unsigned> warnings;
        std::vector<std::wstring> names; // the walk below the root
    };
    const std::vector<Case> cases = {
        {"version 0 restores six floats and keeps Group", Root({v0}), {}, {L"Group", L""}},
        {"version 2 is skipped and its sibling read", Root({v2, GroupV1(u"b", {Leaf(3)})}), Chunks::kReadWarningSkipped,
         {L"b", L""}},
        {"a childless group vanishes without a warning", Root({empty, GroupV1(u"c", {Leaf(4)})}), {}, {L"c", L""}},
        {"an unknown type is skipped, siblings read", Root({Leaf(5), unknown, Leaf(6)}), Chunks::kReadWarningSkipped,
         {L"", L""}},
        {"units above the basic plane read zero-extended", Root({wide}), {}, {L"\xD83D\xDE00", L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRoot root;
        const auto r = ReadTree(c.bytes, root);
        EXPECT_FALSE(r.error);
        EXPECT_EQ(r.warnings, c.warnings);
        std::vector<std::wstring> names = Names(root);
        // The walk begins with the root's own name, which the expected lists leave out.
        names.erase(names.begin());
        EXPECT_EQ(names, c.names);
    }
    CRoot root;
    ReadTree(Root({v0}), root);
    const CMatrix3x3& t = root.Children()[0]->GetTransform();
    // The six floats fill the top two rows from left to right: 2, 0, 5 and 0, 3, 7. The bottom row
    // is not stored, and its last element must come back as 1.
    EXPECT_EQ((std::vector<float>{t.m[0][0], t.m[0][1], t.m[0][2], t.m[1][0], t.m[1][1], t.m[1][2], t.m[2][2]}),
              (std::vector<float>{2, 0, 5, 0, 3, 7, 1}));
}

TEST(BrushwiseGroupChunks, NamesTransformsAndCharactersAreStoredAsTheFormatGivesThem)
{
    CRoot root;
    auto g = std::make_shared<CGroup>();
    // The name length is a 16-bit field, so of 70000 characters the first 65535 are kept.
    std::wstring longName(70000, L'x');
    longName[1] = static_cast<wchar_t>(0x1F600); // stored as its low 16 bits, 0xF600
    g->SetName(longName);
    CMatrix3x3 t;
    // Transform values must pass through unchanged, even those that no drawing could use.
    t.m[0][0] = std::numeric_limits<float>::quiet_NaN();
    t.m[0][2] = 1e38f;
    t.m[1][2] = -1e38f;
    g->SetTransform(t);
    // A group without children is dropped on reading, so this one needs a child to come back at
    // all.
    g->ChildAdd(std::make_shared<CCarriedNode>(Leaf(9)));
    root.ChildAdd(g);
    CRoot back;
    ASSERT_FALSE(ReadTree(WriteTree(root), back).error);
    const CNode& r = *back.Children()[0];
    ASSERT_EQ(r.GetName().size(), 65535u);
    EXPECT_EQ(r.GetName()[1], static_cast<wchar_t>(0xF600));
    // NaN is unequal to itself, so an equality check would fail even for the right value.
    EXPECT_TRUE(std::isnan(r.GetTransform().m[0][0]));
    EXPECT_EQ(r.GetTransform().m[0][2], 1e38f);
    EXPECT_EQ(r.GetTransform().m[1][2], -1e38f);
}

// Each row is a damaged tree; none may crash, read past its bytes or size a list for a
// count its bytes cannot hold.
TEST(BrushwiseGroupChunks, MalformedTreesGiveTheirStatus)
{
    // 100,000 version-0 groups, each the only child of the one around it: the frames
    // are laid outermost first, as each size is known from the depth below it.
    const Bytes leaf = Leaf(7);
    const Bytes identity = Floats({1, 0, 0, 0, 1, 0});
    constexpr std::size_t kLevels = 100000, kLevelBytes = 8 + 24 + 1;
    Bytes deep;
    deep.reserve(kLevels * kLevelBytes + leaf.size());
    for (std::size_t i = 0; i < kLevels; ++i) {
        AppendLE(deep, Chunks::kTypeGroup, 2);
        AppendLE(deep, 0, 2);
        // Each frame covers its own level and those inside it: the outermost says 100,000 * 33
        // plus the leaf, the innermost 33 plus the leaf.
        AppendLE(deep, (kLevels - i) * kLevelBytes + leaf.size(), 4);
        deep.insert(deep.end(), identity.begin(), identity.end());
        deep.push_back(0x01);
    }
    deep.insert(deep.end(), leaf.begin(), leaf.end());
    const Bytes hugeCount = {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}; // 2^35 - 1
    // The count takes 5 bytes and the zeros 15, which makes the 20-byte body. A reader that
    // reserved room for the claimed children would ask for billions of entries.
    Bytes claimsChildren = TreeChunk(Chunks::kTypeRoot, 0, Cat({hugeCount, Bytes(15, 0)}));
    Bytes groupClaims = Root({TreeChunk(Chunks::kTypeGroup, 0, Cat({Floats({1, 0, 0, 0, 1, 0}), hugeCount,
                                                                   Leaf(1)}))});
    // Ten bytes are too few for the 42 that basics with an empty name need. The leaf before them
    // must survive.
    Bytes shortBasics = Root({Leaf(1), TreeChunk(Chunks::kTypeGroup, 1, Bytes(10, 0))});
    // The basics are complete up to the name length, which claims 65535 units with no data behind
    // it.
    Bytes nameTooLong = Root({Leaf(1), TreeChunk(Chunks::kTypeGroup, 1, Cat({Floats({1, 0, 0, 0, 1, 0}),
                                                                           Bytes(16, 0), Bytes{0xFF, 0xFF}}))});
    // A size of 4 is less than the 8 bytes of the header itself, so the next chunk cannot be
    // located. The leaf before it is kept and the one after it is not reached.
    Bytes sizeBelowHeader = Root({Leaf(1), Bytes{0x03, 0x01, 0, 0, 4, 0, 0, 0}, Leaf(2)});
    // The size, 10, is right for two body bytes, but both have the high bit that promises another
    // byte.
    Bytes countCut = {0x01, 0x01, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x80, 0x80}; // count ends inside
    struct Case {
        const char* name;
        Bytes bytes;
        optional<unsigned> error;
        optional<unsigned> warnings;
        std::size_t nodes; // below the root
    };
    const std::vector<Case> cases = {
        {"100,000 nested groups", TreeChunk(Chunks::kTypeRoot, 0, Cat({Bytes{0x01}, deep})),
         Chunks::kReadErrorUnreadable, {}, 0},
        {"2^35 - 1 children in a 20-byte body", claimsChildren, Chunks::kReadErrorUnreadable, {}, 0},
        {"a group claiming 2^35 - 1 children", groupClaims, Chunks::kReadErrorUnreadable, {}, 0},
        // A node the data cuts short is not read: both bits, and the node is dropped.
        {"group basics cut short", shortBasics, {}, Chunks::kReadNodeCutShort, 1},
        {"a name longer than the data", nameTooLong, {}, Chunks::kReadNodeCutShort, 1},
        {"a chunk size below its header", sizeBelowHeader, {}, Chunks::kReadWarningTruncated, 1},
        {"the data ends inside the count", countCut, {}, Chunks::kReadWarningTruncated, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRoot root;
        const auto r = ReadTree(c.bytes, root);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.warnings, c.warnings);
        // The walk counts the root too, so one is taken off.
        EXPECT_EQ(Names(root).size() - 1, c.nodes);
    }
}

TEST(BrushwiseGroupChunks, NestingUpToTheLimitIsRead)
{
    Bytes deep = Leaf(7);
    // Each pass wraps the tree in one more group, so the leaf ends up inside exactly
    // kMaxNodeNesting of them.
    for (unsigned i = 0; i < Chunks::kMaxNodeNesting; ++i)
        deep = GroupV1(u"", {deep});
    CRoot root;
    const auto r = ReadTree(Root({deep}), root);
    EXPECT_FALSE(r.error);
    // The two extra names are those of the root and the leaf.
    EXPECT_EQ(Names(root).size(), Chunks::kMaxNodeNesting + 2);
}

TEST(BrushwiseGroupChunks, ATreeCutAtEveryByteKeepsTheNodesBeforeTheCut)
{
    const Bytes whole = Root({GroupV1(u"a", {Leaf(1), GroupV1(u"b", {Leaf(2)})}), Leaf(3), GroupV1(u"c", {Leaf(4)})});
    std::size_t previous = 0;
    // The loop stops one byte short of the whole tree, so every pass has something missing. The
    // full data is checked after it.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        CRoot root;
        const auto r = ReadTree(part, root);
        // With fewer than 8 bytes the root's header is incomplete and reading fails outright. From
        // 8 bytes on, a cut is merely a warning.
        if (cut < 8) {
            EXPECT_EQ(r.error, optional<unsigned>(Chunks::kReadErrorUnreadable));
            continue;
        }
        EXPECT_FALSE(r.error);
        // The data ended, and inside a node's record that node was not read either.
        EXPECT_TRUE(r.warnings == optional<unsigned>(Chunks::kReadWarningTruncated) ||
                    r.warnings == optional<unsigned>(Chunks::kReadNodeCutShort));
        // Nodes only come and never go as more bytes arrive.
        const std::size_t nodes = Names(root).size();
        EXPECT_GE(nodes, previous);
        // Kept across passes, so each cut is compared with the one a byte shorter.
        previous = nodes;
    }
    CRoot root;
    EXPECT_FALSE(ReadTree(whole, root).warnings);
    // With its last byte present the tree reads without a warning and is written back exactly as
    // it was.
    EXPECT_EQ(WriteTree(root), whole);
}

TEST(BrushwiseGroups, ChildListOperationsKeepParentLinks)
{
    CRoot root;
    auto a = NamedGroup(L"a"), b = NamedGroup(L"b"), c = NamedGroup(L"c"), d = NamedGroup(L"d");
    root.ChildAdd(a);
    root.ChildInsert(b, 0);
    root.ChildInsert(c, 2); // at the count: appends
    root.ChildInsert(d, 99); // past the count: appends
    EXPECT_EQ(Names(root), (std::vector<std::wstring>{L"", L"b", L"a", L"c", L"d"}));
    EXPECT_EQ(root.IndexOfChild(c.get()), optional<unsigned>(2));
    // A node is not its own child, so the result is an empty optional.
    EXPECT_FALSE(root.IndexOfChild(&root));
    EXPECT_EQ(root.GetChild(1), a);
    EXPECT_EQ(root.GetChild(99), nullptr);
    // The u suffix makes the argument an index rather than a node. An index past the end is
    // ignored.
    root.ChildRemove(99u); // nothing

    auto e = NamedGroup(L"e");
    // The new node takes the old one's place, so the order becomes b, e, c, d.
    root.ChildReplace(a.get(), e);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(e->GetParent(), &root);
    EXPECT_TRUE(root.ChildRemove(c.get()));
    // The second attempt finds nothing to remove and reports that with false.
    EXPECT_FALSE(root.ChildRemove(c.get()));
    EXPECT_EQ(c->GetParent(), nullptr);
    root.ChildRemove(0u);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(Names(root), (std::vector<std::wstring>{L"", L"e", L"d"}));
}

TEST(BrushwiseGroups, ANodeHeldAfterItsParentIsReleasedHasItsOwnTransform)
{
    std::shared_ptr<CNode> kept;
    {
        auto parent = std::make_shared<CGroup>();
        parent->SetTransform(Maths::CMatrix3x3::Translation(100, 0));
        kept = std::make_shared<CGroup>();
        kept->SetTransform(Maths::CMatrix3x3::Translation(1, 2));
        parent->ChildAdd(kept);
        // The parent's offset and the node's own add up: 100 + 1 = 101.
        EXPECT_FLOAT_EQ(kept->GetCTM().m[0][2], 101);
        // Removal has to clear the link to the parent, which is destroyed at the end of this
        // block. GetCTM below would otherwise follow a dangling pointer.
        parent->ChildRemove(kept.get());
    }
    EXPECT_FLOAT_EQ(kept->GetCTM().m[0][2], 1);
    EXPECT_FLOAT_EQ(kept->GetPTM().m[0][2], 0);

    CRoot root;
    auto child = NamedGroup(L"x");
    root.ChildAdd(child);
    // With true the root gives up its children, yet the group holds copies of them: the child held
    // here ends up without a parent and is not the object in the group.
    auto group = root.ConvertToGroup(true);
    EXPECT_EQ(root.ChildCount(), 0u);
    EXPECT_EQ(child->GetParent(), nullptr);
    ASSERT_EQ(group->ChildCount(), 1u);
    EXPECT_NE(group->Children()[0], child);
    EXPECT_EQ(group->Children()[0]->GetName(), L"x");
    EXPECT_EQ(group->GetName(), L"Group");
}

TEST(BrushwiseGroups, ConvertToGroupWithoutDroppingLeavesTheRootAndCloneIsDeep)
{
    CRoot root;
    auto a = NamedGroup(L"a");
    auto a1 = NamedGroup(L"a1");
    static_cast<CGroup&>(*a).ChildAdd(a1);
    root.ChildAdd(a);
    auto group = root.ConvertToGroup(false);
    EXPECT_EQ(root.ChildCount(), 1u);
    // The copy reaches below the first level, as a1 is still under a.
    EXPECT_EQ(Names(*group), (std::vector<std::wstring>{L"Group", L"a", L"a1"}));

    const auto copy = a->Clone();
    EXPECT_EQ(copy->GetParent(), nullptr);
    // A plain clone keeps the object id. Code that places a clone beside its original has to give
    // it a new one itself.
    EXPECT_EQ(copy->GetObjectID(), a->GetObjectID());
    // A changed name in the copy must not appear in the original, which shows that the children
    // were cloned and not shared.
    copy->Children()[0]->SetName(L"changed");
    EXPECT_EQ(a1->GetName(), L"a1");
    EXPECT_EQ(copy->Children()[0]->GetParent(), copy.get());
}

TEST(BrushwiseGroups, UngroupPlacesTheChildrenWhereTheGroupStoodUnderItsTransform)
{
    CRoot root;
    auto before = NamedGroup(L"before"), after = NamedGroup(L"after");
    auto g = std::make_shared<CGroup>();
    g->SetTransform(Maths::CMatrix3x3::MakeScale(2, 2, 0, 0));
    auto c1 = NamedGroup(L"c1"), c2 = NamedGroup(L"c2");
    c1->SetTransform(Maths::CMatrix3x3::Translation(5, 0));
    g->ChildAdd(c1);
    g->ChildAdd(c2);
    root.ChildAdd(before);
    root.ChildAdd(g);
    root.ChildAdd(after);
    // The point (1, 1) is moved to (6, 1) by c1 and doubled to (12, 2) by the group. It must still
    // be drawn there once the group is gone.
    const auto drawn = c1->GetCTM().Transform({1, 1});
    const std::uint32_t change = c1->GetChangeID();
    // The local pointer keeps g alive after the root lets go of it, so its parent can still be
    // checked.
    g->Ungroup();
    EXPECT_EQ(Names(root), (std::vector<std::wstring>{L"", L"before", L"c1", L"c2", L"after"}));
    EXPECT_EQ(c1->GetParent(), &root);
    EXPECT_EQ(g->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(c1->GetCTM().Transform({1, 1}).x, drawn.x);
    EXPECT_FLOAT_EQ(c1->GetCTM().Transform({1, 1}).y, drawn.y);
    // Taking over the group's scale alters the child's own transform, and that counts as exactly
    // one change.
    EXPECT_EQ(c1->GetChangeID(), change + 1);

    // An empty group just goes; under a parent that is no group nothing changes.
    auto empty = std::make_shared<CGroup>();
    root.ChildAdd(empty);
    empty->Ungroup();
    EXPECT_EQ(root.ChildCount(), 4u);
    // A carried node can have children but is no group, so Ungroup has nowhere to put the kid and
    // must leave both levels as they are.
    CCarriedNode holder(Leaf(1));
    auto orphan = std::make_shared<CGroup>();
    orphan->ChildAdd(NamedGroup(L"kid"));
    holder.ChildAppend(orphan);
    orphan->Ungroup();
    EXPECT_EQ(holder.ChildCount(), 1u);
    EXPECT_EQ(orphan->ChildCount(), 1u);
}

TEST(BrushwiseNodeIterators, WalksAreRootThenEachChildBeforeItsChildren)
{
    // Held by a shared pointer because CNodeIterator starts from one, unlike the ranges, which
    // take a reference.
    auto root = std::make_shared<CRoot>();
    root->SetName(L"root");
    auto a = std::make_shared<CGroup>();
    a->SetName(L"A");
    a->ChildAdd(NamedGroup(L"A1"));
    a->ChildAdd(NamedGroup(L"A2"));
    root->ChildAdd(a);
    root->ChildAdd(NamedGroup(L"B"));
    const std::vector<std::wstring> order = {L"root", L"A", L"A1", L"A2", L"B"};
    EXPECT_EQ(Names(*root), order);

    std::vector<std::wstring> shared;
    // The end comes from the iterator itself, since ends belong to the start of their walk.
    for (CNodeIterator it(root); it != it.end(); ++it)
        shared.push_back((*it)->GetName());
    EXPECT_EQ(shared, order);

    std::vector<std::wstring> mutableWalk;
    for (CNode& n : NodeRange(*root))
        mutableWalk.push_back(n.GetName());
    EXPECT_EQ(mutableWalk, order);

    // Ends of walks from different starts differ.
    EXPECT_NE(NodeRangeC(*root).end(), NodeRangeC(*a).end());
    EXPECT_EQ(NodeRangeC(*a).end(), NodeRangeC(*a).end());
    // The plus turns each lambda into a plain function pointer, giving both the one type the list
    // needs. The first reads the end of a walk, the second an iterator with no start node.
    for (auto attempt : {+[](const CNode& n) { (void)*NodeRangeC(n).end(); },
                         +[](const CNode&) { (void)*CNodeIterator(nullptr); }}) {
        try {
            attempt(*root);
            ADD_FAILURE();
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Incorrect iterator access");
        }
    }

    std::vector<std::wstring> asked;
    const auto found = TopMostByNodesMeetingCriteria(*root, [&](CNode* n) {
        asked.push_back(n->GetName());
        return n->GetName().starts_with(L"A") || n->GetName() == L"B";
    });
    // A1 and A2 would meet the criterion too but are never asked: once A matches, its subtree is
    // passed over.
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"root", L"A", L"B"}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], a.get());
}

TEST(BrushwiseNodes, NewNodesAndIdentityOperations)
{
    CGroup g;
    CRoot r;
    EXPECT_EQ(g.GetName(), L"Group");
    EXPECT_EQ(r.GetName(), L"");
    EXPECT_EQ(g.GetChangeID(), 1u);
    EXPECT_EQ(g.GetFlags(), 0u);
    EXPECT_NE(g.GetObjectID(), r.GetObjectID());
    EXPECT_STREQ(r.GetTypeName(), "Root");

    auto top = std::make_shared<CGroup>();
    auto mid = std::make_shared<CGroup>();
    auto leaf = NamedGroup(L"leaf");
    mid->ChildAdd(leaf);
    top->ChildAdd(mid);
    // With false the change stays in mid and what is below it, and top keeps 1. With true, as in
    // the next call, the nodes above are counted up as well.
    CNode::IncrementChangeIDDeep(*mid, false);
    EXPECT_EQ((std::vector<std::uint32_t>{top->GetChangeID(), mid->GetChangeID(), leaf->GetChangeID()}),
              (std::vector<std::uint32_t>{1, 2, 2}));
    CNode::IncrementChangeIDDeep(*mid, true);
    EXPECT_EQ(top->GetChangeID(), 2u);
    const UUID old = leaf->GetObjectID();
    // Gives the subtree new ids and starts its change ids at 1 again, without touching the node
    // above it.
    CNode::ResetObjIDsChangeIDsDeep(*mid);
    EXPECT_NE(leaf->GetObjectID(), old);
    EXPECT_EQ(leaf->GetChangeID(), 1u);
    EXPECT_EQ(top->GetChangeID(), 2u);
}

TEST(BrushwiseGroupChunks, ACountOf128ChildrenIsTwoBytes)
{
    CRoot root;
    // 128 is the first count that does not fit into seven bits; 127 would still take one byte.
    for (int i = 0; i < 128; ++i)
        root.ChildAdd(std::make_shared<CCarriedNode>(Leaf(std::uint8_t(i))));
    const Bytes bytes = WriteTree(root);
    // The count begins at index 8, right behind the root's header, so the two reads below need at
    // least ten bytes.
    ASSERT_GT(bytes.size(), 10u);
    EXPECT_EQ(bytes[8], 0x80); // 128 as a packed count: low seven bits with "more"
    EXPECT_EQ(bytes[9], 0x01); // then 1
    CRoot back;
    EXPECT_FALSE(ReadTree(bytes, back).warnings);
    EXPECT_EQ(back.ChildCount(), 128u);
}
