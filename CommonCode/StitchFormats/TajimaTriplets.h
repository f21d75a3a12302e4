#pragma once
// The Tajima triplet: three bytes holding x and y as five balanced-ternary digits each
// (weights 1, 3, 9, 27, 81), a plus and a minus bit a digit, and the record's flags in
// the high bits of the third byte. The plain digit rule and the tables the reader and
// writer take their words from, all built by the compiler from it.
#include "StitchFormats/MoveLimits.h"

#include <cstdint>

namespace QorSoftware::StitchFormats::DstTriplets {

inline constexpr int kDigits = 5;
inline constexpr int kWeights[kDigits] = {1, 3, 9, 27, 81};

// Bits of the plus and minus digit of each weight: {byte index, plus mask, minus mask}.
struct DigitBits {
    int byte;
    std::uint8_t plus, minus;
};
inline constexpr DigitBits kYBits[kDigits] = {
    {0, 0x80, 0x40}, {1, 0x80, 0x40}, {0, 0x20, 0x10}, {1, 0x20, 0x10}, {2, 0x20, 0x10}};
inline constexpr DigitBits kXBits[kDigits] = {
    {0, 0x01, 0x02}, {1, 0x01, 0x02}, {0, 0x04, 0x08}, {1, 0x04, 0x08}, {2, 0x04, 0x08}};

// Flags of the third byte: always set, jump, and colour change with jump; with all four
// high bits the record ends the design.
inline constexpr std::uint8_t kAlwaysSet = 0x03;
inline constexpr std::uint8_t kJumpFlag = 0x80;
inline constexpr std::uint8_t kColourFlags = 0xC0;
inline constexpr std::uint8_t kEndFlags = 0xF0;

constexpr void EncodeAxis(int v, const DigitBits* bits, std::uint8_t* b)
{
    for (int i = 0; i < kDigits; ++i) {
        int d = v % 3; // balanced ternary digit
        v /= 3;
        if (d == 2) {
            d = -1;
            ++v;
        } else if (d == -2) {
            d = 1;
            --v;
        }
        if (d == 1)
            b[bits[i].byte] |= bits[i].plus;
        else if (d == -1)
            b[bits[i].byte] |= bits[i].minus;
    }
}

constexpr int DecodeAxis(const std::uint8_t* b, const DigitBits* bits)
{
    int v = 0;
    for (int i = 0; i < kDigits; ++i) {
        if (b[bits[i].byte] & bits[i].plus)
            v += kWeights[i];
        if (b[bits[i].byte] & bits[i].minus)
            v -= kWeights[i];
    }
    return v;
}

// Every digit lies in one byte, so an axis is the sum of what each byte gives on its own:
// x + 256 in the low half of a word and y + 256 in the high half, so that the three
// words of a triplet add up without a carry between the halves.
inline constexpr std::uint32_t kDigitBias = 0x100;
inline constexpr std::uint32_t kZeroMove = 3 * kDigitBias | 3 * kDigitBias << 16;

struct ByteDigits {
    std::uint32_t xy[3][256] = {};
    constexpr ByteDigits()
    {
        for (int j = 0; j < 3; ++j)
            for (int v = 0; v < 256; ++v) {
                std::uint8_t b[3] = {0, 0, 0};
                b[j] = static_cast<std::uint8_t>(v);
                xy[j][v] = static_cast<std::uint32_t>(DecodeAxis(b, kXBits) + static_cast<int>(kDigitBias)) |
                           static_cast<std::uint32_t>(DecodeAxis(b, kYBits) + static_cast<int>(kDigitBias)) << 16;
            }
    }
};
inline constexpr ByteDigits kByteDigits;

// The biased sum of a triplet's moves (kZeroMove for no move).
inline std::uint32_t BiasedMove(const std::uint8_t* b)
{
    return kByteDigits.xy[0][b[0]] + kByteDigits.xy[1][b[1]] + kByteDigits.xy[2][b[2]];
}

// The three bytes of every value from -kMaxTripletMove to kMaxTripletMove, x and y
// apart, in one word each (byte 0 lowest), indexed by value + kMaxTripletMove.
struct TernaryWords {
    std::uint32_t x[2 * kMaxTripletMove + 1] = {};
    std::uint32_t y[2 * kMaxTripletMove + 1] = {};
    constexpr TernaryWords()
    {
        for (int v = -kMaxTripletMove; v <= kMaxTripletMove; ++v) {
            std::uint8_t bx[3] = {0, 0, 0}, by[3] = {0, 0, 0};
            EncodeAxis(v, kXBits, bx);
            EncodeAxis(v, kYBits, by);
            x[v + kMaxTripletMove] = static_cast<std::uint32_t>(bx[0] | bx[1] << 8 | bx[2] << 16);
            y[v + kMaxTripletMove] = static_cast<std::uint32_t>(by[0] | by[1] << 8 | by[2] << 16);
        }
    }
};
inline constexpr TernaryWords kTernaryWords;

// A stitch's triplet as a word (its fourth byte zero); dx and dy within kMaxTripletMove.
constexpr std::uint32_t StitchWord(int dx, int dy)
{
    return kTernaryWords.x[dx + kMaxTripletMove] | kTernaryWords.y[dy + kMaxTripletMove] |
           static_cast<std::uint32_t>(kAlwaysSet) << 16;
}

inline std::uint8_t* PutTriplet(std::uint8_t* out, int dx, int dy, bool jump)
{
    const std::uint32_t word = StitchWord(dx, dy);
    out[0] = static_cast<std::uint8_t>(word);
    out[1] = static_cast<std::uint8_t>(word >> 8);
    out[2] = static_cast<std::uint8_t>(word >> 16 | (jump ? kJumpFlag : 0));
    return out + 3;
}

// A move beyond one triplet goes as two halves.
inline std::uint8_t* PutMove(std::uint8_t* out, int dx, int dy, bool jump)
{
    if (dx < -kMaxTripletMove || dx > kMaxTripletMove || dy < -kMaxTripletMove || dy > kMaxTripletMove) {
        out = PutTriplet(out, dx / 2, dy / 2, jump);
        return PutTriplet(out, dx - dx / 2, dy - dy / 2, jump);
    }
    return PutTriplet(out, dx, dy, jump);
}

} // namespace QorSoftware::StitchFormats::DstTriplets
