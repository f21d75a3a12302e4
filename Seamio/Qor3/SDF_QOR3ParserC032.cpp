/*
 * Reads and writes outline pattern records, whose object sets mix outlines made of point lines
 * with placed stitch chunks. Deserialize reads the settings first, because they fill the selection
 * that tells which set goes into the pattern; the other sets are still parsed to move the file on.
 * serializeStitchData goes the opposite way: it builds a single set in a SetBytes buffer, through
 * writeOutline and writeStitches, and writes it in one call once the objects have passed their
 * checks. Field order, doubled coordinates and 16-bit counts must stay the same on both sides.
 */
#include "Seamio/Qor3/SDF_QOR3ParserC032.h"

#include <climits>
#include <list>
#include <memory>
#include <vector>

#include "Seamio/Interfaces/ifcSDOutlinePattern.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/OutlinePatterns/SDOutlineRecords.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_SPxFormat.h"

namespace {
constexpr std::int32_t kOutlineObject = 1;
constexpr std::int32_t kStitchObject = 2;
// Bits of the sides byte. A clear bit means the left line, so 0 starts and ends on the left and 3
// starts and ends on the right.
constexpr std::uint8_t kStartOnRight = 0x01;
constexpr std::uint8_t kEndOnRight = 0x02;
// Three bytes follow the size of a stitch object's chunk header.
constexpr std::uint32_t kChunkFieldsAfterSize = 3;
constexpr int kDefaultResolution = 100;
constexpr unsigned kU16Max = 0xFFFF;
constexpr int kMicrometresPerMillimetre = 1000;

// Stored doubled, read halved toward zero.
std::int32_t halved(std::int32_t v) { return v / 2; }

bool readPoint(ifcVFile* file, SD_OUTLINE_POINT& point)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!QOR3Read_i32(file, x, "C032: point x") || !QOR3Read_i32(file, y, "C032: point y")) return false;
    point.x = halved(x);
    point.y = halved(y);
    return true;
}

bool readLine(ifcVFile* file, SD_OUTLINE_LINE& line)
{
    std::uint16_t count = 0;
    if (!QOR3Read_u16(file, count, "C032: number of points")) return false;
    for (unsigned i = 0; i < count; ++i) {
        SD_OUTLINE_POINT point;
        if (!readPoint(file, point)) return false;
        line.push_back(point);
    }
    return true;
}

