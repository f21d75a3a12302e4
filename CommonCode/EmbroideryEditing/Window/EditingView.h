#pragma once
// The editing window's view of a design: a view of the user-interface model whose
// bounds are the shown part of the design (design units, y down), so that points
// convert to design coordinates and the bounds scale is the zoom. Its editing core turns
// mouse, key and menu events into the design view's calls and draws the view into the
// window; a program's own view may carry the same core.
#include "EmbroideryEditing/DireveView.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/Window/EditingCursors.h"
#include "EmbroideryEditing/Window/WindowUndo.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/RunLoop.h"

#include <functional>
#include <map>
#include <memory>

namespace QorPlatform::Graphics {
class GraphicsContext;
class Image;
} // namespace QorPlatform::Graphics

namespace QorSoftware::EmbroideryEditing {

class EmbroideryEditingView;
class EditingViewCore;
class IEditingViewHost;
class CEmbroideryStEditViewOSX;
class CContextMenuBuilderWindow;

// Points of the window become design coordinates within this range; a point that is
// not a number reaches no tool.
inline constexpr int32_t kMaxEditingCoordinate = 32767;
// How long after a drag movement the window checks whether to scroll (seconds).
inline constexpr double kAutoScrollDelay = 0.2;
// The design view's area of a new window: 100 mm square around the origin.
inline constexpr int32_t kDefaultEditingHalfSide = 500;

// The undo steps of a trackpad gesture on the selected design.
inline constexpr const wchar_t* kGestureScaleUndoName = L"Scale";
inline constexpr const wchar_t* kGestureRotateUndoName = L"Rotate";
// One rotate event's degrees become radians with this factor (-3.141592654 / 180).
inline constexpr double kGestureDegreesToRadians = -0.017453292522222223;
// The zoom limits of a window that sets none.
inline constexpr float kDefaultEditingZoomMin = 0.08f / 2.6f, kDefaultEditingZoomMax = 32.0f / 2.6f;

// The editor windows' appliqué fabric picker, shown as a sheet without the piece-margin
// controls. The answer is read only after the sheet ended with OK; any other end is a
// cancel and changes nothing.
class IAppliqueFabricDelegate {
public:
    virtual ~IAppliqueFabricDelegate() = default;
    // current: the piece whose fabric is chosen again; null for a new piece.
    virtual std::shared_ptr<QorPlatform::AppKit::Window> MakeFabricSheet(const Qh4::AppliqueData* current) = 0;
    virtual std::shared_ptr<Qh4::AppliqueData> ChosenFabric(QorPlatform::AppKit::Window& sheet) = 0;
};

class CDrawContext;

// The fabric of a chosen appliqué (material, picture, colour, texture, opacity) put into
// a piece whose outline and holes stay.
void CopyAppliqueFabric(Qh4::AppliqueData& piece, const Qh4::AppliqueData& fabric);
// True when the two carry the same fabric (the fields CopyAppliqueFabric puts in).
bool SameAppliqueFabric(const Qh4::AppliqueData& a, const Qh4::AppliqueData& b);

// The window's side of the design view: cursor, zoom and document.
class CEmbroideryViewWindow : public CEmbroideryView {
public:
    explicit CEmbroideryViewWindow(std::weak_ptr<CEmbroideryDocument> document);
    void SetEditingView(const std::shared_ptr<IEditingViewHost>& view) { m_view = view; }
    std::shared_ptr<IEditingViewHost> GetEditingView() const { return m_view.lock(); }
    // The view the design shows in (sheets, pop-up menus, redraws); null while none.
    std::shared_ptr<QorPlatform::AppKit::View> GetScreenView() const;

    void SetCursor(cursorType type) override;
    bool IsCursorSet(cursorType type) override;
    // Shows the rectangle, fitted into the view with its proportions kept.
    void ZoomInToRectangle(CommonTypes::RectI rectangle) override;
    float GetCurrentZoom() override;
    std::shared_ptr<CEmbroideryDocument> GetDocument() override { return m_document.lock(); }
    void OnSelectionChanged() override;
    void OnCurrentToolChanged() override;

