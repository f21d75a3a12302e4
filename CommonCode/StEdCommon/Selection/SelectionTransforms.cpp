/*
 * Changes the geometry or order of stitches whose selected flag is set. Move, flip, scale, rotate,
 * skew and the affine transform go through ForEachSelected, which rewrites stitches in place: the
 * position is kept in whole units, while appliqué points go through the matching map in floating
 * point. Resizing instead replaces whole runs of stitches, so their number can change and the draw
 * range has to follow. Reversal writes runs back through a second reader on the same stitches.
 * Whichever way stitches are rewritten, the recognised objects are marked out of date.
 */
#include "StEdCommon/Selection/SelectionTransforms.h"

#include "Qh4/Emb/AppliqueData.h"
#include "Maths/Rounding.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Selection/StitchSelection.h"
#include "StitchAlgorithms/Resize/GroupResizer.h"

#include <cmath>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;
using Maths::RoundHalfAwayFromZero;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTenthsPerTurn = 3600.0;

// NaN and infinity fail the first test, zero and negative factors the second, so scaling can
// neither mirror nor collapse a selection.
bool IsUsableFactor(double f) { return std::isfinite(f) && f > 0; }

// Gives null for a stitch without data as well as for one with data of another kind. The data
// stays with the stitch.
Qh4::AppliqueData* AppliqueOf(CEmbStitch& s) { return dynamic_cast<Qh4::AppliqueData*>(s.GetEmbStitchData()); }

// Every outline point and the fabric's position.
template <class F>
void MoveAppliquePoints(CEmbStitch& s, F&& f)
{
    // Does nothing for a stitch without appliqué data, so callers can pass any stitch. The fabric
    // position takes the same map as the outline, which keeps the two aligned.
    Qh4::AppliqueData* data = AppliqueOf(s);
    if (!data)
        return;
    for (auto& shape : data->shapes)
        for (auto& p : shape)
            p.point = f(p.point);
    data->position = f(data->position);
}

// Writes back every selected stitch that f changes (f(stitch) answers whether it did).
template <class F>
bool ForEachSelected(CZudizoRuzodeDesign& design, F&& f)
{
    if (!design.subDesign)
        return false;
    bool any = false;
    // The answer true has the changed stitch written back. Each selected stitch counts as changed
    // once f has run; what f returns is not used.
    StEdAlgorithms::MutatePositions(*design.subDesign, [&](CEmbStitch& s, uint32_t, uint32_t) {
        if (!s.selected)
            return false;
        f(s);
        any = true;
        return true;
    });
    // Objects were recognised from the old positions. Without any selected stitch they still fit,
    // and the flag is left alone.
    if (any)
        design.canObjectsOutOfDate = true;
    return any;
}

// Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3, and mirrored points round alike.
PointI RoundPoint(float x, float y) { return {RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)}; }

// Differences in single precision, the rest in double narrowed to single precision.
PointF ScaledF(float x, float y, double sx, double sy, PointF c)
{
    // A point at the centre stays put. With centre 10 and factor 1.5, x = 30 has a difference of
    // 20 and lands on 40.
    const float dx = x - c.x, dy = y - c.y;
    return {float(c.x + dx * sx), float(c.y + dy * sy)};
}

PointF RotatedF(float x, float y, double cosine, double sine, PointF c)
{
    // A quarter turn (cosine 0, sine 1) about the origin takes (10, 0) to (0, 10); the same sign
    // convention holds for stitches and appliqué points.
    const float u = x - c.x, v = y - c.y;
    return {float(c.x + cosine * u - sine * v), float(c.y + sine * u + cosine * v)};
}

PointF ToF(PointI p) { return {float(p.x), float(p.y)}; }

// The fabric turn of an angle in tenths of a degree, within one turn (a whole positive
// number of turns gives a full turn).
uint16_t FabricTurn(double angle)
{
    // A quarter turn gives 900. A negative quarter gives -900, which is lifted to 2700. One whole
    // positive turn leaves a remainder of 0 and is set back to 3600, while a whole negative turn
    // stays 0. The result is thus within 0 to 3600 and fits the return type.
    const double tenths = std::round(angle * 10.0 * 180.0 / kPi);
    double t = std::fmod(tenths, kTenthsPerTurn);
    if (t < 0)
        t += kTenthsPerTurn;
    if (t == 0 && tenths > 0)
        t = kTenthsPerTurn;
    return uint16_t(t);
}

} // namespace

