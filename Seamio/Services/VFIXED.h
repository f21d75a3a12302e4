#pragma once
// The library's fixed-point real: a signed 32-bit raw value standing for raw / 4096.
// Sums and products keep their low 32 bits; only division by zero saturates.
#include <cstdint>
#include <climits>

namespace SeamioDetail {
constexpr int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
constexpr int32_t add32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
constexpr int32_t sub32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
constexpr int32_t mul32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
constexpr int32_t shl32(int32_t a, unsigned n) { return static_cast<int32_t>(static_cast<uint32_t>(a) << n); }
// Truncation toward zero; NaN and values outside the int range give INT_MIN, as the
// processor's conversion does, instead of undefined behaviour.
constexpr int32_t truncToInt32(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}
// 32-bit quotient truncating toward zero; the one overflowing case wraps.
constexpr int32_t div32(int32_t a, int32_t b) { return (a == INT32_MIN && b == -1) ? INT32_MIN : a / b; }
} // namespace SeamioDetail

// Float to 12-bit fixed point, halves away from zero, in single precision.
constexpr int floatToFix12(float f)
{
    float p = f * 4096.0f;
    return SeamioDetail::truncToInt32(f > 0.0f ? p + 0.5f : p - 0.5f);
}
constexpr int intToFix12(int i) { return SeamioDetail::shl32(i, 12); }
// floor(value + 0.5): halves toward plus infinity.
constexpr int fix12ToInt(int r) { return (r >> 12) + ((r & 0x800) ? 1 : 0); }
constexpr float fix12ToFloat(int r) { return static_cast<float>(r) / 4096.0f; }
constexpr int fix12Mul(int const& a, int const& b)
{
    return SeamioDetail::wrap32((static_cast<int64_t>(a) * b) >> 12);
}
// Truncating quotient; unlike VFIXED division a zero divisor gives INT_MAX.
constexpr int fix12Div(int const& a, int const& b)
{
    if (b == 0) return 2147483647;
    return SeamioDetail::wrap32((static_cast<int64_t>(a) * 4096) / b);
}

class VFIXED {
public:
    static constexpr int32_t kDivByZeroRaw = 2147479552; // 524287.0

    constexpr VFIXED() = default;
    constexpr VFIXED(int i) : m_raw(SeamioDetail::shl32(i, 12)) {}
    constexpr VFIXED(float f) : m_raw(floatToFix12(f)) {}
    constexpr VFIXED(double d)
    {
        double p = d * 4096.0;
        m_raw = SeamioDetail::truncToInt32(d > 0.0 ? p + 0.5 : p - 0.5);
    }
    constexpr VFIXED(const VFIXED&) = default;
    constexpr VFIXED& operator=(const VFIXED&) = default;

    static constexpr VFIXED fromRaw(int32_t raw)
    {
        VFIXED v;
        v.m_raw = raw;
        return v;
    }
    constexpr int32_t raw() const { return m_raw; }
    void setRaw(int32_t raw) { m_raw = raw; }

    operator int() const { return fix12ToInt(m_raw); }
    operator short() const { return static_cast<short>(fix12ToInt(m_raw)); }
    operator float() const { return static_cast<float>(m_raw) / 4096.0f; }

    VFIXED operator+(const VFIXED& b) const { return fromRaw(SeamioDetail::add32(m_raw, b.m_raw)); }
    VFIXED operator-(const VFIXED& b) const { return fromRaw(SeamioDetail::sub32(m_raw, b.m_raw)); }
    VFIXED operator+(int i) const { return fromRaw(SeamioDetail::add32(m_raw, SeamioDetail::mul32(i, 4096))); }
    VFIXED operator+=(const VFIXED& b) { m_raw = SeamioDetail::add32(m_raw, b.m_raw); return *this; }
    VFIXED operator-=(const VFIXED& b) { m_raw = SeamioDetail::sub32(m_raw, b.m_raw); return *this; }
    VFIXED operator+=(int i) { return *this += VFIXED(i); }

