/*
 * Turns a traced area into a list of contours, the outer border first. When asked,
 * CheckBordersToThin finds contours that share a pixel, using OutlineInfo_t records with sorted
 * points and a widened box. GetOutlines copies untouched holes as they are, and replaces a
 * touching hole by its left-side chain if that chain meets no contour kept so far and lies inside
 * the outer border. Contour numbers tie the two steps together: 0 is the outer border and hole h,
 * counted from 0, is h + 1.
 */
#include "QuickDesign/ImageToStitches/AreaOutlines.h"

#include "Maths/PolygonMeasures.h"
#include "QuickDesign/ImageToStitches/OrderStitchObjects.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace QorSoftware::ImageToStitches_DTS {

namespace {

// Hole chains are tested against the outer border at up to this many points.
constexpr size_t kMostInsideSamples = 50;

std::vector<PointI> Copy(const Maths::CBorderTracer::BorderInfo& border)
{
    if (border.points == nullptr || border.numPoints <= 0)
        return {};
    return {border.points, border.points + border.numPoints};
}

bool Overlap(const RectI& a, const RectI& b)
{
    // Edges count as overlapping, so boxes that only touch pass.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// From the point before the first not less than lo up to the first not less than hi.
std::pair<size_t, size_t> Range(const std::vector<PointI>& points, PointI lo, PointI hi)
{
    const CommonTypes::LessXY less;
    size_t first = size_t(std::lower_bound(points.begin(), points.end(), lo, less) - points.begin());
    if (first > 0)
        --first;
    size_t last = size_t(std::lower_bound(points.begin(), points.end(), hi, less) - points.begin());
    last = std::min(points.size(), last + 1);
    return {first, last};
}

} // namespace

OutlineInfo_t::OutlineInfo_t(const PointI* first, const PointI* last) : points(first, last)
{
    box = Maths::GetBoundingRectangle(points.data(), int(points.size()));
    box = {box.left - kBoxMargin, box.top - kBoxMargin, box.right + kBoxMargin, box.bottom + kBoxMargin};
    // SharesPoint searches and merges in this order, so the points must stay sorted; the contour's
    // path order is lost here.
    std::sort(points.begin(), points.end(), CommonTypes::LessXY());
}

OutlineInfo_t::OutlineInfo_t(std::vector<PointI>::const_iterator first, std::vector<PointI>::const_iterator last)
    : OutlineInfo_t(first == last ? nullptr : &*first, first == last ? nullptr : &*first + (last - first))
{
}

bool OutlineInfo_t::SharesPoint(const OutlineInfo_t& other) const
{
    // The boxes are only a quick filter: x ranges 0 to 10 and 14 to 20 widen to -2 to 12 and 12 to
    // 22, which overlap without a common point.
    if (points.empty() || other.points.empty() || !Overlap(box, other.box))
        return false;
    const PointI lo{std::max(box.left, other.box.left), std::max(box.top, other.box.top)};
    const PointI hi{std::min(box.right, other.box.right), std::min(box.bottom, other.box.bottom)};
    auto [i, iEnd] = Range(points, lo, hi);
    auto [j, jEnd] = Range(other.points, lo, hi);
    const CommonTypes::LessXY less;
    // Merge walk: the smaller point can have no partner further on in the other list, so its index
    // advances.
    while (i < iEnd && j < jEnd) {
        if (points[i] == other.points[j])
            return true;
        if (less(points[i], other.points[j]))
            ++i;
        else
            ++j;
    }
    return false;
}

int CheckBordersToThin(Maths::CBorderTracer& tracer, std::vector<int>& thin)
{
    thin.clear();
    std::vector<OutlineInfo_t> records;
    if (const auto* outer = tracer.GetBorderPoints()) {
        const std::vector<PointI> points = Copy(*outer);
        records.emplace_back(points.begin(), points.end());
    }
    int holes = 0;
    if (tracer.GetFirstHole())
        while (const auto* hole = tracer.GetNextHole()) {
            const std::vector<PointI> points = Copy(*hole);
            records.emplace_back(points.begin(), points.end());
            ++holes;
        }
    for (size_t i = 0; i < records.size(); ++i)
        for (size_t j = i + 1; j < records.size(); ++j)
            if (records[i].SharesPoint(records[j])) {
                // Both partners are noted, so a contour with several neighbours appears
                // repeatedly: pairs 0-2 and 2-3 become 0, 2, 3 after sorting and removing repeats.
                thin.push_back(int(i));
                thin.push_back(int(j));
            }
    std::sort(thin.begin(), thin.end());
    thin.erase(std::unique(thin.begin(), thin.end()), thin.end());
    return 1 + holes;
}

void GetOutlines(Maths::CBorderTracer* tracer, OutlineList& outlines, bool thinCheck)
{
    // A null tracer leaves outlines as it was, whereas a missing outer border clears it.
    if (tracer == nullptr)
        return;
    const auto* outerBorder = tracer->GetBorderPoints();
    if (outerBorder == nullptr || outerBorder->numPoints <= 0) {
        outlines.clear();
        return;
    }
    const std::vector<PointI> outer = Copy(*outerBorder);
    std::vector<int> thin;
    int count = 1;
    if (thinCheck) {
        count = CheckBordersToThin(*tracer, thin);
    } else if (tracer->GetFirstHole()) {
        while (tracer->GetNextHole())
            ++count;
    }
    outlines.clear();
    outlines.reserve(size_t(count));
    outlines.push_back(outer);
    // Runs parallel to outlines, one slot for each entry, and is filled on first use; every push
    // to one needs a push to the other.
    std::vector<std::optional<OutlineInfo_t>> records(1);
    const auto recordOf = [&](size_t k) -> const OutlineInfo_t& {
        if (!records[k])
            records[k].emplace(outlines[k].begin(), outlines[k].end());
        return *records[k];
    };

    std::vector<std::vector<PointI>> holes;
    if (tracer->GetFirstHole())
        while (const auto* hole = tracer->GetNextHole())
            holes.push_back(Copy(*hole));
    std::vector<PointI> left;
    for (size_t h = 0; h < holes.size(); ++h) {
        const int k = int(h) + 1;
        // Needs thin in ascending order. Without thinCheck it is empty, so all holes are kept
        // unchanged.
        if (!std::binary_search(thin.begin(), thin.end(), k)) {
            outlines.push_back(holes[h]);
            records.emplace_back();
            continue;
        }
        std::vector<PointI> points = holes[h];
        // Brings the hole to one winding direction, since which side is left depends on it.
        if (Maths::AreaOfPolygon(points.data(), unsigned(points.size()), false) > 0)
            std::reverse(points.begin(), points.end());
        COrderStitchObjects::GetLeftSidePoints(points, left);
        if (left.empty())
            continue;
        OutlineInfo_t record(left.begin(), left.end());
        bool meets = false;
        // Compares with the entries kept so far, including replaced holes, so the order of the
        // holes affects the result.
        for (size_t e = 0; e < outlines.size() && !meets; ++e)
            meets = recordOf(e).SharesPoint(record);
        if (meets)
            continue;
        const size_t samples = std::min(left.size(), kMostInsideSamples);
        bool inside = true;
        for (size_t i = 0; i < samples && inside; ++i) {
            // Spreads the samples evenly from first to last point: 99 points give 50 samples at 0,
            // 2, up to 98. A single sample would otherwise divide by zero.
            const size_t at = samples == 1 ? 0 : i * (left.size() - 1) / (samples - 1);
            inside = Maths::CheckPointInPolygon(outer.data(), int(outer.size()), left[at]);
        }
        if (!inside)
            continue;
        outlines.push_back(left);
        records.emplace_back(std::move(record));
    }
    // Collapses neighbouring repeats only: A A B A becomes A B A, so a last point equal to the
    // first stays.
    for (auto& entry : outlines)
        entry.erase(std::unique(entry.begin(), entry.end()), entry.end());
}

} // namespace QorSoftware::ImageToStitches_DTS
