/*
 * Loads pixels into a bordered map, runs neighbourhood filters on it and writes the inner part
 * back. Dilation and the edge finder read m_map, write m_temp and swap the two at the end, so a
 * result never feeds the same pass. The edge enhancer works the other way round, comparing with a
 * snapshot in m_temp and clearing pixels in m_map. Comparisons with the background include the
 * mark byte, so these filters expect it to be 0.
 */
#include "Graphics/BitmapFilters/IpBmp.h"

#include "Graphics/BitmapFilters/Depixelator.h"

#include <algorithm>

namespace QorSoftware::Graphics {

// The count is declared before the points, so it is initialised first and reads the size before
// the vector is moved away.
CStructuringElement::CStructuringElement(std::vector<PointI> pts, std::vector<int32_t> cells)
    : count(static_cast<int32_t>(pts.size())), points(std::move(pts)), info(std::move(cells))
{
    // Pads missing codes with 0 or drops surplus ones, so that info can be indexed with any
    // point's index.
    info.resize(points.size(), 0);
}

std::pair<const PointI*, int> Get3x3Array()
{
    // Raster order, matching the cell order of the templates that are paired with these offsets.
    static const PointI offsets[9] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    return {offsets, 9};
}

const CStructuringElement& Get3x3()
{
    static const CStructuringElement element(std::vector<PointI>(Get3x3Array().first, Get3x3Array().first + 9));
    return element;
}

const CStructuringElement& Get3x3Cross()
{
    static const CStructuringElement element({{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}});
    return element;
}

namespace {

// Edge-enhancer templates T0..T8, cells in raster order.
constexpr int32_t kTemplates[9][9] = {
    {2, 2, 2, 1, 1, 1, 1, 1, 1}, {2, 2, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 2, 1, 1, 1, 1, 1, 1},
    {0, 2, 1, 2, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 2, 2, 2, 1, 1, 2, 1, 1},
    {0, 2, 1, 2, 1, 1, 2, 1, 1}, {1, 2, 0, 1, 1, 2, 1, 1, 2}, {0, 2, 0, 2, 1, 2, 1, 1, 1},
};

} // namespace

// The order matters: two pairs at 0 and 1, the square at 2 and the templates from 3 on, where
// RunEETemplates starts.
CIpBmp::CIpBmp()
{
    m_elements.push_back(std::make_unique<CStructuringElement>(std::vector<PointI>{{0, 0}, {1, 0}}));
    m_elements.push_back(std::make_unique<CStructuringElement>(std::vector<PointI>{{0, 0}, {0, 1}}));
    std::vector<PointI> square;
    for (int y = -4; y <= 4; ++y)
        for (int x = -4; x <= 4; ++x)
            square.push_back({x, y});
    m_elements.push_back(std::make_unique<CStructuringElement>(std::move(square)));
    const auto [offsets, n] = Get3x3Array();
    for (const auto& cells : kTemplates)
        m_elements.push_back(std::make_unique<CStructuringElement>(std::vector<PointI>(offsets, offsets + n),
                                                                   std::vector<int32_t>(cells, cells + 9)));
    m_element = &Get3x3();
}

void CIpBmp::SetSizes(int w, int h)
{
    m_w = w;
    m_h = h;
    m_W = w + 2 * m_border;
    m_H = h + 2 * m_border;
    m_N = m_W * m_H;
}

// The border width and colour must be set before SetupBitmap, which sizes and fills the map with
// them.
bool CIpBmp::InitBitmap(const CColourMap32bit* picture, uint32_t a, uint32_t e, int borderWidth, CMyRGB borderColour)
{
    m_borderColour = borderColour;
    m_border = std::max(borderWidth, 0);
    SetupBitmap(picture, CMyRGB(e));
    m_object = CMyRGB(a);
    m_background = CMyRGB(e);
    return true;
}

void CIpBmp::InitBitmap(const CMyRGB* pixels, const SizeI& size, uint32_t a, uint32_t e, int borderWidth,
                        CMyRGB borderColour)
{
    m_borderColour = borderColour;
    m_border = std::max(borderWidth, 0);
    InitBmpMemory(size);
    // Input rows are m_w long and map rows m_W long, so each row is copied separately and shifted
    // by the border on both axes.
    for (int y = 0; y < m_h; ++y)
        std::copy(pixels + static_cast<size_t>(y) * m_w, pixels + static_cast<size_t>(y + 1) * m_w,
                  m_map.begin() + static_cast<std::ptrdiff_t>(y + m_border) * m_W + m_border);
    m_object = CMyRGB(a);
    m_background = CMyRGB(e);
}

// A null picture counts as 0 x 0, leaving at most the border; a picture without data leaves the
// map as InitBmpMemory filled it.
bool CIpBmp::SetupBitmap(const CColourMap32bit* picture, CMyRGB fill)
{
    const SizeI size = picture ? picture->GetSize() : SizeI{0, 0};
    InitBmpMemory(size);
    const uint32_t* px = picture ? picture->GetData() : nullptr;
    if (px == nullptr)
        return true;
    for (int y = 0; y < m_h; ++y) {
        CMyRGB* row = m_map.data() + static_cast<size_t>(y + m_border) * m_W + m_border;
        for (int x = 0; x < m_w; ++x) {
            const uint32_t word = *px++;
            // Even alpha 254 counts as transparent here and takes the fill colour.
            row[x] = (word >> 24) < 255 ? fill : CMyRGB(word);
        }
    }
    return true;
}

void CIpBmp::InitBmpMemory(const SizeI& size)
{
    SetSizes(std::max(size.width, 0), std::max(size.height, 0));
    // The border colour goes over the whole map at first; the loader then overwrites the inner
    // part.
    m_map.assign(static_cast<size_t>(m_N), m_border != 0 ? m_borderColour : CMyRGB());
}

void CIpBmp::SetAllMarkFlags(uint8_t flag)
{
    for (CMyRGB& p : m_map)
        p.flag = flag;
}

void CIpBmp::Process(IP_FUNCTION function, int parameter)
{
    switch (function) {
    case IP_DILATE_OBJECT:
        m_element = &Get3x3();
        ProcessDilate(true);
        break;
    case IP_EXPAND_FOREGROUND:
        m_element = &Get3x3();
        ProcessDilate(false);
        break;
    case IP_EDGE_FINDER:
        m_element = &Get3x3();
        ProcessEdgeFinder();
        break;
    case IP_DEPIXELATOR:
    case IP_DEPIXELATOR_2:
        // Kept in a member because ProcessDepixelator takes no arguments; the other filters ignore
        // the parameter.
        m_depixelatorThreshold = parameter;
        ProcessDepixelator();
        break;
    case IP_EDGE_ENHANCER:
        ProcessEdgeEnhancer();
        break;
    default:
        break;
    }
}

void CIpBmp::MakeTempRGBMap() { m_temp = m_map; }
void CIpBmp::DeleteTempRGBMap() { m_temp.clear(); }
void CIpBmp::MakeAndClearTempRGBMap() { m_temp.resize(static_cast<size_t>(m_N), m_background); }

// Stamps the pixel's colour over the element's area in m_temp, whatever was there. m_temp must
// already have the map's size.
void CIpBmp::translateNoCheck(int x, int y)
{
    const CMyRGB value = At(x, y);
    for (const PointI& o : m_element->points)
        if (Inside(x + o.x, y + o.y))
            m_temp[static_cast<size_t>(y + o.y) * m_W + (x + o.x)] = value;
}

// The background test reads m_map, not m_temp, so where two colours reach the same background
// pixel the one scanned later wins: in a row A, background, B the middle becomes B.
void CIpBmp::translateBgCheck(int x, int y)
{
    const CMyRGB value = At(x, y);
    for (const PointI& o : m_element->points)
        if (Inside(x + o.x, y + o.y) && At(x + o.x, y + o.y) == m_background)
            m_temp[static_cast<size_t>(y + o.y) * m_W + (x + o.x)] = value;
}

// Cells outside the map are passed over and so cannot cause a mismatch.
bool CIpBmp::IfSEMatch(int x, int y) const
{
    for (const PointI& o : m_element->points)
        if (Inside(x + o.x, y + o.y) && At(x + o.x, y + o.y) == m_background)
            return false;
    return true;
}

// Object mode lets the object colour overwrite any neighbour; the other mode lets every
// non-background colour spread, but only into background. Growth is one pixel per call because
// m_map stays unchanged until the swap.
void CIpBmp::ProcessDilate(bool objectMode)
{
    MakeTempRGBMap();
    for (int y = 0; y < m_H; ++y)
        for (int x = 0; x < m_W; ++x) {
            const CMyRGB& p = At(x, y);
            if (objectMode) {
                if (p == m_object) {
                    for (const PointI& o : m_element->points)
                        if (Inside(x + o.x, y + o.y))
                            m_temp[static_cast<size_t>(y + o.y) * m_W + (x + o.x)] = m_object;
                }
            } else if (!(p == m_background)) {
                translateBgCheck(x, y);
            }
        }
    m_map.swap(m_temp);
    DeleteTempRGBMap();
}

// Keeps a pixel if its 3 x 3 area holds background, diagonals included, and turns the rest into
// background. A solid 5 x 5 block loses its inner 9 pixels and keeps a ring of 16.
void CIpBmp::ProcessEdgeFinder()
{
    m_temp.assign(static_cast<size_t>(m_N), m_background);
    for (int y = 0; y < m_H; ++y)
        for (int x = 0; x < m_W; ++x)
            for (const PointI& o : m_element->points)
                if (Inside(x + o.x, y + o.y) && At(x + o.x, y + o.y) == m_background) {
                    m_temp[static_cast<size_t>(y) * m_W + x] = At(x, y);
                    break;
                }
    m_map.swap(m_temp);
    DeleteTempRGBMap();
}

void CIpBmp::ProcessEdgeEnhancer()
{
    MakeTempRGBMap();
    for (int y = 0; y < m_H; ++y)
        for (int x = 0; x < m_W; ++x)
            if (!(At(x, y) == m_background))
                RunEETemplates(x, y);
    DeleteTempRGBMap();
}

// Tries each template in four orientations around one pixel of colour C. Code 1 demands C, while 0
// and 2 demand another colour, and a match turns the 2 cells into background. T0, for instance,
// clears a top row that differs from C when the other six cells are C. The centre's code is 1 in
// each template, so C itself survives.
void CIpBmp::RunEETemplates(int col, int row)
{
    const CMyRGB C = At(col, row);
    for (int o = 0; o < 4; ++o) {
        for (size_t t = 3; t < 12 && t < m_elements.size(); ++t) {
            const CStructuringElement& tpl = *m_elements[t];
            // The cell above the centre, offset (0, -1), falls above, left, below and right as o
            // goes from 0 to 3.
            auto position = [&](const PointI& d) -> PointI {
                switch (o) {
                case 0:
                    return {col + d.x, row + d.y};
                case 1:
                    return {col + d.y, row - d.x};
                case 2:
                    return {col - d.x, row - d.y};
                default:
                    return {col - d.y, row - d.x};
                }
            };
            bool accepted = true;
            for (int k = 0; k < tpl.count && accepted; ++k) {
                const PointI p = position(tpl.points[k]);
                // Cells beyond the map count as fitting, so templates also work at its edge.
                if (!Inside(p.x, p.y))
                    continue;
                const bool same = m_temp[static_cast<size_t>(p.y) * m_W + p.x] == C;
                accepted = tpl.info[k] == 1 ? same : !same;
            }
            if (!accepted)
                continue;
            for (int k = 0; k < tpl.count; ++k) {
                const PointI p = position(tpl.points[k]);
                if (tpl.info[k] == 2 && Inside(p.x, p.y))
                    m_map[static_cast<size_t>(p.y) * m_W + p.x] = m_background;
            }
        }
    }
}

// Copies just the area both sizes share, with the picture's own width as row stride. The border is
// left out and alpha becomes 255.
void CIpBmp::MakeBitmap(CColourMap32bit* picture) const
{
    if (picture == nullptr || picture->GetData() == nullptr)
        return;
    const SizeI size = picture->GetSize();
    const int w = std::min(m_w, size.width), h = std::min(m_h, size.height);
    uint32_t* px = picture->GetData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * size.width + x] = At(x + m_border, y + m_border).ToColour();
}

// The buffer must hold m_w * m_h pixels; mark bytes are copied along with the colours.
void CIpBmp::MakeBitmap(CMyRGB* pixels) const
{
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            pixels[static_cast<size_t>(y) * m_w + x] = At(x + m_border, y + m_border);
}

void CIpBmp::ProcessDepixelator()
{
    // Runs over the whole map, border included, and changes it in place.
    Depixelate(m_map, m_W, m_H, m_depixelatorThreshold, m_background, true);
}

} // namespace QorSoftware::Graphics
