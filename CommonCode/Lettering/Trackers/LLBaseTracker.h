#pragma once
// The state and behaviour every lettering envelope shares: placement, original
// bounds, scale factors, rotation, and the common head of the stored form.
#include "Lettering/Trackers/LLTrackerInterfaces.h"
#include "Maths/AffineTransform.h"

#include <optional>
#include <vector>

namespace QorSoftware {
class CBaseArchiver;
}

namespace LetterLib {

using QorSoftware::Maths::AffineTransform;

// The smallest gap, in tracker coordinates, a drag may leave between a handle and
// the handle or edge it is held against.
int GetLetterLibMinimumX();
int GetLetterLibMinimumY();

// Rounds half away from zero, as all trackers do; saturates at the int32 range
// (NaN gives 0).
int32_t RoundTrackerValue(float v);
PointI RoundTrackerPoint(PointF p);
// Truncates towards zero, saturating as RoundTrackerValue does.
int32_t TruncateTrackerValue(float v);
PointI TruncatedTrackerPoint(PointF p);

// Half the side of a handle's hit box in screen pixels.
constexpr float kHandleHalfSizePixels = 8.0f;
// Angles of this magnitude or less are no rotation.
constexpr double kMinimumRotationAngle = 1e-8;
// The value of pi the stored angles were computed with.
constexpr double kTrackerPi = 3.141592654;

// The hit box of a handle at design point p for the view's zoom.
bool IsInHandleBox(PointF handle, PointI mouse, float zoom);

class LLBaseTracker : public CCTypeDefs {
public:
    LLBaseTracker() = default;
    LLBaseTracker(const LLBaseTracker&) = default;
    LLBaseTracker& operator=(const LLBaseTracker&) = default;

    virtual void UpdateScale();
    virtual ~LLBaseTracker() = default;
    virtual void InitializeTrackerBounds(RectI bounds);
    virtual AffineTransform GetTranslate() const;
    virtual void Offset(float dx, float dy);
    virtual void SetPosition(float x, float y);
    virtual PointF GetPosition();
    virtual AffineTransform GetTransform();
    virtual void ResetTransform();
    virtual PointI GetHitPoint(LLAnchor anchor) = 0;
    virtual LLAnchor GetTrackerControlPoint(PointI position, float zoom, bool handles) = 0;
    virtual RectF GetTrackerRect() = 0;
    virtual void ScaleOperation(int x, int y, LLAnchor anchor, bool first, bool second);
    virtual void MoveHandle(int x, int y, LLAnchor anchor, bool first, bool second) = 0;
    virtual void ScaleOperation(float factor) = 0;
    virtual void ScaleOperation(PointF fixedPoint, float sx, float sy);
    virtual void ScaleOperationEnd();
    virtual void SetScale(float sx, float sy);
    virtual void GetScale(float* sx, float* sy);
    // Reading answers false on a wrong tag or version and when a field's bytes run out.
    virtual bool Serialize(QorSoftware::CBaseArchiver& ar);

    void SetOriginalBounds(RectI bounds);
    RectI GetOriginalBounds() const { return originalBounds; }
    static bool SerializeVersion(QorSoftware::CBaseArchiver& ar, uint16_t& version);

    // The stored version of the base part and of every concrete part.
    static constexpr uint16_t kTrackerVersion = 0;

protected:
    // The base part and the concrete part's version block, as every concrete tracker
    // starts its stored form.
    bool SerializeBaseAndVersion(QorSoftware::CBaseArchiver& ar, uint16_t& version);
    // ScaleObjectPoints over the tracker's own points: moves the position so the fixed
    // point stays, writes the points back and multiplies the scale factors.
    void ScaleTrackerPoints(PointF fixedPoint, float sx, float sy, const AffineTransform& rotation, PointF* points,
                            size_t count);
    // The inverse tracker transform applied to a design point; empty when singular.
    std::optional<PointF> ToTrackerCoordinates(PointF design);

    AffineTransform translation;
    RectI originalBounds;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

class LLRotateTracker : public LLBaseTracker {
public:
    AffineTransform GetTransform() override;
    void ResetTransform() override;
    void GetScale(float* sx, float* sy) override;
    virtual void ResetRotationPoint();

    void SetRotation(double degrees);
    AffineTransform GetRotate() const { return rotation; }
    PointF GetRotatePoint() const { return rotationPoint; }
    void OffsetRotatePoint(float dx, float dy);
    bool CalculateRotation(float radians, const PointF* centre);

protected:
    // The position turned about the centre (or the rotation point) by the angle.
    PointF RotatedPosition(float radians, const PointF* centre) const;
    static bool IsNoRotation(float radians);
    // The current angle plus the given one, in radians.
    double AngleAfter(float radians) const;
    static AffineTransform RotationOf(double radians);

    AffineTransform rotation;
    PointF rotationPoint;
};

class LLReinitHandles {
public:
    bool reinitHandles = true;
};

// Scales points about a design-space fixed point, moving the translation so the
// fixed point stays put.
void ScaleObjectPoints(PointF fixedPoint, float sx, float sy, AffineTransform& translation,
                       const AffineTransform& rotation, std::vector<PointF>& points);

// Stored-form helpers shared by the concrete trackers. Reads answer false when the
// bytes run out, leaving the value as it was.
bool ReadTag(QorSoftware::CBaseArchiver& ar, const char (&tag)[6]);
void WriteTag(QorSoftware::CBaseArchiver& ar, const char (&tag)[6]);
template <class T>
bool ReadField(QorSoftware::CBaseArchiver& ar, T& value);
// Stored points beyond this distance from the origin (10 m) or not finite are refused,
// so no outline built from them grows without bound.
constexpr float kMaxStoredCoordinate = 100000.0f;
bool IsStorablePoint(PointF p);
// The widest or tallest span an envelope's points may take once divided by the letters'
// scale (105 m in design units): a record whose scale would spread them further (a tiny
// letter size) gets no envelope, rather than letters bent over kilometres.
constexpr double kMaxEnvelopeSpan = double(1 << 20);
bool WithinEnvelopeSpan(const std::vector<PointI>& points);
bool WithinEnvelopeSpan(const std::vector<PointF>& points);
// Reads x and y; false when the bytes run out or the point is refused.
bool ReadPoint(QorSoftware::CBaseArchiver& ar, PointF& p);

} // namespace LetterLib
