/*
 * Holds the fixed table of motif groups and works out from category ids which groups to list and
 * which one a category belongs to.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifGroups.h"

#include <algorithm>

// The user's own group must stay last, since MotifGroupsToList takes it with back().
const std::vector<MotifGroup>& MotifGroupTable()
{
    static const std::vector<MotifGroup> groups{
        {0, "Brennmark Corvel"}, {500, "Molne"}, {1000, "Zovudezar"}, {kMyMotifsGroupBase, kMyMotifsGroupName}};
    return groups;
}

bool MotifGroupHolds(const MotifGroup& group, int categoryId)
{
    // Whole ranges of 500, so that no category id falls between two groups.
    return categoryId >= group.baseId && categoryId - group.baseId < kMotifGroupRangeLength;
}

std::vector<MotifGroup> MotifGroupsToList(bool manageMyMotifs, const std::vector<int>& categoryIds)
{
    const auto& table = MotifGroupTable();
    std::vector<MotifGroup> groups = manageMyMotifs ? std::vector<MotifGroup>{table.back()} : table;
    const bool hasUserCategory = std::any_of(categoryIds.begin(), categoryIds.end(),
                                             [&](int id) { return MotifGroupHolds(table.back(), id); });
    // The size test keeps the single group of the managing mode even when the user has no category
    // yet.
    if (!hasUserCategory && groups.size() >= 2)
        groups.erase(std::remove_if(groups.begin(), groups.end(),
                                    [](const MotifGroup& g) { return g.baseId == kMyMotifsGroupBase; }),
                     groups.end());
    return groups;
}

// With base ids 0, 500 and 1000, category 700 gives index 1. An empty list also gives 0, so check
// it before indexing.
std::size_t BestMotifGroupIndex(const std::vector<MotifGroup>& groups, int categoryId)
{
    if (categoryId < 0)
        return 0;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (MotifGroupHolds(groups[i], categoryId))
            return i;
    return 0;
}
