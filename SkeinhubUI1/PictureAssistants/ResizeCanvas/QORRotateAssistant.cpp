/*
 * Runs the rotate sheet: an angle from the slider, the field or the stepper is brought into range
 * and written back to the three controls and the preview. Their actions meet in takeValueOf, which
 * reads the sender as a whole number and passes it to checkValue, where the wrapping, clamping and
 * display happen. No separate copy of the angle is kept here; getRotation reads it from the
 * slider. The picture has to be set before the window loads, because WindowDidLoad is where the
 * preview receives it. Closing passes 1 for OK and 0 for cancel or dismiss.
 */
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORRotateAssistant.h"

#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextEditing.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORRotateView.h"
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/ResizeCanvasLayouts.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 360, kHeight = 400;

void BuildRotateCanvas(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    window->SetTitle(ProgramLocalizedString("Rotate Picture"));
    auto& content = *window->ContentView();
    // The preview fills what the control row leaves: from 110 up to 110 + 274 = 384, with 16
    // points free above it and at both sides.
    auto view = ctx.Make<QORRotateView>(Foundation::MakeRect(16, 110, kWidth - 32, kHeight - 126));
    view->SetIdentifier("m_paintView");
    content.AddSubview(view);
    ctx.Connect("m_paintView", view);
    const double y = 66;
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Angle:"), Foundation::MakeRect(16, y + 3, 50, 20)));
    QorResizeCanvasLayout::Slider(ctx, content, Foundation::MakeRect(70, y, 160, 22), "m_rotateSlider",
                                  QORRotateAssistant::kMinAngle, QORRotateAssistant::kMaxAngle, "sliderAction:");
    auto field = QorResizeCanvasLayout::Field(ctx, content, Foundation::MakeRect(240, y, 60, 22), "m_rotateTextBox");
    // The field gets no action. The controller is its delegate instead, so that
    // controlTextDidChange follows each keystroke rather than waiting for the end of editing.
    field->SetDelegate(ctx.Owner());
    QorResizeCanvasLayout::Stepper(ctx, content, Foundation::MakeRect(302, y, 15, 22), "m_rotateStepper",
                                   QORRotateAssistant::kMinAngle, QORRotateAssistant::kMaxAngle, "clickerAction:");
    content.AddSubview(AppKit::TextField::Label("°", Foundation::MakeRect(320, y + 3, 20, 20)));
    QorResizeCanvasLayout::ButtonBar(ctx, content, kWidth);
    ctx.Connect("window", window);
}

// The integer at the start of a text (after blanks); none without digits.
std::optional<int> IntegerOfText(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const char* begin = text.data() + first;
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over by hand.
    if (*begin == '+')
        ++begin;
    long long value = 0;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // Nothing was consumed, as with a lone minus sign while a negative number is being typed. The
    // caller then leaves the controls alone.
    if (end == begin)
        return std::nullopt;
    // On overflow from_chars leaves value at 0, so the end of the range is chosen by the sign in
    // the text.
    if (ec == std::errc::result_out_of_range)
        value = *begin == '-' ? INT32_MIN : INT32_MAX;
    // Numbers that fit 64 bits but not 32 are limited here: 3000000000 becomes 2147483647, which
    // later wraps to 127 degrees.
    return int(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

// A remainder takes the sign of its dividend, so negative angles need 360 added: -450 gives -90,
// then 270. The second remainder turns the 360 that a negative full turn produces into 0. Above
// 360 the count runs from 1 to 360, so 725 gives 724 % 360 + 1 = 5 and 1080 stays at 360 instead
// of falling to 0. The 64-bit arithmetic keeps the steps from overflowing.
int WrapRotationDegrees(int angle)
{
    if (angle < 0)
        return int(((int64_t(angle) % 360) + 360) % 360);
    if (angle > 360)
        return int((int64_t(angle) - 1) % 360 + 1);
    return angle;
}

void RegisterQORRotateAssistantLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QORRotateAssistant::kLayoutName, BuildRotateCanvas}}); });
}

void QORRotateAssistant::Describe(Foundation::ClassBuilder<QORRotateAssistant>& c)
{
    using C = QORRotateAssistant;
    c.Outlet("m_paintView", &C::m_paintView)
        .Outlet("m_helpButton", &C::m_helpButton)
        .Outlet("m_rotateSlider", &C::m_rotateSlider)
        .Outlet("m_rotateTextBox", &C::m_rotateTextBox)
        .Outlet("m_rotateStepper", &C::m_rotateStepper)
        .Action("sliderAction:", &C::sliderAction)
        .Action("clickerAction:", &C::clickerAction)
        .Action("controlTextDidChange:", &C::controlTextDidChange)
        .Action("OKAction:", &C::OKAction)
        .Action("cancelAction:", &C::cancelAction)
        .Action("dismissAction:", &C::dismissAction)
        .Action("helpAction:", &C::helpAction);
}

