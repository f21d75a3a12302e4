/*
 * Compares floats within a tolerance, converts between floats, millimetres, degrees and
 * fixed-point integers, and estimates a vector's length without a square root.
 */
#include "Seamio/Services/FloatingPointUtility.h"

#include <cmath>

const float FloatingPointUtility::s_floatEquality = 0.000001f;

bool FloatingPointUtility::Equal(float const& a, float const& b) { return Equal(a, b, s_floatEquality); }

bool FloatingPointUtility::Equal(float const& a, float const& b, float const& tolerance)
{
    float d = a - b;
    return std::fabs(d) <= tolerance;
}

int FloatToInt32(float f) { return FloatingPointUtility::ToInt32(f); }

int ATFixed64ToInt32(long long v)
{
    // Division truncates towards zero, so half of the divisor is added with the sign of v: 1572864
    // (1.5) gives 2 and -1572864 gives -2.
    long long q = v >= 0 ? (v + 524288) / 1048576 : (v - 524288) / 1048576;
    return SeamioDetail::wrap32(q);
}

float ToMilliMeter(int micrometres) { return static_cast<float>(micrometres) / 1000.0f; }

int ToRadians(float degrees)
{
    float product = degrees * 3.1415927f;
    return floatToFix12(product / 180.0f);
}

float ToDegrees(int const& radians)
{
    // 737280 is 180 * 4096 and 12868 is pi * 4096 rounded.
    int scaled = fix12Mul(radians, 737280);
    int pi = 12868;
    return fix12ToFloat(fix12Div(scaled, pi));
}

void GetStitchLength(int dx, int dy, unsigned int& length)
{
    // Negating as unsigned keeps -2147483648 defined; it becomes 2147483648.
    unsigned int ax = dx < 0 ? 0u - static_cast<unsigned int>(dx) : static_cast<unsigned int>(dx);
    unsigned int ay = dy < 0 ? 0u - static_cast<unsigned int>(dy) : static_cast<unsigned int>(dy);
    unsigned int hi = ax > ay ? ax : ay;
    unsigned int lo = ax > ay ? ay : ax;
    // For 30 and 40 this gives 40 + 15 = 55, where the true length is 50.
    length = hi + (lo >> 1);
}

void GetStitchLength(VFIXED const& dx, VFIXED const& dy, VFIXED& length)
{
    VFIXED ax = dx < VFIX_0 ? -dx : dx;
    VFIXED ay = dy < VFIX_0 ? -dy : dy;
    VFIXED hi = ax > ay ? ax : ay;
    VFIXED lo = ax > ay ? ay : ax;
    lo >>= 1;
    length = hi + lo;
}
