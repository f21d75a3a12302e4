// Line objects from plain stitches: runs of single-stitch records that go out and
// back become double lines, forward-back-forward triple lines, and stretches of even
// stitch length running lines.
#include "CanFileManager/StitchToObject/Stitch2CanQh4.h"

#include "CanFileManager/LineObjects.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/StitchToObject/StitchToObjectGeometry.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace QorSoftware::StitchToCan {

using ShapeListObjects::ECurvePointType;
using ShapeListObjects::ObjectTypes;

namespace {

constexpr int kCorner = int(ECurvePointType::CornerPoint);
constexpr double kCurveTolerance1 = 1.2;
constexpr double kCurveTolerance2 = 3.0;
constexpr double kStraightenAngle = 120.0;
constexpr double kStraightenDistance = 1.0;
// Lengths of the stitch-length estimate's histogram, and of the running merge's.
constexpr int kLengthBins = 120;
// Distances above this are counted in the extra last bin, which the sums over neighbouring bins
// leave out.
constexpr int kRunningBins = 60;
constexpr int kRunningSpread = 5;
constexpr int32_t kPresetLength = 20;
constexpr int32_t kMinLineLength = 8;
constexpr int32_t kMaxLineLength = 60;

// Allows one unit of difference on each axis, so slightly uneven stitches still count as meeting.
// The differences are taken in 64 bits and cannot overflow.
bool Match(const PointI& a, const PointI& b)
{
    return std::llabs(int64_t(a.x) - b.x) <= 1 && std::llabs(int64_t(a.y) - b.y) <= 1;
}

bool IsSingle(const S2CObject& r)
{
    return r.kind == int32_t(ES2CObjectKind::Object) && r.object &&
           r.object->ObjectName() == ObjectTypes::NormalStitch;
}

ShapeListObjects::CurvePointType Corner()
{
    ShapeListObjects::CurvePointType t;
    t.type = ECurvePointType::CornerPoint;
    return t;
}

// Curve points of the polyline, with nearly straight points between corners removed.
void LinePoints(const PointI* points, int count, std::vector<PointI>& out, std::vector<int32_t>& types)
{
    std::vector<int> fitted;
    ConvertPolylineToCurve(points, count, kCurveTolerance1, kCurveTolerance2, out, fitted);
    types.assign(fitted.begin(), fitted.end());
    if (out.size() < 4)
        return;
    // After a removal i stays put, so the next point is tested against its new neighbour. A point
    // goes only when both neighbours are corners, the angle at it is above 120 and it lies less
    // than 1 from the line between them.
    for (size_t i = 1; i + 1 < out.size();) {
        if (types[i - 1] == kCorner && types[i + 1] == kCorner &&
            Maths::GetInternalAngleAtMidPoint(out[i - 1], out[i], out[i + 1]) > kStraightenAngle &&
            GetDistancePointToLine(out[i], out[i - 1], out[i + 1]) < kStraightenDistance) {
            out.erase(out.begin() + std::ptrdiff_t(i));
            types.erase(types.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

// Puts one record for points a..b of the run at k in place of its b - a single stitches.
void ReplaceRecords(size_t k, size_t a, size_t b, std::shared_ptr<ShapeListObjects::MyObject> object,
                    S2CObjects& records)
{
    // Both indexes are read before the erase. For a = 2 and b = 5, records k + 2 to k + 4 make way
    // for one record with the first one's start and the last one's end.
    const int32_t first = records[k + a].firstStitch;
    const int32_t last = records[k + b - 1].lastStitch;
    records.erase(records.begin() + std::ptrdiff_t(k + a), records.begin() + std::ptrdiff_t(k + b));
    records.insert(records.begin() + std::ptrdiff_t(k + a),
                   MakeRecord(ES2CObjectKind::Object, std::move(object), first, last));
}

// Turns down even stitches too when their length lies outside 8 to 60.
bool RegularLength(const PointI* points, int count, int32_t& length)
{
    length = kPresetLength;
    return FindStitchLength(points, count, length) && length >= kMinLineLength && length <= kMaxLineLength;
}

} // namespace

// Counts rounded distances in a histogram and takes the fullest bin as the length. For 10 points
// with six distances of 20, two of 21 and one of 40, the length is 20 and w is 6 + 2 = 8.
bool FindStitchLength(const PointI* points, int count, int32_t& length)
{
    if (count < 2)
        return false;
    std::array<int, kLengthBins + 1> histogram{};
    int mode = 0, best = 0, distinct = 0;
    double sum = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const double d = Maths::DistanceBetween2Points(points[i], points[i + 1]);
        const int bin = Maths::RoundHalfAwayFromZero(std::min(d, double(kLengthBins)));
        const int before = histogram[size_t(bin)]++;
        // True only when the raised count beats the best so far, so in a tie the bin that got
        // there first stays.
        if (before >= best) {
            mode = bin;
            best = histogram[size_t(bin)];
        }
        if (before == 0)
            ++distinct;
        sum += d;
    }
    // Adds the two bins on each side of the mode, so lengths that differ by rounding support each
    // other.
    int w = best;
    for (int off : {-2, -1, 1, 2})
        if (mode + off >= 0 && mode + off < kLengthBins)
            w += histogram[size_t(mode + off)];
    length = mode;
    // Regular means that w is large for the number of different lengths, or that stitches near the
    // mode cover over a third of the way. For the 10 points above, 8 is less than 40 / 3 = 13, but
    // 20 * 8 = 160 is more than 202 / 3, so they pass.
    return (distinct > 0 && w >= (4 * count) / distinct) || double(mode) * w > sum / 3;
}

// Point a is the start of record k + a, so points a to b stand for the b - a records from k + a
// on. False means that the records are unchanged.
bool ReplaceNormalStitchObjectsWithRunning(size_t k, const std::vector<PointI>& points, size_t a, size_t b,
                                           int32_t length, S2CObjects& records)
{
    if (b < a || b >= points.size() || k + b > records.size())
        return false;
    ShapeListObjects::SRunningStitch* line = nullptr;
    if (k + a > 0 && k + a < records.size() && records[k + a - 1].object &&
        records[k + a - 1].object->ObjectName() == ObjectTypes::RunningStitch)
        line = dynamic_cast<ShapeListObjects::SRunningStitch*>(records[k + a - 1].object.get());
    const size_t count = b - a + 1;
    if (count < 2)
        return false;
    // A lone stitch never starts a line. It can only lengthen the running line before it, and only
    // when it is no longer than that line's stitches.
    if (count == 2) {
        if (!line || Maths::DistanceBetween2Points(points[a], points[b]) > double(line->stitchLength))
            return false;
        line->InsertPoint("outline.-1", points[b], Corner(), ShapeListObjects::EInsertPointMode::Plain);
        // The range must be taken over before the erase removes the stitch's record.
        records[k + a - 1].lastStitch = records[k + a].lastStitch;
        records.erase(records.begin() + std::ptrdiff_t(k + a));
        return true;
    }
    std::vector<PointI> curve;
    std::vector<int32_t> types;
    LinePoints(points.data() + a, int(count), curve, types);
    if (curve.empty())
        return false;
    if (line && std::abs(int64_t(line->stitchLength) - length) <= 1) {
        // Starts at 1 because point 0 is where the run begins, which the line before it is taken
        // to reach already.
        for (size_t i = 1; i < curve.size(); ++i) {
            ShapeListObjects::CurvePointType t;
            t.type = ECurvePointType(types[i]);
            line->InsertPoint("outline.-1", curve[i], t, ShapeListObjects::EInsertPointMode::Plain);
        }
        records[k + a - 1].lastStitch = records[k + b - 1].lastStitch;
        records.erase(records.begin() + std::ptrdiff_t(k + a), records.begin() + std::ptrdiff_t(k + b));
        return true;
    }
    ReplaceRecords(k, a, b,
                   std::make_shared<ShapeListObjects::SRunningStitch>(curve.data(), types.data(),
                                                                     int32_t(curve.size()),
                                                                     uint32_t(std::max(length, 0))),
                   records);
    return true;
}

// Looks for a turning point i whose neighbours match, then widens the pair while the points
// further out match too. For X A B C D C B A the turn is at D, and the pair grows from 3 and 5 to
// 1 and 7.
bool CStitch2CanQh4::MergeAsDoubleStitchObject(size_t k, const std::vector<PointI>& p, S2CObjects& records)
{
    const size_t n = p.size();
    if (n < 3)
        return false;
    std::vector<std::pair<size_t, size_t>> runs;
    size_t previousHi = SIZE_MAX;
    for (size_t i = 1; i + 1 < n;) {
        if (Match(p[i - 1], p[i + 1])) {
            size_t lo = i - 1, hi = i + 1;
            if (lo >= 2 && hi < n - 1) {
                // Stopping at the previous run's end lets two runs share a point but not a stitch,
                // so no record is replaced twice.
                while (Match(p[lo - 1], p[hi + 1]) && lo != previousHi) {
                    --lo;
                    ++hi;
                    if (lo < 2 || hi >= n - 1)
                        break;
                }
            }
            // Asks for at least two stitches out and two back; a single stitch that returns is not
            // a line.
            if (hi - lo >= 4) {
                runs.emplace_back(lo, hi);
                previousHi = hi;
                i = hi + 1;
                continue;
            }
        }
        ++i;
    }
    bool merged = false;
    // Goes from the last run to the first, because each replacement shifts the records behind it
    // and the earlier indexes must stay valid.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const auto [lo, hi] = *run;
        // Only the outward half with the turning point describes the line: for 1 to 7 that is 8 /
        // 2 = 4 points.
        const size_t m = (hi - lo + 2) / 2;
        int32_t length = 0;
        if (!RegularLength(p.data() + lo, int(m), length))
            continue;
        std::vector<PointI> curve;
        std::vector<int32_t> types;
        LinePoints(p.data() + lo, int(m), curve, types);
        if (curve.empty())
            continue;
        auto line = std::make_shared<ShapeListObjects::SDoubleStitch>(curve.data(), types.data(),
                                                                      int32_t(curve.size()), uint32_t(length));
        ReplaceRecords(k, lo, hi, line, records);
        merged = true;
        // The ends may differ by a unit, since Match allows it. The line comes back to its own
        // start, so a neighbour has to be moved to meet it.
        if (p[hi] == p[lo])
            continue;
        const size_t at = k + lo;
        // The following single stitch is made to start at the line's start. Without one, the
        // stitch before and the line's start both move to the run's end.
        if (at + 1 < records.size() && IsSingle(records[at + 1])) {
            records[at + 1].object->SetPoint("outline.0", &p[lo], Corner(), {});
        } else if (at > 0 && IsSingle(records[at - 1])) {
            records[at - 1].object->SetPoint("outline.1", &p[hi], Corner(), {});
            line->SetPoint("outline.0", &p[hi], Corner(), {});
        }
    }
    return merged;
}

// A triple stitch shows as A B A B. A second one continues it as B C B C, so A B A B C B C at
// points 0 to 6 is one run.
bool CStitch2CanQh4::MergeAsTripleStitchObject(size_t k, const std::vector<PointI>& p, S2CObjects& records)
{
    const size_t n = p.size();
    if (n < 3)
        return false;
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 1; i + 1 < n;) {
        if (Match(p[i - 1], p[i + 1]) && i + 2 < n && Match(p[i], p[i + 2])) {
            size_t e = i + 2;
            bool stepped = false;
            // Each further triple adds three points, and e stays on the last point that fits the
            // pattern.
            for (size_t f = e + 3; f < n && Match(p[e], p[f - 1]) && Match(p[f - 2], p[f]); f = e + 3) {
                e = f;
                stepped = true;
            }
            // One triple stitch alone is not taken; the run needs at least two.
            if (stepped) {
                runs.emplace_back(i - 1, e);
                i = e + 1;
                continue;
            }
        }
        ++i;
    }
    bool merged = false;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const auto [lo, hi] = *run;
        // Every third point is a corner between triples: points 0, 3 and 6 of the run above give
        // A, B and C.
        std::vector<PointI> thirds;
        for (size_t i = lo; i <= hi; i += 3)
            thirds.push_back(p[i]);
        int32_t length = 0;
        if (!RegularLength(thirds.data(), int(thirds.size()), length))
            continue;
        std::vector<PointI> curve;
        std::vector<int32_t> types;
        LinePoints(thirds.data(), int(thirds.size()), curve, types);
        if (curve.empty())
            continue;
        auto line = std::make_shared<ShapeListObjects::STripleStitch>();
        ShapeListObjects::SetLinePointsImpl(*line, curve.data(), types.data(), int32_t(curve.size()));
        line->stitchLength = uint32_t(length);
        ReplaceRecords(k, lo, hi, std::move(line), records);
        merged = true;
    }
    return merged;
}