    // ---- appliqué: the fabric sheet over the window, and the colour of a hovered
    // colour-change marker lit in its design.
    void SetAppliqueFabricDelegate(std::shared_ptr<IAppliqueFabricDelegate> delegate)
    {
        m_fabric = std::move(delegate);
    }
    void UI_CreateApplique(std::vector<CommonTypes::PointI> points, std::vector<int> pointKinds,
                           std::shared_ptr<CEmbroidery> element, int stitchIndex,
                           UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer) override;
    // The chosen fabric goes into a copy of the piece, whose outline and holes stay.
    void UI_EditApplique(std::shared_ptr<Qh4::AppliqueData> applique, std::shared_ptr<CEmbroidery> element,
                         int stitchIndex, UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer) override;
    void DesignColourHighLightOn(std::shared_ptr<IDesignColourHighlight> highlight, int colourIndex) override;
    void DesignColourHighLightOff(std::shared_ptr<IDesignColourHighlight> highlight) override;

    // The builder of one context menu pass over the document; programs give theirs.
    virtual std::unique_ptr<CContextMenuBuilderWindow> MakeContextMenuBuilder();
    // The draw context of one drawing pass into the graphics context (null: none, for
    // making pictures only); programs give theirs.
    virtual std::unique_ptr<CDrawContext> MakeDrawContext(std::shared_ptr<QorPlatform::Graphics::GraphicsContext> context);

private:
    void Redraw();
    // The fabric sheet; answers at once that the user cancelled when it cannot be shown.
    void AskForFabric(const Qh4::AppliqueData* current, UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer);

    std::weak_ptr<CEmbroideryDocument> m_document;
    std::weak_ptr<IEditingViewHost> m_view;
    EditingCursorCache m_cursors;
    std::shared_ptr<IAppliqueFabricDelegate> m_fabric;
};

// The window's side of the Direve view: cursor, zoom and document are the design view's.
class CDireveViewWindow : public CDireveView {
public:
    explicit CDireveViewWindow(std::shared_ptr<CEmbroideryViewWindow> design)
        : CDireveView(design->GetEmbroiderySettings()), m_design(std::move(design))
    {
    }
    void SetCursor(cursorType type) override { m_design->SetCursor(type); }
    bool IsCursorSet(cursorType type) override { return m_design->IsCursorSet(type); }
    void ZoomInToRectangle(CommonTypes::RectI rectangle) override { m_design->ZoomInToRectangle(rectangle); }
    float GetCurrentZoom() override { return m_design->GetCurrentZoom(); }
    std::shared_ptr<CEmbroideryDocument> GetDocument() override { return m_design->GetDocument(); }

private:
    std::shared_ptr<CEmbroideryViewWindow> m_design;
};

// The side of a context menu entry's picture (points).
inline constexpr double kContextMenuPictureSide = 16;
// Where a picture of that size lies in the entry's square: scaled to fit, centred on
// the other axis; nothing for a picture without area or one that would vanish.
optional<CommonTypes::RectF> ContextMenuPictureRect(double width, double height);
// The entry's square picture; null when the picture cannot be shown.
std::shared_ptr<QorPlatform::Graphics::Image> ContextMenuPicture(const ICachedImage* picture);

// The action of entries the document cannot carry out.
inline constexpr const char* kContextMenuNotAvailableAction = "embroideryEditingContextMenuAction_notAvailable:";
// Commands whose entries send their own action instead of the menu's.
using ContextMenuSelectors = std::map<int32_t, QorPlatform::Foundation::Selector>;
// The design view's: the design's properties and editing the design as a whole.
const ContextMenuSelectors& DesignViewContextMenuSelectors();

// The platform's menu builder: a chosen entry with a handler is launched by it; one
// without only names its command for the document.
class CContextMenuBuilderWindow : public CContextMenuBuilder {
public:
    explicit CContextMenuBuilderWindow(std::shared_ptr<CEmbroideryDocument> document = nullptr)
        : m_document(std::move(document))
    {
    }
    std::wstring GetNameForMyObjectType(unsigned objectType) override;
    bool LaunchCommand(CEmbroideryViewBase* view, int32_t itemId, optional<ContextMenuCommand>& chosenCommand) override;

