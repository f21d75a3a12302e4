/*
 * Draws one visible part of an embroidery overview through a CDC. PrintPartUsingTrueCoordinates
 * lays down a white ground, then the background picture if there is one, then the designs near the
 * visible rectangle, so later layers cover earlier ones. The picture and its placement must have
 * been given to SetBackgroundImage beforehand. The two frame outlines are drawn by a separate
 * call.
 */
#include "PrintManager/OverviewContent.h"

#include "Graphics/ColourMap32bit.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cmath>

namespace QorSoftware::PrintManager::PrintModule {

using Maths::RoundHalfAwayFromZero;

namespace {

// Tiles of one background picture drawn on a part at most; a picture of a few units
// over a large area would otherwise take unbounded time.
constexpr int64_t kMaxBackgroundTiles = 1 << 20;

} // namespace

void COverviewContent::SetContentArea(const RectI& area)
{
    // Flips the sign of y only; left and right pass through. An area from top 10 to bottom 60
    // becomes -10 to -60.
    SetBlockRectangle(RectI{area.left, -area.top, area.right, -area.bottom});
}

void COverviewContent::SetBackgroundImage(const Graphics::CColourMap32bit* image, SizeI imageSize, bool tile,
                                          PointI centre, float angle)
{
    // A null image simply removes the old picture. Otherwise the pixels are passed to a new colour
    // map owned here, and the premultiplied flag must go with them or transparent parts would
    // blend wrongly.
    m_backgroundImage.reset();
    if (image) {
        auto copy = std::make_shared<Graphics::CColourMap32bit>();
        copy->InitImpl();
        const SizeI size = image->GetSize();
        copy->SetData(image->GetData(), uint32_t(size.width), uint32_t(size.height));
        copy->premultiplied = image->premultiplied;
        m_backgroundImage = std::move(copy);
    }
    m_imageSize = imageSize;
    m_tileImage = tile;
    m_imageCentre = centre;
    m_imageAngle = angle;
}

void COverviewContent::PrintPartUsingTrueCoordinates(CDC& dc, RectI visible)
{
    dc.FillSolidRect(visible, 0xFFFFFF);
    PrintAllContents(dc, visible);
}

void COverviewContent::PrintFrame(CDC& dc)
{
    dc.StrokeRectangle(m_outerRect, Pen{1.0f, 0});
    dc.StrokeRectangle(m_innerRect, Pen{1.0f, 0});
}

void COverviewContent::PrintAllContents(CDC& dc, RectI visible)
{
    if (m_backgroundImage)
        PrintBackgroundImage(dc, visible, *m_backgroundImage, m_imageSize, m_tileImage);
    const EPrintDesign mode = m_render3D ? EPrintDesign::Realistic3D : EPrintDesign::Flat2D;
    for (const auto& list : m_designs)
        for (const Qh4::IEmbSubDesign* d : list) {
            if (!d)
                continue;
            const RectI b = Qh4::GetBoundsIncludingOtherDrawables(*d, 0);
            // Designs up to 5 units outside the visible part still count as touching it. The sums
            // are 64-bit so that bounds near the int32 limits do not overflow.
            if (int64_t(b.left) - 5 <= visible.right && int64_t(b.right) + 5 >= visible.left &&
                int64_t(b.top) - 5 <= visible.bottom && int64_t(b.bottom) + 5 >= visible.top)
                dc.PrintDesign(d, visible, mode, TakeOrientationFlag());
        }
}

void COverviewContent::PrintBackgroundImage(CDC& dc, RectI visible, const Graphics::CColourMap32bit& image, SizeI size,
                                            bool tile)
{
    // The rotation set next must not reach the designs drawn afterwards, so it is undone at the
    // end on all paths.
    const int saved = dc.SaveDC();
    dc.PrepareDCForImagePrinting(m_imageAngle, m_imageCentre);
    const PointI c = m_imageCentre;
    if (!tile) {
        // A single picture is centred on the point, whereas tiles start with a corner at it.
        const int left = c.x - size.width / 2, top = c.y - size.height / 2;
        dc.DrawImageToRectABGR(image, RectI{left, top, left + size.width, top + size.height});
    } else if (size.width > 0 && size.height > 0) {
        // The page is turned by the angle, so the visible corners are turned by its opposite to
        // find which part of the unturned tile grid they cover.
        const double theta = -double(m_imageAngle) * 3.14159265358979323846 / 180.0;
        const double cs = std::cos(theta), sn = std::sin(theta);
        const PointI corners[4] = {{visible.left, visible.top},
                                   {visible.right, visible.top},
                                   {visible.right, visible.bottom},
                                   {visible.left, visible.bottom}};
        PointI turned[4];
        for (int i = 0; i < 4; ++i) {
            const double dx = double(corners[i].x) - c.x, dy = double(corners[i].y) - c.y;
            turned[i] = PointI{c.x + RoundHalfAwayFromZero(cs * dx - sn * dy), c.y + RoundHalfAwayFromZero(sn * dx + cs * dy)};
        }
        const RectI bound = Maths::GetBoundingRectangle(turned, 4);
        const float w = float(size.width), h = float(size.height);
        // Tile 0 starts at the centre point. With c.x = 100, width 50 and a bound from -30 to 120,
        // i runs from floor(-2.6) = -3 to ceil(0.4) = 1.
        const int64_t i0 = int64_t(std::floor(float(bound.left - c.x) / w));
        const int64_t i1 = int64_t(std::ceil(float(bound.right - c.x) / w));
        const int64_t j0 = int64_t(std::floor(float(bound.top - c.y) / h));
        const int64_t j1 = int64_t(std::ceil(float(bound.bottom - c.y) / h));
        // Above the limit no tile is drawn at all, rather than some of them.
        if ((i1 - i0 + 1) * (j1 - j0 + 1) <= kMaxBackgroundTiles) {
            for (int64_t i = i0; i <= i1; ++i)
                for (int64_t j = j0; j <= j1; ++j) {
                    const int64_t x = c.x + i * size.width, y = c.y + j * size.height;
                    // Drops the surplus tiles of the rounded range: in the example above, tile 1
                    // starts at 150, beyond 120.
                    if (x <= bound.right && x + size.width >= bound.left && y <= bound.bottom &&
                        y + size.height >= bound.top)
                        dc.DrawImageToRectABGR(image, RectI{int(x), int(y), int(x + size.width), int(y + size.height)});
                }
        }
    }
    dc.RestoreDC(saved);
}

} // namespace QorSoftware::PrintManager::PrintModule
