/*
 * Converts colours and pixel data between platform objects and plain words, and reads the user's
 * cut-out fill from the stored preferences. The CutOutFill constructor starts from a built-in
 * colour and texture, lets usable stored values replace them, and passes the colour through
 * NSColorToCOLORREF to get its 0x00BBGGRR word.
 */
#include "Qh4/Drawing/Cocoa/PlatformColour.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/ColorArchive.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Drawing/CutOutFill.h"

#include <cstring>

namespace QorSoftware::ObjC {

using namespace QorPlatform::Graphics;

// An almost opaque colour is converted directly and the background is ignored. Otherwise the
// colour is painted over the background in a small bitmap and read back, so half-transparent white
// over 0x808080 gives about 191 per channel.
optional<uint32_t> NSColorToCOLORREF(const Color& colour, bool sRGB, uint32_t background)
{
    // Every colour of ours is RGB, so the conversion to an RGB space always succeeds.
    if (colour.alpha > 0.9990000128746033) {
        // The factor just under 256 maps 1.0 to 255 instead of 256, which the mask would turn into
        // 0. For example 0.698 gives 178.
        const auto byte = [](double c) { return uint32_t(int64_t(c * 255.99899291992188)) & 0xFF; };
        return optional<uint32_t>(byte(colour.red) | byte(colour.green) << 8 | byte(colour.blue) << 16);
    }
    auto rep = BitmapImageRep::Create(8, 8, 8, 3, false, false, ColorSpaceName::CalibratedRGB, 0, 32, 32);
    if (!rep)
        return {};
    // Retagging replaces rep, so it has to come before the context is made on it.
    if (sRGB)
        rep = rep->RetaggedWithColorSpace(ColorSpaceName::SRGB);
    if (!rep)
        return {};
    {
        auto ctx = GraphicsContext::WithBitmapImageRep(rep);
        if (!ctx)
            return {};
        // Saved and restored around the drawing so that the caller's current context comes back.
        GraphicsContext::SaveGraphicsState();
        GraphicsContext::SetCurrentContext(ctx);
        const Color back{float(background & 0xFF) / 255.0f, float((background >> 8) & 0xFF) / 255.0f,
                         float((background >> 16) & 0xFF) / 255.0f, 1.0};
        ctx->FillRect({-2, -2, 10, 10}, back, CompositingOperation::SourceOver);
        ctx->FillRect({-2, -2, 10, 10}, colour, CompositingOperation::SourceOver);
        GraphicsContext::RestoreGraphicsState();
        ctx->Flush();
    }
    uint32_t sum[3] = {0, 0, 0};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t s[4];
            rep->GetSamples8(x, y, s);
            for (int c = 0; c < 3; ++c)
                sum[c] += s[c];
        }
    // Averages the 64 pixels per channel, rounding down.
    return optional<uint32_t>(sum[0] / 64 | (sum[1] / 64) << 8 | (sum[2] / 64) << 16);
}

} // namespace QorSoftware::ObjC

namespace QorSoftware {

std::shared_ptr<QorPlatform::Graphics::BitmapImageRep> dataToImageABGR(const uint8_t* data, int width, int height)
{
    using namespace QorPlatform::Graphics;
    if (!data || width <= 0 || height <= 0)
        return nullptr;
    auto rep = BitmapImageRep::Create(width, height, 8, 4, true, false, ColorSpaceName::DeviceRGB, 0, width * 4, 32);
    if (!rep)
        return nullptr;
    // The rows were created width * 4 bytes long, without padding, so one copy fits. The data must
    // hold width * height * 4 bytes and is not needed afterwards.
    std::memcpy(rep->BitmapData(), data, size_t(width) * size_t(height) * 4);
    return rep;
}

} // namespace QorSoftware

namespace QorSoftware::Qh4::Drawing {

CutOutFill::CutOutFill(CutOutFillOSX)
{
    const QorPlatform::Foundation::UserDefaults defaults("com.skeinhub.dirozarida1.configure");
    using QorPlatform::Foundation::DefaultsValue;
    QorPlatform::Graphics::Color c{0.55686274509803924, 0.69803921568627447, 0.83137254901960789, 1.0};
    if (const auto stored = defaults.CopyAppValue("QorCutoutTextureColor"))
        if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&*stored))
            if (const auto colourObject = QorPlatform::Graphics::UnarchiveColor(*bytes))
                c = *colourObject;
    // A translucent stored colour is blended over mid grey. The fallback word equals the built-in
    // colour: 142, 178, 212 is 0x8E, 0xB2, 0xD4.
    const optional<uint32_t> word = ObjC::NSColorToCOLORREF(c, false, 0x808080);
    colour = word ? *word : 0x00D4B28Eu;
    texture = 7;
    if (const auto stored = defaults.CopyAppValue("QorCutoutTexture"))
        if (const double* number = std::get_if<double>(&*stored)) {
            const double v = *number;
            // The range test precedes the cast, since converting an out-of-range double is
            // undefined; NaN fails it too. 3.9 becomes 3, while 8 or 1e12 ends as -1. The 7 set
            // above stays only if no number is stored.
            const int32_t i = v >= -2147483648.0 && v <= 2147483647.0 ? int32_t(v) : -1;
            texture = i >= 0 && i <= 7 ? i : -1;
        }
}

} // namespace QorSoftware::Qh4::Drawing
