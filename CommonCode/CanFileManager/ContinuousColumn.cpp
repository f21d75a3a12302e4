/*
 * Keeps one process-wide slot for the continuous satin generator and routes the stitch manager's
 * call through it, falling back to the default generator while the slot is empty.
 */
#include "CanFileManager/ContinuousColumn.h"

#include "CanFileManager/StitchManager+ContinuousSatin.h"

#include <atomic>

namespace ShapeListObjects {

namespace {
std::atomic<IContinuousColumn*> g_continuousColumn{nullptr};
}

IContinuousColumn* GetContinuousColumn()
{
    IContinuousColumn* installed = g_continuousColumn.load();
    return installed ? installed : &DefaultContinuousColumn();
}
// Stores the bare pointer, so the generator must outlive its time in the slot and any call still
// running on it.
void SetContinuousColumn(IContinuousColumn* generator) { g_continuousColumn.store(generator); }

void CStitchManager::ContinuousColumn(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types,
                                      int32_t count, int32_t density, int32_t pattern,
                                      QorSoftware::optional<uint32_t> section,
                                      const Properties::FillDensityData2* densityData)
{
    if (auto* generator = GetContinuousColumn())
        generator->ContinuousColumn(ctx, points, types, count, density, pattern, section, densityData);
}

} // namespace ShapeListObjects
