// The preview of the current character: its design centred on the origin, its baseline
// as a red line to drag, the cap line of "A" dashed above it, and the design's facts.
#include "SkeinhubUI1/FontManager/ImportPurchasedFonts/ImportPurchasedFontsSheet.h"

#include "GeometryDrawing/MeasurementFormat.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <cmath>

using namespace QorPlatform;
using QorSoftware::CommonTypes::RectI;

namespace {

// In tenths of a millimetre, like the designs' coordinates: 50 mm. It holds only while "A" has no
// design with a height; otherwise the height of "A" sets the scale.
constexpr int32_t kPreviewMinimumHeight = 500;
constexpr double kPreviewLineReach = 50000;
// A press this near the baseline, in screen points, picks it up.
constexpr double kPreviewGrabPoints = 5;
constexpr double kPreviewCursorBand = 10;
const Graphics::Color kPreviewRed{1, 0, 0, 1};
// Around a red line, in screen points: its half width and the smoothing of its edges.
constexpr double kPreviewLineBand = 3;

RectI PreviewBounds(const QorSoftware::Qh4::IEmbSubDesign& design)
{
    // An inverted rectangle becomes all zeros, so widths and heights taken from the result are
    // never negative.
    RectI r = QorSoftware::Qh4::GetBounds(design, QorSoftware::Qh4::EGetBounds::Stitches);
    if (r.right < r.left || r.bottom < r.top)
        r = RectI{0, 0, 0, 0};
    return r;
}

std::string PreviewLength(float mm, bool metric)
{
    using namespace QorSoftware::EmbroideryEditing;
    return QorMeasurementGetValueString(mm, QorMakeHiFormatter(metric), false);
}

} // namespace

void ImportPurchasedFontsSheet::SetupPreviewView()
{
    if (auto view = PreviewView()) {
        view->shouldRenderTextureImage = true;
        view->setDelegate(std::static_pointer_cast<ImportPurchasedFontsSheet>(shared_from_this()));
    }
}

// Starts from blank texts, so a character without a design clears the facts of the one shown
// before.
void ImportPurchasedFontsSheet::BumpPreviewInfo()
{
    std::map<std::string, std::string> info{{"stitchCount", ""}, {"colourCount", ""}, {"width", ""},
                                            {"height", ""},      {"widthTooltip", ""}, {"heightTooltip", ""}};
    const auto* design = m_unichar ? m_controller->GetEmbroideryForCharacter(m_unichar) : nullptr;
    if (design) {
        const RectI r = PreviewBounds(*design);
        // Tenths of a millimetre to millimetres: a design from left 0 to right 254 is 25.4 mm
        // wide.
        const float w = float(r.right - r.left) * 0.1f, h = float(r.bottom - r.top) * 0.1f;
        info["stitchCount"] = std::to_string(design->GetStitchCount());
        info["colourCount"] = std::to_string(design->GetColourCount());
        info["width"] = PreviewLength(w, m_isMetric);
        info["height"] = PreviewLength(h, m_isMetric);
        // The tooltips give the same lengths in the other measuring system.
        info["widthTooltip"] = PreviewLength(w, !m_isMetric);
        info["heightTooltip"] = PreviewLength(h, !m_isMetric);
        // The height of "A" sets the font size, in whole millimetres: 253 units are 25.3 mm and
        // give 25. SetFontSize then holds it to its bounds.
        if (m_unichar == kImportFontsCharA)
            SetFontSize(float(std::lround(h)));
    }
    m_previewInfo = std::move(info);
}

// Rebuilds the picture, the shift that centres it and the view's scale for the current character.
// BumpCurrentChar runs this before it reads the stored baseline, because the branch without a
// design sets the baseline to 0.
void ImportPurchasedFontsSheet::BumpDesignPreview()
{
    if (m_unichar == 0)
        return;
    auto& p = *m_preview;
    p.aLineOffset.reset();
    auto view = PreviewView();
    const auto* design = m_controller->GetEmbroideryForCharacter(m_unichar);
    if (design) {
        if (view && !view->delegate())
            SetupPreviewView();
        auto copy = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>(*design);
        const RectI r = PreviewBounds(*copy);
        // The document is scaled by the height of "A" when that is at least 1, so it keeps one
        // size from character to character. Without it, the character's own height counts, but no
        // less than the minimum.
        int32_t reference = std::max(r.bottom - r.top, kPreviewMinimumHeight);
        if (const auto* a = m_controller->GetEmbroideryForCharacter(kImportFontsCharA)) {
            const RectI ra = PreviewBounds(*a);
            if (ra.bottom - ra.top >= 1)
                reference = ra.bottom - ra.top;
        }
        if (m_unichar != kImportFontsCharA)
            if (auto offset = m_controller->GetALineOffset())
                p.aLineOffset = *offset;
        // Moves the middle of the bounds to the origin. Integer division drops a half unit: left
        // 100 and right 301 give -200.
        p.translationX = -(r.left + r.right) / 2;
        p.translationY = -(r.top + r.bottom) / 2;
        if (view) {
            // With an "A" 250 units high the document is 1000 units square and is scrolled to its
            // middle, 500, 500. The zoom is fitted to the character's own size instead.
            const double side = 4.0 * reference;
            view->setDocumentSize({side, side});
            view->ZoomFitOrRealSizeWithAlternativeDocument({double(r.right - r.left), double(r.bottom - r.top)});
            view->ScrollCentreAsPoint({2.0 * reference, 2.0 * reference});
        }
        const auto drawing = QorToolView::makeImageOfDesign({copy}, {});
        p.picture = drawing.first;
        p.pictureRect = drawing.second;
        p.hasPicture = p.picture != nullptr;
    } else {
        SetBaseline(0);
        p.picture.reset();
        p.hasPicture = false;
    }
    if (view)
        view->SetNeedsDisplay(true);
}

