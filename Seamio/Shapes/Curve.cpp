/*
 * Turns a list of control points into a measured polyline. Setting or transforming changes the
 * control points, drops the coordinates and marks the curve as out of date until ComputeCurve
 * rebuilds it. A computation first settles whether the line is closed, then generates coordinates
 * and jumps, walks them to write arc lengths, and last derives the runs and the symmetry flag.
 * Each stage reads what the one before it left in the members, so the order is fixed. Bezier
 * generation can also rewrite the weights of the control points.
 */
#include "Seamio/Shapes/Curve.h"

#include <array>

#include "Seamio/Services/MathUtil.h"

namespace {

// 0! to 32!, filled once before any curve reads it, so curves on several
// threads share it without a lock.
std::array<float, Curve<float>::kMaxBezierDegree + 1> const& factorials()
{
    static const std::array<float, Curve<float>::kMaxBezierDegree + 1> table = [] {
        std::array<float, Curve<float>::kMaxBezierDegree + 1> t {};
        t[0] = 1.0f;
        for (int k = 1; k <= Curve<float>::kMaxBezierDegree; ++k) t[k] = t[k - 1] * static_cast<float>(k);
        return t;
    }();
    return table;
}

// z is left out, since in a computed curve it holds the arc length and not a position.
float distance2D(Curve<float>::Coordinate const& a, Curve<float>::Coordinate const& b)
{
    float length = 0.0f;
    MathUtil::Distance(b.x - a.x, b.y - a.y, length);
    return length;
}

} // namespace

Curve<float>::Curve() = default;

Curve<float>::Curve(Curve<float> const& other) = default;

// m_transform is not copied: the operations that use it reset it first, so it carries no state.
// The other fields are listed by hand, and a field added to the class has to be added here too.
Curve<float>& Curve<float>::operator=(Curve<float> const& other)
{
    if (this == &other) return *this;
    m_closed = other.m_closed;
    m_dirty = other.m_dirty;
    m_symmetrical = other.m_symmetrical;
    m_mirrorY = other.m_mirrorY;
    m_mirrorX = other.m_mirrorX;
    m_calculation = other.m_calculation;
    m_controlPoints = other.m_controlPoints;
    m_coordinates = other.m_coordinates;
    m_jumps = other.m_jumps;
    m_segments = other.m_segments;
    m_sharps = other.m_sharps;
    return *this;
}

Curve<float>::~Curve() = default;

int Curve<float>::SetControlPointVector(ControlPoints const& points, CURVE_CALCULATION calculation)
{
    m_controlPoints = points;
    m_calculation = calculation;
    m_dirty = true;
    m_coordinates.clear();
    return 0;
}

int Curve<float>::GetControlPointVector(ControlPoints& points) const
{
    points = m_controlPoints;
    return 1;
}

int Curve<float>::GetCurveCoordinates(Coordinates& coordinates) const
{
    coordinates = m_coordinates;
    return m_dirty ? 1 : 0;
}

int Curve<float>::GetJumpContainer(Jumps& jumps) const
{
    jumps = m_jumps;
    return 1;
}

int Curve<float>::ComputeCurve(int points) { return ComputeCurve(points, m_calculation); }

// Returns 1 when it refuses the input. The old coordinates and jumps are gone by then and the
// curve stays marked as out of date, so an earlier line cannot be taken for the new one.
int Curve<float>::ComputeCurve(int points, CURVE_CALCULATION calculation)
{
    m_calculation = calculation;
    m_dirty = true;
    m_closed = false;
    m_symmetrical = false;
    m_coordinates.clear();
    m_jumps.clear();
    if (points < 1 || m_controlPoints.size() < 2) return 1;
    if (calculation != CURVE_CALCULATION_BEZIER && calculation != CURVE_CALCULATION_BSPLINE) return 1;
    // Higher degrees have no coefficients in the cache: refused rather than drawn wrong.
    if (calculation == CURVE_CALCULATION_BEZIER && !bezierDegreesFit()) return 1;
    determineIfCurveIsClosed();
    extractSharps();
    if (calculation == CURVE_CALCULATION_BEZIER) {
        generateBezier(points);
    } else {
        generateBSpline(static_cast<int>(m_controlPoints.size()) - 1, 3, points);
    }
    // The generators leave z at 0, and the point query by arc length searches these z values.
    updateCurveCoordinatesWithLengths();
    updateSegments();
    updateSymmetrical();
    m_dirty = false;
    return 0;
}

