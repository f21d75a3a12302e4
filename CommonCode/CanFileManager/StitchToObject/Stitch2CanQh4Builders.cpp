// The object builders of the converter: recognised satins, feathers and fills become
// satin columns, curved feather columns and pattern fills, and the move from the
// needle into an unclassified run may become a connection stitch.
#include "CanFileManager/StitchToObject/Stitch2CanQh4.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/StitchToObject/StitchToObjectGeometry.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QorSoftware::StitchToCan {

using ShapeListObjects::ECurvePointType;
using ShapeListObjects::ObjectTypes;

namespace {

constexpr int kCorner = int(ECurvePointType::CornerPoint);
constexpr int kCurve = int(ECurvePointType::CurvePoint);
// Three points within this many degrees of a straight line count as straight.
constexpr double kStraightTolerance = 3.0;
// A satin's first rung catches an end point within this many degrees of it.
constexpr double kRungTolerance = 3.0;
// A longer move between objects gets no connection stitch (4 mm).
constexpr double kLongMove = 40.0;
constexpr double kSatinMinDensity = 4.0;
constexpr int32_t kFillMinDensity = 2;
constexpr int32_t kFillMaxDensity = 40;
constexpr uint32_t kFillPattern = 3;
constexpr uint32_t kFeatherStitchLength = 4;
// The feather takes two turns of every eight, and the last two.
constexpr int kFeatherPeriod = 8;
// Close to a third and two thirds: a side of length 100 gets its middle points at 33 and 66.
constexpr double kImproveFirst = 0.33;
constexpr double kImproveSecond = 0.66;

// The sign of the angle is dropped first, so 178 and -178 both pass, while 176 does not.
bool Straight(const PointI& a, const PointI& b, const PointI& c)
{
    return std::fabs(180.0 - std::fabs(GetAngle(a, b, c))) < kStraightTolerance;
}

// Tests the consecutive triples of both sides. The last test reaches from the start of the second
// side to its end, where a slow bend shows more than between neighbours.
bool WindowIsStraight(const SatinWindow& w)
{
    return Straight(w[0], w[2], w[4]) && Straight(w[2], w[4], w[6]) && Straight(w[1], w[3], w[5]) &&
           Straight(w[3], w[5], w[7]) && Straight(w[1], w[3], w[7]);
}

// The points may be references into the window itself, as long as b is not the point that the
// first assignment overwrites.
void SetRung(SatinWindow& w, int rung, const PointI& a, const PointI& b)
{
    w[size_t(2 * rung)] = a;
    w[size_t(2 * rung + 1)] = b;
}

// Works in 64 bits and truncates: from 0 to 10, one part gives 3 and two parts give 6.
PointI Third(const PointI& from, const PointI& to, int64_t parts)
{
    return {int32_t(from.x + (int64_t(to.x) - from.x) * parts / 3),
            int32_t(from.y + (int64_t(to.y) - from.y) * parts / 3)};
}

// A later window starts with the rung that ended the one before, so its first two points are left
// out. Two windows give 8 + 6 = 14 points, with corners at the window ends and curve points
// between them.
void AppendWindow(const SatinWindow& w, std::vector<PointI>& points, std::vector<int32_t>& types)
{
    const size_t first = points.empty() ? 0 : 2;
    for (size_t k = first; k < w.size(); ++k) {
        points.push_back(w[k]);
        types.push_back(k <= 1 || k >= 6 ? kCorner : kCurve);
    }
}

// Accepts null. The sides must not be empty because callers read their first element.
bool IsSatin(const tFill* fill)
{
    return fill && fill->type == kFillSatin && !fill->sideA.empty() && !fill->sideB.empty();
}

S2CObject ObjectRecord(std::shared_ptr<ShapeListObjects::MyObject> object, int32_t first, int32_t last)
{
    return MakeRecord(ES2CObjectKind::Object, std::move(object), first, last);
}

} // namespace

