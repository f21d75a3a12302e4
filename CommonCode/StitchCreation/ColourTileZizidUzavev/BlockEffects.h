#pragma once
// The colour-tile photo stitch, picture side: a grid of equal tiles (squares, diamonds
// or hexagons) over the design area, each tile coloured with the average of the
// picture under it, the tile colours reduced to the chosen threads, and a mosaic
// preview of the picture.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/ColorCount.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/MedianQuant.h"
#include "StitchCreation/ColourTileZizidUzavev/StitchBlock.h"
#include "StitchCreation/MCPSParam.h"
#include "StitchList/ColourData.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchCreation {

// The colour choice of one run.
struct Block {
    std::vector<ColourData> palette;  // the threads to use
    int autoColourCount = 0;          // colours to choose automatically; 0 lets the quantiser decide
    Graphics::ColorRange colourRange; // colours 0xAARRGGBB with pixel counts
};

// The preview entry's parameters; the fields read here.
struct TPSParam {
    enum TileType : int32_t { Diamond = 0, Square = 1, Hexagon = 2 };
    enum StitchType : int32_t { Satin = 0, Fill = 1 };
    enum StitchAngle : int32_t { Straight = 0, Diagonal = 1 };

    const Graphics::CColourMap32bit* picture = nullptr;
    SizeI designSize{};
    TileType tileType = Square;
    int tileSize = 0;
    Block* block = nullptr; // not owned; may be null
};

class CBlockEffects {
public:
    CBlockEffects();
    virtual ~CBlockEffects();
    CBlockEffects(const CBlockEffects&) = delete;
    CBlockEffects& operator=(const CBlockEffects&) = delete;

    // Replaces the shape unless it already has this type.
    void SetTileTypeHandler(CStitchBlock::StitchBlockTypes type);
    // One colour per tile, row-major, from the fully opaque pixels under it: their
    // average (or the most frequent value) when they cover more than a quarter of the
    // tile, else 0.
    void CreateTileMap(const Graphics::CColourMap32bit* picture, std::vector<uint32_t>& colours, SizeI& mapSize,
                       bool averaging) const;
    // Paints every tile's footprint with its colour.
    void ApplyMosiacOnBitmap(Graphics::CColourMap32bit* image, const std::vector<uint32_t>& colours,
                             SizeI mapSize) const;
    void DecideAutoColourRange(const Graphics::CColourMap32bit* image, int count, std::vector<ColourData>& palette);
    void UseManualColourRange(const std::vector<ColourData>& threads);
    void UseManualColourRange(const Graphics::ColorRange& range);
    // Null unless there are width x height colours (and at least one).
    static std::unique_ptr<Graphics::CColourMap32bit> CreateBitmapFromColorArray(const std::vector<uint32_t>& colours,
                                                                                SizeI size);
    static SizeI GetColorArrayFromBitmap(const Graphics::CColourMap32bit* image, std::vector<uint32_t>& colours);

    SizeI m_area{0, 0};
    int m_tileSize = 0;
    std::unique_ptr<CStitchBlock> m_shape;
    int m_tileType = CStitchBlock::Square;
    Graphics::CICRMedianQuant m_quantiser;
    Graphics::ColorRange m_colourRange;
    std::vector<ColourData> m_palette;
    bool m_useBackground = false;
    const ColourData* m_background = nullptr;
    SizeI m_mapSize{0, 0};
    std::vector<uint32_t> m_tileColours;

private:
    struct Grid;
    Grid MakeGrid(SizeI mapSize, SizeI picture) const;
    SizeI GridSize() const;
};

// Sets up the effects for the picture and returns the mosaic preview; null without a
// picture or for an unknown tile type. Without palette, range or count the quantiser
// chooses the colours from the whole picture and they are left in range.
std::unique_ptr<Graphics::CColourMap32bit> GetTileImage(CBlockEffects& effects,
                                                        const Graphics::CColourMap32bit* picture, int tileType,
                                                        SizeI designSize, int tileSize,
                                                        std::vector<ColourData>& palette, int autoColourCount,
                                                        Graphics::ColorRange& range);
std::unique_ptr<Graphics::CColourMap32bit> GetTileImage(CBlockEffects& effects, TPSParam& param);
std::unique_ptr<Graphics::CColourMap32bit> GetTileImage(TPSParam& param);

} // namespace QorSoftware::StitchCreation
