#include "StitchAlgorithms/RemoveShortStitches/RemoveShortStitchesQh4.h"

#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/ColourEffect.h"
#include "StitchAlgorithms/RemoveShortStitches/ShortStitchThinning.h"

#include <cmath>

namespace QorSoftware::StitchAlgorithms {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

double DistanceBetween2Points(float x1, float y1, float x2, float y2)
{
    const double dx = double(x1 - x2);
    const float dy = y1 - y2;
    return std::sqrt(dx * dx + double(dy * dy));
}

double CRemoveShortStitchesQh4::Score(const float& px, const float& py, const float& cx, const float& cy,
                                      const float& nx, const float& ny) const
{
    const double a = DistanceBetween2Points(px, py, cx, cy);
    const double b = DistanceBetween2Points(cx, cy, nx, ny);
    if (a == 0.0 || b == 0.0)
        return -1.0;
    using Maths::RoundHalfAwayFromZero;
    const CommonTypes::PointI p{RoundHalfAwayFromZero(px), RoundHalfAwayFromZero(py)};
    const CommonTypes::PointI c{RoundHalfAwayFromZero(cx), RoundHalfAwayFromZero(cy)};
    const CommonTypes::PointI n{RoundHalfAwayFromZero(nx), RoundHalfAwayFromZero(ny)};
    const double theta = Maths::GetInternalAngleAtMidPoint(p, c, n);
    return ShortSegmentTerm(b, theta, m_angle, m_minLength) + ShortSegmentTerm(a, theta, m_angle, m_minLength);
}

double CRemoveShortStitchesQh4::GetScoreFromCurrentPosition(const std::vector<CEmbStitch>& block, int index) const
{
    if (index <= 0 || size_t(index) + 1 >= block.size())
        return 0.0;
    const auto& p = block[size_t(index) - 1].pt;
    const auto& c = block[size_t(index)].pt;
    const auto& n = block[size_t(index) + 1].pt;
    return Score(float(p.x), float(p.y), float(c.x), float(c.y), float(n.x), float(n.y));
}

void CRemoveShortStitchesQh4::RemoveShortStitchesInBlock(std::vector<CEmbStitch>& block) const
{
    const auto keep = ThinBlock(block.size(), [&](size_t p, size_t c, size_t n) {
        const auto& a = block[p].pt;
        const auto& b = block[c].pt;
        const auto& d = block[n].pt;
        return Score(float(a.x), float(a.y), float(b.x), float(b.y), float(d.x), float(d.y));
    });
    size_t w = 0;
    for (size_t k = 0; k < block.size(); ++k)
        if (keep[k] != 0) {
            if (w != k)
                block[w] = std::move(block[k]);
            ++w;
        }
    block.resize(w);
}

void CRemoveShortStitchesQh4::ProcessBlock(std::vector<CEmbStitch>& block, std::vector<CEmbStitch>& out) const
{
    if (block.empty())
        return;
    RemoveShortStitchesInBlock(block);
    for (auto& s : block)
        out.push_back(std::move(s));
    block.clear();
}

bool CRemoveShortStitchesQh4::RemoveShortStitches(std::vector<CEmbStitch>& stitches,
                                                  const std::pair<unsigned, unsigned>& range,
                                                  ProcessingScope scope) const
{
    std::vector<CEmbStitch> block, out;
    out.reserve(stitches.size());
    for (size_t k = 0; k < stitches.size(); ++k) {
        CEmbStitch& s = stitches[k];
        if (s.stitchType != EmbStitchType::Stitch) {
            ProcessBlock(block, out);
            out.push_back(std::move(s));
            continue;
        }
        const bool inScope = scope == ProcessingScope::Visible    ? range.first <= k && k <= range.second
                             : scope == ProcessingScope::Selected ? s.selected
                                                                  : false;
        if (inScope) {
            block.push_back(std::move(s));
        } else {
            ProcessBlock(block, out);
            out.push_back(std::move(s));
        }
    }
    ProcessBlock(block, out);
    if (!out.empty())
        stitches = std::move(out);
    return true;
}

namespace {

bool KeptUnchanged(const Qh4::CEmbThread& thread)
{
    if (Qh4::HasThreadCutworkNeedle(thread, nullptr))
        return true;
    return thread.colourEffect != nullptr && thread.colourEffect->Type() == Qh4::ColourEffectType::FeltingNeedle;
}

void WriteStitchesAndThreads(Qh4::IEmbSubDesign& design, const std::vector<CEmbStitch>& stitches,
                             const std::vector<Qh4::CEmbThread>& threads)
{
    design.ClearStitchesAndColours();
    design.InsertStitchesAt(stitches.data(), unsigned(stitches.size()), 0);
    design.SetColourCount(threads.size());
    for (size_t k = 0; k < threads.size(); ++k)
        design.SetColour(k, threads[k]);
}

} // namespace

bool RemoveShortStitches(Qh4::IEmbSubDesign* design, int angle, int minLength, bool selectedOnly)
{
    if (design == nullptr || design->GetColourCount() == 0)
        return false;
    std::vector<CEmbStitch> original;
    original.reserve(design->GetStitchCount());
    {
        auto reader = static_cast<const Qh4::IEmbSubDesign*>(design)->GetStitchReader();
        for (reader->First(); !reader->IsDone(); reader->Next())
            original.push_back(reader->GetCurrentItem());
    }
    std::vector<Qh4::CEmbThread> threads;
    for (size_t k = 0; k < design->GetColourCount(); ++k)
        threads.push_back(design->GetColour(k));

    const CRemoveShortStitchesQh4 worker(angle, minLength);
    const ProcessingScope scope = selectedOnly ? ProcessingScope::Selected : ProcessingScope::Visible;
    std::vector<CEmbStitch> result;
    result.reserve(original.size());
    size_t removed = 0, k = 0, colour = 0;
    // Stitches before the first colour change belong to no block: copied as they are.
    while (k < original.size() && original[k].stitchType != EmbStitchType::ColourChange)
        result.push_back(original[k++]);
    while (k < original.size()) {
        size_t end = k + 1;
        while (end < original.size() && original[end].stitchType != EmbStitchType::ColourChange)
            ++end;
        std::vector<CEmbStitch> block(original.begin() + std::ptrdiff_t(k), original.begin() + std::ptrdiff_t(end));
        const bool keep = colour < threads.size() && KeptUnchanged(threads[colour]);
        if (!keep) {
            const size_t n = block.size();
            worker.RemoveShortStitches(block, {0u, unsigned(n - 1)}, scope);
            removed += n - block.size();
        }
        for (auto& s : block)
            result.push_back(std::move(s));
        k = end;
        ++colour;
    }
    if (removed == 0)
        return false;
    try {
        WriteStitchesAndThreads(*design, result, threads);
    } catch (...) {
        WriteStitchesAndThreads(*design, original, threads);
        throw;
    }
    return true;
}

bool RemoveShortStitchesInVisible(std::vector<CEmbStitch>& stitches, std::pair<unsigned, unsigned>& range, int angle,
                                  int minLength)
{
    CRemoveShortStitchesQh4(angle, minLength).RemoveShortStitches(stitches, range, ProcessingScope::Visible);
    return true;
}

bool RemoveShortStitchesInSelected(std::vector<CEmbStitch>& stitches, std::pair<unsigned, unsigned>& range,
                                   int angle, int minLength)
{
    CRemoveShortStitchesQh4(angle, minLength).RemoveShortStitches(stitches, range, ProcessingScope::Selected);
    return true;
}

} // namespace QorSoftware::StitchAlgorithms
