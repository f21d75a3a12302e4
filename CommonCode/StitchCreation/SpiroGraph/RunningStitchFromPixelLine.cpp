#include "StitchCreation/SpiroGraph/RunningStitchFromPixelLine.h"

#include <mutex>

namespace QorSoftware::StitchCreation {

namespace {
std::mutex g_mutex;
std::shared_ptr<const IRunningStitchFromPixelLine> g_stitcher;
} // namespace

void SetRunningStitchFromPixelLine(std::shared_ptr<const IRunningStitchFromPixelLine> stitcher)
{
    std::lock_guard lock(g_mutex);
    g_stitcher = std::move(stitcher);
}

std::shared_ptr<const IRunningStitchFromPixelLine> GetRunningStitchFromPixelLine()
{
    std::lock_guard lock(g_mutex);
    return g_stitcher;
}

} // namespace QorSoftware::StitchCreation
