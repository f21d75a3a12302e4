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
#include "StEdCommon/ZudizoRuzodeDesign.h"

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
    virtual std::shared_ptr<IAppliquePieceHolder> GetAppliquePieceHolder();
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

    // ---- The appliqué tools the panel starts and steps through (EmbroideryViewAppliques.cpp).
    // Each becomes current under the appliqué tool identifier; the hole tools are pushed
    // over the tool that holds a piece.
    enum AppliqueTool : int {
        eAppliqueOutlineTablet = 0,
        eAppliqueOutlinePoints = 1,
        eAppliqueHoleTablet = 2,
        eAppliqueHolePoints = 3,
        eAppliqueEditPiece = 4,
        eAppliqueEditPieceInsert = 5,
        eAppliqueEditPieceDelete = 6,
    };
    static constexpr int kAppliqueToolId = 15;
    void SetAppliqueTool(AppliqueTool kind);
    bool IsAppliqueToolActive(AppliqueTool kind);
    // The next or previous piece of the project in the piece tool, made current when it
    // was not; false when there is no piece.
    bool AppliqueSelectNextPrev(bool next);
    bool AppliqueSelectNext() { return AppliqueSelectNextPrev(true); }
    bool AppliqueSelectPrevious() { return AppliqueSelectNextPrev(false); }
    bool IsAppliqueSelected();
    // The pieces found in the selection, offered in the quick appliqué dialog; the
    // document makes the chosen ones.
    void CreateQuickAppliquePieces();
    // The step of a decoration line edited through a panel; an embellishment selection
    // tool left without beads ends.
    void DecorationLineHasBeenModified();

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

class EditUndoRedoStack;
class StitchSelectionTool;

// Stitch-edit mode: one design of the document edited stitch by stitch, with its own
// history. Events go to the selection frame first, then to the tool stack. The window
// layer supplies cursor, zoom, document and the two command dialogs.
class CEmbroideryStitchEditView : public CEmbroideryViewBase {
public:
    // Six screen pixels: how near a click must be to a stitch or a command.
    static constexpr float kPickPixels = 6.0f;

    CEmbroideryStitchEditView();
    ~CEmbroideryStitchEditView() override;

    std::shared_ptr<Tool> GetToolByToolId(int id) override;
    void SelectWithRectangle(CommonTypes::RectI rectangle) override;
    void SelectWithPolygon(const CommonTypes::PointI* points, int count) override;
    void OnDraw(IDrawContext& context) override;
    bool OnDeletePressed() override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OffsetSelection(int dx, int dy) override;
    // The window asks for a thread or a message and, when the user confirms, inserts
    // the command at the same point. Without a window nothing is asked.
    virtual void UI_AddColourCommand(CommonTypes::PointI) {}
    virtual void UI_AddStopCommand(CommonTypes::PointI) {}

    // The mode. False without a document or without one design to edit.
    virtual bool Initialize();
    virtual bool Finalize();
    // Writes the edited sub-design back into the document's list.
    virtual bool ReplaceEditedDesign();
    std::unique_ptr<Qh4::IEmbSubDesign> MakeDesignFromSelection();

    // The mode's history, which the document's undo commands use while the mode is on.
    virtual int CurrentUndoLvl();
    virtual int AddUndo(const std::wstring& text);
    virtual void UndoAction();
    virtual void RedoAction();
    virtual bool IsUndoValid();
    virtual bool IsRedoValid();
    virtual std::wstring UndoString();
    virtual std::wstring RedoString();
    const EditUndoRedoStack& History() const { return *m_history; }
    // The storage the history may keep; its oldest steps go beyond it.
    void SetHistoryBudget(size_t bytes);

    // The selection frame.
    void UpdateSelectionData(bool resetCentre);
    std::unique_ptr<StitchSelectionTool>& GetSelectedStitches() { return m_selectionTool; }
    virtual void ToggleResizeRescaleForSelection();
    virtual bool GetResizeRescale() { return m_resizeMode; }

    // The other designs of the document, drawn behind the edited one.
    void OnDrawGhostDesigns(IDrawContext& context);
    std::unique_ptr<StitchEditing::CZudizoRuzodeDesign>& StitchDesign() { return m_stitchDesign; }

    // Editing operations: true when the design changed and a step was recorded.
    bool FlipSelectedStitches(int c, int axis);
    bool RotateSelectedStitches(CommonTypes::PointI centre, double angle);
    bool MoveSelectedStitches(CommonTypes::SizeI offset);
    bool ResizeSelectedStitches(float sx, float sy, CommonTypes::PointI anchor);
    bool ModifySelectedStitches(float sx, float sy, double angle);
    bool MoveColourDown(unsigned colour);
    bool MoveColourUp(unsigned colour);
    bool MergeColourIntoNextColour(unsigned colour);
    bool MergeColourIntoPreviousColour(unsigned colour);
    bool DeleteStitchCommand(CommonTypes::PointI point);
    bool InsertColourCommand(CommonTypes::PointI point, Qh4::CEmbThread thread);
    bool InsertStopCommand(CommonTypes::PointI point, const std::wstring& message);
    bool InsertTrimCommand(CommonTypes::PointI point);
    bool InsertTieOnCommand(CommonTypes::PointI point);
    bool InsertTieOffCommand(CommonTypes::PointI point);
    virtual bool DuplicateSelectedStitches();
    bool DeleteSelectedStitches();
    // Splices the stitches of ordinary designs onto the end; a beads, ribbon, yarn or
    // pearl design is not stitches of this design and is left out. Records no step.
    virtual bool InsertDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs);

    // Without a step.
    std::pair<bool, uint32_t> FindNearestStitchPoint(CommonTypes::PointI point);
    std::pair<bool, uint32_t> FindNearestCommand(CommonTypes::PointI point);
    bool InsertStitchPointAtIndes(unsigned index, CommonTypes::PointI point);
    void SelectStitchPoint(CommonTypes::PointI point, bool add);
    void SelectStitchRange(CommonTypes::PointI point);
    void ClearSelection();
    void SelectAllVisibleStitches();
    bool IsStitchesSelected();
    void ResetStitchAndColorsVisibility();

private:
    // The common end of an edit: a step, then the frame.
    bool Recorded(const wchar_t* name, bool resetCentre = true);
    float PickDistance();
    bool ResizeOrRescale(float sx, float sy, CommonTypes::PointI anchor);
    template <class Edit>
    bool InsertAtNearest(CommonTypes::PointI point, const wchar_t* name, const Edit& edit);
    void SelectionChanged();

    std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> m_stitchDesign;
    bool m_resizeMode = false;
    std::unique_ptr<StitchSelectionTool> m_selectionTool;
    std::vector<std::unique_ptr<ICachedImage>> m_ghostImages;
    std::unique_ptr<EditUndoRedoStack> m_history;
};

} // namespace QorSoftware::EmbroideryEditing
