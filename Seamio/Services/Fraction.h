#pragma once
// An exact, never reduced ratio of two ints with a positive denominator; the
// default -1000000/1 marks a scale factor that was never set.
#include "Seamio/Services/VFIXED.h"

class Fraction {
public:
    Fraction() = default;
    Fraction(int const& num, int const& den) { Set(num, den); }
    Fraction(const Fraction& other) { Set(other.m_num, other.m_den); }
    Fraction& operator=(const Fraction& other)
    {
        if (this != &other) Set(other.m_num, other.m_den);
        return *this;
    }
    virtual ~Fraction() = default;

    Fraction& Set(int const& num, int const& den);
    Fraction Inv() const;
    float GetFloat() const { return static_cast<float>(m_num) / static_cast<float>(m_den); }

    bool operator==(Fraction const& o) const { return cross(o) == 0; }
    bool operator!=(Fraction const& o) const { return cross(o) != 0; }
    bool operator<(Fraction const& o) const { return cross(o) < 0; }
    bool operator<=(Fraction const& o) const { return cross(o) <= 0; }
    bool operator>(Fraction const& o) const { return cross(o) > 0; }
    bool operator>=(Fraction const& o) const { return cross(o) >= 0; }

    int operator*(int const& i) const;
    VFIXED operator*(VFIXED const& v) const;

    int getM_num() const { return m_num; }
    void setM_num(int v) { m_num = v; }
    int getM_den() const { return m_den; }
    void setM_den(int v) { m_den = v; }

private:
    // Sign of a*d - c*b for a/b against c/d (denominators positive).
    int cross(Fraction const& o) const
    {
        long long l = static_cast<long long>(m_num) * o.m_den;
        long long r = static_cast<long long>(o.m_num) * m_den;
        return l < r ? -1 : (l > r ? 1 : 0);
    }

    int m_den = 1;
    int m_num = -1000000;
};

extern const Fraction SDS_SCALE_FACTOR_UNDEFINED;
