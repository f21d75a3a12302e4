#pragma once
// The tools that draw a new embellishment line: by points, freehand, or by placing a
// library shape. The bead tools are the family's bases; the yarn, pearl and ribbon
// tools only change what a finished line becomes and their menu texts.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "EmbroideryEditing/InterfaceTools/DisabledDesigns.h"
#include "EmbroideryEditing/InterfaceTools/FreehandSelectTool.h"
#include "EmbroideryEditing/InterfaceTools/PolygonSelectTool.h"
#include "Maths/AffineTransform.h"
#include "Localization/StringID.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CBeads;
class CDesignElementList;
class CEmbroideryView;

// Turns a finished line (points with their types: 1 corner, 0 curve) into an element.
class CBeadsBaseTool {
public:
    virtual void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>& points,
                                        const std::vector<int>& types) = 0;
    virtual ~CBeadsBaseTool() = default;
};

class CAddBeadsBaseTool : public CBeadsBaseTool {
public:
    static constexpr int kIndividualBeads = 4;
    static constexpr int kLineOfBeads = 5;

    // Every element of the view's design list enabled or not; the list disabled last is
    // remembered, so that it is enabled again even after undo replaced it or the view
    // went away.
    void EnableSelectedDesigns(bool enable);
    void CreateBeadsItem(const std::vector<CommonTypes::PointI>& points, const std::vector<int>& types);
    void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>& points,
                                const std::vector<int>& types) override;

    int GetMode() const { return mode; }
    void SetMode(int m) { mode = m; }
    const std::shared_ptr<CBeads>& GetTarget() const { return target; }

protected:
    CAddBeadsBaseTool(Tool& owner, Qh4::RecreationParams::BeadsElement settings, std::shared_ptr<CBeads> target);
    ~CAddBeadsBaseTool() override;
    // The design view of the owning tool; null once it is detached or for another view.
    CEmbroideryView* DesignView() const;
    // Activation shared by the family: picks up a selected beads element when asked
    // to resume itself, then disables every element.
    bool ActivateAddTool(Tool* previous);

    int mode = 0;
    std::shared_ptr<CBeads> target;
    Qh4::RecreationParams::BeadsElement settings;

private:
    Tool& owner;
    CDisabledDesigns disabled;
};

class CAddBeadsPointTool : public PolygonSelectTool, public CAddBeadsBaseTool {
public:
    CAddBeadsPointTool(CEmbroideryViewBase* view, Qh4::RecreationParams::BeadsElement settings,
                       std::shared_ptr<CBeads> target);

    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    void OnKillActive() override;
    bool OnSetActive(Tool* previous) override;
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;
    bool DeleteLastPoint() override;
    int AddPoint(CommonTypes::PointI point, bool corner) override;

protected:
    // The line stays open: no closing copy of the first point.
    bool ClosesPolygon() const override { return false; }
    // The finishing item, and "Finish placing line" while points are pending.
    bool AddLineMenuItems(CContextMenuBuilder& builder, Localization::StringID finishText);
};

class CAddBeadsTabletTool : public FreehandSelectTool, public CAddBeadsBaseTool {
public:
    CAddBeadsTabletTool(CEmbroideryViewBase* view, Qh4::RecreationParams::BeadsElement settings,
                        std::shared_ptr<CBeads> target);

    // Thins the stroke and commits it when at least three control points are left.
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    void OnKillActive() override;
    bool OnSetActive(Tool* previous) override;
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

    // A thinned stroke shorter than this makes no line.
    static constexpr size_t kLeastLinePoints = 3;

protected:
    bool AddFinishMenuItem(CContextMenuBuilder& builder, Localization::StringID finishText);
};

class CAddBeadsShapeTool : public Tool,
                           public CAddBeadsBaseTool,
                           public IRotatableDesignElement,
                           public IContextMenuSupport {
public:
    // The handle codes of the placed shape.
    enum Handle : int {
        eNone = 0,
        eInside = 1,
        eMirrorTopBottom = 2,
        eMirrorLeftRight = 3,
        eRotate = 4,
        eTopLeft = 28,
        eTopRight = 29,
        eBottomRight = 30,
        eBottomLeft = 31,
    };

    CAddBeadsShapeTool(CEmbroideryViewBase* view, Qh4::RecreationParams::BeadsElement settings,
                       std::shared_ptr<CBeads> target, std::vector<CommonTypes::PointI> shapePoints,
                       std::vector<int> shapeTypes);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    void OnKillActive() override;
    bool OnSetActive(Tool* previous) override;

    void DrawRotateTracker(IDrawContext& context, float zoom) override;
    CommonTypes::PointF GetRotatePoint() override;
    Maths::AffineTransform GetRotate() const override { return rotation; }
    bool CalculateRotation(float angle, CommonTypes::PointF* pivot) override;
    bool CalculateRotationEnd() override { return false; }
    void SetRotateAngle(float, CommonTypes::PointF*) override {}
    void ResetRotationPoint(bool) override {}
    void OffsetRotatePoint(float, float) override {}

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

    // The handle under the point at the zoom.
    int GetTrackerPoints(CommonTypes::PointI point, float zoom) const;
    // A shape point placed: scaled, turned, moved, unrounded.
    CommonTypes::PointF PlaceF(CommonTypes::PointF p) const;
    // The placed outline, rounded half away from zero.
    std::vector<CommonTypes::PointI> PlacedPoints() const;
    const std::vector<CommonTypes::PointI>& ShapePoints() const { return shapePoints; }
    const std::vector<int>& ShapeTypes() const { return shapeTypes; }
    const CommonTypes::RectI& Bounds() const { return bounds; }
    const Maths::AffineTransform& Translation() const { return translation; }
    const Maths::AffineTransform& Scale() const { return scale; }

private:
    std::vector<CommonTypes::PointI> shapePoints;
    std::vector<int> shapeTypes;
    CommonTypes::RectI bounds;
    Maths::AffineTransform translation;
    Maths::AffineTransform scale;
    Maths::AffineTransform rotation;
    bool dragging = false;
    int dragHandle = eNone;
    CommonTypes::PointI lastPoint;
};

} // namespace QorSoftware::EmbroideryEditing
