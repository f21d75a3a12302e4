// Satin-area stitching: the underlays, pull compensation and widening of the sides, the
// one satin column along the ladder and its split so that the pass ends at the end
// point.
#include "CanFileManager/CreateStitches/SatinArea/SatinArea.h"

#include "CanFileManager/CreateStitches/SatinArea-Impl.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/StitchManager+ContinuousSatin.h"
#include "Maths/CurveModel.h"
#include "Maths/CurveToPixels.h"
#include "Maths/OffsetPolygon.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// Coordinates are tenths of a millimetre, as the minimum satin width below shows, so the edge walk
// is offset by 0.4 mm.
constexpr int32_t kEdgeWalkFlattening = 15;
constexpr double kEdgeWalkInset = -4.0;
constexpr float kEdgeWalkMinimumArea = 30.0f;
constexpr int32_t kEdgeWalkStitchLength = 15;
constexpr int32_t kUnderlayDensity = 40;
constexpr int32_t kUnderlayCompensationDrop = 5;
constexpr int32_t kUnderlayBreakupLength = 20;
constexpr CSatinArea::TravelType kUnderlayTravel = 1;
constexpr CSatinArea::TravelType kSatinTravel = 2;
// Only a satin whose travelType has this value takes the type passed to CreateStitches; with
// another value it keeps its own.
constexpr CSatinArea::TravelType kTravelGivenPerPass = 3;
// The same value as kSatinTravel, so a satin pass using its given type keeps the head and an
// underlay pass does not.
constexpr CSatinArea::TravelType kTravelKeepingHead = 2;
// The satin is at least 1 mm wide.
constexpr int32_t kMinimumSatinWidth = 10;
constexpr int32_t kWholeProfile = -1;
constexpr int32_t kCornerPoint = 1;
// Percentages from files are held to this: beyond it the sides would leave the
// coordinate range.
constexpr int32_t kMaxCompensationPercent = 100;
// Fewer pixels give no sections.
constexpr size_t kMinimumPixelLine = 3;

int64_t SquaredDistance(PointI a, PointI b)
{
    // Widened before subtracting, since the difference of two int32 coordinates can leave the
    // int32 range.
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

double Distance(PointI a, PointI b) { return std::sqrt(double(SquaredDistance(a, b))); }

PointI Moved(PointI p, double dx, double dy)
{
    return {RoundHalfAwayFromZero(p.x + dx), RoundHalfAwayFromZero(p.y + dy)};
}

// A stored index outside the outline falls back to point 0.
int32_t IndexFor(int32_t stored, int32_t count) { return stored >= 0 && stored < count ? stored : 0; }

// Flattens the closed outline to a polygon, turns it so that it begins and ends at start, offsets
// it and sews each remaining contour as a separate run.
void AppendEdgeWalk(std::vector<std::vector<PointI>>& runs, const PointI* points, const int32_t* types,
                    int32_t count, PointI start)
{
    std::vector<PointI> closed(points, points + count);
    std::vector<int32_t> closedTypes(types, types + count);
    closed.push_back(points[0]);
    closedTypes.push_back(types[0]);
    std::vector<PointI> polygon;
    const int closedCount = count + 1;
    QorSoftware::Maths::ConvertShapeToPolygon(polygon, closed.data(), closedTypes.data(), closedCount,
                                              kEdgeWalkFlattening);
    if (polygon.size() >= 2) {
        size_t nearest = 0;
        int64_t best = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i < polygon.size() && best != 0; ++i) {
            const int64_t d = SquaredDistance(polygon[i], start);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        // The closing duplicate must go before the rotation, or it would end up as a doubled
        // vertex in the middle. It is never the nearest one found, because it only ties with
        // vertex 0 and the search keeps the first minimum.
        if (polygon.back() == polygon.front())
            polygon.pop_back();
        if (nearest != 0 && nearest < polygon.size())
            std::rotate(polygon.begin(), polygon.begin() + std::ptrdiff_t(nearest), polygon.end());
        // The nearest vertex is replaced by start itself, so the polygon passes exactly through
        // the start point even when that lies between two flattened vertices.
        polygon.front() = start;
        if (polygon.back() != start)
            polygon.push_back(start);
    }
    QorSoftware::Maths::OffsetGroups groups;
    QorSoftware::Maths::OffsetPolygon({polygon}, kEdgeWalkInset, QorSoftware::Maths::JoinRound, groups, false);
    QorSoftware::Maths::FilterOutTinyOutlineOrHole(groups, kEdgeWalkMinimumArea);
    for (const auto& group : groups)
        for (const auto& contour : group) {
            if (contour.empty())
                continue;
            // The offset contours come without point types while RunningStitch takes one per
            // point, so each point is passed as a corner.
            const std::vector<int32_t> corners(contour.size(), kCornerPoint);
            std::vector<PointI> run;
            CStitchManager::RunningStitch(contour.data(), corners.data(), int32_t(contour.size()),
                                          kEdgeWalkStitchLength, run, true, EQorCurveHandling::CornerFlagCurve);
            runs.push_back(std::move(run));
        }
}

class SatinAreaStitcher final : public ISatinAreaStitchShape {
public:
    void StitchShape(std::vector<std::vector<PointI>>& lines, const PointI* points, const int32_t* types,
                     int32_t count, const SSatinArea& area, const std::vector<SatinAreaDirectionLine>& directionLines,
                     const CStitchManager::PatternInfo& pattern, bool curveHandling) override
    {
        CSatinArea::StitchShape(lines, points, types, count, area, directionLines, pattern, curveHandling);
    }
};

} // namespace

