/*
 * Hosts the editing core in a zoomable view: keys and drawing go to m_core, while this class
 * changes between window, view and design coordinates, whose origin is the middle of the document.
 * The Editing methods zoom, scroll and report the visible part. Once in a window, the view also
 * answers the filmstrip's requests for a context menu, until its destructor removes the observer.
 */
#include "Apps/Embroidery/Windows/EmbroideryView.h"

#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/Core/QorHelpers.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Studio {

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

void EmbroideryView::Describe(Foundation::ClassBuilder<EmbroideryView>& c)
{
    // Adapts a method that takes a tag to an action; a sender that is not a menu item is ignored.
    const auto tagged = [](void (EmbroideryView::*action)(int64_t)) {
        return [action](EmbroideryView& v, const std::shared_ptr<Foundation::Object>& sender) {
            if (auto item = std::dynamic_pointer_cast<AppKit::MenuItem>(sender))
                (v.*action)(item->Tag());
        };
    };
    c.Action("contextMenuAction:", tagged(&EmbroideryView::ContextMenuAction))
        .Action("contextMenuHandlesAction:", tagged(&EmbroideryView::ContextMenuHandlesAction))
        .Action("delete:", [](EmbroideryView& v, const std::shared_ptr<Foundation::Object>&) { v.DeleteAction(); });
}

EmbroideryView::EmbroideryView(Rect frame, std::shared_ptr<EmbroideryEditing::CEmbroideryViewWindow> designView)
    : QORZoomView(frame), m_core(*this, std::move(designView))
{
}

EmbroideryView::~EmbroideryView()
{
    if (m_filmstripMenuNotificationToken)
        FilmstripView::getFilmstripMenuGetterNotification()(
            [&](FilmstripMenuGetterCentre& centre) { centre.RemoveObserver(*m_filmstripMenuNotificationToken); });
}

QorSoftware::optional<CommonTypes::PointI> EmbroideryView::DesignPoint(Point inWindow) const
{
    const Point inView = CorrectPointToView(ConvertPointFromView(inWindow, nullptr));
    const Size document = DocumentSize();
    const double x = inView.x - document.width / 2, y = inView.y - document.height / 2;
    // Tested before the clamp, which would let NaN through to an integer conversion that is
    // undefined for it.
    if (!std::isfinite(x) || !std::isfinite(y))
        return {};
    // Held to the limit, then cut toward zero: in a document 1000 wide, x = 512.9 becomes 12 and x
    // = 487.1 becomes -12.
    const auto coordinate = [](double v) {
        const double limit = EmbroideryEditing::kMaxEditingCoordinate;
        return int32_t(std::trunc(std::clamp(v, -limit, limit)));
    };
    return CommonTypes::PointI{coordinate(x), coordinate(y)};
}

QORZoomView::Point EmbroideryView::ViewPointForDesign(Point design) const
{
    const Size document = DocumentSize(), offset = CorrectDrawOffsetForZooming();
    // With a width of 1000 and an offset of 20, design x = 0 lands at 520.
    return {design.x + document.width / 2 + offset.width, design.y + document.height / 2 + offset.height};
}

void EmbroideryView::ShowDesignRectangle(CommonTypes::RectI r)
{
    const Size document = DocumentSize();
    // Sides are widened to double before subtracting, so far-apart int32 edges cannot overflow.
    ZoomToDocumentRect(Rect{{double(r.left) + document.width / 2, double(r.top) + document.height / 2},
                            {double(r.right) - double(r.left), double(r.bottom) - double(r.top)}},
                       kZoomRectangleClickArea);
    SetNeedsDisplay(true);
}

