#pragma once
// The envelope of lettering laid around a circle: a centre and up to two radius
// points (style 0 both arcs, 1 the top arc, 2 the bottom arc).
#include "Lettering/Trackers/LLBaseTracker.h"

namespace LetterLib {

class LLCircleTracker : public ICircleTracker, public LLRotateTracker, public LLReinitHandles {
public:
    ~LLCircleTracker() override = default;
    bool IsTrackerDeprecatedForLp2() const override { return false; }
    uint8_t GetCircleStyle() override { return circleStyle; }
    PointF GetRadiusPoint1() override { return radiusPoint1; }
    PointF GetRadiusPoint2() override { return radiusPoint2; }
    PointF GetCentrePoint() override { return centrePoint; }
    void GetScale(float* sx, float* sy) override { LLBaseTracker::GetScale(sx, sy); }
    void InitializeTrackerBounds(RectI bounds) override;
    LLAnchor GetTrackerControlPoint(PointI position, float zoom, bool handles) override;
    void ScaleOperation(float factor) override;
    void MoveHandle(int x, int y, LLAnchor anchor, bool keepRadius, bool second) override;
    void ScaleOperation(PointF fixedPoint, float sx, float sy) override;
    using LLBaseTracker::ScaleOperation;
    RectF GetTrackerRect() override;
    PointI GetHitPoint(LLAnchor anchor) override;
    bool Serialize(QorSoftware::CBaseArchiver& ar) override;
    void Offset(float dx, float dy) override;
    void UpdateScale() override {}

    void SetCircleStyle(uint8_t style);
    void SetRadiusPoint(int32_t index, PointF p);
    void SetCentrePoint(PointF p) { centrePoint = p; }
    // Turns the circle's own points; the rotation stays as it is.
    bool CalculateRotation(float radians, const PointF* centre);

    // A uniform scaling that leaves both radii below this is undone.
    static constexpr float kMinimumRadius = 5.0f;

private:
    PointF centrePoint;
    uint8_t circleStyle = 0;
    PointF radiusPoint1;
    PointF radiusPoint2;
};

} // namespace LetterLib
