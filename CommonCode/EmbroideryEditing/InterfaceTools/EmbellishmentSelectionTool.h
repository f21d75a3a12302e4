#pragma once
// The design view's tool for the lines inside bead, ribbon, yarn and pearl elements:
// selecting single lines, dragging lines and their handles, closing a bead or ribbon
// line by dropping one end on the other, nudging with the arrow keys, inserting and
// deleting handles, and the line commands of the context menu.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/InterfaceTools/BeadTools.h"
#include "EmbroideryEditing/InterfaceTools/DisabledDesigns.h"
#include "EmbroideryEditing/InterfaceTools/SelectionTool.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::EmbroideryEditing {

class CBeads;
class CRibbonElement;

// The window layer recognises the tool by this interface.
class IEmbellishmentSelectionToolBase {
public:
    virtual ~IEmbellishmentSelectionToolBase() = default;
};

// The element of each kind whose line or handle is being dragged.
template <class Beads, class Ribbon, class Yarn, class Pearl>
class CEmbellishmentSelectionToolBase : public IEmbellishmentSelectionToolBase {
public:
    enum EChanged : int32_t { eNothing = 0, eBeads = 1, eRibbon = 2, eYarn = 3, ePearl = 4 };

protected:
    void DropCurrentElements()
    {
        currentBeads.reset();
        currentRibbon.reset();
        currentYarn.reset();
        currentPearl.reset();
    }

    std::shared_ptr<Beads> currentBeads;
    std::shared_ptr<Ribbon> currentRibbon;
    std::shared_ptr<Yarn> currentYarn;
    std::shared_ptr<Pearl> currentPearl;
};

// Which line commands the menu offers for a selection.
struct EmbellishmentFunctionAvailability {
    struct InputConditions {
        int toolValue = 0; // 0 select, 1 delete points, 2 insert points
        int beadLines = 0; // selected bead lines (kind 1)
        int ribbonLines = 0;
        int singleBeads = 0; // selected bead records of kind 0
        int yarnLines = 0;
        int pearlLines = 0;
    };
    bool properties = false;
    bool insertPoints = false;
    bool deletePoints = false;
    bool deleteSelection = false;
    bool breakUpLine = false;

    static EmbellishmentFunctionAvailability Calculate(const InputConditions& in);
    // The selected lines of each kind in the list, for the tool value: one walk with one
    // kind test per element. ConditionsOfPlain asks the list once per kind (the oracle).
    static InputConditions ConditionsOf(int toolValue, const CDesignElementList& list);
    static InputConditions ConditionsOfPlain(int toolValue, const CDesignElementList& list);
    friend bool operator==(const EmbellishmentFunctionAvailability&,
                           const EmbellishmentFunctionAvailability&) = default;
};

// The data of the "Properties" entry: the first selected line's settings, one part filled.
struct EmbellishmentProperties {
    optional<Qh4::RecreationParams::BeadsElement> beads;
    optional<Qh4::RecreationParams::RibbonParameters> ribbon;
    optional<CDesignElementList::YarnOrPearlProperty> yarn;
    optional<CDesignElementList::YarnOrPearlProperty> pearl;
};

class EmbellishmentSelectionTool : public SelectionTool,
                                   public CBeadsBaseTool,
                                   public IContextMenuSupport,
                                   public CEmbellishmentSelectionToolBase<CBeads, CRibbonElement, CYarnElement,
                                                                          CPearlElement> {
public:
    enum Mode : int32_t { eSelect = 1, eInsertPoints = 2, eDeletePoints = 3 };
    // Screen pixels within which a dragged end handle lands on the other end.
    static constexpr float kSnapPixels = 10.0f;

    // Unselects every embellishment line of the list, as the destructor does again.
    explicit EmbellishmentSelectionTool(CEmbroideryViewBase* view);
    ~EmbellishmentSelectionTool() override;

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    void OnKillActive() override;
    // Falls back to select mode when the selection no longer suits the mode; false
    // without a list or when the list holds no embellishment element.
    bool OnSetActive(Tool* previous) override;
    bool OnKeyDown(KeyFlag key, unsigned count, ModifiersFlag flags) override;
    bool OnKeyUp(KeyFlag key, unsigned count, ModifiersFlag flags) override;
    bool OnDeletePressed() override { return false; }

    void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>&, const std::vector<int>&) override {}
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

    void EnableSelectedDesigns(bool enable);
    // One undo step named after the kind of line; nothing for eNothing.
    void ThingHasBeenModified(EChanged changed);

    int GetMode() const { return mode; }
    void SetMode(int value) { mode = value; }
    bool IsDragging() const { return dragging; }
    bool IsSnapped() const { return snapped; }
    // The properties record the menu's "Properties" entry carries.
    EmbellishmentProperties CollectProperties() const;

private:
    bool SelectModeDown(ModifiersFlag flags, CommonTypes::PointI point, CDesignElementList& list, float zoom);
    bool InsertModeDown(ModifiersFlag flags, CommonTypes::PointI point, CDesignElementList& list);
    bool DeleteModeDown(CommonTypes::PointI point, CDesignElementList& list, float zoom);
    // The dragged end handle lands on the other end of its line when near it.
    void SnapEnd(CDesignElementList& list, CommonTypes::PointI point, bool corner);

    int mode = eSelect;
    int lineIndex = -1;
    int handleIndex = -1;
    bool dragging = false;
    CommonTypes::PointI lastPoint{0, 0};
    bool endDrag = false;
    CommonTypes::PointI grabOffset{0, 0};
    bool snapped = false;
    EChanged pendingKeyChange = eNothing;
    CDisabledDesigns disabled;
};

} // namespace QorSoftware::EmbroideryEditing
