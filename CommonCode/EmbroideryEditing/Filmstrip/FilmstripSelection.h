#pragma once
// Turns a selection change in the filmstrip into the rows it shows selected and the
// designs the document selects, keeping groups whole: a group row stands for all
// its designs and counts as selected exactly when all of them are.
#include "EmbroideryEditing/Filmstrip/FilmstripItem.h"

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

struct FilmstripSelectionResult {
    // Ascending; positions in the shown rows with group contents shown, else in the full list.
    std::vector<std::uint32_t> rows;
    // Ascending 0-based positions of the designs in sewing order.
    std::vector<std::uint32_t> designIndices;
};

// With group contents shown, shown and all are the same list. Positions beyond the
// rows are ignored.
FilmstripSelectionResult DetermineSelectedFilmstripItemsAfterSelectionChange(
    const std::vector<IFilmstripDesignReader::Item>& shown, const std::vector<IFilmstripDesignReader::Item>& all,
    const std::set<std::uint32_t>& selectedBefore, const std::set<std::uint32_t>& proposed, bool displayGroupContents);

// Row positions without those excluded, each lowered by the excluded rows in front
// of it: with the group-row predicate, design rows become design positions.
std::vector<std::uint32_t> CreateIndicesWithExcludedGroups(const std::vector<std::uint32_t>& positions,
                                                           const std::function<bool(std::uint32_t)>& excluded,
                                                           std::uint32_t rowCount);

} // namespace QorSoftware::EmbroideryEditing
