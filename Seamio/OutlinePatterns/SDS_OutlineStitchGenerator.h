#pragma once
// Turns outline data into one SDC001 chunk: a zigzag across every outline, one
// crossing per feeding, split where stitches cross twixt lines, with a side feed
// for every stitch that keeps each needle position within the needle range. A
// failed generation reports why to the validator's outline status and hands back
// a two-byte fallback chunk.
#include <memory>
#include <vector>

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/OutlinePatterns/SDC_OutlineDataContainer.h"
#include "Seamio/OutlinePatterns/SDS_OutlineStatus.h"

class SDS_OutlineStitchGenerator {
public:
    // Side-feed look-ahead: a window of this many points.
    static constexpr int kZFeedWindow = 10;
    // Bounds of one generation, for outline data from a file.
    static constexpr int kMaxFeedingsPerObject = 10000;
    static constexpr std::size_t kMaxStitches = 200000;
    static constexpr unsigned int kFallbackSize = 2;

    SDS_OutlineStitchGenerator();
    virtual ~SDS_OutlineStitchGenerator();
    SDS_OutlineStitchGenerator(const SDS_OutlineStitchGenerator&) = delete;
    SDS_OutlineStitchGenerator& operator=(const SDS_OutlineStitchGenerator&) = delete;

    void Lock() { m_mutex->lock(); }
    void UnLock() { m_mutex->unlock(); }

    int getM_densityFeed() const { return m_densityFeed; }
    void setM_densityFeed(int feed) { m_densityFeed = feed; }
    int getM_mirrorLength() const { return m_mirrorLength; }
    void setM_mirrorLength(int mirror) { m_mirrorLength = mirror; }
    int getM_mirrorWidth() const { return m_mirrorWidth; }
    void setM_mirrorWidth(int mirror) { m_mirrorWidth = mirror; }
    int getM_needleStartPos() const { return m_needleStartPos; }
    void setM_needleStartPos(int position) { m_needleStartPos = position; }
    float getM_scaleLength() const { return m_scaleLength; }
    void setM_scaleLength(float scale) { m_scaleLength = scale; }
    SDC_OutlineDataContainer* getItsSDC_OutlineDataContainer() const { return itsSDC_OutlineDataContainer; }
    void setItsSDC_OutlineDataContainer(SDC_OutlineDataContainer* c) { itsSDC_OutlineDataContainer = c; }
    void cleanUpRelations() { itsSDC_OutlineDataContainer = nullptr; }

    // 1 on success; out then holds a new chunk the caller owns (the fallback chunk
    // on failure), needleStart the needle position the pattern starts at.
    int Generate(SD_STITCH_DATA& out, int& needleStart);

    virtual int doStitches(SDS_OutlineStitchList& list, SDC_OutlineObject* object, int L);
    virtual void doTwixtLines(SDS_OutlineStitchList& list, SDC_OutlineObjectOutline* object, int L);
    static int interpolate(SD_OUTLINE_LINE const& line, int v);
    int doZFeeding(SDS_OutlineStitchList& list, SDS_OutlineZFeed& zlist, int needleStart, int patternStartX);
    int doChunkSDC_001(SDS_OutlineStitchList& list, SDS_OutlineZFeed& zlist, SD_OUTLINE_POINT start, SD_STITCH_DATA& out);
    int doZFeedingValidate(SDS_OutlineStitchList& list, SDS_OutlineZFeed& zlist, int needleStart, int patternStartX);
    int doChunkCommon(SDS_OutlineStitchList& list, SDS_OutlineZFeed& zlist, SD_OUTLINE_POINT start, SD_STITCH_DATA& out);

    // The reports of the running generation, published when it fails.
    void saveStatus(SD_OUTLINE_STATUS status);
    void saveStatusInfo(OMString const& text);
    void saveStitchList(SDS_OutlineStitchList const& list);
    void saveZFeed(SDS_OutlineZFeed const& list);
    void saveNeedleStartPos(int value);
    void savePatternStartX(int value);
    static ifcSDOutlinePatternStatus* saveGetObject();

    static void MakeFallbackChunk(SD_STITCH_DATA& out);

private:
    void reportWithLists(SD_OUTLINE_STATUS status, const char* text, SDS_OutlineStitchList const& list,
        SDS_OutlineZFeed const& zlist, int needleStart, int patternStartX);
    void publish();
    int zQuantum() const;

    int m_densityFeed = 0;
    int m_mirrorLength = 0;
    int m_mirrorWidth = 0;
    int m_needleStartPos = 0;
    float m_scaleLength = 1.0f;
    unsigned int m_zFeedDivisions = 1;
    std::unique_ptr<OMOSMutex> m_mutex;
    SDC_OutlineDataContainer* itsSDC_OutlineDataContainer = nullptr;
    SDS_OutlineReport m_report;
};
