/*
 * Reorders the colour blocks of an embroidery sub-design so that blocks of equal thread follow
 * each other where the overlaps allow it. ColourSortDesign checks the design, copies its stitches
 * and threads and passes control to SortCopiedDesign in the shared base. That calls back here to
 * cut the copy into blocks, pin some of them, judge overlaps and write the result. The same index
 * k stands for the k-th colour change, block and thread, which holds only because designs with
 * unequal counts are turned away first. Blocks refer to m_stitches by position, so the copy must
 * stay unchanged until the rebuild is done.
 */
#include "StitchAlgorithms/ColourSort/ColourSortQh4.h"

#include "Fundamentals/OneOrManyDesigns.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4Values/ColourEffect.h"

#include <algorithm>

namespace QorSoftware::StitchAlgorithms {

using CommonTypes::PointI;
using CommonTypes::RectI;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

namespace {

// The comparisons are strict: boxes that share an edge are not apart and still get the full
// segment test.
bool BoxesApart(const RectI& a, const RectI& b)
{
    return a.left > b.right || b.left > a.right || a.top > b.bottom || b.top > a.bottom;
}

// No width or no height counts as empty, so a shared edge alone makes no region to compare.
bool RectEmpty(const RectI& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool RectsIntersect(const RectI& a, const RectI& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The sides come out reversed for rectangles that do not meet, so callers ask RectsIntersect
// first.
RectI Intersection(const RectI& a, const RectI& b)
{
    return RectI{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

// An empty u is replaced, not widened; a union with the initial {0, 0, 0, 0} would pull the origin
// into the region.
void AddToRegion(RectI& u, const RectI& r)
{
    if (RectEmpty(u)) {
        u = r;
        return;
    }
    u = RectI{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
              std::max(u.bottom, r.bottom)};
}

bool IsSewnEnd(const CEmbStitch& s)
{
    return s.stitchType == EmbStitchType::Stitch && s.visible;
}

bool PinsItsPlace(const Qh4::CEmbThread& thread)
{
    if (Qh4::HasThreadCutworkNeedle(thread, nullptr))
        return true;
    const auto* effect = thread.colourEffect.get();
    return effect != nullptr && (effect->Type() == Qh4::ColourEffectType::TwinNeedle ||
                                 effect->Type() == Qh4::ColourEffectType::WingNeedle);
}

} // namespace

// Each entry ends up as the lowest index holding an equal thread, so red, blue, red gives 0, 1, 0.
void CColorSortQh4::GetColourMappingTable(const Qh4::IEmbSubDesign& design, std::vector<int32_t>& map)
{
    const size_t n = design.GetColourCount();
    std::vector<Qh4::CEmbThread> threads;
    threads.reserve(n);
    for (size_t k = 0; k < n; ++k)
        threads.push_back(design.GetColour(k));
    map.resize(n);
    for (size_t k = 0; k < n; ++k)
        map[k] = int32_t(k);
    for (size_t k = 0; k < n; ++k) {
        // Threads already folded into an earlier one are skipped, so each entry points straight at
        // its representative and no chains form.
        if (map[k] != int32_t(k))
            continue;
        for (size_t j = k + 1; j < n; ++j)
            if (map[j] == int32_t(j) && Qh4::Equal_Simple(threads[k], threads[j], true))
                map[j] = int32_t(k);
    }
}

void CColorSortQh4::GetColourData(const Qh4::IEmbSubDesign& design)
{
    std::vector<int32_t> map;
    GetColourMappingTable(design, map);
    m_blockCount = 0;
    m_blockColour.clear();
    design.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        if (s.stitchType == EmbStitchType::ColourChange) {
            // -1 marks a colour change without a thread; the driver then leaves the design alone.
            m_blockColour.push_back(size_t(m_blockCount) < map.size() ? map[size_t(m_blockCount)] : -1);
            ++m_blockCount;
        }
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
}

// A block starts with its colour change, which counts as its first stitch. The types change,
// stitch, stitch, change, stitch give blocks at 0 and 3 with counts 3 and 2. A list that starts
// otherwise is refused, as its first stitches would belong to no block.
void CColorSortQh4::SplitColBlocks()
{
    m_blocks.assign(size_t(m_blockCount), ColBlock{});
    if (m_stitches.empty() || m_stitches.front().stitchType != EmbStitchType::ColourChange)
        return;
    int32_t block = -1, count = 0;
    for (size_t k = 0; k < m_stitches.size(); ++k) {
        const CEmbStitch& s = m_stitches[k];
        if (s.stitchType == EmbStitchType::ColourChange) {
            if (block >= 0)
                m_blocks[size_t(block)].stitchCount = count;
            ++block;
            if (size_t(block) >= m_blocks.size())
                m_blocks.resize(size_t(block) + 1);
            m_blocks[size_t(block)].firstStitch = k;
            m_blocks[size_t(block)].bounds = RectI{s.pt.x, s.pt.y, s.pt.x, s.pt.y};
            count = 1;
            continue;
        }
        ColBlock& b = m_blocks[size_t(block)];
        if (s.stitchType == EmbStitchType::Applique) {
            // An applique stitch counts towards the block but not its bounds; AppliquesOverlap
            // takes the extent of the piece from its data instead.
            b.hasApplique = true;
        } else {
            b.bounds.left = std::min(b.bounds.left, s.pt.x);
            b.bounds.top = std::min(b.bounds.top, s.pt.y);
            b.bounds.right = std::max(b.bounds.right, s.pt.x);
            b.bounds.bottom = std::max(b.bounds.bottom, s.pt.y);
        }
        ++count;
    }
    // Counts are stored when the next colour change arrives, so the last block has to be closed
    // here.
    if (block >= 0)
        m_blocks[size_t(block)].stitchCount = count;
}

bool CColorSortQh4::BlockSegmentsCross(const ColBlock& a, const ColBlock& b) const
{
    const CEmbStitch* sa = m_stitches.data() + a.firstStitch;
    const CEmbStitch* sb = m_stitches.data() + b.firstStitch;
    const RectI& box = b.bounds;
    // A segment runs from stitch k - 1 to k, so the loop starts at 1 and the first segment begins
    // at the colour change's point.
    for (int32_t k = 1; k < a.stitchCount; ++k) {
        if (!IsSewnEnd(sa[k]))
            continue;
        const PointI p = sa[k - 1].pt, q = sa[k].pt;
        // Skips a segment with both ends beyond the same side of b's box, which cannot cross
        // anything in it, before the loop over b's stitches.
        if ((p.y < box.top && q.y < box.top) || (p.x < box.left && q.x < box.left) ||
            (p.x > box.right && q.x > box.right) || (p.y > box.bottom && q.y > box.bottom))
            continue;
        for (int32_t j = 1; j < b.stitchCount; ++j)
            if (IsSewnEnd(sb[j]) && StitchAlgorithms::SegmentsCross(p, q, sb[j - 1].pt, sb[j].pt))
                return true;
    }
    return false;
}

// First collects in u the area where pieces of one block meet the stitch bounds or the pieces of
// the other. If there is such an area, each block is drawn by itself and the blocks overlap when
// some pixel of the area is covered in both pictures.
bool CColorSortQh4::AppliquesOverlap(const ColBlock& a, const ColBlock& b, size_t ia, size_t ib)
{
    RectI u{0, 0, 0, 0};
    auto pieces = [&](const ColBlock& x, const ColBlock& other, std::vector<RectI>& out) {
        if (!x.hasApplique)
            return;
        for (int32_t k = 0; k < x.stitchCount; ++k) {
            const CEmbStitch& s = m_stitches[x.firstStitch + size_t(k)];
            if (s.stitchType != EmbStitchType::Applique)
                continue;
            const auto* data = dynamic_cast<const Qh4::AppliqueData*>(s.GetEmbStitchData());
            if (data == nullptr)
                continue;
            // Starts inverted, left greater than right, so that widening it by minimum and maximum
            // gives the piece's own box. If it stays inverted, the intersection tests below fail
            // and the piece adds nothing.
            RectI r{536870911, 536870911, -536870912, -536870912};
            data->UpdateBounds(r);
            out.push_back(r);
            if (RectsIntersect(r, other.bounds))
                AddToRegion(u, Intersection(r, other.bounds));
        }
    };
    std::vector<RectI> la, lb;
    pieces(a, b, la);
    pieces(b, a, lb);
    for (const RectI& ra : la)
        for (const RectI& rb : lb)
            if (RectsIntersect(ra, rb))
                AddToRegion(u, Intersection(ra, rb));
    if (RectEmpty(u))
        return false;

    struct Rendering {
        std::vector<uint32_t> pixels;
        CommonTypes::SizeI size{0, 0};
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Set(int x, int y) const
        {
            if (x < 0 || y < 0 || x >= size.width || y >= size.height)
                return false;
            // The top byte of the pixel is its alpha, so anything not fully transparent counts as
            // covered.
            return (pixels[size_t(y) * size_t(size.width) + size_t(x)] >> 24) != 0;
        }
    };
    const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(0x0000FF00u, -1), -1.0f,
                                                                      Qh4::Drawing::NoFlags, {});
    auto render = [&](const ColBlock& x, size_t index) {
        Qh4::CEmbSubDesign alone;
        for (int32_t k = 0; k < x.stitchCount; ++k) {
            const CEmbStitch& s = m_stitches[x.firstStitch + size_t(k)];
            if (s.stitchType == EmbStitchType::ColourChange)
                alone.AddColourStitch(m_threads[size_t(m_blockColour[index])], s.pt, s.selected, s.visible);
            else
                alone.AddStitch(s);
        }
        Rendering out;
        Qh4::BitmapFromDesignTransform transform;
        Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(alone), params, 1.0f, out.pixels, out.size, 0u, &transform);
        const auto& t = transform.designToBitmap;
        // Each bitmap has its own transform, so the corners of u are converted for each
        // separately. At scale 1, a left side of 100 with offsets of -40 and -90 lands on columns
        // 60 and 10.
        out.x0 = Maths::RoundHalfAwayFromZero(double(u.left) * t.scaleX + t.offsetX);
        out.y0 = Maths::RoundHalfAwayFromZero(double(u.top) * t.scaleY + t.offsetY);
        out.x1 = Maths::RoundHalfAwayFromZero(double(u.right) * t.scaleX + t.offsetX);
        out.y1 = Maths::RoundHalfAwayFromZero(double(u.bottom) * t.scaleY + t.offsetY);
        return out;
    };
    const Rendering ra = render(a, ia), rb = render(b, ib);
    // Rounding can make the two areas differ in size, so the smaller is used. Pixels are paired by
    // their distance from the area's corner: with corners at 60 and 10, column 65 is compared with
    // 15.
    const int w = std::min(ra.x1 - ra.x0, rb.x1 - rb.x0);
    const int h = std::min(ra.y1 - ra.y0, rb.y1 - rb.y0);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (ra.Set(ra.x0 + c, ra.y0 + r) && rb.Set(rb.x0 + c, rb.y0 + r))
                return true;
    return false;
}

bool CColorSortQh4::OverlapBlock(size_t ia, size_t ib)
{
    // Unknown blocks are reported as overlapping, which keeps them in order.
    if (ia >= m_blocks.size() || ib >= m_blocks.size())
        return true;
    const ColBlock& a = m_blocks[ia];
    const ColBlock& b = m_blocks[ib];
    if (a.stitchCount == 0 || b.stitchCount == 0)
        return false;
    if (!BoxesApart(a.bounds, b.bounds) && a.stitchCount >= 2 && BlockSegmentsCross(a, b))
        return true;
    // Reached even when the stitch bounds are apart, since those leave out applique pieces that
    // may still lie over the other block.
    if (!a.hasApplique && !b.hasApplique)
        return false;
    return AppliquesOverlap(a, b, ia, ib);
}

void CColorSortQh4::GetOptimalColourOrdering(int* order)
{
    OrderList list;
    RunOrderingPasses(list, order, false);
}

// Writes the blocks in the new order, starting a colour only where the thread id changes, and
// pushes one thread per colour change so the two lists stay in step. It reads only from the
// copies, which lets the design be cleared at the end.
void CColorSortQh4::RecombineDesignBlocks(Qh4::IEmbSubDesign* design, const int32_t* order, int32_t count,
                                          const ProgressBlock* block)
{
    std::vector<CEmbStitch> out;
    // A block joined to the one before loses its colour change but can gain a trim and a first
    // stitch, so it grows by one at most.
    out.reserve(m_stitches.size() + size_t(std::max(count, 0)));
    std::vector<Qh4::CEmbThread> threads;
    int32_t lastColour = -1;
    for (int32_t i = 0; i < count; ++i) {
        AssignProgressPosition(block, double(i) / double(count));
        const auto b = size_t(order[i]);
        // A count below 2 means a colour change with nothing after it; such a block is dropped
        // together with its thread.
        if (b >= m_blocks.size() || m_blocks[b].stitchCount < 2)
            continue;
        const ColBlock& cb = m_blocks[b];
        const CEmbStitch& f = m_stitches[cb.firstStitch];
        const int32_t id = m_blockColour[b];
        bool trimmed = false;
        if (id != lastColour) {
            threads.push_back(m_threads[size_t(id)]);
            CEmbStitch change(f);
            change.stitchType = EmbStitchType::ColourChange;
            out.push_back(std::move(change));
            lastColour = id;
        } else {
            const double d = Maths::DistanceBetween2Points(out.back().pt, f.pt);
            // From (0,0) to (3,4) the distance is 5, so a trim is put at (0,0) and the stitch to
            // (3,4) is made invisible. From (0,0) to (3,0) it is 3, and a stitch with the original
            // visibility connects the blocks.
            if (d > 4.0) {
                CEmbStitch trim(f);
                trim.pt = out.back().pt;
                trim.stitchType = EmbStitchType::Trim;
                out.push_back(std::move(trim));
                trimmed = true;
            }
        }
        const PointI prev = out.back().pt;
        // After a new colour change the previous point is already f.pt, so this adds a stitch only
        // between joined blocks.
        if (!(f.pt.x == prev.x && f.pt.y == prev.y)) {
            CEmbStitch first(f);
            first.stitchType = EmbStitchType::Stitch;
            if (trimmed)
                first.visible = false;
            out.push_back(std::move(first));
        }
        // Starts at 1 because the block's own colour change has been replaced above.
        for (int32_t k = 1; k < cb.stitchCount; ++k)
            out.push_back(m_stitches[cb.firstStitch + size_t(k)]);
    }
    design->ClearStitchesAndColours();
    design->InsertStitchesAt(out.data(), unsigned(out.size()), 0);
    design->SetColourCount(threads.size());
    for (size_t k = 0; k < threads.size(); ++k)
        design->SetColour(k, threads[k]);
}

// Returns false only when the sort was stopped; a design left alone counts as success.
bool CColorSortQh4::ColourSortDesign(Qh4::IEmbSubDesign& design, ISubThreadProgress* progress)
{
    m_reporter.SetReceiver(progress);
    ReportProgress(10);
    GetColourData(design);
    const size_t colourCount = design.GetColourCount();
    // A design whose colour changes and threads do not pair up, or whose stitches do not
    // start with a colour change, cannot be rebuilt without losing something: left alone.
    const bool wellFormed = size_t(m_blockCount) == colourCount &&
                            (design.GetStitchCount() == 0 ||
                             design.GetStitchAt(0).stitchType == EmbStitchType::ColourChange);
    if (!wellFormed) {
        ReportProgress(100);
        return true;
    }
    // Must come after the check above: it indexes by colour id, and the -1 of a change without a
    // thread can occur only when the counts differ.
    GetColourFrequencyData();
    // As many ids as threads means that no two blocks share one, so there is nothing to join.
    if (size_t(m_usedColourCount) == colourCount) {
        ReportProgress(100);
        return true;
    }
    m_stitches.clear();
    m_stitches.reserve(design.GetStitchCount());
    if (const auto* plain = dynamic_cast<const Qh4::CEmbSubDesign*>(&design)) {
        m_stitches = plain->stitches;
    } else {
        auto reader = design.GetStitchReader();
        for (reader->First(); !reader->IsDone(); reader->Next())
            m_stitches.push_back(reader->GetCurrentItem());
    }
    m_threads.clear();
    for (size_t k = 0; k < colourCount; ++k)
        m_threads.push_back(design.GetColour(k));
    return SortCopiedDesign(&design);
}

// Ties a block sewn with a cutwork, twin or wing needle to all others. With three blocks and the
// middle one pinned, (1, 0) and (1, 2) are set, so neither neighbour can cross it to reach the
// other.
void CColorSortQh4::PinBlocks()
{
    for (size_t j = 0; j < m_threads.size(); ++j) {
        if (!PinsItsPlace(m_threads[j]))
            continue;
        for (size_t k = 0; k < m_threads.size(); ++k)
            if (k != j)
                m_overlaps->SetNoSwapable(j, k);
    }
}

bool ColourSortDesign(Qh4::IEmbSubDesign& design, ISubThreadProgress* progress)
{
    // A fresh sorter for each call, so no blocks or overlap decisions carry over from one design
    // to the next.
    CColorSortQh4 sorter;
    return sorter.ColourSortDesign(design, progress);
}

} // namespace QorSoftware::StitchAlgorithms
