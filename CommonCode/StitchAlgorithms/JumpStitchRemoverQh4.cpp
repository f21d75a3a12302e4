/*
 * Copies a sub-design into parallel arrays, one entry per stitch, and works out a draw flag for
 * each; the design itself is only read. The base class decides on lines and groups from points and
 * kinds, the trim step here clears further flags by stitch type, and the redraw step sets some
 * flags again from the visibility on input. The redraw must come last, since it overrides what was
 * hidden before it.
 */
#include "StitchAlgorithms/JumpStitchRemoverQh4.h"

#include "Qh4/Emb/HideIrrelevantLongStitches.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::StitchAlgorithms {

using Qh4::EmbStitchType;

CJumpStitchRemoverQh4::CJumpStitchRemoverQh4(const Qh4::IEmbSubDesign& design)
{
    const size_t n = design.GetStitchCount();
    m_points.reserve(n);
    m_kinds.reserve(n);
    m_types.reserve(n);
    m_wasVisible.reserve(n);
    auto add = [&](const Qh4::CEmbStitch& s) {
        const auto type = uint8_t(s.stitchType);
        m_points.push_back(s.pt);
        m_wasVisible.push_back(s.visible ? 1 : 0);
        m_types.push_back(type);
        // The raw type is kept beside the kind because the trim and redraw steps must tell a trim
        // from a colour change, which the kind alone does not name.
        m_kinds.push_back(type == 0 ? Kind::Normal : type <= 4 ? Kind::Breaker : Kind::JumpLike);
    };
    if (const auto* plain = dynamic_cast<const Qh4::CEmbSubDesign*>(&design)) {
        // Read in place: a copy of every stitch would clone its supplementary data.
        for (const auto& s : plain->stitches)
            add(s);
        return;
    }
    auto reader = design.GetStitchReader();
    for (reader->First(); !reader->IsDone(); reader->Next())
        add(reader->GetCurrentItem());
}

// Only clears flags. The first long stitch after a trim is hidden and opens a hidden stretch; long
// stitches that follow are hidden too, and the first short one is the last hidden. A short stitch
// right after the trim cancels it, so nothing is hidden.
void CJumpStitchRemoverQh4::ProcessOutTrimJumps()
{
    bool afterTrim = false, hiding = false;
    for (size_t i = 0; i < m_types.size(); ++i) {
        switch (EmbStitchType(m_types[i])) {
        case EmbStitchType::Trim:
            afterTrim = true;
            break;
        case EmbStitchType::ColourChange:
        case EmbStitchType::Stop:
        case EmbStitchType::Applique:
            afterTrim = hiding = false;
            break;
        case EmbStitchType::Stitch: {
            bool travel = false;
            if (i > 0) {
                const int64_t dx = int64_t(m_points[i].x) - m_points[i - 1].x;
                const int64_t dy = int64_t(m_points[i].y) - m_points[i - 1].y;
                // The straight length is at most |dx| + |dy|, so a sum up to 100 cannot exceed the
                // limit and the root is skipped; (60, 41) gets past this test but measures about
                // 73 and is no travel.
                if (std::llabs(dx) + std::llabs(dy) >= 101) {
                    const float fx = float(dx), fy = float(dy);
                    travel = std::sqrt(fx * fx + fy * fy) > kTravelAfterTrim;
                }
            }
            if (travel) {
                if (afterTrim) {
                    m_drawFlags[i] = 0;
                    hiding = true;
                    afterTrim = false;
                } else if (hiding) {
                    m_drawFlags[i] = 0;
                }
            } else {
                if (hiding)
                    m_drawFlags[i] = 0;
                afterTrim = hiding = false;
            }
            break;
        }
        default:
            break;
        }
    }
}

void CJumpStitchRemoverQh4::ReShowHiddenRuns()
{
    // Without a hidden stitch every run counts at most one (a colour change).
    if (std::find(m_wasVisible.begin(), m_wasVisible.end(), uint8_t(0)) == m_wasVisible.end())
        return;
    const size_t n = m_types.size();
    // After a trim, three hidden stitches count 0, 1, 2; the backward pass makes that 0, 2, 2, so
    // the last two are drawn and the first stays as decided. A colour change and one hidden stitch
    // count 1, 2, which is already a run.
    std::vector<int32_t> count(n, 0);
    for (size_t i = 0; i < n; ++i) {
        switch (EmbStitchType(m_types[i])) {
        case EmbStitchType::Stitch:
            if (!m_wasVisible[i])
                count[i] = (i == 0 ? 0 : count[i - 1]) + 1;
            break;
        case EmbStitchType::ColourChange: count[i] = 1; break;
        case EmbStitchType::Trim: count[i] = -1; break;
        default: break;
        }
    }
    // Every member of a run takes the largest count at or after it within the run.
    for (size_t i = n; i-- > 1;)
        if (count[i] > 0 && count[i - 1] > 0)
            count[i - 1] = std::max(count[i - 1], count[i]);
    for (size_t i = 0; i < n; ++i)
        if (count[i] >= 2)
            m_drawFlags[i] = 1;
}

void CJumpStitchRemoverQh4::RemoveJumps(const Qh4::IEmbSubDesign& design, std::vector<uint8_t>& flags, int passes)
{
    CJumpStitchRemoverQh4 remover(design);
    remover.ProcessAll();
    const std::vector<uint8_t> decision = remover.m_drawFlags;
    for (int pass = 0; pass < std::max(passes, 1); ++pass) {
        if (pass > 0) {
            remover.m_wasVisible = remover.m_drawFlags;
            // Redrawing only sets flags, so each pass starts from the decision again; otherwise
            // flags set in an earlier pass would stay set.
            remover.m_drawFlags = decision;
        }
        remover.ReShowHiddenRuns();
    }
    flags = remover.DrawFlags();
}

void HideIrrelevantLongStitches(const Qh4::IEmbSubDesign& design, std::vector<uint8_t>& flags, int passes)
{
    CJumpStitchRemoverQh4::RemoveJumps(design, flags, passes);
}

void InstallIrrelevantLongStitchFinder()
{
    SetIrrelevantLongStitchFinder([](const Qh4::IEmbSubDesign& design, int passes) {
        std::vector<uint8_t> flags;
        CJumpStitchRemoverQh4::RemoveJumps(design, flags, passes);
        return flags;
    });
}

} // namespace QorSoftware::StitchAlgorithms
