#pragma once
// What the split and save pages share about their preview: the stitch preview in a
// scroll view, and its zoom in percent of real size either way.
#include "Platform/Foundation/Geometry.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <memory>
#include <optional>

namespace QorPlatform::AppKit {
class LayoutContext;
class View;
} // namespace QorPlatform::AppKit

// A view scale closer than this (relative) to the shown zoom is the same zoom.
inline constexpr double kSplitPageZoomTolerance = 0.0001;

// The preview, identified and connected as "previewV", inside a scroll view in the frame.
std::shared_ptr<QorViewPhoto> AddSplitPagePreview(QorPlatform::AppKit::LayoutContext& ctx, QorPlatform::AppKit::View& view,
                                                  QorPlatform::Foundation::Rect frame);
// Shows stitches as a preview and reports its zoom to the page.
void SetUpSplitPagePreview(const std::shared_ptr<QorViewPhoto>& preview,
                           const std::shared_ptr<QorPlatform::Foundation::Object>& page);
// False for what is no zoom; else the preview zoomed (document centred) and redrawn.
bool ZoomSplitPagePreview(const std::shared_ptr<QorViewPhoto>& preview, double percent);
// The preview's own zoom when it differs from the shown one by the tolerance or more.
std::optional<double> ChangedSplitPageZoom(const std::shared_ptr<QorViewPhoto>& preview, double shown);
