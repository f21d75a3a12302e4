// A floppy image fed arbitrary bytes: the input is the start of the plain sector
// sequence (boot sector, FATs, root, data), laid into a track image in a private folder;
// the image is listed, every file read out, folders made and the disk unpacked.
#include "fuzz/FuzzFloppyBytes.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/EmbroideryStickDevice.h"
#include "StitchFormatsAtelierI/FAT12/VFDImage.h"

#include <cstddef>
#include <cstdint>

using namespace QorSoftware::AtelierI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDMVHelpers::CWorkingFolder folder;
    if (!folder.IsValid())
        return 0;
    const std::wstring image = folder.Path() + L"/VFD.bin";
    if (!QorFuzz::WriteFloppyImage(image, data, size))
        return 0;
    CVFDDir dir;
    if (dir.Dir(image)) {
        VFDImage vfd;
        if (vfd.OpenVFD(image)) {
            vfd.DrvSpace();
            for (const auto& entry : dir.m_list)
                if (!entry.empty() && entry.back() != L'\\')
                    vfd.GetFile(entry, folder.Path() + L"/out");
            vfd.MakeDir(L"\\NEWDIR");
            vfd.CloseVFD();
        }
    }
    CEmbroideryStickDevice device(nullptr, nullptr);
    device.ReadFilesFromVFD(image, folder.Path() + L"/unpacked/");
    return 0;
}
