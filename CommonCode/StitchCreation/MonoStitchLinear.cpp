// The linear one-colour photo stitch.
#include "StitchCreation/MonoStitchLinear.h"

#include "Graphics/ImageEnhance.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"
#include "StitchCreation/ProgressReporting.h"
#include "StitchFormats/MoveLimits.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::StitchCreation {

using Graphics::CImageEnhance;
using Maths::RoundHalfAwayFromZero;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The resampler's limit: larger pictures can never become a working grid, so they are
// refused before a rotated copy of them is made.
constexpr int kLargestPictureSide = 16384;

inline int Channel(uint32_t p, int c) { return int((p >> (8 * c)) & 0xFF); }

// Error shares as column offset, row offset and weight, written for a walk from left to right. The
// weights sum to 1 except in type 1, which passes on only 6/8 of the error. An unknown type gives
// an empty kernel, which ErrorDiffusionBW refuses.
std::vector<MatrixUnit> Kernel(int type)
{
    switch (type) {
    case 0:
        return {{1, 0, 7.0 / 16}, {1, 1, 1.0 / 16}, {0, 1, 5.0 / 16}, {-1, 1, 3.0 / 16}};
    case 1:
        return {{1, 0, 1.0 / 8}, {2, 0, 1.0 / 8}, {-1, 1, 1.0 / 8},
                {0, 1, 1.0 / 8}, {1, 1, 1.0 / 8}, {0, 2, 1.0 / 8}};
    case 2:
        return {{1, 0, 8.0 / 42},  {2, 0, 4.0 / 42},  {-2, 1, 2.0 / 42}, {-1, 1, 4.0 / 42},
                {0, 1, 8.0 / 42},  {1, 1, 4.0 / 42},  {2, 1, 2.0 / 42},  {-2, 2, 1.0 / 42},
                {-1, 2, 2.0 / 42}, {0, 2, 4.0 / 42},  {1, 2, 2.0 / 42},  {2, 2, 1.0 / 42}};
    case 3:
        return {{1, 0, 5.0 / 32},  {2, 0, 3.0 / 32}, {-2, 1, 2.0 / 32}, {-1, 1, 4.0 / 32}, {0, 1, 5.0 / 32},
                {1, 1, 4.0 / 32},  {2, 1, 2.0 / 32}, {-1, 2, 2.0 / 32}, {0, 2, 3.0 / 32},  {1, 2, 2.0 / 32}};
    case 4:
        return {{1, 0, 1.0 / 2}, {-1, 1, 1.0 / 4}, {0, 1, 1.0 / 4}};
    default:
        return {};
    }
}

} // namespace

// The namespace qualifier is needed: without it the name would find this member instead of the
// shared function.
bool CMonoStitchLinear::ToStop() { return StitchCreation::ToStop(m_progress); }

void CMonoStitchLinear::ReportProgress(int percent) { StitchCreation::ReportProgress(m_progress, percent); }

void CMonoStitchLinear::AssignProgressPosition(const ProgressBlock* block, double fraction)
{
    StitchCreation::AssignProgressPosition(m_progress, block, fraction);
}

