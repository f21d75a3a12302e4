#pragma once
// Clean-up of a couched yarn's needle points before they become stitches: stitches
// shorter than about 1 mm removed, tight corners smoothed by two or three points, and
// tie stitches at both ends. The steps work on double-precision point lists; the
// public entry points take and return float points.
#include <vector>

namespace QorSoftware::Qh4::YarnStitchAlgorithm {

struct PointF {
    float x = 0, y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

std::vector<PointF> RemoveShortStitches(const std::vector<PointF>& line);
std::vector<PointF> SmoothTightCorners(const std::vector<PointF>& line);
std::vector<PointF> AddTieStitches(const std::vector<PointF>& line, int count);

} // namespace QorSoftware::Qh4::YarnStitchAlgorithm

namespace QorSoftware::Qh4::RibbonTestJoin {

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// An ordered point list; every edit reads the count through Length().
class VPoint {
public:
    VPoint() = default;
    explicit VPoint(std::vector<Point> pts) : points(std::move(pts)) {}
    int Length() const { return int(points.size()); }
    std::vector<Point> points;
};

VPoint Convert(const std::vector<YarnStitchAlgorithm::PointF>& line);
std::vector<YarnStitchAlgorithm::PointF> Convert(const std::vector<Point>& line);

class ArrayMethods {
public:
    // Overwrites dst[di ... di+n-1] with src[si ... si+n-1]; std::out_of_range for any
    // index outside either list or a length below 1.
    static void Copy(const VPoint& src, int si, VPoint& dst, int di, int n);
};

class YarnAttachmentLogic {
public:
    static VPoint RemoveShortStitches(VPoint line);
    static VPoint SmoothTightCorners(VPoint line);
    static VPoint AddTieStitches(VPoint line, int count);
    static VPoint DeletePoints(VPoint list, int index, int count);
    // The `count` points at `index` replaced by every point of `inserted`.
    static VPoint InsertPoints(VPoint list, int index, int count, VPoint inserted);
    static VPoint InsertStraightStitches(Point from, Point to, int lead, int spacing);
};

} // namespace QorSoftware::Qh4::RibbonTestJoin
