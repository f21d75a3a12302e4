/*
 * Turns finished curves into areas, satin areas, holes and guide lines in the document. CurveTool
 * collects the points and calls the virtual usePoints when the curve ends, which lands directly in
 * the override of the active tool. Tools built on ManualToolBase are their own delegate as well,
 * so CurveTool's anchor lookups come back to anchorTestForCurve. The document is looked up afresh
 * when needed and may be null.
 */
#include "Apps/Create/Tools/ReusableTools/ManualTools.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/FreehandTools/FreehandTool.h"
#include "Platform/AppKit/Application.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;

std::shared_ptr<DezudizovDocument> ManualCurveTool::document() const
{
    return std::dynamic_pointer_cast<DezudizovDocument>(connectionPoint());
}

void ManualCurveTool::finishPendingAction()
{
    if (pointCount() > 0)
        doEndCurveWithMinimumControlPointHandling(1);
}

ManualToolBase::ManualToolBase()
{
    setOwnDelegate(this);
    // During construction the virtual call cannot reach a more derived override, so the value here
    // is 3.
    setMinimumControlPoints(uint64_t(defaultMinimumControlPoints()));
}

void ManualToolBase::drawRect(const ToolRect& dirty, int layer)
{
    if (layer == kToolLayer)
        if (auto doc = document())
            FreehandTool::drawLastNextMarkersWithDocument(*doc, wantsLast(), wantsNext());
    CurveTool::drawRect(dirty, layer);
}

bool ManualToolBase::anchorTestForCurve(CurveTool&, ToolPoint p, int32_t index, std::shared_ptr<ToolAnchor>& result)
{
    auto doc = document();
    if (!doc)
        return false;
    const float s = doc->cpViewScale();
    std::vector<std::shared_ptr<ToolAnchor>> anchors;
    doc->getToolAnchors(anchors);
    const int32_t count = pointCount();
    // The first anchor in the list that applies and reaches the point wins, not the nearest.
    for (const auto& anchor : anchors) {
        if (!anchor)
            continue;
        if ((anchor->type == ToolAnchor::Connect && !wantsLast()) || (anchor->type == ToolAnchor::Close && !wantsNext()))
            continue;
        // With 4 points placed, a Close anchor applies to index 4, the point being added, and to
        // index 3, the last one being dragged, but not to index 2. A Connect anchor applies to
        // index 0 alone.
        const bool applies = (anchor->type == ToolAnchor::Connect && index == 0) ||
                             (count > 0 && index > 0 && anchor->type == ToolAnchor::Close &&
                              (count == index + 1 || count == index));
        if (applies && AnchorReaches(*anchor, p, s)) {
            result = anchor;
            return true;
        }
    }
    return false;
}

bool ManualCreateAreaTool::drawClosed() const { return AreaToolDrawsClosed(document().get()); }

uint64_t ManualCreateAreaTool::minimumControlPoints() const
{
    auto doc = document();
    if (doc && doc->toolProperties()) {
        const auto& p = *doc->toolProperties();
        if (!p.areaFillIsOn() && p.areaLineIsOn() && !p.areaAppliqueIsOn())
            return 2;
    }
    return 3;
}

void ManualCreateAreaTool::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    if (auto doc = document())
        AddAreaFromTool(*doc, points, corners, count, drawClosed());
}

void ManualCreateSatinAreaTool::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    if (auto doc = document())
        AddSatinAreaFromTool(*doc, points, corners, count);
}

// The number 2 must match the one in usePoints, so that the press is checked for the same kind of
// line that is added later.
bool ManualCreateAreaHoleTool::checkCanMakeLine() { return ToolHasTargetFor(document().get(), 2); }

void ManualCreateAreaHoleTool::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    AddLineFromTool(document().get(), 2, points, corners, count);
}

bool ManualAddEmbossLineTool::checkCanMakeLine() { return ToolHasTargetFor(document().get(), 0); }

void ManualAddEmbossLineTool::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    // The target was checked at the press, but adding can still fail. The tool has dropped its
    // points by then, so the line has to be drawn again.
    if (!AddLineFromTool(document().get(), 0, points, corners, count))
        AppKit::Application::Shared()->Beep();
}

bool ManualAddVadadaderLineTool::checkCanMakeLine() { return ToolHasTargetFor(document().get(), 1); }

void ManualAddVadadaderLineTool::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    if (!AddLineFromTool(document().get(), 1, points, corners, count))
        AppKit::Application::Shared()->Beep();
}

} // namespace QorSoftware::Create
