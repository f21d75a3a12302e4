// The stitch-data classes of pattern files: SD001 (one chunk), SD002 (the parts
// and chunks of a part pattern) and SD003 (the objects of an outline pattern).
// Every chunk is stored as a nested SDC001 record.
#include <memory>

#include "Seamio/Interfaces/ifcSDFontCharacterPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePattern.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDPartPattern.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/Spx/SDF_SD003Record.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/PatternModel/SDS_PartPatternWorkSet.h"
#include "Seamio/Services/SDBigEndianBytes.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxParser.h"

namespace {
// Bytes of one part entry: 2 + 4 + 4 single bytes + 2 + 2. It must match
// deserializePARTINFOPARAMETERS, since deserializeSD002 checks the space for all entries with it
// and then ignores the result of each read.
constexpr std::size_t kPartRecordSize = 14;
constexpr std::uint8_t kNotRepeated = 0, kRepeatedWithPart = 1, kRepeated = 2;

// Appends an SDC001 record of the chunk, converted when it is common-encoded.
bool writeChunk(SDByteWriter& w, SD_STITCH_DATA const& chunk)
{
    // sdc can point at converted, with its bytes held by owned, so both have to live until w.bytes
    // has copied the data.
    SD_STITCH_DATA converted;
    std::unique_ptr<unsigned char[]> owned;
    const SD_STITCH_DATA* sdc = SDC_ChunkConverter().asSDC001(chunk, converted, owned);
    if (!sdc) return false;
    const std::size_t header = w.header(SDF_SPX_CLASS_ID_SDC001, SDF_SPX_VERSION_SDC001);
    w.bytes(sdc->data, sdc->size);
    w.patch(header);
    return true;
}

// Reads a nested SDC001 record into a new buffer of exactly its size, refused
// unless its bytes are all there and below the stitch-data maximum.
bool readChunk(SDByteReader& r, std::uint32_t resX, std::uint32_t resY, std::uint32_t resZ, SD_STITCH_DATA& out,
               std::unique_ptr<unsigned char[]>& buffer)
{
    std::uint16_t id = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    if (!r.u16(id) || !r.u8(version) || !r.u32(size)) return false;
    // The size is compared with the bytes left before the allocation, so a wrong size reserves no
    // memory and the r.bytes call below cannot fall short.
    if (id != SDF_SPX_CLASS_ID_SDC001 || size == 0 || size >= SDF_MaxStitchDataSize() || size > r.left()) return false;
    buffer.reset(new unsigned char[size]);
    r.bytes(buffer.get(), size);
    out = SD_STITCH_DATA();
    out.containerType = SD_STITCH_DATA_SDC001;
    out.version = version;
    // The nested record has no resolution of its own; the enclosing class passes in the one it
    // stores for its chunks.
    out.resolutionX = static_cast<int>(resX);
    out.resolutionY = static_cast<int>(resY);
    out.resolutionZ = static_cast<int>(resZ);
    out.data = buffer.get();
    out.size = size;
    return true;
}

// Sets the start position in the current settings only. The user settings are fetched before
// SetSettings and stored again after it, so they stay as they were whatever SetSettings does to
// them.
void applyStartX(ifcSDPatternCreate* pattern, int startX)
{
    const SD_SETTING user = pattern->GetUserSettings();
    SD_SETTING settings = pattern->GetSettings();
    settings.needleStartPos = startX;
    pattern->SetSettings(settings);
    pattern->SetUserSettings(user);
}
} // namespace

// Writes 16 bytes of resolution and start position, then the nested chunk record. The outer header
// is patched last because its size includes the nested header and data. If the chunk cannot be
// converted, nothing reaches the file.
bool SDF_SPxParser::serializeSD001(ifcSDPattern* pattern, SD_STITCH_DATA const& data, ifcVFile* file)
{
    if (!pattern || !file) return false;
    std::vector<unsigned char> bytes;
    SDByteWriter w(bytes);
    const std::size_t header = w.header(SDF_SPX_CLASS_ID_SD001, SDF_SPX_VERSION_SD001);
    w.i32(data.resolutionX);
    w.i32(data.resolutionY);
    w.i32(data.resolutionZ);
    w.i32(pattern->GetSettings().needleStartPos);
    if (!writeChunk(w, data)) return false;
    w.patch(header);
    return writeBytes(file, bytes);
}

