// Any bytes as a path's "d": the tokenizer and both extractions either answer records
// of finite points (arcs and mirrored end controls may reach a few times the coordinate
// limit) or raise the reader's exception.
#include "Brushwise/Draw/IO/PathObjSVG.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace QorSoftware::Brushwise;

namespace {

template <class Records>
void CheckRecords(const Records& records)
{
    for (const auto& r : records) {
        if (r.points.size() != r.states.size())
            __builtin_trap();
        for (PointF p : r.points)
            if (!(std::fabs(p.x) <= 4 * kSvgCoordinateLimit && std::fabs(p.y) <= 4 * kSvgCoordinateLimit))
                __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::wstring d;
    for (size_t i = 0; i < size; ++i)
        d += wchar_t(data[i]);
    PathObjSVG path;
    path.pointBudget = 1'000'000;
    try {
        path.AssignObjSpecificAttribute(L"d", d.c_str());
    } catch (const SVGReaderException&) {
        return 0;
    }
    path.ApplyDefaultStyleIfNotPresent();
    bool split = false;
    try {
        CheckRecords(path.ExtractCardinalPathData(split));
    } catch (const SVGReaderException&) {
    }
    try {
        CheckRecords(path.ExtractBezierPathData(split));
    } catch (const SVGReaderException&) {
    }
    return 0;
}
