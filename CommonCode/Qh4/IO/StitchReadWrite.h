#pragma once
// The byte code of a colour block's stitches: two bytes per short move, escape
// sequences (80 xx) for long moves, stops with their text, trims and appliqué
// records. Encoding appends to a caller's vector; decoding calls a reader.
#include "Fundamentals/ByteReader.h"
#include "Fundamentals/Simd.h"

#include "Qh4/IO/Qh4Exception.h"
#include "Qh4/IO/chunks/AppliqueRecord.h"

#include <cstdint>
#include <string>
#include <vector>


namespace QorSoftware::libQh4 {

class IStitchReader {
public:
    virtual void OnCmdStitch(int16_t x, int16_t y) = 0;
    virtual void OnCmdTrim(int16_t x, int16_t y) = 0;
    virtual void OnCmdStop(int16_t x, int16_t y, std::string text) = 0;
    virtual void OnCmdApplique(int16_t x, int16_t y, const Applique& record) = 0;

protected:
    ~IStitchReader() = default;
};

class StitchReadWrite {
public:
    explicit StitchReadWrite(std::vector<uint8_t>& bytes) : m_bytes(&bytes), m_read(&bytes) {}
    // Decoding only: every write returns false.
    explicit StitchReadWrite(const std::vector<uint8_t>& bytes) : m_read(&bytes) {}

    void Init(int16_t x, int16_t y)
    {
        m_startX = m_x = x;
        m_startY = m_y = y;
    }
    bool WriteStitch(int16_t x, int16_t y)
    {
        // The usual short move inline: two bytes.
        const int16_t dx = int16_t(uint16_t(x) - uint16_t(m_x));
        const int16_t dy = int16_t(uint16_t(y) - uint16_t(m_y));
        if (m_bytes == nullptr || !IsShortMove(dx, dy))
            return WriteLongStitch(x, y);
        const uint8_t pair[2] = {uint8_t(int8_t(dx)), uint8_t(int8_t(dy))};
        m_bytes->insert(m_bytes->end(), pair, pair + 2);
        m_x = x;
        m_y = y;
        return true;
    }
    // The byte code of one move at `out`, which has room for kMaxMoveBytes; returns the
    // end. For encoders that keep their output pointer in a register.
    static constexpr size_t kMaxMoveBytes = 6;
    static uint8_t* EncodeMove(uint8_t* out, int16_t dx, int16_t dy)
    {
        if (IsShortMove(dx, dy)) {
            out[0] = uint8_t(int8_t(dx));
            out[1] = uint8_t(int8_t(dy));
            return out + 2;
        }
        out[0] = kEscape;
        out[1] = kCmdLongStitch;
        ByteOrder::StoreLE(out + 2, dx);
        ByteOrder::StoreLE(out + 4, dy);
        return out + 6;
    }
    // A trim's two bytes at `out`; returns the end.
    static uint8_t* EncodeTrim(uint8_t* out)
    {
        out[0] = kEscape;
        out[1] = kCmdTrim;
        return out + 2;
    }
    bool WriteTrim();
    bool WriteStop(const std::string& text);
    // False, with the vector as it was, when the record's writer refuses it.
    bool WriteApplique(const Applique& record);
    // False at the first truncated or invalid command; the commands before it have
    // been delivered.
    bool ReadStitches(IStitchReader* reader) const;
    // The same decoding for a reader known here, so that its calls can be inlined. A
    // reader with OnCmdStitches(const int32_t* points) may be handed eight plain
    // stitches at once there, as (x, y) pairs.
    template <class Reader>
    bool ReadStitchesTo(Reader& reader) const;

private:
    static constexpr uint8_t kEscape = 0x80;
    static bool IsShortMove(int16_t dx, int16_t dy) { return dx >= -127 && dx <= 127 && dy >= -127 && dy <= 127; }
    enum : uint8_t { kCmdStop = 0, kCmdLongStitch = 1, kCmdTrim = 3, kCmdApplique = 4 };
    // A stop or an appliqué at `pos` (just past its two command bytes), read by the
    // archiver; `pos` moves past it. Throws Qh4Exception when truncated.
    void ReadStop(size_t& pos, std::string& text) const;
    void ReadApplique(size_t& pos, Applique& record) const;
    bool WriteLongStitch(int16_t x, int16_t y);

