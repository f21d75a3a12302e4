#pragma once
// Appliqué pieces drawn with their fabric (tiled picture, printed picture or generated
// cut-out texture) into a premultiplied pixel block, composited into a picture, and
// hit-tested.
#include "Fundamentals/Optional.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Qh4/Drawing/CutOutFill.h"
#include "Qh4/Drawing/DD3DRenderer.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/AppliqueData.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Qh4 {

// Pixel rectangle in the target bitmap; right and bottom exclusive.
struct LTRB {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<std::vector<CommonTypes::PointF>> BeziersFromCardinal(const AppliqueData& piece);

bool MakeImageOfAppliqueDrawing(const AppliqueData& piece, const BitmapFromDesignTransform& transform,
                                std::vector<uint32_t>& pixels, LTRB& rect, const Drawing::CutOutFill& fill,
                                optional<uint32_t> colour);

void RenderTex_Tiled(const AppliqueData& piece, const BitmapFromDesignTransform& transform,
                     const std::vector<uint8_t>& picture, AppliqueData::ImageType type,
                     std::vector<uint32_t>& pixels, LTRB& rect, optional<uint32_t> colour);
void RenderTex_Printed(const AppliqueData& piece, const BitmapFromDesignTransform& transform,
                       const std::vector<uint8_t>& picture, std::vector<uint32_t>& pixels, LTRB& rect,
                       optional<uint32_t> colour);

// Composites a premultiplied block row by row at its rectangle; rows beyond the
// block's pixels are left out.
template <class Renderer>
void CompositeBlock(Renderer& renderer, const std::vector<uint32_t>& block, const LTRB& r)
{
    const int64_t width = int64_t(r.right) - r.left;
    if (width <= 0)
        return;
    for (int32_t i = 0; i < r.bottom - r.top; ++i) {
        if (size_t((i + 1) * width) > block.size())
            break;
        renderer.SetPixelRow255_PMA(r.left, int32_t(width), block.data() + size_t(i * width), r.top + i);
    }
}

template <class Renderer>
void RenderTexT(Renderer& renderer, const AppliqueData& piece, const BitmapFromDesignTransform& transform,
                const Drawing::CutOutFill& fill, optional<uint32_t> colour)
{
    std::vector<uint32_t> block;
    LTRB r;
    if (MakeImageOfAppliqueDrawing(piece, transform, block, r, fill, colour) && !block.empty() && r.bottom > r.top)
        CompositeBlock(renderer, block, r);
}

void RenderTex(Drawing::DibPmaRenderer& renderer, const AppliqueData& piece,
               const BitmapFromDesignTransform& transform, const Drawing::CutOutFill& fill,
               optional<uint32_t> colour);

bool HitTestApplique(const AppliqueData& piece, float x, float y, float tolerance);

} // namespace QorSoftware::Qh4
