// The walks over a drawing's nodes (reverse, filtered, by criteria, by leaf kind), the
// n-th path selected, and the flag operations.
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// root { A { A1 A2 } B }: A1 and B are curve paths, A2 a triple path.
struct Tree {
    CRoot root;
    // The root is a plain member while the other nodes sit in shared pointers, so a test can reach
    // each one directly while the tree also holds it.
    std::shared_ptr<CGroup> a = std::make_shared<CGroup>();
    std::shared_ptr<CQorCurvePath> a1{MakeQorCurvePath()};
    std::shared_ptr<CQorBezierPath> a2{MakeQorBezierPath()};
    std::shared_ptr<CQorCurvePath> b{MakeQorCurvePath()};

    Tree()
    {
        root.SetName(L"root");
        a->SetName(L"A");
        a1->SetName(L"A1");
        a2->SetName(L"A2");
        b->SetName(L"B");
        // The order of these calls fixes the sibling order that the expected lists in the tests
        // rely on: A1 before A2, and A before B.
        a->ChildAdd(a1);
        a->ChildAdd(a2);
        root.ChildAdd(a);
        root.ChildAdd(b);
    }
};

// The forwarding reference lets this take a tree node, a const node or a temporary range alike,
// and auto& in the loop follows the constness of the nodes handed out.
template <class Range>
std::vector<std::wstring> NamesOf(Range&& range)
{
    std::vector<std::wstring> names;
    for (auto& n : range)
        names.push_back(n.GetName());
    return names;
}

using Names = std::vector<std::wstring>;

} // namespace

TEST(NodeWalks, ForwardReverseFilteredAndTheNodeAsItsOwnRange)
{
    Tree t;
    EXPECT_EQ(NamesOf(t.root), (Names{L"root", L"A", L"A1", L"A2", L"B"}));
    EXPECT_EQ(NamesOf(static_cast<const CNode&>(t.root)), (Names{L"root", L"A", L"A1", L"A2", L"B"}));
    // The reverse walk still gives a parent before its children and only turns the siblings round,
    // so it is not the forward list read backwards: root stays first and A comes before A2 and A1.
    EXPECT_EQ(NamesOf(NodeRangeR(t.root)), (Names{L"root", L"B", L"A", L"A2", L"A1"}));
    // A walk begun at A ends with its own subtree and does not run on to the sibling B.
    EXPECT_EQ(NamesOf(*t.a), (Names{L"A", L"A1", L"A2"}));
    // An iterator can give its own end, which must equal the end taken from the node it was begun
    // on, here a leaf.
    EXPECT_EQ(begin(*t.a1).end(), end(*t.a1));

    std::vector<std::wstring> asked;
    // The filter decides whether the walk goes below a node, not whether the node is handed out: A
    // is refused yet still listed, while A1 and A2 are missing.
    const auto notA = [&](CNode& n) {
        asked.push_back(n.GetName());
        return n.GetName() != L"A";
    };
    EXPECT_EQ(NamesOf(NodeRangeFiltered(t.root, notA)), (Names{L"root", L"A", L"B"}));
    // Nodes under a refused one are not even asked about, and each node reached is asked just
    // once.
    EXPECT_EQ(asked, (Names{L"root", L"A", L"B"}));
    // A filter that refuses everything still leaves the starting node in the walk.
    EXPECT_EQ(NamesOf(NodeRangeFiltered(t.root, [](CNode&) { return false; })), (Names{L"root"}));
    // Calling an empty std::function throws bad_function_call, so a null filter shows up as an
    // exception instead of an unfiltered walk.
    EXPECT_THROW(++CNodeIteratorFiltered(&t.root, nullptr), std::bad_function_call);
}

