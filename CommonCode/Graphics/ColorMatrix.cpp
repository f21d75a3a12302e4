/*
 * Builds colour transformations by multiplying small matrices into a 5 x 5 matrix, then applies
 * the result to a vector or to pixel words. Each builder starts from the identity, sets a few
 * cells and passes the result to Multiply in the caller's order. Row 4 holds the offsets, because
 * the fifth input is 1. A new matrix has no initial values and needs Reset or Copy first.
 * RotateHue relies on two shared matrices that InitHue fills once. Methods with an int result
 * return 0, or 2 for a null pointer or an index out of range.
 */
#include "Graphics/ColorMatrix.h"

#include <cmath>
#include <mutex>

namespace QorSoftware::Graphics {

namespace {

constexpr double kDegToRad = 0.017453292519943295;
// The luminance weights are single-precision constants widened to double.
const double kLr = double(0.3086f), kLg = double(0.6094f), kLb = double(0.082f);

ColorMatrix Identity()
{
    ColorMatrix c;
    c.Reset();
    return c;
}

std::once_flag g_hueOnce;

} // namespace

// InitHue multiplies into these two, so both must start as the identity.
ColorMatrix ColorMatrix::preHue = Identity();
ColorMatrix ColorMatrix::postHue = Identity();
bool ColorMatrix::initialized = false;

int ColorMatrix::Reset()
{
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
    return 0;
}

void ColorMatrix::Copy(const ColorMatrix& other)
{
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            m[r][c] = other.m[r][c];
}

int ColorMatrix::Multiply(const ColorMatrix* other, MatrixOrder order)
{
    if (!other)
        return 2;
    const double (*a)[5] = order == Append ? m : other->m;
    const double (*b)[5] = order == Append ? other->m : m;
    // The product is collected apart because one operand is this matrix itself. Column 4 is not
    // written, so it keeps what it had: 0, 0, 0, 0, 1 after Reset.
    double out[5][4];
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0;
            for (int k = 0; k < 5; ++k)
                s += a[r][k] * b[k][c];
            out[r][c] = s;
        }
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = out[r][c];
    return 0;
}

int ColorMatrix::TransformVector(double* v) const
{
    if (!v)
        return 2;
    // The input is copied first because v is overwritten while later channels still need the old
    // values. The results are neither rounded nor clamped here.
    const double in[5] = {v[0], v[1], v[2], v[3], 1.0};
    for (int c = 0; c < 4; ++c) {
        double s = 0;
        for (int r = 0; r < 5; ++r)
            s += in[r] * m[r][c];
        v[c] = s;
    }
    return 0;
}

namespace {

// One channel of one word: the affine step over (red, green, blue, alpha, 1), rounded
// and clamped.
uint32_t TransformedChannel(const double (&m)[5][5], const double (&in)[5], int c)
{
    double s = 0;
    for (int r = 0; r < 5; ++r)
        s += in[r] * m[r][c];
    // Adding 0.5 before truncation rounds to the nearest value: 99.6 gives 100, while -3 gives 0
    // and 300 gives 255.
    return s < 0 ? 0u : s > 255 ? 255u : uint32_t(s + 0.5);
}

// Each output channel reads its own input channel only, through finite factors: then a
// channel's result is a function of its input value alone (the other terms add exact
// zeros), and a table of 256 per channel gives the same words.
bool IsChannelwise(const double (&m)[5][5])
{
    // Row 4 is exempt from the zero test because an offset is the same for every pixel.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m[r][c]) || (r != c && r != 4 && m[r][c] != 0))
                return false;
    return true;
}

} // namespace

int ColorMatrix::TransformColors(uint32_t* words, int32_t count) const
{
    if (!words)
        return 2;
    // Filling the tables costs 4 x 256 channel evaluations, as many as 256 words take in the plain
    // loop, so short runs go the plain way.
    if (count < kTransformTableMinimum || !IsChannelwise(m))
        return TransformColorsPlain(words, count);
    uint32_t table[4][256];
    for (int c = 0; c < 4; ++c)
        for (int v = 0; v < 256; ++v) {
            double in[5] = {0, 0, 0, 0, 1.0};
            in[c] = double(v);
            table[c][v] = TransformedChannel(m, in, c) << (8 * c);
        }
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t w = words[i];
        if (w <= 0xFFFFFFu)
            continue;
        words[i] = table[0][w & 0xFF] | table[1][(w >> 8) & 0xFF] | table[2][(w >> 16) & 0xFF] | table[3][w >> 24];
    }
    return 0;
}

int ColorMatrix::TransformColorsPlain(uint32_t* words, int32_t count) const
{
    if (!words)
        return 2;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t w = words[i];
        if (w <= 0xFFFFFFu)
            continue;
        const double in[5] = {double(w & 0xFF), double((w >> 8) & 0xFF), double((w >> 16) & 0xFF), double(w >> 24),
                              1.0};
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= TransformedChannel(m, in, c) << (8 * c);
        words[i] = out;
    }
    return 0;
}

int ColorMatrix::RotateColor(double degrees, int32_t x, int32_t y, MatrixOrder order)
{
    if (x < 0 || x > 4 || y < 0 || y > 4)
        return 2;
    const double a = degrees * kDegToRad;
    ColorMatrix r = Identity();
    // With 90 degrees, x = 0 and y = 1, the new red is the old green and the new green is minus
    // the old red, apart from rounding.
    r.m[x][x] = r.m[y][y] = std::cos(a);
    r.m[y][x] = std::sin(a);
    r.m[x][y] = -std::sin(a);
    return Multiply(&r, order);
}

