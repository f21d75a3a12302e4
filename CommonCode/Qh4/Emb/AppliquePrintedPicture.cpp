/*
 * Loads an encoded picture from a file or a byte block and hands it to an appliqué record. The
 * path overload only gathers the bytes; the byte overload decodes them to learn format and size,
 * then stores the encoded bytes, not the decoded pixels.
 */
#include "Qh4/Emb/AppliqueData.h"

#include "Fundamentals/FileSystem.h"
#include "Graphics/OSX/ImageIO.h"

#include <cstdio>
#include <limits>

namespace QorSoftware::Qh4 {

bool SetAppliqueDataToPrintedApplique(AppliqueData& data, const std::wstring& path)
{
    std::FILE* file = wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> block(1 << 20);
    size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0)
        bytes.insert(bytes.end(), block.begin(), block.begin() + got);
    // fread returns 0 at the end of the file and on an error alike, so the error flag is read
    // before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || bytes.empty())
        return false;
    return SetAppliqueDataToPrintedApplique(data, std::move(bytes));
}

bool SetAppliqueDataToPrintedApplique(AppliqueData& data, std::vector<uint8_t> bytes)
{
    // The decoder takes a 32-bit length, so a larger block is refused rather than cut by the cast.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        return false;
    Graphics::DIB_ARGB dib;
    if (!Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(bytes.data(), uint32_t(bytes.size()), dib))
        return false;
    AppliqueData::ImageType type;
    switch (dib.format) {
    case Graphics::ImageFileFormat::Png:
        type = AppliqueData::ImageType::Png;
        break;
    case Graphics::ImageFileFormat::Jpeg:
        type = AppliqueData::ImageType::Jpeg;
        break;
    default:
        return false;
    }
    // The record is first touched here, after every check has passed.
    data.SetToPrintedApplique(std::move(bytes), CommonTypes::SizeI{int32_t(dib.width), int32_t(dib.height)}, type);
    return true;
}

} // namespace QorSoftware::Qh4
