#include "MotifManager/MotifManager.h"

#include "CanFileManager/LineGenerators.h"
#include "MotifManager/MotifInterface.h"
#include "MotifManager/MultiMotifCachedDb.h"

namespace MotifRun {

namespace {

class CMotifLineGenerator final : public IMotifRunGenerator {
public:
    bool GenerateMotifRunningLine(const ShapeListObjects::SMotifLine& line, ShapeListObjects::CCurveRep& rep,
                                  IGetMotifByID& source, std::vector<PointI>& out, bool fitSpacing,
                                  EQorCurveHandling handling, double scale, const MiteredEndParams* front,
                                  const MiteredEndParams* back) override
    {
        CMotifRunHelper helper;
        ShapeListObjects::MotifParameters::CopySettings(line, helper, rep);
        QorSoftware::optional<MiteredEndParams> start, end;
        if (front)
            start = *front;
        if (back)
            end = *back;
        return helper.GenerateMotifRunningLine(&source, out, fitSpacing, handling, scale, start, end) > 0;
    }
};

} // namespace

void InstallMotifManager()
{
    SetMotifDatabaseLookup([](const MotifIdentifier& identifier, bool useDefault) -> std::shared_ptr<const IMotif> {
        CMultiMotifDbLock lock;
        return lock.get()->GetMotifByID(identifier, useDefault);
    });
    static CMotifLineGenerator generator;
    SetMotifRunGenerator(&generator);
}

} // namespace MotifRun
