#pragma once
// Compucon XXX: a 256-byte header, 2-byte stitches with escapes for long moves, jumps,
// trims and colour changes, and a trailer with up to 20 thread colours. What the reader
// and the writer share: the colour slots' codes and the short form's reach.
#include "StitchFormats/MoveLimits.h"
#include "StitchFormats/Stitches.h"

#include "Fundamentals/ArchiverStream.h"

#include <cstdint>

namespace QorSoftware::StitchFormats::CompuconXxx {

// The byte before a long form (x and y as 16-bit values), and the escape before a code
// byte; two escapes end the stitch data.
inline constexpr std::uint8_t kLongStitch = 0x7D;
inline constexpr std::uint8_t kLongJump = 0x7E;
inline constexpr std::uint8_t kEscape = 0x7F;
// Code bytes after the escape: a jump or a trim (each followed by the jump's move), the
// next colour slot, or the end; the other colour slots follow SlotCode.
inline constexpr std::uint8_t kJumpCode = 0x01;
inline constexpr std::uint8_t kTrimCode = 0x03;
inline constexpr std::uint8_t kNextSlotCode = 0x08;
inline constexpr std::uint8_t kEndCode = 0x7F;

// The byte that opens the colour trailer after the end code.
inline constexpr std::uint8_t kTrailerMark = 0x03;
// The colour slots of the trailer.
inline constexpr int kSlots = 20;

inline unsigned SlotCode(int slot)
{
    if (slot <= 10)
        return static_cast<unsigned>(slot + 9);
    if (slot <= 13)
        return static_cast<unsigned>(slot + 14);
    return static_cast<unsigned>(slot + 31);
}

// The slot a colour code names; -2 for "the next slot", -1 for no colour code.
inline int SlotOfCode(std::uint8_t code)
{
    if (code == kNextSlotCode)
        return -2;
    if (code >= 0x09 && code <= 0x13)
        return code - 9;
    if (code >= 0x19 && code <= 0x1B)
        return code - 14;
    if (code >= 0x2D && code <= 0x32)
        return code - 31;
    return -1;
}

// The short form holds moves from -127 to 120 on each axis.
inline constexpr int kShortFormEnd = 121;

inline bool NeedsLongForm(int dx, int dy)
{
    return dx >= kShortFormEnd || dy >= kShortFormEnd || dx < -kMaxByteMove || dy < -kMaxByteMove;
}

int Load(CStitches& store, IArchiverStream& in);
int Save(CStitches& store, IArchiverRetriever& retriever);

} // namespace QorSoftware::StitchFormats::CompuconXxx
