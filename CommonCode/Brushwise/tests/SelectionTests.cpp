/*
 * Tests how a document's selection answers clicks, polygons, select all and none, lookups by index
 * or id, and counting. Most tests are tables whose rows give a tree as text, with * on selected
 * nodes, and the dump expected afterwards; a row gets a fresh document, so rows do not affect each
 * other. Where notifications matter, the log is attached once the tree is in place and holds just
 * what the calls under test sent. There {1} stands for one notification sent by the selection
 * itself, and a ? would follow for another sender.
 */
#include "Brushwise/Application/Document.h"
#include "Brushwise/ToolsBW/SelectDefaultActionTool.h"
#include "RecordingTools.h"
#include "SelectionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using namespace QorSoftware::Brushwise::TestSupport;
using CommonTypes::PointF;

namespace {

// A filled 10 x 10 square with its left edge at x; mark is "" or "*".
std::string SelectionSquare(float x, const char* mark = "")
{
    // Coordinates are cut to whole numbers, so x should be one. For x = 20 the text is c(20,0 30,0
    // 30,10 20,10 20,0), the first point repeated to close the square.
    const auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return std::string("c") + mark + "(" + n(x) + ",0 " + n(x + 10) + ",0 " + n(x + 10) + ",10 " + n(x) + ",10 " +
           n(x) + ",0)";
}

// C, B, A stacked at (5, 5) (A drawn last, so top-most), and a group of two apart.
std::string SelectionStackAndGroup(const char* c, const char* b, const char* a, const char* g)
{
    // The last mark goes on the group and on both its squares, so a selected group starts with its
    // whole subtree selected. Those squares span 20 to 30 and 40 to 50, clear of the stack at 0 to
    // 10.
    return "{ " + SelectionSquare(0, c) + " " + SelectionSquare(0, b) + " " + SelectionSquare(0, a) + " G" + g + " { " + SelectionSquare(20, g) + " " +
           SelectionSquare(40, g) + " } }";
}

// In the dumps the stack is c1, c2, c3 from bottom to top, and c5 and c6 are the squares at 20 and
// 40.
constexpr const char* kNothing = "{ c1 c2 c3 G4 { c5 c6 } }";
constexpr ESelectMethodEx kReplace = ESelectMethodEx::Replace;
constexpr ESelectMethodEx kAdd = ESelectMethodEx::Add;
constexpr ESelectMethodEx kSubtract = ESelectMethodEx::Subtract;
constexpr ESelectMethodEx kToggle = ESelectMethodEx::Toggle;

} // namespace

// The reverse range starts at the root and then takes children from last to first. An iterator
// equals end when its stack is empty and it was started on the same node, so the ends of ranges
// over different nodes differ.
TEST(SelectionFacet, ReversePreOrderIteratorEndsWithAnEmptyStackOnTheSameStart)
{
    auto root = BuildTree("{ G { c c } c }");
    NodeRangeR range(*root);
    auto it = range.begin();
    EXPECT_EQ(&*it, root.get());
    ++it;
    EXPECT_EQ(&*it, root->GetChild(1).get()); // the last child first
    while (it != range.end())
        ++it;
    EXPECT_TRUE(it == range.end());
    EXPECT_FALSE(it == NodeRangeR(*root->GetChild(0)).end()); // another start
    try {
        (void)*it;
        FAIL() << "dereferenced past the end";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Incorrect iterator access");
    }
}

