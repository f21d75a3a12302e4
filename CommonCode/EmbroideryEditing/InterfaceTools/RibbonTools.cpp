/*
 * Turns finished curves into ribbon lines in the document. The bead base classes do the drawing,
 * and each tool here overrides CreateItemFromVurCurve so that the points end in the shared
 * CreateRibbonItem instead of a bead item. The target element links one line to the next: it goes
 * into the document with every line and may come back as another element.
 */
#include "EmbroideryEditing/InterfaceTools/RibbonTools.h"

#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/EmbroideryView.h"

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;
using Localization::StringID;

void RibbonToolBase::CreateRibbonItem(const std::vector<PointI>& points, const std::vector<int>& types,
                                      CEmbroideryView* view)
{
    // Points and types run in parallel, so 5 points with 4 types are dropped whole before the
    // document is touched.
    if (!view || points.empty() || points.size() != types.size())
        return;
    auto document = view->GetDocument();
    if (!document)
        return;
    // This copy also keeps the old element alive during the call, so a new element cannot take
    // over its address and pass for the old one below.
    const auto before = target;
    document->CreateRibbon(target, parameters, points, types);
    // A new element (none before, or the old one gone with an undo) looks like the rest.
    if (target && target != before) {
        target->SetSelected(true);
        target->SetEnabled(false);
    }
}

// The bead part of these tools is never used: default settings, no target.

CAddRibbonPointTool::CAddRibbonPointTool(CEmbroideryViewBase* view, Qh4::RecreationParams::RibbonParameters parameters,
                                         std::shared_ptr<CRibbonElement> target)
    : CAddBeadsPointTool(view, {}, nullptr), RibbonToolBase(parameters, std::move(target))
{
}

// The view from DesignView needs no test here, as CreateRibbonItem returns on null.
void CAddRibbonPointTool::CreateItemFromVurCurve(const std::vector<PointI>& points, const std::vector<int>& types)
{
    CreateRibbonItem(points, types, DesignView());
}

bool CAddRibbonPointTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    return AddLineMenuItems(builder, StringID::FinishDrawPointRibbonLine);
}

CAddRibbonTabletTool::CAddRibbonTabletTool(CEmbroideryViewBase* view,
                                           Qh4::RecreationParams::RibbonParameters parameters,
                                           std::shared_ptr<CRibbonElement> target)
    : CAddBeadsTabletTool(view, {}, nullptr), RibbonToolBase(parameters, std::move(target))
{
}

void CAddRibbonTabletTool::CreateItemFromVurCurve(const std::vector<PointI>& points, const std::vector<int>& types)
{
    CreateRibbonItem(points, types, DesignView());
}

bool CAddRibbonTabletTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    return AddFinishMenuItem(builder, StringID::FinishDrawFreehandRibbonLine);
}

// The shape goes to the bead base and the target to the ribbon base, so neither moved argument is
// read twice.
CAddRibbonShapeTool::CAddRibbonShapeTool(CEmbroideryViewBase* view, Qh4::RecreationParams::RibbonParameters parameters,
                                         std::shared_ptr<CRibbonElement> target, std::vector<PointI> shapePoints,
                                         std::vector<int> shapeTypes)
    : CAddBeadsShapeTool(view, {}, nullptr, std::move(shapePoints), std::move(shapeTypes)),
      RibbonToolBase(parameters, std::move(target))
{
}

void CAddRibbonShapeTool::CreateItemFromVurCurve(const std::vector<PointI>& points, const std::vector<int>& types)
{
    CreateRibbonItem(points, types, DesignView());
}

} // namespace QorSoftware::EmbroideryEditing
