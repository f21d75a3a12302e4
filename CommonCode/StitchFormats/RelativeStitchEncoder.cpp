#include "StitchFormats/RelativeStitchEncoder.h"

#include "StitchFormats/ThreadChartColours.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::StitchFormats {

void RelativeStitchEncoder::Open(size_t room)
{
    m_buffer.resize(room);
    m_cur = m_buffer.data();
    m_end = m_cur + room;
}

void RelativeStitchEncoder::Grow()
{
    const size_t used = static_cast<size_t>(m_cur - m_buffer.data());
    Open(2 * used + 16);
    m_cur += used;
}

void RelativeStitchEncoder::Split(PointI from, PointI to)
{
    // StitchOutPut only looks at whether a record comes before the move: a stand-in
    // for it keeps the pieces the same.
    const bool before = m_recordBefore || m_cur != m_buffer.data();
    m_split.assign(before ? 1 : 0, CStitch{});
    CStitches::StitchOutPut(from.x, from.y, to.x, to.y, kStitchJump, kStitchNormal, 80.0, m_split);
    for (size_t i = before ? 1 : 0; i < m_split.size(); ++i)
        Put(m_split[i].type, m_split[i].dx, m_split[i].dy);
}

void RelativeStitchEncoder::AddStitch(const CAbsStitch& s)
{
    m_final = s.position;
    // A needle point where the needle already is still goes down there.
    if (s.position == m_last && !m_firstColour) {
        Put(kStitchNormal, 0, 0);
    } else {
        const long long dx = static_cast<long long>(s.position.x) - m_last.x;
        const long long dy = static_cast<long long>(s.position.y) - m_last.y;
        if ((dx != 0 || dy != 0) && dx * dx + dy * dy < 6400) // StitchOutPut's one-piece move, inline
            Put(kStitchNormal, static_cast<int>(dx), static_cast<int>(dy));
        else
            Split(m_last, s.position);
    }
    m_pending = false;
    m_last = s.position;
}

void RelativeStitchEncoder::AddPlainStitch(const CAbsStitch& s)
{
    const long long dx = static_cast<long long>(s.position.x) - m_last.x;
    const long long dy = static_cast<long long>(s.position.y) - m_last.y;
    if (s.position == m_last || dx * dx + dy * dy < 6400) {
        AddStitch(s);
        return;
    }
    m_final = s.position;
    SplitInto(m_last, s.position);
    m_pending = false;
    m_last = s.position;
}

void RelativeStitchEncoder::SplitInto(PointI from, PointI to)
{
    // CStitches::StitchOutPut's pieces of a move of 80 or more (jumps, the last one a
    // stitch), its int arithmetic wrapping as there.
    const bool before = m_recordBefore || m_cur != m_buffer.data();
    const auto wrap = [](long long v) { return static_cast<int>(static_cast<unsigned>(v)); };
    const double dx = wrap(static_cast<long long>(to.x) - from.x), dy = wrap(static_cast<long long>(to.y) - from.y);
    // The pieces follow from hypot's length only through where three quotients round;
    // the root of the sum of squares differs from it in the last bit at most, so it
    // decides them where they lie clear of a rounding edge, and hypot elsewhere.
    const auto clear = [](double q, double edge) {
        const double a = std::fabs(q);
        if (!(a < 1e15))
            return false; // not a number
        const double f = a - static_cast<double>(static_cast<long long>(a)) - edge;
        const double margin = 1e-9 * (1.0 + a);
        return edge != 0.0 ? std::fabs(f) > margin : f > margin && f < 1.0 - margin;
    };
    double length = std::sqrt(dx * dx + dy * dy);
    double qx = dx * 80.0 / length, qy = dy * 80.0 / length, ql = length / 80.0;
    if (!(clear(qx, 0.5) && clear(qy, 0.5) && clear(ql, 0.0))) {
        length = std::hypot(dx, dy);
        qx = dx * 80.0 / length;
        qy = dy * 80.0 / length;
        ql = length / 80.0;
    }
    const int stepX = Maths::RoundHalfAwayFromZero(qx);
    const int stepY = Maths::RoundHalfAwayFromZero(qy);
    const int n = static_cast<int>(ql);
    const int rx = wrap(static_cast<long long>(to.x) - wrap(from.x + static_cast<long long>(n) * stepX));
    const int ry = wrap(static_cast<long long>(to.y) - wrap(from.y + static_cast<long long>(n) * stepY));
    const bool fold = n > 0 && n + (before ? 1 : 0) >= 2 && rx >= -5 && rx <= 5 && ry >= -5 && ry <= 5;
    const auto sx = static_cast<std::int8_t>(stepX), sy = static_cast<std::int8_t>(stepY);
    const auto negY = static_cast<std::int8_t>(-sy);
    const int jumps = fold ? n - 1 : n;
    if (jumps > 0) {
        while (m_end - m_cur < jumps)
            Grow();
        CStitch* cur = m_cur;
        for (int i = 0; i < jumps; ++i) {
            cur[i].type = kStitchJump;
            cur[i].dx = sx;
            cur[i].dy = negY;
        }
        m_cur = cur + jumps;
        if (m_records == nullptr) {
            // Equal steps: the extremes are at the first or the last of them.
            Measured& m = m_measured;
            const long long x1 = m.x + sx, y1 = m.y + negY;
            m.x += static_cast<long long>(jumps) * sx;
            m.y += static_cast<long long>(jumps) * negY;
            m.minX = std::min({m.minX, x1, m.x});
            m.maxX = std::max({m.maxX, x1, m.x});
            m.minY = std::min({m.minY, y1, m.y});
            m.maxY = std::max({m.maxY, y1, m.y});
        }
    }
    if (fold)
        Put(kStitchNormal, static_cast<std::int8_t>(sx + rx), static_cast<std::int8_t>(sy + ry));
    else if (rx != 0 || ry != 0)
        Put(kStitchNormal, static_cast<std::int8_t>(rx), static_cast<std::int8_t>(ry));
}

CStitches::Measures RelativeStitchEncoder::Measures() const
{
    return m_measured.Result();
}

void RelativeStitchEncoder::Finish()
{
    if (m_pending && !m_options.noTrailingJump)
        Split(m_last, m_final);
    Put(kStitchEnd, 0, 0);
    m_count = static_cast<size_t>(m_cur - m_buffer.data());
    m_buffer.resize(m_count);
    if (m_records != nullptr)
        m_records->insert(m_records->end(), m_buffer.begin(), m_buffer.end());
    m_cur = m_end = m_buffer.data() + m_count;
}

EncodedColour RelativeStitchEncoder::Encode(const ColourData& colour)
{
    EncodedColour e;
    e.manufacturer = GetVipFormatColours(e.rgb, colour);
    return e;
}

} // namespace QorSoftware::StitchFormats
