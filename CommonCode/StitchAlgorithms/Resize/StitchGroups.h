#pragma once
// Stitch group analysis: the stitches of one block get turn angles, the turn points of
// their satin and fill stretches are found, and the turn points are cut into sections
// (turn-point groups) with the runs between them (stitch groups). The resizer lays the
// sections again and carries the runs over. One algorithm over two stitch records: the
// legacy record carries a command, and jumps and trims then never turn.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;

// A stitch of a block taken from a sub-design.
struct t_stitchQh4 {
    int32_t x = 0;
    int32_t y = 0;
    int32_t angle = 0;
    int32_t visible = 0;
};

// A stitch of a block taken from the legacy stitch list.
struct t_stitch {
    int32_t x = 0;
    int32_t y = 0;
    int32_t angle = 0;
    int32_t command = 0;
    int32_t colourIndex = 0;
    int32_t visible = 0;
};

struct t_olPoint {
    int32_t stitchIndex = 0;
    int32_t olAngle = 0;
    int32_t distance = 0;
    int32_t turnType = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// A run of stitches, both ends included; the boundary stitch is shared with the
// neighbouring group.
struct t_stGroup {
    int32_t start = 0;
    int32_t end = 0;
};

struct t_fillPatternPair {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

// A satin or fill section.
struct t_olGroup {
    int32_t count = 0;
    std::vector<t_olPoint> points;
    int32_t startStitch = 0;
    int32_t endStitch = 0;
    int32_t isFill = 0;
    std::vector<t_fillPatternPair> fillPattern;
    int32_t fillPatternCount = 0;
};

template <class Stitch>
class CStitchGroupsT {
public:
    struct GroupPtr {
        int32_t kind = 0; // 0 a run (t_stGroup), 1 a section (t_olGroup)
        void* group = nullptr;
        t_stGroup* Run() const { return static_cast<t_stGroup*>(group); }
        t_olGroup* Section() const { return static_cast<t_olGroup*>(group); }
    };

    CStitchGroupsT(Stitch* stitches, int count);
    virtual ~CStitchGroupsT();
    CStitchGroupsT(const CStitchGroupsT&) = delete;
    CStitchGroupsT& operator=(const CStitchGroupsT&) = delete;

    void MakeGroups(double scaleX, double scaleY, PointI centre);
    void SetStitchAngles();
    void FindOlPoints();
    int GetTurnType(int& index, int& turnStitch, bool& rowFlag) const;
    int IsOLPoint(int index, int& turnStitch) const;
    bool IsNIPoint(int stitchIndex, int turnPoint) const;
    // The integer line from (x0, y0) to (x1, y1) into out (one point more than the
    // number of steps returned).
    static int GetPointsInLine(int x0, int y0, int x1, int y1, PointI* out);
    static double LineLength(const PointI* a, const PointI* b);
    static double LineLength(const Stitch* a, const Stitch* b);
    int GetAngle(const PointI* a, const PointI* b, const PointI* c) const;
    int GetAngle(const Stitch* a, const Stitch* b, const Stitch* c) const;
    bool isOlDensityOk(PointI p, PointI q, PointI r, int angle, double& spacing, int limit) const;
    bool MidLineIsOlDensityOk(PointI p, PointI q, int angle) const;
    int AngleDifference(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) const;
    static double isqrt(unsigned int v);

    void FindGroups();
    t_olGroup* AddOLGroup(t_stGroup* precedingRun, int firstPoint, int lastPoint, int sharpTurns, double spacingSum,
                          int jumpCount);
    t_stGroup* AddStitchGroup(t_olGroup* previousSection, int start, int end, bool keepStart);
    int ImproveStartOLPoint(int firstPoint, int spacingLimit) const;
    int ImproveEndOLPoint(int lastPoint, int spacingLimit) const;
    void SmoothSatin(t_olGroup* section);
    void GetFillPattern(t_olGroup* section) const;
    void DebugLogGroups() const;

    const t_olPoint* OlPoints() const { return m_olPoints.get(); }

    std::vector<GroupPtr> m_groups;
    double m_fillRatio = 1.2;
    bool m_smoothFill = false;
    bool m_smoothSatin = true;
    std::unique_ptr<t_olPoint[]> m_olPoints;
    int32_t m_olCount = 0;
    Stitch* m_stitches = nullptr;
    int32_t m_stitchCount = 0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    PointI m_centre{0, 0};

protected:
    static constexpr bool kLegacy = std::is_same_v<Stitch, t_stitch>;
    double Direction(double dx, double dy) const;
    int TurnAngle(PointI a, PointI b, PointI c) const;
    PointI At(int k) const { return PointI{m_stitches[k].x, m_stitches[k].y}; }
    PointI OlAt(int i) const { return PointI{m_olPoints[i].x, m_olPoints[i].y}; }
    bool IsJump(int k) const;
    void CloseSection(int first, int last, int& lastEnd, t_olGroup*& lastSection, t_stGroup*& run,
                      double& spacingSum, int& sharpTurns, int& jumpCount);
    t_stGroup* AppendRun(int start, int end);

    double m_pi = 3.14159265358979323846;
    std::vector<std::unique_ptr<t_stGroup>> m_runs;
    std::vector<std::unique_ptr<t_olGroup>> m_sections;
};

extern template class CStitchGroupsT<t_stitch>;
extern template class CStitchGroupsT<t_stitchQh4>;

// The analysis of a block of the legacy stitch list.
class CStitchGroups : public CStitchGroupsT<t_stitch> {
public:
    using CStitchGroupsT<t_stitch>::CStitchGroupsT;
};

} // namespace QorSoftware
