#include "CanFileManager/RichelieuBars.h"

#include <atomic>

namespace QorSoftware {

namespace {
std::atomic<IRichelieuBarsGenerator*> g_richelieuBars{nullptr};
}

IRichelieuBarsGenerator* GetRichelieuBarsGenerator() { return g_richelieuBars.load(); }
void SetRichelieuBarsGenerator(IRichelieuBarsGenerator* generator) { g_richelieuBars.store(generator); }

void CRichelieuBars::GetRichelieuBars(double gap, std::vector<PointI>& bars, std::vector<PointI>& travel,
                                      std::vector<int32_t>& counts) const
{
    // A gap of 0 or less divides by zero or asks for endless bars.
    if (!(gap > 0) || shapePoints.empty())
        return;
    if (auto* generator = GetRichelieuBarsGenerator())
        generator->GetRichelieuBars(*this, gap, bars, travel, counts);
}

void CRichelieuBars::GetRichelieuBars(int32_t count, std::vector<PointI>& bars, std::vector<PointI>& travel,
                                      std::vector<int32_t>& counts) const
{
    // A count of -1 divides by zero, a lower one spaces the bars backwards.
    if (count < 0 || shapePoints.empty())
        return;
    if (auto* generator = GetRichelieuBarsGenerator())
        generator->GetRichelieuBars(*this, count, bars, travel, counts);
}

} // namespace QorSoftware
