// The design view's side of the embellishment panels: which add tool each panel button
// starts, the fitting of a library shape to the hoop, and which tool is active.
#include "EmbroideryEditing/EmbroideryView.h"

#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/InterfaceTools/BeadTools.h"
#include "EmbroideryEditing/InterfaceTools/EmbellishmentSelectionTool.h"
#include "EmbroideryEditing/InterfaceTools/RibbonTools.h"
#include "EmbroideryEditing/InterfaceTools/YarnPearlTools.h"
#include "Maths/PolygonMeasures.h"

#include <cmath>
#include <cstdint>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;

namespace {

// Halves away from zero, as the fitting has always rounded; empty beyond the int range.
optional<int32_t> NearestInt(float v)
{
    // 2^31 as a float: every float below it converts.
    constexpr float kLimit = 2147483648.0f;
    // NaN and values outside the range must go, because converting them to int32_t is undefined.
    // Floats just below 2^31 lie 128 apart, so kLimit - 0.5f rounds back to kLimit and the largest
    // accepted value is 2147483520.
    if (!std::isfinite(v) || v >= kLimit - 0.5f || v <= -(kLimit - 0.5f))
        return {};
    // The cast drops the fraction, so each sign is shifted by a half first: 2.5 becomes 3.0 and
    // gives 3, while -2.5 becomes 3.0 and gives -3. Zero takes the second branch and stays 0.
    return v > 0.0f ? int32_t(v + 0.5f) : -int32_t(0.5f - v);
}

} // namespace

// Scales a shape by one factor and centres it on the origin. An empty optional means the shape
// cannot be used. Without a hoop the result is a valid LibraryShape holding no points, which the
// callers still accept and build a tool from.
optional<CEmbroideryView::LibraryShape> CEmbroideryView::FitShapeToHoop(const std::vector<PointI>& points,
                                                                        const std::vector<int>& kinds,
                                                                        const Hoops::HoopRef* hoop)
{
    // Each point needs its kind at the same index, so lists of different length are refused.
    if (points.empty() || points.size() != kinds.size())
        return {};
    LibraryShape shape;
    if (!hoop)
        return shape;
    const auto r = Maths::GetBoundingRectangle(points.data(), int(points.size()));
    // Widened to 64 bits before subtracting: edges at -2000000000 and 2000000000 are 4000000000
    // apart, more than an int can hold.
    const int64_t width = int64_t(r.right) - r.left, height = int64_t(r.bottom) - r.top;
    // A shape without width or height cannot be scaled to the hoop.
    if (width <= 0 || height <= 0)
        return {};
    // The larger ratio wins, so the shape reaches a third of the hoop in both directions and may
    // pass it in one. For a hoop of 3000 by 3000 and a shape of 100 by 200 the ratios are 10 and
    // 5; with 10 the shape becomes 1000 by 2000.
    const float s = std::max(float(hoop->width / 3) / float(width), float(hoop->height / 3) / float(height));
    if (!std::isfinite(s) || s <= 0.0f)
        return {};
    // The negated centre, to be added to each point. Edges at 100 and 300 give -200, which moves
    // them to -100 and 100 before scaling. The sum is formed in 64 bits, as two large edges could
    // overflow an int.
    const int32_t cx = int32_t(-((int64_t(r.left) + r.right) / 2));
    const int32_t cy = int32_t(-((int64_t(r.top) + r.bottom) / 2));
    shape.points.reserve(points.size());
    for (const auto& p : points) {
        const auto x = NearestInt(s * float(p.x) + s * float(cx));
        const auto y = NearestInt(s * float(p.y) + s * float(cy));
        // One coordinate beyond the int range rejects the whole shape. Skipping just that point
        // would put points and kinds out of step.
        if (!x || !y)
            return {};
        shape.points.push_back({*x, *y});
    }
    // Each input point gave one output point in the same order, so the kinds carry over unchanged.
    shape.kinds = kinds;
    return shape;
}

optional<CEmbroideryView::LibraryShape> CEmbroideryView::FitShapeToHoop(const std::vector<PointI>& points,
                                                                        const std::vector<int>& kinds)
{
    auto document = GetDocument();
    if (!document)
        return {};
    // The hoop stays in this local while the other overload reads it through a pointer. A document
    // without a hoop passes null and gets the shape without points.
    const auto hoop = document->GetHoop();
    return FitShapeToHoop(points, kinds, hoop ? &*hoop : nullptr);
}

void CEmbroideryView::SetRibbonTool(EmbellishmentAddToolType type, Qh4::RecreationParams::RibbonParameters parameters,
                                    std::vector<PointI> shapePoints, std::vector<int> shapePointKinds)
{
    std::shared_ptr<Tool> tool;
    switch (type) {
    case eAddByTablet:
        tool = std::make_shared<CAddRibbonTabletTool>(this, parameters, nullptr);
        break;
    case eAddByPoints:
        tool = std::make_shared<CAddRibbonPointTool>(this, parameters, nullptr);
        break;
    case eAddByShape:
        // When the fitting fails, tool stays null and the current tool is left running.
        if (auto shape = FitShapeToHoop(shapePoints, shapePointKinds))
            tool = std::make_shared<CAddRibbonShapeTool>(this, parameters, nullptr, std::move(shape->points),
                                                         std::move(shape->kinds));
        break;
    }
    if (tool)
        SetCurrentTool(kEmbellishmentToolId, std::move(tool));
}

