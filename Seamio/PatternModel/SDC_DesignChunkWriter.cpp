/*
 * Turns stitch moves into the bytes of a chunk. generate and GenerateSDC001 walk the list, divide
 * each move into whole steps and carry what is left into the next stitch. A record writer then
 * lays out the step, with writeMove encoding the movement and a command pair following where the
 * command has a code. The records collect in a local stream and are copied into a buffer of the
 * exact size at the end. generate folds side motion into X, while GenerateSDC001 can keep it,
 * checks the step ranges and leaves out alone on failure.
 */
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"

#include "Seamio/PatternModel/SDC_StitchDataContainerSDC001.h"
#include "Seamio/Services/StreamedBlockMemory.h"

#include <cstdint>

namespace {
using SDC001 = SDC_StitchDataContainerSDC001;
constexpr unsigned char kEscape = 0x80;
// The still stitch an empty list becomes, in the common encoding.
constexpr int kEmptyResolutionZ = 1000;

// The range is symmetric and leaves out -128, because that value is the byte 0x80 and a reader
// would take it for the escape byte.
bool fitsShort(int v) { return v >= -SDC_DesignChunkWriter::kShortStepMax && v <= SDC_DesignChunkWriter::kShortStepMax; }

// Codes of the commands that get a two-byte record of their own, the inverse of CommandOfCode in
// the SDC001 container. Zero means there is no such record for the command.
int sdc001Code(SD_COMMAND command)
{
    switch (command) {
    case 8: return 1;
    case 1: return 2;
    case 2: return 3;
    case 4: return 4;
    default: return 0;
    }
}

// Bits for commands that travel inside an extended stitch record, next to the move. Zero means the
// command has no bit, and the stitch is then written without it.
unsigned char sdc001Extension(SD_COMMAND command)
{
    switch (command) {
    case 5: return 0x01;
    case 7: return 0x02;
    case 9: return 0x04;
    case 10: return 0x08;
    case 11: return 0x10;
    default: return 0;
    }
}

// Absence is -1 here and not 0, because 0x00 is the code of command 2. None of the codes equals
// 0x01 or 0x02, which open and close a long record.
int s001Code(SD_COMMAND command)
{
    switch (command) {
    case 1: return 0x40;
    case 2: return 0x00;
    case 3: return 0x03;
    case 4: return 0x42;
    case 8: return 0x41;
    default: return -1;
    }
}

// A plain move in either form; a side step only in SDC001.
unsigned int writeMove(short x, short y, unsigned char extension, bool sdc001, unsigned char* out,
    signed char z = 0)
{
    unsigned int n = 0;
    if (!sdc001) {
        // One axis out of short range sends both into the long form. A move of 300, 5 becomes 0x80
        // 0x01 0x01 0x2C 0x00 0x05 0x80 0x02.
        if (fitsShort(x) && fitsShort(y)) {
            out[n++] = static_cast<unsigned char>(x);
            out[n++] = static_cast<unsigned char>(y);
        } else {
            const unsigned char record[8] = {kEscape, 0x01, static_cast<unsigned char>(x >> 8),
                static_cast<unsigned char>(x), static_cast<unsigned char>(y >> 8), static_cast<unsigned char>(y),
                kEscape, 0x02};
            for (unsigned char b : record) out[n++] = b;
        }
        return n;
    }
    unsigned char f = 0;
    if (extension) f |= SDC001::kFlagExtension;
    if (!fitsShort(x)) f |= SDC001::kFlagWideX;
    if (!fitsShort(y)) f |= SDC001::kFlagWideY;
    if (z) f |= SDC001::kFlagSideStep;
    // No flag means no extension, no wide axis and no side step, so two bytes are enough. This
    // test must come before the head and fixed flags are added, since f is nonzero after that.
    if (!f) {
        out[n++] = static_cast<unsigned char>(x);
        out[n++] = static_cast<unsigned char>(y);
        return n;
    }
    f |= SDC001::kFlagHead | SDC001::kFlagAlways;
    out[n++] = kEscape;
    out[n++] = f;
    if (extension) out[n++] = extension;
    // Only the axis that needs it gets a high byte: 300, 5 is stored as 0x01 0x2C 0x05 between the
    // two flag pairs, 7 bytes in all.
    if (f & SDC001::kFlagWideX) out[n++] = static_cast<unsigned char>(x >> 8);
    out[n++] = static_cast<unsigned char>(x);
    if (f & SDC001::kFlagWideY) out[n++] = static_cast<unsigned char>(y >> 8);
    out[n++] = static_cast<unsigned char>(y);
    if (z) out[n++] = static_cast<unsigned char>(z);
    out[n++] = kEscape;
    // Same flags as the opening pair except the head, which is what findRecordStart compares when
    // it looks for the start from here.
    out[n++] = static_cast<unsigned char>(f & ~SDC001::kFlagHead);
    return n;
}
} // namespace

