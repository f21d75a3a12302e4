/*
 * Keeps each design beside a clone and rewrites the clone's colours from the untouched original
 * when a slider value changes. The setters notify observers and start a delayed refresh;
 * updatePreviewTimerFunc then tones the clones and publishes a new picture through the
 * imagePreview property. The two design lists share one index, so they must grow together.
 * usingOriginalThread and selectedManufacturerIndex are plain fields that start no refresh, so
 * code that writes them has to call updatePreviewWithDelay as well.
 */
#include "SkeinhubUI1/Pickers/ColorTone/ColorToneModel.h"

#include "Databases/ThreadLookup.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "StitchAlgorithms/ColourTone/ColourToneQh4.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using QorSoftware::Qh4::IEmbSubDesign;
using QorSoftware::Qh4::RecreationParams::CEmbBeadParam;

namespace {

Foundation::Value ImageValueOf(const std::shared_ptr<Graphics::Image>& image)
{
    return image ? Foundation::Value(Foundation::Make<AppKit::ImageValue>(image)) : Foundation::Value();
}

// The bead colours of the record through the same enhancement as the threads.
void AdjustBeadColours(CEmbBeadParam& beads, float brightness, float contrast, int gamma)
{
    // The slider values are scaled to what AdjustColour takes: contrast 10 becomes 100, brightness
    // 10 becomes 255 and gamma 10 becomes 1.0. Red sits in the low byte of the word, and the
    // result is unpacked in the same order.
    for (auto& element : beads.elements) {
        auto& c = element.Colour;
        const uint32_t word = QorSoftware::StitchAlgorithmsQh4::AdjustColour(
            uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | c.r, double(contrast) * 10, double(brightness) * 25.5,
            double(gamma) / 10);
        c.r = uint8_t(word), c.g = uint8_t(word >> 8), c.b = uint8_t(word >> 16);
    }
}

} // namespace

void ColorToneModel::Describe(Foundation::ClassBuilder<ColorToneModel>& c)
{
    using M = ColorToneModel;
    // The names must match the keys given to SetObserved, or observers of a property would miss
    // its changes. Both pictures are read-only here, and a missing one reads as an empty value.
    c.Property("brightness", &M::brightness, &M::setBrightness)
        .Property("contrast", &M::contrast, &M::setContrast)
        .Property("gamma", &M::gamma, &M::setGamma)
        .Property("imageSource", [](const M& m) { return ImageValueOf(m.m_imageSource); })
        .Property("imagePreview", [](const M& m) { return ImageValueOf(m.m_imagePreview); });
}

ColorToneModel::ColorToneModel(const Designs* designs)
{
    // A null list gives an empty model, and null entries are dropped from both lists alike. A
    // caller that passes nulls therefore gets back fewer designs than it gave.
    if (designs)
        for (const auto& design : *designs)
            if (design) {
                m_designSource.push_back(design);
                m_designPreview.push_back(std::shared_ptr<IEmbSubDesign>(design->Clone()));
            }
    // Has to come before the first preview, which needs the lookup to tone the threads.
    reloadManufacturers();
    // Made once: the originals never change while the sheet is open.
    m_imageSource = designPicture(m_designSource);
    // The first preview is made directly. The delayed path takes weak_from_this(), which is still
    // empty while the constructor runs.
    updatePreviewWithDelay(false);
}

ColorToneModel::~ColorToneModel()
{
    // Stops a refresh that is still waiting; its callback holds only a weak pointer and would find
    // no model.
    if (m_refreshPreviewTimer)
        m_refreshPreviewTimer->Invalidate();
}

ThreadCollections::ManufacturerList ColorToneModel::threadManufacturers() const
{
    return m_threadCollections ? m_threadCollections->getManufacturerNames() : ThreadCollections::ManufacturerList{};
}

void ColorToneModel::reloadManufacturers()
{
    m_threadCollections = Foundation::Make<ThreadCollections>();
    // One lookup for every preview rather than a database opened per design.
    m_lookup = QorSoftware::Data::MakeThreadLookupForPlatform();
}

void ColorToneModel::setBrightness(float value)
{
    // An equal value returns early, so it neither notifies observers nor restarts the delay of a
    // refresh already waiting.
    if (value == m_brightness)
        return;
    Foundation::SetObserved(*this, "brightness", m_brightness, value);
    updatePreviewWithDelay(true);
}

void ColorToneModel::setContrast(float value)
{
    if (value == m_contrast)
        return;
    Foundation::SetObserved(*this, "contrast", m_contrast, value);
    updatePreviewWithDelay(true);
}

void ColorToneModel::setGamma(int value)
{
    if (value == m_gamma)
        return;
    Foundation::SetObserved(*this, "gamma", m_gamma, value);
    updatePreviewWithDelay(true);
}

void ColorToneModel::updatePreviewWithDelay(bool delay)
{
    // Each call drops the waiting timer, so the delay counts from the last change: changes at 0.0
    // and 0.3 seconds give one preview at 0.8.
    if (m_refreshPreviewTimer) {
        m_refreshPreviewTimer->Invalidate();
        m_refreshPreviewTimer.reset();
    }
    if (!delay) {
        updatePreviewTimerFunc(nullptr);
        return;
    }
    // The model owns the timer, so a strong pointer in the callback would make the two keep each
    // other alive.
    std::weak_ptr<Foundation::Object> weak = weak_from_this();
    m_refreshPreviewTimer = Foundation::Timer::Scheduled(kPreviewDelay, false, [weak](Foundation::Timer& timer) {
        if (auto self = std::static_pointer_cast<ColorToneModel>(weak.lock()))
            self->updatePreviewTimerFunc(&timer);
    });
}

