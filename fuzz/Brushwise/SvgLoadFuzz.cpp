// Any bytes as an SVG file, in both curve forms: a failure leaves no node, a success
// holds only finite points within the coordinate limit.
#include "Brushwise/Draw/IO/LoadSaveSVG.h"
#include "Brushwise/Draw/IO/SVGReaderException.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace QorSoftware::Brushwise;

namespace {

template <class Path>
void CheckPoints(const CNode& node)
{
    if (auto* path = dynamic_cast<const Path*>(&node))
        for (const auto& curve : path->curves)
            for (PointF p : curve.points)
                if (!(std::fabs(p.x) <= kSvgCoordinateLimit && std::fabs(p.y) <= kSvgCoordinateLimit))
                    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (CurveType type : {Bezier, Cardinal}) {
        std::unique_ptr<CNode> out;
        const int status = LoadSVGGraphicsFromBytes(data, size, L"fuzz", out, type, type == Bezier);
        if ((status & 0xFFFF) != 0) {
            if (out || (status != 2 && status != 4 && status != 0x20004))
                __builtin_trap();
            continue;
        }
        if (!out)
            __builtin_trap();
        for (const CNode& n : NodeRangeC(*out)) {
            CheckPoints<CQorBezierPath>(n);
            CheckPoints<CQorCurvePath>(n);
        }
    }
    return 0;
}
