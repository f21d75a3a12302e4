/*
 * Decodes an encoding whose records are 2 bytes long, except for an 8-byte long stitch with 16-bit
 * x and y. decodeRecord works from the front of a record and findRecordStart from its last pair,
 * and the getters hand both to the inherited decode functions. The long stitch is recognised by
 * its head code going forwards and by its trailer code going backwards.
 */
#include "Seamio/Containers/SDC_StitchDataContainerDesign.h"

namespace {
constexpr unsigned char kLongHead = 0x01;
constexpr unsigned char kLongTrailer = 0x02;
constexpr unsigned int kLongLength = 8;
} // namespace

SD_COMMAND SDC_StitchDataContainerDesign::CommandOfCode(unsigned char code)
{
    // Codes not listed give 0, the same command value a long stitch reports.
    switch (code) {
    case 0x00: return 2;
    case 0x03: return 3;
    case 0x40: return 1;
    case 0x41: return 8;
    case 0x42: return 4;
    default: return 0;
    }
}

unsigned int SDC_StitchDataContainerDesign::decodeRecord(const unsigned char* p, std::size_t available, int& isStitch,
    short& dx, short& dy, short& dz, SD_COMMAND& command)
{
    if (available < 2) return 0;
    if (p[0] != kEscape) {
        decodeShortStitch(p, isStitch, dx, dy, dz, command);
        return 2;
    }
    // The head code has to be singled out before CommandOfCode, which would turn 0x01 into command
    // 0 and consume 2 bytes instead of 8.
    if (p[1] != kLongHead) {
        decodeCommandRecord(CommandOfCode(p[1]), isStitch, dx, dy, dz, command);
        return 2;
    }
    if (available < kLongLength) return 0;
    isStitch = 1;
    dx = bigEndian16(p + 2);
    dy = bigEndian16(p + 4);
    dz = 0;
    command = 0;
    return kLongLength;
}

const unsigned char* SDC_StitchDataContainerDesign::findRecordStart(const unsigned char* pair, std::size_t before)
{
    if (pair[0] != kEscape) return pair;
    const std::size_t back = kLongLength - 2;
    // The test of before must precede the reads at pair[-6] and pair[-5], which would otherwise
    // reach ahead of the data. With 6 bytes before the trailer the record starts at the very first
    // byte. A trailer code without a matching head is taken as a 2-byte record of its own.
    if (pair[1] == kLongTrailer && before >= back && pair[-6] == kEscape && pair[-5] == kLongHead) return pair - back;
    // The head of a long stitch where a closing pair belongs: cut short.
    return pair[1] == kLongHead ? nullptr : pair;
}

int SDC_StitchDataContainerDesign::getStitchCoordFWD(unsigned char*& p, int& isStitch, short& dx, short& dy,
    short& dz, SD_COMMAND& command) const
{
    return decodeForward(decodeRecord, p, isStitch, dx, dy, dz, command);
}

int SDC_StitchDataContainerDesign::getStitchCoord(unsigned char*& p, SD_DIRECTION direction, int& isStitch,
    short& dx, short& dy, short& dz, SD_COMMAND& command) const
{
    return decode(decodeRecord, findRecordStart, p, direction, isStitch, dx, dy, dz, command);
}
