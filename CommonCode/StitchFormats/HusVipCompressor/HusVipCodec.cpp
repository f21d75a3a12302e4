#include "StitchFormats/HusVipCompressor/HusVipCodec.h"
#include "StitchFormats/HusVipCompressor/HusVipBits.h"

#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace QorSoftware::StitchFormats {
namespace HusVip {
namespace {

constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;
constexpr int kNC = 511; // 256 literals, 254 lengths, the end code
constexpr int kEndCode = 510;
constexpr int kNT = 19;
constexpr int kNP = 15;
constexpr int kCBit = 9;
constexpr int kTBit = 5;
constexpr int kPBit = 5;
constexpr int kBufSize = 8192;
constexpr int kBufLimit = 8162;
constexpr int kHashSize = 4096;
constexpr int kChainLimit = 128;
constexpr int kMirror = 255; // ring positions copied past the end so compares can run on

// Huffman code construction shared by the three alphabets.
class TreeMaker {
public:
    // Returns the root; a root below n means at most one symbol occurs (its length
    // is then 0). freq must have room for 2n - 1 entries.
    int Make(int n, std::uint16_t* freq, std::uint8_t* len, std::uint16_t* code)
    {
        m_n = n;
        m_freq = freq;
        m_len = len;
        int heapSize = 0;
        m_heap[1] = 0;
        for (int i = 0; i < n; ++i) {
            len[i] = 0;
            if (freq[i] != 0)
                m_heap[++heapSize] = static_cast<std::int16_t>(i);
        }
        m_heapSize = heapSize;
        if (m_heapSize < 2) {
            code[m_heap[1]] = 0;
            return m_heap[1];
        }
        for (int i = m_heapSize / 2; i >= 1; --i)
            DownHeap(i);
        std::uint16_t* sortPtr = code;
        int avail = n;
        int k = 0;
        do {
            const int i = m_heap[1];
            if (i < n)
                *sortPtr++ = static_cast<std::uint16_t>(i);
            m_heap[1] = m_heap[m_heapSize--];
            DownHeap(1);
            const int j = m_heap[1];
            if (j < n)
                *sortPtr++ = static_cast<std::uint16_t>(j);
            k = avail++;
            freq[k] = static_cast<std::uint16_t>(freq[i] + freq[j]);
            m_heap[1] = static_cast<std::int16_t>(k);
            DownHeap(1);
            m_left[k] = static_cast<std::int16_t>(i);
            m_right[k] = static_cast<std::int16_t>(j);
        } while (m_heapSize > 1);
        MakeLen(k, code);
        MakeCode(n, len, code);
        return k;
    }

private:
    void DownHeap(int i)
    {
        const int k = m_heap[i];
        int j;
        while ((j = 2 * i) <= m_heapSize) {
            if (j < m_heapSize && m_freq[m_heap[j]] > m_freq[m_heap[j + 1]])
                ++j;
            if (m_freq[k] <= m_freq[m_heap[j]])
                break;
            m_heap[i] = m_heap[j];
            i = j;
        }
        m_heap[i] = static_cast<std::int16_t>(k);
    }
    void CountLen(int i, int depth)
    {
        if (i < m_n) {
            ++m_lenCount[depth < 16 ? depth : 16];
        } else {
            CountLen(m_left[i], depth + 1);
            CountLen(m_right[i], depth + 1);
        }
    }
    void MakeLen(int root, const std::uint16_t* sorted)
    {
        m_lenCount.fill(0);
        CountLen(root, 0);
        unsigned cum = 0;
        for (int i = 16; i > 0; --i)
            cum += static_cast<unsigned>(m_lenCount[i]) << (16 - i);
        while (cum != (1u << 16)) {
            --m_lenCount[16];
            for (int i = 15; i > 0; --i) {
                if (m_lenCount[i] != 0) {
                    --m_lenCount[i];
                    m_lenCount[i + 1] += 2;
                    break;
                }
            }
            --cum;
        }
        for (int i = 16; i > 0; --i)
            for (int k = m_lenCount[i]; k > 0; --k)
                m_len[*sorted++] = static_cast<std::uint8_t>(i);
    }
    void MakeCode(int n, const std::uint8_t* len, std::uint16_t* code)
    {
        std::array<std::uint16_t, 18> start{};
        for (int i = 1; i <= 16; ++i)
            start[i + 1] = static_cast<std::uint16_t>((start[i] + m_lenCount[i]) << 1);
        for (int i = 0; i < n; ++i)
            code[i] = start[len[i]]++;
    }

