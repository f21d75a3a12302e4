/*
 * Keeps a motif as control points with a parallel list of corner flags, converts it to and from
 * bytes, reshapes it and lays single copies of it along a line of pixels. Both factories go
 * through SerializeRead, which moves the first point to the origin, and the rigid drawing relies
 * on that. DrawMotifToBuffer chooses between bending the motif along the pixels and placing it as
 * a straight figure, the latter ending in EmitPlaced. Changes to the point list must keep points,
 * pointTypes and pointCount in step, since the drawing code indexes the flags by point number.
 */
#include "MotifManager/MotifPointRun.h"

#include "Fundamentals/ByteReader.h"
#include "Maths/CurveToPixels.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace MotifRun {

using QorSoftware::ByteReader;
using QorSoftware::ByteWriter;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Maths::TruncateToInt;

namespace {

// Bytes of one stored point (x, y, type) and of the leading count.
constexpr std::size_t kStoredPointBytes = 9;
constexpr std::size_t kStoredCountBytes = 4;
// Below this length the blended normal of the fitted drawing is no direction.
constexpr double kBlendEpsilon = 1e-5;
// Rigid drawings tolerate this much of a motif point beyond the usable pixels.
constexpr double kOvershootTolerance = 0.5;
// Pixels on each side of GetGradients' central difference.
constexpr int kGradientHalfReach = 3;

PointI Rounded(double x, double y) { return {RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)}; }

DPoint Unit(DPoint v)
{
    NormalizeVector(v);
    return v;
}

// The conversion to double comes before the subtraction, so coordinates far apart cannot overflow
// an int.
DPoint Between(const PointI& from, const PointI& to) { return {double(to.x) - from.x, double(to.y) - from.y}; }

void Append(std::vector<PointI>& out, std::vector<int>* types, const PointI& p, int type)
{
    out.push_back(p);
    if (types)
        types->push_back(type);
}

// Closes an instance exactly on the pixel where the next stretch of line starts. An end already
// reached is not repeated, and that point keeps the type it has.
void AppendEnd(std::vector<PointI>& out, std::vector<int>* types, const PointI& end)
{
    if (out.empty() || out.back() != end)
        Append(out, types, end, 1);
}

} // namespace

// The static is initialised on the first call, so later changes to the environment have no effect.
// SerializeRead and DrawMotifToBuffer both ask here, which keeps reading and drawing in the same
// mode.
int PointHandlingMode()
{
    static const int mode = [] {
        const char* value = std::getenv("QOR_MOTIF_BUG5616_FIX");
        return value && std::strcmp(value, "2") == 0 ? 2 : 1;
    }();
    return mode;
}

void DPointManipulation::operator()(DPoint& p) const
{
    // Both results are worked out before p is written, because y needs the old x.
    const double x = a * p.x + c * p.y + e;
    const double y = b * p.x + d * p.y + f;
    p = {x, y};
}

void CBaseMotif::ExtractPoints(std::vector<PointI>& out, std::vector<uint8_t>& flags) const
{
    // The static_cast below depends on this test of the type.
    if (GetTypeID() != CPointRunMotif::kTypeID) {
        out.clear();
        return;
    }
    std::unique_ptr<CBaseMotif> copy = Clone();
    // Resizing would alter this motif, so it is done on the clone, which keeps the concrete type.
    copy->ResizeMotifToSize(defaultSize.width, defaultSize.height);
    const auto& run = static_cast<const CPointRunMotif&>(*copy);
    out.clear();
    flags.clear();
    out.reserve(run.points.size());
    flags.reserve(run.points.size());
    for (std::size_t i = 0; i < run.points.size(); ++i) {
        out.push_back(Rounded(run.points[i].x, run.points[i].y));
        // Flags come out as 0 or 1 whatever byte was stored, and a point without a stored type
        // counts as a corner.
        flags.push_back(i < run.pointTypes.size() ? (run.pointTypes[i] != 0 ? 1 : 0) : 1);
    }
}

// Point-run motif

void CPointRunMotif::ManipulateControlPoints(const std::function<void(DPoint&)>& manipulate)
{
    for (DPoint& p : points)
        manipulate(p);
}