void ImproveCurvedColumnPoints(SatinWindow& window)
{
    for (size_t side = 0; side < 2; ++side) {
        // A copy, because the window is overwritten at the first target while the second still
        // needs the old points.
        const PointI P[4] = {window[side], window[side + 2], window[side + 4], window[side + 6]};
        double L[4] = {0, 0, 0, 0};
        for (int k = 1; k < 4; ++k)
            L[k] = L[k - 1] + Maths::DistanceBetween2Points(P[k - 1], P[k]);
        const double targets[2] = {kImproveFirst * L[3], kImproveSecond * L[3]};
        for (int t = 0; t < 2; ++t) {
            int k = 0;
            // Finds the segment that holds the target. With running lengths 0, 10, 20 and 100, the
            // target 33 lies in the last segment at (33 - 20) / 80 = 0.1625 of its span.
            while (k < 3 && L[k] < targets[t])
                ++k;
            // A side of length 0 has both targets at 0, so k stays 0 and its points are left
            // alone.
            const int s = std::min(k - 1, 2);
            if (s < 0)
                continue;
            const double span = L[s + 1] - L[s];
            const double f = span == 0 ? 0.0 : std::clamp((targets[t] - L[s]) / span, 0.0, 1.0);
            window[side + 2 * size_t(t + 1)] = {
                Maths::RoundHalfAwayFromZero(P[s].x + f * (double(P[s + 1].x) - P[s].x)),
                Maths::RoundHalfAwayFromZero(P[s].y + f * (double(P[s + 1].y) - P[s].y))};
        }
    }
}

// Cuts the satin into windows of four rungs in which neighbours share a rung: seven rungs give
// rungs 0 to 3 and 3 to 6. Here n counts points, so a full window has 8.
void CStitch2CanQh4::AddSatin(const tFill& fill, S2CObjects& records)
{
    const size_t rungs = std::min({size_t(std::max(fill.pointCount, 0)), fill.sideA.size(), fill.sideB.size()});
    if (rungs == 0)
        return;
    needle = fill.sideA[0].position;
    SatinWindow w{};
    std::vector<PointI> points;
    std::vector<int32_t> types;
    int n = 0;
    for (size_t j = 0; j < rungs; ++j) {
        SetRung(w, n / 2, fill.sideA[j].position, fill.sideB[j].position);
        n += 2;
        if (n == 8) {
            if (!WindowIsStraight(w))
                ImproveCurvedColumnPoints(w);
            AppendWindow(w, points, types);
            // Carries the last rung over only when another follows, so a carried rung does not end
            // up as a window of its own.
            if (j + 1 < rungs) {
                SetRung(w, 0, w[6], w[7]);
                n = 2;
            } else {
                n = 0;
            }
        }
    }
    if (n != 0) {
        const int taken = n / 2;
        // Fills the missing rungs with the last one taken, so the window's end is in place before
        // the middle rungs are set.
        for (int r = taken; r < 4; ++r)
            SetRung(w, r, w[size_t(2 * taken - 2)], w[size_t(2 * taken - 1)]);
        // With two rungs the middle ones are put on the straight lines between them, which needs
        // no straightness test.
        if (n == 4) {
            const PointI a = w[0], b = w[1], ra = w[2], rb = w[3];
            SetRung(w, 1, Third(a, ra, 1), Third(b, rb, 1));
            SetRung(w, 2, Third(a, ra, 2), Third(b, rb, 2));
        } else {
            // Three rungs lack one before the end: rungs at 0, 10 and 20 along a side become 0,
            // 10, 15 and 20.
            if (n == 6)
                SetRung(w, 2, Midpoint(w[2], w[6]), Midpoint(w[3], w[7]));
            if (!WindowIsStraight(w))
                ImproveCurvedColumnPoints(w);
        }
        AppendWindow(w, points, types);
    }

    auto satin = std::make_shared<ShapeListObjects::SContinuousSatin>();
    satin->SetSatinPoints(points.data(), types.data(), int32_t(points.size()));
    // Truncates after applying the minimum, so 2.7 gives 4 and 5.8 gives 5.
    satin->densityData = ShapeListObjects::Properties::FillDensityData2::FromSingleDensity(
        Maths::TruncateToInt(std::max(kSatinMinDensity, fill.density)));
    satin->patternNumber = fill.fromFill;
    records.push_back(ObjectRecord(std::move(satin), fill.firstStitch, fill.lastStitch));
    // The last point is the second side of the last rung, where the next move starts.
    needle = points.back();
}

void CStitch2CanQh4::ThinFeatherColumn(SatinWindow& window, bool firstWindow) const
{
    for (size_t r = firstWindow ? 0 : 1; r < 4; ++r) {
        // Copies both ends, since the first is overwritten before the second is worked out. With a
        // count of 40, q is 10 and the rung is cut to points 10 and 30.
        const PointI P = window[2 * r], Q = window[2 * r + 1];
        const int64_t q = int64_t(Maths::GetPointsInLineCount(P, Q)) / 4;
        window[2 * r] = Maths::GetPointInLine(P, Q, q);
        window[2 * r + 1] = Maths::GetPointInLine(P, Q, 3 * q);
    }
}

