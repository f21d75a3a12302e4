#pragma once
// The one encoder of absolute stitches into relative 3-byte records (y up) and the
// colour of each block, for the stitch store and for the relative forms of the
// class-based writers (PES).
#include "StitchFormats/SimpleDesign.h"
#include "StitchFormats/Stitches.h"

#include <memory>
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
    // Finish appends the records to records (its spare capacity sizes the first room).
    RelativeStitchEncoder(RelativeEncoding options, std::vector<CStitch>& records, std::vector<EncodedColour>& colours)
        : m_options(options), m_records(&records), m_colours(colours), m_recordBefore(!records.empty())
    {
        Open(records.capacity() - records.size() + 16);
    }
    // The records stay in the encoder (Records()), with room for about expected.
    RelativeStitchEncoder(RelativeEncoding options, size_t expected, std::vector<EncodedColour>& colours)
        : m_options(options), m_colours(colours)
    {
        Open(expected + 16);
    }

    // colourOf(index) gives the EncodedColour of a colour record index; it is called
    // for the stitches that start a colour block.
    template <class ColourOf>
    [[gnu::always_inline]] void Add(const CAbsStitch& s, ColourOf&& colourOf)
    {
        if (s.command == uint8_t(EAbsStitchCommand::Stitch)) {
            // The usual short stitch, inline; the rest out of line.
            const long long dx = static_cast<long long>(s.position.x) - m_last.x;
            const long long dy = static_cast<long long>(s.position.y) - m_last.y;
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy < 6400) {
                Put(kStitchNormal, static_cast<int>(dx), static_cast<int>(dy));
                m_final = s.position;
                m_pending = false;
                m_last = s.position;
                return;
            }
        }
        AddOther(s, colourOf);
    }

private:
    template <class ColourOf>
    [[gnu::noinline]] void AddOther(const CAbsStitch& s, ColourOf& colourOf)
    {
        m_final = s.position;
        switch (static_cast<EAbsStitchCommand>(s.command)) {
        case EAbsStitchCommand::Stitch:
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
                Put(kStitchColour, 0, 0);
            }
            break;
        case EAbsStitchCommand::Stop:
            if (m_options.stopsAsColourChanges) {
                m_colours.push_back(colourOf(s.colourIndex));
                Put(kStitchColour, 0, 0);
            } else {
                Put(kStitchStop, 0, 0);
            }
            break;
        case EAbsStitchCommand::Trim:
            Put(kStitchTrim, 0, 0);
            break;
        default:
            break;
        }
    }


public:
    // The trailing jump and the end record.
    void Finish();
    // What Finish made, when the encoder keeps its records.
    const CStitch* Records() const { return m_buffer.data(); }
    size_t RecordCount() const { return m_count; }
    // The same, handed over (the encoder is then spent).
    StitchRecords TakeRecords() { return std::move(m_buffer); }

    // A colour record as the files store it (VIP colour and manufacturer).
    static EncodedColour Encode(const ColourData& colour);

private:
    // Records are written y up as they are made, through a cursor into the room.
    [[gnu::always_inline]] void Put(std::uint8_t type, int dx, int dy)
    {
        if (m_cur == m_end)
            Grow();
        *m_cur++ = CStitch{type, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(-dy)};
    }
    void Open(size_t room);
    void Grow();
    // A move of 80 or more, in pieces.
    void Split(PointI from, PointI to);

    RelativeEncoding m_options;
    std::vector<CStitch>* m_records = nullptr;
    std::vector<EncodedColour>& m_colours;
    // Room that is never cleared: every record is written before it is read.
    StitchRecords m_buffer;
    CStitch* m_cur = nullptr;
    CStitch* m_end = nullptr;
    size_t m_count = 0;
    bool m_recordBefore = false;
    std::vector<CStitch> m_split;
    PointI m_last{0, 0};
    PointI m_final{0, 0};
    bool m_pending = false;
    bool m_firstColour = true;
};

} // namespace QorSoftware::StitchFormats
