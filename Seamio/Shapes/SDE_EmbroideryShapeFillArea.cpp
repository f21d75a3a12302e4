/*
 * Grows a line inside a rectangle by repeating two steps: long pieces are split into three, then
 * the inner points push each other apart. The shape's refreshLine runs this from the settings, and
 * the length and points are read from the stored result afterwards. The two end points stay fixed,
 * and a generator restarted from the same seed picks the side of each split, so equal settings
 * give equal lines.
 */
#include "Seamio/Shapes/SDE_EmbroideryShapeFillArea.h"

#include <cmath>
#include <iterator>

#include "Seamio/Services/MathUtil.h"

namespace {

const char* const kUnit = "SDE_EmbroideryShapeFillArea";
// The strength of the push between points.
constexpr float kRepulsion = 50000000000.0f;
// A pass that moves no point further than this ends the growth.
constexpr int kSettled = 10;

// The sharp flag also pins a point: adjustLine skips those that have endPoint set.
ifcSDEmbroideryShape::ControlPoint_T linePoint(int x, int y, bool sharp)
{
    ifcSDEmbroideryShape::ControlPoint_T p;
    p.x = x;
    p.y = y;
    p.parameter = VFIXED(0);
    p.endPoint = sharp ? 1 : 0;
    p.connected = 1;
    p.closed = 0;
    return p;
}

float distanceOf(float dx, float dy)
{
    float d = 0.0f;
    MathUtil::Distance(dx, dy, d);
    return d;
}

// Brings unsigned differences back to signed ones: a width of 10 less a margin of 50 is 4294967256
// unsigned and -40 here.
std::int32_t wrapped(unsigned int v) { return static_cast<std::int32_t>(v); }

} // namespace

bool SDE_EmbroideryShapeFillArea::AreaFill::nextIsOdd()
{
    // The rand of C libraries of old (multiplier 1103515245, increment 12345),
    // bits 16 to 30, kept here.
    m_random = m_random * 1103515245u + 12345u;
    // Odd means that bit 16 of the state is set. From the seed 1234 the first state is 233191843,
    // which gives 3558, so the first split takes the negative side.
    return ((m_random >> 16) & 0x7FFF) % 2 == 1;
}

void SDE_EmbroideryShapeFillArea::AreaFill::clamp(Point& p) const
{
    // The upper limit is tested last and wins if the limits cross: width 60 with segment length
    // 100 gives 50 and 10, and every x ends at 10.
    if (p.x < minX) p.x = minX;
    if (p.x > maxX) p.x = maxX;
    if (p.y < minY) p.y = minY;
    if (p.y > maxY) p.y = maxY;
}

bool SDE_EmbroideryShapeFillArea::AreaFill::AddCurve(unsigned int w, unsigned int h, unsigned int length)
{
    width = w;
    height = h;
    segmentLength = length;
    // Points keep half a segment length from the edges: width 1000 and length 100 limit x to 50
    // through 950, while the line starts at 100 and ends at 900.
    const unsigned int margin = segmentLength >> 1;
    minX = minY = wrapped(margin);
    maxX = wrapped(width - margin);
    maxY = wrapped(height - margin);
    m_random = kSeed;
    initPolyLine();
    // The size is tested only between passes, and a pass can triple the pieces, so the line may
    // overshoot: 82 points can become 244.
    while (m_line.size() <= kMaxPoints && getLongestSegment() >= segmentLength) {
        // A piece of exactly the segment length passes the loop's test but not the stricter one
        // for splitting. This exit keeps such a line from looping for ever.
        if (!splitLongSegments()) break;
        if (!adjustLine()) break;
    }
    return true;
}

void SDE_EmbroideryShapeFillArea::AreaFill::initPolyLine()
{
    m_line.clear();
    m_line.push_back(linePoint(wrapped(segmentLength), wrapped(segmentLength), true));
    m_line.push_back(linePoint(wrapped(width - segmentLength), wrapped(height - segmentLength), true));
}

unsigned int SDE_EmbroideryShapeFillArea::AreaFill::getLongestSegment() const
{
    int longest = 0;
    for (auto q = std::next(m_line.begin()); !m_line.empty() && q != m_line.end(); ++q) {
        auto p = std::prev(q);
        const int d = MathUtil::ToInt32(
            distanceOf(static_cast<float>(q->x) - static_cast<float>(p->x), static_cast<float>(q->y) - static_cast<float>(p->y)));
        if (d > longest) longest = d;
    }
    return static_cast<unsigned int>(longest);
}