    int m_n = 0;
    int m_heapSize = 0;
    std::uint16_t* m_freq = nullptr;
    std::uint8_t* m_len = nullptr;
    std::array<std::int16_t, kNC + 1> m_heap{};
    std::array<std::int16_t, 2 * kNC> m_left{};
    std::array<std::int16_t, 2 * kNC> m_right{};
    std::array<int, 17> m_lenCount{};
};

// The number of significant bits of a distance.
int PositionClass(unsigned d)
{
    // Written so that no branch for d == 0 is needed.
    return 31 - __builtin_clz(d | 1u) + (d != 0 ? 1 : 0);
}

class RCompress {
public:
    RCompress(const std::uint8_t* in, std::size_t n, std::vector<std::uint8_t>& out, int level)
        : m_in(in), m_inSize(n), m_bits(out), m_w(1 << (level + 10)), m_ringMask(m_w - 1),
          m_window(static_cast<std::size_t>(m_w) + 258, 0), m_base(in), m_older(static_cast<std::size_t>(m_w), -1)
    {
        m_head.fill(-1);
    }

    // Positions are absolute. While input remains to be read, every byte a search or
    // hash looks at has been read, so they come straight from the input; once all is
    // read, the last matches may run past the end into the window's older bytes, so
    // from then on they come from the window as it stands.
    void Compress()
    {
        m_inPos = std::min<std::size_t>(static_cast<std::size_t>(m_w), m_inSize);
        int r = static_cast<int>(m_inPos);
        if (m_inPos == m_inSize)
            UseWindow();
        unsigned h = ((m_base[0] & 0x0Fu) << 8) ^ (static_cast<unsigned>(m_base[1]) << 4) ^ m_base[2];

        while (r > 260) {
            Search(h);
            const int covered = m_best < kThreshold ? 1 : m_best;
            Emit(covered);
            Advance(covered, false, r, h);
        }
        CompressRest(r, h);
    }

private:
    // Everything after the first window's worth, where bytes are read as positions are
    // covered: apart, so that the compiler does not merge its loops with the one above.
    [[gnu::noinline]] void CompressRest(int r, unsigned h)
    {
        if (r < 256 && m_inPos < m_inSize) {
            const std::size_t more = std::min<std::size_t>(static_cast<std::size_t>(256 - r), m_inSize - m_inPos);
            m_inPos += more;
            r += static_cast<int>(more);
            if (m_inPos == m_inSize)
                UseWindow();
        }
        // While more than a longest match remains to be read, each step reads as many
        // bytes as it covers: the look-ahead stays as it is and the input lasts.
        if (m_inSize - m_inPos > static_cast<std::size_t>(kMaxMatch)) {
            // The state lives in locals here: stores into the tables could otherwise alias it.
            const std::ptrdiff_t stop = static_cast<std::ptrdiff_t>(m_inSize) - kMaxMatch;
            std::ptrdiff_t inPos = static_cast<std::ptrdiff_t>(m_inPos);
            std::ptrdiff_t abs = m_abs;
            Filling b{m_codeCount, m_pos, m_mask};
            do {
                const Found f = Longest<true>(abs, inPos, h);
                if (f.length >= kThreshold) {
                    Output(b, static_cast<unsigned>(f.length + 253), f.distance);
                    inPos += f.length;
                    abs = Enter<true>(abs, f.length, h);
                } else {
                    Output(b, m_in[abs], 0);
                    inPos += 1;
                    abs = Enter<true>(abs, 1, h);
                }
            } while (inPos < stop);
            m_inPos = static_cast<std::size_t>(inPos);
            m_abs = abs;
            m_codeCount = b.codeCount;
            m_pos = b.pos;
            m_mask = b.mask;
        }
        while (r >= 1) {
            Search(h);
            if (m_best > r)
                m_best = r;
            const int covered = m_best >= kThreshold ? m_best : 1;
            Emit(covered);
            Advance(covered, true, r, h);
        }
        Output(kEndCode, 0);
        SendBlock();
        m_bits.Finish();
    }

    const std::uint8_t* At(std::ptrdiff_t pos) const { return m_base + (pos & m_posMask); }
    // With kInput the caller knows the bytes still come from the input.
    template <bool kInput>
    const std::uint8_t* At(std::ptrdiff_t pos) const
    {
        return kInput ? m_in + pos : At(pos);
    }

    void Emit(int covered)
    {
        if (covered >= kThreshold)
            Output(static_cast<unsigned>(covered + 253), m_bestD);
        else
            Output(*At(m_abs), 0);
    }

