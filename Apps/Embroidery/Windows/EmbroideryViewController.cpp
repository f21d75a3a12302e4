/*
 * Carries the window's requests for tools, zoom, display and selection to one embroidery view, and
 * the thread tables' colour notices to the engine's highlight of the current selection. The view
 * is checked before use, so without one a request does nothing or answers zero, false or null.
 * Document and window controller are weak and are locked for each call. Pinches and turns run the
 * other way: setupViewWithSize registers this object with the view's core, the core's gestures
 * reach m_gestures, and that asks getSelectedDesignTracker what lies under the point.
 */
#include "Apps/Embroidery/Windows/EmbroideryViewController.h"

#include "Apps/Embroidery/ControlPanels/HoverThreadTable.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace QorSoftware::Studio {

using namespace QorPlatform;

// m_gestures is declared before m_view, so its hit test is made while the view pointer is still
// unset. The lambda captures `this` and reads the members when it is called, not when it is built.
EmbroideryViewController::EmbroideryViewController(std::weak_ptr<EmbroideryWindowsController> mainController,
                                                   std::shared_ptr<EmbroideryView> view)
    : m_gestures([this](CommonTypes::PointI p, std::shared_ptr<EmbroideryEditing::IBaseElement>& design) {
          return getSelectedDesignTracker({double(p.x), double(p.y)}, design);
      }),
      m_mainController(std::move(mainController)), m_view(std::move(view))
{
    // No sender is named, so notices about other windows' documents arrive here too;
    // HighlightTarget drops them.
    auto& centre = Foundation::NotificationCenter::Default();
    // The tokens end the observation with the controller; `this` never outlives them.
    m_colourTokens.push_back(centre.AddObserver(kHighLightDesignColourNotification, nullptr,
                                                [this](const Foundation::Notification& n) { handleColourHighLight(n); }));
    m_colourTokens.push_back(centre.AddObserver(kNormalDesignColourNotification, nullptr,
                                                [this](const Foundation::Notification& n) { handleColourNormal(n); }));
}

void EmbroideryViewController::setDocument(const std::shared_ptr<EmbroideryDocument>& document)
{
    m_document = document;
    // A null document clears the weak reference and leaves the view's settings alone.
    if (document && m_view)
        if (auto common = document->getCommonDocument())
            m_view->DesignView()->SetEmbroiderySettings(common->GetEmbroiderySettings());
}

Foundation::Point EmbroideryViewController::getBackgroundImageCenter() const
{
    auto wc = m_mainController.lock();
    return wc ? wc->backgroundImagePoint() : Foundation::Point{0, 0};
}

namespace {

// Truncated toward zero and held within the engine's coordinates; not a number is 0.
int32_t EmbViewDesignCoordinate(double v)
{
    // Infinities also become 0, not the nearest limit. The clamp has to come before the cast,
    // since converting a double outside the range of int32_t is undefined. Truncation goes toward
    // zero: -7.9 gives -7.
    if (!std::isfinite(v))
        return 0;
    return int32_t(std::trunc(std::clamp(v, -double(EmbroideryEditing::kMaxEditingCoordinate),
                                         double(EmbroideryEditing::kMaxEditingCoordinate))));
}

} // namespace

void EmbroideryViewController::selectDesignsWithRectangle(Foundation::Rect rectangle, uint64_t)
{
    auto wc = m_mainController.lock();
    auto list = wc ? wc->getDesignsList() : nullptr;
    if (!list)
        return;
    const int32_t left = EmbViewDesignCoordinate(rectangle.origin.x), top = EmbViewDesignCoordinate(rectangle.origin.y);
    // The far sides start from the truncated near sides, not from the raw origin. With x 10.7 and
    // width 5.6, left is 10 and right is 15, where the raw sum 16.3 would give 16.
    const int32_t right = EmbViewDesignCoordinate(double(left) + rectangle.size.width);
    const int32_t bottom = EmbViewDesignCoordinate(double(top) + rectangle.size.height);
    list->SelectDesignsWithRectangle({left, top, right, bottom});
    setNeedsDisplay(true);
}

int32_t EmbroideryViewController::getSelectedDesignTracker(Foundation::Point point,
                                                           std::shared_ptr<EmbroideryEditing::IBaseElement>& design)
{
    auto selection = getCurrentSelection();
    // Refused here because EmbViewDesignCoordinate would turn such a point into 0, and the hit
    // test would then answer for the hoop's centre.
    if (!selection || !std::isfinite(point.x) || !std::isfinite(point.y))
        return 0;
    const ExtendedEnum code = selection->GetTrackerPoints(
        {EmbViewDesignCoordinate(point.x), EmbViewDesignCoordinate(point.y)}, currentZoom(), true);
    // Written only on a hit, so after a 0 the caller's pointer still holds what it held before.
    if (code.Value() != 0)
        design = selection;
    return int32_t(code.Value());
}

