#include "Brushwise/Draw/Node.h"

#include "Brushwise/Draw/IO/Chunks.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/ByteReader.h"

#include <stdexcept>

namespace QorSoftware::Brushwise {

std::unique_ptr<CNode> CNode::Clone() const
{
    std::unique_ptr<CNode> copy = CloneSelf();
    copy->m_transform = m_transform;
    for (const auto& child : m_children)
        copy->ChildAppend(child->Clone());
    return copy;
}

Maths::CMatrix3x3 CNode::GetCTM() const
{
    Maths::CMatrix3x3 ctm = m_transform;
    for (const CNode* p = m_parent; p; p = p->m_parent)
        ctm = p->m_transform * ctm;
    return ctm;
}

CNode& CNode::ChildAppend(std::unique_ptr<CNode> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

std::unique_ptr<CNode> CNode::ChildRemove(std::size_t index)
{
    if (index >= m_children.size())
        return nullptr;
    std::unique_ptr<CNode> child = std::move(m_children[index]);
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->m_parent = nullptr;
    return child;
}

std::unique_ptr<CRoot> CRoot::CloneRoot() const
{
    return std::unique_ptr<CRoot>(static_cast<CRoot*>(Clone().release()));
}

void CRoot::WriteChunk(IArchiverStream& out) const
{
    Chunks::WriteRootChunkV0(*this, out);
}

std::uint16_t CCarriedNode::ChunkType() const
{
    std::uint16_t type = 0;
    ByteOrder::PeekLE(std::span<const std::uint8_t>(m_chunk), 0, type);
    return type;
}

void CCarriedNode::WriteChunk(IArchiverStream& out) const
{
    if (out.Write(m_chunk.data(), m_chunk.size()) != m_chunk.size())
        throw Chunks::ChunkWriteError();
}

const CNode& CNodeIteratorPR::operator*() const
{
    if (!m_node)
        throw std::logic_error("Incorrect iterator access");
    return *m_node;
}

CNodeIteratorPR& CNodeIteratorPR::operator++()
{
    if (!m_node)
        throw std::logic_error("Incorrect iterator access");
    if (!m_node->Children().empty()) {
        m_node = m_node->Children().front().get();
        return *this;
    }
    // Up until a node has a next sibling, never above the walk's top.
    for (const CNode* n = m_node; n && n != m_top;) {
        const CNode* parent = n->GetParent();
        const auto& siblings = parent->Children();
        for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
            if (siblings[i].get() == n) {
                m_node = siblings[i + 1].get();
                return *this;
            }
        n = parent;
    }
    m_node = nullptr;
    return *this;
}

} // namespace QorSoftware::Brushwise
