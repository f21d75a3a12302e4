#include "Seamio/Shapes/SDE_NodeDB.h"

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Services/RCObject.h"
#include "Seamio/Shapes/SDE_IfcEmbroideryShape.h"
#include "Seamio/Shapes/SDE_IfcNode.h"
#include "Seamio/Shapes/SDE_UniqueIDGenerator.h"

namespace {
// One recursive mutex for the registry's maps and its life: a registry that ends
// with its last node must not be in anyone else's hands then.
OMOSMutex* registryMutex()
{
    static OMOSMutex* mutex = OMOSFactory::instance()->createOMOSMutex();
    return mutex;
}
} // namespace

SDE_NodeDB* SDE_NodeDB::s_theInstance = nullptr;

OMOSMutex* SDE_NodeDB::registryLock() { return registryMutex(); }

SDE_NodeDB* SDE_NodeDB::Instance()
{
    QORGuard guard(registryMutex());
    if (!s_theInstance) s_theInstance = new SDE_NodeDB();
    return s_theInstance;
}

void SDE_NodeDB::TearDown()
{
    QORGuard guard(registryMutex());
    if (!s_theInstance) return;
    // The registry's own replacement clones are nodes too: they go first.
    std::map<unsigned short, SDE_IfcEmbroideryShape*> replacements;
    replacements.swap(s_theInstance->m_replacementShapes);
    for (auto& [userId, shape] : replacements) delete shape;
    if (s_theInstance->m_count != 0) {
        s_theInstance->m_ending = true;
        return;
    }
    delete s_theInstance;
    s_theInstance = nullptr;
}

SDE_NodeDB::SDE_NodeDB() : m_nodes(std::size_t(1) << 16, nullptr) {}

SDE_NodeDB::~SDE_NodeDB() = default;

void SDE_NodeDB::RegisterNode(unsigned short id, SDE_IfcNode const* node)
{
    if (id == 0 || !node) return;
    QORGuard guard(registryMutex());
    if (m_nodes[id]) return;
    m_nodes[id] = const_cast<SDE_IfcNode*>(node);
    ++m_count;
}

void SDE_NodeDB::UnRegisterNode(unsigned short id)
{
    QORGuard guard(registryMutex());
    if (m_nodes[id]) {
        m_nodes[id] = nullptr;
        --m_count;
    }
    if (m_ending && m_count == 0 && s_theInstance == this) {
        s_theInstance = nullptr;
        delete this;
    }
}

unsigned int SDE_NodeDB::GetNodes() const
{
    QORGuard guard(registryMutex());
    return m_count;
}

void SDE_NodeDB::GetNodeIDs(std::list<unsigned short>& ids) const
{
    QORGuard guard(registryMutex());
    ids.clear();
    for (std::size_t id = 1; id < m_nodes.size() && ids.size() < m_count; ++id)
        if (m_nodes[id]) ids.push_back(static_cast<unsigned short>(id));
}

SDE_IfcNode* SDE_NodeDB::GetNode(unsigned short id) const
{
    QORGuard guard(registryMutex());
    return m_nodes[id];
}

SDE_Design* SDE_NodeDB::getDesignFromNodeID(unsigned short id) const
{
    SDE_IfcNode* node = GetNode(id);
    return node ? node->GetNodeDesignIfc() : nullptr;
}

SDE_NodeRegistration::SDE_NodeRegistration() : m_id(SDE_UniqueIDGenerator::Take()) {}

SDE_NodeRegistration::SDE_NodeRegistration(const SDE_NodeRegistration&) : SDE_NodeRegistration() {}

SDE_NodeRegistration::~SDE_NodeRegistration() { Unregister(); }

void SDE_NodeRegistration::Register(SDE_IfcNode const* node)
{
    if (m_registered || m_id == 0) return;
    // the registry and the node stay together: a tear-down waits for this node
    QORGuard guard(registryMutex());
    SDE_NodeDB* db = SDE_NodeDB::Instance();
    db->RegisterNode(m_id, node);
    // an id someone else registered by hand stays theirs
    m_registered = db->GetNode(m_id) == node;
}

void SDE_NodeRegistration::Unregister()
{
    if (m_id == 0) return;
    if (m_registered) {
        QORGuard guard(registryMutex());
        SDE_NodeDB::Instance()->UnRegisterNode(m_id);
        m_registered = false;
    }
    SDE_UniqueIDGenerator::Return(m_id);
    m_id = 0;
}

void SDE_NodeDB::SetEmbroideryShapeReplacement(unsigned short userId, unsigned short shapeNodeId)
{
    QORGuard guard(registryMutex());
    SDE_IfcNode* node = m_nodes[shapeNodeId];
    SDE_IfcEmbroideryShape* shape = node ? node->GetNodeEmbroideryShapeIfc() : nullptr;
    if (!shape) return;
    SDE_IfcEmbroideryShape* own = shape->Clone();
    if (!own) return;
    auto [entry, inserted] = m_replacementShapes.emplace(userId, own);
    if (!inserted) {
        SDE_IfcEmbroideryShape* replaced = entry->second;
        entry->second = own;
        delete replaced;
    }
}

SDE_IfcEmbroideryShape* SDE_NodeDB::GetReplacementEmbroideryShapeClone(unsigned short userId) const
{
    QORGuard guard(registryMutex());
    auto entry = m_replacementShapes.find(userId);
    if (entry == m_replacementShapes.end() || !entry->second) return nullptr;
    return entry->second->Clone();
}