    // Lays out the window as reading byte by byte into a ring would have left it: each
    // slot holds the last byte read for it, and the copy of the first slots past the
    // end holds only bytes read after the first window's worth.
    void UseWindow()
    {
        const std::size_t w = static_cast<std::size_t>(m_w);
        const std::size_t n = m_inPos;
        for (std::size_t x = n > w ? n - w : 0; x < n; ++x) {
            const std::size_t slot = x & static_cast<std::size_t>(m_ringMask);
            m_window[slot] = m_in[x];
            if (x >= w && slot < static_cast<std::size_t>(kMirror))
                m_window[w + slot] = m_in[x];
        }
        m_base = m_window.data();
        m_posMask = m_ringMask;
    }

    // Enters the next `covered` positions into the chains. With `read`, as many new bytes
    // are read while the input lasts; the look-ahead r shrinks by the rest. The bytes
    // read here lie beyond those the hashes look at, so they may be read first.
    // Chains hold absolute positions, newest first; a position is gone from the window
    // once the byte a window further on has been read, and all older ones with it.
    void Advance(int covered, bool read, int& r, unsigned& h)
    {
        const int reads =
            read ? static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(covered), m_inSize - m_inPos)) : 0;
        m_inPos += static_cast<std::size_t>(reads);
        r -= covered - reads;
        if (reads > 0 && m_inPos == m_inSize)
            UseWindow();
        m_abs = Enter(m_abs, covered, h);
    }

    // Enters the `covered` positions from abs into the chains; returns the next.
    template <bool kInput = false>
    std::ptrdiff_t Enter(std::ptrdiff_t abs, int covered, unsigned& h)
    {
        std::ptrdiff_t* older = m_older.data();
        std::ptrdiff_t* head = m_head.data();
        const std::uint8_t* base = kInput ? m_in : m_base;
        const std::ptrdiff_t posMask = kInput ? -1 : m_posMask;
        const int mask = m_ringMask;
        unsigned hh = h;
        for (int k = 0; k < covered; ++k) {
            older[abs & mask] = head[hh];
            head[hh] = abs++;
            hh = ((hh & 0xFFu) << 4) ^ base[(abs & posMask) + 2];
        }
        h = hh;
        return abs;
    }

    // The longest match among the first kChainLimit candidates, the newest of equals.
    // Eight bytes are compared at once; the window has room past its end for that.
    void Search(unsigned h)
    {
        const Found f = Longest<false>(m_abs, static_cast<std::ptrdiff_t>(m_inPos), h);
        m_best = f.length;
        m_bestD = f.distance;
    }

    struct Found {
        int length; // below kThreshold: none
        unsigned distance;
    };
    // The search from abs with inPos bytes read.
    template <bool kInput>
    Found Longest(std::ptrdiff_t abs, std::ptrdiff_t inPos, unsigned h) const
    {
        const std::uint8_t* wp = At<kInput>(abs);
        const std::uint64_t first = Load64(wp);
        const std::ptrdiff_t* older = m_older.data();
        const int mask = m_ringMask;
        const std::ptrdiff_t oldest = std::max<std::ptrdiff_t>(0, inPos - m_w);
        int best = kThreshold - 1;
        std::ptrdiff_t bestC = 0;
        std::ptrdiff_t c = m_head[h];
        for (int count = 0; c >= oldest && count < kChainLimit; ++count, c = older[c & mask]) {
            const std::uint8_t* wc = At<kInput>(c);
            const std::uint64_t diff = Load64(wc) ^ first;
            int len;
            if (diff != 0) [[likely]] {
                len = FirstDifferentByte(diff);
            } else {
                len = 8;
                while (len < kMaxMatch) {
                    const std::uint64_t more = Load64(wc + len) ^ Load64(wp + len);
                    if (more != 0) {
                        len += FirstDifferentByte(more);
                        break;
                    }
                    len += 8;
                }
                if (len == kMaxMatch) {
                    best = len;
                    bestC = c;
                    break;
                }
            }
            bestC = len > best ? c : bestC;
            best = len > best ? len : best;
        }
        return {best, best >= kThreshold ? static_cast<unsigned>(abs - bestC - 1) : 0};
    }