ISatinAreaStitchShape& DefaultSatinAreaStitchShape()
{
    // One instance can serve all callers because it has no state; each StitchShape call builds its
    // own CSatinArea.
    static SatinAreaStitcher stitcher;
    return stitcher;
}

CSatinArea::CSatinArea() = default;
CSatinArea::~CSatinArea() = default;

// Appends up to three runs in sewing order: edge walk, zigzag underlay, then the satin. Both
// underlays are asked to return to the start point, so that the satin can begin there and finish
// at the end point.
void CSatinArea::StitchShape(std::vector<std::vector<PointI>>& runs, const PointI* points, const int32_t* types,
                             int32_t count, const SSatinArea& area,
                             const std::vector<SatinAreaDirectionLine>& directionLines,
                             const CStitchManager::PatternInfo& pattern, bool curve2)
{
    if (!points || !types || count <= 0)
        return;
    const MyObjShapeWithHoles* shape = area.Shape();
    const PointI start = points[size_t(IndexFor(shape ? shape->CheckedStartIndex() : 0, count))];
    const PointI end = points[size_t(IndexFor(shape ? shape->CheckedEndIndex() : 0, count))];

    CSatinArea satin;
    // The size test comes first and short-circuits, so Initialize is not run on an outline too
    // large for a pixel line.
    const bool ok = OutlineFitsPixelLine(points, size_t(count)) &&
                    satin.Initialize(points, types, count, directionLines);
    if (!ok) {
        // Without a usable outline the area becomes one straight stitch from start to end. It
        // continues the last run if that already stops at start, otherwise it opens a new one.
        if (runs.empty() || runs.back().empty() || runs.back().back() != start)
            runs.push_back({start});
        runs.back().push_back(end);
        return;
    }
    if (area.edgeWalkUnderlay)
        AppendEdgeWalk(runs, points, types, count, start);
    const int32_t compensation =
        std::clamp(int32_t(area.compensation), -kMaxCompensationPercent, kMaxCompensationPercent);
    // Capped before the cast, because a larger unsigned value would turn negative as an int32.
    const int32_t stitchLength = int32_t(std::min<uint32_t>(area.stitchLength, INT32_MAX));
    const int32_t density = int32_t(std::min<uint32_t>(area.density, INT32_MAX));
    if (area.zigZagUnderlay) {
        satin.density = kUnderlayDensity;
        // The underlay is compensated 5 points less than the satin and never widened, so it stays
        // under the satin: 20 gives 0, 3 gives -2 and -10 gives -15.
        satin.compensation = std::min(compensation - kUnderlayCompensationDrop, 0);
        satin.stitchLength = stitchLength;
        std::vector<PointI> run;
        satin.CreateStitches(run, start, start, pattern, kUnderlayTravel, kUnderlayBreakupLength, curve2);
        runs.push_back(std::move(run));
    }
    // The same object is used again for the satin. CreateStitches rebuilds the pixel line from the
    // outline points, so the narrowed sides of the underlay do not carry over.
    satin.density = density;
    satin.compensation = compensation;
    satin.stitchLength = stitchLength;
    std::vector<PointI> run;
    satin.CreateStitches(run, start, end, pattern, kSatinTravel, {}, curve2);
    runs.push_back(std::move(run));
}

