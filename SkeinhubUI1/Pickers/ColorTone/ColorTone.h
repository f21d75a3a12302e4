#pragma once
// The colour tone sheet: the designs unchanged beside their live preview, brightness,
// contrast and gamma sliders, the choice between the threads' own ranges and one range,
// Reset, OK and Cancel. The caller takes colorToneDesigns() after the sheet ends with 1.
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Pickers/ColorTone/ColorToneModel.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class PopUpButton;
} // namespace QorPlatform::AppKit

class ColorTone : public QorPlatform::AppKit::WindowController, public QorViewPhotoProtocol {
    QOR_OBJECT(ColorTone, QorPlatform::AppKit::WindowController)
public:
    using Designs = ColorToneModel::Designs;
    static constexpr const char* kLayoutName = "ColorTone";
    static constexpr const char* kHelpIdentifier = "ColorTone";
    static constexpr const char* kZoomBuddyIdentifier = "ColorToneZoomBuddy";
    static constexpr const char* kOriginalThreadsTitle = "Original Threads";
    // The sliders' ranges: brightness and contrast around 0, gamma in tenths around 10.
    static constexpr double kMinBrightness = -10, kMaxBrightness = 10;
    static constexpr double kMinContrast = -10, kMaxContrast = 10;
    static constexpr double kMinGamma = 1, kMaxGamma = 30;
    // Relative zoom differences below this are not reported to the zoom field.
    static constexpr double kZoomTolerance = 1e-4;

    static void Describe(QorPlatform::Foundation::ClassBuilder<ColorTone>& c);
    explicit ColorTone(const Designs* designs);
    ~ColorTone() override;

    const std::shared_ptr<ColorToneModel>& model() const { return m_model; }
    Designs colorToneDesigns() const { return m_model ? m_model->colorToneDesigns() : Designs{}; }

    float brightness() const { return m_brightness; }
    void setBrightness(float v) { QorPlatform::Foundation::SetObserved(*this, "brightness", m_brightness, v); }
    float contrast() const { return m_contrast; }
    void setContrast(float v) { QorPlatform::Foundation::SetObserved(*this, "contrast", m_contrast, v); }
    int gamma() const { return m_gamma; }
    void setGamma(int v) { QorPlatform::Foundation::SetObserved(*this, "gamma", m_gamma, v); }
    double zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(double percentage);
    void setZoomPercentageFromViewScale(float) override;

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }
    void refreshPreview();

    void changeBrightness(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void changeContrast(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void changeGamma(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void setOriginalThreads(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void setThreadManufacturer(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void reset(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onOKPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onCancelPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorViewPhoto> ctrlSource, ctrlPreview;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> popupThreadManufacturers;
    std::weak_ptr<QorPlatform::AppKit::Button> ctrlHelpBtn;

private:
    void closeWithCode(long code);
    std::shared_ptr<ColorToneModel> m_model;
    float m_brightness = ColorToneModel::kNeutralBrightness, m_contrast = ColorToneModel::kNeutralContrast;
    int m_gamma = ColorToneModel::kNeutralGamma;
    double m_zoomPercentage = 0;
    std::vector<QorPlatform::Foundation::ObservationToken> m_observations;
};

// The sheet's layout, registered with the library once.
void RegisterColorToneLayouts();