// A click takes the top-most path at the point or, for a path in a group, the top-level group with
// its subtree. The beneath flag changes the choice within a stack: add takes the first unselected
// object from the top, subtract the first selected one.
TEST(SelectionFacet, ClickSelectsTheTopMostObjectOrItsTopLevelGroup)
{
    struct Case {
        const char* what;
        std::string tree;
        PointF at;
        ESelectMethodEx method;
        bool beneath;
        bool changed;
        const char* after;
    };
    // A miss clears under Replace only; the other methods leave c1 selected and report no change.
    // NaN and 1e30 coordinates act as misses, and method values outside the enum do nothing.
    const std::vector<Case> cases = {
        {"empty canvas clears", SelectionStackAndGroup("*", "", "", ""), {100, 100}, kReplace, false, true, kNothing},
        {"empty canvas, nothing selected", SelectionStackAndGroup("", "", "", ""), {100, 100}, kReplace, false, false, kNothing},
        {"empty canvas, add", SelectionStackAndGroup("*", "", "", ""), {100, 100}, kAdd, false, false,
         "{ c1* c2 c3 G4 { c5 c6 } }"},
        {"empty canvas, subtract", SelectionStackAndGroup("*", "", "", ""), {100, 100}, kSubtract, false, false,
         "{ c1* c2 c3 G4 { c5 c6 } }"},
        {"empty canvas, toggle", SelectionStackAndGroup("*", "", "", ""), {100, 100}, kToggle, false, false,
         "{ c1* c2 c3 G4 { c5 c6 } }"},
        {"the top-most of a stack", SelectionStackAndGroup("*", "", "", ""), {5, 5}, kReplace, false, true,
         "{ c1 c2 c3* G4 { c5 c6 } }"},
        {"a path in a group takes the group", SelectionStackAndGroup("", "", "", ""), {25, 5}, kReplace, false, true,
         "{ c1 c2 c3 G4* { c5* c6* } }"},
        {"add keeps the rest", SelectionStackAndGroup("*", "", "", ""), {45, 5}, kAdd, false, true,
         "{ c1* c2 c3 G4* { c5* c6* } }"},
        {"subtract the group", SelectionStackAndGroup("*", "", "", "*"), {25, 5}, kSubtract, false, true,
         "{ c1* c2 c3 G4 { c5 c6 } }"},
        {"toggle on, beneath ignored", SelectionStackAndGroup("", "", "", ""), {25, 5}, kToggle, true, true,
         "{ c1 c2 c3 G4* { c5* c6* } }"},
        {"toggle off", SelectionStackAndGroup("", "", "", "*"), {25, 5}, kToggle, false, true, kNothing},
        // Replace clears and sets again: the flag changed twice, which counts.
        {"replacing with the same counts", SelectionStackAndGroup("", "", "*", ""), {5, 5}, kReplace, false, true,
         "{ c1 c2 c3* G4 { c5 c6 } }"},
        {"beneath add: the first unselected", SelectionStackAndGroup("", "", "*", ""), {5, 5}, kAdd, true, true,
         "{ c1 c2* c3* G4 { c5 c6 } }"},
        {"beneath subtract: the first selected", SelectionStackAndGroup("", "*", "*", ""), {5, 5}, kSubtract, true, true,
         "{ c1 c2* c3 G4 { c5 c6 } }"},
        {"beneath add with all selected", SelectionStackAndGroup("*", "*", "*", ""), {5, 5}, kAdd, true, false,
         "{ c1* c2* c3* G4 { c5 c6 } }"},
        {"an unknown method", SelectionStackAndGroup("", "", "", ""), {5, 5}, static_cast<ESelectMethodEx>(7), false, false,
         kNothing},
        {"an unknown method beneath", SelectionStackAndGroup("", "", "", ""), {5, 5}, static_cast<ESelectMethodEx>(-1), true,
         false, kNothing},
        {"a NaN point", SelectionStackAndGroup("*", "", "", ""), {NAN, 5}, kReplace, false, true, kNothing},
        {"a point at 1e30", SelectionStackAndGroup("", "", "", ""), {1e30f, -1e30f}, kAdd, false, false, kNothing},
    };
    for (const Case& c : cases) {
        DocumentOverTree doc(c.tree);
        ChangeLog log(*doc.document);
        EXPECT_EQ(doc.Selection().SelectByPoint(c.at, c.method, 2.0f, c.beneath), c.changed) << c.what;
        EXPECT_EQ(doc.Dump(), c.after) << c.what;
        // The log must agree with the return value: one notification for a change, however many
        // flags moved, and none otherwise.
        EXPECT_EQ(log.Joined(), c.changed ? "{1}" : "") << c.what;
        EXPECT_FALSE(doc.document->UndoRedo().CanUndo()) << c.what;
    }
}

