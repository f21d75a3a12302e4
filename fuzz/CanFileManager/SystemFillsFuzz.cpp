// The system fill-pattern file: the bytes are read as the TIFF file of the system
// fill database (directory chain, categories of page 0, every pattern page) and page
// by page through the reader itself. Any input must end in pages read or refused;
// never a crash, a hang or an allocation beyond the input.
#include "CanFileManager/SystemFills.h"
#include "CanFileManager/TiffDb.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace {

constexpr int kMaxPagesTried = 64;

struct CountingSink : QorSoftware::CTiffDb::IReadImage {
    uint64_t pixels = 0;
    void SetSize(unsigned, unsigned) override {}
    void SetPixel(unsigned, unsigned, unsigned char, unsigned char, unsigned char, unsigned char) override { ++pixels; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0) {
        FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        QorSoftware::CTiffDb tiff;
        if (tiff.Open(file))
            for (size_t page = 0; page < tiff.GetPageCount() && page < size_t(kMaxPagesTried); ++page) {
                std::string text;
                tiff.ReadImageDescription(page, text);
                tiff.GetImageBpp(page);
                CountingSink sink;
                tiff.ReadImage(page, sink);
            }
    }
    static QorTest::ScratchFolder folder;
    const std::string path = folder.path("fills.bin");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    QorTest::InstallSettings({{"SystemFills", folder.wpath("fills.bin")}});
    auto fills = ShapeListObjects::MakeSystemFills();
    const int count = fills->GetNumberFillPatterns();
    for (const std::string& name : std::vector<std::string>(fills->GetSystemFillsCategories()))
        fills->GetSystemFillsCategoryValue(name);
    for (int index = 19; index < count && index < 20 + kMaxPagesTried; ++index)
        fills->GetBitmap(index);
    return 0;
}
