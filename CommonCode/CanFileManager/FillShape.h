#pragma once
// The scan-line fill router of the pattern fill: one fill area (outline and holes,
// in design units) is turned so that the stitch rows are horizontal, cut into scan
// lines one unit apart and sorted into groups that are sewn back and forth in one
// pass; the rows of a density are kept, and every stitch travels inside the shape.
// A router serves one stitch-creation call on one thread.
#include "CanFileManager/FillPatternImpl.h"
#include "CanFileManager/ScanLineGroup.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Graphics/BWMap.h"
#include "Maths/ScanLineFill.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;
using CommonTypes::RectI;

// Closed pixel contours of an outline with holes: program-curve contours (first type
// 0 or 1) and Bezier contours (2 to 5); others, and contours that give no pixels,
// are left out.
std::pair<std::vector<PointI>, std::vector<int>> GetShapePixelOnQorOrBezierCurve(const std::vector<PointI>& points,
                                                                               const std::vector<int>& types,
                                                                               const std::vector<int>& counts);
// The same through the closed sections form; every contour gets a count, also 0.
std::pair<std::vector<PointI>, std::vector<int>> GetShapePixelPointsVC2Closed(const std::vector<PointI>& points,
                                                                            const std::vector<int>& types,
                                                                            const std::vector<int>& counts);

class FillShape {
public:
    // Outlines wider or higher than this, or larger in all, are not filled: the router's
    // bitmaps grow with the area (a damaged record can hold any coordinates).
    static constexpr int kMaxShapeSide = 16384;
    static constexpr int64_t kMaxShapeArea = int64_t(1) << 25;
    // Groups are made as the scan lines need them (a group holds its connection tables
    // inline, so a tile of one group must not pay for hundreds); the table doubles.
    static constexpr int kFirstGroups = 4;
    static constexpr int kNarrowGapWidth = 5;
    static constexpr int kNarrowGapDepth = 19;
    static constexpr double kDegreesToRadians = 0.017453292;
    static constexpr double kRowStitchLength = 120;
    static constexpr int kDetourStitchLength = 10;

    FillShape();
    ~FillShape();
    FillShape(const FillShape&) = delete;
    FillShape& operator=(const FillShape&) = delete;

    // Shape preparation, in the order a caller uses it.
    bool RotateFillArea(std::vector<PointI>& points, const std::vector<int>& counts, const int& angle);
    bool GetScanLines(const std::vector<PointI>& points, const std::vector<int>& types, const std::vector<int>& counts,
                      int compensation, bool curveHandling);
    void GroupScanLines();
    void RemoveUnusedLineFromGroupsNormal(int spacing);
    void RemoveUnusedLineFromGroupsGradient2(const std::vector<int>& rowValues, int value);
    int GetScanlineYRange() const;
    void BackupScanlineGroups(std::vector<ScanLineGroup>& copy) const;
    void RestoreScanlineGroups(const std::vector<ScanLineGroup>& copy);

    // The border of the prepared shape (shapePixelPoints, contourPointCounts), traced
    // from the scan lines GetScanLines left; until then those hold the outline's pixels.
    // The detours call it; it traces once.
    void TraceContours();

    int GetPointInShape(int x, int y) const { return shapeBitmap->GetPixelSolidBorder(x, y) ? 1 : 0; }
    bool CheckLineInShape(PointI a, PointI b, int step) const;

    // Travel inside the shape and the needle-point output.
    void AddStitchesWithPatternBetweenTwoPoints(int x1, int y1, int x2, int y2, optional<double> maxLength = {});
    std::vector<PointI> GetInShapePathPoints(int x1, int y1, int x2, int y2);
    std::vector<PointI> GetRouteInsideShape(const PointI& a, const PointI& b);
    int GetContourNumber(const PointI& p, PointI& onContour) const;
    void GetShortestRoute(const int& contour, const PointI& a, const PointI& b, std::vector<PointI>& route) const;
    void GetSortedContourPoints();
    static int FindPositionOfPointOnContour(const PointI* points, int& count, const PointI& p);
    static void GetNeedlePtsFromPixelLine(std::vector<PointI>& out, const std::vector<PointI>& pixelLine,
                                          int stitchLength);
    void RotateStitchPattern(int x1, int y1, int x2, int y2, optional<double> maxLength = {});
    void RotateStitchPatternHorizontalLine(int x1, int y, int x2);
    void RotateStitch(int x1, int y1, int x2, int y2, double maxLength);
    PointI RotateStartPoint() const;