TEST(SelectionFacet, SelectBeneathStepsDownTheStackAndStartsAgainAtTheTop)
{
    DocumentOverTree doc(SelectionStackAndGroup("", "", "", ""));
    // All three squares cover (5, 5). Successive clicks take c3, c2 and c1, and the fourth wraps
    // round to c3; each replaces the selection before it.
    const std::vector<std::string> expected = {"{ c1 c2 c3* G4 { c5 c6 } }", "{ c1 c2* c3 G4 { c5 c6 } }",
                                               "{ c1* c2 c3 G4 { c5 c6 } }", "{ c1 c2 c3* G4 { c5 c6 } }"};
    for (const std::string& after : expected) {
        EXPECT_TRUE(doc.Selection().SelectByPoint({5, 5}, kReplace, 2.0f, true));
        EXPECT_EQ(doc.Dump(), after);
    }
    // Off every object, beneath clears as a plain click does.
    EXPECT_TRUE(doc.Selection().SelectByPoint({90, 90}, kReplace, 2.0f, true));
    EXPECT_EQ(doc.Dump(), kNothing);
}

TEST(SelectionFacet, PolygonSelectsWhatLiesWhollyInside)
{
    // The first polygon holds both squares of the group and the second only the one at 20. The
    // third cuts through the stack at x = 5 but wholly holds the square at 20. One enclosed child
    // is enough to take the whole group.
    const std::vector<PointF> aroundGroup = {{15, -5}, {55, -5}, {55, 15}, {15, 15}};
    const std::vector<PointF> aroundFirstOfGroup = {{15, -5}, {35, -5}, {35, 15}, {15, 15}};
    const std::vector<PointF> crossingStack = {{5, -5}, {35, -5}, {35, 15}, {5, 15}};
    struct Case {
        const char* what;
        std::string tree;
        std::vector<PointF> polygon;
        ESelectMethod method;
        bool changed;
        const char* after;
    };
    // Toggle acts on the group once for each enclosed path, so two squares flip G4 on and off
    // again. The selection ends as it began, yet the call reports a change and sends one
    // notification.
    const std::vector<Case> cases = {
        {"toggle flips the group twice", SelectionStackAndGroup("", "", "", ""), aroundGroup, ESelectMethod::Toggle, true,
         kNothing},
        {"replace with nothing inside clears", SelectionStackAndGroup("*", "", "", ""), {}, ESelectMethod::Replace, true,
         kNothing},
        {"replace takes the top-level group", SelectionStackAndGroup("*", "", "", ""), aroundFirstOfGroup,
         ESelectMethod::Replace, true, "{ c1 c2 c3 G4* { c5* c6* } }"},
        {"a path crossing the edge is left", SelectionStackAndGroup("", "", "", ""), crossingStack, ESelectMethod::Add, true,
         "{ c1 c2 c3 G4* { c5* c6* } }"},
        {"subtract", SelectionStackAndGroup("", "", "", "*"), aroundGroup, ESelectMethod::Subtract, true, kNothing},
        {"two corners hold nothing", SelectionStackAndGroup("", "", "", ""), {{-100, -100}, {100, 100}}, ESelectMethod::Add,
         false, kNothing},
        {"one corner", SelectionStackAndGroup("", "", "", ""), {{5, 5}}, ESelectMethod::Add, false, kNothing},
        {"a NaN corner", SelectionStackAndGroup("", "", "", ""), {{15, -5}, {NAN, -5}, {55, 15}, {15, 15}},
         ESelectMethod::Add, false, kNothing},
        {"an unknown method", SelectionStackAndGroup("", "", "", ""), aroundGroup, static_cast<ESelectMethod>(9), false,
         kNothing},
    };
    for (const Case& c : cases) {
        DocumentOverTree doc(c.tree);
        ChangeLog log(*doc.document);
        // An empty vector's data() may be null, so a polygon of size 0 must be accepted without
        // reading a corner; under Replace it still clears.
        EXPECT_EQ(doc.Selection().SelectByPolygon(c.polygon.data(), c.polygon.size(), c.method), c.changed) << c.what;
        EXPECT_EQ(doc.Dump(), c.after) << c.what;
        EXPECT_EQ(log.Joined(), c.changed ? "{1}" : "") << c.what;
    }

    // A lasso of 100,000 corners around everything.
    std::vector<PointF> circle;
    // A circle of radius 100 about (25, 5) spans x from -75 to 125, while the squares reach only
    // from 0 to 50, so everything lies inside.
    for (int i = 0; i < 100000; ++i) {
        const double a = 2 * M_PI * i / 100000;
        circle.push_back({float(25 + 100 * std::cos(a)), float(5 + 100 * std::sin(a))});
    }
    DocumentOverTree doc(SelectionStackAndGroup("", "", "", ""));
    EXPECT_TRUE(doc.Selection().SelectByPolygon(circle.data(), circle.size(), ESelectMethod::Replace));
    EXPECT_EQ(doc.Dump(), "{ c1* c2* c3* G4* { c5* c6* } }");
}