// Takes turns 0, 1, 8, 9, 16, 17 and so on as rungs, plus the last two turns. m follows l while
// turns come from this pattern; once one of the last two is taken outside it, l moves ahead of m
// for good, and the window is left for the step after the loop.
void CStitch2CanQh4::AddFeather(const tFill& fill, const std::vector<tStitch>& stitches, S2CObjects& records)
{
    SatinWindow w{};
    int n = 0;
    bool swap = false;
    bool firstWindow = true;
    int m = 0, l = 0;
    const int count = std::min(fill.turnCount, int(fill.turns.size()));
    const uint32_t density = uint32_t(std::max(0, Maths::TruncateToInt(fill.density)));

    const auto emit = [&] {
        // Works on a copy, so the swap does not disturb the order of the points in w.
        SatinWindow out = w;
        if (swap)
            for (size_t r = 0; r < 4; ++r)
                std::swap(out[2 * r], out[2 * r + 1]);
        ThinFeatherColumn(out, firstWindow);
        if (firstWindow)
            needle = out[0];
        records.push_back(ObjectRecord(std::make_shared<ShapeListObjects::_Legacy_SCurvedFeather>(
                                           out.data(), density, kFeatherStitchLength, int32_t(out.size())),
                                       fill.firstStitch, fill.lastStitch));
        return out;
    };

    for (int j = 0; j < count; ++j) {
        const int32_t index = fill.turns[size_t(j)].stitchIndex;
        if (index < 0 || size_t(index) >= stitches.size())
            continue;
        bool take = false;
        if (j % kFeatherPeriod <= 1) {
            if (l == m)
                m = j;
            take = true;
        } else if (j >= count - 2) {
            take = true;
        }
        if (!take || n >= 8)
            continue;
        w[size_t(n++)] = stitches[size_t(index)].position;
        l = j;
        // Eight points that include a turn from outside the pattern are not emitted here, because
        // their last rung may still need its sides exchanged.
        if (n == 8 && l == m) {
            const SatinWindow out = emit();
            // The carried rung keeps the order in which its points were taken.
            if (swap)
                SetRung(w, 0, out[7], out[6]);
            else
                SetRung(w, 0, out[6], out[7]);
            // The carried rung is already thinned. Clearing firstWindow keeps ThinFeatherColumn
            // from halving it again.
            n = 2;
            firstWindow = false;
            swap = !swap;
        }
    }
    if (n >= 2) {
        // An odd last point has no partner and is dropped.
        const int h = n & ~1;
        const size_t last = size_t(h / 2 - 1);
        // Pattern rungs start on an even turn. With 13 turns the last rung is turns 11 and 12,
        // which starts on an odd one, so l = 12 and m = 9 differ in parity and its points are
        // exchanged to stay on their sides.
        if (n % 2 == 0 && l % 2 != m % 2)
            std::swap(w[2 * last], w[2 * last + 1]);
        for (size_t r = last + 1; r < 4; ++r)
            SetRung(w, int(r), w[2 * last], w[2 * last + 1]);
        // Keeps the emitted points, so that needle ends on the thinned last rung.
        w = emit();
    }
    needle = w[7];
}

void CStitch2CanQh4::AddFill(const tFill& fill, const std::vector<tStitch>& stitches, S2CObjects& records)
{
    const int32_t count = std::min(fill.pointCount, int32_t(fill.outline.size()));
    if (count <= 0)
        return;
    std::vector<int32_t> types = fill.cornerFlags;
    // Without a flag for each outline point, the whole outline is taken as curve points.
    if (types.size() < size_t(count))
        types.assign(size_t(count) + 1, kCurve);
    needle = fill.outline[0];

    auto object = std::make_shared<ShapeListObjects::SFillStitch>();
    object->SetFillPoints(fill.outline.data(), types.data(), count);
    const RectI box = Maths::GetBoundingRectangle(fill.outline.data(), count);
    // The sums are taken in 64 bits, so large coordinates cannot overflow before the halving.
    object->tileBitmapPoint = {int32_t((int64_t(box.left) + box.right) / 2),
                               int32_t((int64_t(box.top) + box.bottom) / 2)};
    // The density is truncated and then held in range: 1.9 becomes 2 and 55 becomes 40.
    object->SetSingleDensity(std::clamp(Maths::TruncateToInt(fill.density), kFillMinDensity, kFillMaxDensity));
    object->compensation = 0;
    object->pattern = kFillPattern;
    object->angle = Maths::TruncateToInt(fill.rotation);

    // Searches the object's own outline, so the points must be set first. A stitch outside the
    // list gives index 0.
    const auto nearest = [&](int32_t stitch) -> int32_t {
        if (stitch < 0 || size_t(stitch) >= stitches.size())
            return 0;
        return int32_t(object->FindNearestPointOnOutline(stitches[size_t(stitch)].position));
    };
    const int32_t start = nearest(fill.firstStitch);
    // Clamped because the same index is used on fill.outline to place the needle.
    const int32_t end = std::clamp(nearest(fill.lastStitch), 0, count - 1);
    object->SetStartIndex(start, ShapeListObjects::ESetIndexFailure::Accept);
    object->SetEndIndex(end, ShapeListObjects::ESetIndexFailure::Accept);
    records.push_back(ObjectRecord(std::move(object), fill.firstStitch, fill.lastStitch));
    needle = fill.outline[size_t(end)];
}

