/*
 * Divides an array of stitches into plain runs and sections where the thread goes back and forth,
 * as satin and fill do. MakeGroups works in three passes: it gives each stitch its turning angle,
 * picks the turn points from those angles, and joins turn points with steady spacing into
 * sections, leaving the rest as runs. The result is m_groups, an ordered list of pointers to
 * objects held by m_runs and m_sections. The stitch array belongs to the caller and must outlive
 * this object; angles, and smoothed positions, are written into it. GetFillPattern is a later step
 * on a finished section.
 */
#include "StitchAlgorithms/Resize/StitchGroups.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware {

namespace {

bool SameSign(int a, int b)
{
    // Zero counts as positive, so 0 matches 5 but not -5.
    return (a >= 0) == (b >= 0);
}

} // namespace

// One turn point per stitch is the most FindOlPoints can add, so count slots are enough. A
// negative count is taken as 0.
template <class Stitch>
CStitchGroupsT<Stitch>::CStitchGroupsT(Stitch* stitches, int count)
    : m_olPoints(new t_olPoint[size_t(std::max(count, 0))]), m_stitches(stitches), m_stitchCount(std::max(count, 0))
{
    m_groups.reserve(500);
}

template <class Stitch>
CStitchGroupsT<Stitch>::~CStitchGroupsT() = default;

template <class Stitch>
void CStitchGroupsT<Stitch>::MakeGroups(double scaleX, double scaleY, PointI centre)
{
    // Each pass reads what the one before it wrote, so the order is fixed. Neither the turn point
    // count nor the groups are reset here, so an object serves a single call.
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_centre = centre;
    SetStitchAngles();
    FindOlPoints();
    FindGroups();
}

// Squares summed in 64 bits: coordinates a few metres apart must not wrap.
template <class Stitch>
double CStitchGroupsT<Stitch>::LineLength(const PointI* a, const PointI* b)
{
    const int64_t dx = int64_t(a->x) - b->x, dy = int64_t(a->y) - b->y;
    return std::sqrt(double(dx * dx + dy * dy));
}

template <class Stitch>
double CStitchGroupsT<Stitch>::LineLength(const Stitch* a, const Stitch* b)
{
    const PointI p{a->x, a->y}, q{b->x, b->y};
    return LineLength(&p, &q);
}

template <class Stitch>
double CStitchGroupsT<Stitch>::isqrt(unsigned int v)
{
    return std::sqrt(double(v));
}

template <class Stitch>
double CStitchGroupsT<Stitch>::Direction(double dx, double dy) const
{
    // With dx as the first argument the angle is measured from the positive y axis toward positive
    // x: (1,0) gives 90, (0,-1) gives 180 and (-1,0) gives 270.
    double d = std::atan2(dx, dy) * 180.0 / m_pi;
    if (d < 0)
        d += 360.0;
    return d;
}

// Gives the signed angle at b between the arms to a and to c, in whole degrees from -180 to 180. A
// straight line gives 180 or -180 and a full reversal gives 0, so a small value means a sharp
// turn. For (0,0), (10,0), (10,10) the arms point to 270 and 0, and the difference of -270 is
// brought round to 90.
template <class Stitch>
int CStitchGroupsT<Stitch>::TurnAngle(PointI a, PointI b, PointI c) const
{
    double d = Direction(double(c.x - b.x), double(c.y - b.y)) - Direction(double(a.x - b.x), double(a.y - b.y));
    if (std::fabs(d) > 180.0)
        d += d < 0 ? 360.0 : -360.0;
    return int(d);
}

template <class Stitch>
int CStitchGroupsT<Stitch>::GetAngle(const PointI* a, const PointI* b, const PointI* c) const
{
    return TurnAngle(*a, *b, *c);
}

template <class Stitch>
int CStitchGroupsT<Stitch>::GetAngle(const Stitch* a, const Stitch* b, const Stitch* c) const
{
    return TurnAngle({a->x, a->y}, {b->x, b->y}, {c->x, c->y});
}

// Estimates how far apart two legs meeting at q lie: their mean length times the sine of half the
// angle. Legs of 40 and 40 at 20 degrees give about 6.9, which passes with limit 8 and fails with
// limit 6. The spacing is set even when the test fails.
template <class Stitch>
bool CStitchGroupsT<Stitch>::isOlDensityOk(PointI p, PointI q, PointI r, int angle, double& spacing, int limit) const
{
    spacing = 0.5 * std::sin(std::abs(angle) * m_pi / 360.0) * double(int(LineLength(&p, &q)) + int(LineLength(&q, &r)));
    return spacing < 12.0 && spacing < double(limit);
}

