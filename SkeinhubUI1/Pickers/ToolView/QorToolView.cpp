/*
 * Draws a zoomable document view and passes its mouse, cursor and zoom events on to a delegate.
 * Setters store a picture, rendered designs and background choices, and DrawRect paints them later
 * in a fixed order between two delegate layers. Designs are rendered to a bitmap once, when they
 * are set, so a redraw only paints the stored image. Drawing and mouse points share one geometry:
 * the document lies centred in the bounds, with its own centre as the origin. The delegate is held
 * weakly, and without one the events are dropped.
 */
#include "SkeinhubUI1/Pickers/ToolView/QorToolView.h"

#include "Graphics/PlatformImageBridge.h"
#include "Maths/RootFinding.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Pickers/PictureViews/PictureZoomView.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;

// Joins three straight pieces, so the slider has a nearly flat stretch in which 1:1 is easy to
// hit. With min 0.1, mid 1 and max 10, position 225 gives 0.1 + 0.5 * 0.899 = 0.5495, 500 gives 1,
// and 775 gives 1.001 + 0.5 * 8.999 = 5.5005. The result rises throughout only if min is below mid
// - 0.001 and max above mid + 0.001.
std::function<float(float)> MakeFn_0_1000_to_MinMidMax(float min, float mid, float max)
{
    return [min, mid, max](float x) {
        // NaN has to be caught before the clamp, which would let it through; it then counts as
        // position 0 and gives min.
        x = std::isnan(x) ? 0 : std::clamp(x, 0.0f, 1000.0f);
        const float lo = mid - 0.001f, hi = mid + 0.001f;
        if (x >= 450 && x <= 550)
            return lo + std::clamp((x - 450) / 100, 0.0f, 1.0f) * (hi - lo);
        if (x < 450)
            return min + std::clamp(x / 450, 0.0f, 1.0f) * (lo - min);
        return hi + std::clamp((x - 550) / 450, 0.0f, 1.0f) * (max - hi);
    };
}

// Searches the forward map instead of inverting its three pieces, so the two directions cannot
// drift apart when the map is changed.
float Convert_MinMidMax_to_0_1000(float min, float mid, float max, float value)
{
    // An infinite or NaN value has no position; 500 is the middle of the flat stretch.
    if (!std::isfinite(value))
        return 500;
    const auto f = MakeFn_0_1000_to_MinMidMax(min, mid, max);
    // Beyond the ends there is no sign change to bisect: the nearest end.
    if (value <= f(0))
        return 0;
    if (value >= f(1000))
        return 1000;
    // The end checks above leave a value strictly between f(0) and f(1000), so the difference
    // changes sign within the interval. Ten halvings bring the width from 1000 to about 0.98,
    // below the 1 asked for.
    const auto r = QorSoftware::Maths::FindRootByBisectionMethod(
        [&](float p) { return f(p) - value; }, 0, 1000, 20, [](float width, float) { return width < 1; },
        [](float width, float) { return width < 5; });
    return r.found ? std::clamp(r.x, 0.0f, 1000.0f) : 500;
}

void QorToolView::Describe(Foundation::ClassBuilder<QorToolView>& c)
{
    using V = QorToolView;
    // These keys must stay the same as the strings in ZoomDidChange, or bound controls miss zoom
    // changes. The plain zoom scale is registered without a setter.
    c.Property("vtvCurrentZoomScaleForBinding_0_1000", &V::vtvCurrentZoomScaleForBinding_0_1000,
               [](V& v, float p) { v.setVtvCurrentZoomScaleForBinding_0_1000(p); })
        .Property("vtvCurrentPercentOfRealSize", &V::vtvCurrentPercentOfRealSize,
                  [](V& v, float p) { v.setVtvCurrentPercentOfRealSize(p); })
        .Property("vtvCurrentZoomScale", &V::vtvCurrentZoomScale);
}

