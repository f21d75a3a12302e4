#pragma once
// The running, double and triple stitch generator the line objects use: the same
// stitches as CStitchManager's static forms, plus the cutwork tabs and the dispatch
// by run type. It holds no state; it calls its own operations, so a subclass that
// replaces one changes the others.
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/PointTypes.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ShapeListObjects {

class CCurveRep;

class IStitchManager_RunningStitches {
public:
    using DoubleParams = ShapeListObjects::DoubleParams;

    virtual ~IStitchManager_RunningStitches() = default;

    virtual void RunningStitch(ICreateStitchesContext& ctx, const PointI* points, PointTypeView types, int32_t count,
                               int32_t stitchLength, EQorCurveHandling handling) = 0;
    virtual void RunningStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                            int32_t stitchLength) = 0;
    virtual std::vector<PointI> RunningStitch(const PointI* points, PointTypeView types, int32_t count,
                                              int32_t stitchLength, bool addFirst, EQorCurveHandling handling) = 0;
    virtual std::vector<PointI> RunningStitchFromPixelLine(const PointI* pixels, int32_t count, int32_t stitchLength,
                                                           bool addFirst) = 0;
    // Needle points of a running stitch with the points inside the tabs left out: tabs of
    // tabLength begin at firstTab along the line and repeat after tabSpacing stitched units.
    virtual std::vector<PointI> RunningStitchWithTabs(const PointI* points, PointTypeView types, int32_t count,
                                                      int32_t stitchLength, bool addFirst, int32_t firstTab,
                                                      int32_t tabSpacing, int32_t tabLength) = 0;
    virtual void DoubleStitch(ICreateStitchesContext& ctx, const PointI* points, PointTypeView types, int32_t count,
                              int32_t stitchLength, EQorCurveHandling handling, int32_t zigzagWidth,
                              bool endTurn) = 0;
    virtual void DoubleStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                           int32_t stitchLength, int32_t zigzagWidth, bool endTurn) = 0;
    virtual void GetZigZagStitches(const std::vector<PointI>& input, std::vector<PointI>& output,
                                   int32_t width) = 0;
    virtual void TripleStitch(ICreateStitchesContext& ctx, const PointI* points, PointTypeView types, int32_t count,
                              int32_t stitchLength, EQorCurveHandling handling) = 0;
    virtual void TripleStitchFromPixelLine(ICreateStitchesContext& ctx, const PointI* pixels, int32_t count,
                                           int32_t stitchLength) = 0;
    // The representation's program curve sewn as running (0), double (1) or triple (2)
    // stitches; other run types write nothing.
    virtual void RunDblTripleStitch(ICreateStitchesContext& ctx, CCurveRep& curve, int32_t stitchLength,
                                    ERunType runType, DoubleParams params) = 0;
};

std::unique_ptr<IStitchManager_RunningStitches> MakeRunningStitchesObj();

} // namespace ShapeListObjects
