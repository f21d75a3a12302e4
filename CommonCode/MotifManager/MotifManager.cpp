/*
 * Connects the motif line and fill code to the interfaces through which other code asks for them.
 * InstallMotifManager registers a database lookup and two generator objects; the generators hold
 * no data of their own and pass each request on with its settings. A line request fills a new
 * CMotifRunHelper, runs it once and succeeds when at least one complete motif was placed. A fill
 * or preview request goes straight to the free functions in MotifRun.
 */
#include "MotifManager/MotifManager.h"

#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/LineObjects.h"
#include "MotifManager/MotifInterface.h"
#include "MotifManager/MotifInterfaceFill.h"
#include "MotifManager/MultiMotifCachedDb.h"

#include <algorithm>
#include <cstdint>

namespace MotifRun {

namespace {

class CMotifLineGenerator final : public IMotifRunGenerator {
public:
    bool GenerateMotifRunningLine(const ShapeListObjects::SMotifLine& line, ShapeListObjects::CCurveRep& rep,
                                  IGetMotifByID& source, std::vector<PointI>& out, bool fitSpacing,
                                  EQorCurveHandling handling, double scale, const MiteredEndParams* front,
                                  const MiteredEndParams* back) override
    {
        // A new helper for each call, because generating can lengthen a mitered outline inside it.
        CMotifRunHelper helper;
        ShapeListObjects::MotifParameters::CopySettings(line, helper, rep);
        QorSoftware::optional<MiteredEndParams> start, end;
        if (front)
            start = *front;
        if (back)
            end = *back;
        return helper.GenerateMotifRunningLine(&source, out, fitSpacing, handling, scale, start, end) > 0;
    }
    bool GenerateMotifRunAlongPolyline(const std::vector<PointI>& polyline,
                                       const ShapeListObjects::MotifParameters::MotifLineParams& params,
                                       IGetMotifByID& source, std::vector<PointI>& out) override
    {
        out.clear();
        if (polyline.empty())
            return false;
        CMotifRunHelper helper;
        // The unsigned settings are capped at INT32_MAX before the cast, so that a huge value
        // stays huge instead of turning negative.
        helper.SetMotif(MotifIdentifier{true, int32_t(std::min<uint32_t>(params.motifId, INT32_MAX))},
                        {int32_t(std::min<uint32_t>(params.motifWidth, INT32_MAX)),
                         int32_t(std::min<uint32_t>(params.motifHeight, INT32_MAX))},
                        params.reverse, params.mirror);
        helper.SetRunningLengthFromMotif();
        helper.SetUsingKerning(params.kern);
        helper.SetSpacing(int(std::min<uint32_t>(params.minimumGap, INT32_MAX)));
        helper.SetFitToCurve(params.fitToLine);
        helper.SetOutline_Polyline(polyline.data(), int(polyline.size()));
        return helper.GenerateMotifRunningLine(&source, out, false, EQorCurveHandling::CornerFlagCurve, 1.0,
                                               QorSoftware::nullopt, QorSoftware::nullopt) > 0;
    }
};

class CMotifFillGenerator final : public IMotifFillGenerator {
public:
    bool MakeMotifFill(CMotifFillHelper_Impl& impl, IGetMotifByID* source, double sx, double sy, bool scaleMotifs,
                       std::vector<PointI>& out, double motifScale, bool useCurveSections) override
    {
        // The qualifier is needed: the bare name would find this member and call itself without
        // end.
        return MotifRun::MakeMotifFill(impl, source, sx, sy, scaleMotifs, out, motifScale, useCurveSections);
    }
    void DrawPreviewMotifFill(CMotifFillHelper_Impl& impl, IDrawInterface* target, const RectI& rect,
                              const CBaseMotif* motif1, const CBaseMotif* motif2) override
    {
        MotifRun::DrawPreviewMotifFill(impl, target, rect, motif1, motif2);
    }
};

} // namespace

void InstallMotifManager()
{
    // The database lock is held only while the lookup runs and is released before the caller gets
    // to use the motif.
    SetMotifDatabaseLookup([](const MotifIdentifier& identifier, bool useDefault) -> std::shared_ptr<const IMotif> {
        CMultiMotifDbLock lock;
        return lock.get()->GetMotifByID(identifier, useDefault);
    });
    // Static, since only the addresses of the generators are registered and must stay valid after
    // this function returns; a second call registers the same objects again.
    static CMotifLineGenerator generator;
    SetMotifRunGenerator(&generator);
    static CMotifFillGenerator fillGenerator;
    SetMotifFillGenerator(&fillGenerator);
}

} // namespace MotifRun
