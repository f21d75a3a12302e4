#include "StitchFormats/RelativeStitchEncoder.h"

#include "StitchFormats/ThreadChartColours.h"

namespace QorSoftware::StitchFormats {

void RelativeStitchEncoder::Finish()
{
    if (m_pending && !m_options.noTrailingJump)
        CStitches::StitchOutPut(m_last.x, m_last.y, m_final.x, m_final.y, kStitchJump, kStitchNormal, 80.0, m_records);
    m_records.push_back(CStitch{kStitchEnd, 0, 0});
    for (CStitch& r : m_records)
        r.dy = static_cast<std::int8_t>(-r.dy);
}

EncodedColour RelativeStitchEncoder::Encode(const ColourData& colour)
{
    EncodedColour e;
    e.manufacturer = GetVipFormatColours(e.rgb, colour);
    return e;
}

} // namespace QorSoftware::StitchFormats
