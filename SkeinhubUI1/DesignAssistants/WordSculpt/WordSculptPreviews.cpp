// The word sculpt assistant's side of the engine's background work: the notifications
// dim the previews of outdated designs and fill them and the design information again
// when the designs are ready.
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculpt.h"

#include "Fundamentals/OneOrManyDesigns.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using Foundation::Value;
namespace Qh4 = QorSoftware::Qh4;

namespace {

// One point per 0.1 mm, with 50 points (5 mm) free on each side.
constexpr double kPreviewMargin = 100;
// Side of the blank square returned when there is nothing to draw, so callers get an image in that
// case too.
constexpr double kEmptyPreviewSide = 100;
// Design bounds are in 0.1 mm, so an extent of 1234 becomes 123.4 mm.
constexpr float kTenthsPerMm = 10;
// Field types: millimetres with one decimal, inches with three.
constexpr int32_t kMetricInfoType = 1, kInchInfoType = 3;

} // namespace

// Renders the designs at scale 1 and wraps the bitmap in an image that is larger by the margin and
// redraws on demand. A design of 400 x 300 units gives an image of 500 x 400 points.
std::shared_ptr<Graphics::Image> DesignPreviewImage(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    const auto bounds = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
    const double w = std::max(0, bounds.right - bounds.left), h = std::max(0, bounds.bottom - bounds.top);
    std::shared_ptr<Graphics::Image> bitmap;
    // One extent is enough: a single straight line of stitches can have zero width or height and
    // is still rendered.
    if (w > 0 || h > 0) {
        const Qh4::COneOrManyDesigns many(designs);
        const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(), -1.0f,
                                                                         Qh4::Drawing::NoFlags, {});
        Make3DBitmapScaleAndMaxDim scale;
        scale.scale = 1.0f;
        scale.maxDimension = Make3DBitmapScaleAndMaxDim::defaultMax();
        bitmap = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(scale, &many, &params, nullptr);
    }
    // Reached both when the designs have no extent and when the rendering returned no bitmap.
    if (!bitmap)
        return std::make_shared<Graphics::Image>(Graphics::SizeF{kEmptyPreviewSide, kEmptyPreviewSide});
    const double pw = w + kPreviewMargin, ph = h + kPreviewMargin;
    // The handler runs after this function has returned, so it captures the bitmap pointer and the
    // sizes by value.
    return Graphics::DrawingHandlerImageRep::ImageWithSize({pw, ph}, true, [bitmap, w, h](Graphics::RectF rect) {
        auto context = Graphics::GraphicsContext::CurrentContext();
        if (!context)
            return false;
        // The rendering keeps its proportion to the design inside the margin.
        const double dx = rect.width * (1 - w / (w + kPreviewMargin)) / 2;
        // The margin scales with the target: for h = 300 and a rect 200 high, dy is 200 * (1 - 300
        // / 400) / 2 = 25, which leaves 150 for the bitmap.
        const double dy = rect.height * (1 - h / (h + kPreviewMargin)) / 2;
        context->DrawImage(*bitmap, {rect.x + dx, rect.y + dy, rect.width - 2 * dx, rect.height - 2 * dy},
                           Graphics::CompositingOperation::SourceOver, 1.0);
        return true;
    });
}

