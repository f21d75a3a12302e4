/*
 * Repeats an embroidery design along one axis into a strip centred on the origin, then frames it
 * with start and end marks in the alignment thread. GetDesign runs the steps in order:
 * RepeatDesigns clones and shifts the stored sub-designs, GetStartAndEndPoints measures that
 * strip, and AddAlignmentStitches puts the marks around it. The measuring has to come before the
 * marks, which would otherwise count towards the bounds.
 */
#include "StitchAlgorithms/Endless/Endless.h"

#include "Maths/AffineTransform.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>

namespace QorSoftware::StitchAlgorithmsQh4::Endless {

using CommonTypes::RectI;
using Qh4::CEmbStitch;
using Qh4::CEmbSubDesign;
using Qh4::EmbStitchType;
using Qh4::IEmbSubDesign;

namespace {

constexpr int kCornerArm = 40;
constexpr int kTieHalf = 4;
constexpr int kLineLength = 120;

void Plain(IEmbSubDesign& d, PointI p) { d.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true)); }

bool Vertical(CEndless::Direction d) { return d == CEndless::Down || d == CEndless::Up; }

// p moved `length` back along the repeat axis, towards the strip.
PointI Back(PointI p, CEndless::Direction d, int length)
{
    switch (d) {
    case CEndless::Down:
        return {p.x, p.y - length};
    case CEndless::Up:
        return {p.x, p.y + length};
    case CEndless::Right:
        return {p.x - length, p.y};
    case CEndless::Left:
        return {p.x + length, p.y};
    }
    // Reached only by a value outside the enum; the point stays put, so a line mark shrinks to p
    // itself.
    return p;
}

} // namespace

// Copies the shared pointers, not the sub-designs, so the caller still refers to the same objects;
// RepeatDesigns therefore moves clones.
CEndless::CEndless(const SubDesigns& designs, const Qh4::CEmbThread& alignmentThread, SizeI hoop)
    : m_designs(designs), m_thread(alignmentThread), m_hoop(hoop)
{
}

// An empty strip gets no marks and is returned empty, but startPoints and endPoints have been
// rewritten by then, so test the returned list rather than the points.
SubDesigns CEndless::GetDesign(Direction direction, EndMarker marker, MarkerPosition position, int gap, bool fill,
                               std::vector<PointI>& startPoints, std::vector<PointI>& endPoints) const
{
    SubDesigns designs = RepeatDesigns(fill, m_hoop, direction, gap);
    GetStartAndEndPoints(designs, direction, gap, position, startPoints, endPoints);
    AddAlignmentStitches(designs, startPoints, endPoints, direction, marker, position);
    return designs;
}

SubDesigns CEndless::RepeatDesigns(bool fill, const SizeI& hoop, Direction direction, int gap) const
{
    const RectI b = Qh4::GetBounds(m_designs, Qh4::EGetBounds::Stitches);
    const int e = Vertical(direction) ? b.bottom - b.top : b.right - b.left;
    const int s = e + gap;
    int n = 1;
    int span = s;
    if (fill) {
        // A step of zero or less would divide by zero or repeat without end.
        if (s <= 0)
            return {};
        // Integer division drops a partial repeat: extent 100, gap 20 and hoop 500 give a step of
        // 120 and n = 4. A negative gap is first taken off the hoop, because the last design
        // reaches past its own step: gap -20 gives (500 - 20) / 80 = 6, and six overlapping
        // designs cover exactly 500.
        n = (std::min(gap, 0) + (Vertical(direction) ? hoop.height : hoop.width)) / s;
        span = n * s;
    }
    // Half the strip, used to centre it on zero. For Down with extent 100, gap 20 and n = 4, h is
    // (480 + 20) / 2 = 250 and oy starts at 50 + 20 - 250 = -180, so the centres are -180, -60, 60
    // and 180. Up and Left start from the opposite end.
    const int h = (span + gap) / 2;
    int ox = 0, oy = 0;
    switch (direction) {
    case Down:
        oy = (b.bottom - b.top) / 2 + gap - h;
        break;
    case Up:
        oy = -((b.bottom - b.top) / 2) - gap + h;
        break;
    case Right:
        ox = (b.right - b.left) / 2 + gap - h;
        break;
    case Left:
        ox = -((b.right - b.left) / 2) - gap + h;
        break;
    }
    SubDesigns out;
    if (n <= 0)
        return out;
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    for (int i = 0; i < n; ++i) {
        // All sub-designs of a repeat move by one offset taken from their joint bounds, so they
        // keep their places relative to each other. Subtracting the centre cancels wherever the
        // source lay.
        for (const auto& source : m_designs) {
            std::shared_ptr<IEmbSubDesign> copy(source->Clone());
            Maths::AffineTransform t;
            t.m4 = float(ox - cx);
            t.m5 = float(oy - cy);
            Qh4::StitchAlgorithms::Transform(*copy, t);
            out.push_back(std::move(copy));
        }
        switch (direction) {
        case Down:
            oy += s;
            break;
        case Up:
            oy -= s;
            break;
        case Right:
            ox += s;
            break;
        case Left:
            ox -= s;
            break;
        }
    }
    return out;
}