// The first point's flag closes the curve if no piece is interrupted. The last point may be
// unconnected, since no piece starts there: connected flags 1, 1, 0 pass, 1, 0, 1 do not.
void Curve<float>::determineIfCurveIsClosed()
{
    int unconnected = 0;
    bool lastUnconnected = false;
    for (std::size_t i = 0; i < m_controlPoints.size(); ++i) {
        if (m_controlPoints[i].connected == 0) {
            ++unconnected;
            lastUnconnected = i + 1 == m_controlPoints.size();
        }
    }
    const bool runs = unconnected == 0 || (unconnected == 1 && lastUnconnected);
    m_closed = runs && m_controlPoints.front().closed != 0;
}

// Lists the corners as a ring that starts and ends with the first control point, whatever its own
// sharp flag: with point 3 as the only inner sharp point, 0, 3, 0. Reads m_closed, so closedness
// must be settled before.
void Curve<float>::extractSharps()
{
    m_sharps.clear();
    if (!m_closed) return;
    m_sharps.push_back(m_controlPoints.front());
    for (std::size_t i = 1; i + 1 < m_controlPoints.size(); ++i) {
        if (m_controlPoints[i].sharp != 0) m_sharps.push_back(m_controlPoints[i]);
    }
    m_sharps.push_back(m_controlPoints.front());
}

// Splits the points just as generateBezier does: a piece runs from its start to the next sharp
// point, and its degree is the difference of the indices. Sharp points at 0 and 33 give degree 33
// and fail, unless that piece is not drawn.
bool Curve<float>::bezierDegreesFit() const
{
    int start = 0;
    for (int i = 0; i < static_cast<int>(m_controlPoints.size()); ++i) {
        if (m_controlPoints[i].sharp == 0 || start >= i) continue;
        if (m_controlPoints[start].connected != 0 && i - start > kMaxBezierDegree) return false;
        start = i;
    }
    return true;
}

float Curve<float>::factrl(int n)
{
    if (n < 0 || n > kMaxBezierDegree) return 1.0f;
    return factorials()[static_cast<std::size_t>(n)];
}

float Curve<float>::calculateNi(int degree, int k) { return factrl(degree) / (factrl(k) * factrl(degree - k)); }

// Appends one piece to out. The degree must lie between 0 and kMaxBezierDegree, as the arrays
// below have a fixed size; bezierDegreesFit checks this beforehand. Degree 3 at t = 0.5 gives the
// factors 0.125, 0.375, 0.375, 0.125.
void Curve<float>::generateBezierSegment(int first, int last, int points, Coordinates& out) const
{
    // Bernstein values C(d, k) t^k (1 - t)^(d - k); the powers of one point are
    // formed once, by repeated multiplication in double, which gives the float
    // of pow(t, k) but for a last-place rounding at most (4 times faster).
    const int degree = last - first;
    float coefficient[kMaxBezierDegree + 1];
    for (int k = 0; k <= degree; ++k) coefficient[k] = calculateNi(degree, k);
    double up[kMaxBezierDegree + 1];
    double down[kMaxBezierDegree + 1];
    // For a single point the divisor is 0 and step infinite, but it is added after the only
    // sample, at t = 0.
    const float step = m_1 / static_cast<float>(points - 1);
    float t = m_0;
    out.reserve(out.size() + static_cast<std::size_t>(points));
    for (int p = 0; p < points; ++p) {
        const double td = static_cast<double>(t);
        const double sd = static_cast<double>(1.0f - t);
        up[0] = 1.0;
        down[0] = 1.0;
        for (int k = 1; k <= degree; ++k) {
            up[k] = up[k - 1] * td;
            down[k] = down[k - 1] * sd;
        }
        float x = 0.0f;
        float y = 0.0f;
        for (int j = first; j <= last; ++j) {
            const int k = j - first;
            const float b = coefficient[k] * static_cast<float>(up[k]) * static_cast<float>(down[degree - k]);
            x += b * m_controlPoints[static_cast<std::size_t>(j)].x;
            y += b * m_controlPoints[static_cast<std::size_t>(j)].y;
        }
        out.emplace_back(x, y, 0.0f);
        t += step;
    }
}

