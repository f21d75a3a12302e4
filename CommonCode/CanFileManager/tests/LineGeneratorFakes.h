#pragma once
// Stand-ins for the line and motif generators of the subsystems above the object
// core: they record what they are asked and answer simple, predictable results.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/LineObjects.h"

#include <vector>

namespace FakeGenerators {

using namespace ShapeListObjects;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

struct RunCall {
    uint32_t stitchLength;
    ERunType type;
    uint32_t zigzagWidth;
    bool linking;
};

struct EmbossCall {
    uint32_t points;
    int64_t stitches;
    int64_t colours;
};

class Lines : public ILineGenerators {
public:
    Lines() { SetLineGenerators(this); }
    ~Lines() override { SetLineGenerators(nullptr); }

    // One stitch per program-curve point.
    void RunDblTripleStitch(ICreateStitchesContext& ctx, CCurveRep& rep, uint32_t length, ERunType type,
                            DoubleParams params) override
    {
        runs.push_back({length, type, params.zigzagWidth, params.linking});
        for (const PointI& p : rep.AsQorCurve().first)
            ctx.Add(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    }
    // The line's own points: the cut path is the line.
    std::vector<PointI> RunningStitchWithTabs(const PointI* points, PointTypeView, uint32_t count, uint32_t,
                                              bool, int32_t half, int32_t tab, int32_t) override
    {
        tabs.push_back({half, tab});
        return std::vector<PointI>(points, points + count);
    }
    void RunningStitchFromPixelLine(const PointI* pixels, uint64_t count, uint32_t, std::vector<PointI>& out,
                                    bool) override
    {
        out.assign(pixels, pixels + count);
    }
    // Takes the stitches back and adds them again one unit to the right.
    void Emboss(ICreateStitchesContext& ctx, const PointI*, const int32_t*, uint32_t count, int64_t stitches,
                int64_t colours) override
    {
        embosses.push_back({count, stitches, colours});
        std::vector<CEmbStitch> recent(size_t(std::max<int64_t>(stitches, 0)));
        const uint64_t got = ctx.GetRecentStitches(recent.size(), recent.data());
        recent.resize(size_t(got));
        ctx.PopRecentStitches(got);
        ctx.PopRecentColours(uint64_t(std::max<int64_t>(colours, 0)));
        for (auto s : recent) {
            s.pt.x += 1;
            ctx.Add(s);
        }
    }

    std::vector<RunCall> runs;
    std::vector<std::pair<int32_t, int32_t>> tabs;
    std::vector<EmbossCall> embosses;
};

class Motifs : public MotifRun::IMotifRunGenerator {
public:
    Motifs() { MotifRun::SetMotifRunGenerator(this); }
    ~Motifs() override { MotifRun::SetMotifRunGenerator(nullptr); }

    bool GenerateMotifRunningLine(const SMotifLine& line, CCurveRep&, MotifRun::IGetMotifByID& source,
                                  std::vector<PointI>& out, bool fitSpacing, MotifRun::EQorCurveHandling, double,
                                  const MiteredEndParams* front, const MiteredEndParams* back) override
    {
        asked = source.GetMotifByID({1, line.motifId}, false) != nullptr;
        this->fitSpacing = fitSpacing;
        frontKind = front ? front->kind : 255;
        backAngle = back ? back->angle : 0;
        if (!succeed)
            return false;
        out = result;
        return true;
    }

    bool succeed = true;
    std::vector<PointI> result;
    bool asked = false;
    bool fitSpacing = false;
    uint8_t frontKind = 0;
    uint32_t backAngle = 0;
};

} // namespace FakeGenerators
