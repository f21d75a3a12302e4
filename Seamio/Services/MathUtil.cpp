/*
 * Approximates angles, roots and distances, and evaluates a piecewise-linear function with
 * fixed-point slopes. Angles come from rational formulas or a ratio table, and whole-degree sines
 * mostly from a quarter-wave table folded into four quadrants. Int distances choose their root by
 * size: short slanted vectors use a 32-bit root, longer ones sqrt64, which also serves slanted
 * VFIXED vectors. An Interpolation has to be allocated, filled with points and given its slopes by
 * UpdateTableK, in that order, before Interpolate can read it.
 */
#include "Seamio/Services/MathUtil.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/MathTables.h"

using SeamioDetail::mul32;
using SeamioDetail::sub32;

// About 1/4096, one step of a 12-bit fraction.
const VFIXED MathUtil::s_vfixedEquality = VFIXED(0.00024414063f);
const float MathUtil::PI_2 = 1.5707964f;

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kDoublePi = 6.2831855f;
} // namespace

void MathUtil::Deg2Rad(double const& deg, double& rad) { rad = deg * 3.1415927410125732 / 180.0; }

void MathUtil::Deg2Rad(VFIXED const& deg, VFIXED& rad) { rad = (VFIX_PI * deg) / VFIX_180; }

// Expects the first-quadrant angle of the vector's absolute components and mirrors it into the
// quadrant given by the signs of x and y. With both positive the angle stays as it is. A y of 0
// counts as below the axis, so angle 0 with a positive x becomes 2 pi.
void MathUtil::AdjustAngle(float const& x, float const& y, float& angle)
{
    if (x > 0.0f && y <= 0.0f) {
        angle = kDoublePi - angle;
    } else if (x <= 0.0f && y > 0.0f) {
        angle = kPi - angle;
    } else if (x <= 0.0f && y <= 0.0f) {
        angle = kPi + angle;
    }
}

void MathUtil::AdjustAngle(VFIXED const& x, VFIXED const& y, VFIXED& angle)
{
    if (x > VFIX_0 && y <= VFIX_0) {
        angle = VFIX_DOUBLE_PI - angle;
    } else if (x <= VFIX_0 && y > VFIX_0) {
        angle = VFIX_PI - angle;
    } else if (x <= VFIX_0 && y <= VFIX_0) {
        angle = VFIX_PI + angle;
    }
}

// Uses z / (1 + 0.28 z^2) for slopes below 1 and the complement from pi / 2 for steeper ones,
// which keeps the approximation close over the whole range. For x = 1, y = 1 it gives 1.5708 - 1 /
// 1.28 = 0.7896, against a true 0.7854.
void MathUtil::atan2(float const& x, float const& y, float& angle)
{
    if (FloatingPointUtility::Equal(x, 0.0f)) {
        if (y > 0.0f) {
            angle = PI_2;
        } else if (FloatingPointUtility::Equal(y, 0.0f)) {
            angle = 0.0f;
        } else {
            angle = -PI_2;
        }
        return;
    }
    float z = y / x;
    if (std::fabs(z) < 1.0f) {
        float d = z * 0.28f * z + 1.0f;
        angle = z / d;
        // The quotient y / x is the same for opposite vectors, so the left half-plane is shifted
        // by pi. A y of 0 takes the positive side and gives +pi.
        if (x < 0.0f) angle = y < 0.0f ? angle - kPi : angle + kPi;
    } else {
        float d = z * z + 0.28f;
        angle = PI_2 - z / d;
        // The complement lies between 0 and pi, so only the sign of y matters here. For x = 1, y =
        // -2 the 2.038 from above becomes -1.104.
        if (y < 0.0f) angle = angle - kPi;
    }
}

void MathUtil::atan2(VFIXED const& x, VFIXED const& y, VFIXED& angle)
{
    if (x == VFIX_0) {
        if (y > VFIX_0) {
            angle = VFIX_HALF_PI;
        } else if (y == VFIX_0) {
            angle = VFIX_0;
        } else {
            angle = -VFIX_HALF_PI;
        }
        return;
    }
    VFIXED q = y / x;
    VFIXED aq;
    abs(q, aq);
    // The steep formula below squares q, so a quotient above this limit is worked out in float
    // instead.
    if (aq > VFIX_MAX_SQUARED) {
        float fx = static_cast<float>(x);
        float fy = static_cast<float>(y);
        float fa = 0.0f;
        atan2(fx, fy, fa);
        angle = VFIXED(fa);
    } else if (aq < VFIX_1) {
        angle = q / (VFIX_1 + (VFIX_0_28 * q) * q);
        if (x < VFIX_0) angle = y < VFIX_0 ? angle - VFIX_PI : angle + VFIX_PI;
    } else {
        angle = VFIX_HALF_PI - q / (q * q + VFIX_0_28);
        if (y < VFIX_0) angle = angle - VFIX_PI;
    }
}

