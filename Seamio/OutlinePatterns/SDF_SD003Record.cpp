/*
 * Turns the outline objects of a pattern into a byte record, high byte first, and builds them
 * again from such a record. Writing fetches the object list from the pattern, encodes it through
 * Writer and appends the result to the output once every object has succeeded. Reading goes
 * through Reader, which parses all objects before the first is added to the pattern. A class id in
 * front of each object's body tells lines from stitch chunks. The writer puts out the record's own
 * class header, while the reader is handed the body that follows it.
 */
#include "Seamio/OutlinePatterns/SDF_SD003Record.h"

#include <cstdint>
#include <memory>

#include "Seamio/Interfaces/ifcSDOutlinePattern.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/OutlinePatterns/SDOutlineRecords.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/PatternModel/SDPatternRecords.h"

namespace {
// Written for x, y and z of an outline object; readObject reads the three values but keeps them
// only for stitch chunks.
constexpr unsigned int kOutlineResolution = 1;
// Two 32-bit values, x and y, as line() writes and reads them.
constexpr std::size_t kPointSize = 8;

// Appends to a vector it only refers to, which must outlive the writer.
class Writer {
public:
    explicit Writer(std::vector<unsigned char>& out) : m_out(out) {}
    void u8(unsigned v) { m_out.push_back(static_cast<unsigned char>(v)); }
    void u16(unsigned v)
    {
        // High byte first: 0x1234 goes out as 0x12, 0x34. The wider writes are built on this one
        // and share its order.
        u8((v >> 8) & 0xFF);
        u8(v & 0xFF);
    }
    void u32(std::uint32_t v)
    {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    // The cast keeps the bit pattern of negative numbers, so -2 goes out as FF FF FF FE.
    void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
    // A class header whose size is patched when the body is done.
    std::size_t header(unsigned short id, unsigned char version)
    {
        u16(id);
        u8(version);
        // An offset and not a pointer, because the vector may move its storage while the body
        // grows.
        std::size_t at = m_out.size();
        u32(0);
        return at;
    }
    void patch(std::size_t at)
    {
        // Counts only what follows the 4-byte size field. For a header at offset 0 the field sits
        // at 3, after id and version, so a record of 107 bytes gets 107 - 3 - 4 = 100.
        std::uint32_t size = static_cast<std::uint32_t>(m_out.size() - at - 4);
        for (int i = 0; i < 4; ++i) m_out[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(size >> (24 - 8 * i));
    }
    template <class Line>
    bool line(Line const& points)
    {
        // The count is stored in 16 bits, so a longer line is refused before any of it is written.
        if (points.size() > 0xFFFF) return false;
        u16(static_cast<unsigned>(points.size()));
        for (const SD_OUTLINE_POINT& p : points) {
            i32(p.x);
            i32(p.y);
        }
        return true;
    }
    void bytes(const unsigned char* p, std::size_t n) { m_out.insert(m_out.end(), p, p + n); }

private:
    std::vector<unsigned char>& m_out;
};

// Reads within the record only: every read checks the bytes that remain.
class Reader {
public:
    // Refers to the caller's bytes without copying them; they must stay valid while the reader is
    // in use.
    Reader(const unsigned char* p, std::size_t n) : m_p(p), m_left(n) {}
    bool u8(unsigned char& v) { return take(1, [&](const unsigned char* p) { v = p[0]; }); }
    bool u16(unsigned short& v)
    {
        return take(2, [&](const unsigned char* p) { v = static_cast<unsigned short>((p[0] << 8) | p[1]); });
    }
    bool u32(std::uint32_t& v)
    {
        return take(4, [&](const unsigned char* p) {
            // The bytes are widened to unsigned before shifting, since a top byte of 0x80 or more
            // would reach the sign bit of an int.
            v = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
        });
    }
    bool i32(int& v)
    {
        std::uint32_t u = 0;
        if (!u32(u)) return false;
        // Reverses Writer::i32, so FF FF FF FE becomes -2 again.
        v = static_cast<int>(u);
        return true;
    }
    bool bytes(unsigned char* out, std::size_t n)
    {
        return take(n, [&](const unsigned char* p) { std::copy(p, p + n, out); });
    }
    // A line whose points cannot all fit in what remains is refused before any is read.
    bool line(SD_OUTLINE_LINE& points)
    {
        // Example: a count of 3 needs 24 bytes, so with 20 left the line fails. The check also
        // keeps a large count from growing the vector for points that are not there.
        unsigned short count = 0;
        if (!u16(count) || static_cast<std::size_t>(count) * kPointSize > m_left) return false;
        for (unsigned i = 0; i < count; ++i) {
            SD_OUTLINE_POINT p;
            if (!i32(p.x) || !i32(p.y)) return false;
            points.push_back(p);
        }
        return true;
    }
    std::size_t left() const { return m_left; }

private:
    template <class F>
    bool take(std::size_t n, F f)
    {
        // A failed read neither calls f nor moves on, so the output variable and the position stay
        // as they were.
        if (n > m_left) return false;
        f(m_p);
        m_p += n;
        m_left -= n;
        return true;
    }
    const unsigned char* m_p;
    std::size_t m_left;
};

// Pairs a parsed object with the buffer its stitch data points to, so a failure at any point frees
// the buffer. When the vector of these grows, the unique_ptr moves but the buffer stays put, and
// the pointer in data remains valid.
struct ReadObject {
    SD_OUTLINE_DATA data;
    std::unique_ptr<unsigned char[]> chunk;
};

bool writeObject(Writer& w, SD_OUTLINE_DATA const& o)
{
    if (o.type == SD_OUTLINE_OBJECT_OUTLINE) {
        w.u32(kOutlineResolution);
        w.u32(kOutlineResolution);
        w.u32(kOutlineResolution);
        w.i32(o.outline.position.x);
        w.i32(o.outline.position.y);
        // The header opens after resolutions and position, so its size covers the lines only.
        std::size_t header = w.header(SDF_SPX_CLASS_ID_SDC003, SDF_SPX_VERSION_SDC003);
        // The record's codes differ from those in memory: the left line, 1 in memory, is stored as
        // 0 and the right line as 1.
        w.u8(o.outline.start == SD_OUTLINE_LEFT_LINE ? 0 : 1);
        w.u8(o.outline.end == SD_OUTLINE_LEFT_LINE ? 0 : 1);
        // A refusal may leave half an object behind in the writer's vector; SDF_SerializeSD003
        // then drops that vector.
        if (!w.line(o.outline.left) || !w.line(o.outline.right) || o.outline.twixtLines.size() > 0xFFFF) return false;
        w.u16(static_cast<unsigned>(o.outline.twixtLines.size()));
        for (const SD_OUTLINE_LINE& t : o.outline.twixtLines)
            if (!w.line(t)) return false;
        w.patch(header);
        return true;
    }
    if (o.type != SD_OUTLINE_OBJECT_STITCH) return true;
    const SD_STITCH_DATA& d = o.stitch.stitchData;
    SD_STITCH_DATA converted;
    std::unique_ptr<unsigned char[]> owned;
    // Points at the data to be written: the pattern's own chunk, or the converted one when it is
    // in the common format.
    const SD_STITCH_DATA* chunk = &d;
    if (d.containerType == SD_STITCH_DATA_COMMON) {
        if (!SDC_ChunkConverter().copyCommonToSDC001(d, converted)) return false;
        // Holds the converted buffer until the function returns, after its bytes have been copied
        // into the record.
        owned.reset(converted.data);
        chunk = &converted;
    } else if (d.containerType != SD_STITCH_DATA_SDC001) {
        return false;
    }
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

bool readObject(Reader& r, ReadObject& object)
{
    std::uint32_t resX = 0, resY = 0, resZ = 0;
    SD_OUTLINE_POINT position;
    unsigned short id = 0;
    unsigned char version = 0;
    std::uint32_t size = 0;
    // The reads run in the order writeObject uses and stop at the first failure. This fixed part
    // takes 12 + 8 + 2 + 1 + 4 = 27 bytes.
    if (!r.u32(resX) || !r.u32(resY) || !r.u32(resZ) || !r.i32(position.x) || !r.i32(position.y) || !r.u16(id)
        || !r.u8(version) || !r.u32(size))
        return false;
    if (id == SDF_SPX_CLASS_ID_SDC003) {
        SD_OUTLINE_OBJECT_DATA& o = object.data.outline;
        object.data.type = SD_OUTLINE_OBJECT_OUTLINE;
        o.position = position;
        unsigned char start = 0, end = 0;
        if (!r.u8(start) || !r.u8(end)) return false;
        // Maps the stored code back to the one in memory; any nonzero byte means the right line.
        o.start = start ? SD_OUTLINE_RIGHT_LINE : SD_OUTLINE_LEFT_LINE;
        o.end = end ? SD_OUTLINE_RIGHT_LINE : SD_OUTLINE_LEFT_LINE;
        unsigned short twixt = 0;
        if (!r.line(o.left) || !r.line(o.right) || !r.u16(twixt)) return false;
        // Each line needs at least the 2 bytes of its count, so an overlarge number of lines ends
        // in a failed read as soon as the bytes run out.
        for (unsigned i = 0; i < twixt; ++i) {
            o.twixtLines.emplace_back();
            if (!r.line(o.twixtLines.back())) return false;
        }
        return true;
    }
    // The size is checked against the remaining bytes before the allocation, so the buffer is
    // never larger than the data that fills it.
    if (id != SDF_SPX_CLASS_ID_SDC001 || size == 0 || size >= SDF_SPX_MAX_STITCH_DATA_SIZE || size > r.left()) return false;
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
    // Only borrowed: the chunk stays the owner until the pattern accepts the object.
    d.data = object.chunk.get();
    return r.bytes(d.data, size);
}
} // namespace

bool SDF_SerializeSD003(ifcSDPattern* pattern, std::vector<unsigned char>& out)
{
    ifcSDOutlinePattern* outline = pattern ? pattern->GetOutlinePatternIfc() : nullptr;
    if (!outline) return false;
    std::list<SD_OUTLINE_DATA> objects = outline->GetObjectdata();
    // The reader refuses a count of 0, so an empty list is not written. The upper limit is that of
    // the 16-bit count.
    if (objects.empty() || objects.size() > 0xFFFF) return false;
    // Built apart from out, so any failure leaves the caller's bytes untouched.
    std::vector<unsigned char> record;
    Writer w(record);
    std::size_t header = w.header(SDF_SPX_CLASS_ID_SD003, SDF_SPX_VERSION_SD003);
    w.i32(pattern->GetSettings().needleStartPos);
    w.u16(static_cast<unsigned>(objects.size()));
    for (const SD_OUTLINE_DATA& o : objects)
        if (!writeObject(w, o)) return false;
    w.patch(header);
    out.insert(out.end(), record.begin(), record.end());
    return true;
}

// The version has no name because the body is parsed the same way whatever it is.
bool SDF_DeserializeSD003(const unsigned char* body, std::size_t size, unsigned char, ifcSDPatternCreate* pattern)
{
    ifcSDOutlinePatternCreate* create = pattern ? pattern->GetOutlinePatternCreateIfc() : nullptr;
    if (!create || !body) return false;
    Reader r(body, size);
    int startX = 0;
    unsigned short count = 0;
    if (!r.i32(startX) || !r.u16(count) || count == 0) return false;
    std::vector<ReadObject> objects;
    // The pattern is not touched in this loop, so a record that breaks off adds no objects to it.
    for (unsigned i = 0; i < count; ++i) {
        objects.emplace_back();
        if (!readObject(r, objects.back())) return false;
    }
    for (ReadObject& o : objects) {
        if (o.data.type == SD_OUTLINE_OBJECT_OUTLINE) {
            if (!create->AddObjectdata(o.data.outline)) return false;
        } else {
            // The pattern's container takes the buffer over.
            if (!create->AddObjectdata(o.data.stitch)) return false;
            // Let go only after the pattern has accepted the run; on a refusal the unique_ptr
            // still frees the buffer.
            o.chunk.release();
        }
    }
    // Read before SetSettings and written back after it, so the user settings end as they were
    // even if that call changes them. Only needleStartPos differs in the settings passed in.
    SD_SETTING user = create->GetUserSettings();
    SD_SETTING settings = create->GetSettings();
    settings.needleStartPos = startX;
    create->SetSettings(settings);
    create->SetUserSettings(user);
    return true;
}
