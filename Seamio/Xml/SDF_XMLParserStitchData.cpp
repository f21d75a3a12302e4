// Stitch data in the XML form: a chunk as stitch rows (one section per stitch
// with X, Y, Z in whole micrometres and the command), and the records SD001
// (one chunk), SD002 (the parts and chunks of a part pattern) and SD003 (the
// objects of an outline pattern).
#include <deque>
#include <numeric>
#include <memory>

#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/PatternModel/ifcSDStitchDataContainerFactory.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/SDF_XMLRecordLookup.h"

using SDF_XMLRecord::lookup;
using SDF_XMLRecord::numbered;
using SDF_XMLRecord::Section;
using SDF_XMLRecord::SectionWalk;

namespace {
// A row coordinate beyond this many micrometres does not fit the fixed-point
// stitch (12 fraction bits in 32); such rows are refused, not wrapped.
constexpr std::int64_t kRowMicrometresMax = 524287;
// Counts and numbers of the part and outline records are 16-bit fields.
constexpr std::uint32_t kCountMax = 0xFFFF;

// Widening float to double is exact, so the only loss is in the conversion to a whole number. The
// result is 64-bit to suit WriteLong.
std::int64_t truncated(float v) { return SeamioDetail::truncToInt32(static_cast<double>(v)); }

// With 12 fraction bits, 524287 becomes 2147479552, which still fits 32 signed bits, while 524288
// would become 2147483648 and would not. The range is symmetric, so a value that passes can also
// be negated without overflow.
bool rowFits(std::int32_t v) { return v >= -kRowMicrometresMax && v <= kRowMicrometresMax; }

// The chunk bytes a list of records read owns until the pattern takes them.
struct ChunkBuffers {
    // Points at the caller's vector and does not own it. The vector must be declared before this
    // guard, so that it still exists when the destructor walks it. An entry taken out of the
    // vector is no longer freed here, which is how ownership passes to the pattern.
    std::vector<SD_STITCH_DATA>* chunks = nullptr;
    ~ChunkBuffers()
    {
        if (chunks)
            for (SD_STITCH_DATA& c : *chunks) delete[] c.data;
    }
};

// Reads the data header of the current section; false when it is missing or
// names another class.
bool header(XMLHelper* xml, std::uint16_t expected, std::uint8_t& version)
{
    // The version is handed to the caller without being judged here; only the class decides the
    // result.
    std::uint16_t classId = 0;
    std::uint32_t unused = 0;
    return SDF_XMLParser::deserializeDataHeader(xml, classId, version, unused) && classId == expected;
}

// A chunk of the record's resolution; the rows of the current section.
bool readChunk(SDF_XMLParser& parser, XMLHelper* xml, std::uint32_t resX, std::uint32_t resY, std::uint32_t resZ,
    SD_STITCH_DATA& chunk)
{
    // The three resolutions are input for WriteXMLToChunk, which picks the chunk's final
    // resolution from them and the rows. On true the caller owns chunk.data and must free it or
    // pass it on. On false there is nothing to free, because the bytes are assigned only at the
    // very end of a successful read.
    std::uint8_t version = 0;
    if (!header(xml, SDF_SPX_CLASS_ID_SDC001, version)) return false;
    chunk = SD_STITCH_DATA();
    chunk.containerType = SD_STITCH_DATA_SDC001;
    chunk.version = version;
    chunk.resolutionX = static_cast<int>(resX);
    chunk.resolutionY = static_cast<int>(resY);
    chunk.resolutionZ = static_cast<int>(resZ);
    return parser.WriteXMLToChunk(xml, chunk);
}

// Writes the data header and rows of a chunk in the section already open.
bool writeChunk(SDF_XMLParser& parser, XMLHelper* xml, const SD_STITCH_DATA& sdc)
{
    // The header always names the SDC001 class, so callers convert the chunk with asSDC001 before
    // they pass it in.
    SDF_XMLParser::serializeDataHeader(xml, SDF_SPX_CLASS_ID_SDC001, SDF_SPX_VERSION_SDC001);
    return parser.WriteChunkToXML(xml, sdc);
}

void writeResolution(XMLHelper* xml, const SD_STITCH_DATA& d, const char* x, const char* y, const char* z)
{
    xml->WriteInt(x, d.resolutionX);
    xml->WriteInt(y, d.resolutionY);
    xml->WriteInt(z, d.resolutionZ);
}

bool readResolution(XMLHelper* xml, std::uint32_t& x, std::uint32_t& y, std::uint32_t& z)
{
    // Both spellings are needed: serializeSD001 writes the names with an underscore, while the
    // SD002 and SD003 writers leave it out.
    return lookup(xml, "", {"umPer_XUnits", "umPerXUnits"}, x) && lookup(xml, "", {"umPer_YUnits", "umPerYUnits"}, y)
        && lookup(xml, "", {"umPer_ZUnits", "umPerZUnits"}, z);
}

// A 16-bit number written whole; false for a larger one.
bool readNumber(XMLHelper* xml, const char* key, std::uint16_t& value)
{
    // The value is read at 32 bits so that one too large for the field can be recognised. 70000 is
    // refused here, where a plain cast to 16 bits would have turned it into 4464.
    std::uint32_t v = 0;
    if (!xml->GetScoopeValue("", key, v) || v > kCountMax) return false;
    value = static_cast<std::uint16_t>(v);
    return true;
}

bool readCount(XMLHelper* xml, std::initializer_list<const char*> keys, std::uint32_t& count)
{
    // The limit also bounds the loops of the callers, which run up to this count. The count may
    // have been changed even when the result is false.
    return lookup(xml, "", keys, count) && count <= kCountMax;
}

void writeLine(XMLHelper* xml, const char* section, const char* point, const SD_OUTLINE_LINE& line)
{
    xml->Begin(section);
    xml->WriteInt("Size", static_cast<std::int32_t>(line.size() & kCountMax));
    long long k = 0;
    // The number in a point's name is its place in the line, from 0 without gaps, and readPoints
    // asks for the points by these names.
    for (const SD_OUTLINE_POINT& p : line) {
        const OMString name = numbered(point, k++);
        xml->Begin(name);
        xml->WriteInt("X", p.x);
        xml->WriteInt("Y", p.y);
        xml->End(name);
    }
    xml->End(section);
}

// The points of the current section; false when one is missing.
bool readPoints(XMLHelper* xml, const char* point, SD_OUTLINE_LINE& line)
{
    std::uint32_t size = 0;
    if (!readCount(xml, {"Size"}, size)) return false;
    SectionWalk walk(xml);
    // Points are appended as they are found, so after a false the line may hold the first few. The
    // callers then give up the whole object.
    for (std::uint32_t k = 0; k < size; ++k) {
        const OMString name = numbered(point, k);
        const int row = walk.find(name);
        if (row < 0) return false;
        SD_OUTLINE_POINT p;
        bool x = false, y = false;
        // The first X and the first Y of a point count and repeats are ignored. The comma
        // expression stores the number and then yields true, which marks the coordinate as seen.
        // Unlike in stitch rows, both coordinates are required.
        walk.values(row, name, [&](const OMString& key, const OMString& value) {
            if (!x && key == "X") x = (p.x = static_cast<std::int32_t>(XMLHelper::decimalInteger(value.str())), true);
            else if (!y && key == "Y") y = (p.y = static_cast<std::int32_t>(XMLHelper::decimalInteger(value.str())), true);
        });
        if (!x || !y) return false;
        line.push_back(p);
    }
    return true;
}

bool readLine(XMLHelper* xml, const char* section, const char* point, SD_OUTLINE_LINE& line)
{
    // The section is held by a local object, so it stays current exactly as long as its points are
    // being read.
    Section s(xml, section);
    return s.entered() && readPoints(xml, point, line);
}

bool readOutline(XMLHelper* xml, SD_OUTLINE_OBJECT_DATA& o)
{
    std::uint8_t start = 0, end = 0;
    if (!xml->GetScoopeValue("", "StartPosLeft", start) || !xml->GetScoopeValue("", "EndPosLeft", end)) return false;
    // The value reads opposite to the element's name: nonzero selects the right line and 0 the
    // left. serializeSD003 writes it the same way round, so a change on one side alone would swap
    // the start and end lines.
    o.start = start ? SD_OUTLINE_RIGHT_LINE : SD_OUTLINE_LEFT_LINE;
    o.end = end ? SD_OUTLINE_RIGHT_LINE : SD_OUTLINE_LEFT_LINE;
    // LowerLine is the left line and UpperLine the right one. Both are read before TwixtLines is
    // entered, as Size is taken from whichever section is current.
    if (!readLine(xml, "LowerLine", "Point", o.left) || !readLine(xml, "UpperLine", "Point", o.right)) return false;
    Section twixt(xml, "TwixtLines");
    std::uint32_t lines = 0;
    if (!twixt.entered() || !readCount(xml, {"Size"}, lines)) return false;
    SectionWalk walk(xml);
    for (std::uint32_t j = 0; j < lines; ++j) {
        if (!walk.enter(numbered("TwixtLine", j))) return false;
        o.twixtLines.emplace_back();
        // The result is kept until the section has been left, so that success and failure both
        // return to TwixtLines. Points go straight into the new last line, which saves copying it.
        const bool ok = readPoints(xml, "TwixtPoint", o.twixtLines.back());
        walk.leave();
        if (!ok) return false;
    }
    return true;
}
} // namespace

