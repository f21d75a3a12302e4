/*
 * Turns a picture into a mosaic of square, diamond or hexagon tiles and paints it over a copy of
 * that picture. GetTileImage drives the run: it sets the area, tile size and shape, samples one
 * colour per tile, reduces those colours to a palette or range, and fills the footprints. Sampling
 * and painting both go through MakeGrid and ForEachPixel, so area, size and shape must not change
 * between them. The tile colours, map size and colour range stay in the CBlockEffects object
 * afterwards.
 */
#include "StitchCreation/ColourTileZizidUzavev/BlockEffects.h"

#include "Graphics/ColourReduction.h"
#include "Maths/Rounding.h"
#include "StitchFormats/ThreadChartColours.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::StitchCreation {

using Graphics::CColourMap32bit;
using Maths::RoundHalfAwayFromZero;
using Maths::TruncateToInt;

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

} // namespace

// The tile grid mapped onto a picture of width x height pixels.
struct CBlockEffects::Grid {
    int columns = 0, rows = 0;
    int width = 0, height = 0;
    // Picture pixels per tile cell: a cell 20 wide on an area of 400, shown in 500 pixels, gives
    // 25.
    float sx = 0, sy = 0;
    // Borrowed from m_shape, so a Grid must not be used after SetTileTypeHandler replaces the
    // shape.
    const CStitchBlock* shape = nullptr;
    std::vector<CStitchBlock::Sline> lines;
    int templatePixels = 0;

    // Calls f(x, y) for every pixel of the tile's footprint; withRowLimit also stops at
    // the rows beyond the tile's own row band.
    template <class F>
    void ForEachPixel(int r, int c, bool withRowLimit, F f) const
    {
        const int top = RoundHalfAwayFromZero(r * shape->m_rowPitch * sy);
        const int shift = (r % 2 != 0) ? RoundHalfAwayFromZero(shape->m_oddRowShift * sx) : 0;
        const int left = shift + TruncateToInt(c * shape->m_columnPitch * sx);
        // The first pixel past the tile, cut with the same truncation as left. With sx 12.5 and a
        // column pitch of 1, columns 0 and 1 of an even row may span 0 to 11 and 12 to 24, with
        // neither gap nor overlap.
        const int right = shift + TruncateToInt((c * shape->m_columnPitch + 1) * sx);
        const int rowLimit = RoundHalfAwayFromZero((r * shape->m_rowPitch + 1) * sy);
        for (const CStitchBlock::Sline& line : lines) {
            const int y = top + line.y;
            // Breaking instead of skipping relies on the scanlines being in order of rising y.
            if (y >= height || (withRowLimit && y > rowLimit))
                break;
            const int x0 = left + line.xStart;
            if (line.xStart > line.xEnd || x0 >= right || x0 >= width)
                continue;
            const int x1 = std::min({left + line.xEnd, right - 1, width - 1});
            for (int x = std::max(x0, 0); x <= x1; ++x)
                f(x, y);
        }
    }
};

// Starting with the square gives GridSize and MakeGrid a shape to work with even before
// SetTileTypeHandler is called.
CBlockEffects::CBlockEffects() : m_shape(std::make_unique<CStitchBlockSquare>()), m_quantiser(Graphics::eSample8x8) {}

CBlockEffects::~CBlockEffects() = default;

void CBlockEffects::SetTileTypeHandler(CStitchBlock::StitchBlockTypes type)
{
    if (m_shape && m_shape->GetStitchBlockType() == type)
        return;
    if (type == CStitchBlock::Diamond)
        m_shape = std::make_unique<CStitchBlockDiamond>();
    else if (type == CStitchBlock::Hexagon)
        m_shape = std::make_unique<CStitchBlockHexagon>();
    else
        m_shape = std::make_unique<CStitchBlockSquare>();
}