// The writer's byte image of one set, built before anything reaches the file.
class SetBytes {
public:
    void u8(unsigned v) { m_bytes.push_back(static_cast<unsigned char>(v)); }
    // High byte first: 0x1234 becomes 0x12, 0x34. Bits above the sixteenth are dropped, so counts
    // are compared with kU16Max before they get here.
    void u16(unsigned v)
    {
        u8(v >> 8);
        u8(v);
    }
    void u32(std::uint32_t v)
    {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    // Doubled; false for a value whose double leaves the field.
    bool doubled(int v)
    {
        // The limits are exact: 1073741823 doubles to 2147483646 and -1073741824 to -2147483648,
        // which both still fit 32 bits. One step further would overflow the int multiplication.
        if (v > INT_MAX / 2 || v < INT_MIN / 2) return false;
        u32(static_cast<std::uint32_t>(v * 2));
        return true;
    }
    bool point(const SD_OUTLINE_POINT& p) { return doubled(p.x) && doubled(p.y); }
    bool line(const SD_OUTLINE_LINE& line)
    {
        if (line.size() > kU16Max) return false;
        u16(static_cast<unsigned>(line.size()));
        for (const SD_OUTLINE_POINT& p : line)
            if (!point(p)) return false;
        return true;
    }
    void bytes(const unsigned char* data, std::uint32_t size)
    {
        if (size) m_bytes.insert(m_bytes.end(), data, data + size);
    }
    const std::vector<unsigned char>& get() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

bool writeOutline(SetBytes& out, const SD_OUTLINE_OBJECT_DATA& o)
{
    if (o.twixtLines.size() > kU16Max) return false;
    out.u8((o.start == SD_OUTLINE_RIGHT_LINE ? kStartOnRight : 0) | (o.end == SD_OUTLINE_RIGHT_LINE ? kEndOnRight : 0));
    if (!out.line(o.left) || !out.line(o.right)) return false;
    out.u16(static_cast<unsigned>(o.twixtLines.size()));
    for (const SD_OUTLINE_LINE& twixt : o.twixtLines)
        if (!out.line(twixt)) return false;
    return true;
}

// Puts out type, version, size, three resolution bytes and the chunk, the order in which
// deserializeStitchData and its caller take them. The X and Y resolutions must pass
// unitsPerMillimetre, as each has a single byte.
bool writeStitches(SetBytes& out, const SD_STITCH_DATA& in)
{
    SD_STITCH_DATA d = in;
    std::unique_ptr<unsigned char[]> converted;
    if (d.containerType == SD_STITCH_DATA_SDC001) {
        // the reader knows the common and the design encoding only
        SD_STITCH_DATA common;
        if (!SDC_ChunkConverter().copySDC001ToCommon(in, common)) return false;
        // Owns the converted chunk until the function returns; d only points at it, which is
        // enough because out.bytes copies the data.
        converted.reset(common.data);
        d = common;
    }
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    if ((d.containerType != SD_STITCH_DATA_COMMON && d.containerType != SD_STITCH_DATA_DESIGN) ||
        (d.size != 0 && !d.data) || d.size >= SDF_MaxStitchDataSize() ||
        !SDF_QOR3Parser::unitsPerMillimetre(d.resolutionX, 255, x) || !SDF_QOR3Parser::unitsPerMillimetre(d.resolutionY, 255, y))
        return false;
    out.u16(d.containerType);
    out.u8(d.version);
    // The stored size covers the three resolution bytes that follow it: a chunk of 120 bytes is
    // stored as 123, and deserializeStitchData takes the 3 off again.
    out.u32(d.size + kChunkFieldsAfterSize);
    out.u8(x);
    out.u8(y);
    out.u8(static_cast<unsigned>(d.resolutionZ / 10) & 0xFF);
    out.bytes(d.data, d.size);
    return true;
}
} // namespace

// Supplies units only: the container type stays SD_STITCH_DATA_NONE and the chunk itself is not
// passed on, even when a stitch object is found.
void SDF_QOR3ParserC032::getStitchData(ifcSDPattern* pattern, SD_STITCH_DATA& data)
{
    data = SD_STITCH_DATA();
    data.containerType = SD_STITCH_DATA_NONE;
    data.resolutionX = data.resolutionY = kDefaultResolution;
    ifcSDOutlinePattern* outline = pattern ? pattern->GetOutlinePatternIfc() : nullptr;
    if (!outline) return;
    for (const SD_OUTLINE_DATA& object : outline->GetObjectdata()) {
        if (object.type != SD_OUTLINE_OBJECT_STITCH) continue;
        data.resolutionX = object.stitch.stitchData.resolutionX;
        data.resolutionY = object.stitch.stitchData.resolutionY;
        data.resolutionZ = object.stitch.stitchData.resolutionZ;
        return;
    }
}

bool SDF_QOR3ParserC032::serializeStitchData(ifcVFile* file, ifcSDPattern* pattern)
{
    ifcSDOutlinePattern* outline = pattern ? pattern->GetOutlinePatternIfc() : nullptr;
    if (!file || !outline) return false;
    const std::list<SD_OUTLINE_DATA> objects = outline->GetObjectdata();
    SD_STITCH_DATA units;
    getStitchData(pattern, units);
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    if (objects.size() > kU16Max || !unitsPerMillimetre(units.resolutionX, 255, x) ||
        !unitsPerMillimetre(units.resolutionY, 255, y))
        return false;
    SetBytes set;
    set.u8(1);
    set.u8(x);
    set.u8(y);
    set.u8(static_cast<unsigned>(units.resolutionZ / 10) & 0xFF);
    set.u16(static_cast<unsigned>(objects.size()));
    for (const SD_OUTLINE_DATA& object : objects) {
        // A type other than outline is handled as a stitch object, so a new object type would need
        // its own branch here.
        const bool isOutline = object.type == SD_OUTLINE_OBJECT_OUTLINE;
        const SD_OUTLINE_POINT& position = isOutline ? object.outline.position : object.stitch.position;
        set.u32(static_cast<std::uint32_t>(isOutline ? kOutlineObject : kStitchObject));
        if (!set.point(position)) return false;
        if (!(isOutline ? writeOutline(set, object.outline) : writeStitches(set, object.stitch.stitchData))) return false;
    }
    const std::vector<unsigned char>& bytes = set.get();
    // The only write to the file: a refusal above leaves it untouched, and a short write counts as
    // failure.
    return file->Write(const_cast<unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size())) == bytes.size();
}

bool SDF_QOR3ParserC032::deserializeOutlineObject(ifcVFile* file, std::uint8_t, SD_OUTLINE_OBJECT_DATA& object)
{
    // Deserialize passes the same object for every outline, and readLine only appends; without
    // clearing, the lines of the previous object would carry over.
    object.left.clear();
    object.right.clear();
    object.twixtLines.clear();
    std::uint8_t sides = 0;
    if (!QOR3Read_u8(file, sides, "C032: sides")) return false;
    object.start = (sides & kStartOnRight) ? SD_OUTLINE_RIGHT_LINE : SD_OUTLINE_LEFT_LINE;
    object.end = (sides & kEndOnRight) ? SD_OUTLINE_RIGHT_LINE : SD_OUTLINE_LEFT_LINE;
    if (!readLine(file, object.left) || !readLine(file, object.right)) return false;
    std::uint16_t twixt = 0;
    if (!QOR3Read_u16(file, twixt, "C032: number of twixt lines")) return false;
    for (unsigned i = 0; i < twixt; ++i) {
        object.twixtLines.emplace_back();
        if (!readLine(file, object.twixtLines.back())) return false;
    }
    return true;
}

