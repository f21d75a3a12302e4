#pragma once
// Uncompressed 32-bit true-colour TGA pictures: writing pictures and raw ARGB words,
// and reading such files back.
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"

#include <string>
#include <vector>

namespace QorSoftware::Graphics {

// 0 writes no footer; 1 appends the 26-byte TGA 2.0 footer.
enum TGAVersion : uint32_t { eTGAVersion0 = 0, eTGAVersion1 = 1 };

// All writers return true only when every byte was accepted; sizes above 65535 (which
// the 16-bit fields cannot hold) are refused without writing. Path forms replace the
// file atomically.
bool SaveAsTga(const CColourMap32bit& image, IArchiverStream& stream, TGAVersion version);
bool SaveAsTga(const uint32_t* argb, uint32_t width, uint32_t height, IArchiverStream& stream, TGAVersion version);
bool SaveAsTga(const std::vector<uint32_t>& argb, uint32_t width, uint32_t height, IArchiverStream& stream,
               TGAVersion version);
bool SaveAsTga(const CColourMap32bit& image, const std::string& path, TGAVersion version);
bool SaveAsTga(const std::vector<uint32_t>& argb, uint32_t width, uint32_t height, const std::string& path,
               TGAVersion version);

// Type 2 or 3, 32 bits per pixel; the ID field and a colour map are skipped, either
// origin is honoured. False (image unchanged) for anything else or short data.
bool LoadFromTgaARGB32(CColourMap32bit& image, const uint8_t* bytes, size_t count);
bool LoadFromTgaARGB32(CColourMap32bit& image, const std::string& path);

} // namespace QorSoftware::Graphics
