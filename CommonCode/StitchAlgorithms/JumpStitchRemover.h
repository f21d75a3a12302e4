#pragma once
// Long-stitch hiding: decides for every stitch whether the segment that ends at it is
// sewn as thread, from the shape of the stitching around it. Stitches are read as
// complete stitches (jumps with the stitch that ends them), gathered into lines that
// keep one direction and into groups of lines that run back and forth (satin and fill
// rows); a stitch much longer than the group's stitches, a lone long stitch and the
// travel after a trim are hidden. The decision depends on the stitch kinds and
// positions only; on a sub-design, runs of two or more stitches that were already
// hidden are then drawn again, so a second run over the output keeps it unless the
// decision itself hid two stitches in a row (or one directly after a colour change).
#include "Fundamentals/CommonTypes.h"
#include "StitchList/SimpleDesign.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

// The line, group and length logic that both stitch models share.
class CJumpStitchRemoverBase {
public:
    enum class Kind : uint8_t { Normal = 0, Breaker = 1, JumpLike = 2 };

    struct CStitchLine {
        int first = -1; // -1: empty
        int last = -1;
        int32_t count = 0;
        bool Empty() const { return first < 0; }
    };

    static constexpr double kMaxLimit = 450.0;
    static constexpr double kMinLimit = 125.0;
    static constexpr double kAverageFactor = 3.0;
    static constexpr int32_t kStitchesForAverage = 5;
    static constexpr double kLongestLoneStitch = 80.0;
    static constexpr double kCos2Parallel = 0.9698463;
    static constexpr double kCos2TurnBack = 0.9330127;
    static constexpr double kLeastLengthRatio = 0.5;

    void ProcessAll();
    const std::vector<uint8_t>& DrawFlags() const { return m_drawFlags; }

protected:
    CJumpStitchRemoverBase() = default;
    virtual ~CJumpStitchRemoverBase() = default;
    // Hides the travel after trims; runs after the groups are decided.
    virtual void ProcessOutTrimJumps() = 0;

    void ProcessFinishedStitchLine(CStitchLine& line);
    void ProcessStitchGroup();
    void ProcessSingletonStitchGroup();
    void ProcessOutInitialLongJump();
    void StartNewGroup();
    void ProcessAfterBreakInStitches(CStitchLine* line);
    bool JoinToGroupCriteria(const CStitchLine& line) const;
    double GetStitchLineLengthThreshold() const;
    void MarkDrawStitches(bool draw, int first, int last);
    double Distance(int a, int b) const
    {
        const double dx = double(m_points[size_t(a)].x) - double(m_points[size_t(b)].x);
        const double dy = double(m_points[size_t(a)].y) - double(m_points[size_t(b)].y);
        return std::sqrt(dx * dx + dy * dy);
    }

    double m_lengthSum = 0.0;
    int32_t m_lengthCount = 0;
    std::vector<CStitchLine> m_lines;
    int32_t m_lineCount = 0;
    // The stitch copy: one point and one kind per stitch.
    std::vector<CommonTypes::PointI> m_points;
    std::vector<Kind> m_kinds;
    std::vector<uint8_t> m_drawFlags;
};

// On the legacy stitch list: jumps with the stitch that ends them are one complete
// stitch; a trim hides the jumps that follow it and the stitch that ends them.
class CJumpStitchRemover : public CJumpStitchRemoverBase {
public:
    explicit CJumpStitchRemover(const IDesign& design);
    static void RemoveJumps(const IDesign& design, std::vector<uint8_t>& flags);

private:
    void ProcessOutTrimJumps() override;
    std::vector<uint8_t> m_commands;
};

// One flag per stitch, 1 drawn and 0 hidden, without changing the design.
void HideIrrelevantLongStitches(const IDesign& design, std::vector<uint8_t>& flags);
// Writes the flags into the stitches' visible field.
void HideIrrelevantLongStitches(IDesign& design);

} // namespace QorSoftware::StitchAlgorithms
