#pragma once
// The photo-stitch worker: a grey map of cells becomes one thread's dotted running
// stitches (dither, chain the dark cells, jitter, improve long legs, clean up, ties
// and trims), and a picture becomes one such layer per thread. Built on the stack
// for one run.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/SubThreadProgress.h"
#include "Graphics/ColourMap32bit.h"
#include "StitchList/SimpleDesign.h"

#include <deque>
#include <list>
#include <memory>
#include <vector>

namespace QorSoftware::StitchCreation {

using CommonTypes::PointI;
using CommonTypes::SizeI;
using Graphics::CColourMap32bit;

class CBmpStCreator {
public:
    // One end of a chain of cells.
    struct Unit {
        PointI pos;
        Unit* other = nullptr;
        Unit* snapshot = nullptr; // this end as it was before the link recorded here
        Unit* linked = nullptr;   // the end through which that link joined two chains
        int pass = 0;
    };
    struct Cell {
        int freeEnds = 0;
        Unit* endA = nullptr;
        Unit* endB = nullptr;
    };
    // One needle point of the route being improved, in an open doubly linked path.
    struct Node {
        PointI pos;
        Node* prev = nullptr;
        Node* next = nullptr;
        double length = -1; // to next
    };
    struct ColourOrder {
        int index = 0;
        int intensity = 0;
    };
    // Owns every unit of one run; addresses stay valid while it grows.
    using UnitList = std::deque<Unit>;
    using Route = std::list<Unit*>;

    CBmpStCreator() = default;

    ISubThreadProgress* m_progress = nullptr;
    SizeI m_gridSize{0, 0};
    int m_cellSize = 4;
    std::vector<int> m_grey;
    bool m_skipTransparent = false;
    int m_minStitch = 10;
    int m_maxStitch = 40;

    void ReportProgress(int percent);
    bool ToStop();
    void AssignProgressPosition(const ProgressBlock* block, double fraction);

    // Single colour.
    static void EnhanceGrayBitmap(std::vector<int>& grey, SizeI grid);
    static void GetGrayScaleBitmap(const CColourMap32bit* image, int* grey);
    std::unique_ptr<IDesign> CreateBlackThreadDesign(const CColourMap32bit* picture, SizeI designSize, bool keepAspect,
                                                     const ColourData& thread);
    std::unique_ptr<IDesign> CreateSingleColourDesign(SizeI& designSize, bool keepAspect, const ColourData& thread);
    std::unique_ptr<IDesign> CreateSingleColourDesign(const int* grey, SizeI grid, bool keepAspect, SizeI designSize,
                                                      const ColourData& thread);
    std::unique_ptr<IDesign> CreateSingleColourDesignToFit(const std::vector<int>& dots, SizeI grid, SizeI designSize,
                                                           const ColourData& thread);
    static void GrayErrorDiffusion(int* grey, SizeI grid, std::vector<int>& dots);
    int CreateInitialCellRoute(SizeI grid, const std::vector<int>& dots, Route& route, Cell* cells, UnitList& units);
    void LinkLineSegment(Cell* cells, UnitList& units, Route& route, SizeI grid);
    static void GetRandomizedNeedlePoints(const Route& route, std::vector<PointI>& points, double xScale,
                                          double yScale);
    static void BasicLK(std::vector<PointI>& points, int threshold);
    static double TryReverseSection(Node* first);
    std::unique_ptr<IDesign> CreateDesignFromCellLink(const std::vector<PointI>& points, SizeI designSize,
                                                      const ColourData& thread, int minLength);
    static void RemoveMiddleStitchPoints(const std::vector<PointI>& points, std::vector<PointI>& result);
    void RemoveIsolatedPoints(std::vector<PointI>& points, int minLength) const;
    bool InsertTieOff(IDesign* design, PointI from, PointI toward) const;
    void OptimizePointRoute(std::vector<PointI>& points, SizeI grid, double rowPitch, double oddRowShift,
                            double cellWidth, double columnPitch);

    // Multi-colour.
    std::unique_ptr<IDesign> CreateMultiColourDesign(const CColourMap32bit* picture, SizeI designSize, bool keepAspect,
                                                     const ColourData* palette, int count,
                                                     const unsigned* fabricColour);
    static void DecideStitchingOrder(const ColourData* palette, int count, std::vector<int>& order,
                                     std::vector<int>& intensities);
    static bool CompareIntensity(const ColourOrder& a, const ColourOrder& b) { return a.intensity < b.intensity; }
    static void MakeIntensityMap(const CColourMap32bit* image, std::vector<int>& intensities);
    static bool IsFabricColourInUse(const ColourData* palette, int count, unsigned fabricColour);
    std::unique_ptr<IDesign> CreateDesignForOneColourLayer2(const ColourData* palette, int layer, SizeI designSize,
                                                            const std::vector<int>& colourIndices, SizeI grid,
                                                            bool keepAspect, const std::vector<int>& intensities,
                                                            int fabricLightness);
    std::unique_ptr<IDesign> CreateDesignForOneColourLayer(const ColourData* palette, int layer, SizeI designSize,
                                                           const std::vector<int>& colourIndices, SizeI grid);

    // (largest + smallest colour byte) / 2 of a 0x00BBGGRR colour.
    static int ThreadLightness(unsigned colour);
};

} // namespace QorSoftware::StitchCreation
