// A floppy image fed arbitrary bytes: the input is the start of the plain sector
// sequence (boot sector, FATs, root, data), laid into a track image in a private folder;
// the image is listed, every file read out, folders made and the disk unpacked.
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/EmbroideryStickDevice.h"
#include "StitchFormatsAtelierI/FAT12/LLImage.h"
#include "StitchFormatsAtelierI/FAT12/VFDImage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace QorSoftware::AtelierI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDMVHelpers::CWorkingFolder folder;
    if (!folder.IsValid())
        return 0;
    const std::wstring image = folder.Path() + L"/VFD.bin";
    {
        cLL_Image ll;
        if (!ll.LL_ImageFileFormatNewDisk(image) || !ll.LL_ImageFileOpen(image))
            return 0;
        std::uint8_t sector[512];
        for (std::uint32_t lba = 0; lba < 2880 && 512 * static_cast<size_t>(lba) < size; ++lba) {
            std::memset(sector, 0, sizeof sector);
            std::memcpy(sector, data + 512 * lba, std::min<size_t>(512, size - 512 * lba));
            ll.LL_WriteSector(lba / 36, (lba / 18) % 2, lba % 18, sector);
        }
        ll.LL_ImageFileClose();
    }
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
