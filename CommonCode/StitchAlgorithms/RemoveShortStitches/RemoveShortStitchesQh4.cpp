/*
 * Removes short stitches from sub-designs and from plain stitch vectors. MarkRemovals finds the
 * runs of in-scope stitches, has ThinBlock thin each one by ScorePoints, and only clears keep
 * flags; the stitches are closed up or rewritten afterwards. For a sub-design this is done one
 * colour block at a time, skipping blocks whose thread calls for it, and nothing is written when
 * no flag was cleared. Flags must start at 1 and match the stitches index by index.
 */
#include "StitchAlgorithms/RemoveShortStitches/RemoveShortStitchesQh4.h"

#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "Qh4Values/ColourEffect.h"
#include "StitchAlgorithms/RemoveShortStitches/ShortStitchThinning.h"

#include <cmath>
#include <typeinfo>

namespace QorSoftware::StitchAlgorithms {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

// The mixed precision affects the result: a y difference of 5001 squares to 25010001, which a
// float holds as 25010000, while the x square stays exact. ExactFloatDistance repeats the same
// steps, so the two must change together.
double DistanceBetween2Points(float x1, float y1, float x2, float y2)
{
    const double dx = double(x1 - x2);
    const float dy = y1 - y2;
    return std::sqrt(dx * dx + double(dy * dy));
}

// Lengths come from the float coordinates as given, but the angle is taken between the rounded
// points.
double CRemoveShortStitchesQh4::Score(const float& px, const float& py, const float& cx, const float& cy,
                                      const float& nx, const float& ny) const
{
    const double a = DistanceBetween2Points(px, py, cx, cy);
    const double b = DistanceBetween2Points(cx, cy, nx, ny);
    // A stitch lying on a neighbour gets -1, which ThinBlock acts on at once, and no zero length
    // reaches the division by length.
    if (a == 0.0 || b == 0.0)
        return -1.0;
    if (a > double(m_minLength) && b > double(m_minLength))
        return 0.0; // neither segment counts, whatever the angle
    using Maths::RoundHalfAwayFromZero;
    const CommonTypes::PointI p{RoundHalfAwayFromZero(px), RoundHalfAwayFromZero(py)};
    const CommonTypes::PointI c{RoundHalfAwayFromZero(cx), RoundHalfAwayFromZero(cy)};
    const CommonTypes::PointI n{RoundHalfAwayFromZero(nx), RoundHalfAwayFromZero(ny)};
    const double theta = Maths::GetInternalAngleAtMidPoint(p, c, n);
    return ShortSegmentTerm(b, theta, m_angle, m_minLength) + ShortSegmentTerm(a, theta, m_angle, m_minLength);
}

namespace {

// Below this in magnitude an int coordinate, and the difference of two, is exact as a float.
constexpr int32_t kShortStitchExactFloat = 1 << 23;

// With both limits excluded, the widest difference is 8388607 + 8388607 = 16777214, still under
// 2^24, so it neither overflows an int nor loses a digit as a float.
bool ExactAsFloat(const CommonTypes::PointI& p)
{
    return p.x > -kShortStitchExactFloat && p.x < kShortStitchExactFloat && p.y > -kShortStitchExactFloat &&
           p.y < kShortStitchExactFloat;
}

// DistanceBetween2Points of the points' float values: x in double, y squared in float.
double ExactFloatDistance(const CommonTypes::PointI& a, const CommonTypes::PointI& b)
{
    const double dx = double(a.x - b.x);
    const float dy = float(a.y - b.y);
    return std::sqrt(dx * dx + double(dy * dy));
}

} // namespace

// Has to agree with Score for every input, since it stands in for it during thinning. Larger
// coordinates may change when turned into floats, so they take the path through Score itself.
double CRemoveShortStitchesQh4::ScorePoints(const CommonTypes::PointI& p, const CommonTypes::PointI& c,
                                            const CommonTypes::PointI& n) const
{
    if (!(ExactAsFloat(p) && ExactAsFloat(c) && ExactAsFloat(n)))
        return Score(float(p.x), float(p.y), float(c.x), float(c.y), float(n.x), float(n.y));
    const double a = ExactFloatDistance(p, c);
    const double b = ExactFloatDistance(c, n);
    if (a == 0.0 || b == 0.0)
        return -1.0;
    if (a > double(m_minLength) && b > double(m_minLength))
        return 0.0;
    // Rounding the float values gives the points back.
    const double theta = Maths::GetInternalAngleAtMidPoint(p, c, n);
    return ShortSegmentTerm(b, theta, m_angle, m_minLength) + ShortSegmentTerm(a, theta, m_angle, m_minLength);
}

double CRemoveShortStitchesQh4::GetScoreFromCurrentPosition(const std::vector<CEmbStitch>& block, int index) const
{
    // The sign is tested before the cast, as a negative index would become a huge size_t. Adding 1
    // on the left avoids size() - 1, which would wrap on an empty block.
    if (index <= 0 || size_t(index) + 1 >= block.size())
        return 0.0;
    const auto& p = block[size_t(index) - 1].pt;
    const auto& c = block[size_t(index)].pt;
    const auto& n = block[size_t(index) + 1].pt;
    return Score(float(p.x), float(p.y), float(c.x), float(c.y), float(n.x), float(n.y));
}

void CRemoveShortStitchesQh4::RemoveShortStitchesInBlock(std::vector<CEmbStitch>& block) const
{
    const auto keep = ThinBlock(block.size(),
                                [&](size_t p, size_t c, size_t n) { return ScorePoints(block[p].pt, block[c].pt, block[n].pt); });
    // Kept stitches slide down over the gaps. Flags 1, 0, 1, 1 move stitch 2 to place 1 and stitch
    // 3 to place 2, and w ends at 3, the new size.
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
    // The elements have been moved from, so they are dropped and the vector is ready for another
    // block.
    block.clear();
}

// The range is inclusive, counts from the stitches pointer and matters only for the Visible scope.
// With ten ordinary stitches and range {2, 6}, the run is 2 to 6, and only 3, 4 and 5 can go,
// because ThinBlock keeps both ends of a run.
size_t CRemoveShortStitchesQh4::MarkRemovals(const CEmbStitch* stitches, size_t count,
                                             const std::pair<unsigned, unsigned>& range, ProcessingScope scope,
                                             uint8_t* keep) const
{
    auto inBlock = [&](size_t k) {
        const CEmbStitch& s = stitches[k];
        if (s.stitchType != EmbStitchType::Stitch)
            return false;
        return scope == ProcessingScope::Visible    ? range.first <= k && k <= range.second
               : scope == ProcessingScope::Selected ? s.selected
                                                    : false;
    };
    size_t removed = 0;
    for (size_t k = 0; k < count;) {
        if (!inBlock(k)) {
            ++k;
            continue;
        }
        const size_t a = k;
        while (k < count && inBlock(k))
            ++k;
        const CEmbStitch* block = stitches + a;
        const auto flags = ThinBlock(k - a, [&](size_t p, size_t c, size_t q) {
            return ScorePoints(block[p].pt, block[c].pt, block[q].pt);
        });
        // The flags count from the start of the run, hence the offset a into keep.
        for (size_t j = 0; j < flags.size(); ++j)
            if (flags[j] == 0) {
                keep[a + j] = 0;
                ++removed;
            }
    }
    return removed;
}

namespace {
// Closes up the vector over the stitches whose flag is 0.
void Compact(std::vector<CEmbStitch>& stitches, const std::vector<uint8_t>& keep)
{
    size_t w = 0;
    for (size_t k = 0; k < stitches.size(); ++k)
        if (keep[k] != 0) {
            if (w != k)
                stitches[w] = std::move(stitches[k]);
            ++w;
        }
    stitches.resize(w);
}
} // namespace

bool CRemoveShortStitchesQh4::RemoveShortStitches(std::vector<CEmbStitch>& stitches,
                                                  const std::pair<unsigned, unsigned>& range,
                                                  ProcessingScope scope) const
{
    // Blocks are thinned where they stand and the vector closed up once: the same result
    // as collecting each block and appending it to a new vector, without the copies.
    std::vector<uint8_t> keep(stitches.size(), 1);
    if (MarkRemovals(stitches.data(), stitches.size(), range, scope, keep.data()) != 0)
        Compact(stitches, keep);
    return true;
}

bool IsBlockKeptFromShortStitchRemoval(const Qh4::CEmbThread& thread)
{
    if (Qh4::HasThreadCutworkNeedle(thread, nullptr))
        return true;
    return thread.colourEffect != nullptr && thread.colourEffect->Type() == Qh4::ColourEffectType::FeltingNeedle;
}

namespace {

// Clearing comes first, so the threads have to be set again as well, and the colour count is set
// before the colours are filled in by index.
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

// Marks removals over all colour blocks first and changes the design only afterwards. The type
// test asks for exactly CEmbSubDesign, so a class derived from it goes through the interface and
// its own overrides are respected.
bool RemoveShortStitches(Qh4::IEmbSubDesign* design, int angle, int minLength, bool selectedOnly)
{
    if (design == nullptr || design->GetColourCount() == 0)
        return false;
    // A plain sub-design is read in place and closed up with moves, which cannot fail;
    // any other is read through its reader and restored should the rewrite fail.
    auto* plain = typeid(*design) == typeid(Qh4::CEmbSubDesign) ? static_cast<Qh4::CEmbSubDesign*>(design) : nullptr;
    std::vector<CEmbStitch> copy;
    if (plain == nullptr) {
        copy.reserve(design->GetStitchCount());
        auto reader = static_cast<const Qh4::IEmbSubDesign*>(design)->GetStitchReader();
        for (reader->First(); !reader->IsDone(); reader->Next())
            copy.push_back(reader->GetCurrentItem());
    }
    // Binds to one of the two vectors without copying. For a plain design it is the live vector,
    // so it must not be used for the old stitches once Compact has run.
    const std::vector<CEmbStitch>& original = plain != nullptr ? plain->stitches : copy;
    std::vector<Qh4::CEmbThread> threads;
    for (size_t k = 0; k < design->GetColourCount(); ++k)
        threads.push_back(design->GetColour(k));

    const CRemoveShortStitchesQh4 worker(angle, minLength);
    const ProcessingScope scope = selectedOnly ? ProcessingScope::Selected : ProcessingScope::Visible;
    std::vector<uint8_t> keep(original.size(), 1);
    size_t removed = 0, k = 0, colour = 0;
    // Stitches before the first colour change belong to no block: kept as they are.
    while (k < original.size() && original[k].stitchType != EmbStitchType::ColourChange)
        ++k;
    // Each block runs from its colour change up to the next one. For change, stitch, stitch,
    // change, stitch the blocks are 0 to 2 with thread 0 and 3 to 4 with thread 1. The change
    // itself is not an ordinary stitch, so it stays and the threads still match their blocks.
    while (k < original.size()) {
        size_t end = k + 1;
        while (end < original.size() && original[end].stitchType != EmbStitchType::ColourChange)
            ++end;
        // A block with no thread of its own is thinned. The range {0, length - 1} covers the whole
        // block, so the Visible scope leaves out nothing here.
        if (!(colour < threads.size() && IsBlockKeptFromShortStitchRemoval(threads[colour])))
            removed += worker.MarkRemovals(original.data() + k, end - k, {0u, unsigned(end - k - 1)}, scope,
                                           keep.data() + k);
        k = end;
        ++colour;
    }
    if (removed == 0)
        return false;
    if (plain != nullptr) {
        Compact(plain->stitches, keep);
        return true;
    }
    // The kept stitches are copied, not moved, because copy must stay whole for the restore below.
    // Building the result before the design is cleared means a failed allocation here leaves the
    // design as it was.
    std::vector<CEmbStitch> result;
    result.reserve(copy.size() - removed);
    for (size_t j = 0; j < copy.size(); ++j)
        if (keep[j] != 0)
            result.push_back(copy[j]);
    try {
        WriteStitchesAndThreads(*design, result, threads);
    } catch (...) {
        WriteStitchesAndThreads(*design, copy, threads);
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

// The range has no effect here, as the Selected scope goes by each stitch's own selected flag.
bool RemoveShortStitchesInSelected(std::vector<CEmbStitch>& stitches, std::pair<unsigned, unsigned>& range,
                                   int angle, int minLength)
{
    CRemoveShortStitchesQh4(angle, minLength).RemoveShortStitches(stitches, range, ProcessingScope::Selected);
    return true;
}

} // namespace QorSoftware::StitchAlgorithms