// Makes the first point (0, 0) and moves the rest with it: with a first point of (5, 3), a point
// (8, 3) becomes (3, 0). The shift is read before any point changes, so the moving first point
// does not disturb it.
void CPointRunMotif::OffsetToFirstPoint()
{
    if (points.empty())
        return;
    DPointManipulation shift;
    shift.e = -points.front().x;
    shift.f = -points.front().y;
    ManipulateControlPoints(shift);
}

void CPointRunMotif::SetupFromPoints(const PointI* in, int count, const bool* types)
{
    // A null array or a count of zero or less gives an empty motif.
    const std::size_t n = count > 0 && in ? std::size_t(count) : 0;
    points.resize(n);
    pointTypes.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        points[i] = {double(in[i].x), double(in[i].y)};
        pointTypes[i] = types ? uint8_t(types[i] ? 1 : 0) : 1;
    }
    pointCount = int(n);
    OffsetToFirstPoint();
}

// Bounds the control points only, not the curve drawn through them. An empty motif gives two zero
// points.
void CPointRunMotif::GetPatternBound(DPoint& minimum, DPoint& maximum) const
{
    if (points.empty()) {
        minimum = maximum = {};
        return;
    }
    minimum = maximum = points.front();
    for (const DPoint& p : points) {
        minimum.x = std::min(minimum.x, p.x);
        minimum.y = std::min(minimum.y, p.y);
        maximum.x = std::max(maximum.x, p.x);
        maximum.y = std::max(maximum.y, p.y);
    }
}

double CPointRunMotif::GetStartEndSquaredLength() const
{
    if (points.empty())
        return 0.0;
    const double dx = points.back().x - points.front().x, dy = points.back().y - points.front().y;
    return dx * dx + dy * dy;
}

// Projects each point onto the unit vector from first to last and keeps the largest value. For (0,
// 0), (12, 4), (10, 0) the axis is (1, 0) and the result is 12, although the last point lies at
// 10. Points behind the first add nothing, as the maximum starts at 0.
double CPointRunMotif::GetTruePatternLength() const
{
    if (points.size() < 2)
        return 0.0;
    const DPoint& p0 = points.front();
    const DPoint u = Unit({points.back().x - p0.x, points.back().y - p0.y});
    double length = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length = std::max(length, (points[i].x - p0.x) * u.x + (points[i].y - p0.y) * u.y);
    return length;
}

// A signed dot product: the sign tells the side of the line, and the value is a distance only when
// normal has unit length.
double CPointRunMotif::CalculateLineDistance(const DPoint& origin, const DPoint& point, const DPoint& normal) const
{
    return normal.x * (point.x - origin.x) + normal.y * (point.y - origin.y);
}

void CPointRunMotif::ResizeMotif(double sx, double sy)
{
    for (DPoint& p : points) {
        p.x *= sx;
        p.y *= sy;
    }
}

// Scales about the origin by wanted size over present extent, so a motif 20 wide resized to 50
// gets a factor of 2.5. A first point at the origin stays there.
void CPointRunMotif::ResizeMotifToSize(double width, double height)
{
    if (points.empty())
        return;
    DPoint lo, hi;
    GetPatternBound(lo, hi);
    // An axis without extent, as in a straight motif, keeps factor 1 instead of dividing by zero.
    const double sx = hi.x - lo.x > 0 ? width / (hi.x - lo.x) : 1.0;
    const double sy = hi.y - lo.y > 0 ? height / (hi.y - lo.y) : 1.0;
    ResizeMotif(sx, sy);
}

void CPointRunMotif::FlipXCoordsOnly()
{
    for (DPoint& p : points)
        p.x = -p.x;
}

void CPointRunMotif::FlipYCoordsOnly()
{
    for (DPoint& p : points)
        p.y = -p.y;
}

// Types are reversed with the points so that each point keeps its own type.
void CPointRunMotif::ReverseOrder()
{
    std::reverse(points.begin(), points.end());
    std::reverse(pointTypes.begin(), pointTypes.end());
}

// Mirrors the motif but keeps its running direction. (0, 0), (4, 3), (10, 0) is negated to end at
// -10, reversed to start there, and shifted to (0, 0), (6, 3), (10, 0). Without the reversal the
// motif would run backwards.
bool CPointRunMotif::FlipXCoords()
{
    FlipXCoordsOnly();
    ReverseOrder();
    OffsetToFirstPoint();
    return true;
}

