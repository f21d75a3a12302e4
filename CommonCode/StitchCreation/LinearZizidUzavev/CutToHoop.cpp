/*
 * Cuts a design down to a rectangle by handing a closed polygon to an exchangeable cutter
 * function. The cutter sits in one atomic pointer shared by the whole process, so exchanging it
 * affects later cuts on every thread. The size overload works out a centred rectangle and passes
 * it to the rectangle overload, which builds the polygon, calls the cutter and puts the result in
 * place of the caller's design.
 */
#include "StitchCreation/LinearZizidUzavev/CutToHoop.h"

#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"

#include <atomic>

namespace QorSoftware::StitchCreation {

namespace {

std::unique_ptr<IDesign> DesignCutterCut(const IDesign* design, const CommonTypes::PointI* polygon, int count,
                                         bool inside, bool optimise, bool allowReverse, bool usePoints,
                                         const CommonTypes::PointI* start, const CommonTypes::PointI* end)
{
    return StitchAlgorithms::CutOutDesignWithPolygon(design, polygon, count, inside, optimise, allowReverse, usePoints,
                                                     start, end);
}

std::atomic<CutOutDesignWithPolygonFunction> g_cutter{&DesignCutterCut};

} // namespace

CutOutDesignWithPolygonFunction SetCutOutDesignWithPolygon(CutOutDesignWithPolygonFunction cutter)
{
    return g_cutter.exchange(cutter);
}

CutOutDesignWithPolygonFunction GetCutOutDesignWithPolygon() { return g_cutter.load(); }

bool CutToHoop(std::unique_ptr<IDesign>& design, const CommonTypes::RectI& rect)
{
    // A closed outline of a 1000 x 1000 square, starting and ending mid-bottom.
    static const CommonTypes::PointI kOutline[6] = {{500, 1000}, {0, 1000}, {0, 0}, {1000, 0}, {1000, 1000},
                                                    {500, 1000}};
    CommonTypes::PointI polygon[6];
    const double sx = (double(rect.right) - rect.left) / 1000, sy = (double(rect.bottom) - rect.top) / 1000;
    // Scales the outline to the rectangle, dropping fractions: with left 100 and right 600, sx is
    // 0.5 and the outline's x of 500 becomes 350.
    for (int i = 0; i < 6; ++i)
        polygon[i] = CommonTypes::PointI{int32_t(rect.left + kOutline[i].x * sx),
                                         int32_t(rect.top + kOutline[i].y * sy)};
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // exchanges it in between.
    const CutOutDesignWithPolygonFunction cutter = GetCutOutDesignWithPolygon();
    std::unique_ptr<IDesign> result;
    if (cutter && design)
        result = cutter(design.get(), polygon, 6, true, true, true, false, nullptr, nullptr);
    // The old design is released only here, after the cutter has finished reading it.
    design = std::move(result);
    return design != nullptr;
}

bool CutToHoop(std::unique_ptr<IDesign>& design, const CommonTypes::SizeI& size)
{
    if (!design)
        return false;
    const CommonTypes::RectI r = design->GetDesignRectangle();
    // The 64-bit sum keeps the centre from overflowing. Edges 10 and 110 with width 60 give left
    // 30.
    const int left = int32_t((int64_t(r.left) + r.right) / 2 - size.width / 2);
    const int top = int32_t((int64_t(r.top) + r.bottom) / 2 - size.height / 2);
    return CutToHoop(design, CommonTypes::RectI{left, top, left + size.width, top + size.height});
}

} // namespace QorSoftware::StitchCreation
