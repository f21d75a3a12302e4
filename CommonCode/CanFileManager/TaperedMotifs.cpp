#include "CanFileManager/TaperedMotifs.h"

#include <atomic>

namespace QorSoftware {

namespace {
std::atomic<ITaperedMotifsGenerator*> g_taperedMotifs{nullptr};
}

ITaperedMotifsGenerator* GetTaperedMotifsGenerator() { return g_taperedMotifs.load(); }
void SetTaperedMotifsGenerator(ITaperedMotifsGenerator* generator) { g_taperedMotifs.store(generator); }

void CTaperedMotifs::SetShapeData(const CommonTypes::PointI* points, const int32_t* flags, int32_t count)
{
    const size_t n = count > 0 && points && flags ? size_t(count) : 0;
    shapePoints.assign(points, points + n);
    shapeFlags.assign(flags, flags + n);
}

void CTaperedMotifs::SetMotif(const std::vector<CommonTypes::PointI>& points, const std::vector<int32_t>& flags,
                              bool reverse, bool mirror)
{
    motifPoints = points;
    motifFlags = flags;
    motifReverse = reverse;
    motifMirror = mirror;
}

void CTaperedMotifs::GetTaperedMotifs(double minGap, std::vector<CommonTypes::PointI>& out) const
{
    out.clear();
    if (auto* generator = GetTaperedMotifsGenerator())
        generator->GetTaperedMotifs(*this, minGap, out);
}

void CTaperedMotifs::GetTaperedMotifs(int32_t count, std::vector<CommonTypes::PointI>& out) const
{
    out.clear();
    if (auto* generator = GetTaperedMotifsGenerator())
        generator->GetTaperedMotifs(*this, count, out);
}

} // namespace QorSoftware