void CEmbroideryView::SetYarnOrPearlTool(EmbellishmentAddToolType type, bool yarn, CYarnPearlProperties properties,
                                         std::vector<PointI> shapePoints, std::vector<int> shapePointKinds)
{
    std::shared_ptr<Tool> tool;
    switch (type) {
    case eAddByTablet:
        // The two branches make unrelated pointer types, so one is converted to shared_ptr<Tool>
        // by hand to give the conditional a common type.
        tool = yarn ? std::shared_ptr<Tool>(std::make_shared<CAddYarnTabletTool>(this, properties))
                    : std::make_shared<CAddPearlsTabletTool>(this, properties);
        break;
    case eAddByPoints:
        tool = yarn ? std::shared_ptr<Tool>(std::make_shared<CAddYarnPointTool>(this, properties))
                    : std::make_shared<CAddPearlsPointTool>(this, properties);
        break;
    case eAddByShape:
        // The shape is fitted once for both materials, and its lists are moved into whichever tool
        // is built.
        if (auto shape = FitShapeToHoop(shapePoints, shapePointKinds))
            tool = yarn ? std::shared_ptr<Tool>(std::make_shared<CAddYarnShapeTool>(
                              this, properties, std::move(shape->points), std::move(shape->kinds)))
                        : std::make_shared<CAddPearlsShapeTool>(this, properties, std::move(shape->points),
                                                                std::move(shape->kinds));
        break;
    }
    if (tool)
        SetCurrentTool(kEmbellishmentToolId, std::move(tool));
}

void CEmbroideryView::SetDecorationTool(DecorationTool kind, Qh4::RecreationParams::BeadsElement bead,
                                        std::vector<PointI> shapePoints, std::vector<int> shapePointKinds)
{
    std::shared_ptr<Tool> tool;
    switch (kind) {
    case eDecorationIndividualBead: {
        // Single beads and lines of beads share this tool class and differ by mode. The pointer
        // keeps its own type until SetMode has run, so the mode is already set when the tool is
        // activated.
        auto point = std::make_shared<CAddBeadsPointTool>(this, std::move(bead), nullptr);
        point->SetMode(CAddBeadsBaseTool::kIndividualBeads);
        tool = std::move(point);
        break;
    }
    case eDecorationFreehand:
        tool = std::make_shared<CAddBeadsTabletTool>(this, std::move(bead), nullptr);
        break;
    case eDecorationDrawPoints:
        tool = std::make_shared<CAddBeadsPointTool>(this, std::move(bead), nullptr);
        break;
    case eDecorationShape:
        if (auto shape = FitShapeToHoop(shapePoints, shapePointKinds))
            tool = std::make_shared<CAddBeadsShapeTool>(this, std::move(bead), nullptr, std::move(shape->points),
                                                        std::move(shape->kinds));
        break;
    case eDecorationSelection:
        tool = std::make_shared<EmbellishmentSelectionTool>(this);
        break;
    default:
        // The insert and delete buttons switch the selection tool's mode through the
        // document's commands instead.
        break;
    }
    // Only a tool that was really built replaces the top one. A shape that could not be fitted, or
    // a kind not handled above, leaves the stack alone.
    if (tool)
        SetCurrentTool(kEmbellishmentToolId, std::move(tool));
}

bool CEmbroideryView::IsDecorationToolActive(DecorationTool kind)
{
    const auto tool = TopTool();
    if (!tool)
        return false;
    // Shared by the individual bead and draw points cases, which only the mode can tell apart.
    const auto* point = dynamic_cast<const CAddBeadsPointTool*>(tool.get());
    switch (kind) {
    case eDecorationIndividualBead:
        return point && point->GetMode() == CAddBeadsBaseTool::kIndividualBeads;
    case eDecorationFreehand:
        return dynamic_cast<const CAddBeadsTabletTool*>(tool.get()) != nullptr;
    case eDecorationDrawPoints:
        return point && point->GetMode() == CAddBeadsBaseTool::kLineOfBeads;
    case eDecorationShape:
        return dynamic_cast<const CAddBeadsShapeTool*>(tool.get()) != nullptr;
    default:
        break;
    }
    // The remaining kinds all concern the selection tool. eDecorationSelection asks only for its
    // class, so it stays true while the insert or delete mode is on as well.
    const auto* selection = dynamic_cast<const EmbellishmentSelectionTool*>(tool.get());
    switch (kind) {
    case eDecorationSelection:
        return selection != nullptr;
    case eDecorationInsertPoints:
        return selection && selection->GetMode() == EmbellishmentSelectionTool::eInsertPoints;
    case eDecorationDeletePoints:
        return selection && selection->GetMode() == EmbellishmentSelectionTool::eDeletePoints;
    default:
        return false;
    }
}

void CEmbroideryView::DecorationLineHasBeenModified()
{
    auto document = GetDocument();
    auto list = GetDesignList();
    // Checked before the undo step is added, so a view lacking either one records nothing.
    if (!document || !list)
        return;
    // The undo step is recorded before the tool can change. Ending the selection tool uncovers the
    // one below it, or brings in the default tool if it was alone on the stack.
    document->AddUndo(L"Modify decoration line", false);
    // A selection tool left without beads to work on ends.
    if (dynamic_cast<const EmbellishmentSelectionTool*>(TopTool().get()) && !list->HasBeads())
        ResetToolToPreviousOrSelection(false);
}

} // namespace QorSoftware::EmbroideryEditing
