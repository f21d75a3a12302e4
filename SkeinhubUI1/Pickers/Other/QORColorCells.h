#pragma once
// Cells of segmented controls, buttons and pop-up buttons that show colour swatches:
// while the control is enabled (and, for segments and buttons, not selected or on) the
// image is drawn at its own size, centred on whole points, in its own colours; otherwise
// the platform draws it.
#include "Platform/AppKit/Cell.h"

namespace QorPlatform::Graphics {
class GraphicsContext;
class Image;
} // namespace QorPlatform::Graphics

// A coordinate rounded half away from zero, unless it is within 0.01 of that already.
double QORSnappedCoordinate(double c);
// The image's own size centred in the frame, its origin snapped.
QorPlatform::Foundation::Rect QORImageRectInFrame(const QorPlatform::Graphics::Image& image,
                                                  QorPlatform::Foundation::Rect frame);
// The image drawn into that rectangle at full opacity.
void QORDrawImageInOwnColours(QorPlatform::Graphics::GraphicsContext& ctx, const QorPlatform::Graphics::Image& image,
                              QorPlatform::Foundation::Rect frame);

class QORColorSegmentedCell : public QorPlatform::AppKit::SegmentedCell {
    QOR_OBJECT(QORColorSegmentedCell, QorPlatform::AppKit::SegmentedCell)
public:
    std::shared_ptr<QorPlatform::AppKit::Cell> Copy() const override;
    // An enabled, unselected segment shows only its image, if any.
    void DrawSegment(QorPlatform::Graphics::GraphicsContext& ctx, const QorPlatform::AppKit::SegmentedControl& control,
                     std::size_t segment, QorPlatform::Foundation::Rect frame,
                     const QorPlatform::AppKit::Theme::State& s) const override;
};

class QORColorButtonCell : public QorPlatform::AppKit::ButtonCell {
    QOR_OBJECT(QORColorButtonCell, QorPlatform::AppKit::ButtonCell)
public:
    using ButtonCell::ButtonCell;
    std::shared_ptr<QorPlatform::AppKit::Cell> Copy() const override;
    // Disabled, or a state other than off: the platform's drawing.
    void DrawImage(QorPlatform::Graphics::GraphicsContext& ctx, const QorPlatform::Graphics::Image& image,
                   QorPlatform::Foundation::Rect frame, const QorPlatform::AppKit::Theme::State& s, int state) const override;
};

class QORColorPopUpButtonCell : public QorPlatform::AppKit::PopUpButtonCell {
    QOR_OBJECT(QORColorPopUpButtonCell, QorPlatform::AppKit::PopUpButtonCell)
public:
    std::shared_ptr<QorPlatform::AppKit::Cell> Copy() const override;
    // Enabled: into the cell's image rectangle of the frame with its origin snapped.
    void DrawImageWithFrame(QorPlatform::Graphics::GraphicsContext& ctx, const QorPlatform::Graphics::Image& image,
                            QorPlatform::Foundation::Rect frame, const QorPlatform::AppKit::Theme::State& s) const override;
};