bool SDF_XMLParser::WriteChunkToXML(XMLHelper* xml, SD_STITCH_DATA data)
{
    if (!xml) return false;
    // The container owns its bytes: it gets a copy, so the caller's stay theirs.
    SD_STITCH_DATA copy = data;
    // Copying the struct copies only the pointer, so the bytes need a buffer of their own. An
    // empty chunk gets a null pointer and skips the copy.
    copy.data = data.size ? new unsigned char[data.size] : nullptr;
    if (data.size) std::copy(data.data, data.data + data.size, copy.data);
    RCPtr<SDC_StitchDataContainer> container = ifcSDStitchDataContainerFactory::Instance()->Create(copy);
    if (!container.get()) {
        // Without a container nobody has taken the copy over, so it is freed here.
        delete[] copy.data;
        return false;
    }
    unsigned char* p = container->GetFirstStitchData(SD_DIRECTION_FORWARD);
    for (long long n = 0; !container->IsDone(p, SD_DIRECTION_FORWARD); ++n) {
        // GetNextStitch moves p on to the following record and a nonzero result means failure.
        // Rows written before a failure stay in the XML, so callers have to treat the output as
        // incomplete on false.
        ifcSDStitchXyz stitch;
        // a record that does not decode would end the rows short
        if (container->GetNextStitch(p, SD_DIRECTION_FORWARD, stitch)) return false;
        const OMString name = numbered("Stitch", n);
        xml->Begin(name);
        xml->WriteLong("X", truncated(stitch.GetX()));
        xml->WriteLong("Y", truncated(stitch.GetY()));
        xml->WriteLong("Z", truncated(stitch.GetZ()));
        xml->WriteLong("CMD", stitch.GetCommand());
        xml->End(name);
    }
    return true;
}