    std::vector<uint8_t>* m_bytes = nullptr;
    const std::vector<uint8_t>* m_read = nullptr;
    int16_t m_startX = 0, m_startY = 0;
    int16_t m_x = 0, m_y = 0;
};

template <class Reader>
bool StitchReadWrite::ReadStitchesTo(Reader& reader) const
{
    int16_t x = m_startX, y = m_startY;
    const uint8_t* data = m_read->data();
    const size_t size = m_read->size();
    size_t pos = 0;
    try {
        while (pos != size) { // a record read past the end stops at the check below
#if QOR_SSE2
            if constexpr (requires(const int32_t* points) { reader.OnCmdStitches(points); }) {
                // Eight plain moves at a time while no escape stands among them: the
                // running sums of their byte pairs, in 16 bits as the moves wrap.
                const __m128i escape = _mm_set1_epi8(char(kEscape));
                while (Simd::VectorKernels() && pos + 16 <= size) { // a skipped record may leave pos past the end
                    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
                    if (_mm_movemask_epi8(_mm_cmpeq_epi8(b, escape)) & 0x5555)
                        break;
                    __m128i lo = _mm_srai_epi16(_mm_unpacklo_epi8(b, b), 8);
                    __m128i hi = _mm_srai_epi16(_mm_unpackhi_epi8(b, b), 8);
                    lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 4));
                    hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 4));
                    lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 8));
                    hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 8));
                    const uint32_t start = uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16;
                    lo = _mm_add_epi16(lo, _mm_set1_epi32(int32_t(start)));
                    hi = _mm_add_epi16(hi, _mm_shuffle_epi32(lo, 0xFF));
                    alignas(16) int32_t points[16];
                    auto* out = reinterpret_cast<__m128i*>(points);
                    _mm_store_si128(out, _mm_srai_epi32(_mm_unpacklo_epi16(lo, lo), 16));
                    _mm_store_si128(out + 1, _mm_srai_epi32(_mm_unpackhi_epi16(lo, lo), 16));
                    _mm_store_si128(out + 2, _mm_srai_epi32(_mm_unpacklo_epi16(hi, hi), 16));
                    _mm_store_si128(out + 3, _mm_srai_epi32(_mm_unpackhi_epi16(hi, hi), 16));
                    reader.OnCmdStitches(points);
                    x = int16_t(points[14]);
                    y = int16_t(points[15]);
                    pos += 16;
                }
            }
#endif
            // Runs of plain moves (two bytes each) are read in place.
            while (pos + 1 < size && data[pos] != kEscape) {
                x = int16_t(uint16_t(x) + uint16_t(int16_t(int8_t(data[pos]))));
                y = int16_t(uint16_t(y) + uint16_t(int16_t(int8_t(data[pos + 1]))));
                reader.OnCmdStitch(x, y);
                pos += 2;
            }
            if (pos == size)
                break;
            if (pos + 1 >= size) // a lone last byte: half a move or an escape without its command
                return false;
            const uint8_t c = data[pos + 1];
            pos += 2;
            switch (c) {
            case kCmdStop: {
                std::string text;
                ReadStop(pos, text);
                reader.OnCmdStop(x, y, std::move(text));
                break;
            }
            case kCmdLongStitch: {
                if (size - pos < 4)
                    return false;
                const auto dx = ByteOrder::LoadLE<int16_t>(data + pos);
                const auto dy = ByteOrder::LoadLE<int16_t>(data + pos + 2);
                pos += 4;
                x = int16_t(uint16_t(x) + uint16_t(dx));
                y = int16_t(uint16_t(y) + uint16_t(dy));
                reader.OnCmdStitch(x, y);
                break;
            }
            case kCmdTrim: reader.OnCmdTrim(x, y); break;
            case kCmdApplique: {
                Applique record;
                ReadApplique(pos, record);
                reader.OnCmdApplique(x, y, record);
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