// Every change of the pixel line goes through here, because the lookup is set up from the vector's
// data pointer. It is reset before the old pixels are released and filled again from the new ones.
void CSatinArea::SetPixelLine(std::vector<PointI> pixels)
{
    m_lookup.ResetLookup();
    m_pixels = std::move(pixels);
    m_lookup.SetPoints(m_pixels.data(), int(m_pixels.size()));
}

void CSatinArea::CopySide(int32_t start, int32_t end, bool forward, std::vector<PointI>& side) const
{
    side.clear();
    // Both ends are included and the walk wraps around the closed line. With 100 pixels, 98 to 1
    // forward gives 98, 99, 0, 1, and 1 to 98 backward gives the same four in reverse. Equal ends
    // give one pixel, not the whole loop.
    const int32_t n = (forward ? Mod(int64_t(end) - start) : Mod(int64_t(start) - end)) + 1;
    for (int32_t i = 0; i < n; ++i)
        side.push_back(m_pixels[size_t(Mod(int64_t(start) + (forward ? i : -i)))]);
}

// The inverse of CopySide: with the same indices and direction it writes each side pixel back to
// where it was read. The array pixels must span the whole pixel line. Where two sections share a
// boundary pixel, the section written later wins.
void CSatinArea::RestoreEdgePoints(int32_t index, int32_t last, bool forward, PointI* pixels,
                                   const PointI* side) const
{
    const int32_t n = (forward ? Mod(int64_t(last) - index) : Mod(int64_t(index) - last)) + 1;
    for (int32_t i = 0; i < n; ++i)
        pixels[Mod(int64_t(index) + (forward ? i : -i))] = side[i];
}

