/*
 * Runs one cleaning filter on a CIpBmp: load the pixels with a suitable border, dispatch on the
 * type, write the result back over the input.
 */
#include "Graphics/BitmapFilters/FiltersHandler.h"

namespace QorSoftware::Graphics {

namespace {
const CMyRGB kWhite{0, 255, 255, 255};
}

int CFiltersHandler::BorderWidth() const
{
    // Thinning skips the 3 or so outermost map pixels, so 5 lets it reach the picture's own edge.
    // The finder's single white ring makes shapes cut off by the edge get an outline there when
    // the background is white.
    return type == FILTER_FIND_OUTLINES ? 1 : type == FILTER_THIN_OUTLINES ? 5 : 0;
}

void CFiltersHandler::Run(CIpBmp& bmp, uint32_t a) const
{
    switch (type) {
    case FILTER_DESPECKLE:
        bmp.Process(IP_DEPIXELATOR, parameter);
        break;
    case FILTER_EXPAND_OBJECT_COLOUR:
        bmp.Process(IP_DILATE_OBJECT, parameter);
        break;
    case FILTER_EXPAND_FOREGROUND:
        bmp.Process(IP_EXPAND_FOREGROUND, parameter);
        break;
    case FILTER_FIND_OUTLINES:
        // The enhancer must come first, as the finder traces the shapes it has smoothed.
        bmp.Process(IP_EDGE_ENHANCER, parameter);
        bmp.Process(IP_EDGE_FINDER, parameter);
        break;
    case FILTER_THIN_OUTLINES:
        // 255 means unmarked; a flag left at 0 would be purged as a marked pixel.
        bmp.SetAllMarkFlags(255);
        bmp.SThin(a);
        break;
    default:
        break;
    }
}

bool CFiltersHandler::ApplyFilter(CColourMap32bit* picture, uint32_t a, uint32_t e)
{
    return ApplyFilter(picture, a, e, a);
}

bool CFiltersHandler::ApplyFilter(CColourMap32bit* picture, uint32_t a, uint32_t e, uint32_t borderColour)
{
    if (!Known() || picture == nullptr)
        return false;
    CIpBmp bmp;
    bmp.InitBitmap(picture, a, e, BorderWidth(), type == FILTER_THIN_OUTLINES ? CMyRGB(borderColour) : kWhite);
    Run(bmp, a);
    bmp.MakeBitmap(picture);
    return true;
}

void CFiltersHandler::ApplyFilter(CMyRGB* pixels, const SizeI& size, uint32_t a, uint32_t e)
{
    if (!Known() || pixels == nullptr)
        return;
    CIpBmp bmp;
    bmp.InitBitmap(pixels, size, a, e, BorderWidth(), type == FILTER_THIN_OUTLINES ? CMyRGB(a) : kWhite);
    Run(bmp, a);
    bmp.MakeBitmap(pixels);
}

} // namespace QorSoftware::Graphics
