/*
 * Runs one of eight distortions over the visible stitches of a design and thins out what it
 * crowded together. RunMorphing fills the parameters, selects the effect and calls ApplyEffect,
 * which takes the design rectangle, sets up the shared transform from it, and maps each point
 * through an iterator. The needle point purge and then the density purge follow on the moved
 * stitches. Only after them is the draw range recomputed, since removals shift stitch indices.
 */
#include "StEdCommon/Algorithms/GlobalMorphing.h"

#include "Maths/Rounding.h"
#include "StEdCommon/Algorithms/StitchDensityControl.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

constexpr int32_t kMorphPurgeDistance = 10;
constexpr int32_t kMorphDensityLimit = 10;
constexpr double kMorphStraightCourse = 0.75;

// Positions of the values of a type: first value, second value (or -1).
bool MorphingPositions(int32_t type, int& first, int& second)
{
    // Types 1, 6 and 7 own two slots, such as 7 and 8 for type 6; -1 marks a type with one. A new
    // effect needs an entry in both tables, a higher kMorphingEffectCount and a case in both
    // switches of ApplyEffect.
    static const int firsts[kMorphingEffectCount] = {0, 1, 3, 4, 5, 6, 7, 9};
    static const int seconds[kMorphingEffectCount] = {-1, 2, -1, -1, -1, -1, 8, 10};
    if (type < 0 || type >= kMorphingEffectCount)
        return false;
    first = firsts[type];
    second = seconds[type];
    return true;
}

// Quadrilateral corners stay inside the 32-bit range; points mapped beyond the
// coordinate limit are left where they were.
int32_t MorphClampCorner(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, -(int64_t(1) << 30), int64_t(1) << 30));
}

PointI MorphRounded(const GlobalMorphingCoordinate& c)
{
    return {Maths::RoundHalfAwayFromZero(c.x), Maths::RoundHalfAwayFromZero(c.y)};
}

} // namespace

// An unknown type leaves all outputs as the caller set them, and second is left alone for types
// with a single value. Pinch and spherize range from 0 to 100, the others from -100 to 100.
void CGlobalMorphing::MorphingParameters::GetValues(int32_t type, int32_t& value, int32_t& minimum,
                                                    int32_t& maximum, int32_t& second) const
{
    int first = 0, secondAt = -1;
    if (!MorphingPositions(type, first, secondAt))
        return;
    value = values[first];
    if (secondAt >= 0)
        second = values[secondAt];
    const bool positiveOnly = type == 0 || type == 4;
    minimum = positiveOnly ? 0 : -100;
    maximum = 100;
}

// Values are stored as given, without clamping to the limits GetValues reports.
void CGlobalMorphing::MorphingParameters::SetValues(int32_t type, int32_t value, int32_t second)
{
    int first = 0, secondAt = -1;
    if (!MorphingPositions(type, first, secondAt))
        return;
    values[first] = value;
    if (secondAt >= 0)
        values[secondAt] = second;
}

// Only the pointer is kept, so the parameters must outlive this object; ApplyEffect reads them
// when it runs, not here.
CGlobalMorphing::CGlobalMorphing(const MorphingParameters* parameters)
    : m_parameters(parameters), m_transform(std::make_unique<CGeometricPointTransform>())
{
    if (m_parameters)
        m_parameters->GetValues(0, m_value, m_minimum, m_maximum, m_second);
}

double CGlobalMorphing::Wavelength(int32_t second, int64_t width, int64_t height)
{
    // A larger second gives shorter waves: with a longer side of 2000, 1 gives 2000 and 50 gives
    // 1020. At 101 the result would be 0, and the minimum keeps it usable as a divisor.
    const int64_t length = (int64_t(101) - second) * std::max(width, height) / 100;
    return std::max(double(length), kMorphingMinimumWavelength);
}

