#pragma once
// The envelope of lettering running along a line: a wave through five control points
// or a straight slanted line through two, with the start on the line and the step.
#include "Lettering/Trackers/LLBaseTracker.h"

#include <array>

namespace LetterLib {

// The pixel at min(index, length - 1) of the line through the points; (0, 0) for an
// empty line or a negative index clamped to the first pixel.
PointF GetPointOnCurve(const PointF* points, int count, int32_t index);

class LLWavyLineTracker : public IWavyLineTracker, public LLRotateTracker, public LLReinitHandles {
public:
    static constexpr size_t kMaxControlPoints = 5;

    ~LLWavyLineTracker() override = default;
    bool IsTrackerDeprecatedForLp2() const override { return false; }
    int GetSplineControlPoints(PointI* points) override;
    bool IsSteppedTracker() const override { return stepped; }
    void GetStepVector(double* dx, double* dy) override;
    int32_t GetStartIndex() const override { return startIndex; }
    void GetScale(float* sx, float* sy) override { LLBaseTracker::GetScale(sx, sy); }
    void InitializeTrackerBounds(RectI bounds) override;
    LLAnchor GetTrackerControlPoint(PointI position, float zoom, bool handles) override;
    void MoveHandle(int x, int y, LLAnchor anchor, bool first, bool second) override;
    void ScaleOperation(PointF fixedPoint, float sx, float sy) override;
    void ScaleOperation(float) override {}
    using LLBaseTracker::ScaleOperation;
    RectF GetTrackerRect() override;
    PointI GetHitPoint(LLAnchor anchor) override;
    bool Serialize(QorSoftware::CBaseArchiver& ar) override;

    void SetWavyLineStyle(uint8_t style);
    void SetStepped(bool on) { stepped = on; }
    void HandleStartPoint(float x, float y);
    // The mouse exactly on the start point has no direction: nothing changes.
    void HandleStepPoint(float x, float y);
    void ResetStartAndStepPoint();
    bool CalculateRotation(float radians, const PointF* centre);

    const std::array<PointF, kMaxControlPoints>& GetControlPoints() const { return controlPoints; }
    PointF GetStartPoint() const { return startPoint; }
    PointF GetStepPoint() const { return stepPoint; }
    int32_t GetStepSize() const { return stepSize; }

private:
    int PointsInUse() const { return wavyLineStyle == 0 ? 2 : int(kMaxControlPoints); }
    void PlaceStepPoint();

    std::array<PointF, kMaxControlPoints> controlPoints{};
    int32_t startIndex = 0;
    int32_t stepSize = 0;
    double stepVectorX = 1;
    double stepVectorY = 0;
    PointF stepPoint;
    PointF startPoint;
    uint8_t wavyLineStyle = 0;
    bool stepped = false;
};

} // namespace LetterLib
