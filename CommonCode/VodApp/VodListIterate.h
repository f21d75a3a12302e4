#pragma once
// Walks over the object list that hand each entry its index, colour index and
// visibility on demand, and the colour-block edits built on them.
#include "VodApp/VodList.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <functional>
#include <set>

namespace QorSoftware::VodApp {

// The visitor sets it to false to end the walk after the current entry.
struct ItContinue {
    bool value = true;
    explicit operator bool() const { return value; }
    ItContinue& operator=(bool v)
    {
        value = v;
        return *this;
    }
};

using IndexQuery = std::function<uint32_t()>;
using VisibleQuery = std::function<bool()>;
// (entry, index, colour index, visibility by index range, category and colour, continue).
// The visitor may change the entry but not add or remove entries.
using IterateVisitor =
    std::function<void(VodListObj*, const IndexQuery&, const IndexQuery&, const VisibleQuery&, ItContinue&)>;

void Iterate2(CVodList& list, const IterateVisitor& visitor);
// A bare vector has no filters: its visibility query is empty.
void Iterate2(VodItems& items, const IterateVisitor& visitor);
// Last to first; each entry sees the same index and colour index as going forward.
void RIterate2(CVodList& list, const IterateVisitor& visitor);

void DirtyColourBlockWithColourIndex(CVodList& list, uint32_t colourIndex);
// The entry and the following ones up to the next colour change; nothing at the end.
void DirtyColourBlockWithColourIterator(CVodList& list, VodItems::iterator it);
// Gives the colour changes of those blocks the thread: one checkpoint, one
// ObjectsChanged | VisibilityChanged notification; false when no block matched.
bool AdjustColoursAtColourIndexes(CVodList& list, const std::set<uint32_t>& colourIndexes,
                                  const Qh4::CEmbThread& thread);

} // namespace QorSoftware::VodApp