// The order along x does not change, and a first point at y 0 stays put, so neither reversal nor
// shift is needed.
bool CPointRunMotif::FlipYCoords()
{
    FlipYCoordsOnly();
    return true;
}

// Splits the missing width into a gap g on each side and fills each with n evenly spaced corners.
// For width 50, a motif 20 wide and step 6, g is 15 and n is 3, giving points 15, 10 and 5 before
// the first and 5, 10 and 15 after the last.
void CPointRunMotif::SpaceToWidth(double width, unsigned step)
{
    if (points.empty())
        return;
    DPoint lo, hi;
    GetPatternBound(lo, hi);
    const double g = (width - (hi.x - lo.x)) * 0.5;
    // Written as a negation so that a NaN gap also leaves the motif as it is.
    if (!(g > 0))
        return;
    const int h = RoundHalfAwayFromZero(g);
    if (h <= 0)
        return;
    // A step of 0 would divide by zero; one unit is the finest padding.
    const unsigned stride = std::max(step, 1u);
    // Division rounding up, in 64 bits so that the sum cannot wrap for a very large stride.
    const unsigned n = unsigned((uint64_t(unsigned(h)) + stride - 1) / stride);
    // A copy, because the insertion below may move the vector's storage; lastPoint is copied for
    // the same reason.
    const DPoint first = points.front();
    std::vector<DPoint> front;
    front.reserve(n);
    for (unsigned i = n; i >= 1; --i)
        front.push_back({first.x - i * g / n, first.y});
    points.insert(points.begin(), front.begin(), front.end());
    pointTypes.insert(pointTypes.begin(), n, uint8_t(1));
    const DPoint lastPoint = points.back();
    for (unsigned i = 1; i <= n; ++i) {
        points.push_back({lastPoint.x + i * g / n, lastPoint.y});
        pointTypes.push_back(1);
    }
    pointCount += int(2 * n);
    // The padding starts left of the old first point, so the origin has to move to the new one.
    OffsetToFirstPoint();
}

// A failed read returns before the points are touched. Bytes after the last counted point are
// ignored.
bool CPointRunMotif::SerializeRead(const std::vector<uint8_t>& data)
{
    ByteReader reader{std::span<const uint8_t>(data)};
    int32_t count = 0;
    if (!reader.GetLE(count) || count <= 0)
        return false;
    // Checked before anything is resized: a count beyond the bytes is as bad as none.
    if (reader.Remaining() / kStoredPointBytes < uint64_t(count))
        return false;
    points.resize(std::size_t(count));
    pointTypes.resize(std::size_t(count));
    // The length test above covers these reads, which is why their results are not checked.
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = 0, y = 0;
        uint8_t type = 0;
        reader.GetLE(x);
        reader.GetLE(y);
        reader.Get8(type);
        points[i] = {double(x), double(y)};
        pointTypes[i] = type;
    }
    pointCount = count;
    if (PointHandlingMode() == 2) {
        // A lone curve point between two corners becomes a corner.
        for (int32_t i = 1; i + 1 < count; ++i)
            if (pointTypes[i] == 0 && pointTypes[i - 1] == 1 && pointTypes[i + 1] == 1)
                pointTypes[i] = 1;
    }
    OffsetToFirstPoint();
    return true;
}

