/*
 * Builds the small stitch designs that are sewn around a hooping's own content, and refills a
 * design from separate stitch and thread lists. MakeAlignmentDesigns insets the hoop corners,
 * starts both designs with a colour stitch, and fills them through AddStitch, AddCorner or
 * AddBaste. A colour stitch has to exist before the marks are known, so its position is corrected
 * at the end, and a design that received no marks becomes null.
 */
#include "StitchAlgorithms/Splitting/AlignmentMarks.h"

#include "Maths/PixelLines.h"

namespace QorSoftware::StitchAlgorithms::Splitting {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

void AddStitch(Qh4::IEmbSubDesign& d, PointI p, NeedlePoint, Draw draw)
{
    d.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, draw == DrawVisible));
}

void AddCorner(Qh4::IEmbSubDesign& d, PointI p, int corner)
{
    static constexpr PointI U{0, -kCornerLeg}, R{kCornerLeg, 0}, D{0, kCornerLeg}, L{-kCornerLeg, 0};
    // Each row goes out along one leg, back to the corner, out along the other and back, so the
    // needle ends where it began. Corner 0 at (0, 0) visits (0, 40), (0, 0), (40, 0), (0, 0).
    static constexpr PointI steps[4][4] = {{D, U, R, L}, {L, R, D, U}, {U, D, L, R}, {R, L, U, D}};
    if (corner < 0 || corner > 3)
        return;
    AddStitch(d, p, NeedleDefault, DrawHidden);
    for (const PointI& s : steps[corner]) {
        p = {p.x + s.x, p.y + s.y};
        d.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    }
}

void AddBaste(Qh4::IEmbSubDesign& d, PointI from, PointI to)
{
    AddStitch(d, from, NeedleDefault, DrawHidden);
    std::vector<PointI> points;
    Maths::GetStitchPointsAlongLine(from, to, points, kBasteLength);
    if (points.size() < 2)
        return;
    for (const PointI& p : points)
        d.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
}

std::shared_ptr<Qh4::IEmbSubDesign> MakeCrossDesign(const Qh4::CEmbThread& thread, PointI centre, int size)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(thread, centre);
    // The moves are relative and sum to zero, so both bars pass through the centre and the last
    // stitch lands there. With size 100, x runs 100, -100, 0 before y does the same.
    const PointI moves[] = {{size, 0}, {-2 * size, 0}, {size, 0}, {0, size}, {0, -2 * size}, {0, size}};
    PointI p = centre;
    for (const PointI& m : moves) {
        p = {p.x + m.x, p.y + m.y};
        d->AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    }
    return d;
}

AlignmentDesigns MakeAlignmentDesigns(const Qh4::CEmbThread& thread, RectI hoop, SplitAlignment kind, int overlap)
{
    // Half the overlap is rounded up, so an overlap of 5 insets each corner by 3.
    const int q = (overlap + 1) / 2;
    const PointI P[4] = {{hoop.left + q, hoop.top + q},
                         {hoop.right - q, hoop.top + q},
                         {hoop.right - q, hoop.bottom - q},
                         {hoop.left + q, hoop.bottom - q}};
    AlignmentDesigns out{std::make_unique<Qh4::CEmbSubDesign>(), std::make_unique<Qh4::CEmbSubDesign>()};
    out.first->AddColourStitch(thread, {0, 0});
    out.first->SetType(Qh4::EmbSubDesignType::AlignmentFirst);
    out.second->AddColourStitch(thread, {0, 0});
    out.second->SetType(Qh4::EmbSubDesignType::AlignmentLast);
    if (kind == AlignCorners || kind == AlignBaste) {
        for (const PointI& p : P)
            AddStitch(*out.first, p, NeedleDefault, DrawHidden);
    }
    if (kind == AlignCorners) {
        for (int i = 0; i < 4; ++i)
            AddCorner(*out.second, P[i], i);
    } else if (kind == AlignBaste) {
        // The sides join end to end: i = 0 sews P[3] to P[0], i = 3 sews P[2] to P[3], which
        // closes the rectangle.
        for (int i = 0; i < 4; ++i)
            AddBaste(*out.second, P[(i + 3) % 4], P[i]);
    }
    for (auto* design : {&out.first, &out.second}) {
        // A count of 1 is the colour stitch alone, which is how AlignNone yields two null designs.
        if ((*design)->GetStitchCount() < 2) {
            design->reset();
            continue;
        }
        // The colour change happens at the first mark point.
        CEmbStitch change = (*design)->GetStitchAt(0);
        change.pt = (*design)->GetStitchAt(1).pt;
        (*design)->SetStitchAt(change, 0);
    }
    return out;
}

} // namespace QorSoftware::StitchAlgorithms::Splitting

namespace QorSoftware::Qh4::StitchAlgorithms {

void AssignStitchesAndColours(IEmbSubDesign& d, const std::vector<CEmbStitch>& stitches,
                              const std::vector<CEmbThread>& threads)
{
    d.ClearStitchesAndColours();
    // Colour change n takes threads[n], and surplus threads are ignored.
    size_t next = 0;
    for (const CEmbStitch& s : stitches) {
        if (s.stitchType == EmbStitchType::ColourChange)
            d.AddColourStitch(threads.at(next++), s.pt, s.selected, s.visible);
        else
            d.AddStitch(s);
    }
}

} // namespace QorSoftware::Qh4::StitchAlgorithms