// Turns the picture so that the scan bands lie level in the grid, dithers it to ink cells, threads
// one line through them with LineDither, then lets CreateClippedDesign turn the points back, clip
// and scale them. A stop request is checked between the stages and gives null, and each large
// buffer is released as soon as the next stage has its own data.
std::unique_ptr<IDesign> CMonoStitchLinear::CreateMonoLinearDesign(const CColourMap32bit* picture, float angle,
                                                                   SizeI designSize, bool elliptical,
                                                                   const ColourData& thread, int pixelSize,
                                                                   int bandHeight, bool detail)
{
    if (!picture || pixelSize < 1 || bandHeight < 1)
        return nullptr;
    const SizeI ps = picture->GetSize();
    if (ps.width > kLargestPictureSide || ps.height > kLargestPictureSide)
        return nullptr;
    auto copy = picture->Clone();
    if (ToStop())
        return nullptr;
    if (detail)
        CImageEnhance::ApplyEdgeEnhance1(copy.get());
    // NaN would pass through both loops below unchanged, and fmod of an infinity gives NaN, so
    // both are refused here.
    if (!std::isfinite(angle))
        return nullptr;
    angle = std::fmod(angle, 360.0f);
    while (angle < 0)
        angle += 360;
    // Needed after the loop above: a tiny negative angle plus 360 rounds to exactly 360 in float
    // and must become 0.
    while (angle >= 360)
        angle -= 360;
    // One grid cell stands for pixelSize design units, and a remainder is dropped: 900 x 600 at
    // pixel size 3 gives 300 columns and 200 rows.
    const int columns = designSize.width / pixelSize, rows = designSize.height / pixelSize;
    ReportProgress(10);
    if (ToStop())
        return nullptr;
    // The corners uncovered by the turn are filled with opaque white, which the contrast curve
    // leaves at 255 and ReadBWBitmapToIntArray reads as no ink.
    auto rotated = CImageEnhance::RotateBitmap2(*copy, 0xFFFFFFFFu, -angle);
    copy.reset();
    if (!rotated)
        return nullptr;
    const CommonTypes::SizeF ws = CImageEnhance::GetRotateSize(CommonTypes::SizeF{float(columns), float(rows)}, -angle);
    const SizeI working{Maths::TruncateToInt(ws.width), Maths::TruncateToInt(ws.height)};
    auto resampled = CImageEnhance::ResampleBitmap(rotated.get(), working, false, true);
    rotated.reset();
    if (!resampled)
        return nullptr;
    ReportProgress(20);
    if (ToStop())
        return nullptr;
    auto dithered = resampled->Clone();
    resampled.reset();
    EnhancedBmpSineCurve(dithered.get());
    ReportProgress(30);
    if (ToStop())
        return nullptr;
    ErrorDiffusionBW(dithered.get(), 0, false);
    ReportProgress(40);
    if (ToStop())
        return nullptr;
    std::vector<int> ink;
    ReadBWBitmapToIntArray(dithered.get(), ink);
    const SizeI grid = dithered->GetSize();
    dithered.reset();
    ReportProgress(50);
    if (ToStop())
        return nullptr;
    std::vector<PointI> points;
    LineDither(ink, grid, points, bandHeight);
    ReportProgress(70);
    if (ToStop())
        return nullptr;
    // The unturned design area, centred in the turned grid. It may reach beyond the grid: 300
    // columns and 200 rows in a 200 x 300 grid give left -50 and top 50. Both share the centre
    // (100, 150), about which the points are turned back.
    const int left = (grid.width - columns) / 2, top = (grid.height - rows) / 2;
    const RectI area{left, top, left + columns, top + rows};
    auto design = CreateClippedDesign(points, angle, area, elliptical, thread, pixelSize);
    ReportProgress(90);
    if (ToStop())
        return nullptr;
    // Moves the middle of the stitches, not of the requested area, to (0, 0).
    if (design && design->GetStitchCount() > 0) {
        const RectI r = design->GetDesignRectangle();
        CSimpleDesign::Offset(*design, -((r.left + r.right) / 2), -((r.top + r.bottom) / 2));
    }
    // Finished only with a design: a clip that kept nothing is a failure, not a success.
    if (design)
        ReportProgress(100);
    else
        ReportFailedEnd(m_progress);
    return design;
}

// An S-shaped contrast curve on each channel: dark values fall, light ones rise, and the middle
// hardly moves. 100 becomes 67, 155 becomes 188, and 0 and 255 stay put through the clamp. Fully
// transparent pixels are skipped.
void CMonoStitchLinear::EnhancedBmpSineCurve(CColourMap32bit* image)
{
    if (!image)
        return;
    const SizeI s = image->GetSize();
    uint32_t* px = image->GetData();
    const size_t n = size_t(std::max(0, s.width)) * size_t(std::max(0, s.height));
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = px[i];
        if ((p >> 24) == 0)
            continue;
        uint32_t out = p & 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const int v = Channel(p, c);
            const double e = v + 100 * std::sin(kPi * v / 255 - kPi / 2);
            out |= uint32_t(std::clamp(RoundHalfAwayFromZero(e), 0, 255)) << (8 * c);
        }
        px[i] = out;
    }
}

