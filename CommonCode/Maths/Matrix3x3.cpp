/*
 * Builds translations and scalings and multiplies matrices.
 */
#include "Maths/Matrix3x3.h"

namespace QorSoftware::Maths {

CMatrix3x3 CMatrix3x3::Translation(float tx, float ty)
{
    CMatrix3x3 r;
    r.m[0][2] = tx;
    r.m[1][2] = ty;
    return r;
}

CMatrix3x3 CMatrix3x3::MakeScale(float sx, float sy, float cx, float cy)
{
    CMatrix3x3 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    // The rightmost factor acts first: with sx = 2 and cx = 10, x = 13 moves to 3, doubles to 6
    // and moves back to 16.
    return (Translation(cx, cy) * s) * Translation(-cx, -cy);
}

CMatrix3x3 CMatrix3x3::operator*(const CMatrix3x3& b) const
{
    CMatrix3x3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
    return r;
}

} // namespace QorSoftware::Maths