    // Floored product: raw 1 times raw 1 is 0, raw -1 times raw 1 is -1.
    VFIXED operator*(const VFIXED& b) const
    {
        return fromRaw(SeamioDetail::wrap32((static_cast<int64_t>(m_raw) * b.m_raw) >> 12));
    }
    VFIXED operator*=(const VFIXED& b) { *this = *this * b; return *this; }
    VFIXED operator*(int i) const { return fromRaw(SeamioDetail::mul32(m_raw, i)); }

    // Quotients round to nearest, halves away from zero.
    VFIXED operator/(int b) const
    {
        if (b == 0) return fromRaw(kDivByZeroRaw);
        int32_t half = b / 2;
        bool sameSign = (m_raw < 0) == (b < 0);
        int32_t n = sameSign ? SeamioDetail::add32(m_raw, half) : SeamioDetail::sub32(m_raw, half);
        return fromRaw(SeamioDetail::div32(n, b));
    }
    VFIXED operator/(const VFIXED& b) const
    {
        if (b.m_raw == 0) return fromRaw(kDivByZeroRaw);
        int64_t half = b.m_raw / 2;
        int64_t a = static_cast<int64_t>(m_raw) * 4096;
        bool sameSign = (m_raw < 0) == (b.m_raw < 0);
        int64_t n = sameSign ? a + half : a - half;
        return fromRaw(SeamioDetail::wrap32(n / b.m_raw));
    }
    // Rounding shift, halves away from zero and symmetric around 0.
    VFIXED operator>>=(unsigned int n)
    {
        int32_t h = static_cast<int32_t>(1u << (n - 1));
        if (m_raw >= 0) {
            m_raw = static_cast<int32_t>((static_cast<int64_t>(m_raw) + h) >> n);
        } else {
            m_raw = static_cast<int32_t>(-((static_cast<int64_t>(h) - m_raw) >> n));
        }
        return *this;
    }
    VFIXED operator<<=(unsigned int n) { m_raw = SeamioDetail::shl32(m_raw, n); return *this; }

    friend VFIXED operator-(VFIXED v) { return fromRaw(SeamioDetail::sub32(0, v.m_raw)); }
    friend VFIXED operator*(int i, const VFIXED& v) { return v * i; }
    friend VFIXED operator*(const VFIXED& v, float f) { return VFIXED(f) * v; }
    friend bool operator==(const VFIXED& a, const VFIXED& b) { return a.m_raw == b.m_raw; }
    friend bool operator!=(const VFIXED& a, const VFIXED& b) { return a.m_raw != b.m_raw; }
    friend bool operator<(const VFIXED& a, const VFIXED& b) { return a.m_raw < b.m_raw; }
    friend bool operator<=(const VFIXED& a, const VFIXED& b) { return a.m_raw <= b.m_raw; }
    friend bool operator>(const VFIXED& a, const VFIXED& b) { return a.m_raw > b.m_raw; }
    friend bool operator>=(const VFIXED& a, const VFIXED& b) { return a.m_raw >= b.m_raw; }

private:
    int32_t m_raw = 0;
};

extern const VFIXED VFIX_0;
extern const VFIXED VFIX_0_28;
extern const VFIXED VFIX_1;
extern const VFIXED VFIX_2;
extern const VFIXED VFIX_3;
extern const VFIXED VFIX_10;
extern const VFIXED VFIX_45;
extern const VFIXED VFIX_180;
extern const VFIXED VFIX_1000;
extern const VFIXED VFIX_HALF_PI;
extern const VFIXED VFIX_PI;
extern const VFIXED VFIX_DOUBLE_PI;
extern const VFIXED VFIX_PI_DEGREE;
extern const VFIXED VFIX_DOUBLE_PI_DEGREE;
// The largest whole number whose square still fits in the VFIXED range.
extern const VFIXED VFIX_MAX_SQUARED;
