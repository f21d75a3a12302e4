#pragma once
// The output primitives through which generators and object types write stitches,
// colour changes, stops, ties and alignment marks into a stitch-creation context.
// Stateless: all they know of earlier stitches is the context's most recent one.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/LineGenerators.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;

namespace Properties {
class FillDensityData2;
}
struct ContinuousColumnDesc;

// 0 not the object's first stitch, 1 the context decides, 2 the object's first stitch.
enum class EIsFirstStitch : int32_t { No = 0, Auto = 1, Yes = 2 };

class CStitchManager {
public:
    CStitchManager() = delete;

    static void EnsureNeedleDown(ICreateStitchesContext& ctx, const PointI& point, EIsFirstStitch kind);
    static void AddNeedlePoint0(ICreateStitchesContext& ctx, const PointI& point);
    // The first point is not used.
    static void AddNeedlePoint(ICreateStitchesContext& ctx, const PointI& from, const PointI& to);
    // From the previous stitch (a single stitch when there is none).
    static void StitchOutPut(ICreateStitchesContext& ctx, const PointI& to, QorSoftware::Qh4::EmbStitchType first,
                             QorSoftware::Qh4::EmbStitchType last, double maxLength);
    static void StitchOutPut(ICreateStitchesContext& ctx, const PointI& from, const PointI& to,
                             QorSoftware::Qh4::EmbStitchType first, QorSoftware::Qh4::EmbStitchType last,
                             double maxLength);
    static PointI PolylineOutPut_(ICreateStitchesContext& ctx, PointI start, const PointI* points, uint64_t count,
                                  QorSoftware::Qh4::EmbStitchType first, QorSoftware::Qh4::EmbStitchType last,
                                  double maxLength, bool triple);
    static PointI PolylineOutPut(ICreateStitchesContext& ctx, PointI start, const PointI* points, uint64_t count,
                                 QorSoftware::Qh4::EmbStitchType type, bool triple);
    // maxLengths[i] limits the stitch that ends at points[i].
    static void StitchOutPutPointSet(ICreateStitchesContext& ctx, const std::vector<PointI>& points,
                                     const double* maxLengths);
    static void ColourOutPut(ICreateStitchesContext& ctx, const QorSoftware::Qh4::CEmbThread& thread,
                             const PointI& point);
    static void ColourOutPut(ICreateStitchesContext& ctx, const QorSoftware::Qh4::CEmbThread& thread);
    static void StopOutPut(ICreateStitchesContext& ctx, std::string message);

    // Kinds 0 to 8 fixed figures, 9 automatic, 10 automatic along the direction.
    static void TieStitch(ICreateStitchesContext& ctx, int32_t kind, const PointF* direction);
    static void AutoTieStitch(ICreateStitchesContext& ctx, const PointF* direction);
    // Kinds 0 cross, 1 to 4 corners, 5 a point (low byte); others nothing.
    static void AlignmentStitch(ICreateStitchesContext& ctx, int32_t kind);

    // Moves both ends apart by percent of their distance, in integer arithmetic.
    static void WidenStitch(PointI& a, PointI& b, int32_t percent);