SizeI CBlockEffects::GridSize() const
{
    const SizeI cell = m_shape->GetCellSize(m_tileSize);
    // A cell without extent gives no tiles rather than a division by zero.
    if (cell.width <= 0 || cell.height <= 0)
        return {0, 0};
    // Rounding up gives a partly filled last column its own tile: 390 over cells of 40 at a pitch
    // of 1 makes 10 columns.
    const double columns = std::ceil(m_area.width / (cell.width * m_shape->m_columnPitch));
    double rows = std::ceil(m_area.height / (m_shape->m_rowPitch * cell.height));
    // Shapes other than the square get one row fewer, so an area just one row high yields an empty
    // map.
    if (m_shape->GetStitchBlockType() != CStitchBlock::Square)
        rows -= 1;
    return {RoundHalfAwayFromZero(columns), RoundHalfAwayFromZero(rows)};
}

CBlockEffects::Grid CBlockEffects::MakeGrid(SizeI mapSize, SizeI picture) const
{
    Grid g;
    g.columns = mapSize.width;
    g.rows = mapSize.height;
    g.width = picture.width;
    g.height = picture.height;
    g.shape = m_shape.get();
    const SizeI cell = m_shape->GetCellSize(m_tileSize);
    // Divides by the area, so callers must rule out zero first: CreateTileMap does it through its
    // test of the grid size, ApplyMosiacOnBitmap by testing m_area itself.
    g.sx = static_cast<float>(cell.width) * static_cast<float>(picture.width) / static_cast<float>(m_area.width);
    g.sy = static_cast<float>(cell.height) * static_cast<float>(picture.height) / static_cast<float>(m_area.height);
    // Rounded up so that the template covers a fractional tile; ForEachPixel trims the excess on
    // the right.
    const SizeI templateSize{RoundHalfAwayFromZero(std::ceil(g.sx)), RoundHalfAwayFromZero(std::ceil(g.sy))};
    g.templatePixels = m_shape->GetShapeScanlines(g.lines, templateSize);
    return g;
}

// Fills colours row by row, one entry per tile. When the grid is empty only mapSize is written and
// colours keeps its old contents, so test mapSize before using them.
void CBlockEffects::CreateTileMap(const CColourMap32bit* picture, std::vector<uint32_t>& colours, SizeI& mapSize,
                                  bool averaging) const
{
    if (!picture)
        return;
    mapSize = GridSize();
    if (mapSize.width < 1 || mapSize.height < 1)
        return;
    const SizeI size = picture->GetSize();
    const Grid grid = MakeGrid(mapSize, size);
    const uint32_t* px = picture->GetData();
    colours.assign(size_t(mapSize.width) * size_t(mapSize.height), 0u);
    std::vector<uint32_t> collected;
    for (int r = 0; r < mapSize.height; ++r)
        for (int c = 0; c < mapSize.width; ++c) {
            collected.clear();
            grid.ForEachPixel(r, c, false, [&](int x, int y) {
                const uint32_t w = px[size_t(y) * size_t(size.width) + size_t(x)];
                if ((w >> 24) == 0xFF)
                    collected.push_back(w);
            });
            const size_t n = collected.size();
            uint32_t colour = 0;
            // A tile needs more than a quarter of the template in opaque pixels, or it stays 0,
            // fully transparent. With 100 template pixels, 25 are too few and 26 are enough.
            // Testing n > 0 as well guards the division when the template has under four pixels.
            if (n > size_t(grid.templatePixels / 4) && n > 0) {
                if (averaging) {
                    uint64_t sum[3] = {0, 0, 0};
                    for (const uint32_t w : collected)
                        for (int k = 0; k < 3; ++k)
                            sum[k] += (w >> (8 * k)) & 0xFF;
                    colour = kOpaque;
                    for (int k = 0; k < 3; ++k)
                        colour |= uint32_t(sum[k] / n) << (8 * k);
                } else {
                    // The longest run of equal values; an equal run later does not win.
                    std::sort(collected.begin(), collected.end());
                    size_t best = 0;
                    for (size_t i = 0; i < n && best < n / 2;) {
                        size_t j = i;
                        while (j < n && collected[j] == collected[i])
                            ++j;
                        if (j - i > best) {
                            best = j - i;
                            colour = collected[i];
                        }
                        i = j;
                    }
                }
            }
            colours[size_t(r) * size_t(mapSize.width) + size_t(c)] = colour;
        }
}

