#pragma once
// The samples of a PNG file written by a snapshot or a window grab, for comparing the
// pictures of the headless and the desktop backends pixel for pixel.
#include "Platform/Graphics/BitmapImageRep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace QorTest {

inline std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Four 8-bit samples a pixel, rows from the top; nothing for a file that is no picture.
inline std::vector<uint8_t> PngSamples(const std::string& path, int32_t& width, int32_t& height)
{
    const auto bytes = ReadFileBytes(path);
    const auto rep = QorPlatform::Graphics::BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    if (!rep)
        return {};
    width = rep->PixelsWide();
    height = rep->PixelsHigh();
    std::vector<uint8_t> samples;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t s[4];
            rep->GetSamples8(x, y, s);
            samples.insert(samples.end(), s, s + 4);
        }
    return samples;
}

// The pixels of two sample lists that differ.
inline std::size_t DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 4 <= std::min(a.size(), b.size()); i += 4)
        differing += !std::equal(a.begin() + long(i), a.begin() + long(i) + 4, b.begin() + long(i));
    return differing;
}

// Whether two PNG files (a headless snapshot and a window grab) hold the same picture,
// pixel for pixel; the first must be a picture.
inline ::testing::AssertionResult SamePngPictures(const std::string& expectedPath, const std::string& actualPath)
{
    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto expected = PngSamples(expectedPath, w1, h1);
    const auto actual = PngSamples(actualPath, w2, h2);
    if (expected.empty())
        return ::testing::AssertionFailure() << expectedPath << " holds no picture";
    if (w1 != w2 || h1 != h2)
        return ::testing::AssertionFailure() << "sizes " << w1 << " x " << h1 << " and " << w2 << " x " << h2;
    if (const std::size_t differing = DifferingPixels(expected, actual))
        return ::testing::AssertionFailure() << differing << " pixels differ";
    return ::testing::AssertionSuccess();
}

} // namespace QorTest
