#pragma once
// The crosshatch fill: straight hatch lines in one or more directions cut to an outline
// with holes and joined into one needle path from a start to an end point on the
// outline, travelling along the outline and holes between hatch segments.
#include "Fundamentals/ArrayMFC.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;

class CCrossHatchFill {
public:
    // One crossing of a hatch line with a shape line.
    struct IntersectionInfo {
        int32_t hatchSet = 0;  // position of the line set in angles
        int32_t hatchLine = 0; // line within its set
        int32_t contour = 0;   // shape line, 0 the outline
        int32_t vertex = 0;    // pixel index in that shape line
        PointF point;
        int32_t state = 0;           // 0 free, 1 used by a path, 2 ignored
        int32_t onShapePartner = -1; // joined along the shape line; its own index when alone
        int32_t inShapePartner = -1; // other end of its hatch segment
        int32_t index = 0;           // own position in the list
    };
    using ShapeLines = std::vector<std::vector<PointF>>;
    using HatchSets = std::vector<std::vector<PointF>>; // each: N starts, then N ends
    using Paths = std::vector<std::vector<PointI>>;
    using PathTypes = std::vector<std::vector<int32_t>>;
    using PathNodes = std::vector<std::vector<int32_t>>;

    // Hatch line sets beyond this many lines (corrupt coordinates) are not made.
    static constexpr int64_t kMaxHatchLines = int64_t(1) << 20;

    // Points of every curve concatenated (outline first), one type per point, the point
    // count per curve. Counts that run past the points end the shape there.
    void SetShapeInfo(const std::vector<PointI>& points, const std::vector<int32_t>& pointTypes,
                      const std::vector<int32_t>& curveCounts, int32_t startIndex, int32_t endIndex);
    // The whole generation: true with the path and its types (1 corner, 0 smooth), false
    // with both left as they were.
    bool MakeCrosshatchFill(std::vector<PointI>& points, std::vector<int32_t>& types, PointI start, PointI end) const;
    // Through the installed speciality-fill generators (by default the generation above);
    // empty on failure.
    std::vector<PointI> MakeCrosshatchFill(std::vector<int32_t>& typesOut, const PointI& start,
                                           const PointI& end) const;

    // Appends N starts then N ends of parallel lines spacing apart crossing the whole
    // rectangle; returns N (0 when there would be more than kMaxHatchLines).
    static int32_t MakeHatchLines(std::vector<PointF>& lines, const RectI& rect, int32_t angle, int32_t spacing);

    // Crossings of holes that lie outside the outline's bounding rectangle are dropped.
    static void CollectIntersectInfo(std::vector<IntersectionInfo>& out, const ShapeLines& shapeLines,
                                     const HatchSets& sets);
    static bool CompareIntersectionPoint(const IntersectionInfo& a, const IntersectionInfo& b);
    static bool CompareIntersectionPoint2(const IntersectionInfo& a, const IntersectionInfo& b);

    static bool MakeInShapePairs(std::vector<IntersectionInfo>& crossings, const ShapeLines& shapeLines,
                                 const HatchSets& sets);
    static bool MarkOnShapePartners(std::vector<IntersectionInfo>& crossings);
    static bool HatchLineOverlapShapeLine(const ShapeLines& shapeLines, const HatchSets& sets,
                                          const IntersectionInfo& a, const IntersectionInfo& b);
    static bool CheckPointInShape(const PointF& p, const ShapeLines& shapeLines);
    static bool CheckPointInPolygon(const PointF* points, int32_t count, const PointF& p);
    static bool IsPixelOnShapes(const PointF& p, const ShapeLines& shapeLines);

    static void AddInShapeTravelPath(std::vector<PointI>& points, std::vector<int32_t>& types,
                                     const IntersectionInfo& a, const IntersectionInfo& b);
    void AddOnShapeTravelPath(std::vector<PointI>& points, std::vector<int32_t>& types, const ShapeLines& shapeLines,
                              int32_t contour, int32_t from, int32_t to) const;
    // A stitch length below 1 counts as 1.
    static void AddStitchPointAlongPixelLine(std::vector<PointI>& points, std::vector<int32_t>& types,
                                             const PointF* pixels, int32_t count, int32_t stitchLength);
    static void FindCorners(const PointF* pixels, int32_t count, CArray_MFC<int>& corners);
    static double GetInsideAngleOnContour(unsigned index, const PointF* pixels, int32_t count, int32_t window);
    static void RemoveAdjacentCorners(CArray_MFC<int>& corners);

    bool MakeTravelPaths(Paths& points, PathTypes& types, PathNodes& nodes, std::vector<IntersectionInfo>& crossings,
                         int32_t endVertex) const;
    void MakeCombinedPath(std::vector<PointI>& points, std::vector<int32_t>& types, const Paths& paths,
                          const PathTypes& pathTypes, const PathNodes& pathNodes,
                          const std::vector<IntersectionInfo>& crossings) const;

    void MakeInitialTravelPath(std::vector<int32_t>& nodes, std::vector<int32_t>& kinds, int32_t endVertex,
                               std::vector<IntersectionInfo>& crossings) const;
    static void AddToPathUnusedNodeAndInShapePartner(std::vector<int32_t>& nodes, std::vector<int32_t>& kinds,
                                                     int32_t crossing, std::vector<IntersectionInfo>& crossings);
    static void JoinInIsolatedPoints(std::vector<int32_t>& nodes, std::vector<int32_t>& kinds,
                                     std::vector<IntersectionInfo>& crossings);
    void MakeTravelPathZigzag(const std::vector<int32_t>& nodes, const std::vector<int32_t>& kinds,
                              int32_t endVertex, const std::vector<IntersectionInfo>& crossings,
                              std::vector<PointI>& points, std::vector<int32_t>& types) const;

    int32_t gap = 100;
    std::vector<int32_t> angles{45, 135};
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    int32_t travelStitchLength = 20;
    int32_t stitchLengthInner = 15;
    bool singlePass = true;
    int32_t zigzagWidth = 6;
    ShapeLines shapeLines; // outline, then holes: closed connected pixel lines
    RectI boundingRect{};  // of the outline's pixel line, inclusive

    // The shape as given to SetShapeInfo.
    std::vector<PointI> points;
    std::vector<int32_t> pointTypes;
    std::vector<int32_t> curveCounts;
};

} // namespace QorSoftware
