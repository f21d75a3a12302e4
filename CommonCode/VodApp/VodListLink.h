#pragma once
// Keeping chained objects joined while a point is dragged, and the connection handles
// the drawing tools show: where the object before a position ends and the next begins.
#include "VodApp/VodList.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace QorSoftware::VodApp {

// Entries (by identity) to chain numbers from 1; a lookup of an unknown entry gives 0.
using ChainInfo_t = std::map<const VodListObj*, uint32_t>;

struct LinkOpState {
    std::string pointName;
    VodItems::iterator entry;
    ChainInfo_t chains; // the list as it was before the drag
    CVodList* list = nullptr;
    bool open = false;
};
void DeleteLinkOpState(LinkOpState* state);
using LinkOpStatePtr = std::unique_ptr<LinkOpState, void (*)(LinkOpState*)>;

// Empty for an iterator of another list or at the end.
LinkOpStatePtr BeginLinkOp(CVodList& list, VodItems::iterator entry, const char* pointName);
// Moves the chained neighbours onto the dragged entry's ends; nothing without a state.
void EndLinkOp(LinkOpStatePtr& op);

struct DivivirionHandles {
    QorSoftware::optional<ShapeListObjects::PointI> last;
    QorSoftware::optional<ShapeListObjects::PointI> next;
    QorSoftware::optional<bool> lastIsListEnd;
};

// Around the insertion point.
DivivirionHandles GetDivivirionHandles(CVodList& list);
// Around one entry; all empty for the end or another list's entry.
DivivirionHandles GetDivivirionHandlesAtObject(CVodList& list, VodItems::iterator entry);

} // namespace QorSoftware::VodApp
