/*
 * Moves single points in place, relative to centre or, for the skew, through a source rectangle.
 * Setters store parameters with their derived values, and the float transforms then use them.
 * Every transform but the skew first runs GetOriginStats, directly or through a helper; it leaves
 * the offset and distance in mutable scratch that ThresholdFunction and WavePhase read, so one
 * object cannot serve two threads at once. Integer points pass through the same float code and are
 * rounded back. UpdateDesignDrawingRange separately fits a design's draw range to its visible
 * stitches.
 */
#include "StEdCommon/Algorithms/GeometricPointTransform.h"

#include "Maths/Rounding.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <cmath>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {
constexpr double kPi = kPointTransformPi;
constexpr double kSqrt2 = 1.41421356237309504880;
} // namespace

// The copy constructor relies on this list too, so a new parameter has to be added here or copies
// silently keep its default.
CGeometricPointTransform& CGeometricPointTransform::operator=(const CGeometricPointTransform& other)
{
    if (this == &other)
        return *this;
    centre = other.centre;
    skewSource = other.skewSource;
    for (int i = 0; i < 4; ++i) {
        skewX[i] = other.skewX[i];
        skewY[i] = other.skewY[i];
    }
    magnetStrength = other.magnetStrength;
    radius = other.radius;
    warpStrength = other.warpStrength;
    twirlAngle = other.twirlAngle;
    waveAmplitude = other.waveAmplitude;
    waveLength = other.waveLength;
    waveUx = other.waveUx;
    waveUy = other.waveUy;
    waveVx = other.waveVx;
    waveVy = other.waveVy;
    spherizePinchFactor = other.spherizePinchFactor;
    spherizePinchAngle = other.spherizePinchAngle;
    quarterDiagonal = other.quarterDiagonal;
    halfAngleSine = other.halfAngleSine;
    halfAngleCotangent = other.halfAngleCotangent;
    spherizePinchRect[0] = other.spherizePinchRect[0];
    spherizePinchRect[1] = other.spherizePinchRect[1];
    return *this;
}

// A factor out of range, or NaN, leaves the old one in place. At 0.5 the angle is pi/4, the sine
// about 0.383 and the cotangent about 2.414; at 0 the cotangent is infinite, so callers need a
// small non-zero factor instead.
void CGeometricPointTransform::SetSpherizePinchFactor(double f)
{
    if (f >= -1.0 && f <= 1.0)
        spherizePinchFactor = f;
    spherizePinchAngle = spherizePinchFactor * kPi / 2.0;
    halfAngleSine = std::sin(spherizePinchFactor * kPi / 4.0);
    halfAngleCotangent = 1.0 / std::tan(spherizePinchFactor * kPi / 4.0);
}

void CGeometricPointTransform::SetSpherizePinchRect(const RectI& rect)
{
    spherizePinchRect[0] = {rect.left, rect.top};
    spherizePinchRect[1] = {rect.right, rect.bottom};
    // The sum is formed in 64 bits because two large 32-bit edges could overflow. This also
    // replaces the centre that the other effects use.
    centre.x = float((int64_t(rect.left) + rect.right) / 2);
    centre.y = float((int64_t(rect.top) + rect.bottom) / 2);
    // A 300 by 400 rectangle has a diagonal of 500 and so gives 125.
    quarterDiagonal = std::hypot(double(int64_t(rect.right) - rect.left), double(int64_t(rect.bottom) - rect.top)) / 4.0;
}

void CGeometricPointTransform::SetSkewSourceRect(const RectI& rect)
{
    skewSource.left = rect.left;
    skewSource.top = rect.top;
    skewSource.width = double(int64_t(rect.right) - rect.left);
    skewSource.height = double(int64_t(rect.bottom) - rect.top);
}

void CGeometricPointTransform::SetSkewQuadrilateral(const PointI& p0, const PointI& p1, const PointI& p2,
                                                    const PointI& p3)
{
    const PointI* p[4] = {&p0, &p1, &p2, &p3};
    for (int i = 0; i < 4; ++i) {
        skewX[i] = p[i]->x;
        skewY[i] = p[i]->y;
    }
}

void CGeometricPointTransform::SetWaveDirection(const PointI& p)
{
    const double length = Length(p.x, p.y);
    if (!(length > 0.0))
        return;
    // u is the unit vector the wave runs along and v the perpendicular it displaces along: (1, 0)
    // gives v = (0, -1), so a wave along x moves points in y.
    waveUx = p.x / length;
    waveUy = p.y / length;
    waveVx = p.y / length;
    waveVy = -p.x / length;
}

void CGeometricPointTransform::Rotate(double& x, double& y, double degrees)
{
    const double t = degrees * kPi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    // Both results are formed before either is stored, since each needs the old x and y.
    const double nx = x * c - y * s;
    const double ny = y * c + x * s;
    x = nx;
    y = ny;
}

