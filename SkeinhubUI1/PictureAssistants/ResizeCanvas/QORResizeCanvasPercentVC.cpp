/*
 * Runs a resize sheet in which each side can be edited in millimetres, as a percentage, with a
 * slider or with a stepper. The actions convert their input to millimetres and call setWidth or
 * setHeight, which both end in setSide. That limits the value to the slider's range, stores it,
 * updates the controls of that side and, under the lock, moves the other side along. Percentages
 * refer to the size given to setCanvasSize, which does not touch the controls itself; they are
 * filled when the window loads.
 */
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORResizeCanvasPercentVC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/ResizeCanvasLayouts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 520, kHeight = 200;
constexpr double kMinMm = QorResizeCanvasLayout::kMinSideMm, kMaxMm = QorResizeCanvasLayout::kMaxSideMm;

// The prefix is joined with fixed endings to form the outlet names, so "m_width" gives
// m_widthSlider, m_widthTextBox, m_widthStepper and m_widthPercentageTextBox. These must match the
// names registered in Describe.
void PercentRow(AppKit::LayoutContext& ctx, AppKit::View& content, const char* title, double y, const char* prefix)
{
    const std::string p = prefix;
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(title), Foundation::MakeRect(16, y + 3, 70, 20)));
    QorResizeCanvasLayout::Slider(ctx, content, Foundation::MakeRect(90, y, 200, 22), (p + "Slider").c_str(), kMinMm,
                                  kMaxMm, "sliderAction:");
    auto field = QorResizeCanvasLayout::Field(ctx, content, Foundation::MakeRect(300, y, 70, 22), (p + "TextBox").c_str());
    // As the delegate, the owner is told of typing through controlTextDidChange.
    field->SetDelegate(ctx.Owner());
    QorResizeCanvasLayout::Stepper(ctx, content, Foundation::MakeRect(372, y, 15, 22), (p + "Stepper").c_str(), kMinMm,
                                   kMaxMm, "clickerAction:");
    content.AddSubview(AppKit::TextField::Label("mm", Foundation::MakeRect(390, y + 3, 30, 20)));
    auto percent = QorResizeCanvasLayout::Field(ctx, content, Foundation::MakeRect(424, y, 80, 22),
                                                (p + "PercentageTextBox").c_str());
    percent->SetDelegate(ctx.Owner());
}

void BuildResizeCanvasPercent(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    window->SetTitle(ProgramLocalizedString("Resize Canvas"));
    auto& content = *window->ContentView();
    PercentRow(ctx, content, "Width:", kHeight - 50, "m_width");
    PercentRow(ctx, content, "Height:", kHeight - 84, "m_height");
    QorResizeCanvasLayout::LockButton(ctx, content, Foundation::MakeRect(16, kHeight - 130, 28, 28));
    QorResizeCanvasLayout::ButtonBar(ctx, content, kWidth);
    ctx.Connect("window", window);
}

// The number in a field's text, every "%" removed; none when there is no number.
std::optional<double> NumberOfText(std::string text)
{
    std::erase(text, '%');
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    double value = 0;
    const char* begin = text.data() + first;
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*begin == '+')
        ++begin;
    // Parsing stops at the first character that does not belong to the number, so "12.5 mm" gives
    // 12.5. The words "inf" and "nan" are parsed as well, which is why the result must also be
    // finite.
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    if (ec != std::errc() || end == begin || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

// The controls of one side with its original length in millimetres, so that setSide and showSide
// can serve width and height alike. The pointers are locked from the outlets for one call, and a
// missing control is null and skipped.
struct QORResizeCanvasPercentVC::Side {
    bool isWidth = true;
    std::shared_ptr<AppKit::TextField> field, percent;
    std::shared_ptr<AppKit::Slider> slider;
    std::shared_ptr<AppKit::Stepper> stepper;
    double original = 0;
};

void RegisterQORResizeCanvasPercentVCLayout()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{QORResizeCanvasPercentVC::kLayoutName, BuildResizeCanvasPercent}});
    });
}

