#pragma once
// Why the last failed outline generation failed: a status code, a text, the
// stitch and side-feed lists and the start values. Generations on several threads
// each publish their whole report at once under the status's lock.
#include <mutex>
#include <vector>

#include "Seamio/Framework/OMString.h"
#include "Seamio/OutlinePatterns/SDOutlineRecords.h"

enum SD_OUTLINE_STATUS : int {
    SD_OUTLINE_STATUS_OK = 0,
    SD_OUTLINE_STATUS_LINE_FAIL = 1,
    SD_OUTLINE_STATUS_Y_FEEDING_FAIL = 2,
    SD_OUTLINE_STATUS_LESS_THAN_2_STITCHES_FAIL = 3,
    SD_OUTLINE_STATUS_FIRST_LAST_STITCH_FAIL = 4,
    SD_OUTLINE_STATUS_Z_FEED_FAIL = 5,
    SD_OUTLINE_STATUS_RANGE_BROKEN_FAIL = 6,
    SD_OUTLINE_STATUS_TO_WIDE_STITCH_FAIL = 7,
    SD_OUTLINE_STATUS_FAIL = 8,
};

using SDS_OutlineStitchList = std::vector<SD_OUTLINE_POINT>;
using SDS_OutlineZFeed = std::vector<int>;

// One generation's report, gathered before it is published.
struct SDS_OutlineReport {
    bool hasStatus = false;
    SD_OUTLINE_STATUS status = SD_OUTLINE_STATUS_OK;
    bool hasText = false;
    OMString text;
    bool hasLists = false;
    SDS_OutlineStitchList stitches;
    SDS_OutlineZFeed zFeed;
    int needleStartPos = 0;
    int patternStartX = 0;
};

class ifcSDOutlinePatternStatus {
public:
    virtual ~ifcSDOutlinePatternStatus() = default;
    virtual void clear() = 0;
    virtual int getNeedleStartPos() const = 0;
    virtual int getPatternStartX() const = 0;
    virtual SD_OUTLINE_STATUS getStatus() const = 0;
    virtual OMString getStatusInfo() const = 0;
    virtual const char* getStatusStr() const = 0;
    virtual SDS_OutlineStitchList getStitchList() const = 0;
    virtual SDS_OutlineZFeed getZFeed() const = 0;
    virtual void setNeedleStartPos(int value) = 0;
    virtual void setPatternStartX(int value) = 0;
    virtual void setStatus(SD_OUTLINE_STATUS status) = 0;
    virtual void setStatusInfo(OMString const& text) = 0;
    virtual void setStitchList(SDS_OutlineStitchList const& list) = 0;
    virtual void setZFeed(SDS_OutlineZFeed const& list) = 0;
    // Every part the report holds, in one step.
    virtual void publish(SDS_OutlineReport const& report) = 0;
};

class SDS_OutlineStatus : public ifcSDOutlinePatternStatus {
public:
    SDS_OutlineStatus() = default;
    // The text of a status value; an unknown value reads as OK.
    static const char* StatusText(int status);

    void clear() override;
    int getNeedleStartPos() const override;
    int getPatternStartX() const override;
    SD_OUTLINE_STATUS getStatus() const override;
    OMString getStatusInfo() const override;
    const char* getStatusStr() const override { return StatusText(getStatus()); }
    SDS_OutlineStitchList getStitchList() const override;
    SDS_OutlineZFeed getZFeed() const override;
    void setNeedleStartPos(int value) override;
    void setPatternStartX(int value) override;
    void setStatus(SD_OUTLINE_STATUS status) override;
    void setStatusInfo(OMString const& text) override;
    void setStitchList(SDS_OutlineStitchList const& list) override;
    void setZFeed(SDS_OutlineZFeed const& list) override;
    void publish(SDS_OutlineReport const& report) override;

private:
    mutable std::mutex m_lock;
    int m_needleStartPos = 0;
    int m_patternStartX = 0;
    SD_OUTLINE_STATUS m_status = SD_OUTLINE_STATUS_OK;
    OMString m_statusInfo;
    SDS_OutlineStitchList m_stitchList;
    SDS_OutlineZFeed m_zFeed;
};