// Reads the distances in order and settles on a usual length as it goes. When a clearly different
// length takes over, it stops there and merges only the stitches before that.
bool CStitch2CanQh4::MergeAsRunningStitchObject(size_t k, const std::vector<PointI>& p, S2CObjects& records)
{
    const size_t n = p.size();
    if (n < 2)
        return false;
    std::array<int, kRunningBins + 1> histogram{};
    int best = -1, bestSum = -1, maxBin = -1, distinct = 0;
    double sum = 0;
    std::vector<double> clamped;
    size_t j = 0;
    for (; j + 1 < n; ++j) {
        const double d = Maths::DistanceBetween2Points(p[j], p[j + 1]);
        const double c = std::min(d, double(kRunningBins));
        const int bin = Maths::RoundHalfAwayFromZero(c);
        const bool empty = histogram[size_t(bin)] == 0;
        ++histogram[size_t(bin)];
        // v counts the stitches within 5 of this length and w is the distance they cover, both
        // from the stitches read so far.
        int v = histogram[size_t(bin)];
        double w = double(bin) * histogram[size_t(bin)];
        for (int b = bin - kRunningSpread; b <= bin + kRunningSpread; ++b)
            if (b != bin && b >= 0 && b < kRunningBins) {
                v += histogram[size_t(b)];
                w += double(b) * histogram[size_t(b)];
            }
        sum += d;
        maxBin = std::max(maxBin, bin);
        if (empty)
            ++distinct;
        // A length is considered only when its neighbourhood holds more stitches than any
        // considered before it.
        if (bin != best && v > bestSum) {
            // Three ways to accept: four stitches or more, all of one length; a neighbourhood
            // large enough for the number of different lengths; or, from the sixth stitch on, one
            // that covers more than two thirds of the way. The second needs two lengths, which
            // also keeps the divisor above 0.
            const bool accept = (j >= 3 && distinct == 1) ||
                                (distinct >= 2 && v >= ((int(n) - v) * 4) / (distinct - 1)) ||
                                (j >= 5 && w > 2 * sum / 3);
            bool stop = false;
            if (accept) {
                // The first accepted length is taken as it is. A later one within 5 is averaged
                // in, rounding up, so 20 and 23 give 22; one further off ends the run.
                if (best == -1)
                    best = bin;
                else if (std::abs(best - bin) > kRunningSpread)
                    stop = true;
                else
                    best = (best + bin + 1) / 2;
            }
            bestSum = v;
            if (stop)
                break;
        }
        // Not reached for the stitch that ends the run, so clamped holds exactly j lengths and the
        // run is points 0 to j.
        clamped.push_back(c);
    }

    // Too few stitches or no usable length: the whole run is offered as one line with its longest
    // stitch as the length. Three stitches of 20 come here, as a single length is accepted only at
    // the fourth.
    if (j < 3 || best < kMinLineLength)
        return ReplaceNormalStitchObjectsWithRunning(k, p, 0, j, maxBin, records);
    if (maxBin <= best + kRunningSpread)
        return ReplaceNormalStitchObjectsWithRunning(k, p, 0, j, best, records);
    // Some segments are much longer: the stretches between them, from the end.
    bool merged = false;
    // With a usual length of 20 and distances 20, 20, 20, 20, 50, 20, 20, the first stretch is
    // points 5 to 7 and the second points 0 to 4. Working from the end keeps the record indexes of
    // the earlier stretches valid.
    for (size_t e = j;;) {
        size_t a = e;
        while (a > 0 && int(clamped[a - 1]) <= best + kRunningSpread)
            --a;
        // The call stands before the || so that it is made for each stretch, even after one has
        // merged.
        merged = ReplaceNormalStitchObjectsWithRunning(k, p, a, e, best, records) || merged;
        if (a == 0)
            break;
        // Steps over the long stitch, which stays a single stitch between the two lines.
        e = a - 1;
    }
    return merged;
}

} // namespace QorSoftware::StitchToCan
