/*
 * Scans a bitmap row by row, walks along the borders it meets and turns the kept ones into point
 * chains. Bitmaps and pixel runs share one walk, which reaches the pixels through a canvas that
 * also stores labels and background marks. Those steer the scan: a set pixel without a label or a
 * set left neighbour opens a shape, and an unmarked clear pixel to the right of a shape opens a
 * hole. Kept borders are collected first, converted together at the end, and only then can be
 * looked up by shape number.
 */
#include "Maths/BorderTracer.h"

#include "Maths/PolygonMeasures.h"

#include <algorithm>

namespace QorSoftware::Maths {

namespace {

// With y growing downward the codes turn clockwise: 0 is right, 2 down, 4 left and 6 up, with the
// diagonals between them. The walk depends on this order, since it searches by counting the code
// up.
constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Direction code of the offset (dx, dy), indexed by (dy + 1) * 3 + (dx + 1).
constexpr int kCodeOf[9] = {5, 6, 7, 4, -1, 0, 3, 2, 1};

int CodeOf(PointI from, PointI to)
{
    // A target further away is reduced to its direction, and equal points give -1. The offset (1,
    // -1) has index 0 * 3 + 2 = 2, which is code 7.
    const int dx = std::clamp(to.x - from.x, -1, 1), dy = std::clamp(to.y - from.y, -1, 1);
    return kCodeOf[(dy + 1) * 3 + (dx + 1)];
}

// The bitmap as one value per pixel, with a label per pixel beside it.
struct GridCanvas {
    const int32_t* image;
    SizeI size;
    // 0 is untouched, -1 a clear pixel already looked at, and a positive value the shape number.
    // The vector belongs to the caller and needs a cell for every pixel.
    std::vector<int32_t>& labels;

    size_t Cell(int x, int y) const { return size_t(x) + size_t(y) * size_t(size.width); }
    bool IsSet(int x, int y) const { return image[Cell(x, y)] != 0; }
    void MarkBackground(int x, int y) { labels[Cell(x, y)] = -1; }
    void SetLabel(int x, int y, int32_t label) { labels[Cell(x, y)] = label; }
};

// The set pixels as runs, row by row: clipped to the size, sorted, and overlapping or
// touching runs of a row joined, as on the bitmap.
class RunRows {
public:
    RunRows(const std::vector<Sline>& runs, SizeI size) : size(size), m_rowFirst(size_t(size.height) + 1, 0)
    {
        std::vector<Sline> clipped;
        clipped.reserve(runs.size());
        for (const Sline& r : runs) {
            // Both ends of a run are inclusive, so a run of one pixel has x1 == x2. Clipping here
            // lets the canvases index rows and cells by run without further checks.
            const int x1 = std::max(r.startX, 0), x2 = std::min(r.endX, size.width - 1);
            if (r.y >= 0 && r.y < size.height && x1 <= x2)
                clipped.push_back({x1, x2, r.y});
        }
        std::sort(clipped.begin(), clipped.end(),
                  [](const Sline& a, const Sline& b) { return a.y != b.y ? a.y < b.y : a.startX < b.startX; });
        m_runs.reserve(clipped.size());
        for (const Sline& r : clipped) {
            // The + 1 joins runs that merely touch: 2..4 and 5..7 become 2..7, while 2..4 and 6..7
            // stay apart. The scan needs this, as it takes the pixel left of a run to be clear.
            // The maximum keeps the longer end when one run lies inside another.
            if (!m_runs.empty() && m_runs.back().y == r.y && r.startX <= m_runs.back().endX + 1)
                m_runs.back().endX = std::max(m_runs.back().endX, r.endX);
            else
                m_runs.push_back(r);
        }
        // Counts the runs one slot late, then sums them, so that entry y is the index of the first
        // run of row y and entry y + 1 its end. Rows with 2, 0 and 1 runs give 0, 2, 2, 3.
        for (const Sline& r : m_runs)
            ++m_rowFirst[size_t(r.y) + 1];
        for (size_t y = 1; y < m_rowFirst.size(); ++y)
            m_rowFirst[y] += m_rowFirst[y - 1];
    }

