/*
 * Recolours a design's threads: each colour is run through an image enhancement and then matched
 * to the nearest thread a lookup knows. ColorToneDesign scales the window's amounts, works out the
 * new threads one after another through ProcessColourData, GetAdjustedThread and AdjustColour, and
 * writes them back once all are ready. Without a lookup or a match a thread stays as it was.
 */
#include "StitchAlgorithms/ColourTone/ColourToneQh4.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/ImageEnhance.h"
#include "Qh4Values/ColourEffect.h"

#include <vector>

namespace QorSoftware::StitchAlgorithmsQh4 {

using Qh4::CEmbThread;

uint32_t AdjustColour(uint32_t colour, double contrast, double brightness, double gamma)
{
    // The enhancer works on pictures, so the colour goes through as a single pixel, made opaque on
    // the way in and stripped of its top byte on the way out.
    Graphics::CColourMap32bit picture(1, 1);
    picture.GetData()[0] = colour | 0xFF000000u;
    Graphics::CImageEnhance::ImageEnhanceParams params;
    params.sharpness = 0;
    params.contrast = contrast;
    params.brightness = brightness;
    params.saturation = 1.0;
    params.hue = 0;
    params.gamma = gamma;
    Graphics::CImageEnhance::ProcessImage(&picture, params);
    return picture.GetData()[0] & 0x00FFFFFFu;
}

optional<CEmbThread> GetAdjustedThread(uint32_t colour, std::string manufacturer, double contrast, double brightness,
                                       double gamma, const std::unique_ptr<Data::IThreadLookup>& lookup)
{
    if (!lookup)
        return nullopt;
    const uint32_t c = AdjustColour(colour, contrast, brightness, gamma);
    CEmbThread result;
    // Red is the lowest byte: 0x00102030 is looked up as red 0x30, green 0x20, blue 0x10.
    if (!lookup->GetNearestThread(uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF),
                                  std::move(manufacturer), result))
        return nullopt;
    return result;
}

void ProcessColourData(CEmbThread& thread, std::string manufacturer, double contrast, double brightness, double gamma,
                       const std::unique_ptr<Data::IThreadLookup>& lookup)
{
    if (thread.colours.empty())
        return;
    // The name is handed on as a copy, so it is still there when the second needle's thread is
    // matched.
    auto adjust = [&](const CEmbThread& t) -> optional<CEmbThread> {
        if (t.colours.empty())
            return nullopt;
        return GetAdjustedThread(t.colours.front().rgb, manufacturer, contrast, brightness, gamma, lookup);
    };
    const optional<CEmbThread> adjusted = adjust(thread);
    if (!adjusted)
        return;
    CEmbThread working = thread;
    // A second needle's thread is matched too; one that cannot be matched stays.
    if (const auto* twin = dynamic_cast<const Qh4::CE_TwinNeedle*>(working.colourEffect.get())) {
        // A new effect is built rather than the old one changed, since a shared pointer may have
        // other holders.
        auto effect = std::make_shared<Qh4::CE_TwinNeedle>();
        effect->width = twin->width;
        const optional<CEmbThread> second = adjust(twin->secondThread);
        effect->SetSecondThread(second ? *second : twin->secondThread);
        working.colourEffect = effect;
    }
    if (const auto* dual = dynamic_cast<const Qh4::CE_DualNeedle*>(working.colourEffect.get())) {
        auto effect = std::make_shared<Qh4::CE_DualNeedle>();
        const optional<CEmbThread> second = adjust(dual->secondThread);
        effect->SetSecondThread(second ? *second : dual->secondThread);
        working.colourEffect = effect;
    }
    thread = Qh4::CombineThreads(working, *adjusted);
}

void ColorToneDesign(Qh4::IEmbSubDesign& design, std::string manufacturer, double brightness, double contrast,
                     double gamma, const std::unique_ptr<Data::IThreadLookup>& lookup)
{
    if (!lookup)
        return;
    // Brightness 10 becomes 255, contrast 10 becomes 100 and gamma 10 becomes 1.0.
    // ProcessColourData takes contrast before brightness, the reverse of this function, and the
    // compiler cannot notice two swapped doubles.
    const double scaledBrightness = brightness * 25.5;
    const double scaledContrast = contrast * 10.0;
    const double scaledGamma = gamma / 10.0;
    std::vector<CEmbThread> before, after;
    for (size_t i = 0; i < design.GetColourCount(); ++i) {
        CEmbThread thread = design.GetColour(i);
        before.push_back(thread);
        if (!Qh4::HasThreadCutworkNeedle(thread, nullptr)) {
            const std::string name = manufacturer.empty() ? thread.manufacturerName : manufacturer;
            ProcessColourData(thread, name, scaledContrast, scaledBrightness, scaledGamma, lookup);
        }
        // Cutwork threads are added unchanged, so index i means the same colour in both lists and
        // in the design.
        after.push_back(std::move(thread));
    }
    // Declared outside the try block because the handler needs it: if SetColour throws at index 2,
    // colours 0 and 1 are put back and the exception travels on.
    size_t written = 0;
    try {
        for (; written < after.size(); ++written)
            design.SetColour(written, after[written]);
    } catch (...) {
        for (size_t i = 0; i < written; ++i)
            design.SetColour(i, before[i]);
        throw;
    }
}

void ColorToneDesign(Qh4::IEmbSubDesign& design, std::string manufacturer, double brightness, double contrast,
                     double gamma)
{
    const std::unique_ptr<Data::IThreadLookup> lookup = Data::MakeThreadLookupForPlatform();
    ColorToneDesign(design, std::move(manufacturer), brightness, contrast, gamma, lookup);
}

} // namespace QorSoftware::StitchAlgorithmsQh4
