/*
 * Reads and writes the records of buttonhole patterns, whose stitches are held as sets of numbered
 * parts and the stitch chunks they refer to. Reading goes through Deserialize: it creates the
 * pattern, lets readSettingsStages fill in a selection, then passes through the sets in file
 * order, and the selected one alone supplies parts and chunks to the pattern. Writing produces a
 * single set, with parts and chunks taken from the pattern's part interface and the chunks brought
 * to one common header. The classes at the end differ here just in the factory that makes their
 * pattern.
 */
#include "Seamio/Qor3/SDF_QOR3ParserButtonHole.h"

#include <list>
#include <memory>
#include <vector>

#include "Seamio/Interfaces/ifcSDButtonHolePatternCreate.h"
#include "Seamio/Interfaces/ifcSDPartPattern.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_SPxFormat.h"

namespace {
constexpr std::uint32_t kReservedBytes = 4;
// Bits of the flag byte, the fifth of a part's seven. The two scale bits are set independently of
// each other and of the repeat bits below.
constexpr std::uint8_t kScaleXOff = 0x01;
constexpr std::uint8_t kScaleYOff = 0x02;
// Read back as a part that is not repeated, and as one that is.
constexpr std::uint8_t kNotRepeated = 0x04;
constexpr std::uint8_t kRepeated = 0x08;
// Marks a part that follows no other, so its own repetition count is the one stored.
constexpr int kNoAssociatedPart = -1;
constexpr unsigned kU16Max = 0xFFFF;

// A chunk as it goes into the set: SDC001 chunks in the common encoding, in a
// buffer owned here.
struct WrittenChunk {
    // Its data pointer refers either to the source chunk's buffer or to the one held in converted,
    // so it must not be freed through this field.
    SD_STITCH_DATA data;
    std::unique_ptr<unsigned char[]> converted;
};

bool prepareChunk(const SD_STITCH_DATA& in, WrittenChunk& out)
{
    // Without a conversion this is a shallow copy: the bytes stay with the source, which must
    // outlive the written chunk.
    out.data = in;
    if (in.containerType == SD_STITCH_DATA_SDC001) {
        SD_STITCH_DATA common;
        if (!SDC_ChunkConverter().copySDC001ToCommon(in, common)) return false;
        out.converted.reset(common.data);
        out.data = common;
    }
    const SD_STITCH_DATA& d = out.data;
    // Other container kinds are refused, and so is a chunk that states a size but has no bytes. An
    // empty chunk may have a null pointer.
    return (d.containerType == SD_STITCH_DATA_COMMON || d.containerType == SD_STITCH_DATA_DESIGN) &&
           (d.size == 0 || d.data != nullptr);
}

// Every chunk of a set is read with the set's kind and resolutions.
bool sameHeader(const SD_STITCH_DATA& a, const SD_STITCH_DATA& b)
{
    // The Z resolutions are compared after integer division by 10, so 100 and 109 count as equal
    // while 109 and 110 do not. The X and Y resolutions must match exactly.
    return a.containerType == b.containerType && a.version == b.version && a.resolutionX == b.resolutionX &&
           a.resolutionY == b.resolutionY && a.resolutionZ / 10 == b.resolutionZ / 10;
}

// The seven bytes of a part; false for a part they cannot carry as it is.
bool encodePart(const SD_PART_DATA& part, int resolutionX, unsigned char out[7])
{
    // The start is stored as a signed byte in units of the set's X resolution: at resolution 100,
    // a start of 1200 becomes 12, and readSet multiplies it back to 1200. The quotient must lie
    // between -128 and 127. A resolution of 0 is treated as 1 to avoid dividing by zero.
    const int units = part.startPositionX / (resolutionX != 0 ? resolutionX : 1);
    if (part.stitchDataNumber > kU16Max || units < -128 || units > 127) return false;
    std::uint8_t flags = 0;
    unsigned value = 0;
    if (part.associatedPart == kNoAssociatedPart) {
        flags = part.notRepeatable ? kNotRepeated : kRepeated;
        value = part.numberOfRepetitions;
    } else {
        // one field holds either: a part that follows another is sewn with that one's repetitions
        if (part.associatedPart < 0) return false;
        // Neither repeat bit is set in this case; the shared field now holds a part number instead
        // of a count.
        value = static_cast<unsigned>(part.associatedPart);
    }
    if (value > kU16Max) return false;
    if (part.scaleXDisabled) flags |= kScaleXOff;
    if (part.scaleYDisabled) flags |= kScaleYOff;
    // Two-byte values go high byte first, so stitch data number 258 is stored as 1, 2.
    out[0] = static_cast<unsigned char>(part.stitchDataNumber >> 8);
    out[1] = static_cast<unsigned char>(part.stitchDataNumber);
    out[2] = static_cast<unsigned char>(static_cast<signed char>(units));
    out[3] = part.positionAndDirection;
    out[4] = flags;
    out[5] = static_cast<unsigned char>(value >> 8);
    out[6] = static_cast<unsigned char>(value);
    return true;
}

// The record keeps no repetitions for a part that follows another (numbered
// from 1): it takes those of the part at the end of its chain, as it is sewn.
void takeAssociatedRepetitions(std::vector<SD_PART_DATA>& parts)
{
    // With part 1 repeated 3 times, part 2 following 1 and part 3 following 2, part 3 walks 2,
    // then 1, and takes 3. The result doesn't depend on the order of parts, because the walk reads
    // the links and takes a count just from the end of a chain. A link beyond the last part, or a
    // loop, leaves the count as it was read.
    for (SD_PART_DATA& part : parts) {
        int next = part.associatedPart;
        // more steps than parts is a loop
        for (std::size_t steps = 0; next >= 1 && steps <= parts.size(); ++steps) {
            if (static_cast<std::size_t>(next) > parts.size()) break;
            const SD_PART_DATA& followed = parts[static_cast<std::size_t>(next) - 1];
            if (followed.associatedPart < 1) {
                part.numberOfRepetitions = followed.numberOfRepetitions;
                break;
            }
            next = followed.associatedPart;
        }
    }
}

// The bytes from the position to the end of the set; 0 past it.
std::uint32_t setBytesLeft(ifcVFile* file, std::uint32_t end)
{
    // Comparing first keeps the unsigned subtraction from wrapping to a huge size once the
    // position has passed the end.
    const std::uint32_t at = file->Tell();
    return at < end ? end - at : 0;
}
} // namespace

