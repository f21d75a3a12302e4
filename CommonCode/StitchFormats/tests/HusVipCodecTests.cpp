/*
 * Checks the codec that packs and unpacks the sections of Hus and Vip designs, through its memory
 * interface, its stream functions and the bit writer and reader beneath them. Expected bit fields
 * pin down the packed layout for two simple inputs, and round trips over generated data check that
 * the two directions agree. Other tests shorten or alter a packed stream to see that decompression
 * refuses it or at least returns. The bit streams are compared with one-bit-at-a-time models built
 * in the test itself.
 */
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"
#include "StitchFormats/HusVipCompressor/HusVipBits.h"

#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace QorSoftware::StitchFormats;

namespace {

// The output buffer takes its size from the plain data because Decompress succeeds only for the
// exact length. The checks are non-fatal, so the caller's comparison still runs after a failure.
std::vector<std::uint8_t> RoundTrip(const std::vector<std::uint8_t>& plain)
{
    auto codec = MakeHusVipCodec();
    std::vector<std::uint8_t> packed;
    EXPECT_TRUE(codec->Compress("Command", plain.data(), plain.size(), packed));
    std::vector<std::uint8_t> back(plain.size());
    EXPECT_TRUE(codec->Decompress("Command", packed.data(), packed.size(), back.data(), back.size()));
    return back;
}

// Reads n bits most significant first, the way the coder writes them.
struct BitReader {
    // Held by reference, so the vector has to outlive the reader. Get does no range check: the
    // caller must not ask for bits past the end.
    const std::vector<std::uint8_t>& bytes;
    std::size_t bit = 0;
    unsigned Get(int n)
    {
        unsigned v = 0;
        for (int i = 0; i < n; ++i, ++bit)
            v = (v << 1) | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
        return v;
    }
};

} // namespace

TEST(HusVipCodec, EmptyInputIsOneBlockWithTheEndCodeOnly)
{
    std::vector<std::uint8_t> packed;
    ASSERT_TRUE(MakeHusVipCodec()->Compress("Command", nullptr, 0, packed));
    // 16 bits code count 1; one-symbol code-length table (5 bits 0, 5 bits 0);
    // one-symbol literal table (9 bits 0, 9 bits 510); one-symbol position table
    // (5 bits 0, 5 bits class 0); the end code itself takes no bits; pad to a byte.
    BitReader r{packed};
    EXPECT_EQ(r.Get(16), 1u);
    EXPECT_EQ(r.Get(5), 0u);
    EXPECT_EQ(r.Get(5), 0u);
    EXPECT_EQ(r.Get(9), 0u);
    EXPECT_EQ(r.Get(9), 510u);
    EXPECT_EQ(r.Get(5), 0u);
    EXPECT_EQ(r.Get(5), 0u);
    // The fields add up to 16 + 5 + 5 + 9 + 9 + 5 + 5 = 54 bits, so two padding bits fill the
    // seventh byte.
    EXPECT_EQ(packed.size(), 7u); // 54 bits
    // Gives the zero-length output a real address to point at.
    std::uint8_t dummy = 0;
    EXPECT_TRUE(MakeHusVipCodec()->Decompress("Command", packed.data(), packed.size(), &dummy, 0));
}

TEST(HusVipCodec, RunOfEqualBytesIsOneLiteralAndFourMatches)
{
    const std::vector<std::uint8_t> plain(1000, 0x41);
    std::vector<std::uint8_t> packed;
    ASSERT_TRUE(MakeHusVipCodec()->Compress("X data", plain.data(), plain.size(), packed));
    BitReader r{packed};
    // Six codes: the literal, matches of 256, 256, 256 and 231, the end code.
    EXPECT_EQ(r.Get(16), 6u);
    EXPECT_EQ(RoundTrip(plain), plain);
}

TEST(HusVipCodec, RoundTripsDataOfEveryShape)
{
    // A fixed seed yields the same inputs on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<std::vector<std::uint8_t>> inputs;
    inputs.push_back({1});
    inputs.push_back({1, 2});
    inputs.push_back(std::vector<std::uint8_t>(1024, 9)); // exactly one window
    {
        std::vector<std::uint8_t> v(1024);
        for (auto& b : v) b = static_cast<std::uint8_t>(rng());
        inputs.push_back(v);
    }
    {
        // Stitch-like data: small offsets with repeats, long enough for many blocks.
        std::vector<std::uint8_t> v(200000);
        // Of every 37 bytes the first 20 follow i % 7 and the other 17 are random values from 0 to
        // 10, which mixes long matches with literals.
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<std::uint8_t>((i % 37 < 20) ? (i % 7) : (rng() % 11));
        inputs.push_back(v);
    }
    {
        std::vector<std::uint8_t> v(70000);
        for (auto& b : v) b = static_cast<std::uint8_t>(rng());
        inputs.push_back(v);
    }
    for (const auto& in : inputs)
        EXPECT_EQ(RoundTrip(in), in) << in.size();
}

TEST(HusVipCodec, DecompressRequiresTheExactLength)
{
    std::vector<std::uint8_t> plain(500);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> packed;
    auto codec = MakeHusVipCodec();
    ASSERT_TRUE(codec->Compress("Y data", plain.data(), plain.size(), packed));
    // One byte more than the plain data, so that the request for plain.size() + 1 below still has
    // room to write.
    std::vector<std::uint8_t> out(plain.size() + 1);
    EXPECT_FALSE(codec->Decompress("Y data", packed.data(), packed.size(), out.data(), plain.size() - 1));
    EXPECT_FALSE(codec->Decompress("Y data", packed.data(), packed.size(), out.data(), plain.size() + 1));
    EXPECT_TRUE(codec->Decompress("Y data", packed.data(), packed.size(), out.data(), plain.size()));
}

