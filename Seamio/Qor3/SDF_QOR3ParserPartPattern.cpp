/*
 * Reads the seven-byte record of one pattern part into SD_PART_DATA, with the flag bits deciding
 * what the last 16-bit value means.
 */
#include "Seamio/Qor3/SDF_QOR3ParserPartPattern.h"

#include "Seamio/Qor3/SDF_QOR3Format.h"

namespace {
constexpr std::uint8_t kRepeated = 0x04;
constexpr std::uint8_t kRepeatedToo = 0x08;
} // namespace

bool SDF_QOR3ParserPartPattern::deserializePartData(ifcVFile* file, std::uint8_t, SD_PART_DATA& part)
{
    std::uint16_t number = 0;
    std::int8_t start = 0;
    std::uint8_t position = 0;
    std::uint8_t flags = 0;
    std::uint16_t value = 0;
    if (!QOR3Read_u16(file, number, "Part: Stitch data number") || !QOR3Read_i8(file, start, "Part: Start position X") ||
        !QOR3Read_u8(file, position, "Part: Position and direction") || !QOR3Read_u8(file, flags, "Part: Flags"))
        return false;
    part.stitchDataNumber = number;
    part.startPositionX = start;
    part.positionAndDirection = position;
    // The two lowest flag bits switch off scaling in X and Y; flags of 3 disable both.
    part.scaleXDisabled = flags & 1;
    part.scaleYDisabled = (flags >> 1) & 1;
    if (!QOR3Read_u16(file, value, "Part: Repetitions or associated part")) return false;
    const bool repeated = flags & kRepeated;
    const bool repeatedToo = flags & kRepeatedToo;
    if (repeated && repeatedToo) return false;
    // A value of 3 means three repetitions and no associated part when either repetition bit is
    // set, with notRepeatable 1 for 0x04 and 0 for 0x08. With neither bit it names part 3 as the
    // associated one.
    if (repeated || repeatedToo) {
        part.numberOfRepetitions = value;
        part.associatedPart = -1;
        // repeat mode 0 is the part that is not repeated
        part.notRepeatable = repeated ? 1 : 0;
    } else {
        part.numberOfRepetitions = 0;
        part.associatedPart = value;
        part.notRepeatable = 0;
    }
    return true;
}
