/*
 * Reorders the colour blocks of a stitch design so that blocks with matching threads can share one
 * colour change. ColourSortDesign checks the design, copies its stitches and colours into members
 * and passes on to SortCopiedDesign. The other methods work on those copies: a block is a colour
 * change plus the records up to the next one, and m_blockColour gives its thread. m_blocks holds
 * iterators into m_stitchList, so the list must be filled before SplitColBlocks and stay unchanged
 * until RecombineDesignBlocks has read it.
 */
#include "StitchAlgorithms/ColourSort/ColourSort.h"

#include "Fundamentals/FileSystem.h"
#include "Maths/LinePrimitives.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace QorSoftware {

namespace {
// Compares fixed text fields as C strings that may fill the whole field.
bool SameText(const char* a, const char* b, size_t size)
{
    return std::strncmp(a, b, size) == 0;
}
} // namespace

// Compares at most ten colours, whatever colourCount holds: two threads with a count of 12 match
// if their first ten entries agree. Blending and lengths matter only from two colours up, so
// differences there are ignored for a single-colour thread.
bool IsThreadMatch(const ColourData& a, const ColourData& b, bool compareTexts)
{
    if (a.materialType != b.materialType || a.weightIndex != b.weightIndex || a.colourCount != b.colourCount)
        return false;
    const uint32_t n = std::min<uint32_t>(a.colourCount, 10);
    for (uint32_t i = 0; i < n; ++i)
        if (a.colours[i] != b.colours[i])
            return false;
    if (a.colourCount >= 2) {
        if (a.blended != b.blended)
            return false;
        for (uint32_t i = 0; i < n; ++i)
            if (a.lengths[i] != b.lengths[i])
                return false;
    }
    if (compareTexts) {
        if (!SameText(a.code, b.code, sizeof a.code))
            return false;
        if (!SameText(a.manufacturer, b.manufacturer, sizeof a.manufacturer))
            return false;
    }
    return true;
}

} // namespace QorSoftware

