#pragma once
// Pictures and a home folder for the picture assistants' model tests.
#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace PictureAssistantTest {

using Bitmap = QorSoftware::Graphics::CColourMap32bit;

inline std::unique_ptr<Bitmap> Flat(uint32_t w, uint32_t h, uint32_t word)
{
    auto b = std::make_unique<Bitmap>(w, h);
    std::fill(b->GetData(), b->GetData() + size_t(w) * h, word);
    return b;
}

inline constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// Two colours, one enclosed area: a black frame, 4 pixels wide, on white over the middle
// three fifths of each side.
inline std::unique_ptr<Bitmap> Frame(uint32_t w, uint32_t h)
{
    auto b = Flat(w, h, kWhite);
    const uint32_t x0 = w / 5, x1 = w * 4 / 5, y0 = h / 5, y1 = h * 4 / 5;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            if (x < x0 + 4 || x >= x1 - 4 || y < y0 + 4 || y >= y1 - 4)
                b->GetData()[size_t(y) * w + x] = kBlack;
    return b;
}

inline std::unique_ptr<Bitmap> PixelsOf(const QorPlatform::Graphics::Image& image)
{
    auto b = std::make_unique<Bitmap>();
    if (!QorSoftware::Graphics::NSImageToCM32LimitSize(image, *b, 0, 1 << 20))
        return nullptr;
    return b;
}

// A home folder of the test's own, in place before a model reads it.
struct TestHome {
    explicit TestHome(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        if (const char* old = std::getenv("HOME"))
            previous = old;
        setenv("HOME", path.c_str(), 1);
    }
    ~TestHome()
    {
        setenv("HOME", previous.c_str(), 1);
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
    std::string previous;
};

} // namespace PictureAssistantTest