    const SizeI size;

    const Sline* RowBegin(int y) const { return m_runs.data() + m_rowFirst[size_t(y)]; }
    const Sline* RowEnd(int y) const { return m_runs.data() + m_rowFirst[size_t(y) + 1]; }
    const std::vector<Sline>& Runs() const { return m_runs; }

private:
    std::vector<Sline> m_runs;
    std::vector<size_t> m_rowFirst;
};

// Labels and the marks on background pixels kept per row, sorted by x, only where a
// border walk put them, so the cost follows the runs and borders rather than the
// bitmap's area.
class RunCanvas : public RunRows {
public:
    RunCanvas(const std::vector<Sline>& runs, SizeI size) : RunRows(runs, size)
    {
        m_labels.resize(size_t(size.height));
        m_marks.resize(size_t(size.height));
    }

    bool IsSet(int x, int y) const
    {
        const Sline* end = RowEnd(y);
        // Runs of a row are sorted and disjoint, so only the last one starting at or before x can
        // hold x.
        const Sline* after =
            std::upper_bound(RowBegin(y), end, x, [](int v, const Sline& r) { return v < r.startX; });
        return after != RowBegin(y) && after[-1].endX >= x;
    }
    void MarkBackground(int x, int y)
    {
        auto& row = m_marks[size_t(y)];
        // Inserting in place keeps the row sorted and free of duplicates, which the binary search
        // in IsMarked relies on.
        const auto at = std::lower_bound(row.begin(), row.end(), x);
        if (at == row.end() || *at != x)
            row.insert(at, x);
    }
    bool IsMarked(int x, int y) const
    {
        const auto& row = m_marks[size_t(y)];
        return std::binary_search(row.begin(), row.end(), x);
    }
    void SetLabel(int x, int y, int32_t label)
    {
        auto& row = m_labels[size_t(y)];
        const auto at = std::lower_bound(row.begin(), row.end(), x,
                                         [](const std::pair<int, int32_t>& e, int v) { return e.first < v; });
        // A pixel met again, on the same walk or a later one, has its label replaced, so a row
        // holds one entry per x.
        if (at != row.end() && at->first == x)
            at->second = label;
        else
            row.insert(at, {x, label});
    }
    int32_t Label(int x, int y) const
    {
        const auto& row = m_labels[size_t(y)];
        const auto at = std::lower_bound(row.begin(), row.end(), x,
                                         [](const std::pair<int, int32_t>& e, int v) { return e.first < v; });
        return at != row.end() && at->first == x ? at->second : 0;
    }
    // The label of the rightmost labelled pixel in [from, to] of row y, or 0.
    int32_t RightmostLabel(int y, int from, int to) const
    {
        const auto& row = m_labels[size_t(y)];
        auto at = std::upper_bound(row.begin(), row.end(), to,
                                   [](int v, const std::pair<int, int32_t>& e) { return v < e.first; });
        // Starts at the last entry not beyond to and goes left, so the first label found is the
        // rightmost one.
        while (at != row.begin() && (at - 1)->first >= from) {
            --at;
            if (at->second != 0)
                return at->second;
        }
        return 0;
    }

private:
    std::vector<std::vector<std::pair<int, int32_t>>> m_labels;
    std::vector<std::vector<int>> m_marks;
};

// The same canvas with a cell per pixel, for small areas: every query is one look-up
// and nothing is allocated while tracing. Labels are never 0 once set, so the scan
// from the right finds what the sorted rows would.
class DenseRunCanvas : public RunRows {
public:
    DenseRunCanvas(const std::vector<Sline>& runs, SizeI size)
        : RunRows(runs, size)
        , m_cells(size_t(size.width) * size_t(size.height), 0)
        , m_labels(m_cells.size(), 0)
    {
        for (const Sline& r : Runs()) {
            uint8_t* row = m_cells.data() + Cell(0, r.y);
            std::fill(row + r.startX, row + r.endX + 1, kSet);
        }
    }

