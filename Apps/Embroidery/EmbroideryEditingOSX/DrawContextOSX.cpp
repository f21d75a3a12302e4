/*
 * Renders an embroidery design into a cached picture together with the rectangle it fills in the
 * element's own coordinates. GenerateDesignBitmap is the entry: it passes flat view mode on to
 * GenerateDesignBitmap2d and otherwise makes the 3D picture itself. Both divide the design's
 * rectangle by the element's axis scales, because the element's drawing transform multiplies by
 * them again. Null means there was nothing to draw or no bitmap could be made, so callers must
 * check for it.
 */
#include "Apps/Embroidery/EmbroideryEditingOSX/DrawContextOSX.h"

#include "Apps/Embroidery/Panels/SharedData.h"
#include "Databases/HoopCatalogue.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "Fundamentals/OneOrManyDesigns.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Studio {

namespace Graphics = QorPlatform::Graphics;
using CommonTypes::RectF;
using CommonTypes::RectI;
using EmbroideryEditing::CCachedImage;
using EmbroideryEditing::ICachedImage;
using Maths::AffineTransform;

namespace {

// The element's scale along one axis; 1 when it would not map back.
double AxisScale(float m)
{
    const double d = m;
    return std::isfinite(d) && d != 0 ? d : 1.0;
}

} // namespace

// The base class is initialised before m_view, so the zoom is read while the view argument is
// still valid; only then is the argument moved from.
CDrawContextOSX::CDrawContextOSX(std::shared_ptr<Graphics::GraphicsContext> context,
                                 std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase> view)
    : CDrawContext(std::move(context), view ? view->GetCurrentZoom() : 1.0f), m_view(std::move(view))
{
}

// Asks the view each time, so it follows zoom changes made after construction. Without a view the
// scale is 1.
float CDrawContextOSX::GetZoomScale() const { return m_view ? m_view->GetCurrentZoom() : 1.0f; }

std::unique_ptr<ICachedImage> CDrawContextOSX::GenerateDesignBitmap(const Qh4::IEmbSubDesign& design,
                                                                    float angleDegrees, const AffineTransform& scale)
{
    // m_alwaysRealistic overrides the user's flat view setting. The flat picture is drawn at full
    // opacity here.
    if (!m_alwaysRealistic && SharedData::Shared().configureSettings().viewMode() == kFlatViewMode)
        return GenerateDesignBitmap2d(design, 1.0f, scale);
    float hoopRotation = 0;
    // A hoop that does not lie in its natural orientation adds a quarter turn to the effect angle.
    // A missing view, document or hoop adds nothing.
    if (auto document = m_view ? m_view->GetDocument() : nullptr)
        if (const auto hoop = document->GetHoop(); hoop && hoop->orientation != Hoops::HoopOrientation::Natural)
            hoopRotation = 90;
    auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, -1.0f,
                                                               Qh4::Drawing::NoFlags, {});
    const double angle = double(hoopRotation) + double(angleDegrees);
    // The sum is brought within one turn and cut to whole degrees: 90 + 300 = 390 gives 30. fmod
    // keeps the sign, so -45 stays -45. A non-finite angle becomes 0, since converting it to int
    // would be undefined.
    params.effectAngle = std::isfinite(angle) ? int(std::trunc(std::fmod(angle, 360.0))) : 0;
    const Qh4::COneOrManyDesigns designs(design);
    Qh4::BitmapFromDesignTransform mapping;
    auto image = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(
        Make3DBitmapScaleAndMaxDim{kRealisticPictureScale, Make3DBitmapScaleAndMaxDim::defaultMax()}, &designs,
        &params, &mapping);
    if (!image || !image->BestRepresentation())
        return nullptr;
    // Picture pixels to the design's units, then back through the element's scale, which
    // the element's drawing transform applies again.
    const auto& t = mapping.bitmapToDesign;
    // Only the two axis factors of the transform are used. With 0.5 design units per pixel and m0
    // = 2, a picture 400 pixels wide gets a rectangle 400 * 0.5 / 2 = 100 wide.
    const double mx = AxisScale(scale.m0), my = AxisScale(scale.m3);
    // The size has to be read before the image is moved into the cached picture below.
    const Graphics::SizeF size = image->Size();
    return std::make_unique<CCachedImage>(
        std::move(image), RectF{float(t.offsetX / mx), float(t.offsetY / my), float(size.width * t.scaleX / mx),
                                float(size.height * t.scaleY / my)});
}

