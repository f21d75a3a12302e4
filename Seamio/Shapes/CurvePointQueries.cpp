// Where a computed curve is at an arc length, a walked distance or a chord
// distance, and which way it runs there.
#include "Seamio/Shapes/Curve.h"

#include "Seamio/Services/MathUtil.h"

namespace {

float stepLength(float dx, float dy)
{
    float length = 0.0f;
    MathUtil::Distance(dx, dy, length);
    return length;
}

float distanceBetween(Curve<float>::Coordinate const& a, Curve<float>::Coordinate const& b)
{
    return stepLength(b.x - a.x, b.y - a.y);
}

} // namespace

// The angle is taken from the absolute values and then adjusted by the signs of dx and dy: -3, 4
// is looked up as 3, 4.
void Curve<float>::getAdjustedAngle(float dx, float dy, float& angle)
{
    const float ax = dx < 0.0f ? -dx : dx;
    const float ay = dy < 0.0f ? -dy : dy;
    float r = 0.0f;
    MathUtil::atan2(ax, ay, r);
    MathUtil::AdjustAngle(dx, dy, r);
    angle = r;
}

// Searches the z values, with distance counted from the z of the first element, so a span from the
// middle of the line works as well. length becomes the arc length at the end of the step found,
// not at the point. jump is set to the first jump whatever the distance.
bool Curve<float>::getCurvePoint(bool, std::span<Coordinate const> list, float distance, int& index,
                                 Jumps::const_iterator& jump, float& length, Coordinate& point, float& angle) const
{
    jump = m_jumps.begin();
    index = 0;
    length = 0.0f;
    const int count = static_cast<int>(list.size());
    if (count < 2) return true;
    const float base = list[0].z;
    const float target = distance + base;
    Coordinate prev = list[0];
    index = 1;
    bool found = false;
    float dx = 0.0f;
    float dy = 0.0f;
    float s = 0.0f;
    while (index < count && !found) {
        Coordinate const& c = list[static_cast<std::size_t>(index)];
        // Both sides of a gap have the same z, so a target beyond the first coordinate is met
        // before the gap and no point is placed inside it.
        if (c.z >= target) {
            found = true;
            length = c.z - base;
            dx = c.x - prev.x;
            dy = c.y - prev.y;
            s = stepLength(dx, dy);
        } else {
            prev = c;
            ++index;
        }
    }
    if (!found) return true;
    if (MathUtil::equal(s, m_0)) {
        point.x = prev.x;
        point.y = prev.y;
        angle = m_0;
        return false;
    }
    // For a step from z 20 to 30, distance 24 and base 0, f = 1 - 6 / 10 = 0.4.
    const float f = m_1 - (length - distance) / s;
    point.x = prev.x + f * dx;
    point.y = prev.y + f * dy;
    // Two steps meet at a coordinate, so the direction is taken across it, from the neighbour
    // before to the one after. Past the end the first element of the list serves as the one after.
    if (MathUtil::equal(f, m_1)) {
        ++index;
        Coordinate const& next = index < count ? list[static_cast<std::size_t>(index)] : list[0];
        dx = next.x - prev.x;
        dy = next.y - prev.y;
    } else if (MathUtil::equal(f, m_0) && index > 1) {
        dx = list[static_cast<std::size_t>(index)].x - list[static_cast<std::size_t>(index - 2)].x;
        dy = list[static_cast<std::size_t>(index)].y - list[static_cast<std::size_t>(index - 2)].y;
        index -= 2;
    }
    getAdjustedAngle(dx, dy, angle);
    return false;
}

// Adds up steps in x and y without reading z, so a gap counts with its full width, unlike in the
// search by arc length. start must point into m_coordinates.
bool Curve<float>::getCurvePoint(CoordinateIterator start, float distance, Coordinate& point, float& angle) const
{
    const CoordinateIterator end = m_coordinates.end();
    if (start == end) return true;
    Coordinate prev = *start;
    float sum = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    float s = 0.0f;
    CoordinateIterator k = start + 1;
    bool found = false;
    while (k != end) {
        dx = k->x - prev.x;
        dy = k->y - prev.y;
        s = stepLength(dx, dy);
        sum += s;
        if (sum >= distance) {
            found = true;
            break;
        }
        prev = *k;
        ++k;
    }
    if (!found) return true;
    if (MathUtil::equal(s, m_0)) {
        point.x = prev.x;
        point.y = prev.y;
        angle = m_0;
        return false;
    }
    const float f = m_1 - (sum - distance) / s;
    point.x = prev.x + f * dx;
    point.y = prev.y + f * dy;
    if (MathUtil::equal(f, m_1)) {
        // After the last coordinate the start of this walk, not of the curve, serves as the next
        // one.
        Coordinate const& next = k + 1 != end ? *(k + 1) : *start;
        dx = next.x - prev.x;
        dy = next.y - prev.y;
    } else if (MathUtil::equal(f, m_0) && k - start >= 3) {
        dx = k->x - (k - 2)->x;
        dy = k->y - (k - 2)->y;
    }
    getAdjustedAngle(dx, dy, angle);
    return false;
}

