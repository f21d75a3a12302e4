#pragma once
// Perceptual colour comparison: RGB to CIE XYZ and L*a*b* (two methods), the CIE 1994
// difference with a cache of converted colours, and nearest-palette searches.
// Colour words hold red in the lowest byte; alpha is ignored.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace QorSoftware::Graphics {

class CCIELabColours {
public:
    struct LabColours {
        double L = 0;
        double a = 0;
        double b = 0;
    };

    static void RGBtoXYZv1(int32_t red, int32_t green, int32_t blue, double& X, double& Y, double& Z);
    static void XYZtoLABv1(double X, double Y, double Z, double& L, double& a, double& b);
    static void RGBtoLABv1(uint32_t colour, double& L, double& a, double& b);
    static void RGBtoXYZv2(int32_t red, int32_t green, int32_t blue, double& X, double& Y, double& Z);
    static void XYZtoLABv2(double X, double Y, double Z, double& L, double& a, double& b);
    static void RGBtoLABv2(uint32_t colour, double& L, double& a, double& b);
    // RGBtoLABv2 without its powers: L, a and b each within 1e-10 of it for every colour,
    // for searches that settle close calls with the exact values.
    static void RGBtoLABv2Estimate(uint32_t colour, double& L, double& a, double& b);
    // Delta E 1994 with the first colour as reference (not symmetric).
    static double cielab94(double L1, double a1, double b1, double L2, double a2, double b2);
    static double cielab(double L1, double a1, double b1, double L2, double a2, double b2);

    void SetLookupColour(uint32_t colour);
    double ColourDifference(uint32_t reference, uint32_t other) const;

private:
    LabColours Lookup(uint32_t colour) const;
    std::unordered_map<uint32_t, LabColours> m_cache;
};

uint64_t FindBestMatchingColour_CIELab(const uint32_t& colour, const uint32_t* palette, uint64_t count);
uint64_t FindBestMatchingColour_RGB(const uint32_t& colour, const uint32_t* palette, uint64_t count);
uint64_t FindBestMatchingColour_Custom(const uint32_t& colour, const uint32_t* palette, uint64_t count);

// A palette with its L*a*b* values worked out once, for many searches of one palette.
// Each entry's chroma and luma are kept too, so that a search can bound an entry's
// difference before working it out in full.
struct LabPalette {
    std::vector<uint32_t> colours;
    std::vector<CCIELabColours::LabColours> labs;
    std::vector<double> chromas;
    std::vector<double> lumas;
};
LabPalette MakeLabPalette(const uint32_t* palette, uint64_t count);
// The same index as the search over the plain palette, without converting it each time.
uint64_t FindBestMatchingColour_Custom(const uint32_t& colour, const LabPalette& palette);
// Luma-weighted RGB distance, 0 for equal colours, about 1 between black and white.
double CompareColours(const uint32_t& a, const uint32_t& b);

} // namespace QorSoftware::Graphics
