#pragma once
// The bit streams of the HUS/VIP coder, most significant bit first, a machine word at a
// time: codes go out as whole 64-bit stores and come in as 64-bit loads.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace QorSoftware::StitchFormats::HusVip {

// Keeps pending bits at the top of a 64-bit word and stores all eight bytes after every
// code, advancing by the whole bytes; Reserve before writing keeps the stores in bounds.
class BitWriter {
public:
    // The writing state as a value, so that loops keep it in registers: stores into
    // the output could otherwise alias it.
    struct Sink {
        std::uint8_t* at;
        std::uint64_t acc;
        int count;
        // value < 2^n, n <= 56.
        void Put(int n, std::uint64_t value)
        {
            acc |= ((value << (63 - n)) << 1) >> count;
            count += n;
            const std::uint64_t be = ToBigEndian(acc);
            std::memcpy(at, &be, 8);
            at += count >> 3;
            acc <<= count & ~7;
            count &= 7;
        }
    };

    explicit BitWriter(std::vector<std::uint8_t>& out) : m_out(out) {}
    // Room for this many more bytes of codes.
    void Reserve(std::size_t bytes)
    {
        if (m_size + bytes + 8 > m_out.size())
            m_out.resize(std::max(2 * m_out.size(), m_size + bytes + 8 + 4096));
    }
    Sink Begin() { return Sink{m_out.data() + m_size, m_acc, m_count}; }
    void End(const Sink& sink)
    {
        m_size = static_cast<std::size_t>(sink.at - m_out.data());
        m_acc = sink.acc;
        m_count = sink.count;
    }
    void Put(int n, std::uint64_t value)
    {
        Sink sink = Begin();
        sink.Put(n, value);
        End(sink);
    }
    // Pads the last byte with zero bits and trims the output to what was written.
    void Finish() { m_out.resize(m_size + (m_count != 0 ? 1 : 0)); }

private:
    static std::uint64_t ToBigEndian(std::uint64_t v)
    {
        if constexpr (std::endian::native == std::endian::little)
            return __builtin_bswap64(v);
        else
            return v;
    }

    std::vector<std::uint8_t>& m_out;
    std::size_t m_size = 0;
    std::uint64_t m_acc = 0;
    int m_count = 0;
};

// The decoder's input bits, kept at the top of a 64-bit word so that the next code is
// its top bits. A value type: the decoding loop keeps a copy in registers.
struct BitReader {
    const std::uint8_t* in;
    std::size_t inSize;
    std::size_t inPos = 0;
    std::uint64_t buf = 0;
    int count = 16; // Fill(16) at the start brings in the first two bytes
    int failedReads = 0;
    bool stopped = false;

    unsigned Peek16() const { return static_cast<unsigned>(buf >> 48); }

    // Consumes n <= 16 bits and keeps at least 16 in the buffer. Past the end of the
    // input zero bytes come in; five such reads stop decoding.
    void Fill(int n)
    {
        buf <<= n;
        count -= n;
        if (count >= 16)
            return;
        // Far from the end, whole bytes up to a nearly full buffer: the same bits in the
        // same order, only sooner, so the end is met with the same bits pending. Bits
        // below the count are those of the next bytes, so later loads agree with them.
        if (inSize - inPos >= 8) {
            std::uint64_t word;
            std::memcpy(&word, in + inPos, 8);
            if constexpr (std::endian::native == std::endian::little)
                word = __builtin_bswap64(word);
            buf |= word >> count;
            const int bytes = (63 - count) >> 3;
            inPos += static_cast<std::size_t>(bytes);
            count += 8 * bytes;
            return;
        }
        while (count < 16) {
            std::uint8_t b = 0;
            if (inPos < inSize) {
                b = in[inPos++];
            } else if (++failedReads >= 5) {
                stopped = true;
            }
            buf |= static_cast<std::uint64_t>(b) << (56 - count);
            count += 8;
        }
    }

    unsigned GetBits(int n)
    {
        if (n == 0)
            return 0;
        const auto v = static_cast<unsigned>(buf >> (64 - n));
        Fill(n);
        return v;
    }
};

} // namespace QorSoftware::StitchFormats::HusVip