template <class Stitch>
bool CStitchGroupsT<Stitch>::MidLineIsOlDensityOk(PointI p, PointI q, int angle) const
{
    // The same measure for a single leg, with half the bound: a leg of 40 passes at 10 degrees,
    // about 3.5, and fails at 20, about 6.9.
    return double(int(LineLength(&p, &q))) * std::sin(std::abs(angle) * m_pi / 360.0) < 6.0;
}

template <class Stitch>
int CStitchGroupsT<Stitch>::AngleDifference(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) const
{
    // Compares the direction from point 1 to 2 with that from 3 to 4. Directions of 90 and 97
    // become -90 and -83 and differ by 7.
    const int a = int(Direction(double(x2 - x1), double(y2 - y1)) - 180.0);
    const int b = int(Direction(double(x4 - x3), double(y4 - y3)) - 180.0);
    return std::abs(a - b);
}

template <class Stitch>
bool CStitchGroupsT<Stitch>::IsJump(int k) const
{
    // The constexpr test means that only the legacy stitch type needs a command field.
    if constexpr (kLegacy)
        return m_stitches[k].command == 1;
    else
        return false;
}

template <class Stitch>
void CStitchGroupsT<Stitch>::SetStitchAngles()
{
    const int n = m_stitchCount;
    if (n == 0)
        return;
    for (int k = 1; k + 1 < n; ++k)
        m_stitches[k].angle = GetAngle(&m_stitches[k - 1], &m_stitches[k], &m_stitches[k + 1]);
    // The ends have a neighbour on one side only. Their 0 would read as a full reversal, so
    // GetTurnType rules out index 0 for a single turn and FindOlPoints rejects the last stitch.
    m_stitches[0].angle = 0;
    m_stitches[n - 1].angle = 0;
}

// Classifies the turn at index. Type 1 is a sharp turn at one stitch; types 2 and 3 are turns
// spread over two stitches, with turnStitch set to the second or the first of them. Type 0 is no
// turn and leaves turnStitch as it was. For a two-stitch turn, index moves on to the second
// stitch.
template <class Stitch>
int CStitchGroupsT<Stitch>::GetTurnType(int& index, int& turnStitch, bool& rowFlag) const
{
    rowFlag = false;
    const int n = m_stitchCount;
    const int a = index;
    if constexpr (kLegacy) {
        if (m_stitches[a].command == 1 || m_stitches[a].command == 4)
            return 0;
    }
    auto angle = [&](int k) { return m_stitches[k].angle; };
    if (a < n - 1 && std::abs(angle(a)) >= 16) {
        // Two bends to the same side that add up to about 180 degrees reverse the thread, as 90
        // and 90 do at the end of a row. This is tested before the single turn, so angles of 30
        // and 150 count as a pair.
        const int sum = std::abs(angle(a) + angle(a + 1));
        if (sum >= 166 && sum <= 194 && SameSign(angle(a), angle(a + 1)) && !IsJump(a + 1)) {
            index = a + 1;
            int type;
            // The sharper of the two stitches stands for the turn: 30 and 150 choose the first and
            // give type 3, while equal angles choose the second.
            if (std::abs(angle(a)) < std::abs(angle(a + 1))) {
                turnStitch = a;
                type = 3;
            } else {
                turnStitch = a + 1;
                type = 2;
            }
            const int c = a + 1;
            // The comparisons below reach from c - 3 to c + 1, and these bounds keep them inside
            // the array.
            if (c >= 4 && c + 1 < n) {
                const auto& s = m_stitches;
                const int rowSum = std::abs(angle(c - 1) + angle(c));
                // The line leaving the turn is compared with the previous row followed backwards,
                // so a small difference means that the two rows lie side by side.
                const bool parallel =
                    (rowSum >= 171 && rowSum <= 189 &&
                     AngleDifference(s[c].x, s[c].y, s[c + 1].x, s[c + 1].y, s[c - 1].x, s[c - 1].y, s[c - 3].x,
                                     s[c - 3].y) < 8) ||
                    AngleDifference(s[c].x, s[c].y, s[c + 1].x, s[c + 1].y, s[c - 1].x, s[c - 1].y, s[c - 2].x,
                                    s[c - 2].y) <= 7;
                if (parallel)
                    rowFlag = std::abs(angle(c)) < 81 || std::abs(angle(c)) > 99 ||
                              LineLength(&m_stitches[c - 1], &m_stitches[c]) < 15.0;
            }
            return type;
        }
    }
    // Angles up to 44 degrees count as sharp: 30 is a turn and 45 is not.
    if (a == 0 || std::abs(angle(a)) > 44)
        return 0;
    turnStitch = a;
    return 1;
}

