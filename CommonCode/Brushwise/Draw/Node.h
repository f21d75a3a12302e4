#pragma once
// The vector drawing's node tree: the node base with its children, the root, and a
// carried node, a chunk of a kind this build does not parse, kept byte for byte so
// that a drawing read and written again loses nothing.
#include "Maths/Matrix3x3.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::Brushwise {

class CNode {
public:
    CNode() = default;
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    virtual ~CNode() = default;

    // A deep copy of the subtree; the copy has no parent.
    std::unique_ptr<CNode> Clone() const;
    virtual bool IsPathNode() const { return false; }
    // From this node to the document: the product of the transforms up to the root.
    Maths::CMatrix3x3 GetCTM() const;
    const Maths::CMatrix3x3& GetTransform() const { return m_transform; }
    void SetTransform(const Maths::CMatrix3x3& transform) { m_transform = transform; }

    CNode* GetParent() const { return m_parent; }
    const std::vector<std::unique_ptr<CNode>>& Children() const { return m_children; }
    std::size_t ChildCount() const { return m_children.size(); }
    CNode& ChildAppend(std::unique_ptr<CNode> child);
    std::unique_ptr<CNode> ChildRemove(std::size_t index);

    // The node's whole chunk, header included.
    virtual void WriteChunk(IArchiverStream& out) const = 0;

protected:
    // A copy of this node alone, without children.
    virtual std::unique_ptr<CNode> CloneSelf() const = 0;

private:
    CNode* m_parent = nullptr;
    Maths::CMatrix3x3 m_transform;
    std::vector<std::unique_ptr<CNode>> m_children;
};

class CRoot final : public CNode {
public:
    std::unique_ptr<CRoot> CloneRoot() const;
    // Type 0x0101, version 0, the children list as body.
    void WriteChunk(IArchiverStream& out) const override;

protected:
    std::unique_ptr<CNode> CloneSelf() const override { return std::make_unique<CRoot>(); }
};

// A child kept as its chunk bytes until the node readers of its kind exist.
class CCarriedNode final : public CNode {
public:
    explicit CCarriedNode(std::vector<std::uint8_t> chunk) : m_chunk(std::move(chunk)) {}
    const std::vector<std::uint8_t>& ChunkBytes() const { return m_chunk; }
    std::uint16_t ChunkType() const;
    void WriteChunk(IArchiverStream& out) const override;

protected:
    std::unique_ptr<CNode> CloneSelf() const override { return std::make_unique<CCarriedNode>(m_chunk); }

private:
    std::vector<std::uint8_t> m_chunk;
};

// Pre-order walk: a node, then the subtrees of its children from first to last.
class CNodeIteratorPR {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CNode;
    using difference_type = std::ptrdiff_t;
    using pointer = const CNode*;
    using reference = const CNode&;

    CNodeIteratorPR() = default;
    CNodeIteratorPR(const CNode* node, const CNode* top) : m_node(node), m_top(top) {}

    // Throws std::logic_error "Incorrect iterator access" past the end.
    const CNode& operator*() const;
    const CNode* operator->() const { return &**this; }
    CNodeIteratorPR& operator++();
    CNodeIteratorPR operator++(int)
    {
        CNodeIteratorPR before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const CNodeIteratorPR& a, const CNodeIteratorPR& b) { return a.m_node == b.m_node; }

private:
    const CNode* m_node = nullptr;
    const CNode* m_top = nullptr;
};

class NodeRangeC {
public:
    explicit NodeRangeC(const CNode& top) : m_top(&top) {}
    CNodeIteratorPR begin() const { return CNodeIteratorPR(m_top, m_top); }
    CNodeIteratorPR end() const { return CNodeIteratorPR(nullptr, m_top); }

private:
    const CNode* m_top;
};

} // namespace QorSoftware::Brushwise
