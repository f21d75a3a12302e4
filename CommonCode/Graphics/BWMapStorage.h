#pragma once
// Exchanged forms of one-bit maps: run-length bytes, thresholded pictures, black and
// white colour pictures and TGA files. The archived form is BWMap::Serialize.
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/BWMap.h"
#include "Graphics/ColourMap32bit.h"

#include <string>
#include <vector>

namespace QorSoftware::Graphics {

// Per row: a code c < 255 is c unset pixels then one set pixel, 255 is 255 unset
// pixels; a row's last code may end it on unset pixels. No header.
void CompressRLE(const BWMap& map, std::vector<uint8_t>& out);
// Never reads past data; a short input leaves the rest of the map unset.
void DecompressRLE(BWMap& map, unsigned width, unsigned height, const std::vector<uint8_t>& data);
// Whether the codes end every row exactly on its last pixel and all of them are used,
// as CompressRLE writes them.
bool RLEFillsExactly(unsigned width, unsigned height, const std::vector<uint8_t>& data);

// Pixels at least as bright as the threshold are set (blue weighs 0.144, so white is 1.03).
BWMap MakeBWMapByThresholding(const CColourMap32bit& picture, float threshold);
// Set pixels become opaque white, unset ones opaque black.
void ConvertToCm32(const BWMap& map, CColourMap32bit& out);

bool SaveAsTga(const BWMap& map, IArchiverStream& stream);
// Replaces the file atomically; false when it cannot be written.
bool SaveAsTga(const BWMap& map, const std::string& path);

} // namespace QorSoftware::Graphics