SDC_DesignChunkWriter* SDC_DesignChunkWriter::Instance()
{
    // Holds no state between calls.
    static SDC_DesignChunkWriter writer;
    return &writer;
}

unsigned int SDC_DesignChunkWriter::writeOneStitchSPxSDC001(short x, short y, SD_COMMAND command, unsigned char* out)
{
    return writeOneStitchSPxSDC001(x, y, 0, command, out);
}

// The longest result is 11 bytes, a wide move with a side step (9) and the command pair (2), which
// fits in kMaxRecord. A caller's buffer must allow for that.
unsigned int SDC_DesignChunkWriter::writeOneStitchSPxSDC001(short x, short y, signed char z, SD_COMMAND command,
    unsigned char* out)
{
    int code = sdc001Code(command);
    if (!code) return writeMove(x, y, sdc001Extension(command), true, out, z);
    unsigned int n = 0;
    // A command record has no move: the move goes before it as a stitch of its own,
    // so the stitches after it stay where they belong.
    if (x != 0 || y != 0 || z != 0) n = writeMove(x, y, 0, true, out, z);
    out[n++] = kEscape;
    // Doubling moves the code above bit 0, where decodeRecord shifts it down again: command 2 has
    // code 3 and is stored as 0x06.
    out[n++] = static_cast<unsigned char>(code * 2);
    return n;
}

unsigned int SDC_DesignChunkWriter::writeOneStitchQOR3S001(short x, short y, SD_COMMAND command, unsigned char* out)
{
    int code = s001Code(command);
    if (code < 0) return writeMove(x, y, 0, false, out);
    unsigned int n = 0;
    // The command pair has no room for a move, so a nonzero move is written first as a separate
    // record, at most 8 + 2 bytes together.
    if (x != 0 || y != 0) n = writeMove(x, y, 0, false, out);
    out[n++] = kEscape;
    out[n++] = static_cast<unsigned char>(code);
    return n;
}

template <class List>
void SDC_DesignChunkWriter::generate(List const& stitches, SD_DATA_FORMAT format, SD_STITCH_DATA& out, int resolution)
{
    if (resolution < 1) resolution = 1;
    // An empty list is handled before the format is looked at, so it gives this chunk for an
    // unknown format too.
    if (stitches.empty()) {
        out.containerType = SD_STITCH_DATA_COMMON;
        out.version = 0;
        out.resolutionX = 1;
        out.resolutionY = 1;
        out.resolutionZ = kEmptyResolutionZ;
        out.size = 2;
        out.data = new unsigned char[2] {0, 0};
        return;
    }
    bool sdc001;
    if (format == SD_DATA_FORMAT_S001) sdc001 = false;
    else if (format == SD_DATA_FORMAT_SDC001 || format == SD_DATA_FORMAT_DEFAULT) sdc001 = true;
    else return;

    StreamedBlockMemory stream(kBlockSize);
    VFIXED carryX, carryY;
    unsigned char record[kMaxRecord];
    for (const SD_STITCH_UM& stitch : stitches) {
        // The chunk has no side motion: it is folded into the needle position.
        VFIXED x = stitch.x + stitch.z + carryX;
        VFIXED y = stitch.y + carryY;
        short stepX = static_cast<short>(x / resolution);
        short stepY = static_cast<short>(y / resolution);
        // What the whole steps do not cover is added to the next stitch, so rounding does not add
        // up along the list.
        carryX = x - VFIXED(stepX * resolution);
        carryY = y - VFIXED(stepY * resolution);
        unsigned int n = sdc001 ? writeOneStitchSPxSDC001(stepX, stepY, stitch.command, record)
                                : writeOneStitchQOR3S001(stepX, stepY, stitch.command, record);
        stream.Write(record, n);
    }
    unsigned int size = stream.GetStreamSize();
    if (size == 0) {
        out.containerType = SD_STITCH_DATA_NONE;
        out.version = 255;
        out.resolutionX = out.resolutionY = out.resolutionZ = 0;
        out.size = 0;
        out.data = nullptr;
        return;
    }
    out.containerType = sdc001 ? SD_STITCH_DATA_SDC001 : SD_STITCH_DATA_DESIGN;
    out.version = 0;
    out.resolutionX = resolution;
    out.resolutionY = resolution;
    out.resolutionZ = 0;
    out.size = size;
    out.data = new unsigned char[size];
    stream.SeekStart();
    stream.Read(out.data, size);
}

