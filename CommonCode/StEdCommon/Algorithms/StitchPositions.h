#pragma once
// Walking a stitch-editor design stitch by stitch with its colour block, its visible
// stitches and their bounds, running an operation over the visible runs only, and the
// angle tests that find zigzag columns. Colour block 0 starts at stitch 0; every later
// first stitch of a new colour starts the next block.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::StEdAlgorithms {

using StitchEditing::CZudizoRuzodeDesign;
using StitchIterator = Qh4::IIterator<Qh4::CEmbStitch>;

void GetStartPosition(StitchIterator& it, uint32_t& stitchIndex, uint32_t& colourIndex);
void GetNextPosition(StitchIterator& it, uint32_t& stitchIndex, uint32_t& colourIndex);
// True when the iterator stands on a stitch afterwards.
bool SetPositionToIndex(StitchIterator& it, uint32_t wanted, uint32_t* reached, uint32_t* colourIndex);

// Of the visible plain stitches; false with the inverted rectangle when there is none.
bool GetVisibleStitchRectangle(const CZudizoRuzodeDesign& design, CommonTypes::RectI& rect);
// -1 when there is no visible stitch.
int32_t GetFirstVisibleStitchIndex(const CZudizoRuzodeDesign& design, uint32_t* colourIndex = nullptr);
uint32_t GetLastVisibleStitchIndex(const CZudizoRuzodeDesign& design, uint32_t* colourIndex = nullptr);

// Receives one visible run (to change, lengthen or shorten) and whether the run is
// followed directly by the first stitch of a visible next block, inside the draw range,
// reached by a jump.
using VisibleRunOperation = std::function<void(std::vector<Qh4::CEmbStitch>& run, bool jumpToNextBlock)>;
// Rebuilds the sub-design around the visible runs; the draw range's end follows the
// net change of the runs' lengths. Blocks sewn with a cutwork needle are left alone.
// The replacement is built whole before it is swapped in.
void ProcessVisibleStitches(CZudizoRuzodeDesign& design, const VisibleRunOperation& operation);

// Whole degrees at the vertex (x2, y2) from the direction to (x1, y1) to that to (x3, y3).
int GetAngle(int x1, int y1, int x2, int y2, int x3, int y3);
bool OnSameLine(int x1, int y1, int x2, int y2, int x3, int y3);
// 1 below the limit, 2 above 360 - limit, otherwise 0.
int GoodAngle(int x1, int y1, int x2, int y2, int x3, int y3, int limit);
// The next zigzag column of the stitches from `start`: its turning points, the first and
// the last of them; false when none is found.
bool IsolateNextObject(uint32_t start, std::vector<uint32_t>& turnings, uint32_t& turningCount, uint32_t& first,
                       uint32_t& last, const std::vector<Qh4::CEmbStitch>& stitches);

// ---- shared by the stitch-editing operations ---------------------------------

inline bool IsColourChange(const Qh4::CEmbStitch& s) { return s.stitchType == Qh4::EmbStitchType::ColourChange; }

// Inside the draw range and in a shown colour block (a block past the list is hidden).
inline bool IsVisibleInDesign(const CZudizoRuzodeDesign& design, uint32_t index, uint32_t block)
{
    return index >= design.drawRange.first && index <= design.drawRange.second &&
           block < design.colourVisibility.size() && design.colourVisibility[block];
}

// The same test for a walk in order, looking the block's flag up once per block.
class VisibleInDesign {
public:
    explicit VisibleInDesign(const CZudizoRuzodeDesign& design) : m_design(design) {}
    bool operator()(uint32_t index, uint32_t block)
    {
        if (block != m_block) {
            m_block = block;
            m_shown = block < m_design.colourVisibility.size() && m_design.colourVisibility[block];
        }
        return m_shown && index >= m_design.drawRange.first && index <= m_design.drawRange.second;
    }

private:
    const CZudizoRuzodeDesign& m_design;
    uint32_t m_block = 0xFFFFFFFFu;
    bool m_shown = false;
};