bool SDF_QOR3ParserButtonHole::serializeFabricIndep(ifcVFile* file, const SDF_QOR3_FABRIC_INDEPENDENT& record,
                                                    int xResolution)
{
    // The reserved zero bytes follow the base class's block; deserialize skips the same number, so
    // the two must change together.
    if (!SDF_QOR3ParserPattern::serializeFabricIndep(file, record, xResolution)) return false;
    unsigned char reserved[kReservedBytes] = {};
    return file->Write(reserved, kReservedBytes) == kReservedBytes;
}

bool SDF_QOR3ParserButtonHole::deserialize(ifcVFile* file, std::uint8_t version, SDF_QOR3_FABRIC_INDEPENDENT& record)
{
    return SDF_QOR3ParserPattern::deserialize(file, version, record) && QOR3Skip(file, kReservedBytes);
}

void SDF_QOR3ParserButtonHole::getStitchData(ifcSDPattern* pattern, SD_STITCH_DATA& data)
{
    // These defaults, no container and resolutions of 1, are what the caller gets for a missing
    // pattern, one without a part interface or one without chunks.
    data = SD_STITCH_DATA();
    data.containerType = SD_STITCH_DATA_NONE;
    data.resolutionX = data.resolutionY = data.resolutionZ = 1;
    ifcSDPartPattern* parts = pattern ? pattern->GetPartPatternIfc() : nullptr;
    if (!parts) return;
    const std::list<SD_PART_STITCH_DATA> chunks = parts->GetPartStitchdata();
    if (chunks.empty()) return;
    data = chunks.front().stitchData;
    // the buffer stays the pattern's; only the header is handed out
    data.data = nullptr;
    data.size = 0;
    // Such chunks are converted by prepareChunk before they are written, so the header handed out
    // names the common encoding.
    if (data.containerType == SD_STITCH_DATA_SDC001) {
        data.containerType = SD_STITCH_DATA_COMMON;
        data.version = 0;
    }
}