    static std::uint64_t Load64(const std::uint8_t* p)
    {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    // The index of the first byte that differs in two different words loaded by Load64.
    static int FirstDifferentByte(std::uint64_t diff)
    {
        if constexpr (std::endian::native == std::endian::little)
            return __builtin_ctzll(diff) >> 3;
        else
            return __builtin_clzll(diff) >> 3;
    }

    // Codes wait in the block until it is full; the block's size counts a flag byte per
    // eight codes, one byte per literal and three per length code, as the format's
    // block lengths depend on it.
    void Output(unsigned c, unsigned d)
    {
        Filling b{m_codeCount, m_pos, m_mask};
        Output(b, c, d);
        m_codeCount = b.codeCount;
        m_pos = b.pos;
        m_mask = b.mask;
    }
    // The block's filling as a value, so that loops keep it in registers.
    struct Filling {
        int codeCount;
        int pos;
        unsigned mask;
    };
    void Output(Filling& b, unsigned c, unsigned d)
    {
        b.mask >>= 1;
        if (b.mask == 0) {
            b.mask = 0x80;
            if (b.pos >= kBufLimit) {
                m_codeCount = b.codeCount;
                SendBlock();
                b.codeCount = 0;
                b.pos = 0;
            }
            ++b.pos;
        }
        ++m_cFreq[c];
        const bool isLength = c >= 256;
        b.pos += isLength ? 3 : 1;
        d = isLength ? d : 0;
        m_pFreq[PositionClass(d)] += isLength ? 1 : 0;
        m_codes[b.codeCount] = static_cast<std::uint16_t>(c);
        m_distances[b.codeCount] = static_cast<std::uint16_t>(isLength ? d : static_cast<unsigned>(m_w));
        ++b.codeCount;
    }

    void CountTFreq()
    {
        std::fill(m_tFreq.begin(), m_tFreq.end(), 0);
        int n = kNC;
        while (n > 0 && m_cLen[n - 1] == 0)
            --n;
        int i = 0;
        while (i < n) {
            const int k = m_cLen[i++];
            if (k == 0) {
                int count = 1;
                while (i < n && m_cLen[i] == 0) {
                    ++i;
                    ++count;
                }
                if (count <= 2)
                    m_tFreq[0] = static_cast<std::uint16_t>(m_tFreq[0] + count);
                else if (count <= 18)
                    ++m_tFreq[1];
                else if (count == 19) {
                    ++m_tFreq[0];
                    ++m_tFreq[1];
                } else
                    ++m_tFreq[2];
            } else {
                ++m_tFreq[k + 2];
            }
        }
    }

    void WritePtLen(int n, int nbit, int special)
    {
        while (n > 0 && m_ptLen[n - 1] == 0)
            --n;
        m_bits.Put(nbit, static_cast<unsigned>(n));
        int i = 0;
        while (i < n) {
            const int k = m_ptLen[i++];
            if (k <= 6)
                m_bits.Put(3, static_cast<unsigned>(k));
            else
                m_bits.Put(k - 3, (1u << (k - 3)) - 2);
            if (i == special) {
                while (i < 6 && m_ptLen[i] == 0)
                    ++i;
                m_bits.Put(2, static_cast<unsigned>((i - 3) & 3));
            }
        }
    }

    void PutT(int symbol) { m_bits.Put(m_ptLen[symbol], m_ptCode[symbol]); }

    void WriteCLen()
    {
        int n = kNC;
        while (n > 0 && m_cLen[n - 1] == 0)
            --n;
        m_bits.Put(kCBit, static_cast<unsigned>(n));
        int i = 0;
        while (i < n) {
            const int k = m_cLen[i++];
            if (k == 0) {
                int count = 1;
                while (i < n && m_cLen[i] == 0) {
                    ++i;
                    ++count;
                }
                if (count <= 2) {
                    for (int j = 0; j < count; ++j)
                        PutT(0);
                } else if (count <= 18) {
                    PutT(1);
                    m_bits.Put(4, static_cast<unsigned>(count - 3));
                } else if (count == 19) {
                    PutT(0);
                    PutT(1);
                    m_bits.Put(4, 15);
                } else {
                    PutT(2);
                    m_bits.Put(kCBit, static_cast<unsigned>(count - 20));
                }
            } else {
                PutT(k + 2);
            }
        }
    }

    void SendBlock()
    {
        m_bits.Reserve(2048); // the block's size and code tables
        int root = m_tree.Make(kNC, m_cFreq.data(), m_cLen.data(), m_cCode.data());
        const unsigned size = m_cFreq[root];
        m_bits.Put(16, size);
        if (root >= kNC) {
            CountTFreq();
            root = m_tree.Make(kNT, m_tFreq.data(), m_ptLen.data(), m_ptCode.data());
            if (root >= kNT) {
                WritePtLen(kNT, kTBit, 3);
            } else {
                m_bits.Put(kTBit, 0);
                m_bits.Put(kTBit, static_cast<unsigned>(root));
            }
            WriteCLen();
        } else {
            m_bits.Put(kTBit, 0);
            m_bits.Put(kTBit, 0);
            m_bits.Put(kCBit, 0);
            m_bits.Put(kCBit, static_cast<unsigned>(root));
        }
        root = m_tree.Make(kNP, m_pFreq.data(), m_ptLen.data(), m_ptCode.data());
        if (root >= kNP) {
            WritePtLen(kNP, kPBit, -1);
        } else {
            m_bits.Put(kPBit, 0);
            m_bits.Put(kPBit, static_cast<unsigned>(root));
        }
        // Each distance's position code and extra bits, looked up as one; a literal's
        // distance is the window size, which has none. So every code is one put.
        for (int cls = 0; cls < kNP; ++cls) {
            const int extra = cls > 1 ? cls - 1 : 0;
            const int from = cls > 1 ? 1 << (cls - 1) : cls;
            const int to = std::min(cls > 0 ? 1 << cls : 1, m_w);
            for (int d = from; d < to; ++d) {
                m_dLen[d] = static_cast<std::uint8_t>(m_ptLen[cls] + extra);
                m_dBits[d] = (static_cast<std::uint32_t>(m_ptCode[cls]) << extra) |
                             (static_cast<unsigned>(d) & ((1u << extra) - 1u));
            }
        }
        m_dLen[m_w] = 0;
        m_dBits[m_w] = 0;
        m_bits.Reserve(static_cast<std::size_t>(m_codeCount) * 6);
        BitWriter::Sink sink = m_bits.Begin();
        const std::uint8_t* dLen = m_dLen.data();
        const std::uint32_t* dBits = m_dBits.data();
        for (int i = 0; i < m_codeCount; ++i) {
            const unsigned c = m_codes[i];
            const unsigned d = m_distances[i];
            const int n = dLen[d];
            sink.Put(m_cLen[c] + n, (static_cast<std::uint64_t>(m_cCode[c]) << n) | dBits[d]);
        }
        m_bits.End(sink);
        m_codeCount = 0;
        std::fill(m_cFreq.begin(), m_cFreq.end(), 0);
        std::fill(m_pFreq.begin(), m_pFreq.end(), 0);
    }

    const std::uint8_t* m_in;
    std::size_t m_inSize;
    std::size_t m_inPos = 0;
    BitWriter m_bits;
    int m_w;
    int m_ringMask; // the window size is a power of two
    std::vector<std::uint8_t> m_window; // a ring, its first slots copied past its end
    const std::uint8_t* m_base;          // the input, or the window once all is read
    std::ptrdiff_t m_posMask = -1;       // absolute position to index into m_base
    std::ptrdiff_t m_abs = 0; // absolute position of the next byte to enter
    std::array<std::ptrdiff_t, kHashSize> m_head{};
    std::vector<std::ptrdiff_t> m_older; // per window position: the previous one of its hash
    int m_best = 0;
    unsigned m_bestD = 0;

    std::array<std::uint16_t, kBufSize> m_codes{};
    std::array<std::uint16_t, kBufSize> m_distances{}; // a literal's is m_w
    std::vector<std::uint8_t> m_dLen = std::vector<std::uint8_t>(static_cast<std::size_t>(m_w) + 1);
    std::vector<std::uint32_t> m_dBits = std::vector<std::uint32_t>(static_cast<std::size_t>(m_w) + 1);
    int m_codeCount = 0;
    int m_pos = 0;
    unsigned m_mask = 1;

    std::array<std::uint16_t, 2 * kNC - 1> m_cFreq{};
    std::array<std::uint16_t, 2 * kNP - 1> m_pFreq{};
    std::array<std::uint16_t, 2 * kNT - 1> m_tFreq{};
    std::array<std::uint8_t, kNC> m_cLen{};
    std::array<std::uint16_t, kNC> m_cCode{};
    std::array<std::uint8_t, kNT> m_ptLen{};
    std::array<std::uint16_t, kNT> m_ptCode{};
    TreeMaker m_tree;
};

// Canonical Huffman decoding table: a direct table for short codes, a walk over the
// per-length counts for the longer ones.
class DecodeTable {
public:
    // Lengths must fill the code space exactly; false otherwise.
    bool Build(const std::uint8_t* len, int n, int tableBits)
    {
        m_tableBits = tableBits;
        m_single = -1;
        std::array<unsigned, 17> count{};
        for (int i = 0; i < n; ++i)
            ++count[len[i]];
        unsigned kraft = 0;
        for (int l = 1; l <= 16; ++l)
            kraft += count[l] << (16 - l);
        if (kraft != (1u << 16))
            return false;
        unsigned code = 0;
        unsigned index = 0;
        for (int l = 1; l <= 16; ++l) {
            m_first[l] = code;
            m_offset[l] = index;
            m_count[l] = count[l];
            index += count[l];
            code = (code + count[l]) << 1;
        }
        std::array<unsigned, 17> next{};
        for (int l = 1; l <= 16; ++l)
            next[l] = m_offset[l];
        m_sorted.assign(index, 0);
        for (int i = 0; i < n; ++i)
            if (len[i] != 0)
                m_sorted[next[len[i]]++] = static_cast<std::uint16_t>(i);
        // Canonical codes fill the table from its start in order; what is left belongs to
        // the longer codes.
        m_fast.resize(std::size_t{1} << tableBits);
        Entry* fast = m_fast.data();
        unsigned x = 0;
        for (int l = 1; l <= tableBits; ++l) {
            for (unsigned k = 0; k < m_count[l]; ++k) {
                const unsigned hi = (m_first[l] + k + 1) << (tableBits - l);
                std::fill(fast + x, fast + hi, Entry{m_sorted[m_offset[l] + k], static_cast<std::uint8_t>(l)});
                x = hi;
            }
        }
        std::fill(fast + x, fast + m_fast.size(), Entry{0, 0});
        return true;
    }
    void SetSingle(int symbol) { m_single = symbol; }
    // peek16 holds the next 16 bits; returns the symbol and its length.
    int Decode(unsigned peek16, int& length) const
    {
        if (m_single >= 0) {
            length = 0;
            return m_single;
        }
        const Entry& e = m_fast[peek16 >> (16 - m_tableBits)];
        if (e.length != 0) {
            length = e.length;
            return e.symbol;
        }
        for (int l = m_tableBits + 1; l <= 16; ++l) {
            const unsigned c = peek16 >> (16 - l);
            if (c - m_first[l] < m_count[l]) {
                length = l;
                return m_sorted[m_offset[l] + (c - m_first[l])];
            }
        }
        length = 16; // cannot happen with a complete code
        return 0;
    }

private:
    struct Entry {
        std::uint16_t symbol;
        std::uint8_t length;
    };
    int m_tableBits = 8;
    int m_single = -1;
    std::array<unsigned, 17> m_first{};
    std::array<unsigned, 17> m_offset{};
    std::array<unsigned, 17> m_count{};
    std::vector<std::uint16_t> m_sorted;
    std::vector<Entry> m_fast;
};

class RExpand {
public:
    // Decodes into out, which grows as needed up to maxOutput bytes.
    RExpand(const std::uint8_t* in, std::size_t n, std::vector<std::uint8_t>& out, std::size_t maxOutput, int level)
        : m_bits{in, n}, m_grow(&out), m_maxOutput(maxOutput), m_w(1u << (level + 10))
    {
    }
    // Decodes into a buffer of exactly maxOutput bytes.
    RExpand(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t maxOutput, int level)
        : m_bits{in, n}, m_out(out), m_capacity(maxOutput), m_maxOutput(maxOutput), m_w(1u << (level + 10))
    {
    }
    std::size_t Size() const { return m_size; }
    // Trims the growing output to the bytes decoded.
    void Trim()
    {
        if (m_grow != nullptr)
            m_grow->resize(m_size);
    }