// Tiles with colour 0 are painted too, which makes their footprint transparent. Where footprints
// overlap, the later tile wins.
void CBlockEffects::ApplyMosiacOnBitmap(CColourMap32bit* image, const std::vector<uint32_t>& colours,
                                        SizeI mapSize) const
{
    if (!image || mapSize.width < 1 || mapSize.height < 1 || m_area.width <= 0 || m_area.height <= 0 ||
        colours.size() < size_t(mapSize.width) * size_t(mapSize.height))
        return;
    const SizeI size = image->GetSize();
    const Grid grid = MakeGrid(mapSize, size);
    uint32_t* px = image->GetData();
    for (int r = 0; r < mapSize.height; ++r)
        for (int c = 0; c < mapSize.width; ++c) {
            const uint32_t colour = colours[size_t(r) * size_t(mapSize.width) + size_t(c)];
            grid.ForEachPixel(r, c, true,
                              [&](int x, int y) { px[size_t(y) * size_t(size.width) + size_t(x)] = colour; });
        }
}

// If the quantiser fails, both members are left empty and the caller's palette is unchanged.
void CBlockEffects::DecideAutoColourRange(const CColourMap32bit* image, int count, std::vector<ColourData>& palette)
{
    m_colourRange.clear();
    m_palette.clear();
    m_quantiser.picture = image;
    if (!m_quantiser.RunMedianQ(256))
        return;
    m_quantiser.GetAutoColorRange(m_colourRange, static_cast<unsigned long>(std::max(count, 0)), false);
    for (const Graphics::ColorRangeEntry& entry : m_colourRange) {
        ColourData thread;
        // The range holds red and blue the other way round from ColourData, hence the swap. Two
        // entries may land on the same thread; both are kept, so m_palette matches m_colourRange
        // index by index.
        StitchFormats::GetNearestColourData(thread, Graphics::SwapRedBlue(entry.first) & 0x00FFFFFFu, 3);
        m_palette.push_back(thread);
    }
    palette = m_palette;
}

void CBlockEffects::UseManualColourRange(const std::vector<ColourData>& threads)
{
    m_palette = threads;
    m_colourRange.clear();
    // A red thread 0x000000FF becomes the opaque range entry 0xFFFF0000.
    for (const ColourData& t : threads)
        m_colourRange.emplace_back((Graphics::SwapRedBlue(t.colours[0]) & 0x00FFFFFFu) | kOpaque, 1u);
}

void CBlockEffects::UseManualColourRange(const Graphics::ColorRange& range)
{
    m_palette.clear();
    m_colourRange = range;
}

std::unique_ptr<CColourMap32bit> CBlockEffects::CreateBitmapFromColorArray(const std::vector<uint32_t>& colours,
                                                                           SizeI size)
{
    if (size.width < 1 || size.height < 1 || colours.size() != size_t(size.width) * size_t(size.height))
        return nullptr;
    auto image = std::make_unique<CColourMap32bit>();
    image->SetData(colours.data(), uint32_t(size.width), uint32_t(size.height));
    return image;
}

SizeI CBlockEffects::GetColorArrayFromBitmap(const CColourMap32bit* image, std::vector<uint32_t>& colours)
{
    if (!image)
        return {0, 0};
    const SizeI size = image->GetSize();
    const uint32_t* px = image->GetData();
    colours.assign(px, px + size_t(std::max(size.width, 0)) * size_t(std::max(size.height, 0)));
    return size;
}

