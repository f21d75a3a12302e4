/*
 * Builds 128 x 128 fabric tiles from built-in level tables and supplies their display names.
 * MakeTexture picks the table for the type, runs each level through a CSystem8Recolour with the
 * chosen colour and copies the opaque result into the image. FabricTextureLevel reads the same
 * tables through the same lookup, so it reports the levels MakeTexture uses.
 */
#include "Graphics/Textures/Textures.h"

#include "Fundamentals/TextEncodings.h"
#include "Graphics/Textures/FabricBackground.h"
#include "Localization/ILocalization.h"

#include <cstring>
#include <vector>

namespace QorSoftware::Graphics {

namespace {

namespace FabricTables {
#include "Graphics/Textures/FabricTextureTables.inc"
} // namespace FabricTables

const uint64_t* TableOf(FabricTypes type)
{
    switch (type) {
    case Canvas:
        return FabricTables::Canvas::hexData;
    case Fleece:
        return FabricTables::Fleece::hexData;
    case Knit:
        return FabricTables::Knit::hexData;
    case Sheer:
        return FabricTables::Sheer::hexData;
    case Silk:
        return FabricTables::Silk::hexData;
    case Towelling:
        return FabricTables::Towelling::hexData;
    case Woven:
        return FabricTables::Woven::hexData;
    default:
        return FabricTables::Aida::hexData;
    }
}

// Levels are packed lowest byte first: i = 10 is word 1 shifted right by 16 bits.
uint8_t LevelOf(const uint64_t* table, unsigned i)
{
    return static_cast<uint8_t>(table[i / 8] >> (8 * (i % 8)));
}

// table: 2048 words, eight levels each.
void MakeTextureImpl(CColourMap32bit& image, uint32_t colour, const uint64_t* table)
{
    // One recolourer serves the whole tile, so the colour is converted only for the first pixel.
    CSystem8Recolour recolour;
    auto impl = image.ImplData();
    impl.width = 128;
    impl.height = 128;
    image.ResizeAndFill(128 * 128, 0);
    std::vector<uint32_t> pixels(128 * 128);
    for (unsigned i = 0; i < pixels.size(); ++i)
        pixels[i] = recolour(LevelOf(table, i), colour) | 0xFF000000u;
    std::memcpy(image.GetData(), pixels.data(), pixels.size() * sizeof(uint32_t));
}

} // namespace

std::wstring GetTextureName(FabricTypes type)
{
    const auto localization = Localization::MakeDefaultOSLocalization();
    if (!localization)
        return {};
    const uint16_t t = type;
    // Types 1 to 7 map to string IDs 5 to 11 and the rest to 4. For type 0 the subtraction wraps
    // to 65535 in 16 bits, which fails the test just as 8 and above do.
    const int id = static_cast<uint16_t>(t - 1) < 7 ? t + 4 : 4;
    return Utf8ToUtf16(localization->GetLocalizedString(static_cast<Localization::StringID>(id)));
}

void MakeTexture(CColourMap32bit& image, uint32_t colour, FabricTypes type)
{
    MakeTextureImpl(image, colour, TableOf(type));
}

// A tile has 128 * 128 = 16384 levels, so larger indices wrap around instead of running past the
// table.
uint8_t FabricTextureLevel(FabricTypes type, unsigned i) { return LevelOf(TableOf(type), i % 16384); }

} // namespace QorSoftware::Graphics
