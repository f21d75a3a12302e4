#pragma once
// The editor's draw context: design pictures follow the editor's view mode (flat or
// realistic) and the document's hoop, the zoom is the design view's.
#include "EmbroideryEditing/Window/DrawContext.h"

#include <memory>

namespace QorSoftware::EmbroideryEditing {
class CEmbroideryViewBase;
}

namespace QorSoftware::Studio {

// The view mode of the editor's preferences that shows designs flat.
inline constexpr int32_t kFlatViewMode = 2;
// Realistic pictures: pixels per design unit, and their longest side in pixels.
inline constexpr float kRealisticPictureScale = 0.7f;
// The longest side of a flat picture; the pixel limit holds as well.
inline constexpr int32_t kMaxFlatPictureSide = 16384;

class CDrawContextOSX : public EmbroideryEditing::CDrawContext {
public:
    // view: may be null (pictures made outside a view); the zoom is then 1.
    CDrawContextOSX(std::shared_ptr<QorPlatform::Graphics::GraphicsContext> context,
                    std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase> view);

    float GetZoomScale() const override;

    // Flat in the flat view mode unless always realistic; turned with a hoop used turned.
    std::unique_ptr<EmbroideryEditing::ICachedImage> GenerateDesignBitmap(const Qh4::IEmbSubDesign& design,
                                                                          float angleDegrees,
                                                                          const Maths::AffineTransform& scale) override;
    using CDrawContext::GenerateDesignBitmap;
    // A line per stitch at one screen pixel's width, over the design's stitch bounds;
    // null for a design without stitches. A picture over the pixel limit is made
    // smaller and still covers the design.
    std::unique_ptr<EmbroideryEditing::ICachedImage> GenerateDesignBitmap2d(const Qh4::IEmbSubDesign& design,
                                                                            float opacity,
                                                                            const Maths::AffineTransform& scale);

    void SetAlwaysRealistic(bool on) { m_alwaysRealistic = on; }
    bool AlwaysRealistic() const { return m_alwaysRealistic; }

private:
    std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase> m_view;
    bool m_alwaysRealistic = false;
};

} // namespace QorSoftware::Studio
