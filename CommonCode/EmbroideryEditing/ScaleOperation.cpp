/*
 * Solves for the scale and translation that keep one point in place while an element changes size.
 * The handle drag takes the mouse back through the translation and the 2x2 part of middle, gets a
 * factor for each axis, checks it against the design's size and ties the axes together if asked.
 * The translation is corrected last, from the final factors. The overloads with given factors go
 * straight to that correction.
 */
#include "EmbroideryEditing/ScaleOperation.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

namespace {

CommonTypes::PointF Map(const Maths::AffineTransform& t, CommonTypes::PointF p) { return t.Apply(p); }

} // namespace

void AdjustForScaleOperation(CommonTypes::PointI mouse, CommonTypes::PointF fixedPoint,
                             CommonTypes::PointI handlePoint, bool proportional, const CommonTypes::RectI& designRect,
                             Maths::AffineTransform& translation, Maths::AffineTransform& scale,
                             Maths::AffineTransform middle)
{
    const Maths::AffineTransform& C = middle;
    const float Ba = scale.m0;
    const float Bd = scale.m3;
    const float det = C.m0 * C.m3 - C.m1 * C.m2;
    const float X = float(mouse.x) - translation.m4;
    const float Y = float(mouse.y) - translation.m5;
    const float uNum = C.m3 * X - C.m2 * Y;
    const float vNum = C.m0 * Y - C.m1 * X;

    // Holding the fixed point and putting the handle under the mouse gives sx = (Ba * fixed - u) /
    // (fixed - handle). With an identity middle, no translation, Ba 1, fixed point 0, handle 100
    // and mouse 150 that is -150 / -100 = 1.5. A handle level with the fixed point leaves 0, which
    // the size check turns into the old factor.
    float sx = 0.0f;
    const float Dx = (fixedPoint.x - float(handlePoint.x)) * det;
    if (!(std::fabs(double(Dx)) < 1e-8))
        sx = (Ba * fixedPoint.x * det - uNum) / Dx;
    float sy = 0.0f;
    const float Dy = (fixedPoint.y - float(handlePoint.y)) * det;
    if (!(std::fabs(double(Dy)) < 1e-8))
        sy = (Bd * fixedPoint.y * det - vNum) / Dy;

    // Written as !(>= 1) so that a factor that is not a number falls back too.
    if (!(float(designRect.right - designRect.left) * sx >= 1.0f))
        sx = Ba;
    if (!(float(designRect.bottom - designRect.top) * sy >= 1.0f))
        sy = Bd;

    // The pair with the smaller product wins: from 1 and 1, factors 2 and 1.5 compare 2.25 with 4,
    // and both become 1.5.
    if (proportional && Ba != 0.0f && Bd != 0.0f) {
        const float byXy = Bd * sx / Ba;
        const float byYx = Ba * sy / Bd;
        if (sy * byYx > sx * byXy)
            sy = byXy;
        else
            sx = byYx;
    }

    const CommonTypes::PointF oldWorld = Map(translation, Map(C, Map(scale, fixedPoint)));
    Maths::AffineTransform newScale;
    newScale.m0 = sx;
    newScale.m3 = sy;
    const CommonTypes::PointF newWorld = Map(translation, Map(C, Map(newScale, fixedPoint)));
    translation.m4 += oldWorld.x - newWorld.x;
    translation.m5 += oldWorld.y - newWorld.y;
    translation.m0 = 1.0f;
    translation.m1 = 0.0f;
    translation.m2 = 0.0f;
    translation.m3 = 1.0f;
    scale = newScale;
}

void AdjustForScaleOperation(CommonTypes::PointF fixedPoint, float factorX, float factorY,
                             Maths::AffineTransform& translation, Maths::AffineTransform& scale,
                             Maths::AffineTransform middle)
{
    const float Ba = scale.m0;
    const float Bd = scale.m3;
    const float Ba2 = Ba * factorX;
    const float Bd2 = Bd * factorY;
    // With an identity middle, going from 1 to 2 about x = 10 shifts by 10 * (1 - 2) = -10, so the
    // point stays at 20 - 10 = 10.
    const float tx = translation.m4 + middle.m0 * fixedPoint.x * (Ba - Ba2) + middle.m2 * fixedPoint.y * (Bd - Bd2);
    const float ty = translation.m5 + middle.m1 * fixedPoint.x * (Ba - Ba2) + middle.m3 * fixedPoint.y * (Bd - Bd2);
    scale = Maths::AffineTransform{Ba2, 0.0f, 0.0f, Bd2, 0.0f, 0.0f};
    translation = Maths::AffineTransform{1.0f, 0.0f, 0.0f, 1.0f, tx, ty};
}

void AdjustForScaleOperation(CommonTypes::PointF fixedPoint, float factor, Maths::AffineTransform& translation,
                             Maths::AffineTransform& scale, Maths::AffineTransform middle)
{
    AdjustForScaleOperation(fixedPoint, factor, factor, translation, scale, middle);
}

} // namespace QorSoftware::EmbroideryEditing
