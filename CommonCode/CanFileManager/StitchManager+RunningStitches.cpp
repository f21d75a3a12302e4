/*
 * Turns curves or ready pixel lines into the needle points of running, double and triple stitches,
 * and of a running stitch interrupted by tabs. A curve is first flattened into a connected pixel
 * line with corner indices, then needle points are collected along that line. Double and triple
 * stitches take this finished path and sew it again, backwards or stretch by stretch. The
 * interface object holds no state and passes the plain walks to the static CStitchManager
 * functions, while both routes share the same sewing helpers. The tab variant has its own walk,
 * since it must know the pixel index of each needle point to drop those inside a tab.
 */
#include "CanFileManager/StitchManager+RunningStitches.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/StitchManager.h"

#include "Maths/BorderTracer.h"
#include "Maths/CurveModel.h"
#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace ShapeListObjects {

using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::RecreationParams::CollectRunningStitchNeedlePoints;

namespace {

constexpr int kAdjustmentLimit = 30; // moves of the candidate before it is taken as it is
// Rounds of two new boundaries tried for one pixel; the cap ends the search when the boundaries do
// not grow.
constexpr int kTabBoundarySearches = 9;

void AddNormal(ICreateStitchesContext& ctx, const PointI& p) { ctx.Add(CEmbStitch(p, EmbStitchType::Stitch, true, true)); }

void AddAll(ICreateStitchesContext& ctx, const std::vector<PointI>& points)
{
    for (const PointI& p : points)
        AddNormal(ctx, p);
}

// The connected pixel line of a curve and its corner indices; false for an unknown handling.
bool FlattenCurve(const PointI* points, const int32_t* types, int32_t count, EQorCurveHandling handling,
                  std::vector<PointI>& line, std::vector<int32_t>& corners)
{
    switch (handling) {
    case EQorCurveHandling::CornerFlagCurve: {
        // The corner buffer is passed as a bare pointer and so must have its room beforehand;
        // afterwards it is cut to the stored number, with a negative result taken as no corners.
        corners.resize(size_t(count) * 2 + 2);
        const int stored = QorSoftware::Maths::QorCurveToPixels2(line, points, types, count, corners.data());
        corners.resize(size_t(std::max(stored, 0)));
        return true;
    }
    case EQorCurveHandling::OpenSections:
    case EQorCurveHandling::ClosedSections: {
        QorSoftware::Maths::CQorCurve2 curve;
        curve.integerPoints = points;
        curve.pointTypes = types;
        curve.pointCount = uint32_t(count);
        // The two section handlings differ only in whether the curve is closed.
        curve.closing = handling == EQorCurveHandling::OpenSections ? QorSoftware::Maths::Open
                                                                     : QorSoftware::Maths::Closed;
        auto [pixels, indices] = QorSoftware::Maths::ToPixellineAndCornerIndices(curve.ToCurveSections());
        line = std::move(pixels);
        corners = std::move(indices);
        return true;
    }
    }
    return false;
}

// The integer types of a view: the int pointer itself, or a copy of the curve types.
const int32_t* IntTypes(PointTypeView types, int32_t count, std::vector<int32_t>& storage)
{
    // Without either kind of type the result is null, and CStitchManager::RunningStitch then
    // produces nothing.
    if (types.intTypes || !types.curveTypes)
        return types.intTypes;
    storage.resize(size_t(std::max(count, 0)));
    for (size_t i = 0; i < storage.size(); ++i)
        storage[i] = types[i];
    // The pointer refers to the caller's storage, which has to outlive its use.
    return storage.data();
}

using ZigZagFn = std::function<void(const std::vector<PointI>&, std::vector<PointI>&, int32_t)>;

// The double stitch over running needle points that begin with the first one.
void SewDouble(ICreateStitchesContext& ctx, std::vector<PointI> path, int32_t stitchLength, int32_t width,
               bool endTurn, const ZigZagFn& zigzag)
{
    const size_t n = path.size();
    if (n == 0)
        return;
    // Without a zigzag, or with no inner point to shift, the same points are sewn there and back
    // and endTurn has no effect. The last point is sewn once: A B C becomes A B C B A.
    if (width == 0 || n <= 2) {
        for (size_t i = 0; i + 1 < n; ++i)
            AddNormal(ctx, path[i]);
        for (size_t i = n; i-- > 0;)
            AddNormal(ctx, path[i]);
        return;
    }
    std::vector<PointI> z;
    zigzag(path, z, width);
    // The zigzag must keep one point for each path point, because the way back uses the same
    // indices in both lists. A different size sews nothing.
    if (z.size() != n)
        return;
    if (!endTurn) {
        AddAll(ctx, path);
        // The way out runs on the path itself and the way back on the shifted inner points, ending
        // exactly on the first point. Four points give P0 P1 P2 P3 z2 z1 P0.
        for (size_t i = n - 1; i-- > 1;)
            AddNormal(ctx, z[i]);
        AddNormal(ctx, path[0]);
        return;
    }
    // Turn on a longer stitch: a short last one gives up the point before it.
    const double turnLength = double((2 * int64_t(stitchLength)) / 3);
    // The integer division makes the limit 16 for a stitch length of 25. The point is removed from
    // both lists to keep their indices parallel, and since n is at least 3 here, two points or
    // more remain.
    if (QorSoftware::Maths::DistanceBetween2Points(path[n - 2], path[n - 1]) < turnLength) {
        path.erase(path.begin() + std::ptrdiff_t(n - 2));
        z.erase(z.begin() + std::ptrdiff_t(n - 2));
    }
    const size_t m = path.size() - 1;
    for (size_t i = 0; i < m; ++i)
        AddNormal(ctx, path[i]);
    // Twice the shift of the point before the end. A shift of (0, -5) puts the two turn points 10
    // below and 10 above the end point in y, so the turn is a cross stitch in place of the end
    // point. With only two points left the shift is 0 and both fall on the end point.
    const int64_t ex = 2 * (int64_t(z[m - 1].x) - path[m - 1].x), ey = 2 * (int64_t(z[m - 1].y) - path[m - 1].y);
    AddNormal(ctx, PointI{int32_t(path[m].x + ex), int32_t(path[m].y + ey)});
    AddNormal(ctx, PointI{int32_t(path[m].x - ex), int32_t(path[m].y - ey)});
    AddNormal(ctx, path[m - 1]);
    // Point m - 1 was just sewn unshifted, so the way back continues from m - 2. The first zigzag
    // point is not shifted, which brings the needle back to the start.
    for (size_t i = m - 1; i-- > 0;)
        AddNormal(ctx, z[i]);
}

// Covers each stretch forwards, backwards and forwards again. From start S, the path A B gives A S
// A B A B, so the sewing ends at the end of the path. The path must not contain S, which is passed
// as previous.
void SewTriple(ICreateStitchesContext& ctx, const std::vector<PointI>& path, PointI previous)
{
    for (const PointI& p : path) {
        AddNormal(ctx, p);
        AddNormal(ctx, previous);
        AddNormal(ctx, p);
        previous = p;
    }
}

// A length of at least 1 makes the tab walk's first candidate lie beyond its start, and it keeps
// the turn limit of the double stitch from being negative.
int32_t ClampedLength(int32_t length) { return std::max(length, 1); }

// The index is the place on the pixel line, which is what the stitched segments are measured in.
struct NeedleRecord {
    PointI position;
    int32_t index;
};

// The running-stitch walk of the tab variant: distances rounded, pixel indices kept,
// the corner list as given.
std::vector<NeedleRecord> TabNeedleRecords(const std::vector<PointI>& p, const std::vector<int32_t>& c,
                                           int32_t length, bool addFirst)
{
    const int64_t n = int64_t(p.size());
    const int64_t corners = int64_t(c.size());
    std::vector<NeedleRecord> records;
    if (addFirst)
        records.push_back({p[0], 0});
    // A line no longer than one stitch and without inner corners skips the walk and gets just its
    // last pixel.
    if (!(corners <= 1 && n <= length)) {
        // a is the pixel index of the last needle point, s the correction to the pixel count of
        // the next stitch, j the next corner and k the moves made so far.
        int64_t a = 0, candidate = length, s = 0, j = 0;
        int k = 0;
        while (j < corners - 1 || candidate < n) {
            // A corner at or before the candidate takes precedence, so no stitch cuts across it;
            // the next stitch is then measured from the corner.
            if (j < corners && candidate >= c[size_t(j)]) {
                const int32_t corner = c[size_t(j)];
                if (corner < 0 || corner >= n)
                    break;
                records.push_back({p[size_t(corner)], corner});
                if (++j >= corners)
                    break;
                a = corner;
            } else {
                if (candidate < 0 || candidate >= n)
                    break;
                const int64_t d =
                    QorSoftware::Maths::RoundHalfAwayFromZero(QorSoftware::Maths::DistanceBetween2Points(
                        p[size_t(a)], p[size_t(candidate)]));
                // On a diagonal with length 10 the candidate goes from pixel 10 back to pixel 7,
                // whose distance 9.9 rounds to 10. With length 12, pixel 8 rounds to 11 and pixel
                // 9 to 13, so the candidate swings between them until the move limit accepts pixel
                // 8.
                if (k == kAdjustmentLimit || d == length) {
                    records.push_back({p[size_t(candidate)], int32_t(candidate)});
                    a = candidate;
                    s = 0;
                    k = 0;
                } else {
                    s += d < length ? 1 : -1;
                    ++k;
                }
            }
            candidate = a + length + s;
        }
    }
    // The end of the line is recorded whichever way the walk ended.
    records.push_back({p[size_t(n - 1)], int32_t(n - 1)});
    return records;
}

// The stitched stretches (first and last pixel index, inclusive) between the tabs.
std::vector<std::pair<int32_t, int32_t>> StitchedSegments(const std::vector<PointI>& p, int32_t firstTab,
                                                          int32_t tabSpacing, int32_t tabLength)
{
    // Boundaries are distances along the line, alternately the start and the end of a tab. First
    // tab 10, length 5 and spacing 20 give 10, 15, 35, 40 and so on, with the spacing counted from
    // the end of one tab to the start of the next.
    std::vector<double> boundaries{double(firstTab), double(firstTab) + double(tabLength)};
    std::vector<std::pair<int32_t, int32_t>> segments;
    double covered = 0.0;
    int previousParity = -1;
    int32_t segmentStart = 0;
    const int32_t n = int32_t(p.size());
    for (int32_t k = 1; k < n; ++k) {
        covered += QorSoftware::Maths::DistanceBetween2Points(p[size_t(k)], p[size_t(k - 1)]);
        // The position of the first boundary not below the covered distance tells the state: even
        // is stitched, odd is inside a tab. With 10 and 15 as boundaries, distance 10 is still
        // stitched, 11 to 15 are tab and 16 is stitched again.
        auto found = std::lower_bound(boundaries.begin(), boundaries.end(), covered);
        for (int extension = 0; found == boundaries.end() && extension < kTabBoundarySearches; ++extension) {
            boundaries.push_back(boundaries.back() + tabSpacing);
            boundaries.push_back(boundaries.back() + tabLength);
            found = std::lower_bound(boundaries.begin(), boundaries.end(), covered);
        }
        // Boundaries that never grow (tab spacing plus length of 0 or less) leave the rest stitched.
        const int parity = found == boundaries.end() ? 0 : int((found - boundaries.begin()) % 2);
        if (parity != previousParity) {
            // The first pixel past the tab start still closes the stretch. On a horizontal line of
            // 51 pixels the numbers above give the segments 0 to 11, 16 to 36 and 41 to 50.
            if (parity == 1)
                segments.push_back({segmentStart, k});
            // The loop begins at pixel 1, so a state found there also covers pixel 0.
            segmentStart = k == 1 ? 0 : k;
            previousParity = parity;
        }
    }
    // A line that ends in a stitched state has an open stretch, which is closed at the last pixel.
    if (previousParity == 0)
        segments.push_back({segmentStart, n - 1});
    return segments;
}

class CRunningStitches final : public IStitchManager_RunningStitches {
public:
    void RunningStitch(ICreateStitchesContext& ctx, const PointI* points, PointTypeView types, int32_t count,
                       int32_t stitchLength, EQorCurveHandling handling) override
    {
        AddAll(ctx, RunningStitch(points, types, count, stitchLength, false, handling));
    }
    void RunningStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                    int32_t stitchLength) override
    {
        AddAll(ctx, RunningStitchFromPixelLine(pixels, count, stitchLength, false));
    }
    std::vector<PointI> RunningStitch(const PointI* points, PointTypeView types, int32_t count, int32_t stitchLength,
                                      bool addFirst, EQorCurveHandling handling) override
    {
        // Holds converted types for the duration of the call, as IntTypes may return a pointer
        // into it.
        std::vector<int32_t> storage;
        std::vector<PointI> out;
        CStitchManager::RunningStitch(points, IntTypes(types, count, storage), count, stitchLength, out, addFirst,
                                      handling);
        return out;
    }
    std::vector<PointI> RunningStitchFromPixelLine(const PointI* pixels, int32_t count, int32_t stitchLength,
                                                   bool addFirst) override
    {
        std::vector<PointI> out;
        CStitchManager::RunningStitchFromPixelLine(pixels, count, stitchLength, out, addFirst);
        return out;
    }
    std::vector<PointI> RunningStitchWithTabs(const PointI* points, PointTypeView types, int32_t count,
                                              int32_t stitchLength, bool addFirst, int32_t firstTab,
                                              int32_t tabSpacing, int32_t tabLength) override
    {
        if (!points || count < 1)
            return {};
        CCurveRep rep(points, types, uint64_t(count), false);
        const auto& [pixels, corners] = rep.Polyline(true);
        if (pixels.size() < 2)
            return {};
        // Both helpers get the same pixel line, which is what makes the record indices comparable
        // with the segments.
        const auto records = TabNeedleRecords(pixels, corners, ClampedLength(stitchLength), addFirst);
        const auto segments = StitchedSegments(pixels, firstTab, tabSpacing, tabLength);
        std::vector<PointI> out;
        out.reserve(records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            const int32_t index = records[i].index;
            // Segments are ascending and apart: the first one not ending before the index.
            auto s = std::lower_bound(segments.begin(), segments.end(), index,
                                      [](const std::pair<int32_t, int32_t>& seg, int32_t v) { return seg.second < v; });
            const bool inside = s != segments.end() && s->first <= index;
            // The last needle point stays even when it lies in a tab, so the line is sewn to its
            // end. With segments 0 to 11 and 16 to 36, a record at pixel 13 finds the second
            // segment, which starts too late, and is dropped.
            if (inside || i + 1 == records.size())
                out.push_back(records[i].position);
        }
        return out;
    }
    void DoubleStitch(ICreateStitchesContext& ctx, const PointI* points, PointTypeView types, int32_t count,
                      int32_t stitchLength, EQorCurveHandling handling, int32_t zigzagWidth, bool endTurn) override
    {
        // The path is collected with its first point, because the double stitch has to return
        // there. The clamped length only sets the limit for the turn.
        SewDouble(ctx, RunningStitch(points, types, count, stitchLength, true, handling), ClampedLength(stitchLength),
                  zigzagWidth, endTurn, ZigZag());
    }
    void DoubleStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                   int32_t stitchLength, int32_t zigzagWidth, bool endTurn) override
    {
        SewDouble(ctx, RunningStitchFromPixelLine(pixels, count, stitchLength, true), ClampedLength(stitchLength),
                  zigzagWidth, endTurn, ZigZag());
    }
    void GetZigZagStitches(const std::vector<PointI>& input, std::vector<PointI>& output, int32_t width) override
    {
        CStitchManager::GetZigZagStitches(input, output, width);
    }
    void TripleStitch(ICreateStitchesContext& ctx, const PointI* points, PointTypeView types, int32_t count,
                      int32_t stitchLength, EQorCurveHandling handling) override
    {
        // Checked here because points[0] is read as the start of the first stretch.
        if (!points || count < 1)
            return;
        SewTriple(ctx, RunningStitch(points, types, count, stitchLength, false, handling), points[0]);
    }
    void TripleStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                   int32_t stitchLength) override
    {
        if (!pixels || count < 1)
            return;
        SewTriple(ctx, RunningStitchFromPixelLine(pixels, count, stitchLength, false), pixels[0]);
    }
    void RunDblTripleStitch(ICreateStitchesContext& ctx, CCurveRep& curve, int32_t stitchLength, ERunType runType,
                            DoubleParams params) override
    {
        const auto& [points, types] = curve.AsQorCurve();
        if (points.empty())
            return;
        // The walks count in int32_t, so a larger curve is cut at that limit.
        const int32_t count = int32_t(std::min<size_t>(points.size(), size_t(std::numeric_limits<int32_t>::max())));
        const PointTypeView view(types.data());
        switch (runType) {
        case ERunType::Running:
            RunningStitch(ctx, points.data(), view, count, stitchLength, EQorCurveHandling::CornerFlagCurve);
            return;
        case ERunType::Double:
            // The linking parameter acts as endTurn, and the unsigned zigzag width is capped so
            // that the conversion cannot make it negative.
            DoubleStitch(ctx, points.data(), view, count, stitchLength, EQorCurveHandling::CornerFlagCurve,
                         int32_t(std::min<uint32_t>(params.zigzagWidth, uint32_t(std::numeric_limits<int32_t>::max()))),
                         params.linking);
            return;
        case ERunType::Triple:
            TripleStitch(ctx, points.data(), view, count, stitchLength, EQorCurveHandling::CornerFlagCurve);
            return;
        }
    }

