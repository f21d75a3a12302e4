/*
 * Works out the rectangle of a hoop within which ribbon lines may lie and prepares its outline for
 * drawing. The hoop alone decides whether there is a limit and where it runs. The outline is then
 * given only if the design already holds ribbon or yarn and pearl elements, or if the current tool
 * creates them.
 */
#include "EmbroideryEditing/InterfaceTools/RibbonLimit.h"

#include "EmbroideryEditing/DesignElements/ElementsContainer.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/InterfaceTools/RibbonTools.h"
#include "EmbroideryEditing/InterfaceTools/YarnPearlTools.h"

#include <algorithm>
#include <climits>

namespace QorSoftware::EmbroideryEditing {

namespace {

constexpr int32_t kRibbonMargin = 200;       // 20 mm
constexpr uint32_t kRibbonMinLength = 2000;  // 200 mm
constexpr RibbonDrawables::RGB kRibbonLimitColour{64, 192, 64};
constexpr float kRibbonLimitLineWidth = 2.0f;

bool HoldsRibbonLines(const CElementsContainer& elements)
{
    bool found = false;
    // Each call overwrites found, so the result relies on the enumeration stopping when the
    // callback returns false at the first match.
    elements.EnumerateElements(true, CElementsContainer::ConstElementFn([&](const std::shared_ptr<IBaseElement>& e) {
        found = dynamic_cast<const CRibbonElement*>(e.get()) || dynamic_cast<const CYarnPearlElementBase*>(e.get());
        return !found;
    }));
    return found;
}

} // namespace

optional<CommonTypes::RectI> RibbonLimitOfHoop(const Hoops::HoopRef& hoop)
{
    // The long side is the height for an upright hoop and the width otherwise, and must reach
    // 2000. Three sides get the margin; the top of an upright hoop, or the left of a turned one,
    // does not. Upright with width 1600 and height 2400 gives left -600, top -1200, right 600,
    // bottom 1000.
    const bool upright = hoop.IsEnterSizeHoop() || hoop.orientation == Hoops::HoopOrientation::Natural;
    if ((upright ? hoop.height : hoop.width) < kRibbonMinLength)
        return {};
    // Halves in 64 bits: a width beyond the int range must not wrap.
    const int64_t w2 = int64_t(hoop.width) / 2, h2 = int64_t(hoop.height) / 2;
    const auto i = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    if (upright)
        return CommonTypes::RectI{i(kRibbonMargin - w2), i(-h2), i(w2 - kRibbonMargin), i(h2 - kRibbonMargin)};
    return CommonTypes::RectI{i(-w2), i(kRibbonMargin - h2), i(w2 - kRibbonMargin), i(h2 - kRibbonMargin)};
}

optional<RibbonDrawables> MaybeGetRibbonDrawables(const GetRibbonDrawablesInput& input)
{
    const auto limit = RibbonLimitOfHoop(input.hoop);
    if (!limit || !input.elements)
        return {};
    // The current tool is asked for only when the design holds no such element, and both the
    // callback and its result may be empty.
    if (!HoldsRibbonLines(*input.elements)) {
        const Tool* tool = input.currentTool ? input.currentTool() : nullptr;
        if (!tool || !IsToolRibbonCreation(*tool))
            return {};
    }
    RibbonDrawables result;
    const auto& r = *limit;
    result.outline = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    result.colour = kRibbonLimitColour;
    result.lineWidth = kRibbonLimitLineWidth;
    result.limit = limit;
    return result;
}

bool IsToolRibbonCreation(const Tool& tool)
{
    // The casts also accept classes derived from these; an unrelated new creation tool has to be
    // added here, or its limit stays hidden in a design without ribbon lines.
    return dynamic_cast<const CAddRibbonPointTool*>(&tool) || dynamic_cast<const CAddRibbonTabletTool*>(&tool) ||
           dynamic_cast<const CAddYarnPointTool*>(&tool) || dynamic_cast<const CAddYarnTabletTool*>(&tool) ||
           dynamic_cast<const CAddPearlsPointTool*>(&tool) || dynamic_cast<const CAddPearlsTabletTool*>(&tool);
}

} // namespace QorSoftware::EmbroideryEditing
