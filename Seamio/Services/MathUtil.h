/*
 * Offers approximate math as static functions that hand most results back through a reference,
 * next to a small interpolation class that owns its tables. The overloads let int, float and
 * VFIXED callers use the same names, but scales differ: int angles are radians times 4096, while
 * float and VFIXED angles are plain radians. SinCosCalculator takes whole degrees instead. Only
 * Interpolation objects hold state, and their setters do not refresh the slopes, so UpdateTableK
 * has to follow them.
 */
#pragma once
// Trigonometry, square roots and distances on ints (micrometres, 12-bit radians),
// floats and VFIXED, mostly from tables and without the floating-point library.
// Every atan2 here takes x first and y second.
#include "Seamio/Services/VFIXED.h"

class MathUtil {
public:
    virtual ~MathUtil() = default;

    static const VFIXED s_vfixedEquality;
    // Half of pi, not twice.
    static const float PI_2;

    static void Deg2Rad(double const& deg, double& rad);
    static void Deg2Rad(VFIXED const& deg, VFIXED& rad);
    // Turns a first-quadrant angle into a full-circle one by the signs of x and y.
    static void AdjustAngle(float const& x, float const& y, float& angle);
    static void AdjustAngle(VFIXED const& x, VFIXED const& y, VFIXED& angle);
    static void atan2(float const& x, float const& y, float& angle);
    static void atan2(VFIXED const& x, VFIXED const& y, VFIXED& angle);
    // Takes a slope, so the result stays within a quarter turn either side of zero.
    static void atan(VFIXED const& z, VFIXED& angle);
    // Radians times 4096 in -12868 .. 12868.
    static void atan2_approx_um(int const& x, int const& y, int& angle);

    // Rounds down; a negative x returns -1, as in fastSqrt_approx.
    static int fastSqrt_accurate(int x);
    static int fastSqrt_approx(int x);
    // Rounds to nearest, unlike the floor of fastSqrt_accurate and WendalSqrt.
    static unsigned int sqrt64(unsigned int low, unsigned int high);
    static unsigned int WendalSqrt(unsigned long n);
    // Caps the length at 2147483647 when the true one does not fit.
    static void Distance64(int dx, int dy, int& length);
    static void Distance(int dx, int dy, int& length);
    static void DistanceApprox(int dx, int dy, int& length);
    static void Distance(VFIXED const& dx, VFIXED const& dy, VFIXED& length);
    static void Distance(VFIXED const& x1, VFIXED const& y1, VFIXED const& x2, VFIXED const& y2, VFIXED& length);
    static void Distance(float const& dx, float const& dy, float& length);

    static bool equal(VFIXED const& a, VFIXED const& b);
    static bool equal(VFIXED const& a, VFIXED const& b, VFIXED const& tolerance);
    static bool equal(float const& a, float const& b);
    static bool equal(float const& a, float const& b, float const& tolerance);
    static void abs(float const& v, float& result);
    static void abs(VFIXED const& v, VFIXED& result);
    static int ToInt32(VFIXED const& v);
    static int ToInt32(float const& v);
    static int ToInt32(double const& v);
    static float Floor(float const& v);
    static void Floor(float const& v, float& result);
    static VFIXED Floor(VFIXED const& v);
    static void Floor(VFIXED const& v, VFIXED& result);
    static void pow(float const& x, unsigned int n, float& result);
    // Repeated fixed-point multiplication.
    static void pow(VFIXED const& x, unsigned int n, VFIXED& result);
};

class SinCosCalculator {
public:
    virtual ~SinCosCalculator() = default;
    // Whole degrees; a null output is skipped (the double form needs both).
    static void GetSinCos(short degrees, int* sine, int* cosine);
    static void GetSinCos(short degrees, float* sine, float* cosine);
    static void GetSinCos(short degrees, double* sine, double* cosine);
    static void GetSinCos(short degrees, VFIXED* sine, VFIXED* cosine);
};

// Piecewise-linear function over ints with precomputed 12-bit slopes.
class Interpolation {
public:
    // Governs only x values past the last point: carry on with the last slope or hold the last y.
    // Below the first point the first segment's slope applies in both modes.
    enum EXTRAPOLATION_MODE { EXTRAPOLATION_LAST_SLOPE = 0, EXTRAPOLATION_CONSTANT = 1 };

    Interpolation() = default;
    virtual ~Interpolation();
    // Copying is barred because two objects would delete the same arrays.
    Interpolation(const Interpolation&) = delete;
    Interpolation& operator=(const Interpolation&) = delete;

    // Returns 1 on success and 0 on failure, like SetX, SetY and UpdateTableK.
    int AllocateValues(int n);
    void DeallocateValues();
    int SetX(int i, int x);
    int SetY(int i, int y);
    // Gives 0 for an index out of range, which looks the same as a stored 0.
    int GetX(int i) const;
    int GetY(int i) const;
    int UpdateTableK(EXTRAPOLATION_MODE mode);
    void Interpolate(int const& x, int& y) const;

    int getFNbValues() const { return fNbValues; }
    // Changes only the bound used by loops and index checks; the arrays keep their size.
    void setFNbValues(int n) { fNbValues = n; }
    int* getFValuesK() const { return fValuesK; }
    // The pointer is later released with delete[] by this object, and the previous array is not
    // freed here.
    void setFValuesK(int* p) { fValuesK = p; }
    int* getFValuesX() const { return fValuesX; }
    void setFValuesX(int* p) { fValuesX = p; }
    int* getFValuesY() const { return fValuesY; }
    void setFValuesY(int* p) { fValuesY = p; }

private:
    int fNbValues = 0;
    // Slopes times 4096, one per point, the last for x beyond the final point.
    int* fValuesK = nullptr;
    int* fValuesX = nullptr;
    int* fValuesY = nullptr;
};