private:
    ZigZagFn ZigZag()
    {
        // Captures this, so the function must not outlive the object; SewDouble uses it only
        // during the call.
        return [this](const std::vector<PointI>& in, std::vector<PointI>& out, int32_t width) {
            GetZigZagStitches(in, out, width);
        };
    }
};

} // namespace

std::unique_ptr<IStitchManager_RunningStitches> MakeRunningStitchesObj() { return std::make_unique<CRunningStitches>(); }

void CStitchManager::RunningStitch(const PointI* points, const int32_t* types, int32_t count, int32_t stitchLength,
                                   std::vector<PointI>& out, bool addFirst, EQorCurveHandling handling)
{
    // On bad input or an unknown handling out stays as it was, so callers that pass an empty list
    // get an empty path.
    if (!points || !types || count < 1)
        return;
    std::vector<PointI> line;
    std::vector<int32_t> corners;
    if (!FlattenCurve(points, types, count, handling, line, corners))
        return;
    CollectRunningStitchNeedlePoints(line.data(), int(line.size()), corners.data(), int(corners.size()),
                                     stitchLength, addFirst, out);
}

void CStitchManager::RunningStitch(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types,
                                   int32_t count, int32_t stitchLength, EQorCurveHandling handling)
{
    std::vector<PointI> out;
    RunningStitch(points, types, count, stitchLength, out, false, handling);
    AddAll(ctx, out);
}

