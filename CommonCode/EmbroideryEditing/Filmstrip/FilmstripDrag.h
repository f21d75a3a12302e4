#pragma once
// The new sewing order, and group membership, of the designs when filmstrip rows are
// dropped elsewhere or the selection is stitched first, earlier, later or last. The
// algorithms read the designs through a bridge and change nothing; the caller applies
// the result. Positions count designs only, never group rows.
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class IFilmstripDragBridge {
public:
    struct ItemInfo {
        bool selected = false;
        // Absent and empty both mean not grouped.
        optional<std::string> groupId;
    };

    virtual ~IFilmstripDragBridge() = default;
    virtual uint32_t GetItemCount() = 0;
    // May throw for a position at or past the count; the algorithms never ask for one.
    virtual ItemInfo GetItemInfoByIndex(uint32_t index) = 0;
};

// One design of a result, in the new sewing order.
struct DragResultItem {
    // The design's position before the change.
    uint32_t index = 0;
    bool selected = false;
    // The design's group afterwards; absent means not grouped, never present and empty.
    optional<std::string> groupId;

    bool operator==(const DragResultItem& other) const
    {
        return index == other.index && selected == other.selected && groupId == other.groupId;
    }
};

using DragResult = optional<std::vector<DragResultItem>>;

// The selected designs stand before the design at target afterwards; the count means
// at the end. Nothing for no designs, no selection, a target past the count (also a
// negative one as a signed number) or a drop that changes nothing.
DragResult ApplyFilmstripDragAlgorithm(IFilmstripDragBridge& bridge, uint32_t target);

// Nothing without designs, without a selection or with every design selected; else a
// result even when nothing could move. Group ids never change.
DragResult ApplyFilmstripStitchFirst(IFilmstripDragBridge& bridge);
DragResult ApplyFilmstripStitchEarlier(IFilmstripDragBridge& bridge);
DragResult ApplyFilmstripStitchLater(IFilmstripDragBridge& bridge);
DragResult ApplyFilmstripStitchLast(IFilmstripDragBridge& bridge);

} // namespace QorSoftware::EmbroideryEditing
