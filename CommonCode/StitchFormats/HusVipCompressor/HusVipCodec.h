#pragma once
// The sliding-window Huffman coder of the HUS and VIP stitch sections: an lh5-style
// block format with a 1 KiB window, 511 literal/length symbols (510 ends the data)
// and 15 position classes. Readers and writers only see IHusVipCodec.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::StitchFormats {

class IHusVipCodec {
public:
    virtual ~IHusVipCodec() = default;
    // The section name ("Command", "X data", "Y data") is for diagnostics only.
    virtual bool Compress(const char* sectionName, const std::uint8_t* input, std::size_t length,
                          std::vector<std::uint8_t>& output) const = 0;
    // True only when the data decode cleanly to exactly expectedLength bytes. Decodes
    // in place: after a failure the output may hold part of the data.
    virtual bool Decompress(const char* sectionName, const std::uint8_t* input, std::size_t length,
                            std::uint8_t* output, std::size_t expectedLength) const = 0;
};

class HusVipCodec final : public IHusVipCodec {
public:
    bool Compress(const char* sectionName, const std::uint8_t* input, std::size_t length,
                  std::vector<std::uint8_t>& output) const override;
    bool Decompress(const char* sectionName, const std::uint8_t* input, std::size_t length,
                    std::uint8_t* output, std::size_t expectedLength) const override;
};

std::unique_ptr<IHusVipCodec> MakeHusVipCodec();

// The same coding between two streams: everything from the source's position to its
// end, appended at the destination's position. True on success.
bool GLCompress(IArchiverStream& from, IArchiverStream& to);
bool GLDecompress(IArchiverStream& from, IArchiverStream& to);

namespace HusVip {
// Status values of the coder.
constexpr int kStatusOk = 0;
constexpr int kStatusBadLevel = -1990;
constexpr int kStatusBadTable = -1989;
constexpr int kStatusCorrupt = -1988; // a stream that refers outside its data or tables

// Level 0 to 4 selects a window of 2^(level + 10) bytes; the stitch formats use 0.
int CompressBytes(const std::uint8_t* input, std::size_t length, std::vector<std::uint8_t>& output, int level = 0);
// Decodes until the end code, a failure, or more than maxOutput bytes.
int ExpandBytes(const std::uint8_t* input, std::size_t length, std::vector<std::uint8_t>& output,
                std::size_t maxOutput, int level = 0);
} // namespace HusVip

} // namespace QorSoftware::StitchFormats
