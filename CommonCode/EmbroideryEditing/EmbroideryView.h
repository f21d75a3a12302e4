#pragma once
// The editing views: the base with its stack of tools, the design view, and the
// stitch-edit view, which takes over undo, inserting and saving while one design is
// edited stitch by stitch. The window layer derives one class from each concrete view
// and supplies cursor, zoom, document and dialogs; without a window those answer as a
// view that shows nothing (zoom 0, no document, every dialog cancelled).
#include "EmbroideryEditing/ContextMenu.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DrawContext.h"
#include "EmbroideryEditing/EmbroiderySettings.h"
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
class AppliqueData;
} // namespace QorSoftware::Qh4

namespace ShapeListObjects {
class MyObject;
}

namespace QorSoftware::Hoops {
struct HoopRef;
}

namespace QorSoftware::EmbroideryEditing {

class CEmbroidery;
class CEmbroideryDocument;
class CLettering;
class IBaseElement;
class IAppliquePieceHolder;
class IDesignColourHighlight;
class IDesignElement;
struct CYarnPearlProperties;

class CEmbroideryViewBase : public CWithEmbroiderySettings {
public:
    // The cursors tools ask for; the window layer shows a picture for each.
    enum cursorType : int32_t {
        eCursorArrow = 0,
        eCursorAppliqueSelect = 1,
        eCursorSelectEmbellishment = 2,
        eCursorSelectDecoration = 3,
        eCursorSelectRibbon = 4,
        eCursorSelectYarn = 5,
        eCursorSelectStringBeads = 6,
        eCursorZoom = 7,
        eCursorMove = 8,
        eCursorRotate = 9,
        eCursorCrosshair = 10,
        eCursorInsert = 11,
        eCursorRemove = 12,
        eCursorBoxSelect = 13,
        eCursorBoxSelectAdd = 14,
        eCursorBoxSelectSubtract = 15,
        eCursorFreehandSelect = 16,
        eCursorFreehandSelectAdd = 17,
        eCursorFreehandSelectSubtract = 18,
        eCursorPointSelect = 19,
        eCursorPointSelectAdd = 20,
        eCursorPointSelectSubtract = 21,
        eCursorLeft2Right = 22,
        eCursorTop2Bottom = 23,
        eCursorTopLeft2BottomRight = 24,
        eCursorTopRight2BottomLeft = 25,
        eCursorScaleTopLeft2BottomRight = 26,
        eCursorScaleTopRight2BottomLeft = 27,
        eCursorCircleSize = 28,
        eCursorScaleTop2Bottom = 29,
        eCursorScaleBottom2Top = 30,
        eCursorCornerHandle = 31,
        eCursorCurveHandle = 32,
        eCursorAddCornerHandle = 33,
        eCursorAddCurveHandle = 34,
        eCursorMovePoint = 35,
        eCursorUnchanged = 36,
        eCursorClose = 37,
        eCursorMeasure = 38,
        eCursorAddColourCommand = 39,
        eCursorAddStopCommand = 40,
        eCursorInsertTrim = 41,
        eCursorInsertTieOn = 42,
        eCursorInsertTieOff = 43,
        eCursorStitchArrow = 44,
        eCursorInsertStitches = 45,
        eCursorStitchPointSelect = 46,
        eCursorStitchPointAddSelect = 47,
        eCursorStitchPointRangeSelect = 48,
        eCursorPen = 49,
    };
    static constexpr int32_t kLastCursorType = eCursorPen;

    // The identifier stored while no tool has been chosen.
    static constexpr int kNoTool = -1;

    CEmbroideryViewBase();
    CEmbroideryViewBase(const CEmbroideryViewBase&) = delete;
    CEmbroideryViewBase& operator=(const CEmbroideryViewBase&) = delete;
    // Detaches every tool made for this view (a tool kept elsewhere then does nothing),
    // then releases the stack without ending its tools.
    ~CEmbroideryViewBase() override;

    // A new tool for the identifier; empty when the view has none.
    virtual std::shared_ptr<Tool> GetToolByToolId(int id);

