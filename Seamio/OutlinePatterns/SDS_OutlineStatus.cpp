/*
 * Holds one shared failure report and translates its status code to text. Each accessor takes
 * m_lock for its own call, so two getters in a row may read from two different reports, while
 * publish replaces its parts under a single lock. The mutex is not recursive, so no method may
 * call another locking one while it holds the guard.
 */
#include "Seamio/OutlinePatterns/SDS_OutlineStatus.h"

namespace {
// The order must follow the values of SD_OUTLINE_STATUS, because StatusText uses the status as the
// index; 4 gives the first and last stitch text.
constexpr const char* kStatusTexts[] = {
    "SD_OUTLINE_STATUS_OK",
    "SD_OUTLINE_STATUS_LINE_FAIL",
    "SD_OUTLINE_STATUS_Y_FEEDING_FAIL",
    "SD_OUTLINE_STATUS_LESS_THAN_2_STITCHES_FAIL",
    "SD_OUTLINE_STATUS_FIRST_LAST_STITCH_FAIL",
    "SD_OUTLINE_STATUS_Z_FEED_FAIL",
    "SD_OUTLINE_STATUS_RANGE_BROKEN_FAIL",
    "SD_OUTLINE_STATUS_TO_WIDE_STITCH_FAIL",
    "SD_OUTLINE_STATUS_FAIL",
};
constexpr int kStatusCount = static_cast<int>(sizeof(kStatusTexts) / sizeof(kStatusTexts[0]));
} // namespace

const char* SDS_OutlineStatus::StatusText(int status)
{
    return status >= 0 && status < kStatusCount ? kStatusTexts[status] : kStatusTexts[0];
}

void SDS_OutlineStatus::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_needleStartPos = 0;
    m_patternStartX = 0;
    m_status = SD_OUTLINE_STATUS_OK;
    m_statusInfo.Empty();
    m_stitchList.clear();
    m_zFeed.clear();
}

int SDS_OutlineStatus::getNeedleStartPos() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_needleStartPos;
}

int SDS_OutlineStatus::getPatternStartX() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_patternStartX;
}

SD_OUTLINE_STATUS SDS_OutlineStatus::getStatus() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_status;
}

OMString SDS_OutlineStatus::getStatusInfo() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_statusInfo;
}

SDS_OutlineStitchList SDS_OutlineStatus::getStitchList() const
{
    // The returned copy is made before the guard is released, so a caller can walk it while
    // another thread publishes.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stitchList;
}

SDS_OutlineZFeed SDS_OutlineStatus::getZFeed() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_zFeed;
}

void SDS_OutlineStatus::setNeedleStartPos(int value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_needleStartPos = value;
}

void SDS_OutlineStatus::setPatternStartX(int value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_patternStartX = value;
}

void SDS_OutlineStatus::setStatus(SD_OUTLINE_STATUS status)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_status = status;
}

void SDS_OutlineStatus::setStatusInfo(OMString const& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_statusInfo = text;
}

void SDS_OutlineStatus::setStitchList(SDS_OutlineStitchList const& list)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_stitchList = list;
}

void SDS_OutlineStatus::setZFeed(SDS_OutlineZFeed const& list)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_zFeed = list;
}

void SDS_OutlineStatus::publish(SDS_OutlineReport const& report)
{
    // Parts without their flag keep what an earlier report left. The needle start and the pattern
    // start have no flag of their own and follow hasLists.
    std::lock_guard<std::mutex> guard(m_lock);
    if (report.hasStatus) m_status = report.status;
    if (report.hasText) m_statusInfo = report.text;
    if (report.hasLists) {
        m_stitchList = report.stitches;
        m_zFeed = report.zFeed;
        m_needleStartPos = report.needleStartPos;
        m_patternStartX = report.patternStartX;
    }
}