bool SDF_XMLParser::WriteXMLToChunk(XMLHelper* xml, SD_STITCH_DATA& data)
{
    if (!xml) return false;
    SectionWalk walk(xml);
    std::deque<SD_STITCH_UM> stitches;
    // Each axis starts from the resolution that came in with data, and the rows can only bring it
    // down to a common divisor. A side resolution of 0 is the exception, because the divisor of 0
    // and a number is that number.
    int divisor[3] = {data.resolutionX, data.resolutionY, data.resolutionZ};
    for (long long n = 0;; ++n) {
        const OMString name = numbered("Stitch", n);
        const int row = walk.find(name);
        // The rows end at the first number not found: with Stitch0, Stitch1 and Stitch3 present,
        // two stitches are read. No row at all is not an error at this point.
        if (row < 0) break;
        // Only a missing X ends the rows; a missing Y, Z or command is 0.
        bool x = false, y = false, z = false, command = false;
        std::int32_t v[4] = {};
        walk.values(row, name, [&](const OMString& key, const OMString& value) {
            // The pointer serves twice: it tells whether the key was already seen, and its address
            // selects the slot in v. Unknown keys give null and are skipped, and the first of
            // repeated keys wins.
            bool* seen = key == "X" ? &x : key == "Y" ? &y : key == "Z" ? &z : key == "CMD" ? &command : nullptr;
            if (!seen || *seen) return;
            *seen = true;
            v[seen == &x ? 0 : seen == &y ? 1 : seen == &z ? 2 : 3] =
                static_cast<std::int32_t>(XMLHelper::decimalInteger(value.str()));
        });
        if (!x) break;
        // This test must come before the next step, which negates the values, and before the
        // conversion to fixed point, which has no room for larger ones.
        if (!rowFits(v[0]) || !rowFits(v[1]) || !rowFits(v[2])) return false;
        // With a resolution of 100, a row of 150 brings the divisor to 50, and a row of 400 leaves
        // it there. A 0 changes nothing. If the side resolution is 0 and a row has Z 300, the
        // divisor becomes 300; if every Z is 0 it stays 0.
        for (int axis = 0; axis < 3; ++axis) divisor[axis] = std::gcd(divisor[axis], v[axis] < 0 ? -v[axis] : v[axis]);
        SD_STITCH_UM s;
        s.x = VFIXED(v[0]);
        s.y = VFIXED(v[1]);
        s.z = VFIXED(v[2]);
        s.command = static_cast<SD_COMMAND>(v[3]);
        stitches.push_back(s);
    }
    // The record's resolution, or a finer one that divides every row: a part
    // pattern's record names its first chunk's resolution for all of them, and
    // a side motion under a record without one gets a side resolution of its own.
    // When a step does not fit at that, the record's resolution it is.
    SD_STITCH_DATA chunk;
    SDC_DesignChunkWriter* writer = SDC_DesignChunkWriter::Instance();
    // X and Y need a unit of at least 1, while Z may be 0 for a record without side motion.
    if (data.resolutionX < 1 || data.resolutionY < 1 || data.resolutionZ < 0) return false;
    if (!writer->GenerateSDC001(stitches, chunk, divisor[0], divisor[1], divisor[2])
        && !writer->GenerateSDC001(stitches, chunk, data.resolutionX, data.resolutionY, data.resolutionZ))
        return false;
    // The generated bytes belong to this method until they are handed over, so a chunk at or above
    // the size limit is freed before it is refused.
    if (chunk.size >= SDF_MaxStitchDataSize()) {
        delete[] chunk.data;
        return false;
    }
    // Everything in data is replaced, the version and resolution set by the caller included. Bytes
    // that data pointed to before are not freed, so callers pass one without any.
    data = chunk;
    return true;
}