// Returns the picture together with the rectangle it covers in design coordinates. The list is
// taken by value, so dropping nulls and swapping in moved copies leaves the caller's list as it
// was.
QorToolView::DesignDrawing QorToolView::makeImageOfDesign(Designs designs, QorToolViewImageProperties properties)
{
    using namespace QorSoftware;
    std::erase(designs, nullptr);
    auto b = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
    // The sum is widened to 64 bits so that two large coordinates cannot overflow. The halving
    // truncates: left 100 and right 301 give 401 / 2 = 200, so dx is -200.
    const int64_t dx = properties.centreHorizontally ? -((int64_t(b.left) + b.right) / 2) : 0;
    const int64_t dy = properties.centreVertically ? -((int64_t(b.top) + b.bottom) / 2) : 0;
    if (dx != 0 || dy != 0) {
        for (auto& design : designs) {
            // The move is made on a clone, because the caller still shares the design objects
            // themselves.
            std::shared_ptr<Qh4::IEmbSubDesign> moved = design->Clone();
            Maths::AffineTransform t;
            t.m4 = float(dx);
            t.m5 = float(dy);
            Qh4::StitchAlgorithms::Transform(*moved, t);
            StitchAlgorithms::HideIrrelevantLongStitches(*moved);
            design = std::move(moved);
        }
        // The picture's proportions below must come from the moved copies, not from the designs as
        // passed in.
        b = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
    }
    // A one-point or straight-line design still has an extent to divide by.
    const int64_t w = std::max<int64_t>(int64_t(b.right) - b.left, 1), h = std::max<int64_t>(int64_t(b.bottom) - b.top, 1);
    // The longer side gets 1500 pixels and the other keeps the proportion, with at least 1 pixel.
    // An extent of 1000 by 500 gives 1500 by 750, and 400 by 1000 gives 600 by 1500.
    const int width = int(w > h ? kDesignPictureSide : std::max<int64_t>(w * kDesignPictureSide / h, 1));
    const int height = int(w > h ? std::max<int64_t>(h * kDesignPictureSide / w, 1) : kDesignPictureSide);
    const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, -1,
                                                                    Qh4::Drawing::NoFlags, {});
    std::vector<uint32_t> pixels;
    Qh4::BitmapFromDesignTransform transform;
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(designs), params, width, height, pixels, 0, &transform);
    // In the drawing target's layout, so that each redraw paints it without a conversion.
    auto rep = pixels.size() == size_t(width) * size_t(height)
                   ? QorPlatform::Graphics::BitmapImageRep::DrawingTargetFromPremultipliedRGBA(
                         pixels.data(), width, height, false, QorPlatform::Graphics::ColorSpaceName::SRGB)
                   : nullptr;
    // A pixel count that does not match the size, or a failed representation, ends here with a
    // null image, which DrawRect tests for.
    if (!rep)
        return {nullptr, Rect{}};
    auto image = std::make_shared<Image>(QorPlatform::Graphics::SizeF{double(width), double(height)});
    image->AddRepresentation(std::move(rep));
    // The renderer reports how bitmap pixels map to design units, and the rectangle follows from
    // that: 1500 pixels at a scale of 0.5 cover 750 units.
    const auto& t = transform.bitmapToDesign;
    return {image, Foundation::MakeRect(t.offsetX, t.offsetY, width * double(t.scaleX), height * double(t.scaleY))};
}

// An empty optional removes the drawing. The rendering happens within this call, so its cost falls
// on the setter and not on each redraw.
void QorToolView::setDesignsForDrawing(const QorSoftware::optional<Designs>& designs, QorToolViewImageProperties properties)
{
    if (!designs) {
        m_designDrawing.reset();
        return;
    }
    m_designDrawing = makeImageOfDesign(*designs, properties);
}

// Only kZoomFit takes the one-argument form. The other modes, kZoomFitNotBeyondRealSize included,
// pass false and request the redraw here.
void QorToolView::setDocumentSize(Size size)
{
    if (GetZoomViewMode() == kZoomFit) {
        SetDocumentSize(size);
        return;
    }
    SetDocumentSize(size, false);
    SetNeedsDisplay(true);
}

