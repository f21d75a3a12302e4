#pragma once
// The output primitives through which generators and object types write stitches,
// colour changes, stops, ties and alignment marks into a stitch-creation context.
// Stateless: all they know of earlier stitches is the context's most recent one.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;

namespace Properties {
class FillDensityData2;
}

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

    // For every point of b the index of the same point in a, searched forward; the
    // points after the last one found are spread evenly over the rest of a.
    static void GenerateIndices(const PointI* a, int32_t countA, const PointI* b, int32_t countB, int32_t* out);
    // a * b / c truncated toward zero without intermediate overflow; a c of 0 counts as 1.
    static int32_t MulDiv(int32_t a, int32_t b, int32_t c);

    // One emboss line over the current object's last stitches and colours (the
    // installed line generators, LineGenerators.h); nothing without them.
    static void Emboss(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, uint32_t count,
                       int64_t stitchCount, int64_t colourCount);
    // A satin column over interleaved column points (ContinuousColumn.h): the installed
    // generator's stitches, nothing without one.
    static void ContinuousColumn(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types,
                                 int32_t count, int32_t density, int32_t pattern,
                                 QorSoftware::optional<uint32_t> section,
                                 const Properties::FillDensityData2* densityData);
    // A feathered satin column over interleaved column points (FeatherContinuous.h):
    // the installed generator's stitches, nothing without one.
    static void FeatherContinuous(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types,
                                  int32_t count, int32_t spacing, int32_t stitchLength, int32_t featherType);
    // Running stitches along the corner-flag curve through the points, and a plain satin
    // column over two rungs (points 0, 1 then 2, 3): the installed line generators'
    // (LineGenerators.h), nothing without them.
    static void RunningStitch(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types,
                              int32_t count, uint32_t stitchLength, int32_t curveHandling);
    static void ColumnStitch(ICreateStitchesContext& ctx, const PointI* points, int32_t density, int32_t pattern);

private:
    static void StitchOutPutImpl(ICreateStitchesContext& ctx, const PointI& from, const PointI& to,
                                 QorSoftware::Qh4::EmbStitchType first, QorSoftware::Qh4::EmbStitchType last,
                                 double maxLength, std::vector<PointI>& scratch);
};

} // namespace ShapeListObjects
