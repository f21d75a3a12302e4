#include "Maths/BorderTracer.h"

#include "Maths/PolygonMeasures.h"

#include <algorithm>

namespace QorSoftware::Maths {

namespace {

constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Direction code of the offset (dx, dy), indexed by (dy + 1) * 3 + (dx + 1).
constexpr int kCodeOf[9] = {5, 6, 7, 4, -1, 0, 3, 2, 1};

int CodeOf(PointI from, PointI to)
{
    const int dx = std::clamp(to.x - from.x, -1, 1), dy = std::clamp(to.y - from.y, -1, 1);
    return kCodeOf[(dy + 1) * 3 + (dx + 1)];
}

} // namespace

CBorderTracer::~CBorderTracer() { delete m_seedPoint; }

bool CBorderTracer::TestDirection(PointI current, int code, std::vector<int32_t>& labels, PointI& next) const
{
    const int x = current.x + kDx[code], y = current.y + kDy[code];
    if (x < 0 || y < 0 || x >= m_size.width || y >= m_size.height)
        return false;
    const size_t cell = size_t(x) + size_t(y) * size_t(m_size.width);
    if (m_image[cell] == 0) {
        labels[cell] = -1;
        return false;
    }
    next = {x, y};
    return true;
}

bool CBorderTracer::FindNextPixel(PointI current, int step, PointI previous, std::vector<int32_t>& labels,
                                  PointI& next) const
{
    int first = step;
    if (step != 0 && step != 1) {
        const int back = CodeOf(current, previous);
        first = back < 0 ? 0 : back + 2;
    }
    for (int k = 0; k < 8; ++k)
        if (TestDirection(current, (first + k) % 8, labels, next))
            return true;
    return false;
}

void CBorderTracer::BorderTracing(PointI start, bool outer, std::vector<int32_t>& labels,
                                  std::vector<PointI>& border) const
{
    border.clear();
    border.push_back(start);
    PointI current{};
    bool found = false;
    for (int code = outer ? 0 : 1; code <= (outer ? 6 : 7) && !found; ++code)
        found = TestDirection(start, code, labels, current);
    if (!found)
        return;
    PointI previous = start;
    // A border visits each pixel at most four times; the bound only guards against a
    // walk that never meets its start again.
    const size_t bound = 4 * size_t(m_size.width) * size_t(m_size.height) + 8;
    for (size_t steps = 0; steps < bound; ++steps) {
        border.push_back(current);
        PointI next = current;
        const bool ok = FindNextPixel(current, 2, previous, labels, next);
        if (!ok)
            break;
        if (current == start && border.size() > 1 && next == border[1])
            break;
        previous = current;
        current = next;
    }
}

bool CBorderTracer::IsThisOutlineAcceptable(const std::vector<PointI>& border)
{
    if (m_seedPoint == nullptr)
        return true;
    bool keep = m_acceptSeedOnBorder && std::find(border.begin(), border.end(), *m_seedPoint) != border.end();
    if (!keep)
        keep = CheckPointInPolygon(border.data(), int(border.size()), *m_seedPoint);
    if (keep)
        m_currentShape = m_shapeBeingTraced;
    return keep;
}

bool CBorderTracer::IsThisHoleAcceptable(const std::vector<PointI>& border, bool ofLastKeptShape) const
{
    if (int64_t(border.size()) < m_minimumHoleLength)
        return false;
    if (m_seedPoint == nullptr)
        return true;
    return ofLastKeptShape && m_anyKept;
}

void CBorderTracer::CreateBorderPoints()
{
    m_tracedPoints.clear();
    m_tracedLengths.clear();
    m_borderShapes.clear();
    m_anyKept = false;
    m_numberOfShapes = 0;
    const int w = m_size.width, h = m_size.height;
    if (m_image != nullptr && w > 0 && h > 0) {
        std::vector<PointI> border;
        border.reserve(2000);
        std::vector<int32_t> labels(size_t(w) * size_t(h), 0);
        int nextShape = 1;
        int lastKeptShape = 1;
        auto keep = [&](int shape) {
            m_tracedPoints.insert(m_tracedPoints.end(), border.begin(), border.end());
            m_tracedLengths.push_back(int(border.size()));
            m_borderShapes.push_back(shape);
            m_anyKept = true;
        };
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t cell = size_t(x) + size_t(y) * size_t(w);
                int32_t& label = labels[cell];
                if (m_image[cell] == 0) {
                    if (label == 0)
                        label = -1;
                    continue;
                }
                const bool leftSet = x > 0 && m_image[cell - 1] != 0;
                if (label != 0 || leftSet) {
                    if (x < w - 1 && m_image[cell + 1] == 0 && labels[cell + 1] == 0) {
                        const int shape = label != 0 ? label : labels[cell - 1];
                        BorderTracing({x, y}, false, labels, border);
                        for (const PointI& p : border)
                            labels[size_t(p.x) + size_t(p.y) * size_t(w)] = shape;
                        if (IsThisHoleAcceptable(border, shape == lastKeptShape))
                            keep(shape);
                    } else if (label == 0) {
                        label = labels[cell - 1];
                    }
                } else {
                    const int shape = nextShape;
                    m_shapeBeingTraced = shape;
                    BorderTracing({x, y}, true, labels, border);
                    for (const PointI& p : border)
                        labels[size_t(p.x) + size_t(p.y) * size_t(w)] = shape;
                    if (IsThisOutlineAcceptable(border)) {
                        keep(shape);
                        lastKeptShape = shape;
                    }
                    ++nextShape;
                }
            }
        }
        m_numberOfShapes = nextShape - 1;
    }
    CreateControlPointsSet();
    m_tracedPoints.clear();
    m_tracedLengths.clear();
}

