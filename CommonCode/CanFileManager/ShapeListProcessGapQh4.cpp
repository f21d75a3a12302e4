/*
 * Joins the end of a design to the first stitch of the next object. ProcessGapBeforeCurrentObject
 * looks at the design's last stitch: a stop or colour change there is first popped and put back at
 * the target, and otherwise the distance to the target decides between a tied and trimmed jump and
 * a plain stitch. The helpers share one ProcessGapSettings and edit the design and the object's
 * lists in place. Ties are computed from whatever stitch is last at that moment, so the order of
 * pops and additions matters.
 */
#include "CanFileManager/ShapeListProcessGapQh4.h"

#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <utility>

namespace ShapeListObjects {

using QorSoftware::optional;
using QorSoftware::Maths::DistanceBetween2Points;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::IEmbSubDesign;

optional<CEmbStitch> LastStitch(const IEmbSubDesign& design)
{
    return QorSoftware::Qh4::StitchAlgorithms::LastStitch(design);
}

bool IsFeltingNeedleThread(const optional<CEmbThread>& thread)
{
    return thread && thread->colourEffect &&
           thread->colourEffect->Type() == QorSoftware::Qh4::ColourEffectType::FeltingNeedle;
}

namespace {

// The state of one gap. The thread is replaced when the object's colour change is placed, so a
// felting-needle test made after that sees the new thread, not the old one.
struct ProcessGapSettings {
    PointI target;
    bool autoTies = true;
    double tieLength = 8.0;
    bool afterStop = false;
    bool afterColourChange = false;
    optional<CEmbThread> thread;
};

CEmbStitch LastOrDefault(const IEmbSubDesign& design)
{
    auto last = LastStitch(design);
    return last ? std::move(*last) : CEmbStitch();
}

// An empty list has no first stitch: every test on it answers false.
bool FirstIs(const std::vector<CEmbStitch>& stitches, EmbStitchType type)
{
    return !stitches.empty() && stitches.front().stitchType == type;
}

CEmbStitch Copy(const CEmbStitch& like, PointI at, EmbStitchType type)
{
    CEmbStitch s(like);
    s.pt = at;
    s.stitchType = type;
    return s;
}

CEmbThread LastColour(const IEmbSubDesign& design)
{
    const size_t n = design.GetColourCount();
    return n ? design.GetColour(n - 1) : CEmbThread();
}

// Needs a non-empty colour list and a colour change as the first stitch; the callers test both.
// Erasing the two fronts together keeps one colour for each colour change left in the object.
void PlaceObjectColourChange(IEmbSubDesign& design, ProcessGapSettings& s, std::vector<CEmbStitch>& stitches,
                             std::vector<CEmbThread>& colours)
{
    design.AddColourStitch(colours.front(), s.target);
    s.thread = colours.front();
    colours.erase(colours.begin());
    stitches.erase(stitches.begin());
}

// The tie-in: along the object's first stitches that lead at least one tie length
// away from `from`.
void TieIn(IEmbSubDesign& design, const ProcessGapSettings& s, const std::vector<CEmbStitch>& stitches, PointI from)
{
    // Stitches closer than a tie length are skipped, since a tie aimed at them would reach past
    // them. If none is far enough, no tie-in is sewn.
    for (const auto& stitch : stitches) {
        if (DistanceBetween2Points(stitch.pt, from) >= s.tieLength) {
            if (auto tie = MakeAddDirectionalTieOffFunc(&design, stitch.pt, s.tieLength))
                tie(design);
            return;
        }
    }
}

void FlushPending(IEmbSubDesign& design, std::vector<CEmbStitch>& pending)
{
    for (auto& p : pending)
        design.AddStitch(std::move(p));
    pending.clear();
}

void ProcessGap_AfterColourChange(IEmbSubDesign& design, ProcessGapSettings& s, std::vector<CEmbStitch>& stitches,
                                  std::vector<CEmbThread>& colours)
{
    const auto last = LastStitch(design);
    const bool objectStartsWithColour = FirstIs(stitches, EmbStitchType::ColourChange);
    // A colour change already at the target can stay, unless the object brings its own, which then
    // replaces it.
    if (!last || (last->pt == s.target && !objectStartsWithColour))
        return;
    // Copied before the pop, so putting the colour change back does not depend on what the pop
    // leaves in the colour list.
    CEmbThread previous = LastColour(design);
    design.PopLastStitch();
    if (objectStartsWithColour && !colours.empty())
        PlaceObjectColourChange(design, s, stitches, colours);
    else
        design.AddColourStitch(std::move(previous), s.target);
}

// Lifts the stop off, bridges from the stitch before it, and puts the stop back at the target.
// With ties on, an ordinary stitch and a stop at (0, 0) and a target of (50, 0), the design ends
// with a tie if an earlier stitch is far enough away, a trim at (0, 0), a stitch at (50, 0) and
// the stop at (50, 0).
void ProcessGap_AfterStop(IEmbSubDesign& design, const ProcessGapSettings& s)
{
    auto stopped = LastStitch(design);
    if (!stopped)
        return;
    CEmbStitch stop = std::move(*stopped);
    design.PopLastStitch();
    const auto q = LastStitch(design);
    if (!q) {
        // The stop was the design's only stitch: it stays, where it was.
        design.AddStitch(std::move(stop));
        return;
    }
    // The position before a colour change is moved, so the test below still sees the gap and adds
    // the stitch at the target.
    const PointI qPosition = q->pt;
    if (q->stitchType == EmbStitchType::ColourChange && q->pt != s.target) {
        CEmbThread colour = LastColour(design);
        design.PopLastStitch();
        design.AddColourStitch(std::move(colour), s.target);
    }
    if (s.target != qPosition) {
        // The stop is off the design here, so the tie and trim are made at the stitch before it.
        if (q->stitchType != EmbStitchType::ColourChange && q->stitchType != EmbStitchType::Trim &&
            !IsFeltingNeedleThread(s.thread))
            AddTieAndTrim(design, s.autoTies, s.tieLength, true);
        design.AddStitch(Copy(stop, s.target, EmbStitchType::Stitch));
        stop.pt = s.target;
    } else {
        stop.pt = qPosition;
    }
    design.AddStitch(std::move(stop));
}

void ProgressGap_IncludeTies_AfterStopOrColour(IEmbSubDesign& design, const ProcessGapSettings& s,
                                               const std::vector<CEmbStitch>& stitches)
{
    const auto last = LastStitch(design);
    if (!last || IsFeltingNeedleThread(s.thread))
        return;
    // After a colour change, an object that opens with its own colour change or trim gets no
    // tie-in. After a stop it still does.
    if (!s.afterStop && (FirstIs(stitches, EmbStitchType::ColourChange) || FirstIs(stitches, EmbStitchType::Trim)))
        return;
    TieIn(design, s, stitches, last->pt);
}

void ProcessGap_MainCase_LargeGap(IEmbSubDesign& design, ProcessGapSettings& s, std::vector<CEmbStitch>& stitches,
                                  std::vector<CEmbThread>& colours, std::vector<CEmbStitch>& pending)
{
    // The object's own leading colour change or trim makes an extra trim needless here, so only
    // the tie is asked for. This has to come before the colour change is taken off the object's
    // list.
    if (!IsFeltingNeedleThread(s.thread))
        AddTieAndTrim(design, s.autoTies, s.tieLength,
                      !FirstIs(stitches, EmbStitchType::ColourChange) && !FirstIs(stitches, EmbStitchType::Trim));
    // Pending stitches go in after the tie and trim of the old end and before the move to the
    // target.
    FlushPending(design, pending);
    if (FirstIs(stitches, EmbStitchType::ColourChange) && !colours.empty()) {
        PlaceObjectColourChange(design, s, stitches, colours);
        s.afterColourChange = true;
    } else {
        design.AddStitch(CEmbStitch(s.target, EmbStitchType::Stitch, true, true));
    }
    // Tested again because placing the colour change may have switched to or from a felting-needle
    // thread.
    if (!IsFeltingNeedleThread(s.thread) && s.autoTies)
        TieIn(design, s, stitches, s.target);
}

void ProcessGap_MainCase_SmallGap(IEmbSubDesign& design, ProcessGapSettings& s, std::vector<CEmbStitch>& stitches,
                                  std::vector<CEmbThread>& colours, std::vector<CEmbStitch>& pending)
{
    // Without a colour change to place, one stitch to the target closes the gap, and the pending
    // stitches are left for the caller. An empty design gets nothing.
    if (stitches.empty() || colours.empty() || !FirstIs(stitches, EmbStitchType::ColourChange)) {
        const auto last = LastStitch(design);
        if (last && last->pt != s.target)
            design.AddStitch(Copy(*last, s.target, EmbStitchType::Stitch));
        return;
    }
    // Ties off the old thread before the colour change; no trim is made over so short a gap.
    if (!IsFeltingNeedleThread(s.thread) && s.autoTies)
        AddTieAndTrim(design, true, s.tieLength, false);
    FlushPending(design, pending);
    PlaceObjectColourChange(design, s, stitches, colours);
    s.afterColourChange = true;
}

} // namespace

// All points are worked out now and held by value, so the returned function does not look at the
// design again. From (0, 0) towards (40, 0) with length 8 it adds (8, 0), (2, 0), (6, 0) and (0,
// 0), which leaves the needle where it started.
template <class Design>
std::function<void(Design&)> MakeAddDirectionalTieOffFunc(const Design* design, PointI towards, double length)
{
    if (!design)
        return {};
    auto lastStitch = LastStitch(*design);
    // Equal points give no direction, and the distance divided by below would be zero.
    if (!lastStitch || lastStitch->pt == towards)
        return {};
    const PointI l = lastStitch->pt;
    const double d = DistanceBetween2Points(l, towards);
    const double hx = double(towards.x - l.x) * length, hy = double(towards.y - l.y) * length;
    auto at = [&](double f) {
        return PointI{l.x + RoundHalfAwayFromZero(f * hx / d), l.y + RoundHalfAwayFromZero(f * hy / d)};
    };
    const PointI a = at(1.0), b = at(0.25), c = at(0.75);
    return [last = CEmbStitch(*lastStitch), a, b, c](Design& target) {
        for (const PointI& p : {a, b, c, last.pt})
            target.AddStitch(Copy(last, p, EmbStitchType::Stitch));
    };
}

template std::function<void(IEmbSubDesign&)> MakeAddDirectionalTieOffFunc<IEmbSubDesign>(const IEmbSubDesign*,
                                                                                          PointI, double);

// The result tells only whether the design had a stitch, not whether something was added: it is
// true even when both requests are off.
bool AddTieAndTrim(IEmbSubDesign& design, bool tie, double tieLength, bool trim)
{
    const auto last = LastStitch(design);
    if (!last)
        return false;
    if (!tie && !trim)
        return true;
    if (last->stitchType == EmbStitchType::ColourChange || last->stitchType == EmbStitchType::Trim)
        return true;
    if (tie) {
        optional<PointI> towards;
        design.VisitStitchesR([&](const CEmbStitch& s, unsigned index, unsigned) {
            if (index == 0)
                return IEmbSubDesign::VisitContinuation::Continue;
            // Takes the first visited stitch at least a tie length from the end, so the tie stays
            // between two sewn points. If there is none, the tie is left out but the trim is still
            // made.
            if (DistanceBetween2Points(s.pt, last->pt) >= tieLength) {
                towards = s.pt;
                return IEmbSubDesign::VisitContinuation::Stop;
            }
            return IEmbSubDesign::VisitContinuation::Continue;
        });
        if (towards)
            if (auto f = MakeAddDirectionalTieOffFunc(&design, *towards, tieLength))
                f(design);
    }
    // The copy of the last stitch was taken before the tie, and the tie returns to the same point,
    // so the trim sits at the needle's position.
    if (trim)
        design.AddStitch(Copy(*last, last->pt, EmbStitchType::Trim));
    return true;
}

void ProcessGapBeforeCurrentObject(IEmbSubDesign& design, PointI target, std::vector<CEmbStitch>& objectStitches,
                                   std::vector<CEmbThread>& objectColours, optional<CEmbThread> thread,
                                   std::vector<CEmbStitch>& pending, const bool& autoTies, const int& minGap,
                                   const double& tieLength)
{
    ProcessGapSettings s;
    s.target = target;
    s.autoTies = autoTies;
    s.tieLength = tieLength;
    s.thread = std::move(thread);
    // At most one of the two flags is set, since both come from the type of one stitch.
    if (const auto last = LastStitch(design)) {
        s.afterStop = last->stitchType == EmbStitchType::Stop;
        s.afterColourChange = last->stitchType == EmbStitchType::ColourChange;
    }
    if (s.afterColourChange)
        ProcessGap_AfterColourChange(design, s, objectStitches, objectColours);
    if (s.afterStop)
        ProcessGap_AfterStop(design, s);
    // With ties on, the work ends here. With ties off, control goes on to the distance test, which
    // finds no gap when the stop or colour change was moved to the target.
    if (s.autoTies && (s.afterStop || s.afterColourChange)) {
        ProgressGap_IncludeTies_AfterStopOrColour(design, s, objectStitches);
        return;
    }
    // An empty design counts as ending at (0, 0), so an object that starts there needs no move.
    const PointI l = LastOrDefault(design).pt;
    // There is nothing to bridge, but the old thread is tied off before the object's colour
    // change, which stays in the object's own list.
    if (l == target) {
        if (!IsFeltingNeedleThread(s.thread) && FirstIs(objectStitches, EmbStitchType::ColourChange))
            AddTieAndTrim(design, s.autoTies, s.tieLength, false);
        return;
    }
    // A gap of exactly minGap counts as large: with 10, a distance of 10 is tied and trimmed,
    // while 9.9 gets a plain stitch.
    if (DistanceBetween2Points(target, l) >= double(minGap))
        ProcessGap_MainCase_LargeGap(design, s, objectStitches, objectColours, pending);
    else
        ProcessGap_MainCase_SmallGap(design, s, objectStitches, objectColours, pending);
}

} // namespace ShapeListObjects