void CStitchManager::RunningStitchFromPixelLine(const PointI* pixels, int32_t count, int32_t stitchLength,
                                                std::vector<PointI>& out, bool addFirst)
{
    if (!pixels || count < 1)
        return;
    std::vector<int> corners;
    QorSoftware::Maths::CBorderTracer::FindCorners(pixels, count, corners);
    // The walk gets both ends of the line as corners. The front is handled first, which also
    // guarantees that back() has an element to read. For 50 pixels and a found corner 20 the list
    // becomes 0, 20, 49; a single pixel gives just 0.
    if (corners.empty() || corners.front() != 0)
        corners.insert(corners.begin(), 0);
    if (corners.back() != count - 1)
        corners.push_back(count - 1);
    CollectRunningStitchNeedlePoints(pixels, count, corners.data(), int(corners.size()), stitchLength, addFirst,
                                     out);
}

void CStitchManager::RunningStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                                int32_t stitchLength)
{
    std::vector<PointI> out;
    RunningStitchFromPixelLine(pixels, count, stitchLength, out, false);
    AddAll(ctx, out);
}

void CStitchManager::DoubleStitch(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types,
                                  int32_t count, int32_t stitchLength, EQorCurveHandling handling,
                                  int32_t zigzagWidth, bool endTurn)
{
    std::vector<PointI> path;
    RunningStitch(points, types, count, stitchLength, path, true, handling);
    SewDouble(ctx, std::move(path), ClampedLength(stitchLength), zigzagWidth, endTurn, &GetZigZagStitches);
}

