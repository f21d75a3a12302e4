#pragma once
// The two-byte stitch words of the Janome files, shared by JEF and SEW: the word
// constants, the long-jump writer and the body reader.
#include "StitchFormats/Stitches.h"
#include "Fundamentals/ByteReader.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::StitchFormats {

// The two-byte stitch words.
inline constexpr std::uint8_t SewJumpStch[2] = {0x80, 0x02};
inline constexpr std::uint8_t SewZero[2] = {0x00, 0x00};
inline constexpr std::uint8_t SewColourStch[2] = {0x80, 0x01};
inline constexpr std::uint8_t SewEndStch[2] = {0x80, 0x10};
inline constexpr std::uint8_t SewStraightStch[2] = {0x07, 0x00};

// The move as jumps of at most 60 units per axis that add up exactly; returns the
// number of words written.
int InsertSewLongJump(ByteWriter& out, int dx, int dy);
// Sums the leading jumps of stitch words at the reader's position; leaves it at the
// first other word.
void GetLengthFirstSewJump(ByteReader& in, int& dx, int& dy);

// The whole body at the reader's position: the leading jumps as one move shifted by
// (shiftX, shiftY) and split into 8 mm pieces, then the words (colours are palette
// indices of the file's thread list, already looked up). False past the record limit.
bool ReadSewBody(ByteReader& in, const std::vector<int>& threadIndices, int shiftX, int shiftY, StitchRecords& records,
                 std::vector<unsigned>& colours);
// The same into an empty vector.
bool ReadSewBody(ByteReader& in, const std::vector<int>& threadIndices, int shiftX, int shiftY,
                 std::vector<CStitch>& records, std::vector<unsigned>& colours);

} // namespace QorSoftware::StitchFormats
