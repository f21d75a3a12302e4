// Which area is sewn next and where, and how consecutive areas are linked.
#include "Maths/BorderTracer.h"
#include "Maths/PixelLines.h"
#include "QuickDesign/ImageToStitches/OrderStitchObjects.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

namespace QorSoftware {

namespace {

using ObjectType = CImageToCanConverter::ObjectType;

constexpr int xOffset[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int yOffset[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int direction[9] = {5, 6, 7, 4, -1, 0, 3, 2, 1};
constexpr int kDirections = 8;
// The marker of sewing points not found yet.
constexpr PointI kNoPoint{-2147483647, -2147483647};
// Every border is kept, however short: the smallest area still has an outline.
constexpr int kKeepEveryBorder = 1;

int StepDirection(PointI from, PointI to)
{
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1)
        return -1;
    return direction[(dy + 1) * 3 + (dx + 1)];
}

PointI Add(PointI a, PointI b) { return {a.x + b.x, a.y + b.y}; }
PointI Sub(PointI a, PointI b) { return {a.x - b.x, a.y - b.y}; }

int64_t Squared(PointI a, PointI b)
{
    const int64_t dx = int64_t(a.x) - b.x;
    const int64_t dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

double Distance(PointI a, PointI b) { return std::sqrt(double(Squared(a, b))); }

// Index of the nearest point over all points, the first of equal distances; -1 for none.
int Nearest(const std::vector<PointI>& points, PointI p)
{
    int best = -1;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < points.size(); ++i) {
        const int64_t d = Squared(points[i], p);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

bool Contains(const RectI& outer, const RectI& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

std::vector<PointI> ComparedPoints(const CImageArea& area, bool adjustable)
{
    std::vector<PointI> points;
    if (adjustable)
        COrderStitchObjects::GetOutlinePoints(area, points);
    else
        points.push_back(area.stitchStart);
    if (points.size() >= COrderStitchObjects::kResampleFrom)
        COrderStitchObjects::ResampleOutline(points, COrderStitchObjects::kResampleStep);
    return points;
}

void DropClosingPoint(std::vector<PointI>& points)
{
    if (points.size() >= 2 && points.back() == points.front())
        points.pop_back();
}

} // namespace

int COrderStitchObjects::TypeOf(int position) const
{
    const auto& area = (*areas)[size_t(position)];
    return area->creator ? int(area->creator->GetType()) : int(CImageToCanConverter::None);
}

bool COrderStitchObjects::Adjustable(int position) const
{
    const auto& area = (*areas)[size_t(position)];
    return !area->creator || area->creator->CanStartEndBeAdjusted();
}

bool COrderStitchObjects::Connected(const uint8_t* matrix, int a, int b) const
{
    return matrix != nullptr && matrix[size_t(a) * areas->size() + size_t(b)] == 1;
}

void COrderStitchObjects::GetOutlinePoints(const CImageArea& area, std::vector<PointI>& points)
{
    points.clear();
    if (!area.bitmap)
        return;
    const SizeI size = area.bitmap->GetSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    std::vector<int32_t> grid(size_t(size.width) * size_t(size.height));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            grid[size_t(y) * size_t(size.width) + size_t(x)] = area.bitmap->GetPixelUnchecked(x, y) ? 1 : 0;
    Maths::CBorderTracer tracer;
    tracer.m_size = size;
    tracer.m_image = grid.data();
    tracer.m_minimumHoleLength = kKeepEveryBorder;
    tracer.m_reduceToControlPoints = false;
    tracer.m_markAllPointsAsCorners = true;
    tracer.CreateBorderPoints();
    if (const auto* border = tracer.GetBorderPoints(); border != nullptr && border->numPoints > 0)
        points.assign(border->points, border->points + border->numPoints);
}

PointI COrderStitchObjects::GetClosestShapePoint(const CImageArea& area, PointI p)
{
    std::vector<PointI> outline;
    GetOutlinePoints(area, outline);
    const int at = Nearest(outline, Sub(p, area.offset));
    return at < 0 ? area.offset : Add(outline[size_t(at)], area.offset);
}

void COrderStitchObjects::GetLeftSidePoints(const std::vector<PointI>& outline, std::vector<PointI>& points)
{
    points.clear();
    int n = int(outline.size());
    if (n >= 2 && outline.back() == outline.front())
        --n;
    if (n <= 0)
        return;
    for (int i = 0; i < n; ++i) {
        const PointI current = outline[size_t(i)];
        const int u = StepDirection(current, outline[size_t((i - 1 + n) % n)]);
        const int l = StepDirection(current, outline[size_t((i + 1) % n)]);
        if (u < 0 || l < 0)
            continue;
        const int stop = (l - 1 + kDirections) % kDirections;
        const PointI twoBefore = i == 0 ? current : (i == 1 ? outline[size_t(n - 1)] : outline[size_t(i - 2)]);
        for (int k = 1; k < kDirections; ++k) {
            const int d = (u + k) % kDirections;
            if (d == stop)
                break;
            const PointI neighbour{current.x + xOffset[d], current.y + yOffset[d]};
            const PointI appendedLast = points.empty() ? outline.front() : points.back();
            if (neighbour == appendedLast || neighbour == twoBefore)
                continue;
            points.push_back(neighbour);
        }
    }
}

int COrderStitchObjects::DistancePointToRectangle(PointI p, const RectI& r)
{
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
        return 0;
    const int64_t dy = std::min(std::llabs(int64_t(p.y) - r.top), std::llabs(int64_t(p.y) - r.bottom));
    const int64_t dx = std::min(std::llabs(int64_t(p.x) - r.left), std::llabs(int64_t(p.x) - r.right));
    if (p.x >= r.left && p.x <= r.right)
        return int(dy);
    if (p.y >= r.top && p.y <= r.bottom)
        return int(dx);
    return int(std::sqrt(double(dx * dx + dy * dy)));
}

PointI COrderStitchObjects::GetClosestPointOnOutline(const PointI* points, int count, PointI a, PointI b)
{
    if (count <= 0 || points == nullptr)
        return {};
    if (count == 1)
        return points[0];
    const PointI target = Sub(b, a);
    int best = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (int i = 0; i < count; ++i) {
        const int64_t d = Squared(points[i], target);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return points[best];
}

void COrderStitchObjects::ResampleOutline(std::vector<PointI>& points, int step)
{
    if (step <= 1)
        return;
    size_t kept = 0;
    for (size_t i = 0; i < points.size(); i += size_t(step))
        points[kept++] = points[i];
    points.resize(kept);
}

double COrderStitchObjects::GetClosestDistanceBetweenTwoPologons(const std::vector<PointI>& a, PointI offsetA,
                                                                 const std::vector<PointI>& b, PointI offsetB,
                                                                 PointI& onA, PointI& onB) const
{
    const auto samples = [](const std::vector<PointI>& points, PointI offset) {
        std::vector<PointI> out;
        const size_t step = points.size() < kResampleFrom ? points.size() : size_t(kResampleStep);
        for (size_t i = 0; i < points.size(); i += std::max<size_t>(step, 1))
            out.push_back(Add(points[i], offset));
        return out;
    };
    const std::vector<PointI> sa = samples(a, offsetA);
    const std::vector<PointI> sb = samples(b, offsetB);
    if (sa.empty() || sb.empty()) {
        onA = sa.empty() ? offsetA : sa.front();
        onB = sb.empty() ? offsetB : sb.front();
        return std::numeric_limits<double>::infinity();
    }
    PointI pa = sa.front(), pb = sb.front();
    int64_t m = Squared(pa, pb);
    const int64_t reach = int64_t(kTouchingDistance / mmPerPixelX);
    const int64_t limit = reach * reach;
    if (m > limit) {
        bool done = false;
        for (const PointI& p : sa) {
            for (const PointI& q : sb) {
                const int64_t d = Squared(p, q);
                if (d < m) {
                    pa = p;
                    pb = q;
                    if (d <= limit) {
                        done = true;
                        break;
                    }
                    m = d;
                }
            }
            if (done || m <= limit)
                break;
        }
    }
    onA = pa;
    onB = pb;
    return Distance(pa, pb);
}

bool COrderStitchObjects::ReadyByRule(int a, const std::function<bool(std::initializer_list<int>)>& touches) const
{
    const int t = TypeOf(a);
    if (t == CImageToCanConverter::Border || ((*areas)[size_t(a)]->flags & CImageArea::kBandLike))
        if (touches({CImageToCanConverter::Fill, CImageToCanConverter::Satin}))
            return false;
    if (t == CImageToCanConverter::Satin && touches({CImageToCanConverter::Fill}))
        return false;
    if (t != CImageToCanConverter::Running)
        return true;
    return !touches({CImageToCanConverter::Border, CImageToCanConverter::Fill, CImageToCanConverter::Satin});
}

bool COrderStitchObjects::CanBeStitchedNow(const IndexList& list, int count, int index, const uint8_t* matrix) const
{
    const int a = list[index];
    return ReadyByRule(a, [&](std::initializer_list<int> types) {
        for (int i = 0; i < count; ++i) {
            const int other = list[i];
            if (other == a || !Connected(matrix, a, other))
                continue;
            const int ot = TypeOf(other);
            for (int type : types)
                if (ot == type)
                    return true;
        }
        return false;
    });
}

void COrderStitchObjects::IndexConnections(const uint8_t* matrix)
{
    const size_t n = areas->size();
    m_neighbours.assign(n, {});
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b)
            if (matrix[a * n + b] == 1)
                m_neighbours[a].push_back(int(b));
    m_indexedMatrix = matrix;
}

COrderStitchObjects::Readiness::Readiness(const COrderStitchObjects& order, const IndexList& list, int count,
                                          const uint8_t* matrix)
    : m_order(order), m_list(list), m_count(count), m_matrix(matrix),
      m_indexed(matrix != nullptr && matrix == order.m_indexedMatrix && order.m_neighbours.size() == order.areas->size())
{
    if (!m_indexed)
        return;
    m_member.assign(order.areas->size(), 0);
    for (int i = 0; i < count; ++i)
        m_member[size_t(list[i])] = 1;
}

bool COrderStitchObjects::Readiness::operator()(int index) const
{
    if (!m_indexed)
        return m_order.CanBeStitchedNow(m_list, m_count, index, m_matrix);
    // The same rule over the area's neighbours that are in the list.
    const int a = m_list[index];
    return m_order.ReadyByRule(a, [&](std::initializer_list<int> types) {
        for (int other : m_order.m_neighbours[size_t(a)]) {
            if (!m_member[size_t(other)])
                continue;
            const int ot = m_order.TypeOf(other);
            for (int type : types)
                if (ot == type)
                    return true;
        }
        return false;
    });
}

void COrderStitchObjects::MoveShapeOfSameColourToFront(IndexList& list, uint32_t colour,
                                                       const uint8_t* matrix) const
{
    std::vector<int> front;
    std::vector<int> back;
    const int n = int(list.GetSize());
    const Readiness ready(*this, list, n, matrix);
    for (int i = 0; i < n; ++i) {
        if ((*areas)[size_t(list[i])]->colourIndex == colour && ready(i))
            front.push_back(list[i]);
        else
            back.push_back(list[i]);
    }
    std::vector<int> result(front.rbegin(), front.rend());
    result.insert(result.end(), back.begin(), back.end());
    list = IndexList(std::move(result));
}

int COrderStitchObjects::FindNearestObject(PointI p, IndexList& remaining, const uint8_t* matrix)
{
    if (remaining.IsEmpty())
        throw std::runtime_error("Unrecoverable error in VurerAzuzezEre > COrderStitchObjects::FindNearestObject(..).");
    const int n = int(remaining.GetSize());
    const uint32_t colour = (*areas)[size_t(remaining[0])]->colourIndex;
    int k = 0;
    while (k < n && (*areas)[size_t(remaining[k])]->colourIndex == colour)
        ++k;

    int chosen = -1;
    PointI entry;
    const Readiness readyNow(*this, remaining, n, matrix);
    for (int i = 0; i < k && chosen < 0; ++i) {
        const CImageArea& area = *(*areas)[size_t(remaining[i])];
        const PointI local = Sub(p, area.offset);
        const SizeI size = area.bitmap ? area.bitmap->GetSize() : SizeI{};
        const bool inside = local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
        if (inside && area.bitmap->GetPixelUnchecked(local.x, local.y) && readyNow(i)) {
            chosen = i;
            entry = GetClosestShapePoint(area, p);
        }
    }
    if (chosen < 0) {
        double best = 0.0;
        for (int i = 0; i < k; ++i) {
            const bool ready = readyNow(i);
            if (!ready && !(i == k - 1 && chosen < 0))
                continue;
            const int position = remaining[i];
            const CImageArea& area = *(*areas)[size_t(position)];
            if (chosen >= 0 && DistancePointToRectangle(p, AreaRect(area)) > best)
                continue;
            const PointI candidate =
                Adjustable(position) ? GetClosestShapePoint(area, p) : Add(area.stitchStart, area.offset);
            const double d = Distance(p, candidate);
            if (chosen < 0 || d < best) {
                chosen = i;
                best = d;
                entry = candidate;
            }
        }
    }
    const int position = remaining[chosen];
    CImageArea& area = *(*areas)[size_t(position)];
    if (Adjustable(position))
        area.stitchStart = Sub(entry, area.offset);
    remaining.RemoveAt(chosen);
    MoveShapeOfSameColourToFront(remaining, area.colourIndex, matrix);
    return position;
}

int COrderStitchObjects::FindNearestObject(int last, IndexList& remaining, const std::vector<int>& layerOf,
                                           const uint8_t* matrix)
{
    if (remaining.IsEmpty())
        throw std::runtime_error("Unrecoverable error in VurerAzuzezEre > COrderStitchObjects::FindNearestObject(..).");
    const int n = int(remaining.GetSize());
    const CImageArea& lastArea = *(*areas)[size_t(last)];
    const uint32_t colour = (*areas)[size_t(remaining[0])]->colourIndex;
    const auto layer = [&](int position) {
        return size_t(position) < layerOf.size() ? layerOf[size_t(position)] : 0;
    };
    const int firstLayer = layer(remaining[0]);
    int k = 0;
    while (k < n && (*areas)[size_t(remaining[k])]->colourIndex == colour &&
           (colour == lastArea.colourIndex || layer(remaining[k]) == firstLayer))
        ++k;

    int touching = -1;
    std::vector<int> ready;
    const Readiness readyAmongCandidates(*this, remaining, k, matrix);
    for (int i = 0; i < k; ++i) {
        if (!readyAmongCandidates(i))
            continue;
        if (Connected(matrix, last, remaining[i])) {
            touching = remaining[i];
            break;
        }
        ready.push_back(remaining[i]);
    }

    PointI lastEnd = kNoPoint;
    PointI nextStart = kNoPoint;
    int chosen = remaining[0];
    if (touching >= 0) {
        const RectI c = AreaRect(*(*areas)[size_t(touching)]);
        const RectI l = AreaRect(lastArea);
        if (Contains(c, l) || Contains(l, c)) {
            FindNearestObjectInShortList(last, &touching, 1, lastEnd, chosen, nextStart);
        } else {
            chosen = touching;
            FindTouchingPosition(last, touching, lastEnd, nextStart);
        }
    } else if (!ready.empty()) {
        FindNearestObjectInShortList(last, ready.data(), int(ready.size()), lastEnd, chosen, nextStart);
    } else {
        FindNearestObjectInShortList(last, remaining.GetData(), k, lastEnd, chosen, nextStart);
    }

    CImageArea& lastMutable = *(*areas)[size_t(last)];
    CImageArea& next = *(*areas)[size_t(chosen)];
    if (Adjustable(last))
        lastMutable.stitchEnd = Sub(lastEnd, lastMutable.offset);
    if (Adjustable(chosen))
        next.stitchStart = Sub(nextStart, next.offset);
    for (int i = 0; i < n; ++i)
        if (remaining[i] == chosen) {
            remaining.RemoveAt(i);
            break;
        }
    MoveShapeOfSameColourToFront(remaining, next.colourIndex, matrix);
    return chosen;
}

void COrderStitchObjects::FindNearestObjectInShortList(int last, const int* candidates, int count, PointI& lastEnd,
                                                       int& chosen, PointI& nextStart) const
{
    const CImageArea& lastArea = *(*areas)[size_t(last)];
    std::vector<PointI> lastPoints = ComparedPoints(lastArea, Adjustable(last));
    // An area without an outline is compared by its start point.
    if (lastPoints.empty())
        lastPoints.push_back(lastArea.stitchStart);
    DropClosingPoint(lastPoints);
    const RectI lr = AreaRect(lastArea);

    std::optional<double> best;
    int chosenIndex = 0;
    for (int i = 0; i < count; ++i) {
        const CImageArea& candidate = *(*areas)[size_t(candidates[i])];
        const RectI cr = AreaRect(candidate);
        if (best && (cr.left - lr.right > *best || cr.top - lr.bottom > *best || lr.left - cr.right > *best ||
                     lr.top - cr.bottom > *best))
            continue;
        std::vector<PointI> points = ComparedPoints(candidate, Adjustable(candidates[i]));
        if (points.empty())
            continue;
        DropClosingPoint(points);
        PointI a, b;
        const double d = GetClosestDistanceBetweenTwoPologons(lastPoints, lastArea.offset, points, candidate.offset,
                                                              a, b);
        if (!best || d < *best) {
            best = d;
            lastEnd = a;
            nextStart = b;
            chosenIndex = i;
        }
    }
    if (count <= 0)
        return;
    chosen = candidates[chosenIndex];
    if (!best) {
        // No candidate could be compared: both keep the points they have.
        const CImageArea& next = *(*areas)[size_t(chosen)];
        lastEnd = Add(lastArea.stitchEnd, lastArea.offset);
        nextStart = Add(next.stitchStart, next.offset);
    }
}

void COrderStitchObjects::FindTouchingPosition(int last, int next, PointI& lastEnd, PointI& nextStart) const
{
    const CImageArea& lastArea = *(*areas)[size_t(last)];
    std::vector<PointI> outline;
    GetOutlinePoints(lastArea, outline);
    std::vector<PointI> left;
    GetLeftSidePoints(outline, left);
    PointI t = lastArea.offset;
    if (left.empty()) {
        if (!outline.empty())
            t = Add(outline.front(), lastArea.offset);
    } else {
        bool found = false;
        for (const PointI& p : left) {
            t = Add(p, lastArea.offset);
            if (AreaMapAt(t.x, t.y) == next) {
                found = true;
                break;
            }
        }
        if (!found)
            t = Add(left.back(), lastArea.offset);
    }
    nextStart = t;
    const int at = Nearest(outline, Sub(t, lastArea.offset));
    lastEnd = at < 0 ? lastArea.offset : Add(outline[size_t(at)], lastArea.offset);
}

void COrderStitchObjects::DecideLinkStitchType(const IndexList& order)
{
    const int n = int(order.GetSize());
    if (n < 2)
        return;
    std::vector<int> positionInOrder(areas->size(), std::numeric_limits<int>::max());
    for (int i = 0; i < n; ++i)
        positionInOrder[size_t(order[i])] = std::min(positionInOrder[size_t(order[i])], i);

    struct Crossing {
        PointI before, after;
        int area;
    };
    std::vector<PointI> line;
    for (int i = 0; i + 1 < n; ++i) {
        CImageArea& a = *(*areas)[size_t(order[i])];
        const CImageArea& b = *(*areas)[size_t(order[i + 1])];
        const PointI p = Add(a.stitchEnd, a.offset);
        const PointI q = Add(b.stitchStart, b.offset);
        a.linkPoints = {p, q};
        if (Distance(p, q) <= kShortLink) {
            a.linkStitchType = kLinkDirect;
            continue;
        }
        line.resize(size_t(Maths::GetPointsInLineCount(p, q)));
        line.resize(size_t(Maths::GetPointsInLine(p, q, line.data())));
        std::vector<Crossing> crossed{{p, p, order[i]}};
        int current = line.empty() ? -1 : AreaMapAt(line[0].x, line[0].y);
        bool jump = false;
        for (size_t j = 1; j < line.size(); ++j) {
            const int entry = AreaMapAt(line[j].x, line[j].y);
            if (entry == -1) {
                jump = true;
                break;
            }
            if (entry != current) {
                crossed.push_back({line[j - 1], line[j], entry});
                current = entry;
            }
        }
        if (!jump && crossed.size() >= 3) {
            for (size_t j = 1; j + 1 < crossed.size(); ++j) {
                const int area = crossed[j].area;
                const bool sewnBefore = positionInOrder[size_t(area)] < positionInOrder[size_t(order[i])];
                if (sewnBefore && Distance(crossed[j].after, crossed[j + 1].before) > kMostOverSewn) {
                    jump = true;
                    break;
                }
            }
        }
        a.linkStitchType = jump ? kLinkJump : kLinkDirect;
    }
}

} // namespace QorSoftware