int SDF_XMLParser::serializeSD001(ifcSDPattern* pattern, SD_STITCH_DATA& data, XMLHelper* xml)
{
    if (!pattern || !xml) return 0;
    xml->Begin("SD001");
    serializeDataHeader(xml, SDF_SPX_CLASS_ID_SD001, SDF_SPX_VERSION_SD001);
    const int startX = pattern->GetSettings().needleStartPos;
    SD_STITCH_DATA converted;
    std::unique_ptr<unsigned char[]> owned;
    // The result may refer to converted and owned, so both have to live until the rows are
    // written. A null result still closes SD001 below and is reported as 0.
    const SD_STITCH_DATA* sdc = SDC_ChunkConverter().asSDC001(data, converted, owned);
    bool written = false;
    if (sdc) {
        xml->WriteLong("umPer_XUnits", sdc->resolutionX);
        xml->WriteLong("umPer_YUnits", sdc->resolutionY);
        xml->WriteLong("umPer_ZUnits", sdc->resolutionZ);
        xml->WriteLong("StartX", startX);
        xml->Begin("StitchDataContainer");
        xml->Begin("SDC1");
        written = writeChunk(*this, xml, *sdc);
        xml->End("SDC1");
        xml->End("StitchDataContainer");
    }
    xml->End("SD001");
    return written ? 1 : 0;
}

