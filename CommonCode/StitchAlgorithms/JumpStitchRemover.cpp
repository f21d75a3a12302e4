/*
 * Decides for each stitch whether it is drawn, so that long connecting moves disappear. ProcessAll
 * sets every flag to 1, then gathers stitches into nearly straight lines and lines that turn back
 * on each other into groups; lengths accepted on the way set the limit for what is too long. Long
 * steps are hidden at once, others when their group is closed, and jumps after a trim in a last
 * pass. Flags are valid only after ProcessAll and share their index with the points, kinds and
 * commands. The free functions return the flags or write them into the design.
 */
#include "StitchAlgorithms/JumpStitchRemover.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::StitchAlgorithms {

// Until enough lengths are gathered the limit is the largest one; after that it is a multiple of
// their average, kept between kMinLimit and kMaxLimit.
double CJumpStitchRemoverBase::GetStitchLineLengthThreshold() const
{
    if (m_lengthCount < kStitchesForAverage)
        return kMaxLimit;
    const double limit = kAverageFactor * m_lengthSum / double(m_lengthCount);
    return std::min(std::max(limit, kMinLimit), kMaxLimit);
}

// Both ends are included, and an empty or negative range does nothing. Flags added by growing
// start as hidden.
void CJumpStitchRemoverBase::MarkDrawStitches(bool draw, int first, int last)
{
    if (last < first || first < 0)
        return;
    if (size_t(last) >= m_drawFlags.size())
        m_drawFlags.resize(size_t(last) + 1, 0);
    std::fill(m_drawFlags.begin() + first, m_drawFlags.begin() + last + 1, uint8_t(draw ? 1 : 0));
}

// m_lines keeps its entries for reuse; m_lineCount alone says how many are valid.
void CJumpStitchRemoverBase::StartNewGroup()
{
    m_lineCount = 0;
    m_lengthCount = 0;
    m_lengthSum = 0.0;
}

// The open line goes first, as it may still join the group. The group must be processed before the
// reset, because its long-jump test needs the gathered lengths. The caller's line is left empty.
void CJumpStitchRemoverBase::ProcessAfterBreakInStitches(CStitchLine* line)
{
    if (line != nullptr) {
        ProcessFinishedStitchLine(*line);
        *line = CStitchLine{};
    }
    ProcessStitchGroup();
    StartNewGroup();
}

bool CJumpStitchRemoverBase::JoinToGroupCriteria(const CStitchLine& line) const
{
    const CStitchLine& last = m_lines[size_t(m_lineCount - 1)];
    // A line that begins at the design's first stitch has no start point: no join.
    if (last.first <= 0)
        return false;
    // Each stitch is stored by its end point, so a line starts at the point before its first
    // stitch. A is the last line of the group, B leads from its end to the end of the new line.
    const auto& s = m_points[size_t(last.first - 1)];
    const auto& e = m_points[size_t(last.last)];
    const auto& q = m_points[size_t(line.last)];
    const double ax = double(e.x) - s.x, ay = double(e.y) - s.y;
    const double bx = double(q.x) - e.x, by = double(q.y) - e.y;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    if (a2 == 0.0 || b2 == 0.0)
        return false;
    const double dot = ax * bx + ay * by;
    // Tests for a sharp turn back without a root: dot * |dot| keeps the sign of the cosine. A =
    // (10, 0) and B = (-9, 1) give -8100 against a2 * b2 = 8200, a signed squared cosine of about
    // -0.99, which must not exceed -kCos2TurnBack.
    if (!(a2 * b2 * -kCos2TurnBack >= dot * std::fabs(dot)))
        return false;
    // min(|A|, |B|) / max(|A|, |B|) > 0.5, on the squares.
    return std::min(a2, b2) > kLeastLengthRatio * kLeastLengthRatio * std::max(a2, b2);
}

void CJumpStitchRemoverBase::ProcessFinishedStitchLine(CStitchLine& line)
{
    if (line.Empty())
        return;
    // Joins only if no stitch lies between the two lines. Otherwise the old group is closed, the
    // average starts afresh and this line opens a new group.
    if (m_lineCount > 0 && line.first == m_lines[size_t(m_lineCount - 1)].last + 1 && JoinToGroupCriteria(line)) {
        if (size_t(m_lineCount) >= m_lines.size())
            m_lines.resize(size_t(m_lineCount) + 1);
        m_lines[size_t(m_lineCount++)] = line;
        return;
    }
    if (m_lineCount > 0) {
        ProcessStitchGroup();
        m_lengthSum = 0.0;
        m_lengthCount = 0;
    }
    if (m_lines.empty())
        m_lines.resize(1);
    m_lines[0] = line;
    m_lineCount = 1;
}

