#pragma once
// The vector drawing's node tree: the node base with its children and node data, the
// group kinds (groups and the root) and a carried node that writes given chunk bytes.
#include "Fundamentals/Optional.h"
#include "Fundamentals/Uuid.h"
#include "Maths/Matrix3x3.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::Brushwise {

using Maths::CMatrix3x3;
using DrawNodeFlags = std::uint32_t;
// Bit 0: the node is selected.
inline constexpr DrawNodeFlags kDrawNodeSelected = 1;

class Multiply;

// Told each node chunk's type and version before its body is read.
class INodeReadInspector {
public:
    virtual ~INodeReadInspector() = default;
    virtual void OnChunkHeader(std::uint16_t type, std::uint16_t version) = 0;
};

class CNode {
public:
    using ChildList = std::vector<std::shared_ptr<CNode>>;

    // Identity transform, a new random object id, change id 1, flags 0, no name.
    CNode();
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    virtual ~CNode();

    // The node's whole chunk, header included.
    virtual void WriteChunk(IArchiverStream& out) const = 0;
    // A read result: bits 0-15 an error, bits 16-31 warnings (Chunks::kRead...).
    virtual std::uint32_t ReadChunk(IArchiverStream& in, INodeReadInspector* inspector);
    // A deep copy of the subtree; the copy has no parent.
    std::unique_ptr<CNode> Clone() const;
    virtual const char* GetTypeName() const { return ""; }
    virtual bool IsPathNode() const { return false; }

    // m0..m5 as floats, the object id, the name as a u16 count of 16-bit units.
    void WriteChunkBasic(IArchiverStream& out) const;
    // Throws Chunks::ChunkDataEnded when the stream ends inside the record.
    void ReadChunkBasic(IArchiverStream& in);
    // Flags, transform, name, change id, multiply and object id; never links or children.
    void CopyFrom(const CNode& other);

    // From this node to the document: the product of the transforms up to the root.
    CMatrix3x3 GetCTM() const;
    // The parent's GetCTM, the identity without a parent.
    CMatrix3x3 GetPTM() const;
    const CMatrix3x3& GetTransform() const { return m_transform; }
    void SetTransform(const CMatrix3x3& transform) { m_transform = transform; }
    DrawNodeFlags GetFlags() const { return m_flags; }
    void SetFlags(DrawNodeFlags flags) { m_flags = flags; }
    void AddFlags(DrawNodeFlags flags) { m_flags |= flags; }
    void ToggleFlags(DrawNodeFlags flags) { m_flags ^= flags; }
    void RemoveFlags(DrawNodeFlags flags) { m_flags &= ~flags; }
    const UUID& GetObjectID() const { return m_objectId; }
    void SetObjectID(const UUID& id) { m_objectId = id; }
    std::uint32_t GetChangeID() const { return m_changeId; }
    void SetChangeID(std::uint32_t id) { m_changeId = id; }
    const std::wstring& GetName() const { return m_name; }
    void SetName(std::wstring name) { m_name = std::move(name); }
    const std::shared_ptr<const Multiply>& GetMultiply() const { return m_multiply; }
    void SetMultiply(std::shared_ptr<const Multiply> multiply) { m_multiply = std::move(multiply); }

    static UUID CreateNewUuid();
    // Adds 1 to the change id of the node and its descendants, and of its ancestors when asked.
    static void IncrementChangeIDDeep(CNode& node, bool ancestorsToo);
    // New random object ids and change id 1 for the node and its descendants.
    static void ResetObjIDsChangeIDsDeep(CNode& node);

    CNode* GetParent() const { return m_parent; }
    // The back link alone (the parent's list is not changed): a converted node reports
    // its source's parent until it takes the source's place.
    void SetParentLink(CNode* parent) { m_parent = parent; }
    const ChildList& Children() const { return m_children; }
    std::size_t ChildCount() const { return m_children.size(); }
    CNode& ChildAppend(std::shared_ptr<CNode> child);
    // Before the child at index; at or past the count appends.
    CNode& ChildInsertAt(std::shared_ptr<CNode> child, std::size_t index);
    // Clears the removed child's parent link; none past the count.
    std::shared_ptr<CNode> ChildRemove(std::size_t index);

protected:
    // A copy of this node alone, without children.
    virtual std::unique_ptr<CNode> CloneSelf() const = 0;

private:
    friend class CGroupBase;
    ChildList m_children;
    CMatrix3x3 m_transform;
    CNode* m_parent = nullptr;
    DrawNodeFlags m_flags = 0;
    UUID m_objectId{};
    std::uint32_t m_changeId = 1;
    std::wstring m_name;
    std::shared_ptr<const Multiply> m_multiply;
};