bool TransformSelection(CZudizoRuzodeDesign& design, const Maths::AffineTransform& t)
{
    // A transform equal to the default one returns before any stitch is written, so the recognised
    // objects stay valid.
    if (t == Maths::AffineTransform{})
        return false;
    return ForEachSelected(design, [&](CEmbStitch& s) {
        const PointF p = t.Apply(ToF(s.pt));
        s.pt = RoundPoint(p.x, p.y);
        MoveAppliquePoints(s, [&](PointF q) { return t.Apply(q); });
    });
}

void MoveSelection(CZudizoRuzodeDesign& design, CommonTypes::SizeI offset)
{
    if (offset.width == 0 && offset.height == 0)
        return;
    ForEachSelected(design, [&](CEmbStitch& s) {
        // Whole-number addition, so a move loses nothing to rounding and the opposite offset
        // undoes it.
        s.pt.x += offset.width;
        s.pt.y += offset.height;
        MoveAppliquePoints(s, [&](PointF q) { return PointF{q.x + offset.width, q.y + offset.height}; });
    });
}

void FlipSelection(CZudizoRuzodeDesign& design, PointI m, int direction)
{
    ForEachSelected(design, [&](CEmbStitch& s) {
        if (direction != 0) {
            // With the mirror at 50, x = 30 becomes 70; flipping again about the same point
            // restores it.
            s.pt.x = 2 * m.x - s.pt.x;
            MoveAppliquePoints(s, [&](PointF q) { return PointF{2.0f * m.x - q.x, q.y}; });
        } else {
            s.pt.y = 2 * m.y - s.pt.y;
            MoveAppliquePoints(s, [&](PointF q) { return PointF{q.x, 2.0f * m.y - q.y}; });
        }
    });
}

PointF GetScaledPoint(PointF point, double xFactor, double yFactor, PointF centre)
{
    return ScaledF(point.x, point.y, xFactor, yFactor, centre);
}

void ScaleStitch(CEmbStitch& stitch, double xFactor, double yFactor, PointF centre)
{
    // The factors are not checked here, so the caller has to pass usable ones.
    if (stitch.stitchType == EmbStitchType::Applique)
        MoveAppliquePoints(stitch, [&](PointF q) { return GetScaledPoint(q, xFactor, yFactor, centre); });
    const PointF p = ScaledF(float(stitch.pt.x), float(stitch.pt.y), xFactor, yFactor, centre);
    stitch.pt = RoundPoint(p.x, p.y);
}

void RescaleSelection(CZudizoRuzodeDesign& design, double xFactor, double yFactor, PointI centre)
{
    // Two factors of 1 return early, so the recognised objects are not marked out of date for
    // nothing.
    if (!IsUsableFactor(xFactor) || !IsUsableFactor(yFactor) || (xFactor == 1.0 && yFactor == 1.0))
        return;
    const PointF c = ToF(centre);
    // Only positions change: the number of stitches stays, so the distances between them grow or
    // shrink with the factors. ResizeSelection is the way to get new stitches.
    ForEachSelected(design, [&](CEmbStitch& s) {
        const PointF p = ScaledF(float(s.pt.x), float(s.pt.y), xFactor, yFactor, c);
        s.pt = RoundPoint(p.x, p.y);
        MoveAppliquePoints(s, [&](PointF q) { return ScaledF(q.x, q.y, xFactor, yFactor, c); });
    });
}

void GetResizedStitches(std::vector<CEmbStitch>& stitches, double xFactor, double yFactor, PointI centre,
                        int fillPatternSensitivity, int singleStitchLength, int maxSatinStitchLengthBeforeConv,
                        int maxFillStitchLength, int changeDensityFromStandard)
{
    if (stitches.empty() || !IsUsableFactor(xFactor) || !IsUsableFactor(yFactor))
        return;
    // A lone stitch has no neighbour to form a sequence with, so it is only moved by the scaling.
    if (stitches.size() == 1) {
        ScaleStitch(stitches[0], xFactor, yFactor, ToF(centre));
        return;
    }
    Qh4::CEmbSubDesign sequence;
    // The sequence built for the resizer has to open with a colour change. If the run does not
    // start with one, it is added at the first stitch's position.
    const bool leadingChange = !StEdAlgorithms::IsColourChange(stitches[0]);
    if (leadingChange)
        sequence.AddColourStitch(Qh4::CEmbThread(), stitches[0].pt, stitches[0].selected, stitches[0].visible);
    for (const CEmbStitch& s : stitches) {
        // Default threads will do, because only the stitches are taken back from this temporary
        // sequence.
        if (StEdAlgorithms::IsColourChange(s))
            sequence.AddColourStitch(Qh4::CEmbThread(), s.pt, s.selected, s.visible);
        else
            sequence.AddStitch(s);
    }
    StitchAlgorithms::ResizeDesign(sequence, xFactor, yFactor, centre, fillPatternSensitivity, singleStitchLength,
                                   maxSatinStitchLengthBeforeConv, maxFillStitchLength, changeDensityFromStandard,
                                   true);
    stitches = std::move(sequence.stitches);
    // The colour change added in front becomes a plain stitch; left as it was, it would start a
    // new colour block in the middle of the design.
    if (leadingChange && !stitches.empty())
        stitches[0].stitchType = EmbStitchType::Stitch;
}

