#pragma once
// The preview of the picture rotate sheet: the picture in a square inset from the view,
// turned by the chosen angle about a point near the view's centre, over a checkerboard
// that covers the turned picture.
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/AffineMatrix.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

class __attribute__((visibility("default"))) QORRotateView : public QorPlatform::AppKit::View {
    QOR_OBJECT(QORRotateView, QorPlatform::AppKit::View)
public:
    static constexpr double kSquareInset = 0.15;
    static constexpr double kPivotInset = 8;
    static constexpr int32_t kCheckerTile = 8;

    explicit QORRotateView(QorPlatform::Foundation::Rect frame = {});

    const std::shared_ptr<QorPlatform::Graphics::Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<QorPlatform::Graphics::Image> image);
    int rotation() const { return m_rotation; }
    void setRotation(int degrees);

    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;

    // a scaled to fit b, centred, sides rounded up; the origin from zero. An empty a
    // gives an empty rectangle.
    static QorPlatform::Foundation::Rect fitRect(QorPlatform::Foundation::Rect a, QorPlatform::Foundation::Rect b);
    // The box of rect's transformed corners, grown from rect's centre.
    static QorPlatform::Foundation::Rect expandRect(QorPlatform::Foundation::Rect rect,
                                                    const QorPlatform::Graphics::AffineMatrix& transform);
    static void checkPt(QorPlatform::Foundation::Point p, QorPlatform::Foundation::Point& minimum,
                        QorPlatform::Foundation::Point& maximum);
    void drawImage(QorPlatform::Graphics::GraphicsContext& context, const QorPlatform::Graphics::Image& image,
                   QorPlatform::Foundation::Rect rect);
    // The turn about the pivot for the current rotation.
    QorPlatform::Graphics::AffineMatrix rotationTransform() const;

private:
    const std::vector<uint32_t>& checkerColor();
    // The image reduced once to the device pixels it fills, so that each turn of the
    // slider draws a small picture instead of scaling the whole canvas again.
    const QorPlatform::Graphics::Image& previewOf(const QorPlatform::Graphics::Image& image,
                                                  QorPlatform::Foundation::Size drawn, double deviceScale);

    std::shared_ptr<QorPlatform::Graphics::Image> m_image;
    int m_rotation = 0;
    std::vector<uint32_t> m_checkerColor;
    const QorPlatform::Graphics::Image* m_previewSource = nullptr;
    QorPlatform::Foundation::Size m_previewPixels;
    std::shared_ptr<QorPlatform::Graphics::Image> m_preview;
};
