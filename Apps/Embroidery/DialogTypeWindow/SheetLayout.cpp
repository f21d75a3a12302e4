/*
 * Builds the rows and buttons of property sheets from shared measurements, and ends a pending
 * field edit before a sheet closes. The helpers work while a layout is being built: each makes its
 * controls through the layout context, adds them to the content view and ties them to the
 * context's owner by outlet, action or bound key. AddBoundIntegerRow is put together from the
 * field and stepper helpers, so a change of position in those moves its rows too.
 */
#include "Apps/Embroidery/DialogTypeWindow/SheetLayout.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;

bool CommitSheetEditing(AppKit::WindowController& controller)
{
    // The loaded check comes first, so a sheet without a window counts as committed and GetWindow
    // is not called. The controller must be owned by a shared_ptr for shared_from_this to work.
    return !controller.IsWindowLoaded() ||
           controller.GetWindow()->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(controller.shared_from_this()));
}

void AddSheetButtons(AppKit::LayoutContext& ctx, AppKit::View& content, double width,
                     std::initializer_list<SheetButton> buttons)
{
    constexpr double buttonWidth = 84, buttonStep = 100;
    // The row is sized from the right: two buttons in a width of 340 start at 140 and 240, and the
    // last ends at 324.
    double x = width - buttonStep * double(buttons.size());
    for (const SheetButton& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, 16, buttonWidth, 28));
        button->SetTitle(b.title);
        button->SetIdentifier(b.title);
        ctx.SetAction(button, b.action, ctx.Owner());
        content.AddSubview(button);
        x += buttonStep;
    }
}

std::shared_ptr<AppKit::TextField> AddSheetField(AppKit::LayoutContext& ctx, AppKit::View& content, double y,
                                                 const char* label, const char* outlet,
                                                 std::optional<SheetIntegerLimits> limits, bool connect)
{
    content.AddSubview(AppKit::TextField::Label(label, Foundation::MakeRect(kSheetInset, y + 2, kSheetLabelWidth, 20)));
    auto field = ctx.Make<AppKit::TextField>(
        Foundation::MakeRect(kSheetInset + kSheetLabelWidth + 6, y, kSheetFieldWidth, kSheetRowHeight));
    field->SetIdentifier(outlet);
    // The formatter turns down fractions and numbers outside the limits, which is how a field
    // comes to refuse its text in CommitSheetEditing.
    if (limits) {
        auto formatter = std::make_shared<AppKit::NumberFormatter>();
        formatter->SetAllowsFloats(false);
        formatter->SetMinimum(limits->least);
        formatter->SetMaximum(limits->most);
        field->SetFormatter(formatter);
    }
    content.AddSubview(field);
    if (connect)
        ctx.Connect(outlet, field);
    return field;
}

std::shared_ptr<AppKit::Stepper> AddSheetStepper(AppKit::LayoutContext& ctx, AppKit::View& content, double y,
                                                 const char* outlet, bool connect)
{
    // The field ends at 20 + 130 + 6 + 90 = 246 and the stepper starts at 250, leaving a gap of 4.
    auto stepper = ctx.Make<AppKit::Stepper>(
        Foundation::MakeRect(kSheetInset + kSheetLabelWidth + kSheetFieldWidth + 10, y, 15, kSheetRowHeight));
    stepper->SetIdentifier(outlet);
    content.AddSubview(stepper);
    if (connect)
        ctx.Connect(outlet, stepper);
    return stepper;
}

void AddBoundIntegerRow(AppKit::LayoutContext& ctx, AppKit::View& content, double y, const char* label,
                        const char* fieldOutlet, const char* stepperOutlet, const char* key, SheetIntegerLimits limits,
                        bool connect)
{
    auto field = AddSheetField(ctx, content, y, label, fieldOutlet, limits, connect);
    auto stepper = AddSheetStepper(ctx, content, y, stepperOutlet, connect);
    // The range is set before the binding, so the first bound value meets these limits and not the
    // stepper's defaults.
    stepper->SetMinValue(limits.least);
    stepper->SetMaxValue(limits.most);
    stepper->SetIncrement(1);
    // Field and stepper share one key, so a change in either reaches the other through the owner.
    // This works without outlets, hence connect may be false.
    ctx.Bind(field, "value", ctx.Owner(), key);
    ctx.Bind(stepper, "value", ctx.Owner(), key);
}

std::shared_ptr<AppKit::Button> AddBoundCheckBox(AppKit::LayoutContext& ctx, AppKit::View& content, double y,
                                                 const char* title, const char* key)
{
    auto box = ctx.Make<AppKit::Button>(Foundation::MakeRect(kSheetInset, y, 260, kSheetRowHeight));
    box->SetButtonType(AppKit::ButtonType::Switch);
    box->SetTitle(title);
    // The key doubles as the identifier; no outlet is connected, so a caller that needs the box
    // later must keep the returned pointer.
    box->SetIdentifier(key);
    ctx.Bind(box, "value", ctx.Owner(), key);
    content.AddSubview(box);
    return box;
}

} // namespace QorSoftware::Studio