    // Running stitches (StitchManager+RunningStitches.cpp). Curves come as control points
    // with corner flags, flattened by `handling`; pixel lines as 8-connected points.
    // The vector forms append needle points; the context forms add normal stitches.
    // A stitch length below 1 counts as 1.
    static void RunningStitch(const PointI* points, const int32_t* types, int32_t count, int32_t stitchLength,
                              std::vector<PointI>& out, bool addFirst, EQorCurveHandling handling);
    static void RunningStitch(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types,
                              int32_t count, int32_t stitchLength, EQorCurveHandling handling);
    // The line's corners and both ends are needle points (the first pixel twice with addFirst).
    static void RunningStitchFromPixelLine(const PointI* pixels, int32_t count, int32_t stitchLength,
                                           std::vector<PointI>& out, bool addFirst);
    static void RunningStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                           int32_t stitchLength);
    // Forward and back over the needle points, or back along a zigzag zigzagWidth wide.
    static void DoubleStitch(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, int32_t count,
                             int32_t stitchLength, EQorCurveHandling handling, int32_t zigzagWidth, bool endTurn);
    static void DoubleStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                          int32_t stitchLength, int32_t zigzagWidth, bool endTurn);
    // The interior points moved alternately to either side by half the width.
    static void GetZigZagStitches(const std::vector<PointI>& input, std::vector<PointI>& output, int32_t width);
    // Every stitch sewn forward, back and forward.
    static void TripleStitch(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, int32_t count,
                             int32_t stitchLength, EQorCurveHandling handling);
    static void TripleStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                          int32_t stitchLength);

    // Split-up curves: a corner-flag curve cut into line sections (2 points each) and
    // cubic Bézier sections (4 points each, kinds 0 and 1). Every output may be null;
    // the counters are added to.
    static void DrawSplitUpCurve(const PointI* points, const int32_t* types, int32_t count, PointI* sectionPoints,
                                 uint8_t* sectionKinds, int32_t* pointCounter, int32_t* sectionCounter);
    static void AddLine(PointI from, PointI to, PointI*& points, uint8_t*& kinds, int32_t* pointCounter,
                        int32_t* sectionCounter);
    static void AddCubicBezier(PointI p0, PointI p1, PointI p2, PointI p3, PointI*& points, uint8_t*& kinds,
                               int32_t* pointCounter, int32_t* sectionCounter);
    // count - 1 four-point Bézier pieces of the cardinal spline; room for 4 (count - 1).
    static void DrawCardinalCurve(const PointI* points, int32_t count, PointI* out);
    // Appends the pixels of one section; nothing past the last.
    static void GetPointsInSplitUpCurveSection(const PointI* points, const int32_t* types, int32_t count,
                                               int32_t section, std::vector<PointI>& out);

    // For every point of b the index of the same point in a, searched forward; the
    // points after the last one found are spread evenly over the rest of a.
    static void GenerateIndices(const PointI* a, int32_t countA, const PointI* b, int32_t countB, int32_t* out);
    // a * b / c truncated toward zero without intermediate overflow; a c of 0 counts as 1.
    static int32_t MulDiv(int32_t a, int32_t b, int32_t c);

    // Emboss lines: every stitch that crosses the line is cut there (more than the margin
    // from its ends), and the stitches and colours are written again.
    // The last stitchCount stitches and colourCount colours of the context; nothing
    // changes when it holds fewer.
    static void Emboss(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, uint32_t count,
                       int64_t stitchCount, int64_t colourCount);
    // An object's own stitches and colours, which it took out of its buffer (the context's
    // recent lists are capped and may hold only the newest of them), through the line
    // generators (this library's own unless a stand-in is installed).
    static void Emboss(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, uint32_t count,
                       std::vector<QorSoftware::Qh4::CEmbStitch> stitches,
                       std::vector<QorSoftware::Qh4::CEmbThread> colours);
    // The two forms over a line already flattened and scaled to the context.
    static void Emboss(ICreateStitchesContext& ctx, const PointI* polyline, int32_t polylineCount,
                       int64_t stitchCount, int64_t colourCount);
    static void Emboss(ICreateStitchesContext& ctx, const PointI* polyline, int32_t polylineCount,
                       std::vector<QorSoftware::Qh4::CEmbStitch> stitches,
                       std::vector<QorSoftware::Qh4::CEmbThread> colours);
    // Inserts a type-0 stitch at every crossing of a stitch with the polyline that lies
    // more than the margin from both of its ends; returns 0.
    template <bool SortEdges, bool StopAtRight>
    static uint32_t EmbossTest(const PointI* polyline, int32_t polylineCount,
                               std::list<QorSoftware::Qh4::CEmbStitch>& stitches);

    // A satin column over interleaved column points (ContinuousColumn.h): the installed
    // generator's stitches, by default this library's own.
    static void ContinuousColumn(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types,
                                 int32_t count, int32_t density, int32_t pattern,
                                 QorSoftware::optional<uint32_t> section,
                                 const Properties::FillDensityData2* densityData);
    // The needle points of a continuous column (StitchManager+ContinuousSatin.cpp); a
    // negative density for the zigzag underlay, marker -1 for the whole profile.
    static std::vector<PointI> GetContinuousColumnNeedlePts(ContinuousColumnDesc& desc, int32_t density,
                                                            int32_t pattern, QorSoftware::optional<uint32_t> section,
                                                            const Properties::FillDensityData2* densityData,
                                                            int32_t marker);
    // A feathered satin column over interleaved column points (FeatherContinuous.h):
    // the installed generator's stitches, by default this library's own.
    static void FeatherContinuous(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types,
                                  int32_t count, int32_t spacing, int32_t stitchLength, int32_t featherType);

    // Feather stitches (StitchManager+Feather.cpp). One draw: seed = seed * 214013 +
    // 2531011, value (seed >> 16) & 0x7FFF.
    struct ChangeLineRand {
        uint64_t seed = 0;
        int32_t Next();
    };
    // One section between two side pixel lines (last indices a and b), whose points are
    // feathered in place; sideCode 0 both sides, -1 side 1, 1 side 2.
    static void FeatherStitch(std::vector<PointI>& out, int32_t a, int32_t b, PointI* side1, PointI* side2,
                              int32_t spacing, int32_t stitchLength, int32_t sideCode, ChangeLineRand& random,
                              bool openEnd, int32_t unused1, int32_t unused2);
    static void FeatherStitchOutPut(std::vector<PointI>& out, const PointI& from, const PointI& to,
                                    int32_t stitchLength);

    // Columns and circles (StitchManager+Columns.cpp), written as normal stitches.
    // A satin column over two rungs (points 0, 1 then 2, 3).
    static void ColumnStitch(ICreateStitchesContext& ctx, const PointI* points, int32_t density, int32_t pattern);
    // Eight points, the sides alternating (0, 2, 4, 6 and 1, 3, 5, 7).
    static void CurvedColumn(ICreateStitchesContext& ctx, const PointI* points, int32_t step, int32_t pattern);
    static void FeatherColumn(ICreateStitchesContext& ctx, const PointI* points, int32_t spacing,
                              int32_t stitchLength, int32_t sideCode);
    // A point on the inner circle, the centre, a point on the outer circle.
    static void CircleColumn(ICreateStitchesContext& ctx, const PointI* points, int32_t spacing, int32_t pattern);
    // A point on the circle, the centre.
    static void CircleStitch(ICreateStitchesContext& ctx, const PointI* points, int32_t stitchLength);
    // Every segment cut into equal pieces of at most maxLength (5 units of slack);
    // repeated points go.
    static void BreakupForZigzagSatinUnderlay(std::vector<PointI>& points, int32_t maxLength);

    // Satin output (StitchManagerSatin.cpp): needle points alternately on two side
    // pixel lines, appended to out. A false result asks the caller to cut out back to
    // its length before the call and try the next output.
    struct TwoSidePixels {
        const PointI* side1 = nullptr;
        int32_t last1 = 0; // index of the last point of side 1
        const PointI* side2 = nullptr;
        int32_t last2 = 0;
    };
    // What a satin output carries between stitches: the pattern (0 none, 1 to 12) and
    // the creation context's record of pattern phase, positions and short-stitch index.
    struct PatternInfo {
        int32_t pattern = 0;
        CStitchManagerContext* context = nullptr;
        int32_t* shortLengthIndex = nullptr; // inside *context
    };
    static PatternInfo MakePatternInfo(ICreateStitchesContext& ctx, int32_t pattern);

    static constexpr int32_t kPatternCount = 12;
    struct PatternLength {
        int32_t length; // repeat along the stitch, in pixel steps
        int32_t kind;   // 0 rows shifted every other stitch, 1 every other pair, 2 centred
    };
    static const PatternLength PatternLengths[kPatternCount];

    // One satin stitch split at the pattern's needle positions; from is not appended
    // (the stitch starts where the last one ended) unless it is a pattern position.
    static void PatternStitchOutPut(std::vector<PointI>& out, const PointI& from, const PointI& to, bool reuse,
                                    PatternInfo* info);
    static void CreateSatinStitch(std::vector<PointI>& out, const PointI& from, const PointI& to, bool reuse,
                                  PatternInfo* info);
    // The end of a stitch from `from` towards `to` cut to the next short-stitch fraction.
    static PointI ShortenLine(PointI from, PointI to, int32_t& index, bool reset);
    static void GetNextPointParallel(const TwoSidePixels& sides, int32_t& i1, int32_t& i2, int32_t spacing);
    static bool SatinCurvedStitchOutput(std::vector<PointI>& out, const TwoSidePixels& sides, int32_t spacing,
                                        PatternInfo* info, bool skipFirst);
    static bool SatinStitchOutput(std::vector<PointI>& out, const TwoSidePixels& sides, int32_t spacing,
                                  PatternInfo* info, bool skipFirst);
    static bool SatinBadCurveStitchOutput(std::vector<PointI>& out, const TwoSidePixels& sides, int32_t spacing,
                                          PatternInfo* info, bool skipFirst);

private:
    static void StitchOutPutImpl(ICreateStitchesContext& ctx, const PointI& from, const PointI& to,
                                 QorSoftware::Qh4::EmbStitchType first, QorSoftware::Qh4::EmbStitchType last,
                                 double maxLength, std::vector<PointI>& scratch);
};

} // namespace ShapeListObjects
