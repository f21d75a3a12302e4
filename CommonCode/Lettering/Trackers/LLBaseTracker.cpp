#include "Lettering/Trackers/LLBaseTracker.h"

#include "Fundamentals/BaseArchiver.h"
#include "Maths/AffineTransformOps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LetterLib {

namespace {
constexpr int kLetterLibMinimum = 20;
constexpr char kTrackerTag[6] = "%LLT%";
constexpr char kVersionTag[6] = "%VER%";
constexpr size_t kTagLength = 5;
} // namespace

int GetLetterLibMinimumX() { return kLetterLibMinimum; }
int GetLetterLibMinimumY() { return kLetterLibMinimum; }

namespace {
// The largest float below 2^31.
constexpr float kInt32Limit = 2147483520.0f;

std::optional<int32_t> Saturated(float v)
{
    if (std::isnan(v))
        return 0;
    if (v >= kInt32Limit)
        return std::numeric_limits<int32_t>::max();
    if (v <= -kInt32Limit)
        return std::numeric_limits<int32_t>::min();
    return std::nullopt;
}
} // namespace

int32_t TruncateTrackerValue(float v)
{
    if (const auto s = Saturated(v))
        return *s;
    return int32_t(std::trunc(v));
}

PointI TruncatedTrackerPoint(PointF p) { return PointI{TruncateTrackerValue(p.x), TruncateTrackerValue(p.y)}; }

int32_t RoundTrackerValue(float v)
{
    if (const auto s = Saturated(v))
        return *s;
    return v > 0 ? int32_t(std::trunc(v + 0.5f)) : -int32_t(std::trunc(0.5f - v));
}

PointI RoundTrackerPoint(PointF p) { return PointI{RoundTrackerValue(p.x), RoundTrackerValue(p.y)}; }

bool IsInHandleBox(PointF handle, PointI mouse, float zoom)
{
    const float h = kHandleHalfSizePixels / zoom;
    const float left = handle.x - h, top = handle.y - h;
    return float(mouse.x) >= left && float(mouse.x) <= left + 2 * h && float(mouse.y) >= top &&
           float(mouse.y) <= top + 2 * h;
}

bool ReadTag(QorSoftware::CBaseArchiver& ar, const char (&tag)[6])
{
    bool same = true;
    for (size_t i = 0; i < kTagLength; ++i) {
        uint8_t byte = 0;
        // A missing byte never matches.
        if (ar.Read(1, &byte) != 1 || byte != uint8_t(tag[i]))
            same = false;
    }
    return same;
}

void WriteTag(QorSoftware::CBaseArchiver& ar, const char (&tag)[6])
{
    for (size_t i = 0; i < kTagLength; ++i)
        ar << uint8_t(tag[i]);
}

template <class T>
bool ReadField(QorSoftware::CBaseArchiver& ar, T& value)
{
    if (ar.BytesRemaining() < sizeof(T))
        return false;
    ar >> value;
    return true;
}
template bool ReadField<uint8_t>(QorSoftware::CBaseArchiver&, uint8_t&);
template bool ReadField<uint16_t>(QorSoftware::CBaseArchiver&, uint16_t&);
template bool ReadField<int32_t>(QorSoftware::CBaseArchiver&, int32_t&);
template bool ReadField<uint32_t>(QorSoftware::CBaseArchiver&, uint32_t&);
template bool ReadField<float>(QorSoftware::CBaseArchiver&, float&);
template bool ReadField<double>(QorSoftware::CBaseArchiver&, double&);

bool ReadPoint(QorSoftware::CBaseArchiver& ar, PointF& p)
{
    if (!ReadField(ar, p.x) || !ReadField(ar, p.y))
        return false;
    return IsStorablePoint(p);
}

namespace {
template <class Point>
bool WithinSpan(const std::vector<Point>& points)
{
    if (points.empty())
        return true;
    double left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (const Point& p : points) {
        // A point that is not finite spreads without bound.
        if (!std::isfinite(double(p.x)) || !std::isfinite(double(p.y)))
            return false;
        left = std::min(left, double(p.x));
        right = std::max(right, double(p.x));
        top = std::min(top, double(p.y));
        bottom = std::max(bottom, double(p.y));
    }
    return right - left <= kMaxEnvelopeSpan && bottom - top <= kMaxEnvelopeSpan;
}
} // namespace

