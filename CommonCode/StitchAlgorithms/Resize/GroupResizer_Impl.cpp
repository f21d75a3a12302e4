/*
 * Resizes a legacy stitch list one colour block at a time. The list is first copied into blocks by
 * MakeColourBlockFromAbs, then emptied and filled again as ResizeColour hands each block to the
 * core. Colour changes are not carried through the blocks, so InsertColourChanges makes them anew
 * from the stitches' colour indices, and MergeMeetingStitches then removes stitches that fall on
 * the same place. The design overload wraps this by reading the design into a list and writing the
 * result back.
 */
#include "StitchAlgorithms/Resize/GroupResizer_Impl.h"

#include "StitchAlgorithms/Resize/GroupResizerCoreImpl.h"

#include <algorithm>
#include <iterator>

namespace QorSoftware {

template class CGroupResizerCore<CGroupResizer_Impl, GroupResizerTraits>;

namespace {
// CStitchGroupsT compares the copied command with the bare numbers 1 and 4, so kJump and kTrim
// must keep these values or change there too.
constexpr uint8_t kStitch = 0, kJump = 1, kColourChange = 2, kStop = 3, kTrim = 4;
}

void CGroupResizer_Impl::Resize(IDesign& design, double sx, double sy, PointI centre, int setting1, int setting2,
                                int setting3, int setting4, int setting5)
{
    // An empty design keeps its colour records: there is nothing to resize.
    if (design.GetStitchCount() == 0)
        return;
    CGroupResizerStitchList list;
    list.Assign(design.GetStitchReader().release(), true);
    Resize(&list, sx, sy, centre, setting1, setting2, setting3, setting4, setting5);

    std::vector<ColourData> colours;
    // The records are copied before the clearing call below, since the colour changes written back
    // need them.
    CSimpleDesign::GrabColours(design, std::back_inserter(colours));
    design.ClearStitchesAndColours();
    int colour = -1;
    for (CAbsStitch s : list) {
        if (s.command == kColourChange) {
            // A colour index beyond the records repeats the last record.
            ColourData record;
            if (!colours.empty())
                record = colours[std::min(size_t(s.colourIndex), colours.size() - 1)];
            design.AddColourStitch(record, s.position, false);
            ++colour;
            continue;
        }
        // Stitches are renumbered by the colour changes written so far, while a change's own index
        // still selects the source record. Changes with indices 2 and 0 thus give stitches
        // numbered 0 and 1. Stitches ahead of the first change get 0.
        s.colourIndex = uint32_t(std::max(colour, 0));
        design.AddStitch(s);
    }
}

void CGroupResizer_Impl::Resize(CGroupResizerStitchList* list, double sx, double sy, PointI centre, int setting1,
                                int setting2, int setting3, int setting4, int setting5)
{
    StartListResize(list, sx, sy, centre, setting1, setting2, setting3, setting4, setting5);
    // The end position tells MakeColourBlockFromAbs to start from the beginning of the list.
    auto position = list->end();

    std::vector<t_colourBlock> blocks;
    blocks.reserve(50);
    for (;;) {
        blocks.resize(size_t(m_blockCount) + 1);
        // The reference is taken after the resize, which may move the blocks in memory.
        t_colourBlock& block = blocks[size_t(m_blockCount)];
        block = t_colourBlock{};
        if (!MakeColourBlockFromAbs(&block, position))
            break;
        // When a block turns out empty, MakeColourBlockFromAbs has already lowered the count, so
        // this step brings it back and the same slot is used again.
        ++m_blockCount;
    }
    list->clear();

    for (int i = 0; i < m_blockCount; ++i) {
        t_colourBlock& block = blocks[size_t(i)];
        m_blockStitchCount = block.count;
        ResizeColour(block.stitches.data(), block.colour);
        block.stitches.clear();
        block.stitches.shrink_to_fit();
    }
    // Changes must go in before the merge, which drops a plain stitch lying on the colour change
    // in front of it.
    if (!list->empty())
        InsertColourChanges();
    MergeMeetingStitches();
}

// Reads one block and leaves position at the colour change that starts the next one. Position and
// m_stitchIndex have to advance together, because the index decides when the list is used up.
// False means nothing is left; true can also come with no block made.
bool CGroupResizer_Impl::MakeColourBlockFromAbs(t_colourBlock* block, CGroupResizerStitchList::iterator& position)
{
    m_blockStitchCount = 0;
    if (m_stitchIndex >= m_stitchCount)
        return false;
    if (position == m_stitchList->end())
        position = m_stitchList->begin();
    block->colour = int(position->colourIndex);
    int N = 1;
    for (auto it = std::next(position); it != m_stitchList->end() && it->command != kColourChange; ++it)
        ++N;
    // An entry directly followed by a colour change or the end of the list forms no block and is
    // passed over.
    if (N == 1) {
        ++m_stitchIndex;
        ++position;
        --m_blockCount;
        return true;
    }
    block->stitches.assign(size_t(N), t_stitch{});
    int stored = 0;
    while (m_stitchIndex < m_stitchCount) {
        const CAbsStitch& s = *position;
        ++position;
        if (s.command == kColourChange) {
            // A change at the head opens this block and is skipped; a later one is stepped back
            // to, uncounted, so that the next call begins there.
            if (stored == 0) {
                ++m_stitchIndex;
                continue;
            }
            --position;
            break;
        }
        ++m_stitchIndex;
        if (stored > 0) {
            t_stitch& last = block->stitches[size_t(stored - 1)];
            if (last.x == s.position.x && last.y == s.position.y) {
                // A repeated point is folded into the entry before it. A stitch and then a trim at
                // (5,5) leave one entry with the trim command.
                last.command = (s.command == kStop || s.command == kTrim) ? s.command : kStitch;
                continue;
            }
        }
        t_stitch& e = block->stitches[size_t(stored++)];
        e.x = s.position.x;
        e.y = s.position.y;
        e.angle = 0;
        e.command = s.command;
        e.colourIndex = int(s.colourIndex);
        e.visible = s.visible ? 1 : 0;
    }
    block->count = stored;
    if (stored == 0)
        --m_blockCount;
    return true;
}

void CGroupResizer_Impl::ResizeColour(t_stitch* stitches, int colour)
{
    m_colour = colour;
    ProcessBlock(stitches, m_blockStitchCount);
}

void CGroupResizer_Impl::MakeGroups()
{
    AnalyseStitches(m_blockStitchCount);
}

void CGroupResizer_Impl::InsertJump(PointI p)
{
    // While the output holds fewer than six entries, no jump is added.
    if (m_stitchList->size() >= 6)
        m_stitchList->push_back(MadeStitch(p, kJump, true));
}

void CGroupResizer_Impl::InsertColour(int colour, PointI p)
{
    CAbsStitch s = MadeStitch(p, kColourChange, true);
    s.colourIndex = uint32_t(colour);
    m_stitchList->push_back(s);
}

void CGroupResizer_Impl::InsertColourChanges()
{
    bool first = true;
    uint32_t previous = 0;
    for (auto it = m_stitchList->begin(); it != m_stitchList->end(); ++it) {
        // The first flag gives the opening stitch a change even when its index is 0, the starting
        // value of previous. Indices 0, 0, 1 receive changes before the first and third stitch.
        if (first || it->colourIndex != previous) {
            CAbsStitch change = MadeStitch(it->position, kColourChange, true);
            change.colourIndex = it->colourIndex;
            m_stitchList->insert(it, change);
        }
        previous = it->colourIndex;
        first = false;
    }
}

void CGroupResizer_Impl::MergeMeetingStitches()
{
    auto a = m_stitchList->begin();
    while (a != m_stitchList->end()) {
        auto b = std::next(a);
        if (b == m_stitchList->end())
            break;
        // After an erase, a stays where it is and meets its new neighbour, so a whole series of
        // repeats shrinks into one entry. Stops and trims are kept even when they share a place
        // with their neighbour.
        if (a->position == b->position) {
            if (b->command == kJump) {
                m_stitchList->erase(b);
                continue;
            }
            if (b->command == kStitch && (a->command == kStitch || a->command == kJump)) {
                a->command = b->command;
                a->colourIndex = b->colourIndex;
                a->markFlag = b->markFlag;
                a->visible = b->visible;
                m_stitchList->erase(b);
                continue;
            }
            if (b->command == kStitch && a->command == kColourChange) {
                m_stitchList->erase(b);
                continue;
            }
        }
        a = b;
    }
}

} // namespace QorSoftware
