/*
 * Turns a picture into a stitch design and hands it to the caller's design object. Each entry
 * function checks what its own method needs, lets a creator build a separate design, and passes
 * that to Deliver, which copies it over and reports the end. A check that fails leaves the result
 * null, so bad input and a creator that gives nothing take the same way out: no change to the
 * target and a false return.
 */
#include "StitchCreation/ZizidUzavev.h"

#include "StitchCreation/BmpStCreator.h"
#include "StitchCreation/LinearZizidUzavev/MonoPictureStitchMaker.h"
#include "StitchCreation/MonoStitchLinear.h"
#include "StitchCreation/ProgressReporting.h"

namespace QorSoftware::StitchCreation {

namespace {

// Takes ownership of the finished design and frees it on return, since the target gets a copy. A
// null result or a null target leaves the target untouched.
bool Deliver(std::unique_ptr<IDesign> result, IDesign* design, ISubThreadProgress* progress)
{
    if (!result || !design) {
        ReportFailedEnd(progress);
        return false;
    }
    CSimpleDesign::Copy(*result, *design, true);
    // The 100 comes after the copy, so a receiver that reacts to it finds the design already
    // filled.
    ReportProgress(progress, 100);
    return true;
}

} // namespace

bool ZizidUzavevColour(IDesign* design, bool skipTransparent, int cellSize, int minStitch, int maxStitch,
                       const Graphics::CColourMap32bit* picture, CommonTypes::SizeI designSize, bool keepAspect,
                       const ColourData* palette, int count, unsigned* fabricColour, ISubThreadProgress* progress)
{
    std::unique_ptr<IDesign> result;
    // The cell size divides the design size.
    if (cellSize >= 1) {
        CBmpStCreator creator;
        creator.m_progress = progress;
        creator.m_skipTransparent = skipTransparent;
        creator.m_cellSize = cellSize;
        creator.m_minStitch = minStitch;
        creator.m_maxStitch = maxStitch;
        result = creator.CreateMultiColourDesign(picture, designSize, keepAspect, palette, count, fabricColour);
    }
    return Deliver(std::move(result), design, progress);
}

bool ZizidUzavevMonoLinear(IDesign* design, const Graphics::CColourMap32bit* picture, float angle,
                           CommonTypes::SizeI designSize, bool elliptical, const ColourData* threadColour,
                           int pixelSize, int bandHeight, bool detail, ISubThreadProgress* progress)
{
    std::unique_ptr<IDesign> result;
    // The colour is dereferenced in the call below, so a null pointer must skip the whole
    // creation.
    if (threadColour) {
        CMonoStitchLinear linear(progress);
        // The angle is turned to the opposite sense: 30 is passed on as 330, and 0 as 360.
        result = linear.CreateMonoLinearDesign(picture, 360 - angle, designSize, elliptical, *threadColour, pixelSize,
                                               bandHeight, detail);
    }
    return Deliver(std::move(result), design, progress);
}

bool ZizidUzavevTile(IDesign* design, const Graphics::CColourMap32bit* picture, CommonTypes::SizeI designSize,
                     TPSParam::TileType tileType, int tileSize, TPSParam::StitchType stitchType, int satinDensity,
                     int fillDensity, TPSParam::StitchAngle stitchAngle, Block& block, ISubThreadProgress* progress)
{
    std::unique_ptr<IDesign> result;
    if (picture) {
        // GetTileImage fills this object and CreateDesign then stitches from it, so both must use
        // the same one, in this order.
        CBlockEffects effects;
        // Without a preview (an unknown tile type) the effects were not set up.
        if (GetTileImage(effects, picture, tileType, designSize, tileSize, block.palette, block.autoColourCount,
                         block.colourRange)) {
            // The stitch type also picks which of the two densities counts; the other one is
            // ignored.
            const bool satin = stitchType == TPSParam::Satin;
            result = effects.CreateDesign(stitchAngle != TPSParam::Straight, satin, satin ? satinDensity : fillDensity);
        }
    }
    return Deliver(std::move(result), design, progress);
}

bool CreateMonoZiziduzavevRest(MCPSParam& params)
{
    const int depth = params.GetMonochromeScanDepth();
    const int grammar = GrammarTypeOfEffect(params.effect);
    const int pitch = PitchBaseOfEffect(params.effect) + params.density;
    const SizeI size = GetDesignSize(params.picture, params.designSize);
    // Calls the overload with separate arguments, not this function again. The pitch handed over
    // is the effect's base plus the density, so base 3 and density 2 would give 5.
    auto result = CreateMonoZiziduzavevRest(params.picture, params.effect, params.angle, params.threadColour, depth,
                                            grammar, pitch, size, params.enhanceDetail);
    return Deliver(std::move(result), params.design, params.progress);
}

} // namespace QorSoftware::StitchCreation
