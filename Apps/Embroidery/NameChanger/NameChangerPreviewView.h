#pragma once
// The name changer's zoomable preview: the current name's designs rendered once as a
// realistic picture on the fabric texture, and the hoop outlined in red when they do not
// fit it. Main thread only.
#include "EmbroideryEditing/NameChanger/NameChanger.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ZoomView.h"

#include <functional>
#include <memory>

namespace QorSoftware::Studio {

inline constexpr float kNameChangerPreviewZoomMin = 1.0f / 512, kNameChangerPreviewZoomMax = 512;
inline constexpr int kNameChangerPictureSideMin = 50, kNameChangerPictureSideMax = 1500;
inline constexpr double kNameChangerEmptyPictureSide = 1000;
// The hoop outline's width in screen points, at every zoom.
inline constexpr double kNameChangerHoopOutlineWidth = 2;

class NameChangerPreviewView : public QORZoomView {
    QOR_OBJECT(NameChangerPreviewView, QORZoomView)
public:
    using DesignsForPreview = EmbroideryEditing::INameChanger::DesignsForPreview;
    using RectI = CommonTypes::RectI;

    static void Describe(QorPlatform::Foundation::ClassBuilder<NameChangerPreviewView>&) {}
    explicit NameChangerPreviewView(Rect frame = {}) : QORZoomView(frame) {}
    // Made set up, with its zoom range.
    static std::shared_ptr<NameChangerPreviewView> MakePreview(Rect frame);
    // Sets the zoom range; after the zoom view's own set-up, which sets its defaults.
    void postInit();
    bool IsFlipped() const override { return true; }

    // Empty clears the preview; designs are rendered at once.
    void setDesignsForPreview(optional<DesignsForPreview> designs);
    const optional<DesignsForPreview>& designsForPreview() const { return m_designsForPreview; }
    void setHoopRectIfPreviewDesignIsOutOfHoop(optional<RectI> hoop);
    const optional<RectI>& hoopRectIfPreviewDesignIsOutOfHoop() const { return m_hoopRect; }
    // The window's hook for zoom changes made by the view (a pinch, a fit).
    void setZoomChanged(std::function<void()> changed) { m_zoomChanged = std::move(changed); }

    // The stitches' bounds, united with the hoop rectangle when present, grown by a tenth
    // of the width and of the height on each side.
    RectI calculateDocumentRect() const;
    void bumpZoomAndDocumentSize();
    void makeImage();
    void ZoomDidChange() override;
    void DrawRect(const Rect& dirty, GraphicsContext& context) override;

    // What makeImage made (tests).
    const std::shared_ptr<QorPlatform::Graphics::Image>& image() const { return m_image; }
    CommonTypes::SizeI imagePixelSize() const { return m_pixelSize; }
    Rect imageRect() const { return m_imageRect; }
    float offsetForDesignX() const { return m_offsetForDesignX; }
    float offsetForDesignY() const { return m_offsetForDesignY; }

private:
    optional<DesignsForPreview> m_designsForPreview;
    optional<RectI> m_hoopRect;
    std::shared_ptr<QorPlatform::Graphics::Image> m_image;
    std::shared_ptr<QorPlatform::Graphics::Image> m_textureImage;
    CommonTypes::SizeI m_pixelSize;
    Rect m_imageRect{};
    float m_offsetForDesignX = 0, m_offsetForDesignY = 0;
    std::function<void()> m_zoomChanged;
};

// The picture's pixel side for a side of the bounds in design units: 50 ... 1500.
int NameChangerPictureSide(int64_t units);

} // namespace QorSoftware::Studio