std::unique_ptr<ICachedImage> CDrawContextOSX::GenerateDesignBitmap2d(const Qh4::IEmbSubDesign& design, float opacity,
                                                                      const AffineTransform& scale)
{
    const RectI bounds = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    // Inverted bounds are treated like a design without stitches. Equal edges pass, because a
    // point or a straight line is still drawn.
    if (design.GetStitchCount() == 0 || bounds.right < bounds.left || bounds.bottom < bounds.top)
        return nullptr;
    // A single needle point or a straight line still gets a pixel across.
    const double w = std::max(1.0, double(bounds.right) - bounds.left);
    const double h = std::max(1.0, double(bounds.bottom) - bounds.top);
    // One pixel per design unit, less when that would pass the limit.
    const double perUnit = std::min(1.0, std::sqrt(EmbroideryEditing::kMaxDesignPicturePixels / (w * h)));
    // A design with four times the allowed area gets perUnit = 0.5, so both sides are halved and
    // the area meets the limit. The clamp then works on each side alone: a very thin design keeps
    // at least one pixel, and a very long one stops at the side limit.
    const int32_t pw = int32_t(std::clamp(std::floor(w * perUnit), 1.0, double(kMaxFlatPictureSide)));
    const int32_t ph = int32_t(std::clamp(std::floor(h * perUnit), 1.0, double(kMaxFlatPictureSide)));
    // In the drawing target's layout: drawn into and later drawn from without a converted copy.
    auto rep = Graphics::BitmapImageRep::Create(pw, ph, 8, 4, true, false, Graphics::ColorSpaceName::CalibratedRGB,
                                                Graphics::kBitmapFormatDrawingTarget, 0, 32);
    auto context = rep ? Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;
    // The drawing parameter is the inverse of the zoom: 0.5 at zoom 2. A zoom of zero or less
    // falls back to 1, which avoids the division.
    const float zoom = GetZoomScale();
    const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make2D(zoom > 0 ? 1.0f / zoom : 1.0f,
                                                                     Qh4::Drawing::DashedDivivirors, {});
    // The bitmap's context has y upwards: the design's top goes to the top row, as the
    // cached pictures are kept.
    const double sx = pw / w, sy = ph / h;
    // With top = 10, h = 50, ph = 50 and sy = 1, design y = 10 lands at 50 + 10 - 10 = 50, the
    // upper edge, and y = 60 lands at 0. The left bound lands at x = 0.
    context->ConcatTransform(Graphics::AffineMatrix{sx, 0, 0, -sy, -sx * bounds.left, ph + sy * bounds.top});
    EmbroideryDrawing::DrawEmbSubDesignDirect2d(*context, &design,
                                                QorPlatform::Foundation::MakeRect(bounds.left, bounds.top, w, h),
                                                &params, opacity);
    // Drawing still pending in the context must reach the bitmap before the image takes it over.
    context->Flush();
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{double(pw), double(ph)});
    image->AddRepresentation(rep);
    const double mx = AxisScale(scale.m0), my = AxisScale(scale.m3);
    // The rectangle uses w and h, not the pixel counts, so a picture made at reduced resolution
    // still covers the design's full extent.
    return std::make_unique<CCachedImage>(std::move(image), RectF{float(bounds.left / mx), float(bounds.top / my),
                                                                  float(w / mx), float(h / my)});
}

} // namespace QorSoftware::Studio
