#pragma once
// The spirograph preview: the assistant's pictures fitted into the view, inset by 8
// points, over the suite's background texture; in ghost mode the selected colour's
// figure at its true place and size over a faded picture of the whole design.
#include "Platform/AppKit/View.h"

#include <memory>

namespace QorPlatform::Graphics {
class Image;
}
class QORSpiroAssistant;

class QORSpiroView : public QorPlatform::AppKit::View {
    QOR_OBJECT(QORSpiroView, QorPlatform::AppKit::View)
public:
    static constexpr double kInset = 8;
    static constexpr double kGhostFraction = 0.6;

    using View::View;
    void setSpiroAssistant(const std::shared_ptr<QORSpiroAssistant>& assistant) { m_spiroAssistant = assistant; }
    // a's size scaled to fit b (enlarged as well as reduced), centred; the origin is
    // relative to b's origin.
    static QorPlatform::AppKit::Rect fitRect(QorPlatform::AppKit::Rect a, QorPlatform::AppKit::Rect b);
    void drawImage(QorPlatform::Graphics::GraphicsContext& ctx, const QorPlatform::Graphics::Image* image,
                   QorPlatform::AppKit::Rect r, bool ghosted) const;
    void DrawRect(const QorPlatform::AppKit::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx) override;

private:
    std::weak_ptr<QORSpiroAssistant> m_spiroAssistant;
    std::shared_ptr<QorPlatform::Graphics::Image> m_textureImage;
};
