#pragma once
// The envelope of a quadrilateral with level top and bottom and slanted sides: a
// trapezoid widening downwards (style 0) or a parallelogram leaning right.
#include "Lettering/Trackers/LLBaseTracker.h"

#include <array>

namespace LetterLib {

class LLSideSlopeTracker : public ISideSlopeTracker, public LLRotateTracker, public LLReinitHandles {
public:
    ~LLSideSlopeTracker() override = default;
    bool IsTrackerDeprecatedForLp2() const override { return true; }
    void GetPointQuad(PointI quad[4]) override;
    void InitializeTrackerBounds(RectI bounds) override;
    LLAnchor GetTrackerControlPoint(PointI position, float zoom, bool handles) override;
    void ScaleOperation(float factor) override;
    void MoveHandle(int x, int y, LLAnchor anchor, bool withPartner, bool second) override;
    void ScaleOperation(PointF fixedPoint, float sx, float sy) override;
    using LLBaseTracker::ScaleOperation;
    // Also records the side the corner starts, the slant a following drag keeps.
    PointI GetHitPoint(LLAnchor anchor) override;
    RectF GetTrackerRect() override;
    bool Serialize(QorSoftware::CBaseArchiver& ar) override;

    void SetSlopeStyle(int32_t style);
    void SetRotateHandlesHidden(bool hidden) { rotateHandlesHidden = hidden; }
    const std::array<PointF, 4>& GetQuad() const { return quad; }

    // Horizontal slant per unit of height of a new parallelogram's sides.
    static constexpr float kParallelogramSlant = 0.5775519f;
    // A uniform scaling that leaves the quadrilateral narrower or lower than this is undone.
    static constexpr float kMinimumScaledSize = 50.0f;

private:
    std::array<PointF, 4> quad{};
    double dragSideX = 0;
    double dragSideY = 0;
    int32_t slopeStyle = 0;
    bool rotateHandlesHidden = false;
};

} // namespace LetterLib
