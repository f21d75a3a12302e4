// The disk menu file and a menu picture fed arbitrary bytes.
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/MenuFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace QorSoftware::AtelierI;

// Stores the input as a menu file, then gives it to two readers: the disk menu, which draws and
// rewrites what it accepts, and the stitch menu type reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDMVHelpers::CWorkingFolder folder;
    if (!folder.IsValid())
        return 0;
    const std::wstring path = folder.Path() + L"/MENU_SEL.PHV";
    std::FILE* file = std::fopen(CDMVHelpers::HostPath(path).c_str(), "wb");
    if (file == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    CDiskMenuFile disk;
    disk.Create(180, 172, 0);
    if (disk.ReadFromDisk(path)) {
        // Only entries 0 and 2 are set; the remaining ones default to false.
        const bool used[16] = {true, false, true, false};
        disk.DrawImage(used);
        // Writes to the input's own path, so the type read below follows this rewrite.
        disk.WriteToDisk(path, used);
    }
    std::uint8_t type = 0;
    CStitchMenuFile::ReadMenuTypeFromFile(path, type);
    return 0;
}
