#pragma once
// The preset envelopes of the block tracker: the menu table of envelopes (block styles
// and the rows served by other trackers) and the starting shape of each block style,
// drawn in a 28 x 28 grid with the rectangle the lettering falls into.
#include "Lettering/Trackers/LLBlockTracker.h"

#include <optional>
#include <string>
#include <vector>

namespace LetterLib::BlockTrackerPresets {

struct Tracker {
    int32_t id = 0;
    std::string name;
    std::string legacyName;
    int32_t envelopeKind = 0;
    std::optional<EBlockTrackerStyle> style;
    std::optional<EBlockTrackerType> topType;
    std::optional<EBlockTrackerType> bottomType;
    std::optional<int32_t> reflectTopBottom;
    std::optional<EBlockConstraint> constraint;
    std::optional<int32_t> evenDistribution;
};

class Trackers {
public:
    std::vector<Tracker> entries;
    // The first entry with this style; never a row without a style.
    std::optional<Tracker> Lookup(EBlockTrackerStyle style) const;
};

struct BlockTrackerInfo {
    EBlockTrackerStyle style{};
    std::vector<PointI> top;
    std::vector<PointI> bottom;
    RectI referenceRect; // left, top, right, bottom
};

// Both tables are built afresh on each call.
Trackers MakeTrackers();
std::vector<BlockTrackerInfo> MakeBlockTrackerInfo();
// The style's shape record; empty for an unknown style.
std::optional<BlockTrackerInfo> ShapeOf(EBlockTrackerStyle style);

} // namespace LetterLib::BlockTrackerPresets

namespace LetterLib {

// The style's reflection, constraint kind and even distribution (reflection, size and
// even distribution for an unknown style); the sides stay.
void ApplyStyleConstraints(BlockTrackerImpl& store, EBlockTrackerStyle style);
// Lays the style's shape out so its reference rectangle covers the bounds; an unknown
// style gives the rectangle over the bounds and keeps the constraints.
void SetupTrackerByStyle(RectI bounds, BlockTrackerImpl& store, EBlockTrackerStyle style);

} // namespace LetterLib
