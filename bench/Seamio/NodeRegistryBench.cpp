// Design nodes registering and leaving the node registry, target at least 5 M
// pairs/s: the registry alone, with 10,000 other nodes registered, and a whole
// node life (id taken, registered, unregistered, id given back).
#include <benchmark/benchmark.h>

#include "Seamio/Shapes/SDE_IfcNode.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

namespace {
constexpr unsigned short kOthers = 10000;

class Node : public SDE_IfcNode {
public:
    SDE_IfcColourBlock* GetNodeColourBlockIfc() const override { return nullptr; }
    SDE_Design* GetNodeDesignIfc() const override { return nullptr; }
    SDE_IfcEmbroideryShape* GetNodeEmbroideryShapeIfc() const override { return nullptr; }
    ifcSDEditSelection* GetNodeSelectionIfc() const override { return nullptr; }
};

void RegisterUnregister(benchmark::State& state)
{
    SDE_NodeDB* db = SDE_NodeDB::Instance();
    Node node;
    for (unsigned short i = 1; i <= kOthers; ++i) db->RegisterNode(i, &node);
    unsigned short id = kOthers + 1;
    for (auto _ : state) {
        db->RegisterNode(id, &node);
        db->UnRegisterNode(id);
        id = id == 60000 ? kOthers + 1 : id + 1;
    }
    for (unsigned short i = 1; i <= kOthers; ++i) db->UnRegisterNode(i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RegisterUnregister);

void NodeLife(benchmark::State& state)
{
    Node node;
    for (auto _ : state) {
        SDE_NodeRegistration registration;
        registration.Register(&node);
        registration.Unregister();
        benchmark::DoNotOptimize(registration.GetId());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NodeLife);
} // namespace