    bool IsSet(int x, int y) const { return (m_cells[Cell(x, y)] & kSet) != 0; }
    void MarkBackground(int x, int y) { m_cells[Cell(x, y)] |= kMarked; }
    bool IsMarked(int x, int y) const { return (m_cells[Cell(x, y)] & kMarked) != 0; }
    void SetLabel(int x, int y, int32_t label) { m_labels[Cell(x, y)] = label; }
    int32_t Label(int x, int y) const { return m_labels[Cell(x, y)]; }
    int32_t RightmostLabel(int y, int from, int to) const
    {
        const int32_t* row = m_labels.data() + Cell(0, y);
        for (int x = to; x >= from; --x)
            if (row[x] != 0)
                return row[x];
        return 0;
    }

private:
    // Separate bits, so that marking a cell leaves its set bit alone.
    static constexpr uint8_t kSet = 1;
    static constexpr uint8_t kMarked = 2;
    size_t Cell(int x, int y) const { return size_t(x) + size_t(y) * size_t(size.width); }
    std::vector<uint8_t> m_cells;
    std::vector<int32_t> m_labels;
};

template <class Canvas>
bool TestDirection(Canvas& canvas, PointI current, int code, PointI& next)
{
    const int x = current.x + kDx[code], y = current.y + kDy[code];
    // Positions outside the area count as clear but have no cell to mark.
    if (x < 0 || y < 0 || x >= canvas.size.width || y >= canvas.size.height)
        return false;
    if (!canvas.IsSet(x, y)) {
        // The mark records that a walk has looked at this clear pixel; the scans then don't start
        // a hole border from it. next is left unchanged on failure.
        canvas.MarkBackground(x, y);
        return false;
    }
    next = {x, y};
    return true;
}

template <class Canvas>
bool FindNextPixel(Canvas& canvas, PointI current, int step, PointI previous, PointI& next)
{
    // Steps 0 and 1 are used as the first code themselves; any other value makes the search start
    // from the direction of the previous pixel.
    int first = step;
    if (step != 0 && step != 1) {
        const int back = CodeOf(current, previous);
        // After a step to the right, the previous pixel lies at code 4, so the search starts at 6,
        // above the current pixel, and turns clockwise. With previous equal to current there is no
        // direction and it starts at 0.
        first = back < 0 ? 0 : back + 2;
    }
    // Starting from back + 2, the previous pixel is tried seventh and back + 1 last. At the tip of
    // a one-pixel line the walk therefore turns round and goes back along it.
    for (int k = 0; k < 8; ++k)
        if (TestDirection(canvas, current, (first + k) % 8, next))
            return true;
    return false;
}

template <class Canvas>
void TraceBorder(Canvas& canvas, PointI start, bool outer, std::vector<PointI>& border)
{
    border.clear();
    border.push_back(start);
    PointI current{};
    bool found = false;
    // A hole starts at code 1 because the scans call this only when the pixel to the right, code
    // 0, is clear.
    for (int code = outer ? 0 : 1; code <= (outer ? 6 : 7) && !found; ++code)
        found = TestDirection(canvas, start, code, current);
    // A single isolated pixel gives a border of one point, with no closing repeat.
    if (!found)
        return;
    PointI previous = start;
    // A border visits each pixel at most four times; the bound only guards against a
    // walk that never meets its start again.
    const size_t bound = 4 * size_t(canvas.size.width) * size_t(canvas.size.height) + 8;
    for (size_t steps = 0; steps < bound; ++steps) {
        border.push_back(current);
        PointI next = current;
        const bool ok = FindNextPixel(canvas, current, 2, previous, next);
        if (!ok)
            break;
        // Reaching the start is not enough, since a walk may pass through it and still have
        // another branch to follow; the next step must repeat the first one too. The start has
        // been appended again by then, so the chain is closed: two neighbouring pixels A and B
        // give A, B, A.
        if (current == start && border.size() > 1 && next == border[1])
            break;
        previous = current;
        current = next;
    }
}

template <class Canvas>
void LabelBorder(Canvas& canvas, const std::vector<PointI>& border, int32_t shape)
{
    // Labels every border pixel with its shape, so that the scan recognises these pixels when it
    // reaches them later.
    for (const PointI& p : border)
        canvas.SetLabel(p.x, p.y, shape);
}

} // namespace

CBorderTracer::~CBorderTracer() { delete m_seedPoint; }

bool CBorderTracer::FindNextPixel(PointI current, int step, PointI previous, std::vector<int32_t>& labels,
                                  PointI& next) const
{
    // The method is const, yet the search writes -1 into the caller's labels for clear pixels it
    // tests.
    GridCanvas canvas{m_image, m_size, labels};
    return Maths::FindNextPixel(canvas, current, step, previous, next);
}

void CBorderTracer::BorderTracing(PointI start, bool outer, std::vector<int32_t>& labels,
                                  std::vector<PointI>& border) const
{
    GridCanvas canvas{m_image, m_size, labels};
    TraceBorder(canvas, start, outer, border);
}

bool CBorderTracer::IsThisOutlineAcceptable(const std::vector<PointI>& border)
{
    if (m_seedPoint == nullptr)
        return true;
    // The border itself counts only if m_acceptSeedOnBorder is set; otherwise the polygon test
    // alone decides.
    bool keep = m_acceptSeedOnBorder && std::find(border.begin(), border.end(), *m_seedPoint) != border.end();
    if (!keep)
        keep = CheckPointInPolygon(border.data(), int(border.size()), *m_seedPoint);
    if (keep)
        m_currentShape = m_shapeBeingTraced;
    return keep;
}

bool CBorderTracer::IsThisHoleAcceptable(const std::vector<PointI>& border, bool ofLastKeptShape) const
{
    // The length counts points, including the repeated start. The border round a one-pixel hole is
    // five points long and falls under the default minimum of 30.
    if (int64_t(border.size()) < m_minimumHoleLength)
        return false;
    if (m_seedPoint == nullptr)
        return true;
    // m_lastKeptShape begins at 1, so without m_anyKept a hole of shape 1 would pass even though
    // its outline had been refused.
    return ofLastKeptShape && m_anyKept;
}

void CBorderTracer::BeginTracing()
{
    m_tracedPoints.clear();
    m_tracedLengths.clear();
    m_borderShapes.clear();
    m_anyKept = false;
    m_numberOfShapes = 0;
    m_lastKeptShape = 1;
}

void CBorderTracer::KeepBorder(const std::vector<PointI>& border, int shape)
{
    // Points are stored end to end, with one length and one shape number per border in the same
    // order. A shape's outline is offered before its holes, so its first entry is the outline.
    m_tracedPoints.insert(m_tracedPoints.end(), border.begin(), border.end());
    m_tracedLengths.push_back(int(border.size()));
    m_borderShapes.push_back(shape);
    m_anyKept = true;
}

void CBorderTracer::OfferHole(const std::vector<PointI>& border, int shape)
{
    if (IsThisHoleAcceptable(border, shape == m_lastKeptShape))
        KeepBorder(border, shape);
}

void CBorderTracer::OfferOutline(const std::vector<PointI>& border, int shape)
{
    if (IsThisOutlineAcceptable(border)) {
        KeepBorder(border, shape);
        m_lastKeptShape = shape;
    }
}

void CBorderTracer::EndTracing()
{
    // The conversion reads the traced points, so they are cleared after it. m_borderShapes stays
    // filled because LocateShape needs it.
    CreateControlPointsSet();
    m_tracedPoints.clear();
    m_tracedLengths.clear();
}

void CBorderTracer::CreateBorderPoints()
{
    BeginTracing();
    const int w = m_size.width, h = m_size.height;
    if (m_image != nullptr && w > 0 && h > 0) {
        std::vector<PointI> border;
        border.reserve(2000);
        std::vector<int32_t> labels(size_t(w) * size_t(h), 0);
        GridCanvas canvas{m_image, m_size, labels};
        int nextShape = 1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t cell = size_t(x) + size_t(y) * size_t(w);
                // A reference into labels, so the walks below change it too; labels must not be
                // resized during the scan.
                int32_t& label = labels[cell];
                if (m_image[cell] == 0) {
                    if (label == 0)
                        label = -1;
                    continue;
                }
                const bool leftSet = x > 0 && m_image[cell - 1] != 0;
                if (label != 0 || leftSet) {
                    // A clear pixel to the right that no walk has marked is taken as the edge of a
                    // hole not yet followed. At the right image edge there is no such pixel.
                    if (x < w - 1 && m_image[cell + 1] == 0 && labels[cell + 1] == 0) {
                        // If the pixel has no label, its left neighbour is set and was labelled
                        // when the scan passed it.
                        const int shape = label != 0 ? label : labels[cell - 1];
                        TraceBorder(canvas, {x, y}, false, border);
                        LabelBorder(canvas, border, shape);
                        OfferHole(border, shape);
                    } else if (label == 0) {
                        // Carries the label through the inside of a shape, so that a hole further
                        // right finds its shape number.
                        label = labels[cell - 1];
                    }
                } else {
                    // Numbers follow scan order and are used up even when the outline is then
                    // refused.
                    const int shape = nextShape++;
                    m_shapeBeingTraced = shape;
                    TraceBorder(canvas, {x, y}, true, border);
                    LabelBorder(canvas, border, shape);
                    OfferOutline(border, shape);
                }
            }
        }
        // Counts the outlines found, not those kept; a number up to this one may have no border to
        // deliver.
        m_numberOfShapes = nextShape - 1;
    }
    // Also runs when there was nothing to scan, so that results of an earlier call are cleared.
    EndTracing();
}

