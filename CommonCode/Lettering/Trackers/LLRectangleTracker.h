#pragma once
// The plain envelope: an axis-aligned rectangle resized by its corners, optionally
// keeping its aspect ratio and growing about its centre.
#include "Lettering/Trackers/LLBaseTracker.h"

namespace LetterLib {

class LLRectangleTracker : public IEnvelopeTracker, public LLRotateTracker {
public:
    ~LLRectangleTracker() override = default;
    bool IsTrackerDeprecatedForLp2() const override { return true; }
    RectF GetTrackerRect() override { return trackerRect; }
    // No curves: the out parameters are left untouched.
    void GetTopBtmPoints(PointI**, PointI**, size_t*, double) override {}
    void Free(PointI*) override {}
    void InitializeTrackerBounds(RectI bounds) override;
    LLAnchor GetTrackerControlPoint(PointI position, float zoom, bool handles) override;
    void ScaleOperation(float factor) override;
    void MoveHandle(int x, int y, LLAnchor anchor, bool keepAspect, bool symmetric) override;
    void ScaleOperation(PointF fixedPoint, float sx, float sy) override;
    using LLBaseTracker::ScaleOperation;
    void ScaleOperationEnd() override;
    PointI GetHitPoint(LLAnchor anchor) override;
    bool Serialize(QorSoftware::CBaseArchiver& ar) override;

    float LeftMin(float v) const;
    float TopMin(float v) const;
    float RightMin(float v) const;
    float BottomMin(float v) const;
    void SetRotateHandlesHidden(bool hidden) { rotateHandlesHidden = hidden; }

    // A uniform scaling that leaves the rectangle narrower or lower than this is undone.
    static constexpr float kMinimumScaledSize = 50.0f;

private:
    RectF trackerRect;
    bool rotateHandlesHidden = false;
};

} // namespace LetterLib
