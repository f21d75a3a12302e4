/*
 * Gives the morphing code a view of a design's visible stitches as float coordinates and carries
 * its changes back. The adapter hands out iterators, measures the visible area and removes
 * stitches by index, while an iterator wraps a stitch reader and skips hidden stitches by colour
 * block and draw range. Indices count all stitches, hidden ones included, so an item read in a
 * walk can later name its stitch for removal, as long as nothing was removed in between.
 */
#include "StEdCommon/Algorithms/GlobalMorphingIterator.h"

#include "Maths/Rounding.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSoftware::StitchEditing {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

void Releaser(GlobalMorphingCoordinateIteratorBase* iterator)
{
    if (iterator)
        iterator->Release();
}

GlobalMorphingCoordinateIteratorPtr MakeSharedIterator(IGlobalMorphingIterator& adapter)
{
    return GlobalMorphingCoordinateIteratorPtr(adapter.MakeIterator(), &Releaser);
}

// ---- GlobalMorphingIterator ---------------------------------------------------

CommonTypes::RectI GlobalMorphingIterator::GetDesignRectangle()
{
    auto it = MakeSharedIterator(*this);
    // With nothing to measure, a unit rectangle is returned so that width and height are not zero.
    if (!it)
        return {0, 0, 1, 1};
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (it->First(); !it->IsDone(); it->Next()) {
        const auto c = it->GetCurrentItem();
        // The first point seeds the bounds; starting from the zeros would stretch the rectangle to
        // the origin.
        if (!any) {
            minX = maxX = c.x;
            minY = maxY = c.y;
            any = true;
            continue;
        }
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    if (!any)
        return {0, 0, 1, 1};
    return {int32_t(std::floor(minX)), int32_t(std::floor(minY)), int32_t(std::ceil(maxX)), int32_t(std::ceil(maxY))};
}

// The caller owns the result and gives it back through Release, which MakeSharedIterator arranges.
GlobalMorphingCoordinateIteratorBase* GlobalMorphingIterator::MakeIterator()
{
    if (!m_design.subDesign)
        return nullptr;
    return new GlobalMorphingCoordinateIterator(m_design);
}

void GlobalMorphingIterator::RemoveNeedlePoints(const GlobalMorphingCoordinate* coordinates, size_t count)
{
    if (count == 0 || !coordinates || !m_design.subDesign)
        return;
    std::vector<uint32_t> gone;
    gone.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (coordinates[i].index >= 0)
            gone.push_back(uint32_t(coordinates[i].index));
    // Sorted and without duplicates, the indices can be matched against the walk below with a
    // single forward cursor.
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    if (gone.empty())
        return;

    auto& sub = *m_design.subDesign;
    Qh4::CEmbSubDesign built;
    built.stitches.reserve(sub.GetStitchCount());
    size_t next = 0;
    uint32_t removedBeforeFirst = 0, removedUpToLast = 0;
    StEdAlgorithms::WalkPositions(sub, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        while (next < gone.size() && gone[next] < i)
            ++next;
        if (next < gone.size() && gone[next] == i) {
            // Counts how far each end of the draw range must drop. With range 10 to 20, removing 5
            // and 12 gives counts 1 and 2, so the range becomes 9 to 18.
            removedBeforeFirst += i < m_design.drawRange.first;
            removedUpToLast += i <= m_design.drawRange.second;
            return true;
        }
        // A colour change is added again with its block's thread, so colours are rebuilt together
        // with the stitches.
        if (StEdAlgorithms::IsColourChange(s))
            built.AddColourStitch(StEdAlgorithms::ThreadOfBlock(sub, block), s.pt, s.selected, s.visible);
        else
            built.AddStitch(s);
        return true;
    });
    StEdAlgorithms::ReplaceStitchesAndColours(sub, std::move(built));
    // The ends are unsigned, so the subtraction is capped to stop at 0 instead of wrapping.
    m_design.drawRange.first -= std::min(removedBeforeFirst, m_design.drawRange.first);
    m_design.drawRange.second -= std::min(removedUpToLast, m_design.drawRange.second);
}

// ---- GlobalMorphingCoordinateIterator ----------------------------------------

GlobalMorphingCoordinateIterator::GlobalMorphingCoordinateIterator(CZudizoRuzodeDesign& design) : m_design(design)
{
    // This only loads a stitch; a walk has to begin with First(), which skips hidden stitches.
    // subDesign must exist, as MakeIterator checks.
    m_reader = design.subDesign->GetStitchReader();
    m_reader->First();
    Load();
}

void GlobalMorphingCoordinateIterator::Load()
{
    // At the end there is nothing to read, so m_current keeps the last stitch.
    if (!m_reader->IsDone())
        m_current = m_reader->GetCurrentItem();
}

void GlobalMorphingCoordinateIterator::First()
{
    m_reader = m_design.subDesign->GetStitchReader();
    m_reader->First();
    Load();
    m_stitchIndex = 0;
    // Stitches ahead of the first colour change belong to no block; -1 makes them count as hidden.
    m_colourIndex = -1;
    if (!m_reader->IsDone() && m_current.stitchType == EmbStitchType::ColourChange)
        m_colourIndex = 0;
    SkipHidden();
}

void GlobalMorphingCoordinateIterator::Advance()
{
    m_reader->Next();
    Load();
    ++m_stitchIndex;
    // Must follow Load, since it tests the stitch just reached. A colour change itself belongs to
    // the block it opens.
    if (!m_reader->IsDone() && m_current.stitchType == EmbStitchType::ColourChange)
        ++m_colourIndex;
}

void GlobalMorphingCoordinateIterator::Next()
{
    if (IsDone())
        return;
    Advance();
    SkipHidden();
}

bool GlobalMorphingCoordinateIterator::CurrentVisible() const
{
    // A block without a visibility entry is hidden, and both ends of the draw range are included.
    return m_colourIndex >= 0 && size_t(m_colourIndex) < m_design.colourVisibility.size() &&
           m_design.colourVisibility[size_t(m_colourIndex)] && uint32_t(m_stitchIndex) >= m_design.drawRange.first &&
           uint32_t(m_stitchIndex) <= m_design.drawRange.second;
}

void GlobalMorphingCoordinateIterator::SkipHidden()
{
    while (!m_reader->IsDone() && !CurrentVisible())
        Advance();
}

bool GlobalMorphingCoordinateIterator::IsDone() const { return m_reader->IsDone(); }

GlobalMorphingCoordinate GlobalMorphingCoordinateIterator::GetCurrentItem() const
{
    return {float(m_current.pt.x), float(m_current.pt.y), uint8_t(m_current.stitchType), m_stitchIndex};
}

void GlobalMorphingCoordinateIterator::SetCurrentItem(const GlobalMorphingCoordinate& item)
{
    if (IsDone())
        return;
    // Position and type are replaced while the stitch's other fields survive; item.index is
    // ignored. Rounding yields integers, so callers must pass finite values within range.
    m_current.pt = {Maths::RoundHalfAwayFromZero(double(item.x)), Maths::RoundHalfAwayFromZero(double(item.y))};
    m_current.stitchType = EmbStitchType(item.type);
    m_reader->SetCurrentItem(m_current);
}

} // namespace QorSoftware::StitchEditing