bool SDE_EmbroideryShapeFillArea::AreaFill::splitLongSegments()
{
    bool split = false;
    if (m_line.size() < 2) return false;
    auto p = m_line.begin();
    // New points go in before q, and p then moves on to q, so a pass does not split the pieces it
    // has just made.
    for (auto q = std::next(p); q != m_line.end(); p = q, ++q) {
        const float dx = static_cast<float>(q->x) - static_cast<float>(p->x);
        const float dy = static_cast<float>(q->y) - static_cast<float>(p->y);
        const float len = distanceOf(dx, dy);
        if (!(len > static_cast<float>(segmentLength))) continue;
        // The two new points lie on opposite sides of the piece. From (0, 0) to (1000, 0) with s =
        // 1 they are (350, 150) and (650, -150) before clamping; s = -1 swaps the sides.
        const float s = nextIsOdd() ? 1.0f : -1.0f;
        const float px = static_cast<float>(p->x);
        const float py = static_cast<float>(p->y);
        Point a = linePoint(MathUtil::ToInt32(px + dx * 0.35f + dy * -0.15f * s),
                            MathUtil::ToInt32(py + dy * 0.35f + dx * 0.15f * s), false);
        Point b = linePoint(MathUtil::ToInt32(px + dx * 0.65f + dy * -0.15f * -s),
                            MathUtil::ToInt32(py + dy * 0.65f + dx * 0.15f * -s), false);
        clamp(*m_line.insert(q, a));
        clamp(*m_line.insert(q, b));
        split = true;
    }
    return split;
}

bool SDE_EmbroideryShapeFillArea::AreaFill::adjustLine()
{
    bool moved = false;
    // Points move in place, so later ones are pushed by the new positions of earlier ones;
    // changing the order changes the line.
    for (Point& p : m_line) {
        if (p.endPoint != 0) continue;
        float fx = 0.0f;
        float fy = 0.0f;
        for (Point const& q : m_line) {
            const float dx = static_cast<float>(p.x) - static_cast<float>(q.x);
            const float dy = static_cast<float>(p.y) - static_cast<float>(q.y);
            const float d = distanceOf(dx, dy);
            // Leaves out the point itself and any other at the same place, which would divide by
            // zero.
            if (d > 0.0f) {
                // A difference over the cubed distance is a direction with inverse-square
                // strength: after scaling, a point 10000 away pushes by 500.
                fx += dx / d / d / d;
                fy += dy / d / d / d;
            }
        }
        fx *= kRepulsion;
        fy *= kRepulsion;
        const int oldX = p.x;
        p.x = SeamioDetail::add32(p.x, MathUtil::ToInt32(fx));
        if (p.x < minX) p.x = minX;
        if (p.x > maxX) p.x = maxX;
        // Measured after clamping, so a point held at the edge counts as still. A move of 10 is
        // settled, one of 11 is not.
        if (std::llabs(static_cast<long long>(p.x) - oldX) > kSettled) moved = true;
        const int oldY = p.y;
        p.y = SeamioDetail::add32(p.y, MathUtil::ToInt32(fy));
        if (p.y < minY) p.y = minY;
        if (p.y > maxY) p.y = maxY;
        if (std::llabs(static_cast<long long>(p.y) - oldY) > kSettled) moved = true;
    }
    return moved;
}

float SDE_EmbroideryShapeFillArea::AreaFill::GetLineLength() const
{
    float sum = 0.0f;
    for (auto q = std::next(m_line.begin()); m_line.size() >= 2 && q != m_line.end(); ++q) {
        auto p = std::prev(q);
        sum += distanceOf(static_cast<float>(q->x) - static_cast<float>(p->x),
                          static_cast<float>(q->y) - static_cast<float>(p->y));
    }
    return sum;
}

SDE_EmbroideryShapeFillArea::SDE_EmbroideryShapeFillArea(SDE_AREA_FILL_SETTINGS settings)
    : SDE_EmbroideryShapeGenerated(kUnit), m_areaFill(newItsSDE_AreaFill()), m_settings(settings)
{
    registerNode();
}

SDE_EmbroideryShapeFillArea::~SDE_EmbroideryShapeFillArea() = default;

void SDE_EmbroideryShapeFillArea::refreshLine() const
{
    // Without an area fill the flag stays set and there is nothing to compute.
    if (!lineDirty || !m_areaFill) return;
    m_areaFill->AddCurve(m_settings.width, m_settings.height, m_settings.segmentLength);
    lineDirty = false;
}

float SDE_EmbroideryShapeFillArea::getCurveLength() const { return m_areaFill ? m_areaFill->GetLineLength() : 0.0f; }

void SDE_EmbroideryShapeFillArea::getCurveCoordinates(std::list<ControlPoint_T>& points) const
{
    if (m_areaFill)
        m_areaFill->GetLine(points);
    else
        points.clear();
}
