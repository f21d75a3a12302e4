#pragma once
// The one encoder of absolute stitches into relative 3-byte records (y up) and the
// colour of each block, for the stitch store and for the relative forms of the
// class-based writers (PES).
#include "StitchFormats/SimpleDesign.h"
#include "StitchFormats/Stitches.h"

#include <vector>

namespace QorSoftware::StitchFormats {

struct RelativeEncoding {
    // No jump at the end to a last point that only jumps reached.
    bool noTrailingJump = false;
    // Stops become colour changes (of the block's own colour again): for machines that
    // stop on a colour change only.
    bool stopsAsColourChanges = false;
    // The records begin at the first colour's point rather than at the origin (the
    // store's writers have already moved that point to the origin).
    bool startAtFirstColour = false;
};

struct EncodedColour {
    unsigned rgb = 0;
    int manufacturer = 1;
};

class RelativeStitchEncoder {
public:
    RelativeStitchEncoder(RelativeEncoding options, std::vector<CStitch>& records, std::vector<EncodedColour>& colours)
        : m_options(options), m_records(records), m_colours(colours)
    {
    }

    // colourOf(index) gives the EncodedColour of a colour record index; it is called
    // for the stitches that start a colour block.
    template <class ColourOf>
    void Add(const CAbsStitch& s, ColourOf&& colourOf)
    {
        m_final = s.position;
        switch (static_cast<EAbsStitchCommand>(s.command)) {
        case EAbsStitchCommand::Stitch:
            // A needle point where the needle already is still goes down there.
            if (s.position == m_last && !m_firstColour) {
                m_records.push_back(CStitch{kStitchNormal, 0, 0});
            } else {
                const long long dx = static_cast<long long>(s.position.x) - m_last.x;
                const long long dy = static_cast<long long>(s.position.y) - m_last.y;
                if ((dx != 0 || dy != 0) && dx * dx + dy * dy < 6400) // StitchOutPut's one-piece move, inline
                    m_records.push_back(CStitch{kStitchNormal, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
                else
                    CStitches::StitchOutPut(m_last.x, m_last.y, s.position.x, s.position.y, kStitchJump, kStitchNormal,
                                            80.0, m_records);
            }
            m_pending = false;
            m_last = s.position;
            break;
        case EAbsStitchCommand::Jump:
            m_pending = true;
            break;
        case EAbsStitchCommand::ColourChange:
            m_colours.push_back(colourOf(s.colourIndex));
            if (m_firstColour) {
                // The first needle point is reached from where the records begin.
                m_pending = true;
                m_firstColour = false;
                if (m_options.startAtFirstColour)
                    m_last = s.position;
            } else {
                m_records.push_back(CStitch{kStitchColour, 0, 0});
            }
            break;
        case EAbsStitchCommand::Stop:
            if (m_options.stopsAsColourChanges) {
                m_colours.push_back(colourOf(s.colourIndex));
                m_records.push_back(CStitch{kStitchColour, 0, 0});
            } else {
                m_records.push_back(CStitch{kStitchStop, 0, 0});
            }
            break;
        case EAbsStitchCommand::Trim:
            m_records.push_back(CStitch{kStitchTrim, 0, 0});
            break;
        default:
            break;
        }
    }

    // The trailing jump, the end record, and y turned upward.
    void Finish();

    // A colour record as the files store it (VIP colour and manufacturer).
    static EncodedColour Encode(const ColourData& colour);

private:
    RelativeEncoding m_options;
    std::vector<CStitch>& m_records;
    std::vector<EncodedColour>& m_colours;
    PointI m_last{0, 0};
    PointI m_final{0, 0};
    bool m_pending = false;
    bool m_firstColour = true;
};

} // namespace QorSoftware::StitchFormats
