#pragma once
// The tools that draw appliqué shapes: a new piece's outline, by points or freehand,
// after choosing the colour change or stop in front of which it is sewn; and holes cut
// into the piece the edit tool holds, each stored as soon as it is finished.
#include "EmbroideryEditing/InterfaceTools/AppliqueTools.h"
#include "EmbroideryEditing/InterfaceTools/FreehandSelectTool.h"
#include "EmbroideryEditing/InterfaceTools/PolygonSelectTool.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CEmbroidery;

class CAppliqueOutlineBaseTool : public CAppliqueBaseTool, public Tool {
public:
    // One colour change (type 1) or stop (type 2) of a design, where a piece can go.
    struct StitchCCmdInfo {
        std::shared_ptr<CEmbroidery> element;
        uint32_t stitchIndex = 0;
        // -1 plus the colour changes up to and including the stitch.
        uint32_t colourIndex = 0;
        uint8_t stitchType = 0;
        CommonTypes::PointI position{0, 0};
    };
    // Screen pixels: how near the pointer must be to a marker, and half a marker's side.
    static constexpr float kPickPixels = 8.0f;
    static constexpr float kMarkerHalfPixels = 10.0f;
    // Three distinct points and the closing copy of the first.
    static constexpr size_t kLeastOutlineEntries = 4;

    ~CAppliqueOutlineBaseTool() override;

    // The markers while a command is being chosen.
    bool Draw(IDrawContext& context) override;
    // While a command is chosen, presses and releases are the tool's (true); afterwards
    // false, for the drawing base.
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    // False, leaving the designs enabled, when no design has a colour change or stop.
    bool OnSetActive(Tool* previous) override;
    void OnKillActive() override;

    void CollectCommands();
    void HighlightColorCommand(const std::shared_ptr<CEmbroidery>& element, int colourIndex, bool on);
    // Asks the window for the fabric; the document makes the piece when the user
    // confirms. False without a design view, a chosen command or points.
    bool CreateApplique(const std::vector<CommonTypes::PointI>& points, const std::vector<int>& flags);

    const std::vector<StitchCCmdInfo>& Commands() const { return commands; }
    int HighlightedCommand() const { return highlighted; }
    const optional<StitchCCmdInfo>& ChosenCommand() const { return chosen; }

protected:
    explicit CAppliqueOutlineBaseTool(CEmbroideryViewBase* view);
    // The first command within reach of the point, or -1.
    int CommandAt(CommonTypes::PointI point) const;
    // Ends with fewer than the least entries, else hands the outline on and leaves the
    // ending to the view.
    bool FinishOnRightClick(const std::vector<CommonTypes::PointI>& points, const std::vector<int>& flags);
    bool FinishByCommand(const std::vector<CommonTypes::PointI>& points, const std::vector<int>& flags);

private:
    std::vector<StitchCCmdInfo> commands;
    int highlighted = -1;
    optional<StitchCCmdInfo> chosen;
    CDisabledDesigns disabled;
};

class CAppliqueOutlinePointTool : public PolygonSelectToolBase, public CAppliqueOutlineBaseTool, public IContextMenuSupport {
public:
    explicit CAppliqueOutlinePointTool(CEmbroideryViewBase* view);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonDblClick(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetActive(Tool* previous) override;
    bool OnKeyDown(KeyFlag key, unsigned count, ModifiersFlag flags) override;

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;
};

class CAppliqueOutlineTabletTool : public FreehandSelectToolBase,
                                   public PolygonSelectToolBase,
                                   public CAppliqueOutlineBaseTool,
                                   public IContextMenuSupport {
public:
    explicit CAppliqueOutlineTabletTool(CEmbroideryViewBase* view);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    // Each stroke, thinned and closed, replaces the outline.
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetActive(Tool* previous) override;

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

    const std::vector<CommonTypes::PointI>& Outline() const { return PolygonSelectToolBase::Points(); }
    const std::vector<int>& OutlineTypes() const { return PolygonSelectToolBase::PointTypes(); }
};

// The piece a hole is cut into.
class CAppliqueHoleBase : public CAppliqueSelectionTool, public CAppliqueBaseTool {
public:
    // A hole of at least four entries with a flag each; it becomes the last hole, turned
    // against the outline, stored as one undo step.
    void AddHole(const std::vector<CommonTypes::PointI>& points, const std::vector<int>& flags);

protected:
    CAppliqueHoleBase(Tool& owner, int elementIndex, int pieceIndex)
        : CAppliqueSelectionTool(owner, elementIndex, pieceIndex), CAppliqueBaseTool(eDrawHoles)
    {
    }
    // Fetches the piece again; false when it has gone.
    bool ActivateHoleTool();
};

class CAppliqueHolePointTool : public PolygonSelectTool, public CAppliqueHoleBase {
public:
    CAppliqueHolePointTool(CEmbroideryViewBase* view, int elementIndex, int pieceIndex);

    bool Draw(IDrawContext& context) override;
    // A hole of three points or more is stored and the tool stays for the next.
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetActive(Tool* previous) override;
    void OnKillActive() override;

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

private:
    void StoreHole();
};

class CAppliqueHoleTabletTool : public FreehandSelectTool, public CAppliqueHoleBase {
public:
    CAppliqueHoleTabletTool(CEmbroideryViewBase* view, int elementIndex, int pieceIndex);

    bool Draw(IDrawContext& context) override;
    // Each stroke, thinned, is one hole.
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetActive(Tool* previous) override;
    void OnKillActive() override;

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;
};

} // namespace QorSoftware::EmbroideryEditing