void EmbroideryView::DrawRect(const Rect& dirty, GraphicsContext& context)
{
    // Design units from here on, the hoop centre at the origin.
    const Size offset = CorrectDrawOffsetForZooming(), document = DocumentSize();
    // The dirty area in design units, undoing the shift of ViewPointForDesign: with an offset of
    // 20 and a width of 1000, x = 520 becomes 0.
    const Rect shown{{dirty.origin.x - offset.width - document.width / 2, dirty.origin.y - offset.height - document.height / 2},
                     dirty.size};
    context.SaveState();
    CorrectDrawForZooming(context);
    ContextToHoop00(context);
    m_core.Draw(context, shown);
    context.RestoreState();
}

void EmbroideryView::KeyDown(const AppKit::Event& e)
{
    // The core has first refusal; the base sees only the keys it declines.
    if (!m_core.KeyDown(e))
        QORZoomView::KeyDown(e);
}

void EmbroideryView::KeyUp(const AppKit::Event& e)
{
    if (!m_core.KeyUp(e))
        QORZoomView::KeyUp(e);
}

void EmbroideryView::ViewDidMoveToWindow()
{
    QORZoomView::ViewDidMoveToWindow();
    m_core.UpdateTrackingAreas();
    // Registers once. After a move to another window the same observer serves, since it compares
    // with the view's current window on each call.
    if (!GetWindow() || m_filmstripMenuNotificationToken)
        return;
    // Held weakly: a strong reference in the centre would keep the view alive, and the destructor
    // that removes the observer would never run.
    std::weak_ptr<EmbroideryView> weak = std::static_pointer_cast<EmbroideryView>(shared_from_this());
    auto observer = [weak](std::shared_ptr<AppKit::Window> window, const AppKit::Event& e, FilmstripMenuReply reply) {
        auto view = weak.lock();
        if (!view || !window || window != view->GetWindow() || !reply)
            return;
        reply(view->MenuForEvent(e), view);
    };
    m_filmstripMenuNotificationToken = FilmstripView::getFilmstripMenuGetterNotification()(
        [&](FilmstripMenuGetterCentre& centre) { return centre.AddObserver(observer); });
}

void EmbroideryView::QorCOEControllerShowHelpWithIdentifier(QorCanObjectEditController&, const std::string& identifier)
{
    // A carrier of its own: the carrier takes the identifier as its own.
    sendShowHelpWithIdentifier(identifier);
}

void EmbroideryView::EditingZoomAboutCentre(double zoom)
{
    // ZoomSet keeps the zoom within the limits.
    if (std::isfinite(zoom) && zoom > 0 && CurrentZoom() > 0)
        ZoomSet(float(std::clamp(zoom, double(ZoomMin()), double(ZoomMax()))), true);
    // Redraws even when the zoom was refused.
    SetNeedsDisplay(true);
}

QORZoomView::Rect EmbroideryView::EditingShownInWindow() const
{
    auto clip = std::dynamic_pointer_cast<AppKit::ClipView>(Superview());
    // Without a clip view around it, the whole view counts as visible.
    const Rect visible = clip ? clip->DocumentVisibleRect() : Bounds();
    return ConvertRectToView(visible, nullptr);
}

void EmbroideryView::EditingScrollBy(double dx, double dy)
{
    auto clip = std::dynamic_pointer_cast<AppKit::ClipView>(Superview());
    if (!clip || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    // Window points as the clip view's points.
    const Point from = clip->ConvertPointFromView({0, 0}, nullptr), to = clip->ConvertPointFromView({dx, dy}, nullptr);
    Rect bounds = clip->Bounds();
    // Subtracting the two converted points cancels the clip view's own position and leaves just
    // the distance.
    bounds.origin.x += to.x - from.x;
    bounds.origin.y += to.y - from.y;
    clip->ScrollToPoint(clip->ConstrainBoundsRect(bounds).origin);
    // The scroll view is told after the clip view has moved, so that it reflects the new position.
    if (auto scroll = std::dynamic_pointer_cast<AppKit::ScrollView>(clip->Superview()))
        scroll->ReflectScrolledClipView(*clip);
    ViewDidScroll();
}

} // namespace QorSoftware::Studio
