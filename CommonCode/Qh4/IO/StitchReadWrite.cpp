#include "Qh4/IO/StitchReadWrite.h"

#include "Fundamentals/ByteReader.h"

#include "Qh4/IO/Qh4Chunk.h"

namespace QorSoftware::libQh4 {

namespace {
constexpr uint8_t kEscape = 0x80;
enum : uint8_t { kCmdStop = 0, kCmdLongStitch = 1, kCmdTrim = 3, kCmdApplique = 4 };

void Put16(std::vector<uint8_t>& out, int16_t v)
{
    uint8_t b[2];
    ByteOrder::StoreLE(b, v);
    out.insert(out.end(), b, b + 2);
}
} // namespace

bool StitchReadWrite::WriteLongStitch(int16_t x, int16_t y)
{
    if (!m_bytes)
        return false;
    const int16_t dx = int16_t(uint16_t(x) - uint16_t(m_x));
    const int16_t dy = int16_t(uint16_t(y) - uint16_t(m_y));
    if (dx >= -127 && dx <= 127 && dy >= -127 && dy <= 127) {
        m_bytes->push_back(uint8_t(int8_t(dx)));
        m_bytes->push_back(uint8_t(int8_t(dy)));
    } else {
        m_bytes->push_back(kEscape);
        m_bytes->push_back(kCmdLongStitch);
        Put16(*m_bytes, dx);
        Put16(*m_bytes, dy);
    }
    m_x = int16_t(uint16_t(m_x) + uint16_t(dx));
    m_y = int16_t(uint16_t(m_y) + uint16_t(dy));
    return true;
}

bool StitchReadWrite::WriteTrim()
{
    if (!m_bytes)
        return false;
    m_bytes->push_back(kEscape);
    m_bytes->push_back(kCmdTrim);
    return true;
}

bool StitchReadWrite::WriteStop(const std::string& text)
{
    if (!m_bytes)
        return false;
    if (text.size() > 0xFFFF)
        return false;
    m_bytes->push_back(kEscape);
    m_bytes->push_back(kCmdStop);
    Put16(*m_bytes, int16_t(uint16_t(text.size())));
    m_bytes->insert(m_bytes->end(), text.begin(), text.end());
    return true;
}

bool StitchReadWrite::WriteApplique(const Applique& record)
{
    if (!m_bytes)
        return false;
    // The chunk is built apart so that a refused record leaves no escape behind.
    std::vector<uint8_t> chunkBytes;
    try {
        auto chunk = Qh4Chunk::CreateChunk(typeid(Applique));
        if (!chunk)
            return false;
        chunk->Set(record);
        MemoryStreamWrapper stream(chunkBytes);
        StreamArchiver ar(stream, true);
        if (!Qh4Chunk::WriteChunk(ar, chunk.get()))
            return false;
    } catch (const Qh4Exception&) {
        return false;
    }
    m_bytes->push_back(kEscape);
    m_bytes->push_back(kCmdApplique);
    m_bytes->insert(m_bytes->end(), chunkBytes.begin(), chunkBytes.end());
    return true;
}

bool StitchReadWrite::ReadStitches(IStitchReader* reader) const
{
    if (!reader)
        return false;
    int16_t x = m_startX, y = m_startY;
    BufferStreamRO stream(m_read->data(), m_read->size());
    StreamArchiver ar(stream, false);
    const uint8_t* data = m_read->data();
    const size_t size = m_read->size();
    try {
        while (!stream.IsEOF()) {
            // Runs of plain moves (two bytes each) are read in place; the archiver reads
            // the rest.
            size_t pos = size_t(stream.GetPos());
            while (pos + 1 < size && data[pos] != kEscape) {
                x = int16_t(uint16_t(x) + uint16_t(int16_t(int8_t(data[pos]))));
                y = int16_t(uint16_t(y) + uint16_t(int16_t(int8_t(data[pos + 1]))));
                reader->OnCmdStitch(x, y);
                pos += 2;
            }
            stream.SetPos(pos);
            if (stream.IsEOF())
                break;
            int8_t b = 0;
            ar.Ri8(b);
            if (uint8_t(b) != kEscape) {
                int8_t dy = 0;
                ar.Ri8(dy);
                x = int16_t(uint16_t(x) + uint16_t(int16_t(b)));
                y = int16_t(uint16_t(y) + uint16_t(int16_t(dy)));
                reader->OnCmdStitch(x, y);
                continue;
            }
            uint8_t c = 0;
            ar.Rui8(c);
            switch (c) {
            case kCmdStop: {
                std::string text;
                ar.Rstr(text);
                reader->OnCmdStop(x, y, std::move(text));
                break;
            }
            case kCmdLongStitch: {
                int16_t dx = 0, dy = 0;
                ar.Ri16(dx);
                ar.Ri16(dy);
                x = int16_t(uint16_t(x) + uint16_t(dx));
                y = int16_t(uint16_t(y) + uint16_t(dy));
                reader->OnCmdStitch(x, y);
                break;
            }
            case kCmdTrim: reader->OnCmdTrim(x, y); break;
            case kCmdApplique: {
                Applique record;
                if (auto chunk = Qh4Chunk::ReadChunk(ar, typeid(Applique)))
                    chunk->Get(record);
                reader->OnCmdApplique(x, y, record);
                break;
            }
            default: return false;
            }
        }
    } catch (const Qh4Exception&) {
        return false;
    }
    return true;
}

} // namespace QorSoftware::libQh4
