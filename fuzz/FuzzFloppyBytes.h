#pragma once
// A floppy track image made from fuzz input: the bytes are the start of the plain sector
// sequence (boot sector, FATs, root, data); sectors past the input stay empty.
#include "StitchFormatsAtelierI/FAT12/LLImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace QorFuzz {

inline bool WriteFloppyImage(const std::wstring& image, const uint8_t* data, size_t size)
{
    QorSoftware::AtelierI::cLL_Image ll;
    if (!ll.LL_ImageFileFormatNewDisk(image) || !ll.LL_ImageFileOpen(image))
        return false;
    std::uint8_t sector[512];
    for (std::uint32_t lba = 0; lba < 2880 && 512 * static_cast<size_t>(lba) < size; ++lba) {
        std::memset(sector, 0, sizeof sector);
        std::memcpy(sector, data + 512 * lba, std::min<size_t>(512, size - 512 * lba));
        ll.LL_WriteSector(lba / 36, (lba / 18) % 2, lba % 18, sector);
    }
    return ll.LL_ImageFileClose();
}

} // namespace QorFuzz
