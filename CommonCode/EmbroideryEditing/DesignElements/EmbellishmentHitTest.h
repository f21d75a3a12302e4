#pragma once
// Finding the bead, ribbon, yarn or pearl line under a point across the design list:
// one tester and one receiver per kind, tried on the leaves from the top-most down. A
// handle of a line that is already selected wins over everything else.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace QorSoftware::EmbroideryEditing {

enum class EEmbellishmentTypes : int32_t { Beads = 0, Ribbon = 1, Yarn = 2, Pearls = 3 };

// A zoom that tolerances can be divided by; any other gives no hit.
inline bool UsableHitTestZoom(float zoom) { return std::isfinite(zoom) && zoom > 0.0f; }

// The bead element's hit test sees only prepared lines.
inline void PrepareBeadLines(CBeads& beads)
{
    beads.EnumerateBeadLines([](const CBeads::LinePtr&) {});
}

struct EmbellishmentHitIndex {
    int32_t lineIndex = -1;
    // -1: the line itself.
    int32_t pointIndex = -1;
    bool lineSelected = false;
};

struct EmbellishmentHitTest;

using EmbellishmentTester =
    std::function<optional<EmbellishmentHitIndex>(const std::shared_ptr<IBaseElement>&, const EmbellishmentHitTest&)>;
using EmbellishmentReceiver = std::function<void(const std::shared_ptr<IBaseElement>&, const EmbellishmentHitIndex&)>;

struct EmbellishmentHitTestInput {
    EmbellishmentTester beads, ribbons, yarns, pearls;
};

struct EmbellishmentHitTestOutput {
    EmbellishmentReceiver beads, ribbons, yarns, pearls;
};

struct EmbellishmentHitTest {
    const IDesignElementListDelegate& list;
    bool selectedOnly = false;
    CommonTypes::PointI point{0, 0};
    // Point in display coordinates.
    float zoom = 1.0f;

    // Calls at most one receiver, once; true when it did.
    bool HitTest(EmbellishmentHitTestInput& input, EmbellishmentHitTestOutput& output) const;
};

// At most one member holds a value.
using EmbellishmentLineHit =
    std::tuple<optional<std::pair<std::shared_ptr<CBeadsLine>, std::shared_ptr<CBeads>>>,
               optional<std::pair<RibbonObjectProxy, std::shared_ptr<CRibbonElement>>>,
               optional<std::pair<std::shared_ptr<IBaseElement>, bool>>,
               optional<std::pair<std::shared_ptr<IBaseElement>, bool>>>;

} // namespace QorSoftware::EmbroideryEditing