bool WithinEnvelopeSpan(const std::vector<PointI>& points) { return WithinSpan(points); }
bool WithinEnvelopeSpan(const std::vector<PointF>& points) { return WithinSpan(points); }

bool IsStorablePoint(PointF p)
{
    const auto sound = [](float v) { return std::isfinite(v) && std::fabs(v) <= kMaxStoredCoordinate; };
    return sound(p.x) && sound(p.y);
}

void LLBaseTracker::UpdateScale()
{
    const RectF r = GetTrackerRect();
    if (r.width == 0 || r.height == 0) {
        SetScale(1, 1);
        return;
    }
    const int32_t ow = originalBounds.right - originalBounds.left;
    const int32_t oh = originalBounds.bottom - originalBounds.top;
    if (ow != 0 && oh != 0)
        SetScale(r.width / float(ow), r.height / float(oh));
    else if (ow != 0)
        SetScale(r.width / float(ow), r.width / float(ow));
    else if (oh != 0)
        SetScale(r.height / float(oh), r.height / float(oh));
    else
        SetScale(1, 1);
}

void LLBaseTracker::InitializeTrackerBounds(RectI bounds) { SetOriginalBounds(bounds); }

void LLBaseTracker::SetOriginalBounds(RectI bounds)
{
    const RectI old = originalBounds;
    const bool wasEmpty = !(old.right > old.left && old.bottom > old.top);
    originalBounds = bounds;
    if (!wasEmpty) {
        UpdateScale();
    } else {
        scaleX = 1;
        scaleY = 1;
    }
}

AffineTransform LLBaseTracker::GetTranslate() const { return translation; }

void LLBaseTracker::Offset(float dx, float dy)
{
    translation.m4 += dx;
    translation.m5 += dy;
}

void LLBaseTracker::SetPosition(float x, float y)
{
    translation = AffineTransform{};
    translation.m4 = x;
    translation.m5 = y;
}

PointF LLBaseTracker::GetPosition()
{
    const AffineTransform t = GetTranslate();
    return PointF{t.m4, t.m5};
}

AffineTransform LLBaseTracker::GetTransform() { return translation; }

void LLBaseTracker::ResetTransform() { translation = AffineTransform{}; }

void LLBaseTracker::ScaleOperation(int x, int y, LLAnchor anchor, bool first, bool second)
{
    MoveHandle(x, y, anchor, first, second);
}

void LLBaseTracker::ScaleOperation(PointF, float sx, float sy)
{
    scaleX *= sx;
    scaleY *= sy;
}

void LLBaseTracker::ScaleOperationEnd() {}

void LLBaseTracker::SetScale(float sx, float sy)
{
    scaleX = sx;
    scaleY = sy;
}

void LLBaseTracker::GetScale(float* sx, float* sy)
{
    *sx = scaleX;
    *sy = scaleY;
}

bool LLBaseTracker::SerializeVersion(QorSoftware::CBaseArchiver& ar, uint16_t& version)
{
    if (ar.IsStoring()) {
        WriteTag(ar, kVersionTag);
        ar << version;
        return true;
    }
    if (!ReadTag(ar, kVersionTag))
        return false;
    return ReadField(ar, version);
}

bool LLBaseTracker::Serialize(QorSoftware::CBaseArchiver& ar)
{
    if (ar.IsStoring()) {
        WriteTag(ar, kTrackerTag);
        uint16_t version = kTrackerVersion;
        SerializeVersion(ar, version);
        ar << scaleX << scaleY << originalBounds.left << originalBounds.top << originalBounds.right
           << originalBounds.bottom;
        return true;
    }
    if (!ReadTag(ar, kTrackerTag))
        return false;
    uint16_t version = 0;
    if (!SerializeVersion(ar, version) || version != kTrackerVersion)
        return false;
    return ReadField(ar, scaleX) && ReadField(ar, scaleY) && ReadField(ar, originalBounds.left) &&
           ReadField(ar, originalBounds.top) && ReadField(ar, originalBounds.right) &&
           ReadField(ar, originalBounds.bottom);
}

