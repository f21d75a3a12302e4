#include "QuickDesign/UILogic/QCAThreadColour.h"

#include "Maths/Rounding.h"
#include "Qh4/Drawing/SatinSwatch.h"

namespace QorSoftware::QuickDesign {

namespace {

const std::vector<std::string> kEntryKeys{"originalColorImage", "originalColor", "threadImage", "title"};
const std::vector<std::string> kThreadImageKey{"threadImage"};
constexpr float kThreadImagePadding = 1.0f;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// Returned in place of null when there is nothing to draw or drawing failed. The getters never
// cache it, so the next call tries again.
QorQCAThreadColour::ImagePtr Blank()
{
    return std::make_shared<Graphics::NSImage>(QorPlatform::Graphics::SizeF{1.0, 1.0});
}

} // namespace

void QorQCAThreadColour::Notify(EChange change, const std::vector<std::string>& keys) const
{
    // Finishes one key with every observer before starting the next key.
    for (const std::string& key : keys)
        for (const auto& callback : m_callbacks)
            callback(change, key);
}

void QorQCAThreadColour::setThreadColour(std::shared_ptr<const ThreadColour> colour)
{
    Notify(EChange::Will, kEntryKeys);
    _threadColour = std::move(colour);
    // Dropped before the "did" call, so an observer that asks for an image from its callback gets
    // one of the new entry.
    m_originalColorCache.reset();
    m_threadImageCache.reset();
    Notify(EChange::Did, kEntryKeys);
}

void QorQCAThreadColour::setThreadImageSize(QorPlatform::Graphics::SizeF size)
{
    Notify(EChange::Will, kThreadImageKey);
    _threadImageSize = size;
    m_threadImageCache.reset();
    Notify(EChange::Did, kThreadImageKey);
}

Graphics::NSColor QorQCAThreadColour::originalColor() const
{
    if (!_threadColour)
        return {1.0, 1.0, 1.0, 1.0};
    const auto& c = _threadColour->color;
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1.0};
}

QorQCAThreadColour::ImagePtr QorQCAThreadColour::originalColorImage()
{
    if (!_threadColour)
        return Blank();
    const auto& c = _threadColour->color;
    // The key is the picture colour alone, since the thread plays no part in this swatch.
    if (m_originalColorCache && m_originalColorCache->first == c)
        return m_originalColorCache->second;
    // A black frame one pixel wide around the colour.
    const uint32_t fill = kOpaqueBlack | uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | c.r;
    // Starts all black; the loops then fill 1 to 18 of 0 to 19 both ways, leaving the frame. Red
    // 255, green 128, blue 0 gives the word 0xFF0080FF.
    std::vector<uint32_t> pixels(size_t(kSwatchSide) * kSwatchSide, kOpaqueBlack);
    for (uint32_t y = 1; y + 1 < kSwatchSide; ++y)
        for (uint32_t x = 1; x + 1 < kSwatchSide; ++x)
            pixels[size_t(y) * kSwatchSide + x] = fill;
    auto image = std::make_shared<Graphics::NSImage>();
    if (!Graphics::NSImageFromABGR(*image, kSwatchSide, kSwatchSide, pixels.data(), true,
                                   Graphics::eNSImageColorspace_CalibratedRGB, Graphics::eNSImageNotFlipped))
        return Blank();
    m_originalColorCache.emplace(c, image);
    return image;
}

QorQCAThreadColour::ImagePtr QorQCAThreadColour::threadImage()
{
    if (!_threadColour)
        return Blank();
    if (m_threadImageCache)
        return m_threadImageCache;
    // A width of 99.5 becomes 100, while 0.4 becomes 0 and ends in the blank image below.
    const int32_t w = Maths::RoundHalfAwayFromZero(_threadImageSize.width);
    const int32_t h = Maths::RoundHalfAwayFromZero(_threadImageSize.height);
    if (w <= 0 || h <= 0)
        return Blank();
    std::vector<uint32_t> pixels;
    MakeSatinThreadBitmap(uint32_t(w), uint32_t(h), _threadColour->thread, kThreadImagePadding, kThreadImagePadding,
                          pixels, EBitmapFormat::ABGR);
    auto image = std::make_shared<Graphics::NSImage>();
    // A buffer shorter than w x h must not reach the image call, which is told to read that many
    // pixels.
    if (pixels.size() < size_t(w) * size_t(h) ||
        !Graphics::NSImageFromABGR(*image, uint32_t(w), uint32_t(h), pixels.data(), true,
                                   Graphics::eNSImageColorspace_CalibratedRGB, Graphics::eNSImageNotFlipped))
        return Blank();
    m_threadImageCache = image;
    return image;
}

std::string QorQCAThreadColour::title() const
{
    if (!_threadColour)
        return "???";
    const auto& t = _threadColour->thread;
    return t.manufacturerName + " " + t.serialNumber + " " + t.nickName;
}

} // namespace QorSoftware::QuickDesign