    int Expand()
    {
        BitReader bits = m_bits;
        std::uint8_t* out = m_out;
        std::size_t size = m_size;
        const auto finish = [&](int status) {
            m_size = size;
            return status;
        };
        // Room for n more bytes; the growing output may move.
        const auto room = [&](std::size_t n) {
            if (size + n <= m_capacity)
                return true;
            m_size = size;
            const bool ok = Room(n);
            out = m_out;
            return ok;
        };
        bits.Fill(16);
        while (!bits.stopped) {
            if (m_blockLeft == 0) {
                m_bits = bits;
                m_blockLeft = m_bits.GetBits(16);
                if (m_blockLeft == 0)
                    m_blockLeft = 0x10000; // a 16-bit count of 0 wraps
                if (!ReadPtLen(kNT, kTBit, 3, m_tTable) || !ReadCLen() || !ReadPtLen(kNP, kPBit, -1, m_pTable))
                    return finish(m_status);
                bits = m_bits;
                if (bits.stopped)
                    break;
            }
            --m_blockLeft;
            int len = 0;
            const int c = m_cTable.Decode(bits.Peek16(), len);
            bits.Fill(len);
            if (bits.stopped)
                break;
            if (c < 256) {
                if (size >= m_maxOutput || !room(1))
                    return finish(kStatusCorrupt);
                out[size++] = static_cast<std::uint8_t>(c);
                continue;
            }
            if (c == kEndCode)
                return finish(m_status);
            const int count = c - 253;
            int plen = 0;
            const int cls = m_pTable.Decode(bits.Peek16(), plen);
            bits.Fill(plen);
            unsigned d = 0;
            if (cls != 0)
                d = (1u << (cls - 1)) + bits.GetBits(cls - 1);
            if (bits.stopped)
                break;
            // A distance outside the window or before the start of the data is corrupt.
            if (d >= m_w || d + 1 > size)
                return finish(kStatusCorrupt);
            if (size + static_cast<std::size_t>(count) > m_maxOutput || !room(static_cast<std::size_t>(count)))
                return finish(kStatusCorrupt);
            size = CopyMatch(out, size, size - d - 1, static_cast<std::size_t>(count));
        }
        return finish(m_status == kStatusOk ? kStatusCorrupt : m_status);
    }

private:
    // Room for n more bytes: the growing output grows, a fixed buffer has what it has.
    bool Room(std::size_t n)
    {
        if (m_size + n <= m_capacity)
            return true;
        if (m_grow == nullptr)
            return false;
        m_grow->resize(std::min(m_maxOutput, std::max({m_size + n, 2 * m_capacity, std::size_t{4096}})));
        m_out = m_grow->data();
        m_capacity = m_grow->size();
        return m_size + n <= m_capacity;
    }