    // The top-most entries, a separator, then the others from index `start`, nothing at
    // all while there are no others. Entries send `action` (or their command's own
    // selector) with no target, so that they travel the responder chain, tagged with
    // their number and checked as they are; those the document cannot carry out, and
    // those nobody in the chain answers, are greyed. Automatic enabling is turned off.
    // Answers the index of the last entry put in (start - 1 when none).
    int PopulateMenu(QorPlatform::AppKit::Menu& menu, QorPlatform::Foundation::Selector action,
                     const ContextMenuSelectors& selectors, int start);

private:
    int AddMenuItems(QorPlatform::AppKit::Menu& menu, const std::vector<_Item>& items,
                     QorPlatform::Foundation::Selector action, const ContextMenuSelectors& selectors, int index);

    std::shared_ptr<CEmbroideryDocument> m_document;
};

// What a program draws under the designs (fabric, pictures, hoop) and over them (grid,
// marks, the ribbon limit), in design units with the origin at the hoop centre. Without
// one the view shows the designs on white with the ribbon limit over them.
class IWorkAreaPainter {
public:
    virtual ~IWorkAreaPainter() = default;
    virtual void DrawUnder(QorPlatform::Graphics::GraphicsContext& context, const QorPlatform::AppKit::Rect& shown,
                           float zoom) = 0;
    virtual void DrawOver(QorPlatform::Graphics::GraphicsContext& context, IDrawContext& draw, float zoom) = 0;
};

// Scaling and turning the selected design for the trackpad's pinch and rotate, in
// design units. Only a point inside the selection (tracker code 1, the selection handed
// back) counts. A program's controller may answer them; the view asks its own
// SelectionGestures otherwise.
class ISelectionGestureTarget {
public:
    virtual ~ISelectionGestureTarget() = default;
    // Scales by 1 + magnification; whether it did (else the pinch zooms).
    virtual bool ScaleSelectedDesign(double magnification, CommonTypes::PointI point) = 0;
    // Turns by the degrees (times kGestureDegreesToRadians); whether it did.
    virtual bool RotateSelectedDesign(double degrees, CommonTypes::PointI point) = 0;
    // The pinch's one EndScaleOp, when it scaled; whether there was one.
    virtual bool EndScaleSelectedDesign() = 0;
};

// The gesture rules over whoever answers the tracker code at a point. Each magnify
// event scales by its own factor; a factor or angle the engine cannot use changes
// nothing.
class SelectionGestures final : public ISelectionGestureTarget {
public:
    using TrackerHit = std::function<int32_t(CommonTypes::PointI, std::shared_ptr<IBaseElement>&)>;
    explicit SelectionGestures(TrackerHit hit) : m_hit(std::move(hit)) {}
    bool ScaleSelectedDesign(double magnification, CommonTypes::PointI point) override;
    bool RotateSelectedDesign(double degrees, CommonTypes::PointI point) override;
    bool EndScaleSelectedDesign() override;
    bool Scaling() const { return m_gestureElement != nullptr; }

private:
    std::shared_ptr<IBaseElement> InsideAt(CommonTypes::PointI point) const;

