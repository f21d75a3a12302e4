/*
 * Swaps the picture in each fabric appliqué stitch for a small JPEG texture in one colour.
 * OptimizeDesign walks the stitches of the source and copies the data of each one it changes. It
 * then lets TextureJpeg render the texture and stores the result in a clone made at the first
 * change. The source is only read, so callers that share it see no difference.
 */
#include "Qh4/Emb/OptimizeDesign.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"
#include "Graphics/Textures/Textures.h"
#include "Qh4/Emb/AppliqueData.h"

#include <map>
#include <random>

namespace QorSoftware::Qh4 {

namespace {

// Renders the fabric in the given colour, reorders the pixel bytes for the encoder and returns the
// JPEG bytes.
std::vector<std::uint8_t> TextureJpeg(AppliqueData::RGB colour, std::uint8_t fabric)
{
    Graphics::CColourMap32bit image;
    const auto type = static_cast<Graphics::FabricTypes>(fabric <= 7 ? fabric : 0);
    // The colour goes in with red in the lowest byte: red 0x12, green 0x34, blue 0x56 becomes
    // 0x563412.
    Graphics::MakeTexture(image, colour.red | (colour.green << 8) | (std::uint32_t(colour.blue) << 16), type);
    const CommonTypes::SizeI size = image.GetSize();
    std::vector<std::uint8_t> pixels(std::size_t(size.width) * size.height * 4);
    const std::uint32_t* words = image.GetData();
    for (std::size_t i = 0; i < std::size_t(size.width) * size.height; ++i) {
        // Red first: bytes 0 and 2 of the image's pixel change places.
        const std::uint32_t w = words[i];
        pixels[4 * i + 0] = std::uint8_t(w >> 16);
        pixels[4 * i + 1] = std::uint8_t(w >> 8);
        pixels[4 * i + 2] = std::uint8_t(w);
        pixels[4 * i + 3] = std::uint8_t(w >> 24);
    }
    return Graphics::MakeImageIO()->EncodedJpgBytesFromARGB(std::uint32_t(size.width), std::uint32_t(size.height),
                                                          pixels.data(), std::uint32_t(size.width) * 4, false, {});
}

} // namespace

std::shared_ptr<IEmbSubDesign> OptimizeDesign(const std::shared_ptr<IEmbSubDesign>& design,
                                              const OptimizeQh4Parameters& p)
{
    if (!design)
        return nullptr;
    std::mt19937 random; // the default seed, so the same design gets the same colours
    std::map<std::uint32_t, AppliqueData::RGB> colours;
    std::shared_ptr<IEmbSubDesign> result;
    for (unsigned i = 0; i < design->GetStitchCount(); ++i) {
        if (!p.apply)
            break;
        const CEmbStitch stitch = design->GetStitchAt(i);
        const auto* data = dynamic_cast<const AppliqueData*>(stitch.GetEmbStitchData());
        if (stitch.stitchType != EmbStitchType::Applique || data == nullptr ||
            data->type != AppliqueType::FabricApplique)
            continue;
        // The stitch data is reached through a const pointer and belongs to the source design, so
        // the edits go to a copy.
        auto changed = std::make_unique<AppliqueData>(*data);
        changed->type = AppliqueType::QuickApplique;
        changed->quickAppliqueColor = AppliqueData::RGB{p.red, p.green, p.blue};
        changed->renderingSize = CommonTypes::SizeF{128.0f, 128.0f};
        if (p.perPictureColours && data->imageData) {
            const auto key = static_cast<std::uint32_t>(data->imageData->size());
            // The first picture met takes the caller's colour; later keys draw theirs from the
            // generator.
            if (colours.empty())
                colours[key] = AppliqueData::RGB{p.red, p.green, p.blue};
            auto it = colours.find(key);
            if (it == colours.end()) {
                AppliqueData::RGB c;
                // Averaging a random byte with 255 keeps each channel in 127 to 255, hence light:
                // 0 gives 127, 100 gives 177.
                c.red = std::uint8_t((((random() >> 16) & 0xFF) + 255) / 2);
                c.green = std::uint8_t((((random() >> 16) & 0xFF) + 255) / 2);
                c.blue = std::uint8_t((((random() >> 16) & 0xFF) + 255) / 2);
                it = colours.emplace(key, c).first;
            }
            changed->quickAppliqueColor = it->second;
        }
        changed->quickAppliqueTexture = static_cast<AppliqueData::TextureType>(p.fabricType <= 7 ? p.fabricType : 0);
        changed->imageData = std::make_shared<const std::vector<std::uint8_t>>(
            TextureJpeg(changed->quickAppliqueColor, p.fabricType));
        changed->imageType = AppliqueData::ImageType::Jpeg;
        // Cloning waits for the first match, so a design without fabric appliqué costs no copy.
        if (!result)
            result = design->Clone();
        CEmbStitch updated = stitch;
        updated.stitchData = std::move(changed);
        result->SetStitchAt(updated, i);
    }
    // Without a changed stitch the recreation parameters stay too, even when clearing them was
    // asked for.
    if (!result)
        return design;
    if (p.clearRecreationParameters)
        result->SetRecreationParams(nullptr);
    return result;
}

} // namespace QorSoftware::Qh4
