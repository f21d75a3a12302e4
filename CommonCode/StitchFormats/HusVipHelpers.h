#pragma once
// Moving HUS and VIP sections and texts between the codec and a stream.
#include <cstdint>
#include <string>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::StitchFormats {
class IHusVipCodec;
}

namespace QorSoftware::StitchFormats::HusVipHelpers {

// Compresses the bytes and writes them; offset receives the position they start at.
bool WriteCompressedData(IArchiverStream& out, int& offset, const std::uint8_t* bytes, std::size_t length,
                         const char* sectionName, const IHusVipCodec* codec);
// Decompresses the bytes from start to end into exactly outputLength bytes. False for
// a range that does not lie inside the stream.
bool ReadCompressedStitchData(IArchiverStream& in, long start, long end, std::uint8_t* output,
                              std::size_t outputLength, const char* sectionName, const IHusVipCodec* codec);
// The stream size, lowered to each other offset that lies above start.
long GetEndOfCompressedBuffer(IArchiverStream& in, long start, long other1, long other2);
// A count of UTF-16 units (with the terminating 0), then the units.
bool WriteUnicodeCharacters(IArchiverStream& out, const std::wstring& text, int& offset);
// 0 read, 1 empty, 2 no note (offset < 1), 3 truncated or oversized; text empty unless 0.
int ReadUnicodeCharacters(IArchiverStream& in, int offset, std::wstring& text);

} // namespace QorSoftware::StitchFormats::HusVipHelpers