// The baseline in the centred coordinates of the preview: 12.3 mm with a translationY of -200
// gives 123 - 200 = -77.
double ImportPurchasedFontsSheet::BaselineY() const
{
    return std::lround(double(m_baseline) * 10.0) + m_preview->translationY;
}

void ImportPurchasedFontsSheet::drawRectFromView(QorToolView& view, int layer, Foundation::Rect)
{
    auto context = Graphics::GraphicsContext::CurrentContext();
    const auto& p = *m_preview;
    // Without an enabled baseline neither the picture nor the lines are drawn; BumpCurrentChar
    // enables it just for characters that have a design.
    if (layer != 1 || !context || !p.m_isBaselineEnabled())
        return;
    if (m_unichar && p.hasPicture && p.picture)
        context->DrawImage(*p.picture,
                           {p.pictureRect.origin.x + p.translationX, p.pictureRect.origin.y + p.translationY,
                            p.pictureRect.size.width, p.pictureRect.size.height},
                           Graphics::CompositingOperation::SourceOver, 1.0);
    // A zoom of zero or less counts as 1, since the widths below are divided by it. Dividing keeps
    // the lines equally thin on screen: at zoom 2 the width is 0.25 units.
    const double zoom = view.vtvCurrentZoomScale() > 0 ? view.vtvCurrentZoomScale() : 1;
    const double y = BaselineY();
    Graphics::BezierPath line;
    line.MoveToPoint({-kPreviewLineReach, y});
    line.LineToPoint({kPreviewLineReach, y});
    line.SetLineWidth(0.5 / zoom);
    context->Stroke(line, kPreviewRed);
    // The offset is subtracted because y grows downwards here, which puts the cap line above the
    // baseline.
    if (p.aLineOffset) {
        Graphics::BezierPath cap;
        cap.MoveToPoint({-kPreviewLineReach, y - *p.aLineOffset});
        cap.LineToPoint({kPreviewLineReach, y - *p.aLineOffset});
        cap.SetLineWidth(0.5 / zoom);
        cap.SetLineDash({5 / zoom, 5 / zoom}, 0);
        context->Stroke(cap, kPreviewRed);
    }
}

void ImportPurchasedFontsSheet::mouseDownFromView(QorToolView& view, QorToolViewPointPair p)
{
    // The distance is multiplied by the zoom to compare screen points: at zoom 2 a press 2 units
    // away (4 points) picks the line up, one 3 units away (6 points) does not.
    m_preview->dragging =
        m_preview->m_isBaselineEnabled() && view.vtvCurrentZoomScale() * std::fabs(BaselineY() - p.fromCentre.y) < kPreviewGrabPoints;
    view.invalidateCursorRects();
}

namespace {

// Only the red lines move while the baseline is dragged: the bands of the lines at
// baseline y (the baseline and, when shown, the cap line) are redrawn.
void InvalidatePreviewLines(QorToolView& view, double y, const std::optional<int32_t>& capOffset)
{
    const double zoom = view.vtvCurrentZoomScale() > 0 ? view.vtvCurrentZoomScale() : 1;
    const double band = kPreviewLineBand / zoom;
    auto invalidate = [&](double lineY) {
        view.SetNeedsDisplayInRect(
            view.adjustedRectForAddCursorRect({{-kPreviewLineReach, lineY - band}, {2 * kPreviewLineReach, 2 * band}}, true));
    };
    invalidate(y);
    if (capOffset)
        invalidate(y - *capOffset);
}

} // namespace

void ImportPurchasedFontsSheet::mouseDraggedFromView(QorToolView& view, QorToolViewPointPair p)
{
    if (m_preview->dragging) {
        // Read before the baseline changes: the old place must be redrawn as well as the new one,
        // or the old line would stay on screen.
        const double before = BaselineY();
        // The reverse of BaselineY: y -77 with a translationY of -200 gives 123 units, so 12.3 mm.
        // The controller is not told until the mouse is released.
        SetBaselineLite(float((p.fromCentre.y - m_preview->translationY) * 0.1));
        InvalidatePreviewLines(view, before, m_preview->aLineOffset);
        InvalidatePreviewLines(view, BaselineY(), m_preview->aLineOffset);
    }
    view.invalidateCursorRects();
}

void ImportPurchasedFontsSheet::mouseUpFromView(QorToolView& view, QorToolViewPointPair)
{
    if (m_preview->dragging) {
        // Passes the dragged value on to the controller, which SetBaselineLite left out, and
        // redraws the whole view.
        SetBaseline(m_baseline);
        m_preview->dragging = false;
    }
    view.invalidateCursorRects();
}

// While dragging, the whole visible area shows the resize cursor, so it does not change when the
// pointer leaves the line. Otherwise a band around the baseline shows it, as wide as the visible
// area.
void ImportPurchasedFontsSheet::resetCursorRectsFromView(QorToolView& view)
{
    if (!m_preview->m_isBaselineEnabled())
        return;
    const auto visible = view.VisibleRect();
    Foundation::Rect band = visible;
    if (!m_preview->dragging) {
        const double y = BaselineY();
        band = view.adjustedRectForAddCursorRect(
            {{-kPreviewLineReach, y - kPreviewCursorBand}, {2 * kPreviewLineReach, 2 * kPreviewCursorBand}}, true);
        band.origin.x = visible.origin.x;
        band.size.width = visible.size.width;
    }
    view.AddCursorRect(band, AppKit::Cursor::ResizeUpDown());
}