// Builds the pixel line, shapes its two sides by compensation and minimum width, and has them
// filled as one continuous column. The needle points are then split at the one nearest to end, so
// that the pass finishes there. Stitches are appended to output; what it already holds is kept.
void CSatinArea::CreateStitches(std::vector<PointI>& output, PointI start, PointI end,
                                const CStitchManager::PatternInfo& pattern, QorSoftware::optional<TravelType> travel,
                                QorSoftware::optional<int32_t> breakupLength, bool curve2)
{
    // Put back on both exits. Otherwise the type of the underlay pass would stay in the object,
    // and the satin pass after it could no longer apply its own.
    const TravelType savedTravel = travelType;
    if (travel && travelType == kTravelGivenPerPass)
        travelType = *travel;
    currentPoint = start;

    std::vector<PointI> pixels;
    if (curve2) {
        QorSoftware::Maths::CQorCurve2 curve;
        curve.integerPoints = m_points.data();
        curve.pointTypes = m_types.data();
        curve.pointCount = uint32_t(m_pointCount);
        curve.closing = QorSoftware::Maths::Closed;
        pixels = QorSoftware::Maths::ToPixelline(curve.ToCurveSections());
    } else {
        // One point more than m_pointCount is read here, so both arrays need a closing entry after
        // the counted ones. The other branch marks the curve as closed instead.
        pixels = QorSoftware::Maths::QorCurveToPixels(m_points.data(), m_types.data(), m_pointCount + 1);
    }
    // The line is walked cyclically, so a repeated first pixel at its end would be met twice.
    RemoveEndPointsEqualToFirst(pixels);
    if (pixels.size() < kMinimumPixelLine) {
        // An outline of a point or two: the pass is a plain stitch to the end point.
        if (output.empty() || output.back() != start)
            output.push_back(start);
        if (end != start)
            output.push_back(end);
        travelType = savedTravel;
        return;
    }
    SetPixelLine(std::move(pixels));
    // Sections refer to pixels by index, so the line has to be in place first. The steps below
    // move pixels but never add or remove any, which keeps those indices valid.
    SetupDirectionLineExtraData(&end);

    if (compensation != 0) {
        // Sections are read from the unchanged m_pixels and written to the copy, so a boundary
        // pixel shared by two sections is not compensated twice.
        std::vector<PointI> copy = m_pixels;
        std::vector<PointI> side1, side2;
        for (size_t k = 0; k < m_sections.size(); ++k) {
            const CStitchingSection& s = m_sections[k];
            CopySide(s.side1Start, s.side1End, true, side1);
            CopySide(s.side2Start, s.side2End, false, side2);
            // The first and last sections run out to a tip, where facing pixels are too close to
            // give a steady direction. Their pixels all move parallel to the section's inner edge
            // instead. A middle section passes (0, 0), and each pixel then moves along the line to
            // its own partner.
            PointI direction{0, 0};
            if (k == 0)
                direction = {side1.back().x - side2.back().x, side1.back().y - side2.back().y};
            else if (k + 1 == m_sections.size())
                direction = {side1.front().x - side2.front().x, side1.front().y - side2.front().y};
            CompensateSatinSides(side1.data(), side2.data(), int32_t(side1.size()), int32_t(side2.size()),
                                 compensation, direction);
            RestoreEdgePoints(s.side1Start, s.side1End, true, copy.data(), side1.data());
            RestoreEdgePoints(s.side2Start, s.side2End, false, copy.data(), side2.data());
        }
        SetPixelLine(std::move(copy));
    }
    // Runs after compensation, since a negative percentage can narrow the column below the
    // minimum.
    PostThickenPoints(kMinimumSatinWidth);

    ContinuousColumnDesc desc;
    std::vector<int32_t> bounds1, bounds2;
    // Takes the start of each section plus the end of the last, so 3 sections give 4 boundaries
    // per side. At least one section is required.
    for (const auto& s : m_sections) {
        bounds1.push_back(s.side1Start);
        bounds2.push_back(s.side2Start);
    }
    bounds1.push_back(m_sections.back().side1End);
    bounds2.push_back(m_sections.back().side2End);
    // Lists the pixels of one side in walking order and turns each boundary from a pixel index
    // into an offset along that list. With 100 pixels and boundaries 98, 1 and 5 walked forward,
    // the side has 8 pixels and the offsets are 0, 3 and 7.
    auto walk = [&](std::vector<int32_t>& bounds, bool forward, std::vector<PointI>& line,
                    std::vector<PointI>& controls, std::vector<int32_t>& types, std::vector<int32_t>& indices) {
        const int32_t first = bounds.front(), last = bounds.back();
        const int32_t n = (forward ? Mod(int64_t(last) - first) : Mod(int64_t(first) - last)) + 1;
        indices.assign(bounds.size(), 0);
        size_t q = 0;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t at = Mod(int64_t(first) + (forward ? i : -i));
            line.push_back(m_pixels[size_t(at)]);
            // A loop rather than a single test, because the boundaries of a section without length
            // on this side coincide and need the same offset.
            while (q < bounds.size() && bounds[q] == at)
                indices[q++] = i;
        }
        // Boundaries out of walking order stay at the side's end.
        for (; q < bounds.size(); ++q)
            indices[q] = n - 1;
        for (int32_t index : indices)
            controls.push_back(line[size_t(index)]);
        types.assign(controls.size(), 0);
        types.front() = types.back() = kCornerPoint;
    };
    walk(bounds1, true, desc.line1, desc.points1, desc.types1, desc.indices1);
    walk(bounds2, false, desc.line2, desc.points2, desc.types2, desc.indices2);

    // The column is sewn from the tip nearer to start, measured on the first side only; a tie
    // keeps the section order.
    const double ds = Distance(start, desc.points1.front()), de = Distance(start, desc.points1.back());
    const bool reversed = ds > de;
    const PointI nearTip = reversed ? desc.points1.back() : desc.points1.front();
    const PointI farTip = reversed ? desc.points1.front() : desc.points1.back();
    StitchChosenType(GetIndexOnPixelLine(nearTip), output);
    // Marks where the column begins, after the travel to the near tip. The split and the breakup
    // below leave everything before it alone.
    const size_t m = output.size();

    std::vector<PointI> needles = CStitchManager::GetContinuousColumnNeedlePts(desc, density, pattern.pattern, {},
                                                                              nullptr, kWholeProfile);
    // The needle points are generated in section order whichever tip is nearer, so a reversed pass
    // turns them around afterwards.
    if (reversed)
        std::reverse(needles.begin(), needles.end());
    output.insert(output.end(), needles.begin(), needles.end());

    // Sews up to the needle point nearest to end, travels to the far tip and sews the rest back.
    // With needle points 0 to 9 and 6 nearest, the order is 0 to 6, the travel, then 9, 8, 7, 6.
    // Point 6 is in both parts, so the column closes without a gap and stops next to end.
    if (!needles.empty()) {
        size_t nearest = m;
        int64_t best = std::numeric_limits<int64_t>::max();
        for (size_t i = m; i < output.size(); ++i) {
            const int64_t d = SquaredDistance(output[i], end);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        // Copied before the travel to the far tip and released when the pass ends. There is no
        // head when the nearest needle point is the first one.
        if (m < nearest && travelType == kTravelKeepingHead)
            m_keptHead = std::make_unique<std::vector<PointI>>(output.begin() + std::ptrdiff_t(m),
                                                               output.begin() + std::ptrdiff_t(nearest));
        std::vector<PointI> tail(output.begin() + std::ptrdiff_t(nearest), output.end());
        output.resize(nearest + 1);
        // The travel to the far tip sets out from the split point, so this has to be updated
        // before StitchChosenType.
        currentPoint = output.back();
        StitchChosenType(GetIndexOnPixelLine(farTip), output);
        output.insert(output.end(), tail.rbegin(), tail.rend());
    }
    if (end != currentPoint)
        output.push_back(end);

    // The breakup works on a whole vector, so the column is taken out, changed and put back. Its
    // length may differ afterwards.
    if (breakupLength && output.size() > m) {
        std::vector<PointI> part(output.begin() + std::ptrdiff_t(m), output.end());
        CStitchManager::BreakupForZigzagSatinUnderlay(part, *breakupLength);
        output.resize(m);
        output.insert(output.end(), part.begin(), part.end());
    }
    travelType = savedTravel;
    m_keptHead.reset();
}

