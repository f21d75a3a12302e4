#pragma once
// The canvas resize sheet by size: a new width and height in millimetres or inches,
// with the proportion lock and the choice between scaling the picture and keeping its
// original scale.
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORResizeCanvasBase.h"

namespace QorPlatform::AppKit {
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) QORResizeCanvasVC : public QORResizeCanvasBase {
    QOR_OBJECT(QORResizeCanvasVC, QORResizeCanvasBase)
public:
    static constexpr const char* kLayoutName = "QORResizeCanvasVC";
    static constexpr const char* kHelpID = "ResizeCanvasHelp";

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORResizeCanvasVC>& c);
    QORResizeCanvasVC();

    void setWidth(float mm) override;
    void setHeight(float mm) override;
    bool keepOriginalScale() const override { return m_keepOriginalScale; }

    void WindowDidLoad() override;
    void setupControls();
    void initMeasurementEditHelper();
    void scaleRadioAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::TextField> m_widthTextBox, m_heightTextBox;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_widthClicker, m_heightClicker;
    std::weak_ptr<QorPlatform::AppKit::Button> m_scaleRadioButton, m_keepOriginalRadioButton;

protected:
    std::shared_ptr<QorPlatform::AppKit::Control> heightLimitControl() const override;

private:
    bool m_keepOriginalScale = false;
};

void RegisterQORResizeCanvasVCLayout();