void ResizeSelection(CZudizoRuzodeDesign& design, double xFactor, double yFactor, PointI centre,
                     int fillPatternSensitivity, int singleStitchLength, int maxSatinStitchLengthBeforeConv,
                     int maxFillStitchLength, int changeDensityFromStandard)
{
    if (!design.subDesign || !IsUsableFactor(xFactor) || !IsUsableFactor(yFactor) ||
        (xFactor == 1.0 && yFactor == 1.0))
        return;
    // Count and range end are read before the stitches are replaced, since the range is later
    // moved by the difference.
    const int64_t oldCount = int64_t(design.subDesign->GetStitchCount());
    const int64_t oldLast = int64_t(int32_t(design.drawRange.second));
    bool replaced = false;
    StEdAlgorithms::ProcessVisibleStitches(design, [&](std::vector<CEmbStitch>& run, bool) {
        std::vector<CEmbStitch> out;
        out.reserve(run.size());
        size_t i = 0;
        while (i < run.size()) {
            if (!run[i].selected) {
                out.push_back(std::move(run[i++]));
                continue;
            }
            // Collects the longest stretch of selected stitches from i up to but not including j.
            // In a run of unselected, selected, selected, unselected, selected, the middle two are
            // resized together and the last one on its own, while the unselected ones move across
            // unchanged.
            size_t j = i;
            while (j < run.size() && run[j].selected)
                ++j;
            std::vector<CEmbStitch> sequence(std::make_move_iterator(run.begin() + ptrdiff_t(i)),
                                             std::make_move_iterator(run.begin() + ptrdiff_t(j)));
            GetResizedStitches(sequence, xFactor, yFactor, centre, fillPatternSensitivity, singleStitchLength,
                               maxSatinStitchLengthBeforeConv, maxFillStitchLength, changeDensityFromStandard);
            for (CEmbStitch& s : sequence)
                out.push_back(std::move(s));
            replaced = true;
            i = j;
        }
        // The run was moved from piece by piece, so it must be replaced as a whole.
        run = std::move(out);
    });
    if (replaced)
        design.canObjectsOutOfDate = true;
    const int64_t newCount = int64_t(design.subDesign->GetStitchCount());
    // The end moves with the change in count: 100 stitches with a range of 20 to 59 growing to 115
    // give an end of 74. It is held between the start of the range and the last stitch, and at 0
    // if no stitch is left.
    const int64_t last = std::min(newCount - 1, std::max<int64_t>(int32_t(design.drawRange.first),
                                                                   oldLast + newCount - oldCount));
    design.drawRange.second = uint32_t(std::max<int64_t>(last, 0));
}

PointF GetRotatedPoint(PointF point, double cosine, double sine, PointF centre)
{
    // Takes the cosine and sine instead of the angle, so a caller with many points computes them
    // once. Both must belong to the same angle.
    return RotatedF(point.x, point.y, cosine, sine, centre);
}

void RotateSelection(CZudizoRuzodeDesign& design, PointI centre, double angle)
{
    if (!std::isfinite(angle) || angle == 0.0)
        return;
    const double cosine = std::cos(angle), sine = std::sin(angle);
    const PointF c = ToF(centre);
    const uint16_t turn = FabricTurn(angle);
    ForEachSelected(design, [&](CEmbStitch& s) {
        const PointF p = RotatedF(float(s.pt.x), float(s.pt.y), cosine, sine, c);
        s.pt = RoundPoint(p.x, p.y);
        MoveAppliquePoints(s, [&](PointF q) { return RotatedF(q.x, q.y, cosine, sine, c); });
        // Moving the outline and position does not turn the fabric itself, so its own angle is
        // advanced separately.
        if (Qh4::AppliqueData* data = AppliqueOf(s))
            data->rotation = uint16_t(data->rotation + turn);
    });
}

