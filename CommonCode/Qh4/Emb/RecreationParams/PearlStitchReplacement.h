#pragma once
// A pearl string's stitches in a sub-design, or, where the pearls cannot be placed, a
// red prohibition sign sewn over where they would have gone; and the gathering of the
// pearl lines of several sub-designs to find where they collide.
#include "Qh4/Emb/RecreationParams/PearlLinesCollisions.h"
#include "Qh4/Emb/RecreationParams/PearlStitches.h"
#include "Qh4/Emb/RecreationParams/YarnOrPearlObject.h"

#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Qh4::RecreationParams {

// Appends the string's stitches (not emptied first), or draws the failure symbol.
void ReplaceEmbSubDesignStitchesFromPearl(const YarnOrPearlObject& object, IEmbSubDesign& sub);
// Replaces every stitch and colour by the failure symbol over the result's pearl stitches.
void ReplaceEmbSubDesignStitchesFromPearlForFailCase(PearlStitchesResult& result, IEmbSubDesign& sub);

class PearlLinesCollisionBetweenSubdesignsCalculator {
public:
    PearlLinesCollisionBetweenSubdesignsCalculator();
    ~PearlLinesCollisionBetweenSubdesignsCalculator();
    PearlLinesCollisionBetweenSubdesignsCalculator(const PearlLinesCollisionBetweenSubdesignsCalculator&) = delete;
    PearlLinesCollisionBetweenSubdesignsCalculator& operator=(const PearlLinesCollisionBetweenSubdesignsCalculator&) =
        delete;

    void BeginCalculating();
    void AddPearlLinesGroup(const std::vector<YarnOrPearlObject>& objects);
    // The groups stay collected until the next BeginCalculating.
    PearlLinesCollisions EndCalculating();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace QorSoftware::Qh4::RecreationParams