    // Copies count bytes from an earlier position and returns the new size; the source
    // may overlap the copy, then each pass doubles the repeated stretch.
    std::size_t CopyMatch(std::uint8_t* out, std::size_t size, std::size_t from, std::size_t count) const
    {
        std::size_t to = size;
        if (count <= 16 && to - from >= 16 && size + count + 16 <= m_capacity) {
            std::memcpy(out + to, out + from, 16);
            return size + count;
        }
        while (count > 0) {
            const std::size_t chunk = std::min(count, to - from);
            std::memcpy(out + to, out + from, chunk);
            to += chunk;
            count -= chunk;
        }
        return to;
    }

    bool Fail(int status)
    {
        m_status = status;
        return false;
    }

    bool ReadPtLen(int nn, int nbit, int special, DecodeTable& table)
    {
        const int n = static_cast<int>(m_bits.GetBits(nbit));
        if (n == 0) {
            const int c = static_cast<int>(m_bits.GetBits(nbit));
            if (c >= nn)
                return Fail(kStatusCorrupt);
            m_ptLen.fill(0);
            table.SetSingle(c);
            return true;
        }
        if (n > nn)
            return Fail(kStatusCorrupt);
        m_ptLen.fill(0);
        int i = 0;
        while (i < n) {
            const unsigned peek = m_bits.Peek16();
            int c = static_cast<int>(peek >> 13);
            if (c == 7) {
                unsigned mask = 1u << 12;
                while ((mask & peek) != 0) {
                    mask >>= 1;
                    ++c;
                }
            }
            if (c > 16)
                return Fail(kStatusCorrupt);
            m_bits.Fill(c < 7 ? 3 : c - 3);
            m_ptLen[i++] = static_cast<std::uint8_t>(c);
            if (i == special) {
                int zeros = static_cast<int>(m_bits.GetBits(2));
                while (--zeros >= 0 && i < nn)
                    m_ptLen[i++] = 0;
            }
        }
        if (!table.Build(m_ptLen.data(), nn, 8))
            return Fail(kStatusBadTable);
        return true;
    }

