/*
 * Keeps objects joined where one ends and the next begins while a point is dragged, and finds the
 * connection points next to a position in the list. BeginLinkOp numbers the chains and invalidates
 * the shapes as they are; EndLinkOp makes the same walk after the drag, this time moving the
 * neighbours' points. The state holds an iterator and entry addresses, so entries must not be
 * added, removed or reordered in between.
 */
#include "VodApp/VodListLink.h"

#include "VodApp/VodListIterate.h"

namespace QorSoftware::VodApp {

using ShapeListObjects::ObjectTypes;
using ShapeListObjects::PointI;

namespace {

// Neighbours share a number when the last point of one equals the first point of the next. Three
// entries running (0,0) to (5,5), (5,5) to (9,9) and (7,7) to (8,8) get 1, 1 and 2. An entry
// without an object or a first point, or with HiddenBit set, starts a new number.
ChainInfo_t GetChainInfo(CVodList& list)
{
    ChainInfo_t chains;
    uint32_t counter = 0;
    const VodListObj* walked = nullptr;
    Iterate2(list, [&](VodListObj* entry, const IndexQuery&, const IndexQuery&, const VisibleQuery&, ItContinue&) {
        const PointI* last = walked && walked->object ? walked->object->GetLastPoint(nullptr) : nullptr;
        const PointI* first = entry->object ? entry->object->GetFirstPoint(nullptr) : nullptr;
        if (!(entry->flags & HiddenBit) && last && first && *last == *first)
            chains[entry] = chains[walked];
        else
            chains[entry] = ++counter;
        walked = entry;
    });
    return chains;
}

void SetLinkedPoint(VodListObj& entry, const std::string& name, const PointI& to)
{
    std::unique_ptr<MyObject> clone = entry.object->Clone();
    clone->SetPoint(ShapeListObjects::StrPointIx(name), &to, ShapeListObjects::CurvePointType{},
                    ShapeListObjects::EnumPointParameters{});
    entry.object = std::shared_ptr<MyObject>(std::move(clone));
}

void LinkLoopWithState(LinkOpState& state, bool apply)
{
    CVodList& list = *state.list;
    ChainInfo_t& chains = state.chains;
    list.notifiers->invalidateShape(state.entry);

    std::string current = state.pointName;
    for (VodItems::iterator it = state.entry; it != list.items.end() && it + 1 != list.items.end(); ++it) {
        const VodItems::iterator next = it + 1;
        if (!it->object || !next->object)
            break;
        std::string lastName, firstName;
        const PointI* last = it->object->GetLastPoint(&lastName);
        const PointI* first = next->object->GetFirstPoint(&firstName);
        // The chain numbers date from before the drag, because the moved point no longer equals
        // its neighbour's. The walk goes on only while the point just reached is also the far end
        // of its entry, as in an object with a single point. An empty pointName links nothing.
        if (!last || !first || lastName.empty() || firstName.empty() || chains[&*it] != chains[&*next] ||
            current != lastName)
            break;
        if (apply)
            SetLinkedPoint(*next, firstName, *last);
        // When applying, this comes after the point was set and so covers the new outline; the
        // walk at the start covered the old one.
        list.notifiers->invalidateShape(next);
        current = firstName;
    }

    // The same towards the front: the previous entry's last point follows this entry's first.
    current = state.pointName;
    for (VodItems::iterator it = state.entry; it != list.items.begin();) {
        const VodItems::iterator previous = it - 1;
        if (!it->object || !previous->object)
            break;
        std::string firstName, lastName;
        const PointI* first = it->object->GetFirstPoint(&firstName);
        const PointI* last = previous->object->GetLastPoint(&lastName);
        if (!first || firstName.empty() || !last || lastName.empty() || chains[&*it] != chains[&*previous] ||
            current != firstName)
            break;
        if (apply)
            SetLinkedPoint(*previous, lastName, *first);
        list.notifiers->invalidateShape(previous);
        current = lastName;
        it = previous;
    }
}

bool MayGiveHandle(const VodListObj& entry)
{
    if (!entry.object || (entry.flags & HiddenBit))
        return false;
    const ObjectTypes type = entry.object->ObjectName();
    return type != ObjectTypes::ColourStitch && type != ObjectTypes::Alignment;
}

QorSoftware::optional<PointI> LastHandleOf(const VodListObj& entry)
{
    if (MayGiveHandle(entry))
        if (const PointI* p = entry.object->GetLastPoint(nullptr))
            return *p;
    return {};
}

QorSoftware::optional<PointI> NextHandleOf(const VodListObj& entry)
{
    if (MayGiveHandle(entry))
        if (const PointI* p = entry.object->GetFirstPoint(nullptr))
            return *p;
    return {};
}

} // namespace

void DeleteLinkOpState(LinkOpState* state) { delete state; }

LinkOpStatePtr BeginLinkOp(CVodList& list, VodItems::iterator entry, const char* pointName)
{
    LinkOpStatePtr op(nullptr, &DeleteLinkOpState);
    if (!IsEntryOfList(list, entry))
        return op;
    op.reset(new LinkOpState);
    op->pointName = pointName ? pointName : "";
    op->entry = entry;
    op->chains = GetChainInfo(list);
    op->list = &list;
    op->open = true;
    LinkLoopWithState(*op, false);
    return op;
}

void EndLinkOp(LinkOpStatePtr& op)
{
    if (!op)
        return;
    op->open = false;
    // The neighbours copy the points the dragged entry has now, so its own edit must already be in
    // the list.
    LinkLoopWithState(*op, true);
    op.reset();
}

DivivirionHandles GetDivivirionHandles(CVodList& list)
{
    DivivirionHandles handles;
    const VodItems::iterator before = GetInsertOrAddPoint(list, IteratorPos::Before, false);
    const VodItems::iterator after = GetInsertOrAddPoint(list, IteratorPos::After, false);
    if (before != list.items.end())
        handles.last = LastHandleOf(*before);
    if (after != list.items.end())
        handles.next = NextHandleOf(*after);
    // Given a value in every case here, false when there is no entry before; the variant for one
    // entry leaves it empty.
    handles.lastIsListEnd = before != list.items.end() && before + 1 == list.items.end();
    return handles;
}

DivivirionHandles GetDivivirionHandlesAtObject(CVodList& list, VodItems::iterator entry)
{
    DivivirionHandles handles;
    if (!IsEntryOfList(list, entry))
        return handles;
    // Only the direct neighbours are asked: a colour change or hidden entry there leaves the
    // handle empty instead of being skipped.
    if (entry != list.items.begin())
        handles.last = LastHandleOf(*(entry - 1));
    if (entry + 1 != list.items.end())
        handles.next = NextHandleOf(*(entry + 1));
    return handles;
}

} // namespace QorSoftware::VodApp
