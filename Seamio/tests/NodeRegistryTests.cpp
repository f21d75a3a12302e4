// Design-node ids and the node registry: unique among living nodes, given back
// when a node goes, and the registry outliving a tear-down while nodes live.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include "Seamio/Shapes/QORDeleteObject.h"
#include "Seamio/Shapes/SDE_IfcNode.h"
#include "Seamio/Shapes/SDE_NodeDB.h"
#include "Seamio/Shapes/SDE_UniqueIDGenerator.h"

namespace {
// A node as every node class will be: its registration a member, registered at
// the end of its constructor, unregistered first thing in its destructor.
class Node : public SDE_IfcNode {
public:
    Node() { registration.Register(this); }
    Node(const Node& other) : SDE_IfcNode(other), registration(other.registration) { registration.Register(this); }
    ~Node() override { registration.Unregister(); }
    SDE_IfcColourBlock* GetNodeColourBlockIfc() const override { return nullptr; }
    SDE_Design* GetNodeDesignIfc() const override { return nullptr; }
    SDE_IfcEmbroideryShape* GetNodeEmbroideryShapeIfc() const override { return nullptr; }
    ifcSDEditSelection* GetNodeSelectionIfc() const override { return nullptr; }
    unsigned short id() const { return registration.GetId(); }

    SDE_NodeRegistration registration;
};

// A factory that answers null when no id is left, as the design factories will.
std::unique_ptr<Node> makeNode()
{
    auto node = std::make_unique<Node>();
    if (!node->registration.HasId()) node.reset();
    return node;
}

class NodeRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // a fresh pool and registry for each test
        SDE_NodeDB::TearDown();
        SDE_UniqueIDGenerator::TearDown();
        ASSERT_EQ(SDE_UniqueIDGenerator::IdsOut(), 0u);
    }
    void TearDown() override
    {
        SDE_NodeDB::TearDown();
        SDE_UniqueIDGenerator::TearDown();
    }
};
} // namespace

TEST_F(NodeRegistry, NodesGetIdsInTurnAndGiveThemBack)
{
    auto a = makeNode();
    auto b = makeNode();
    EXPECT_EQ(a->id(), 1);
    EXPECT_EQ(b->id(), 2);
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(1), a.get());
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 2u);
    a.reset();
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(1), nullptr);
    auto c = makeNode();
    auto d = makeNode();
    EXPECT_EQ(c->id(), 1); // the returned id, before a new one
    EXPECT_EQ(d->id(), 3);
    Node copy(*d);
    EXPECT_EQ(copy.id(), 4); // a copy gets an id of its own
    std::list<unsigned short> ids;
    SDE_NodeDB::Instance()->GetNodeIDs(ids);
    EXPECT_EQ(ids, (std::list<unsigned short>{1, 2, 3, 4}));
}

TEST_F(NodeRegistry, WithEveryIdOutNoNodeIsMade)
{
    std::vector<std::unique_ptr<Node>> nodes;
    nodes.reserve(SDE_UniqueIDGenerator::kMaxId);
    for (unsigned i = 0; i < SDE_UniqueIDGenerator::kMaxId; ++i) nodes.push_back(makeNode());
    EXPECT_EQ(nodes.back()->id(), 65535);
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 65535u);
    EXPECT_EQ(makeNode(), nullptr);
    EXPECT_EQ(makeNode(), nullptr);
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(0), nullptr); // nothing shares 0
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 65535u);
    const unsigned short freed = nodes[100]->id();
    nodes[100].reset();
    auto again = makeNode();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->id(), freed);
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(freed), again.get());
}

TEST_F(NodeRegistry, RegistryKeepsTheFirstNodeUnderAnId)
{
    Node a, b;
    SDE_NodeDB* db = SDE_NodeDB::Instance();
    db->RegisterNode(500, &a);
    db->RegisterNode(500, &b);
    EXPECT_EQ(db->GetNode(500), &a);
    db->RegisterNode(0, &a);
    EXPECT_EQ(db->GetNode(0), nullptr);
    db->UnRegisterNode(500);
    db->UnRegisterNode(501); // absent: ignored
    EXPECT_EQ(db->GetNodes(), 2u);
    EXPECT_EQ(db->getDesignFromNodeID(a.id()), nullptr);
}

TEST_F(NodeRegistry, TearDownWaitsForTheLastNode)
{
    auto old = makeNode();
    const unsigned short oldId = old->id();
    SDE_NodeDB* db = SDE_NodeDB::Instance();
    SDE_NodeDB::TearDown();
    SDE_UniqueIDGenerator::TearDown();
    // the living node keeps its registry and pool: a new node cannot take its id
    auto young = makeNode();
    EXPECT_NE(young->id(), oldId);
    EXPECT_EQ(SDE_NodeDB::Instance(), db);
    old.reset();
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(young->id()), young.get()); // not unregistered by the old one
    young.reset();
    // with the last node gone both have ended: ids start at 1 again
    EXPECT_EQ(SDE_UniqueIDGenerator::IdsOut(), 0u);
    auto fresh = makeNode();
    EXPECT_EQ(fresh->id(), 1);
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 1u);
}

TEST_F(NodeRegistry, EmptyRegistry)
{
    std::list<unsigned short> ids = {7};
    SDE_NodeDB::Instance()->GetNodeIDs(ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u);
}

TEST(DeleteObject, DeletesThroughTheVirtualDestructorAndSkipsNull)
{
    struct Counted {
        explicit Counted(int& n) : count(n) {}
        virtual ~Counted() { ++count; }
        int& count;
    };
    struct Derived : Counted {
        using Counted::Counted;
    };
    int deleted = 0;
    std::vector<const Counted*> children = {new Derived(deleted), nullptr, new Counted(deleted)};
    std::for_each(children.begin(), children.end(), QORDeleteObject());
    EXPECT_EQ(deleted, 2);
}