// The node kind whose child list is used. Every node taken out of the list gets its
// parent link cleared, so a holder of it never follows a released parent.
class CGroupBase : public CNode {
public:
    void ChildAdd(std::shared_ptr<CNode> child);
    void ChildAdd(std::unique_ptr<CNode> child) { ChildAdd(std::shared_ptr<CNode>(std::move(child))); }
    // Past the count appends.
    void ChildInsert(std::shared_ptr<CNode> child, unsigned index);
    bool ChildRemove(const CNode* child);
    // Nothing past the count.
    void ChildRemove(unsigned index);
    void ChildReplace(const CNode* oldChild, std::shared_ptr<CNode> replacement);
    // None past the count.
    std::shared_ptr<CNode> GetChild(unsigned index) const;
    optional<unsigned int> IndexOfChild(const CNode* child) const;

    void WriteKidsChunk(IArchiverStream& out) const;
    std::uint32_t ReadKidsChunk(IArchiverStream& in, INodeReadInspector* inspector);
    static void WriteKidsChunkFn(const std::shared_ptr<CNode>& node, IArchiverStream* out);
};

class IUngroup {
public:
    virtual ~IUngroup() = default;
    virtual void Ungroup() = 0;
};

class CGroup final : public CGroupBase, public IUngroup {
public:
    CGroup();
    // Type 0x0102, version 1: node basics, then the children list.
    void WriteChunk(IArchiverStream& out) const override;
    // Versions 0 (six floats of transform) and 1; later versions are skipped (0x10000).
    std::uint32_t ReadChunk(IArchiverStream& in, INodeReadInspector* inspector) override;
    const char* GetTypeName() const override { return "Group"; }
    // Puts the children, each under G x C, where the group stood in its parent.
    void Ungroup() override;

protected:
    std::unique_ptr<CNode> CloneSelf() const override { return std::make_unique<CGroup>(); }
};

class CRoot final : public CGroupBase {
public:
    std::unique_ptr<CRoot> CloneRoot() const;
    // Type 0x0101, version 0, the children list as body.
    void WriteChunk(IArchiverStream& out) const override;
    std::uint32_t ReadChunk(IArchiverStream& in, INodeReadInspector* inspector) override;
    const char* GetTypeName() const override { return "Root"; }
    // A new group holding copies of the children; with dropChildren the root is emptied.
    std::unique_ptr<CGroup> ConvertToGroup(bool dropChildren);

protected:
    std::unique_ptr<CNode> CloneSelf() const override { return std::make_unique<CRoot>(); }
};

// A child written as the chunk bytes it holds: chunks no node kind makes (test
// fixtures, damaged or future chunks). The readers never make one.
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

[[noreturn]] void ThrowIncorrectIteratorAccess();

// Pre-order walk: a node, then the subtrees of its children from first to last. The
// pending nodes form a stack whose last entry is the current node; the reverse form
// visits children last first.
template <bool Reverse, class NodeT>
class CNodeIteratorPR {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::remove_const_t<NodeT>;
    using difference_type = std::ptrdiff_t;
    using pointer = NodeT*;
    using reference = NodeT&;

    CNodeIteratorPR() = default;
    explicit CNodeIteratorPR(NodeT* start) : m_start(start)
    {
        if (start)
            m_pending.push_back(start);
    }

    // Throws std::out_of_range "Incorrect iterator access" past the end.
    NodeT& operator*() const
    {
        if (m_pending.empty())
            ThrowIncorrectIteratorAccess();
        return *m_pending.back();
    }
    NodeT* operator->() const { return &**this; }
    CNodeIteratorPR& operator++()
    {
        Advance(true);
        return *this;
    }
    // Takes the current node off the stack, and pushes its children only when asked:
    // the filtered walk prunes a subtree this way.
    void Advance(bool descend)
    {
        if (m_pending.empty())
            ThrowIncorrectIteratorAccess();
        NodeT* n = m_pending.back();
        m_pending.pop_back();
        if (!descend)
            return;
        const auto& kids = n->Children();
        if constexpr (Reverse) {
            for (const auto& k : kids)
                m_pending.push_back(k.get());
        } else {
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                m_pending.push_back(it->get());
        }
    }
    CNodeIteratorPR operator++(int)
    {
        CNodeIteratorPR before = *this;
        ++*this;
        return before;
    }
    CNodeIteratorPR end() const
    {
        CNodeIteratorPR e;
        e.m_start = m_start;
        return e;
    }
    friend bool operator==(const CNodeIteratorPR& a, const CNodeIteratorPR& b)
    {
        return a.m_start == b.m_start && a.m_pending == b.m_pending;
    }

private:
    NodeT* m_start = nullptr;
    // The stack as a vector: each step is cheaper than on a deque.
    std::vector<NodeT*> m_pending;
};