template <class Stitch>
int CStitchGroupsT<Stitch>::IsOLPoint(int index, int& turnStitch) const
{
    bool rowFlag = false;
    // GetTurnType may move its index, so it gets a copy and the caller's loop stays in control.
    int copy = index;
    return GetTurnType(copy, turnStitch, rowFlag);
}

template <class Stitch>
void CStitchGroupsT<Stitch>::FindOlPoints()
{
    const int n = m_stitchCount;
    int lastTurn = -1;
    for (int i = 0; i < n; ++i) {
        int e = -1;
        const int type = IsOLPoint(i, e);
        // A turn needs a stitch after it. This also keeps At(e + 1) here and At(lastTurn + 1)
        // after the loop within the array.
        if (type == 0 || e >= n - 1)
            continue;
        // When the second stitch of a pair was chosen, the loop skips to it so that it is not
        // examined again.
        i = std::max(i, e);
        if (e >= 4 && At(e) == At(e - 2) && At(e + 1) == At(e - 1))
            continue; // a back-and-forth repeat, as a triple run sews
        t_olPoint& p = m_olPoints[m_olCount];
        p.stitchIndex = e;
        p.turnType = type;
        p.x = m_stitches[e].x;
        p.y = m_stitches[e].y;
        p.olAngle = 0;
        if (m_olCount > 0) {
            const PointI prev = OlAt(m_olCount - 1), cur = OlAt(m_olCount);
            p.distance = int(LineLength(&prev, &cur));
        } else {
            p.distance = 0;
        }
        ++m_olCount;
        // A turn point's angle needs the point after it, so each new point completes the one
        // before. The first has no predecessor and keeps 0.
        if (m_olCount == 2)
            m_olPoints[0].olAngle = 0;
        else if (m_olCount >= 3)
            m_olPoints[m_olCount - 2].olAngle = TurnAngle(OlAt(m_olCount - 3), OlAt(m_olCount - 2), OlAt(m_olCount - 1));
        lastTurn = e;
    }
    // No turn point follows the last one, so the stitch after it serves as the far end of the
    // angle.
    if (m_olCount >= 2)
        m_olPoints[m_olCount - 1].olAngle = TurnAngle(OlAt(m_olCount - 2), OlAt(m_olCount - 1), At(lastTurn + 1));
    else if (m_olCount == 1)
        m_olPoints[0].olAngle = 0;
}

// Tells whether a stitch between two turn points lies close enough to the leg before turnPoint to
// belong to the same section. The first turn point has no leg before it, and a stitch that bends
// below 90 degrees is not an in-between stitch.
template <class Stitch>
bool CStitchGroupsT<Stitch>::IsNIPoint(int stitchIndex, int turnPoint) const
{
    if (turnPoint == 0)
        return false;
    if (std::abs(m_stitches[stitchIndex].angle) < 90)
        return false;
    const int a = TurnAngle(OlAt(turnPoint - 1), OlAt(turnPoint), At(stitchIndex));
    return MidLineIsOlDensityOk(At(stitchIndex), OlAt(turnPoint), a);
}

// Writes the whole-number line from start to end, both included, so out needs major + 1 places.
// The return value is the index of the last point, not the count. A line from (0,0) to (4,2)
// returns 4 and passes through (1,1), (2,1) and (3,2).
template <class Stitch>
int CStitchGroupsT<Stitch>::GetPointsInLine(int x0, int y0, int x1, int y1, PointI* out)
{
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 - x0 >= 0 ? 1 : -1, sy = y1 - y0 >= 0 ? 1 : -1;
    const bool majorX = dx > dy;
    const int major = majorX ? dx : dy, minor = majorX ? dy : dx;
    int x = x0, y = y0;
    out[0] = PointI{x, y};
    int err = 2 * minor - major;
    for (int k = 1; k <= major; ++k) {
        if (err >= 0) {
            if (majorX)
                y += sy;
            else
                x += sx;
            err -= 2 * major;
        }
        err += 2 * minor;
        if (majorX)
            x += sx;
        else
            y += sy;
        out[k] = PointI{x, y};
    }
    return major;
}

