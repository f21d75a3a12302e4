#include "StitchFormats/RelativeStitchEncoder.h"

#include "StitchFormats/ThreadChartColours.h"

#include <algorithm>

namespace QorSoftware::StitchFormats {

void RelativeStitchEncoder::Open(size_t used)
{
    // Value-initialised room: the vector only ever holds constructed records.
    m_records.resize(std::max(m_records.capacity(), used + 16));
    m_cur = m_records.data() + used;
    m_end = m_records.data() + m_records.size();
}

size_t RelativeStitchEncoder::Close()
{
    const size_t used = static_cast<size_t>(m_cur - m_records.data());
    m_records.resize(used);
    return used;
}

void RelativeStitchEncoder::Grow()
{
    const size_t used = Close();
    m_records.reserve(2 * used + 16);
    Open(used);
}

void RelativeStitchEncoder::Split(PointI from, PointI to)
{
    // StitchOutPut only looks at whether a record comes before the move: a stand-in
    // for it keeps the pieces the same.
    const bool before = m_cur != m_records.data();
    m_split.assign(before ? 1 : 0, CStitch{});
    CStitches::StitchOutPut(from.x, from.y, to.x, to.y, kStitchJump, kStitchNormal, 80.0, m_split);
    for (size_t i = before ? 1 : 0; i < m_split.size(); ++i)
        Put(m_split[i].type, m_split[i].dx, m_split[i].dy);
}

void RelativeStitchEncoder::Finish()
{
    if (m_pending && !m_options.noTrailingJump)
        Split(m_last, m_final);
    Put(kStitchEnd, 0, 0);
    Close();
    m_cur = m_end = nullptr;
}

EncodedColour RelativeStitchEncoder::Encode(const ColourData& colour)
{
    EncodedColour e;
    e.manufacturer = GetVipFormatColours(e.rgb, colour);
    return e;
}

} // namespace QorSoftware::StitchFormats
