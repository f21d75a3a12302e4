/*
 * Decides which entries the filters hide. ApplyHiddenFlagToObjectsForFilters passes once over the
 * list, counting colour changes to know each entry's colour index, while PassesIndexCategoryColour
 * judges a single entry whose colour index the caller supplies. Both look colours up in a
 * HiddenColourSet.
 */
#include "VodApp/VodListFilters.h"

#include <algorithm>

namespace QorSoftware::VodApp {

HiddenColourSet::HiddenColourSet(const std::vector<uint32_t>& colours) : m_sorted(colours)
{
    std::sort(m_sorted.begin(), m_sorted.end());
}

bool HiddenColourSet::Contains(uint32_t colourIndex) const
{
    return std::binary_search(m_sorted.begin(), m_sorted.end(), colourIndex);
}

bool PassesIndexCategoryColour(const Filters& filters, const HiddenColourSet& hidden, uint32_t index,
                               const VodListObj& entry, uint32_t colourIndex)
{
    // Compared unsigned, a lastIndex of -1 becomes 4294967295 and leaves the range open at the
    // top.
    if (index < uint32_t(filters.firstIndex) || index > uint32_t(filters.lastIndex))
        return false;
    if (entry.object && (ShapeListObjects::GetCategory(*entry.object, true) & filters.hiddenCategories) != 0)
        return false;
    return !hidden.Contains(colourIndex);
}

void ApplyHiddenFlagToObjectsForFilters(VodItems& items, const Filters& filters, std::vector<VodListObj*>* hiddenSelected)
{
    const HiddenColourSet hidden(filters.hiddenColours);
    const bool hideGrouped = (filters.hiddenCategories & HideGroupedBit) != 0;
    uint32_t colourIndex = kNoColourIndex;
    bool colourVisible = true; // entries before the first colour change
    for (size_t i = 0; i < items.size(); ++i) {
        VodListObj& entry = items[i];
        if (IsColourChange(entry)) {
            // The index advances before the lookup, so a colour change is hidden together with the
            // entries it colours.
            ++colourIndex;
            colourVisible = !hidden.Contains(colourIndex);
        }
        const uint32_t index = uint32_t(i);
        bool visible = colourVisible && index >= uint32_t(filters.firstIndex) && index <= uint32_t(filters.lastIndex);
        if (visible && entry.object)
            visible = (ShapeListObjects::GetCategory(*entry.object, true) & filters.hiddenCategories) == 0;
        if (visible && hideGrouped)
            visible = entry.groupName.empty();
        if (visible) {
            entry.flags &= ~HiddenBit;
        } else {
            entry.flags |= HiddenBit;
            // The entry stays selected. The pointers lead into items and hold only while its
            // entries stay in place.
            if (hiddenSelected && (entry.flags & SelectedBit))
                hiddenSelected->push_back(&entry);
        }
    }
}

} // namespace QorSoftware::VodApp