    bool ReadCLen()
    {
        const int n = static_cast<int>(m_bits.GetBits(kCBit));
        if (n == 0) {
            const int c = static_cast<int>(m_bits.GetBits(kCBit));
            if (c >= kNC)
                return Fail(kStatusCorrupt);
            m_cLen.fill(0);
            m_cTable.SetSingle(c);
            return true;
        }
        m_cLen.fill(0);
        int i = 0;
        while (i < n) {
            int len = 0;
            int c = m_tTable.Decode(m_bits.Peek16(), len);
            m_bits.Fill(len);
            if (c <= 2) {
                int run;
                if (c == 0)
                    run = 1;
                else if (c == 1)
                    run = static_cast<int>(m_bits.GetBits(4)) + 3;
                else
                    run = static_cast<int>(m_bits.GetBits(kCBit)) + 20;
                if (i + run > kNC)
                    return Fail(kStatusCorrupt);
                i += run; // lengths are already zero
            } else {
                m_cLen[i++] = static_cast<std::uint8_t>(c - 2);
            }
            if (m_bits.stopped)
                return Fail(kStatusCorrupt);
        }
        // Ten bits cover the common codes; a larger table costs more to fill per block
        // than its rarer long codes save.
        if (!m_cTable.Build(m_cLen.data(), kNC, 10))
            return Fail(kStatusBadTable);
        return true;
    }