void CJumpStitchRemoverBase::ProcessSingletonStitchGroup()
{
    // A line's stitches are still drawn here: only its group's processing hides them.
    const CStitchLine& line = m_lines[0];
    // Two or more stitches in one direction stay drawn; a line at the design's start has no start
    // point to measure from.
    if (line.count >= 2 || line.first == 0)
        return;
    if (Distance(line.first - 1, line.last) > kLongestLoneStitch)
        MarkDrawStitches(false, line.first, line.last);
}

// The group's first stitch was accepted while the limit may still have been higher. Now that the
// average is known it is measured again, from the point before the line to the first normal
// stitch, and if too long the whole first line is hidden.
void CJumpStitchRemoverBase::ProcessOutInitialLongJump()
{
    if (m_lengthCount < kStitchesForAverage)
        return;
    const CStitchLine& line = m_lines[0];
    const int n = int(m_kinds.size());
    int s = line.first;
    while (s < n && m_kinds[size_t(s)] == Kind::JumpLike)
        ++s;
    if (s >= n || m_kinds[size_t(s)] != Kind::Normal || line.first == 0)
        return;
    if (Distance(line.first - 1, s) > GetStitchLineLengthThreshold())
        MarkDrawStitches(false, line.first, line.last);
}

void CJumpStitchRemoverBase::ProcessStitchGroup()
{
    if (m_lineCount == 0)
        return;
    if (m_lineCount == 1) {
        ProcessSingletonStitchGroup();
        return;
    }
    // Every line of the group stays drawn (as it is until now) but for a long first jump.
    ProcessOutInitialLongJump();
}

void CJumpStitchRemoverBase::ProcessAll()
{
    const int n = int(m_kinds.size());
    m_lineCount = 0;
    m_drawFlags.assign(size_t(n), 1);
    CStitchLine line;
    bool pending = false;
    int p = 0;
    while (p < n) {
        const Kind kind = m_kinds[size_t(p)];
        if (kind == Kind::Breaker) {
            ProcessAfterBreakInStitches(&line);
            ++p;
            continue;
        }
        int r = p;
        if (kind == Kind::JumpLike) {
            int q = p;
            while (q < n && m_kinds[size_t(q)] == Kind::JumpLike)
                ++q;
            // Jumps that lead to a breaker or to the end of the design reach no stitch, so they
            // are hidden and close the group.
            if (q >= n || m_kinds[size_t(q)] != Kind::Normal) {
                MarkDrawStitches(false, p, q - 1);
                ProcessAfterBreakInStitches(&line);
                p = q;
                continue;
            }
            // Jumps and the stitch they lead to count as one step: with jumps at 4 and 5 and a
            // stitch at 6, p = 4, r = 6 and the length runs from point 3 to point 6.
            r = q;
        }
        bool isShort = true;
        if (p > 0) {
            const double d = Distance(p - 1, r);
            // A step that is too long is hidden and breaks the group; its length stays out of the
            // average.
            if (d > GetStitchLineLengthThreshold()) {
                MarkDrawStitches(false, p, r);
                ProcessAfterBreakInStitches(&line);
                pending = false;
                p = r + 1;
                continue;
            }
            m_lengthSum += d;
            ++m_lengthCount;
            isShort = d < kMinLimit;
        }
        if (line.Empty()) {
            line = CStitchLine{p, r, 1};
            // Remembers that the group opens with a step that isn't short, until the next step
            // shows whether it belongs to the sewing.
            if (!isShort && m_lineCount == 0)
                pending = true;
        } else if (pending && isShort) {
            // A short step after a long opening one: the opening step is closed as a group of its
            // own, where it can be hidden. The short step joins no line and stays drawn.
            pending = false;
            ProcessAfterBreakInStitches(&line);
        } else {
            pending = false;
            bool extend = line.first == 0;
            if (!extend) {
                const auto& s = m_points[size_t(line.first - 1)];
                const auto& e = m_points[size_t(line.last)];
                const auto& q = m_points[size_t(r)];
                const double ax = double(e.x) - s.x, ay = double(e.y) - s.y;
                const double bx = double(q.x) - e.x, by = double(q.y) - e.y;
                const double dot = ax * bx + ay * by;
                // Compares the step with the direction from the line's start to its end, again by
                // the signed squared cosine. A step of zero length gives 0 >= 0 and extends the
                // line.
                extend = dot * std::fabs(dot) >= kCos2Parallel * (ax * ax + ay * ay) * (bx * bx + by * by);
            }
            if (extend) {
                line.last = r;
                ++line.count;
            } else {
                ProcessFinishedStitchLine(line);
                line = CStitchLine{p, r, 1};
            }
        }
        p = r + 1;
    }
    // A line still open at the end joins no group and keeps its flags.
    ProcessStitchGroup();
    StartNewGroup();
    ProcessOutTrimJumps();
}