// Coordinates are rounded to whole units, so fractions left by a resize are lost in the stored
// form. On failure data keeps its former content.
bool CPointRunMotif::SerializeWrite(std::vector<uint8_t>& data) const
{
    if (pointCount == 0 || points.empty())
        return false;
    ByteWriter writer;
    writer.Bytes().reserve(kStoredCountBytes + kStoredPointBytes * points.size());
    writer.PutLE(int32_t(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        writer.PutLE(RoundHalfAwayFromZero(points[i].x));
        writer.PutLE(RoundHalfAwayFromZero(points[i].y));
        writer.Put8(i < pointTypes.size() ? pointTypes[i] : 1);
    }
    data = std::move(writer.Bytes());
    return true;
}

std::unique_ptr<CBaseMotif> CPointRunMotif::Clone() const { return std::make_unique<CPointRunMotif>(*this); }

// The tangent at a pixel is the direction from three pixels before it to three after it, which
// smooths out the steps of the pixel line. All count pixels from first must be readable.
void CPointRunMotif::GetGradients(const PointI* first, const PointI* last, DPoint* out, int count) const
{
    if (count <= 0 || !first || !last || !out)
        return;
    // Too short for one full central difference, so every pixel gets the direction of the chord.
    if (count < 2 * kGradientHalfReach + 1) {
        std::fill(out, out + count, Unit(Between(*first, *last)));
        return;
    }
    for (int j = kGradientHalfReach; j <= count - kGradientHalfReach - 1; ++j)
        out[j] = Unit(Between(first[j - kGradientHalfReach], first[j + kGradientHalfReach]));
    // The three pixels at each end lack neighbours and copy the nearest computed tangent: with
    // count 10, entries 0 to 2 copy entry 3 and entries 7 to 9 copy entry 6.
    for (int j = 0; j < kGradientHalfReach; ++j) {
        out[j] = out[kGradientHalfReach];
        out[count - 1 - j] = out[count - kGradientHalfReach - 1];
    }
}

// Mixes the chord's normal n with the local perpendicular q, weighted by blendFactor towards q. At
// 0.35, n = (0, 1) and q = (1, 0) give (0.35, 0.65), normalised to about (0.47, 0.88). When the
// two cancel out, the fixed (1, 0) is returned.
DPoint CPointRunMotif::GetSmoothBlendedPerpendicular(const DPoint& n, const DPoint& q) const
{
    const double w = blendFactor;
    DPoint r{w * q.x + (1.0 - w) * n.x, w * q.y + (1.0 - w) * n.y};
    const double length = std::sqrt(r.x * r.x + r.y * r.y);
    if (length < kBlendEpsilon)
        return {1.0, 0.0};
    return {r.x / length, r.y / length};
}

// The longest reach a rigid motif may have: the pixel steps to last or the straight distance to
// last or end, whichever is greatest. Ten diagonal steps count as 10 but span about 14.1, so the
// step count alone would be too strict.
double CPointRunMotif::GetOvershootNFTC(const PointI* begin, const PointI* end, const PointI* last) const
{
    auto squared = [](const DPoint& d) { return d.x * d.x + d.y * d.y; };
    const double reach = std::max(squared(Between(*begin, *last)), squared(Between(*begin, *end)));
    return std::max(double(last - begin), std::sqrt(reach));
}

bool CPointRunMotif::DrawMotifToBuffer(const PointI* begin, const PointI* end, const PointI* last,
                                       std::vector<PointI>& out, std::vector<int>* types,
                                       const DPoint* gradients) const
{
    if (fitToCurve)
        return DrawMotifToBufferFTC(begin, end, last, out, types, gradients);
    if (PointHandlingMode() == 2)
        return DrawMotifToBufferNFTC2(begin, end, last, out, types);
    return DrawMotifToBufferNFTC(begin, end, last, out, types);
}

// Splits each motif point into h along the motif's axis and the signed offset l across it, then
// uses h as a pixel index and l as the distance from that pixel. With axis (1, 0), a point at
// (7.6, 3) lands 3 units to the side of begin[7]. Given gradients must cover every pixel from
// begin to last.
bool CPointRunMotif::DrawMotifToBufferFTC(const PointI* begin, const PointI* end, const PointI* last,
                                          std::vector<PointI>& out, std::vector<int>* types,
                                          const DPoint* gradients) const
{
    if (!(begin < end) || points.empty() || last < begin)
        return false;
    const int usable = int(last - begin) + 1;
    std::vector<DPoint> own;
    if (!gradients) {
        own.resize(std::size_t(usable));
        GetFiniteDiffGradients(begin, usable, own.data());
        gradients = own.data();
    }
    const DPoint& p0 = points.front();
    const DPoint u = Unit({points.back().x - p0.x, points.back().y - p0.y});
    // The chord turned by a quarter, in the same sense as q below, so that blending the two does
    // not flip sides.
    const DPoint n = Unit({double(begin->y) - end->y, double(end->x) - begin->x});
    bool overshoot = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double rx = points[i].x - p0.x, ry = points[i].y - p0.y;
        const double h = rx * u.x + ry * u.y;
        const double ox = rx - h * u.x, oy = ry - h * u.y;
        const double l = oy * u.x - ox * u.y;
        const int k = TruncateToInt(h);
        PointI at;
        // A point behind the motif's start has no pixel, so the line is continued straight back
        // along the first tangent.
        if (k < 0) {
            const DPoint& g = gradients[0];
            at = Rounded(begin->x + h * g.x - l * g.y, begin->y + h * g.y + l * g.x);
        } else if (k < usable) {
            const DPoint& g = gradients[k];
            DPoint q{-g.y, g.x};
            if (smoothBlend)
                q = GetSmoothBlendedPerpendicular(n, q);
            at = Rounded(begin[k].x + l * q.x, begin[k].y + l * q.y);
        } else {
            // The first point past the usable pixels ends the drawing; later points are dropped
            // even if they would fit.
            overshoot = true;
            break;
        }
        // Neighbouring control points can round to one pixel, and a repeated needle point is left
        // out.
        if (!out.empty() && out.back() == at)
            continue;
        Append(out, types, at, pointTypes[i] ? 1 : 0);
    }
    AppendEnd(out, types, *end);
    return overshoot;
}

