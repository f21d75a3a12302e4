/*
 * Records which effect each colour block has and turns that into drawing passes for the 3D drawer.
 * PrepareNewThreadEffectInfo fills three parallel vectors with the effect, a number and a thread,
 * indexed by block. DrawDesign later reads them beside the same sub-design and writes one
 * SpecialDrawData per block, which the special drawing code then consumes.
 * DesignContainsGlowThread uses the same vectors to include second needle threads in its test. The
 * remaining functions serve the preset sizes.
 */
#include "Qh4/Drawing/ThreadEffectInfo.h"

#include "Qh4/Drawing/AlternativeColourLookup.h"
#include "Qh4/Drawing/DrawEmbDesign3D.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Qh4::Drawing {

namespace {
const int32_t ms_presetGaps[] = {16, 20, 25, 30, 40, 60, 80};
const int32_t ms_presetPuffyFoam[] = {20, 30, 40, 50, 60};
} // namespace

std::unique_ptr<CThreadEffectInfo> CThreadEffectInfo::PrepareNewThreadEffectInfo(const IEmbSubDesign& design,
                                                                                  bool dropWhenNone)
{
    auto info = std::make_unique<CThreadEffectInfo>();
    int count = 0;
    for (size_t i = 0; i < design.GetColourCount(); ++i) {
        const CEmbThread thread = design.GetColour(i);
        Effect kind = None;
        // Effects without a size of their own, the dual and felting needles, keep this 30.
        int32_t value = 30;
        // Starts as the block's own thread, so that blocks without a second thread still have a
        // valid entry.
        CEmbThread extra = thread;
        if (const IColourEffect* effect = thread.colourEffect.get()) {
            switch (effect->Type()) {
            case ColourEffectType::PuffyFoam:
                kind = PuffyFoam;
                value = static_cast<const CE_PuffyFoam*>(effect)->height;
                ++count;
                break;
            case ColourEffectType::TwinNeedle:
                kind = TwinNeedle;
                value = static_cast<const CE_TwinNeedle*>(effect)->width;
                extra = static_cast<const CE_TwinNeedle*>(effect)->secondThread;
                ++count;
                break;
            case ColourEffectType::DualNeedle:
                kind = DualNeedle;
                extra = static_cast<const CE_DualNeedle*>(effect)->secondThread;
                ++count;
                break;
            case ColourEffectType::FeltingNeedle:
                kind = FeltingNeedle;
                // Only the colour list is replaced; the other properties remain those of the
                // block's thread.
                extra.colours = {{static_cast<const CE_FeltingNeedle*>(effect)->colour, 1}};
                ++count;
                break;
            default:
                break;
            }
        }
        // Every block adds one entry to each vector, with or without an effect, or the indices
        // would no longer match the blocks.
        info->m_effects.push_back(kind);
        info->m_values.push_back(value);
        info->m_threads.push_back(std::move(extra));
    }
    if (count == 0 && dropWhenNone)
        return nullptr;
    return info;
}

// The caller owns the copy and hands it back through Release. Null gives null.
CThreadEffectInfo* CThreadEffectInfo::Clone(const CThreadEffectInfo* info)
{
    return info ? new CThreadEffectInfo(*info) : nullptr;
}

void CThreadEffectInfo::Release(CThreadEffectInfo* info)
{
    delete info;
}

