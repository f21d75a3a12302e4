#pragma once
// The document window's work area: a zoomable view in the window's scroll view whose
// document is the hoop's area (design units, the hoop centre in its middle, y down). It
// draws the fabric, the background picture, the hoop, the designs, the grid, the hoop
// markers and the ribbon limit through the window's painter, and hands its events to the
// engine's editing core, which the engine's own editing view shares.
#include "Apps/Embroidery/Filmstrip/FilmstripView.h"
#include "EmbroideryEditing/Window/EditingView.h"
#include "SkeinhubUI1/Core/ZoomView.h"
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"

#include <memory>
#include <optional>

namespace QorSoftware::Studio {

// Below this many square points on screen a zoom rectangle is a click.
inline constexpr float kZoomRectangleClickArea = 64;

class EmbroideryView : public QORZoomView,
                       public EmbroideryEditing::IEditingViewHost,
                       public QorCanObjectEditControllerDelegate {
    QOR_OBJECT(EmbroideryView, QORZoomView)
public:
    using Gesture = EmbroideryEditing::EditingGesture;
    static void Describe(QorPlatform::Foundation::ClassBuilder<EmbroideryView>& c);
    // Made through QORZoomView::Make<EmbroideryView>(frame, designView).
    EmbroideryView(Rect frame, std::shared_ptr<EmbroideryEditing::CEmbroideryViewWindow> designView);
    ~EmbroideryView() override;

    const std::shared_ptr<EmbroideryEditing::CEmbroideryViewWindow>& DesignView() const { return m_core.DesignView(); }
    EmbroideryEditing::EditingViewCore& Core() { return m_core; }
    const EmbroideryEditing::EditingViewCore& Core() const { return m_core; }

    bool IsFlipped() const override { return true; }
    bool IsOpaque() const override { return true; }
    bool AcceptsFirstResponder() const override { return true; }

    // The design point under a window point: into the view, CorrectPointToView, minus
    // half the document size, truncated; nothing when it is not a number.
    QorSoftware::optional<CommonTypes::PointI> DesignPoint(Point inWindow) const;
    // The view point of a design point: the design point steps in reverse.
    Point ViewPointForDesign(Point design) const;
    // The design rectangle (design units) fitted into what the scroll view shows and
    // scrolled to its middle; one covering less than kZoomRectangleClickArea square
    // points is a click, which zooms in a step.
    void ShowDesignRectangle(CommonTypes::RectI rectangle);

    void DrawRect(const Rect& dirty, GraphicsContext& context) override;
    void MouseDown(const QorPlatform::AppKit::Event& e) override { m_core.MouseDown(e); }
    void MouseDragged(const QorPlatform::AppKit::Event& e) override { m_core.MouseDragged(e); }
    void MouseUp(const QorPlatform::AppKit::Event& e) override { m_core.MouseUp(e); }
    void MouseMoved(const QorPlatform::AppKit::Event& e) override { m_core.MouseMoved(e); }
    void MouseExited(const QorPlatform::AppKit::Event&) override { EmbroideryEditing::EditingViewCore::MouseExited(); }
    // The press waits for the window's context menu; the release goes to the tool.
    void RightMouseDown(const QorPlatform::AppKit::Event&) override {}
    void RightMouseUp(const QorPlatform::AppKit::Event& e) override { m_core.RightMouseUp(e); }
    void KeyDown(const QorPlatform::AppKit::Event& e) override;
    void KeyUp(const QorPlatform::AppKit::Event& e) override;
    // Pinches scale the selection or zoom within the zoom limits; the gesture rules are
    // the core's.
    bool AutomaticPinchZoom() const override { return false; }
    void MagnifyWithEvent(const QorPlatform::AppKit::Event& e) override { m_core.MagnifyWithEvent(e); }
    void RotateWithEvent(const QorPlatform::AppKit::Event& e) override { m_core.RotateWithEvent(e); }
    void EndGestureWithEvent(const QorPlatform::AppKit::Event& e) override { m_core.EndGestureWithEvent(e); }
    Gesture CurrentGesture() const { return m_core.CurrentGesture(); }
    std::shared_ptr<QorPlatform::AppKit::Menu> MenuForEvent(const QorPlatform::AppKit::Event& e) override
    {
        return m_core.MenuForEvent(e);
    }
    void UpdateTrackingAreas() override { m_core.UpdateTrackingAreas(); }
    // Entering a window also answers the filmstrip's requests for this window's context
    // menu, registered once; the registration goes with the view.
    void ViewDidMoveToWindow() override;

    // Forwards kept under the editing view's names, which the window and the bridges use.
    void DeleteAction() { m_core.DeleteAction(); }
    void ContextMenuAction(int64_t itemId) { m_core.ContextMenuAction(itemId); }
    void ContextMenuHandlesAction(int64_t itemId) { m_core.ContextMenuHandlesAction(itemId); }
    bool DirevePreview(const EmbroideryEditing::DireveProperties& properties) { return m_core.DirevePreview(properties); }
    bool DireveFinish(const EmbroideryEditing::DireveProperties& properties) { return m_core.DireveFinish(properties); }
    void DireveCancel() { m_core.DireveCancel(); }
    const std::shared_ptr<EmbroideryEditing::CDireveViewWindow>& Direve() const { return m_core.Direve(); }
    const std::shared_ptr<EmbroideryEditing::CEmbroideryStEditViewOSX>& StitchEdit() const { return m_core.StitchEdit(); }
    EmbroideryEditing::CEmbroideryViewBase& CurrentView() const { return m_core.CurrentView(); }
    bool AutoScrollPending() const { return m_core.AutoScrollPending(); }
    bool HasKeyMonitor() const { return m_core.HasKeyMonitor(); }

    // The stitch object editor's help, sent up the responder chain as the framework's
    // help action with the identifier.
    void QorCOEControllerShowHelpWithIdentifier(QorCanObjectEditController& controller,
                                                const std::string& identifier) override;

    // ---- the core's host
    QorPlatform::AppKit::View& EditingHostView() override { return *this; }
    EmbroideryEditing::EditingViewCore& EditingCore() override { return m_core; }
    QorSoftware::optional<CommonTypes::PointI> EditingDesignPoint(Point inWindow) const override
    {
        return DesignPoint(inWindow);
    }
    float EditingZoom() const override { return CurrentZoom(); }
    void EditingZoomAboutCentre(double zoom) override;
    void EditingShowDesignRectangle(CommonTypes::RectI rectangle) override { ShowDesignRectangle(rectangle); }
    Rect EditingShownInWindow() const override;
    void EditingScrollBy(double dx, double dy) override;

private:
    EmbroideryEditing::EditingViewCore m_core;
    std::optional<FilmstripMenuGetterCentre::Token> m_filmstripMenuNotificationToken;
};

} // namespace QorSoftware::Studio
