/*
 * Turns a padded pixel image into closed chains of Bezier curves. The image arrives through Copy
 * or SetSize, may be thickened, and Process then floods the outside and handles each remaining
 * region in turn: fill it with a working value, peel its thin spurs, trace its border, fit curves
 * and recolour it as done. The pixel values are the shared state that tells these steps what is
 * left to do, so their order matters. Traced points of all outlines share one growing list, and
 * the fit works on index ranges into it.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/BitmapFontCharDecomposer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

namespace BaseMathFns {

namespace {

// Limits in pixels on how far traced points may lie from a fitted curve. A curve must stay below
// both the maximum and the root mean square limit.
constexpr double kProcessGlyphMaxDistance = 1.5;
constexpr double kProcessGlyphRmsDistance = 0.9;
constexpr double kProcessLooseMaxDistance = 2.5;
constexpr double kProcessLooseRmsDistance = 1.5;
// Stretches with fewer points than this are accepted without an error test, which is also what
// ends the repeated halving in FitCurveNR.
constexpr int kMinFitPoints = 10;
// Points jumped after a corner, so that one bend is not reported again by its neighbours.
constexpr int kCornerSkip = 8;
// |cos| between the incoming and outgoing chords below which a point is a corner.
constexpr double kCornerCosine = 0.8;
// |cos| between the end tangents above which the control point is the chord's middle.
constexpr double kParallelTangentCosine = 0.9;
// Offsets of the chords and tangents along the outline.
constexpr int kCornerBehind = 2;
// Both corner offsets count from the point before the tested one: with c = k - 1, c - 2 is k - 3
// and c + 4 is k + 3, so the two chords have equal reach.
constexpr int kCornerAhead = 4;
constexpr int kTangentReach = 3;
// The sample count times the step must be 1, or the last sample would miss the end of the curve.
constexpr int kRasterSamples = 10;
constexpr double kRasterStep = 0.1;
constexpr double kStraightMeasure = 0.999;
// Window bits kept when the 3x3 window slides one column right: old bits 1, 2, 4, 5,
// 7, 8 land on 0, 1, 3, 4, 6, 7.
constexpr unsigned kSlideKeep = 0x0DB;

// Boundary follower directions clockwise on the screen from NW.
constexpr int kDirX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
// Y grows downwards, so -1 is the row above. The order is NW, N, NE, E, SE, S, SW, W, and
// OutlineNext depends on it.
constexpr int kDirY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
constexpr int kNW = 0, kSE = 4;

CBaseMathVector Sub(const CBaseMathPoint& a, const CBaseMathPoint& b) { return {a.x - b.x, a.y - b.y}; }

// Compares each step between neighbouring points with the chord from first to last. The negated
// test also makes a NaN measure count as not straight.
bool IsStraight(const CBaseMathPoint* p, int n)
{
    const CBaseMathVector chord = Sub(p[n - 1], p[0]);
    for (int i = 0; i + 1 < n; ++i)
        if (!(CBaseMathClass::VectorAngleMeasure(Sub(p[i + 1], p[i]), chord) > kStraightMeasure))
            return false;
    return true;
}

CBaseMathPoint ToPoint(const PointI& p) { return {double(p.x), double(p.y)}; }

} // namespace

// ---- curves and their containers -------------------------------------------------

void CBitmapFontCharDecomposer::CQuadBezierCurve::Reverse() { std::swap(m_Start, m_End); }

bool CBitmapFontCharDecomposer::CQuadBezierCurve::IsStraightSection() const
{
    const CBaseMathPoint p[3] = {m_Start, m_Control, m_End};
    return IsStraight(p, 3);
}

// The inner control points swap together with the ends; otherwise the curve would change shape
// instead of only direction.
void CBitmapFontCharDecomposer::CCubicBezierCurve::Reverse()
{
    std::swap(m_Start, m_End);
    std::swap(m_Control1, m_Control2);
}

bool CBitmapFontCharDecomposer::CCubicBezierCurve::IsStraightSection() const
{
    const CBaseMathPoint p[4] = {m_Start, m_Control1, m_Control2, m_End};
    return IsStraight(p, 4);
}

// Just one of the two pointers is set, and the rest of the class reads the storage kind from it.
// This holds for capacity 0 too, since new[] of zero elements still returns a non-null pointer. A
// negative capacity counts as 0.
CBitmapFontCharDecomposer::CBezierArray::CBezierArray(int capacity, bool cubic) : m_Capacity(std::max(capacity, 0))
{
    if (cubic)
        m_CubicCurves = new CCubicBezierCurve[size_t(m_Capacity)];
    else
        m_QuadCurves = new CQuadBezierCurve[size_t(m_Capacity)];
}

CBitmapFontCharDecomposer::CBezierArray::~CBezierArray()
{
    delete[] m_QuadCurves;
    delete[] m_CubicCurves;
}

void CBitmapFontCharDecomposer::CBezierArray::Grow()
{
    // The lower bound of 1 lets an array of capacity 0 grow: 0, 1, 2, 4 and so on.
    const int capacity = std::max(1, m_Capacity * 2);
    if (m_CubicCurves) {
        auto* fresh = new CCubicBezierCurve[size_t(capacity)];
        std::copy(m_CubicCurves, m_CubicCurves + m_Count, fresh);
        delete[] m_CubicCurves;
        m_CubicCurves = fresh;
    } else {
        auto* fresh = new CQuadBezierCurve[size_t(capacity)];
        std::copy(m_QuadCurves, m_QuadCurves + m_Count, fresh);
        delete[] m_QuadCurves;
        m_QuadCurves = fresh;
    }
    m_Capacity = capacity;
}

void CBitmapFontCharDecomposer::CBezierArray::Append(const CBaseMathPoint& p0, const CBaseMathPoint& c,
                                                     const CBaseMathPoint& p2)
{
    if (m_Count >= m_Capacity)
        Grow();
    if (m_CubicCurves) {
        CCubicBezierCurve& curve = m_CubicCurves[m_Count];
        curve.m_Start = p0;
        curve.m_Control1 = c;
        curve.m_Control2 = c;
        curve.m_End = p2;
    } else {
        CQuadBezierCurve& curve = m_QuadCurves[m_Count];
        curve.m_Start = p0;
        curve.m_Control = c;
        curve.m_End = p2;
    }
    ++m_Count;
}

// Reversing the order of the curves alone would break the chain, so each curve is also turned
// round and every end still meets the next start. The direction flag flips even when the array
// holds no curves.
void CBitmapFontCharDecomposer::CBezierArray::ReverseContour()
{
    if (m_CubicCurves) {
        std::reverse(m_CubicCurves, m_CubicCurves + m_Count);
        for (int i = 0; i < m_Count; ++i)
            m_CubicCurves[i].Reverse();
    } else if (m_QuadCurves) {
        std::reverse(m_QuadCurves, m_QuadCurves + m_Count);
        for (int i = 0; i < m_Count; ++i)
            m_QuadCurves[i].Reverse();
    }
    m_Clockwise = !m_Clockwise;
}

// Walks the list from the front, so the cost grows with n. The holder keeps ownership of the
// returned array, and CleanUp makes the pointer invalid.
CBitmapFontCharDecomposer::CBezierArray* CBitmapFontCharDecomposer::CBezierPointHolder::operator[](int n) const
{
    if (n < 0)
        return nullptr;
    for (const auto& array : m_Arrays)
        if (n-- == 0)
            return array.get();
    return nullptr;
}

// ---- the decomposer ---------------------------------------------------------------

CBitmapFontCharDecomposer::CBitmapFontCharDecomposer(ProcessType type)
{
    SetCurveFitParameters(type);
    m_OutlinePoints.reserve(kReservedPoints);
    m_RasterPoints.reserve(kReservedPoints);
}

CBitmapFontCharDecomposer::~CBitmapFontCharDecomposer() = default;

void CBitmapFontCharDecomposer::SetCurveFitParameters(ProcessType type)
{
    // Any type other than kProcessGlyph gets the loose limits.
    m_MaxDistanceLimit = type == kProcessGlyph ? kProcessGlyphMaxDistance : kProcessLooseMaxDistance;
    m_RmsDistanceLimit = type == kProcessGlyph ? kProcessGlyphRmsDistance : kProcessLooseRmsDistance;
    m_MinFitPoints = kMinFitPoints;
    m_CornerSkip = kCornerSkip;
}

// Replaces the buffer with one that has a border pixel on each side: 5 x 3 pixels take 7 x 5 = 35
// bytes. Earlier pixels are lost, and the returned pointer is valid until the next call that
// resizes.
uint8_t* CBitmapFontCharDecomposer::SetSize(uint32_t w, uint32_t h)
{
    m_Pixels.reset(new uint8_t[(size_t(w) + 2) * (size_t(h) + 2)]);
    m_Width = int32_t(w);
    m_Height = int32_t(h);
    m_PaddedWidth = m_Width + 2;
    m_PaddedHeight = m_Height + 2;
    return m_Pixels.get();
}

void CBitmapFontCharDecomposer::Copy(const uint8_t* pixels, uint32_t w, uint32_t h)
{
    // Sides the int fields cannot hold are loaded as an empty image.
    if (w > uint32_t(INT32_MAX - 2) || h > uint32_t(INT32_MAX - 2) || !pixels)
        w = h = 0;
    if (!m_Pixels || m_Width != int32_t(w) || m_Height != int32_t(h))
        SetSize(w, h);
    // The border value differs from all values the tracing and peeling look for, so these can read
    // the eight neighbours of an edge pixel without a bounds test.
    std::memset(m_Pixels.get(), kBorder, size_t(m_PaddedWidth) * size_t(m_PaddedHeight));
    // Source rows are w bytes apart while padded rows are w + 2 apart, so the rows have to be
    // copied one at a time.
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(&m_Pixels[Index(0, int(y))], pixels + size_t(y) * w, w);
}

// Slides a 3x3 window over the image and, where the lookup table matches, sets the pixels its
// result names. Pixels are only set, never cleared. The return value counts matches, not pixels,
// and is 0 for an image under 3 pixels in either direction.
int CBitmapFontCharDecomposer::ThickenPixelThinLines(uint8_t value)
{
    int total = 0;
    if (!m_Pixels)
        return 0;
    const auto at = [this](int x, int y) { return m_Pixels[Index(x, y)]; };
    // Column x of rows y - 1 .. y + 1 as the window's right column (bits 2, 5, 8).
    const auto column = [&](int x, int y) {
        return (at(x, y - 1) == value ? 1u << 2 : 0u) | (at(x, y) == value ? 1u << 5 : 0u) |
               (at(x, y + 1) == value ? 1u << 8 : 0u);
    };
    bool changed = true;
    // Pixels set in one row can create a match in a row already passed, so whole passes repeat
    // until one finds nothing. The table must therefore not keep matching its own results.
    while (changed && m_Height >= 3) {
        changed = false;
        for (int y = 1; y <= m_Height - 2 && m_Width >= 3; ++y) {
            // Columns 0 and 1 placed so that the first slide puts them on the left.
            unsigned mask = (column(0, y) >> 1) | column(1, y);
            for (int x = 1; x <= m_Width - 2; ++x) {
                mask = ((mask >> 1) & kSlideKeep) | column(x + 1, y);
                uint16_t result = 0;
                if (!m_PreThinLookup.GetLookup(uint16_t(mask), result, false))
                    continue;
                // Bit k stands for column k % 3 and row k / 3 of the window: bit 5 is the right
                // pixel of the middle row, (x + 1, y).
                for (int k = 0; k < 9; ++k)
                    if (result & (1u << k))
                        m_Pixels[Index(x - 1 + k % 3, y - 1 + k / 3)] = value;
                // The window goes on from the table's result, so the next slide sees the pixels
                // just set without reading them again.
                mask = result;
                ++total;
                changed = true;
            }
        }
    }
    return total;
}

// The outside must be marked first. After that, a pixel still at kBackground belongs to a hole,
// which is how GetAllOutlines tells the two apart. Both steps recolour the image in place, so
// another run needs it loaded afresh.
void CBitmapFontCharDecomposer::Process()
{
    MarkBackground();
    GetAllOutlines();
}

// Floods inwards from the edge pixels. Because the fill is 4-connected, a background area that
// touches the outside only diagonally stays a hole.
void CBitmapFontCharDecomposer::MarkBackground()
{
    if (!m_Pixels || m_Width < 1 || m_Height < 1)
        return;
    // Edge pixels once each in the order rows 0 and h - 1, columns 0 and w - 1; a
    // flood only turns 0 into 7, so resuming after the last seed finds what a fresh
    // search from the start would.
    const auto visit = [this](int x, int y) {
        if (m_Pixels[Index(x, y)] != kBackground)
            return;
        ++m_BackgroundRegionCount;
        FloodFill(x, y, kOutside);
    };
    for (int x = 0; x < m_Width; ++x)
        visit(x, 0);
    if (m_Height > 1)
        for (int x = 0; x < m_Width; ++x)
            visit(x, m_Height - 1);
    for (int y = 0; y < m_Height; ++y)
        visit(0, y);
    if (m_Width > 1)
        for (int y = 0; y < m_Height; ++y)
            visit(m_Width - 1, y);
}

int CBitmapFontCharDecomposer::FloodFill(int x, int y, uint8_t value) { return Fill(x, y, value, nullptr); }

// Scanline seed fill. Each stacked segment is a run xl..xr on row y whose neighbour row y + dy is
// still to be examined. Returns the number of pixels changed and, if asked, their inclusive
// bounding box; the box is left untouched when nothing is filled.
int CBitmapFontCharDecomposer::Fill(int x, int y, uint8_t value, Bounds* box)
{
    // A seed that already has the new value must be refused: filled pixels would still look like
    // old ones, and the scan would never finish.
    if (!m_Pixels || !Inside(x, y) || m_Pixels[Index(x, y)] == value)
        return 0;
    const uint8_t old = m_Pixels[Index(x, y)];
    struct Segment {
        int y, xl, xr, dy;
    };
    // Every filling pop pushes at most three segments, so the stack stays within
    // three times the region's pixels.
    std::vector<Segment> stack;
    const auto push = [&](int sy, int xl, int xr, int dy) {
        if (sy + dy >= 0 && sy + dy <= m_Height - 1)
            stack.push_back({sy, xl, xr, dy});
    };
    int count = 0;
    if (box)
        *box = {x, y, x, y};
    const auto set = [&](int px, int py) {
        m_Pixels[Index(px, py)] = value;
        ++count;
        if (box) {
            box->left = std::min(box->left, px);
            box->right = std::max(box->right, px);
            box->top = std::min(box->top, py);
            box->bottom = std::max(box->bottom, py);
        }
    };
    // The second push is popped first and covers the seed's own row, y + 1 - 1. The first covers
    // the row below, and push drops it when the seed is on the last row.
    push(y, x, x, 1);
    push(y + 1, x, x, -1);
    while (!stack.empty()) {
        const Segment s = stack.back();
        stack.pop_back();
        const int dy = s.dy, x1 = s.xl, x2 = s.xr;
        const int row = s.y + dy;
        int l = 0;
        int px = x1;
        // Extends left from the run's start. If not even x1 can be filled, px has not moved and
        // the code goes straight to searching for the next fillable pixel under the run.
        for (; px >= 0 && m_Pixels[Index(px, row)] == old; --px)
            set(px, row);
        bool skip = px >= x1;
        if (!skip) {
            l = px + 1;
            // The new run reaches beyond the old one, so the row it came from may hold unfilled
            // pixels there. With a parent run 4..6 and a new run 2..9, 2..3 is sent back here and
            // 7..9 after the rightward scan.
            if (l < x1)
                push(row, l, x1 - 1, -dy);
            px = x1 + 1;
        }
        do {
            if (!skip) {
                for (; px <= m_Width - 1 && m_Pixels[Index(px, row)] == old; ++px)
                    set(px, row);
                // Everything just filled on this row becomes the parent run for the next row in
                // the same direction.
                push(row, l, px - 1, dy);
                if (px > x2 + 1)
                    push(row, x2 + 1, px - 1, -dy);
            }
            skip = false;
            // Steps over pixels that cannot be filled, up to the end of the parent run. A further
            // run found there starts at l and goes round the loop again.
            for (++px; px <= x2 && m_Pixels[Index(px, row)] != old; ++px) {
            }
            l = px;
        } while (px <= x2);
    }
    return count;
}

void CBitmapFontCharDecomposer::MarkAllPixels(uint8_t from, uint8_t to)
{
    if (m_Width > 0 && m_Height > 0)
        MarkPixels({0, 0, m_Width - 1, m_Height - 1}, from, to);
}

// Recolours by value within the box, not by region. A working value must therefore belong to a
// single region at a time, or its neighbours would be changed as well.
void CBitmapFontCharDecomposer::MarkPixels(const Bounds& box, uint8_t from, uint8_t to)
{
    if (!m_Pixels)
        return;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            uint8_t& p = m_Pixels[Index(x, y)];
            if (p == from)
                p = to;
        }
}

// Whole-image form of the peeling. It works on pixels already set to kCurrentRegion and leaves x
// and y alone when it returns false.
bool CBitmapFontCharDecomposer::MarkAwkwardPixels(uint32_t& x, uint32_t& y)
{
    if (!m_Pixels || m_Width < 1 || m_Height < 1)
        return false;
    return PeelAndMeasure({0, 0, m_Width - 1, m_Height - 1}, x, y);
}

// Removes spurs that a border walk would have to run along and back, then reports the first pixel
// of the largest 4-connected part left. A 2x2 block survives, since each pixel has three
// neighbours, but a straight line one pixel wide is eaten from its ends until nothing remains, and
// the result is false.
bool CBitmapFontCharDecomposer::PeelAndMeasure(const Bounds& box, uint32_t& outX, uint32_t& outY)
{
    // Peeling pixels with at most one neighbour until none is left leaves the same
    // pixels whatever the order, so a work list replaces the repeated row passes.
    const auto neighbours = [this](int x, int y) {
        int n = 0;
        // Counting stops at two, because the callers only ask whether there is at most one.
        for (int k = 0; k < 8 && n < 2; ++k)
            n += m_Pixels[Index(x + kDirX[k], y + kDirY[k])] == kCurrentRegion;
        return n;
    };
    std::vector<PointI> work;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            if (m_Pixels[Index(x, y)] == kCurrentRegion && neighbours(x, y) <= 1) {
                // Marking the pixel as it is queued keeps it from being queued twice and lowers
                // its neighbours' counts at once.
                m_Pixels[Index(x, y)] = kAwkward;
                work.push_back({x, y});
            }
    while (!work.empty()) {
        const PointI p = work.back();
        work.pop_back();
        // Removing p may have left a neighbour with too few others, so just these eight are tested
        // again.
        for (int k = 0; k < 8; ++k) {
            const int nx = p.x + kDirX[k], ny = p.y + kDirY[k];
            if (m_Pixels[Index(nx, ny)] == kCurrentRegion && neighbours(nx, ny) <= 1) {
                m_Pixels[Index(nx, ny)] = kAwkward;
                work.push_back({nx, ny});
            }
        }
    }
    // Parts in row order of their top-left pixels; the first of the largest size wins.
    int largest = 0;
    PointI seed{};
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            if (m_Pixels[Index(x, y)] == kCurrentRegion) {
                // Recolouring a part while counting it stops the scan from measuring it a second
                // time. The working value is put back afterwards for the tracing.
                const int n = Fill(x, y, kMeasured, nullptr);
                if (n > largest) {
                    largest = n;
                    seed = {x, y};
                }
            }
    MarkPixels(box, kMeasured, kCurrentRegion);
    if (largest == 0)
        return false;
    outX = uint32_t(seed.x);
    outY = uint32_t(seed.y);
    return true;
}

void CBitmapFontCharDecomposer::OutlineStart()
{
    if (m_Pixels && m_Width > 0 && m_Height > 0)
        TraceOutline({0, 0, m_Width - 1, m_Height - 1});
}

// Appends one closed outline to m_OutlinePoints. The search runs column by column, so the start is
// the topmost pixel of the leftmost column, with nothing of the region to its left or directly
// above it.
void CBitmapFontCharDecomposer::TraceOutline(const Bounds& box)
{
    PointI start{};
    bool found = false;
    for (int x = box.left; x <= box.right && !found; ++x)
        for (int y = box.top; y <= box.bottom && !found; ++y)
            if (m_Pixels[Index(x, y)] == kCurrentRegion) {
                start = {x, y};
                found = true;
            }
    if (!found)
        return;
    m_TracePos = start;
    // Pretends the walk came from the NW, a pixel outside the region, to give the first step a
    // defined way back.
    m_TracePrev = {start.x - 1, start.y - 1};
    m_TraceMode = 0;
    m_TraceTurnBack = 0;
    // Ends a walk that never returns to its start. The count it is compared with includes the
    // points of earlier outlines.
    const int64_t limit = int64_t(m_Width) * m_Height;
    const auto append = [this](const PointI& p) {
        if (size_t(m_OutlinePointCount) >= m_OutlinePoints.size())
            m_OutlinePoints.resize(size_t(m_OutlinePointCount) + 1);
        m_OutlinePoints[size_t(m_OutlinePointCount++)] = p;
    };
    for (;;) {
        if (m_OutlinePointCount >= limit)
            return;
        append(m_TracePos);
        OutlineNext();
        if (m_TracePos.x == start.x && m_TracePos.y == start.y) {
            // The start is stored again as the last point. A range therefore has Last - First
            // distinct points, which is the period used when indices wrap. A lone pixel gives its
            // start twice, as OutlineNext then does not move.
            append(start);
            return;
        }
    }
}

// Takes one step of the border walk. The mode follows from the last direction: N, NE, E and SE
// leave mode 0, while S, SW, W and NW leave mode 1. Each mode starts its clockwise search at its
// own corner, NW or SE. Without a neighbour in the region the position stays as it is.
void CBitmapFontCharDecomposer::OutlineNext()
{
    const int first = m_TraceMode == 0 ? kNW : kSE;
    const auto qualifies = [this](int d) {
        return m_Pixels[Index(m_TracePos.x + kDirX[d], m_TracePos.y + kDirY[d])] == kCurrentRegion;
    };
    const auto step = [this](int d) {
        m_TracePrev = m_TracePos;
        m_TracePos = {m_TracePos.x + kDirX[d], m_TracePos.y + kDirY[d]};
    };
    if (m_TraceTurnBack) {
        m_TraceTurnBack = 0;
        if (qualifies(first)) {
            step(first);
            m_TraceMode ^= 1;
            return;
        }
    }
    const bool firstIsPrev = m_TracePos.x + kDirX[first] == m_TracePrev.x &&
                             m_TracePos.y + kDirY[first] == m_TracePrev.y;
    // Clockwise from the mode's first direction; the first direction once more last,
    // where it may be the way back.
    for (int i = 0; i <= 8; ++i) {
        const int d = (first + i) % 8;
        if (i == 0 && firstIsPrev)
            continue;
        if (!qualifies(d))
            continue;
        step(d);
        // Turning back towards the start side (S/SW in mode 0, N/NE in mode 1) arms
        // the turn-back test; the first direction and the last three change mode.
        if (i == 0 || i >= 5)
            m_TraceMode ^= 1;
        if (i == 5 || i == 6)
            m_TraceTurnBack = 1;
        return;
    }
}

// Rebuilds the outline list from the image, dropping earlier results first. Pixels at kInk give
// ink outlines and those still at kBackground give holes; other values are passed over. An
// unusable or oversized image leaves the list empty.
void CBitmapFontCharDecomposer::GetAllOutlines()
{
    m_Outlines.CleanUp();
    m_OutlinePointCount = 0;
    m_OutlinePoints.clear();
    if (!m_Pixels || m_Width < 1 || m_Height < 1 || m_Width > kMaxImageSide || m_Height > kMaxImageSide)
        return;
    const int curveDivisor = std::max(1, m_MinRegionPixels / 2);
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) {
            const uint8_t r = m_Pixels[Index(x, y)];
            if (r != kBackground && r != kInk)
                continue;
            Bounds box{};
            // Gives the region a value of its own, so that peeling and tracing see this region
            // only, and collects its box to limit the later passes.
            const int n = Fill(x, y, kCurrentRegion, &box);
            uint32_t sx = uint32_t(x), sy = uint32_t(y);
            // Regions that are too small, or vanish when peeled, get no outline but are still
            // recoloured below.
            if (n >= m_MinRegionPixels && PeelAndMeasure(box, sx, sy)) {
                const int s = m_OutlinePointCount;
                TraceOutline(box);
                const int e = m_OutlinePointCount - 1;
                if (e > s) {
                    // Only a first guess at the storage: 101 points with a divisor of 5 give 20 +
                    // 50 = 70 curves, and Append grows it if needed.
                    auto array = std::make_unique<CBezierArray>((e + 1 - s) / curveDivisor + kExtraCurves, false);
                    // The reference stays valid after the move below, since only the owning
                    // pointer changes hands and the array itself does not.
                    CBezierArray& target = *array;
                    m_Outlines.m_Arrays.push_back(std::move(array));
                    target.m_Clockwise = IsPointSequenceClockwise(m_OutlinePoints.data(), {s, e});
                    target.m_IsInk = r == kInk;
                    FitCurveNR(m_OutlinePoints.data(), {s, e}, target);
                    // Holes are turned so that they do not run clockwise, which sets them against
                    // clockwise ink outlines.
                    if (target.m_Clockwise && !target.m_IsInk)
                        target.ReverseContour();
                }
            }
            // Ink becomes 129 and a hole 128, so the scan will not take them up again, and
            // kCurrentRegion is free for the next region.
            MarkPixels(box, kCurrentRegion, uint8_t(r + kProcessed));
            // The scan resumes right of the largest part's first pixel.
            y = int(sy);
            x = int(sx);
        }
}

// ---- curve fitting ----------------------------------------------------------------

int CBitmapFontCharDecomposer::FitCurveNR(const PointI* p, CIndexRange range, CBezierArray& target)
{
    const int F = range.m_First, L = range.m_Last;
    const int n = L - F;
    // Brings an index back into the closed range. With F = 0 and L = 40, index 42 becomes 2 and -2
    // becomes 38.
    const auto wrap = [&](int k) {
        if (n <= 0)
            return k;
        while (k > L)
            k -= n;
        while (k < F)
            k += n;
        return k;
    };
    const auto cosine = [](double ax, double ay, double bx, double by) {
        // Two equal points make a zero vector and the result NaN. Comparisons with it are false,
        // so no corner is reported.
        return (ax * bx + ay * by) / std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
    };
    std::deque<CIndexRange> queue;
    if (L > F) {
        int segStart = F;
        int c = F;
        for (;;) {
            const int k = c + 1;
            const PointI& pk = p[k];
            const PointI& behind = p[wrap(c - kCornerBehind)];
            const PointI& ahead = p[wrap(c + kCornerAhead)];
            const double cs =
                cosine(pk.x - behind.x, pk.y - behind.y, ahead.x - pk.x, ahead.y - pk.y);
            // Only bends well away from straight count. As the sign is dropped, a near reversal,
            // with a cosine close to -1, is not a corner either.
            if (std::fabs(cs) < kCornerCosine) {
                if (m_CornerSink)
                    m_CornerSink->push_back(pk);
                queue.push_back({segStart, k});
                segStart = k;
                // Testing resumes one past the skip: after a corner at 20 with a skip of 8, c is
                // 28 and the next point tested is 29.
                c = k + m_CornerSkip;
                if (c >= L)
                    break;
            } else if (k >= L) {
                break;
            } else {
                c = k;
            }
        }
        // When the last corner is L itself, the final stretch is already queued.
        if (segStart != L)
            queue.push_back({segStart, L});
    } else if (F != L) {
        queue.push_back({F, L});
    }

    // MeasureRaster reads the points through this member, so it must be set before any TestError
    // call, and the points must not move during the fit.
    m_FitPoints = p;
    while (!queue.empty()) {
        const CIndexRange stretch = queue.front();
        queue.pop_front();
        const int s = stretch.m_First, e = stretch.m_Last;
        const CBaseMathPoint P0 = ToPoint(p[s]), P2 = ToPoint(p[e]);
        bool split = false;
        if (e + 1 - s < m_MinFitPoints) {
            // The middle outline point serves as control point: for s = 20 and e = 26 it is point
            // 23.
            target.Append(P0, ToPoint(p[(s + e) / 2]), P2);
            continue;
        }
        // A corner-free outline, such as a round dot, starts and ends on the same pixel. One curve
        // cannot go round it, so it is halved first.
        if (p[s].x == p[e].x && p[s].y == p[e].y) {
            split = true;
        } else {
            const PointI& a0 = p[wrap(s + kTangentReach)];
            const PointI& b0 = p[wrap(s - kTangentReach)];
            const PointI& a1 = p[wrap(e + kTangentReach)];
            const PointI& b1 = p[wrap(e - kTangentReach)];
            const CBaseMathVector t0{double(a0.x - b0.x), double(a0.y - b0.y)};
            const CBaseMathVector t1{double(a1.x - b1.x), double(a1.y - b1.y)};
            const double cs = cosine(t0.x, t0.y, t1.x, t1.y);
            CBaseMathPoint C{};
            // Nearly parallel tangents cross far away or not at all. The chord's middle makes the
            // curve a straight line, and the error test then decides whether that will do.
            if (std::fabs(cs) > kParallelTangentCosine) {
                C = {(P0.x + P2.x) * 0.5, (P0.y + P2.y) * 0.5};
            } else if (CBaseMathClass::LineIntersect(P0, {P0.x + t0.x, P0.y + t0.y}, {P2.x + t1.x, P2.y + t1.y}, P2,
                                                     &C, nullptr, nullptr) == 0) {
                split = true;
            }
            if (!split) {
                double rms = 0, max = 0;
                // The error is measured on the form Append will store. A cubic with both inner
                // points at C is not the same curve as the quadratic with control C.
                if (target.m_CubicCurves) {
                    CCubicBezierCurve curve;
                    curve.m_Start = P0;
                    curve.m_Control1 = curve.m_Control2 = C;
                    curve.m_End = P2;
                    TestError(curve, stretch, rms, max);
                } else {
                    CQuadBezierCurve curve;
                    curve.m_Start = P0;
                    curve.m_Control = C;
                    curve.m_End = P2;
                    TestError(curve, stretch, rms, max);
                }
                if (m_MaxDistanceLimit > max && m_RmsDistanceLimit > rms)
                    target.Append(P0, C, P2);
                else
                    split = true;
            }
        }
        if (split) {
            const int mid = (s + e) / 2;
            // The second half goes in first, so the first half is handled next and curves are
            // appended in outline order. Both halves share point mid, which leaves no gap. With at
            // least 10 points here, mid lies strictly between s and e, so the stretches keep
            // shrinking.
            queue.push_front({mid, e});
            queue.push_front({s, mid});
        }
    }
    return target.m_Count;
}

double CBitmapFontCharDecomposer::TestError(const CQuadBezierCurve& curve, const CIndexRange& range, double& rms,
                                            double& max)
{
    CBaseMathPoint samples[kRasterSamples + 1];
    for (int k = 0; k <= kRasterSamples; ++k) {
        const double t = k * kRasterStep, u = 1 - t;
        const double a = u * u, b = 2 * u * t, c = t * t;
        samples[k] = {a * curve.m_Start.x + b * curve.m_Control.x + c * curve.m_End.x,
                      a * curve.m_Start.y + b * curve.m_Control.y + c * curve.m_End.y};
    }
    return MeasureRaster(samples, range, rms, max);
}

double CBitmapFontCharDecomposer::TestError(const CCubicBezierCurve& curve, const CIndexRange& range, double& rms,
                                            double& max)
{
    CBaseMathPoint samples[kRasterSamples + 1];
    for (int k = 0; k <= kRasterSamples; ++k) {
        const double t = k * kRasterStep, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        samples[k] = {a * curve.m_Start.x + b * curve.m_Control1.x + c * curve.m_Control2.x + d * curve.m_End.x,
                      a * curve.m_Start.y + b * curve.m_Control1.y + c * curve.m_Control2.y + d * curve.m_End.y};
    }
    return MeasureRaster(samples, range, rms, max);
}

// Draws the samples as a pixel polyline and finds, for each outline point in the range, the
// nearest drawn pixel. Squared distances 0, 0, 1 and 4 give an rms of sqrt(5 / 4), about 1.12, and
// a maximum of 2: too far for the glyph limits, but within the loose ones.
double CBitmapFontCharDecomposer::MeasureRaster(const CBaseMathPoint* samples, const CIndexRange& range, double& rms,
                                                double& max)
{
    int count = 0;
    PointI prev{Round(samples[0].x), Round(samples[0].y)};
    for (int k = 1; k <= kRasterSamples; ++k) {
        const PointI next{Round(samples[k].x), Round(samples[k].y)};
        // Each line plots both its ends, so the previous end is dropped and the next line writes
        // it again. Joints then appear once.
        if (count > 0)
            --count;
        GemsLineDDA(prev.x, prev.y, next.x, next.y, m_RasterPoints, count);
        prev = next;
    }
    uint64_t sum = 0, largest = 0;
    for (int i = range.m_First; i <= range.m_Last; ++i) {
        const PointI& q = m_FitPoints[i];
        uint64_t best = UINT64_MAX;
        // Only the first count entries belong to this curve; the buffer is reused and may hold
        // older points beyond them.
        for (int j = 0; j < count; ++j) {
            const int64_t dx = int64_t(m_RasterPoints[size_t(j)].x) - q.x;
            const int64_t dy = int64_t(m_RasterPoints[size_t(j)].y) - q.y;
            best = std::min(best, uint64_t(dx * dx + dy * dy));
        }
        sum += best;
        largest = std::max(largest, best);
    }
    rms = std::sqrt(double(sum) / double(range.m_Last - range.m_First + 1));
    max = std::sqrt(double(largest));
    return max;
}

// Integer line drawing that steps along the longer axis and lets d decide when to move on the
// other. From (0,0) to (4,2) it plots (0,0), (1,1), (2,1), (3,2), (4,2). Equal ends plot a single
// point.
void CBitmapFontCharDecomposer::GemsLineDDA(int x1, int y1, int x2, int y2, std::vector<PointI>& list, int& count)
{
    const int ax = 2 * std::abs(x2 - x1), ay = 2 * std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    int x = x1, y = y1;
    const auto plot = [&] {
        if (size_t(count) >= list.size())
            list.resize(size_t(count) + 1);
        list[size_t(count++)] = {x, y};
    };
    if (ax > ay) {
        int d = ay - (ax >> 1);
        for (;;) {
            plot();
            // Testing before stepping is what includes the end point and stops the line there.
            if (x == x2)
                return;
            if (d >= 0) {
                y += sy;
                d -= ax;
            }
            x += sx;
            d += ay;
        }
    }
    int d = ax - (ay >> 1);
    for (;;) {
        plot();
        if (y == y2)
            return;
        if (d >= 0) {
            x += sx;
            d -= ay;
        }
        y += sy;
        d += ax;
    }
}

// Returns the x and y difference between the points ahead and behind, not scaled to unit length.
// Indices wrap as in the fit: in range 0..40, index 39 with reach 3 uses points 2 and 36.
std::vector<double> CBitmapFontCharDecomposer::GetPointGradient(const PointI* points, const CIndexRange& range,
                                                                int index, int ahead, int behind) const
{
    const int n = range.m_Last - range.m_First;
    const auto wrap = [&](int k) {
        if (n <= 0)
            return k;
        while (k > range.m_Last)
            k -= n;
        while (k < range.m_First)
            k += n;
        return k;
    };
    const PointI& a = points[wrap(index + ahead)];
    const PointI& b = points[wrap(index - behind)];
    return {double(a.x - b.x), double(a.y - b.y)};
}

bool CBitmapFontCharDecomposer::IsPointSequenceClockwise(const PointI* points, CIndexRange range)
{
    if (range.m_First >= range.m_Last)
        return false;
    // Twice the signed area. With y pointing down, right and then down is clockwise and gives a
    // positive sum: (0,0), (1,0), (1,1), (0,0) gives 1. The last point must repeat the first, or
    // the closing edge is left out. The 64-bit products keep large coordinates from overflowing.
    int64_t sum = 0;
    for (int i = range.m_First; i < range.m_Last; ++i)
        sum += int64_t(points[i].x) * points[i + 1].y - int64_t(points[i + 1].x) * points[i].y;
    return sum > 0;
}

// Moves the fitted curves only; the image and the traced points keep their coordinates.
void CBitmapFontCharDecomposer::OffsetAllBeziers(double dx, double dy)
{
    const auto move = [dx, dy](CBaseMathPoint& p) {
        p.x += dx;
        p.y += dy;
    };
    for (const auto& array : m_Outlines.m_Arrays)
        for (int i = 0; i < array->m_Count; ++i) {
            if (array->m_CubicCurves) {
                CCubicBezierCurve& c = array->m_CubicCurves[i];
                move(c.m_Start), move(c.m_Control1), move(c.m_Control2), move(c.m_End);
            } else {
                CQuadBezierCurve& c = array->m_QuadCurves[i];
                move(c.m_Start), move(c.m_Control), move(c.m_End);
            }
        }
}

// Takes in control points as well as ends. A Bezier curve lies within the hull of its points, so
// the box contains every curve but can be larger than the drawn shape. Without curves, min and max
// are left as the caller set them.
void CBitmapFontCharDecomposer::GetBoundsOfContours(CBaseMathPoint& min, CBaseMathPoint& max) const
{
    bool first = true;
    const auto take = [&](const CBaseMathPoint& p) {
        if (first) {
            min = max = p;
            first = false;
            return;
        }
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
    };
    for (const auto& array : m_Outlines.m_Arrays)
        for (int i = 0; i < array->m_Count; ++i) {
            if (array->m_CubicCurves) {
                const CCubicBezierCurve& c = array->m_CubicCurves[i];
                take(c.m_Start), take(c.m_Control1), take(c.m_Control2), take(c.m_End);
            } else {
                const CQuadBezierCurve& c = array->m_QuadCurves[i];
                take(c.m_Start), take(c.m_Control), take(c.m_End);
            }
        }
}

} // namespace BaseMathFns