    // The window's side.
    virtual void SetCursor(cursorType) {}
    virtual bool IsCursorSet(cursorType) { return false; }
    virtual void SelectWithRectangle(CommonTypes::RectI) {}
    virtual void SelectWithPolygon(const CommonTypes::PointI* /*points*/, int /*count*/) {}
    virtual void ZoomInToRectangle(CommonTypes::RectI) {}
    // Screen points per design unit; 0 without a window.
    virtual float GetCurrentZoom() { return 0.0f; }
    virtual std::shared_ptr<CEmbroideryDocument> GetDocument() { return nullptr; }

    // Events, forwarded to the top tool; true when something changed. The first event
    // installs the default tool.
    virtual void OnDraw(IDrawContext& context);
    virtual void DrawTrackers(IDrawContext&) {}
    virtual bool OnDeletePressed();
    virtual bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point);
    virtual bool OnLButtonDblClick(ModifiersFlag flags, CommonTypes::PointI point);
    virtual bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point);
    virtual bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point);
    // Sets the cursor first, then forwards.
    virtual bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point);
    virtual bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point);
    virtual bool OnKeyDown(KeyFlag key, unsigned count, ModifiersFlag flags);
    virtual bool OnKeyUp(KeyFlag key, unsigned count, ModifiersFlag flags);
    virtual bool OffsetSelection(int /*dx*/, int /*dy*/) { return false; }
    // The current tool's entries.
    virtual bool BuildContextMenu(CContextMenuBuilder& builder);
    virtual bool BuildHandlesContextMenu(CContextMenuBuilder&) { return false; }
    // Builds the menu again into the builder, then launches the item it numbered.
    virtual bool LaunchCommand(CContextMenuBuilder& builder, int itemId, optional<ContextMenuCommand>& command);
    virtual bool LaunchHandlesCommand(CContextMenuBuilder& builder, int itemId,
                                      optional<ContextMenuCommand>& command);
    // Trackers and panels follow the new selection.
    virtual void OnSelectionChanged() {}
    virtual void OnCurrentToolChanged() {}

    // The tool stack. Replacing is the normal way to choose a tool; pushing lays a
    // temporary tool over the current one, which comes back when it ends.
    void SetCurrentTool(int id, std::shared_ptr<Tool> tool);
    void SetCurrentTool(int id, Tool* tool);
    void SetCurrentTool(int id);
    void AddCurrentTool(int id, std::shared_ptr<Tool> tool);
    void AddCurrentTool(int id, Tool* tool);
    void AddCurrentTool(int id);
    // Chooses the default tool when none was chosen; empty when the view has none.
    std::shared_ptr<Tool> GetCurrentTool();
    // The identifier stored with the top entry; kNoTool while the stack is empty.
    int GetCurrentToolID() const;
    // Ends the current tool, back to the one below it or, when asked or when there is
    // none below, to the default tool. Virtual so that a document's test view can watch it.
    virtual void ResetToolToPreviousOrSelection(bool toDefault);

    // What the view stores as current: the top tool's identifier, or the tracker a press
    // hit in the design view.
    int CurrentToolIdentifier() const { return m_currentToolId; }
    int DefaultToolIdentifier() const { return m_defaultToolId; }
    size_t ToolStackSize() const { return m_tools.size(); }
    // The identifiers of the stack, bottom first.
    std::vector<int> ToolStackIds() const;

protected:
    // When no tool was chosen yet, installs the default one.
    void EnsureTool();
    std::shared_ptr<Tool> TopTool() const { return m_tools.empty() ? nullptr : m_tools.back().second; }

    int m_currentToolId = kNoTool;
    int m_defaultToolId = kNoTool;

private:
    friend class Tool;
    void Install(int id, std::shared_ptr<Tool> tool, bool push);
    void Attach(Tool* tool) { m_attached.push_back(tool); }
    void Forget(Tool* tool);

    std::vector<std::pair<int, std::shared_ptr<Tool>>> m_tools;
    // Every live tool made for this view, on the stack or not; not owned.
    std::vector<Tool*> m_attached;
};

// Answers of the window's dialogs: called once, on the main thread; an empty value
// means the user cancelled.
template <class T>
using UIAnswer = std::function<void(optional<T>)>;

