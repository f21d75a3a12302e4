#include "Graphics/CIELabColours.h"

#include <cmath>
#include <cstring>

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

// The cube root of t in (0.008856, 1.0001], where the colours' ratios lie: a start from
// the exponent divided by 3 (within 4 %) and two Halley steps, each cubing the error,
// give it within 1e-14.
inline double CubeRootEstimate(double t)
{
    uint64_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    bits = bits / 3 + 0x2A9F7893782DA1CEull;
    double y;
    std::memcpy(&y, &bits, sizeof y);
    for (int i = 0; i < 2; ++i) {
        const double y3 = y * y * y;
        y = y * (y3 + 2 * t) / (2 * y3 + t);
    }
    return y;
}

inline double LabFEstimate(double t) { return t > 0.008856 ? CubeRootEstimate(t) : 7.787 * t + 0.13793103448275862; }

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

void CCIELabColours::RGBtoLABv2Estimate(uint32_t c, double& L, double& a, double& b)
{
    double X, Y, Z;
    RGBtoXYZv2(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, X, Y, Z);
    const double fx = LabFEstimate(X / 95.047), fy = LabFEstimate(Y / 100.0), fz = LabFEstimate(Z / 108.883);
    L = 116.0 * fy - 16.0;
    a = 500.0 * (fx - fy);
    b = 200.0 * (fy - fz);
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

namespace {
constexpr double kRgbScale = 569.173;

double Luma(uint32_t c)
{
    const double r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return 0.349 * r + 0.537 * g + 0.114 * b;
}

// The squared RGB distance, exact in integers.
int32_t SquaredRgbDistance(uint32_t c1, uint32_t c2)
{
    const int32_t dr = int32_t(c2 & 0xFF) - int32_t(c1 & 0xFF);
    const int32_t dg = int32_t((c2 >> 8) & 0xFF) - int32_t((c1 >> 8) & 0xFF);
    const int32_t db = int32_t((c2 >> 16) & 0xFF) - int32_t((c1 >> 16) & 0xFF);
    return dr * dr + dg * dg + db * db;
}

double RgbDifference(double luma1, double luma2, int32_t squared)
{
    return (std::fabs(luma2 - luma1) * 0.5 + std::sqrt(double(squared))) / kRgbScale;
}

// The largest squared distance whose distance term alone stays under `best`: the whole
// difference adds a non-negative luma term to that term before the same division, so
// (rounding being monotonic) an entry farther than this cannot come under `best`.
int32_t LargestSquareUnder(double best)
{
    constexpr int32_t kLargestSquare = 3 * 255 * 255;
    const auto under = [best](int32_t squared) { return std::sqrt(double(squared)) / kRgbScale < best; };
    const double guess = best * kRgbScale;
    int32_t t = guess * guess >= kLargestSquare ? kLargestSquare : int32_t(guess * guess);
    while (t < kLargestSquare && under(t + 1))
        ++t;
    while (t >= 0 && !under(t))
        --t;
    return t;
}
} // namespace

double CompareColours(const uint32_t& c1, const uint32_t& c2)
{
    return RgbDifference(Luma(c1), Luma(c2), SquaredRgbDistance(c1, c2));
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
    result.chromas.resize(count);
    result.lumas.resize(count);
    for (uint64_t i = 0; i < count; ++i) {
        CCIELabColours::LabColours& lab = result.labs[i];
        CCIELabColours::RGBtoLABv2(palette[i], lab.L, lab.a, lab.b);
        result.chromas[i] = std::sqrt(lab.a * lab.a + lab.b * lab.b);
        result.lumas[i] = Luma(palette[i]);
    }
    return result;
}

namespace {
// The plain RGB search's pick: entries whose distance term alone reaches the best are
// passed over without the luma term and the root.
uint64_t FindBestMatchingColour_RGB(uint32_t colour, const LabPalette& palette)
{
    const double luma = Luma(colour);
    double best = 2;
    int32_t largest = LargestSquareUnder(best);
    uint64_t index = 0;
    for (uint64_t i = 0; i < palette.colours.size(); ++i) {
        const int32_t squared = SquaredRgbDistance(colour, palette.colours[i]);
        if (squared > largest)
            continue;
        const double d = RgbDifference(luma, palette.lumas[i], squared);
        if (d < best) {
            best = d;
            largest = LargestSquareUnder(best);
            index = i;
        }
    }
    return index;
}
} // namespace

uint64_t FindBestMatchingColour_Custom(const uint32_t& colour, const LabPalette& palette)
{
    const uint64_t count = palette.colours.size();
    if (count == 0 || palette.labs.size() != count || palette.chromas.size() != count || palette.lumas.size() != count)
        return 0;
    if (!MatchesByCIELab(colour))
        return FindBestMatchingColour_RGB(colour, palette);
    CCIELabColours::LabColours target;
    CCIELabColours::RGBtoLABv2(colour, target.L, target.a, target.b);
    // The difference is the root of dL * dL + sc * sc + sh * sh, summed in that order;
    // adding a non-negative term never lowers a rounded sum, so an entry whose first one
    // or two terms already reach the best's square cannot win (the root is monotonic and
    // the search keeps the first of equals). The terms are worked out as cielab94 does.
    const double C1 = std::sqrt(target.a * target.a + target.b * target.b);
    const double chromaWeight = 1.0 + 0.045 * C1, hueWeight = 1.0 + 0.015 * C1;
    double best = CCIELabColours::cielab94(target.L, target.a, target.b, palette.labs[0].L, palette.labs[0].a,
                                           palette.labs[0].b);
    double bestSquare = best * best;
    uint64_t index = 0;
    for (uint64_t i = 1; i < count; ++i) {
        const CCIELabColours::LabColours& lab = palette.labs[i];
        const double dL = lab.L - target.L;
        const double dL2 = dL * dL;
        if (dL2 >= bestSquare)
            continue;
        const double dC = palette.chromas[i] - C1;
        const double sc = dC / chromaWeight;
        const double partial = dL2 + sc * sc;
        if (partial >= bestSquare)
            continue;
        const double da = lab.a - target.a, db = lab.b - target.b;
        const double dE = std::sqrt(dL2 + da * da + db * db);
        const double dE2 = dE * dE;
        const double dH = dE2 > dL2 + dC * dC ? std::sqrt(dE2 - dL2 - dC * dC) : 0.0;
        const double sh = dH / hueWeight;
        const double d = std::sqrt(partial + sh * sh);
        if (d < best) {
            best = d;
            bestSquare = best * best;
            index = i;
        }
    }
    return index;
}

} // namespace QorSoftware::Graphics