void CStitchManager::DoubleStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                               int32_t stitchLength, int32_t zigzagWidth, bool endTurn)
{
    std::vector<PointI> path;
    RunningStitchFromPixelLine(pixels, count, stitchLength, path, true);
    SewDouble(ctx, std::move(path), ClampedLength(stitchLength), zigzagWidth, endTurn, &GetZigZagStitches);
}

// Shifts the inner points by half the width at right angles to the line, to alternate sides. The
// end points keep their place and the output has as many points as the input, as SewDouble
// requires.
void CStitchManager::GetZigZagStitches(const std::vector<PointI>& input, std::vector<PointI>& output, int32_t width)
{
    if (input.empty())
        return;
    output = input;
    if (input.size() < 3)
        return;
    const double h = double(width) * 0.5;
    for (size_t i = 1; i + 1 < input.size(); ++i) {
        // The direction is taken between the two neighbours in the input, not in the output, so
        // shifts already made do not affect the next ones.
        const double dx = double(input[i - 1].x) - input[i + 1].x;
        const double dy = double(input[i - 1].y) - input[i + 1].y;
        // Coinciding neighbours give no direction and a length of 0 to divide by, so the point
        // stays unshifted.
        if (dx == 0 && dy == 0)
            continue;
        const double l = std::sqrt(dx * dx + dy * dy);
        // The casts cut towards zero. Neighbours (0, 0) and (30, 40) with width 5 give 2.0 and 1.5
        // in size, so the point moves by 2 in x and 1 in y.
        const int64_t ox = int64_t(dy * h / l), oy = int64_t(dx * h / l);
        PointI& p = output[i];
        // On a horizontal line towards larger x with width 10, odd points move to y - 5 and even
        // ones to y + 5.
        if (i % 2 == 1) {
            p.x = int32_t(p.x - ox);
            p.y = int32_t(p.y + oy);
        } else {
            p.x = int32_t(p.x + ox);
            p.y = int32_t(p.y - oy);
        }
    }
}

void CStitchManager::TripleStitch(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types,
                                  int32_t count, int32_t stitchLength, EQorCurveHandling handling)
{
    if (!points || count < 1)
        return;
    std::vector<PointI> path;
    // Collected without the first point, which goes to SewTriple separately as the start of the
    // first stretch.
    RunningStitch(points, types, count, stitchLength, path, false, handling);
    SewTriple(ctx, path, points[0]);
}

void CStitchManager::TripleStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                               int32_t stitchLength)
{
    if (!pixels || count < 1)
        return;
    std::vector<PointI> path;
    RunningStitchFromPixelLine(pixels, count, stitchLength, path, false);
    SewTriple(ctx, path, pixels[0]);
}

} // namespace ShapeListObjects
