#pragma once
// What the colour tone sheet edits: clones of the caller's sub-designs whose thread
// colours (and bead colours) follow brightness, contrast and gamma, kept in their own
// thread ranges or matched to one range; pictures of the originals and of the clones,
// the latter recomputed half a second after the last slider change.
#include "Platform/Foundation/Object.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorPlatform::Foundation {
class Timer;
}
namespace QorPlatform::Graphics {
class Image;
}
namespace QorSoftware::Data {
class IThreadLookup;
}
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

class ColorToneModel : public QorPlatform::Foundation::Object {
    QOR_OBJECT(ColorToneModel, QorPlatform::Foundation::Object)
public:
    using Designs = std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>;
    using Image = QorPlatform::Graphics::Image;
    static constexpr float kNeutralBrightness = 0, kNeutralContrast = 0;
    static constexpr int kNeutralGamma = 10;
    // Slider changes within this many seconds make one preview.
    static constexpr double kPreviewDelay = 0.5;
    // Design pictures are made at one pixel per design unit, no side above this.
    static constexpr int32_t kMaximumPictureSide = 2000;
    // Designs wider or taller than this (design units) are not rendered: the stitch
    // renderer works in 32-bit coordinates.
    static constexpr int64_t kMaximumRenderedExtent = INT32_MAX / 2;
    // Design units of margin around the designs in their pictures.
    static constexpr int32_t kPictureMargin = 100;

    static void Describe(QorPlatform::Foundation::ClassBuilder<ColorToneModel>& c);
    explicit ColorToneModel(const Designs* designs);
    ~ColorToneModel() override;

    // The adjusted clones, in the order of the designs given.
    Designs colorToneDesigns() const { return m_designPreview; }
    ThreadCollections::ManufacturerList threadManufacturers() const;
    void reloadManufacturers();

    float brightness() const { return m_brightness; }
    void setBrightness(float value);
    float contrast() const { return m_contrast; }
    void setContrast(float value);
    int gamma() const { return m_gamma; }
    void setGamma(int value);
    bool usingOriginalThread = true;
    uint64_t selectedManufacturerIndex = 0;

    const std::shared_ptr<Image>& imageSource() const { return m_imageSource; }
    const std::shared_ptr<Image>& imagePreview() const { return m_imagePreview; }

    void updatePreviewWithDelay(bool delay);
    void updatePreviewTimerFunc(QorPlatform::Foundation::Timer* timer);
    bool hasPendingPreview() const { return m_refreshPreviewTimer != nullptr; }

    // The picture of the designs: (bounds + margin) points, at one pixel per design unit
    // or fewer so that no side exceeds the maximum; an empty 100 x 100 picture for none.
    static std::shared_ptr<Image> designPicture(const Designs& designs);

private:
    // The display name of the chosen range; empty for each thread's own range.
    std::string RangeName() const;
    Designs m_designSource, m_designPreview;
    std::shared_ptr<ThreadCollections> m_threadCollections;
    std::unique_ptr<QorSoftware::Data::IThreadLookup> m_lookup;
    float m_brightness = kNeutralBrightness, m_contrast = kNeutralContrast;
    int m_gamma = kNeutralGamma;
    std::shared_ptr<Image> m_imageSource, m_imagePreview;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_refreshPreviewTimer;
};
