/*
 * Edits designs just before they are written and just after they are read. On writing, a design
 * that starts exactly on the origin is copied with its first stitch moved by one unit; on reading,
 * a design that starts on the offset is rebuilt so that each colour block begins at its first
 * following stitch. Sanitize drops colour blocks that hold no command 0 stitch, together with
 * their colours.
 */
#include "StitchFormats/Vp3/Vp3Adjustments.h"

namespace QorSoftware::Vp3Lib {

void OffsetDesign(IDesign& design, PointI offset)
{
    if (offset.x == 0 && offset.y == 0)
        return;
    CSimpleDesign::Offset(design, offset.x, offset.y);
}

// An empty source leaves target untouched, which the caller sees as a target without stitches.
void Nudge00SubDesignForWrite(const IDesign& source, IDesign& target)
{
    if (source.GetStitchCount() == 0)
        return;
    CSimpleDesign::Copy(source, target, true);
    auto reader = target.GetStitchReader();
    reader->First();
    CAbsStitch first = reader->GetCurrentItem();
    if (first.position.x != 0 || first.position.y != 0)
        return;
    // Moves toward a side where the design has extent, trying right, left, bottom, then top, so
    // the stitch stays within the bounds: a right edge of 40 gives (1, 0). A design with no extent
    // also gets (1, 0).
    const RectI r = target.GetDesignRectangle();
    if (r.right > 0)
        first.position = PointI{1, 0};
    else if (r.left < 0)
        first.position = PointI{-1, 0};
    else if (r.bottom > 0)
        first.position = PointI{0, 1};
    else if (r.top < 0)
        first.position = PointI{0, -1};
    else
        first.position = PointI{1, 0};
    reader->SetCurrentItem(first);
}

// The offset has already been applied to source, so a start on the origin now shows as a start on
// the offset. Any other start is copied unchanged.
void Cleanup00SubDesignFromRead(const IDesign& source, IDesign& target, PointI offset)
{
    if (source.GetStitchCount() == 0)
        return;
    auto reader = source.GetStitchReader();
    reader->First();
    const PointI p = reader->GetCurrentItem().position;
    if (!(p == offset)) {
        CSimpleDesign::Copy(source, target, true);
        return;
    }
    target.SetDesignNotes(source.GetDesignNotes());
    // c is the current colour block and n the stitches added to it. Colour changes are dropped and
    // made again at the block's first stitch: a change at (0, 0) followed by stitches at (5, 0)
    // and (9, 0) becomes a change at (5, 0) and the same two stitches.
    long c = -1;
    long n = 0;
    for (; !reader->IsDone(); reader->Next()) {
        CAbsStitch s = reader->GetCurrentItem();
        if (s.command == 2) {
            ++c;
            n = 0;
            continue;
        }
        if (c < 0 || static_cast<unsigned long>(c) >= source.GetColourCount()) {
            // Stitches before any colour change have no colour record: kept as they are.
            target.AddStitch(s);
            continue;
        }
        s.colourIndex = static_cast<std::uint32_t>(c);
        if (n > 0) {
            target.AddStitch(s);
            ++n;
            continue;
        }
        target.AddColourStitch(source.GetColour(static_cast<unsigned long>(c)), s.position, false);
        s.command = 0;
        s.visible = 1;
        target.AddStitch(s);
        n = 1;
    }
}

} // namespace QorSoftware::Vp3Lib

namespace QorSoftware::StitchAlgorithms {

// Works on a collected copy and rewrites the design only when a block was removed. Stitches before
// the first colour change belong to no block and are kept.
bool Sanitize(std::shared_ptr<IDesign>& design)
{
    if (!design)
        return false;
    std::vector<CAbsStitch> stitches;
    std::vector<ColourData> colours;
    bool removed = false;
    bool open = false;
    std::size_t blockStart = 0;
    unsigned long nextColour = 0;
    auto test = [&] {
        if (colours.empty() || !open)
            return;
        for (std::size_t i = blockStart; i < stitches.size(); ++i)
            if (stitches[i].command == 0)
                return;
        // blockStart is the colour change itself, so the change goes with its block, and popping
        // its colour keeps one colour for each change.
        stitches.resize(blockStart);
        colours.pop_back();
        removed = true;
    };
    auto reader = design->GetStitchReader();
    for (reader->First(); !reader->IsDone(); reader->Next()) {
        CAbsStitch s = reader->GetCurrentItem();
        if (s.command == 2) {
            test();
            if (nextColour < design->GetColourCount())
                colours.push_back(design->GetColour(nextColour));
            else
                colours.push_back(ColourData{});
            // Counts dropped blocks as well, so later blocks still find their own colour in the
            // design.
            ++nextColour;
            blockStart = stitches.size();
            open = true;
        }
        s.colourIndex = colours.empty() ? 0xFFFFFFFFu : static_cast<std::uint32_t>(colours.size() - 1);
        stitches.push_back(s);
    }
    // The last block has no following change to close it.
    test();
    if (!removed)
        return false;
    if (stitches.empty()) {
        design.reset();
        return true;
    }
    design->ClearStitchesAndColours();
    std::size_t next = 0;
    for (const CAbsStitch& s : stitches) {
        if (s.command == 2)
            design->AddColourStitch(colours[next++], s.position, s.markFlag != 0);
        else
            design->AddStitch(s);
    }
    return true;
}

bool Sanitize(std::vector<std::shared_ptr<IDesign>>& designs)
{
    std::vector<std::shared_ptr<IDesign>> kept;
    bool changed = false;
    // d is a copy of the pointer, so a released design leaves the caller's list intact until the
    // list is replaced below. The call stands before "|| changed" so that it runs for each design.
    for (auto d : designs) {
        changed = Sanitize(d) || changed;
        if (d)
            kept.push_back(d);
    }
    if (!changed)
        return false;
    designs = std::move(kept);
    return true;
}

} // namespace QorSoftware::StitchAlgorithms
