/*
 * Renders the designs into one picture when they are set, then only places and scales that picture
 * at each draw. setDesignsForPreview fits the document size and zoom first, because makeImage
 * reads that size to find the offsets from design coordinates to view coordinates. DrawRect adds
 * those offsets to the picture and to the hoop outline alike, which keeps them aligned. The fabric
 * is tiled separately at a constant screen size.
 */
#include "Apps/Embroidery/NameChanger/NameChangerPreviewView.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::Studio {

using namespace QorPlatform;

namespace {

// A picture of the empty size whose drawing does nothing.
std::shared_ptr<QorPlatform::Graphics::Image> EmptyPreviewPicture()
{
    return std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{kNameChangerEmptyPictureSide, kNameChangerEmptyPictureSide});
}

} // namespace

int NameChangerPictureSide(int64_t units)
{
    // The clamp runs in 64 bits before the narrowing to int: 20 gives 50, 800 stays 800 and 4000
    // gives 1500. Width and height are held separately, so a long, thin design can change its
    // proportions in pixels.
    return int(std::clamp<int64_t>(units, kNameChangerPictureSideMin, kNameChangerPictureSideMax));
}

std::shared_ptr<NameChangerPreviewView> NameChangerPreviewView::MakePreview(Rect frame)
{
    auto view = QORZoomView::Make<NameChangerPreviewView>(frame);
    view->postInit();
    return view;
}

void NameChangerPreviewView::postInit()
{
    SetZoomMin(kNameChangerPreviewZoomMin);
    SetZoomMax(kNameChangerPreviewZoomMax);
}

void NameChangerPreviewView::setDesignsForPreview(optional<DesignsForPreview> designs)
{
    // The old picture goes first, so clearing the designs leaves only the fabric to draw. An
    // engaged value with an empty list differs: it gets the empty picture from makeImage.
    m_image.reset();
    m_designsForPreview = std::move(designs);
    if (m_designsForPreview) {
        bumpZoomAndDocumentSize();
        makeImage();
    }
    SetNeedsDisplay();
}

void NameChangerPreviewView::setHoopRectIfPreviewDesignIsOutOfHoop(optional<RectI> hoop)
{
    // Without designs the rectangle is only stored; it counts towards the document size once
    // designs arrive.
    m_hoopRect = std::move(hoop);
    if (m_designsForPreview)
        bumpZoomAndDocumentSize();
}

CommonTypes::RectI NameChangerPreviewView::calculateDocumentRect() const
{
    RectI r = m_designsForPreview ? Qh4::GetBounds(m_designsForPreview->designs, Qh4::EGetBounds::Stitches) : RectI{};
    if (m_hoopRect) {
        r.left = std::min(r.left, m_hoopRect->left);
        r.top = std::min(r.top, m_hoopRect->top);
        r.right = std::max(r.right, m_hoopRect->right);
        r.bottom = std::max(r.bottom, m_hoopRect->bottom);
    }
    // In 64 bits: a tenth of a side near the integer range still fits.
    const int64_t dx = (int64_t(r.right) - r.left) / 10, dy = (int64_t(r.bottom) - r.top) / 10;
    // Brings the grown edges back to 32 bits by stopping at the limits instead of wrapping. A side
    // from 0 to 1000 grows by 100 at each end, to -100 and 1100.
    const auto held = [](int64_t v) {
        return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    return RectI{held(r.left - dx), held(r.top - dy), held(r.right + dx), held(r.bottom + dy)};
}

void NameChangerPreviewView::bumpZoomAndDocumentSize()
{
    const RectI r = calculateDocumentRect();
    // The sides are subtracted in 64 bits because the grown rectangle may span the whole 32-bit
    // range. The size must be set before the fit, which works from it.
    SetDocumentSize(Size{double(int64_t(r.right) - r.left), double(int64_t(r.bottom) - r.top)}, false);
    ZoomFitOrRealScale();
    SetNeedsDisplay();
}

void NameChangerPreviewView::makeImage()
{
    // Cleared before the early returns, so the pixel size stays zero whenever the empty picture is
    // used; it is filled only after a successful conversion.
    m_pixelSize = {};
    m_imageRect = {};
    if (!m_designsForPreview || m_designsForPreview->designs.empty()) {
        m_image = EmptyPreviewPicture();
        return;
    }
    const auto& designs = m_designsForPreview->designs;
    // Only the stitches count here, not the hoop or the margin, so the limited pixels all go to
    // the designs.
    const RectI bounds = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
    const int width = NameChangerPictureSide(int64_t(bounds.right) - bounds.left);
    const int height = NameChangerPictureSide(int64_t(bounds.bottom) - bounds.top);
    const auto params =
        Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(), -1, Qh4::Drawing::NoFlags, {});
    std::vector<uint32_t> pixels;
    Qh4::BitmapFromDesignTransform transform;
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(designs), params, width, height, pixels, 0, &transform);
    const auto& toDesign = transform.bitmapToDesign;
    // Takes the bitmap's extent back to design units: 1500 pixels at a scale of 2 cover 3000
    // units, starting at the transform's offset.
    m_imageRect = Rect{{toDesign.offsetX, toDesign.offsetY}, {width * toDesign.scaleX, height * toDesign.scaleY}};
    const RectI doc = calculateDocumentRect();
    const Size size = DocumentSize();
    // Moves the centre of the document rectangle to the middle of the document. For edges -100 and
    // 1100 the size is 1200, so the offset is 600 - 500 = 100 and the left edge lands at 0.
    m_offsetForDesignX = float(size.width / 2 - double((int64_t(doc.left) + doc.right) / 2));
    m_offsetForDesignY = float(size.height / 2 - double((int64_t(doc.top) + doc.bottom) / 2));
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    // The count is checked first, so the converter is not called with a buffer that does not match
    // the given sides.
    if (pixels.size() != size_t(width) * size_t(height) ||
        !QorSoftware::Graphics::NSImageFromABGR(*image, uint32_t(width), uint32_t(height), pixels.data(), true,
                                                QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped)) {
        m_image = EmptyPreviewPicture();
        return;
    }
    m_pixelSize = {width, height};
    m_image = std::move(image);
}