    TrackerHit m_hit;
    std::shared_ptr<IResizableDesignElement> m_gestureElement;
};

// The phases of one trackpad gesture over the work area.
enum class EditingGesture { None = 0, Scaling = 1, Rotating = 2, Zooming = 3 };

// What a view showing the design view gives the editing core: its coordinates, zoom and
// scrolling. The engine's editing view and a program's zoomable view both carry one
// core, so events reach the design view in one way whichever view shows it.
class IEditingViewHost {
public:
    virtual ~IEditingViewHost() = default;
    // The view the events arrive at (window, redraws, tracking area).
    virtual QorPlatform::AppKit::View& EditingHostView() = 0;
    virtual EditingViewCore& EditingCore() = 0;
    // The design point under a window point; nothing when it is not a number.
    virtual optional<CommonTypes::PointI> EditingDesignPoint(QorPlatform::AppKit::Point inWindow) const = 0;
    // View points per design unit.
    virtual float EditingZoom() const = 0;
    // A pinch's zoom, within the view's limits, keeping the middle of what shows; not a
    // number changes nothing.
    virtual void EditingZoomAboutCentre(double zoom) = 0;
    // The design rectangle (design units) fitted into what shows.
    virtual void EditingShowDesignRectangle(CommonTypes::RectI rectangle) = 0;
    // What shows of the view, in window coordinates, and scrolling it by window points.
    virtual QorPlatform::AppKit::Rect EditingShownInWindow() const = 0;
    virtual void EditingScrollBy(double dx, double dy) = 0;
};

// The events of a view as the design view's calls: the double-click rule, the 0.2 s
// automatic scroll, context menus, gestures, the key monitor, the Direve and stitch-edit
// switches and the tracking area. Owned by its view (the host), which forwards to it.
class EditingViewCore {
public:
    using Gesture = EditingGesture;
    EditingViewCore(IEditingViewHost& host, std::shared_ptr<CEmbroideryViewWindow> designView);
    ~EditingViewCore();
    EditingViewCore(const EditingViewCore&) = delete;
    EditingViewCore& operator=(const EditingViewCore&) = delete;

    const std::shared_ptr<CEmbroideryViewWindow>& DesignView() const { return m_design; }

    void MouseDown(const QorPlatform::AppKit::Event& e);
    void MouseDragged(const QorPlatform::AppKit::Event& e);
    void MouseUp(const QorPlatform::AppKit::Event& e);
    void MouseMoved(const QorPlatform::AppKit::Event& e);
    void RightMouseUp(const QorPlatform::AppKit::Event& e);
    // Whether the key was the tools' (else it goes on along the responder chain).
    bool KeyDown(const QorPlatform::AppKit::Event& e);
    bool KeyUp(const QorPlatform::AppKit::Event& e);
    // A pinch over the inside of the selected design scales it, any other pinch zooms;
    // a rotate turns the selected design. One gesture never mixes the three, and its end
    // makes one undo step for a scale or a rotation.
    void MagnifyWithEvent(const QorPlatform::AppKit::Event& e);
    void RotateWithEvent(const QorPlatform::AppKit::Event& e);
    void EndGestureWithEvent(const QorPlatform::AppKit::Event& e);
    void SetSelectionGestureTarget(std::weak_ptr<ISelectionGestureTarget> target) { m_gestureTarget = std::move(target); }
    Gesture CurrentGesture() const { return m_gesture; }
    // Arrow keys and Return reach the tools through an application-local monitor rather
    // than the responder chain: whoever is first responder, while the view's window is
    // key and no sheet or modal window is up. The monitor never consumes the key, so the
    // menus and responders see it too. `changed` runs after a key the tools used (the
    // program's panels refresh); the view then redraws. Installed once; removed with
    // the core.
    void InstallKeyMonitor(std::function<void()> changed);
    bool HasKeyMonitor() const { return m_keyMonitor != 0; }
    // The pointer left the view: the arrow cursor.
    static void MouseExited();
    std::shared_ptr<QorPlatform::AppKit::Menu> MenuForEvent(const QorPlatform::AppKit::Event& e);
    void UpdateTrackingAreas();
    // The painter's layers under, the current view's drawing, then the painter's layers
    // over (the ribbon limit without a painter); `shown` is what shows in design units.
    void Draw(QorPlatform::Graphics::GraphicsContext& context, const QorPlatform::AppKit::Rect& shown);
    // The ribbon limit area over the designs, while it matters.
    void DrawRibbonLimit(IDrawContext& draw, float zoom);
    void SetWorkAreaPainter(std::shared_ptr<IWorkAreaPainter> painter);
    void SetContextMenuLeadingItems(std::function<void(QorPlatform::AppKit::Menu&)> add)
    {
        m_leadingMenuItems = std::move(add);
    }
    // Runs when a press, a release or a context-menu entry changed something, before the
    // redraw (a program's panels refresh).
    void SetToolsChangedHandler(std::function<void()> changed) { m_toolsChanged = std::move(changed); }
    void ContextMenuAction(int64_t itemId);
    void ContextMenuHandlesAction(int64_t itemId);
    void DeleteAction();
    bool DirevePreview(const DireveProperties& properties);
    bool DireveFinish(const DireveProperties& properties);
    void DireveCancel();
    const std::shared_ptr<CDireveViewWindow>& Direve() const { return m_direve; }
    void SetStitchEditView(std::shared_ptr<CEmbroideryStEditViewOSX> view);
    const std::shared_ptr<CEmbroideryStEditViewOSX>& StitchEdit() const { return m_stitchEdit; }
    CEmbroideryViewBase& CurrentView() const;
    bool AutoScrollPending() const { return m_autoScroll && m_autoScroll->IsValid(); }
    // A redraw, and the in-hoop check after a change that may have moved a design.
    void Refresh(bool inHoop);

