#pragma once
// Float tolerance and rounding rules, unit conversions and the cheap stitch length.
#include "Seamio/Services/VFIXED.h"

class FloatingPointUtility {
public:
    virtual ~FloatingPointUtility() = default;
    static const float s_floatEquality;
    static bool Equal(float const& a, float const& b);
    static bool Equal(float const& a, float const& b, float const& tolerance);
    // Halves away from zero.
    static int ToInt32(float f) { return SeamioDetail::truncToInt32(f > 0.0f ? f + 0.5f : f - 0.5f); }
};

int FloatToInt32(float f);
// Drops 20 fraction bits, rounding halves away from zero.
int ATFixed64ToInt32(long long v);
float ToMilliMeter(int micrometres);
// Degrees to 12-bit fixed-point radians.
int ToRadians(float degrees);
// 12-bit fixed-point radians to degrees.
float ToDegrees(int const& radians);
// max + min / 2: the length estimate used instead of a square root.
void GetStitchLength(int dx, int dy, unsigned int& length);
void GetStitchLength(VFIXED const& dx, VFIXED const& dy, VFIXED& length);
