#pragma once
// Pictures, a settings home of temporary background folders and the independent tools'
// readings for the background assistant's tests.
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/Image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace BackgroundAssistantTest {

// A picture of the size in pixels, opaque red with a transparent border of that width,
// of points per pixel 72 / dpi.
inline std::shared_ptr<QorPlatform::Graphics::Image> Picture(int w, int h, int border = 0, double dpi = 72)
{
    QorSoftware::Graphics::CColourMap32bit bitmap(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x < border || y < border || x >= w - border || y >= h - border;
            bitmap.GetData()[size_t(y) * size_t(w) + size_t(x)] = edge ? 0x00000000u : 0xFF3040C0u;
        }
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    if (!QorSoftware::Graphics::NSImageFromCM32(*image, bitmap, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return nullptr;
    const QorPlatform::Graphics::SizeF points{w * 72.0 / dpi, h * 72.0 / dpi};
    image->SetSize(points);
    for (const auto& rep : image->Representations())
        rep->SetSize(points);
    return image;
}

// The user's and the system's background roots in a scratch folder, in place while the
// object lives.
struct BackgroundHome {
    BackgroundHome()
    {
        QorSoftware::QorResources::ClearCacheForFindItem();
        QorTest::InstallSettings({{"SysBackgroundRootFolder", dir.wpath("sys")}, {"UsrBackgroundRootFolder", dir.wpath("usr")}});
    }
    ~BackgroundHome()
    {
        QorTest::InstallSettings({});
        QorSoftware::QorResources::ClearCacheForFindItem();
    }
    QorTest::ScratchFolder dir;
};

// What a tool printed, without the line end; empty when it did not run.
inline std::string Reading(const std::string& command)
{
    auto result = QorTest::RunCommand(command);
    if (!result.ok())
        return {};
    while (!result.output.empty() && (result.output.back() == '\n' || result.output.back() == '\r'))
        result.output.pop_back();
    return result.output;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

} // namespace BackgroundAssistantTest
