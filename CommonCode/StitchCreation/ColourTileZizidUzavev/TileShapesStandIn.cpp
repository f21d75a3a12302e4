/*
 * Computes the cell sizes and covered pixel rows of the tile shapes, and fits a requested design
 * size to a picture's proportions. The shapes differ only in the inset function they pass to one
 * shared row builder.
 */
#include "StitchCreation/ColourTileZizidUzavev/TileShapesStandIn.h"

#include "Maths/Rounding.h"

#include <algorithm>

namespace QorSoftware::StitchCreation {

using Maths::RoundHalfAwayFromZero;

namespace {

// Rows whose inset from each side is round(width x inset(i, n)).
template <class Inset>
int InsetScanlines(std::vector<CStitchBlock::Sline>& lines, SizeI size, Inset inset)
{
    lines.clear();
    int pixels = 0;
    const int n = size.height;
    for (int i = 0; i < n; ++i) {
        const int g = RoundHalfAwayFromZero(size.width * inset(i, n));
        // The end is inclusive, hence the + 1 in the pixel count below.
        lines.push_back({g, size.width - g, i});
        pixels += size.width - 2 * g + 1;
    }
    return pixels;
}

} // namespace

SizeI CStitchBlockSquare::GetCellSize(int s) const
{
    return {s, s};
}

SizeI CStitchBlockDiamond::GetCellSize(int s) const
{
    return {RoundHalfAwayFromZero(s / 1.732), s};
}

SizeI CStitchBlockHexagon::GetCellSize(int s) const
{
    return {RoundHalfAwayFromZero((2 * s) / 1.732), s};
}

int CStitchBlockSquare::GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const
{
    return InsetScanlines(lines, size, [](int, int) { return 0.0; });
}

int CStitchBlockDiamond::GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const
{
    return InsetScanlines(lines, size, [](int i, int n) {
        const double f = double(i) / n;
        return i < n / 2 ? 0.5 - f : f - 0.5;
    });
}

int CStitchBlockHexagon::GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const
{
    return InsetScanlines(lines, size, [](int i, int n) {
        const double f = 0.5 * i / n;
        return i < n / 2 ? 0.25 - f : f - 0.25;
    });
}

SizeI GetDesignSize(const Graphics::CColourMap32bit* picture, SizeI requested)
{
    if (!picture)
        return {0, 0};
    const SizeI p = picture->GetSize();
    if (p.width < 1 || p.height < 1)
        return {0, 0};
    double w = requested.width, h = requested.height;
    // Raises a low request to 300 first, keeping its proportions: 500 by 100 becomes 1500 by 300.
    // A height of zero or less is left alone.
    if (requested.height > 0 && requested.height < 300) {
        const double k = 300.0 / requested.height;
        w = RoundHalfAwayFromZero(w * k);
        h = RoundHalfAwayFromZero(h * k);
    }
    // The smaller ratio keeps the picture inside the request: a picture of 400 by 200 in 1500 by
    // 300 gets 1.5, so 600 by 300.
    double s = std::min(w / p.width, h / p.height);
    SizeI result{RoundHalfAwayFromZero(s * p.width), RoundHalfAwayFromZero(s * p.height)};
    // A wide picture can still come out too low, so the height then decides and the width may
    // exceed the request: 400 by 200 requested at 400 by 400 ends as 600 by 300.
    if (result.height < 300) {
        s = 300.0 / p.height;
        result = {RoundHalfAwayFromZero(s * p.width), RoundHalfAwayFromZero(s * p.height)};
    }
    return result;
}

} // namespace QorSoftware::StitchCreation
