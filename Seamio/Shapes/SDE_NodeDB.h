#pragma once
// The process-wide registry of design nodes by node id. Nodes are not owned.
// A tear-down asked for while nodes are registered ends the registry when the
// last one leaves, so a node never unregisters from a registry that others use.
#include <list>
#include <map>
#include <vector>

class OMOSMutex;
class OMString;
class SDE_Design;
class SDE_IfcNode;
class SDE_IfcEmbroideryShape;

class SDE_NodeDB {
public:
    // The registry, made on first use.
    static SDE_NodeDB* Instance();
    static void TearDown();
    ~SDE_NodeDB();
    SDE_NodeDB(const SDE_NodeDB&) = delete;
    SDE_NodeDB& operator=(const SDE_NodeDB&) = delete;

    // A second node under a registered id, id 0 (no id) and no node are not registered.
    void RegisterNode(unsigned short id, SDE_IfcNode const* node);
    void UnRegisterNode(unsigned short id);
    unsigned int GetNodes() const;
    // Every registered id, ascending.
    void GetNodeIDs(std::list<unsigned short>& ids) const;
    SDE_IfcNode* GetNode(unsigned short id) const;
    SDE_Design* getDesignFromNodeID(unsigned short id) const;

    // Replacement shapes by user id: the registry keeps a clone of its own of
    // the registered shape node, so the node's owner may still delete it; a
    // node that is not a shape, or is not registered, changes nothing.
    void SetEmbroideryShapeReplacement(unsigned short userId, unsigned short shapeNodeId);
    // A new clone the caller owns, or null.
    SDE_IfcEmbroideryShape* GetReplacementEmbroideryShapeClone(unsigned short userId) const;

    // The text command entry point of a diagnostic console: the command word
    // first, then its arguments; the answer in the output. 1 when the call is
    // refused before a command runs, else 0 whatever the command reported.
    int CallNodeFunction(unsigned short const& nodeId, std::list<OMString> const& arguments, OMString& output);
    void GetNodeTypeAsString(unsigned short const& nodeId, OMString& text) const;

private:
    SDE_NodeDB();
    // The registry's recursive mutex, for the commands.
    static OMOSMutex* registryLock();
    // Destroyed at the tear-down, before the registry waits for the other nodes.
    std::map<unsigned short, SDE_IfcEmbroideryShape*> m_replacementShapes;
    // Indexed by node id: registering and leaving cost no allocation.
    std::vector<SDE_IfcNode*> m_nodes;
    unsigned int m_count = 0;
    bool m_ending = false;
    static SDE_NodeDB* s_theInstance;
};

// A node's id and its entry in the registry, for every node class to hold: the
// id is taken when the node is made (a copy takes a new one), the node is
// registered when it is complete, and both are given back when it goes.
class SDE_NodeRegistration {
public:
    SDE_NodeRegistration();
    SDE_NodeRegistration(const SDE_NodeRegistration&);
    // Each node keeps its own id.
    SDE_NodeRegistration& operator=(const SDE_NodeRegistration&) { return *this; }
    ~SDE_NodeRegistration();

    // False when every id was out: such a node must not be handed out.
    bool HasId() const { return m_id != 0; }
    unsigned short GetId() const { return m_id; }
    void Register(SDE_IfcNode const* node);
    // Leaves the registry and gives the id back; done by the destructor when
    // the node's own destructor has not done it first.
    void Unregister();

private:
    unsigned short m_id;
    bool m_registered = false;
};
