/*
 * Resizes the stitches of a sub-design in blocks, each led by a head stitch that is kept apart
 * from the stitches to be laid again. CreateStitchBlock cuts the list at every stitch that is not
 * a plain one and leaves the head in m_head; the list is then cleared and rebuilt as head, resized
 * block, next head. MergeMeetingStitches cleans up the places where the two meet. The design
 * overload reads the stitches out, runs this and writes stitches, threads and scaled applique
 * shapes back.
 */
#include "StitchAlgorithms/Resize/GroupResizer_ImplQh4.h"

#include "Qh4/Emb/AppliqueData.h"
#include "StitchAlgorithms/Resize/GroupResizerCoreImpl.h"

#include <algorithm>

namespace QorSoftware {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

template class CGroupResizerCore<CGroupResizer_ImplQh4, GroupResizerQh4Traits>;

namespace {

// The difference is taken in single precision, the rest in double.
float ScaleCoordinate(float v, int centre, double scale)
{
    // With centre 100 and scale 1.5, a coordinate of 110 becomes 115 and the centre itself stays
    // put.
    return float(double(v - float(centre)) * scale + double(float(centre)));
}

void ScaleApplique(Qh4::AppliqueData& data, PointI centre, double sx, double sy)
{
    for (auto& shape : data.shapes)
        for (auto& p : shape) {
            p.point.x = ScaleCoordinate(p.point.x, centre.x, sx);
            p.point.y = ScaleCoordinate(p.point.y, centre.y, sy);
        }
    data.position.x = ScaleCoordinate(data.position.x, centre.x, sx);
    data.position.y = ScaleCoordinate(data.position.y, centre.y, sy);
    // A size is a length, so it takes the factor alone, without the centre.
    data.renderingSize.width *= float(sx);
    data.renderingSize.height *= float(sy);
    // The cached rendering belongs to the old size and has to go once the shapes have changed.
    data.renderCache([](Qh4::AppliqueData::RenderCache& cache) { cache.clear(); });
}

} // namespace

void CGroupResizer_ImplQh4::Resize(Qh4::IEmbSubDesign& design, double sx, double sy, PointI centre, int setting1,
                                   int setting2, int setting3, int setting4, int setting5)
{
    // An empty design keeps its threads: there is nothing to resize.
    if (design.GetStitchCount() == 0)
        return;
    CGroupResizerStitchListQh4 list;
    {
        // The inner scope ends the reader before the design is cleared and refilled.
        auto reader = design.GetStitchReader();
        for (reader->First(); !reader->IsDone(); reader->Next())
            list.push_back(reader->GetCurrentItem());
    }
    Resize(&list, sx, sy, centre, setting1, setting2, setting3, setting4, setting5);

    std::vector<Qh4::CEmbThread> threads;
    threads.reserve(design.GetColourCount());
    for (size_t i = 0; i < design.GetColourCount(); ++i)
        threads.push_back(design.GetColour(i));
    // Stitches and threads have both been copied by now; clearing earlier would lose them.
    design.ClearStitchesAndColours();
    int colour = -1;
    bool lastWasColourChange = false;
    for (CEmbStitch& s : list) {
        if (s.stitchType == EmbStitchType::ColourChange) {
            // Of colour changes in direct succession, the earlier stitch is taken back before the
            // next is added. The colour number still advances for each, so later changes keep
            // their own threads.
            if (lastWasColourChange)
                design.PopLastStitch();
            ++colour;
            // A design with more colour changes than threads repeats its last thread.
            Qh4::CEmbThread thread;
            if (!threads.empty())
                thread = threads[std::min(size_t(colour), threads.size() - 1)];
            design.AddColourStitch(std::move(thread), s.pt, true, true);
            lastWasColourChange = true;
            continue;
        }
        if (s.stitchType == EmbStitchType::Applique)
            if (auto* data = dynamic_cast<Qh4::AppliqueData*>(s.GetEmbStitchData()))
                ScaleApplique(*data, m_centre, m_scaleX, m_scaleY);
        // The list is local and not read again, so its stitches can be moved out.
        design.AddStitch(std::move(s));
        lastWasColourChange = false;
    }
}

void CGroupResizer_ImplQh4::Resize(CGroupResizerStitchListQh4* list, double sx, double sy, PointI centre,
                                   int setting1, int setting2, int setting3, int setting4, int setting5)
{
    StartListResize(list, sx, sy, centre, setting1, setting2, setting3, setting4, setting5);
    auto position = list->end();

    std::vector<t_stitchBlockQh4> blocks;
    blocks.reserve(50);
    std::vector<CEmbStitch> heads;
    for (;;) {
        blocks.resize(size_t(m_blockCount) + 1);
        if (!CreateStitchBlock(&blocks[size_t(m_blockCount)], position))
            break;
        // Heads and blocks grow in step, so entry i of one belongs to entry i of the other. A
        // command with no plain stitches after it still gets a block, with count 0, and so keeps
        // its head.
        heads.push_back(m_head);
        ++m_blockCount;
    }
    list->clear();

    for (int i = 0; i < m_blockCount; ++i) {
        CEmbStitch head = heads[size_t(i)];
        // Heads that are not selected go back at their old place.
        if (head.selected) {
            switch (head.stitchType) {
            case EmbStitchType::ColourChange:
            case EmbStitchType::Applique:
            case EmbStitchType::Stitch:
                // A plain first stitch goes to its scaled place too, where its run starts.
                head.pt = Scaled(head.pt.x, head.pt.y);
                break;
            case EmbStitchType::Stop:
            case EmbStitchType::Trim:
                // A stop or trim belongs where the sewing before it ended, so it takes the place
                // of the last stitch already laid, not its own scaled one.
                if (!list->empty())
                    head.pt = list->back().pt;
                break;
            }
        }
        list->push_back(std::move(head));
        t_stitchBlockQh4& block = blocks[size_t(i)];
        if (block.count != 0)
            ResizeStitchBlock(block.stitches.data(), block.count);
        block.stitches.clear();
        block.stitches.shrink_to_fit();
    }
    MergeMeetingStitches();
}

// Reads a head and the plain stitches after it. Position and m_stitchIndex advance together, and
// position is left on the next block's head. Later blocks begin at a command, so a plain stitch
// can be a head just at the start of the list.
bool CGroupResizer_ImplQh4::CreateStitchBlock(t_stitchBlockQh4* block, CGroupResizerStitchListQh4::iterator& position)
{
    if (m_stitchIndex >= m_stitchCount)
        return false;
    if (position == m_stitchList->end())
        position = m_stitchList->begin();
    block->firstIndex = m_stitchIndex;
    m_head = *position;
    int N = 1;
    for (auto it = std::next(position); it != m_stitchList->end() && it->stitchType == EmbStitchType::Stitch; ++it)
        ++N;
    if (N == 1) {
        ++m_stitchIndex;
        ++position;
        block->count = 0;
        return true;
    }
    block->stitches.assign(size_t(N) + 1, t_stitchQh4{});
    int k = 0;
    bool first = true;
    while (m_stitchIndex < m_stitchCount) {
        const CEmbStitch& s = *position;
        ++position;
        // The first flag lets the head through although it may be a command; the next command ends
        // the block and is stepped back to.
        if (s.stitchType != EmbStitchType::Stitch && !first) {
            --position;
            break;
        }
        first = false;
        ++m_stitchIndex;
        // Repeats of the stored point are counted as read but not stored again, which keeps
        // zero-length stitches out of the analysis.
        if (k > 0 && s.pt.x == block->stitches[size_t(k - 1)].x && s.pt.y == block->stitches[size_t(k - 1)].y)
            continue;
        t_stitchQh4& e = block->stitches[size_t(k)];
        e.x = s.pt.x;
        e.y = s.pt.y;
        e.visible = s.visible ? 1 : 0;
        e.angle = 0;
        // A command head does not advance k, so the next stitch overwrites it. A plain head stays
        // as the block's first stitch as well as being in m_head.
        if (s.stitchType == EmbStitchType::Stitch)
            ++k;
    }
    block->count = k;
    return true;
}

void CGroupResizer_ImplQh4::MakeGroups(int count)
{
    AnalyseStitches(count);
}

void CGroupResizer_ImplQh4::MergeMeetingStitches()
{
    auto a = m_stitchList->begin();
    while (a != m_stitchList->end()) {
        auto b = std::next(a);
        if (b == m_stitchList->end())
            break;
        // The stitch on a colour change is dropped, and of two plain stitches the earlier takes
        // over the later one's data. Stitches lying on other commands are kept. As a does not move
        // after an erase, longer repeats collapse too.
        if (a->pt == b->pt && b->stitchType == EmbStitchType::Stitch) {
            if (a->stitchType == EmbStitchType::ColourChange) {
                m_stitchList->erase(b);
                continue;
            }
            if (a->stitchType == EmbStitchType::Stitch) {
                a->selected = b->selected;
                a->visible = b->visible;
                a->stitchData = std::move(b->stitchData);
                m_stitchList->erase(b);
                continue;
            }
        }
        a = b;
    }
}

} // namespace QorSoftware
