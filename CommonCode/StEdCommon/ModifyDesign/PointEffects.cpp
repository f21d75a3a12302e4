/*
 * Moves the visible stitches around a chosen point with one of four geometric maps. Each effect
 * builds a transform centred on the point, sets its fixed strength and size, and hands the
 * matching map to ApplyAroundPoint, which applies it to the stitches in place and then refreshes
 * the draw range.
 */
#include "StEdCommon/ModifyDesign/PointEffects.h"

#include "StEdCommon/Algorithms/StitchPositions.h"

namespace QorSoftware::StEdAlgorithms {

using CommonTypes::PointI;
using StitchEditing::CGeometricPointTransform;

namespace {

template <class Map>
void ApplyAroundPoint(CZudizoRuzodeDesign& design, const Map& map)
{
    if (!design.subDesign)
        return;
    // Hidden stitches are passed over before the map runs, and the callback reports a change only
    // when the rounded position really differs. The range and the out-of-date mark are updated
    // even if nothing moved.
    VisibleInDesign visible(design);
    MutatePositions(*design.subDesign, [&](Qh4::CEmbStitch& s, uint32_t i, uint32_t block) {
        if (!visible(i, block))
            return false;
        const PointI before = s.pt;
        map(s.pt);
        return !(before == s.pt);
    });
    UpdateDesignDrawingRange(design);
    design.canObjectsOutOfDate = true;
}

// Sets the centre only; each effect must fill in the parameters its own map uses.
CGeometricPointTransform TransformAt(PointI point)
{
    CGeometricPointTransform t;
    t.centre.x = float(point.x);
    t.centre.y = float(point.y);
    return t;
}

} // namespace

void ApplyMagnet(CZudizoRuzodeDesign& design, PointI point)
{
    CGeometricPointTransform t = TransformAt(point);
    t.magnetStrength = 0.5;
    t.radius = 100.0;
    ApplyAroundPoint(design, [&t](PointI& p) { t.MagnetTransform(p); });
}

void ApplyPolarize(CZudizoRuzodeDesign& design, PointI point)
{
    CGeometricPointTransform t = TransformAt(point);
    t.radius = 200.0;
    t.warpStrength = 2.0;
    ApplyAroundPoint(design, [&t](PointI& p) { t.WarpTransform(p); });
}

void ApplyTwirl(CZudizoRuzodeDesign& design, PointI point, bool clockwise)
{
    CGeometricPointTransform t = TransformAt(point);
    t.radius = 80.0;
    // Only the sign of the angle differs between the two directions.
    t.twirlAngle = clockwise ? 162.0 : -162.0;
    ApplyAroundPoint(design, [&t](PointI& p) { t.TwirlTransform(p); });
}

void ApplyLocalizedWave(CZudizoRuzodeDesign& design, PointI point)
{
    CGeometricPointTransform t = TransformAt(point);
    t.radius = 100.0;
    t.waveAmplitude = 20.0;
    t.waveLength = 50.0;
    t.SetWaveDirection({1, 0});
    ApplyAroundPoint(design, [&t](PointI& p) { t.WaveTransform(p, true); });
}

} // namespace QorSoftware::StEdAlgorithms
