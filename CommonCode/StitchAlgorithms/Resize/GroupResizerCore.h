#pragma once
// What the two group resizers share: the runs resampled along a curve, the satin and
// fill sections laid again at their old row spacing and the needle points put into
// their rows. Derived supplies the stitches it makes (MadeStitch) and what comes before
// a section's first stitch (BeforeSection); Traits names the records.
#include "Fundamentals/CommonTypes.h"
#include "StitchAlgorithms/Resize/StitchGroups.h"

#include <memory>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;

struct t_patternPoint {
    PointI point{0, 0};
    PointI nearest{0, 0};
    PointI nextNearest{0, 0}; // x = -10000 when there is none
};

struct t_patternList {
    int32_t count = 0;
    std::vector<t_patternPoint> points;
};

template <class Derived, class Traits>
class CGroupResizerCore {
public:
    using Stitch = typename Traits::Stitch;
    using Analysis = typename Traits::Analysis;
    using OutStitch = typename Traits::OutStitch;
    using StitchList = typename Traits::StitchList;

    static constexpr int kNoRegeneration = 10000;
    static constexpr int kNoPoint = -10000;

    CGroupResizerCore();
    virtual ~CGroupResizerCore() = default;

    void InitResize(double sx, double sy, PointI centre, int setting1, int setting2, int setting3, int setting4,
                    int setting5);
    void MakeStitches();
    void AddBlockOfStitches(PointI* points, int n, int repeats);
    bool AddControlPoint(int index, PointI* points, int& n) const;
    void CreateGroupStitches(const t_olGroup* group);
    t_patternList CreatePatternList(int first, int second, int third, int fourth) const;
    int InsertRegularStitchPatternPoints(PointI from, PointI to, double angle);
    int InsertStitchPatternPoints(PointI from, PointI to, const t_patternList* lists, int position, int listCount);

    PointI Scaled(int x, int y) const;
    static double LineLength(int x1, int y1, int x2, int y2);
    double GetAngle360(PointI a, PointI b) const;
    PointI RotatePoint(PointI p, double angle) const;
    static int LineIntersect(PointI p1, PointI p2, PointI p3, PointI p4, int* x, int* y);
    static double isqrt(unsigned int n);

    int m_stitchIndex = 0;
    double m_pi = 3.14159265358979323846;
    double m_halfPi = m_pi / 2.0;
    double m_twoPi = m_pi * 2.0;
    int m_maxStitchLength = 50;
    std::unique_ptr<Analysis> m_groupAnalysis;
    Stitch* m_stitches = nullptr;
    int m_stitchCount = 0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    StitchList* m_stitchList = nullptr;
    int m_blockCount = 0;
    PointI m_centre{0, 0};
    bool m_smoothFill = false;
    bool m_smoothSatin = true;
    double m_fillRatio = 1.2;
    int m_patternRepeatFactor = 5;
    double m_spacingChange = -0.0;
    int m_runStitchLength = 20;
    int m_maxSatinWidth = 150;
    int m_patternPhase = 0;

protected:
    Derived& Self() { return static_cast<Derived&>(*this); }
    PointI ScaledStitch(int k) const { return Scaled(m_stitches[k].x, m_stitches[k].y); }
    PointI UnscaledStitch(int k) const { return PointI{m_stitches[k].x, m_stitches[k].y}; }
    void Append(PointI p) { m_stitchList->push_back(Self().MadeStitch(p, 0, true)); }
    // The settings and counters of a list resize; the list is read from its start.
    void StartListResize(StitchList* list, double sx, double sy, PointI centre, int setting1, int setting2,
                         int setting3, int setting4, int setting5);
    // Makes and runs the analysis of the first count stitches of m_stitches.
    void AnalyseStitches(int count);
    // Runs the analysis of the current block and makes its stitches.
    void ProcessBlock(Stitch* stitches, int count);
    // Splits every stitch longer than m_maxStitchLength among the last count of the list.
    void SplitLongStitches(int count);
};

} // namespace QorSoftware
