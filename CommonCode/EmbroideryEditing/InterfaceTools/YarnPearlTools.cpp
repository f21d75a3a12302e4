/*
 * Turns drawn lines into yarn or pearl elements of the design. The tools derive from the bead
 * tools for line input and from CYarnPearlToolBase for the properties and the creation step. Their
 * CreateItemFromVurCurve overrides replace the bead result and lead to CreateYarnPearlItem,
 * differing just in the factory they pass. That method builds the element, puts it in the design
 * list, records the undo step and updates the document.
 */
#include "EmbroideryEditing/InterfaceTools/YarnPearlTools.h"

#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/EmbroideryView.h"

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;
using Localization::StringID;

namespace {

// The factories return the common base pointer, so that one creation method can serve both kinds.
std::shared_ptr<CYarnPearlElementBase> MakeYarn() { return std::make_shared<CYarnElement>(); }
std::shared_ptr<CYarnPearlElementBase> MakePearls() { return std::make_shared<CPearlElement>(); }

} // namespace

// Adds one element made from a finished line. The points and types run in parallel, one type for
// each point, so an empty line or unequal lengths add nothing. A missing view, document or design
// list ends it too, before anything is created or changed.
void CYarnPearlToolBase::CreateYarnPearlItem(CEmbroideryView* view,
                                             const std::function<std::shared_ptr<CYarnPearlElementBase>()>& make,
                                             const std::vector<PointI>& points, const std::vector<int>& types)
{
    if (!view || points.empty() || points.size() != types.size())
        return;
    auto document = view->GetDocument();
    auto list = document ? document->GetDesignList() : nullptr;
    if (!list)
        return;
    // The result is used without a test, so a factory must return an element.
    auto element = make();
    element->AddLine(properties, points, types);
    // The list gets a shared pointer to the same object, so the changes made through element below
    // reach the element in the design.
    list->Add(std::shared_ptr<IBaseElement>(element));
    const auto* kind = dynamic_cast<const IYarnPearlElementBaseDelegate*>(element.get());
    // The undo text follows the kind the element reports. One without that interface is named as
    // yarn.
    document->AddUndo(!kind || kind->IsYarnNotPearl() ? L"Add Yarn design" : L"Add String of Beads design", false);
    // Selection and enabling are set after the undo step has been recorded; the hoop update comes
    // last, when the element is in the list with its final state.
    element->SetSelected(true);
    element->SetEnabled(false);
    document->UpdateInHoop();
}

// The bead part of these tools is never used: default settings, no target.

CAddYarnPointTool::CAddYarnPointTool(CEmbroideryViewBase* view, CYarnPearlProperties properties)
    : CAddBeadsPointTool(view, {}, nullptr), CYarnPearlToolBase(properties)
{
}

// DesignView may give null, in which case CreateYarnPearlItem adds nothing.
void CAddYarnPointTool::CreateItemFromVurCurve(const std::vector<PointI>& points, const std::vector<int>& types)
{
    CreateYarnPearlItem(DesignView(), MakeYarn, points, types);
}

// The point tool offers the line menu items, while the tablet tool below has just the finish item.
// The flag argument is not used by either.
bool CAddYarnPointTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    return AddLineMenuItems(builder, StringID::FinishDrawPointYarnLine);
}

CAddYarnTabletTool::CAddYarnTabletTool(CEmbroideryViewBase* view, CYarnPearlProperties properties)
    : CAddBeadsTabletTool(view, {}, nullptr), CYarnPearlToolBase(properties)
{
}

void CAddYarnTabletTool::CreateItemFromVurCurve(const std::vector<PointI>& points, const std::vector<int>& types)
{
    CreateYarnPearlItem(DesignView(), MakeYarn, points, types);
}

bool CAddYarnTabletTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    return AddFinishMenuItem(builder, StringID::FinishDrawFreehandYarnLine);
}

// The outline is given at construction and moved into the bead shape tool, so this class adds no
// menu of its own.
CAddYarnShapeTool::CAddYarnShapeTool(CEmbroideryViewBase* view, CYarnPearlProperties properties,
                                     std::vector<PointI> shapePoints, std::vector<int> shapeTypes)
    : CAddBeadsShapeTool(view, {}, nullptr, std::move(shapePoints), std::move(shapeTypes)),
      CYarnPearlToolBase(properties)
{
}

void CAddYarnShapeTool::CreateItemFromVurCurve(const std::vector<PointI>& points, const std::vector<int>& types)
{
    CreateYarnPearlItem(DesignView(), MakeYarn, points, types);
}

CAddPearlsPointTool::CAddPearlsPointTool(CEmbroideryViewBase* view, CYarnPearlProperties properties)
    : CAddBeadsPointTool(view, {}, nullptr), CYarnPearlToolBase(properties)
{
}

// Same path as for yarn; the pearl factory alone makes the difference, including the undo text
// chosen later.
void CAddPearlsPointTool::CreateItemFromVurCurve(const std::vector<PointI>& points, const std::vector<int>& types)
{
    CreateYarnPearlItem(DesignView(), MakePearls, points, types);
}

bool CAddPearlsPointTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    return AddLineMenuItems(builder, StringID::FinishDrawPointStringOfBeads);
}

CAddPearlsTabletTool::CAddPearlsTabletTool(CEmbroideryViewBase* view, CYarnPearlProperties properties)
    : CAddBeadsTabletTool(view, {}, nullptr), CYarnPearlToolBase(properties)
{
}

void CAddPearlsTabletTool::CreateItemFromVurCurve(const std::vector<PointI>& points, const std::vector<int>& types)
{
    CreateYarnPearlItem(DesignView(), MakePearls, points, types);
}

// Differs from the yarn tablet tool in the text of the finish item.
bool CAddPearlsTabletTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    return AddFinishMenuItem(builder, StringID::FinishDrawFreehandStringOfBeads);
}

CAddPearlsShapeTool::CAddPearlsShapeTool(CEmbroideryViewBase* view, CYarnPearlProperties properties,
                                         std::vector<PointI> shapePoints, std::vector<int> shapeTypes)
    : CAddBeadsShapeTool(view, {}, nullptr, std::move(shapePoints), std::move(shapeTypes)),
      CYarnPearlToolBase(properties)
{
}

// The points and types handed in here must again be of equal number, or no pearls are added.
void CAddPearlsShapeTool::CreateItemFromVurCurve(const std::vector<PointI>& points, const std::vector<int>& types)
{
    CreateYarnPearlItem(DesignView(), MakePearls, points, types);
}

} // namespace QorSoftware::EmbroideryEditing
