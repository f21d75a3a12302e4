#pragma once
// The colour-tile photo stitch: a grid of equal tiles (squares, diamonds or hexagons)
// over the design area, each tile coloured with the average of the picture under it,
// the tile colours reduced to the chosen threads, a mosaic preview of the picture, and
// the design that stitches every tile in its thread.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/ColorCount.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/MedianQuant.h"
#include "StitchCreation/ColourTileZizidUzavev/StitchBlock.h"
#include "StitchCreation/MCPSParam.h"
#include "StitchList/ColourData.h"
#include "StitchList/SimpleDesign.h"

#include <memory>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware::StitchCreation {

using CommonTypes::RectI;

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

    // The design of the current tile map: thread by thread the tiles of its colour along
    // a short route, each a pattern fill or satin columns, stitched and shrunk to the area
    // when it came out larger. Null without palette and colour range, or when the area
    // cannot hold one tile; an empty design when no tile has a thread's colour. Builds
    // m_palette from the colour range when it is empty.
    std::unique_ptr<IDesign> CreateDesign(bool diagonal, bool satin, int density);
    // The objects CreateDesign stitches, appended to the list; false (nothing appended)
    // where CreateDesign gives null.
    bool AddTileObjects(ShapeListObjects::CShapeList& list, bool diagonal, bool satin, int density);
    // The tile outline about the centre, starting at its point nearest to the entry and
    // closed; exitIndex is the outline point nearest to the exit.
    void GetShapePoint(PointI centre, SizeI size, PointI entry, PointI exit, std::vector<PointI>& outline,
                       int& exitIndex, std::vector<int>& types) const;
    // The satin rungs (consecutive point pairs) across the tile for the stitching angle.
    void GetSatinObjectInfo(PointI centre, SizeI size, int angle, std::vector<PointI>& rungs, std::vector<int>& types,
                            bool diagonal) const;
    // A jump from `from` to `to` kept within bounds, then a lock stitch back along it when
    // the jump is longer than the lock; nothing when the start is already reached.
    static void MakeTieAtTileStart(ShapeListObjects::CShapeList& list, PointI from, PointI to, RectI bounds);
    // The factor a stitched design of these bounds is shrunk by to fit the area; 1 when
    // it fits with the allowed overhang.
    static double AreaFitScale(SizeI area, RectI bounds);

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
