#pragma once
// The cell of segmented controls that carry menus on some segments: such a row behaves
// as menu buttons, so its first segment never shows as selected.
#include "SkeinhubUI1/Pickers/Other/QORColorCells.h"

namespace QorSoftware::Studio {

class SegmentedCellWithMenuOverride : public QORColorSegmentedCell {
    QOR_OBJECT(SegmentedCellWithMenuOverride, QORColorSegmentedCell)
public:
    std::shared_ptr<QorPlatform::AppKit::Cell> Copy() const override;
    bool IsSelectedForSegment(const QorPlatform::AppKit::SegmentedControl& control, std::size_t segment) const override;
    // A segment without a picture keeps its label.
    void DrawSegment(QorPlatform::Graphics::GraphicsContext& ctx, const QorPlatform::AppKit::SegmentedControl& control,
                     std::size_t segment, QorPlatform::Foundation::Rect frame,
                     const QorPlatform::AppKit::Theme::State& s) const override;
};

} // namespace QorSoftware::Studio