bool EmbroideryViewController::ScaleSelectedDesign(double magnification, CommonTypes::PointI point)
{
    const bool scaled = m_gestures.ScaleSelectedDesign(magnification, point);
    if (scaled && m_view)
        m_view->SetNeedsDisplay(true);
    return scaled;
}

bool EmbroideryViewController::RotateSelectedDesign(double degrees, CommonTypes::PointI point)
{
    const bool turned = m_gestures.RotateSelectedDesign(degrees, point);
    if (turned && m_view)
        m_view->SetNeedsDisplay(true);
    return turned;
}

bool EmbroideryViewController::EndScaleSelectedDesign()
{
    const bool ended = m_gestures.EndScaleSelectedDesign();
    if (ended && m_view)
        m_view->SetNeedsDisplay(true);
    return ended;
}

// Cuts the point to whole design units (12.9 becomes 12) and goes on through the gesture target's
// method, which does the redraw. A point that is not finite is refused, since it would otherwise
// scale about 0.
bool EmbroideryViewController::scaleSelectedDesign(float magnification, Foundation::Point point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    return ScaleSelectedDesign(magnification, {EmbViewDesignCoordinate(point.x), EmbViewDesignCoordinate(point.y)});
}

bool EmbroideryViewController::rotateSelectedDesign(float degrees, Foundation::Point point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    return RotateSelectedDesign(degrees, {EmbViewDesignCoordinate(point.x), EmbViewDesignCoordinate(point.y)});
}

void EmbroideryViewController::endScaleSelectedDesign() { EndScaleSelectedDesign(); }

// Compares the documents by identity. A notice without a document is refused first, so a missing
// document on both sides never counts as a match.
bool EmbroideryViewController::notificationTargetsThisView(const Foundation::Notification& note) const
{
    const auto identifier = std::dynamic_pointer_cast<HoverTableIdentifier>(note.object);
    auto wc = m_mainController.lock();
    const auto document = identifier ? identifier->embroideryDocument() : nullptr;
    return document && wc && document == wc->document();
}

std::shared_ptr<EmbroideryEditing::IDesignColourHighlight>
EmbroideryViewController::HighlightTarget(const Foundation::Notification& note) const
{
    // An open stitch edit blocks the highlight just as the Direve view does.
    if (!m_view || m_view->Direve() || m_view->StitchEdit())
        return nullptr;
    auto wc = m_mainController.lock();
    auto document = wc ? wc->document() : nullptr;
    // The cast gives null both for no selection and for a selection that cannot light its colours,
    // so the one test below covers both.
    auto highlight =
        std::dynamic_pointer_cast<EmbroideryEditing::IDesignColourHighlight>(document ? document->getCurrentSelection() : nullptr);
    return highlight && notificationTargetsThisView(note) ? highlight : nullptr;
}

void EmbroideryViewController::handleColourHighLight(const Foundation::Notification& note)
{
    auto highlight = HighlightTarget(note);
    const auto* info = note.userInfo.Dictionary();
    // Without a dictionary the iterator is only a placeholder. The condition below must test
    // `info` before it compares with info->end().
    const auto index = info ? info->find(kColourIndexKey) : Foundation::ValueDictionary::const_iterator{};
    if (!highlight || !info || index == info->end() || !index->second.IsNumber())
        return;
    const int64_t colour = index->second.AsInteger();
    // The engine takes an int, so the 64-bit value is checked before it is narrowed: 2147483648
    // would no longer fit.
    if (colour < 0 || colour > std::numeric_limits<int>::max())
        return;
    try {
        m_view->DesignView()->DesignColourHighLightOn(highlight, int(colour));
    } catch (const std::out_of_range&) {
        // A colour the selection does not have: nothing to light.
    }
}

// Reads no colour index: the highlight goes off for the selection as a whole.
void EmbroideryViewController::handleColourNormal(const Foundation::Notification& note)
{
    if (auto highlight = HighlightTarget(note))
        m_view->DesignView()->DesignColourHighLightOff(highlight);
}

// Acts only while this view's window is the key window, so a delete made with another window in
// front leaves the design alone. The panel is refreshed last, after the deletion.
void EmbroideryViewController::deleteAction()
{
    auto window = m_view ? m_view->GetWindow() : nullptr;
    if (!window || !window->IsKeyWindow())
        return;
    m_view->DeleteAction();
    if (auto wc = m_mainController.lock())
        wc->updateDesignPanel();
}