void MathUtil::atan(VFIXED const& z, VFIXED& angle)
{
    VFIXED az;
    abs(z, az);
    if (az > VFIX_MAX_SQUARED) {
        float f = static_cast<float>(z);
        float d = f * f + 0.28f;
        VFIXED q(f / d);
        // A negative z has a negative q, so subtracting it from -pi / 2 moves the angle back
        // towards zero: z = -2 in the formula below gives -1.571 + 0.467 = -1.104.
        angle = z > VFIX_0 ? VFIX_HALF_PI - q : -VFIX_HALF_PI - q;
    } else if (az <= VFIX_1) {
        angle = z / (VFIX_1 + (VFIX_0_28 * z) * z);
    } else {
        VFIXED q = z / (z * z + VFIX_0_28);
        angle = z > VFIX_0 ? VFIX_HALF_PI - q : -VFIX_HALF_PI - q;
    }
}

// Looks up the angle by |y| / |x| in steps of 1/32, then restores the quadrant from the signs.
// Here 6434 is a quarter turn and 12868 a half turn, in radians times 4096.
void MathUtil::atan2_approx_um(int const& x, int const& y, int& angle)
{
    if (x == 0) {
        angle = y > 0 ? 6434 : (y == 0 ? 0 : -6434);
        return;
    }
    if (y == 0) {
        angle = x > 0 ? 0 : 12868;
        return;
    }
    // Widened before negating, because -2147483648 has no positive int counterpart.
    int64_t ax = x < 0 ? -static_cast<int64_t>(x) : x;
    int64_t ay = y < 0 ? -static_cast<int64_t>(y) : y;
    uint32_t index;
    if (ax <= 65534 && ay <= 8191 && ax >= 46) {
        // Dividing 8 * ay by ax / 4 gives nearly 32 * ay / ax with 16-bit operands: 8 * 8191 is
        // 65528. The lower limit of 46 keeps the divisor at 11 or more. For x = 100, y = 50 the
        // index is 400 / 25 = 16, a slope of 0.5.
        index = static_cast<uint16_t>(ay * 8) / static_cast<uint16_t>(ax >> 2);
    } else if (ax <= 65534 && ay <= 134217727) {
        int32_t n = mul32(static_cast<int32_t>(ay), 32);
        index = static_cast<uint32_t>(n / static_cast<int32_t>(ax));
    } else {
        index = static_cast<uint32_t>(static_cast<uint64_t>(ay * 32) / static_cast<uint64_t>(ax));
    }
    // An index above 1023 means a slope of at least 32, which is taken as a full quarter turn.
    int a = index <= 1023 ? atan2_approx_fix_5_5_to_fix_4_12_table[index] : 6434;
    if (x < 0) {
        angle = y > 0 ? 12868 - a : a - 12868;
    } else {
        angle = y < 0 ? -a : a;
    }
}

namespace {

const int* const T = sqrt_table;

// Covers 256 .. 65535. Each range is shifted by an even number of bits to an index in 64 .. 255,
// and half that shift is made up on the table value, since the root of 4^n is 2^n. The table's own
// scale of 16, seen in the >> 4 of fastSqrt_approx, is part of the final shift.
int sqrtEstimate(int x)
{
    if (x < 1024) return T[x >> 2] >> 3;
    if (x < 4096) return T[x >> 4] >> 2;
    if (x < 16384) return T[x >> 6] >> 1;
    return T[x >> 8];
}

// Same scheme for 2^16 .. 2^24 - 1, where the result has to be scaled up: 1000000 uses index 244
// and factor 4, that is 64 for the 12-bit shift divided by the table's 16.
int sqrtSeed24(int x)
{
    if (x < (1 << 18)) return T[x >> 10] * 2;
    if (x < (1 << 20)) return T[x >> 12] * 4;
    if (x < (1 << 22)) return T[x >> 14] * 8;
    return T[x >> 16] * 16;
}

int sqrtSeed32(int x)
{
    if (x < (1 << 26)) return T[x >> 18] * 32;
    if (x < (1 << 28)) return T[x >> 20] * 64;
    if (x < (1 << 30)) return T[x >> 22] * 128;
    return T[x >> 24] * 256;
}


} // namespace

