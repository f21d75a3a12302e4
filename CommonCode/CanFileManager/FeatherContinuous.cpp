/*
 * Passes feathered satin requests on to a generator held in one process-wide slot. With the slot
 * empty or set to null, the library's default generator does the work, so a caller gets a usable
 * generator either way.
 */
#include "CanFileManager/FeatherContinuous.h"

#include "CanFileManager/StitchManager+Feather.h"

#include <atomic>

namespace ShapeListObjects {

namespace {
std::atomic<IFeatherContinuous*> g_featherContinuous{nullptr};
}

IFeatherContinuous* GetFeatherContinuous()
{
    // Loaded once, so a concurrent SetFeatherContinuous cannot change the pointer between the test
    // and the return.
    IFeatherContinuous* installed = g_featherContinuous.load();
    return installed ? installed : &DefaultFeatherContinuous();
}
void SetFeatherContinuous(IFeatherContinuous* generator) { g_featherContinuous.store(generator); }

void CStitchManager::FeatherContinuous(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types,
                                       int32_t count, int32_t spacing, int32_t stitchLength, int32_t featherType)
{
    if (auto* generator = GetFeatherContinuous())
        generator->FeatherContinuous(ctx, points, types, count, spacing, stitchLength, featherType);
}

} // namespace ShapeListObjects
