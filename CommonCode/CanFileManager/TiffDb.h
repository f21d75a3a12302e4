#pragma once
// The small TIFF reader of the system fill-pattern file: little-endian files only,
// uncompressed strips of 1-bit, 8-bit indexed and 24-bit pixels. Every count and
// offset of the file is checked against its size before it is read or allocated.
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace QorSoftware {

class CTiffDb {
public:
    enum class Tags : uint16_t {
        ImageWidth = 256,
        ImageLength = 257,
        BitsPerSample = 258,
        Compression = 259,
        ImageDescription = 270,
        StripOffsets = 273,
        SamplesPerPixel = 277,
        RowsPerStrip = 278,
        ColorMap = 320,
    };
    struct TagAndData {
        uint16_t tag = 0;
        uint16_t type = 0;
        uint32_t count = 0;
        uint32_t value = 0; // the value itself when it fits in four bytes, else its offset
    };
    using TagMap = std::map<Tags, TagAndData>;

    class IReadImage {
    public:
        virtual ~IReadImage() = default;
        virtual void SetSize(unsigned width, unsigned height) = 0;
        virtual void SetPixel(unsigned x, unsigned y, unsigned char alpha, unsigned char red, unsigned char green,
                              unsigned char blue) = 0;
    };

    // A chain longer than this is taken for a damaged file.
    static constexpr size_t kMaxPages = 4096;

    CTiffDb() = default;
    ~CTiffDb();
    CTiffDb(const CTiffDb&) = delete;
    CTiffDb& operator=(const CTiffDb&) = delete;

    // Takes the file over (it is closed with the reader, also on failure). Reads the
    // header and the whole directory chain.
    bool Open(FILE* file);
    // Appends the directory at offset and sets offset to the next one (0 at the end).
    bool ReadIfd(unsigned& offset);
    bool ReadImageDescription(unsigned long page, std::string& text);
    // 0 for a missing page, a compressed one or one without BitsPerSample.
    int GetImageBpp(unsigned long page) const;
    // Empty for an unknown type or values that do not lie inside the file.
    std::vector<unsigned> GetValues(const TagMap& page, Tags tag);
    bool ReadImage(unsigned long page, IReadImage& sink);

    size_t GetPageCount() const { return m_pages.size(); }
    const TagMap& GetPage(size_t page) const { return m_pages[page]; }

private:
    void Close();
    bool ReadAt(uint64_t offset, void* bytes, size_t count) const;
    std::vector<unsigned> Values(const TagMap& page, Tags tag) const;
    bool Fits(uint64_t offset, uint64_t count) const { return offset <= m_size && count <= m_size - offset; }

    FILE* m_file = nullptr;
    uint64_t m_size = 0;
    std::vector<TagMap> m_pages;
    std::set<unsigned> m_seenDirectories;
};

} // namespace QorSoftware
