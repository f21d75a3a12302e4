#pragma once
// The entry of the stitch renderer: one or many sub-designs as a realistic thread
// picture, at a zoom or fitted into a size, with the design-to-bitmap mapping.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/OneOrManyDesigns.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Qh4::Drawing {
class CDrawEmbDesign3D;
// The parameters' ambient level applied to a drawer: at least -1e-8 is clamped to 0..1,
// anything lower keeps the drawer's default.
void ApplyAmbientLight(CDrawEmbDesign3D& drawer, float ambientLight);

void PrepareDrawingParamsForEmptySpaceDrawing(EmbStitchDrawingParams& params, float factor,
                                              const Qh4::COneOrManyDesigns& designs);
} // namespace QorSoftware::Qh4::Drawing

namespace QorSoftware {

// Sized (bounds + 8 units) x zoom. Designs without stitches give an empty picture.
void Make3dBitmapFromDesigns(const Qh4::COneOrManyDesigns& designs, const Qh4::Drawing::EmbStitchDrawingParams& params,
                             float zoom, std::vector<uint32_t>& pixels, CommonTypes::SizeI& size, uint32_t background,
                             Qh4::BitmapFromDesignTransform* transform);

// The size and mapping the zoom form gives a picture whose parameters override the
// bounds with these, found without drawing (a caller choosing a pixel window).
CommonTypes::SizeI Make3dBitmapPlacement(const CommonTypes::RectI& bounds, float zoom,
                                         Qh4::BitmapFromDesignTransform& mapping);

void Make3dBitmapFromDesigns(const Qh4::COneOrManyDesigns& designs, const Qh4::Drawing::EmbStitchDrawingParams& params,
                             int width, int height, std::vector<uint32_t>& pixels, uint32_t background,
                             Qh4::BitmapFromDesignTransform* transform);

void Make3dBitmapFromDesign_(const Qh4::IEmbSubDesign& design, const Qh4::Drawing::EmbStitchDrawingParams& params,
                             float zoom, int width, int height, const float& halfWidth, const float& halfHeight,
                             const CommonTypes::PointI& offset, std::vector<uint32_t>& pixels, uint32_t background,
                             Qh4::BitmapFromDesignTransform* transform);

} // namespace QorSoftware
