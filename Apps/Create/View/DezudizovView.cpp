/*
 * Links the document to the zoom view: change notices from the document become redraws, and input
 * events go on to its tool dispatcher. The document is held weakly, so each use locks it and copes
 * with none being there. Drawing moves the context's origin to the hoop centre and then runs the
 * tools layer by layer. The two point conversions use the same centre, so what a tool draws and
 * where the mouse hits agree.
 */
#include "Apps/Create/View/DezudizovView.h"

#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/DrawTools/DrawTools.h"
#include "Platform/AppKit/View.h"

#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/SharedData.h"
#include "Platform/Graphics/BezierPath.h"
#include "VodApp/Drawing/DrawStitches2dDirect.h"
#include "VodApp/Drawing/ShapeListDrawing.h"

#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;

DezudizovView::~DezudizovView() = default;

void DezudizovView::setDocument(const std::shared_ptr<DezudizovDocument>& document)
{
    m_document = document;
    // The observer holds the view weakly, so the notification centre does not keep a closed canvas
    // alive. shared_from_this needs the view to be owned by a shared_ptr already, so this cannot
    // run from a constructor.
    std::weak_ptr<DezudizovView> weak = std::static_pointer_cast<DezudizovView>(shared_from_this());
    m_bumpObserver = Foundation::NotificationCenter::Default().AddObserver(
        kDezudizovDocBumped, document, [weak](const Foundation::Notification& note) {
            if (auto view = weak.lock())
                view->DocBumped(note);
        });
    UpdateTrackingAreas();
    ApplyDocumentZoom();
}

void DezudizovView::setDocumentSize(Size size)
{
    SetDocumentSize(size, false);
    // The percentage is applied again after the size change, as it belongs to the document and not
    // to the view's current extent.
    ApplyDocumentZoom();
}

void DezudizovView::ApplyDocumentZoom()
{
    if (auto doc = m_document.lock())
        ZoomPercentOfRealSize(doc->zoomPercentage(), true);
    SetNeedsDisplay(true);
}

void DezudizovView::DocBumped(const Foundation::Notification& note)
{
    const auto flags = BumpFlags(note);
    if (!flags)
        return;
    // One shared bit is enough: 0x06 & 0x25 is 0x04 and redraws, while 0x1A & 0x25 is 0 and does
    // not. A notice without flags has already returned above.
    if (*flags & kCanvasRedrawFlags) {
        ++m_bumpRedraws;
        SetNeedsDisplay(true);
    }
    bumpOverviewWindow();
}

QORZoomView::Point DezudizovView::adjustPointToZoomAnd00(Point p) const
{
    const Point corrected = CorrectPointToView(p);
    const Size doc = DocumentSize();
    // With a document of 1200 by 1000, the corrected point (700, 450) becomes (100, -50).
    return {corrected.x - doc.width / 2, corrected.y - doc.height / 2};
}

QORZoomView::Point DezudizovView::adjustPointFromZoomAnd00(Point p) const
{
    const Size offset = CorrectDrawOffsetForZooming();
    const Size doc = DocumentSize();
    // The way back adds the draw offset too: (100, -50) in 1200 by 1000 with an offset of (20, 10)
    // lands at (720, 460). DrawRect subtracts the same terms, so change them together.
    return {p.x + doc.width / 2 + offset.width, p.y + doc.height / 2 + offset.height};
}

VodApp::FlatStitchOutput DezudizovView::flatStitchOutput()
{
    auto render = VodApp::MakeCocoaRenderer();
    if (!m_keepFlatPictures)
        return render;
    // The sink captures the bare view and must not outlive it. Whether it records is settled when
    // it is made, not when a picture arrives. The pixels are copied, as the record stays after the
    // call; size_t widens the product before it can overflow 32 bits.
    return [this, render](unsigned pw, unsigned ph, const uint32_t* pixels, CommonTypes::RectF covered) {
        m_flatPictures.push_back({pw, ph, std::vector<uint32_t>(pixels, pixels + size_t(pw) * ph), covered});
        render(pw, ph, pixels, covered);
    };
}

std::shared_ptr<AllTools> DezudizovView::Tools() const
{
    auto doc = m_document.lock();
    return doc ? doc->allTools() : nullptr;
}

bool DezudizovView::IsOpaque() const
{
    const auto settings = SharedData::configureSettings();
    return settings && settings->BackgroundColour().value_or(QORConfigureSettingsBase::kDefaultBackground).alpha >= 1;
}

