/*
 * Gives segmented controls with menus their copying, selection and drawing, choosing for each call
 * between the colour cell and the plain cell below it.
 */
#include "Apps/Embroidery/Utility/SegmentedCellWithMenuOverride.h"

#include "Platform/AppKit/PopUpButton.h"

namespace QorSoftware::Studio {

std::shared_ptr<QorPlatform::AppKit::Cell> SegmentedCellWithMenuOverride::Copy() const
{
    auto c = QorPlatform::Foundation::Make<SegmentedCellWithMenuOverride>();
    // The copy is made as this class before the settings go in, so it keeps the overrides below.
    CopySettingsTo(*c);
    return c;
}

bool SegmentedCellWithMenuOverride::IsSelectedForSegment(const QorPlatform::AppKit::SegmentedControl& control,
                                                         std::size_t segment) const
{
    return segment != 0 && QORColorSegmentedCell::IsSelectedForSegment(control, segment);
}

void SegmentedCellWithMenuOverride::DrawSegment(QorPlatform::Graphics::GraphicsContext& ctx,
                                                const QorPlatform::AppKit::SegmentedControl& control, std::size_t segment,
                                                QorPlatform::Foundation::Rect frame,
                                                const QorPlatform::AppKit::Theme::State& s) const
{
    // Skips the direct base on purpose: a segment without an image is drawn by the plain
    // SegmentedCell.
    if (control.ImageForSegment(segment))
        QORColorSegmentedCell::DrawSegment(ctx, control, segment, frame, s);
    else
        QorPlatform::AppKit::SegmentedCell::DrawSegment(ctx, control, segment, frame, s);
}

} // namespace QorSoftware::Studio
