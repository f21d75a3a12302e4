#pragma once
// An affine transform of the plane, shared by every drawing context.
#include "Platform/Graphics/BezierPath.h"

namespace QorPlatform::Graphics {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static AffineMatrix Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineMatrix Scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static AffineMatrix Rotation(double radians);
    // This matrix followed by `then`.
    AffineMatrix Then(const AffineMatrix& then) const;
    PointD Apply(PointD p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The inverse; the identity when this matrix is singular.
    AffineMatrix Inverted() const;
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

} // namespace QorPlatform::Graphics