double CGeometricPointTransform::Length(double x, double y) { return std::sqrt(x * x + y * y); }

double CGeometricPointTransform::GetOriginStats(float x, float y) const
{
    m_lastDx = double(float(x - centre.x));
    m_lastDy = double(float(y - centre.y));
    m_lastDistance = Length(m_lastDx, m_lastDy);
    return m_lastDistance;
}

// Cubic fall-off from 1 at the centre to 0 at the radius: at half the radius it is 0.5 cubed,
// 0.125. It works on the last point given to GetOriginStats.
double CGeometricPointTransform::ThresholdFunction() const
{
    if (!(m_lastDistance <= radius))
        return 0.0;
    const double t = 1.0 - m_lastDistance / radius;
    return t * t * t;
}

void CGeometricPointTransform::TwirlTransform(float& x, float& y) const
{
    const double d = GetOriginStats(x, y);
    if (!(d < radius))
        return;
    double rx = m_lastDx, ry = m_lastDy;
    // The centre turns by the full twirlAngle and the rim not at all; with 270 degrees, a point at
    // half the radius turns 33.75.
    Rotate(rx, ry, ThresholdFunction() * twirlAngle);
    x = float(centre.x + rx);
    y = float(centre.y + ry);
}

void CGeometricPointTransform::WarpTransform(float& x, float& y) const
{
    const double d = GetOriginStats(x, y);
    if (!(d > 0.0 && d < radius))
        return;
    // Multiplying by s lengthens the offset by ThresholdFunction() * warpStrength units whatever
    // its length: radius 100, strength 8 and distance 50 give 51. The centre has no direction and
    // would divide by zero, hence the test above.
    const double s = 1.0 + ThresholdFunction() * warpStrength / d;
    x = float(centre.x + s * m_lastDx);
    y = float(centre.y + s * m_lastDy);
}

void CGeometricPointTransform::MagnetTransform(float& x, float& y) const
{
    const double d = GetOriginStats(x, y);
    if (!(d < radius))
        return;
    // A positive strength pulls inwards: 0.1 at distance 50 of radius 100 scales by 0.9875, giving
    // 49.375.
    const double s = 1.0 - magnetStrength * ThresholdFunction();
    x = float(centre.x + s * m_lastDx);
    y = float(centre.y + s * m_lastDy);
}

double CGeometricPointTransform::WavePhase() const
{
    // The offset projected on u, as a share of waveLength, becomes an angle: 25 units of a
    // 100-unit wave give pi/2. waveLength starts at 0 and must be set first.
    return 2.0 * kPi * (m_lastDx * waveUx + m_lastDy * waveUy) / waveLength;
}

double CGeometricPointTransform::GetWaveStrength(float x, float y) const
{
    GetOriginStats(x, y);
    return waveAmplitude * std::sin(WavePhase());
}

void CGeometricPointTransform::LocalWave(float& x, float& y) const
{
    GetOriginStats(x, y);
    const double g = waveAmplitude * std::sin(WavePhase()) * ThresholdFunction();
    x = float(x + g * waveVx);
    y = float(y + g * waveVy);
}

void CGeometricPointTransform::GlobalWave(float& x, float& y) const
{
    const double g = GetWaveStrength(x, y);
    x = float(x + g * waveVx);
    y = float(y + g * waveVy);
}

void CGeometricPointTransform::WaveTransform(float& x, float& y, bool fallOff) const
{
    if (fallOff)
        LocalWave(x, y);
    else
        GlobalWave(x, y);
}

void CGeometricPointTransform::RippleTransform(float& x, float& y) const
{
    const double d = GetOriginStats(x, y);
    if (!(d > 0.0))
        return;
    // The shift is at right angles to the radius and depends only on distance, so each ring swings
    // as one. With amplitude 4 and wavelength 100, offset (25, 0) moves by (0, -4).
    const double g = waveAmplitude * std::sin(2.0 * kPi * d / waveLength);
    const double nx = x + g * m_lastDy / d;
    const double ny = y - g * m_lastDx / d;
    x = float(nx);
    y = float(ny);
}

void CGeometricPointTransform::UnitSquareToQuadBilinear(double u, double v, double& X, double& Y) const
{
    // The u * v term makes the fourth corner fit: at u = v = 1 the sum reduces to skewX[3]. Points
    // outside the source rectangle are extrapolated.
    X = skewX[0] + (skewX[1] - skewX[0]) * u + (skewX[2] - skewX[0]) * v +
        (skewX[0] + skewX[3] - skewX[1] - skewX[2]) * u * v;
    Y = skewY[0] + (skewY[1] - skewY[0]) * u + (skewY[2] - skewY[0]) * v +
        (skewY[0] + skewY[3] - skewY[1] - skewY[2]) * u * v;
}

