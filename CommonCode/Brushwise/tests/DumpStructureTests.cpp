// The structure text of a drawing in both forms, with marks and names, and its limits.
#include "Brushwise/Draw/DumpStructure.h"

#include "DrawTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using TestSupport::BuildTree;

TEST(DumpStructure, BothFormsOfATreeWithMarksAndNames)
{
    struct Case {
        const char* tree;
        bool withNames;
        const char* oneLine;
        const char* multiLine;
    };
    const Case cases[] = {
        {"{ G { C B } c }", false, "{ G1 { C2 B3 } c4 }", "\n{\n  G1 {\n    C2 B3 \n  }\n  c4 \n}\n"},
        {"{ G* { C B } c }", false, "{ G1* { C2 B3 } c4 }", "\n{\n  G1* {\n    C2 B3 \n  }\n  c4 \n}\n"},
        {"{ G|Gr| { C|Left| C*|| } }", true, "{ G1|Gr| { C2|Left| C3*|| } }",
         "\n{\n  G1|Gr| {\n    C2|Left| C3*|| \n  }\n}\n"},
        {"{ G { C } }", true, "{ G1|Group| { C2|Path| } }", nullptr},
        {"{ }", false, "{ }", "\n{\n}\n"},
        {"{ G { G { } } c }", false, "{ G1 { G2 { } } c3 }", nullptr},
    };
    for (const Case& c : cases) {
        const auto root = BuildTree(c.tree);
        EXPECT_EQ(DumpStructure(*root, true, c.withNames), c.oneLine) << c.tree;
        if (c.multiLine) {
            EXPECT_EQ(DumpStructure(*root, false, c.withNames), c.multiLine) << c.tree;
        }
        // The one-line form reads back as the same tree.
        if (!c.withNames) {
            EXPECT_EQ(DumpStructure(*BuildTree(c.oneLine), true, false), c.oneLine) << c.tree;
        }
    }
}

TEST(DumpStructure, OlderBezierPathsAndOtherNodesTakeNoNumber)
{
    auto root = BuildTree("{ G { C } c }");
    auto group = std::static_pointer_cast<CGroup>(root->GetChild(0));
    group->ChildInsert(std::shared_ptr<CNode>(MakeBezierPath()), 0);
    EXPECT_EQ(DumpStructure(*root, true, false), "{ G1 { C2 } c3 }");
    EXPECT_EQ(DumpStructure(*group->GetChild(1), true, false), "C1 ");
    EXPECT_EQ(DumpStructure(*group, true, false), "G1 { C2 }");
}

TEST(DumpStructure, DeepTreesKeepTheirLimits)
{
    // 120 nested groups: the last node closes at most 100 blocks, and the multi-line
    // form keeps the lines of spaces deeper than six levels.
    std::string tree = "{ ";
    for (int i = 0; i < 120; ++i)
        tree += "G { ";
    for (int i = 0; i < 120; ++i)
        tree += "} ";
    tree += "}";
    const auto root = BuildTree(tree);
    const std::string one = DumpStructure(*root, true, false);
    std::size_t closes = 0;
    for (char ch : one)
        closes += ch == '}';
    EXPECT_EQ(closes, 100u);
    const std::string multi = DumpStructure(*root, false, false);
    EXPECT_NE(multi.find("\n" + std::string(14, ' ') + "\n"), std::string::npos);
    EXPECT_EQ(multi.find("\n" + std::string(12, ' ') + "\n"), std::string::npos);

    // A chain 10,000 deep: the walks keep their pending nodes on the heap. (The dump's
    // indents grow with the depth, so its text grows with the square of it.)
    CRoot deep;
    CGroupBase* at = &deep;
    for (int i = 0; i < 10000; ++i) {
        auto g = std::make_shared<CGroup>();
        at->ChildAdd(g);
        at = g.get();
    }
    std::size_t walked = 0;
    for ([[maybe_unused]] const CNode& n : NodeRangeR(deep))
        ++walked;
    EXPECT_EQ(walked, 10001u);
    CNode* thousandth = &deep;
    for (int i = 0; i < 9000; ++i)
        thousandth = thousandth->Children()[0].get();
    const std::string tail = DumpStructure(*thousandth, true, false);
    EXPECT_EQ(tail.substr(0, 12), "G1 { G2 { G3");
    EXPECT_NE(tail.find("G1001 {"), std::string::npos);
    EXPECT_EQ(tail.find("G1002"), std::string::npos);
    // Taken apart from the bottom, so that releasing it recurses nowhere deep.
    while (at != &deep) {
        CGroupBase* parent = static_cast<CGroupBase*>(at->GetParent());
        parent->ChildRemove(0u);
        at = parent;
    }
}