// Reduces the image in place to black and white, handing each pixel's error to neighbours not yet
// visited. Odd rows run right to left unless leftToRight is set, and the kernel's column offsets
// are then mirrored so that they still point ahead. Fully transparent pixels neither give nor
// receive error.
bool CMonoStitchLinear::ErrorDiffusionBW(CColourMap32bit* image, int kernelType, bool leftToRight)
{
    const std::vector<MatrixUnit> kernel = Kernel(kernelType);
    if (kernel.empty() || !image)
        return false;
    const SizeI s = image->GetSize();
    if (s.width < 1 || s.height < 1)
        return false;
    const int w = s.width, h = s.height;
    uint32_t* px = image->GetData();
    for (int y = 0; y < h; ++y) {
        const bool ltr = (y % 2) == 0 || leftToRight;
        const int mirror = ltr ? 1 : -1;
        for (int i = 0; i < w; ++i) {
            const int x = ltr ? i : w - 1 - i;
            uint32_t& p = px[size_t(y) * size_t(w) + size_t(x)];
            if ((p >> 24) == 0)
                continue;
            const int c[3] = {Channel(p, 0), Channel(p, 1), Channel(p, 2)};
            int err[3];
            // The three channels are decided together, at just over half of 765. Grey 128 sums to
            // 384 and turns black with error 128, of which kernel 0 sends 56 to the next pixel;
            // grey 129 sums to 387 and turns white with error -126.
            if (c[0] + c[1] + c[2] >= 385) {
                p = (p & 0xFF000000u) | 0x00FFFFFFu;
                for (int k = 0; k < 3; ++k)
                    err[k] = c[k] - 255;
            } else {
                p &= 0xFF000000u;
                for (int k = 0; k < 3; ++k)
                    err[k] = c[k];
            }
            if (err[0] == 0 && err[1] == 0 && err[2] == 0)
                continue;
            for (const MatrixUnit& u : kernel) {
                const int tx = x + mirror * u.dx, ty = y + u.dy;
                // No test for ty below 0 is needed, as the kernels hold no negative row offset.
                if (tx < 0 || tx >= w || ty >= h)
                    continue;
                uint32_t& q = px[size_t(ty) * size_t(w) + size_t(tx)];
                if ((q >> 24) == 0)
                    continue;
                uint32_t out = q & 0xFF000000u;
                for (int k = 0; k < 3; ++k) {
                    // The pixels are their own error store, so a share that would leave 0 to 255
                    // is cut off, and the cast drops fractions.
                    const double v = std::clamp(Channel(q, k) + u.weight * err[k], 0.0, 255.0);
                    out |= uint32_t(int(v)) << (8 * k);
                }
                q = out;
            }
        }
    }
    return true;
}

// One int per pixel, row by row: 1 for ink, 0 for blank or fully transparent. The lowest channel
// is enough because ErrorDiffusionBW sets all three alike.
void CMonoStitchLinear::ReadBWBitmapToIntArray(const CColourMap32bit* image, std::vector<int>& ink)
{
    ink.clear();
    if (!image)
        return;
    const SizeI s = image->GetSize();
    const size_t n = size_t(std::max(0, s.width)) * size_t(std::max(0, s.height));
    const uint32_t* px = image->GetData();
    ink.resize(n);
    for (size_t i = 0; i < n; ++i)
        ink[i] = ((px[i] >> 24) != 0 && (px[i] & 0xFF) != 255) ? 1 : 0;
}

// Threads one line through bands of bandHeight rows, the first from right to left and then
// alternating, so each band starts on the side where the last one ended. Every column with ink
// gives its topmost dark cell and, if there is another, its bottommost, which makes the line swing
// across the band.
void CMonoStitchLinear::LineDither(const std::vector<int>& ink, SizeI grid, std::vector<PointI>& points,
                                   int bandHeight)
{
    points.clear();
    const int w = grid.width, h = grid.height, b = bandHeight;
    if (w <= 0 || h <= 0 || b < 1 || ink.size() < size_t(w) * size_t(h))
        return;
    points.reserve(size_t(w) * size_t(h));
    points.push_back(PointI{w - 1, 0});
    // The middle row offset, rounded up: 3 for a band of 5, 2 for a band of 4.
    const int mid = b / 2 + b % 2;
    for (int y0 = 0; y0 < h; y0 += b) {
        const int n = std::min(b, h - y0);
        const bool rightToLeft = (y0 % (2 * b)) == 0;
        for (int i = 0; i < w; ++i) {
            const int x = rightToLeft ? w - 1 - i : i;
            int first = -1, last = -1;
            for (int r = 0; r < n; ++r) {
                if (ink[size_t(y0 + r) * size_t(w) + size_t(x)] != 1)
                    continue;
                if (first < 0)
                    first = r;
                else
                    last = r;
            }
            if (first >= 0) {
                // An outermost cell in the lower part is moved one row down, to its far edge. In a
                // band of 5, dark rows 1 and 4 give offsets 1 and 5, and a lone dark row 3 gives
                // 4. A first cell that has a partner below it is not moved.
                points.push_back(PointI{x, y0 + first + ((first >= mid && last < 0) ? 1 : 0)});
                if (last >= 0)
                    points.push_back(PointI{x, y0 + last + (last >= mid ? 1 : 0)});
            } else if (x == w - 1 || x % b == 0) {
                points.push_back(PointI{x, y0 + mid});
            }
        }
    }
}