void CThreadEffectInfo::DrawDesign(const IEmbSubDesign* design, const CThreadEffectInfo* info,
                                   CDrawEmbDesign3D& drawer, int32_t angle)
{
    const size_t n = design ? design->GetColourCount() : 0;
    // Done before the early return, so the drawer has a record for every colour even when there is
    // no effect info.
    drawer.m_specialDrawData.resize(n);
    if (n == 0 || !info)
        return;
    // Degrees to radians, with the direction of rotation reversed.
    const double theta = -double(angle) * 0.017453292522222223;
    const float S = float(std::sin(theta)), C = float(std::cos(theta));
    // The shortest length wins, so info prepared for a sub-design with fewer blocks is not read
    // past its end.
    const size_t blocks = std::min({n, info->m_effects.size(), info->m_values.size(), info->m_threads.size()});
    for (size_t i = 0; i < blocks; ++i) {
        SpecialDrawData& d = drawer.m_specialDrawData[i];
        const CEmbThread thread = design->GetColour(i);
        switch (info->m_effects[i]) {
        case None:
        case PuffyFoam:
            d.passCount = 1;
            d.shufflePasses = false;
            d.threads[0] = thread;
            d.offsets[0] = {0, 0};
            // A tenth of the stored height, but at least 2: 30 gives 3.0 and 15 gives 2.0.
            if (info->m_effects[i] == PuffyFoam)
                d.heightParameter = std::max(double(info->m_values[i]) * 0.1, 2.0);
            break;
        case DualNeedle:
            // Both threads lie on the same line, so the shuffle decides at each segment which one
            // ends up on top.
            d.passCount = 2;
            d.shufflePasses = true;
            d.threads[0] = thread;
            d.threads[1] = info->m_threads[i];
            d.offsets[0] = d.offsets[1] = {0, 0};
            break;
        case TwinNeedle: {
            // The two threads lie half the width to either side of the line, turned by the angle.
            // A width of 40 gives (-20, 0) and (20, 0) at angle 0, and (0, 20) and (0, -20) at 90.
            // Halves round away from zero, so 25 gives -13 and 13. Widths above 80 count as 80.
            const int32_t w = std::min(info->m_values[i], 80);
            const float G = float(w) * 0.5f;
            d.passCount = 2;
            d.shufflePasses = false;
            d.threads[0] = thread;
            d.threads[1] = info->m_threads[i];
            d.offsets[0] = {int32_t(std::round(-G * C)), int32_t(std::round(-G * S))};
            d.offsets[1] = {int32_t(std::round((float(w) - G) * C)), int32_t(std::round((float(w) - G) * S))};
            break;
        }
        case FeltingNeedle:
            d.passCount = 1;
            d.shufflePasses = true;
            // The felting colour replaces the block's thread instead of joining it. With one pass
            // the shuffle changes no order, but it still takes a random number per segment.
            d.threads[0] = info->m_threads[i];
            d.offsets[0] = {0, 0};
            d.felting = true;
            break;
        default:
            return;
        }
    }
}

uint32_t CThreadEffectInfo::DesignContainsGlowThread(const IEmbSubDesign* design, const CThreadEffectInfo* info)
{
    if (!design || !info)
        return 0;
    const CAlternativeColourLookup lookup;
    // Both are overwritten by the lookup; glows is read only after a successful one.
    uint32_t result = 0, colour = 0xFFFFFF;
    bool glows = false;
    const auto test = [&](const CEmbThread& t) {
        if (lookup.LookupAlternativeColour(t, colour, glows))
            result |= glows ? 1u : 2u;
    };
    for (size_t i = 0; i < design->GetColourCount(); ++i) {
        test(design->GetColour(i));
        // The entries of other effects are not tested. Both bits can be set: one glowing thread
        // and one with another alternative colour give 3.
        if (i < info->m_effects.size() && i < info->m_threads.size() &&
            (info->m_effects[i] == DualNeedle || info->m_effects[i] == TwinNeedle))
            test(info->m_threads[i]);
    }
    return result;
}

// Has to follow the length of ms_presetGaps; valid indices for GetGapSize run from 0 to one less
// than this.
int32_t CThreadEffectInfo::GetGapCount()
{
    return 7;
}
int32_t CThreadEffectInfo::GetGapSize(int32_t index)
{
    return ms_presetGaps[index];
}
// Tied to ms_presetPuffyFoam in the same way.
int32_t CThreadEffectInfo::GetPfSizeCount()
{
    return 5;
}
int32_t CThreadEffectInfo::GetPfSize(int32_t index)
{
    return ms_presetPuffyFoam[index];
}
// 40 gives 2. A size that is not a preset gives 5, the preset count, which must not be passed on
// to GetPfSize.
int32_t CThreadEffectInfo::GetPfIndex(int32_t size)
{
    const auto it = std::find(std::begin(ms_presetPuffyFoam), std::end(ms_presetPuffyFoam), size);
    return int32_t(it - std::begin(ms_presetPuffyFoam));
}

} // namespace QorSoftware::Qh4::Drawing
