#pragma once
// The tools that draw a new ribbon line: the bead tools with a ribbon line at the end.
// The first line makes the ribbon element; later lines of the same tool extend it.
#include "EmbroideryEditing/InterfaceTools/BeadTools.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"

#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CRibbonElement;

class RibbonToolBase {
public:
    RibbonToolBase(Qh4::RecreationParams::RibbonParameters parameters, std::shared_ptr<CRibbonElement> target)
        : parameters(parameters), target(std::move(target))
    {
    }
    // One ribbon line through the document, which records the undo step; nothing
    // without a view or document, or for an empty or inconsistent line.
    void CreateRibbonItem(const std::vector<CommonTypes::PointI>& points, const std::vector<int>& types,
                          CEmbroideryView* view);

    const Qh4::RecreationParams::RibbonParameters& GetParameters() const { return parameters; }
    const std::shared_ptr<CRibbonElement>& GetTarget() const { return target; }

protected:
    ~RibbonToolBase() = default;

    Qh4::RecreationParams::RibbonParameters parameters;
    std::shared_ptr<CRibbonElement> target;
};

class CAddRibbonPointTool : public CAddBeadsPointTool, public RibbonToolBase {
public:
    CAddRibbonPointTool(CEmbroideryViewBase* view, Qh4::RecreationParams::RibbonParameters parameters,
                        std::shared_ptr<CRibbonElement> target);
    void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>& points,
                                const std::vector<int>& types) override;
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
};

class CAddRibbonTabletTool : public CAddBeadsTabletTool, public RibbonToolBase {
public:
    CAddRibbonTabletTool(CEmbroideryViewBase* view, Qh4::RecreationParams::RibbonParameters parameters,
                         std::shared_ptr<CRibbonElement> target);
    void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>& points,
                                const std::vector<int>& types) override;
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
};

class CAddRibbonShapeTool : public CAddBeadsShapeTool, public RibbonToolBase {
public:
    CAddRibbonShapeTool(CEmbroideryViewBase* view, Qh4::RecreationParams::RibbonParameters parameters,
                        std::shared_ptr<CRibbonElement> target, std::vector<CommonTypes::PointI> shapePoints,
                        std::vector<int> shapeTypes);
    void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>& points,
                                const std::vector<int>& types) override;
};

} // namespace QorSoftware::EmbroideryEditing
