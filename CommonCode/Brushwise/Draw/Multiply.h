#pragma once
// Live copies of parts of a drawing: mirrors, rotations, kaleidoscopes around the
// drawing's origin, circles and tiles. A node that takes part shares an immutable
// Multiply; the renderer draws ghosted copies through its matrices and finalising
// turns the copies into real nodes.
#include "Brushwise/Draw/Node.h"
#include "Fundamentals/Optional.h"
#include "Maths/Matrix3x3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Brushwise {

// No multiply makes more copies than this; settings asking for more give none.
inline constexpr std::size_t kMaxMultiplyCopies = 10000;

struct MultiplyTileOptions {
    std::int32_t repeats = 1; // cells along the direction, the node's own included
    bool mirror = false; // every other cell mirrored
    std::uint32_t size = 1; // cell pitch in drawing units
};

class Multiply {
public:
    std::uint16_t mode = 0; // 0-11
    std::uint32_t counter = 0;
    optional<std::int32_t> circleRepeats;
    optional<std::uint8_t> circleMethod;
    optional<MultiplyTileOptions> horizontal;
    optional<MultiplyTileOptions> vertical;

    // The process-wide counter's value, then one more (first call: 1).
    static std::uint32_t NextMultiplyCounter();
    // One matrix per copy, in drawing coordinates; never the node's own identity.
    std::vector<CMatrix3x3> GetMatrices() const;
};

// Every node with a multiply (root included) gets this one; true when one changed.
bool ApplyMultiplyToMultiplyNodes(CNode& root, const std::shared_ptr<const Multiply>& multiply);
// The top-most selected nodes get it; true when one did.
bool ApplyMultiplyToSelectedNodes(CNode& root, const std::shared_ptr<const Multiply>& multiply);
// Removes every multiply whose counter is not the given one (all without a counter).
void ClearMultiplyNotMatchingCounter(CNode& root, optional<std::uint32_t> counter);
// The copies of the matching nodes inserted as real nodes after each, then every
// matching multiply removed.
void FinaliseMultiplyMatchingCounter(CNode& root, std::uint32_t counter);
void FinaliseMultiplyNotMatchingCounter(CNode& root, optional<std::uint32_t> counter);

} // namespace QorSoftware::Brushwise