    static ModifiersFlag ModifiersOf(const QorPlatform::AppKit::Event& e);
    static optional<KeyFlag> KeyOf(uint16_t keyCode);

private:
    void ScheduleAutoScroll();
    void AutoScrollCheck();
    // What the key monitor does with a key event; true when the tools used it.
    bool MonitoredKey(const QorPlatform::AppKit::Event& e);
    // The design point of a gesture over the design view (not the Direve view).
    optional<CommonTypes::PointI> GesturePoint(QorPlatform::AppKit::Point inWindow) const;
    ISelectionGestureTarget& Gestures();

    IEditingViewHost& m_host;
    std::shared_ptr<CEmbroideryViewWindow> m_design;
    std::shared_ptr<CDireveViewWindow> m_direve;
    std::shared_ptr<CEmbroideryStEditViewOSX> m_stitchEdit;
    std::shared_ptr<QorPlatform::AppKit::TrackingArea> m_tracking;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_autoScroll;
    std::shared_ptr<IWorkAreaPainter> m_painter;
    std::function<void(QorPlatform::AppKit::Menu&)> m_leadingMenuItems;
    uint64_t m_keyMonitor = 0;
    std::function<void()> m_keyChanged, m_toolsChanged;
    Gesture m_gesture = Gesture::None;
    std::weak_ptr<ISelectionGestureTarget> m_gestureTarget;
    // Asks the selection itself.
    SelectionGestures m_ownGestures;
    bool m_buttonDown = false;
    QorPlatform::AppKit::Point m_lastDragInWindow;
    ModifiersFlag m_lastDragFlags;
};

// The engine's editing view: its bounds are the shown part of the design (design units,
// y down), so that points convert to design coordinates and the bounds scale is the zoom.
class EmbroideryEditingView : public QorPlatform::AppKit::View, public IEditingViewHost {
    QOR_OBJECT(EmbroideryEditingView, QorPlatform::AppKit::View)
public:
    using Gesture = EditingGesture;
    static void Describe(QorPlatform::Foundation::ClassBuilder<EmbroideryEditingView>& c);
    EmbroideryEditingView(QorPlatform::AppKit::Rect frame, std::shared_ptr<CEmbroideryViewWindow> designView);
    ~EmbroideryEditingView() override;

    const std::shared_ptr<CEmbroideryViewWindow>& DesignView() const { return m_core.DesignView(); }
    // The part of the design shown (design units).
    void ShowDesignRectangle(CommonTypes::RectI rectangle);