template <class Stitch>
t_stGroup* CStitchGroupsT<Stitch>::AppendRun(int start, int end)
{
    // Each run is a separate heap object, so the pointers in m_groups and the one returned stay
    // valid while m_runs grows. AddOLGroup relies on this when it shortens a run later.
    m_runs.push_back(std::make_unique<t_stGroup>(t_stGroup{start, end}));
    m_groups.push_back(GroupPtr{0, m_runs.back().get()});
    return m_runs.back().get();
}

template <class Stitch>
t_stGroup* CStitchGroupsT<Stitch>::AddStitchGroup(t_olGroup* previousSection, int start, int end, bool keepStart)
{
    // Unless keepStart is set, the run takes its start from the previous section's end, so the two
    // share a stitch.
    if (previousSection && !keepStart)
        start = previousSection->endStitch;
    return AppendRun(start, end);
}

// Closes the section between turn points first and last, putting a run in front when some turn
// points since the last section were left over. The sums are then cleared for the next section.
template <class Stitch>
void CStitchGroupsT<Stitch>::CloseSection(int first, int last, int& lastEnd, t_olGroup*& lastSection,
                                          t_stGroup*& run, double& spacingSum, int& sharpTurns, int& jumpCount)
{
    if (lastEnd != first)
        run = AppendRun(lastSection ? lastSection->endStitch : m_olPoints[lastEnd].stitchIndex,
                        m_olPoints[first].stitchIndex);
    lastSection = AddOLGroup(run, first, last, sharpTurns, spacingSum, jumpCount);
    lastEnd = last;
    spacingSum = 0.0;
    sharpTurns = 0;
    jumpCount = 0;
}

template <class Stitch>
void CStitchGroupsT<Stitch>::FindGroups()
{
    const int n = m_stitchCount;
    // With no turn at all, the whole array is one run.
    if (m_olCount == 0) {
        AppendRun(0, n - 1);
        return;
    }
    const t_olPoint* pts = m_olPoints.get();
    int s = 0, lastEnd = 0, sharpTurns = 0, jumpCount = 0;
    double spacingSum = 0.0;
    t_olGroup* lastSection = nullptr;
    t_stGroup* run = nullptr;
    if (pts[0].stitchIndex != 0)
        run = AppendRun(0, pts[0].stitchIndex);

    // s is the first turn point of the section being collected and w the number of points since
    // then. The loop stops one short of the last point because the later part of the body looks at
    // point i + 1.
    for (int i = 0; i + 1 < m_olCount; ++i) {
        const int w = i - s;
        bool fired = false;
        if (w >= 2) {
            const t_olPoint &p2 = pts[i - 2], &p1 = pts[i - 1], &p0 = pts[i];
            const PointI a2 = OlAt(i - 2), a1 = OlAt(i - 1), a0 = OlAt(i);
            // A leg more than three times as long as the one before breaks the section: after a
            // leg of 10, 31 breaks it and 30 does not.
            if (LineLength(&a1, &a0) > 3.0 * LineLength(&a2, &a1)) {
                fired = true;
            } else if (w >= 3 && p0.distance > 2 * p1.distance && p0.distance > 2 * pts[i - 3].distance &&
                       p0.olAngle != 0 && (p1.olAngle != 0 || p2.olAngle < 0) && SameSign(p1.olAngle, p0.olAngle)) {
                fired = true;
            } else {
                // A short section is held to a fixed limit; from seven points on, the limit
                // follows its mean spacing. A sum of 32 over 8 points gives 4 + 3 = 7.
                const int limit = w < 7 ? 12 : int(spacingSum / w + 3.0);
                double spacing = 0.0;
                if (isOlDensityOk(a2, a1, a0, p1.olAngle, spacing, limit))
                    spacingSum += spacing;
                else
                    fired = true;
            }
        }
        if (fired) {
            // The break lies at point i, so the section ends at i - 1 and i opens the next one.
            // Fewer than five points make no section and end up in a run.
            if (w >= 5)
                CloseSection(s, i - 1, lastEnd, lastSection, run, spacingSum, sharpTurns, jumpCount);
            s = i;
            continue;
        }
        if (pts[i].turnType == 1)
            ++sharpTurns;
        // These bounds leave out stitches that belong to the turns themselves. A type 3 turn is
        // recorded at its first stitch, so one more is skipped after it and none before it.
        const int from = pts[i].stitchIndex + 1 + (pts[i].turnType == 3 ? 1 : 0);
        const int to = pts[i + 1].stitchIndex - (pts[i + 1].turnType == 3 ? 0 : 1);
        if constexpr (kLegacy) {
            // With nothing in between to walk through, jumps are counted here, so that the fill
            // test in AddOLGroup can leave them out.
            if (from >= to)
                for (int k = pts[i].stitchIndex; k < pts[i + 1].stitchIndex; ++k)
                    jumpCount += IsJump(k) ? 1 : 0;
        }
        for (int k = from; k < to; ++k) {
            if (IsNIPoint(k, i)) {
                jumpCount += IsJump(k) ? 1 : 0;
                continue;
            }
            // A stitch that strays from the neighbouring leg ends the section at turn point i, and
            // the next can start at i + 1. Six points are needed here, since i itself is included.
            if (i - s >= 5)
                CloseSection(s, i, lastEnd, lastSection, run, spacingSum, sharpTurns, jumpCount);
            s = i + 1;
            break;
        }
    }

    const int last = m_olCount - 1;
    // Handles the points still open after the loop. With a single turn point both values are 0 and
    // there is nothing to close.
    if (lastEnd < last) {
        if (last - s < 5)
            AppendRun(lastSection ? lastSection->endStitch : pts[lastEnd].stitchIndex, pts[last].stitchIndex);
        else
            CloseSection(s, last, lastEnd, lastSection, run, spacingSum, sharpTurns, jumpCount);
    }
    if (pts[last].stitchIndex < n)
        AppendRun(pts[last].stitchIndex, n - 1);
    DebugLogGroups();
}

