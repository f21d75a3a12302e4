/*
 * Walks the stitches of a sub-design and collects the outlines held by its appliqué stitches, one
 * group per stitch with a non-empty shape. The shared template does the walking, grouping and
 * counting, while each public function supplies the callback that turns one shape into a flattened
 * polyline or a corner-flag curve. Closing a loop is left to the callback, because the two forms
 * close at different stages.
 */
#include "Qh4/Emb/AppliqueOutlines.h"

#include "Maths/CurveToPixels.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/AppliqueData.h"

#include <cmath>

namespace QorSoftware::Qh4::StitchAlgorithms {

namespace {

using Shape = std::vector<AppliqueData::Point_Corner>;

// Ends on the same point give a distance of 0, so a loop that is already closed, or a single
// point, gets no second copy of its start.
bool EndsApart(CommonTypes::PointF first, CommonTypes::PointF last)
{
    return std::hypot(double(last.x) - first.x, double(last.y) - first.y) >= 1e-20;
}

template <class Outline, class MakeOutline>
std::vector<std::vector<Outline>> Extract(const IEmbSubDesign& design, std::vector<int>* counts, MakeOutline&& make)
{
    std::vector<std::vector<Outline>> result;
    if (counts)
        counts->clear();
    size_t group = 0;
    for (auto reader = design.GetStitchReader(); !reader->IsDone(); reader->Next()) {
        const CEmbStitch stitch = reader->GetCurrentItem();
        if (stitch.stitchType != EmbStitchType::Applique)
            continue;
        const size_t before = result.size();
        bool yielded = false;
        // The cast gives null for a stitch without data or with another kind of supplementary
        // data; such a stitch yields no group.
        if (auto data = dynamic_cast<const AppliqueData*>(stitch.GetEmbStitchData())) {
            for (const Shape& shape : data->shapes) {
                if (shape.empty())
                    continue;
                if (!yielded) {
                    // The group opens at the first non-empty shape, so groups have no gaps: if the
                    // second of three appliqué stitches has only empty shapes, the result has
                    // groups 0 and 1 and counts is {1, 1}.
                    result.resize(group + 1);
                    yielded = true;
                }
                result[group].push_back(make(shape));
            }
        }
        if (yielded)
            ++group;
        if (counts && result.size() != before)
            counts->push_back(int(result.size()) - int(before));
    }
    return result;
}

} // namespace

std::vector<std::vector<AppliquePolyline>> ExtractAppliquePolylines(const IEmbSubDesign& design, bool closeLoops,
                                                                    std::vector<int>* counts)
{
    return Extract<AppliquePolyline>(design, counts, [closeLoops](const Shape& shape) {
        std::vector<CommonTypes::PointI> points;
        std::vector<int32_t> types;
        for (const auto& pc : shape) {
            points.push_back({Maths::RoundHalfAwayFromZero(pc.point.x), Maths::RoundHalfAwayFromZero(pc.point.y)});
            types.push_back(pc.corner ? 1 : 0);
        }
        AppliquePolyline line;
        for (const auto& p : Maths::FlattenCurve(points.data(), types.data(), int(points.size()), -1.0f))
            line.push_back(CommonTypes::PointF{float(p.x), float(p.y)});
        // Closed after flattening, so the closing edge is a straight line and takes no part in the
        // curve. The empty check guards front() and back().
        if (closeLoops && !line.empty() && EndsApart(line.front(), line.back()))
            line.push_back(line.front());
        return line;
    });
}

std::vector<std::vector<AppliqueQorCurve>> ExtractAppliqueQorCurves(const IEmbSubDesign& design, bool closeLoops,
                                                                    std::vector<int>* counts)
{
    return Extract<AppliqueQorCurve>(design, counts, [closeLoops](const Shape& shape) {
        AppliqueQorCurve curve;
        for (const auto& pc : shape) {
            curve.first.push_back(pc.point);
            curve.second.push_back(pc.corner ? 1 : 0);
        }
        // No empty check is needed here, since Extract passes on only shapes with points.
        if (closeLoops && EndsApart(curve.first.front(), curve.first.back())) {
            curve.first.push_back(curve.first.front());
            // The repeated start is flagged as a corner, and both vectors must grow together to
            // stay the same length.
            curve.second.push_back(1);
        }
        return curve;
    });
}

} // namespace QorSoftware::Qh4::StitchAlgorithms