// The pixel scan above, visiting only the pixels where it decides something: each
// run's first pixel (a new outer border, or a hole border from a one-pixel run) and
// last pixel (a hole border); inside a run the scan only carries the label along.
void CBorderTracer::CreateBorderPointsFromRuns(const std::vector<Sline>& runs)
{
    BeginTracing();
    const int w = m_size.width, h = m_size.height;
    // Generic, so that the same scan serves both canvas types.
    auto trace = [&](auto& canvas) {
        std::vector<PointI> border;
        int nextShape = 1;
        auto hole = [&](int x, int y, int shape) {
            TraceBorder(canvas, {x, y}, false, border);
            LabelBorder(canvas, border, shape);
            OfferHole(border, shape);
        };
        for (int y = 0; y < h; ++y) {
            for (const Sline* r = canvas.RowBegin(y); r != canvas.RowEnd(y); ++r) {
                const int s = r->startX, e = r->endX;
                const int32_t first = canvas.Label(s, y);
                // The pixel to the left of a run is clear, so a missing label here means a new
                // shape, as in the pixel scan.
                if (first == 0) {
                    const int shape = nextShape++;
                    m_shapeBeingTraced = shape;
                    TraceBorder(canvas, {s, y}, true, border);
                    LabelBorder(canvas, border, shape);
                    OfferOutline(border, shape);
                } else if (s == e && s < w - 1 && !canvas.IsMarked(s + 1, y)) {
                    hole(s, y, first);
                }
                // One-pixel runs are left out, as the branch above has dealt with them.
                if (e > s && e < w - 1 && !canvas.IsMarked(e + 1, y)) {
                    const int32_t last = canvas.Label(e, y);
                    // Labels are not carried along inside a run here, so the nearest one to the
                    // left is looked up. In a run 3..9 labelled only at 3 and 5, pixel 9 takes the
                    // label of 5. The first pixel is labelled by now, so the search finds one.
                    hole(e, y, last != 0 ? last : canvas.RightmostLabel(y, s, e - 1));
                }
            }
        }
        m_numberOfShapes = nextShape - 1;
    };
    if (w > 0 && h > 0) {
        // Multiplied in 64 bits so that large sizes don't overflow. By default 256 x 256 = 65536
        // pixels still take the dense canvas, while 257 x 256 take the sorted rows.
        if (int64_t(w) * int64_t(h) <= m_denseRunCanvasPixels) {
            DenseRunCanvas canvas(runs, m_size);
            trace(canvas);
        } else {
            RunCanvas canvas(runs, m_size);
            trace(canvas);
        }
    }
    EndTracing();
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
    // Each traced border adds exactly one entry to m_outLengths, which keeps that list in step
    // with m_borderShapes.
    for (int length : m_tracedLengths) {
        const PointI* traced = m_tracedPoints.data() + offset;
        offset += size_t(length);
        if (m_reduceToControlPoints) {
            points.clear();
            types.clear();
            GetControlPointsFromPixelLine(traced, length, points, types, m_precision, nullptr);
            m_outPoints.insert(m_outPoints.end(), points.begin(), points.end());
            m_outTypes.insert(m_outTypes.end(), types.begin(), types.end());
            // The fitted point count replaces the traced length, so later offsets must be summed
            // from m_outLengths.
            m_outLengths.push_back(int(points.size()));
            continue;
        }
        m_outPoints.insert(m_outPoints.end(), traced, traced + length);
        m_outLengths.push_back(length);
        const size_t first = m_outTypes.size();
        m_outTypes.resize(first + size_t(length), m_markAllPointsAsCorners ? 1 : 0);
        if (!m_markAllPointsAsCorners) {
            FindCorners(traced, length, corners, 4, 60.0, 115.0);
            // Corner indices count from the start of this border, so first moves them to its part
            // of the shared list. Type 1 is a corner, 0 any other point.
            for (int c : corners)
                m_outTypes[first + size_t(c)] = 1;
        }
    }
}

