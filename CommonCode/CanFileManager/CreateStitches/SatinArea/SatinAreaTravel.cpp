// Travel inside a satin area: hidden along the middles of the sections, which the satin
// covers later, or along the outline.
#include "CanFileManager/CreateStitches/SatinArea/SatinArea.h"

#include "Maths/LinePrimitives.h"

#include <algorithm>

namespace ShapeListObjects {

namespace {

constexpr int32_t kCornerPoint = 1;
constexpr int32_t kCurvePoint = 0;
constexpr CSatinArea::TravelType kHiddenTravel = 0;
constexpr CSatinArea::TravelType kFirstEdgeTravel = 1;
constexpr CSatinArea::TravelType kEdgeTravelAvoidingHead = 2;
// Values 1 to 3 travel along the outline. StitchChosenType tests them as a range, so they must
// stay consecutive.
constexpr CSatinArea::TravelType kLastEdgeTravel = 3;

// Counts the path segments that cross the head. The inner loop stops at the first hit, so a
// segment crossing it several times counts once.
int CrossingsWith(const std::vector<PointI>& path, const std::vector<PointI>& head)
{
    int crossings = 0;
    for (size_t i = 1; i < path.size(); ++i)
        for (size_t j = 1; j < head.size(); ++j)
            if (QorSoftware::Maths::LineIntersect(path[i - 1], path[i], head[j - 1], head[j])) {
                ++crossings;
                break;
            }
    return crossings;
}

} // namespace

// Travels from currentPoint to a pixel in the way travelType asks. Hidden travel that can't place
// its ends in sections falls back to the outline, and an unknown type makes one straight stitch.
void CSatinArea::StitchChosenType(int32_t pixel, std::vector<PointI>& output)
{
    if (m_pixels.empty())
        return;
    const PointI target = m_pixels[size_t(std::clamp(pixel, 0, PixelCount() - 1))];
    if (travelType == kHiddenTravel && AddHiddenTravelByInterpolation(output, currentPoint, target))
        return;
    if (travelType == kHiddenTravel || (travelType >= kFirstEdgeTravel && travelType <= kLastEdgeTravel)) {
        EdgeTravel(currentPoint, target, output);
        currentPoint = target;
        return;
    }
    // The starting point is added unless the output already ends there, which avoids a stitch of
    // no length.
    if (output.empty() || output.back() != currentPoint)
        output.push_back(currentPoint);
    output.push_back(target);
    currentPoint = target;
}

// Finds the section whose stretch of outline holds the pixel. Side 2 is tested from its end to its
// start because it runs against the outline. A rung pixel belongs to two sections and the lower
// index wins.
int32_t CSatinArea::SectionOfPixel(int32_t pixel) const
{
    auto onRun = [&](int32_t from, int32_t to) { return Mod(int64_t(pixel) - from) <= Mod(int64_t(to) - from); };
    for (size_t k = 0; k < m_sections.size(); ++k) {
        const CStitchingSection& s = m_sections[k];
        if (onRun(s.side1Start, s.side1End) || onRun(s.side2End, s.side2Start))
            return int32_t(k);
    }
    return -1;
}

// Leads the travel through the sections between the two points, each handled by
// AddHiddenTravelForSection. False is returned before anything is added, so the caller can still
// choose another way.
bool CSatinArea::AddHiddenTravelByInterpolation(std::vector<PointI>& output, const PointI& from, const PointI& to)
{
    if (m_pixels.empty())
        return false;
    const int32_t a = GetIndexOnPixelLine(from), e = GetIndexOnPixelLine(to);
    const int32_t sa = SectionOfPixel(a), se = SectionOfPixel(e);
    if (sa < 0 || se < 0)
        return false;
    if (sa < se) {
        // The real pixels are passed for the first and last section; -1 elsewhere means the
        // section is crossed over its whole length.
        for (int32_t k = sa; k <= se; ++k)
            AddHiddenTravelForSection(output, k, 1, k == sa ? a : -1, k == se ? e : -1);
    } else {
        for (int32_t k = sa; k >= se; --k)
            AddHiddenTravelForSection(output, k, -1, k == sa ? a : -1, k == se ? e : -1);
    }
    return true;
}

// Lays a running stitch along the middle of a section by averaging opposite pixels of its two
// sides. It starts at currentPoint and leaves it at the end of the output.
void CSatinArea::AddHiddenTravelForSection(std::vector<PointI>& output, int32_t section, int32_t direction,
                                           int32_t fromPixel, int32_t toPixel)
{
    if (section < 0 || size_t(section) >= m_sections.size() || m_pixels.empty())
        return;
    const CStitchingSection& s = m_sections[size_t(section)];
    const bool up = direction > 0;
    // Side A is followed forwards along the outline and side B backwards. Travelling down
    // exchanges the sides so that this holds in both directions.
    const int32_t aStart = up ? s.side1Start : s.side2End, aEnd = up ? s.side1End : s.side2Start;
    const int32_t bStart = up ? s.side2Start : s.side1End, bEnd = up ? s.side2End : s.side1Start;
    const int64_t nA = int64_t(Mod(int64_t(aEnd) - aStart)) + 1;
    const int64_t nB = int64_t(Mod(int64_t(bStart) - bEnd)) + 1;
    // The side with fewer pixels sets the number of steps. A side of a single pixel gives 0 and no
    // travel, which also keeps w from being a zero divisor below.
    const int64_t w = std::min(nA, nB) - 1;
    if (w <= 0)
        return;
    // Converts a pixel into a step along the section: 10 pixels along a side A of 21 with w = 20
    // gives step 10. A pixel on neither side, or -1, gives the default, which is the near end for
    // the start and the far end for the target.
    auto stepOf = [&](int32_t pixel, int64_t none) {
        if (pixel < 0)
            return none;
        int64_t step = none;
        if (Mod(int64_t(pixel) - aStart) <= nA - 1)
            step = w * (Mod(int64_t(pixel) - aStart) + 1) / nA;
        if (Mod(int64_t(bStart) - pixel) <= nB - 1)
            step = w * (Mod(int64_t(bStart) - pixel) + 1) / nB;
        return step;
    };
    const int64_t first = stepOf(fromPixel, 0), last = stepOf(toPixel, w);
    if (last <= first)
        return;
    std::vector<PointI> line{currentPoint};
    std::vector<int32_t> types{kCornerPoint};
    for (int64_t step = first; step <= last; ++step) {
        const PointI pa = m_pixels[size_t(Mod(aStart + step * nA / w))];
        const PointI pb = m_pixels[size_t(Mod(bStart - step * nB / w))];
        const PointI mid{int32_t((int64_t(pa.x) + pb.x) / 2), int32_t((int64_t(pa.y) + pb.y) / 2)};
        // Neighbouring steps can round to the same middle point; repeats are left out so that the
        // line has no empty segments.
        if (mid != line.back()) {
            line.push_back(mid);
            types.push_back(kCurvePoint);
        }
    }
    if (line.size() < 2)
        return;
    CStitchManager::RunningStitch(line.data(), types.data(), int32_t(line.size()), stitchLength, output, true,
                                  EQorCurveHandling::CornerFlagCurve);
    if (!output.empty())
        currentPoint = output.back();
}

// Copies the outline from one pixel to the other in the given direction, both ends included, so
// equal ends give one pixel.
std::vector<PointI> CSatinArea::EdgePath(int32_t from, int32_t to, bool forward) const
{
    std::vector<PointI> path;
    const int32_t steps = forward ? Mod(int64_t(to) - from) : Mod(int64_t(from) - to);
    path.reserve(size_t(steps) + 1);
    for (int32_t i = 0; i <= steps; ++i)
        path.push_back(m_pixels[size_t(Mod(int64_t(from) + (forward ? i : -i)))]);
    return path;
}

// Sews along the outline between the pixels nearest to the two points and returns the number of
// pixels on that path, not the number of stitches.
double CSatinArea::EdgeTravel(PointI from, PointI to, std::vector<PointI>& output)
{
    if (m_pixels.empty()) {
        currentPoint = to;
        return 0;
    }
    const int32_t v = GetIndexOnPixelLine(from), h = GetIndexOnPixelLine(to);
    // The shorter way is taken; with equal lengths it goes backwards.
    const bool forward = Mod(int64_t(h) - v) < Mod(int64_t(v) - h);
    std::vector<PointI> path;
    if (travelType == kEdgeTravelAvoidingHead && m_keptHead) {
        std::vector<PointI> ahead = EdgePath(v, h, true), back = EdgePath(v, h, false);
        // With a kept head, fewer crossings decide instead of length, and equal counts again go
        // backwards.
        path = CrossingsWith(ahead, *m_keptHead) >= CrossingsWith(back, *m_keptHead) ? std::move(back)
                                                                                      : std::move(ahead);
    } else {
        path = EdgePath(v, h, forward);
    }
    if (path.size() >= 2) {
        const std::vector<int32_t> types(path.size(), kCurvePoint);
        CStitchManager::RunningStitch(path.data(), types.data(), int32_t(path.size()), stitchLength, output, true,
                                      EQorCurveHandling::CornerFlagCurve);
    }
    currentPoint = to;
    return double(path.size());
}

// Goes to the pixel along the outline even when travelType asks for hidden travel. The stitching
// cases end with it, after the satin that could cover a hidden path is already sewn.
std::pair<PointI, double> CSatinArea::StitchEdgeType(int32_t pixel, std::vector<PointI>& output)
{
    if (m_pixels.empty())
        return {currentPoint, 0};
    const PointI target = m_pixels[size_t(std::clamp(pixel, 0, PixelCount() - 1))];
    const double result = EdgeTravel(currentPoint, target, output);
    currentPoint = target;
    return {target, result};
}

} // namespace ShapeListObjects