namespace {
// Steps of unit micrometres with the rounding remainder carried, in raw fixed
// point held wide so no sum wraps; halves away from zero as VFIXED divides.
class AxisStepper {
public:
    // A raw value has 4096 parts per micrometre, so the unit is scaled to match. It must be at
    // least 1, as step divides by it.
    explicit AxisStepper(int unit) : m_unit(static_cast<std::int64_t>(unit) * 4096) {}
    bool step(std::int32_t raw, int minimum, int maximum, int& out)
    {
        const std::int64_t v = m_carry + raw;
        const std::int64_t half = m_unit / 2;
        // Adding half a unit before the truncating division rounds to the nearest step, and
        // negative values are mirrored. With a unit of 100, a move of 150 gives 2 steps and
        // carries -50; the next 150 then makes 100, gives 1 step and carries 0, so 300 micrometres
        // are 3 steps.
        const std::int64_t q = v >= 0 ? (v + half) / m_unit : -((-v + half) / m_unit);
        // The range test comes before the carry is updated, so a refused step changes neither the
        // carry nor out.
        if (q < minimum || q > maximum) return false;
        m_carry = v - q * m_unit;
        out = static_cast<int>(q);
        return true;
    }

private:
    std::int64_t m_unit;
    std::int64_t m_carry = 0;
};
} // namespace

bool SDC_DesignChunkWriter::GenerateSDC001(std::deque<SD_STITCH_UM> const& stitches, SD_STITCH_DATA& out,
    int resolutionX, int resolutionY, int resolutionZ)
{
    if (stitches.empty() || resolutionX < 1 || resolutionY < 1 || resolutionZ < 0) return false;
    const bool side = resolutionZ > 0;
    // Without a side resolution az is never stepped; the 1 just gives it a valid unit.
    AxisStepper ax(resolutionX), ay(resolutionY), az(side ? resolutionZ : 1);
    StreamedBlockMemory stream(kBlockSize);
    unsigned char record[kMaxRecord];
    for (const SD_STITCH_UM& stitch : stitches) {
        int x = 0, y = 0, z = 0;
        // Without a side resolution the side motion goes into the needle position.
        const std::int32_t rawX = side ? stitch.x.raw() : SeamioDetail::add32(stitch.x.raw(), stitch.z.raw());
        // Each axis has its own carry. A step outside its range ends the encoding before out is
        // touched, and the records so far vanish with the local stream.
        if (!ax.step(rawX, -kWideStepMax, kWideStepMax, x) || !ay.step(stitch.y.raw(), -kWideStepMax, kWideStepMax, y)
            || (side && !az.step(stitch.z.raw(), kSideStepMin, kSideStepMax, z)))
            return false;
        stream.Write(record, writeOneStitchSPxSDC001(static_cast<short>(x), static_cast<short>(y),
            static_cast<signed char>(z), stitch.command, record));
    }
    const unsigned int size = stream.GetStreamSize();
    out = SD_STITCH_DATA();
    out.containerType = SD_STITCH_DATA_SDC001;
    out.version = 0;
    out.resolutionX = resolutionX;
    out.resolutionY = resolutionY;
    out.resolutionZ = resolutionZ;
    out.size = size;
    // The buffer comes from new[] and passes to the caller through out.
    out.data = new unsigned char[size];
    stream.SeekStart();
    stream.Read(out.data, size);
    return true;
}

void SDC_DesignChunkWriter::GenerateFromStitches(std::deque<SD_STITCH_UM> const& stitches, SD_DATA_FORMAT format,
    SD_STITCH_DATA& out)
{
    generate(stitches, format, out, kResolution);
}

void SDC_DesignChunkWriter::GenerateFromStitches(std::list<SD_STITCH_UM> const& stitches, SD_DATA_FORMAT format,
    SD_STITCH_DATA& out)
{
    generate(stitches, format, out, kResolution);
}

void SDC_DesignChunkWriter::GenerateFromStitches(std::deque<SD_STITCH_UM> const& stitches, SD_DATA_FORMAT format,
    SD_STITCH_DATA& out, int resolution)
{
    generate(stitches, format, out, resolution);
}

// Command 0 is a plain move, so nothing can be lost. Command 3 is kept by S001 alone and command 5
// by SDC001 alone. A format other than S001 is judged by the SDC001 tables, which covers the
// default format.
bool SDC_DesignChunkWriter::Holds(SD_DATA_FORMAT format, SD_COMMAND command)
{
    if (command == 0) return true;
    if (format == SD_DATA_FORMAT_S001) return s001Code(command) >= 0;
    return sdc001Code(command) != 0 || sdc001Extension(command) != 0;
}