// The rectangle is relative to the document centre, so each side of the document must be twice the
// farther edge's distance. With x -30 and width 100 the edges lie at -30 and 70, which gives a
// width of 140.
void QorToolView::setDocumentSizeToContainRectangle(Rect r)
{
    const float w = 2 * std::max(float(r.origin.x + r.size.width), float(-r.origin.x));
    const float h = 2 * std::max(float(r.origin.y + r.size.height), float(-r.origin.y));
    setDocumentSize(Size{w, h});
}

// The new limits are stored before the zoom is corrected. With limits 0.5 and 4 a zoom of 6
// becomes 4; without validation it stays at 6 until something else sets it.
void QorToolView::setZoomMinMax(std::pair<float, float> minMax, bool shouldValidateZoomLevel)
{
    SetZoomMin(minMax.first);
    SetZoomMax(minMax.second);
    const float z = CurrentZoom();
    if (shouldValidateZoomLevel && (z < minMax.first || z > minMax.second))
        ZoomSet(std::min(std::max(minMax.first, z), minMax.second), true);
}

float QorToolView::vtvCurrentZoomScaleForBinding_0_1000() const
{
    return Convert_MinMidMax_to_0_1000(ZoomMin(), 1, ZoomMax(), CurrentZoom());
}

// Uses the same limits and middle of 1 as the getter, so positions 450 to 550 all give a zoom
// between 0.999 and 1.001.
void QorToolView::setVtvCurrentZoomScaleForBinding_0_1000(float position)
{
    ZoomSet(MakeFn_0_1000_to_MinMidMax(ZoomMin(), 1, ZoomMax())(position), true);
}

// Goes from document to view coordinates, the reverse of pointPairFromEvent. With a document 200
// wide in bounds of 300, a centred x of -10 becomes 90 in the document and 140 in the view.
QorToolView::Rect QorToolView::adjustedRectForAddCursorRect(Rect rect, bool rectIsPositionedWith00AtViewCentre) const
{
    const Size d = DocumentSize(), b = Bounds().size;
    if (rectIsPositionedWith00AtViewCentre) {
        rect.origin.x += d.width / 2;
        rect.origin.y += d.height / 2;
    }
    rect.origin.x += (b.width - d.width) / 2;
    rect.origin.y += (b.height - d.height) / 2;
    return rect;
}

void QorToolView::invalidateCursorRects()
{
    if (auto window = GetWindow())
        window->InvalidateCursorRects();
}

// Removes the margin around the centred document first, then half the document. With the widths
// 200 and 300, view x 140 gives 90 in the document and -10 from the centre.
QorToolViewPointPair QorToolView::pointPairFromEvent(const AppKit::Event& e) const
{
    Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    const Size d = DocumentSize(), b = Bounds().size;
    p.x -= (b.width - d.width) / 2;
    p.y -= (b.height - d.height) / 2;
    return {Point{p.x - d.width / 2, p.y - d.height / 2}, p};
}

void QorToolView::renderTextureImage(Graphics::GraphicsContext& context)
{
    if (!m_textureMade) {
        // Set before the attempt, so a texture that cannot be made is not tried again at each
        // redraw. It also means that later changes of the settings do not reach a view that has
        // already drawn its texture.
        m_textureMade = true;
        const auto settings = Foundation::Make<QORConfigureSettingsBase>();
        if (auto texture = QorHelpers::ImageWithColoredQorTexture(settings->TextureName(), settings->BackgroundColour()))
            m_texture = QorHelpers::TilePixelsOfImage(*texture, m_textureWidth, m_textureHeight);
    }
    FillCentredBoundsWithDeviceTile(context, Bounds().size, m_texture, m_textureWidth, m_textureHeight);
}

