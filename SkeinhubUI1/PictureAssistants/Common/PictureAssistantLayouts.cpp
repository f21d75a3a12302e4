/*
 * Builds two layout parts: a picture preview that can scroll, and a row of three buttons. Both
 * make their views through the layout context, which also ties the preview to its outlet and the
 * buttons to their owner's actions. The frames are worked out from the numbers the caller passes.
 */
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantLayouts.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/View.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace PictureAssistantLayouts {

std::shared_ptr<QorViewPhoto> AddPreview(AppKit::LayoutContext& ctx, AppKit::View& view, double x, double y,
                                         double width, double height)
{
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(x, y, width, height));
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    // The scroll view takes x and y; the preview starts at 0, 0 because it lies inside the scroll
    // view as its document.
    auto preview = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, width, height));
    preview->SetIdentifier("ctrlPreview");
    scroll->SetDocumentView(preview);
    view.AddSubview(scroll);
    ctx.Connect("ctrlPreview", preview);
    return preview;
}

void AddHelpCancelOKButtons(AppKit::LayoutContext& ctx, AppKit::View& content, double width)
{
    const struct {
        const char* title;
        const char* identifier;
        const char* action;
        // Cancel and OK are placed from the right edge: at a width of 400, Cancel spans 188 to 278
        // and OK 290 to 380, which leaves a gap of 12 and a margin of 20.
        double x, width;
    } buttons[] = {{"?", "helpButton", "onHelpPressed:", 20, 28},
                   {"Cancel", "cancelButton", "onCancelPressed:", width - 212, 90},
                   {"OK", "okButton", "onOKPressed:", width - 110, 90}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, 16, b.width, 28));
        // The question mark is shown as it is; the words are looked up as localized strings.
        button->SetTitle(b.title[0] == '?' ? std::string(b.title) : ProgramLocalizedString(b.title));
        button->SetIdentifier(b.identifier);
        content.AddSubview(button);
        ctx.SetAction(button, b.action, ctx.Owner());
    }
}

} // namespace PictureAssistantLayouts
