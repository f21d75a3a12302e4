#pragma once
// The full-frame pictures of a stitch-out video that are not the design: fabric, the
// watermark, the title banner, stop cards and the diagnostic text frame, drawn with the
// platform's 2-D canvas (origin bottom-left, y up) and handed over as video pictures.
#include "Graphics/Textures/Textures.h"
#include "Platform/Foundation/UserDefaults.h"
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoTimeline.h"
#include "StitchAlgorithms/EmbroideryVideo/Rendering/WrappedQh4DrawingRenderer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace QorPlatform::Graphics {
struct RgbaImage;
}

namespace QorSoftware::StitchAlgorithms {

// The logo pictures shipped in the install's share folder; nothing when missing.
namespace ClipcastOSXImages {
std::optional<QorPlatform::Graphics::RgbaImage> MakeLogo60();
std::optional<QorPlatform::Graphics::RgbaImage> MakeLogo80();
std::optional<QorPlatform::Graphics::RgbaImage> MakeLogo120();
std::optional<QorPlatform::Graphics::RgbaImage> MakeLogo180();
std::optional<QorPlatform::Graphics::RgbaImage> MakeSharedWatermark();
// <install data>/Skeinhub/Dirozarida1/VideoImages
std::string ImageFolder();
} // namespace ClipcastOSXImages

using VideoPictureMaker = std::function<WrappedQh4DrawingRenderer()>;

void SuppressEmbroideryVideoImageChecks(bool suppressed);
// The user default "QorDPVideoEncoderMakeDebugFrame" is the string "1"; read once.
bool ShouldMakeDebugFrame();
// The rule on the stored value: only the string "1" turns the debug frame on.
bool IsDebugFrameSwitchOn(const std::optional<QorPlatform::Foundation::DefaultsValue>& value);

WrappedQh4DrawingRenderer MakeStop(const std::string& text, int32_t width, int32_t height, float scale);
WrappedQh4DrawingRenderer MakeDebugFrame(const EmbroideryVideoFrame& frame, int32_t width, int32_t height);

// Each draws on its first call and hands out the same picture afterwards.
VideoPictureMaker MakeBackgroundTextureMaker(int32_t width, int32_t height, Graphics::FabricTypes fabric,
                                             uint32_t colour);
VideoPictureMaker MakeWatermarkMaker(int32_t width, int32_t height);
VideoPictureMaker MakeBannerMaker(int32_t width, int32_t height, const std::string& title,
                                  const std::string& subtitle);

// The geometry of the pictures, in bottom-left-origin pixels.
struct OverlayBox {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const OverlayBox&, const OverlayBox&) = default;
};

struct BannerLayout {
    int logoHeight = 0; // which logo: 60, 80, 120 or 180
    OverlayBox logo;
    OverlayBox title, subtitle;
    double titleSize = 0, subtitleSize = 0;
};
// lw x lh: the logo's picture size (the class's default when it has none).
BannerLayout MakeBannerLayout(int32_t width, int32_t height, optional<std::pair<int32_t, int32_t>> logoSize);

struct StopCardLayout {
    OverlayBox card, text;
    double titleSize = 0, messageSize = 0;
};
StopCardLayout MakeStopCardLayout(int32_t width, int32_t height, float scale);

OverlayBox WatermarkBox(int32_t width, int32_t height, int32_t imageWidth, int32_t imageHeight);

// The bisection of the top-aligned text rule: the number of characters kept before
// "…", or nothing when no shortened form fits (the whole text is drawn). `fits(u)`
// tells whether the first u characters and "…" fit; it may throw.
optional<size_t> FindShortenedLength(size_t length, size_t minimumKept, const std::function<bool(size_t)>& fits);

} // namespace QorSoftware::StitchAlgorithms