// Builds a section from turn points firstPoint to lastPoint and tries to add one stitch beyond
// each end, since the outermost legs may end at stitches that were not recognised as turns. Turn
// points are copied into the section, which is owned by m_sections.
template <class Stitch>
t_olGroup* CStitchGroupsT<Stitch>::AddOLGroup(t_stGroup* precedingRun, int firstPoint, int lastPoint, int sharpTurns,
                                              double spacingSum, int jumpCount)
{
    const int k = lastPoint - firstPoint + 1;
    // An added end may exceed the mean spacing by up to 2: a sum of 30 over 6 points gives a limit
    // of 7.
    const int limit = int(spacingSum / k + 2.0);
    int st = ImproveStartOLPoint(firstPoint, limit);
    const int en = ImproveEndOLPoint(lastPoint, limit);
    // The added start is given up if it would leave the preceding run fewer than four stitches
    // long.
    if (precedingRun && st < precedingRun->start + 4)
        st = -1;

    auto section = std::make_unique<t_olGroup>();
    t_olGroup& g = *section;
    const t_olPoint* pts = m_olPoints.get();
    g.startStitch = st >= 0 ? st : pts[firstPoint].stitchIndex;
    g.endStitch = en >= 0 ? en : pts[lastPoint].stitchIndex;
    g.count = k + (st >= 0 ? 1 : 0) + (en >= 0 ? 1 : 0);
    g.fillPatternCount = 0;
    g.points.reserve(size_t(g.count));
    if (st >= 0) {
        // Left open by the algorithm: the added ends carry their distance to the
        // neighbouring turn point.
        t_olPoint p;
        p.stitchIndex = st;
        p.olAngle = m_stitches[st].angle;
        p.x = m_stitches[st].x;
        p.y = m_stitches[st].y;
        p.turnType = 0;
        p.distance = 0;
        g.points.push_back(p);
        // The run gives up the stitches the section has taken, so both still meet at st.
        if (precedingRun)
            precedingRun->end = st;
    }
    if (sharpTurns == 0)
        g.isFill = 1;
    else
        g.isFill = double(g.endStitch - (g.startStitch + jumpCount)) > double(lastPoint - firstPoint) * m_fillRatio;
    for (int i = firstPoint; i <= lastPoint; ++i)
        g.points.push_back(pts[i]);
    if (en >= 0) {
        t_olPoint p;
        p.stitchIndex = en;
        p.olAngle = m_stitches[en].angle;
        p.turnType = 0;
        p.x = m_stitches[en].x;
        p.y = m_stitches[en].y;
        const PointI a = OlAt(lastPoint), b{p.x, p.y};
        p.distance = int(LineLength(&a, &b));
        g.points.push_back(p);
    }
    if ((g.isFill && m_smoothFill) || (!g.isFill && m_smoothSatin))
        SmoothSatin(&g);
    m_sections.push_back(std::move(section));
    m_groups.push_back(GroupPtr{1, m_sections.back().get()});
    return m_sections.back().get();
}