// Moves each side outwards by percent of the local width, so the column grows by twice that: at 10
// percent a width of 40 becomes 48. A negative percentage moves the sides inwards.
void CSatinArea::CompensateSatinSides(PointI* side1, PointI* side2, int32_t count1, int32_t count2, int32_t percent,
                                      const PointI& direction)
{
    // Both sides are measured on these copies; otherwise the second side would see the first one
    // already moved and gain too much.
    const std::vector<PointI> original1(side1, side1 + std::max(count1, 0));
    const std::vector<PointI> original2(side2, side2 + std::max(count2, 0));
    const double c = percent * 0.01;
    const double length = std::hypot(double(direction.x), double(direction.y));
    auto compensate = [&](PointI* side, const std::vector<PointI>& own, const std::vector<PointI>& partner,
                          double sign) {
        const int64_t n = int64_t(own.size()), m = int64_t(partner.size());
        if (n == 0 || m == 0)
            return;
        for (int64_t j = 0; j < n; ++j) {
            // A side of a single pixel is paired with the middle of the other side.
            int64_t q = m / 2;
            if (n > 1) {
                // Pairs pixels in proportion to their place along the side, rounded to the nearer
                // partner. For 5 pixels facing 4, the partners are 0, 1, 2, 2 and 3.
                const int64_t e = j * (m - 1), l = e / (n - 1), r = e % (n - 1);
                q = r < (n - 1) / 2 || l + 1 >= m ? l : l + 1;
            }
            const PointI p = own[size_t(j)], o = partner[size_t(q)];
            // The distance is still the pixel's own width, only the direction is shared. With
            // direction (30, 40), width 20 and 10 percent the offset is (1.2, 1.6), rounded to (1,
            // 2).
            if (length > 0) {
                const double w = Distance(p, o);
                const double ox = RoundHalfAwayFromZero(direction.x * w / length * c);
                const double oy = RoundHalfAwayFromZero(direction.y * w / length * c);
                side[j] = Moved(p, sign * ox, sign * oy);
            } else {
                side[j] = Moved(p, double(RoundHalfAwayFromZero((double(p.x) - o.x) * c)),
                                double(RoundHalfAwayFromZero((double(p.y) - o.y) * c)));
            }
        }
    };
    compensate(side1, original1, original2, 1.0);
    compensate(side2, original2, original1, -1.0);
}

