#pragma once
// Geometric distortions of single points (twirl, warp, magnet, local and global wave,
// ripple, skew, spherize, pinch). Offsets are formed in single precision, everything
// else in double precision, and results are stored in single precision.
#include "Fundamentals/CommonTypes.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cmath>
#include <cstdint>

namespace QorSoftware::StitchEditing {

// A mapped integer point beyond this (or not finite) keeps its old position.
inline constexpr double kPointTransformCoordinateLimit = 1073741823.0;
inline constexpr double kPointTransformPi = 3.14159265358979323846;

class CGeometricPointTransform {
public:
    CGeometricPointTransform() = default;
    CGeometricPointTransform(const CGeometricPointTransform& other) { *this = other; }
    // Every member but the scratch of the last point mapped.
    CGeometricPointTransform& operator=(const CGeometricPointTransform& other);

    // Accepts -1 <= f <= 1 only; the derived values follow the factor held afterwards.
    void SetSpherizePinchFactor(double f);
    void SetSpherizePinchRect(const CommonTypes::RectI& rect);
    void SetSkewSourceRect(const CommonTypes::RectI& rect);
    // Where the source's top-left, top-right, bottom-left and bottom-right go.
    void SetSkewQuadrilateral(const CommonTypes::PointI& p0, const CommonTypes::PointI& p1,
                              const CommonTypes::PointI& p2, const CommonTypes::PointI& p3);
    // (0, 0) has no direction and is refused.
    void SetWaveDirection(const CommonTypes::PointI& p);

    void TwirlTransform(float& x, float& y) const;
    void WarpTransform(float& x, float& y) const;
    void MagnetTransform(float& x, float& y) const;
    void LocalWave(float& x, float& y) const;
    void GlobalWave(float& x, float& y) const;
    void WaveTransform(float& x, float& y, bool fallOff) const;
    void RippleTransform(float& x, float& y) const;
    void SkewTransform(float& x, float& y) const;
    void SpherizeTransform(float& x, float& y) const;
    void PinchTransform(float& x, float& y) const;

    // Written only when a rounded coordinate changed and the result is usable.
    void MagnetTransform(CommonTypes::PointI& p) const;
    void WarpTransform(CommonTypes::PointI& p) const;
    void TwirlTransform(CommonTypes::PointI& p) const;
    void WaveTransform(CommonTypes::PointI& p, bool fallOff) const;

    static void Rotate(double& x, double& y, double degrees);
    static double Length(double x, double y);
    double GetOriginStats(float x, float y) const;
    double ThresholdFunction() const;
    void UnitSquareToQuadBilinear(double u, double v, double& X, double& Y) const;
    double GetWaveStrength(float x, float y) const;

    struct { float x = 0.0f, y = 0.0f; } centre;
    struct { double left = 0, top = 0, width = 0, height = 0; } skewSource;
    double skewX[4] = {0, 0, 0, 0};
    double skewY[4] = {0, 0, 0, 0};
    double magnetStrength = 0.1;
    double radius = 100.0;
    double warpStrength = 0.0;
    double twirlAngle = 270.0;
    double waveAmplitude = 0.0;
    double waveLength = 0.0;
    double waveUx = 1.0, waveUy = 0.0;
    double waveVx = 0.0, waveVy = -1.0;
    double spherizePinchFactor = 0.5;
    double spherizePinchAngle = 0.5 * kPointTransformPi / 2.0;
    double quarterDiagonal = 0.0;
    double halfAngleSine = std::sin(0.5 * kPointTransformPi / 4.0);
    double halfAngleCotangent = 1.0 / std::tan(0.5 * kPointTransformPi / 4.0);
    CommonTypes::PointI spherizePinchRect[2] = {};

private:
    template <class Map>
    void MapIntegerPoint(CommonTypes::PointI& p, Map map) const;
    double WavePhase() const;

    mutable double m_lastDx = 0.0, m_lastDy = 0.0;
    mutable double m_lastDistance = 0.0;
};

} // namespace QorSoftware::StitchEditing

namespace QorSoftware::StEdAlgorithms {

// From the first to the last visible stitch (the whole design when none is visible).
void UpdateDesignDrawingRange(StitchEditing::CZudizoRuzodeDesign& design);

} // namespace QorSoftware::StEdAlgorithms