// Dirty notifications blank the figures and dim the old picture, which stays visible until a ready
// notification replaces it. Notifications without a case here are ignored.
void WordSculpt::notificationFromWordSculptController(Controller::ENotification what, const Controller::Flags&)
{
    // The receiver brings every notification here on the main queue, in arrival order.
    switch (what) {
    case Controller::BorderDesignDirty:
        setBorderDesignInfoWithForceNul(true);
        if (auto preview = previewBorder.lock())
            preview->SetAlphaValue(kOutdatedOpacity);
        return;
    case Controller::BorderDesignReady: {
        // The total figures stay blank until the step queued below fills them again through
        // updateWholeDesign.
        setTotalDesignInfoWithForceNul(true);
        setBorderDesignInfoWithForceNul(false);
        updateBorderPreview();
        // The whole design is rendered in a step of its own, so that no step of the main
        // queue renders two designs.
        std::weak_ptr<WordSculpt> weak = std::static_pointer_cast<WordSculpt>(shared_from_this());
        // The block holds the assistant weakly, so it does nothing if the assistant is gone by the
        // time it runs.
        Foundation::DispatchAsyncMain([weak] {
            if (auto self = weak.lock())
                self->updateWholeDesign();
        });
        return;
    }
    case Controller::WordsDesignsStarted:
        setIsProcessingWordsDesigns(true);
        return;
    case Controller::WordsDesignsDirty:
        setTotalDesignInfoWithForceNul(true);
        if (auto preview = previewWords.lock())
            preview->SetAlphaValue(kOutdatedOpacity);
        return;
    // Both notifications may arrive for the same merged design; the second then costs no
    // rendering, because updateWholeDesign recognises the design it already shows.
    case Controller::WordsDesignsReady:
    case Controller::TotalDesignReady:
        setIsProcessingWordsDesigns(false);
        updateWholeDesign();
        return;
    default:
        return;
    }
}

// Writes each field through SetObserved under a key built from the prefix, so that bound controls
// follow. The prefix "borderDesign" gives keys such as "borderDesign_width" and, for the tooltip,
// "borderDesignTTip_width".
void WordSculpt::fillDesignInfo(DesignInfo& info, const char* prefix, const Qh4::IEmbSubDesign* design)
{
    const std::string key = prefix, tip = key + "TTip";
    auto set = [&](const std::string& name, auto& field, auto value) {
        Foundation::SetObserved(*this, name.c_str(), field, std::move(value));
    };
    // Without a design the counts become nil and the sizes empty strings, so the controls show no
    // figures rather than zeros.
    if (!design) {
        set(key + "_stitchCount", info.stitchCount, Value());
        set(key + "_colourCount", info.colourCount, Value());
        set(key + "_width", info.width, std::string());
        set(key + "_height", info.height, std::string());
        return;
    }
    const auto bounds = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
    // A design without stitches has no extent.
    const float width = float(std::max(0, bounds.right - bounds.left)) / kTenthsPerMm;
    const float height = float(std::max(0, bounds.bottom - bounds.top)) / kTenthsPerMm;
    // The field uses the user's unit and the tooltip the other one: with metric on, the field gets
    // type 1 and the tooltip type 3.
    const auto shown = MmFormatterType(m_isMetric ? kMetricInfoType : kInchInfoType);
    const auto other = MmFormatterType(m_isMetric ? kInchInfoType : kMetricInfoType);
    set(key + "_stitchCount", info.stitchCount, Value(int64_t(design->GetStitchCount())));
    set(key + "_colourCount", info.colourCount, Value(int64_t(design->GetColourCount())));
    set(key + "_width", info.width, QorMeasurementGetValueString(width, shown, false));
    set(key + "_height", info.height, QorMeasurementGetValueString(height, shown, false));
    set(tip + "_width", info.tipWidth, QorMeasurementGetValueString(width, other, false));
    set(tip + "_height", info.tipHeight, QorMeasurementGetValueString(height, other, false));
}

// With force set, the figures are blanked without asking the controller; otherwise the border
// design is fetched anew on each call.
void WordSculpt::setBorderDesignInfoWithForceNul(bool force)
{
    std::shared_ptr<Qh4::IEmbSubDesign> design;
    if (!force && m_params)
        design = m_params->getWordSculptController()->GetDesignForBorder();
    fillDesignInfo(m_borderInfo, "borderDesign", design.get());
}

// Reads the design kept in m_totalDesign and not the controller, so updateWholeDesign has to store
// the new design before it calls this.
void WordSculpt::setTotalDesignInfoWithForceNul(bool force)
{
    fillDesignInfo(m_totalInfo, "totalDesign", force ? nullptr : m_totalDesign.get());
}

