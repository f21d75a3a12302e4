#pragma once
// The appliqué tools of the design view. A piece is the appliqué stitch of a plain
// embroidery design, named by the design's index among the leaves of the list and the
// stitch's index in that design; -1 in either names none. The tools edit a working
// copy of the piece's record in design coordinates and hand it back to the document,
// which records the undo step.
#include "EmbroideryEditing/AppliquePieceHolder.h"
#include "EmbroideryEditing/InterfaceTools/DisabledDesigns.h"
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"
#include "Qh4/Emb/AppliqueData.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CDesignElementList;
class CEmbroidery;
class CEmbroideryView;

// The mode the design view reads of every appliqué tool.
class CAppliqueBaseTool {
public:
    enum Mode : int32_t {
        eChooseCommand = 1,
        eDrawOutline = 2,
        eEditPiece = 3,
        eInsertPoints = 4,
        eDeletePoints = 5,
        eDrawHoles = 6,
        // The design view ends the tool after the next release it handles.
        eFinished = 7,
    };
    int32_t GetMode() const { return mode; }
    void SetMode(int32_t value) { mode = value; }

protected:
    explicit CAppliqueBaseTool(int32_t mode) : mode(mode) {}
    ~CAppliqueBaseTool() = default;

    int32_t mode;
};

// Which piece is worked on, its working copy, its drawing and its hit test. The view
// is the owning tool's, so a tool whose view has gone finds none.
class CAppliqueSelectionTool {
public:
    // What a pointer is over.
    enum Hit : int32_t { eHitNothing = 0, eHitOutlinePoint = 2, eHitFabricPosition = 3, eHitFabricRotation = 4 };
    // Screen pixels: half the side of a fabric handle's square, the reach of an
    // outline point, and the size of the drawn point handles.
    static constexpr float kFabricHandlePixels = 8.0f;
    static constexpr float kPointHitPixels = 10.0f;
    static constexpr float kLeastPointHitRadius = 2.0f;
    static constexpr float kPointHandleSize = 4.5f;

    virtual ~CAppliqueSelectionTool() = default;

    void SetSelected(int elementIndex, int pieceIndex);
    virtual void ClearSelection();
    // The design at the element index; empty without one.
    std::shared_ptr<CEmbroidery> GetDesign() const;
    void EnableSelectedDesigns(bool enable);
    void Draw(IDrawContext& context);
    void DrawCurveShape(IDrawContext& context, const std::vector<Qh4::AppliqueData::Point_Corner>& curve, float zoom);
    Hit FindOutlinePoint(CommonTypes::PointI point, float zoom, std::pair<int, int>& found) const;

    int GetElementIndex() const { return elementIndex; }
    int GetSelectedPieceIndex() const { return pieceIndex; }
    const std::shared_ptr<Qh4::AppliqueData>& WorkingCopy() const { return applique; }

protected:
    CAppliqueSelectionTool(Tool& owner, int elementIndex, int pieceIndex);
    CEmbroideryView* DesignView() const;
    std::shared_ptr<CDesignElementList> DesignList() const;
    // The working copy back into the piece, as one undo step; false when the document
    // refuses it.
    bool StoreWorkingCopy();
    // Fetches the working copy for the stored indices.
    void FetchWorkingCopy();

    std::shared_ptr<Qh4::AppliqueData> applique;
    int elementIndex = -1;
    int pieceIndex = -1;

private:
    Tool& owner;
    CDisabledDesigns disabled;
};

// Selects pieces and edits them: outline points are moved, inserted and deleted, the
// fabric picture is moved and turned.
class CAppliqueEditPieceTool : public Tool,
                               public CAppliqueSelectionTool,
                               public CAppliqueBaseTool,
                               public IContextMenuSupport,
                               public IAppliquePieceHolder {
public:
    CAppliqueEditPieceTool(CEmbroideryViewBase* view, int elementIndex, int pieceIndex);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    // False: the view shows the context menu.
    bool OnRButtonUp(ModifiersFlag, CommonTypes::PointI) override { return false; }
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    void OnKillActive() override;
    // Takes over the piece of a hole tool that has just ended.
    bool OnSetActive(Tool* previous) override;
    // Deletes the piece through the document; true when it was deleted.
    bool OnDeletePressed() override;

    void ClearSelection() override;
    std::shared_ptr<CEmbroidery> GetDesign() override { return CAppliqueSelectionTool::GetDesign(); }
    int32_t GetPieceIndex() override { return pieceIndex; }

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

    void ModifySelectedPoint(CommonTypes::PointI point, bool corner);
    bool IsDragging() const { return dragging; }
    std::pair<int, int> SelectedPoint() const { return selectedPoint; }
    Hit GetHit() const { return hit; }
    // The fabric rotation (tenths of a degree) a pointer at the point gives a picture
    // whose handle is at centre.
    static uint16_t FabricRotationTowards(CommonTypes::PointF centre, CommonTypes::PointI point);

private:
    bool InsertPoint(ModifiersFlag flags, CommonTypes::PointI point);
    bool DeletePoint();
    // Delete mode may take the point: never a first point, never one whose loss would
    // leave the outline below three distinct points.
    bool CanDelete(std::pair<int, int> point) const;

    bool dragging = false;
    std::pair<int, int> selectedPoint{-1, -1};
    Hit hit = eHitNothing;
    CommonTypes::PointI lastRotationPoint{0, 0};
};

} // namespace QorSoftware::EmbroideryEditing
