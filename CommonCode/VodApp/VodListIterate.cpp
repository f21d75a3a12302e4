/*
 * Walks the object list in either direction, handing the visitor each entry with callbacks for its
 * index, colour index and visibility, and builds the colour-block edits on top. The callbacks read
 * the walk's own counters by reference, so they answer for the entry being visited and must not be
 * kept after the walk. A block is a colour change plus the entries up to the next one. Recolouring
 * swaps in altered clones of the colour changes.
 */
#include "VodApp/VodListIterate.h"

#include "VodApp/VodListFilters.h"
#include "CanFileManager/DesignObjects1.h"

namespace QorSoftware::VodApp {

namespace {

void IterateVodItemsForward(VodItems& items, const Filters* filters, const IterateVisitor& visitor)
{
    uint32_t index = 0;
    uint32_t colourIndex = kNoColourIndex;
    VodListObj* current = nullptr;
    QorSoftware::optional<HiddenColourSet> hidden;
    const IndexQuery indexQuery = [&index] { return index; };
    const IndexQuery colourQuery = [&colourIndex] { return colourIndex; };
    VisibleQuery visibleQuery;
    if (filters)
        visibleQuery = [&] {
            // Built at the first visibility query and kept for the rest of the walk, so a visitor
            // that never asks costs nothing here.
            if (!hidden)
                hidden.emplace(filters->hiddenColours);
            return PassesIndexCategoryColour(*filters, *hidden, index, *current, colourIndex);
        };
    ItContinue more;
    for (size_t i = 0; i < items.size() && more; ++i, ++index) {
        current = &items[i];
        // Counted before the visit, so a colour change already sees the index of the block it
        // opens.
        if (IsColourChange(*current))
            ++colourIndex;
        visitor(current, indexQuery, colourQuery, visibleQuery, more);
    }
}

} // namespace

void Iterate2(CVodList& list, const IterateVisitor& visitor)
{
    // Holding the pointer keeps these filters alive and in use for the whole walk, even if the
    // visitor installs others.
    const std::shared_ptr<const Filters> filters = list.filters;
    IterateVodItemsForward(list.items, filters.get(), visitor);
}

void Iterate2(VodItems& items, const IterateVisitor& visitor) { IterateVodItemsForward(items, nullptr, visitor); }

void RIterate2(CVodList& list, const IterateVisitor& visitor)
{
    const std::shared_ptr<const Filters> filters = list.filters;
    uint32_t index = uint32_t(list.items.size());
    // For colour change, object, colour change, object the walk starts from index 4 and colour
    // index 1, and the entries see 3/1, 2/1, 1/0 and 0/0.
    uint32_t colourIndex = list.ColourObCount() - 1u;
    VodListObj* current = nullptr;
    QorSoftware::optional<HiddenColourSet> hidden;
    const IndexQuery indexQuery = [&index] { return index; };
    const IndexQuery colourQuery = [&colourIndex] { return colourIndex; };
    const VisibleQuery visibleQuery = [&] {
        if (!hidden)
            hidden.emplace(filters->hiddenColours);
        return PassesIndexCategoryColour(*filters, *hidden, index, *current, colourIndex);
    };
    ItContinue more;
    for (size_t i = list.items.size(); i-- > 0 && more;) {
        --index;
        current = &list.items[i];
        visitor(current, indexQuery, colourQuery, visibleQuery, more);
        // Lowered only after the visit, because a colour change belongs to the block it opens.
        if (IsColourChange(*current))
            --colourIndex;
    }
}

void DirtyColourBlockWithColourIndex(CVodList& list, uint32_t colourIndex)
{
    Iterate2(list, [colourIndex](VodListObj* entry, const IndexQuery&, const IndexQuery& colour, const VisibleQuery&,
                                 ItContinue& more) {
        const uint32_t c = colour();
        if (c > colourIndex)
            more = false;
        else if (c == colourIndex && entry->object)
            entry->object->SetDirty(true);
    });
}

void DirtyColourBlockWithColourIterator(CVodList& list, VodItems::iterator it)
{
    if (it == list.items.end())
        return;
    // The start always passes, even when it is itself a colour change; otherwise a block would end
    // at its own first entry.
    for (auto at = it; at != list.items.end() && (at == it || !IsColourChange(*at)); ++at)
        if (at->object)
            at->object->SetDirty(true);
}

bool AdjustColoursAtColourIndexes(CVodList& list, const std::set<uint32_t>& colourIndexes,
                                  const Qh4::CEmbThread& thread)
{
    if (colourIndexes.empty())
        return false;
    const ShapeListObjects::SColourStitch model(ShapeListObjects::PointI{0, 0}, thread);
    bool changed = false;
    uint32_t k = kNoColourIndex;
    for (auto it = list.items.begin(); it != list.items.end(); ++it) {
        VodListObj& entry = *it;
        if (!IsColourChange(entry))
            continue;
        ++k;
        if (!colourIndexes.count(k))
            continue;
        std::unique_ptr<MyObject> clone = entry.object->Clone();
        clone->CopyProperties(&model);
        // The checkpoint comes at the first match, before the list is touched, so a call that
        // matches no block leaves no undo step.
        if (!changed)
            list.CallCheckpointer(true);
        changed = true;
        // Block k runs from its colour change to the next one.
        DirtyColourBlockWithColourIterator(list, it);
        entry.object = std::shared_ptr<MyObject>(std::move(clone));
    }
    if (changed)
        list.NotifyChanged(ObjectsChanged | VisibilityChanged);
    return changed;
}

} // namespace QorSoftware::VodApp
