/*
 * Turns the bytes of one stitch encoding into a stitch flag, three deltas and a command, in either
 * direction. decodeRecord reads a record from its first byte and returns its length, while
 * findRecordStart goes from a record's last pair back to its first byte. The two getters only pass
 * these functions to the inherited decodeForward and decode, so a change to the layout must be
 * made in both functions together.
 */
#include "Seamio/Containers/SDC_StitchDataContainerCommon.h"

namespace {
constexpr unsigned char kExtended = 0x80;
constexpr unsigned char kWide = 0x40;
constexpr unsigned char kSideMotion = 0x20;
constexpr unsigned char kCommandBits = 0x0F;
constexpr unsigned int kShortLength = 6;
constexpr unsigned int kWideLength = 8;
} // namespace

unsigned int SDC_StitchDataContainerCommon::decodeRecord(const unsigned char* p, std::size_t available, int& isStitch,
    short& dx, short& dy, short& dz, SD_COMMAND& command)
{
    if (available < 2) return 0;
    if (p[0] != kEscape) {
        decodeShortStitch(p, isStitch, dx, dy, dz, command);
        return 2;
    }
    unsigned char flags = p[1];
    if (!(flags & kExtended)) {
        decodeCommandRecord(flags & 0x7F, isStitch, dx, dy, dz, command);
        return 2;
    }
    unsigned int length = (flags & kWide) ? kWideLength : kShortLength;
    // Both length checks come before the first write, so a record cut short returns 0 and leaves
    // the outputs untouched.
    if (available < length) return 0;
    bool side = flags & kSideMotion;
    if (flags & kWide) {
        if (side) {
            // With side motion the top bit of p[2] carries the sign of dz, which leaves x 15 bits
            // to be sign-extended by hand: 0x7FFF becomes 32767 - 32768 = -1.
            int value = ((p[2] & 0x7F) << 8) | p[3];
            dx = static_cast<short>((value & 0x4000) ? value - 0x8000 : value);
        } else {
            dx = bigEndian16(p + 2);
        }
        dy = bigEndian16(p + 4);
    } else {
        if (side) {
            // The same split in one byte: p[2] = 0xC1 gives 0x41, so dx = 65 - 128 = -63, and its
            // top bit makes dz -1.
            int value = p[2] & 0x7F;
            dx = static_cast<short>((value & 0x40) ? value - 0x80 : value);
        } else {
            dx = signedByte(p[2]);
        }
        dy = signedByte(p[3]);
    }
    dz = side ? ((p[2] & 0x80) ? -1 : 1) : 0;
    command = flags & kCommandBits;
    isStitch = 1;
    return length;
}

const unsigned char* SDC_StitchDataContainerCommon::findRecordStart(const unsigned char* pair, std::size_t before)
{
    if (pair[0] != kEscape || !(pair[1] & kExtended)) return pair;
    // The closing pair of an extended stitch: its head lies 4 or 6 bytes before.
    std::size_t back = (pair[1] & kWide) ? kWideLength - 2 : kShortLength - 2;
    if (before < back) return nullptr;
    const unsigned char* start = pair - back;
    const unsigned char kind = kExtended | kWide;
    // The head must agree with the closing pair on the extended and wide bits, otherwise the
    // distance stepped back was meaningless and nullptr is returned.
    if (start[0] != kEscape || (start[1] & kind) != (pair[1] & kind)) return nullptr;
    return start;
}

int SDC_StitchDataContainerCommon::getStitchCoordFWD(unsigned char*& p, int& isStitch, short& dx, short& dy,
    short& dz, SD_COMMAND& command) const
{
    return decodeForward(decodeRecord, p, isStitch, dx, dy, dz, command);
}

int SDC_StitchDataContainerCommon::getStitchCoord(unsigned char*& p, SD_DIRECTION direction, int& isStitch,
    short& dx, short& dy, short& dz, SD_COMMAND& command) const
{
    return decode(decodeRecord, findRecordStart, p, direction, isStitch, dx, dy, dz, command);
}