namespace QorSoftware::StitchAlgorithms {

using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

constexpr uint8_t kStitch = uint8_t(EAbsStitchCommand::Stitch);
constexpr uint8_t kJump = uint8_t(EAbsStitchCommand::Jump);
constexpr uint8_t kColourChange = uint8_t(EAbsStitchCommand::ColourChange);
constexpr uint8_t kTrim = uint8_t(EAbsStitchCommand::Trim);

bool SamePoint(PointI a, PointI b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

// Maps each colour to the lowest index with a matching thread, texts included: threads A, B, A
// give {0, 1, 0}. An entry that no longer equals its own index has already joined an earlier
// colour, so it is neither used as a base nor mapped again.
void CColorSort::GetColourMappingTable(const IDesign& design, std::vector<int32_t>& map)
{
    const size_t n = design.GetColourCount();
    std::vector<ColourData> colours;
    colours.reserve(n);
    for (size_t k = 0; k < n; ++k)
        colours.push_back(design.GetColour(k));
    map.resize(n);
    for (size_t k = 0; k < n; ++k)
        map[k] = int32_t(k);
    for (size_t k = 0; k < n; ++k) {
        if (map[k] != int32_t(k))
            continue;
        for (size_t j = k + 1; j < n; ++j)
            if (map[j] == int32_t(j) && IsThreadMatch(colours[k], colours[j], true))
                map[j] = int32_t(k);
    }
}

void CColorSort::GetColourData(const IDesign& design)
{
    std::vector<int32_t> map;
    GetColourMappingTable(design, map);
    m_blockCount = 0;
    m_blockColour.clear();
    auto reader = design.GetStitchReader();
    for (reader->First(); !reader->IsDone(); reader->Next()) {
        if (reader->GetCurrentItem().command != kColourChange)
            continue;
        // A colour change beyond the colour list gets -1. ColourSortDesign stops when the two
        // counts differ, so it does not carry such a block further.
        m_blockColour.push_back(size_t(m_blockCount) < map.size() ? map[size_t(m_blockCount)] : -1);
        ++m_blockCount;
    }
}

// Closes a block when the next colour change arrives, and the last one after the loop. stitchCount
// includes the colour change itself, so a change with three stitches counts 4 and an empty block
// counts 1. The bounds take in every position, jumps and hidden stitches too. A list that does not
// start with a colour change leaves the blocks at their defaults.
void CColorSort::SplitColBlocks()
{
    m_blocks.assign(size_t(m_blockCount), ColBlock{});
    if (m_stitchList.empty() || m_stitchList.front().command != kColourChange)
        return;
    int32_t block = -1, count = 0;
    for (auto it = m_stitchList.begin(); it != m_stitchList.end(); ++it) {
        const CAbsStitch& s = *it;
        if (s.command == kColourChange) {
            if (block >= 0)
                m_blocks[size_t(block)].stitchCount = count;
            ++block;
            if (size_t(block) >= m_blocks.size())
                m_blocks.resize(size_t(block) + 1);
            m_blocks[size_t(block)].firstStitch = it;
            m_blocks[size_t(block)].bounds = RectI{s.position.x, s.position.y, s.position.x, s.position.y};
            count = 1;
            continue;
        }
        RectI& r = m_blocks[size_t(block)].bounds;
        r.left = std::min(r.left, s.position.x);
        r.top = std::min(r.top, s.position.y);
        r.right = std::max(r.right, s.position.x);
        r.bottom = std::max(r.bottom, s.position.y);
        ++count;
    }
    if (block >= 0)
        m_blocks[size_t(block)].stitchCount = count;
}

// Tells whether visible stitching of two blocks crosses. An index out of range counts as
// overlapping, a block with nothing after its colour change does not. Boxes that merely touch
// still go on to the segment test.
bool CColorSort::OverlapBlock(size_t ia, size_t ib)
{
    if (ia >= m_blocks.size() || ib >= m_blocks.size())
        return true;
    const ColBlock& a = m_blocks[ia];
    const ColBlock& b = m_blocks[ib];
    if (a.stitchCount < 2 || b.stitchCount < 2)
        return false;
    const RectI& box = b.bounds;
    if (a.bounds.left > box.right || box.left > a.bounds.right || a.bounds.top > box.bottom ||
        box.top > a.bounds.bottom)
        return false;
    // b's sewn segments once, as point pairs.
    std::vector<std::pair<PointI, PointI>> sewn;
    {
        auto prev = b.firstStitch;
        auto it = std::next(prev);
        // A segment runs from the previous record, whatever its command, to a visible stitch, so
        // prev must advance over jumps and hidden records as well.
        for (int32_t k = 1; k < b.stitchCount; ++k, prev = it, ++it)
            if (it->command == kStitch && it->visible)
                sewn.emplace_back(prev->position, it->position);
    }
    auto prev = a.firstStitch;
    auto it = std::next(prev);
    for (int32_t k = 1; k < a.stitchCount; ++k, prev = it, ++it) {
        if (!(it->command == kStitch && it->visible))
            continue;
        const PointI p = prev->position, q = it->position;
        // Skips segments wholly to one side of b's box, which saves testing them against each of
        // b's segments.
        if ((p.y < box.top && q.y < box.top) || (p.x < box.left && q.x < box.left) ||
            (p.x > box.right && q.x > box.right) || (p.y > box.bottom && q.y > box.bottom))
            continue;
        for (const auto& [r, s] : sewn)
            if (SegmentsCross(p, q, r, s))
                return true;
    }
    return false;
}

void CColorSort::GetOptimalColourOrdering(int* order)
{
    OrderList list;
    RunOrderingPasses(list, order, true);
    m_legacyRunCount = CountColourRuns(order);
    // The order handed back is the one this second call leaves; the first call's result is kept
    // only as a run count.
    RunOrderingPasses(list, order, false);
    m_currentRunCount = CountColourRuns(order);
    const int32_t difference = m_currentRunCount - m_legacyRunCount;
    std::string text;
    if (difference == 0) {
        text = "\r\nSame colour count are obtained for new and legacy method.";
    } else {
        text = "\r\nImprovement of colour sort: " + std::to_string(difference) +
               " colours. \r\n Colour count of previous method is : " + std::to_string(m_legacyRunCount) +
               ", of new method: " + std::to_string(m_currentRunCount) + ".\r\n";
    }
    Debugging::TraceAlways0(text.c_str());
}

void CColorSort::RecombineDesignBlocks(IDesign* design, const int32_t* order, int32_t count,
                                       const ProgressBlock* block)
{
    std::vector<CAbsStitch> out;
    // Each block's colour change is replaced by a new change or a plain stitch, so a trim is the
    // one possible extra record per block.
    out.reserve(m_stitchList.size() + size_t(std::max(count, 0)));
    std::vector<ColourData> colours;
    int32_t c = -1, lastColour = -1;
    for (int32_t i = 0; i < count; ++i) {
        AssignProgressPosition(block, double(i) / double(count));
        const auto b = size_t(order[i]);
        if (b >= m_blocks.size() || m_blocks[b].stitchCount < 2)
            continue;
        const ColBlock& cb = m_blocks[b];
        const CAbsStitch& f = *cb.firstStitch;
        const int32_t id = m_blockColour[b];
        bool trimmed = false;
        // Block colours are not negative once the counts pair up, so the first block kept always
        // enters here. That guarantees a record for out.back() below, and it keeps colours and c
        // in step.
        if (id != lastColour) {
            colours.push_back(m_colours[size_t(id)]);
            ++c;
            CAbsStitch change = f;
            change.command = kColourChange;
            change.colourIndex = uint32_t(c);
            out.push_back(change);
            lastColour = id;
        } else if (Maths::DistanceBetween2Points(out.back().position, f.position) > 4.0) {
            if (out.back().command == kJump) {
                // Trim where the thread was last sewn, before the jumps.
                size_t k = out.size() - 1;
                while (k > 0 && out[k].command == kJump)
                    --k;
                // Index 0 is always a colour change. If the jumps follow a trim or a colour change
                // instead of a stitch, no trim is added.
                if (k > 0 && out[k].command == kStitch) {
                    CAbsStitch trim = out[k];
                    trim.command = kTrim;
                    out.insert(out.begin() + std::ptrdiff_t(k + 1), trim);
                }
            } else {
                CAbsStitch trim = f;
                trim.position = out.back().position;
                trim.command = kTrim;
                trim.colourIndex = uint32_t(c);
                out.push_back(trim);
                trimmed = true;
            }
        }
        PointI prev = out.back().position;
        // After a new colour change the position already matches and nothing is added. Otherwise
        // the block's start point becomes a stitch, hidden if a trim was just appended, so the
        // travel does not show as sewn.
        if (!SamePoint(f.position, prev)) {
            CAbsStitch first = f;
            first.command = kStitch;
            first.colourIndex = uint32_t(c);
            if (trimmed)
                first.visible = 0;
            out.push_back(first);
        }
        prev = f.position;
        auto it = std::next(cb.firstStitch);
        for (int32_t k = 1; k < cb.stitchCount; ++k, ++it) {
            CAbsStitch s = *it;
            s.colourIndex = uint32_t(c);
            // A jump that goes nowhere is dropped; other records at the same point, such as trims,
            // are kept.
            if (SamePoint(s.position, prev)) {
                if (s.command != kJump)
                    out.push_back(s);
                continue;
            }
            // Hides the move away from the block's start point, but only when the very first
            // record after it makes that move.
            if (k == 1)
                s.visible = 0;
            prev = s.position;
            out.push_back(s);
        }
    }
    // Everything needed has been copied into out and colours by now, so the design can be emptied.
    // Blocks hold no inner colour changes, so each change in out has exactly one entry in colours.
    design->ClearStitchesAndColours();
    size_t next = 0;
    for (const CAbsStitch& s : out) {
        if (s.command == kColourChange)
            design->AddColourStitch(colours[next++], s.position, s.markFlag != 0);
        else
            design->AddStitch(s);
    }
}

bool CColorSort::ColourSortDesign(IDesign* design, ISubThreadProgress* progress)
{
    m_reporter.SetReceiver(progress);
    ReportProgress(10);
    if (design == nullptr) {
        ReportProgress(100);
        return true;
    }
    GetColourData(*design);
    const size_t colourCount = design->GetColourCount();
    bool firstIsChange = true;
    {
        auto reader = design->GetStitchReader();
        reader->First();
        // A design without stitches passes this check. Stitches ahead of the first colour change
        // would belong to no block.
        firstIsChange = reader->IsDone() || reader->GetCurrentItem().command == kColourChange;
    }
    // Colour changes and records that do not pair up cannot be rebuilt without loss.
    if (size_t(m_blockCount) != colourCount || !firstIsChange) {
        ReportProgress(100);
        return true;
    }
    GetColourFrequencyData();
    if (size_t(m_usedColourCount) == colourCount) {
        ReportProgress(100);
        return true;
    }
    // After release() the reader's lifetime is no longer managed here but left to m_stitchList.
    m_stitchList.Assign(design->GetStitchReader().release(), true);
    m_colours.clear();
    for (size_t k = 0; k < colourCount; ++k)
        m_colours.push_back(design->GetColour(k));
    return SortCopiedDesign(design);
}

bool ColourSortDesign(IDesign* design, ISubThreadProgress* progress)
{
    CColorSort sorter;
    return sorter.ColourSortDesign(design, progress);
}

} // namespace QorSoftware::StitchAlgorithms
