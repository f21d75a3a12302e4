#include "Lettering/GlyphonCreation/TTFProcessing/PositionDef.h"

#include <cmath>
#include <cstdlib>

namespace BaseMathFns {

bool CPositionDef::operator==(const CPositionDef& other) const
{
    return contourIndex == other.contourIndex && t == other.t;
}

bool CPositionDef::IsOnSameSection(const CPositionDef& other) const
{
    return contourIndex == other.contourIndex && std::floor(t) == std::floor(other.t);
}

bool CPositionDef::IsOnAdjacentSection(const CPositionDef& other, int n) const
{
    if (contourIndex != other.contourIndex)
        return false;
    const int i = n < 1 ? 0 : GetSection(n);
    const int j = n < 1 ? 0 : other.GetSection(n);
    return std::abs(i - j) < 2 || std::abs(i + n - j) < 2 || std::abs(n - i + j) < 2;
}

int CPositionDef::GetSection(int n) const
{
    if (n < 1)
        return 0;
    if (t >= 0)
        return int(t) % n;
    const int k = int(t - 1) % n;
    return k < 0 ? k + n : k;
}

double CPositionDef::GetSectionPos() const { return t >= 0 ? t - int(t) : 1 + (t - int(t)); }

void CPositionDef::CorrectToRange(int n)
{
    if (n < 1 || !std::isfinite(t))
        return;
    while (t >= n)
        t -= n;
    while (t < 0)
        t += n;
}

CPositionDef CPositionDef::GetMidPoint(CPositionDef other, int n) const
{
    CPositionDef mid = *this;
    double e = other.t;
    if (t > e)
        e += n;
    double m = (t + e) / 2;
    if (m >= n)
        m -= n;
    mid.t = m;
    return mid;
}

} // namespace BaseMathFns
