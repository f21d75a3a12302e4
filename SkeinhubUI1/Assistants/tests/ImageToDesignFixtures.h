#pragma once
// Pictures of known colours and thread charts for the picture-to-design tests and
// benchmarks: flat stripes, a gradient, a transparent border.
#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/Image.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ImageToDesignTest {

struct Rgb {
    uint8_t r, g, b;
};

// Seven colours of different brightness, brightest first.
inline const std::vector<Rgb>& SevenColours()
{
    static const std::vector<Rgb> colours = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                             {255, 0, 255},   {255, 0, 0},   {0, 0, 255}};
    return colours;
}

inline uint32_t PictureWord(Rgb c, uint8_t alpha = 255)
{
    return uint32_t(alpha) << 24 | uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | c.r;
}

// Vertical stripes of equal width, one per colour, inside a border of `border`
// transparent pixels.
inline std::unique_ptr<QorSoftware::Graphics::CColourMap32bit> Stripes(const std::vector<Rgb>& colours, uint32_t width,
                                                                       uint32_t height, uint32_t border = 0)
{
    auto p = std::make_unique<QorSoftware::Graphics::CColourMap32bit>(width, height);
    uint32_t* d = p->GetData();
    const uint32_t inner = width - 2 * border;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const bool inside = x >= border && x < width - border && y >= border && y < height - border;
            d[size_t(y) * width + x] =
                inside ? PictureWord(colours[size_t(x - border) * colours.size() / inner]) : 0x00000000u;
        }
    return p;
}

// Red on the left to blue on the right.
inline std::unique_ptr<QorSoftware::Graphics::CColourMap32bit> Gradient(uint32_t width, uint32_t height)
{
    auto p = std::make_unique<QorSoftware::Graphics::CColourMap32bit>(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto t = uint8_t(x * 255 / (width - 1));
            p->GetData()[size_t(y) * width + x] = PictureWord({uint8_t(255 - t), 40, t});
        }
    return p;
}

inline std::shared_ptr<QorPlatform::Graphics::Image> ImageOf(const QorSoftware::Graphics::CColourMap32bit& picture)
{
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    QorSoftware::Graphics::NSImageFromCM32(*image, picture, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                           QorSoftware::Graphics::eNSImageNotFlipped);
    return image;
}

inline QorSoftware::Qh4::CEmbThread ChartThread(const std::string& chart, const std::string& code, Rgb c)
{
    QorSoftware::Qh4::CEmbThread t;
    t.colours = {{uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16, 1}};
    t.manufacturerName = chart;
    t.serialNumber = code;
    t.nickName = "Colour " + code;
    return t;
}

// A chart with a thread of each of the colours, then greys every 16 levels.
inline std::vector<QorSoftware::Qh4::CEmbThread> ChartThreads(const std::string& chart, const std::vector<Rgb>& colours)
{
    std::vector<QorSoftware::Qh4::CEmbThread> threads;
    int code = 1000;
    for (const Rgb& c : colours)
        threads.push_back(ChartThread(chart, std::to_string(++code), c));
    for (int g = 8; g < 256; g += 16)
        threads.push_back(ChartThread(chart, std::to_string(++code), {uint8_t(g), uint8_t(g), uint8_t(g)}));
    return threads;
}

} // namespace ImageToDesignTest
