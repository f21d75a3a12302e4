/*
 * One CIpBmp serves one filter run: InitBitmap first, then Process or SThin, then MakeBitmap. The
 * steps share m_map, whose rows include the border, and the object and background colours set at
 * loading. Process picks the filter and its structuring element.
 */
#pragma once
// The cleaning filters' working copy of a picture: pixel words with a mark byte beside
// red, green and blue, optionally framed by a border, and the filters that run on it
// (dilation, foreground expansion, edge finder, edge enhancer, thinning, depixelator).
#include "Fundamentals/CommonTypes.h"
#include "Graphics/ColourMap32bit.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::Graphics {

using CommonTypes::PointI;
using CommonTypes::SizeI;

// The mark byte is thinning's scratch space; pixels built from colour words start with 0.
struct CMyRGB {
    uint8_t flag = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    CMyRGB() = default;
    CMyRGB(uint8_t f, uint8_t r, uint8_t g, uint8_t b) : flag(f), red(r), green(g), blue(b) {}
    // From a colour word (red lowest); the top byte is ignored.
    explicit CMyRGB(uint32_t colour)
        : flag(0), red(colour & 0xFF), green((colour >> 8) & 0xFF), blue((colour >> 16) & 0xFF)
    {
    }
    // Red 1, green 2, blue 3 gives 0xFF030201; the mark is dropped.
    uint32_t ToColour() const { return red | uint32_t(green) << 8 | uint32_t(blue) << 16 | 0xFF000000u; }
    bool SameColour(const CMyRGB& o) const { return red == o.red && green == o.green && blue == o.blue; }
    // Compares the mark as well, so a pixel flagged 255 differs from a background of the same
    // colour; use SameColour where marks are in play.
    friend bool operator==(const CMyRGB& a, const CMyRGB& b)
    {
        return a.flag == b.flag && a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
};
static_assert(sizeof(CMyRGB) == 4);

// A set of offsets around a pixel, with one code for each offset.
class CStructuringElement {
public:
    CStructuringElement(std::vector<PointI> points, std::vector<int32_t> info = {});
    virtual ~CStructuringElement() = default;

    int32_t count = 0;
    std::vector<PointI> points;
    // Read by the edge enhancer: 1 must equal the centre, 0 must differ, 2 must differ and is
    // cleared on a match.
    std::vector<int32_t> info;
};

// Shared elements, built once.
std::pair<const PointI*, int> Get3x3Array();
const CStructuringElement& Get3x3();
const CStructuringElement& Get3x3Cross();

enum IP_FUNCTION : int32_t {
    IP_DILATE_OBJECT = 0,
    IP_EXPAND_FOREGROUND = 1,
    IP_EDGE_FINDER = 2,
    IP_DEPIXELATOR = 3,
    // Handled exactly like IP_DEPIXELATOR.
    IP_DEPIXELATOR_2 = 4,
    IP_EDGE_ENHANCER = 5,
};

class CIpBmp {
public:
    CIpBmp();
    virtual ~CIpBmp() = default;

    bool InitBitmap(const CColourMap32bit* picture, uint32_t a, uint32_t e, int borderWidth, CMyRGB borderColour);
    void InitBitmap(const CMyRGB* pixels, const SizeI& size, uint32_t a, uint32_t e, int borderWidth,
                    CMyRGB borderColour);
    bool SetupBitmap(const CColourMap32bit* picture, CMyRGB fill);
    void InitBmpMemory(const SizeI& size);
    void SetAllMarkFlags(uint8_t flag);

    void Process(IP_FUNCTION function, int parameter);
    void ProcessDilate(bool objectMode);
    void ProcessEdgeFinder();
    void ProcessEdgeEnhancer();
    void RunEETemplates(int col, int row);
    void ProcessDepixelator();

    // Thinning of the lines of one colour; every mark flag must be 255 first.
    void SThin(uint32_t colour);
    void SStripping();
    bool SSM1(int x, int y) const;
    bool SSM2(int x, int y) const;
    bool SSM3(int x, int y) const;
    bool SSM4(int x, int y) const;
    int Neighbours(int x, int y) const;
    int SSConectivity(int x, int y) const;
    bool SSPurge();

    void MakeTempRGBMap();
    void DeleteTempRGBMap();
    void MakeAndClearTempRGBMap();
    void translateNoCheck(int x, int y);
    void translateBgCheck(int x, int y);
    bool IfSEMatch(int x, int y) const;

    void MakeBitmap(CColourMap32bit* picture) const;
    void MakeBitmap(CMyRGB* pixels) const;

    CMyRGB m_background;
    CMyRGB m_object;
    // Row by row, m_W * m_H pixels with the border included.
    std::vector<CMyRGB> m_map;
    std::vector<CMyRGB> m_temp;
    // Not owned; it points to one of the shared static elements.
    const CStructuringElement* m_element = nullptr;
    std::vector<std::unique_ptr<CStructuringElement>> m_elements; // pairs, 9 x 9 square, T0..T8
    CMyRGB m_borderColour{0, 255, 255, 255};
    int m_border = 0;
    // Capitals include the border, small letters do not: 100 x 80 with border 5 gives m_W 110, m_H
    // 90 and m_N 9900.
    int m_W = 0, m_H = 0, m_w = 0, m_h = 0, m_N = 0;
    int m_depixelatorThreshold = 0;
    CMyRGB m_thinColour;

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_W && y < m_H; }
    // Has no range check, so callers test Inside first or keep a margin from the edge.
    const CMyRGB& At(int x, int y) const { return m_map[static_cast<size_t>(y) * m_W + x]; }
    // Ignores the mark, so a marked pixel still counts as object until SSPurge recolours it.
    bool IsObject(int x, int y) const { return At(x, y).SameColour(m_thinColour); }
    void SetSizes(int w, int h);
    void MarkPass(int mark, int y0, int y1, int x0, int x1);
};

} // namespace QorSoftware::Graphics