// Turns the points by -angle about the area's centre and keeps what lies in the region. The region
// is in grid cells, so points are tested before they are scaled to design units. Null means that
// no point was inside; leading points outside are skipped, and the first one inside opens the
// design.
std::unique_ptr<IDesign> CMonoStitchLinear::CreateClippedDesign(const std::vector<PointI>& points, float angle,
                                                                const RectI& area, bool elliptical,
                                                                const ColourData& thread, int pixelSize)
{
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    Graphics::CRgn region;
    if (elliptical) {
        region.CreateEllipseRgnWinding(cx, cy, (area.right - area.left) / 2, (area.bottom - area.top) / 2);
    } else {
        const PointI outline[5] = {{area.left, area.top},
                                   {area.right, area.top},
                                   {area.right, area.bottom},
                                   {area.left, area.bottom},
                                   {area.left, area.top}};
        region.CreatePolygonRgnWinding(outline, 5);
    }
    if (points.empty())
        return nullptr;
    // For angle 90, a point 10 cells to the right of the centre lands on the centre's x with y
    // smaller by 10.
    const float a = float(-angle * kPi / 180);
    const float ca = std::cos(a), sa = std::sin(a);
    auto rotate = [&](PointI p) {
        const float dx = float(p.x - cx), dy = float(p.y - cy);
        return PointI{RoundHalfAwayFromZero(float(cx) + dx * ca - dy * sa),
                      RoundHalfAwayFromZero(float(cy) + dx * sa + dy * ca)};
    };
    auto scaled = [&](PointI p) { return PointI{p.x * pixelSize, p.y * pixelSize}; };
    size_t start = 0;
    PointI prev{};
    for (; start < points.size(); ++start) {
        prev = rotate(points[start]);
        if (region.Contains(prev.x, prev.y))
            break;
    }
    if (start == points.size())
        return nullptr;
    auto design = std::make_unique<CSimpleDesign>();
    design->AddColourStitch(thread, scaled(prev), false);
    bool prevInside = true;
    std::vector<PointI> out;
    for (size_t i = start + 1; i < points.size(); ++i) {
        const PointI p = rotate(points[i]);
        const PointI s = scaled(p);
        const bool inside = region.Contains(p.x, p.y);
        if (inside && prevInside) {
            out.push_back(s);
        } else if (inside) {
            // On entry the line joins at the edge, then goes on to the point itself only if that
            // is more than 10 design units away, which avoids a very short stitch.
            const PointI e = scaled(FindEdgePoint(prev, p, &region));
            out.push_back(e);
            if (Maths::DistanceBetween2Points(e, s) > 10)
                out.push_back(s);
        } else if (prevInside) {
            // On leaving, the outside point goes first, since FindEdgePoint searches from outside
            // inwards. Both points are still in grid cells, so the limit of 10 units is divided by
            // the pixel size: about 3.3 cells at size 3.
            const PointI e = FindEdgePoint(p, prev, &region);
            if (Maths::DistanceBetween2Points(e, prev) > 10.0 / pixelSize)
                out.push_back(scaled(e));
        }
        // Updated for outside points too, as the next entry needs the last outside point to find
        // its edge. Two outside points in a row add nothing, even if the line between them cuts
        // the region.
        prev = p;
        prevInside = inside;
    }
    if (!out.empty())
        CSimpleDesign::StitchesOutPut(out, 0, 0, StitchFormats::kMaxMoveLength, *design);
    return design;
}

// Returns the first cell inside the region on the way from start to end, so start should be the
// outside point. The two ends themselves are not tested; if nothing between them is inside, or
// there is no region, the result is end.
PointI CMonoStitchLinear::FindEdgePoint(PointI start, PointI end, const Graphics::CRgn* region)
{
    if (!region)
        return end;
    std::vector<PointI> line(size_t(Maths::GetPointsInLineCount(start, end)));
    const int n = Maths::GetPointsInLine(start, end, line.data());
    for (int i = 1; i + 1 < n; ++i)
        if (region->Contains(line[size_t(i)].x, line[size_t(i)].y))
            return line[size_t(i)];
    return end;
}

} // namespace QorSoftware::StitchCreation
