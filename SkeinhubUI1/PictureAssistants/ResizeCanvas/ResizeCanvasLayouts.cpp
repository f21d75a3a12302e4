/*
 * Holds the building blocks that the canvas sheets share. Each control is made through the layout
 * context, named, added to the content view and connected to its outlet under that same name, with
 * actions aimed at the context's owner. SizeRow combines a label, a field and a stepper, while
 * LockButton and ButtonBar use fixed outlet and action names, so an owner using them must answer
 * to those names.
 */
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/ResizeCanvasLayouts.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace QorResizeCanvasLayout {

// No action is attached. A caller that wants to follow typing sets a delegate on the returned
// field, as the rotate sheet does.
std::shared_ptr<AppKit::TextField> Field(AppKit::LayoutContext& ctx, AppKit::View& content, Foundation::Rect frame,
                                         const char* outlet)
{
    auto field = ctx.Make<AppKit::TextField>(frame);
    field->SetIdentifier(outlet);
    content.AddSubview(field);
    ctx.Connect(outlet, field);
    return field;
}

// The limits set here do more than bound the knob: the rotate sheet reads them back to clamp its
// angle.
std::shared_ptr<AppKit::Slider> Slider(AppKit::LayoutContext& ctx, AppKit::View& content, Foundation::Rect frame,
                                       const char* outlet, double minimum, double maximum, const char* action)
{
    auto slider = ctx.Make<AppKit::Slider>(frame);
    slider->SetMinValue(minimum);
    slider->SetMaxValue(maximum);
    slider->SetIdentifier(outlet);
    content.AddSubview(slider);
    ctx.SetAction(slider, action, ctx.Owner());
    ctx.Connect(outlet, slider);
    return slider;
}

std::shared_ptr<AppKit::Stepper> Stepper(AppKit::LayoutContext& ctx, AppKit::View& content, Foundation::Rect frame,
                                         const char* outlet, double minimum, double maximum, const char* action)
{
    auto stepper = ctx.Make<AppKit::Stepper>(frame);
    stepper->SetMinValue(minimum);
    stepper->SetMaxValue(maximum);
    stepper->SetIdentifier(outlet);
    content.AddSubview(stepper);
    // A null action leaves the stepper without a target, for sheets that follow it by other means.
    if (action)
        ctx.SetAction(stepper, action, ctx.Owner());
    ctx.Connect(outlet, stepper);
    return stepper;
}

// Everything is placed from x with 4-point gaps. For x = 120 the label runs from 16 to 116, the
// field from 120 to 220 and the stepper from 224 to 239.
void SizeRow(AppKit::LayoutContext& ctx, AppKit::View& content, const char* title, double y, const char* field,
             const char* stepper, double minimum, double maximum, double x)
{
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(title), Foundation::MakeRect(16, y + 3, x - 20, 20)));
    Field(ctx, content, Foundation::MakeRect(x, y, 100, 22), field);
    Stepper(ctx, content, Foundation::MakeRect(x + 104, y, 15, 22), stepper, minimum, maximum);
}

void LockButton(AppKit::LayoutContext& ctx, AppKit::View& content, Foundation::Rect frame)
{
    // This button type stays down after a click until the next one, so its state can show the
    // lock.
    auto lock = ctx.Make<AppKit::Button>(frame, AppKit::ButtonType::PushOnPushOff);
    lock->SetIdentifier("m_lockUnlockButton");
    lock->SetImagePosition(AppKit::ImagePosition::ImageOnly);
    content.AddSubview(lock);
    ctx.SetAction(lock, "lockUnlockAction:", ctx.Owner());
    ctx.Connect("m_lockUnlockButton", lock);
}

// The buttons are placed from the right edge, 106 points apart: a width of 380 puts Cancel at 168
// and OK at 274.
void ButtonBar(AppKit::LayoutContext& ctx, AppKit::View& content, double width)
{
    auto cancel = QorAssistantCommon::BarButton(ctx, "m_cancelButton", "Cancel", "cancelAction:", width - 212);
    // Escape presses Cancel, and Return presses OK below.
    cancel->SetKeyEquivalent("\x1b");
    auto ok = QorAssistantCommon::BarButton(ctx, "m_OKButton", "OK", "OKAction:", width - 106);
    ok->SetKeyEquivalent("\r");
    content.AddSubview(cancel);
    content.AddSubview(ok);
    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 12, 28, 28));
    help->SetTitle("?");
    help->SetIdentifier("m_helpButton");
    ctx.SetAction(help, "helpAction:", ctx.Owner());
    content.AddSubview(help);
    ctx.Connect("m_helpButton", help);
}

} // namespace QorResizeCanvasLayout
