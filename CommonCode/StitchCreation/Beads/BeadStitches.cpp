/*
 * Walks the elements of a bead record and writes needle points for them into a new sub-design. A
 * small stitcher object carries the state shared by all elements: the target design, the options
 * and whether the thread's colour stitch has been written. Rows visit their beads through a
 * callback and add lock stitches around the patterns, while single beads get the pattern alone.
 * Trims are decided by comparing the design's last stitch with the next point, so each check must
 * run before that point is added.
 */
#include "StitchCreation/Beads/BeadStitches.h"

#include "Maths/Rounding.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <cmath>

namespace QorSoftware::StitchCreation::Beads {

using CommonTypes::PointF;
using CommonTypes::PointI;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;
using Qh4::IEmbSubDesign;
using Qh4::StitchAlgorithms::AddNeedlePoint;

namespace {

constexpr double kRadiansPerDegree = 0.017453292522222223;

PointI Round(float x, float y) { return PointI{Maths::RoundHalfAwayFromZero(x), Maths::RoundHalfAwayFromZero(y)}; }
PointI Round(PointF p) { return Round(p.x, p.y); }

double Distance(PointI a, PointI b)
{
    // Converting to double before subtracting keeps widely separated coordinates from overflowing
    // an int.
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The trim is placed at the last stitch, where the thread is left, and not at the point being
// moved to. A move of exactly the trim distance is not trimmed, and neither is one from a design
// with no last stitch.
void TrimIfFar(IEmbSubDesign& design, optional<uint32_t> trimDistance, PointI first)
{
    if (!trimDistance)
        return;
    const auto last = Qh4::StitchAlgorithms::LastStitch(design);
    if (last && Distance(last->pt, first) > double(*trimDistance))
        design.AddStitch(CEmbStitch(last->pt, EmbStitchType::Trim, true, true));
}

void Needle(IEmbSubDesign& design, PointI p, bool visible = true) { AddNeedlePoint(p, design, false, visible, true); }

struct RecordStitcher {
    const Qh4::RecreationParams::CEmbBeadParam& beads;
    bool lineStitches;
    optional<uint32_t> trimDistance;
    IEmbSubDesign& design;
    // Set once for the whole record, so later elements continue in the same colour block.
    bool started = false;

    void StartColour(PointI p)
    {
        if (started)
            return;
        design.AddColourStitch(beads.thread, p, true, true);
        started = true;
    }

    void Pattern(const PlacementAndAngle& bead, PointI p)
    {
        if (lineStitches)
            MakeLinePlacementStitches(design, trimDistance, bead);
        else
            MakeCenterPlacementStitches(design, trimDistance, p);
    }

    // A row of one bead has no direction to lock along, so it gets just its pattern. Longer rows
    // lock before the first pattern and again after the last.
    void Row(const Qh4::RecreationParams::BeadsElement& element)
    {
        PointF previous{};
        PerformOpForEachBead(element, [&](const PlacementAndAngle& bead, unsigned i, unsigned n) {
            const PointI p = Round(bead.position);
            if (n == 1) {
                StartColour(p);
                TrimIfFar(design, trimDistance, p);
                Pattern(bead, p);
                return;
            }
            if (i == 0) {
                StartColour(p);
                TrimIfFar(design, trimDistance, p);
                const double radians = bead.angle * kRadiansPerDegree;
                const PointF d{float(std::cos(radians)), float(std::sin(radians))};
                // The opening lock runs along the bead's angle and returns to its centre. At (100,
                // 50) with angle 0 the x values are 100, 104, 101, 103, 100.
                for (const float k : {0.0f, 4.0f, 1.0f, 3.0f, 0.0f})
                    Needle(design, Round(float(p.x) + k * d.x, float(p.y) + k * d.y));
            }
            Pattern(bead, p);
            if (i == n - 1) {
                const PointI q = Round(previous);
                // Two beads rounded to the same point give no direction for the lock, so one
                // needle point takes its place.
                if (q == p) {
                    Needle(design, p);
                } else {
                    const float dx = float(q.x - p.x), dy = float(q.y - p.y);
                    const float len = std::sqrt(dx * dx + dy * dy);
                    const PointF u = len == 0.0f ? PointF{1, 0} : PointF{dx / len, dy / len};
                    // The closing lock points back towards the previous bead, over thread already
                    // laid. With p at (100, 50) and the previous bead at (60, 50), x runs 96, 99,
                    // 97, 100.
                    for (const float k : {4.0f, 1.0f, 3.0f, 0.0f})
                        Needle(design, Round(float(p.x) + k * u.x, float(p.y) + k * u.y));
                }
            }
            // Must stay the last step: the closing lock above needs the bead before this one.
            previous = bead.position;
        });
    }

    void Single(const Qh4::RecreationParams::BeadsElement& element)
    {
        const PointF at{element.PtIndividual.x, element.PtIndividual.y};
        const PointI p = Round(at);
        StartColour(p);
        // Rotation is in tenths of a degree and is rounded before it is normalised, so 3595
        // reaches Norm360 as 360.
        const int32_t angle =
            Detail::Norm360(Maths::RoundHalfAwayFromZero(float(element.Rotation) / 10.0f));
        Pattern(PlacementAndAngle{at, angle, element.Size}, p);
    }
};

} // namespace

void MakeCenterPlacementStitches(IEmbSubDesign& design, optional<uint32_t> trimDistance, PointI centre)
{
    static constexpr PointI kOffsets[] = {{0, 0}, {0, -5}, {0, 5}, {5, 0}, {-5, 0}, {0, 0}};
    bool first = true;
    for (const PointI o : kOffsets) {
        const PointI p{centre.x + o.x, centre.y + o.y};
        // Only the approach to the pattern can be a long move; its own steps are at most 10 units.
        if (first)
            TrimIfFar(design, trimDistance, p);
        Needle(design, p, !first);
        first = false;
    }
}

// Both ends are computed from the unrounded centre, so rounding happens once per end. A bead of
// size 40 at (100, 50) with angle 90 runs from (100, 30) to (100, 70).
void MakeLinePlacementStitches(IEmbSubDesign& design, optional<uint32_t> trimDistance, const PlacementAndAngle& bead)
{
    const double h = double(bead.size) * 0.5;
    const double theta = double(bead.angle) * kRadiansPerDegree;
    const double c = std::cos(theta), s = std::sin(theta);
    const PointI start{Maths::RoundHalfAwayFromZero(bead.position.x - h * c),
                       Maths::RoundHalfAwayFromZero(bead.position.y - h * s)};
    const PointI end{Maths::RoundHalfAwayFromZero(bead.position.x + h * c),
                     Maths::RoundHalfAwayFromZero(bead.position.y + h * s)};
    TrimIfFar(design, trimDistance, start);
    Needle(design, start);
    Needle(design, end);
}

std::unique_ptr<IEmbSubDesign> StitchesForBeads(const Qh4::RecreationParams::CEmbBeadParam& beads, bool lineStitches,
                                                optional<uint32_t> trimDistance)
{
    auto design = std::make_unique<Qh4::CEmbSubDesign>();
    // The stitcher holds references to the record and the design, so it must not outlive this
    // call.
    RecordStitcher stitcher{beads, lineStitches, trimDistance, *design};
    // Elements of a type other than 0 or 1 are passed over without a stitch.
    for (const auto& element : beads.elements) {
        if (element.ElemType == 1)
            stitcher.Row(element);
        else if (element.ElemType == 0)
            stitcher.Single(element);
    }
    return design;
}

std::unique_ptr<IEmbSubDesign> StitchesForBeadsMaker::StitchesForBeads(
    const Qh4::RecreationParams::CEmbBeadParam& beads, bool along, optional<unsigned> trimDistance) const
{
    // The namespace qualifier is needed: the bare name would find this member again and recurse.
    return Beads::StitchesForBeads(beads, along, trimDistance);
}

void InstallStitchesForBeadsMaker()
{
    StitchAlgorithmsQh4::SetStitchesForBeadsMaker(std::make_shared<StitchesForBeadsMaker>());
}

} // namespace QorSoftware::StitchCreation::Beads
