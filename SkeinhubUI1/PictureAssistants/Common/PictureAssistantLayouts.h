#pragma once
// Layout parts the picture assistants' pages and small sheets share.
#include <memory>

namespace QorPlatform::AppKit {
class LayoutContext;
class View;
} // namespace QorPlatform::AppKit
class QorViewPhoto;

namespace PictureAssistantLayouts {

// A design preview filling the frame inside the view, in a scroll view (the zoom view
// fills its superview); identifier and outlet "ctrlPreview".
std::shared_ptr<QorViewPhoto> AddPreview(QorPlatform::AppKit::LayoutContext& ctx, QorPlatform::AppKit::View& view,
                                         double x, double y, double width, double height);

// The bottom row of a small sheet `width` wide: "?" at the left ("helpButton",
// "onHelpPressed:"), then Cancel ("cancelButton", "onCancelPressed:") and OK
// ("okButton", "onOKPressed:") at the right, each sending to the owner.
void AddHelpCancelOKButtons(QorPlatform::AppKit::LayoutContext& ctx, QorPlatform::AppKit::View& content, double width);

} // namespace PictureAssistantLayouts
