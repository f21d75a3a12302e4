/*
 * Implements a contour as an owned array of line and curve sections that can be measured, tested,
 * edited and divided. A position on it is a number whose whole part is the section index and whose
 * fraction is the place within that section, wrapping at sectionCount. Area, containment and
 * direction work on a polygon sampled by CreatePolygonFromContour. SetupTempPolygon and
 * FreeTempPolygon keep one such polygon between them, and GetArea and PtInContour use it while it
 * exists, so the sections must not change between those two calls. GroupSectionsBySmoothness finds
 * runs of similar sections and SubdivideGroupForAngle cuts each run into positions.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"

#include "Lettering/GlyphonCreation/TTFProcessing/OptimizedArray.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace BaseMathFns {

namespace {

// The sampling buffer of CreatePolygonFromContour.
constexpr int kSampleReserve = 500;
constexpr int kSampleGrowBy = 200;
// Areas, orientation and the hierarchy's polygons sample at this step.
constexpr double kAreaStep = 1;
// Curves are sampled at these parameters for closest points.
constexpr int kClosestSamples = 10;
// Line samples of GetClosestPointToLine lie at most this far apart.
constexpr double kLineSampleSpacing = 1.5;
// Corner directions are taken this far before and after the position.
constexpr double kCornerOffset = 0.001;
// Directions at these parameters meet at a joint.
constexpr double kJointEnd = 0.99;
constexpr double kJointStart = 0.01;
// Consecutive curves whose directions meet within this cosine form one group.
constexpr double kSmoothJoint = 0.99;
// First step of the walk in SubdivideGroupForAngle, in section positions: ten samples to a
// section.
constexpr double kGroupStep = 0.1;
// Moves a sample just off a joint, so that the direction is read from the section that belongs to
// the piece.
constexpr double kGroupSampleShift = 1e-6;
// Halving the walking step stops here: a turn still above the limit is accepted.
constexpr double kMinGroupStep = 1e-7;
constexpr double kTinyLength = 1e-20;
// About 0.8 degrees.
constexpr double kColinearCosine = 0.9999;
// CouldDoWithSmoothing: short straight sections meeting at moderate angles.
constexpr double kShortSectionShare = 0.05;
constexpr double kRoughJointMinCosine = 0.1;
// Together with the lower limit this selects turns of roughly 10 to 84 degrees.
constexpr double kRoughJointMaxCosine = 0.985;
constexpr double kRoughJointShare = 0.4;
// IsDiviviredTo: sections this close across count as on one line.
constexpr double kOnLineDistance = 0.5;
// Slightly under 2, so that Depth is a tiny positive number at 0 and at 1, and a point exactly on
// a section's end still counts as within it.
constexpr double kDepthScale = 1.99999999;
// Asks for an end between about 0.01 and 0.99 of the other section, so that two sections which
// merely touch end to end do not count as overlapping.
constexpr double kMinOverlapDepth = 0.02;
constexpr double kRangeEpsilon = 1e-10;
constexpr double kLineTestMargin = 0.01;

// Moves atan2's negative half up by a full turn: the direction (0, -1) gives three quarters of a
// turn, not minus one quarter.
double Angle0To2Pi(const CBaseMathVector& v)
{
    double a = std::atan2(v.y, v.x);
    if (a < 0)
        a += 2 * CBaseMathClass::BASE_PI;
    return a;
}

// One correction is enough for its callers, whose difference of two angles plus half a turn lies
// between -PI and 3 PI.
double Wrap(double x)
{
    if (x < 0)
        return x + 2 * CBaseMathClass::BASE_PI;
    if (x > 2 * CBaseMathClass::BASE_PI)
        return x - 2 * CBaseMathClass::BASE_PI;
    return x;
}

// Tells how far inside a section the fraction f lies: 1 in the middle, about 0 at either end,
// negative outside. For instance 0.25 gives about 0.5 and 1.25 about -0.5.
double Depth(double f) { return 1 - std::fabs(f - 0.5) * kDepthScale; }

CBaseMathPoint Along(const CBaseMathPoint& a, const CBaseMathPoint& b, double f)
{
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
}

void Widen(CBaseMathPoint& min, CBaseMathPoint& max, const CBaseMathPoint& lo, const CBaseMathPoint& hi)
{
    min.x = std::min(min.x, lo.x);
    min.y = std::min(min.y, lo.y);
    max.x = std::max(max.x, hi.x);
    max.y = std::max(max.y, hi.y);
}

// A section index of any whole position, wrapped into [0, n).
int Wrapped(double whole, int n)
{
    // The remainder is taken as a double, so a large position is reduced before it becomes an int.
    // fmod keeps the sign, hence the correction: -1 with 4 sections gives 3.
    const int k = int(std::fmod(whole, n));
    return k < 0 ? k + n : k;
}

// Samples per section: ceil(length / step), 1 where that is no positive count.
int SampleCount(double length, double step)
{
    // A length of 10 and a step of 3 give 4. A zero length, a NaN or a count too large for an int
    // gives 1, so callers can divide by the result.
    const double k = std::ceil(length / step);
    return k >= 1 && k <= double(INT_MAX) ? int(k) : 1;
}

} // namespace

// The assignment begins with Cleanup(), which deletes `sections`, so the member defaults have to
// leave that pointer null.
CContour::CContour(const CContour& other) { *this = other; }

// Makes a deep copy of the sections and the outline flag. The temporary polygon and its use count
// are not taken over from the other contour.
CContour& CContour::operator=(const CContour& other)
{
    // Without this test, Cleanup() would free the sections about to be copied.
    if (this == &other)
        return *this;
    Cleanup();
    if (other.sectionCount > 0) {
        sections = new CContourSection[other.sectionCount];
        std::copy(other.sections, other.sections + other.sectionCount, sections);
        sectionCount = other.sectionCount;
    }
    isOutline = other.isOutline;
    return *this;
}

CContour::~CContour() { Cleanup(); }

// The previous sections are lost even if the count is unchanged. A count of 0 or less leaves the
// contour empty.
void CContour::AllocateSections(int n)
{
    Cleanup();
    if (n <= 0)
        return;
    sections = new CContourSection[n];
    sectionCount = n;
}

// If the count differs, the old array is freed before the copy, so `source` must not point into
// this contour's own sections.
void CContour::SetSections(const CContourSection* source, int count)
{
    if (count <= 0) {
        Cleanup();
        return;
    }
    if (count != sectionCount)
        AllocateSections(count);
    std::copy(source, source + count, sections);
}

void CContour::Cleanup()
{
    delete[] sections;
    sections = nullptr;
    sectionCount = 0;
}

// Samples each section at roughly `step` apart, shifted by dx and dy. A line gives only its two
// ends unless subdivideLines is set, and sections of type kNone are passed over. When the contour
// closes, the start point appears again as the last one, and IsDirectionClockwise relies on that.
void CContour::CreatePolygonFromContour(CBaseMathPolygon& polygon, double step, double dx, double dy,
                                        bool subdivideLines) const
{
    COptimizedArray<CBaseMathPoint> samples;
    samples.GrowToNewSize(kSampleReserve);
    samples.growBy = kSampleGrowBy;
    bool any = false;
    CBaseMathPoint previous;
    for (int i = 0; i < sectionCount; ++i) {
        const CContourSection& s = sections[i];
        if (s.sectionType == CContourSection::kNone)
            continue;
        int k = SampleCount(s.GetSectionLength(0, 1), step);
        if (s.sectionType == CContourSection::kLine && !subdivideLines)
            k = 1;
        for (int j = 0; j <= k; ++j) {
            const CBaseMathPoint p = s.GetPointOnSection(double(j) / k, false);
            // The end of one section is the start of the next, and the exact comparison keeps just
            // one of the two. It is made before the shift, since `previous` holds the unshifted
            // point.
            if (any && p.x == previous.x && p.y == previous.y)
                continue;
            previous = p;
            any = true;
            samples.Add({p.x + dx, p.y + dy});
        }
    }
    polygon = CBaseMathPolygon(samples.data, samples.GetCount());
}

// Uses are counted, so nested callers share one polygon: the first call builds it and the last
// FreeTempPolygon releases it. A later call does not rebuild it, even if the sections have
// changed.
void CContour::SetupTempPolygon()
{
    if (tempPolygonUses == 0)
        CreatePolygonFromContour(tempPolygon, kTempPolygonStep, 0, 0, false);
    ++tempPolygonUses;
}

// A call without a matching setup does nothing, so the count cannot become negative.
void CContour::FreeTempPolygon()
{
    if (tempPolygonUses <= 0)
        return;
    if (--tempPolygonUses == 0)
        tempPolygon.FreeMemory();
}

// A contour without sections leaves min and max as the caller passed them.
void CContour::GetContourBounds(CBaseMathPoint& min, CBaseMathPoint& max) const
{
    for (int i = 0; i < sectionCount; ++i) {
        CBaseMathPoint lo, hi;
        sections[i].GetSectionBounds(lo, hi);
        if (i == 0) {
            min = lo;
            max = hi;
        } else {
            Widen(min, max, lo, hi);
        }
    }
}

// Uses the control points instead of the curve itself. A quadratic stays within its control
// points, so the box always encloses it but may be too large: controls (0,0), (5,10), (10,0) give
// a top of 10 where the curve reaches 5.
void CContour::GetQuickBoundingRect(CBaseMathPoint& min, CBaseMathPoint& max) const
{
    if (sectionCount < 1)
        return;
    min = max = sections[0].controlPoints[0];
    for (int i = 0; i < sectionCount; ++i) {
        const CContourSection& s = sections[i];
        if (s.sectionType == CContourSection::kNone)
            continue;
        const int used = s.sectionType == CContourSection::kCurve ? 3 : 2;
        for (int k = 0; k < used; ++k)
            Widen(min, max, s.controlPoints[k], s.controlPoints[k]);
    }
}

void CContour::GetBoundsOfMultipleContours(const CContour* contours, int count, CBaseMathPoint& min,
                                           CBaseMathPoint& max)
{
    // A flag is used instead of testing for index 0, because the leading contours may have no
    // sections.
    bool first = true;
    for (int c = 0; c < count; ++c) {
        for (int i = 0; i < contours[c].sectionCount; ++i) {
            CBaseMathPoint lo, hi;
            contours[c].sections[i].GetSectionBounds(lo, hi);
            if (first) {
                min = lo;
                max = hi;
                first = false;
            } else {
                Widen(min, max, lo, hi);
            }
        }
    }
}

double CContour::GetArea() const
{
    // While the temporary polygon exists it is used as it is, at its own step and not at
    // kAreaStep, so the result can differ slightly from a fresh measurement.
    if (tempPolygon.count >= 1)
        return GetAreaOfPolygon(tempPolygon);
    CBaseMathPolygon polygon;
    CreatePolygonFromContour(polygon, kAreaStep, 0, 0, false);
    return GetAreaOfPolygon(polygon);
}

double CContour::GetPerimeterLength() const
{
    double length = 0;
    for (int i = 0; i < sectionCount; ++i)
        length += sections[i].GetSectionLength(0, 1);
    return length;
}

double CContour::GetContourLength() const { return GetPerimeterLength(); }

double CContour::GetSectionLengthRatio(int section) const
{
    return sections[section].GetSectionLength(0, 1) / GetContourLength();
}

// Measures forward from one position to the other, across the end of the section list if
// necessary. With 4 sections, going from 3.5 to 1.25 adds the second half of section 3, the first
// quarter of section 1 and, in the loop, the whole of section 0.
double CContour::GetContourDistance(CPositionDef from, CPositionDef to) const
{
    const int n = sectionCount;
    if (n < 1)
        return 0;
    const double a = from.t;
    const double b = to.t;
    const double wholeA = std::floor(a);
    const double wholeB = std::floor(b);
    const int sectionA = Wrapped(wholeA, n);
    const int sectionB = Wrapped(wholeB, n);
    // Only a forward step within one section is measured directly. From 1.75 to 1.25 the way leads
    // round the whole contour, so the general sum below has to handle it.
    if (a < b && wholeA == wholeB)
        return sections[sectionA].GetSectionLength(a - wholeA, b - wholeB);
    double length = 0;
    // On a joint there is no partial section to add, because the ceil below then starts the loop
    // with that very section.
    if (a != wholeA)
        length += sections[sectionA].GetSectionLength(a - wholeA, 1);
    length += sections[sectionB].GetSectionLength(0, b - wholeB);
    for (int i = Wrapped(std::ceil(a), n); i != sectionB; i = (i + 1) % n)
        length += sections[i].GetSectionLength(0, 1);
    return length;
}

// The step matters only when no temporary polygon exists.
bool CContour::PtInContour(const CBaseMathPoint& p, double step) const
{
    if (tempPolygon.count >= 1)
        return PtInPolygon(p, tempPolygon);
    CBaseMathPolygon polygon;
    CreatePolygonFromContour(polygon, step, 0, 0, false);
    return PtInPolygon(p, polygon);
}

// Tests whether `other` lies inside this contour. An area larger than this one's rules it out at
// once; otherwise four points of each section, at 0, 1/3, 2/3 and 1, must all be inside the
// polygon.
bool CContour::IsContourInsideContour(CContour& other)
{
    SetupTempPolygon();
    // The polygon has been set up by now, so this contour's GetArea uses it instead of sampling
    // again.
    bool inside = other.GetArea() <= GetArea();
    for (int i = 0; inside && i < other.sectionCount; ++i) {
        for (int k = 0; inside && k <= 3; ++k)
            inside = PtInPolygon(other.sections[i].GetPointOnSection(k / 3.0, false), tempPolygon);
    }
    // Has to run on every path to balance the setup, which is why the loops stop through `inside`
    // and not with a return.
    FreeTempPolygon();
    return inside;
}

// Takes the sign of the shoelace sum. The square (0,0), (10,0), (10,10), (0,10), (0,0) sums to 200
// and counts as clockwise, as it looks when y grows downwards. Fewer than two points, or a sum of
// 0, also give true.
bool CContour::IsDirectionClockwise() const
{
    CBaseMathPolygon polygon;
    CreatePolygonFromContour(polygon, kAreaStep, 0, 0, false);
    if (polygon.count < 2)
        return true;
    double sum = 0;
    for (int i = 0; i + 1 < polygon.count; ++i)
        sum += polygon.points[i].x * polygon.points[i + 1].y - polygon.points[i].y * polygon.points[i + 1].x;
    return sum >= 0;
}

// Both the order of the sections and each section itself must be turned round, or the joints would
// no longer meet: A to B, B to C becomes C to B, B to A.
void CContour::Reverse()
{
    std::reverse(sections, sections + sectionCount);
    for (int i = 0; i < sectionCount; ++i)
        sections[i].Reverse();
    isOutline = !isOutline;
}

// Mirroring turns the winding round, but unlike Reverse() this leaves isOutline alone.
void CContour::FlipYCoords()
{
    for (int i = 0; i < sectionCount; ++i) {
        for (CBaseMathPoint& p : sections[i].controlPoints)
            p.y = -p.y;
        // The box is refreshed with the points, so it still encloses the section.
        sections[i].CalculateSectionRect();
    }
}

bool CContour::IsInTRange(double start, double end, double t, bool inside) const
{
    return BaseMathFns::IsInTRange(start, end, t, sectionCount, inside);
}

// Compares samples of the line with ten samples of each section, and returns the smallest distance
// with its two points. If the line has no length or no pair qualifies, the result is kNoDistance
// and the output points are not written. A line of length 4 is cut into 3 pieces and so has 4
// samples.
double CContour::GetClosestPointToLine(const CBaseMathPoint& a, const CBaseMathPoint& b, double maxCosine,
                                       CBaseMathPoint* onLine, CBaseMathPoint* onContour) const
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0))
        return kNoDistance;
    const int k = SampleCount(length, kLineSampleSpacing);
    const CBaseMathVector u{(b.x - a.x) / length, (b.y - a.y) / length};
    std::vector<CBaseMathPoint> contourSamples;
    contourSamples.reserve(size_t(sectionCount) * kClosestSamples);
    for (int i = 0; i < sectionCount; ++i)
        for (int j = 0; j < kClosestSamples; ++j)
            contourSamples.push_back(sections[i].GetPointOnSection(j / double(kClosestSamples), false));
    double best = kNoDistance;
    for (int i = 0; i <= k; ++i) {
        const CBaseMathPoint q = Along(a, b, double(i) / k);
        for (const CBaseMathPoint& c : contourSamples) {
            const double d = std::hypot(q.x - c.x, q.y - c.y);
            // With a maxCosine below 1, the way from contour to line must run sufficiently across
            // the line. The condition is negated so that coinciding samples, where 0 / 0 gives a
            // NaN, are skipped too.
            if (maxCosine < 1 && !(std::fabs((u.x * (q.x - c.x) + u.y * (q.y - c.y)) / d) < maxCosine))
                continue;
            if (d < best) {
                best = d;
                if (onLine)
                    *onLine = q;
                if (onContour)
                    *onContour = c;
            }
        }
    }
    return best;
}

// Returns the position of the nearest of ten samples per section, so it is exact to a tenth of a
// section at best. Without sections it returns -1, the value that also marks that nothing has been
// found yet. Squared distances are enough for the comparison.
double CContour::GetClosestToPoint(const CBaseMathPoint& p) const
{
    double best = -1;
    double bestDistance = 0;
    for (int i = 0; i < sectionCount; ++i) {
        for (int j = 0; j < kClosestSamples; ++j) {
            const double t = j / double(kClosestSamples);
            const CBaseMathPoint s = sections[i].GetPointOnSection(t, false);
            const double d = (s.x - p.x) * (s.x - p.x) + (s.y - p.y) * (s.y - p.y);
            if (best < 0 || d < bestDistance) {
                best = i + t;
                bestDistance = d;
            }
        }
    }
    return best;
}

// Needs at least one section. Positions just outside the range are brought back into it first, so
// callers may step across the contour's start.
CBaseMathVector CContour::DirectionAt(double position) const
{
    CPositionDef p(0, position);
    p.CorrectToRange(sectionCount);
    return sections[p.GetSection(sectionCount)].GetDirectionOnSection(p.GetSectionPos());
}

// Compares the directions just before and just after the position. A straight run gives PI;
// arriving along (1, 0) and leaving along (0, 1) gives 0 - PI/2 + PI = PI/2.
double CContour::GetInternalPointAngle(double position) const
{
    if (sectionCount < 1)
        return BASE_PI;
    const double in = Angle0To2Pi(DirectionAt(position - kCornerOffset));
    const double out = Angle0To2Pi(DirectionAt(position + kCornerOffset));
    return Wrap(in - out + BASE_PI);
}

// Here the difference is taken the other way round from GetInternalPointAngle. For in (1, 0) and
// out (0, 1), y is 3 PI/2; an outline gives the remaining PI/2, any other contour gives y itself.
double CContour::GetInternalVectorAngle(const CBaseMathVector& in, const CBaseMathVector& out) const
{
    const double y = Wrap(Angle0To2Pi(out) - Angle0To2Pi(in) + BASE_PI);
    return isOutline ? 2 * BASE_PI - y : y;
}

bool CContour::DoesContourLoopOverItself(int* first, int* second, bool useRects, double margin) const
{
    const int n = sectionCount;
    for (int i = 0; i < n; ++i) {
        for (int f = 2; i + f < n; ++f) {
            // Sections next to each other share a joint and would always seem to meet. Starting at
            // 2 skips the following one; this test skips the last against the first, as with 5
            // sections for i = 0 and j = 4.
            if (std::min(f, n - f) <= 1)
                continue;
            const int j = i + f;
            if (sections[i].DoesIntersect(sections[j], margin, useRects)) {
                if (first)
                    *first = i;
                if (second)
                    *second = j;
                return true;
            }
        }
    }
    return false;
}

// Compares sections only, so a contour lying wholly inside the other without meeting it gives
// false.
bool CContour::DoesContourIntersectContour(const CContour& other, bool useRects, double margin) const
{
    for (int i = 0; i < sectionCount; ++i)
        for (int j = 0; j < other.sectionCount; ++j)
            if (sections[i].DoesIntersect(other.sections[j], margin, useRects))
                return true;
    return false;
}

bool CContour::DoesLineIntersectContour(const CBaseMathPoint& a, const CBaseMathPoint& b)
{
    const double xs[] = {a.x, b.x};
    const double ys[] = {a.y, b.y};
    const CContourSection line(xs, ys, CContourSection::kLine, false, -1);
    for (int i = 0; i < sectionCount; ++i)
        if (sections[i].DoesIntersect(line, kLineTestMargin, true))
            return true;
    return false;
}

// Returns the cosine between the end of the previous section and the start of this one: near 1 for
// a smooth joint, 0 for a right angle. Section 0 is compared with the last section.
double CContour::SectionDivivirionSmoothness(int section, bool* sameType) const
{
    const CContourSection& previous = sections[(section - 1 + sectionCount) % sectionCount];
    const CContourSection& current = sections[section];
    if (sameType)
        *sameType = previous.sectionType == current.sectionType;
    return previous.GetDirectionOnSection(kJointEnd).VectorCosine(current.GetDirectionOnSection(kJointStart));
}

// Writes the boundary positions of groups of sections and returns how many there are; with null
// boundaries it just counts. A straight section is a group of its own, while a curve gathers
// neighbours on both sides that bend the same way and join smoothly. Four straight sections give
// 0, 1, 2, 3, 0, so 5 positions. Any section of type kNone makes the result 0.
int CContour::GroupSectionsBySmoothness(double* boundaries, int angle)
{
    const int n = sectionCount;
    if (n < 1)
        return 0;
    std::vector<int> remaining(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        remaining[size_t(i)] = i;
    int count = 0;
    while (!remaining.empty()) {
        const int seed = remaining.front();
        remaining.erase(remaining.begin());
        const CContourSection& s = sections[seed];
        if (s.sectionType == CContourSection::kNone)
            return 0;
        int first = seed;
        int last = seed;
        GroupType type = kGroupStraight;
        if (s.sectionType == CContourSection::kCurve) {
            const bool clockwise = s.IsCurveClockwise();
            type = clockwise ? kGroupClockwise : kGroupAnticlockwise;
            bool taken = true;
            // Taking a section moves an end of the group, so a section passed over before may now
            // be its neighbour. The search therefore starts again until a full pass takes nothing.
            while (taken) {
                taken = false;
                for (size_t r = 0; r < remaining.size(); ++r) {
                    const int c = remaining[r];
                    // The last section left of a closed ring can be a neighbour at both ends. It
                    // is tried at the front first, and at the back if that joint is not smooth.
                    const bool before = c == (first - 1 + n) % n;
                    const bool after = c == (last + 1) % n;
                    if (!before && !after)
                        continue;
                    const CContourSection& cs = sections[c];
                    if (cs.sectionType == CContourSection::kNone)
                        return 0;
                    if (cs.sectionType != CContourSection::kCurve || cs.IsCurveClockwise() != clockwise)
                        continue;
                    if (before && cs.GetDirectionOnSection(kJointEnd)
                                          .VectorCosine(sections[first].GetDirectionOnSection(kJointStart)) >
                                      kSmoothJoint) {
                        first = c;
                        taken = true;
                    } else if (after && sections[last]
                                                .GetDirectionOnSection(kJointEnd)
                                                .VectorCosine(cs.GetDirectionOnSection(kJointStart)) > kSmoothJoint) {
                        last = c;
                        taken = true;
                    }
                    if (taken) {
                        remaining.erase(remaining.begin() + std::ptrdiff_t(r));
                        break;
                    }
                }
            }
        }
        SubdivideGroupForAngle(type, boundaries, angle, first, last, count);
    }
    return count;
}

// Cuts the group from section `start` to section `end` so that the direction turns by less than
// `angle` degrees within a piece, and appends the cuts. The walk measures each turn from the start
// of the piece, not from the previous sample, so small turns add up.
void CContour::SubdivideGroupForAngle(GroupType type, double* boundaries, int angle, double start, double end,
                                      int& count)
{
    const int n = sectionCount;
    double stop = end + 1;
    // The group runs across the contour's start, or all the way round. With 4 sections, first 3
    // and last 2 give a stop of 3, which becomes 7: one whole loop from 3.
    if (stop <= start)
        stop += n;
    auto put = [&](double position) {
        if (boundaries)
            boundaries[count] = position >= n ? position - n : position;
        ++count;
    };
    constexpr int kMinAngle = 1;
    constexpr int kMaxAngle = 359;
    if (type == kGroupStraight || angle < kMinAngle || angle > kMaxAngle) {
        // Later groups begin where the one before ended, and that position has already been
        // written, so only the first group writes its start.
        if (count == 0)
            put(start);
        put(stop);
        return;
    }
    std::vector<double> list{start};
    const double limit = angle * TO_RADIANS;
    auto directionAt = [&](double p, double shift) {
        const double q = p + shift;
        int section = int(std::floor(q));
        const double fraction = q - section;
        if (section >= n)
            section -= n;
        section = std::clamp(section, 0, n - 1);
        return sections[section].GetDirectionOnSection(fraction);
    };
    double s = start;
    double step = kGroupStep;
    bool done = false;
    while (!done) {
        CBaseMathVector reference;
        bool haveReference = false;
        double lastAccepted = s;
        bool cut = false;
        for (double p = s; p < stop; p += step) {
            // The first sample looks forward and the others look back. A sample on a joint thus
            // reads the end of the section just walked, not the start of the next one.
            CBaseMathVector d = directionAt(p, p == s ? kGroupSampleShift : -kGroupSampleShift);
            if (d.x == 0 && d.y == 0)
                continue;
            d.Normalize();
            if (!haveReference) {
                reference = d;
                haveReference = true;
                lastAccepted = p;
                continue;
            }
            double turn = reference.GetAngleBetweenVector(d);
            if (type == kGroupAnticlockwise)
                turn = -turn;
            // Keeps the turn growing from 0 to a full circle, so that limits above 180 degrees
            // work too.
            if (turn < 0)
                turn += 2 * BASE_PI;
            // Below the smallest step the turn is accepted even if it is over the limit; otherwise
            // a sharp corner would keep halving the step for ever.
            if (turn < limit || step < kMinGroupStep) {
                lastAccepted = p;
                continue;
            }
            // The limit was passed right at the beginning of the piece, so there is no earlier
            // sample worth cutting at. The piece is walked again from s with half the step.
            if (p - s < 2 * step) {
                step /= 2;
                cut = true; // walk the piece again with the finer step
                break;
            }
            // The cut goes to the last sample that kept within the limit, and the next piece
            // starts there with the coarse step again.
            list.push_back(lastAccepted);
            s = lastAccepted;
            step = kGroupStep;
            cut = true;
            break;
        }
        // Leaves one place for the final stop, so a single group's list does not exceed
        // kMaxGroupPositions.
        if (!cut || int(list.size()) >= kMaxGroupPositions - 1)
            done = true;
    }
    list.push_back(stop);
    for (size_t i = 0; i < list.size(); ++i) {
        if (i == 0 && count != 0)
            continue;
        put(list[i]);
    }
}

// Writes pieces + 1 positions that divide the way from start to end into parts of about equal
// length; `positions` must have room for them. An end before the start means going on past the
// contour's start. With no pieces or an empty range, each written position is the start.
void CContour::SubdivideTimeGapByDistance(double start, double end, double* positions, int pieces) const
{
    const int n = sectionCount;
    if (start < 0)
        start += n;
    if (end < start)
        end += n;
    if (pieces < 1 || start == end) {
        for (int i = 0; i <= std::max(pieces, 0); ++i)
            positions[i] = start;
        return;
    }
    // The way is split at each joint, since the relation between position and length changes
    // there: 1.5 to 3.2 gives 1.5, 2, 3 and 3.2. `running` holds the length covered up to each of
    // these.
    std::vector<double> breaks{start};
    for (double b = std::floor(start) + 1; b < end; b += 1)
        breaks.push_back(b);
    breaks.push_back(end);
    std::vector<double> running{0};
    for (size_t k = 1; k < breaks.size(); ++k) {
        CPositionDef from(0, breaks[k - 1]);
        CPositionDef to(0, breaks[k]);
        from.CorrectToRange(n);
        to.CorrectToRange(n);
        running.push_back(running.back() + GetContourDistance(from, to));
    }
    const double total = running.back();
    for (int i = 0; i <= pieces; ++i) {
        const double l = i * total / pieces;
        size_t k = 1;
        while (k + 1 < running.size() && !(running[k - 1] <= l && l <= running[k]))
            ++k;
        const double l0 = running[k - 1];
        const double l1 = running[k];
        // A gap without length takes its end instead of dividing 0 by 0. Within a gap the position
        // is interpolated evenly: after a line of length 30 followed by one of 10, the middle at
        // 20 falls at 20 / 30, position 0.667. On curves this is an approximation.
        const double r = l1 - l0 < kTinyLength ? 1 : (l + kTinyLength - l0) / (l1 + kTinyLength - l0);
        double position = breaks[k - 1] + (breaks[k] - breaks[k - 1]) * r;
        if (position >= n)
            position -= n;
        positions[i] = position;
    }
}

// Joins runs of lines that continue each other in nearly the same direction and share exactly the
// same joint. The last section is not compared with the first, so a straight run across the
// contour's start stays in two parts.
void CContour::JoinColinearStraightSections()
{
    if (sectionCount < 2)
        return;
    std::vector<CContourSection> joined{sections[0]};
    for (int i = 1; i < sectionCount; ++i) {
        CContourSection& last = joined.back();
        const CContourSection& current = sections[i];
        if (last.sectionType == CContourSection::kLine && current.sectionType == CContourSection::kLine &&
            last.GetDirectionOnSection(0).VectorCosine(current.GetDirectionOnSection(0)) > kColinearCosine &&
            last.controlPoints[1].x == current.controlPoints[0].x &&
            last.controlPoints[1].y == current.controlPoints[0].y) {
            // The extended section is what the next one is compared with, so its direction is that
            // of the whole run so far.
            last.controlPoints[1] = current.controlPoints[1];
            last.CalculateSectionRect();
        } else {
            joined.push_back(current);
        }
    }
    SetSections(joined.data(), int(joined.size()));
}

// Looks for a line of this contour and a line of the other that lie along each other, and returns
// the two ends of the part they share. The first pair found decides; without one the outputs are
// not written.
bool CContour::IsDiviviredTo(const CContour& other, CBaseMathPoint* firstEnd, CBaseMathPoint* secondEnd) const
{
    for (int i = 0; i < sectionCount; ++i) {
        const CContourSection& sa = sections[i];
        if (sa.sectionType != CContourSection::kLine)
            continue;
        const CBaseMathPoint& a0 = sa.controlPoints[0];
        const CBaseMathPoint& a1 = sa.controlPoints[1];
        for (int j = 0; j < other.sectionCount; ++j) {
            const CContourSection& sb = other.sections[j];
            if (sb.sectionType != CContourSection::kLine)
                continue;
            const CBaseMathPoint& b0 = sb.controlPoints[0];
            const CBaseMathPoint& b1 = sb.controlPoints[1];
            double fB0 = 0, fB1 = 0, dB0 = 0, dB1 = 0, fA0 = 0, fA1 = 0, dA0 = 0, dA1 = 0;
            DistanceOfPointFromLine(a0, a1, b0, &fB0, &dB0, true);
            DistanceOfPointFromLine(a0, a1, b1, &fB1, &dB1, true);
            DistanceOfPointFromLine(b0, b1, a0, &fA0, &dA0, true);
            DistanceOfPointFromLine(b0, b1, a1, &fA1, &dA1, true);
            // It is enough that both ends of one section lie close to the line of the other, in
            // either direction.
            if (!((std::fabs(dB0) < kOnLineDistance && std::fabs(dB1) < kOnLineDistance) ||
                  (std::fabs(dA0) < kOnLineDistance && std::fabs(dA1) < kOnLineDistance)))
                continue;
            CBaseMathPoint e1, e2;
            // The other section lies wholly within this one, so its ends, projected onto this
            // section, bound the shared part. The next branch is the reverse case.
            if (Depth(fB0) >= 0 && Depth(fB1) >= 0) {
                e1 = Along(a0, a1, fB0);
                e2 = Along(a0, a1, fB1);
            } else if (Depth(fA0) >= 0 && Depth(fA1) >= 0) {
                e1 = Along(b0, b1, fA0);
                e2 = Along(b0, b1, fA1);
            } else {
                if (!((Depth(fB0) >= kMinOverlapDepth || Depth(fB1) >= kMinOverlapDepth) &&
                      (Depth(fA0) >= kMinOverlapDepth || Depth(fA1) >= kMinOverlapDepth)))
                    continue;
                // The sections overlap in part, and each contributes the end of the other that
                // falls within it. With a from 0 to 10 and b from 6 to 16 on one axis, b starts at
                // 0.6 of a and a ends at 0.4 of b, which gives 6 and 10.
                e1 = Along(a0, a1, Depth(fB0) >= 0 ? fB0 : fB1);
                e2 = Along(b0, b1, Depth(fA0) >= 0 ? fA0 : fA1);
            }
            if (firstEnd)
                *firstEnd = e1;
            if (secondEnd)
                *secondEnd = e2;
            return true;
        }
    }
    return false;
}

bool CContour::AnySectionsCurvesInRange(double start, double end) const
{
    const int n = sectionCount;
    // An infinite or NaN bound is refused before the loops below, which could otherwise run
    // without end.
    if (n < 1 || !std::isfinite(start) || !std::isfinite(end))
        return false;
    while (start < 0)
        start += n;
    while (end < start)
        end += n;
    // Pulls both ends in a little, so that a range ending on a joint does not count the section
    // beyond it: 1 to 2 looks at section 1 alone.
    start += kRangeEpsilon;
    end -= kRangeEpsilon;
    while (start <= end) {
        // Anything but a line counts, including a section of type kNone.
        if (sections[int(std::floor(start)) % n].sectionType != CContourSection::kLine)
            return true;
        start = std::floor(start + 1 + kRangeEpsilon);
    }
    return false;
}

// Looks for curves that were drawn as many short lines, by counting joints between two lines each
// under 5 percent of the total length that meet at a moderate angle. A regular polygon of 30 sides
// turns by 12 degrees at each joint and qualifies; one of 40 sides turns by 9 and does not.
bool CContour::CouldDoWithSmoothing() const
{
    const int n = sectionCount;
    const double shortLength = kShortSectionShare * GetContourLength();
    int rough = 0;
    for (int j = 0; j < n; ++j) {
        const CContourSection& a = sections[j];
        const CContourSection& b = sections[(j + 1) % n];
        if (a.sectionType != CContourSection::kLine || b.sectionType != CContourSection::kLine)
            continue;
        if (!(a.GetSectionLength(0, 1) < shortLength && b.GetSectionLength(0, 1) < shortLength))
            continue;
        const double c = a.GetDirectionOnSection(1).VectorCosine(b.GetDirectionOnSection(0));
        if (c >= kRoughJointMinCosine && c <= kRoughJointMaxCosine)
            ++rough;
    }
    // The share is truncated and must be exceeded: with 20 sections the limit is 8, so at least 9
    // rough joints are needed.
    return rough > int(kRoughJointShare * n);
}

} // namespace BaseMathFns