    bool IsFlipped() const override { return true; }
    bool IsOpaque() const override { return true; }
    bool AcceptsFirstResponder() const override { return true; }
    void MouseDown(const QorPlatform::AppKit::Event& e) override { m_core.MouseDown(e); }
    void MouseDragged(const QorPlatform::AppKit::Event& e) override { m_core.MouseDragged(e); }
    void MouseUp(const QorPlatform::AppKit::Event& e) override { m_core.MouseUp(e); }
    void MouseMoved(const QorPlatform::AppKit::Event& e) override { m_core.MouseMoved(e); }
    // A right press shows the context menu when there is one (the window asks
    // MenuForEvent first); otherwise the release goes to the tool.
    void RightMouseDown(const QorPlatform::AppKit::Event&) override {}
    void RightMouseUp(const QorPlatform::AppKit::Event& e) override { m_core.RightMouseUp(e); }
    void MagnifyWithEvent(const QorPlatform::AppKit::Event& e) override { m_core.MagnifyWithEvent(e); }
    void RotateWithEvent(const QorPlatform::AppKit::Event& e) override { m_core.RotateWithEvent(e); }
    void EndGestureWithEvent(const QorPlatform::AppKit::Event& e) override { m_core.EndGestureWithEvent(e); }
    void SetSelectionGestureTarget(std::weak_ptr<ISelectionGestureTarget> target)
    {
        m_core.SetSelectionGestureTarget(std::move(target));
    }
    Gesture CurrentGesture() const { return m_core.CurrentGesture(); }
    // View points per design unit; a pinch zoom stays within them. Limits that are not
    // positive, finite and ordered are refused.
    void SetZoomLimits(float minimum, float maximum);
    float ZoomMin() const { return m_zoomMin; }
    float ZoomMax() const { return m_zoomMax; }
    // The zoom set within the limits, keeping the middle of what shows; a zoom that is
    // not a number changes nothing.
    void ZoomAboutCentre(double zoom);
    void KeyDown(const QorPlatform::AppKit::Event& e) override;
    void KeyUp(const QorPlatform::AppKit::Event& e) override;
    void InstallKeyMonitor(std::function<void()> changed) { m_core.InstallKeyMonitor(std::move(changed)); }
    bool HasKeyMonitor() const { return m_core.HasKeyMonitor(); }
    void MouseExited(const QorPlatform::AppKit::Event&) override { EditingViewCore::MouseExited(); }
    std::shared_ptr<QorPlatform::AppKit::Menu> MenuForEvent(const QorPlatform::AppKit::Event& e) override
    {
        return m_core.MenuForEvent(e);
    }
    void UpdateTrackingAreas() override { m_core.UpdateTrackingAreas(); }
    void ViewDidMoveToWindow() override { m_core.UpdateTrackingAreas(); }
    void DrawRect(const QorPlatform::AppKit::Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;
    void DrawRibbonLimit(IDrawContext& draw, float zoom) { m_core.DrawRibbonLimit(draw, zoom); }
    void SetWorkAreaPainter(std::shared_ptr<IWorkAreaPainter> painter) { m_core.SetWorkAreaPainter(std::move(painter)); }
    // Puts a program's own items at the top of every context menu, above a separator
    // and the design view's entries.
    void SetContextMenuLeadingItems(std::function<void(QorPlatform::AppKit::Menu&)> add)
    {
        m_core.SetContextMenuLeadingItems(std::move(add));
    }
    // The menu entry numbered by the last built context menu; a number the menu built now
    // does not hold does nothing.
    void ContextMenuAction(int64_t itemId) { m_core.ContextMenuAction(itemId); }
    // The entry numbered by the last built handles menu (a lettering's handle button).
    void ContextMenuHandlesAction(int64_t itemId) { m_core.ContextMenuHandlesAction(itemId); }
    // The Edit menu's Delete.
    void DeleteAction() { m_core.DeleteAction(); }

    // The design point under a window point; nothing when it is not a number.
    optional<CommonTypes::PointI> DesignPoint(QorPlatform::AppKit::Point inWindow) const;
    static ModifiersFlag ModifiersOf(const QorPlatform::AppKit::Event& e) { return EditingViewCore::ModifiersOf(e); }
    static optional<KeyFlag> KeyOf(uint16_t keyCode) { return EditingViewCore::KeyOf(keyCode); }

    // Direve: the panel's preview makes the Direve view (on first use) the view that
    // draws and takes the events; cancelling, or a finish that committed, drops it.
    bool DirevePreview(const DireveProperties& properties) { return m_core.DirevePreview(properties); }
    bool DireveFinish(const DireveProperties& properties) { return m_core.DireveFinish(properties); }
    void DireveCancel() { m_core.DireveCancel(); }
    const std::shared_ptr<CDireveViewWindow>& Direve() const { return m_core.Direve(); }
    // Stitch-edit mode: while set, the stitch-edit view draws the design under edit and
    // takes the events; a press is a press whatever its click count.
    void SetStitchEditView(std::shared_ptr<CEmbroideryStEditViewOSX> view) { m_core.SetStitchEditView(std::move(view)); }
    const std::shared_ptr<CEmbroideryStEditViewOSX>& StitchEdit() const { return m_core.StitchEdit(); }
    // The stitch-edit view while set, else the Direve view while it exists, else the
    // design view.
    CEmbroideryViewBase& CurrentView() const { return m_core.CurrentView(); }
    // Whether a check is waiting (for tests).
    bool AutoScrollPending() const { return m_core.AutoScrollPending(); }

    // ---- the core's host
    QorPlatform::AppKit::View& EditingHostView() override { return *this; }
    EditingViewCore& EditingCore() override { return m_core; }
    optional<CommonTypes::PointI> EditingDesignPoint(QorPlatform::AppKit::Point inWindow) const override
    {
        return DesignPoint(inWindow);
    }
    float EditingZoom() const override;
    void EditingZoomAboutCentre(double zoom) override { ZoomAboutCentre(zoom); }
    void EditingShowDesignRectangle(CommonTypes::RectI rectangle) override { ShowDesignRectangle(rectangle); }
    QorPlatform::AppKit::Rect EditingShownInWindow() const override;
    void EditingScrollBy(double dx, double dy) override;

private:
    EditingViewCore m_core;
    float m_zoomMin = kDefaultEditingZoomMin, m_zoomMax = kDefaultEditingZoomMax;
};

// A document shown in one editing window: the view and the selection come from it,
// and its steps go to the window's undo manager.
class CEditingWindowDocument : public CWindowEmbroideryDocument {
public:
    void SetView(const std::shared_ptr<CEmbroideryViewWindow>& view) { m_view = view; }
    // Direve: the current view while it exists.
    void SetDireveView(const std::shared_ptr<CDireveViewWindow>& view) { m_direve = view; }
    std::shared_ptr<IBaseElement> GetCurrentSelection() override;
    std::shared_ptr<CEmbroideryViewBase> GetCurrentView() override
    {
        if (m_stitchEdit)
            return m_stitchEdit;
        if (auto direve = m_direve.lock())
            return direve;
        return m_view.lock();
    }
    // While set, stitch-edit mode: the stitch-edit view is the current view.
    void SetStitchEditView(std::shared_ptr<CEmbroideryStitchEditView> view) { m_stitchEdit = std::move(view); }

private:
    std::weak_ptr<CEmbroideryViewWindow> m_view;
    std::weak_ptr<CDireveViewWindow> m_direve;
    std::shared_ptr<CEmbroideryStitchEditView> m_stitchEdit;
};

struct EditingWindow {
    std::shared_ptr<QorPlatform::AppKit::Window> window;
    std::shared_ptr<EmbroideryEditingView> view;
};

// A window over the document with its editing view filling the content, showing the
// designs (or the default area when there are none); the document's settings go to
// the view and its steps to the window's undo manager. designView: a program's own
// design view over the document (else a plain one).
EditingWindow MakeEditingWindow(const std::shared_ptr<CEditingWindowDocument>& document,
                                QorPlatform::AppKit::Rect frame,
                                std::shared_ptr<CEmbroideryViewWindow> designView = nullptr);

} // namespace QorSoftware::EmbroideryEditing