TEST(NodeWalks, TopMostNodesMeetingACriterion)
{
    struct Case {
        const char* what;
        std::vector<std::wstring> selected;
        Names found;
    };
    // In the first case A and A1 both meet the criterion, but A1 lies below A and is left out; in
    // the second neither node is above the other, so both are found in walk order.
    const std::vector<Case> cases = {
        {"a group and its child", {L"A", L"A1"}, {L"A"}},
        {"in two branches", {L"A1", L"B"}, {L"A1", L"B"}},
        {"the root", {L"root", L"A"}, {L"root"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        // A new tree for each case keeps the flags set by one case from reaching the next.
        Tree t;
        for (CNode& n : t.root)
            if (std::find(c.selected.begin(), c.selected.end(), n.GetName()) != c.selected.end())
                n.AddFlags(kDrawNodeSelected);
        const auto selected = [](const CNode* n) { return (n->GetFlags() & kDrawNodeSelected) != 0; };
        Names found, foundConst;
        // The criterion for a mutable tree gets a CNode*, so the const test is wrapped; the const
        // tree below takes it as it is and hands out const pointers.
        for (CNode* n : TopMostByNodesMeetingCriteria(t.root, [&](CNode* n) { return selected(n); }))
            found.push_back(n->GetName());
        for (const CNode* n : TopMostByNodesMeetingCriteria(static_cast<const CNode&>(t.root), selected))
            foundConst.push_back(n->GetName());
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(foundConst, c.found) << c.what;
    }
}

TEST(NodeWalks, SelectingTheNthPathClearsEveryOtherSelection)
{
    Tree t;
    // The extra bit 0x10 stands for other flags of the node, to show that clearing a selection
    // leaves them in place.
    t.a->SetFlags(kDrawNodeSelected | 0x10);
    t.root.SetFlags(kDrawNodeSelected);
    t.b->SetFlags(kDrawNodeSelected);
    // The index counts paths in walk order and passes over groups: A1 is 0, A2 is 1 and B is 2.
    EXPECT_EQ(SelectNthPath(t.root, 0), t.a1.get());
    EXPECT_EQ(t.a1->GetFlags(), kDrawNodeSelected);
    EXPECT_EQ(t.a->GetFlags(), 0x10u); // only the selected bit is cleared
    EXPECT_EQ(t.root.GetFlags(), 0u);
    EXPECT_EQ(t.b->GetFlags(), 0u);
    EXPECT_EQ(SelectNthPath(t.root, 2), t.b.get());
    EXPECT_EQ(t.a1->GetFlags(), 0u);
    // Index 3 is one past the last path. The result is null and B stays selected, so the old
    // selection must not be cleared before the path is known to exist.
    EXPECT_EQ(SelectNthPath(t.root, 3), nullptr);
    EXPECT_EQ(t.b->GetFlags(), kDrawNodeSelected); // nothing changed
}

TEST(NodeWalks, LeafVisitsGoToTheHandlerOfTheKind)
{
    Tree t;
    auto cardinal = std::shared_ptr<CCardinalPath>(MakeCardinalPath());
    auto older = std::shared_ptr<CBezierPath>(MakeBezierPath());
    // Both extra paths go in after A and B, so they are the last nodes the walk reaches.
    t.root.ChildAdd(cardinal);
    t.root.ChildAdd(older);
    std::vector<std::string> calls;
    Visitor<false> all;
    all.cardinal = [&](CCardinalPath&) { calls.push_back("cardinal"); };
    // Copying wide characters one by one into a narrow string is enough here, because the names
    // are plain ASCII.
    all.curve = [&](CQorCurvePath& p) { calls.push_back("curve " + std::string(p.GetName().begin(), p.GetName().end())); };
    all.bezier = [&](CQorBezierPath&) { calls.push_back("bezier"); };
    for (CNode& n : t.root)
        VisitLeafNode(n, all);
    // Root and A are groups and cause no call, and the CBezierPath is passed over without one too,
    // since none of the three handlers set takes that kind.
    EXPECT_EQ(calls, (std::vector<std::string>{"curve A1", "bezier", "curve B", "cardinal"}));

    calls.clear();
    // The true argument selects handlers that take const nodes. Handlers left unset are skipped,
    // not called empty, so the curve paths make no entry.
    Visitor<true> onlyBezier;
    onlyBezier.bezier = [&](const CQorBezierPath&) { calls.push_back("bezier"); };
    for (const CNode& n : static_cast<const CNode&>(t.root))
        VisitLeafNode(n, onlyBezier);
    EXPECT_EQ(calls, (std::vector<std::string>{"bezier"}));
}

TEST(NodeFlags, SetAddToggleAndRemove)
{
    CGroup g;
    // Bit 0 is the one clear bit among the lowest three, and it is the selected flag: 0x6 with it
    // added gives 0x7.
    g.SetFlags(0x6);
    g.AddFlags(kDrawNodeSelected);
    EXPECT_EQ(g.GetFlags(), 0x7u);
    g.ToggleFlags(kDrawNodeSelected);
    EXPECT_EQ(g.GetFlags(), 0x6u);
    g.ToggleFlags(kDrawNodeSelected);
    g.ToggleFlags(kDrawNodeSelected);
    EXPECT_EQ(g.GetFlags(), 0x6u);
    // The flag is already clear here. Removing it again changes nothing, where a toggle would have
    // set it.
    g.RemoveFlags(kDrawNodeSelected);
    EXPECT_EQ(g.GetFlags(), 0x6u);
    g.RemoveFlags(0x4);
    EXPECT_EQ(g.GetFlags(), 0x2u);
}

TEST(NodeBasics, AccumulatedTransformsTakeInTheRootsOwn)
{
    CRoot root;
    root.SetTransform(CMatrix3x3::MakeScale(2, 2, 0, 0));
    auto parent = std::make_shared<CGroup>();
    parent->SetTransform(CMatrix3x3::Translation(10, 0));
    root.ChildAdd(parent);
    auto node = std::make_shared<CGroup>();
    parent->ChildAdd(node);
    // The innermost transform acts first: (1, 1) is moved by the parent to (11, 1) and then
    // doubled by the root to (22, 2).
    EXPECT_EQ(node->GetCTM().Transform(PointF{1, 1}), (PointF{22, 2}));
    // The node's own transform is the identity, so leaving it out of the parent matrix gives the
    // same point.
    EXPECT_EQ(node->GetPTM().Transform(PointF{1, 1}), (PointF{22, 2}));
    // With no parent above it, the root's parent matrix is the identity, while its full matrix
    // includes its own scale.
    EXPECT_EQ(root.GetPTM().Transform(PointF{1, 1}), (PointF{1, 1}));
    EXPECT_EQ(root.GetCTM().Transform(PointF{1, 1}), (PointF{2, 2}));
}

TEST(NodeBasics, TheRecordIs42BytesAndTwoAName)
{
    struct Case {
        std::wstring name;
        std::size_t bytes;
        std::vector<std::uint8_t> tail; // the count and the characters
    };
    // The character count is 16 bits wide, so the 70000 characters are cut to 65535 and the record
    // takes 42 + 131070 bytes.
    const std::vector<Case> cases = {
        {L"", 42, {0x00, 0x00}},
        {L"abc", 48, {0x03, 0x00, 0x61, 0x00, 0x62, 0x00, 0x63, 0x00}},
        // A character above U+FFFF keeps its low 16 bits.
        {std::wstring(1, wchar_t(0x1F600)), 44, {0x01, 0x00, 0x00, 0xF6}},
        {std::wstring(70000, L'x'), 42 + 2 * 65535, {0xFF, 0xFF, 'x', 0x00}},
    };
    for (const Case& c : cases) {
        CGroup g;
        g.SetName(c.name);
        Archivers::MemoryStreamRW out;
        g.WriteChunkBasic(out);
        const std::vector<std::uint8_t>& b = out.Bytes();
        ASSERT_EQ(b.size(), c.bytes) << c.bytes;
        // The count starts at offset 40, after the matrix and the object id, and the characters
        // follow as two bytes each, low byte first.
        EXPECT_TRUE(std::equal(c.tail.begin(), c.tail.end(), b.begin() + 40)) << c.bytes;
        // m0 of the identity, 1.0f: 00 00 80 3F.
        EXPECT_EQ((std::vector<std::uint8_t>(b.begin(), b.begin() + 4)), (std::vector<std::uint8_t>{0, 0, 0x80, 0x3F}));

        CGroup back;
        // Flags and change id are not part of the record; values set before the read show that
        // reading leaves them alone.
        back.SetFlags(5);
        back.SetChangeID(7);
        Archivers::MemoryStreamRW in(b);
        back.ReadChunkBasic(in);
        EXPECT_EQ(back.GetName().size(), std::min<std::size_t>(c.name.size(), 65535));
        EXPECT_EQ(back.GetObjectID(), g.GetObjectID());
        EXPECT_EQ(back.GetFlags(), 5u);
        EXPECT_EQ(back.GetChangeID(), 7u);
        // The last matrix row is not stored, so its corner element must still be 1 after reading.
        EXPECT_EQ(back.GetTransform().m[2][2], 1.0f);
    }
}
