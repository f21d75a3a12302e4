#pragma once
// The picture rotate sheet of the paint-and-draw program: an angle in whole degrees from
// a slider, a field and a stepper, shown live on a preview of the picture.
#include "Platform/AppKit/Controllers.h"

#include <memory>

namespace QorPlatform::AppKit {
class Button;
class Slider;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}
namespace QorSoftware::Graphics {
class CColourMap32bit;
}
class QORRotateView;

class __attribute__((visibility("default"))) QORRotateAssistant : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(QORRotateAssistant, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "QORRotateCanvas";
    static constexpr const char* kHelpID = "RotateImage_Help";
    // The slider's range, which limits the angle.
    static constexpr int kMinAngle = 0, kMaxAngle = 360;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORRotateAssistant>& c);
    QORRotateAssistant();

    // Before the window loads; none, or a picture that does not convert, leaves no image.
    void setPaintImage(const QorSoftware::Graphics::CColourMap32bit* picture);
    const std::shared_ptr<QorPlatform::Graphics::Image>& image() const { return m_image; }
    void WindowDidLoad() override;
    // Degrees.
    int getRotation() const;

    void sliderAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickerAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void controlTextDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The angle wrapped into 0 to 360, clamped to the slider, shown everywhere.
    int checkValue(int angle, QorPlatform::AppKit::Slider* slider, QorPlatform::AppKit::TextField* textBox,
                   QorPlatform::AppKit::Stepper* clicker);

    void OKAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void cancelAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void dismissAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void helpAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void closeWindow(long code);

    std::weak_ptr<QORRotateView> m_paintView;
    std::weak_ptr<QorPlatform::AppKit::Button> m_helpButton;
    std::weak_ptr<QorPlatform::AppKit::Slider> m_rotateSlider;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_rotateTextBox;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_rotateStepper;

private:
    void takeValueOf(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::shared_ptr<QorPlatform::Graphics::Image> m_image;
};

// -1 gives 359, -360 gives 0, 361 gives 1, 720 gives 360; 0 to 360 stay.
int WrapRotationDegrees(int angle);

void RegisterQORRotateAssistantLayout();