// Between two sharp points this draws a piece or, where the head is not connected, records a jump.
// Neighbouring pieces both contain their shared sharp point, so the joint appears twice, which
// getCurvePointSharp takes into account.
void Curve<float>::generateBezier(int points)
{
    int start = 0;
    bool firstPiece = true;
    bool measured = false;
    Coordinates piece;
    for (int i = 0; i < static_cast<int>(m_controlPoints.size()); ++i) {
        if (m_controlPoints[static_cast<std::size_t>(i)].sharp == 0 || start >= i) continue;
        CURVE_CP& head = m_controlPoints[static_cast<std::size_t>(start)];
        int count = points;
        const float w = head.weight;
        const bool proportional = w > 0.0f && w < 1.0f;
        // A weight strictly between 0 and 1 is the piece's portion of the points: 10 points at
        // 0.25 give 2.5 + 0.5, so 3. A small share can round to 0, and then nothing is drawn.
        if (proportional) count = static_cast<int>(static_cast<float>(points) * w + m_half);
        if (head.connected == 0) {
            // After one piece of 5 points coordIndex is 4, so the step from coordinate 4 to 5 is
            // the gap.
            m_jumps.push_back({start, static_cast<int>(m_coordinates.size()) - 1, 0.0f});
            head.weight = 0.0f;
        } else if (count > 0) {
            piece.clear();
            generateBezierSegment(start, i, count, piece);
            m_coordinates.insert(m_coordinates.end(), piece.begin(), piece.end());
            if (firstPiece && !proportional) {
                head.weight = getLengthSegment(piece);
                measured = true;
            }
        }
        start = i;
        firstPiece = false;
    }
    // Once the first piece has been measured, the weight of a sharp point is divided by the drawn
    // length: 30 on a line of 120 becomes 0.25.
    if (!measured) return;
    const float length = GetCurveLength();
    for (CURVE_CP& cp : m_controlPoints) {
        if (cp.sharp != 0) {
            cp.weight = cp.weight / length;
        } else {
            cp.weight = 0.0f;
        }
    }
}

// On return the entries 0 to knots.size() - order - 1 hold values of the wanted order. Those
// behind them are left over from lower orders and must not be read.
void Curve<float>::basisFunc(std::vector<float> const& knots, int order, float t, std::vector<float>& basis) const
{
    // Bottom up over the orders: each lower value is formed once and used by
    // both neighbours, as the recursion with its memo would.
    const int rows = static_cast<int>(knots.size()) - 1;
    basis.assign(static_cast<std::size_t>(rows), 0.0f);
    for (int i = 0; i < rows; ++i) {
        // The interval is open on the right, so the basis is all 0 at the last knot. That is why
        // generateBSpline stops short of it and appends the end point itself.
        basis[static_cast<std::size_t>(i)] = knots[static_cast<std::size_t>(i)] <= t && t < knots[static_cast<std::size_t>(i + 1)] ? 1.0f : 0.0f;
    }
    for (int k = 2; k <= order; ++k) {
        // Ascending i allows overwriting in place: basis[i + 1] still holds the lower order when
        // it is read.
        for (int i = 0; i + k < static_cast<int>(knots.size()); ++i) {
            const float ui = knots[static_cast<std::size_t>(i)];
            const float uik1 = knots[static_cast<std::size_t>(i + k - 1)];
            const float ui1 = knots[static_cast<std::size_t>(i + 1)];
            const float uik = knots[static_cast<std::size_t>(i + k)];
            float n = 0.0f;
            // Coinciding knots give a span of 0; such a term counts as 0 instead of being divided.
            if (uik1 != ui) n += basis[static_cast<std::size_t>(i)] * (t - ui) / (uik1 - ui);
            if (uik != ui1) n += basis[static_cast<std::size_t>(i + 1)] * (uik - t) / (uik - ui1);
            basis[static_cast<std::size_t>(i)] = n;
        }
    }
}