int SDF_XMLParser::deserializeSD001(XMLHelper* xml, unsigned char, ifcSDNormalPatternCreate* pattern)
{
    if (!xml || !pattern) return 0;
    Section record(xml, "SD001");
    std::uint32_t resX = 0, resY = 0, resZ = 0;
    std::int32_t startX = 0;
    // The resolution and start position are read while SD001 is current, before the inner sections
    // are entered. Nothing has been set in the pattern yet, so a failure up to and including
    // readChunk leaves it unchanged.
    if (!readResolution(xml, resX, resY, resZ) || !xml->GetScoopeValue("", "StartX", startX)) return 0;
    Section container(xml, "StitchDataContainer");
    Section sdc(xml, "SDC1");
    SD_STITCH_DATA chunk;
    if (!readChunk(*this, xml, resX, resY, resZ, chunk)) return 0;
    // The user settings are saved before SetSettings and put back after it, so loading a start
    // position leaves them as they were.
    const SD_SETTING user = pattern->GetUserSettings();
    SD_SETTING settings = pattern->GetSettings();
    settings.needleStartPos = startX;
    pattern->SetSettings(settings);
    pattern->SetUserSettings(user);
    // the pattern's container takes the bytes over
    if (!pattern->AddStitchdata(chunk)) {
        delete[] chunk.data;
        return 0;
    }
    return 1;
}

int SDF_XMLParser::setSD002(ifcSDPattern* pattern, SDF_SPxParser::SDF_SPX_SD002_V1& record)
{
    // The text carries the record's 16-bit numbers whole.
    return SDF_SPxParser::setSD002(pattern, record, kCountMax) ? 1 : 0;
}

int SDF_XMLParser::setPattern(SDF_SPxParser::SDF_SPX_SD002_V1& record, ifcSDPartPatternCreate* pattern)
{
    return SDF_SPxParser::setPattern(record, pattern) ? 1 : 0;
}