bool LLBaseTracker::SerializeBaseAndVersion(QorSoftware::CBaseArchiver& ar, uint16_t& version)
{
    version = kTrackerVersion;
    return LLBaseTracker::Serialize(ar) && SerializeVersion(ar, version);
}

void LLBaseTracker::ScaleTrackerPoints(PointF fixedPoint, float sx, float sy, const AffineTransform& rotation,
                                       PointF* points, size_t count)
{
    std::vector<PointF> list(points, points + count);
    AffineTransform t = GetTranslate();
    ScaleObjectPoints(fixedPoint, sx, sy, t, rotation, list);
    SetPosition(t.m4, t.m5);
    std::copy(list.begin(), list.end(), points);
    LLBaseTracker::ScaleOperation(fixedPoint, sx, sy);
}

std::optional<PointF> LLBaseTracker::ToTrackerCoordinates(PointF design)
{
    const auto inverse = QorSoftware::Maths::Inverse(GetTransform());
    if (!inverse)
        return std::nullopt;
    return inverse->Apply(design);
}

AffineTransform LLRotateTracker::GetTransform() { return QorSoftware::Maths::Concat(GetTranslate(), rotation); }

void LLRotateTracker::ResetTransform()
{
    translation = AffineTransform{};
    rotation = AffineTransform{};
}

void LLRotateTracker::GetScale(float* sx, float* sy) { LLBaseTracker::GetScale(sx, sy); }

void LLRotateTracker::ResetRotationPoint()
{
    const RectF r = GetTrackerRect();
    rotationPoint = GetTransform().Apply(PointF{r.left + r.width / 2, r.top + r.height / 2});
}

AffineTransform LLRotateTracker::RotationOf(double radians)
{
    return AffineTransform{float(std::cos(radians)), float(std::sin(radians)), float(-std::sin(radians)),
                           float(std::cos(radians)), 0, 0};
}

bool LLRotateTracker::IsNoRotation(float radians)
{
    const double alpha = radians;
    return alpha >= -kMinimumRotationAngle && alpha <= kMinimumRotationAngle;
}

double LLRotateTracker::AngleAfter(float radians) const
{
    return double(std::atan2(rotation.m1, rotation.m0)) + double(radians);
}

void LLRotateTracker::SetRotation(double degrees) { rotation = RotationOf(degrees * (kTrackerPi / 180)); }

void LLRotateTracker::OffsetRotatePoint(float dx, float dy)
{
    rotationPoint.x += dx;
    rotationPoint.y += dy;
}

PointF LLRotateTracker::RotatedPosition(float radians, const PointF* centre) const
{
    const PointF p = centre ? *centre : rotationPoint;
    const AffineTransform t = GetTranslate();
    const float c = std::cos(radians), s = std::sin(radians);
    return PointF{p.x + c * (t.m4 - p.x) - s * (t.m5 - p.y), p.y + s * (t.m4 - p.x) + c * (t.m5 - p.y)};
}

bool LLRotateTracker::CalculateRotation(float radians, const PointF* centre)
{
    if (IsNoRotation(radians))
        return false;
    const PointF position = RotatedPosition(radians, centre);
    rotation = RotationOf(AngleAfter(radians));
    SetPosition(position.x, position.y);
    return true;
}

void ScaleObjectPoints(PointF fixedPoint, float sx, float sy, AffineTransform& translation,
                       const AffineTransform& rotation, std::vector<PointF>& points)
{
    const AffineTransform m = QorSoftware::Maths::Concat(translation, rotation);
    // The callers pass rotations and translations only; a singular one moves nothing.
    const auto inverse = QorSoftware::Maths::Inverse(m);
    if (inverse) {
        const PointF a = inverse->Apply(fixedPoint);
        const PointF q = m.Apply(PointF{sx * a.x, sy * a.y});
        translation.m4 += fixedPoint.x - q.x;
        translation.m5 += fixedPoint.y - q.y;
    }
    for (PointF& p : points)
        p = PointF{sx * p.x, sy * p.y};
}

} // namespace LetterLib