QORRotateAssistant::QORRotateAssistant() : WindowController(kLayoutName) { RegisterQORRotateAssistantLayout(); }

void QORRotateAssistant::setPaintImage(const QorSoftware::Graphics::CColourMap32bit* picture)
{
    // The old picture goes first, so an early return or a failed conversion cannot leave it in
    // place.
    m_image.reset();
    if (!picture)
        return;
    auto image = std::make_shared<Graphics::Image>();
    if (QorSoftware::Graphics::NSImageFromCM32(*image, *picture, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                               QorSoftware::Graphics::eNSImageNotFlipped))
        m_image = std::move(image);
}

void QORRotateAssistant::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    if (auto view = m_paintView.lock())
        view->setImage(m_image);
}

// Without a slider, as before the outlets are connected, the angle is 0.
int QORRotateAssistant::getRotation() const
{
    auto slider = m_rotateSlider.lock();
    return slider ? int(slider->IntegerValue()) : 0;
}

// A field being edited is read from the text on display, since its stored value may lag behind the
// typing. Text without digits yields no value, and then none of the controls or the preview
// change.
void QORRotateAssistant::takeValueOf(const std::shared_ptr<Foundation::Object>& sender)
{
    std::optional<int> value;
    if (auto field = std::dynamic_pointer_cast<AppKit::TextField>(sender))
        value = IntegerOfText(field->IsEditing() ? field->DisplayedText() : field->StringValue());
    else if (auto control = std::dynamic_pointer_cast<AppKit::Control>(sender))
        value = int(std::clamp<int64_t>(control->IntegerValue(), INT32_MIN, INT32_MAX));
    if (value)
        checkValue(*value, m_rotateSlider.lock().get(), m_rotateTextBox.lock().get(), m_rotateStepper.lock().get());
}

void QORRotateAssistant::sliderAction(const std::shared_ptr<Foundation::Object>& sender) { takeValueOf(sender); }

void QORRotateAssistant::clickerAction(const std::shared_ptr<Foundation::Object>& sender) { takeValueOf(sender); }

void QORRotateAssistant::controlTextDidChange(const std::shared_ptr<Foundation::Object>& sender) { takeValueOf(sender); }

// Null controls are skipped, and without a slider the angle is wrapped but not clamped. The value
// returned is the one shown, not the one passed in.
int QORRotateAssistant::checkValue(int angle, AppKit::Slider* slider, AppKit::TextField* textBox,
                                   AppKit::Stepper* clicker)
{
    int value = WrapRotationDegrees(angle);
    if (slider)
        value = std::clamp(value, int(slider->MinValue()), int(slider->MaxValue()));
    if (textBox) {
        const std::string text = std::to_string(value);
        auto editor = textBox->CurrentEditor();
        // Only an editor working for this very field counts as typing in it. Otherwise the value
        // is set on the field directly.
        if (editor && editor->Client().get() == textBox) {
            // While typing, the text is replaced only when it does not already read so.
            if (IntegerOfText(editor->Text()) != value) {
                // Texts are compared as numbers, so "007" stays as typed when the value is 7,
                // while "361" is replaced by "1". Selecting everything first makes the insertion
                // replace the text instead of adding to it. Should the insertion report another
                // change, the text already matches and the exchange ends.
                editor->SelectAll();
                editor->InsertText(text);
            }
        } else {
            textBox->SetIntegerValue(value);
        }
    }
    if (slider)
        slider->SetIntegerValue(value);
    if (clicker)
        clicker->SetIntegerValue(value);
    if (auto view = m_paintView.lock())
        view->setRotation(value);
    return value;
}

void QORRotateAssistant::OKAction(const std::shared_ptr<Foundation::Object>&)
{
    auto window = GetWindow();
    // Moving the focus to the window takes it from the field being edited. If that is refused, the
    // sheet stays open and no result is delivered.
    if (window && window->MakeFirstResponder(window))
        closeWindow(1);
}

void QORRotateAssistant::cancelAction(const std::shared_ptr<Foundation::Object>&) { closeWindow(0); }

void QORRotateAssistant::dismissAction(const std::shared_ptr<Foundation::Object>&) { closeWindow(0); }

void QORRotateAssistant::helpAction(const std::shared_ptr<Foundation::Object>&)
{
    sendShowHelpWithIdentifier(kHelpID, m_helpButton.lock());
}

void QORRotateAssistant::closeWindow(long code)
{
    // With no window there is nothing to close, and the code is dropped.
    if (auto window = GetWindow())
        AppKit::EndSheetOrOrderOut(window, code);
}