int ColorMatrix::ShearColor(int32_t x, int32_t y1, double p, int32_t y2, double q, MatrixOrder order)
{
    if (x < 0 || x > 4 || y1 < 0 || y1 > 4 || y2 < 0 || y2 > 4)
        return 2;
    ColorMatrix s = Identity();
    // Adds p times channel y1 and q times channel y2 to channel x. An index equal to x replaces
    // the unit factor instead, and if y1 equals y2 only q remains.
    s.m[y1][x] = p;
    s.m[y2][x] = q;
    return Multiply(&s, order);
}

int ColorMatrix::Scale(double r, double g, double b, double a, MatrixOrder order)
{
    ColorMatrix s = Identity();
    s.m[0][0] = r, s.m[1][1] = g, s.m[2][2] = b, s.m[3][3] = a;
    return Multiply(&s, order);
}

int ColorMatrix::Translate(double r, double g, double b, double a, MatrixOrder order)
{
    ColorMatrix t = Identity();
    // Pixel channels run from 0 to 255, so an offset of 0.1 becomes 25.5.
    t.m[4][0] = 255 * r, t.m[4][1] = 255 * g, t.m[4][2] = 255 * b, t.m[4][3] = 255 * a;
    return Multiply(&t, order);
}

int ColorMatrix::SetSaturation(double s, MatrixOrder order)
{
    ColorMatrix t = Identity();
    const double L[3] = {kLr, kLg, kLb};
    // Blends each channel with the weighted luma: s = 1 gives the identity and s = 0 gives grey.
    // The weights add up to about 1, so greys stay as they are. For s = 0.5, red contributes
    // 0.6543 to red and 0.1543 to green and blue.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.m[r][c] = L[r] * (1 - s) + (r == c ? s : 0.0);
    t.m[3][3] = 1;
    return Multiply(&t, order);
}

void ColorMatrix::InitHue()
{
    // Concurrent first users wait for the one initialisation.
    std::call_once(g_hueOnce, [] {
        if (initialized)
            return;
        initialized = true;
        const double c45 = 0.7071067811865476, s45 = 0.7071067811865475;
        const double c35 = 0.8191520442889918, s35 = 0.573576436351046;
        // Two rotations, 45 degrees in the green-blue plane and 35 in the red-blue plane, bring
        // the grey diagonal close to the third axis: (1, 1, 1) ends near (0.01, 0, 1.73).
        ColorMatrix r1 = Identity();
        r1.m[1][1] = r1.m[2][2] = c45;
        r1.m[1][2] = s45;
        r1.m[2][1] = -s45;
        preHue.Multiply(&r1, Prepend);
        ColorMatrix r2 = Identity();
        r2.m[0][0] = r2.m[2][2] = c35;
        r2.m[0][2] = s35;
        r2.m[2][0] = -s35;
        preHue.Multiply(&r2, Append);
        double lum[4] = {kLr, kLg, kLb, 1.0};
        // (Lr, Lg, Lb, 1, 1) . preHue
        double l[4];
        for (int c = 0; c < 4; ++c) {
            double s = 0;
            for (int r = 0; r < 4; ++r)
                s += lum[r] * preHue.m[r][c];
            s += preHue.m[4][c];
            l[c] = s;
        }
        // The shear makes the third coordinate proportional to luminance, so a later turn of the
        // first two coordinates leaves luminance unchanged.
        const double zx = l[0] / l[2], zy = l[1] / l[2];
        ColorMatrix sh = Identity();
        sh.m[0][2] = zx;
        sh.m[1][2] = zy;
        preHue.Multiply(&sh, Append);
        // postHue undoes preHue, so its steps run in reverse order with opposite signs: shear,
        // then 35 degrees, then 45.
        ColorMatrix shi = Identity();
        shi.m[0][2] = -zx;
        shi.m[1][2] = -zy;
        postHue.Multiply(&shi, Prepend);
        ColorMatrix r2i = Identity();
        r2i.m[0][0] = r2i.m[2][2] = c35;
        r2i.m[0][2] = -s35;
        r2i.m[2][0] = s35;
        postHue.Multiply(&r2i, Append);
        ColorMatrix r1i = Identity();
        r1i.m[1][1] = r1i.m[2][2] = c45;
        r1i.m[1][2] = -s45;
        r1i.m[2][1] = s45;
        postHue.Multiply(&r1i, Append);
    });
}

int ColorMatrix::RotateHue(double degrees)
{
    InitHue();
    // The turn is made between preHue and postHue, and all three act after what the matrix already
    // holds. At 0 degrees they cancel out apart from rounding; a positive angle moves red towards
    // green.
    Multiply(&preHue, Append);
    const double a = degrees * kDegToRad;
    ColorMatrix rz = Identity();
    rz.m[0][0] = rz.m[1][1] = std::cos(a);
    rz.m[0][1] = std::sin(a);
    rz.m[1][0] = -std::sin(a);
    Multiply(&rz, Append);
    return Multiply(&postHue, Append);
}

} // namespace QorSoftware::Graphics