void CGeometricPointTransform::SkewTransform(float& x, float& y) const
{
    // A source without width (or height) has no position along that side: the point
    // counts as its middle and keeps that coordinate.
    const bool flatX = !(skewSource.width != 0.0);
    const bool flatY = !(skewSource.height != 0.0);
    const double u = flatX ? 0.5 : double(float((x - skewSource.left) / skewSource.width));
    const double v = flatY ? 0.5 : double(float((y - skewSource.top) / skewSource.height));
    double X = 0, Y = 0;
    UnitSquareToQuadBilinear(u, v, X, Y);
    if (!flatX)
        x = float(X);
    if (!flatY)
        y = float(Y);
}

void CGeometricPointTransform::SpherizeTransform(float& x, float& y) const
{
    const double d = GetOriginStats(x, y);
    if (!(d > 0.0))
        return;
    const double k = halfAngleCotangent, s = halfAngleSine, q = quarterDiagonal;
    // The new distance follows a circular arc that, for factors above 0 up to 1, leaves distances
    // 0 and quarterDiagonal unchanged and pushes those between outwards. With factor 0.5 and q =
    // 100, distance 50 becomes about 69.2. The fabs keeps the root real for points beyond the arc.
    const double G = q / (s * kSqrt2);
    const double H = d - (k + 1.0) * q / 2.0;
    const double r = (std::sqrt(std::fabs(G * G - H * H)) + (1.0 - k) * q / 2.0) / d;
    x = float(centre.x + r * m_lastDx);
    y = float(centre.y + r * m_lastDy);
}

void CGeometricPointTransform::PinchTransform(float& x, float& y) const
{
    const double d = GetOriginStats(x, y);
    if (!(d > 0.0))
        return;
    const double q = quarterDiagonal;
    // Only the size of the angle counts, so a negative factor works like a positive one. The arc
    // is the counterpart of the spherize one: with factor 0.5 and q = 100, distance 50 becomes
    // about 30.8, while 0 and 100 stay.
    const double beta = std::fabs(spherizePinchAngle) / 2.0;
    const double m = (1.0 / std::tan(beta) - 1.0) * q / 2.0;
    const double P = q / (kSqrt2 * std::sin(beta));
    const double r = std::fabs(q + m - std::sqrt(std::fabs(P * P - (m + d) * (m + d)))) / d;
    x = float(centre.x + r * m_lastDx);
    y = float(centre.y + r * m_lastDy);
}

template <class Map>
void CGeometricPointTransform::MapIntegerPoint(PointI& p, Map map) const
{
    float x = float(p.x), y = float(p.y);
    map(x, y);
    const double dx = x, dy = y;
    // Written as a negated test so that NaN, which fails both comparisons, is also turned away
    // before the rounding to integers.
    if (!(std::fabs(dx) <= kPointTransformCoordinateLimit && std::fabs(dy) <= kPointTransformCoordinateLimit))
        return;
    const PointI q{Maths::RoundHalfAwayFromZero(dx), Maths::RoundHalfAwayFromZero(dy)};
    if (!(q == p))
        p = q;
}

void CGeometricPointTransform::MagnetTransform(PointI& p) const
{
    // The float& parameters select the float overload; this call does not recurse.
    MapIntegerPoint(p, [this](float& x, float& y) { MagnetTransform(x, y); });
}

void CGeometricPointTransform::WarpTransform(PointI& p) const
{
    MapIntegerPoint(p, [this](float& x, float& y) { WarpTransform(x, y); });
}

void CGeometricPointTransform::TwirlTransform(PointI& p) const
{
    MapIntegerPoint(p, [this](float& x, float& y) { TwirlTransform(x, y); });
}

void CGeometricPointTransform::WaveTransform(PointI& p, bool fallOff) const
{
    MapIntegerPoint(p, [this, fallOff](float& x, float& y) { WaveTransform(x, y, fallOff); });
}

} // namespace QorSoftware::StitchEditing

namespace QorSoftware::StEdAlgorithms {

void UpdateDesignDrawingRange(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    const int32_t first = GetFirstVisibleStitchIndex(design);
    const uint32_t last = GetLastVisibleStitchIndex(design);
    const size_t count = design.subDesign->GetStitchCount();
    design.drawRange.first = first < 0 ? 0u : uint32_t(first);
    // With 500 stitches and none visible the range is 0 to 499. An empty design gets 0 to 0,
    // because count - 1 would wrap.
    design.drawRange.second = last != 0xFFFFFFFFu ? last : (count == 0 ? 0u : uint32_t(count - 1));
}

} // namespace QorSoftware::StEdAlgorithms