void CBorderTracer::CreateControlPointsSet()
{
    m_outPoints.clear();
    m_outLengths.clear();
    m_outTypes.clear();
    size_t offset = 0;
    std::vector<PointI> points;
    std::vector<int> types;
    std::vector<int> corners;
    for (int length : m_tracedLengths) {
        const PointI* traced = m_tracedPoints.data() + offset;
        offset += size_t(length);
        if (m_reduceToControlPoints) {
            points.clear();
            types.clear();
            GetControlPointsFromPixelLine(traced, length, points, types, m_precision, nullptr);
            m_outPoints.insert(m_outPoints.end(), points.begin(), points.end());
            m_outTypes.insert(m_outTypes.end(), types.begin(), types.end());
            m_outLengths.push_back(int(points.size()));
            continue;
        }
        m_outPoints.insert(m_outPoints.end(), traced, traced + length);
        m_outLengths.push_back(length);
        const size_t first = m_outTypes.size();
        m_outTypes.resize(first + size_t(length), m_markAllPointsAsCorners ? 1 : 0);
        if (!m_markAllPointsAsCorners) {
            FindCorners(traced, length, corners, 4, 60.0, 115.0);
            for (int c : corners)
                m_outTypes[first + size_t(c)] = 1;
        }
    }
}

int CBorderTracer::LocateShape(int shape, int n, int& offset) const
{
    offset = 0;
    int seen = 0;
    for (size_t i = 0; i < m_borderShapes.size() && i < m_outLengths.size(); ++i) {
        if (m_borderShapes[i] == shape) {
            if (seen == n)
                return int(i);
            ++seen;
        }
        offset += m_outLengths[i];
    }
    return -1;
}

CBorderTracer::BorderInfo* CBorderTracer::GetBorderPoints()
{
    int offset = 0;
    const int index = LocateShape(m_currentShape, 0, offset);
    if (index < 0)
        return nullptr;
    m_borderInfo.points = m_outPoints.data() + offset;
    m_borderInfo.pointTypes = m_outTypes.data() + offset;
    m_borderInfo.numPoints = m_outLengths[size_t(index)];
    return &m_borderInfo;
}

bool CBorderTracer::GetFirstHole()
{
    int offset = 0;
    const bool has = LocateShape(m_currentShape, 1, offset) >= 0;
    m_holeIndex = has ? 1 : 0;
    return has;
}

CBorderTracer::BorderInfo* CBorderTracer::GetNextHole()
{
    if (m_holeIndex <= 0)
        return nullptr;
    int offset = 0;
    const int index = LocateShape(m_currentShape, m_holeIndex, offset);
    if (index < 0)
        return nullptr;
    ++m_holeIndex;
    m_borderInfo.points = m_outPoints.data() + offset;
    m_borderInfo.pointTypes = m_outTypes.data() + offset;
    m_borderInfo.numPoints = m_outLengths[size_t(index)];
    return &m_borderInfo;
}

} // namespace QorSoftware::Maths