// Starts at index 1 because the first point lies on begin, which the caller supplies when it is
// needed.
bool CPointRunMotif::EmitPlaced(const std::vector<DPoint>& placed, const PointI* begin, const PointI* end,
                                const PointI* last, std::vector<PointI>& out, std::vector<int>* types) const
{
    if (placed.size() < 2)
        return false;
    const DPoint& p0 = placed.front();
    const DPoint v = Unit({placed.back().x - p0.x, placed.back().y - p0.y});
    const double limit = GetOvershootNFTC(begin, end, last);
    bool overshoot = false;
    for (std::size_t i = 1; i < placed.size(); ++i) {
        // Measured along the placed motif's own axis. With a limit of 20, a reach of 20.4 is kept
        // and 20.6 stops the drawing.
        if ((placed[i].x - p0.x) * v.x + (placed[i].y - p0.y) * v.y - kOvershootTolerance > limit) {
            overshoot = true;
            break;
        }
        Append(out, types, Rounded(placed[i].x, placed[i].y), pointTypes[i] ? 1 : 0);
    }
    // If nothing was emitted, out stays empty, which tells MotifRunMaker_ProcessGeneral to lay a
    // plain run instead.
    if (!out.empty())
        AppendEnd(out, types, *end);
    return overshoot;
}