int SDF_XMLParser::serializeSD002(ifcSDPattern* pattern, XMLHelper* xml)
{
    SDF_SPxParser::SDF_SPX_SD002_V1 record;
    // The record is built and its counts checked before SD002 is opened, so a refusal here writes
    // nothing.
    if (!xml || !setSD002(pattern, record) || record.parts.size() > kCountMax || record.chunks.size() > kCountMax)
        return 0;
    xml->Begin("SD002");
    serializeDataHeader(xml, SDF_SPX_CLASS_ID_SD002, SDF_SPX_VERSION_SD002);
    SD_STITCH_DATA converted;
    std::unique_ptr<unsigned char[]> owned;
    // This first conversion serves only to learn the resolution, which is written once for the
    // whole record. A record without chunks has no resolution to name and is refused.
    const SD_STITCH_DATA* first =
        record.chunks.empty() ? nullptr : SDC_ChunkConverter().asSDC001(record.chunks.front(), converted, owned);
    if (!first) {
        xml->End("SD002");
        return 0;
    }
    writeResolution(xml, *first, "umPerXUnits", "umPerYUnits", "umPerZUnits");
    // Releases the bytes of that conversion early; the loop below converts the first chunk again,
    // and first is not used after this.
    owned.reset();
    xml->Begin("PartInfo");
    xml->WriteInt("NumberOfPartInfo", static_cast<std::int32_t>(record.parts.size()));
    long long k = 0;
    for (const SDF_SPxParser::SDF_SPX_PARTINFO_PARAMETERS& p : record.parts) {
        const OMString name = numbered("Part", k++);
        xml->Begin(name);
        xml->WriteInt("StitchDataNo", p.stitchDataNo);
        xml->WriteInt("StartPositionX", p.startPositionX);
        xml->WriteInt("PositionAndDirection", p.positionAndDirection);
        xml->WriteInt("ScaleEnableX", p.scaleEnableX);
        xml->WriteInt("ScaleEnableY", p.scaleEnableY);
        xml->WriteInt("RepeatableMode", p.repeatableMode);
        xml->WriteInt("AssociatedPart", p.associatedPart);
        xml->WriteInt("NumbersOfRepetitions", p.numbersOfRepetitions);
        xml->End(name);
    }
    xml->End("PartInfo");
    xml->Begin("StitchDataContainer");
    xml->WriteInt("NumberOfSDC", static_cast<std::int32_t>(record.chunks.size()));
    bool written = true;
    k = 0;
    for (const SD_STITCH_DATA& c : record.chunks) {
        // Conversion comes before the element is opened, so a chunk that cannot be converted
        // leaves no open SDC element. Either failure ends the loop, and the two outer elements are
        // still closed.
        const SD_STITCH_DATA* sdc = SDC_ChunkConverter().asSDC001(c, converted, owned);
        if (!sdc) {
            written = false;
            break;
        }
        const OMString name = numbered("SDC", k++);
        xml->Begin(name);
        written = writeChunk(*this, xml, *sdc);
        xml->End(name);
        if (!written) break;
    }
    xml->End("StitchDataContainer");
    xml->End("SD002");
    return written ? 1 : 0;
}

int SDF_XMLParser::deserializeSD002(XMLHelper* xml, unsigned char, ifcSDPartPatternCreate* pattern)
{
    if (!xml || !pattern) return 0;
    Section sd002(xml, "SD002");
    std::uint32_t resX = 0, resY = 0, resZ = 0, parts = 0, chunks = 0;
    if (!readResolution(xml, resX, resY, resZ) || !readCount(xml, {"NumberOfPartInfo"}, parts)) return 0;
    SDF_SPxParser::SDF_SPX_SD002_V1 record;
    {
        // The inner block ends the PartInfo section before StitchDataContainer is entered, since
        // the writer places the two side by side.
        Section partInfo(xml, "PartInfo");
        SectionWalk walk(xml);
        for (std::uint32_t k = 0; k < parts; ++k) {
            if (!walk.enter(numbered("Part", k))) return 0;
            SDF_SPxParser::SDF_SPX_PARTINFO_PARAMETERS p;
            // The outcome is stored so that the walk leaves the part's section before any return.
            // The three 16-bit numbers go through readNumber, which refuses values that are too
            // large.
            const bool ok = readNumber(xml, "StitchDataNo", p.stitchDataNo)
                && xml->GetScoopeValue("", "StartPositionX", p.startPositionX)
                && xml->GetScoopeValue("", "PositionAndDirection", p.positionAndDirection)
                && xml->GetScoopeValue("", "ScaleEnableX", p.scaleEnableX)
                && xml->GetScoopeValue("", "ScaleEnableY", p.scaleEnableY)
                && readNumber(xml, "AssociatedPart", p.associatedPart)
                && xml->GetScoopeValue("", "RepeatableMode", p.repeatableMode)
                && readNumber(xml, "NumbersOfRepetitions", p.numbersOfRepetitions);
            walk.leave();
            if (!ok) return 0;
            record.parts.push_back(p);
        }
    }
    Section container(xml, "StitchDataContainer");
    if (!readCount(xml, {"NumberOfSDC"}, chunks)) return 0;
    // From here each return frees the chunks gathered so far. The guard is declared after record,
    // so it is destroyed first, while the vector is still there.
    ChunkBuffers owned {&record.chunks};
    SectionWalk walk(xml);
    for (std::uint32_t k = 0; k < chunks; ++k) {
        if (!walk.enter(numbered("SDC", k))) return 0;
        SD_STITCH_DATA chunk;
        const bool ok = readChunk(*this, xml, resX, resY, resZ, chunk);
        walk.leave();
        if (!ok) return 0;
        record.chunks.push_back(chunk);
    }
    // The chunks the pattern took leave the record; the rest are freed here.
    return setPattern(record, pattern);
}

