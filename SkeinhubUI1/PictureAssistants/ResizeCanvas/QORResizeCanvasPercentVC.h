#pragma once
// The canvas resize sheet by percentage: the new width and height set by sliders,
// steppers, number fields and percentage fields of the size given, with the proportion
// lock. The sliders' ranges bound both sides.
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORResizeCanvasBase.h"

namespace QorPlatform::AppKit {
class Slider;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) QORResizeCanvasPercentVC : public QORResizeCanvasBase {
    QOR_OBJECT(QORResizeCanvasPercentVC, QORResizeCanvasBase)
public:
    static constexpr const char* kLayoutName = "QORResizeCanvasPercentVC";
    static constexpr const char* kHelpID = "ResizeCanvasPercentageHelp";

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORResizeCanvasPercentVC>& c);
    QORResizeCanvasPercentVC();

    void setCanvasSize(QorPlatform::Foundation::Size tenths) override;
    // Millimetres.
    QorPlatform::Foundation::Size originalSize() const { return m_originalSize; }
    void setWidth(float mm) override;
    void setHeight(float mm) override;

    void WindowDidLoad() override;
    void setupControls();
    void sliderAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickerAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void controlTextDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::TextField> m_widthTextBox, m_widthPercentageTextBox, m_heightTextBox,
        m_heightPercentageTextBox;
    std::weak_ptr<QorPlatform::AppKit::Slider> m_widthSlider, m_heightSlider;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_widthStepper, m_heightStepper;

protected:
    std::shared_ptr<QorPlatform::AppKit::Control> heightLimitControl() const override;

private:
    struct Side;
    // One side set, clamped to its slider, and shown; under the lock the other follows.
    void setSide(const Side& side, const Side& other, float mm);
    void showSide(const Side& side);
    Side widthSide() const;
    Side heightSide() const;

    QorPlatform::Foundation::Size m_originalSize{kInitialSide, kInitialSide};
};

void RegisterQORResizeCanvasPercentVCLayout();
