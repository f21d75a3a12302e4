/*
 * Implements the node tree: copying, chunk input and output, child lists and pre-order walks. A
 * parent holds its children by shared pointer and a child points back with a plain pointer, so the
 * methods that edit a list also set or clear m_parent. A group writes its own data and then its
 * children, and reading follows the same order. Transforms stay local to a node and are combined
 * through the parent links when asked.
 */
#include "Brushwise/Draw/Node.h"

#include "Brushwise/Draw/IO/Chunks.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/ByteReader.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <stdexcept>

namespace QorSoftware::Brushwise {

CNode::CNode() : m_objectId(CreateNewUuid()) {}

CNode::~CNode() = default;

UUID CNode::CreateNewUuid()
{
    return MakeUuidRandom();
}

// Serves a kind that does not override it: only the header is read, and the seek passes over the
// body so that reading can go on after the chunk.
std::uint32_t CNode::ReadChunk(IArchiverStream& in, INodeReadInspector* inspector)
{
    std::uint64_t start = 0;
    Chunks::ChunkHeader header;
    if (!Chunks::ReadNodeChunkHeader(in, inspector, start, header))
        return Chunks::kReadWarningTruncated;
    in.SetPos(start + header.size);
    return Chunks::kReadWarningSkipped;
}

// CloneSelf picks the concrete type, CopyFrom fills in the data, and the recursion copies the
// children. Object ids and change ids are copied as well, so a clone that has to count as a
// separate object needs ResetObjIDsChangeIDsDeep.
std::unique_ptr<CNode> CNode::Clone() const
{
    std::unique_ptr<CNode> copy = CloneSelf();
    copy->CopyFrom(*this);
    for (const auto& child : m_children)
        copy->ChildAppend(child->Clone());
    return copy;
}

void CNode::CopyFrom(const CNode& other)
{
    m_flags = other.m_flags;
    m_transform = other.m_transform;
    m_name = other.m_name;
    m_changeId = other.m_changeId;
    m_multiply = other.m_multiply;
    m_objectId = other.m_objectId;
}

void CNode::WriteChunkBasic(IArchiverStream& out) const
{
    // Only the first two rows are stored, row by row: i = 4 gives m[1][1] and i = 5 gives m[1][2].
    for (int i = 0; i < 6; ++i)
        Chunks::WriteF32(out, m_transform.m[i / 3][i % 3]);
    Chunks::WriteExact(out, m_objectId.data(), m_objectId.size());
    // The count is 16 bits: a longer name keeps its first 65,535 characters.
    const std::size_t n = std::min<std::size_t>(m_name.size(), std::numeric_limits<std::uint16_t>::max());
    Chunks::WriteU16(out, static_cast<std::uint16_t>(n));
    std::vector<std::uint8_t> units(2 * n);
    for (std::size_t i = 0; i < n; ++i)
        ByteOrder::StoreLE(units.data() + 2 * i, static_cast<std::uint16_t>(static_cast<std::uint32_t>(m_name[i])));
    Chunks::WriteExact(out, units.data(), units.size());
}

void CNode::ReadChunkBasic(IArchiverStream& in)
{
    // Everything is read into locals before a member is set, so a stream that ends early throws
    // and leaves the node as it was. The matrix's third row is not in the record and keeps its
    // value.
    float t[6];
    for (float& v : t)
        v = Chunks::ReadF32(in);
    UUID id;
    Chunks::ReadExact(in, id.data(), id.size());
    const std::uint16_t n = Chunks::ReadU16(in);
    std::vector<std::uint8_t> units(2 * std::size_t(n));
    Chunks::ReadExact(in, units.data(), units.size());
    for (int i = 0; i < 6; ++i)
        m_transform.m[i / 3][i % 3] = t[i];
    m_objectId = id;
    m_name.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        m_name[i] = static_cast<wchar_t>(ByteOrder::LoadLE<std::uint16_t>(units.data() + 2 * i));
}

// Each ancestor multiplies from the left, so a node inside a group under the root gets root x
// group x node.
CMatrix3x3 CNode::GetCTM() const
{
    CMatrix3x3 ctm = m_transform;
    for (const CNode* p = m_parent; p; p = p->m_parent)
        ctm = p->m_transform * ctm;
    return ctm;
}

CMatrix3x3 CNode::GetPTM() const
{
    return m_parent ? m_parent->GetCTM() : CMatrix3x3();
}

void CNode::IncrementChangeIDDeep(CNode& node, bool ancestorsToo)
{
    for (CNode& n : NodeRange(node))
        ++n.m_changeId;
    // Starts at the parent, since the walk above has already counted the node itself.
    if (ancestorsToo)
        for (CNode* p = node.m_parent; p; p = p->m_parent)
            ++p->m_changeId;
}

void CNode::ResetObjIDsChangeIDsDeep(CNode& node)
{
    for (CNode& n : NodeRange(node)) {
        n.m_objectId = CreateNewUuid();
        n.m_changeId = 1;
    }
}

CNode& CNode::ChildAppend(std::shared_ptr<CNode> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

CNode& CNode::ChildInsertAt(std::shared_ptr<CNode> child, std::size_t index)
{
    child->m_parent = this;
    const std::size_t at = std::min(index, m_children.size());
    return **m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
}

std::shared_ptr<CNode> CNode::ChildRemove(std::size_t index)
{
    if (index >= m_children.size())
        return nullptr;
    // Moving the pointer out first keeps the node alive through the erase, which then drops an
    // empty slot.
    std::shared_ptr<CNode> child = std::move(m_children[index]);
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->m_parent = nullptr;
    return child;
}

void CGroupBase::ChildAdd(std::shared_ptr<CNode> child)
{
    assert(child);
    ChildAppend(std::move(child));
}

void CGroupBase::ChildInsert(std::shared_ptr<CNode> child, unsigned index)
{
    assert(child);
    child->m_parent = this;
    const std::size_t at = std::min<std::size_t>(index, m_children.size());
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
}

bool CGroupBase::ChildRemove(const CNode* child)
{
    const optional<unsigned int> at = IndexOfChild(child);
    if (!at)
        return false;
    // The returned pointer is dropped here, so the node is destroyed unless someone else holds it,
    // and child may then dangle.
    CNode::ChildRemove(*at);
    return true;
}

void CGroupBase::ChildRemove(unsigned index)
{
    CNode::ChildRemove(index);
}

void CGroupBase::ChildReplace(const CNode* oldChild, std::shared_ptr<CNode> replacement)
{
    assert(replacement);
    const optional<unsigned int> at = IndexOfChild(oldChild);
    if (!at)
        return;
    std::shared_ptr<CNode>& slot = m_children[*at];
    // The old link is cleared before the new one is set, so replacing a node with itself ends with
    // the link set to this group.
    slot->m_parent = nullptr;
    replacement->m_parent = this;
    slot = std::move(replacement);
}

std::shared_ptr<CNode> CGroupBase::GetChild(unsigned index) const
{
    return index < m_children.size() ? m_children[index] : nullptr;
}

optional<unsigned int> CGroupBase::IndexOfChild(const CNode* child) const
{
    if (!child)
        return {};
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return static_cast<unsigned int>(i);
    return {};
}

void CGroupBase::WriteKidsChunk(IArchiverStream& out) const
{
    Chunks::WriteKidsChunk(*this, out);
}

std::uint32_t CGroupBase::ReadKidsChunk(IArchiverStream& in, INodeReadInspector* inspector)
{
    return Chunks::ReadKidsChunk(*this, in, inspector, std::numeric_limits<std::uint64_t>::max());
}

void CGroupBase::WriteKidsChunkFn(const std::shared_ptr<CNode>& node, IArchiverStream* out)
{
    node->WriteChunk(*out);
}

CGroup::CGroup()
{
    SetName(L"Group");
}

void CGroup::WriteChunk(IArchiverStream& out) const
{
    const Chunks::SizePatch chunk = Chunks::BeginChunk(out, Chunks::kTypeGroup, 1);
    WriteChunkBasic(out);
    WriteKidsChunk(out);
}

std::uint32_t CGroup::ReadChunk(IArchiverStream& in, INodeReadInspector* inspector)
{
    std::uint64_t start = 0;
    Chunks::ChunkHeader header;
    if (!Chunks::ReadNodeChunkHeader(in, inspector, start, header))
        return Chunks::kReadErrorUnreadable;
    if (header.type != Chunks::kTypeGroup) {
        in.SetPos(start + header.size);
        return Chunks::kReadErrorUnreadable;
    }
    if (header.version >= 2) {
        in.SetPos(start + header.size);
        return Chunks::kReadWarningSkipped;
    }
    try {
        // Version 0 holds no name or object id, so the node keeps those it has. The transform is
        // set only once all six floats have arrived.
        if (header.version == 0) {
            CMatrix3x3 t;
            for (int i = 0; i < 6; ++i)
                t.m[i / 3][i % 3] = Chunks::ReadF32(in);
            SetTransform(t);
        } else {
            ReadChunkBasic(in);
        }
    } catch (const Chunks::ChunkDataEnded&) {
        return Chunks::kReadNodeCutShort;
    }
    return Chunks::ReadKidsChunk(*this, in, inspector, Chunks::ChunkLimit(start, header));
}

void CGroup::Ungroup()
{
    auto* parent = dynamic_cast<CGroupBase*>(GetParent());
    if (!parent)
        return;
    // A parent link alone is not enough: SetParentLink can name a parent whose list lacks this
    // group, and then nothing is changed.
    const optional<unsigned int> p = parent->IndexOfChild(this);
    if (!p)
        return;
    // Held so that the group outlives its removal below.
    const std::shared_ptr<CNode> self = parent->Children()[*p];
    const CMatrix3x3 g = GetTransform();
    const ChildList kids = Children();
    // Each insertion goes before the group and pushes it one place on. With the group at 2 and two
    // children, they land at 2 and 3, the group ends at 4, and *p + k = 4 removes it.
    unsigned k = 0;
    for (const auto& c : kids) {
        // With the group's transform folded in, the child keeps its place in the document, apart
        // from rounding, once the group is gone.
        c->SetTransform(g * c->GetTransform());
        parent->ChildInsert(c, *p + k);
        ++k;
        // Called after the insertion, when the child's parent link leads to the new parent and not
        // to the group. The new parent and its ancestors gain 1 for each child.
        IncrementChangeIDDeep(*c, true);
    }
    parent->ChildRemove(*p + k);
}

std::unique_ptr<CRoot> CRoot::CloneRoot() const
{
    return std::unique_ptr<CRoot>(static_cast<CRoot*>(Clone().release()));
}

void CRoot::WriteChunk(IArchiverStream& out) const
{
    Chunks::WriteRootChunkV0(*this, out);
}

std::uint32_t CRoot::ReadChunk(IArchiverStream& in, INodeReadInspector* inspector)
{
    std::uint64_t start = 0;
    Chunks::ChunkHeader header;
    if (!Chunks::ReadNodeChunkHeader(in, inspector, start, header))
        return Chunks::kReadErrorUnreadable;
    if (header.type != Chunks::kTypeRoot || header.version != 0) {
        in.SetPos(start + header.size);
        return Chunks::kReadErrorUnreadable;
    }
    return Chunks::ReadKidsChunk(*this, in, inspector, Chunks::ChunkLimit(start, header));
}

std::unique_ptr<CGroup> CRoot::ConvertToGroup(bool dropChildren)
{
    auto group = std::make_unique<CGroup>();
    // The clones keep their object ids and change ids, while the new group has an id of its own.
    for (const auto& child : Children())
        group->ChildAdd(child->Clone());
    // Removing from the back means no erase has to shift later children.
    if (dropChildren)
        while (ChildCount() != 0)
            CNode::ChildRemove(ChildCount() - 1);
    return group;
}

// Reads the first two bytes as a little-endian number: 02 01 gives 0x0102, the group type.
std::uint16_t CCarriedNode::ChunkType() const
{
    std::uint16_t type = 0;
    ByteOrder::PeekLE(std::span<const std::uint8_t>(m_chunk), 0, type);
    return type;
}

void CCarriedNode::WriteChunk(IArchiverStream& out) const
{
    Chunks::WriteExact(out, m_chunk.data(), m_chunk.size());
}

void ThrowIncorrectIteratorAccess()
{
    throw std::out_of_range("Incorrect iterator access");
}

CNodeIterator::CNodeIterator(std::shared_ptr<CNode> start) : m_start(std::move(start))
{
    if (m_start)
        m_pending.push_back(m_start);
}

const std::shared_ptr<CNode>& CNodeIterator::operator*() const
{
    if (m_pending.empty())
        ThrowIncorrectIteratorAccess();
    return m_pending.back();
}

CNodeIterator& CNodeIterator::operator++()
{
    if (m_pending.empty())
        ThrowIncorrectIteratorAccess();
    // The local holds the node so that its child list stays valid while the children are pushed.
    // They go on last first: for children A, B, C the stack ends in A, which is visited next.
    const std::shared_ptr<CNode> n = std::move(m_pending.back());
    m_pending.pop_back();
    const auto& kids = n->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        m_pending.push_back(*it);
    return *this;
}

CNodeIterator CNodeIterator::end() const
{
    CNodeIterator e;
    // Equality compares the start as well as the stack, so without this copy a finished walk from
    // a real node would never equal its end.
    e.m_start = m_start;
    return e;
}

std::vector<CNode*> TopMostByNodesMeetingCriteria(CNode& top, const std::function<bool(CNode*)>& meets)
{
    std::vector<CNode*> found;
    std::vector<CNode*> pending{&top};
    while (!pending.empty()) {
        CNode* n = pending.back();
        pending.pop_back();
        // A node that meets the test is taken without pushing its children, so a matching group
        // hides a matching child inside it. The stack holds plain pointers, so the test must not
        // destroy nodes still waiting.
        if (meets(n)) {
            found.push_back(n);
            continue;
        }
        const auto& kids = n->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            pending.push_back(it->get());
    }
    return found;
}

std::vector<const CNode*> TopMostByNodesMeetingCriteria(const CNode& top,
                                                        const std::function<bool(const CNode*)>& meets)
{
    // The walk never changes a node; the criterion sees it as const.
    const std::vector<CNode*> found = TopMostByNodesMeetingCriteria(
        const_cast<CNode&>(top), [&](CNode* n) { return meets(n); });
    return {found.begin(), found.end()};
}

CNode* SelectNthPath(CNode& root, unsigned n)
{
    CNode* target = nullptr;
    unsigned count = 0;
    // The && lets count rise only at path nodes. With n = 1 the first path compares 0 and is
    // passed over, and the second compares 1 and is chosen.
    for (CNode& node : NodeRange(root))
        if (node.IsPathNode() && count++ == n) {
            target = &node;
            break;
        }
    if (!target)
        return nullptr;
    // This walk covers the whole subtree again because nodes on either side of the target may be
    // selected. A flag is written only where the bit differs, and the other bits stay.
    for (CNode& node : NodeRange(root)) {
        const bool selected = (node.GetFlags() & kDrawNodeSelected) != 0;
        if (&node == target && !selected)
            node.AddFlags(kDrawNodeSelected);
        else if (&node != target && selected)
            node.RemoveFlags(kDrawNodeSelected);
    }
    return target;
}

} // namespace QorSoftware::Brushwise