void NameChangerPreviewView::ZoomDidChange()
{
    // The hook is optional, and calling an empty std::function would throw.
    if (m_zoomChanged)
        m_zoomChanged();
}

void NameChangerPreviewView::DrawRect(const Rect& dirty, GraphicsContext& context)
{
    QORZoomView::DrawRect(dirty, context);
    context.SaveState();
    // Loaded at the first draw and then kept; while loading yields nothing, each draw tries again
    // and goes on without the fabric.
    if (!m_textureImage)
        m_textureImage = Foundation::Make<QORConfigureSettingsBase>()->TextureImageSrgb();
    // The lower bound keeps the divisions by the zoom below away from zero.
    const double zoom = std::max(CurrentZoom(), kNameChangerPreviewZoomMin);
    if (m_textureImage) {
        // Its size divided by the zoom: the weave keeps its screen size.
        const double w = m_textureImage->Size().width / zoom, h = m_textureImage->Size().height / zoom;
        // Tiles start at a multiple of their size at or before the dirty edge, so partial redraws
        // join without a seam: with w at 128 and a dirty edge at 300, the first starts at 256. The
        // size test matters because a step of zero would never end the loops.
        if (w > 0 && h > 0)
            for (double y = std::floor(dirty.origin.y / h) * h; y < dirty.origin.y + dirty.size.height; y += h)
                for (double x = std::floor(dirty.origin.x / w) * w; x < dirty.origin.x + dirty.size.width; x += w)
                    context.DrawImage(*m_textureImage, QorPlatform::Graphics::RectF{x, y, w, h},
                                      QorPlatform::Graphics::CompositingOperation::SourceOver, 1.0);
    }
    // Called after the tiles, so it affects only the picture and the outline; the final
    // RestoreState undoes it.
    CorrectDrawForZooming(context);
    if (m_image && m_designsForPreview) {
        context.DrawImage(*m_image,
                          QorPlatform::Graphics::RectF{m_imageRect.origin.x + m_offsetForDesignX, m_imageRect.origin.y + m_offsetForDesignY,
                                          m_imageRect.size.width, m_imageRect.size.height},
                          QorPlatform::Graphics::CompositingOperation::SourceOver, 1.0);
        if (m_hoopRect) {
            context.SaveState();
            auto outline = QorPlatform::Graphics::BezierPath::WithRect(m_hoopRect->left + m_offsetForDesignX,
                                                          m_hoopRect->top + m_offsetForDesignY,
                                                          double(int64_t(m_hoopRect->right) - m_hoopRect->left),
                                                          double(int64_t(m_hoopRect->bottom) - m_hoopRect->top));
            // Dividing by the zoom cancels the view's scaling: at zoom 4 the line is 0.5 units
            // wide and still shows as 2 points.
            outline.SetLineWidth(kNameChangerHoopOutlineWidth / zoom);
            context.Stroke(outline, QorPlatform::Graphics::Color{1, 0, 0, 1});
            context.RestoreState();
        }
    }
    context.RestoreState();
}

} // namespace QorSoftware::Studio