    // Route and sewing of the groups.
    struct PathNode {
        int group = 0;
        int end = 0; // 1 the group's top (first line), 0 its bottom (last line)
        int sew = 0; // 1 sewn from this end, finishing toward the next node; 0 travel to this end
        friend bool operator==(const PathNode&, const PathNode&) = default;
    };
    void SetUpPattern(int patternNumber, int spacing);
    void SetUpUserPattern(int userPattern);
    void StitchGroups(int angle, int spacing, bool flag);
    double FindClosestGroupLine(PointI p, int& group, int& line, int& upperHalf) const;
    void GetInitialRoute(int rootGroup, int rootEnd);
    void FindNextNode(int parent, int group, int entryEnd);
    void AdjustRouteForStartEndPosition(int group, int end);
    void StitchPointToGroupEnd(int group, int line, int end);
    void StitchGroupsInOrder(int, int, int endLine);
    void StitchDown(const ScanLineGroup& group);
    void StitchUp(const ScanLineGroup& group);
    PointI StitchOneGroup(const ScanLineGroup& group, PointI target, int startEnd);
    void StitchLastGroup(int group, int startEnd, int endLine);
    void TopTuckInRight(const ScanLineGroup& group);
    void TopTuckInLeft(const ScanLineGroup& group);
    void BottomTuckInRight(const ScanLineGroup& group);
    void BottomTuckInLeft(const ScanLineGroup& group);
    ScanLineCenter StartTopRightEndBottomLeft(const ScanLineGroup& group);
    ScanLineCenter StartTopLeftEndBottomRight(const ScanLineGroup& group);
    ScanLineCenter StartTopLeftEndBottomLeft(const ScanLineGroup& group);
    ScanLineCenter StartTopRightEndBottomRight(const ScanLineGroup& group);
    ScanLineCenter StartBottomRightEndTopLeft(const ScanLineGroup& group);
    ScanLineCenter StartBottomLeftEndTopRight(const ScanLineGroup& group);
    ScanLineCenter StartBottomLeftEndTopLeft(const ScanLineGroup& group);
    ScanLineCenter StartBottomRightEndTopRight(const ScanLineGroup& group);
    void AddStitchesWithPatternBetweenTwoPointsAndTurn(int xFrom, int y, int xTo, int y2, int nextX, int nextY);
    // Gradient passes: the same route without detours into point groups, no tuck-ins,
    // travel along the groups' edges with stitches of at most 40.
    void StitchGroupsOutside(int angle);
    bool StitchGroupsOutside(int angle, PointI& first, int& tieType);
    int OptimizeRouteGradientFill();
    bool IsTransitGroup(int group) const;
    bool IsNodeDeadEnd(int index) const;
    static int DecideTieStitchType(double angle);
    PointI StitchPointToGroupEndOutside(int group, int line, int end);
    void StitchGroupsInOrderOutside(int, int endLine, int, PointI current);
    PointI StitchUpOutside(const ScanLineGroup& group, PointI current);
    PointI StitchDownOutside(const ScanLineGroup& group, PointI current);
    PointI StitchOneGroupNoTuckIn(const ScanLineGroup& group, int startEnd, PointI current);
    void StitchLastGroupOutside(int group, int startEnd, int endLine, PointI current);
    PointI StitchOneGroupNoTuckInPreferedFinish(const ScanLineGroup& group, PointI preferredFinish, int startEnd,
                                                PointI current);
    static constexpr double kGradientTravelLength = 40;

    // 3, 2, 1 or 0 rows a travel dives into a group before its first row.
    static int TuckDepth(const ScanLineGroup& group);

    // The steps of GetScanLines and GroupScanLines, open for the route planning and tests.
    void ApplyCompensation(int compensation);
    void CloseNarrowGaps();
    void PutScanlineInGroups(const ScanLineCenter& centre, std::vector<int>& openGroups);
    void RemoveSingleDiviviredGroup(int g);
    bool RemoveDualDiviviredGroup(int g);

    RectI boundingRect{0, 0, 0, 0};
    int stitchAngle = 0;
    int travelStep = 2;
    int groupCount = 0;
    PointI bitmapOrigin{0, 0};
    std::vector<Maths::Sline> scanLines;
    std::unique_ptr<Graphics::BWMap> shapeBitmap;
    std::unique_ptr<FillPatternImpl> pattern;
    PointI centre{0, 0};
    std::vector<ScanLineGroup> groups;
    std::vector<PointI> shapePixelPoints;
    std::vector<int> contourPointCounts;
    std::vector<PointI> sortedContourPoints;
    bool checkDetours = false;
    int startIndex = 0;
    int endIndex = 0;
    PointI tileOrigin{0, 0};
    PointI startPoint{0, 0};
    PointI endPoint{0, 0};
    bool gradientSwitch = true;
    std::vector<PointI> needlePoints;
    std::vector<double> maxStitchLengths;
    std::vector<PathNode> route;

private:
    // True when both ends are inside and the straight line between them leaves the shape.
    bool NeedsDetour(int x1, int y1, int x2, int y2) const;
    void Travel(PointI from, PointI to) { AddStitchesWithPatternBetweenTwoPoints(from.x, from.y, to.x, to.y); }
    // Stitches from x1 along row y to each penetration before x2; the last one reached.
    int StitchRowToLastPenetration(int x1, int y, int x2);
    void AppendUnlessLast(const PathNode& node);
    void TravelOutside(PointI from, PointI to)
    {
        AddStitchesWithPatternBetweenTwoPoints(from.x, from.y, to.x, to.y, kGradientTravelLength);
    }
    PointI TravelAlongEdge(const ScanLineGroup& group, PointI from, const std::vector<int>& lines, bool left);
    int LastSewnNode() const;
    void PrepareGradientRoute(int& endLine, int& startGroup, int& startLine, int& startEnd);
    PointI GroupEndPoint(const PathNode& node) const;
    void TuckIn(const ScanLineGroup& group, bool top, bool right);
    ScanLineCenter Sew(const ScanLineGroup& group, bool fromTop, bool firstRightToLeft);
    int FindDiviviredGapInNextY(size_t index, size_t& nextIndex, int& width) const;
    bool CheckRestOfRange(size_t index, int depth, int limit) const;
    void CreateMemoryBitmap();
    void UpdateShapePixelPoints();
    void RemoveUnusedLines(int spacing, const std::vector<bool>* mask);
    ScanLineGroup& NewGroup();
    void RemoveGroupAndRenumber(int g);
    PointI Turn(PointI p, int angle) const;

    struct TurnCache {
        int angle = 0;
        double cs = 1;
        double sn = 0;
    };
    mutable TurnCache m_turn;
    struct Cut {
        size_t index; // steps from the line's start
        PointI point;
    };
    std::vector<Cut> m_cuts;
    std::vector<int> m_candidates;
    bool m_contoursPending = false;
};

} // namespace QorSoftware