int MathUtil::fastSqrt_accurate(int x)
{
    // The table-seeded Newton steps give the floor of the root for every non-negative
    // int (checked over all of them); the correctly rounded double root truncated is
    // that same floor, without the integer divisions.
    if (x < 0) return -1;
    return static_cast<int>(std::sqrt(static_cast<double>(x)));
}

int MathUtil::fastSqrt_approx(int x)
{
    if (x < 0) return -1;
    if (x < 256) return T[x] >> 4;
    if (x < (1 << 16)) return sqrtEstimate(x);
    if (x < (1 << 24)) return sqrtSeed24(x);
    return sqrtSeed32(x);
}

// Root of the 64-bit value high:low, rounded to nearest rather than down.
unsigned int MathUtil::sqrt64(unsigned int low, unsigned int high)
{
    // The constant packs the rounded roots of 0 .. 12 in two bits each: low = 7 shifts by 14 and
    // yields 3.
    if (high == 0 && low <= 12) return (67103380u >> (2 * low)) & 3u;
    uint64_t op = (static_cast<uint64_t>(high) << 32) | low;
    uint64_t res = 0;
    uint64_t one = 1ull << 62;
    while (one > op) one >>= 2;
    // Settles one root bit per turn. The trial bit moves down two places because one bit of the
    // root spans two of the operand. At the end res is the floor of the root and op the remainder.
    while (one != 0) {
        if (op >= res + one) {
            op -= res + one;
            res = (res >> 1) + one;
        } else {
            res >>= 1;
        }
        one >>= 2;
    }
    uint32_t root = static_cast<uint32_t>(res);
    // The remainder is held in 32 bits, as the rounding always did.
    uint32_t remainder = static_cast<uint32_t>(op);
    // A remainder above the root means the value lies past (root + 0.5)^2: 13 has root 3 and
    // remainder 4, so it becomes 4.
    if (remainder > root) ++root;
    return root;
}

// Floor of the root, built from bit 15 down, so the result never exceeds 65535.
unsigned int MathUtil::WendalSqrt(unsigned long n)
{
    unsigned long r = 0;
    for (int b = 15; b >= 0; --b) {
        // This is (r + 2^b)^2 - r^2, the cost of adding bit b, so n always holds what is left
        // after r^2. For n = 10, bit 1 costs 4 and bit 0 costs 5, leaving r = 3.
        unsigned long t = (2 * r + (1ul << b)) << b;
        if (n >= t) {
            n -= t;
            r += 1ul << b;
        }
    }
    return static_cast<unsigned int>(r);
}

void MathUtil::Distance64(int dx, int dy, int& length)
{
    // Added as unsigned, because two components of -2147483648 sum to 2^63, one more than a signed
    // 64-bit value holds.
    uint64_t sum = static_cast<uint64_t>(static_cast<int64_t>(dx) * dx) + static_cast<uint64_t>(static_cast<int64_t>(dy) * dy);
    unsigned int root = sqrt64(static_cast<unsigned int>(sum), static_cast<unsigned int>(sum >> 32));
    int result = static_cast<int>(root);
    // A root above the int range shows up as negative after the cast and is capped at the largest
    // int.
    length = result < 0 ? 2147483647 : result;
}

namespace {
int absInt(int v) { return v < 0 ? sub32(0, v) : v; }
} // namespace

namespace {
// Axis-parallel vectors need no root; long components go through 64 bits.
template <int (*Root)(int)>
void distanceWith(int dx, int dy, int& length)
{
    if (dx == 0) {
        length = absInt(dy);
    } else if (dy == 0) {
        length = absInt(dx);
    } else if (dx < -32767 || dx > 32767 || dy < -32767 || dy > 32767) {
        MathUtil::Distance64(dx, dy, length);
    } else {
        // With both components within 32767 the sum is at most 2147352578 and fits an int.
        length = Root(dx * dx + dy * dy);
    }
}
} // namespace

void MathUtil::Distance(int dx, int dy, int& length) { distanceWith<&MathUtil::fastSqrt_accurate>(dx, dy, length); }

// Differs from Distance only for slanted vectors with both components within 32767; the other
// cases take the same path.
void MathUtil::DistanceApprox(int dx, int dy, int& length) { distanceWith<&MathUtil::fastSqrt_approx>(dx, dy, length); }

void MathUtil::Distance(VFIXED const& dx, VFIXED const& dy, VFIXED& length)
{
    if (dx == VFIX_0) {
        abs(dy, length);
    } else if (dy == VFIX_0) {
        abs(dx, length);
    } else {
        int raw = 0;
        // Both raw values carry the same scale, and the root of their squared sum carries it too,
        // so no shift is needed afterwards.
        Distance64(dx.raw(), dy.raw(), raw);
        length = VFIXED::fromRaw(raw);
    }
}

