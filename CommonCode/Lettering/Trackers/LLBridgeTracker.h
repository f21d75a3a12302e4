#pragma once
// The envelope between a curved, bent or slanted top line and bottom line: arches,
// bulges, pinches, waves and slanted bands, twelve styles.
#include "Lettering/Trackers/LLBaseTracker.h"

#include <array>

namespace LetterLib {

class LLBridgeTracker : public IEnvelopeTracker, public LLRotateTracker, public LLReinitHandles {
public:
    static constexpr size_t kMaxLinePoints = 6;
    static constexpr uint8_t kLastStyle = 11;

    ~LLBridgeTracker() override = default;
    bool IsTrackerDeprecatedForLp2() const override { return true; }
    RectF GetTrackerRect() override;
    // A style above the last, or points the divisor spreads over more than
    // kMaxEnvelopeSpan, give null arrays and a count of 0.
    void GetTopBtmPoints(PointI** top, PointI** bottom, size_t* count, double divisor) override;
    void Free(PointI* points) override;
    void InitializeTrackerBounds(RectI bounds) override;
    LLAnchor GetTrackerControlPoint(PointI position, float zoom, bool handles) override;
    void ScaleOperation(float factor) override;
    void MoveHandle(int x, int y, LLAnchor anchor, bool movePartner, bool second) override;
    void ScaleOperation(PointF fixedPoint, float sx, float sy) override;
    void ScaleOperationEnd() override;
    using LLBaseTracker::ScaleOperation;
    PointI GetHitPoint(LLAnchor anchor) override;
    bool Serialize(QorSoftware::CBaseArchiver& ar) override;

    void SetBridgeStyle(uint8_t style);
    uint8_t GetBridgeStyle() const { return bridgeStyle; }
    // The drawing outline in design coordinates, each point's kind (1 corner, 0 smooth)
    // and the rotate handle.
    void GetTrackerPoints(std::vector<PointI>& points, std::vector<int>& kinds, PointI& handle);
    void SetRotateHandlesHidden(bool hidden) { rotateHandlesHidden = hidden; }
    bool AreRotateHandlesHidden() const { return rotateHandlesHidden; }

    const std::array<PointF, kMaxLinePoints>& GetTopPoints() const { return topPoints; }
    const std::array<PointF, kMaxLinePoints>& GetBottomPoints() const { return bottomPoints; }

    // Corner and middle-point drags in tracker coordinates.
    void HandleTopLeft(float x, float y, bool f);
    void HandleTopRight(float x, float y, bool f);
    void HandleBottomLeft(float x, float y, bool f);
    void HandleBottomRight(float x, float y, bool f);
    void HandleTopCenter(float x, float y, bool f);
    void HandleBottomCenter(float x, float y, bool f);
    void CorrectTopCenterPoint();
    void CorrectBottomCenterPoint();
    void KeepPointsCentral();
    void KeepPointsEqualSpaced(int n);

    // A uniform scaling that leaves the envelope narrower or lower than this is undone.
    static constexpr float kMinimumScaledSize = 50.0f;

private:
    size_t PointsInUse() const;
    // Spaces the inner points of both lines evenly between the corners' x.
    void Respace(float left, float right);
    RectF BoxOfAllPoints() const;
    // The rotate handle in tracker coordinates; empty for an unknown style.
    std::optional<PointF> RotateHandleInTracker() const;

    uint8_t bridgeStyle = 0;
    bool styleSet = false;
    bool rotateHandlesHidden = false;
    std::array<PointF, kMaxLinePoints> topPoints{};
    std::array<PointF, kMaxLinePoints> bottomPoints{};
};

} // namespace LetterLib