bool SDF_SPxParser::deserializeSD001(ifcVFile* file, std::uint8_t, std::uint32_t size, ifcSDPatternCreate* pattern)
{
    std::vector<unsigned char> body;
    if (!readRecordBody(file, size, body) || !pattern) return false;
    SDByteReader r(body.data(), body.size());
    std::uint32_t resX = 0, resY = 0, resZ = 0;
    int startX = 0;
    if (!r.u32(resX) || !r.u32(resY) || !r.u32(resZ) || !r.i32(startX)) return false;
    SD_STITCH_DATA chunk;
    std::unique_ptr<unsigned char[]> buffer;
    if (!readChunk(r, resX, resY, resZ, chunk, buffer)) return false;
    ifcSDNormalPatternCreate* normal = pattern->GetNormalPatternCreateIfc();
    ifcSDFontCharacterPatternCreate* character = pattern->GetFontCharacterPatternCreateIfc();
    // Exactly one of the two interfaces has to be there, as it decides where the chunk goes; a
    // pattern with neither or both is refused before it is changed.
    if ((normal != nullptr) == (character != nullptr)) return false;
    applyStartX(pattern, startX);
    // the pattern's container takes the buffer over
    if (!(normal ? normal->AddStitchdata(chunk) : character->AddStitchdata(chunk))) return false;
    // Reached only once the pattern has accepted the chunk. On the earlier returns buffer still
    // owns the bytes and frees them.
    buffer.release();
    return true;
}

bool SDF_SPxParser::setSD002(ifcSDPattern* pattern, SDF_SPX_SD002_V1& record, unsigned int partNumberMax)
{
    ifcSDPartPattern* parts = pattern ? pattern->GetPartPatternIfc() : nullptr;
    if (!parts) return false;
    SDF_SPX_SD002_V1 out;
    for (const SD_PART_DATA& d : parts->GetPartdata()) {
        SDF_SPX_PARTINFO_PARAMETERS p;
        // a number the field cannot hold would name another part
        if (d.stitchDataNumber > partNumberMax) return false;
        p.stitchDataNo = static_cast<std::uint16_t>(d.stitchDataNumber);
        p.startPositionX = d.startPositionX;
        p.positionAndDirection = d.positionAndDirection;
        p.scaleEnableX = d.scaleXDisabled == 0 ? 1 : 0;
        p.scaleEnableY = d.scaleYDisabled == 0 ? 1 : 0;
        // notRepeatable wins over associatedPart. Otherwise -1 stands for no associated part and
        // gives mode 2, while 3 gives mode 1 with associatedPart 3. Other negative numbers are
        // refused.
        if (d.notRepeatable) {
            p.repeatableMode = kNotRepeated;
        } else if (d.associatedPart == -1) {
            p.repeatableMode = kRepeated;
        } else {
            if (d.associatedPart < 0 || static_cast<unsigned int>(d.associatedPart) > partNumberMax) return false;
            p.repeatableMode = kRepeatedWithPart;
            p.associatedPart = static_cast<std::uint16_t>(d.associatedPart);
        }
        p.numbersOfRepetitions = static_cast<std::uint16_t>(d.numberOfRepetitions);
        out.parts.push_back(p);
    }
    // Copies the descriptors with their data pointers, not the stitch bytes, so the pattern has to
    // keep its data while record is in use.
    for (const SD_PART_STITCH_DATA& d : parts->GetPartStitchdata()) out.chunks.push_back(d.stitchData);
    record = std::move(out);
    return true;
}