class CEmbroideryView : public CEmbroideryViewBase {
public:
    CEmbroideryView();
    ~CEmbroideryView() override;

    std::shared_ptr<Tool> GetToolByToolId(int id) override;
    void SelectWithRectangle(CommonTypes::RectI rectangle) override;
    void SelectWithPolygon(const CommonTypes::PointI* points, int count) override;
    void OnDraw(IDrawContext& context) override;
    void DrawTrackers(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    // Moves the selected movable elements; no undo step.
    bool OffsetSelection(int dx, int dy) override;
    // The current tool's entries, else the selection's.
    bool BuildContextMenu(CContextMenuBuilder& builder) override;
    // The handles menu of a selected lettering.
    bool BuildHandlesContextMenu(CContextMenuBuilder& builder) override;

    // The document's design list; empty without a document.
    std::shared_ptr<CDesignElementList> GetDesignList();
    // Empty, one element, or the selection tool's element holding several.
    virtual std::shared_ptr<IBaseElement> GetCurrentSelection();
    void SelectDesignsWithFunc(bool add, bool remove,
                               const std::function<bool(const std::shared_ptr<IDesignElement>&)>& predicate);
    // The undo name of a finished drag: move, scale and rotate tools only.
    virtual optional<std::wstring> GetUndoStringForTool(const std::shared_ptr<Tool>& tool);

    // The window's side.
    virtual void DesignColourHighLightOn(std::shared_ptr<IDesignColourHighlight>, int /*colourIndex*/) {}
    virtual void DesignColourHighLightOff(std::shared_ptr<IDesignColourHighlight>) {}
    // The background picture was replaced or removed.
    virtual void OnNewBackgroundLoaded() {}
    // The background picture was moved, turned or faded.
    virtual void OnBackgroundChanged() {}
    // The current tool, when it holds an appliqué piece; empty otherwise.
    virtual std::shared_ptr<IAppliquePieceHolder> GetAppliquePieceHolder() { return nullptr; }
    virtual void showLetteringHandlesMenu(CLettering&) {}
    // Dialogs: each returns at once and answers later through its continuation. Without
    // a window each answers at once that the user cancelled.
    virtual void UI_EditDecorationProperties(Qh4::RecreationParams::BeadsElement settings, bool newLine,
                                             UIAnswer<Qh4::RecreationParams::BeadsElement> answer);
    virtual void UI_CreateApplique(std::vector<CommonTypes::PointI> points, std::vector<int> pointKinds,
                                   std::shared_ptr<CEmbroidery> element, int stitchIndex,
                                   UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer);
    virtual void UI_CreateQuickApplique(std::vector<std::pair<unsigned long, unsigned long>> pieces,
                                        std::vector<CommonTypes::PointI> points, std::vector<int> pointKinds,
                                        std::vector<int> pointCounts,
                                        UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer);
    virtual void UI_EditApplique(std::shared_ptr<Qh4::AppliqueData> applique, std::shared_ptr<CEmbroidery> element,
                                 int stitchIndex, UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer);
    virtual void UI_EditLetteringStitchProperties(CLettering* lettering,
                                                  std::shared_ptr<ShapeListObjects::MyObject> object,
                                                  UIAnswer<std::shared_ptr<ShapeListObjects::MyObject>> answer);
    virtual void UI_EditRibbonProperties(Qh4::RecreationParams::RibbonParameters parameters,
                                         UIAnswer<Qh4::RecreationParams::RibbonParameters> answer);
    virtual void UI_EditSelectedYarnLinesProperties(CDesignElementList::YarnOrPearlProperty property,
                                                    UIAnswer<CDesignElementList::YarnOrPearlProperty> answer);
    virtual void UI_EditSelectedPearlsLinesProperties(CDesignElementList::YarnOrPearlProperty property,
                                                      UIAnswer<CDesignElementList::YarnOrPearlProperty> answer);

    // ---- The embellishment add tools the panels start (EmbroideryViewEmbellish.cpp).
    // Each becomes current under the embellishment tool identifier; a shape is first
    // fitted to the hoop, and one that cannot be fitted leaves the current tool.
    enum EmbellishmentAddToolType : int { eAddByTablet = 0, eAddByPoints = 1, eAddByShape = 2 };
    enum DecorationTool : int {
        eDecorationIndividualBead = 0,
        eDecorationFreehand = 1,
        eDecorationDrawPoints = 2,
        eDecorationShape = 3,
        eDecorationSelection = 4,
        eDecorationInsertPoints = 5,
        eDecorationDeletePoints = 6,
    };
    static constexpr int kEmbellishmentToolId = 16;
    struct LibraryShape {
        std::vector<CommonTypes::PointI> points;
        std::vector<int> kinds;
    };
    void SetRibbonTool(EmbellishmentAddToolType type, Qh4::RecreationParams::RibbonParameters parameters,
                       std::vector<CommonTypes::PointI> shapePoints, std::vector<int> shapePointKinds);
    void SetYarnOrPearlTool(EmbellishmentAddToolType type, bool yarn, CYarnPearlProperties properties,
                            std::vector<CommonTypes::PointI> shapePoints, std::vector<int> shapePointKinds);
    void SetDecorationTool(DecorationTool kind, Qh4::RecreationParams::BeadsElement bead,
                           std::vector<CommonTypes::PointI> shapePoints, std::vector<int> shapePointKinds);
    // Derived tools count: the ribbon, yarn and pearl tools answer for the bead tool of
    // their input style.
    bool IsDecorationToolActive(DecorationTool kind);
    // The shape centred on the origin, its smaller side scaled to a third of the hoop;
    // no hoop gives empty lists. Empty without a document, for an empty shape, lists of
    // different lengths, a shape without width or height, a hoop too small to scale to,
    // or a result beyond the coordinate range.
    optional<LibraryShape> FitShapeToHoop(const std::vector<CommonTypes::PointI>& points,
                                          const std::vector<int>& kinds);
    // The fitting itself; a null hoop gives empty lists.
    static optional<LibraryShape> FitShapeToHoop(const std::vector<CommonTypes::PointI>& points,
                                                 const std::vector<int>& kinds, const Hoops::HoopRef* hoop);

private:
    bool DescendsIntoGroups() const { return IsIndividualEditMode(); }
    // A press on a tracker; true when handled.
    bool ActOnTracker(ExtendedEnum hit, ExtendedEnum firstHit, const std::shared_ptr<IBaseElement>& element,
                      CommonTypes::PointI point, bool multiple);
    // The drag tools of the trackers; false for an element of the wrong kind.
    bool StartMove(const std::shared_ptr<IBaseElement>& element);
    bool StartRotate(int id, const std::shared_ptr<IBaseElement>& element);
    bool StartScale(int id, ExtendedEnum handle, const std::shared_ptr<IBaseElement>& element);
    // A monogram scaled by the finished scale tool becomes stitches.
    void FixScaledMonogram(const std::shared_ptr<Tool>& tool);
    // An appliqué tool that has finished its piece.
    bool IsFinishedApplique(const std::shared_ptr<Tool>& tool) const;
    // The selection tool's element holding several selected designs.
    std::shared_ptr<IBaseElement> SelectionToolElement();
};

class CEmbroideryStitchEditView : public CEmbroideryViewBase {
public:
    // Writes the edited sub-design back into the document's list.
    virtual bool ReplaceEditedDesign() = 0;
    virtual int AddUndo(const std::wstring& text) = 0;
    virtual void UndoAction() = 0;
    virtual void RedoAction() = 0;
    virtual bool IsUndoValid() = 0;
    virtual bool IsRedoValid() = 0;
    virtual std::wstring UndoString() = 0;
    virtual std::wstring RedoString() = 0;
    virtual int CurrentUndoLvl() = 0;
    virtual bool InsertDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs) = 0;
    virtual bool GetResizeRescale() = 0;
    virtual void ToggleResizeRescaleForSelection() = 0;
    // Copies of the selected stitches; false when none were made.
    virtual bool DuplicateSelectedStitches() { return false; }
};

} // namespace QorSoftware::EmbroideryEditing