// Calls f(stitch, index, block) in sewing order until it answers false.
template <class F>
void WalkPositions(const Qh4::IEmbSubDesign& design, F&& f)
{
    uint32_t block = 0;
    if (const auto* plain = dynamic_cast<const Qh4::CEmbSubDesign*>(&design)) {
        const auto& stitches = plain->stitches;
        for (size_t i = 0; i < stitches.size(); ++i) {
            if (i > 0 && IsColourChange(stitches[i]))
                ++block;
            if (!f(stitches[i], uint32_t(i), block))
                return;
        }
        return;
    }
    design.VisitStitches([&](const Qh4::CEmbStitch& s, unsigned i, unsigned) {
        if (i > 0 && IsColourChange(s))
            ++block;
        return f(s, uint32_t(i), block) ? Qh4::IEmbSubDesign::VisitContinuation::Continue
                                        : Qh4::IEmbSubDesign::VisitContinuation::Stop;
    });
}

// The same from the last stitch to the first.
template <class F>
void WalkPositionsReverse(const Qh4::IEmbSubDesign& design, F&& f)
{
    uint32_t block = 0;
    WalkPositions(design, [&](const Qh4::CEmbStitch&, uint32_t, uint32_t b) {
        block = b;
        return true;
    });
    auto step = [&](const Qh4::CEmbStitch& s, uint32_t i) {
        const bool go = f(s, i, block);
        if (i > 0 && IsColourChange(s))
            --block;
        return go;
    };
    if (const auto* plain = dynamic_cast<const Qh4::CEmbSubDesign*>(&design)) {
        const auto& stitches = plain->stitches;
        for (size_t i = stitches.size(); i-- > 0;)
            if (!step(stitches[i], uint32_t(i)))
                return;
        return;
    }
    design.VisitStitchesR([&](const Qh4::CEmbStitch& s, unsigned i, unsigned) {
        return step(s, uint32_t(i)) ? Qh4::IEmbSubDesign::VisitContinuation::Continue
                                    : Qh4::IEmbSubDesign::VisitContinuation::Stop;
    });
}

// Calls f(stitch, index, block) for every stitch; f answers whether it changed it.
template <class F>
void MutatePositions(Qh4::IEmbSubDesign& design, F&& f)
{
    uint32_t block = 0;
    if (auto* plain = dynamic_cast<Qh4::CEmbSubDesign*>(&design)) {
        auto& stitches = plain->stitches;
        for (size_t i = 0; i < stitches.size(); ++i) {
            if (i > 0 && IsColourChange(stitches[i]))
                ++block;
            f(stitches[i], uint32_t(i), block);
        }
        return;
    }
    design.MutateStitches([&](Qh4::CEmbStitch& s, unsigned i, unsigned) {
        if (i > 0 && IsColourChange(s))
            ++block;
        return f(s, uint32_t(i), block) ? Qh4::MutateDidChange::Changed : Qh4::MutateDidChange::Unchanged;
    });
}

// The thread of a colour block: blocks count from stitch 0, threads from the first
// colour change, so a design that does not start with one has a block without thread
// (a default thread, as for any block past the threads).
Qh4::CEmbThread ThreadOfBlock(const Qh4::IEmbSubDesign& design, uint32_t block);
// The index of that thread (-1 for the block before the first colour change); not
// checked against the thread count.
int64_t ThreadIndexOfBlock(const Qh4::IEmbSubDesign& design, uint32_t block);

// All stitches of a sub-design, in order.
std::vector<Qh4::CEmbStitch> CopyStitches(const Qh4::IEmbSubDesign& design);
// Replaces the stitches and threads of `target` by those of `built` (texts and the rest
// of `target` stay).
void ReplaceStitchesAndColours(Qh4::IEmbSubDesign& target, Qh4::CEmbSubDesign&& built);

} // namespace QorSoftware::StEdAlgorithms
