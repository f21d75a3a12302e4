#pragma once
// A 3x3 single-precision matrix acting on column vectors (x, y, 1).
#include "Fundamentals/CommonTypes.h"

namespace QorSoftware::Maths {

struct CMatrix3x3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // m[row][column]; translation in m[0][2], m[1][2]

    static CMatrix3x3 Identity() { return {}; }
    static CMatrix3x3 Translation(float tx, float ty);
    // Scaling by (sx, sy) that leaves (cx, cy) in place.
    static CMatrix3x3 MakeScale(float sx, float sy, float cx, float cy);

    // Each element a sum of three products in column order.
    CMatrix3x3 operator*(const CMatrix3x3& b) const;
    // Inline: the box and drawing walks map every point of every path.
    CommonTypes::PointF Transform(CommonTypes::PointF p) const
    {
        return CommonTypes::PointF{m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2]};
    }
};

} // namespace QorSoftware::Maths