void QORResizeCanvasPercentVC::Describe(Foundation::ClassBuilder<QORResizeCanvasPercentVC>& c)
{
    using C = QORResizeCanvasPercentVC;
    c.Outlet("m_widthTextBox", &C::m_widthTextBox)
        .Outlet("m_widthPercentageTextBox", &C::m_widthPercentageTextBox)
        .Outlet("m_heightTextBox", &C::m_heightTextBox)
        .Outlet("m_heightPercentageTextBox", &C::m_heightPercentageTextBox)
        .Outlet("m_widthSlider", &C::m_widthSlider)
        .Outlet("m_heightSlider", &C::m_heightSlider)
        .Outlet("m_widthStepper", &C::m_widthStepper)
        .Outlet("m_heightStepper", &C::m_heightStepper)
        .Action("sliderAction:", &C::sliderAction)
        .Action("clickerAction:", &C::clickerAction)
        .Action("controlTextDidChange:", &C::controlTextDidChange);
}

QORResizeCanvasPercentVC::QORResizeCanvasPercentVC() : QORResizeCanvasBase(kLayoutName, kHelpID)
{
    // The base class has only been given the layout's name so far; the builder must be registered
    // under it before the window is loaded.
    RegisterQORResizeCanvasPercentVCLayout();
}

void QORResizeCanvasPercentVC::setCanvasSize(Foundation::Size tenths)
{
    QORResizeCanvasBase::setCanvasSize(tenths);
    // The original size is kept as given, even where the sliders later limit the edited size, so
    // 100% still means the size passed in.
    m_originalSize = {tenths.width * 0.1, tenths.height * 0.1};
}

QORResizeCanvasPercentVC::Side QORResizeCanvasPercentVC::widthSide() const
{
    return {true, m_widthTextBox.lock(), m_widthPercentageTextBox.lock(), m_widthSlider.lock(), m_widthStepper.lock(),
            m_originalSize.width};
}

QORResizeCanvasPercentVC::Side QORResizeCanvasPercentVC::heightSide() const
{
    return {false, m_heightTextBox.lock(), m_heightPercentageTextBox.lock(), m_heightSlider.lock(),
            m_heightStepper.lock(), m_originalSize.height};
}

void QORResizeCanvasPercentVC::setWidth(float mm) { setSide(widthSide(), heightSide(), mm); }

void QORResizeCanvasPercentVC::setHeight(float mm) { setSide(heightSide(), widthSide(), mm); }

namespace {

// Brings a value into the slider's range, with NaN giving the minimum. Without a slider there is
// no range, and only infinite values and NaN are replaced, by 0.
double ClampToSlider(const AppKit::Slider* slider, double v)
{
    if (!slider)
        return std::isfinite(v) ? v : 0;
    if (!(v >= slider->MinValue())) // NaN too
        return slider->MinValue();
    return std::min(v, slider->MaxValue());
}

} // namespace

// Stores one side and, under the lock, derives the other from it. The inner function returns the
// value after limiting, so the other side follows what was really stored and not what was asked
// for.
void QORResizeCanvasPercentVC::setSide(const Side& side, const Side& other, float mm)
{
    const auto set = [this](const Side& s, double v) {
        const float value = float(ClampToSlider(s.slider.get(), v));
        if (s.isWidth)
            setWidthValue(value);
        else
            setHeightValue(value);
        showSide(s);
        return value;
    };
    const float value = set(side, mm);
    if (!m_locked)
        return;
    const double follow = side.isWidth ? value / m_aspectRatio : double(value) * m_aspectRatio;
    // With a range of 1 to 3000 and proportion 2, setting the height to 2000 asks for width 4000.
    // The width is held at 3000 and the height is taken back to 1500.
    const double bounded = ClampToSlider(other.slider.get(), follow);
    // The follower stops at its range; the side set is taken back to keep the proportion.
    if (bounded != follow)
        set(side, side.isWidth ? bounded * m_aspectRatio : bounded / m_aspectRatio);
    // The lock is lifted while the follower is stored, so that a setter called in response to the
    // change affects its own side only and does not move the first side again. It was on to get
    // this far, so it is simply turned on again.
    m_locked = false;
    set(other, bounded);
    m_locked = true;
}

