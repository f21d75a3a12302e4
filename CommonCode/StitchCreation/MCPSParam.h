#pragma once
// The picture assistant's parameters of a one-colour photo stitch, the design-size
// rule of the scanned effects and their entry.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/SubThreadProgress.h"
#include "Graphics/ColourMap32bit.h"
#include "StitchList/SimpleDesign.h"

namespace QorSoftware::StitchCreation {

using CommonTypes::PointF;
using CommonTypes::RectF;
using CommonTypes::SizeF;
using CommonTypes::SizeI;

struct MCPSParam {
    enum Effect : int32_t {
        Linear = 0,
        Spiral = 1,
        FractalFass1 = 2,
        FractalHilbert = 3,
        FractalPeano3 = 4,
        FractalPeanoGosper = 5,
    };

    ISubThreadProgress* progress = nullptr;
    IDesign* design = nullptr;
    int result = 0;
    const Graphics::CColourMap32bit* picture = nullptr;
    Effect effect = Linear;
    float angle = 0;
    SizeI designSize{0, 0};
    const ColourData* threadColour = nullptr;
    int scanDepth = 2;
    bool enhanceDetail = false;
    bool elliptical = false;
    int linearPixelSize = 3;
    int density = 1;

    int GetMonochromeScanDepth() const { return scanDepth + 2; }
    int GetMonochromeFractalScan() const;
    int GetMonochromeDensity() const;
    // The corners rotated about the centre of a rectangle of the size, moved so that
    // their smallest x and y are 0; the rectangle of their extent.
    static RectF GetRotatedRect(SizeF size, float radians, PointF* corners, int count);
    static SizeI GetRotatedDimension(float degrees, const SizeI& size);
};

// Grammar type and map pitch base of an effect (0 and 0 outside the table).
int GrammarTypeOfEffect(int effect);
int PitchBaseOfEffect(int effect);

// The picture's aspect fitted into the requested size, never lower than 300 units.
SizeI GetDesignSize(const Graphics::CColourMap32bit* picture, SizeI requested);

// The scanned effects: the design replaced on success.
bool CreateMonoZiziduzavevRest(MCPSParam& params);

} // namespace QorSoftware::StitchCreation