// Paints from back to front: delegate layer 0, colour, texture, picture, designs, delegate layer
// 1. An opaque background therefore covers layer 0. The delegate is locked once, so it stays alive
// from the first layer to the last.
void QorToolView::DrawRect(const Rect& dirty, Graphics::GraphicsContext& context)
{
    // The owner's layers draw into the current context, as drawing code of the platform does.
    const Graphics::CurrentContextScope current(context.weak_from_this().lock());
    context.SaveState();
    CorrectDrawForZooming(context);
    ContextToHoop00(context);
    const auto d = m_delegate.lock();
    if (d)
        d->drawRectFromView(*this, 0, dirty);
    const Size b = Bounds().size, doc = DocumentSize();
    if (backgroundColour)
        context.FillRect(Graphics::RectF{-b.width / 2, -b.height / 2, b.width, b.height}, *backgroundColour,
                         Graphics::CompositingOperation::SourceOver);
    if (shouldRenderTextureImage)
        renderTextureImage(context);
    if (m_image) {
        Graphics::RectF r{-doc.width / 2, -doc.height / 2, doc.width, doc.height};
        // An unset mode, or any value other than own size, stretches the picture over the
        // document.
        if (m_imageRenderMode && *m_imageRenderMode == kQorToolViewImageOwnSize) {
            const auto own = m_image->Size();
            r = Graphics::RectF{-own.width / 2, -own.height / 2, own.width, own.height};
        }
        // Pictures are drawn with their first row at the rectangle's larger y, which in this
        // flipped view is the bottom: turned over within the rectangle, the first row is at
        // the top, where the owner's picture coordinates (y down) have it.
        context.SaveState();
        // Maps y to 2 * r.y + r.height - y, which swaps the rectangle's two edges: with r.y -100
        // and height 200, -100 becomes 100. The inner save and restore keep the flip away from the
        // designs and layer 1.
        context.ConcatTransform(Graphics::AffineMatrix{1, 0, 0, -1, 0, 2 * r.y + r.height});
        context.DrawImage(*m_image, r, Graphics::CompositingOperation::SourceOver, 1.0);
        context.RestoreState();
    }
    if (m_designDrawing && m_designDrawing->first) {
        const Rect& r = m_designDrawing->second;
        context.DrawImage(*m_designDrawing->first, Graphics::RectF{r.origin.x, r.origin.y, r.size.width, r.size.height},
                          Graphics::CompositingOperation::SourceOver, 1.0);
    }
    if (d)
        d->drawRectFromView(*this, 1, dirty);
    context.RestoreState();
}

// All three bound values derive from the zoom, so they are announced together. The delegate runs
// between the two rounds, before observers are told that the change is complete.
void QorToolView::ZoomDidChange()
{
    static const char* const keys[] = {"vtvCurrentPercentOfRealSize", "vtvCurrentZoomScale",
                                       "vtvCurrentZoomScaleForBinding_0_1000"};
    for (const char* key : keys)
        WillChangeValueForKey(key);
    if (auto d = m_delegate.lock())
        d->zoomChangedFromView(*this);
    for (const char* key : keys)
        DidChangeValueForKey(key);
    SendBuddyNotificationIfNecessary();
}

void QorToolView::MouseDown(const AppKit::Event& e)
{
    if (auto d = m_delegate.lock())
        d->mouseDownFromView(*this, pointPairFromEvent(e));
}

void QorToolView::MouseUp(const AppKit::Event& e)
{
    if (auto d = m_delegate.lock())
        d->mouseUpFromView(*this, pointPairFromEvent(e));
}

void QorToolView::MouseDragged(const AppKit::Event& e)
{
    if (auto d = m_delegate.lock())
        d->mouseDraggedFromView(*this, pointPairFromEvent(e));
}

void QorToolView::ResetCursorRects()
{
    if (auto d = m_delegate.lock())
        d->resetCursorRectsFromView(*this);
}

// Without a delegate the first click is refused. The cast is needed because this method is const
// while the delegate takes a modifiable view.
bool QorToolView::AcceptsFirstMouse(const AppKit::Event& e) const
{
    auto d = m_delegate.lock();
    return d && d->shouldAcceptFirstMouseFromQorToolView(const_cast<QorToolView&>(*this), e);
}
