#pragma once
// The catalogue's multi-position hoop types: hoops sewn in two positions that are saved
// together. The side-by-side set places its positions along the hoop's width, the stacked
// set one above the other. The split assistants hide them from their hoop pickers and lay
// their sections out by set.
#include <string>
#include <vector>

class QORHoopIdentifier;

namespace QorSoftware::SplitAssistants {

const std::vector<std::wstring>& SideBySideMultiPositionHoopTypes();
const std::vector<std::wstring>& StackedMultiPositionHoopTypes();
// The side-by-side set and two stacked types whose positions overlap by a fixed 30 mm.
const std::vector<std::wstring>& Fixed30mmMultiPositionHoopTypes();
// Both sets, side by side first.
const std::vector<std::wstring>& MultiPositionHoopTypes();

// 0 none, 1 side-by-side set, 2 stacked set.
enum class MultiPositionSet { None = 0, SideBySide = 1, Stacked = 2 };
MultiPositionSet MultiPositionSetOf(const QORHoopIdentifier* hoop);

} // namespace QorSoftware::SplitAssistants
