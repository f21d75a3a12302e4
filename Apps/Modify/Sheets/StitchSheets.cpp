/*
 * Builds and drives two small stitch sheets, one for a maximum stitch length and one for a
 * compensation, and supplies the layout helpers that other sheets share. Constructing either
 * controller registers both layouts by name; a builder later creates the window with the
 * controller as owner. The compensation controls are bound inside the builder, whereas the length
 * controls are merely connected as outlets there and get their format and binding in
 * AwakeFromLayout.
 */
#include "Apps/Modify/Sheets/StitchSheets.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <algorithm>
#include <cmath>

namespace Modify {

using namespace QorPlatform;

namespace SheetLayouts {

// Returns the content view for the caller to fill; the window itself reaches the owner through the
// "window" outlet.
std::shared_ptr<AppKit::View> MakeSheetWindow(AppKit::LayoutContext& ctx, const char* title, double width, double height)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, width, height));
    window->SetTitle(title);
    auto content = window->ContentView();
    auto heading = AppKit::TextField::Label(title, Foundation::MakeRect(20, height - 36, width - 40, 20));
    heading->SetIdentifier("sheetTitle");
    content->AddSubview(heading);
    // Positions count from the right edge. At a width of 360, Cancel spans 148 to 238 and OK 250
    // to 340, leaving a gap of 12 and a margin of 20.
    const struct {
        const char* title;
        const char* identifier;
        const char* action;
        double x;
    } buttons[] = {{"Cancel", "cancelButton", "clickCancel:", width - 212}, {"OK", "okButton", "clickOK:", width - 110}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, 16, 90, 28));
        button->SetTitle(b.title);
        button->SetIdentifier(b.identifier);
        content->AddSubview(button);
        // Both actions are published by ModifyWindowControllerBase, so an owner that does not
        // derive from it must supply them itself.
        ctx.SetAction(button, b.action, ctx.Owner());
    }
    ctx.Connect("window", window);
    return content;
}

void AddSheetLabel(AppKit::View& content, const std::string& text, double x, double y, double width)
{
    content.AddSubview(AppKit::TextField::Label(text, Foundation::MakeRect(x, y, width, 20)));
}

// Field and stepper are bound to the same key, so a change in one reaches the other through the
// property. Both get the same limits, because the setters behind them need not clamp. The
// identifiers are the key plus TF or ST.
void AddWholeNumberControls(AppKit::LayoutContext& ctx, AppKit::View& content, const std::shared_ptr<Foundation::Object>& bound,
                            const std::string& key, double x, double y, double fieldWidth, int64_t min, int64_t max)
{
    auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(x, y, fieldWidth, 22));
    field->SetIdentifier(key + "TF");
    // Fractions are refused as well as hidden, since the bound properties are whole numbers.
    auto whole = Foundation::Make<AppKit::NumberFormatter>();
    whole->SetMaximumFractionDigits(0);
    whole->SetAllowsFloats(false);
    whole->SetMinimum(double(min));
    whole->SetMaximum(double(max));
    field->SetFormatter(whole);
    content.AddSubview(field);
    ctx.Bind(field, "value", bound, key);
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(x + fieldWidth + 4, y, 15, 22));
    stepper->SetIdentifier(key + "ST");
    stepper->SetMinValue(double(min));
    stepper->SetMaxValue(double(max));
    stepper->SetIncrement(1);
    content.AddSubview(stepper);
    ctx.Bind(stepper, "value", bound, key);
}

} // namespace SheetLayouts

namespace {

// The length depends on the unit in use, so no limits or formatter are set here; the two outlets
// let AwakeFromLayout add them once the controls exist.
void BuildBreakUpStitchesSheet(AppKit::LayoutContext& ctx)
{
    auto content = SheetLayouts::MakeSheetWindow(ctx, "Break Up Stitches", 360, 150);
    SheetLayouts::AddSheetLabel(*content, "Maximum stitch length:", 20, 76, 160);
    auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(186, 74, 90, 22));
    field->SetIdentifier("lengthTF");
    content->AddSubview(field);
    ctx.Connect("lengthTF", field);
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(280, 74, 15, 22));
    stepper->SetIdentifier("lengthST");
    content->AddSubview(stepper);
    ctx.Connect("lengthST", stepper);
}

void BuildCompensateStitchesSheet(AppKit::LayoutContext& ctx)
{
    // The value counts tenths of a millimetre, so 3 stands for 0.3 mm.
    auto content = SheetLayouts::MakeSheetWindow(ctx, "Compensate Stitches", 360, 150);
    SheetLayouts::AddSheetLabel(*content, "Compensation (0.1 mm):", 20, 76, 160);
    SheetLayouts::AddWholeNumberControls(ctx, *content, ctx.Owner(), "compensation", 186, 74, 60,
                                         CompensateStitchesWC::kMinCompensation, CompensateStitchesWC::kMaxCompensation);
}

void RegisterStitchSheetLayouts()
{
    // The two layouts are registered together, so finding the first stands for both.
    if (AppKit::HasLayout(BreakUpStitchesWC::kLayoutName))
        return;
    AppKit::RegisterLayout(BreakUpStitchesWC::kLayoutName, BuildBreakUpStitchesSheet);
    AppKit::RegisterLayout(CompensateStitchesWC::kLayoutName, BuildCompensateStitchesSheet);
}

} // namespace

void BreakUpStitchesWC::Describe(Foundation::ClassBuilder<BreakUpStitchesWC>& c)
{
    using W = BreakUpStitchesWC;
    c.Property("length", [](const W& w) { return double(w.length()); }, [](W& w, double v) { w.setLength(float(v)); })
        .Outlet("lengthTF", &W::lengthTF)
        .Outlet("lengthST", &W::lengthST);
}

BreakUpStitchesWC::BreakUpStitchesWC() : ModifyWindowControllerBase(kLayoutName)
{
    RegisterStitchSheetLayouts();
    setLength(kDefaultLength);
}

void BreakUpStitchesWC::setLength(float mm) { Foundation::SetObserved(*this, "length", m_length, mm); }

void BreakUpStitchesWC::AwakeFromLayout()
{
    ModifyWindowControllerBase::AwakeFromLayout();
    // This cannot move to the constructor: shared_from_this needs an owning pointer, and the
    // outlets are filled by the layout. The format follows the sheet's unit, in its fine form. The
    // unbinder is passed along because OK and Cancel undo the bindings through it.
    QorMeasurementEditHelper::SetFormatterByType(FormatType(true), shared_from_this(), lengthTF.lock(), lengthST.lock(),
                                                 "length", kMinLength, kMaxLength, unbinder());
}

void CompensateStitchesWC::Describe(Foundation::ClassBuilder<CompensateStitchesWC>& c)
{
    using W = CompensateStitchesWC;
    // Values beyond 32 bits are pinned to the nearest limit before the cast instead of wrapping.
    c.Property("compensation", [](const W& w) { return int64_t(w.compensation()); },
               [](W& w, int64_t v) { w.setCompensation(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX))); });
}

CompensateStitchesWC::CompensateStitchesWC() : ModifyWindowControllerBase(kLayoutName)
{
    RegisterStitchSheetLayouts();
    setCompensation(kDefaultCompensation);
}

void CompensateStitchesWC::setCompensation(int32_t units)
{
    // The value is stored as given; the range from kMinCompensation to kMaxCompensation is applied
    // by the field and stepper, so code that calls this directly must keep to it.
    Foundation::SetObserved(*this, "compensation", m_compensation, units);
}

} // namespace Modify
