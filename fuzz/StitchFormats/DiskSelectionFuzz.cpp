// The disk selection file of an embroidery stick fed arbitrary bytes.
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/EmbroideryStickDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace QorSoftware::AtelierI;

// Stores the input as a disk selection file in a working folder, reads it back and, if the read
// returns 0, writes the result over the same path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDMVHelpers::CWorkingFolder folder;
    if (!folder.IsValid())
        return 0;
    const std::wstring path = folder.Path() + L"/DISK_SEL.uhv";
    std::FILE* file = std::fopen(CDMVHelpers::HostPath(path).c_str(), "wb");
    if (file == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    // Closing flushes the buffered bytes, so it must come before the read.
    std::fclose(file);
    DiskSelectionInfo info;
    if (CEmbroideryStickDevice::ReadDiskSelectionFile(path, info) == 0)
        CEmbroideryStickDevice::WriteDiskSelectionFile(path, info);
    return 0;
}
