/*
 * Shows the design and passes input to the document's tools, keeping little editing logic of its
 * own. Drawing sets up the zoom and hoop transform once and then lets the tools paint layer by
 * layer. Events go to the tool set if the document has one, and some of those a tool does not
 * consume fall back to the zoom view. Timers mark the end of scrolling and of dragging, and
 * observed settings trigger redraws or new zoom limits. The timers and observers refer to the view
 * weakly, so it must be owned by a shared pointer before they are set up.
 */
#include "Apps/Modify/View/View.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Notifications.h"
#include "Apps/Modify/Miscellaneous/SubMenus.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tools/DrawTools/DrawTools.h"
#include "Apps/Modify/Tools/Drawing/CacheMap.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/SafeSetCursor.h"

#include <cmath>
#include <mutex>

namespace Modify {

using namespace QorPlatform;
using AppKit::Event;

void View::Describe(Foundation::ClassBuilder<View>&)
{
    InitNSImageQorHelpers();
}

const std::vector<std::string>& View::importantConfigKeys()
{
    static std::once_flag once;
    static std::vector<std::string> keys;
    // Filled once even if several threads ask at the same time; the static list lets callers keep
    // the reference.
    std::call_once(once, [] { keys = {"textureName", "backgroundColour", "gridColour", "textureImage", "gridSize", "realSize"}; });
    return keys;
}

View::View(Rect frame) : QORZoomView(frame) {}

View::~View()
{
    m_observations.clear();
    if (m_autoScroll)
        m_autoScroll->Invalidate();
    if (m_scrollRest)
        m_scrollRest->Invalidate();
}

// Each call appends a further set of observations, so one call per view is what the code expects.
void View::awakeFromNib()
{
    setZoomRangeForRealSize();
    addViewTrackingArea();
    auto& settings = SharedData::configureSettings();
    auto observed = settings.shared_from_this();
    std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
    for (const auto& key : importantConfigKeys()) {
        // A key the settings class does not declare is skipped, so the list may name more than the
        // settings offer.
        if (!settings.Class().FindProperty(key))
            continue;
        auto token = std::make_shared<Foundation::ObservationToken>(
            Foundation::Observe(observed, key, 0, [weak, key](const Foundation::ObservedChange&) {
                auto view = weak.lock();
                if (!view)
                    return;
                // A change of real size moves the zoom limits, so it also goes through
                // ZoomDidChange, which tells the rulers; the other keys need just a redraw.
                if (key == "realSize") {
                    view->setZoomRangeForRealSize();
                    view->ZoomDidChange();
                    return;
                }
                view->SetNeedsDisplay(true);
            }));
        m_observations.push_back(token);
    }
}

// Dividing by the scale keeps zoom times scale within the two constants: a scale of 2 halves both
// limits. A scale that is zero, negative or not finite counts as 1, which avoids a division by
// zero.
void View::setZoomRangeForRealSize()
{
    const float scale = SharedData::configureSettings().RealSizeAsScale();
    const float s = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
    SetZoomMin(kViewZoomMin / s);
    SetZoomMax(kViewZoomMax / s);
}

// ---- conversions

Foundation::Point View::adjustPointToZoomAnd00(Point p) const { return adjustRectToZoomAnd00(Rect{p, {}}).origin; }

// A point travels as a rectangle of no size, so points and rectangles share one conversion.
Foundation::Point View::adjustPointFromZoomAnd00(Point p) const { return adjustRectFromZoomAnd00(Rect{p, {}}).origin; }

Foundation::Rect View::adjustRectToZoomAnd00(Rect r) const { return AdjustRectToZoom(AdjustRectTo00(r)); }

Foundation::Rect View::adjustRectFromZoomAnd00(Rect r) const { return AdjustRectFromZoom(AdjustRectFrom00(r)); }

// The point is measured from the middle of the document: in a document of 1000 by 800, (10, -20)
// centres the view on (510, 380).
void View::centerViewToPoint(Point p)
{
    const Size size = DocumentSize();
    ScrollCentreAsPoint({size.width / 2 + p.x, size.height / 2 + p.y});
}

// The rulers probe this same method to place their numbers, so a change to the transform here
// moves them along with the design.
void View::correctTransformsForDrawing(GraphicsContext& context) const
{
    CorrectDrawForZooming(context);
    ContextToHoop00(context);
}

namespace {
// Skips the call when there is no document or tool set. Callers start with consumed as false, so
// in that case the event counts as not consumed.
template <class F> void ModifyViewWithTools(const std::shared_ptr<Document>& doc, F&& f)
{
    if (doc && doc->allTools())
        f(*doc->allTools());
}
} // namespace

// ---- drawing

void View::DrawRect(const Rect& dirty, GraphicsContext& context)
{
    auto doc = document();
    if (!doc || !doc->allTools())
        return;
    context.SaveState();
    correctTransformsForDrawing(context);
    // The current tool draws last in every layer, through the registry.
    const auto& tools = doc->allTools();
    // The tools draw in design coordinates, so the area to redraw is converted to match the
    // transform set above.
    const Rect design = adjustRectToZoomAnd00(dirty);
    // The context is also made current for the length of the loop, and the earlier one is put back
    // afterwards so that later drawing does not land in this view's context.
    auto previous = QorPlatform::Graphics::GraphicsContext::CurrentContext();
    QorPlatform::Graphics::GraphicsContext::SetCurrentContext(context.shared_from_this());
    // Layers form the outer loop: the tools finish one layer before the next begins, so a higher
    // layer covers the lower layers of the other tools too.
    for (int32_t layer : WellKnownLayers()) {
        auto request = Foundation::Make<ToolDrawRequest>();
        request->rect = design;
        request->layer = layer;
        request->context = &context;
        const Foundation::Value box(request);
        for (const auto& tool : tools->drawTools())
            SendToolMember(tool, "drawRect:forLayer:", box);
        tools->drawRect(design, layer, context);
    }
    QorPlatform::Graphics::GraphicsContext::SetCurrentContext(previous);
    context.RestoreState();
}

void View::setStitchesScrolling(bool on)
{
    auto doc = document();
    if (!doc || !doc->allTools())
        return;
    for (const auto& tool : doc->allTools()->drawTools())
        if (auto stitches = std::dynamic_pointer_cast<DrawStitchesTool>(tool))
            stitches->setIsScrolling(on);
}

void View::ScrollWheel(const Event& e)
{
    // Set before the base class scrolls, so that a draw caused by the scroll already finds the
    // stitches tools in scrolling mode.
    setStitchesScrolling(true);
    QORZoomView::ScrollWheel(e);
    // Each wheel event replaces the timer, so scrolling counts as over once no event has come for
    // the whole delay.
    if (m_scrollRest)
        m_scrollRest->Invalidate();
    std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
    m_scrollRest = Foundation::Timer::Scheduled(kViewScrollRestDelay, false, [weak](Foundation::Timer&) {
        if (auto v = weak.lock()) {
            v->m_scrollRest.reset();
            // The mode is switched off before the redraw is requested, so that the new draw no
            // longer runs in scrolling mode.
            v->setStitchesScrolling(false);
            v->SetNeedsDisplay(true);
        }
    });
}

void View::ZoomDidChange()
{
    // Passes this view as the sender, which the rulers compare with their own view to ignore the
    // others.
    Notifications::g_ViewDidZoomOrScroll.Notify(this);
    QORZoomView::ZoomDidChange();
}

std::shared_ptr<AppKit::Menu> View::MenuForEvent(const Event& e)
{
    // The window asks for the menu before the click reaches the view: the tool has the
    // right click first, and a click it consumed shows no menu.
    if (e.type == AppKit::EventType::RightMouseDown) {
        bool consumed = false;
        ModifyViewWithTools(document(), [&](AllTools& t) { consumed = t.rightMouseDown(e); });
        m_rightMouseDownConsumed = consumed;
        if (consumed)
            return nullptr;
    }
    return contextMenu();
}

std::shared_ptr<AppKit::Menu> View::contextMenu()
{
    // The tool's own items, then a copy of the stored workspace items.
    auto menu = Foundation::Make<AppKit::Menu>("");
    auto doc = document();
    if (!doc || !doc->allTools())
        return menu;
    const int32_t tag = doc->currentToolTag();
    // With one of these three tools current there is no action to finish, so the menu starts
    // directly with the workspace items.
    const bool selection = tag == kToolSelectionRect || tag == kToolAppliqueSelect || tag == kToolObjectEditingDefault;
    if (!selection) {
        menu->AddItem("Finish " + doc->allTools()->currentActionToolName(), Foundation::Sel("mdfyActnPopCurrentActionTool:"));
        menu->AddItem(AppKit::MenuItem::SeparatorItem());
    }
    if (auto common = SubMenus::sharedInstance()->duplicateMenuWithIdentifier(kWorkspaceCommonMenu)) {
        // A copy of the list, because the loop removes items from the menu it came from. Each item
        // leaves the duplicate before it joins the new menu.
        const auto items = common->Items();
        for (const auto& item : items) {
            common->RemoveItem(item);
            menu->AddItem(item);
        }
    }
    return menu;
}

// ---- tracking and events

void View::addViewTrackingArea()
{
    // The area is built from the bounds of the moment, so the old one is taken out first;
    // otherwise repeated updates would pile up areas.
    removeViewTrackingArea();
    m_trackingArea = Foundation::Make<AppKit::TrackingArea>(Bounds(), kViewTrackingOptions,
                                                             std::static_pointer_cast<AppKit::Responder>(shared_from_this()));
    AddTrackingArea(m_trackingArea);
}

void View::removeViewTrackingArea()
{
    if (m_trackingArea)
        RemoveTrackingArea(m_trackingArea);
    m_trackingArea.reset();
}

void View::UpdateTrackingAreas()
{
    QORZoomView::UpdateTrackingAreas();
    addViewTrackingArea();
}

void View::MouseDown(const Event& e)
{
    ModifyViewWithTools(document(), [&](AllTools& t) { t.mouseDown(e); });
}

void View::MouseDragged(const Event& e)
{
    ModifyViewWithTools(document(), [&](AllTools& t) { t.mouseDragged(e); });
    // Restarting the timer on each drag event means that it fires after the pointer has rested for
    // the delay, using the last event stored below.
    if (m_autoScroll)
        m_autoScroll->Invalidate();
    m_lastAutoScrollEvent = e;
    std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
    m_autoScroll = Foundation::Timer::Scheduled(kViewAutoScrollDelay, false, [weak](Foundation::Timer&) {
        if (auto v = weak.lock())
            v->tryAutoScroll();
    });
}

void View::tryAutoScroll()
{
    m_autoScroll.reset();
    if (!m_lastAutoScrollEvent)
        return;
    // The event holds a window location. It is converted when the timer fires, so the comparison
    // uses the view's position at that time and not at the time of the drag.
    const Point local = ConvertPointFromView(m_lastAutoScrollEvent->locationInWindow, nullptr);
    const Rect shown = VisibleRect();
    const bool outside = local.x < shown.origin.x || local.y < shown.origin.y ||
                         local.x > shown.origin.x + shown.size.width || local.y > shown.origin.y + shown.size.height;
    if (outside)
        SetNeedsDisplay(true);
}

void View::MouseUp(const Event& e)
{
    auto doc = document();
    ModifyViewWithTools(doc, [&](AllTools& t) { t.mouseUp(e); });
    // Released outside after a drag: back to the default cursor.
    if (m_enteredExited == 2 && doc)
        QorSoftware::ObjC::SafeSetCursorCP("defaultCursor", [doc](const std::string& name) { return doc->namedCursor(name); });
}

void View::MouseMoved(const Event& e)
{
    ModifyViewWithTools(document(), [&](AllTools& t) { t.mouseMoved(e); });
}

// 1 means the pointer came in last, 2 that it went out last; MouseUp reads this to tell a release
// outside the view.
void View::MouseEntered(const Event&) { m_enteredExited = 1; }

void View::MouseExited(const Event&)
{
    m_enteredExited = 2;
    auto arrow = AppKit::Cursor::Arrow();
    if (AppKit::Cursor::Current() != arrow)
        arrow->Set();
}

void View::RightMouseDown(const Event&)
{
    // Reached only after MenuForEvent sent the click to the tool, which consumed it.
    m_rightMouseDownConsumed = false;
}

void View::KeyDown(const Event& e)
{
    // Stays false without a tool set, so the key then reaches the zoom view; MagnifyWithEvent
    // follows the same pattern.
    bool consumed = false;
    ModifyViewWithTools(document(), [&](AllTools& t) { consumed = t.keyDown(e); });
    if (!consumed)
        QORZoomView::KeyDown(e);
}

void View::KeyUp(const Event& e)
{
    ModifyViewWithTools(document(), [&](AllTools& t) { t.keyUp(e); });
}

void View::FlagsChanged(const Event& e)
{
    ModifyViewWithTools(document(), [&](AllTools& t) { t.flagsChanged(e); });
}

void View::MagnifyWithEvent(const Event& e)
{
    bool consumed = false;
    ModifyViewWithTools(document(), [&](AllTools& t) { consumed = t.magnify(e); });
    if (!consumed)
        QORZoomView::MagnifyWithEvent(e);
}

void View::RotateWithEvent(const Event& e)
{
    ModifyViewWithTools(document(), [&](AllTools& t) { t.rotate(e); });
}

void View::BeginGestureWithEvent(const Event& e)
{
    ModifyViewWithTools(document(), [&](AllTools& t) { t.beginGesture(e); });
}

void View::EndGestureWithEvent(const Event& e)
{
    ModifyViewWithTools(document(), [&](AllTools& t) { t.endGesture(e); });
    // A zoom has ended: the active design is drawn afresh at the new scale, and the
    // whole-design pictures made during the gesture go.
    if (auto doc = document()) {
        // One lock covers both caches, so other code that takes it does not see one cleared and
        // the other still old. The visible-view cache loses just the active design's item, while
        // the whole-design cache is emptied.
        std::lock_guard lock(CacheLock());
        if (auto active = doc->designList().ActiveEntry())
            ClearCacheItem(cacheForVisibleView, *active);
        cacheForDesign.clear();
    }
}

} // namespace Modify
