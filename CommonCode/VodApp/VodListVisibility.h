#pragma once
// Showing chosen entries by loosening the filters just enough, with one SetFilters;
// the query whether an entry passes them; stepping the single shown colour.
#include "VodApp/VodList.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::VodApp {

// End iterators are passed over.
void EnsureSomeItemsAreVisible(CVodList& list, const std::vector<VodItems::iterator>& entries);
void EnsureSomeItemsAreVisible(CVodList& list, const std::vector<std::shared_ptr<const MyObject>>& objects);
// Indexes at or past the end change nothing beyond the common loosening.
void EnsureSomeIndexesAreVisible(CVodList& list, const std::vector<uint32_t>& indexes);
// Nothing at all when none is selected.
void EnsureSelectedAreVisible(CVodList& list);
// Nothing for an empty list.
void EnsureAllItemsAreVisible(CVodList& list);
// Nothing when every entry is hidden.
void EnsureFirstLastNonHiddenAreVisible(CVodList& list);

// Index range, categories and colour; not the grouping. False past the end.
bool IsVisibleByFilters(const CVodList& list, uint32_t index);

// The one colour to show next or before; none at the ends or without colours.
QorSoftware::optional<uint32_t> DrawNextColourIndex(const Filters& filters, uint32_t colourCount);
QorSoftware::optional<uint32_t> DrawPreviousColourIndex(const Filters& filters, uint32_t colourCount);

} // namespace QorSoftware::VodApp
