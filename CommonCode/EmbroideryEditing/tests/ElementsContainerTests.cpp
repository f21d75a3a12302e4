/*
 * Checks the ordered, nestable list of design elements: moving selected entries, walking,
 * inserting, deleting and access by index. Leaves with names and a selected flag stand in for real
 * elements, and a group is both an element and a container. Most tests change a container and then
 * compare the text that a recursive walk writes for it, so order and nesting are checked together.
 * Entries are shared pointers, and the tests keep their own pointers to use as anchors or to
 * change a leaf in place.
 */
#include "EmbroideryEditing/DesignElements/ElementsContainer.h"
#include "EmbroideryEditing/tests/support/TestElements.h"

#include <gtest/gtest.h>

using namespace QorSoftware::EmbroideryEditing;
using QorTest::CTestLeaf;

namespace {

// A container that is an element, standing for a group in these tests.
class TestGroup : public CTestLeaf, public CElementsContainer {
public:
    explicit TestGroup(std::string name) : CTestLeaf(std::move(name)) {}
    // A group holds no selection of its own here; it counts as selected when any direct member
    // does. Nested groups answer the same way, so a selection deep inside reaches the top.
    bool IsSelected(EIsSelectedGet) override
    {
        bool any = false;
        EnumerateElements(false, ConstElementFn([&](const std::shared_ptr<IBaseElement>& e) {
                              any = any || e->IsSelected(AnySelected);
                              return true;
                          }));
        return any;
    }
    void Add(std::shared_ptr<IBaseElement> e) { Append(std::move(e)); }
};

class TestContainer : public CElementsContainer {
public:
    void Add(std::shared_ptr<IBaseElement> e) { Append(std::move(e)); }
};

std::string NameOf(const std::shared_ptr<IBaseElement>& e)
{
    auto* leaf = dynamic_cast<CTestLeaf*>(e.get());
    return leaf ? leaf->name : "?";
}

// "A*B" makes A selected, B not; a group is written as "G(A B)".
void Fill(TestContainer& c, const std::string& layout)
{
    std::string word;
    // The added space ends the last word. Only leaves are made here; brackets get no special
    // treatment, so nested layouts are built through Tree.
    for (char ch : layout + " ") {
        if (ch == ' ') {
            if (!word.empty()) {
                const bool selected = word.back() == '*';
                if (selected)
                    word.pop_back();
                c.Add(std::make_shared<CTestLeaf>(word, selected));
            }
            word.clear();
        } else {
            word += ch;
        }
    }
}

// Writes entries in list order separated by spaces, with a group's members in brackets after its
// name. The walk stays on one level and the recursion goes down, so a group is named before its
// members.
std::string Names(const CElementsContainer& c)
{
    std::string out;
    c.EnumerateElements(false, CElementsContainer::ConstElementFn([&](const std::shared_ptr<IBaseElement>& e) {
        out += (out.empty() ? "" : " ") + NameOf(e);
        if (auto* sub = AsContainer(e))
            out += "(" + Names(*sub) + ")";
        return true;
    }));
    return out;
}

// [group(A, B), C]
struct Tree {
    // The members below have default initializers, which run before this body, so the leaves, the
    // group and the list already exist here.
    Tree()
    {
        group->Add(a);
        group->Add(b);
        list.Add(group);
        list.Add(c);
    }
    std::shared_ptr<CTestLeaf> a = std::make_shared<CTestLeaf>("A");
    std::shared_ptr<CTestLeaf> b = std::make_shared<CTestLeaf>("B");
    std::shared_ptr<CTestLeaf> c = std::make_shared<CTestLeaf>("C");
    std::shared_ptr<TestGroup> group = std::make_shared<TestGroup>("G");
    TestContainer list;
};

} // namespace

TEST(ElementsContainer, MovesFollowTheSelection)
{
    struct Case {
        const char* entries;
        bool forwards;
        bool toEnd;
        const char* expected;
    };
    // Forwards means towards the end of the list. A single step moves a selected entry past one
    // unselected neighbour, and a run of selected entries moves together: "B A* C*" backwards
    // gives "A C B". Moving to the end keeps the order within both sets, so "A B* C* D E*"
    // backwards gives "B C E A D".
    const Case cases[] = {
        {"A* B C* D", true, false, "B A D C"},
        {"A* B C* D", true, true, "B D A C"},
        {"B A* C*", false, false, "A C B"},
        {"A* B C", false, false, "A B C"}, // a selected run at the start stays
        {"A B* C* D E*", false, true, "B C E A D"},
        {"A* B C", true, false, "B A C"},
        {"A B C*", true, false, "A B C"}, // already last
        {"A* B* C*", true, true, "A B C"},
        {"A* B* C*", false, true, "A B C"},
        {"A B C", true, false, "A B C"},
        {"A B C", false, true, "A B C"},
        {"", true, true, ""},
    };
    for (const auto& k : cases) {
        TestContainer c;
        Fill(c, k.entries);
        if (k.forwards)
            c.MoveForwards(k.toEnd);
        else
            c.MoveBackwards(k.toEnd);
        EXPECT_EQ(Names(c), k.expected) << k.entries << (k.forwards ? " forwards" : " backwards") << k.toEnd;
    }
}