void MathUtil::Distance(VFIXED const& x1, VFIXED const& y1, VFIXED const& x2, VFIXED const& y2, VFIXED& length)
{
    VFIXED dx = x2 - x1;
    VFIXED dy = y2 - y1;
    Distance(dx, dy, length);
}

void MathUtil::Distance(float const& dx, float const& dy, float& length)
{
    float sum = dx * dx + dy * dy;
    length = static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

bool MathUtil::equal(VFIXED const& a, VFIXED const& b) { return equal(a, b, s_vfixedEquality); }

bool MathUtil::equal(VFIXED const& a, VFIXED const& b, VFIXED const& tolerance)
{
    VFIXED d;
    abs(a - b, d);
    return d <= tolerance;
}

bool MathUtil::equal(float const& a, float const& b) { return FloatingPointUtility::Equal(a, b); }

bool MathUtil::equal(float const& a, float const& b, float const& tolerance)
{
    return FloatingPointUtility::Equal(a, b, tolerance);
}

void MathUtil::abs(float const& v, float& result) { result = std::fabs(v); }

void MathUtil::abs(VFIXED const& v, VFIXED& result) { result = v < VFIX_0 ? -v : v; }

int MathUtil::ToInt32(VFIXED const& v) { return static_cast<int>(v); }

int MathUtil::ToInt32(float const& v) { return FloatingPointUtility::ToInt32(v); }

// Narrowed to float before rounding, so digits beyond float precision are lost first.
int MathUtil::ToInt32(double const& v) { return FloatingPointUtility::ToInt32(static_cast<float>(v)); }

float MathUtil::Floor(float const& v) { return static_cast<float>(std::floor(static_cast<double>(v))); }

void MathUtil::Floor(float const& v, float& result) { result = Floor(v); }

VFIXED MathUtil::Floor(VFIXED const& v) { return VFIXED(std::floor(static_cast<double>(static_cast<float>(v)))); }

void MathUtil::Floor(VFIXED const& v, VFIXED& result) { result = Floor(v); }

void MathUtil::pow(float const& x, unsigned int n, float& result)
{
    result = static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(n)));
}

void MathUtil::pow(VFIXED const& x, unsigned int n, VFIXED& result)
{
    // Collected in a local, so result may be the same object as x. An n of 0 gives 1.
    VFIXED r = VFIX_1;
    for (unsigned int i = 0; i < n; ++i) r = r * x;
    result = r;
}

namespace {

template <class T>
void sinCosFromTable(short degrees, const T* table, T one, T zero, T* sine, T* cosine)
{
    // The table index brought into 1 .. 90 from above and 0 .. 89 from below,
    // the angle into 0 .. 359, by remainders rather than a step a turn (a
    // spirograph's angles run to tens of thousands of degrees).
    int i = degrees;
    if (i > 90) i = (i - 1) % 90 + 1;
    if (i < 0) {
        i %= 90;
        if (i < 0) i += 90;
    }
    int a = degrees % 360;
    if (a < 0) a += 360;
    T s;
    T c;
    if (a == 0) {
        s = table[0];
        // Needs entry 90, so each table holds 91 values, 0 to 90 inclusive.
        c = table[90];
    } else if (a == 90) {
        s = one;
        c = zero;
    } else if (a == 180) {
        s = zero;
        c = -one;
    } else if (a == 270) {
        s = -one;
        c = zero;
    } else if (a < 90) {
        // For 200 degrees i is 20 and a is 200, giving -table[20] and -table[70]. For -30 degrees
        // i is 60 and a is 330, giving -table[30] and table[60].
        s = table[i];
        c = table[90 - i];
    } else if (a < 180) {
        s = table[90 - i];
        c = -table[i];
    } else if (a < 270) {
        s = -table[i];
        c = -table[90 - i];
    } else {
        s = -table[90 - i];
        c = table[i];
    }
    if (sine) *sine = s;
    if (cosine) *cosine = c;
}

const VFIXED* vfixedSineTable()
{
    struct Table {
        VFIXED values[91];
        Table()
        {
            for (int k = 0; k < 91; ++k) values[k] = VFIXED(COSSIN_TAB_DECIMAL[k]);
        }
    };
    static const Table table; // thread-safe one-time initialisation
    return table.values;
}

} // namespace

void SinCosCalculator::GetSinCos(short degrees, int* sine, int* cosine)
{
    // The int form is scaled by 1024, so 90 degrees gives a sine of 1024.
    sinCosFromTable<int>(degrees, COSSIN_TAB_INT, 1024, 0, sine, cosine);
}

