#pragma once
// The background assistant's page that gives the picture its resolution: the user lays
// the measuring line along something of known length on the picture and types that
// length; pixels along the line over the length give pixels per inch.
#include "SkeinhubUI1/Assistants/PageContainer/AssistantPageController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QorMeasurementEditUnbinder;
class ViewBg;
namespace QorPlatform::AppKit {
class Slider;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}

class __attribute__((visibility("default"))) ViewControllerSetSize : public AssistantPageController {
    QOR_OBJECT(ViewControllerSetSize, AssistantPageController)
public:
    using Image = QorPlatform::Graphics::Image;
    using Sender = std::shared_ptr<QorPlatform::Foundation::Object>;
    static constexpr const char* kNibName = "ViewControllerSetSize";
    // The length field's limits, millimetres.
    static constexpr float kMinLengthMm = 10.0f, kMaxLengthMm = 2000.0f;
    // Resolutions a background may be saved with, pixels per inch.
    static constexpr float kMinDpi = 1.0f, kMaxDpi = 10000.0f;

    static void Describe(QorPlatform::Foundation::ClassBuilder<ViewControllerSetSize>& c);
    static std::shared_ptr<ViewControllerSetSize> init(const std::shared_ptr<QorPlatform::AppKit::WindowController>& controller);
    ViewControllerSetSize();
    void ViewDidLoad() override;

    // The line length starts at a tenth of the picture's width in points.
    void setNewImage(const std::shared_ptr<Image>& image);
    void showImage();
    void sliderChanged(const Sender& sender);
    void sizeChanged(const Sender&) {}
    // The resolution of the line as it lies; the resolution stays as it was when the
    // line and length give none inside the limits.
    bool calculateDpi();
    // Pixels per inch of a line of that many pixels along a length in millimetres; none
    // outside kMinDpi ... kMaxDpi (a length of 0, a line of no length).
    static std::optional<float> ResolutionFor(double linePixels, uint64_t lengthMm);
    // The line and the length give a resolution that may be saved.
    bool hasUsableResolution() const;
    void reset() override;
    // Removes the length field's bindings.
    void uninitialize();

    const std::shared_ptr<Image>& imageInput() const { return m_imageInput; }
    void setImageInput(std::shared_ptr<Image> image) { m_imageInput = std::move(image); }
    float imageDPI() const { return m_imageDPI; }
    void setImageDPI(float dpi) { m_imageDPI = dpi; }
    uint64_t lineLength() const { return m_lineLength; }
    void setLineLength(uint64_t mm);
    // Told when the length or the line changed (the owner enables its Next button).
    void setMeasureChangedHandler(std::function<void()> handler) { m_measureChanged = std::move(handler); }

    std::weak_ptr<ViewBg> mPhotoView;
    std::weak_ptr<QorPlatform::AppKit::Slider> mSlider;
    std::weak_ptr<QorPlatform::AppKit::TextField> mTfLen;
    std::weak_ptr<QorPlatform::AppKit::Stepper> mTfLenST;

private:
    double LinePixels() const;
    void MeasureChanged();

    std::shared_ptr<Image> m_imageInput;
    float m_imageDPI = 0;
    uint64_t m_lineLength = 0;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::function<void()> m_measureChanged;
};
