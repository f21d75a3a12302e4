#include "StitchFormats/RelativeStitchEncoder.h"

#include "StitchFormats/ThreadChartColours.h"

#include <algorithm>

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
