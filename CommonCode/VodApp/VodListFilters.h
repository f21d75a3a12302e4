#pragma once
// The visibility rule of the filters, shared by the filter application and the walks.
#include "VodApp/VodList.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::VodApp {

// The hidden colours sorted, for lookups in lists with many colours.
class HiddenColourSet {
public:
    explicit HiddenColourSet(const std::vector<uint32_t>& colours);
    bool Contains(uint32_t colourIndex) const;

private:
    std::vector<uint32_t> m_sorted;
};

// Rules 1 to 3 as the walks ask them: index range (unsigned), categories, colour index
// (0xFFFFFFFF included); not the grouping.
bool PassesIndexCategoryColour(const Filters& filters, const HiddenColourSet& hidden, uint32_t index,
                               const VodListObj& entry, uint32_t colourIndex);

// Sets HiddenBit on the entries the filters hide and clears it on the others; with
// an output, appends the entries that are selected and now hidden.
void ApplyHiddenFlagToObjectsForFilters(VodItems& items, const Filters& filters, std::vector<VodListObj*>* hiddenSelected);

} // namespace QorSoftware::VodApp