bool SDF_SPxParser::serializeSD002(ifcSDPattern* pattern, ifcVFile* file)
{
    SDF_SPX_SD002_V1 record;
    if (!file || !setSD002(pattern, record)) return false;
    // At least one chunk is needed because the resolution for the whole record is taken from the
    // first. Both counts are stored in 16 bits, so 65535 is the most that fits.
    if (record.chunks.empty() || record.chunks.size() > 0xFFFF || record.parts.size() > 0xFFFF) return false;
    std::vector<unsigned char> bytes;
    SDByteWriter w(bytes);
    const std::size_t header = w.header(SDF_SPX_CLASS_ID_SD002, SDF_SPX_VERSION_SD002);
    const SD_STITCH_DATA& first = record.chunks.front();
    if (first.containerType != SD_STITCH_DATA_SDC001 && first.containerType != SD_STITCH_DATA_COMMON) return false;
    w.i32(first.resolutionX);
    w.i32(first.resolutionY);
    w.i32(first.resolutionZ);
    w.u16(static_cast<unsigned>(record.parts.size()));
    for (const SDF_SPX_PARTINFO_PARAMETERS& p : record.parts) {
        w.u16(p.stitchDataNo);
        w.i32(p.startPositionX);
        for (std::uint8_t b : {p.positionAndDirection, p.scaleEnableX, p.scaleEnableY, p.repeatableMode}) w.u8(b);
        w.u16(p.associatedPart);
        w.u16(p.numbersOfRepetitions);
    }
    w.u16(static_cast<unsigned>(record.chunks.size()));
    for (const SD_STITCH_DATA& c : record.chunks)
        if (!writeChunk(w, c)) return false;
    w.patch(header);
    return writeBytes(file, bytes);
}

bool SDF_SPxParser::deserializePARTINFOPARAMETERS(SDByteReader& r, SDF_SPX_PARTINFO_PARAMETERS& p)
{
    return r.u16(p.stitchDataNo) && r.i32(p.startPositionX) && r.u8(p.positionAndDirection) &&
           r.u8(p.scaleEnableX) && r.u8(p.scaleEnableY) && r.u8(p.repeatableMode) && r.u16(p.associatedPart) &&
           r.u16(p.numbersOfRepetitions);
}

// Adds parts, then chunks, and removes from record.chunks those the pattern accepted. What remains
// tells the caller which buffers it still owns. If a part is refused, no chunk has been handed
// over yet and all of them remain.
bool SDF_SPxParser::setPattern(SDF_SPX_SD002_V1& record, ifcSDPatternCreate* pattern)
{
    ifcSDPartPatternCreate* create = pattern ? pattern->GetPartPatternCreateIfc() : nullptr;
    if (!create) return false;
    for (const SDF_SPX_PARTINFO_PARAMETERS& p : record.parts) {
        SD_PART_DATA d;
        d.stitchDataNumber = p.stitchDataNo;
        d.startPositionX = p.startPositionX;
        d.scaleXDisabled = p.scaleEnableX == 0 ? 1 : 0;
        d.scaleYDisabled = p.scaleEnableY == 0 ? 1 : 0;
        d.numberOfRepetitions = p.numbersOfRepetitions;
        d.notRepeatable = p.repeatableMode == kNotRepeated ? 1 : 0;
        d.associatedPart = p.repeatableMode == kRepeatedWithPart ? p.associatedPart : -1;
        d.positionAndDirection = p.positionAndDirection;
        if (!create->AddPartdata(d)) return false;
    }
    std::size_t taken = 0;
    for (; taken < record.chunks.size(); ++taken) {
        SD_PART_STITCH_DATA d;
        // The chunk number is not stored in the record; it is the position counted from 1, so the
        // order of the chunks must be kept.
        d.stitchDataNumber = static_cast<unsigned int>(taken + 1);
        d.stitchData = record.chunks[taken];
        if (!create->AddPartStitchdata(d)) break;
    }
    record.chunks.erase(record.chunks.begin(), record.chunks.begin() + static_cast<long>(taken));
    return record.chunks.empty();
}