// The tool goes to whichever view getCommonView answers, so while the Direve view is current it
// gets the tool and the design view does not.
void EmbroideryViewController::setSelectionTool(int32_t tool)
{
    if (auto view = getCommonView()) {
        view->SetCurrentTool(tool);
        setNeedsDisplay(true);
    }
}

void EmbroideryViewController::addSelectionTool(int32_t tool)
{
    if (auto view = getCommonView()) {
        view->AddCurrentTool(tool);
        setNeedsDisplay(true);
    }
}

void EmbroideryViewController::modifyFlagsChanged(const AppKit::Event&) { setNeedsDisplay(true); }

// 0 without a view is also the tool that the window sets when it installs this controller, so
// callers cannot tell the two apart.
int32_t EmbroideryViewController::currentSelectionTool()
{
    auto view = getCommonView();
    return view ? view->GetCurrentToolID() : 0;
}

float EmbroideryViewController::currentZoom() { return m_view ? m_view->CurrentZoom() : 0.0f; }

void EmbroideryViewController::zoomFit()
{
    if (m_view)
        m_view->ZoomFit();
}

void EmbroideryViewController::zoomInWithDocumentCentering()
{
    if (m_view)
        m_view->ZoomBy(float(kEmbroideryZoomClickIn), true);
}

void EmbroideryViewController::zoomOutWithDocumentCentering()
{
    if (m_view)
        m_view->ZoomBy(float(kEmbroideryZoomClickOut), true);
}

void EmbroideryViewController::zoomSetWithDocumentCentering(float zoom)
{
    if (m_view && std::isfinite(zoom) && zoom > 0)
        m_view->ZoomSet(zoom, true);
}

void EmbroideryViewController::setDocumentSize(Foundation::Size size)
{
    if (m_view)
        m_view->SetDocumentSize(size);
}

void EmbroideryViewController::setNeedsDisplay(bool on)
{
    if (m_view)
        m_view->SetNeedsDisplay(on);
}

void EmbroideryViewController::setZoomRange()
{
    // Dividing by d cancels the divider that the window multiplies by in its zoom label, so the
    // shown range stays 8% to 3200%. With d at 2.6 the view's own limits are about 0.031 and 12.3.
    auto wc = m_mainController.lock();
    const float d = wc ? wc->realSizeDivider() : 2.6f;
    if (!m_view || !std::isfinite(d) || !(d > 0))
        return;
    m_view->SetZoomMin(kWorkAreaZoomMin / d);
    m_view->SetZoomMax(kWorkAreaZoomMax / d);
}

Foundation::ValueDictionary EmbroideryViewController::getViewSyncObj()
{
    return m_view ? m_view->GetViewSyncObj() : Foundation::ValueDictionary{};
}

void EmbroideryViewController::applyViewSyncObj(const Foundation::ValueDictionary& state)
{
    if (!m_view)
        return;
    m_view->ApplyViewSyncObj(Foundation::Value(state));
    m_view->SetNeedsDisplay(true);
}

// The gesture target is registered here and not in the constructor because shared_from_this needs
// a shared_ptr that already owns the object. The core gets a weak pointer: this controller owns
// the view, and a strong one back would keep both alive.
void EmbroideryViewController::setupViewWithSize(Foundation::Size size)
{
    if (!m_view)
        return;
    // In the scroll view the zoom gives the frame; alone, the view takes the size.
    if (!m_view->Superview() && size.width > 0 && size.height > 0)
        m_view->SetFrameSize(size);
    // The view's pinches and turns scale and rotate through this controller.
    m_view->Core().SetSelectionGestureTarget(std::weak_ptr<EmbroideryEditing::ISelectionGestureTarget>(shared_from_this()));
}

std::shared_ptr<EmbroideryEditing::IBaseElement> EmbroideryViewController::getCurrentSelection()
{
    return m_view ? m_view->DesignView()->GetCurrentSelection() : nullptr;
}

std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase> EmbroideryViewController::getCommonView()
{
    if (!m_view)
        return nullptr;
    // CurrentView gives a reference, but callers need a shared owner. The address is compared as
    // the base class, since the base part of an object may lie at another address than the object
    // itself. Any other current view is answered with Direve's pointer, which may be null.
    auto& current = m_view->CurrentView();
    if (&current == static_cast<EmbroideryEditing::CEmbroideryViewBase*>(m_view->DesignView().get()))
        return m_view->DesignView();
    return m_view->Direve();
}

// 1.5 is stored as 1 and -0.2 as 0. The window's isBackgroundImageVisible takes 0 as hidden.
void EmbroideryViewController::setImageOpacity(float opacity)
{
    if (std::isfinite(opacity))
        m_imageOpacity = std::clamp(opacity, 0.0f, 1.0f);
}

} // namespace QorSoftware::Studio