int SDF_XMLParser::setSD003(ifcSDPattern* pattern, SDF_SPxParser::SDF_SPX_SD003_V1& record)
{
    return SDF_SPxParser::setSD003(pattern, record) ? 1 : 0;
}

int SDF_XMLParser::setPattern(SDF_SPxParser::SDF_SPX_SD003_V1& record, ifcSDOutlinePatternCreate* pattern)
{
    return SDF_SPxParser::setPattern(record, pattern) ? 1 : 0;
}

int SDF_XMLParser::serializeSD003(ifcSDPattern* pattern, XMLHelper* xml)
{
    if (!xml) return 0;
    // The element is opened before the record is built, so each refusal below has to close it
    // before returning 0.
    xml->Begin("SD003");
    SDF_SPxParser::SDF_SPX_SD003_V1 record;
    if (!setSD003(pattern, record) || record.objects.size() > kCountMax) {
        xml->End("SD003");
        return 0;
    }
    serializeDataHeader(xml, SDF_SPX_CLASS_ID_SD003, SDF_SPX_VERSION_SD003);
    xml->WriteInt("StartPositionX", record.startPositionX);
    // A record without objects is reported as not written; deserializeSD003 refuses a count of 0
    // in the same way.
    if (record.objects.empty()) {
        xml->End("SD003");
        return 0;
    }
    xml->WriteInt("NumOfSDC", static_cast<std::int32_t>(record.objects.size()));
    bool written = true;
    long long n = 0;
    for (const SD_OUTLINE_DATA& o : record.objects) {
        const OMString name = numbered("SDC", n++);
        if (o.type == SD_OUTLINE_OBJECT_STITCH) {
            SD_STITCH_DATA converted;
            std::unique_ptr<unsigned char[]> owned;
            const SD_STITCH_DATA* sdc = SDC_ChunkConverter().asSDC001(o.stitch.stitchData, converted, owned);
            if (!sdc) {
                written = false;
                break;
            }
            xml->Begin(name);
            xml->Comment("=== Objecttype Stitch ===");
            writeResolution(xml, o.stitch.stitchData, "umPerXUnits", "umPerYUnits", "umPerZUnits");
            xml->WriteInt("PosInPatternX", o.stitch.position.x);
            xml->WriteInt("PosInPatternY", o.stitch.position.y);
            written = writeChunk(*this, xml, *sdc);
            xml->End(name);
            if (!written) break;
        } else if (o.type == SD_OUTLINE_OBJECT_OUTLINE) {
            const SD_OUTLINE_OBJECT_DATA& d = o.outline;
            xml->Begin(name);
            xml->Comment("=== Objecttype Outline ===");
            // An outline has no stitch resolution, but the reader asks for the three values before
            // it looks at the class of an object, so they must be present.
            xml->WriteInt("umPerXUnits", 1);
            xml->WriteInt("umPerYUnits", 1);
            xml->WriteInt("umPerZUnits", 1);
            xml->WriteInt("PosInPatternX", d.position.x);
            xml->WriteInt("PosInPatternY", d.position.y);
            serializeDataHeader(xml, SDF_SPX_CLASS_ID_SDC003, SDF_SPX_VERSION_SDC003);
            // Writes 1 for the right line and 0 for the left, which is how readOutline takes the
            // value.
            xml->WriteInt("StartPosLeft", d.start != SD_OUTLINE_LEFT_LINE ? 1 : 0);
            xml->WriteInt("EndPosLeft", d.end != SD_OUTLINE_LEFT_LINE ? 1 : 0);
            writeLine(xml, "LowerLine", "Point", d.left);
            writeLine(xml, "UpperLine", "Point", d.right);
            xml->Begin("TwixtLines");
            xml->WriteInt("Size", static_cast<std::int32_t>(d.twixtLines.size() & kCountMax));
            long long j = 0;
            for (const SD_OUTLINE_LINE& line : d.twixtLines) {
                const OMString lineName = numbered("TwixtLine", j++);
                writeLine(xml, lineName, "TwixtPoint", line);
            }
            xml->End("TwixtLines");
            xml->End(name);
        }
    }
    xml->End("SD003");
    return written ? 1 : 0;
}

