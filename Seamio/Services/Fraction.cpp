/*
 * Normalises a ratio when it is set and multiplies ints and VFIXED values by it.
 */
#include "Seamio/Services/Fraction.h"

const Fraction SDS_SCALE_FACTOR_UNDEFINED;

Fraction& Fraction::Set(int const& num, int const& den)
{
    // A zero denominator turns into 1/1, and a negative one passes its sign to the numerator,
    // because cross() compares correctly only with positive denominators.
    if (den == 0) {
        m_num = 1;
        m_den = 1;
    } else if (den < 0) {
        m_num = SeamioDetail::sub32(0, num);
        m_den = SeamioDetail::sub32(0, den);
    } else {
        m_num = num;
        m_den = den;
    }
    return *this;
}

Fraction Fraction::Inv() const
{
    Fraction result;
    if (m_den == 0) {
        result.Set(1, 1);
    } else {
        // Inverting 0/5 asks for 5/0, which Set turns into 1/1.
        result.Set(m_den, m_num);
    }
    return result;
}

int Fraction::operator*(int const& i) const
{
    if (m_den == 1) return SeamioDetail::wrap32(static_cast<long long>(i) * m_num);
    long long p = static_cast<long long>(i) * m_num;
    long long half = m_den >> 1;
    // Rounds halves away from zero: 3 * 1/2 is (3 + 1) / 2 = 2.
    p = p < 0 ? p - half : p + half;
    if (m_den == 0) return 0;
    return SeamioDetail::wrap32(p / m_den);
}

VFIXED Fraction::operator*(VFIXED const& v) const
{
    // A whole factor divides by 1: the same value without the division.
    if (m_den == 1 && m_num <= 524287 && m_num >= -524288) return VFIXED(m_num) * v;
    VFIXED f;
    if (m_num > 524287 || m_num < -524288) {
        // Dividing as floats first lets 2000000/1000000 still become 2.
        f = VFIXED(static_cast<float>(m_num) / static_cast<float>(m_den));
    } else {
        f = VFIXED(m_num) / m_den;
    }
    return f * v;
}