template <class NodeT>
class NodeRangeT {
public:
    explicit NodeRangeT(NodeT& top) : m_top(&top) {}
    CNodeIteratorPR<false, NodeT> begin() const { return CNodeIteratorPR<false, NodeT>(m_top); }
    CNodeIteratorPR<false, NodeT> end() const { return begin().end(); }

private:
    NodeT* m_top;
};
using NodeRange = NodeRangeT<CNode>;
using NodeRangeC = NodeRangeT<const CNode>;

// The walk with each node's children last first: a node's last child comes next.
class NodeRangeR {
public:
    explicit NodeRangeR(CNode& top) : m_top(&top) {}
    CNodeIteratorPR<true, CNode> begin() const { return CNodeIteratorPR<true, CNode>(m_top); }
    CNodeIteratorPR<true, CNode> end() const { return begin().end(); }

private:
    CNode* m_top;
};

// A node as the range of its subtree: `for (CNode& n : node)`.
inline CNodeIteratorPR<false, CNode> begin(CNode& node) { return CNodeIteratorPR<false, CNode>(&node); }
inline CNodeIteratorPR<false, CNode> end(CNode& node) { return begin(node).end(); }
inline CNodeIteratorPR<false, const CNode> begin(const CNode& node)
{
    return CNodeIteratorPR<false, const CNode>(&node);
}
inline CNodeIteratorPR<false, const CNode> end(const CNode& node) { return begin(node).end(); }

// The pre-order walk that enters a node's subtree only where the predicate answers
// true for the node; every node reached is visited, the start always.
class CNodeIteratorFiltered {
public:
    using Predicate = std::function<bool(CNode&)>;
    using iterator_category = std::forward_iterator_tag;
    using value_type = CNode;
    using difference_type = std::ptrdiff_t;
    using pointer = CNode*;
    using reference = CNode&;

    CNodeIteratorFiltered() = default;
    CNodeIteratorFiltered(CNode* start, Predicate descend) : m_walk(start), m_descend(std::move(descend)) {}
    CNode& operator*() const { return *m_walk; }
    CNode* operator->() const { return &*m_walk; }
    // An empty predicate throws std::bad_function_call here.
    CNodeIteratorFiltered& operator++()
    {
        m_walk.Advance(m_descend(*m_walk));
        return *this;
    }
    CNodeIteratorFiltered end() const
    {
        CNodeIteratorFiltered e;
        e.m_walk = m_walk.end();
        e.m_descend = m_descend;
        return e;
    }
    friend bool operator==(const CNodeIteratorFiltered& a, const CNodeIteratorFiltered& b)
    {
        return a.m_walk == b.m_walk;
    }

private:
    CNodeIteratorPR<false, CNode> m_walk;
    Predicate m_descend;
};

class NodeRangeFiltered {
public:
    NodeRangeFiltered(CNode& top, CNodeIteratorFiltered::Predicate descend)
        : m_top(&top), m_descend(std::move(descend))
    {
    }
    CNodeIteratorFiltered begin() const { return CNodeIteratorFiltered(m_top, m_descend); }
    CNodeIteratorFiltered end() const { return begin().end(); }

private:
    CNode* m_top;
    CNodeIteratorFiltered::Predicate m_descend;
};

// The same walk over shared pointers; a pending node is kept alive by the iterator.
class CNodeIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CNode;
    using difference_type = std::ptrdiff_t;
    using pointer = CNode*;
    using reference = const std::shared_ptr<CNode>&;

    CNodeIterator() = default;
    explicit CNodeIterator(std::shared_ptr<CNode> start);
    const std::shared_ptr<CNode>& operator*() const;
    CNode* operator->() const { return (**this).get(); }
    CNodeIterator& operator++();
    CNodeIterator end() const;
    friend bool operator==(const CNodeIterator& a, const CNodeIterator& b)
    {
        return a.m_start == b.m_start && a.m_pending == b.m_pending;
    }

private:
    std::shared_ptr<CNode> m_start;
    std::deque<std::shared_ptr<CNode>> m_pending;
};

// The nodes of the subtree (top included) that meet the test, in walk order, without
// visiting below a node that met it; the test is called once per visited node.
std::vector<CNode*> TopMostByNodesMeetingCriteria(CNode& top, const std::function<bool(CNode*)>& meets);
std::vector<const CNode*> TopMostByNodesMeetingCriteria(const CNode& top,
                                                        const std::function<bool(const CNode*)>& meets);

// Makes the n-th path node of the walk (the first is 0) the only selected node, groups
// and the root included; none, and no flag changed, when there are n or fewer paths.
CNode* SelectNthPath(CNode& root, unsigned n);

} // namespace QorSoftware::Brushwise
