#pragma once
// Composition and inversion of affine transforms, kept apart from the value type so
// that its many includers do not pull these in.
#include "Maths/AffineTransform.h"

#include <optional>

namespace QorSoftware::Maths {

// The transform that applies r first and t second.
inline AffineTransform Concat(const AffineTransform& t, const AffineTransform& r)
{
    return AffineTransform{t.m0 * r.m0 + t.m2 * r.m1,         t.m1 * r.m0 + t.m3 * r.m1,
                           t.m0 * r.m2 + t.m2 * r.m3,         t.m1 * r.m2 + t.m3 * r.m3,
                           t.m0 * r.m4 + t.m2 * r.m5 + t.m4,  t.m1 * r.m4 + t.m3 * r.m5 + t.m5};
}

// Empty when the 2x2 part is singular; computed in double.
inline std::optional<AffineTransform> Inverse(const AffineTransform& m)
{
    const double det = double(m.m0) * m.m3 - double(m.m1) * m.m2;
    if (det == 0.0)
        return std::nullopt;
    const double a = m.m3 / det, b = -m.m1 / det, c = -m.m2 / det, d = m.m0 / det;
    const double tx = -(a * m.m4 + c * m.m5), ty = -(b * m.m4 + d * m.m5);
    return AffineTransform{float(a), float(b), float(c), float(d), float(tx), float(ty)};
}

} // namespace QorSoftware::Maths
