#pragma once
// Finds the 8-connected shapes of a bitmap, follows their outer borders and the
// borders of their holes, and delivers them as pixel chains with corner flags or as
// curve control points. The caller sets the public inputs, calls CreateBorderPoints
// once and then reads the borders shape by shape.
#include "Fundamentals/CommonTypes.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/ScanLineFill.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointI;
using CommonTypes::SizeI;

class CBorderTracer {
public:
    struct BorderInfo {
        const PointI* points = nullptr;
        const int* pointTypes = nullptr;
        int32_t numPoints = 0;
    };

    CBorderTracer() = default;
    ~CBorderTracer();
    CBorderTracer(const CBorderTracer&) = delete;
    CBorderTracer& operator=(const CBorderTracer&) = delete;

    void CreateBorderPoints();
    // The same borders for the bitmap of m_size whose set pixels are these runs (in
    // any order; overlapping and touching runs join, pixels outside the size are
    // dropped): the work follows the runs and the borders, not the area. m_image is
    // not read. Up to m_denseRunCanvasPixels pixels the walk uses a cell per pixel,
    // above it sorted rows of what the walk touched (0 always takes the rows).
    void CreateBorderPointsFromRuns(const std::vector<Sline>& runs);
    static constexpr int64_t kDenseRunCanvasPixels = int64_t(1) << 16;
    // Outer border of m_currentShape, or null.
    BorderInfo* GetBorderPoints();
    bool GetFirstHole();
    BorderInfo* GetNextHole();
    // Index of the n-th kept border of a shape, or -1; offset = result points before it.
    int LocateShape(int shape, int n, int& offset) const;

    // Corners of a point chain (closed when its last point repeats its first).
    static void FindCorners(const PointI* points, int count, std::vector<int>& corners, int window,
                            double cornerAngle, double candidateAngle);
    static void FindCorners(const PointI* points, int count, std::vector<int>& corners);
    // Inside angle at point i in degrees: 180 straight, 0 a hairpin.
    static double GetInsideAngleOnContour(unsigned i, const PointI* points, int count, int window);
    static void RemoveAdjacentCorners(std::vector<int>& corners);

    // Inputs.
    SizeI m_size;
    const int32_t* m_image = nullptr;
    int m_holeIndex = 0;
    // Results.
    std::vector<PointI> m_outPoints;
    std::vector<int> m_outLengths;
    std::vector<int> m_outTypes;
    // Working data, emptied at the end of CreateBorderPoints.
    std::vector<PointI> m_tracedPoints;
    std::vector<int> m_tracedLengths;
    std::vector<int> m_borderShapes;
    int m_minimumHoleLength = 30;
    // Owned; when set only the shape containing it is kept.
    PointI* m_seedPoint = nullptr;
    bool m_reduceToControlPoints = true;
    bool m_markAllPointsAsCorners = false;
    int m_numberOfShapes = 0;
    int m_currentShape = 1;
    bool m_acceptSeedOnBorder = false;
    int64_t m_denseRunCanvasPixels = kDenseRunCanvasPixels;
    ReduceControlPointsPrecision m_precision = ReduceControlPointsPrecision::Coarse;
    BorderInfo m_borderInfo;

    void BorderTracing(PointI start, bool outer, std::vector<int32_t>& labels, std::vector<PointI>& border) const;
    bool FindNextPixel(PointI current, int step, PointI previous, std::vector<int32_t>& labels, PointI& next) const;
    bool IsThisOutlineAcceptable(const std::vector<PointI>& border);
    bool IsThisHoleAcceptable(const std::vector<PointI>& border, bool ofLastKeptShape) const;
    void CreateControlPointsSet();

private:
    void BeginTracing();
    void EndTracing();
    void KeepBorder(const std::vector<PointI>& border, int shape);
    void OfferHole(const std::vector<PointI>& border, int shape);
    void OfferOutline(const std::vector<PointI>& border, int shape);
    bool m_anyKept = false;
    int m_lastKeptShape = 1;
    int m_shapeBeingTraced = 0;
};

} // namespace QorSoftware::Maths