// Widens places narrower than minimumWidth by pushing pixels away from their partners, less and
// less towards the two tips so that these keep their shape.
void CSatinArea::PostThickenPoints(int32_t minimumWidth)
{
    std::vector<PointI> copy = m_pixels;
    std::vector<PointI> side1, side2;
    bool anyMoved = false;
    const double wanted = minimumWidth;
    for (size_t k = 0; k < m_sections.size(); ++k) {
        const CStitchingSection& s = m_sections[k];
        CopySide(s.side1Start, s.side1End, true, side1);
        CopySide(s.side2Start, s.side2End, false, side2);
        bool moved = false;
        auto widen = [&](std::vector<PointI>& side, const std::vector<PointI>& partner, bool first) {
            const int64_t n = int64_t(side.size()), m = int64_t(partner.size());
            for (int64_t j = 0; j < n && m > 0; ++j) {
                const PointI o = partner[size_t(j * (m - 1) / n)];
                PointI& p = side[size_t(j)];
                // Coinciding pixels give no direction to widen in, and their zero distance would
                // be the divisor of the scale below.
                if (p == o)
                    continue;
                const double b = Distance(p, o);
                if (!(b < wanted))
                    continue;
                // The first side takes half of the shortfall, and the second, measured against the
                // moved first side, takes all that is left. A width of 4 with 10 wanted becomes 7,
                // then 10.
                double f = first ? 0.5 : 1.0;
                // In the first section the share rises from 0 at the tip, in the last it falls
                // towards 0. Halfway along the first section the sides use 0.25 and 0.5.
                if (k == 0)
                    f = double(j) / double(n) * (first ? 0.5 : 1.0);
                else if (k + 1 == m_sections.size())
                    f = (1 - double(j) / double(n)) * (first ? 0.5 : 1.0);
                const double scale = (b + (wanted - b) * f) / b;
                const PointI widened = Moved(o, double(RoundHalfAwayFromZero((double(p.x) - o.x) * scale)),
                                             double(RoundHalfAwayFromZero((double(p.y) - o.y) * scale)));
                // Rounding can bring the pixel back to where it was, which does not count as a
                // move.
                if (widened != p) {
                    p = widened;
                    moved = true;
                }
            }
        };
        widen(side1, side2, true);
        // Must follow the first side, whose new pixels it measures against.
        widen(side2, side1, false);
        if (moved) {
            RestoreEdgePoints(s.side1Start, s.side1End, true, copy.data(), side1.data());
            RestoreEdgePoints(s.side2Start, s.side2End, false, copy.data(), side2.data());
            anyMoved = true;
        }
    }
    // Without a moved pixel the line and its lookup are left as they are, which saves rebuilding
    // the lookup.
    if (anyMoved)
        SetPixelLine(std::move(copy));
}

} // namespace ShapeListObjects