// palette and range are inputs that may also be filled: the automatic count writes palette, and
// the last branch writes range. A caller that passes the filled ones again gets those colours
// reused instead of a new choice. Returns null when there is no picture or the tile type is
// unknown.
std::unique_ptr<CColourMap32bit> GetTileImage(CBlockEffects& effects, const CColourMap32bit* picture, int tileType,
                                              SizeI designSize, int tileSize, std::vector<ColourData>& palette,
                                              int autoColourCount, Graphics::ColorRange& range)
{
    if (!picture)
        return nullptr;
    CStitchBlock::StitchBlockTypes shape = CStitchBlock::Square;
    switch (tileType) {
    case TPSParam::Diamond:
        shape = CStitchBlock::Diamond;
        // A size of 20 becomes 35 for diamonds and, in the hexagon case, 17.
        tileSize = RoundHalfAwayFromZero(tileSize * 1.732);
        break;
    case TPSParam::Square: break;
    case TPSParam::Hexagon:
        shape = CStitchBlock::Hexagon;
        tileSize = RoundHalfAwayFromZero(tileSize * 1.732 * 0.5);
        break;
    default: return nullptr;
    }
    const SizeI design = GetDesignSize(picture, designSize);
    effects.m_area = {design.width - 10, design.height - 10};
    effects.m_tileSize = tileSize;
    effects.m_tileType = shape;
    effects.SetTileTypeHandler(shape);
    effects.CreateTileMap(picture, effects.m_tileColours, effects.m_mapSize, true);

    std::unique_ptr<CColourMap32bit> tiles =
        CBlockEffects::CreateBitmapFromColorArray(effects.m_tileColours, effects.m_mapSize);
    if (tiles) {
        if (!palette.empty()) {
            effects.UseManualColourRange(palette);
        } else if (!range.empty()) {
            effects.UseManualColourRange(range);
        } else if (autoColourCount != 0) {
            effects.DecideAutoColourRange(tiles.get(), autoColourCount, palette);
        } else {
            Graphics::CICRMedianQuant quantiser(Graphics::eSample8x8);
            quantiser.skipTransparent = true;
            int count = 0, levels = 0;
            // The colours are taken from the original picture here, not from the averaged tiles as
            // in the branch above.
            Graphics::FillAutoColourRange(picture, nullptr, 1, &quantiser, count, levels, range);
            std::reverse(range.begin(), range.end());
            effects.UseManualColourRange(range);
        }
        if (auto remapped = Graphics::RemapSrcBmpToDestBmpWithColourBlending(*tiles, effects.m_colourRange))
            tiles = std::move(remapped);
        if (tiles->GetSize() != effects.m_mapSize)
            effects.m_mapSize = tiles->GetSize();
        CBlockEffects::GetColorArrayFromBitmap(tiles.get(), effects.m_tileColours);
    }

    std::unique_ptr<CColourMap32bit> preview = picture->Clone();
    // With an empty map this paints nothing, so the caller gets a plain copy of the picture.
    effects.ApplyMosiacOnBitmap(preview.get(), effects.m_tileColours, effects.m_mapSize);
    return preview;
}

std::unique_ptr<CColourMap32bit> GetTileImage(CBlockEffects& effects, TPSParam& param)
{
    if (param.block)
        return GetTileImage(effects, param.picture, param.tileType, param.designSize, param.tileSize,
                            param.block->palette, param.block->autoColourCount, param.block->colourRange);
    // Without a block there is no palette, range or count to pass, so the colours come from the
    // picture itself and are dropped on return.
    std::vector<ColourData> palette;
    Graphics::ColorRange range;
    return GetTileImage(effects, param.picture, param.tileType, param.designSize, param.tileSize, palette, 0, range);
}

std::unique_ptr<CColourMap32bit> GetTileImage(TPSParam& param)
{
    // The tile map and palette vanish with this local object; the overload that takes a
    // CBlockEffects lets the caller keep them.
    CBlockEffects effects;
    return GetTileImage(effects, param);
}

} // namespace QorSoftware::StitchCreation
