/*
 * Builds, sets up and zooms the stitch preview for a page that passes itself as controller: a zoom
 * the page sets goes down to the view, and the view's own zoom comes back only when it really
 * differs.
 */
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAPagePreview.h"

#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/View.h"

#include <cmath>

using namespace QorPlatform;

std::shared_ptr<QorViewPhoto> AddSplitPagePreview(AppKit::LayoutContext& ctx, AppKit::View& view, Foundation::Rect frame)
{
    auto scroll = ctx.Make<AppKit::ScrollView>(frame);
    auto preview = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, frame.size.width, frame.size.height));
    preview->SetIdentifier("previewV");
    scroll->SetDocumentView(preview);
    view.AddSubview(scroll);
    ctx.Connect("previewV", preview);
    return preview;
}

void SetUpSplitPagePreview(const std::shared_ptr<QorViewPhoto>& preview, const std::shared_ptr<Foundation::Object>& page)
{
    if (!preview)
        return;
    preview->hasStitch = true;
    preview->isPreview = true;
    preview->setController(page);
    preview->SetNeedsDisplay(true);
}

bool ZoomSplitPagePreview(const std::shared_ptr<QorViewPhoto>& preview, double percent)
{
    if (!std::isfinite(percent) || percent <= 0)
        return false;
    if (preview) {
        preview->ZoomPercentOfRealSize(float(percent), true);
        preview->SetNeedsDisplay(true);
    }
    return true;
}

std::optional<double> ChangedSplitPageZoom(const std::shared_ptr<QorViewPhoto>& preview, double shown)
{
    if (!preview)
        return std::nullopt;
    const double current = preview->CurrentPercentOfRealSize();
    // Measured relative to the current zoom, so rounding from the float cast does not bounce back
    // as a change: shown 100 against 100.005 is 0.00005 and ignored, 100.02 is 0.0002 and
    // returned. The positive test also guards the division.
    if (current > 0 && std::fabs(shown - current) / current >= kSplitPageZoomTolerance)
        return current;
    return std::nullopt;
}
