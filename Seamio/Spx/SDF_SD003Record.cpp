#include "Seamio/Spx/SDF_SD003Record.h"

#include <cstdint>
#include <memory>

#include "Seamio/Interfaces/ifcSDOutlinePattern.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/OutlinePatterns/SDOutlineRecords.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Services/SDBigEndianBytes.h"
#include "Seamio/Spx/SDF_SPxParser.h"

namespace {
constexpr unsigned int kOutlineResolution = 1;
constexpr std::size_t kPointSize = 8;

bool writeLine(SDByteWriter& w, SD_OUTLINE_LINE const& points)
{
    if (points.size() > 0xFFFF) return false;
    w.u16(static_cast<unsigned>(points.size()));
    for (const SD_OUTLINE_POINT& p : points) {
        w.i32(p.x);
        w.i32(p.y);
    }
    return true;
}

// A line whose points cannot all fit in what remains is refused before any is read.
bool readLine(SDByteReader& r, SD_OUTLINE_LINE& points)
{
    std::uint16_t count = 0;
    if (!r.u16(count) || !r.fits(count, kPointSize)) return false;
    for (unsigned i = 0; i < count; ++i) {
        SD_OUTLINE_POINT p;
        if (!r.i32(p.x) || !r.i32(p.y)) return false;
        points.push_back(p);
    }
    return true;
}

struct ReadObject {
    SD_OUTLINE_DATA data;
    std::unique_ptr<unsigned char[]> chunk;
};

bool writeObject(SDByteWriter& w, SD_OUTLINE_DATA const& o)
{
    if (o.type == SD_OUTLINE_OBJECT_OUTLINE) {
        w.u32(kOutlineResolution);
        w.u32(kOutlineResolution);
        w.u32(kOutlineResolution);
        w.i32(o.outline.position.x);
        w.i32(o.outline.position.y);
        std::size_t header = w.header(SDF_SPX_CLASS_ID_SDC003, SDF_SPX_VERSION_SDC003);
        w.u8(o.outline.start == SD_OUTLINE_LEFT_LINE ? 0 : 1);
        w.u8(o.outline.end == SD_OUTLINE_LEFT_LINE ? 0 : 1);
        if (!writeLine(w, o.outline.left) || !writeLine(w, o.outline.right) || o.outline.twixtLines.size() > 0xFFFF) return false;
        w.u16(static_cast<unsigned>(o.outline.twixtLines.size()));
        for (const SD_OUTLINE_LINE& t : o.outline.twixtLines)
            if (!writeLine(w, t)) return false;
        w.patch(header);
        return true;
    }
    if (o.type != SD_OUTLINE_OBJECT_STITCH) return true;
    const SD_STITCH_DATA& d = o.stitch.stitchData;
    SD_STITCH_DATA converted;
    std::unique_ptr<unsigned char[]> owned;
    const SD_STITCH_DATA* chunk = SDC_ChunkConverter().asSDC001(d, converted, owned);
    if (!chunk) return false;
    w.u32(static_cast<std::uint32_t>(d.resolutionX));
    w.u32(static_cast<std::uint32_t>(d.resolutionY));
    w.u32(static_cast<std::uint32_t>(d.resolutionZ));
    w.i32(o.stitch.position.x);
    w.i32(o.stitch.position.y);
    std::size_t header = w.header(SDF_SPX_CLASS_ID_SDC001, SDF_SPX_VERSION_SDC001);
    if (chunk->data) w.bytes(chunk->data, chunk->size);
    w.patch(header);
    return true;
}

bool readObject(SDByteReader& r, ReadObject& object)
{
    std::uint32_t resX = 0, resY = 0, resZ = 0;
    SD_OUTLINE_POINT position;
    std::uint16_t id = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    if (!r.u32(resX) || !r.u32(resY) || !r.u32(resZ) || !r.i32(position.x) || !r.i32(position.y) || !r.u16(id)
        || !r.u8(version) || !r.u32(size))
        return false;
    if (id == SDF_SPX_CLASS_ID_SDC003) {
        SD_OUTLINE_OBJECT_DATA& o = object.data.outline;
        object.data.type = SD_OUTLINE_OBJECT_OUTLINE;
        o.position = position;
        std::uint8_t start = 0, end = 0;
        if (!r.u8(start) || !r.u8(end)) return false;
        o.start = start ? SD_OUTLINE_RIGHT_LINE : SD_OUTLINE_LEFT_LINE;
        o.end = end ? SD_OUTLINE_RIGHT_LINE : SD_OUTLINE_LEFT_LINE;
        std::uint16_t twixt = 0;
        if (!readLine(r, o.left) || !readLine(r, o.right) || !r.u16(twixt)) return false;
        for (unsigned i = 0; i < twixt; ++i) {
            o.twixtLines.emplace_back();
            if (!readLine(r, o.twixtLines.back())) return false;
        }
        return true;
    }
    if (id != SDF_SPX_CLASS_ID_SDC001 || size == 0 || size >= SDF_MaxStitchDataSize() || size > r.left()) return false;
    object.data.type = SD_OUTLINE_OBJECT_STITCH;
    object.data.stitch.position = position;
    SD_STITCH_DATA& d = object.data.stitch.stitchData;
    d.containerType = SD_STITCH_DATA_SDC001;
    d.version = version;
    d.resolutionX = static_cast<int>(resX);
    d.resolutionY = static_cast<int>(resY);
    d.resolutionZ = static_cast<int>(resZ);
    d.size = size;
    object.chunk.reset(new unsigned char[size]);
    d.data = object.chunk.get();
    return r.bytes(d.data, size);
}
} // namespace

bool SDF_SerializeSD003(ifcSDPattern* pattern, std::vector<unsigned char>& out)
{
    SDF_SPxParser::SDF_SPX_SD003_V1 sd003;
    if (!SDF_SPxParser::setSD003(pattern, sd003)) return false;
    const std::list<SD_OUTLINE_DATA>& objects = sd003.objects;
    if (objects.empty() || objects.size() > 0xFFFF) return false;
    std::vector<unsigned char> record;
    SDByteWriter w(record);
    std::size_t header = w.header(SDF_SPX_CLASS_ID_SD003, SDF_SPX_VERSION_SD003);
    w.i32(sd003.startPositionX);
    w.u16(static_cast<unsigned>(objects.size()));
    for (const SD_OUTLINE_DATA& o : objects)
        if (!writeObject(w, o)) return false;
    w.patch(header);
    out.insert(out.end(), record.begin(), record.end());
    return true;
}

bool SDF_DeserializeSD003(const unsigned char* body, std::size_t size, unsigned char, ifcSDPatternCreate* pattern)
{
    ifcSDOutlinePatternCreate* create = pattern ? pattern->GetOutlinePatternCreateIfc() : nullptr;
    if (!create || !body) return false;
    SDByteReader r(body, size);
    int startX = 0;
    unsigned short count = 0;
    if (!r.i32(startX) || !r.u16(count) || count == 0) return false;
    std::vector<ReadObject> objects;
    for (unsigned i = 0; i < count; ++i) {
        objects.emplace_back();
        if (!readObject(r, objects.back())) return false;
    }
    SDF_SPxParser::SDF_SPX_SD003_V1 record;
    record.startPositionX = startX;
    for (ReadObject& o : objects) record.objects.push_back(o.data);
    const bool ok = SDF_SPxParser::setPattern(record, pattern);
    // The objects the pattern took own their bytes now; the buffers of the rest stay ours.
    const std::size_t taken = objects.size() - record.objects.size();
    for (std::size_t i = 0; i < taken; ++i) objects[i].chunk.release();
    return ok;
}