namespace {
CJumpStitchRemoverBase::Kind LegacyKind(uint8_t command)
{
    using K = CJumpStitchRemoverBase::Kind;
    switch (command) {
    case uint8_t(EAbsStitchCommand::Stitch):
        return K::Normal;
    case uint8_t(EAbsStitchCommand::ColourChange):
    case uint8_t(EAbsStitchCommand::Stop):
    case uint8_t(EAbsStitchCommand::Trim):
        return K::Breaker;
    // Any other command value counts as a jump.
    default:
        return K::JumpLike;
    }
}
} // namespace

CJumpStitchRemover::CJumpStitchRemover(const IDesign& design)
{
    std::vector<CAbsStitch> stitches;
    ReadAllStitches(design, stitches);
    m_points.reserve(stitches.size());
    m_kinds.reserve(stitches.size());
    m_commands.reserve(stitches.size());
    for (const CAbsStitch& s : stitches) {
        m_points.push_back(s.position);
        m_kinds.push_back(LegacyKind(s.command));
        m_commands.push_back(s.command);
    }
}

// After a trim, the first jump starts the hiding, which lasts through the next stitch: Trim, Jump,
// Jump, Stitch, Stitch hides both jumps and the first stitch. A stitch directly after the trim
// ends the wait with nothing hidden. Commands not listed leave the state as it is.
void CJumpStitchRemover::ProcessOutTrimJumps()
{
    bool afterTrim = false, hiding = false;
    for (size_t i = 0; i < m_commands.size(); ++i) {
        switch (m_commands[i]) {
        case uint8_t(EAbsStitchCommand::Trim):
            afterTrim = true;
            break;
        case uint8_t(EAbsStitchCommand::Jump):
            if (afterTrim) {
                m_drawFlags[i] = 0;
                hiding = true;
                afterTrim = false;
            } else if (hiding) {
                m_drawFlags[i] = 0;
            }
            break;
        case uint8_t(EAbsStitchCommand::Stitch):
            if (hiding)
                m_drawFlags[i] = 0;
            afterTrim = hiding = false;
            break;
        case uint8_t(EAbsStitchCommand::ColourChange):
        case uint8_t(EAbsStitchCommand::Stop):
            afterTrim = hiding = false;
            break;
        default:
            break;
        }
    }
}

void CJumpStitchRemover::RemoveJumps(const IDesign& design, std::vector<uint8_t>& flags)
{
    CJumpStitchRemover remover(design);
    remover.ProcessAll();
    flags = remover.DrawFlags();
}

void HideIrrelevantLongStitches(const IDesign& design, std::vector<uint8_t>& flags)
{
    CJumpStitchRemover::RemoveJumps(design, flags);
}

void HideIrrelevantLongStitches(IDesign& design)
{
    std::vector<uint8_t> flags;
    CJumpStitchRemover::RemoveJumps(design, flags);
    size_t i = 0;
    auto reader = design.GetStitchReader();
    // Pairs flag i with the reader's item i, so the reader must run in the order in which the
    // stitches were read for the flags.
    for (reader->First(); !reader->IsDone() && i < flags.size(); reader->Next(), ++i) {
        CAbsStitch s = reader->GetCurrentItem();
        const uint8_t visible = flags[i] != 0 ? 1 : 0;
        // Writes back only stitches whose visibility changes, in either direction: a hidden stitch
        // with flag 1 is shown again.
        if (s.visible != visible) {
            s.visible = visible;
            reader->SetCurrentItem(s);
        }
    }
}

} // namespace QorSoftware::StitchAlgorithms