void SinCosCalculator::GetSinCos(short degrees, float* sine, float* cosine)
{
    sinCosFromTable<float>(degrees, COSSIN_TAB_FLOAT, 1.0f, 0.0f, sine, cosine);
}

void SinCosCalculator::GetSinCos(short degrees, double* sine, double* cosine)
{
    // Works without a table, so right angles are not exact: the rounded pi gives 180 degrees a
    // sine of about -0.00000009.
    double rad = 0.0;
    MathUtil::Deg2Rad(static_cast<double>(degrees), rad);
    *sine = std::sin(rad);
    *cosine = std::cos(rad);
}

void SinCosCalculator::GetSinCos(short degrees, VFIXED* sine, VFIXED* cosine)
{
    sinCosFromTable<VFIXED>(degrees, vfixedSineTable(), VFIX_1, VFIX_0, sine, cosine);
}

Interpolation::~Interpolation() { DeallocateValues(); }

// Drops the old arrays first, so earlier points are gone even when this fails. Returns 1 with
// uninitialised entries, or 0 with the object left empty; an n of 0 succeeds.
int Interpolation::AllocateValues(int n)
{
    DeallocateValues();
    if (n < 0) return 0;
    fNbValues = n;
    fValuesK = new (std::nothrow) int[static_cast<std::size_t>(n)];
    fValuesX = new (std::nothrow) int[static_cast<std::size_t>(n)];
    fValuesY = new (std::nothrow) int[static_cast<std::size_t>(n)];
    if (!fValuesK || !fValuesX || !fValuesY) {
        DeallocateValues();
        return 0;
    }
    return 1;
}

void Interpolation::DeallocateValues()
{
    delete[] fValuesK;
    delete[] fValuesX;
    delete[] fValuesY;
    fValuesK = fValuesX = fValuesY = nullptr;
    fNbValues = 0;
}

int Interpolation::SetX(int i, int x)
{
    if (!fValuesK || !fValuesX || !fValuesY || i < 0 || i >= fNbValues) return 0;
    fValuesX[i] = x;
    return 1;
}

int Interpolation::SetY(int i, int y)
{
    // UpdateTableK shifts differences of y left by 12, and 524287 * 4096 = 2147479552 is the
    // largest such product an int can hold.
    if (!fValuesK || !fValuesX || !fValuesY || i < 0 || i >= fNbValues || y > 524287) return 0;
    fValuesY[i] = y;
    return 1;
}

int Interpolation::GetX(int i) const { return (fValuesX && i >= 0 && i < fNbValues) ? fValuesX[i] : 0; }

int Interpolation::GetY(int i) const { return (fValuesY && i >= 0 && i < fNbValues) ? fValuesY[i] : 0; }

// Has to run again after points change, since the slopes are stored. Entry i - 1 is the slope from
// point i - 1 to point i, times 4096: from (0, 0) to (10, 5) it is 20480 / 10 = 2048. Equal
// neighbouring x values return 0, with the slopes before them already rewritten.
int Interpolation::UpdateTableK(EXTRAPOLATION_MODE mode)
{
    if (!fValuesK || !fValuesX || !fValuesY) return 0;
    for (int i = 1; i < fNbValues; ++i) {
        int dx = sub32(fValuesX[i], fValuesX[i - 1]);
        if (dx == 0) return 0;
        int dy = SeamioDetail::shl32(sub32(fValuesY[i], fValuesY[i - 1]), 12);
        fValuesK[i - 1] = SeamioDetail::div32(dy, dx);
    }
    // The last entry has no segment of its own; it serves x values beyond the last point.
    if (mode == EXTRAPOLATION_LAST_SLOPE) {
        if (fNbValues >= 2) fValuesK[fNbValues - 1] = fValuesK[fNbValues - 2];
    } else if (mode == EXTRAPOLATION_CONSTANT) {
        if (fNbValues >= 1) fValuesK[fNbValues - 1] = 0;
    }
    return 1;
}

// Needs ascending x values, at least one point and slopes from UpdateTableK. An x before the first
// point extends the first segment backwards; one past the end uses the last entry. With the slope
// 2048 above, x = 4 gives 8192 >> 12 = 2.
void Interpolation::Interpolate(int const& x, int& y) const
{
    int i = 1;
    while (i < fNbValues && fValuesX[i] < x) ++i;
    int s = i - 1;
    int product = mul32(fValuesK[s], sub32(x, fValuesX[s]));
    y = fValuesY[s] + (product >> 12);
}
