#pragma once
// The fill finder: reads one block of consecutive stitches, keeps the stitches that
// matter, finds where the needle path turns and groups the turns into runs sewn as
// fills, satin columns or feathers. All analysis runs in the constructor; afterwards
// the finder is only read.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace QorSoftware::StitchToCan {

using CommonTypes::PointI;
using CommonTypes::RectI;

// The one error of the finder; the conversion then treats the block as plain stitches.
class CFillFinderException : public std::logic_error {
public:
    explicit CFillFinderException(const std::string& message) : std::logic_error(message) {}
};

struct tStitch {
    PointI position;
    uint8_t stitchType = 0;
    // Turning angle between the previous and the next kept stitch; 0 at both ends.
    double angle = 0;
    int32_t colourIndex = 0;
};

enum ETurnKind : int32_t {
    kSingleTurn = 1,
    kDoubleTurn = 2,
    kSingleTurnOpensRun = 3,
    kDoubleTurnOpensRun = 4,
};

struct tTurn {
    int32_t stitchIndex = 0;
    int32_t kind = 0;
    double angle = 0;
    bool keep = false;
};

struct tSide {
    PointI position;
    int32_t stitchIndex = 0;
};

enum EFillType : int32_t {
    kFillUnclassified = 0,
    kFillSatin = 1,
    kFillFill = 2,
    kFillFeather = 3,
    kFillRejected = 4,
    kFillJoined = 5,
};

struct tFill {
    int32_t turnCount = 0;
    int32_t firstStitch = 0;
    int32_t lastStitch = 0;
    int32_t firstTurn = 0;
    int32_t lastTurn = 0;
    std::vector<tTurn> turns;
    int32_t type = kFillUnclassified;
    double rotation = 0;
    double density = 0;
    double meanTurnAngle = 0;
    double sideRatio = 0;
    std::vector<PointI> outline;
    std::vector<int32_t> cornerFlags;
    std::vector<tSide> sideA;
    std::vector<tSide> sideB;
    int32_t pointCount = 0;
    RectI bounds{0, 0, 0, 0};
    int32_t fromFill = 0;
};

// One row of a turn-angle table: rows apply to distances above their length.
struct tThreshold {
    int32_t length;
    int32_t angle;
    int32_t secondAngle;
};

extern const tThreshold thresholds[];
extern const tThreshold complexThresholds[];

class CFillFinder {
public:
    // count is at least 1; blockStart is stored for the caller.
    CFillFinder(const tStitch* block, int count, int blockStart, bool divivirSatins, bool extraOption);
    virtual ~CFillFinder() = default;

    bool divivirSatins = false;
    bool extraOption = false;
    int32_t cleanCount = 0;
    int32_t blockStart = 0;
    std::vector<tTurn> turns;
    // Block-relative indexes of the input stitches the cleaning dropped, ascending.
    std::vector<int32_t> droppedStitches;
    // Sized to the input count; the first cleanCount entries are the kept stitches.
    std::vector<tStitch> stitches;
    std::vector<tFill> fills;

    void AssignStitches(const tStitch* block, int count);
    bool AddCleanStitch(const tStitch& stitch);
    void SetAngles();
    static double GetAngle(const tStitch& a, const tStitch& b, const tStitch& c);
    // 0 no turn, 1 single turn, 2 double turn (then i has moved on to its second corner).
    int GetTurnType(int& i, int& turnIndex, bool& keep) const;
    static int AngleDifference(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    double FillAngleThreshold(double length) const;
    double ComplexFillAngleThreshold(double length) const;
    void BuildTurnList();
    void FindFills();
    bool AddFill(int first, int last, int angleSum, int zeroCount, double ratio);
    void ClassifyFills();
    bool FillIsSatin(const tFill& fill) const;
    void TuneFills();
    void DecideAreaProperty();
    void SetFillRotation(tFill& fill);
    // False when a fill's row spacing cannot be measured.
    bool SetFillDensity(tFill& fill);
    // Crossing of the infinite lines through (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4), in
    // single precision; x and y stay as they were for parallel lines.
    static void Intersect_Lines(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                float& x, float& y);
    bool FillIsSatinFill(const tFill& fill) const;
    // 20 when the widths across the column alternate long and short, else 50.
    double StandardDeviation(const tFill& fill) const;

    void CompleteSatin1(size_t run);
    void CompleteSatin2(size_t run);
    void BuildOutlinesOrSatinSides();
    void MakeSatinSides(tFill& fill);
    void MakeFillPolygon(tFill& fill);
    void TuneFillOutlines();
    void SmoothFillOutline(size_t run);
    void OptimiseFillOutlines();
    static void OptimiseOutline(std::vector<PointI>& points, int32_t& count, int tolerance,
                                std::vector<int32_t>& flags);
    void DivivirSatins();
    bool DivivirSatin(tFill& first, tFill& second);
    bool SatinOverlap(tFill& first, const tFill& second);
    void SmoothSatins();
    void SmoothSatin(tFill& fill);
    void SmoothSatin1(tFill& fill);
    // The raster points from (x0, y0) towards (x1, y1), the end point left out.
    static void GetPointsInLine(int x0, int y0, int x1, int y1, std::vector<PointI>& out);
    static bool G_PtInPolygon(const PointI* points, unsigned count, PointI point, const RectI* box);
    static bool G_PtInPolyRect(const PointI* points, unsigned count, PointI point, const RectI* box);
    void DebugLogFills() {}

private:
    const PointI& TurnPosition(const tTurn& turn) const { return stitches[size_t(turn.stitchIndex)].position; }
    void StraightenDents(tFill& fill, int window, int samples, bool accumulate);
};

// Number of points of GetPointsInLine and its point k, without forming the list.
int64_t PointsInLineCount(PointI from, PointI to);
PointI PointInLine(PointI from, PointI to, int64_t k);

// Whole-degree heading from p to q, measured from the direction towards negative y.
int Heading(const PointI& p, const PointI& q);

} // namespace QorSoftware::StitchToCan