namespace {

// The shift of one coordinate, rounded; none across a selection of no extent.
float SkewShift(int amount, float along, float centre, float half)
{
    // A zero half extent would divide by zero; a selection of a single row or column gets no shift
    // in that direction.
    if (amount == 0 || half == 0)
        return 0;
    // The shift grows evenly from the centre: amount 10, centre 50 and half 50 give 5 at 75 and -5
    // at 25.
    return float(RoundHalfAwayFromZero(amount * (along - centre) / half));
}

} // namespace

PointF GetSkewPoint(PointF point, int dx, int dy, const CommonTypes::RectI& rect, PointI centre)
{
    const float cx = float(centre.x), cy = float(centre.y);
    // Both shifts are worked out from the unchanged point, so the sideways shift does not feed
    // into the other one.
    return {point.x + SkewShift(dx, point.y, cy, float(rect.bottom) - cy),
            point.y + SkewShift(dy, point.x, cx, float(rect.right) - cx)};
}

void SkewSelection(CZudizoRuzodeDesign& design, int dx, int dy)
{
    if (!design.subDesign || (dx == 0 && dy == 0))
        return;
    const CommonTypes::RectI r = GetSelectionRectangle(design);
    // The sum is widened to 64 bits before the halving. The division drops the fraction: top 0 and
    // bottom 101 give centre 50 and half height 51, so the bottom edge still shifts by exactly dx.
    const int64_t cy = (int64_t(r.top) + r.bottom) / 2, cx = (int64_t(r.left) + r.right) / 2;
    const double hh = double(r.bottom - cy), hw = double(r.right - cx);
    auto shift = [](int amount, double along, double centre, double half) {
        return amount == 0 || half == 0 ? 0 : RoundHalfAwayFromZero((along - centre) / half * amount);
    };
    ForEachSelected(design, [&](CEmbStitch& s) {
        // Both shifts are taken before either coordinate changes; otherwise the second would be
        // measured from a point already moved.
        const int32_t sx = shift(dx, s.pt.y, double(cy), hh), sy = shift(dy, s.pt.x, double(cx), hw);
        s.pt.x += sx;
        s.pt.y += sy;
        MoveAppliquePoints(s, [&](PointF q) {
            return PointF{q.x + float(shift(dx, q.y, double(cy), hh)), q.y + float(shift(dy, q.x, double(cx), hw))};
        });
    });
}

void ReverseInsertStitches(Qh4::IIterator<CEmbStitch>& reader, const std::vector<CEmbStitch>& stitches)
{
    // Overwrites existing stitches one for one, so the count stays the same. The reader must stand
    // on the first stitch of the run and ends just behind it; the loop also stops if the stitches
    // run out.
    for (size_t k = stitches.size(); k-- > 0 && !reader.IsDone();) {
        reader.SetCurrentItem(stitches[k]);
        reader.Next();
    }
}

void ReverseSelectedStitches(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    // The first reader runs ahead collecting a run while the second waits at its start, so writing
    // only touches stitches that have been read. For a run A, B, C the flush writes C, B, A and
    // brings both readers level again.
    auto read = design.subDesign->GetStitchReader();
    auto write = design.subDesign->GetStitchReader();
    read->First();
    write->First();
    std::vector<CEmbStitch> run;
    PointI passedPoint{0, 0};
    // Starting as a plain stitch keeps a run at the very beginning from being compared with the
    // made-up point above.
    EmbStitchType passedType = EmbStitchType::Stitch;
    bool written = false;
    auto flush = [&] {
        // Moving the last stitch to the front makes the backward writing put it last: A, B, C, D
        // becomes D, A, B, C and is written as C, B, A, D.
        if (run.empty())
            return;
        // A run that ends on its colour change keeps that stitch last.
        if (passedType == EmbStitchType::ColourChange && passedPoint == run.back().pt)
            std::rotate(run.rbegin(), run.rbegin() + 1, run.rend());
        ReverseInsertStitches(*write, run);
        run.clear();
        written = true;
    };
    for (; !read->IsDone(); read->Next()) {
        CEmbStitch s = read->GetCurrentItem();
        if (s.selected && s.stitchType == EmbStitchType::Stitch) {
            run.push_back(std::move(s));
            continue;
        }
        // The flush compares the run with the stitch passed before it, so it must come before that
        // memory is overwritten. A selected stitch of another type also ends a run and keeps its
        // place.
        flush();
        passedPoint = s.pt;
        passedType = s.stitchType;
        write->Next();
    }
    // A run reaching the last stitch has no following stitch to trigger its flush.
    flush();
    if (written)
        design.canObjectsOutOfDate = true;
}

} // namespace QorSoftware::StitchEditing