int SDF_XMLParser::deserializeSD003(XMLHelper* xml, unsigned char, ifcSDOutlinePatternCreate* pattern)
{
    if (!xml || !pattern) return 0;
    Section sd003(xml, "SD003");
    SDF_SPxParser::SDF_SPX_SD003_V1 record;
    // Without a start position the pattern keeps its own.
    record.startPositionX = pattern->GetSettings().needleStartPos;
    lookup(xml, "", {"StartPosX", "StartPositionX"}, record.startPositionX);
    std::uint32_t count = 0;
    if (!readCount(xml, {"NoOfSDC", "NumOfSDC"}, count) || count == 0) return 0;
    // A second list of the stitch chunks, in the order of their objects. It shares the byte
    // pointers with the record and exists so that the guard can free them.
    std::vector<SD_STITCH_DATA> buffers;
    ChunkBuffers owned {&buffers};
    SectionWalk walk(xml);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!walk.enter(numbered("SDC", i))) return 0;
        SD_OUTLINE_DATA o;
        bool ok = false;
        std::uint32_t resX = 0, resY = 0, resZ = 0;
        SD_OUTLINE_POINT position;
        std::uint16_t classId = 0;
        std::uint8_t version = 0;
        std::uint32_t unused = 0;
        // These values are common to both kinds of object and are read first; the class in the
        // header then decides how the rest is read. Any other class leaves ok false, and the whole
        // record is refused.
        if (readResolution(xml, resX, resY, resZ) && xml->GetScoopeValue("", "PosInPatternX", position.x)
            && xml->GetScoopeValue("", "PosInPatternY", position.y)
            && deserializeDataHeader(xml, classId, version, unused)) {
            if (classId == SDF_SPX_CLASS_ID_SDC003) {
                o.type = SD_OUTLINE_OBJECT_OUTLINE;
                o.outline.position = position;
                ok = readOutline(xml, o.outline);
            } else if (classId == SDF_SPX_CLASS_ID_SDC001) {
                o.type = SD_OUTLINE_OBJECT_STITCH;
                o.stitch.position = position;
                // The chunk is prepared here by hand because the header has already been read to
                // find the class. The reference makes WriteXMLToChunk fill the object itself.
                SD_STITCH_DATA& chunk = o.stitch.stitchData;
                chunk.containerType = SD_STITCH_DATA_SDC001;
                chunk.version = version;
                chunk.resolutionX = static_cast<int>(resX);
                chunk.resolutionY = static_cast<int>(resY);
                chunk.resolutionZ = static_cast<int>(resZ);
                ok = WriteXMLToChunk(xml, chunk);
                if (ok) buffers.push_back(chunk);
            }
        }
        walk.leave();
        if (!ok) return 0;
        record.objects.push_back(o);
    }
    const bool ok = setPattern(record, pattern) != 0;
    // The bytes of the stitch objects the pattern took are its own now.
    std::size_t left = 0;
    for (const SD_OUTLINE_DATA& o : record.objects)
        if (o.type == SD_OUTLINE_OBJECT_STITCH) ++left;
    // Drops the chunks the pattern took and keeps the last ones for the guard to free. With 5
    // stitch chunks and 2 stitch objects left in the record, the first 3 entries go and the last 2
    // are freed. This depends on setPattern taking the objects from the front, in order.
    buffers.erase(buffers.begin(), buffers.end() - static_cast<long>(left));
    return ok ? 1 : 0;
}
