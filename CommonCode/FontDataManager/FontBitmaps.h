#pragma once
// Ready-made pictures of glyphs, several sizes per code, kept in one bitmap block of the
// font file: the check word, a directory of (code, width, height, offset) ended by a
// zero code, then the pixels (4 bytes R, G, B, A each, rows top to bottom).
#include "FontDataManager/FontDatabase.h"

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

namespace QorSoftware {

struct FdbBmp {
    uint32_t code = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    // From the start of the bitmap block; meaningful in a stored block only.
    uint32_t offset = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes

    friend bool operator<(const FdbBmp& a, const FdbBmp& b)
    {
        return std::tie(a.code, a.width, a.height) < std::tie(b.code, b.width, b.height);
    }
};
using FdbBmpSet = std::set<FdbBmp>;

inline constexpr std::size_t kBitmapDirectoryEntrySize = 12;
inline constexpr std::size_t kBytesPerPixel = 4;

// The pictures of the codes (all for an empty list) of the database's bitmap block;
// false without a block or without pictures. A block that does not begin with the
// check word, or whose pictures claim more bytes than the storage holds, throws
// CFontDatabase::Exception 2.
bool ReadBitmaps(CFontDatabase& database, FdbBmpSet& pictures, const std::vector<uint32_t>& codes);
// Appends a block of the pictures and enters it in the header (nothing and offset 0 for
// none); neither marks the database changed nor writes the header. A failed write
// throws CFontDatabase::Exception 3.
void WriteBitmaps(CFontDatabase& database, FontHeader& header, const FdbBmpSet& pictures);

} // namespace QorSoftware