void Curve<float>::generateBSpline(int lastIndex, int order, int points)
{
    const int p = lastIndex;
    const float n = static_cast<float>(points);
    std::vector<float> knots(static_cast<std::size_t>(p + order + 1), 0.0f);
    for (int j = 0; j < static_cast<int>(knots.size()); ++j) {
        float u = 0.0f;
        if (j < order) {
            u = 0.0f;
        } else if (j > p) {
            u = static_cast<float>(p) * n;
        } else {
            // A sharp point raises the knot after it: a double knot.
            const int q = j - order + 2;
            // With five points the knots, in units of points, are 0 0 0 1 2 4 4 4. If point 2 is
            // sharp they become 0 0 0 2 2 4 4 4, which brings the curve onto that point.
            const bool sharp = m_controlPoints[static_cast<std::size_t>(q)].sharp != 0;
            u = static_cast<float>(sharp ? q : q - 1) * n;
        }
        knots[static_cast<std::size_t>(j)] = u;
    }
    const float uMax = knots.back();
    std::vector<float> basis;
    int previousFirst = -1;
    int previousLast = -1;
    for (int l = 0; l <= points - 2; ++l) {
        const float t = static_cast<float>(l) / static_cast<float>(points - 1) * uMax;
        basisFunc(knots, order, t, basis);
        float sx = 0.0f;
        float sy = 0.0f;
        float sw = 0.0f;
        int first = -1;
        int last = -1;
        for (int i = 0; i <= p; ++i) {
            CURVE_CP const& cp = m_controlPoints[static_cast<std::size_t>(i)];
            const float wN = basis[static_cast<std::size_t>(i)] * cp.weight;
            sx += cp.x * wN;
            sy += cp.y * wN;
            sw += wN;
            if (wN > 0.0f) {
                if (first < 0) first = i;
                last = i;
            }
        }
        if (sw == 0.0f) {
            // Weights of 0 (segments appended from a shape) fall back to the
            // plain basis instead of dividing by zero.
            sx = sy = 0.0f;
            first = last = -1;
            for (int i = 0; i <= p; ++i) {
                CURVE_CP const& cp = m_controlPoints[static_cast<std::size_t>(i)];
                const float b = basis[static_cast<std::size_t>(i)];
                sx += cp.x * b;
                sy += cp.y * b;
                sw += b;
                if (b > 0.0f) {
                    if (first < 0) first = i;
                    last = i;
                }
            }
            if (sw == 0.0f) continue;
        }
        // If the previous sample's range ended on the point where this one begins, a sharp point
        // lies between the two and is inserted, so that the corner is not cut off: ranges 0 to 2,
        // then 2 to 4, insert point 2. A sample right on the corner has first equal to last and
        // needs no insertion.
        if (previousLast == first && first >= 0 && previousFirst != previousLast && first != last &&
            m_controlPoints[static_cast<std::size_t>(first)].sharp == 1) {
            m_coordinates.emplace_back(m_controlPoints[static_cast<std::size_t>(first)].x,
                                       m_controlPoints[static_cast<std::size_t>(first)].y, 0.0f);
        }
        m_coordinates.emplace_back(sx / sw, sy / sw, 0.0f);
        previousFirst = first;
        previousLast = last;
    }
    m_coordinates.emplace_back(m_controlPoints.back().x, m_controlPoints.back().y, 0.0f);
}

// Adds up the steps but not those across a gap. The run before a gap goes into its jump: 30, a gap
// and then 50 give the jump 30 and a total of 80, with z at 30 on both sides of the gap. Jump
// lengths are written even when writeLengths is false.
float Curve<float>::measureLength(bool writeLengths)
{
    if (m_coordinates.size() < 2) return 0.0f;
    if (writeLengths) m_coordinates.front().z = 0.0f;
    auto jump = m_jumps.begin();
    float length = 0.0f;
    float atGap = 0.0f;
    for (std::size_t k = 1; k < m_coordinates.size(); ++k) {
        if (jump != m_jumps.end() && static_cast<long long>(k) == static_cast<long long>(jump->coordIndex) + 1) {
            jump->length = length - atGap;
            atGap = length;
            ++jump;
        } else {
            length += distance2D(m_coordinates[k - 1], m_coordinates[k]);
        }
        if (writeLengths) m_coordinates[k].z = length;
    }
    return length;
}

void Curve<float>::updateCurveCoordinatesWithLengths() { measureLength(true); }

float Curve<float>::GetCurveLength() { return measureLength(false); }

// Builds one run per jump and a last one, which has no jump to hold its length and so takes what
// remains: runs of 30 and 50 get shares of 0.375 and 0.625. A later run starts at the coordinate
// before the gap.
void Curve<float>::updateSegments()
{
    // Besides the total this refreshes jump.length, which the loop over the jumps reads.
    const float length = GetCurveLength();
    if (length <= 0.0f) return;
    m_segments.clear();
    float shareLeft = 1.0f;
    float lengthLeft = length;
    int cpEnd = 0;
    int coordEnd = 0;
    auto closedAt = [this](int index) {
        return index >= 0 && index < static_cast<int>(m_controlPoints.size()) &&
               m_controlPoints[static_cast<std::size_t>(index)].closed != 0;
    };
    for (CURVE_JUMP const& jump : m_jumps) {
        Segment_T<float> s;
        s.closed = closedAt(jump.cpIndex);
        s.cpStart = cpEnd;
        s.cpEnd = jump.cpIndex;
        s.coordStart = coordEnd;
        s.coordEnd = jump.coordIndex;
        s.share = jump.length / length;
        s.length = jump.length;
        shareLeft -= s.share;
        lengthLeft -= s.length;
        cpEnd = s.cpEnd;
        coordEnd = s.coordEnd;
        m_segments.push_back(s);
    }
    Segment_T<float> last;
    last.closed = m_controlPoints.back().closed != 0;
    last.cpStart = cpEnd;
    last.cpEnd = static_cast<int>(m_controlPoints.size()) - 1;
    last.coordStart = coordEnd;
    last.coordEnd = static_cast<int>(m_coordinates.size()) - 1;
    last.share = shareLeft;
    last.length = lengthLeft;
    m_segments.push_back(last);
    for (std::size_t i = 0; i + 1 < m_segments.size(); ++i) {
        for (std::size_t j = i + 1; j < m_segments.size(); ++j) {
            // Shares 0.25, 0.5, 0.25 give run 0 a count of 2 and run 2 an identicalTo of 0. Taking
            // over the share makes the members of a group compare as exactly equal.
            if (m_segments[j].identicalTo == -1 && MathUtil::equal(m_segments[i].share, m_segments[j].share)) {
                ++m_segments[i].count;
                m_segments[j].identicalTo = static_cast<int>(i);
                m_segments[j].share = m_segments[i].share;
            }
        }
    }
}