void CGlobalMorphing::ApplyEffect(IGlobalMorphingIterator& adapter)
{
    // Measured before any point moves, so the whole pass shares one centre and one size.
    const RectI r = adapter.GetDesignRectangle();
    const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
    auto& t = *m_transform;
    t.centre.x = float((int64_t(r.left) + r.right) / 2);
    t.centre.y = float((int64_t(r.top) + r.bottom) / 2);

    auto it = MakeSharedIterator(adapter);
    if (!it)
        return;
    static const MorphingParameters defaults;
    const int32_t* v = m_parameters ? m_parameters->values : defaults.values;
    switch (m_effectType) {
    case 0:
        // Zero strength becomes a tiny factor because the cotangent behind the arc is infinite at
        // 0. Strength 50 gives -0.5; the pinch uses only its size.
        t.SetSpherizePinchFactor(v[0] == 0 ? -0.01 : -double(v[0]) / 100.0);
        t.SetSpherizePinchRect(r);
        break;
    case 1:
        t.waveAmplitude = v[1];
        t.waveLength = Wavelength(v[2], w, h);
        break;
    case 2: {
        // The top edge goes right by o and the bottom edge left by o, so the middle row stays:
        // width 3000 and strength 10 give 1000.
        const int64_t o = w * v[3] / 30;
        t.SetSkewSourceRect(r);
        t.SetSkewQuadrilateral({MorphClampCorner(r.left + o), r.top}, {MorphClampCorner(r.right + o), r.top},
                               {MorphClampCorner(r.left - o), r.bottom}, {MorphClampCorner(r.right - o), r.bottom});
        break;
    }
    case 3: {
        // Here the left edge goes down by d and the right edge up by d, leaving the middle column
        // in place.
        const int64_t d = h * v[4] / 30;
        t.SetSkewSourceRect(r);
        t.SetSkewQuadrilateral({r.left, MorphClampCorner(r.top + d)}, {r.right, MorphClampCorner(r.top - d)},
                               {r.left, MorphClampCorner(r.bottom + d)}, {r.right, MorphClampCorner(r.bottom - d)});
        break;
    }
    case 4:
        t.SetSpherizePinchFactor(v[5] == 0 ? 0.01 : double(v[5]) / 100.0);
        t.SetSpherizePinchRect(r);
        break;
    case 5:
        // Strength 50 means 360 degrees at the centre. With the longer side as radius, even the
        // corners, at most about 0.71 of it away, lie inside and turn slightly.
        t.twirlAngle = double(int64_t(v[6]) * 720 / 100);
        t.radius = double(std::max(w, h));
        break;
    case 6:
        // The direction is that of travel; the points themselves are displaced in y.
        t.SetWaveDirection({1, 0});
        t.waveAmplitude = v[7];
        t.waveLength = Wavelength(v[8], w, h);
        break;
    case 7:
        t.SetWaveDirection({0, 1});
        t.waveAmplitude = v[9];
        t.waveLength = Wavelength(v[10], w, h);
        break;
    default:
        break;
    }

    if (m_effectType >= 0 && m_effectType < kMorphingEffectCount) {
        for (it->First(); !it->IsDone(); it->Next()) {
            GlobalMorphingCoordinate c = it->GetCurrentItem();
            float x = c.x, y = c.y;
            switch (m_effectType) {
            case 0: t.PinchTransform(x, y); break;
            case 1: t.RippleTransform(x, y); break;
            case 2:
            case 3: t.SkewTransform(x, y); break;
            case 4: t.SpherizeTransform(x, y); break;
            case 5: t.TwirlTransform(x, y); break;
            default: t.WaveTransform(x, y, false); break;
            }
            // A result that is not finite or beyond the coordinates keeps the point.
            if (!(std::fabs(double(x)) <= kPointTransformCoordinateLimit &&
                  std::fabs(double(y)) <= kPointTransformCoordinateLimit))
                continue;
            c.x = x;
            c.y = y;
            it->SetCurrentItem(c);
        }
    }
    // Let go of the iterator first, because the purgers can replace the stitches it reads.
    it.reset();
    NeedlePointPurger(adapter, kMorphPurgeDistance);
    HighDensityPurger(adapter, kMorphDensityLimit);
}