// Gives a corner the direction halfway between the incoming and the outgoing step: arriving at 0
// and leaving at pi / 2 yields pi / 4. With fewer than three coordinates point and angle stay
// untouched.
void Curve<float>::getCurvePointSharp(CoordinateIterator corner, Coordinate& point, float& angle) const
{
    if (m_coordinates.size() <= 2 || corner == m_coordinates.end()) return;
    const CoordinateIterator begin = m_coordinates.begin();
    CoordinateIterator prev;
    if (corner == begin) {
        // A closed line ends on its first point, so the neighbour before is the last coordinate
        // but one.
        prev = m_coordinates.end() - 2;
    } else if (m_calculation == CURVE_CALCULATION_BEZIER) {
        // Pieces repeat their sharp point; at the second coordinate there is
        // nothing two back, so the first point serves.
        prev = corner - begin >= 2 ? corner - 2 : begin;
    } else {
        prev = corner - 1;
    }
    // A corner on the last coordinate of a closed line goes on at the start.
    const CoordinateIterator next = corner + 1 != m_coordinates.end() ? corner + 1 : begin + 1;
    float out = 0.0f;
    float in = 0.0f;
    getAdjustedAngle(next->x - corner->x, next->y - corner->y, out);
    getAdjustedAngle(corner->x - prev->x, corner->y - prev->y, in);
    float diff = in - out;
    // Takes the shorter way round: in = 3.0 and out = -3.0 differ by 6.0, which becomes about
    // -0.28 and gives an angle of about -3.14. Unwrapped, the result would be 0, the opposite
    // direction.
    if (diff > m_pi) diff -= m_2 * m_pi;
    if (diff < -m_pi) diff += m_2 * m_pi;
    angle = out + diff / m_2;
    point = *corner;
}

// Finds the point at arc length start and, further along, one at a straight distance of radius
// from it. Steps are added up in x and y, gaps included.
Curve<float>::RadiusResult Curve<float>::radiusQuery(float start, float radius, float& length, Coordinate& startPoint,
                                                     Coordinate& endPoint) const
{
    const std::size_t count = m_coordinates.size();
    if (count == 0) return RadiusResult::NoCoordinates;
    length = m_0;
    if (count == 1) return RadiusResult::NoStart;
    // 1. The step that holds arc length start.
    float sum = 0.0f;
    std::size_t k = 1;
    bool placed = false;
    for (; k < count; ++k) {
        Coordinate const& prev = m_coordinates[k - 1];
        Coordinate const& c = m_coordinates[k];
        const float dx = c.x - prev.x;
        const float dy = c.y - prev.y;
        const float s = stepLength(dx, dy);
        if (sum + s >= start) {
            sum += s;
            if (MathUtil::equal(s, m_0)) {
                startPoint.x = prev.x;
                startPoint.y = prev.y;
            } else {
                const float f = m_1 - (sum - start) / s;
                startPoint.x = prev.x + f * dx;
                startPoint.y = prev.y + f * dy;
            }
            placed = true;
            break;
        }
        if (k + 1 < count) sum += s;
    }
    if (!placed) {
        length = sum;
        return RadiusResult::NoStart;
    }
    // 2. On to the first coordinate at least radius away.
    std::size_t j = k;
    float before = sum;
    while (j < count && distanceBetween(m_coordinates[j], startPoint) < radius) {
        ++j;
        if (j < count) {
            // Once j has moved on, before is the length at coordinate j - 1, the base for the
            // bisection.
            before = sum;
            sum += distanceBetween(m_coordinates[j - 1], m_coordinates[j]);
        }
    }
    if (j == count) {
        length = sum;
        return RadiusResult::NoEnd;
    }
    // 3. Bisect on the step onto it; on the step of the start point itself
    // from the start point, where the distance grows along the step.
    Coordinate from = m_coordinates[j - 1];
    float base = before;
    if (j == k) {
        from.x = startPoint.x;
        from.y = startPoint.y;
        base = start;
    }
    const float dx = m_coordinates[j].x - from.x;
    const float dy = m_coordinates[j].y - from.y;
    const float s = stepLength(dx, dy);
    float t = m_half;
    float h = m_half;
    for (;;) {
        endPoint.x = from.x + t * dx;
        endPoint.y = from.y + t * dy;
        // Ten halvings take h from 0.5 to about 0.00049. The check comes after endPoint is set, so
        // endPoint and length use the same t.
        if (h < 0.0005f) break;
        h = h / m_2;
        if (distanceBetween(startPoint, endPoint) < radius) {
            t = t + h;
        } else {
            t = t - h;
        }
    }
    length = base + t * s;
    return RadiusResult::Both;
}

int Curve<float>::getCurvePointRadius(float start, float radius, float& length, Coordinate& startPoint,
                                      Coordinate& endPoint) const
{
    // NoStart and NoEnd also become 0, so startPoint or endPoint may not have been written.
    return radiusQuery(start, radius, length, startPoint, endPoint) == RadiusResult::NoCoordinates ? 1 : 0;
}

// from itself is not compared, so a walk that starts on the control point goes on to the next
// match. Without a match the sum runs to the end of the curve and to is its last coordinate.
float Curve<float>::getLengthSegment(ControlPoints::const_iterator controlPoint, CoordinateIterator from,
                                     CoordinateIterator& to) const
{
    const CoordinateIterator end = m_coordinates.end();
    to = from;
    float sum = 0.0f;
    if (from == end) return sum;
    for (CoordinateIterator k = from + 1; k != end; ++k) {
        sum += distanceBetween(*(k - 1), *k);
        to = k;
        if (MathUtil::equal(k->x, controlPoint->x) && MathUtil::equal(k->y, controlPoint->y)) break;
    }
    return sum;
}

// Does not read z, so generateBezier can measure a piece before its arc lengths are written. Fewer
// than two coordinates give 0.
float Curve<float>::getLengthSegment(std::span<Coordinate const> list)
{
    float sum = 0.0f;
    for (std::size_t k = 1; k < list.size(); ++k) sum += distanceBetween(list[k - 1], list[k]);
    return sum;
}
