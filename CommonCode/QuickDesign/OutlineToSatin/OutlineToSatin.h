#pragma once
// The entry to the outline-to-satin code: the outlines of one area (an outer outline
// and its holes) are triangulated, cut into satin-like sub-regions and turned into
// satin areas, pattern fills, running stitches and jumps in a shape list.
#include "Fundamentals/CommonTypes.h"
#include "Maths/ControlPointFitting.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware {

class IOutlineDataSource;
class COutlineToSatin_Impl;

class COutlineToSatin {
public:
    using PointI = CommonTypes::PointI;

    struct CParameters {
        bool createStitches = false;
        int satinLikeFillPattern = 36;
        int packingFillPattern = 4;
        int packingFillDensity = 10;
        int underlayMode = 2; // carried for the callers
        int satinLikeFillDensity = 2;
        int satinLikeFillUnderlay = 0;
        int satinLikeFillCompensation = 0;
        Maths::ReduceControlPointsPrecision controlPointPrecision = Maths::ReduceControlPointsPrecision::Coarse;
        int satinDensity = 4;
        int satinCompensation = 0;
        bool zigZagUnderlay = true;
        bool edgeWalkUnderlay = true;
        int tramlineRunLength = 15;
        int travelRunLength = 15;
        int otherRunLength = 15;
        int outerOutlineStep = 5;
        int innerOutlineStep = 3;
        double scaleFactor = 1.0;         // carried
        int widthLimit = 80;              // carried
        CommonTypes::SizeI pictureOffset; // added to every outline point by CreateFromImage
        void* callerData = nullptr;       // carried
    };

    explicit COutlineToSatin(const CParameters& parameters);
    ~COutlineToSatin();
    COutlineToSatin(const COutlineToSatin&) = delete;
    COutlineToSatin& operator=(const COutlineToSatin&) = delete;

    // Drops every result and the coordinate divisor.
    void SetOutlineParams(CParameters& parameters);
    // The data source's coordinate multiplier.
    void SetCoordDivide(int divisor);
    bool Initialize(const IOutlineDataSource* source);
    // True when the area triangulated and its triangles hang together.
    bool Triangulate();
    bool EvaluateSatinQuality() { return true; }
    // Simplifies once per Initialize, then stitches from start to end; always 0.
    long ProcessSatin(ShapeListObjects::CShapeList& list, const PointI& start, const PointI& end, bool connect,
                      unsigned flags);
    void GetTriangulationWidthEdges(std::vector<std::pair<PointI, PointI>>& out, bool toPictureUnits);

    const CParameters& Parameters() const { return m_parameters; }
    COutlineToSatin_Impl* Impl() const { return m_impl; }

    // The whole chain on one outline set, starting and ending at start; always 0.
    // coordDivide is the multiplier of the source's coordinates.
    static long CreateSatin(CParameters parameters, const IOutlineDataSource* source, const PointI& start,
                            ShapeListObjects::CShapeList& list, int coordDivide = 1);
    // Traces the picture (the shape around seed when given); -1 when nothing traced.
    static int CreateFromImage(Graphics::CColourMap32bit* image, const PointI& start, ShapeListObjects::CShapeList& list,
                               const CParameters& parameters, const PointI* seed);

private:
    COutlineToSatin_Impl* m_impl = nullptr;
    CParameters m_parameters;
};

} // namespace QorSoftware