int SDF_QOR3ParserButtonHole::getUmPerXUnit(ifcSDPattern* pattern)
{
    ifcSDPartPattern* parts = pattern ? pattern->GetPartPatternIfc() : nullptr;
    if (!parts) return 1;
    const std::list<SD_PART_STITCH_DATA> chunks = parts->GetPartStitchdata();
    // The first chunk can stand for all, since serializeStitchData refuses a pattern whose chunks
    // disagree on the X resolution.
    return chunks.empty() ? 1 : chunks.front().stitchData.resolutionX;
}

bool SDF_QOR3ParserButtonHole::serializeStitchData(ifcVFile* file, ifcSDPattern* pattern)
{
    ifcSDPartPattern* partPattern = pattern ? pattern->GetPartPatternIfc() : nullptr;
    if (!file || !partPattern) return false;
    const std::list<SD_PART_DATA> parts = partPattern->GetPartdata();
    const std::list<SD_PART_STITCH_DATA> chunks = partPattern->GetPartStitchdata();
    // a set without chunks would be a record its reader refuses
    if (chunks.empty() || chunks.size() > kU16Max || parts.size() > kU16Max) return false;

    // Everything is checked before the first byte is written.
    std::vector<WrittenChunk> written(chunks.size());
    std::size_t i = 0;
    // The vector has its full size from the start, so the reference to its front stays valid. The
    // first chunk is compared with itself and passes; each later one must match it.
    for (const SD_PART_STITCH_DATA& chunk : chunks) {
        if (!prepareChunk(chunk.stitchData, written[i])) return false;
        if (!sameHeader(written[i].data, written.front().data)) return false;
        ++i;
    }
    const SD_STITCH_DATA& model = written.front().data;
    std::vector<unsigned char> partBytes;
    partBytes.reserve(parts.size() * 7);
    for (const SD_PART_DATA& part : parts) {
        unsigned char bytes[7];
        if (!encodePart(part, model.resolutionX, bytes)) return false;
        partBytes.insert(partBytes.end(), bytes, bytes + 7);
    }

    // The number of sets, which Deserialize reads as one byte before its loop.
    if (file->Write(static_cast<unsigned char>(1)) != 1) return false;
    // the set's size field follows its container type and version
    const std::uint32_t sizePosition = file->Tell() + 3;
    if (!serializeStitchDataBase(file, model)) return false;
    bool ok = file->Write(static_cast<unsigned short>(parts.size())) == 2 &&
              (partBytes.empty() || file->Write(partBytes.data(), static_cast<unsigned>(partBytes.size())) == partBytes.size()) &&
              file->Write(static_cast<unsigned short>(written.size())) == 2;
    for (const WrittenChunk& chunk : written) {
        if (!ok) break;
        ok = file->Write(static_cast<unsigned int>(chunk.data.size)) == 4 &&
             (chunk.data.size == 0 || file->Write(chunk.data.data, chunk.data.size) == chunk.data.size);
    }
    // The size can be filled in only now, when the parts and chunks it covers have been written
    // after the header.
    return ok && updateSerializedDataHeader(file, sizePosition);
}

