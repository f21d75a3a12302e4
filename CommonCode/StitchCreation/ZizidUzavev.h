#pragma once
// The photo-stitch entries of the picture assistant. Each replaces the design's
// content on success and returns true; on failure or a stop it leaves the design as
// it was and returns false. The receiver gets 100 either way, marked finished only
// on success.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/SubThreadProgress.h"
#include "Graphics/ColourMap32bit.h"
#include "StitchCreation/ColourTileZizidUzavev/BlockEffects.h"
#include "StitchCreation/MCPSParam.h"
#include "StitchList/SimpleDesign.h"

namespace QorSoftware::StitchCreation {

bool ZizidUzavevColour(IDesign* design, bool skipTransparent, int cellSize, int minStitch, int maxStitch,
                       const Graphics::CColourMap32bit* picture, CommonTypes::SizeI designSize, bool keepAspect,
                       const ColourData* palette, int count, unsigned* fabricColour, ISubThreadProgress* progress);

bool ZizidUzavevMonoLinear(IDesign* design, const Graphics::CColourMap32bit* picture, float angle,
                           CommonTypes::SizeI designSize, bool elliptical, const ColourData* threadColour,
                           int pixelSize, int bandHeight, bool detail, ISubThreadProgress* progress);

// Colour tiles of the block's colour choice, stitched with the satin density for satin
// tiles, else the fill density. An area that cannot hold one tile fails.
bool ZizidUzavevTile(IDesign* design, const Graphics::CColourMap32bit* picture, CommonTypes::SizeI designSize,
                     TPSParam::TileType tileType, int tileSize, TPSParam::StitchType stitchType, int satinDensity,
                     int fillDensity, TPSParam::StitchAngle stitchAngle, Block& block, ISubThreadProgress* progress);

} // namespace QorSoftware::StitchCreation
