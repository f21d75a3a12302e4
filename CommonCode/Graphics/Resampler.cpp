/*
 * Resizes one channel in two passes, horizontally as rows arrive and vertically as target rows are
 * requested. The constructor prepares, for each target column and row, the source indices and
 * weights that feed it. PutLine filters a source row and queues it; GetLine combines queued rows
 * once the last one it needs has arrived, then discards those no longer needed. Callers alternate
 * the two, draining GetLine until it returns null to keep the queue short.
 */
#include "Graphics/Resampler.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Graphics {

namespace {

// support is the distance from the centre beyond which f is zero, measured in source samples when
// the window is not widened.
struct Filter {
    double support;
    double (*f)(double);
};

// The interval is half open so that a sample exactly between two windows is counted in one of
// them, not both.
double Box(double x) { return (x >= -0.5 && x < 0.5) ? 1.0 : 0.0; }
double Tent(double x)
{
    x = std::fabs(x);
    return x < 1 ? 1 - x : 0;
}
double BSpline(double x)
{
    x = std::fabs(x);
    if (x < 1)
        return (4 - 6 * x * x + 3 * x * x * x) / 6;
    if (x < 2) {
        const double t = 2 - x;
        return t * t * t / 6;
    }
    return 0;
}

bool FindFilter(const std::string& name, Filter& out)
{
    if (name == "box")
        out = {0.5, Box};
    else if (name == "tent")
        out = {1.0, Tent};
    else if (name == "b-spline")
        out = {2.0, BSpline};
    else
        return false;
    return true;
}

// Halving 4 samples to 2 with the tent gives widen 2 and, for i = 0, centre 0.5. Samples -1, 0, 1,
// 2 weigh 0.25, 0.75, 0.75, 0.25; -1 is clamped onto 0, and dividing by the total 2 leaves 0.5,
// 0.375, 0.125.
CResampler::ContributorList MakeList(uint32_t src, uint32_t dst, const Filter& filter)
{
    CResampler::ContributorList list(dst);
    const double scale = double(dst) / src;
    const double widen = scale < 1 ? 1 / scale : 1; // minifying widens the window
    const double support = filter.support * widen;
    for (uint32_t i = 0; i < dst; ++i) {
        const double centre = (i + 0.5) / scale - 0.5;
        const int32_t lo = int32_t(std::floor(centre - support)), hi = int32_t(std::ceil(centre + support));
        std::vector<CResampler::Contributor>& c = list[i];
        double total = 0;
        for (int32_t j = lo; j <= hi; ++j) {
            const double w = filter.f((centre - j) / widen);
            if (w == 0)
                continue;
            const int32_t at = std::clamp(j, 0, int32_t(src) - 1);
            // Positions beyond an edge clamp to the same index, so their weights are merged into
            // one entry.
            auto it = std::find_if(c.begin(), c.end(), [at](const CResampler::Contributor& k) { return k.index == at; });
            if (it != c.end())
                it->weight += float(w);
            else
                c.push_back({at, float(w)});
            total += w;
        }
        // GetLine calls front() and back() on these lists, so none may be empty; the nearest
        // source sample stands in.
        if (c.empty()) {
            c.push_back({std::clamp(int32_t(std::floor(centre + 0.5)), 0, int32_t(src) - 1), 1.0f});
            total = 1;
        }
        for (auto& k : c)
            k.weight = float(k.weight / total);
        // GetLine takes the first entry as the oldest row needed and the last as the newest, which
        // requires ascending indices.
        std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    }
    return list;
}

} // namespace

CResampler::CResampler(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight,
                       const std::string& filterName, std::shared_ptr<const Contributors> shared)
    : m_srcH(srcHeight), m_dstW(dstWidth), m_dstH(dstHeight)
{
    Filter filter;
    // Leaving m_lists null is what marks the object invalid; PutLine and GetLine then refuse to
    // work.
    if (!srcWidth || !srcHeight || !dstWidth || !dstHeight || !FindFilter(filterName, filter))
        return;
    if (shared && shared->horizontal.size() == dstWidth && shared->vertical.size() == dstHeight) {
        m_lists = std::move(shared);
    } else {
        auto lists = std::make_shared<Contributors>();
        lists->horizontal = MakeList(srcWidth, dstWidth, filter);
        lists->vertical = MakeList(srcHeight, dstHeight, filter);
        m_lists = std::move(lists);
    }
    m_out.resize(dstWidth);
}

bool CResampler::PutLine(const float* row)
{
    if (!m_lists || m_rowsIn >= m_srcH)
        return false;
    std::vector<float> filtered(m_dstW);
    for (uint32_t x = 0; x < m_dstW; ++x) {
        float s = 0;
        for (const Contributor& c : m_lists->horizontal[x])
            s += row[c.index] * c.weight;
        filtered[x] = s;
    }
    m_rows.push_back(std::move(filtered));
    ++m_rowsIn;
    return true;
}

const float* CResampler::GetLine()
{
    if (!m_lists || m_rowsOut >= m_dstH)
        return nullptr;
    const auto& contributors = m_lists->vertical[m_rowsOut];
    if (contributors.back().index >= int32_t(m_rowsIn))
        return nullptr;
    std::fill(m_out.begin(), m_out.end(), 0.0f);
    for (const Contributor& c : contributors) {
        // m_firstBuffered plus the queue length equals m_rowsIn, which makes this difference the
        // row's place in the queue.
        const std::vector<float>& row = m_rows[size_t(c.index - m_firstBuffered)];
        for (uint32_t x = 0; x < m_dstW; ++x)
            m_out[x] += row[x] * c.weight;
    }
    for (float& v : m_out)
        v = std::clamp(v, 0.0f, 1.0f);
    ++m_rowsOut;
    // Drop the rows that no later target row reads.
    const int32_t keepFrom = m_rowsOut < m_dstH ? m_lists->vertical[m_rowsOut].front().index : int32_t(m_rowsIn);
    while (!m_rows.empty() && m_firstBuffered < keepFrom) {
        m_rows.pop_front();
        ++m_firstBuffered;
    }
    // The buffer belongs to the resampler and is overwritten by the next call that yields a row.
    return m_out.data();
}

} // namespace QorSoftware::Graphics
