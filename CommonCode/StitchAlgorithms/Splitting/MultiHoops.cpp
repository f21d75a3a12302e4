/*
 * Works out how many hoops cover a design, how far they may overlap, and where the hoops, cuts and
 * overlap strips of such a grid lie. Everything rests on one step: neighbouring hoops start one
 * hoop side minus the overlap apart, and the whole grid is centred on the origin. CMultiHoops
 * derives its results from the four values given to Setup. The step and the centring are written
 * out both in its methods and in MultiHoopLayout, which supplies the hoop centres, so a change to
 * either must be made in both places.
 */
#include "StitchAlgorithms/Splitting/MultiHoops.h"

#include <algorithm>

namespace QorSoftware::StitchAlgorithms::Splitting {

void CMultiHoops::Setup(SizeI hoop, int across, int down, int overlap)
{
    m_hoop = hoop;
    m_across = across;
    m_down = down;
    m_overlap = overlap;
}

SizeI CMultiHoops::GetMultiHoopSize() const
{
    // Each joint is covered twice and counts once: 3 hoops of 1000 with an overlap of 200 span
    // 3000 - 400 = 2600.
    return {m_across * m_hoop.width - (m_across - 1) * m_overlap, m_down * m_hoop.height - (m_down - 1) * m_overlap};
}

PointI CMultiHoops::GetOffset() const
{
    const SizeI s = GetMultiHoopSize();
    return {-(s.width >> 1), -(s.height >> 1)};
}

bool CMultiHoops::CheckInHoop(const RectI& r) const
{
    const SizeI s = GetMultiHoopSize();
    // The far edge is the size minus the halved size, so odd sizes lose no unit: a width of 1001
    // runs from -500 to 501. Touching the border still counts as inside.
    return r.left >= -(s.width >> 1) && r.top >= -(s.height >> 1) && r.right <= s.width - (s.width >> 1) &&
           r.bottom <= s.height - (s.height >> 1);
}

PointI CMultiHoops::GetHoopCentreForSection(unsigned col, unsigned row) const
{
    // Such a grid has no hoop rectangles, and at() below would throw.
    if (m_across <= 0 || m_down <= 0)
        return {0, 0};
    const auto layout = SplitWizard::MultiHoopLayout(m_hoop.width, m_hoop.height, m_across, m_down, m_overlap);
    // hoopRects runs row by row: with 3 across, column 1 of row 2 is entry 7.
    const RectI& r = layout.hoopRects.at(size_t(col) + size_t(row) * size_t(m_across));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void CMultiHoops::CalculateCutsAndOverlaps(PointI* ends, RectI* strips, bool* vertical) const
{
    const SizeI s = GetMultiHoopSize();
    const PointI off = GetOffset();
    const int half = m_overlap / 2;
    const int w = m_hoop.width, h = m_hoop.height;
    if (m_across >= 2) {
        const int top = -(s.height >> 1), bottom = s.height - (s.height >> 1);
        for (int i = 0; i <= m_across - 2; ++i) {
            // e is the right edge of hoop i; the next hoop begins one overlap to the left of it.
            const int e = off.x + w + i * (w - m_overlap);
            ends[2 * i] = {e - half, top};
            ends[2 * i + 1] = {e - half, bottom};
            // 2 * half instead of the overlap keeps the cut exactly in the middle of its strip: an
            // overlap of 205 gives half 102 and a strip 204 wide.
            strips[i] = {e - 2 * half, top, e, bottom};
            if (vertical != nullptr)
                vertical[i] = true;
        }
    }
    if (m_down >= 2) {
        const int left = -(s.width >> 1), right = s.width - (s.width >> 1);
        for (int j = 0; j <= m_down - 2; ++j) {
            const int f = off.y + h + j * (h - m_overlap);
            // Horizontal cuts are numbered after the m_across - 1 vertical ones, or from 0 when
            // there are none. GetSectionEdges computes its cut indexes from the same order.
            const int k = m_across < 2 ? j : m_across - 1 + j;
            ends[2 * k] = {left, f - half};
            ends[2 * k + 1] = {right, f - half};
            strips[k] = {left, f - 2 * half, right, f};
            if (vertical != nullptr)
                vertical[k] = false;
        }
    }
}

namespace {

// Hoops needed along one direction: 1 + the smallest n with extent <= hoop + n * step.
int CountAlong(int extent, int hoop, int step, int& raw)
{
    const int over = extent - hoop;
    // With hoop 1000 and step 800, an extent of 2500 gives int(1.875 + 2) = 3 hoops.
    raw = int(over / double(step) + 2.0);
    // An exact fit needs no further hoop: an extent of 2600 gives 2 + 2 = 4, lowered to 3, which
    // span exactly 2600.
    if (over % step == 0)
        --raw;
    // A design much smaller than the hoop can bring raw to 0 or below, but one hoop is still
    // needed. The caller gets raw unclamped.
    return raw > 0 ? raw : 1;
}

} // namespace

SizeI CalcAcrossAndDown(const RectI& design, const SizeI& hoop, int& overlap, int minOverlap)
{
    const int w = hoop.width, h = hoop.height;
    // Also keeps the step above zero, as CountAlong divides by it.
    if (w <= minOverlap || h <= minOverlap)
        return {0, 0};
    const int dw = design.right - design.left, dh = design.bottom - design.top;
    int across0 = 0, down0 = 0;
    const int across = CountAlong(dw, w, w - minOverlap, across0);
    const int down = CountAlong(dh, h, h - minOverlap, down0);
    if (across > 1 || down >= 2) {
        // The surplus cover is shared among the joints, up to half a hoop: 3 hoops of 1000 on a
        // design of 2500 leave 500 for 2 joints, so 250 each. With a single column, h / 2 is only
        // a starting value that the rows below can lower.
        int ov = across0 >= 2 ? int(std::min((double(across) * w - dw) / double(across - 1), w * 0.5)) : h / 2;
        if (down0 >= 2)
            ov = std::min(ov, int(std::min((double(down) * h - dh) / double(down - 1), h * 0.5)));
        // Rounding goes down, since a larger overlap would shorten the grid and could leave the
        // design uncovered: 247 becomes 240.
        overlap = (ov / 10) * 10;
    } else {
        overlap = minOverlap;
    }
    return {across, down};
}

SizeI CalcOptimalAcrossAndDown(const RectI& design, const SizeI& hoop, int& overlap, bool& turned, int minOverlap)
{
    const SizeI unturned = CalcAcrossAndDown(design, hoop, overlap, minOverlap);
    // Turning a square hoop changes nothing, and a side too small for the overlap stays too small
    // when turned.
    if (hoop.width == hoop.height || unturned.width == 0)
        return unturned;
    int turnedOverlap = 0;
    const SizeI other = CalcAcrossAndDown(design, {hoop.height, hoop.width}, turnedOverlap, minOverlap);
    const long long p0 = (long long)unturned.width * unturned.height;
    const long long p1 = (long long)other.width * other.height;
    // Fewer hoops win, then the larger overlap; on a full tie the hoop stays as it is.
    if (other.width > 0 && (p1 < p0 || (p1 == p0 && turnedOverlap > overlap))) {
        overlap = turnedOverlap;
        turned = !turned;
        return other;
    }
    return unturned;
}

void GetHoopsRequired(SizeI hoop, RectI design, int overlap, int& across, int& down, int& acrossTurned,
                      int& downTurned)
{
    const int w = hoop.width, h = hoop.height;
    if (w <= overlap || h <= overlap) {
        across = down = acrossTurned = downTurned = 0;
        return;
    }
    const int dw = design.right - design.left, dh = design.bottom - design.top;
    // A tiny design still takes one hoop: extent 0, side 1000 and step 800 give int(0.75) = 0,
    // raised to 1.
    auto count = [](int extent, int side, int step) { return std::max(1, int((extent - side) / double(step) + 2.0)); };
    across = count(dw, w, w - overlap);
    down = count(dh, h, h - overlap);
    acrossTurned = count(dw, h, h - overlap);
    downTurned = count(dh, w, w - overlap);
}

} // namespace QorSoftware::StitchAlgorithms::Splitting

namespace QorSoftware::StitchAlgorithms::SplitWizard {

CMultiHoopLayout MultiHoopLayout(int w, int h, int across, int down, int overlap)
{
    CMultiHoopLayout out;
    // origins() reads front() and back(), so it needs at least one hoop each way.
    if (across < 1 || down < 1)
        return out;
    auto origins = [overlap](int side, int count) {
        std::vector<int> o(size_t(count), 0);
        for (int i = 1; i < count; ++i)
            o[size_t(i)] = o[size_t(i - 1)] + (side - overlap);
        // Moves the middle of the span to 0: side 1000 and step 800 give starts 0, 800, 1600 and a
        // shift of -1300, so the hoops start at -1300, -500 and 300.
        const int shift = (side + o.front() + o.back()) / -2;
        for (int& v : o)
            v += shift;
        return o;
    };
    const std::vector<int> xs = origins(w, across), ys = origins(h, down);
    for (int y : ys)
        for (int x : xs)
            out.hoopRects.push_back({x, y, x + w, y + h});
    out.bounds = {out.hoopRects.front().left, out.hoopRects.front().top, out.hoopRects.back().right,
                  out.hoopRects.back().bottom};
    // A strip runs from the start of the next hoop to the end of this one. Writing j + 1 < size()
    // avoids the unsigned wrap of size() - 1.
    for (size_t j = 0; j + 1 < xs.size(); ++j)
        out.columnOverlaps.push_back({xs[j + 1], out.bounds.top, xs[j] + w, out.bounds.bottom});
    for (size_t j = 0; j + 1 < ys.size(); ++j)
        out.rowOverlaps.push_back({out.bounds.left, ys[j + 1], out.bounds.right, ys[j] + h});
    return out;
}

} // namespace QorSoftware::StitchAlgorithms::SplitWizard