void DezudizovView::DrawRect(const Rect& dirty, GraphicsContext& context)
{
    auto doc = m_document.lock();
    auto tools = doc ? doc->allTools() : nullptr;
    if (!tools) {
        const auto settings = SharedData::configureSettings();
        const auto background = settings->BackgroundColour().value_or(QORConfigureSettingsBase::kDefaultBackground);
        // Copy replaces what was there instead of blending, so a translucent background does not
        // build up over repeated paints.
        context.FillRect(QorPlatform::Graphics::RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height},
                         background, QorPlatform::Graphics::CompositingOperation::Copy);
        return;
    }
    // The tools' drawRect is given no context, so the current one has to be set for as long as
    // they draw.
    const QorPlatform::Graphics::CurrentContextScope current(context.weak_from_this().lock());
    context.SaveState();
    CorrectDrawForZooming(context);
    ContextToHoop00(context);
    // The dirty rectangle in design units round the hoop centre.
    const Size offset = CorrectDrawOffsetForZooming();
    const Size area = DocumentSize();
    const Rect rect{{dirty.origin.x - offset.width - area.width / 2, dirty.origin.y - offset.height - area.height / 2},
                    dirty.size};
    // Copies: a tool may change the dispatcher while it draws.
    const auto drawTools = tools->drawTools();
    // Layers are the outer loop, so one tool's upper layer covers another's lower one. Within a
    // layer the dispatcher draws last, over the draw tools.
    for (int layer : wellknownLayers) {
        for (const auto& tool : drawTools)
            tool->drawRect(rect, layer);
        tools->drawRect(rect, layer);
    }
    context.RestoreState();
}

// These events have no answer to act on: without a document they are dropped and the zoom view
// does not see them.
#define QOR_CANVAS_TO_TOOLS(Method, toolMethod)                 \
    void DezudizovView::Method(const AppKit::Event& e)          \
    {                                                           \
        if (auto tools = Tools())                               \
            tools->toolMethod(e);                               \
    }
QOR_CANVAS_TO_TOOLS(MouseDown, mouseDown)
QOR_CANVAS_TO_TOOLS(MouseDragged, mouseDragged)
QOR_CANVAS_TO_TOOLS(MouseUp, mouseUp)
QOR_CANVAS_TO_TOOLS(MouseMoved, mouseMoved)
QOR_CANVAS_TO_TOOLS(FlagsChanged, flagsChanged)
QOR_CANVAS_TO_TOOLS(BeginGestureWithEvent, beginGestureWithEvent)
QOR_CANVAS_TO_TOOLS(RotateWithEvent, rotateWithEvent)
QOR_CANVAS_TO_TOOLS(EndGestureWithEvent, endGestureWithEvent)
#undef QOR_CANVAS_TO_TOOLS

void DezudizovView::MagnifyWithEvent(const AppKit::Event& e)
{
    auto tools = Tools();
    if (!tools || !tools->magnifyWithEvent(e))
        QORZoomView::MagnifyWithEvent(e);
}

void DezudizovView::RightMouseDown(const AppKit::Event& e)
{
    auto tools = Tools();
    if (!tools || !tools->rightMouseDown(e))
        QORZoomView::RightMouseDown(e);
}

void DezudizovView::KeyDown(const AppKit::Event& e)
{
    auto tools = Tools();
    if (!tools || !tools->keyDown(e))
        QORZoomView::KeyDown(e);
}

void DezudizovView::KeyUp(const AppKit::Event& e)
{
    auto tools = Tools();
    if (!tools || !tools->keyUp(e))
        QORZoomView::KeyUp(e);
}

void DezudizovView::UpdateTrackingAreas()
{
    // The old area goes first; otherwise each call, and setDocument makes one too, would leave
    // another area reporting the same moves.
    if (m_trackingArea)
        RemoveTrackingArea(m_trackingArea);
    m_trackingArea = Foundation::Make<AppKit::TrackingArea>(
        Bounds(), AppKit::kTrackingMouseMoved | AppKit::kTrackingMouseEnteredAndExited | AppKit::kTrackingActiveInKeyWindow |
                      AppKit::kTrackingInVisibleRect,
        std::static_pointer_cast<AppKit::Responder>(shared_from_this()));
    AddTrackingArea(m_trackingArea);
}

} // namespace QorSoftware::Create