bool SDF_SPxParser::deserializeSD002(ifcVFile* file, std::uint8_t, std::uint32_t size, ifcSDPatternCreate* pattern)
{
    std::vector<unsigned char> body;
    if (!readRecordBody(file, size, body) || !pattern) return false;
    SDByteReader r(body.data(), body.size());
    std::uint32_t resX = 0, resY = 0, resZ = 0;
    std::uint16_t partCount = 0, chunkCount = 0;
    if (!r.u32(resX) || !r.u32(resY) || !r.u32(resZ) || !r.u16(partCount)) return false;
    // Three parts need 42 bytes here. Once this check has passed, the reads in the loop cannot run
    // short.
    if (!r.fits(partCount, kPartRecordSize)) return false;
    SDF_SPX_SD002_V1 record;
    record.parts.resize(partCount);
    for (SDF_SPX_PARTINFO_PARAMETERS& p : record.parts) deserializePARTINFOPARAMETERS(r, p);
    // A chunk takes at least its header, which limits chunkCount by the bytes left before buffers
    // is sized.
    if (!r.u16(chunkCount) || !r.fits(chunkCount, SDF_SPX_CLASS_HEADER_SIZE)) return false;
    // Owns the bytes of each chunk until the pattern takes them; a return from the middle of the
    // loop frees those read so far.
    std::vector<std::unique_ptr<unsigned char[]>> buffers(chunkCount);
    for (auto& buffer : buffers) {
        SD_STITCH_DATA chunk;
        if (!readChunk(r, resX, resY, resZ, chunk, buffer)) return false;
        record.chunks.push_back(chunk);
    }
    // After this call record.chunks holds only what was not taken, and that is the tail of the
    // list. With three buffers and one chunk left, the first two are released and the third is
    // freed on return.
    const bool ok = setPattern(record, pattern);
    // the chunks the pattern took are no longer ours
    for (std::size_t i = 0; i + record.chunks.size() < buffers.size(); ++i) buffers[i].release();
    return ok;
}

bool SDF_SPxParser::setSD003(ifcSDPattern* pattern, SDF_SPX_SD003_V1& record)
{
    ifcSDOutlinePattern* outline = pattern ? pattern->GetOutlinePatternIfc() : nullptr;
    if (!outline) return false;
    record.objects = outline->GetObjectdata();
    record.startPositionX = pattern->GetSettings().needleStartPos;
    return true;
}

// Hands over the objects from the front and drops each from record once it is accepted. After a
// refusal record.objects starts with the refused object and holds just what the pattern has not
// taken.
bool SDF_SPxParser::setPattern(SDF_SPX_SD003_V1& record, ifcSDPatternCreate* pattern)
{
    ifcSDOutlinePatternCreate* create = pattern ? pattern->GetOutlinePatternCreateIfc() : nullptr;
    if (!create) return false;
    while (!record.objects.empty()) {
        const SD_OUTLINE_DATA& o = record.objects.front();
        if (o.type == SD_OUTLINE_OBJECT_OUTLINE) {
            if (!create->AddObjectdata(o.outline)) return false;
        } else if (o.type == SD_OUTLINE_OBJECT_STITCH) {
            // the pattern's container takes the bytes over
            if (!create->AddObjectdata(o.stitch)) return false;
        } else {
            return false;
        }
        // o refers to the front element and must not be used after this.
        record.objects.pop_front();
    }
    // As in applyStartX, the user settings are carried unchanged across SetSettings.
    const SD_SETTING user = create->GetUserSettings();
    SD_SETTING settings = create->GetSettings();
    settings.needleStartPos = record.startPositionX;
    create->SetSettings(settings);
    create->SetUserSettings(user);
    return true;
}

// The order of the conditions matters: writeBytes runs only after SDF_SerializeSD003 has
// succeeded, so a refused pattern writes nothing here.
bool SDF_SPxParser::serializeSD003(ifcSDPattern* pattern, ifcVFile* file)
{
    std::vector<unsigned char> bytes;
    return file && SDF_SerializeSD003(pattern, bytes) && writeBytes(file, bytes);
}

// The version is passed on here, unlike in the SD001 and SD002 readers, which ignore it and read a
// single layout.
bool SDF_SPxParser::deserializeSD003(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern)
{
    std::vector<unsigned char> body;
    return readRecordBody(file, size, body) && SDF_DeserializeSD003(body.data(), body.size(), version, pattern);
}
