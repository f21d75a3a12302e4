/*
 * Holds the process-wide running-stitch implementation behind a mutex. The stitch manager's
 * adapter is created on the first request that finds none installed, so installing null makes the
 * next request create it again.
 */
#include "StitchCreation/SpiroGraph/RunningStitchFromPixelLine.h"

#include "CanFileManager/StitchManager.h"

#include <mutex>

namespace QorSoftware::StitchCreation {

namespace {
std::mutex g_mutex;
std::shared_ptr<const IRunningStitchFromPixelLine> g_stitcher;

class CStitchManagerRunningStitch final : public IRunningStitchFromPixelLine {
public:
    void RunningStitchFromPixelLine(const CommonTypes::PointI* pixels, int count, int stitchLength,
                                    std::vector<CommonTypes::PointI>& points, bool withFirst) const override
    {
        ShapeListObjects::CStitchManager::RunningStitchFromPixelLine(pixels, count, stitchLength, points, withFirst);
    }
};
} // namespace

void SetRunningStitchFromPixelLine(std::shared_ptr<const IRunningStitchFromPixelLine> stitcher)
{
    std::lock_guard lock(g_mutex);
    g_stitcher = std::move(stitcher);
}

// The returned shared pointer keeps the implementation alive for its caller even if another is
// installed meanwhile; the lock covers only the handover, not the stitching.
std::shared_ptr<const IRunningStitchFromPixelLine> GetRunningStitchFromPixelLine()
{
    std::lock_guard lock(g_mutex);
    if (!g_stitcher)
        g_stitcher = std::make_shared<const CStitchManagerRunningStitch>();
    return g_stitcher;
}

} // namespace QorSoftware::StitchCreation