// Acts only after a record that has an object, so nothing is joined on after a trim or at the very
// start.
void CStitch2CanQh4::InsertDivivirionStitch(const tFill* fill, PointI from, PointI to, int32_t index, bool toStitch,
                                            S2CObjects& records)
{
    if (records.empty() || records.back().kind != int32_t(ES2CObjectKind::Object) || !records.back().object)
        return;
    S2CObject& last = records.back();
    // Holds the object itself, because adding a record may move the vector's storage and leave the
    // reference to the last record dangling.
    const std::shared_ptr<ShapeListObjects::MyObject> o = last.object;
    const ObjectTypes t = o->ObjectName();
    const bool satin = IsSatin(fill);
    const bool column = t == ObjectTypes::LegacyCurvedColumn || t == ObjectTypes::ContinuousSatin;

    const auto connect = [&](int32_t length) {
        // When the end point is not the stitch connected to, the range starts one stitch earlier:
        // index 7 gives 6 to 7, otherwise 7 to 7.
        const int32_t k = index != -1 && !toStitch ? 1 : 0;
        records.push_back(
            ObjectRecord(std::make_shared<ShapeListObjects::SNormalStitch>(from, to, length), index - k, index));
    };

    if ((column || t == ObjectTypes::LegacyColumnStitch) && satin) {
        const PointI& a0 = fill->sideA[0].position;
        const PointI& b0 = fill->sideB[0].position;
        // An angle near 0 at one end of the satin's first rung means that the end point lies along
        // that rung, seen from that end.
        if (std::fabs(GetAngle(b0, a0, to)) < kRungTolerance || std::fabs(GetAngle(a0, b0, to)) < kRungTolerance) {
            records.push_back(ObjectRecord(
                std::make_shared<ShapeListObjects::SNormalStitch>(from, to, singleStitchLength), index, index));
            return;
        }
    }
    if (from == to)
        return;
    const double d = Maths::DistanceBetween2Points(from, to);
    // From here a long move or one out of a column gets a stitch only in the two cases below;
    // otherwise the gap stays open.
    if (d > kLongMove || column) {
        if (column) {
            std::vector<PointI> points;
            CollectObjectShapePoints(o.get(), &points, nullptr, nullptr, "column");
            // Allows a stitch to the second-to-last point of the column's shape.
            if (points.size() >= 2 && to == points[points.size() - 2])
                connect(ShapeListObjects::SNormalStitch::kDefaultLength);
        } else if (satin && fill->sideB[0].position == from && fill->sideA[0].position == to) {
            // Allows a long move when it runs exactly along the satin's first rung, from the
            // second side to the first.
            connect(ShapeListObjects::SNormalStitch::kDefaultLength);
        }
        return;
    }
    if (auto* line = dynamic_cast<ShapeListObjects::SRunningStitch*>(o.get());
        line && t == ObjectTypes::RunningStitch) {
        // A move no longer than the line's stitch length becomes one more point of the line
        // instead of a record of its own.
        if (double(line->stitchLength) >= d) {
            ShapeListObjects::CurvePointType corner;
            corner.type = ECurvePointType::CornerPoint;
            line->InsertPoint("outline.-1", to, corner, ShapeListObjects::EInsertPointMode::Plain);
            if (index != -1)
                ++last.lastStitch;
            return;
        }
    }
    connect(singleStitchLength);
}

} // namespace QorSoftware::StitchToCan