void CEndless::GetStartAndEndPoints(const SubDesigns& designs, Direction direction, int gap, MarkerPosition position,
                                    std::vector<PointI>& startPoints, std::vector<PointI>& endPoints) const
{
    // Points lie half a gap beyond the strip along the repeat axis. A strip from -230 to 230 with
    // gap 20 gets -240 and 240, which are 480 apart: four whole steps of 120, so the spacing can
    // carry on into the next hooping.
    const RectI b = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
    const int g = gap / 2;
    PointI P[4];
    if (Vertical(direction)) {
        P[0] = {b.left, b.top - g};
        P[1] = {b.right, b.top - g};
        P[2] = {b.left, b.bottom + g};
        P[3] = {b.right, b.bottom + g};
    } else {
        P[0] = {b.left - g, b.top};
        P[1] = {b.right + g, b.top};
        P[2] = {b.left - g, b.bottom};
        P[3] = {b.right + g, b.bottom};
    }
    // first start, second start, first end, second end
    static constexpr int picks[5][4] = {{0, 1, 2, 3}, {2, 3, 0, 1}, {2, 0, 3, 1}, {3, 1, 2, 0}, {0, 0, 0, 0}};
    // Rows follow the numeric values of Direction, so the enum and the table must change together.
    // The entries index P; Right, for example, starts at the bottom left and top left and ends at
    // the bottom right and top right. A direction out of range takes the last row, where every
    // entry is P[0].
    const int* pick = picks[direction >= Down && direction <= Left ? int(direction) : 4];
    startPoints.clear();
    endPoints.clear();
    switch (position) {
    case BothSides:
        startPoints = {P[pick[0]], P[pick[1]]};
        endPoints = {P[pick[2]], P[pick[3]]};
        break;
    case FirstSide:
        startPoints = {P[pick[0]]};
        endPoints = {P[pick[2]]};
        break;
    case SecondSide:
        startPoints = {P[pick[1]]};
        endPoints = {P[pick[3]]};
        break;
    default:
        break;
    }
}

void CEndless::AddAlignmentStitches(SubDesigns& designs, const std::vector<PointI>& startPoints,
                                    const std::vector<PointI>& endPoints, Direction direction, EndMarker marker,
                                    MarkerPosition position) const
{
    if (designs.empty())
        return;
    // Start marks go first and end marks last in the list. With NoMarks both sub-designs are still
    // added, just without points, so the list always grows by two here.
    designs.insert(designs.begin(), std::shared_ptr<IEmbSubDesign>(AddAlignmentStitchesStart(m_thread, startPoints)));
    designs.push_back(
        std::shared_ptr<IEmbSubDesign>(AddAlignmentStitchesEnd(m_thread, endPoints, direction, marker, position)));
}

std::unique_ptr<IEmbSubDesign> CEndless::AddAlignmentStitchesStart(const Qh4::CEmbThread& thread,
                                                                   const std::vector<PointI>& points) const
{
    auto d = std::make_unique<CEmbSubDesign>();
    d->SetType(Qh4::EmbSubDesignType::AlignmentFirst);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            d->AddColourStitch(thread, points[i]);
        else
            Plain(*d, points[i]);
    }
    StitchAlgorithms::HideIrrelevantLongStitches(*d);
    return d;
}

std::unique_ptr<IEmbSubDesign> CEndless::AddAlignmentStitchesEnd(const Qh4::CEmbThread& thread,
                                                                 const std::vector<PointI>& points,
                                                                 Direction direction, EndMarker marker,
                                                                 MarkerPosition position) const
{
    std::unique_ptr<IEmbSubDesign> d = std::make_unique<CEmbSubDesign>();
    d->SetType(Qh4::EmbSubDesignType::AlignmentLast);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            d->AddColourStitch(thread, points[i]);
        else
            Plain(*d, points[i]);
        switch (marker) {
        case Corner:
            // True for the corner whose arm must turn one way across the strip, false for its
            // opposite; a lone corner takes its side from the position.
            CornerStitch(d, points[i], direction, (position == BothSides && i == 0) || position == FirstSide);
            break;
        case Tie:
            TieStitch(d, points[i]);
            break;
        case Line:
            LineStitch(d, points[i], direction);
            break;
        default:
            break;
        }
    }
    StitchAlgorithms::HideIrrelevantLongStitches(*d);
    return d;
}

// Draws an L and returns to p, so the next point continues from the corner. One arm runs back
// along the strip, the other across it towards the opposite corner. For Down, inward and p = (0,
// 100), the path is (0, 60), (0, 100), (40, 100), (0, 100).
void CEndless::CornerStitch(std::unique_ptr<IEmbSubDesign>& design, PointI p, Direction direction, bool inward)
{
    PointI a = p, e = p;
    if (direction >= Down && direction <= Left) {
        a = Back(p, direction, kCornerArm);
        if (Vertical(direction))
            e = {inward ? p.x + kCornerArm : p.x - kCornerArm, p.y};
        else
            e = {p.x, inward ? p.y - kCornerArm : p.y + kCornerArm};
    }
    for (const PointI& q : {a, p, e, p})
        Plain(*design, q);
}

// Zigzags through the corners of an 8 by 8 square around p and, like the other marks, finishes on
// p.
void CEndless::TieStitch(std::unique_ptr<IEmbSubDesign>& design, PointI p)
{
    const PointI tie[] = {{p.x - kTieHalf, p.y - kTieHalf},
                          {p.x + kTieHalf, p.y - kTieHalf},
                          {p.x - kTieHalf, p.y + kTieHalf},
                          {p.x + kTieHalf, p.y + kTieHalf},
                          p};
    for (const PointI& q : tie)
        Plain(*design, q);
}

void CEndless::LineStitch(std::unique_ptr<IEmbSubDesign>& design, PointI p, Direction direction)
{
    Plain(*design, Back(p, direction, kLineLength));
    Plain(*design, p);
}

} // namespace QorSoftware::StitchAlgorithmsQh4::Endless
