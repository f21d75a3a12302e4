#pragma once
// Fabric tiles: one of eight built-in 128 x 128 grey patterns in a chosen colour.
#include "Graphics/ColourMap32bit.h"

#include <cstdint>
#include <string>

namespace QorSoftware::Graphics {

enum FabricTypes : uint16_t {
    Aida = 0,
    Canvas = 1,
    Fleece = 2,
    Knit = 3,
    Sheer = 4,
    Silk = 5,
    Towelling = 6,
    Woven = 7,
};

// The display name; other values name Aida.
std::wstring GetTextureName(FabricTypes type);

// The image becomes the 128 x 128 opaque tile of the pattern (Aida for unknown types)
// in the fabric colour 0x00BBGGRR.
void MakeTexture(CColourMap32bit& image, uint32_t colour, FabricTypes type);

// Grey level of pixel i of a pattern's tile, for checks of the built-in tables.
uint8_t FabricTextureLevel(FabricTypes type, unsigned i);

} // namespace QorSoftware::Graphics