bool SDF_QOR3ParserButtonHole::readSet(ifcVFile* file, std::uint8_t version, bool selected, bool sewScaleApplied,
                                       ifcSDButtonHolePatternCreate* pattern)
{
    SD_STITCH_DATA header;
    // Sets that aren't selected are parsed and checked too: the next set begins where this one
    // ends, and a damaged one fails the whole read.
    if (!deserializeStitchData(file, version, header)) return false;
    // header.size counts the parts and chunks; they must lie inside the file
    if (header.size > QOR3BytesLeft(file)) return false;
    const std::uint32_t end = file->Tell() + header.size;
    // The scaling needs the X resolution of the selected set, which is first known here, and is
    // left out when the selection says it has already been applied.
    if (selected && !sewScaleApplied) scaleNeedleStart(pattern, header.resolutionX);

    std::uint16_t count = 0;
    if (!QOR3Read_u16(file, count, "Number of parts")) return false;
    std::vector<SD_PART_DATA> parts;
    for (unsigned k = 0; k < count; ++k) {
        SD_PART_DATA part;
        if (!deserializePartData(file, version, part) || file->Tell() > end) return false;
        if (!selected) continue;
        part.startPositionX *= header.resolutionX;
        parts.push_back(part);
    }
    // This needs the complete list, since a part may follow a later one, and must come before the
    // parts are handed to the pattern.
    takeAssociatedRepetitions(parts);
    for (const SD_PART_DATA& part : parts)
        if (!pattern->AddPartdata(part)) return false;
    if (!QOR3Read_u16(file, count, "Number of part stitch data")) return false;
    for (unsigned j = 1; j <= count; ++j) {
        std::uint32_t size = 0;
        if (!QOR3Read_u32(file, size, "Part stitch data size")) return false;
        // The size is checked before the allocation, so a damaged count can't ask for more memory
        // than the set has bytes left. The general limit is itself excluded.
        if (size > setBytesLeft(file, end) || size >= SDF_MaxStitchDataSize()) return false;
        std::unique_ptr<unsigned char[]> bytes(size != 0 ? new unsigned char[size] : nullptr);
        if (size != 0 && file->Read(bytes.get(), size) != size) return false;
        if (!selected) continue;
        SD_PART_STITCH_DATA chunk;
        // Chunks are numbered from 1 in file order; the number isn't stored with them.
        chunk.stitchDataNumber = j;
        chunk.stitchData = header;
        chunk.stitchData.data = bytes.get();
        chunk.stitchData.size = size;
        if (!pattern->AddPartStitchdata(chunk)) return false;
        // The pattern owns the buffer once it has accepted the chunk. On any earlier return the
        // unique_ptr still frees it.
        bytes.release();
    }
    // The position must be checked against the end before the subtraction, which would otherwise
    // wrap.
    const std::uint32_t at = file->Tell();
    // bytes of the set that no field names are passed over
    return at <= end && QOR3Skip(file, end - at);
}

bool SDF_QOR3ParserButtonHole::Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns)
{
    if (!file) return false;
    ifcSDButtonHolePatternCreate* pattern = createPattern();
    if (!pattern) return false;
    // The parameters are fetched, changed and set back so that the factory's other values survive.
    SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    parameters.sdType = getClassId();
    pattern->SetStaticParameters(parameters);
    // The pattern goes into the list before anything is read, so the caller owns it even when a
    // later step fails.
    patterns.push_back(pattern);

    SDF_QOR3_SELECTION selection;
    if (!readSettingsStages(file, version, pattern, selection)) return false;
    std::uint8_t sets = 0;
    if (!QOR3Read_u8(file, sets, "Number of stitch data sets")) return false;
    // Counting from 1 matches the selection's index: with an index of 2 and three sets, the second
    // is loaded and the others are passed over.
    for (unsigned i = 1; i <= sets; ++i)
        if (!readSet(file, version, i == selection.stitchDataIndex, selection.sewScaleApplied, pattern)) return false;
    return true;
}

// A missing factory gives null, which Deserialize reports as a failure before it touches the list.
ifcSDButtonHolePatternCreate* SDF_QOR3ParserC008::createPattern()
{
    ifcSDButtonHole4PatternFactory* factory = ifcSDButtonHole4PatternFactory::Instance();
    return factory ? factory->Create() : nullptr;
}

ifcSDButtonHolePatternCreate* SDF_QOR3ParserC009::createPattern()
{
    ifcSDButtonHole6PatternFactory* factory = ifcSDButtonHole6PatternFactory::Instance();
    return factory ? factory->Create() : nullptr;
}