// Thins runs of type 0 points lying closer than distance to an anchor, the last such point kept
// for its own sake. Returns how many were handed over for removal.
int32_t CGlobalMorphing::NeedlePointPurger(IGlobalMorphingIterator& adapter, int32_t distance)
{
    auto it = MakeSharedIterator(adapter);
    if (!it)
        return 0;
    std::vector<GlobalMorphingCoordinate> all;
    for (it->First(); !it->IsDone(); it->Next())
        all.push_back(it->GetCurrentItem());
    it.reset();
    const size_t n = all.size();
    const double D = double(distance) * double(distance);
    std::vector<size_t> kept; // indices into all
    kept.reserve(n);
    bool hasAnchor = false;
    PointI anchor;
    for (size_t i = 0; i < n; ++i) {
        const PointI c = MorphRounded(all[i]);
        auto keepAsAnchor = [&] {
            hasAnchor = true;
            anchor = c;
            kept.push_back(i);
        };
        // Other types are always kept and end the run, so the next type 0 point starts a new one
        // and no distance is measured across them.
        if (all[i].type != 0) {
            hasAnchor = false;
            kept.push_back(i);
            continue;
        }
        // Keeping the last point also guarantees that all[i + 1] exists further down.
        if (!hasAnchor || i == n - 1) {
            keepAsAnchor();
            continue;
        }
        const double ax = double(anchor.x) - c.x, ay = double(anchor.y) - c.y;
        if (ax * ax + ay * ay >= D) {
            keepAsAnchor();
            continue;
        }
        const PointI m = MorphRounded(all[i + 1]);
        const double ux = ax, uy = ay;
        const double vx = double(m.x) - c.x, vy = double(m.y) - c.y;
        // A point that coincides with the anchor or with its successor is kept; this also rules
        // out a zero divisor below.
        if ((ux == 0 && uy == 0) || (vx == 0 && vy == 0)) {
            keepAsAnchor();
            continue;
        }
        const double a = ux * vx, b = uy * vy;
        // The sign comes from a, so q is positive only if anchor and next point lie on the same
        // side of c in x. Offsets (3, 4) and (2, 1) give 36 * 16 / 30 = 19.2 and keep the point;
        // (3, 4) and (-2, 1) give -19.2 and do not.
        const double q = a * std::fabs(a) * b * b / ((ux * ux + uy * uy) + (vx * vx + vy * vy));
        if (q >= kMorphStraightCourse) {
            keepAsAnchor();
            continue;
        }
        // The crowded point takes the place of the last kept one, but the anchor position stays.
        // With x at 0, 4, 8 and 12 on a line and distance 10, 4 replaces 0, 8 replaces 4, and 12
        // is far enough to be kept. The entry popped is never of another type, since those clear
        // the anchor.
        if (!kept.empty())
            kept.pop_back();
        kept.push_back(i);
    }
    // Indices of all are in walk order, so what is not kept is removed.
    std::vector<GlobalMorphingCoordinate> gone;
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        if (k < kept.size() && kept[k] == i) {
            ++k;
            continue;
        }
        gone.push_back(all[i]);
    }
    if (!gone.empty())
        adapter.RemoveNeedlePoints(gone.data(), gone.size());
    return int32_t(gone.size());
}

void CGlobalMorphing::HighDensityPurger(IGlobalMorphingIterator& adapter, int32_t limit)
{
    // ApplyEffect calls this after the needle point purge, so density is computed on stitches
    // already thinned.
    CStitchDensityControl density(&adapter);
    density.CalculateDensity();
    density.SlimDownDensity(limit, {}, 0, nullptr);
}

} // namespace QorSoftware::StitchEditing

namespace QorSoftware::StEdAlgorithms {

using StitchEditing::CGlobalMorphing;
using StitchEditing::GlobalMorphingIterator;

namespace {

// Without a subDesign nothing changes, not even the out-of-date mark. The parameters live on this
// stack frame, which outlasts the morphing object pointing to them.
void RunMorphing(CZudizoRuzodeDesign& design, int32_t type, int32_t value, int32_t second)
{
    if (!design.subDesign)
        return;
    CGlobalMorphing::MorphingParameters parameters;
    parameters.SetValues(type, value, second);
    CGlobalMorphing morphing(&parameters);
    morphing.SetEffectType(type);
    GlobalMorphingIterator adapter(design);
    morphing.ApplyEffect(adapter);
    UpdateDesignDrawingRange(design);
    design.canObjectsOutOfDate = true;
}

} // namespace

// The trailing 0 is a filler: SetValues ignores second for types with one value.
void MorphingPinch(CZudizoRuzodeDesign& design, int32_t strength) { RunMorphing(design, 0, strength, 0); }
void MorphingRipple(CZudizoRuzodeDesign& design, int32_t amplitude, int32_t second)
{
    RunMorphing(design, 1, amplitude, second);
}
void MorphingSkewHoriz(CZudizoRuzodeDesign& design, int32_t strength) { RunMorphing(design, 2, strength, 0); }
void MorphingSkewVert(CZudizoRuzodeDesign& design, int32_t strength) { RunMorphing(design, 3, strength, 0); }
void MorphingSpherize(CZudizoRuzodeDesign& design, int32_t strength) { RunMorphing(design, 4, strength, 0); }
void MorphingTwirl(CZudizoRuzodeDesign& design, int32_t strength) { RunMorphing(design, 5, strength, 0); }
void MorphingWaveHoriz(CZudizoRuzodeDesign& design, int32_t amplitude, int32_t second)
{
    RunMorphing(design, 6, amplitude, second);
}
void MorphingWaveVert(CZudizoRuzodeDesign& design, int32_t amplitude, int32_t second)
{
    RunMorphing(design, 7, amplitude, second);
}

} // namespace QorSoftware::StEdAlgorithms
