/*
 * Turns a thread's colour list into bands along its sewn length and reads the colour at a
 * position. The variegated constructor lays out the bands through its policy, Move keeps the
 * position inside one cycle, and Get finds the band and lets the same policy work out the colour.
 */
#include "Qh4/Drawing/ColourIterator.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Qh4 {

const GammaTable& gamma()
{
    static const GammaTable s_gamma = [] {
        GammaTable t{};
        for (int i = 0; i < 256; ++i) {
            const float v = std::pow(float(i) * 0.003921569f, 2.2f) * 65535.0f;
            t.toLinear[i] = uint16_t(std::min(65535.0f, std::trunc(v)));
        }
        for (int j = 0; j < 4096; ++j) {
            const float v = std::pow(float(j) * 0.00024420026f, 0.45454544f) * 255.0f;
            t.toDisplay[j] = uint8_t(std::min(255.0f, std::trunc(v)));
        }
        return t;
    }();
    return s_gamma;
}

} // namespace QorSoftware::Qh4

namespace QorSoftware::Qh4::Drawing {

void DD3D_WithBlend::AddPerColour(uint32_t c1, uint32_t c2, int32_t start, int32_t end, std::vector<PerColour>& out)
{
    PerColour p(start, c1);
    const PerColour to(end, c2);
    const float s = float(start), e = float(end), span = e - s;
    const auto ramp = [&](float lin1, float lin2, float& slope, float& offset) {
        // Position counts from the cycle's start, not the band's: values 100 at 10 and 200 at 20
        // give slope 10 and offset 0, so 150 at 15. An empty span would divide by zero, so it
        // stays flat.
        if (span > 0) {
            slope = (lin2 - lin1) / span;
            offset = (lin1 * e - lin2 * s) / span;
        } else {
            slope = 0;
            offset = lin1;
        }
    };
    ramp(p.red, to.red, p.slopeRed, p.offsetRed);
    ramp(p.green, to.green, p.slopeGreen, p.offsetGreen);
    ramp(p.blue, to.blue, p.slopeBlue, p.offsetBlue);
    out.push_back(p);
}

namespace {
// Halves away from zero, in single precision; far values are held in range.
int32_t NearestPosition(int64_t units)
{
    // The bound is the largest float below 2^31, so the cast cannot overflow.
    const float v = std::round(float(units) * 0.559f);
    return v >= 2147483520.0f ? 2147483520 : int32_t(v);
}
} // namespace

template <class Policy>
VariegatedColourIterator<Policy>::VariegatedColourIterator(const CEmbThread& thread)
{
    const auto& entries = thread.colours;
    const size_t m = entries.size();
    const auto effective = [&](size_t k) { return int64_t(entries[k].length >= 3 ? entries[k].length : 2); };
    int64_t f = 0, g = effective(0);
    m_perColours.reserve(m + 1);
    // The extra last entry repeats the first colour, and its start is the cycle length. Rounding
    // running sums instead of single lengths keeps errors from adding up: lengths 10 and 1
    // (counted as 2) give starts 0, 6 and 7.
    for (size_t h = 0; h <= m; ++h) {
        const size_t a = h % m, b = (h + 1) % m;
        Policy::AddPerColour(entries[a].rgb, entries[b].rgb, NearestPosition(f), NearestPosition(g), m_perColours);
        f += effective(a);
        g += effective(b);
    }
    m_cycleLength = float(m_perColours.back().start);
}

template <class Policy>
void VariegatedColourIterator<Policy>::Move(uint32_t distance)
{
    m_position += float(distance);
    if (m_position >= m_cycleLength)
        m_position = m_cycleLength > 0 ? std::fmod(m_position, m_cycleLength) : 0.0f;
}

template <class Policy>
void VariegatedColourIterator<Policy>::Get(float& red, float& green, float& blue)
{
    // Stepping back from the first later start gives the band holding the position; of bands
    // rounded to the same start, the last wins.
    auto it = std::upper_bound(m_perColours.begin(), m_perColours.end(), m_position);
    if (it != m_perColours.begin())
        --it;
    Policy::Colour(*it, m_position, red, green, blue);
}

template class VariegatedColourIterator<DD3D_WithBlend>;
template class VariegatedColourIterator<DD3D_WithoutBlend>;

std::unique_ptr<IDD3DColourIterator> MakeColourIteratorFromThread(const CEmbThread& thread)
{
    const size_t m = thread.colours.size();
    // This also keeps an empty list, drawn as colour 0, from the constructor's modulo by the entry
    // count.
    if (m < 2 || m > 10)
        return std::make_unique<SimpleColourIterator>(m ? thread.colours[0].rgb : 0u);
    if (thread.blend == 1)
        return std::make_unique<VariegatedColourIterator<DD3D_WithBlend>>(thread);
    return std::make_unique<VariegatedColourIterator<DD3D_WithoutBlend>>(thread);
}

} // namespace QorSoftware::Qh4::Drawing
