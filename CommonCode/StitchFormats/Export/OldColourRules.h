#pragma once
// The two colour rules of the legacy stitch list, the one place of this stitch
// algorithm until the stitch-algorithm module takes it. Old rules (the machine
// writers'): a colour change stands where the previous colour ended and a normal
// stitch leads to where the new colour begins; no jumps; stops and trims on the
// previous stitch. New rules (what the readers hand out): jumps removed, stops and
// trims on the point where the needle is, and each colour block's colour change on
// its first needle point (trims before that point dropped).
#include "StitchList/SimpleDesign.h"

#include <vector>

namespace QorSoftware::StitchAlgorithms {

template <class Stitch, class Colour>
void ConvertStitchesToOldColourRules(std::vector<Stitch>& stitches, std::vector<Colour>& colours);

template <>
void ConvertStitchesToOldColourRules<CAbsStitch, ColourData>(std::vector<CAbsStitch>& stitches,
                                                              std::vector<ColourData>& colours);

void ConvertStitchesToNewColourRules(std::vector<CAbsStitch>& stitches, std::vector<ColourData>& colours);

// The old rules over [first, last) in one pass, each resulting stitch handed to emit;
// with firstChange the first colour change (when it is not the last stitch) takes that
// position instead of the centre of the design.
template <class Emit>
void ForEachStitchUnderOldColourRules(const CAbsStitch* first, const CAbsStitch* last, const PointI* firstChange,
                                      Emit&& emit);
// The same, where runs of plain stitches may go in one call: emitRun(p, last) hands on
// each of [p, r) as it is, for some r from p up to the last of the plain stitches that
// follow each other from p (it never takes that last one), and gives r.
template <class Emit, class EmitRun>
void ForEachStitchUnderOldColourRules(const CAbsStitch* first, const CAbsStitch* last, const PointI* firstChange,
                                      Emit&& emit, EmitRun&& emitRun);

// The new rules as a filter: every stitch of a list in turn, the result appended to out.
class NewColourRulesFilter {
public:
    explicit NewColourRulesFilter(std::vector<CAbsStitch>& out) : m_out(out) {}
    [[gnu::always_inline]] void operator()(CAbsStitch s)
    {
        constexpr uint8_t kChange = uint8_t(EAbsStitchCommand::ColourChange);
        if (s.command == uint8_t(EAbsStitchCommand::Jump))
            return;
        // A trim between a colour change and the block's first needle point cuts nothing
        // more (the thread is cut for the change): the search for that point passes over it.
        if (m_started && !m_copyNext && m_lastCommand == kChange && s.command == uint8_t(EAbsStitchCommand::Trim))
            return;
        if (m_started && (s.command == uint8_t(EAbsStitchCommand::Stop) || s.command == uint8_t(EAbsStitchCommand::Trim)))
            s.position = m_previous;
        m_previous = s.position;
        if (m_started && !m_copyNext && m_lastCommand == kChange && s.command != kChange) {
            // The colour change moves onto the block's first needle point, which it replaces.
            m_out.back().position = s.position;
            m_copyNext = true;
            return;
        }
        m_started = true;
        m_copyNext = false;
        m_lastCommand = s.command;
        m_out.push_back(s);
    }

private:
    std::vector<CAbsStitch>& m_out;
    PointI m_previous{0, 0};
    uint8_t m_lastCommand = 0; // of the last stitch appended
    bool m_started = false;
    bool m_copyNext = false;
};

namespace OldColourRulesDetail {
// The centre of the stitches the old rules keep (jumps out; stops and trims after the
// first stitch on the point before them).
PointI Centre(const CAbsStitch* first, const CAbsStitch* last);
inline bool StopOrTrim(uint8_t c)
{
    return c == uint8_t(EAbsStitchCommand::Stop) || c == uint8_t(EAbsStitchCommand::Trim);
}
} // namespace OldColourRulesDetail

template <class Emit>
void ForEachStitchUnderOldColourRules(const CAbsStitch* first, const CAbsStitch* last, const PointI* firstChange,
                                      Emit&& emit)
{
    ForEachStitchUnderOldColourRules(first, last, firstChange, emit,
                                     [](const CAbsStitch* p, const CAbsStitch*) { return p; });
}

template <class Emit, class EmitRun>
[[gnu::flatten]] void ForEachStitchUnderOldColourRules(const CAbsStitch* first, const CAbsStitch* last,
                                                       const PointI* firstChange, Emit&& emit, EmitRun&& emitRun)
{
    constexpr uint8_t kJump = uint8_t(EAbsStitchCommand::Jump);
    constexpr uint8_t kChange = uint8_t(EAbsStitchCommand::ColourChange);
    // Each kept stitch waits for the next one: a colour change that is the last stitch
    // stays as it is, and a single kept stitch is left alone. Stitches pass by
    // reference; only stops and trims, which move, and colour changes are copied.
    const CAbsStitch* held = nullptr;
    PointI heldAt{0, 0}; // where the held stitch stands under the rules
    // Whether the held colour change took the needle point a move leads to. A last
    // colour change away from the needle is a block's one needle point (as readers hand
    // it out): it keeps that point too.
    bool heldLeads = false;
    bool firstHeld = true;
    PointI emitted{0, 0};
    const auto release = [&](bool isLast) {
        if (held->command != kChange || (isLast && !heldLeads && (firstHeld || heldAt == emitted))) {
            if (held->position == heldAt) {
                emit(*held);
            } else {
                CAbsStitch moved = *held;
                moved.position = heldAt;
                emit(moved);
            }
            emitted = heldAt;
            return;
        }
        CAbsStitch change = *held;
        if (firstHeld) {
            if (firstChange != nullptr) {
                change.position = *firstChange;
            } else {
                const PointI centre = OldColourRulesDetail::Centre(first, last);
                change.position = heldAt == centre ? PointI{centre.x + 1, centre.y} : centre;
            }
        } else {
            change.position = emitted;
        }
        CAbsStitch lead = *held;
        lead.position = heldAt;
        lead.command = uint8_t(EAbsStitchCommand::Stitch);
        emit(change);
        emit(lead);
        emitted = heldAt;
    };
    // A move after a colour change stays a move: the new colour begins where the needle
    // first goes down, and that needle point is the stitch that leads there.
    bool movedAfterChange = false;
    for (const CAbsStitch* p = first; p != last; ++p) {
        const uint8_t command = p->command;
        if (command == kJump) {
            movedAfterChange = held != nullptr && held->command == kChange;
            continue;
        }
        if (movedAfterChange) {
            movedAfterChange = false;
            if (command == uint8_t(EAbsStitchCommand::Stitch)) {
                heldAt = p->position;
                heldLeads = true;
                continue;
            }
        }
        PointI at = p->position;
        if (held != nullptr && command == uint8_t(EAbsStitchCommand::Stitch) && held->command != kChange &&
            held->position == heldAt) {
            // The usual stitch after the usual stitch: both stay as they are, and so do
            // the plain stitches after them but the last, which waits for the next one.
            emit(*held);
            const CAbsStitch* r = emitRun(p, last);
            emitted = r == p ? heldAt : r[-1].position;
            firstHeld = false;
            held = r;
            heldAt = r->position;
            heldLeads = false;
            p = r;
            continue;
        }
        if (held != nullptr) {
            if (OldColourRulesDetail::StopOrTrim(command))
                at = heldAt;
            if (held->command != kChange && held->position == heldAt) {
                // The usual stitch, which stays as it is.
                emit(*held);
                emitted = heldAt;
            } else {
                release(false);
            }
            firstHeld = false;
        }
        held = p;
        heldAt = at;
        heldLeads = false;
    }
    if (held != nullptr)
        release(true);
}

} // namespace QorSoftware::StitchAlgorithms