std::string ColorToneModel::RangeName() const
{
    // An index past the end of the list also gives the empty name, so it behaves like the choice
    // of the threads' own ranges.
    if (usingOriginalThread)
        return {};
    const auto ranges = threadManufacturers();
    return selectedManufacturerIndex < ranges.size() ? ranges[size_t(selectedManufacturerIndex)]->description()
                                                     : std::string();
}

void ColorToneModel::updatePreviewTimerFunc(Foundation::Timer*)
{
    // Cleared before the early return, so hasPendingPreview() turns false even when there are no
    // designs.
    m_refreshPreviewTimer.reset();
    if (m_designPreview.empty())
        return;
    const std::string range = RangeName();
    for (size_t i = 0; i < m_designPreview.size(); ++i) {
        const IEmbSubDesign& source = *m_designSource[i];
        IEmbSubDesign& preview = *m_designPreview[i];
        // Beads with a record take their colours from it and skip the thread toning below, so the
        // chosen range has no effect on them.
        if (source.GetType() == QorSoftware::Qh4::EmbSubDesignType::Beads) {
            if (auto beads = std::dynamic_pointer_cast<const CEmbBeadParam>(source.GetRecreationParams())) {
                // The adjustment works on a copy, because the source's record must keep the
                // original colours for the next refresh.
                auto adjusted = std::make_shared<CEmbBeadParam>(*beads);
                AdjustBeadColours(*adjusted, m_brightness, m_contrast, m_gamma);
                preview.SetRecreationParams(std::move(adjusted));
                continue;
            }
            // Without its bead record it is toned by its threads like any design, so
            // what the preview shows is what OK hands back.
        }
        // Colours restart from the source on each refresh, otherwise brightness 2 followed by 3
        // would add up to more than 3. The smaller count keeps both indices in range.
        const size_t shared = std::min(source.GetColourCount(), preview.GetColourCount());
        for (size_t c = 0; c < shared; ++c)
            preview.SetColour(c, source.GetColour(c));
        QorSoftware::StitchAlgorithmsQh4::ColorToneDesign(preview, range, m_brightness, m_contrast, m_gamma, m_lookup);
    }
    Foundation::SetObserved(*this, "imagePreview", m_imagePreview, designPicture(m_designPreview));
}

std::shared_ptr<Graphics::Image> ColorToneModel::designPicture(const Designs& designs)
{
    using namespace QorSoftware;
    const CommonTypes::RectI b = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
    // Widened to 64 bits before subtracting, so far-apart bounds cannot overflow. Bounds 400 by
    // 300 give 500 by 400 points, and inverted bounds count as zero.
    const int64_t pointsWide = std::max<int64_t>(int64_t(b.right) - b.left, 0) + kPictureMargin;
    const int64_t pointsHigh = std::max<int64_t>(int64_t(b.bottom) - b.top, 0) + kPictureMargin;
    const QorPlatform::Graphics::SizeF points{double(pointsWide), double(pointsHigh)};
    if (designs.empty())
        return std::make_shared<Image>(points);
    // A large design is drawn smaller rather than at a pixel per unit without limit.
    const float scale = std::min(1.0f, float(kMaximumPictureSide) / float(std::max(pointsWide, pointsHigh)));
    // The lower limit matters for thin designs: 100 by 2,000,000 points gives a scale of 0.001 and
    // a width of 0.1, which rounds to 0 and is raised to 1.
    const int32_t width = int32_t(std::clamp<int64_t>(std::llround(double(pointsWide) * scale), 1, kMaximumPictureSide));
    const int32_t height = int32_t(std::clamp<int64_t>(std::llround(double(pointsHigh) * scale), 1, kMaximumPictureSide));
    const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, -1,
                                                                    Qh4::Drawing::NoFlags, {});
    const Qh4::COneOrManyDesigns many(designs);
    std::vector<uint32_t> bitmap;
    CommonTypes::SizeI size;
    const float zoom = EmbroideryDrawing::ScaleWithinPictureLimit(params.CalculateBoundsRect3D(designs), scale);
    // When this is skipped the bitmap stays empty, and the result is a blank picture of the right
    // size.
    if (zoom > 0 && pointsWide <= kMaximumRenderedExtent && pointsHigh <= kMaximumRenderedExtent)
        Make3dBitmapFromDesigns(many, params, zoom, bitmap, size, 0, nullptr);
    // The rendering centred in the picture (cut to it where the renderer's margin is wider).
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
    if (size.width > 0 && size.height > 0 && bitmap.size() == size_t(size.width) * size_t(size.height)) {
        // Offsets are negative where the rendering is larger. With a picture 500 wide and a
        // rendering 520 wide, dx is -10, so columns 10 to 509 are copied to 0 to 499.
        const int32_t dx = (width - size.width) / 2, dy = (height - size.height) / 2;
        for (int32_t y = std::max(0, -dy); y < size.height && y + dy < height; ++y) {
            const int32_t x0 = std::max(0, -dx), x1 = std::min(size.width, width - dx);
            if (x1 > x0)
                std::copy(bitmap.begin() + ptrdiff_t(size_t(y) * size.width + x0),
                          bitmap.begin() + ptrdiff_t(size_t(y) * size.width + x1),
                          pixels.begin() + ptrdiff_t(size_t(y + dy) * width + x0 + dx));
        }
    }
    auto image = std::make_shared<Image>();
    if (!QorSoftware::Graphics::NSImageFromABGR(*image, uint32_t(width), uint32_t(height), pixels.data(), true,
                                                QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return std::make_shared<Image>(points);
    // The size stays in design points even when fewer pixels were drawn, so a 4000 point design
    // keeps its extent with 2000 pixels.
    image->SetSize(points);
    return image;
}
