/*
 * Holds the less frequent stitch commands and the two decoders that need an archiver. Writers
 * append to the caller's vector and return false when there is none; the readers are called from
 * ReadStitchesTo and let Qh4Exception pass up to it.
 */
#include "Qh4/IO/StitchReadWrite.h"

#include "Fundamentals/ByteReader.h"

#include "Qh4/IO/Qh4Chunk.h"

namespace QorSoftware::libQh4 {

namespace {
void Put16(std::vector<uint8_t>& out, int16_t v)
{
    uint8_t b[2];
    ByteOrder::StoreLE(b, v);
    out.insert(out.end(), b, b + 2);
}
} // namespace

// Differences wrap in 16 bits and adding them back wraps the same way: from -30000 to 30000 the
// move is 60000, stored as -5536, and -30000 - 5536 wraps to 30000 again.
bool StitchReadWrite::WriteLongStitch(int16_t x, int16_t y)
{
    if (!m_bytes)
        return false;
    const int16_t dx = int16_t(uint16_t(x) - uint16_t(m_x));
    const int16_t dy = int16_t(uint16_t(y) - uint16_t(m_y));
    uint8_t move[kMaxMoveBytes];
    m_bytes->insert(m_bytes->end(), move, EncodeMove(move, dx, dy));
    m_x = int16_t(uint16_t(m_x) + uint16_t(dx));
    m_y = int16_t(uint16_t(m_y) + uint16_t(dy));
    return true;
}

bool StitchReadWrite::WriteTrim()
{
    if (!m_bytes)
        return false;
    uint8_t trim[2];
    m_bytes->insert(m_bytes->end(), trim, EncodeTrim(trim));
    return true;
}

bool StitchReadWrite::WriteStop(const std::string& text)
{
    if (!m_bytes)
        return false;
    // Checked before the escape is pushed, so a refused text leaves the vector unchanged.
    if (text.size() > 0xFFFF)
        return false;
    m_bytes->push_back(kEscape);
    m_bytes->push_back(kCmdStop);
    // A 16-bit length and then the characters is the layout Rstr expects in ReadStop. The cast
    // keeps the bits: 40000 is stored as 40 9C.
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

void StitchReadWrite::ReadStop(size_t& pos, std::string& text) const
{
    BufferStreamRO stream(m_read->data(), m_read->size());
    stream.SetPos(pos);
    StreamArchiver ar(stream, false);
    ar.Rstr(text);
    pos = size_t(stream.GetPos());
}

// The chunk carries its own length, so `pos` is taken from where the stream stands after reading.
// Without a chunk the record keeps its defaults.
void StitchReadWrite::ReadApplique(size_t& pos, Applique& record) const
{
    BufferStreamRO stream(m_read->data(), m_read->size());
    stream.SetPos(pos);
    StreamArchiver ar(stream, false);
    if (auto chunk = Qh4Chunk::ReadChunk(ar, typeid(Applique)))
        chunk->Get(record);
    pos = size_t(stream.GetPos());
}

bool StitchReadWrite::ReadStitches(IStitchReader* reader) const
{
    return reader != nullptr && ReadStitchesTo(*reader);
}

} // namespace QorSoftware::libQh4
