#pragma once
// The stipple fill: one meandering line through a grid of hexagonally packed cells laid
// over the shape, from the start point along the outline, round the holes and through
// every cell well inside, to the end point; joined by smooth cubic sections when asked.
#include "Fundamentals/CommonTypes.h"
#include "Maths/ScanLineFill.h"

#include <cstdint>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

struct FillShapeInfo;

class CVermicelliFill {
public:
    struct Cell {
        int32_t row = 0;
        int32_t column = 0;
        bool used = false; // on a route, or given up
        int64_t value = 0; // inside pixels of the cell's rectangle
    };

    // Through the installed speciality-fill generators: the needle points.
    std::vector<PointI> MakeStitches(const FillShapeInfo& contours) const;

    // The generator itself, once per object: contours outline first, in design units.
    // Replaces out with the needle points, leaves it untouched when there are none.
    void MakeStitches(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                      const std::vector<int32_t>& counts, std::vector<PointI>& out);

    // Grid and outline routes.
    bool GetScanLines(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                      const std::vector<int32_t>& counts);
    bool SetCellValuesInGrid();
    PointI GetCellCenterPoint(int32_t column, int32_t row) const;
    void GetCellColRowPosition(PointI p, int32_t& column, int32_t& row) const;
    void CreateOutlineRoute(std::vector<PointI>& longRoute, std::vector<PointI>& shortRoute) const;
    void FindCellPathAlongPixelRoute(const std::vector<PointI>& pixels, std::vector<int32_t>& route) const;
    void ReduceEdgeCellsFromPath(std::vector<int32_t>& route) const;
    void GetInShapeAlternativeRoute(std::vector<int32_t>& route, bool temporaryMarks);
    bool GetExpandedPath(int32_t previous, int32_t cell, int32_t next, std::vector<int32_t>& arc) const;
    void MakeMainPathUsingOutline(std::vector<int32_t>& mainRoute, std::vector<int32_t>& secondRoute);
    void MakeRoundPathForHoles(std::vector<int32_t>& rings, std::vector<int32_t>& ringCounts);
    void ExamineRouteIntersection(std::vector<int32_t>& mainRoute, const std::vector<int32_t>& secondRoute,
                                  const std::vector<int32_t>& rings, const std::vector<int32_t>& ringCounts,
                                  std::vector<int32_t>& crossings) const;

    // Route coverage.
    void MakePath(std::vector<int32_t>& route);
    void ExpandPathToCoverShape(std::vector<int32_t>& route);
    bool FoundTwoNearbyUnusedCells(int32_t k, int32_t l, int32_t& c1, int32_t& c2) const;
    bool FoundOneNearbyUnusedCell(int32_t k, int32_t l, int32_t& c) const;
    bool IsThreeCellsInOneLine(int32_t a, int32_t b, int32_t c) const;
    bool CheckAndLinkBackSkippedCell(std::vector<int32_t>& route, bool& isolated, int32_t& keyCell);
    int32_t CountUnusedNonemptyCells(std::vector<int32_t>* cellsOut) const;
    int32_t GetIsolateLevelOfCell(int32_t cell) const;
    void LocateSurroundingCells(int32_t cell, const std::vector<int32_t>& route, int32_t (&neighbours)[6],
                                int64_t (&positions)[6]) const;
    bool JoinCellIntoRouteMethod1(int32_t cell, std::vector<int32_t>& route, const int64_t (&positions)[6]) const;
    bool JoinCellIntoRouteMethod2(int32_t cell, std::vector<int32_t>& route, const int32_t (&neighbours)[6],
                                  const int64_t (&positions)[6]) const;
    bool TakeInUnusedKeyCellToPath(std::vector<int32_t>& route, const std::vector<int32_t>& secondRoute,
                                   const std::vector<int32_t>& rings, const std::vector<int32_t>& ringCounts,
                                   const std::vector<int32_t>& crossings, int32_t keyCell);
    // Adjacent flag and the direction of b from a (5 when not adjacent).
    std::pair<bool, int32_t> TwoCellCanBeDivivired(int32_t a, int32_t b) const;

    // Smooth pixel line of cubic sections.
    static bool CreateSmoothPixelLine(const std::vector<PointI>& points, std::vector<PointI>& pixels);
    static void CreatePHCubicPixelLine(const PointI* points, const int32_t* types, int32_t count,
                                       std::vector<PointI>& pixels);
    static bool MakePHCurveSection(PointI a, double startAngle, PointI b, double endAngle,
                                   std::vector<PointI>& section);
    static void GetPHCubicControlPoints(double x0, double y0, double x1, double y1, std::vector<double>& out);
    static void CreatePHCubicSectionPixels(const std::vector<double>& control, PointI a, PointI b,
                                           std::vector<PointI>& section);
    static double GetTangentDirection(PointI a, PointI b, PointI c);

    // Needle points.
    void MakeStitchPoints(const std::vector<int32_t>& route, bool dropBackAndForth, std::vector<PointI>& out);
    void ProcessCtrlPts(std::vector<PointI>& points);
    void RandomrizeStraightSections(std::vector<PointI>& points);
    static void CollectPointsOnFixedStep(const std::vector<PointI>& pixels, std::vector<PointI>& out,
                                         int32_t step);
    static bool GetCurveTangentAngles(const PointI* pixels, int32_t count, std::vector<double>& angles);
    static int CompareValue(const int* a, const int* b) { return *a - *b; }

    // One draw of the fill's sequence, 0 to 15, never the value drawn last into memory.
    int32_t DrawValue(int64_t& memory);

    std::vector<PointI> shapePixels; // bitmap coordinates, outline first
    std::vector<int32_t> contourPixelCounts;
    int32_t startIndex = 0, endIndex = 0;
    PointI startPoint{0, 0}, endPoint{0, 0}; // bitmap coordinates
    int32_t stitchLength = 40;
    bool curveLine = false;
    bool curveHandling = false;
    int32_t cellWidth = 30, rowHeight = 30, oddRowShift = 15;
    int64_t fullCellValue = 0;
    int32_t oddRowNeighbours[6] = {};
    int32_t evenRowNeighbours[6] = {};
    SizeI bitmapSize{0, 0};
    std::vector<uint8_t> shapeBitmap;
    int32_t columnCount = 0, rowCount = 0;
    std::vector<Cell> cells;
    uint32_t randomState = 0;
    // The last draws of the expansion and of the straight-run wiggle; every run of
    // MakeStitches starts them afresh, so a fill stitches the same on any thread.
    int64_t expandRandLast = 8, straightRandLast = 8;
    std::vector<Maths::Sline> scanLines;
    PointI origin{0, 0};
    RectI boundingRect;

private:
    const int32_t* Neighbours(int32_t cell) const;
    bool InGrid(int32_t cell, int32_t offset) const;
    int32_t Direction(int32_t from, int32_t to) const;
    bool Full(int32_t cell) const;
    int64_t FullThreshold() const;
    int32_t CellOf(PointI p) const;
    PointI Centre(int32_t cell) const;
    bool Inside(PointI designPoint) const;
    // Cells of the grid over the bitmap with every cell size times factor.
    int64_t GridCells(int64_t factor) const;
    // A grid beyond kMaxStippleCells is coarsened: the cell sizes (and the full-cell
    // value with their area) grow by the smallest whole factor that brings it within,
    // so a large shape at a fine spacing is filled at a wider spacing, never left empty.
    void CoarsenGridToLimit();
    void MoveInside(std::vector<PointI>& designPoints) const;
};

} // namespace QorSoftware