TEST(HusVipCodec, TruncatedOrCorruptStreamsFailWithoutOverrun)
{
    std::vector<std::uint8_t> plain(5000);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<std::uint8_t>((i * i) % 13);
    std::vector<std::uint8_t> packed;
    auto codec = MakeHusVipCodec();
    ASSERT_TRUE(codec->Compress("Command", plain.data(), plain.size(), packed));
    std::vector<std::uint8_t> out(plain.size());
    // Starts with an empty stream and stays below the full size, so no cut is the complete stream.
    for (std::size_t cut = 0; cut < packed.size(); cut += 7)
        EXPECT_FALSE(codec->Decompress("Command", packed.data(), cut, out.data(), out.size())) << cut;
    std::mt19937 rng(3);
    for (int trial = 0; trial < 300; ++trial) {
        auto bad = packed;
        bad[rng() % bad.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        // The result is ignored on purpose: a stream with one flipped bit may still decode to the
        // right length. The call only has to return without writing outside the buffer.
        codec->Decompress("Command", bad.data(), bad.size(), out.data(), out.size());
    }
    // Maximal count fields: a code-length table count of 31 and a long zero run.
    const std::vector<std::uint8_t> hostile{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(codec->Decompress("Command", hostile.data(), hostile.size(), out.data(), out.size()));
}

TEST(HusVipCodec, StreamFormsRoundTrip)
{
    std::vector<std::uint8_t> plain(3000);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<std::uint8_t>(i % 17);
    QorSoftware::Archivers::MemoryStreamRW source(plain), packed, back;
    ASSERT_TRUE(GLCompress(source, packed));
    // Back to the start, so that decompression reads from the first packed byte.
    packed.SetPos(0);
    ASSERT_TRUE(GLDecompress(packed, back));
    EXPECT_EQ(back.GetBytes(), plain);
}

// The word-at-a-time bit streams against the plain ones, a bit at a time: the same
// bytes for any run of codes, and the same values, look-ahead and stop past the end.
TEST(HusVipCodec, WordBitStreamsMatchTheirBitAtATimeForms)
{
    std::mt19937 rng(19);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<std::uint8_t> words;
        HusVip::BitWriter writer(words);
        std::vector<std::uint8_t> plain;
        std::size_t bits = 0;
        const int codes = static_cast<int>(rng() % 400);
        for (int i = 0; i < codes; ++i) {
            // Odd trials use widths of 0 to 16 bits, even ones 0 to 56.
            const int n = static_cast<int>(rng() % (trial % 2 ? 17 : 57));
            // The shift keeps the top n of 64 random bits, so the value fits its width. Zero is
            // handled apart because shifting a 64-bit value by 64 is undefined.
            const std::uint64_t value = n == 0 ? 0 : ((std::uint64_t{rng()} << 32) | rng()) >> (64 - n);
            writer.Reserve(8);
            if (rng() % 2) {
                writer.Put(n, value);
            } else {
                // Direct writes and sink writes mix at random within one stream, so End must hand
                // the sink's state back for the next Put to continue at the right bit.
                HusVip::BitWriter::Sink sink = writer.Begin();
                sink.Put(n, value);
                writer.End(sink);
            }
            // The model appends a zero byte at each multiple of eight and sets bits from the top
            // down: bit 10 goes to byte 1, shifted left by 5.
            for (int b = n - 1; b >= 0; --b, ++bits) {
                if (bits % 8 == 0)
                    plain.push_back(0);
                plain.back() |= static_cast<std::uint8_t>(((value >> b) & 1u) << (7 - bits % 8));
            }
        }
        // Needed before comparing, since the last byte may be only partly filled; the model pads
        // it with zeros.
        writer.Finish();
        ASSERT_EQ(words, plain) << trial;
    }
    for (int trial = 0; trial < 200; ++trial) {
        // The first 40 trials have lengths 0 to 39, so the empty input and very short ones are
        // certain to occur.
        std::vector<std::uint8_t> bytes(trial < 40 ? static_cast<std::size_t>(trial) : rng() % 600);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(rng());
        std::size_t taken = 0;
        const auto bitAt = [&](std::size_t at) -> unsigned {
            return at / 8 < bytes.size() ? (bytes[at / 8] >> (7 - at % 8)) & 1u : 0u;
        };
        HusVip::BitReader words{bytes.data(), bytes.size()};
        // The single explicit fill. After it GetBits alone has to keep 16 bits ready for the next
        // Peek16.
        words.Fill(16);
        for (int i = 0; i < 600 && !words.stopped; ++i) {
            unsigned next16 = 0;
            for (std::size_t k = 0; k < 16; ++k)
                next16 = (next16 << 1) | bitAt(taken + k);
            ASSERT_EQ(words.Peek16(), next16) << trial << " " << i;
            const int n = static_cast<int>(rng() % 17);
            unsigned expected = 0;
            for (int k = 0; k < n; ++k, ++taken)
                expected = (expected << 1) | bitAt(taken);
            ASSERT_EQ(words.GetBits(n), expected) << trial << " " << i;
            // Bytes wanted so far: enough for 16 bits beyond those taken; five past the
            // end stop the stream.
            const std::size_t wanted = (taken + 16 + 7) / 8;
            ASSERT_EQ(words.stopped, wanted >= bytes.size() + 5) << trial << " " << i;
        }
    }
}