// Walks back from turn point f to find the stitch where an earlier leg could have begun, and
// returns its index or -1. Among the stitches that fit the length and spacing limits, the one
// nearest the section's second turn point wins.
template <class Stitch>
int CStitchGroupsT<Stitch>::ImproveStartOLPoint(int f, int limit) const
{
    if (f < 0 || f + 1 >= m_olCount)
        return -1;
    const t_olPoint* pts = m_olPoints.get();
    const int si = pts[f].stitchIndex;
    if (pts[f].olAngle == 0)
        return -1;
    // Turns of a zigzag alternate in sign, for example 11 and then -11. Two of the same sign do
    // not belong to one zigzag unless the angle is close to zero.
    if (SameSign(m_stitches[si].angle, pts[f + 1].olAngle) && std::abs(pts[f].olAngle) > 4)
        return -1;
    const int lo = f == 0 ? 0 : pts[f - 1].stitchIndex;
    if (!(lo < si - 1))
        return -1;
    const PointI S = At(si), N = At(pts[f + 1].stitchIndex);
    // The added leg must be longer than half and shorter than one and a half times the first leg:
    // for 40, between 20 and 60.
    const int ref = int(LineLength(&S, &N)), half = ref / 2, upper = ref + half;
    int best = -1, bound = 200;
    for (int k = si - 1; k >= lo + 1; --k) {
        int stopBelow = 150;
        bool candidate = true;
        if constexpr (kLegacy) {
            // In a series of jumps only the one nearest the section can be chosen, and a jump must
            // lie straighter than a stitch for the walk to go on.
            if (IsJump(k)) {
                if (IsJump(k + 1))
                    candidate = false;
                else
                    stopBelow = 160;
            }
        }
        const PointI P = At(k);
        const int dN = int(LineLength(&P, &N)), dS = int(LineLength(&P, &S));
        if (candidate && dN < bound && half < dS && dS < upper) {
            const int a = TurnAngle(P, S, N);
            double spacing = 0.0;
            if (isOlDensityOk(P, S, N, a, spacing, limit)) {
                best = k;
                bound = dN;
            }
        }
        // The walk ends at a stitch that bends the path by more than about 30 degrees, as the leg
        // has to be nearly straight. The test comes last, so that stitch can itself be chosen.
        if (std::abs(m_stitches[k].angle) < stopBelow)
            break;
    }
    return best;
}

// The mirror image of ImproveStartOLPoint, walking forward from turn point l toward the next turn
// or the end of the array. It needs a turn point before l to measure the last leg.
template <class Stitch>
int CStitchGroupsT<Stitch>::ImproveEndOLPoint(int l, int limit) const
{
    if (l < 1 || l >= m_olCount)
        return -1;
    const t_olPoint* pts = m_olPoints.get();
    const int ei = pts[l].stitchIndex;
    if (pts[l].olAngle == 0)
        return -1;
    if (SameSign(m_stitches[ei].angle, pts[l - 1].olAngle) && std::abs(pts[l].olAngle) > 4)
        return -1;
    const int hi = l == m_olCount - 1 ? m_stitchCount - 1 : pts[l + 1].stitchIndex;
    if (!(hi > ei + 1))
        return -1;
    const PointI S = At(ei), M = At(pts[l - 1].stitchIndex);
    const int ref = int(LineLength(&S, &M)), half = ref / 2, upper = ref + half;
    int best = -1, bound = 200;
    for (int k = ei + 1; k <= hi - 1; ++k) {
        if constexpr (kLegacy) {
            if (IsJump(k)) {
                // A jump is not taken as an end here; it is passed over when nearly straight and
                // otherwise stops the walk.
                if (std::abs(m_stitches[k].angle) < 160)
                    break;
                continue;
            }
        }
        const PointI P = At(k);
        const int dM = int(LineLength(&P, &M)), dS = int(LineLength(&P, &S));
        if (dM < bound && half < dS && dS < upper) {
            const int a = TurnAngle(M, S, P);
            double spacing = 0.0;
            if (isOlDensityOk(M, S, P, a, spacing, limit)) {
                best = k;
                bound = dM;
            }
        }
        if (std::abs(m_stitches[k].angle) < 150)
            break;
    }
    return best;
}