void QORResizeCanvasPercentVC::showSide(const Side& side)
{
    // The millimetre field shows the value cut to whole millimetres, as getCanvasSize does, while
    // the stored value keeps its fraction: 123.9 appears as 123.
    const double value = side.isWidth ? m_width : m_height;
    // A field being typed in keeps the typed text.
    if (side.field && !side.field->IsEditing())
        side.field->SetIntegerValue(int64_t(value));
    if (side.percent && !side.percent->IsEditing()) {
        char text[64];
        // A width of 150 with an original of 200 shows as 75.0%. An original of 0 shows 100.0% and
        // avoids the division.
        std::snprintf(text, sizeof text, "%.1f%%", side.original != 0 ? value / side.original * 100.0 : 100.0);
        side.percent->SetStringValue(text);
    }
    if (side.slider)
        side.slider->SetDoubleValue(value);
    if (side.stepper)
        side.stepper->SetDoubleValue(value);
}

void QORResizeCanvasPercentVC::WindowDidLoad()
{
    QORResizeCanvasBase::WindowDidLoad();
    setupControls();
}

// Sets each side to its current value, which brings it into range and fills its controls. The lock
// is off meanwhile so that neither side moves the other: 4000 x 100 mm with sliders up to 3000
// becomes 3000 x 100, where the lock would have made it 3000 x 75.
void QORResizeCanvasPercentVC::setupControls()
{
    const bool locked = m_locked;
    m_locked = false;
    setWidth(m_width);
    setHeight(m_height);
    m_locked = locked;
    showLockState();
}

void QORResizeCanvasPercentVC::sliderAction(const std::shared_ptr<Foundation::Object>& sender)
{
    auto slider = std::dynamic_pointer_cast<AppKit::Slider>(sender);
    if (!slider)
        return;
    // The sender is matched by identity with the outlets, and a slider that is neither of them
    // changes nothing.
    if (slider == m_widthSlider.lock())
        setWidth(float(slider->DoubleValue()));
    else if (slider == m_heightSlider.lock())
        setHeight(float(slider->DoubleValue()));
}

void QORResizeCanvasPercentVC::clickerAction(const std::shared_ptr<Foundation::Object>& sender)
{
    auto stepper = std::dynamic_pointer_cast<AppKit::Stepper>(sender);
    if (!stepper)
        return;
    if (stepper == m_widthStepper.lock())
        setWidth(float(stepper->DoubleValue()));
    else if (stepper == m_heightStepper.lock())
        setHeight(float(stepper->DoubleValue()));
}

void QORResizeCanvasPercentVC::controlTextDidChange(const std::shared_ptr<Foundation::Object>& sender)
{
    auto field = std::dynamic_pointer_cast<AppKit::TextField>(sender);
    if (!field)
        return;
    // The text is taken before the setters run, because showSide may rewrite this very field.
    const std::string typed = field->IsEditing() ? field->DisplayedText() : field->StringValue();
    const auto number = NumberOfText(typed);
    // Text without a number, such as a field emptied for retyping, leaves both sides as they are.
    if (!number)
        return;
    // Percentages are taken of the original size and not of the current one: 50 with an original
    // width of 200 gives 100 mm, however often it is entered.
    if (field == m_widthTextBox.lock())
        setWidth(float(*number));
    else if (field == m_heightTextBox.lock())
        setHeight(float(*number));
    else if (field == m_widthPercentageTextBox.lock())
        setWidth(float(*number / 100.0 * m_originalSize.width));
    else if (field == m_heightPercentageTextBox.lock())
        setHeight(float(*number / 100.0 * m_originalSize.height));
    else
        return;
    // Outside an edit, showSide has replaced the text with its own form, for example "12.5" with
    // 12, so the typed text is put back. During an edit the field was left alone.
    if (!field->IsEditing())
        field->SetStringValue(typed);
}

// The base class checks the height against this slider when the lock is turned on, so it uses the
// same range that setSide applies.
std::shared_ptr<AppKit::Control> QORResizeCanvasPercentVC::heightLimitControl() const { return m_heightSlider.lock(); }