void WordSculpt::updateBorderPreview()
{
    auto preview = previewBorder.lock();
    if (!preview || !m_params)
        return;
    const auto border = m_params->getWordSculptController()->GetDesignForBorder();
    if (!border) {
        preview->setPhotoInput(nullptr);
        preview->SetNeedsDisplay(true);
        return;
    }
    preview->SetAlphaValue(1.0);
    // The controller may replace its design while the picture is made.
    std::shared_ptr<Qh4::IEmbSubDesign> copy(border->Clone());
    preview->setPhotoInput(DesignPreviewImage({copy}));
    preview->ZoomFitOrRealScale();
    // The percentage is read only after the zoom to fit, since that call decides it.
    setZoomPercentageBorder(Value(double(preview->CurrentPercentOfRealSize())));
}

// Fetches the merged design, renders it only if it differs from the one on show, and then
// refreshes the figures, even when there is no preview view.
void WordSculpt::updateWholeDesign()
{
    auto design = m_params ? m_params->getWordSculptController()->GetTotalDesignForPreview() : nullptr;
    // The engine hands out the same merged design until it changes; it is rendered once.
    const bool shown = design && design == m_totalDesign && m_totalDesignShown;
    // The comparison above has to come before this move, which replaces the old pointer and leaves
    // the local one empty.
    m_totalDesign = std::move(design);
    // Stays false unless a view takes the picture below. If the view is missing now, a later call
    // with the same design still renders it.
    m_totalDesignShown = false;
    if (auto preview = previewWords.lock()) {
        if (shown) {
            // The picture is still right and was at most dimmed by a dirty notification, so
            // restoring the opacity is enough and the user's zoom is kept.
            preview->SetAlphaValue(1.0);
            m_totalDesignShown = true;
        } else if (m_totalDesign) {
            m_totalDesignShown = true;
            preview->SetAlphaValue(1.0);
            preview->setPhotoInput(DesignPreviewImage({m_totalDesign}));
            preview->ZoomFitOrRealScale();
            setZoomPercentageWords(Value(double(preview->CurrentPercentOfRealSize())));
        } else {
            preview->setPhotoInput(nullptr);
            preview->SetNeedsDisplay(true);
        }
    }
    setTotalDesignInfoWithForceNul(false);
}

namespace {

// A nil percentage leaves the view's zoom as it is.
void ZoomPreview(const std::shared_ptr<QorViewPhoto>& preview, const Value& percent)
{
    if (!preview || percent.IsNil())
        return;
    preview->ZoomPercentOfRealSize(float(percent.AsDouble()), true);
    preview->SetNeedsDisplay(true);
}

} // namespace

// Publishes the value and also zooms the view, so it serves both a bound control and the code that
// has just fitted a picture.
void WordSculpt::setZoomPercentageBorder(Value percent)
{
    Foundation::SetObserved(*this, "zoomPercentageBorder", m_zoomPercentageBorder, percent);
    ZoomPreview(previewBorder.lock(), percent);
}

void WordSculpt::setZoomPercentageWords(Value percent)
{
    Foundation::SetObserved(*this, "zoomPercentageWords", m_zoomPercentageWords, percent);
    ZoomPreview(previewWords.lock(), percent);
}

// The argument is not used: both percentages are read back from their views. They are stored
// directly, because the setters would zoom the views again in answer to the user's own zoom.
void WordSculpt::setZoomPercentageFromViewScale(float)
{
    // The user zoomed a preview: the percentages follow the views.
    if (auto preview = previewBorder.lock())
        Foundation::SetObserved(*this, "zoomPercentageBorder", m_zoomPercentageBorder,
                                Value(double(preview->CurrentPercentOfRealSize())));
    if (auto preview = previewWords.lock())
        Foundation::SetObserved(*this, "zoomPercentageWords", m_zoomPercentageWords,
                                Value(double(preview->CurrentPercentOfRealSize())));
}