// Turns the motif onto the chord without scaling, so its last point may miss end. For a chord
// pointing along (0, 1) and a motif axis of (1, 0), the point (4, 2) lands at begin plus (-2, 4).
// The points are added to begin directly, which needs the first one at the origin.
bool CPointRunMotif::DrawMotifToBufferNFTC(const PointI* begin, const PointI* end, const PointI* last,
                                           std::vector<PointI>& out, std::vector<int>* types) const
{
    if (points.empty())
        return false;
    const DPoint d = Between(*begin, *end);
    const DPoint m{points.back().x - points.front().x, points.back().y - points.front().y};
    const double theta = std::atan2(d.y, d.x) - std::atan2(m.y, m.x);
    const double c = std::cos(theta), s = std::sin(theta);
    std::vector<DPoint> placed(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        placed[i] = {begin->x + c * points[i].x - s * points[i].y, begin->y + s * points[i].x + c * points[i].y};
    return EmitPlaced(placed, begin, end, last, out, types);
}

// Stretches x so that the motif spans the chord and leaves y unscaled. A motif 20 wide on a chord
// of 25 has scale 1.25, so x 8 becomes 10 while y 3 stays 3.
bool CPointRunMotif::DrawMotifToBufferNFTC2(const PointI* begin, const PointI* end, const PointI* last,
                                            std::vector<PointI>& out, std::vector<int>* types) const
{
    if (points.empty())
        return false;
    const int ax = RoundHalfAwayFromZero(points.front().x), ay = RoundHalfAwayFromZero(points.front().y);
    const int bx = RoundHalfAwayFromZero(points.back().x);
    // A motif without extent in x cannot be stretched onto the chord: it is laid rigidly.
    if (bx == ax)
        return DrawMotifToBufferNFTC(begin, end, last, out, types);
    const DPoint d = Between(*begin, *end);
    const double phi = std::atan2(d.y, d.x);
    const double scale = std::sqrt(d.x * d.x + d.y * d.y) / (double(bx) - ax);
    const double c = std::cos(phi), s = std::sin(phi);
    std::vector<DPoint> placed(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double g = (points[i].x - ax) * scale, y = points[i].y - ay;
        placed[i] = {begin->x + c * g - s * y, begin->y + s * g + c * y};
    }
    return EmitPlaced(placed, begin, end, last, out, types);
}

void CPointRunMotif::DrawPreview(IDrawInterface* target, const RectI& rect, uint32_t colour) const
{
    if (!target || points.empty())
        return;
    std::vector<PointI> pts;
    std::vector<int32_t> ts;
    pts.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        pts.push_back(Rounded(points[i].x, points[i].y));
        ts.push_back(i < pointTypes.size() && pointTypes[i] == 0 ? 0 : 1);
    }
    // The drawn curve may leave the box of its control points, so the mapped area is the union of
    // both.
    RectI source = QorSoftware::Maths::GetBoundingRectangle(pts.data(), int(pts.size()));
    if (pts.size() >= 2) {
        const auto line = QorSoftware::Maths::QorCurveToPixels(pts.data(), ts.data(), int(pts.size()));
        const RectI around = QorSoftware::Maths::GetBoundingRectangle(line.data(), int(line.size()));
        if (!line.empty()) {
            source.left = std::min(source.left, around.left);
            source.top = std::min(source.top, around.top);
            source.right = std::max(source.right, around.right);
            source.bottom = std::max(source.bottom, around.bottom);
        }
    }
    // A straight motif has a box of no width or height; widening it by one on each side, 5 to 5
    // becoming 4 to 6, gives the mapping an extent to scale.
    if (source.left == source.right) {
        --source.left;
        ++source.right;
    }
    if (source.top == source.bottom) {
        --source.top;
        ++source.bottom;
    }
    target->BeginDraw();
    target->SetMapping(source, rect);
    target->DrawCurve(pts.data(), ts.data(), uint32_t(pts.size()), colour);
    target->EndDraw();
}

// Factories

std::unique_ptr<CBaseMotif> MakePattern(int minWidth, int minHeight, int maxWidth, int maxHeight, int defaultWidth,
                                        int defaultHeight, int defaultRunLength, int dataType,
                                        const std::vector<uint8_t>& data)
{
    if (dataType != CPointRunMotif::kTypeID)
        return nullptr;
    // The sizes come from a database: a motif no size fits is no motif.
    if (minWidth <= 0 || minHeight <= 0 || maxWidth <= 0 || maxHeight <= 0 || defaultWidth <= 0 ||
        defaultHeight <= 0 || minWidth > maxWidth || minHeight > maxHeight)
        return nullptr;
    auto motif = std::make_unique<CPointRunMotif>();
    if (!motif->SerializeRead(data))
        return nullptr;
    // The points keep their stored size here; defaultSize is applied only when a copy is resized,
    // as in ExtractPoints.
    motif->minSize = {minWidth, minHeight};
    motif->maxSize = {maxWidth, maxHeight};
    motif->defaultSize = {defaultWidth, defaultHeight};
    motif->defaultRunLength = defaultRunLength;
    return motif;
}

std::unique_ptr<CPointRunMotif> CreateType0MotifFromData(int width, int height, const uint8_t* data,
                                                         unsigned length)
{
    auto motif = std::make_unique<CPointRunMotif>();
    // Null data becomes an empty buffer, which SerializeRead refuses, so the result is null.
    const std::vector<uint8_t> bytes = data ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>{};
    if (!motif->SerializeRead(bytes))
        return nullptr;
    motif->ResizeMotifToSize(width, height);
    return motif;
}

std::unique_ptr<CBaseMotif> CloneMotif(const IMotif* motif)
{
    // The cast gives null for a null pointer as well as for a foreign motif type.
    const auto* base = dynamic_cast<const CBaseMotif*>(motif);
    return base ? base->Clone() : nullptr;
}

} // namespace MotifRun