bool SDF_QOR3ParserC032::deserializeStitchData(ifcVFile* file, std::uint8_t, SD_STITCH_DATA& data)
{
    std::uint16_t type = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t z = 0;
    // The checks run between the reads, so reading stops at the first bad field. A size of 3 or
    // less would leave no chunk or wrap around when the 3 is taken off, and a zero x or y would be
    // a division by zero below.
    if (!QOR3Read_u16(file, type, "C032: Stitch data container type") ||
        !QOR3Read_u8(file, version, "C032: Stitch data container version") ||
        !QOR3Read_u32(file, size, "C032: Stitch data size") || size <= kChunkFieldsAfterSize ||
        !QOR3Read_u8(file, x, "C032: Stitch data resolution, X") || x == 0 ||
        !QOR3Read_u8(file, y, "C032: Stitch data resolution, Y") || y == 0 ||
        !QOR3Read_u8(file, z, "C032: Stitch data resolution, Z"))
        return false;
    data = SD_STITCH_DATA();
    // Type 1 is the design encoding and 0 the common one; anything else becomes
    // SD_STITCH_DATA_NONE without failing, so that the caller can still step over the chunk.
    data.containerType = type == 1 ? SD_STITCH_DATA_DESIGN : (type == 0 ? SD_STITCH_DATA_COMMON : SD_STITCH_DATA_NONE);
    data.version = version;
    data.size = size - kChunkFieldsAfterSize;
    // Whole-number division: 10 units per millimetre give 100 micrometres, 3 give 333.
    data.resolutionX = kMicrometresPerMillimetre / x;
    data.resolutionY = kMicrometresPerMillimetre / y;
    data.resolutionZ = z * 10;
    return true;
}

bool SDF_QOR3ParserC032::Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns)
{
    ifcSDOutlinePatternFactory* factory = ifcSDOutlinePatternFactory::Instance();
    ifcSDOutlinePatternCreate* pattern = file && factory ? factory->Create() : nullptr;
    if (!pattern) return false;
    SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    parameters.sdType = SD_TYPE_OUTLINE;
    pattern->SetStaticParameters(parameters);
    patterns.push_back(pattern);

    SDF_QOR3_SELECTION selection;
    if (!readSettingsStages(file, version, pattern, selection)) return false;
    std::uint8_t sets = 0;
    if (!QOR3Read_u8(file, sets, "C032: Number of object sets")) return false;
    SD_OUTLINE_OBJECT_DATA outline;
    for (unsigned i = 1; i <= sets; ++i) {
        // Sets are numbered from 1. An index of 0 or above the count selects none, and the record
        // is then read through without adding an object.
        const bool selected = i == selection.stitchDataIndex;
        std::uint8_t ux = 0;
        if (!QOR3Read_u8(file, ux, "C032: X units per millimetre")) return false;
        // The selected set's X units scale the needle start, unless the settings have done so
        // already: 10 units per millimetre pass 100 on. Elsewhere ux goes unused, so a 0 is
        // refused only here.
        if (selected && !selection.sewScaleApplied) {
            if (ux == 0) return false;
            scaleNeedleStart(pattern, kMicrometresPerMillimetre / ux);
        }
        std::uint16_t objects = 0;
        if (!QOR3Skip(file, 2) || !QOR3Read_u16(file, objects, "C032: Number of objects")) return false;
        for (unsigned j = 0; j < objects; ++j) {
            std::int32_t kind = 0;
            SD_OUTLINE_POINT position;
            // An object has no total length in front of it, so an unknown kind cannot be stepped
            // over and ends the read.
            if (!QOR3Read_i32(file, kind, "C032: Object kind") || (kind != kOutlineObject && kind != kStitchObject) ||
                !readPoint(file, position))
                return false;
            if (kind == kOutlineObject) {
                if (!deserializeOutlineObject(file, version, outline)) return false;
                outline.position = position;
                // an object the pattern refuses (a line without points) is left out
                if (selected) pattern->AddObjectdata(outline);
                continue;
            }
            SD_OUTLINE_STITCH_DATA stitches;
            stitches.position = position;
            if (!deserializeStitchData(file, version, stitches.stitchData)) return false;
            const std::uint32_t size = stitches.stitchData.size;
            // Tested before the buffer is allocated, so a wrong size in the record cannot ask for
            // more memory than the file has bytes left.
            if (size > QOR3BytesLeft(file) || size >= SDF_MaxStitchDataSize()) return false;
            std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
            // Read for unselected sets too, since the next object starts right behind the chunk;
            // their buffer is freed by the unique_ptr.
            if (file->Read(bytes.get(), size) != size) return false;
            if (!selected) continue;
            stitches.stitchData.data = bytes.get();
            // taken over only when a container is made of it (never for an unknown encoding)
            if (pattern->AddObjectdata(stitches)) bytes.release();
        }
    }
    return true;
}
