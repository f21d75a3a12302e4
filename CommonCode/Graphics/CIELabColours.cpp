#include "Graphics/CIELabColours.h"

#include <cmath>

namespace QorSoftware::Graphics {

namespace {

constexpr double kCubeRoot = 0.3333333333333333;

double ExpandChannelExact(int32_t byte)
{
    double c = byte / 255.0;
    c = c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
    return c * 100.0;
}

// The same values, computed once per byte.
struct ExpansionTable {
    double value[256];
    ExpansionTable()
    {
        for (int i = 0; i < 256; ++i)
            value[i] = ExpandChannelExact(i);
    }
};

inline double ExpandChannel(int32_t byte)
{
    static const ExpansionTable table;
    return (byte >= 0 && byte < 256) ? table.value[byte] : ExpandChannelExact(byte);
}

inline double LabF(double t) { return t > 0.008856 ? std::pow(t, kCubeRoot) : 7.787 * t + 0.13793103448275862; }

} // namespace

void CCIELabColours::RGBtoXYZv1(int32_t red, int32_t green, int32_t blue, double& X, double& Y, double& Z)
{
    const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    X = 0.431 * r + 0.342 * g + 0.178 * b;
    Y = 0.222 * r + 0.707 * g + 0.071 * b;
    Z = 0.020 * r + 0.130 * g + 0.939 * b;
}

void CCIELabColours::XYZtoLABv1(double X, double Y, double Z, double& L, double& a, double& b)
{
    const double fx = std::pow(X, kCubeRoot), fy = std::pow(Y, kCubeRoot), fz = std::pow(Z, kCubeRoot);
    L = Y > 0.008856 ? 116.0 * fy - 16.0 : 903.3 * Y;
    a = 500.0 * (fx - fy);
    b = 200.0 * (fy - fz);
}

void CCIELabColours::RGBtoLABv1(uint32_t c, double& L, double& a, double& b)
{
    double X, Y, Z;
    RGBtoXYZv1(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, X, Y, Z);
    XYZtoLABv1(X, Y, Z, L, a, b);
}

void CCIELabColours::RGBtoXYZv2(int32_t red, int32_t green, int32_t blue, double& X, double& Y, double& Z)
{
    const double r = ExpandChannel(red), g = ExpandChannel(green), b = ExpandChannel(blue);
    X = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    Z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
}

void CCIELabColours::XYZtoLABv2(double X, double Y, double Z, double& L, double& a, double& b)
{
    const double fx = LabF(X / 95.047), fy = LabF(Y / 100.0), fz = LabF(Z / 108.883);
    L = 116.0 * fy - 16.0;
    a = 500.0 * (fx - fy);
    b = 200.0 * (fy - fz);
}

void CCIELabColours::RGBtoLABv2(uint32_t c, double& L, double& a, double& b)
{
    double X, Y, Z;
    RGBtoXYZv2(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, X, Y, Z);
    XYZtoLABv2(X, Y, Z, L, a, b);
}

double CCIELabColours::cielab94(double L1, double a1, double b1, double L2, double a2, double b2)
{
    const double dL = L2 - L1;
    const double C1 = std::sqrt(a1 * a1 + b1 * b1), C2 = std::sqrt(a2 * a2 + b2 * b2);
    const double dC = C2 - C1;
    const double da = a2 - a1, db = b2 - b1;
    // The difference is squared back from its root, as the measure is defined.
    const double dE = std::sqrt(dL * dL + da * da + db * db);
    const double dE2 = dE * dE;
    const double dH = dE2 > dL * dL + dC * dC ? std::sqrt(dE2 - dL * dL - dC * dC) : 0.0;
    const double sc = dC / (1.0 + 0.045 * C1), sh = dH / (1.0 + 0.015 * C1);
    return std::sqrt(dL * dL + sc * sc + sh * sh);
}

double CCIELabColours::cielab(double L1, double a1, double b1, double L2, double a2, double b2)
{
    const double dL = L2 - L1, da = a2 - a1, db = b2 - b1;
    return std::sqrt(dL * dL + da * da + db * db);
}

void CCIELabColours::SetLookupColour(uint32_t colour)
{
    if (m_cache.count(colour))
        return;
    LabColours lab;
    RGBtoLABv2(colour, lab.L, lab.a, lab.b);
    m_cache.emplace(colour, lab);
}

CCIELabColours::LabColours CCIELabColours::Lookup(uint32_t colour) const
{
    auto it = m_cache.find(colour);
    if (it != m_cache.end())
        return it->second;
    LabColours lab;
    RGBtoLABv2(colour, lab.L, lab.a, lab.b);
    return lab;
}

double CCIELabColours::ColourDifference(uint32_t reference, uint32_t other) const
{
    const LabColours a = Lookup(reference), b = Lookup(other);
    return cielab94(a.L, a.a, a.b, b.L, b.a, b.b);
}

uint64_t FindBestMatchingColour_CIELab(const uint32_t& colour, const uint32_t* palette, uint64_t count)
{
    if (!palette || count == 0)
        return 0;
    // Each entry is converted once as it is compared: the same values the difference of
    // a looked-up pair gives, without building a table of the palette first.
    CCIELabColours::LabColours target;
    CCIELabColours::RGBtoLABv2(colour, target.L, target.a, target.b);
    double best = 0;
    uint64_t index = 0;
    for (uint64_t i = 0; i < count; ++i) {
        CCIELabColours::LabColours lab;
        CCIELabColours::RGBtoLABv2(palette[i], lab.L, lab.a, lab.b);
        const double d = CCIELabColours::cielab94(target.L, target.a, target.b, lab.L, lab.a, lab.b);
        if (i == 0 || d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

double CompareColours(const uint32_t& c1, const uint32_t& c2)
{
    const double r1 = c1 & 0xFF, g1 = (c1 >> 8) & 0xFF, b1 = (c1 >> 16) & 0xFF;
    const double r2 = c2 & 0xFF, g2 = (c2 >> 8) & 0xFF, b2 = (c2 >> 16) & 0xFF;
    const double y1 = 0.349 * r1 + 0.537 * g1 + 0.114 * b1, y2 = 0.349 * r2 + 0.537 * g2 + 0.114 * b2;
    const double dr = r2 - r1, dg = g2 - g1, db = b2 - b1;
    return (std::fabs(y2 - y1) * 0.5 + std::sqrt(dr * dr + dg * dg + db * db)) / 569.173;
}

uint64_t FindBestMatchingColour_RGB(const uint32_t& colour, const uint32_t* palette, uint64_t count)
{
    if (!palette || count == 0)
        return 0;
    double best = 2;
    uint64_t index = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const double d = CompareColours(colour, palette[i]);
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

namespace {
// Dark, not too blue targets are matched perceptually; the rest by weighted RGB.
bool MatchesByCIELab(uint32_t colour)
{
    const uint32_t green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    return green <= 128 && blue <= 192;
}
} // namespace

uint64_t FindBestMatchingColour_Custom(const uint32_t& colour, const uint32_t* palette, uint64_t count)
{
    if (MatchesByCIELab(colour))
        return FindBestMatchingColour_CIELab(colour, palette, count);
    return FindBestMatchingColour_RGB(colour, palette, count);
}

LabPalette MakeLabPalette(const uint32_t* palette, uint64_t count)
{
    LabPalette result;
    if (!palette)
        return result;
    result.colours.assign(palette, palette + count);
    result.labs.resize(count);
    for (uint64_t i = 0; i < count; ++i)
        CCIELabColours::RGBtoLABv2(palette[i], result.labs[i].L, result.labs[i].a, result.labs[i].b);
    return result;
}

uint64_t FindBestMatchingColour_Custom(const uint32_t& colour, const LabPalette& palette)
{
    const uint64_t count = palette.colours.size();
    if (count == 0 || palette.labs.size() != count)
        return 0;
    if (!MatchesByCIELab(colour))
        return FindBestMatchingColour_RGB(colour, palette.colours.data(), count);
    CCIELabColours::LabColours target;
    CCIELabColours::RGBtoLABv2(colour, target.L, target.a, target.b);
    // The difference is the root of a sum that starts with dL * dL and adds only
    // non-negative terms, so an entry whose dL * dL already passes the best's square
    // cannot win (the root is monotonic and the search keeps the first of equals).
    double best = CCIELabColours::cielab94(target.L, target.a, target.b, palette.labs[0].L, palette.labs[0].a,
                                           palette.labs[0].b);
    double bestSquare = best * best;
    uint64_t index = 0;
    for (uint64_t i = 1; i < count; ++i) {
        const CCIELabColours::LabColours& lab = palette.labs[i];
        const double dL = lab.L - target.L;
        if (dL * dL > bestSquare)
            continue;
        const double d = CCIELabColours::cielab94(target.L, target.a, target.b, lab.L, lab.a, lab.b);
        if (d < best) {
            best = d;
            bestSquare = best * best;
            index = i;
        }
    }
    return index;
}

} // namespace QorSoftware::Graphics