TEST(SelectionFacet, EditToolsSelectTheLeafAlone)
{
    DocumentOverTree doc(SelectionStackAndGroup("*", "", "", "*"));
    ChangeLog log(*doc.document);
    // Edit tools take the path itself and not its group: c6 stays selected while G4, c5 and c1
    // lose their flags.
    EXPECT_TRUE(doc.Selection().SelectByPointForEditTools({45, 5}, 1.0f));
    EXPECT_EQ(doc.Dump(), "{ c1 c2 c3 G4 { c5 c6* } }");
    // Clicking the same path again is no change, and a miss keeps the selection, unlike a Replace
    // click. Three calls therefore leave a single {1} in the log.
    EXPECT_FALSE(doc.Selection().SelectByPointForEditTools({45, 5}, 1.0f));
    EXPECT_FALSE(doc.Selection().SelectByPointForEditTools({90, 90}, 1.0f));
    EXPECT_EQ(doc.Dump(), "{ c1 c2 c3 G4 { c5 c6* } }");
    EXPECT_EQ(log.Joined(), "{1}");
}

// A real run selects the default tool unless a selection tool is current, even when no node
// changes or there is no root. A dry run only answers whether the selection would change. The
// resets column counts how often the default was selected.
TEST(SelectionFacet, SelectAllAndNoneAnswerDryRunsAndResetTheActionTool)
{
    struct Case {
        const char* what;
        const char* tree; // null: a document without a root
        bool all; // SelectAll, else SelectNone
        EDryRun dryRun;
        std::vector<std::string> tools; // the stack; the default is "selectDefault"
        bool changed;
        std::size_t resets;
        const char* after;
    };
    const std::vector<Case> cases = {
        {"all selected: select all would do nothing", "{ G* { c* } c* }", true, EDryRun::Yes, {"drawPen"}, false, 0,
         "{ G1* { c2* } c3* }"},
        {"one missing: select all would", "{ G* { c* } c }", true, EDryRun::Yes, {"drawPen"}, true, 0,
         "{ G1* { c2* } c3 }"},
        {"no children", "{ }", true, EDryRun::Yes, {"drawPen"}, false, 0, "{ }"},
        {"select all", "{ G { c } c* }", true, EDryRun::No, {"drawPen"}, true, 1, "{ G1* { c2* } c3* }"},
        {"select all under a selection tool", "{ c }", true, EDryRun::No, {"selectBox"}, true, 0, "{ c1* }"},
        {"select all changing nothing still resets", "{ c* }", true, EDryRun::No, {"drawPen"}, false, 1, "{ c1* }"},
        {"the default tool counts as current", "{ c }", true, EDryRun::No, {"selectDefault"}, true, 0, "{ c1* }"},
        {"an empty stack", "{ c }", true, EDryRun::No, {}, true, 1, "{ c1* }"},
        {"select none would", "{ G { c* } }", false, EDryRun::Yes, {"drawPen"}, true, 0, "{ G1 { c2* } }"},
        {"select none would not", "{ G { c } }", false, EDryRun::Yes, {"drawPen"}, false, 0, "{ G1 { c2 } }"},
        {"select none on nothing selected resets", "{ c }", false, EDryRun::No, {"drawKnife"}, false, 1, "{ c1 }"},
        {"select none", "{ G* { c* } c }", false, EDryRun::No, {"selectPoint"}, true, 0, "{ G1 { c2 } c3 }"},
        {"no root: select all", nullptr, true, EDryRun::No, {"drawPen"}, false, 1, nullptr},
        {"no root: select none would not", nullptr, false, EDryRun::Yes, {"drawPen"}, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        DocumentOverTree doc(c.tree ? c.tree : "{ }");
        // The null root is set before the log is attached, so replacing the tree is not counted as
        // a selection change.
        if (!c.tree)
            doc.document->RootNode().Set(std::unique_ptr<CRoot>());
        ChangeLog log(*doc.document);
        RecordingTools tools(c.tools, std::string("selectDefault"));
        const bool changed = c.all ? doc.Selection().SelectAll(&tools, c.dryRun)
                                   : doc.Selection().SelectNone(&tools, c.dryRun);
        EXPECT_EQ(changed, c.changed) << c.what;
        EXPECT_EQ(tools.Count("select:selectDefault"), c.resets) << c.what;
        if (c.dryRun == EDryRun::Yes) {
            // The recorder logs questions as well as selections, so a dry run must not even ask
            // which tool is current.
            EXPECT_TRUE(tools.calls.empty()) << c.what;
        }
        // The dump dereferences the root, so it is skipped when there is none.
        if (c.tree) {
            EXPECT_EQ(doc.Dump(), c.after) << c.what;
        }
        EXPECT_EQ(log.Joined(), c.changed && c.dryRun == EDryRun::No ? "{1}" : "") << c.what;
    }
    // Without a tool set nothing is asked of one.
    DocumentOverTree doc("{ c }");
    EXPECT_TRUE(doc.Selection().SelectAll(nullptr, EDryRun::No));
}

TEST(SelectionFacet, DefaultToolIsChosenUnlessASelectionToolIsCurrent)
{
    struct Case {
        std::vector<std::string> stack;
        optional<std::string> fallback;
        std::vector<std::string> calls;
    };
    // The calls show the order of decisions. A current selection tool ends the matter at once;
    // otherwise the default is asked for and selected if there is one. Without a default, as in
    // the fourth row, the tool stays as it is. The last row shows that the default need not be a
    // selection tool by name.
    const std::vector<Case> cases = {
        {{"drawPen"}, std::string("selectDefault"), {"current", "default", "select:selectDefault"}},
        {{"selectFreehand"}, std::string("selectDefault"), {"current"}},
        {{"selectBox"}, {}, {"current"}},
        {{"drawPen"}, {}, {"current", "default"}},
        {{}, std::string("pen"), {"current", "default", "select:pen"}},
    };
    for (const Case& c : cases) {
        RecordingTools tools(c.stack, c.fallback);
        QorSoftware::Tools::SelectDefaultActionToolIfNotSelectionTool(tools);
        EXPECT_EQ(tools.calls, c.calls);
    }
}

TEST(SelectionFacet, OrdinalsRoundTripWithoutNotification)
{
    DocumentOverTree doc("{ G* { c* G* { c* } } c c* }");
    ChangeLog log(*doc.document);
    const std::vector<std::uint64_t> paths = doc.Selection().GetSelectedPathIndices();
    // These ordinals count paths only, from 0 in pre-order: c2, c4, c5 and c6 of the dump are 0,
    // 1, 2 and 3, and groups take no number.
    EXPECT_EQ(paths, (std::vector<std::uint64_t>{0, 1, 3}));
    doc.Selection().SelectNone(nullptr, EDryRun::No);
    // SelectNone sends a notification, so the log is emptied to leave only what the index calls
    // might add.
    log.entries.clear();
    const std::vector<std::uint32_t> asked(paths.begin(), paths.end());
    EXPECT_TRUE(doc.Selection().SelectByPathIndices(asked));
    EXPECT_EQ(doc.Dump(), "{ G1 { c2* G3 { c4* } } c5 c6* }"); // group flags dropped
    EXPECT_FALSE(doc.Selection().SelectByPathIndices(asked));
    EXPECT_TRUE(log.entries.empty());

    struct Case {
        std::vector<std::uint32_t> indices;
        const char* after;
    };
    // Here groups are numbered too, so index i is number i + 1 in the dump: 3 is c4. Selecting G1
    // does not spread to its children. Order and repeats do not matter. The last node is 5, so 6
    // and 0xFFFFFFFF match nothing and that row just deselects c6.
    const std::vector<Case> cases = {
        {{1, 0}, "{ G1* { c2* G3 { c4 } } c5 c6 }"},
        {{0, 1}, "{ G1* { c2* G3 { c4 } } c5 c6 }"},
        {{3, 3, 3}, "{ G1 { c2 G3 { c4* } } c5 c6 }"},
        {{6, 0xFFFFFFFFu}, "{ G1 { c2 G3 { c4 } } c5 c6 }"},
    };
    for (const Case& c : cases) {
        DocumentOverTree d("{ G { c G { c } } c c* }");
        d.Root().AddFlags(kDrawNodeSelected);
        ChangeLog l(*d.document);
        // True for each row, because c6 starts selected and its index, 5, is in none of the lists.
        EXPECT_TRUE(d.Selection().SelectByIndices(c.indices));
        EXPECT_EQ(d.Dump(), c.after);
        EXPECT_TRUE(d.Root().GetFlags() & kDrawNodeSelected); // the root is not numbered nor changed
        EXPECT_TRUE(l.entries.empty());
    }
    // A million entries with repeats.
    std::vector<std::uint32_t> many(1000000, 4);
    // Index 4 is c5 and index 2 is G3, so a smaller index after 999,999 repeats of a larger one
    // must still count.
    many.back() = 2;
    DocumentOverTree d("{ G { c G { c } } c c }");
    EXPECT_TRUE(d.Selection().SelectByIndices(many));
    EXPECT_EQ(d.Dump(), "{ G1 { c2 G3* { c4 } } c5* c6 }");
}

TEST(SelectionFacet, SelectNodesByIdsHandlesWholeSubtrees)
{
    struct Case {
        const char* what;
        const char* tree;
        std::vector<unsigned> listed; // pre-order numbers, the root 0
        bool changed;
        const char* after;
    };
    // A selected group that is not listed is deselected with its whole subtree, so in the third
    // row even the listed c2 ends unselected. Under a group that was not selected, a path can be
    // picked alone, as c3 in the fifth row.
    const std::vector<Case> cases = {
        {"an empty list deselects", "{ G* { c* c* } c* c }", {}, true, "{ G1 { c2 c3 } c4 c5 }"},
        {"an empty list, nothing selected", "{ c }", {}, false, "{ c1 }"},
        {"a path whose selected group is not listed", "{ G* { c* c* } }", {2}, true, "{ G1 { c2 c3 } }"},
        {"a listed group selects its subtree", "{ G { c c } c* }", {1}, true, "{ G1* { c2* c3* } c4 }"},
        {"a path in an unselected group alone", "{ G { c c } }", {3}, true, "{ G1 { c2 c3* } }"},
        {"the root's id is skipped", "{ c* }", {0}, true, "{ c1 }"},
    };
    for (const Case& c : cases) {
        DocumentOverTree doc(c.tree);
        std::vector<UUID> ids;
        for (unsigned n : c.listed)
            ids.push_back(doc.Nth(n).GetObjectID());
        ids.push_back(MakeUuidRandom()); // unknown ids are ignored
        ChangeLog log(*doc.document);
        const std::uint32_t rootChange = doc.Root().GetChangeID();
        EXPECT_EQ(doc.Selection().SelectNodes(ids), c.changed) << c.what;
        EXPECT_EQ(doc.Dump(), c.after) << c.what;
        // The root's change id goes up by exactly one for each call, even when the selection stays
        // as it was and no notification is sent.
        EXPECT_EQ(doc.Root().GetChangeID(), rootChange + 1) << c.what;
        EXPECT_EQ(log.Joined(), c.changed ? "{1}" : "") << c.what;
    }

    DocumentOverTree doc("{ G { c c } c* }");
    // The single-node call differs from the list call: the root's id or an unknown one gives false
    // and leaves the root's change id alone.
    const std::uint32_t rootChange = doc.Root().GetChangeID();
    EXPECT_FALSE(doc.Selection().SelectNode(doc.Root().GetObjectID()));
    EXPECT_FALSE(doc.Selection().SelectNode(MakeUuidRandom()));
    EXPECT_EQ(doc.Root().GetChangeID(), rootChange);
    EXPECT_TRUE(doc.Selection().SelectNode(doc.Nth(1).GetObjectID()));
    EXPECT_EQ(doc.Dump(), "{ G1* { c2* c3* } c4 }");

    // Two nodes with one id, as a damaged file can give: the first found wins.
    DocumentOverTree twins("{ c c }");
    twins.Nth(2).SetObjectID(twins.Nth(1).GetObjectID());
    EXPECT_TRUE(twins.Selection().SelectNode(twins.Nth(1).GetObjectID()));
    EXPECT_EQ(twins.Dump(), "{ c1* c2 }");
}

TEST(SelectionFacet, CountsTopMostSelectedUpToALimit)
{
    struct Case {
        const char* tree;
        optional<std::uint64_t> limit;
        std::uint64_t count;
    };
    // A selected node counts once and hides its descendants, so the first tree gives 2 although
    // five nodes are marked. The limit caps the count, except that 0 still gives 1 when something
    // is selected. An unselected group is looked into, so its two selected paths give 2.
    const std::vector<Case> cases = {
        {"{ G* { c* c* c* } c* c }", {}, 2},   {"{ G* { c* c* c* } c* c }", std::uint64_t(0), 1},
        {"{ G* { c* c* c* } c* c }", std::uint64_t(1), 1}, {"{ G* { c* c* c* } c* c }", std::uint64_t(5), 2},
        {"{ G { c* c* } c }", {}, 2},           {"{ c }", std::uint64_t(0), 0},
        {"{ }", {}, 0},                         {"{ G* { } }", {}, 1},
    };
    for (const Case& c : cases) {
        DocumentOverTree doc(c.tree);
        EXPECT_EQ(doc.Selection().HowManyTopMostSelected(c.limit), c.count) << c.tree;
    }
    DocumentOverTree doc("{ c* }");
    doc.document->RootNode().Set(std::unique_ptr<CRoot>());
    // With no root the queries give zero, an empty list or false, and the polygon call takes a
    // null pointer with a count of 0.
    EXPECT_EQ(doc.Selection().HowManyTopMostSelected({}), 0u);
    EXPECT_TRUE(doc.Selection().GetSelectedPathIndices().empty());
    EXPECT_FALSE(doc.Selection().SelectByPathIndices({0}));
    EXPECT_FALSE(doc.Selection().SelectNodes({}));
    EXPECT_FALSE(doc.Selection().SelectByPoint({0, 0}, kReplace, 1, false));
    EXPECT_FALSE(doc.Selection().SelectByPolygon(nullptr, 0, ESelectMethod::Replace));
}

TEST(SelectionFacet, LargeAndOddTreesGiveThePartsAnswers)
{
    // 100 nesting levels: a click at the innermost path takes the outermost group.
    std::string deep = "{ ";
    for (int i = 0; i < 100; ++i)
        deep += "G { ";
    deep += SelectionSquare(0);
    for (int i = 0; i < 100; ++i)
        deep += " }";
    deep += " }";
    DocumentOverTree nested(deep);
    EXPECT_TRUE(nested.Selection().SelectByPoint({5, 5}, kReplace, 1, false));
    EXPECT_EQ(nested.Selection().HowManyTopMostSelected({}), 1u);
    // The innermost path is selected along with the outermost group, so there is one top-most node
    // and the only path has ordinal 0.
    EXPECT_EQ(nested.Selection().GetSelectedPathIndices(), (std::vector<std::uint64_t>{0}));

    // 10,000 top-level paths: the top-most of the stack is the last.
    std::string wide = "{ ";
    for (int i = 0; i < 10000; ++i)
        wide += SelectionSquare(0) + " ";
    wide += "}";
    DocumentOverTree many(wide);
    EXPECT_TRUE(many.Selection().SelectByPoint({5, 5}, kReplace, 1, false));
    // The squares coincide, so drawing order alone decides, and with ordinals from 0 the last of
    // 10,000 is 9999.
    EXPECT_EQ(many.Selection().GetSelectedPathIndices(), (std::vector<std::uint64_t>{9999}));
    EXPECT_TRUE(many.Selection().SelectAll(nullptr, EDryRun::No));
    EXPECT_EQ(many.Selection().HowManyTopMostSelected({}), 10000u);

    // Only empty groups: nothing is ever hit.
    DocumentOverTree empty("{ G { } G { G { } } }");
    // Groups are hit only through a path inside them, so no tolerance, be it negative, NaN or
    // huge, finds anything here.
    for (float tolerance : {1.0f, -5.0f, NAN, 1e30f})
        EXPECT_FALSE(empty.Selection().SelectByPoint({0, 0}, kAdd, tolerance, false));
    const PointF box[] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    // A group without paths does not count as lying inside the polygon, although nothing in it
    // lies outside.
    EXPECT_FALSE(empty.Selection().SelectByPolygon(box, 4, ESelectMethod::Add));
}