    BitReader m_bits;
    std::vector<std::uint8_t>* m_grow = nullptr;
    std::uint8_t* m_out = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_maxOutput;
    unsigned m_w;
    int m_status = kStatusOk;
    unsigned m_blockLeft = 0;
    std::array<std::uint8_t, kNC> m_cLen{};
    std::array<std::uint8_t, kNT> m_ptLen{};
    DecodeTable m_cTable;
    DecodeTable m_tTable;
    DecodeTable m_pTable;
};

} // namespace

int CompressBytes(const std::uint8_t* input, std::size_t length, std::vector<std::uint8_t>& output, int level)
{
    if (level < 0 || level > 4)
        return kStatusBadLevel;
    output.clear();
    auto coder = std::make_unique<RCompress>(input, length, output, level);
    coder->Compress();
    return kStatusOk;
}

int ExpandBytes(const std::uint8_t* input, std::size_t length, std::vector<std::uint8_t>& output,
                std::size_t maxOutput, int level)
{
    if (level < 0 || level > 4)
        return kStatusBadLevel;
    output.clear();
    auto decoder = std::make_unique<RExpand>(input, length, output, maxOutput, level);
    const int status = decoder->Expand();
    decoder->Trim();
    return status;
}

// Decodes straight into a buffer of exactly the expected size.
static bool ExpandInto(const std::uint8_t* input, std::size_t length, std::uint8_t* output, std::size_t expected)
{
    auto decoder = std::make_unique<RExpand>(input, length, output, expected, 0);
    return decoder->Expand() == kStatusOk && decoder->Size() == expected;
}

} // namespace HusVip

bool HusVipCodec::Compress(const char*, const std::uint8_t* input, std::size_t length,
                           std::vector<std::uint8_t>& output) const
{
    std::vector<std::uint8_t> packed;
    if (HusVip::CompressBytes(input, length, packed) != HusVip::kStatusOk)
        return false;
    output = std::move(packed);
    return true;
}

bool HusVipCodec::Decompress(const char*, const std::uint8_t* input, std::size_t length, std::uint8_t* output,
                             std::size_t expectedLength) const
{
    return HusVip::ExpandInto(input, length, output, expectedLength);
}

std::unique_ptr<IHusVipCodec> MakeHusVipCodec()
{
    return std::make_unique<HusVipCodec>();
}

namespace {
std::vector<std::uint8_t> RestOf(IArchiverStream& from)
{
    const std::uint64_t size = from.GetSize(), pos = from.GetPos();
    std::vector<std::uint8_t> bytes(pos < size ? static_cast<std::size_t>(size - pos) : 0);
    bytes.resize(bytes.empty() ? 0 : from.Read(bytes.data(), bytes.size()));
    return bytes;
}
bool WriteAll(IArchiverStream& to, const std::vector<std::uint8_t>& bytes)
{
    return bytes.empty() || to.Write(bytes.data(), bytes.size()) == bytes.size();
}
} // namespace

bool GLCompress(IArchiverStream& from, IArchiverStream& to)
{
    const std::vector<std::uint8_t> plain = RestOf(from);
    std::vector<std::uint8_t> packed;
    return HusVip::CompressBytes(plain.data(), plain.size(), packed) == HusVip::kStatusOk && WriteAll(to, packed);
}

bool GLDecompress(IArchiverStream& from, IArchiverStream& to)
{
    const std::vector<std::uint8_t> packed = RestOf(from);
    std::vector<std::uint8_t> plain;
    // No expected size here, so a fixed bound: a stitch section holds at most
    // 5,000,000 one-byte records, and crafted input must not expand without limit.
    const std::size_t limit = std::size_t{16} << 20;
    return HusVip::ExpandBytes(packed.data(), packed.size(), plain, limit) == HusVip::kStatusOk && WriteAll(to, plain);
}

} // namespace QorSoftware::StitchFormats
