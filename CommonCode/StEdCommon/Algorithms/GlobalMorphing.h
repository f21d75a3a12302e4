#pragma once
// Distorting every visible stitch of a design with one of eight effects (pinch, ripple,
// horizontal and vertical skew, spherize, twirl, horizontal and vertical wave), then
// purging the needle points the distortion crowded together.
#include "StEdCommon/Algorithms/GlobalMorphingIterator.h"
#include "StEdCommon/Algorithms/GeometricPointTransform.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::StitchEditing {

// A ripple or wave never gets a wavelength shorter than this (design units).
inline constexpr double kMorphingMinimumWavelength = 1.0;
inline constexpr int32_t kMorphingEffectCount = 8;

class CGlobalMorphing {
public:
    struct MorphingParameters {
        // pinch; ripple amplitude, second; skew h; skew v; spherize; twirl;
        // wave h amplitude, second; wave v amplitude, second
        int32_t values[11] = {0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1};

        // Types outside 0 ... 7 set nothing.
        void GetValues(int32_t type, int32_t& value, int32_t& minimum, int32_t& maximum, int32_t& second) const;
        void SetValues(int32_t type, int32_t value, int32_t second);
    };

    explicit CGlobalMorphing(const MorphingParameters* parameters);
    virtual ~CGlobalMorphing() = default;
    CGlobalMorphing(const CGlobalMorphing&) = delete;
    CGlobalMorphing& operator=(const CGlobalMorphing&) = delete;

    void SetEffectType(int32_t type) { m_effectType = type; }
    int32_t EffectType() const { return m_effectType; }
    const CGeometricPointTransform& Transform() const { return *m_transform; }

    void ApplyEffect(IGlobalMorphingIterator& adapter);
    static int32_t NeedlePointPurger(IGlobalMorphingIterator& adapter, int32_t distance);
    static void HighDensityPurger(IGlobalMorphingIterator& adapter, int32_t limit);

    // (101 - second) * max(w, h) / 100 in integers, never below the minimum.
    static double Wavelength(int32_t second, int64_t width, int64_t height);

private:
    const MorphingParameters* m_parameters = nullptr;
    std::unique_ptr<CGeometricPointTransform> m_transform;
    int32_t m_effectType = 0;
    int32_t m_value = 0;
    int32_t m_minimum = 0;
    int32_t m_maximum = 100;
    int32_t m_second = 1;
};

} // namespace QorSoftware::StitchEditing

namespace QorSoftware::StEdAlgorithms {

using StitchEditing::CZudizoRuzodeDesign;

// Each runs one effect over the visible stitches, then resets the draw range to the
// visible stitches and marks the objects out of date.
void MorphingPinch(CZudizoRuzodeDesign& design, int32_t strength);
void MorphingRipple(CZudizoRuzodeDesign& design, int32_t amplitude, int32_t second);
void MorphingSkewHoriz(CZudizoRuzodeDesign& design, int32_t strength);
void MorphingSkewVert(CZudizoRuzodeDesign& design, int32_t strength);
void MorphingSpherize(CZudizoRuzodeDesign& design, int32_t strength);
void MorphingTwirl(CZudizoRuzodeDesign& design, int32_t strength);
void MorphingWaveHoriz(CZudizoRuzodeDesign& design, int32_t amplitude, int32_t second);
void MorphingWaveVert(CZudizoRuzodeDesign& design, int32_t amplitude, int32_t second);

} // namespace QorSoftware::StEdAlgorithms
