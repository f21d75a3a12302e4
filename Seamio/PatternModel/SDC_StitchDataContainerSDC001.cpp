/*
 * Reads SDC001 records in both directions. decodeRecord turns the bytes at a record's head into a
 * move and a command and returns its length, or 0 if it is cut short or does not begin with a
 * head. findRecordStart goes from a closing pair back to the head. The two getStitchCoord methods
 * pass these functions to shared decoding routines.
 */
#include "Seamio/PatternModel/SDC_StitchDataContainerSDC001.h"

using SDC001 = SDC_StitchDataContainerSDC001;

SD_COMMAND SDC001::CommandOfCode(unsigned int code)
{
    switch (code) {
    case 1: return 8;
    case 2: return 1;
    case 3: return 2;
    case 4: return 4;
    default: return 0;
    }
}

SD_COMMAND SDC001::CommandOfExtension(unsigned char e)
{
    // Bit 0x10 is tested first and wins over the others: 0x11 gives command 11.
    if (e & 0x10) return 11;
    if (e & 0x01) return 5;
    if (e & 0x02) return 7;
    if (e & 0x04) return 9;
    if (e & 0x08) return 10;
    return 0;
}

unsigned int SDC001::ExtendedBodyLength(unsigned char f)
{
    // Counts the opening pair and one byte per axis, but not the closing pair: a wide X with a
    // side step gives 6, and the whole record has 8.
    return 4 + ((f & kFlagExtension) ? 1 : 0) + ((f & kFlagWideX) ? 1 : 0) + ((f & kFlagWideY) ? 1 : 0)
        + ((f & kFlagSideStep) ? 1 : 0);
}

unsigned int SDC001::decodeRecord(const unsigned char* p, std::size_t available, int& isStitch, short& dx, short& dy,
    short& dz, SD_COMMAND& command)
{
    if (available < 2) return 0;
    if (p[0] != kEscape) {
        decodeShortStitch(p, isStitch, dx, dy, dz, command);
        return 2;
    }
    unsigned char f = p[1];
    if (!(f & kFlagAlways)) {
        decodeCommandRecord(CommandOfCode((f >> 1) & 0x3F), isStitch, dx, dy, dz, command);
        return 2;
    }
    if (!(f & kFlagHead)) return 0;
    unsigned int length = ExtendedBodyLength(f) + 2;
    if (available < length) return 0;
    const unsigned char* q = p + 2;
    command = (f & kFlagExtension) ? CommandOfExtension(*q++) : 0;
    if (f & kFlagWideX) {
        dx = bigEndian16(q);
        q += 2;
    } else {
        dx = signedByte(*q++);
    }
    if (f & kFlagWideY) {
        dy = bigEndian16(q);
        q += 2;
    } else {
        dy = signedByte(*q++);
    }
    dz = (f & kFlagSideStep) ? signedByte(*q) : 0;
    isStitch = 1;
    return length;
}

const unsigned char* SDC001::findRecordStart(const unsigned char* pair, std::size_t before)
{
    if (pair[0] != kEscape || !(pair[1] & kFlagAlways)) return pair;
    unsigned char trailer = pair[1];
    // A head where a closing pair belongs is a record cut short.
    if (trailer & kFlagHead) return nullptr;
    // The closing pair repeats the head's flags, so the distance back follows from it.
    std::size_t back = ExtendedBodyLength(trailer);
    if (before < back) return nullptr;
    const unsigned char* start = pair - back;
    if (start[0] != kEscape || start[1] != (trailer | kFlagHead)) return nullptr;
    return start;
}

int SDC001::getStitchCoordFWD(unsigned char*& p, int& isStitch, short& dx, short& dy, short& dz,
    SD_COMMAND& command) const
{
    return decodeForward(decodeRecord, p, isStitch, dx, dy, dz, command);
}

int SDC001::getStitchCoord(unsigned char*& p, SD_DIRECTION direction, int& isStitch, short& dx, short& dy,
    short& dz, SD_COMMAND& command) const
{
    return decode(decodeRecord, findRecordStart, p, direction, isStitch, dx, dy, dz, command);
}