// Straightens dents in the edge of a section. Points i - 2, i and i + 2 lie on the same edge, and
// if the leg to i is shorter than the legs to both others, its stitch moves midway between them.
// The caller's stitches change, while the section's own points and distances stay as measured. The
// loop bounds keep i - 2 and i + 2 inside the points.
template <class Stitch>
void CStitchGroupsT<Stitch>::SmoothSatin(t_olGroup* g)
{
    if (g->count < 7)
        return;
    std::vector<PointI> line;
    for (int i = 3; i <= g->count - 3; ++i) {
        const t_olPoint* p = g->points.data();
        if (!(p[i].distance < p[i - 2].distance && p[i].distance < p[i + 2].distance))
            continue;
        const PointI a = At(p[i - 2].stitchIndex), b = At(p[i + 2].stitchIndex);
        line.resize(size_t(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))) + 1);
        const int m = GetPointsInLine(a.x, a.y, b.x, b.y, line.data()) + 1;
        // m is the number of points on the line; from (0,0) to (10,0) it is 11, and entry 5 is
        // (5,0).
        const PointI mid = line[size_t((m - 1) / 2)];
        m_stitches[p[i].stitchIndex].x = mid.x;
        m_stitches[p[i].stitchIndex].y = mid.y;
    }
}

// Pairs each stitch of a row with the nearest stitch of the next row and stores both at their
// scaled places. Fewer than four points give an empty pattern. The array is sized for the whole
// section, so readers must go by fillPatternCount.
template <class Stitch>
void CStitchGroupsT<Stitch>::GetFillPattern(t_olGroup* g) const
{
    g->fillPattern.assign(size_t(std::max(g->endStitch - g->startStitch, 0)), t_fillPatternPair{});
    g->fillPatternCount = 0;
    if (g->count < 4)
        return;
    auto scaled = [&](int k) {
        // The offset from the centre is truncated toward zero: with centre 100 and scale 1.5, 107
        // becomes 110 and 93 becomes 90.
        return PointI{m_centre.x + int((m_stitches[k].x - m_centre.x) * m_scaleX),
                      m_centre.y + int((m_stitches[k].y - m_centre.y) * m_scaleY)};
    };
    for (int j = 0; j <= g->count - 4; ++j) {
        const int r0 = g->points[j].stitchIndex, r1 = g->points[j + 1].stitchIndex, r2 = g->points[j + 2].stitchIndex;
        for (int k = r0; k < r1; ++k) {
            if (IsJump(k))
                continue;
            if (size_t(g->fillPatternCount) >= g->fillPattern.size())
                return;
            t_fillPatternPair& e = g->fillPattern[size_t(g->fillPatternCount)];
            const PointI sk = scaled(k);
            e.x1 = sk.x;
            e.y1 = sk.y;
            int best = -1, bound = 10000;
            for (int q = r1; q < r2; ++q) {
                if (IsJump(q))
                    continue;
                // Distances are taken before scaling, so unequal factors do not change which
                // stitches are paired. The first of several equally near stitches is kept.
                const int d = int(LineLength(&m_stitches[k], &m_stitches[q]));
                if (d < bound) {
                    bound = d;
                    best = q;
                }
            }
            // Without a partner the count stays, and the next stitch overwrites this entry.
            if (best >= 0) {
                const PointI sb = scaled(best);
                e.x2 = sb.x;
                e.y2 = sb.y;
                ++g->fillPatternCount;
            }
        }
    }
}

template <class Stitch>
void CStitchGroupsT<Stitch>::DebugLogGroups() const
{
    // Nothing is written in this system; the walk stays for a debugger's breakpoint.
    for (const GroupPtr& g : m_groups)
        (void)g;
}

// The member bodies are in this source file, so each stitch type used elsewhere must be
// instantiated here or it will not link.
template class CStitchGroupsT<t_stitch>;
template class CStitchGroupsT<t_stitchQh4>;

} // namespace QorSoftware
