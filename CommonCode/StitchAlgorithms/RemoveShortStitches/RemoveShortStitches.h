#pragma once
// Short-stitch removal on the legacy stitch list. Jumps stay in the runs of ordinary
// stitches but neither they nor their neighbours are ever removed; colour blocks whose
// manufacturer text names a cutwork needle are left as they are.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/SubThreadProgress.h"
#include "StitchList/AbsStitchList.h"
#include "StitchList/SimpleDesign.h"

#include <cstdint>

namespace QorSoftware::StitchAlgorithms {

class CRemoveShortStitches {
public:
    CRemoveShortStitches() = default;
    CRemoveShortStitches(int angle, int minLength, ISubThreadProgress* progress)
        : m_minLength(minLength), m_angle(double(angle)), m_progress(progress)
    {
    }
    virtual ~CRemoveShortStitches() = default;

    // The driver: false, with the design unchanged, when asked to stop.
    bool RemoveShortStitches(IDesign* design, bool selectedOnly);
    // The partition of the list into blocks, each thinned.
    void RemoveShortStitches(IDesign* design, CAbsStitchList& list, const ProgressBlock* block, bool selectedOnly);
    void ProcessBlock(CAbsStitchList& block, IDesign* design, CAbsStitchList& out);
    void RemoveShortStitchesInBlock(CAbsStitchList& list) const;
    double GetScoreFromCurrentPosition(const CAbsStitchList& list, CAbsStitchList::const_iterator pos) const;
    double Score(const CommonTypes::PointI& p, const CommonTypes::PointI& c, const CommonTypes::PointI& n) const;

    int32_t m_minLength = 8;
    double m_angle = 160.0;
    ISubThreadProgress* m_progress = nullptr;

private:
    ProgressReporter& Reporter()
    {
        if (m_reporter.Receiver() != m_progress)
            m_reporter = ProgressReporter(m_progress);
        return m_reporter;
    }
    ProgressReporter m_reporter;
};

bool RemoveShortStitches(IDesign* design, int angle, int minLength, ISubThreadProgress* progress);
// Only stitches whose selection mark is set.
bool RemoveShortStitchesSelected(IDesign* design, int angle, int minLength, ISubThreadProgress* progress);

} // namespace QorSoftware::StitchAlgorithms
