/*
 * Takes short stitches out of a legacy stitch list and writes the rest back to the design. The
 * driver loads the stitches into a list, which is split into runs of in-scope stitches. Each run
 * is thinned, unless its colour rules that out, and moved to an output list, with out-of-scope
 * stitches copied in between so that the order holds. ThinBlock picks the stitches to drop, using
 * Score. The design is written once, after the last stop check.
 */
#include "StitchAlgorithms/RemoveShortStitches/RemoveShortStitches.h"

#include "Maths/LinePrimitives.h"
#include "StitchAlgorithms/RemoveShortStitches/ShortStitchThinning.h"

#include <cstring>
#include <string>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

namespace {
constexpr uint8_t kStitch = uint8_t(EAbsStitchCommand::Stitch);
constexpr uint8_t kJump = uint8_t(EAbsStitchCommand::Jump);

bool IsOrdinary(const CAbsStitch& s)
{
    return s.command == kStitch || s.command == kJump;
}
} // namespace

// Adds one term for each segment no longer than the minimum. With minimum 8 and angle 160, a
// segment of 5 at theta 180 gives (180 - 3 * 160 / 6 + 1) / 5 = 20.2, and a segment of 20 on the
// other side adds 0.
double CRemoveShortStitches::Score(const CommonTypes::PointI& p, const CommonTypes::PointI& c,
                                   const CommonTypes::PointI& n) const
{
    const double a = Maths::DistanceBetween2Points(p, c);
    const double b = Maths::DistanceBetween2Points(c, n);
    // ThinBlock removes a stitch scoring -1 as soon as it meets one, whatever the angle. Leaving
    // here also keeps a zero length out of the division in ShortSegmentTerm.
    if (a == 0.0 || b == 0.0)
        return -1.0;
    if (a > double(m_minLength) && b > double(m_minLength))
        return 0.0; // neither segment counts, whatever the angle
    const double theta = Maths::GetInternalAngleAtMidPoint(p, c, n);
    return ShortSegmentTerm(b, theta, m_angle, m_minLength) + ShortSegmentTerm(a, theta, m_angle, m_minLength);
}

double CRemoveShortStitches::GetScoreFromCurrentPosition(const CAbsStitchList& list,
                                                         CAbsStitchList::const_iterator pos) const
{
    if (pos == list.begin() || pos == list.end() || std::next(pos) == list.end())
        return 0.0;
    const CAbsStitch& p = *std::prev(pos);
    const CAbsStitch& n = *std::next(pos);
    if (pos->command == kJump || p.command == kJump || n.command == kJump)
        return 0.0;
    return Score(p.position, pos->position, n.position);
}

void CRemoveShortStitches::RemoveShortStitchesInBlock(CAbsStitchList& list) const
{
    const std::vector<CAbsStitch> block(list.begin(), list.end());
    const auto keep = ThinBlock(block.size(), [&](size_t p, size_t c, size_t n) {
        if (block[c].command == kJump || block[p].command == kJump || block[n].command == kJump)
            return 0.0;
        return Score(block[p].position, block[c].position, block[n].position);
    });
    // Counts places in the copied block, so it advances on an erase as well; otherwise the flags
    // would slip against the list.
    size_t k = 0;
    for (auto it = list.begin(); it != list.end(); ++k)
        it = keep[k] != 0 ? std::next(it) : list.erase(it);
}

void CRemoveShortStitches::ProcessBlock(CAbsStitchList& block, IDesign* design, CAbsStitchList& out)
{
    if (block.empty())
        return;
    bool cutwork = false;
    // The first stitch's colour decides for the whole block. With no design, or an index past the
    // colour count, the block is thinned.
    const uint32_t colour = block.front().colourIndex;
    if (design != nullptr && colour < design->GetColourCount()) {
        const ColourData record = design->GetColour(colour);
        const std::string manufacturer(record.manufacturer, strnlen(record.manufacturer, sizeof record.manufacturer));
        cutwork = manufacturer.find("Cutwork") != std::string::npos;
    }
    if (!cutwork)
        RemoveShortStitchesInBlock(block);
    // Splicing also empties the block, so the caller can go on filling the same list with the next
    // run.
    out.splice(out.end(), block);
}

void CRemoveShortStitches::RemoveShortStitches(IDesign* design, CAbsStitchList& list, const ProgressBlock* block,
                                               bool selectedOnly)
{
    ProgressReporter& reporter = Reporter();
    CAbsStitchList current, out;
    const size_t n = list.size();
    size_t k = 0;
    for (auto it = list.begin(); it != list.end(); ++it, ++k) {
        reporter.ReportAt(block, 0.7 * double(k) / double(n));
        const CAbsStitch& s = *it;
        const bool inScope = IsOrdinary(s) && (!selectedOnly || s.markFlag != 0);
        if (inScope) {
            current.push_back(s);
        } else {
            // The finished run must reach the output before the stitch that ended it, or the order
            // would change.
            ProcessBlock(current, design, out);
            out.push_back(s);
        }
    }
    ProcessBlock(current, design, out);
    if (out.empty())
        return;
    const size_t m = out.size();
    list.clear();
    k = 0;
    // The refill takes the last fifth of the progress: four stitches report 0.8, 0.85, 0.9 and
    // 0.95.
    for (const CAbsStitch& s : out) {
        reporter.ReportAt(block, 0.8 + 0.2 * double(k++) / double(m));
        list.push_back(s);
    }
}

bool CRemoveShortStitches::RemoveShortStitches(IDesign* design, bool selectedOnly)
{
    if (design == nullptr)
        return false;
    ProgressReporter& reporter = Reporter();
    CAbsStitchList list;
    list.Assign(design->GetStitchReader().release(), true);
    if (m_progress != nullptr) {
        reporter.Report(20);
        if (reporter.ToStop()) {
            reporter.MarkStopped();
            return false;
        }
    }
    const ProgressBlock stage{0.2, 0.5};
    RemoveShortStitches(design, list, m_progress != nullptr ? &stage : nullptr, selectedOnly);
    // Neither pass over the list tests for a stop, so a request made meanwhile takes effect here,
    // before the design is written.
    if (reporter.ToStop()) {
        reporter.MarkStopped();
        return false;
    }
    CSimpleDesign::AssignStitchesUsingExistingColours(*design, list.begin(), list.end());
    reporter.Report(100);
    return true;
}

bool RemoveShortStitches(IDesign* design, int angle, int minLength, ISubThreadProgress* progress)
{
    return CRemoveShortStitches(angle, minLength, progress).RemoveShortStitches(design, false);
}

bool RemoveShortStitchesSelected(IDesign* design, int angle, int minLength, ISubThreadProgress* progress)
{
    return CRemoveShortStitches(angle, minLength, progress).RemoveShortStitches(design, true);
}

} // namespace QorSoftware::StitchAlgorithms