// A B-spline counts as symmetrical without a test. A Bezier curve needs 3n + 1 points with n at
// least 2, no jumps, and weights at points 3, 6 and so on that equal the weight of point 0.
void Curve<float>::updateSymmetrical()
{
    if (m_calculation == CURVE_CALCULATION_BSPLINE) {
        m_symmetrical = true;
        return;
    }
    m_symmetrical = false;
    if (m_calculation != CURVE_CALCULATION_BEZIER) return;
    const std::size_t count = m_controlPoints.size();
    if (!m_jumps.empty() || count <= 6 || (count - 1) % 3 != 0) return;
    for (std::size_t i = 3; i < count - 1; i += 3) {
        if (!MathUtil::equal(m_controlPoints[i].weight, m_controlPoints[0].weight)) return;
    }
    m_symmetrical = true;
}

// Averages the control points, not the drawn line. A closed curve leaves out its last point, which
// would count the joint twice where it repeats the first. Without points centre stays untouched.
void Curve<float>::GetCurveCentre(Coordinate& centre) const
{
    std::size_t count = m_controlPoints.size();
    if (count == 0) return;
    if (m_closed && count > 1) --count;
    float x = 0.0f;
    float y = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        x += m_controlPoints[i].x;
        y += m_controlPoints[i].y;
    }
    centre.x = x / static_cast<float>(count);
    centre.y = y / static_cast<float>(count);
}

void Curve<float>::transformControlPoints(AffineTransform const& transform)
{
    for (CURVE_CP& cp : m_controlPoints) {
        Coordinate_T<float> p(cp.x, cp.y);
        transform.TransformPoint(p);
        cp.x = p.x;
        cp.y = p.y;
    }
    m_dirty = true;
    m_coordinates.clear();
}

void Curve<float>::Transform(AffineTransform const& transform) { transformControlPoints(transform); }

void Curve<float>::Translate(float dx, float dy)
{
    // The member still holds the previous operation, which would be applied again without the
    // reset.
    m_transform.SetToIdentity();
    m_transform.Translate(dx, dy);
    transformControlPoints(m_transform);
}

void Curve<float>::Scale(float sx, float sy, float cx, float cy)
{
    // Returning here leaves a computed curve valid, as nothing has been dropped yet.
    if (MathUtil::equal(sx, m_1) && MathUtil::equal(sy, m_1)) return;
    m_transform.SetToIdentity();
    m_transform.Scale(sx, sy, cx, cy);
    transformControlPoints(m_transform);
}

void Curve<float>::Mirror(int mirrorY, int mirrorX, float cx, float cy)
{
    if (mirrorY == 0 && mirrorX == 0) return;
    if (mirrorY != 0) m_mirrorY = m_mirrorY != 0 ? 0 : 1;
    if (mirrorX != 0) m_mirrorX = m_mirrorX != 0 ? 0 : 1;
    m_transform.SetToIdentity();
    m_transform.Scale(mirrorX != 0 ? -1.0f : 1.0f, mirrorY != 0 ? -1.0f : 1.0f, cx, cy);
    transformControlPoints(m_transform);
}

void Curve<float>::Rotate(short degrees, float cx, float cy)
{
    // The remainder keeps its sign, so -90 becomes 270 by the added turn. Full turns such as 720
    // end at 0 and leave the curve valid.
    int angle = degrees % 360;
    if (angle < 0) angle += 360;
    if (angle == 0) return;
    m_transform.SetToIdentity();
    m_transform.Rotate(angle, cx, cy);
    transformControlPoints(m_transform);
}
