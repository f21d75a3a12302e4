// Any small picture through picture-to-areas. The bytes give the size (each side 1 to
// 64), a palette of 1 to 8 colours with their thread labels, the clean-up, sensitivity
// and background choices, the design height, then one palette index per pixel (taken
// modulo the palette; missing pixels are the first colour). Every picture ends in areas
// or a refusal; the preview of the areas is made too.
#include "QuickDesign/ImageToStitches/PictureToAreas.h"
#include "fuzz/FuzzBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kMaxSide = 64;
constexpr uint32_t kMaxColours = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QuickDesignCreation;
    using namespace QorSoftware;
    QorFuzz::Reader in{data, size};
    const uint32_t width = 1 + in.byte() % kMaxSide, height = 1 + in.byte() % kMaxSide;
    const uint32_t colours = 1 + in.byte() % kMaxColours;
    ColourPairs pairs;
    std::vector<ColourData> threads;
    std::vector<uint32_t> palette;
    for (uint32_t i = 0; i < colours; ++i) {
        const uint32_t colour = in.word();
        palette.push_back(colour);
        // Labels may repeat, skip threads or point past them.
        pairs.push_back({colour, in.byte() % (kMaxColours + 2)});
        ColourData thread;
        thread.colours[0] = colour & 0x00FFFFFFu;
        threads.push_back(thread);
    }
    ImageOptions::CPictureOptions options;
    options.cleanupLevel = in.byte() % 3;
    options.areaSensitivity = in.byte() % 3;
    const uint8_t backgroundChoice = in.byte();
    optional<ImageOptions::CBackgroundOptions> background;
    if (backgroundChoice & 1) {
        ImageOptions::CBackgroundOptions b;
        b.backgroundColour = palette[(backgroundChoice >> 1) % colours];
        b.backgroundMode = (backgroundChoice >> 4) % 3;
        background = b;
    }
    CITCParameters parameters;
    parameters.designHeight = 1u + in.byte() * 10u;
    parameters.mmPerPixel = 0.25 + in.byte() / 64.0;
    std::vector<uint32_t> pixels(size_t(width) * height, palette[0]);
    for (auto& p : pixels)
        p = palette[in.byte() % colours];
    CColourMap32bit picture;
    picture.SetData(pixels.data(), width, height);
    ImageAreaList areas;
    if (ConvertImageToAreas(picture, options, background, pairs, threads, parameters, areas))
        CreateRemappedPreviewImage(picture.GetSize(), threads, areas);
    return 0;
}