int CBorderTracer::LocateShape(int shape, int n, int& offset) const
{
    offset = 0;
    int seen = 0;
    // With shapes 1, 1, 2 and lengths 10, 5, 8, border 0 of shape 2 is index 2 at offset 15, and
    // border 1 of shape 1 is index 1 at offset 10.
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
    // The pointers lead into the result vectors and hold until the next tracing. The one
    // m_borderInfo is shared with GetNextHole, so a later call of either overwrites it.
    m_borderInfo.points = m_outPoints.data() + offset;
    m_borderInfo.pointTypes = m_outTypes.data() + offset;
    m_borderInfo.numPoints = m_outLengths[size_t(index)];
    return &m_borderInfo;
}

bool CBorderTracer::GetFirstHole()
{
    int offset = 0;
    const bool has = LocateShape(m_currentShape, 1, offset) >= 0;
    // Border 0 of a shape is its outline, so holes count from 1. This only sets the position;
    // GetNextHole delivers the first hole.
    m_holeIndex = has ? 1 : 0;
    return has;
}

CBorderTracer::BorderInfo* CBorderTracer::GetNextHole()
{
    if (m_holeIndex <= 0)
        return nullptr;
    int offset = 0;
    const int index = LocateShape(m_currentShape, m_holeIndex, offset);
    // The index stays where it is after the last hole, so further calls also return null until
    // GetFirstHole is called again.
    if (index < 0)
        return nullptr;
    ++m_holeIndex;
    m_borderInfo.points = m_outPoints.data() + offset;
    m_borderInfo.pointTypes = m_outTypes.data() + offset;
    m_borderInfo.numPoints = m_outLengths[size_t(index)];
    return &m_borderInfo;
}

} // namespace QorSoftware::Maths
