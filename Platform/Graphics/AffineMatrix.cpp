/*
 * Builds rotations, and composes and inverts transforms so that the matrix applied first stands on
 * the left of the product.
 */
#include "Platform/Graphics/AffineMatrix.h"

#include <cmath>

namespace QorPlatform::Graphics {

AffineMatrix AffineMatrix::Rotation(double radians)
{
    const double s = std::sin(radians), c = std::cos(radians);
    return {c, s, -s, c, 0, 0};
}

AffineMatrix AffineMatrix::Then(const AffineMatrix& n) const
{
    return {a * n.a + b * n.c,          a * n.b + b * n.d,          c * n.a + d * n.c,
            c * n.b + d * n.d,          tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

AffineMatrix AffineMatrix::Inverted() const
{
    const double det = a * d - b * c;
    // Scaling by (2, 0) has determinant 0 and gives the identity, as does a determinant that is
    // NaN or has overflowed.
    if (det == 0 || !std::isfinite(det))
        return {};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

} // namespace QorPlatform::Graphics