TEST(ElementsContainer, GroupWithASelectedMemberMovesAsAUnitAndTheMemberMovesInside)
{
    Tree t;
    // Selecting A also makes the group report itself selected. One call therefore moves the group
    // past C and, inside it, A past B.
    t.a->selected = true;
    t.list.MoveForwards(false);
    EXPECT_EQ(Names(t.list), "C G(B A)");
}

TEST(ElementsContainer, WalksOverAGroupInAllFourForms)
{
    Tree t;
    std::string seen;
    auto record = [&](const std::shared_ptr<IBaseElement>& e) {
        seen += NameOf(e);
        return true;
    };
    // With true the walk goes into groups and passes on only their members, not the group itself.
    // With false it stays on the top level and passes on the group. The R forms visit the same
    // entries in reverse, and the last form gives the group before its members.
    t.list.EnumerateElements(true, CElementsContainer::ConstElementFn(record));
    EXPECT_EQ(seen, "ABC");
    seen.clear();
    t.list.EnumerateElements(false, CElementsContainer::ConstElementFn(record));
    EXPECT_EQ(seen, "GC");
    seen.clear();
    t.list.EnumerateElementsR(true, CElementsContainer::ConstElementFn(record));
    EXPECT_EQ(seen, "CBA");
    seen.clear();
    t.list.EnumerateElementsR(false, CElementsContainer::ConstElementFn(record));
    EXPECT_EQ(seen, "CG");
    seen.clear();
    t.list.EnumerateElementsIncludingGroups([&](std::shared_ptr<IBaseElement>& e) { record(e); });
    EXPECT_EQ(seen, "GABC");
}

TEST(ElementsContainer, StoppingInsideAGroupEndsTheWholeWalk)
{
    Tree t;
    std::string seen;
    const bool finished = t.list.EnumerateElements(true, CElementsContainer::ElementFn([&](std::shared_ptr<IBaseElement>& e) {
        seen += NameOf(e);
        return false;
    }));
    EXPECT_FALSE(finished);
    EXPECT_EQ(seen, "A");
    // An empty container never calls the function, so the walk counts as finished although the
    // function would return false.
    EXPECT_TRUE(TestContainer().EnumerateElements(true, CElementsContainer::ElementFn([](auto&) { return false; })));
}

TEST(ElementsContainer, TypedWalksPassOverOtherKindsAndNullEntries)
{
    Tree t;
    t.list.Add(nullptr);
    std::string seen;
    t.list.EnumerateElements<TestGroup>(false, [&](std::shared_ptr<TestGroup> g) {
        seen += g->name;
        return true;
    });
    EXPECT_EQ(seen, "G");
    int leaves = 0;
    // TestGroup is a CTestLeaf too, but a walk into groups does not pass on the group itself, so
    // the count is 3, not 4.
    t.list.EnumerateElementsR<CTestLeaf>(true, [&](std::shared_ptr<CTestLeaf>) {
        ++leaves;
        return true;
    });
    EXPECT_EQ(leaves, 3);
}

TEST(ElementsContainer, AddNextToAnAnchorInsideAGroup)
{
    Tree t;
    EXPECT_TRUE(t.list.AddBefore(std::make_shared<CTestLeaf>("X"), t.b));
    EXPECT_TRUE(t.list.AddAfter(std::make_shared<CTestLeaf>("Y"), t.c));
    EXPECT_EQ(Names(t.list), "G(A X B) C Y");
    // The anchor is found by identity, not by name: a new leaf called "B" matches nothing, the
    // call returns false and the list stays as it was.
    EXPECT_FALSE(t.list.AddAfter(std::make_shared<CTestLeaf>("Z"), std::make_shared<CTestLeaf>("B")));
    EXPECT_EQ(Names(t.list), "G(A X B) C Y");
}

TEST(ElementsContainer, DeleteElementsPrunesTheDeepestLevelFirst)
{
    Tree t;
    t.a->name = "X";
    t.b->name = "X";
    // Members are tested before their group. Both X leaves go first, so the group's count is 0
    // when its turn comes and it is removed too; tested first, it would still hold two members and
    // stay.
    t.list.DeleteElements(true, [](std::shared_ptr<IBaseElement>& e) {
        auto* sub = AsContainer(e);
        return (sub && sub->GetCount() == 0) || NameOf(e) == "X";
    });
    EXPECT_EQ(Names(t.list), "C");
}

TEST(ElementsContainer, IndexAccessPastTheEnd)
{
    Tree t;
    EXPECT_EQ(t.list.GetAt(1), t.c);
    EXPECT_EQ(t.list.GetAt(2), nullptr);
    // Index 2 is one past the last entry, and removing there changes nothing.
    t.list.RemoveAt(2);
    EXPECT_EQ(Names(t.list), "G(A B) C");
    t.list.RemoveAt(0);
    EXPECT_EQ(Names(t.list), "C");
}

#ifndef NDEBUG
TEST(ElementsContainerDeathTest, ChangingAContainerDuringAWalkAsserts)
{
    Tree t;
    // The statement runs in a child process, so the assertion does not end the test program. The
    // check exists only in builds with assertions, hence the NDEBUG guard.
    EXPECT_DEATH(t.list.EnumerateElements(false, CElementsContainer::ElementFn([&](std::shared_ptr<IBaseElement>&) {
                     t.list.RemoveAt(0);
                     return true;
                 })),
                 "changed while it is walked");
}
#endif
