// Copy, merge, move, rotate and split-stitch output on any legacy design.
#include "StitchList/SimpleDesign.h"

#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"
#include "StitchFormats/Export/MergedNotes.h"

#include <cmath>
#include <cstring>

namespace QorSoftware {

namespace {

constexpr uint8_t kColourChange = uint8_t(EAbsStitchCommand::ColourChange);

// Reads the end of the design through a reverse reader. On false, for an empty design, last is
// left as it was, so callers must test the result before using it.
bool LastStitch(const IDesign& design, CAbsStitch& last)
{
    if (design.GetStitchCount() == 0)
        return false;
    StitchReader reverse = design.GetReverseStitchReader();
    if (reverse->IsDone())
        return false;
    last = reverse->GetCurrentItem();
    return true;
}

// Threads match on manufacturer and code alone; other colour data plays no part. The compare is
// bounded by the field size, so a field filled to its end without a terminator is not read past.
bool SameThread(const ColourData& a, const ColourData& b)
{
    return std::strncmp(a.manufacturer, b.manufacturer, sizeof a.manufacturer) == 0 &&
           std::strncmp(a.code, b.code, sizeof a.code) == 0;
}

} // namespace

void ReadAllStitches(const IDesign& design, std::vector<CAbsStitch>& out)
{
    // A plain design hands over its whole list in one assignment; other designs are walked record
    // by record. Either way the former contents of out are replaced.
    if (const auto* simple = dynamic_cast<const CSimpleDesign*>(&design)) {
        out = simple->GetStitches();
        return;
    }
    out.clear();
    out.reserve(design.GetStitchCount());
    for (StitchReader it = design.GetStitchReader(); !it->IsDone(); it->Next())
        out.push_back(it->GetCurrentItem());
}

// Replaces what the destination holds. The notes are set after the clearing, so that it cannot
// drop them; without withNotes the source's notes are not carried over.
void CSimpleDesign::Copy(const IDesign& source, IDesign& destination, bool withNotes)
{
    destination.ClearOtherData();
    destination.ClearStitchesAndColours();
    if (withNotes)
        destination.SetDesignNotes(source.GetDesignNotes());
    const CSimpleDesign* plainSource = AsPlain(source);
    CSimpleDesign* plainDestination = AsPlain(destination);
    // Between two distinct plain designs the records and the colour table go over in one append,
    // without a virtual reader step per stitch.
    if (plainSource != nullptr && plainDestination != nullptr && plainSource != plainDestination) {
        const std::vector<CAbsStitch>& list = plainSource->m_stitches;
        plainDestination->AppendStitchList(list.data(), list.data() + list.size(), plainSource->m_colours);
        return;
    }
    std::vector<ColourData> colours;
    GrabColours(source, std::back_inserter(colours));
    // Counts the colour changes met so far: the n-th change in the walk takes the n-th colour
    // grabbed from the source.
    size_t next = 0;
    for (StitchReader it = source.GetStitchReader(); !it->IsDone(); it->Next()) {
        const CAbsStitch s = it->GetCurrentItem();
        if (s.command == kColourChange) {
            // A colour change beyond the records keeps the list valid with a default one.
            const ColourData c = next < colours.size() ? colours[next] : ColourData{};
            ++next;
            destination.AddColourStitch(c, s.position, s.markFlag != 0);
        } else {
            destination.AddStitch(s);
        }
    }
}

// Appends source to destination. Leading colour changes of the source and trailing ones of the
// destination collapse into at most one change at the seam. Notes are merged first, so this
// happens even when the source has no stitches.
void CSimpleDesign::MergeDesign(IDesign& destination, const IDesign& source, bool mergeNotes, bool joinSameColour)
{
    if (mergeNotes)
        destination.SetDesignNotes(MakeMergedNotes(destination.GetDesignNotes(), source.GetDesignNotes(), false));
    if (source.GetStitchCount() == 0)
        return;
    // Copy clears the destination, so the notes, possibly merged just above, are taken by value
    // first and put back afterwards.
    auto copyKeepingNotes = [&] {
        const std::wstring notes = destination.GetDesignNotes();
        Copy(source, destination, false);
        destination.SetDesignNotes(notes);
    };
    if (destination.GetStitchCount() == 0) {
        copyKeepingNotes();
        return;
    }
    StitchReader it = source.GetStitchReader();
    // k is the number of source colour changes consumed so far and p the position of the latest;
    // both carry over from this loop into the seam and the final walk.
    unsigned long k = 0;
    PointI p{0, 0};
    while (!it->IsDone() && it->GetCurrentItem().command == kColourChange) {
        p = it->GetCurrentItem().position;
        ++k;
        it->Next();
    }
    if (k > 0) {
        CAbsStitch last;
        // The last stitch is read again after each pop, so a whole row of trailing changes goes. A
        // destination made only of colour changes ends up empty and is then filled by a plain
        // copy.
        while (LastStitch(destination, last) && last.command == kColourChange)
            destination.PopLastStitch();
        if (destination.GetStitchCount() == 0) {
            copyKeepingNotes();
            return;
        }
        if (!it->IsDone()) {
            CAbsStitch t;
            LastStitch(destination, t);
            // Only the last leading change has an effect on the stitches that follow. With two
            // leading changes k is 2, so colour 1 is the one compared and used.
            const ColourData remembered = k - 1 < source.GetColourCount() ? source.GetColour(k - 1) : ColourData{};
            const ColourData mine =
                t.colourIndex < destination.GetColourCount() ? destination.GetColour(t.colourIndex) : ColourData{};
            if (!joinSameColour || !SameThread(mine, remembered)) {
                // With the thread unchanged no colour change is needed, only a way to p. A gap
                // above 4 units, say from (0, 0) to (3, 4) with distance 5, gets a trim at the old
                // position and an invisible stitch to p; a shorter one is simply sewn across.
                destination.AddColourStitch(remembered, p, false);
            } else if (Maths::DistanceBetween2Points(t.position, p) > 4.0) {
                CAbsStitch trim = t;
                trim.command = uint8_t(EAbsStitchCommand::Trim);
                destination.AddStitch(trim);
                CAbsStitch move = t;
                move.command = uint8_t(EAbsStitchCommand::Stitch);
                move.position = p;
                move.visible = 0;
                destination.AddStitch(move);
            } else {
                CAbsStitch move = t;
                move.command = uint8_t(EAbsStitchCommand::Stitch);
                move.position = p;
                destination.AddStitch(move);
            }
        }
    }
    // Taken after the seam, because a colour change added there moves the index on. Copied
    // stitches are renumbered from the source's colour indices to the destination's, and c steps
    // with each further change.
    unsigned long c = destination.GetColourCount() - 1;
    for (; !it->IsDone(); it->Next()) {
        CAbsStitch s = it->GetCurrentItem();
        if (s.command == kColourChange) {
            const ColourData colour = k < source.GetColourCount() ? source.GetColour(k) : ColourData{};
            destination.AddColourStitch(colour, s.position, false);
            ++k;
            ++c;
        } else {
            s.colourIndex = static_cast<uint32_t>(c);
            destination.AddStitch(s);
        }
    }
}

void CSimpleDesign::Offset(IDesign& design, int dx, int dy)
{
    // Plain designs are shifted in place; for others each changed copy has to be written back
    // through the reader.
    if (CSimpleDesign* plain = AsPlain(design)) {
        for (CAbsStitch& s : plain->m_stitches) {
            s.position.x += dx;
            s.position.y += dy;
        }
        return;
    }
    for (StitchReader it = design.GetStitchReader(); !it->IsDone(); it->Next()) {
        CAbsStitch s = it->GetCurrentItem();
        s.position.x += dx;
        s.position.y += dy;
        it->SetCurrentItem(s);
    }
}

// Turns each position about centre by angle in radians. With centre (10, 10) and a quarter turn,
// (13, 10) has dx 3 and dy 0 and lands on (10, 13). Each result is rounded to whole units, so
// repeated turns add up rounding errors.
void CSimpleDesign::RotateDesign(IDesign& design, PointI centre, double angle)
{
    const double s = std::sin(angle), c = std::cos(angle);
    for (StitchReader it = design.GetStitchReader(); !it->IsDone(); it->Next()) {
        CAbsStitch st = it->GetCurrentItem();
        const double dx = static_cast<int32_t>(st.position.x - centre.x);
        const double dy = static_cast<int32_t>(st.position.y - centre.y);
        st.position.x = Maths::RoundHalfAwayFromZero(c * dx - s * dy + centre.x);
        st.position.y = Maths::RoundHalfAwayFromZero(s * dx + c * dy + centre.y);
        it->SetCurrentItem(st);
    }
}

// Appends the points of the line to out, which must already hold a stitch to serve as pattern; an
// empty out or a line of no length adds nothing. Every point gets innerCommand except the final
// one, which gets lastCommand, so a single point gets lastCommand.
void CSimpleDesign::AddSplitStitches(PointI from, PointI to, char innerCommand, char lastCommand, double maxLength,
                                     std::vector<CAbsStitch>& out, std::vector<PointI>* scratch)
{
    if (from == to || out.empty())
        return;
    // Held by value, since push_back below may move the list's storage.
    const CAbsStitch pattern = out.back();
    std::vector<PointI> local;
    std::vector<PointI>& points = scratch != nullptr ? *scratch : local;
    points.clear();
    Maths::GetStitchPointsAlongLine(from, to, points, maxLength);
    for (size_t i = 0; i < points.size(); ++i) {
        CAbsStitch s = pattern;
        s.position = points[i];
        s.command = static_cast<uint8_t>(i + 1 == points.size() ? lastCommand : innerCommand);
        out.push_back(s);
    }
}

void CSimpleDesign::StitchOutPut(PointI to, char innerCommand, char lastCommand, double maxLength, IDesign& design)
{
    CAbsStitch last;
    if (!LastStitch(design, last) || last.position == to)
        return;
    // The design's last stitch seeds the list as pattern for colour and flags. It is already in
    // the design, so the output loop starts at index 1.
    std::vector<CAbsStitch> stitches{last};
    AddSplitStitches(last.position, to, innerCommand, lastCommand, maxLength, stitches, nullptr);
    for (size_t i = 1; i < stitches.size(); ++i)
        design.AddStitch(stitches[i]);
}

void CSimpleDesign::StitchesOutPut(const std::vector<PointI>& points, char innerCommand, char lastCommand,
                                   double maxLength, IDesign& design)
{
    CAbsStitch last;
    if (!LastStitch(design, last))
        return;
    // Follows the end of the path here, so the design's last stitch is read only once. Points
    // equal to it are skipped: from (0, 0), the points (0, 0), (5, 0), (5, 0) give one leg.
    PointI current = last.position;
    std::vector<PointI> scratch;
    std::vector<CAbsStitch> stitches;
    for (const PointI& p : points) {
        if (p == current)
            continue;
        // Each leg starts from the original last stitch with only its position changed, so its
        // colour and flags run through all legs.
        CAbsStitch start = last;
        start.position = current;
        stitches.assign(1, start);
        AddSplitStitches(current, p, innerCommand, lastCommand, maxLength, stitches, &scratch);
        for (size_t i = 1; i < stitches.size(); ++i)
            design.AddStitch(stitches[i]);
        current = p;
    }
}

// Adds one stitch that inherits the remaining fields, such as the colour index, from the design's
// last stitch; an empty design therefore stays empty.
void CSimpleDesign::AddNeedlePoint(PointI point, IDesign& design, bool skipWhenThere, bool visible, bool markFlag)
{
    CAbsStitch last;
    if (!LastStitch(design, last))
        return;
    if (skipWhenThere && last.position == point)
        return;
    last.position = point;
    last.command = uint8_t(EAbsStitchCommand::Stitch);
    last.visible = visible ? 1 : 0;
    last.markFlag = markFlag ? 1 : 0;
    design.AddStitch(last);
}

} // namespace QorSoftware
