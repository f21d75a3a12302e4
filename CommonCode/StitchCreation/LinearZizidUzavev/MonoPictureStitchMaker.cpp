// The scanned one-colour photo stitch.
#include "StitchCreation/LinearZizidUzavev/MonoPictureStitchMaker.h"

#include "Graphics/ImageEnhance.h"
#include "Maths/Rounding.h"
#include "StitchCreation/LinearZizidUzavev/CutToHoop.h"
#include "StitchCreation/LinearZizidUzavev/ScanCurves.h"
#include "StitchCreation/MCPSParam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::StitchCreation {

using Graphics::CImageEnhance;
using Maths::RoundHalfAwayFromZero;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kLargestPictureSide = 16384;

// Clamping comes before the 0.5 is added, so the largest value is 255.5, which still truncates to
// 255 instead of leaving the byte range.
inline uint8_t ClampRoundUp(double v) { return uint8_t(std::clamp(v, 0.0, 255.0) + 0.5); }

} // namespace

CMonoPictureStitchMaker::CMonoPictureStitchMaker() : scanPoints(kScanPointsDefault) {}

// The map is a raw array owned by the maker; MakeMap frees it too before building another.
CMonoPictureStitchMaker::~CMonoPictureStitchMaker() { delete[] map; }

// Fits the proportions of a inside b and derives the map from that; mapPitch must be set first. A
// 400 x 200 picture in a 1000 x 1000 design gives a fitted size of 1000 x 500, and pitch 10 then
// gives a 100 x 50 map with 10 units per pixel.
void CMonoPictureStitchMaker::SetupWorkingSizes(SizeI a, SizeI b)
{
    designSize = b;
    if (int64_t(a.height) * b.width < int64_t(a.width) * b.height)
        fittedSize = SizeI{b.width, a.width != 0 ? int32_t(int64_t(a.height) * b.width / a.width) : 0};
    else
        fittedSize = SizeI{a.height != 0 ? int32_t(int64_t(a.width) * b.height / a.height) : 0, b.height};
    mapWidth = RoundHalfAwayFromZero(fittedSize.width / mapPitch);
    mapHeight = RoundHalfAwayFromZero(fittedSize.height / mapPitch);
    // The smaller ratio keeps the scaled map within the fitted size on both axes after rounding. A
    // map side of 0 gives no usable scale, so callers must check the map size before going on.
    unitsPerPixel = std::min(double(fittedSize.width) / mapWidth, double(fittedSize.height) / mapHeight);
}

// Builds the working map with three bytes per pixel in the order red, green, blue. The old map
// goes first, so after a failure map is null, a state the other map methods test for.
bool CMonoPictureStitchMaker::MakeMap(const CColourMap32bit* picture)
{
    delete[] map;
    map = nullptr;
    mapCapacity = 0;
    if (!picture || mapWidth < 1 || mapHeight < 1)
        return false;
    auto resampled = CImageEnhance::ResampleBitmap(picture, SizeI{mapWidth, mapHeight}, true, true);
    if (!resampled)
        return false;
    // One spare column and row are allocated; mapCapacity counts pixels, not bytes.
    const size_t pixels = (size_t(mapWidth) + 1) * (size_t(mapHeight) + 1);
    map = new uint8_t[pixels * 3];
    mapCapacity = int(pixels);
    std::fill(map, map + pixels * 3, uint8_t(255));
    // Keeping the aspect the resampled picture may fall short of the map on one side;
    // what it does not cover stays white.
    const SizeI rs = resampled->GetSize();
    const uint32_t* px = resampled->GetData();
    for (int y = 0; y < std::min(rs.height, mapHeight); ++y) {
        for (int x = 0; x < std::min(rs.width, mapWidth); ++x) {
            const uint32_t p = px[size_t(y) * size_t(rs.width) + size_t(x)];
            // Only pixels whose top byte, the alpha, is 255 are copied. Others stay white and so
            // attract no stitches.
            if (p < 0xFF000000u)
                continue;
            uint8_t* m = map + (size_t(y) * size_t(mapWidth) + size_t(x)) * 3;
            m[0] = uint8_t(p >> 16);
            m[1] = uint8_t(p >> 8);
            m[2] = uint8_t(p);
        }
    }
    return true;
}

// Pushes dark values down and light ones up, leaving the middle nearly alone. With strength 20, a
// value of 64 loses about 14.1 and becomes 50, while 0 and 255 are held by the clamp.
void CMonoPictureStitchMaker::DoEnhanceContrast(int pixel, int channel)
{
    uint8_t& c = map[size_t(pixel) * 3 + size_t(channel)];
    c = ClampRoundUp(c - contrastStrength * std::cos(c * kPi / 255));
}

void CMonoPictureStitchMaker::EnhanceContrast()
{
    if (!map)
        return;
    const int n = mapWidth * mapHeight;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            DoEnhanceContrast(i, c);
}

// The order matters: each pixel passes its error to the right and to the row below, so those
// neighbours must not have been thresholded yet.
void CMonoPictureStitchMaker::FSThreshold()
{
    if (!map)
        return;
    for (int y = 0; y < mapHeight; ++y)
        for (int x = 0; x < mapWidth; ++x)
            DoFSThreshold(x, y);
}

// Floyd-Steinberg error diffusion, decided on the sum of the three channels, so a pixel ends up
// fully black or fully white, as IsBlack needs. A grey of 100 sums to 300 and turns black with
// error 100; its right neighbour, also 100, rises by 43.75 to 144, sums to 432 and turns white.
void CMonoPictureStitchMaker::DoFSThreshold(int x, int y)
{
    uint8_t* p = map + (size_t(y) * size_t(mapWidth) + size_t(x)) * 3;
    int err[3];
    if (p[0] + p[1] + p[2] >= 385) {
        for (int k = 0; k < 3; ++k) {
            err[k] = p[k] - 255;
            p[k] = 255;
        }
    } else {
        for (int k = 0; k < 3; ++k) {
            err[k] = p[k];
            p[k] = 0;
        }
    }
    auto spread = [&](int tx, int ty, double weight) {
        uint8_t* q = map + (size_t(ty) * size_t(mapWidth) + size_t(tx)) * 3;
        for (int k = 0; k < 3; ++k)
            q[k] = ClampRoundUp(q[k] + err[k] * weight);
    };
    // Shares that would fall outside the map are dropped, not given to other neighbours.
    const bool below = y < mapHeight - 1;
    if (x < mapWidth - 1) {
        spread(x + 1, y, 7.0 / 16);
        if (below)
            spread(x + 1, y + 1, 1.0 / 16);
    }
    if (below)
        spread(x, y + 1, 5.0 / 16);
    if (x > 0 && below)
        spread(x - 1, y + 1, 3.0 / 16);
}

// Contrast must come before thresholding, and both before the scan, which looks for pure black.
// True means that the map was made, not that stitches were added, so the caller has to check the
// stitch count. The curve is borrowed and stays in the member after the return.
bool CMonoPictureStitchMaker::Process(const CColourMap32bit* picture, CCurve* c)
{
    if (design)
        design->ClearStitchesAndColours();
    if (!MakeMap(picture))
        return false;
    EnhanceContrast();
    FSThreshold();
    curve = c;
    LineDitherUsingCurve();
    return true;
}

// Steps along the curve until GetCurvePoint returns 1; the upper bound on t ends the loop if that
// never happens. With 0, a stitch is forced at every interval-th step, for example t = 0, 3, 6 for
// interval 3. With 2 or 3 it is forced at once, and other results are skipped.
void CMonoPictureStitchMaker::LineDitherUsingCurve()
{
    if (!curve)
        return;
    goodAngle = curve->GetGoodAngle();
    const int interval = std::max(1, stitchInterval);
    for (int t = 0; t <= 16777215; ++t) {
        PointI p;
        double dx = 0, dy = 0, from = 0, to = 0;
        const int r = curve->GetCurvePoint(t, p, dx, dy, from, to);
        if (r == 1)
            break;
        if (r == 0)
            DoLineDitherUsingCurve(p, dx, dy, t % interval == 0, from, to);
        else if (r == 2 || r == 3)
            DoLineDitherUsingCurve(p, dx, dy, true, from, to);
    }
}

// Turns one curve point into at most two stitches at the black pixels found across the curve.
// Where there are none, a forced step stitches on the curve itself, so the thread still follows it
// over white areas.
void CMonoPictureStitchMaker::DoLineDitherUsingCurve(PointI p, double dirX, double dirY, bool force, double from,
                                                     double to)
{
    PointF top, bottom;
    bool flagTop = false, flagBottom = false;
    const int n = ScanForTopBottomPts(p, dirX, dirY, top, bottom, flagTop, flagBottom, from, to);
    if (n == 0) {
        if (force)
            LineTo(PointF{float(p.x), float(p.y)});
        return;
    }
    double nx = -dirY, ny = dirX;
    Normalize(nx, ny);
    // A lone hit that is not on the start side is moved one pixel further along the normal; with
    // two hits only the second can be moved.
    if (n == 1 && !flagTop)
        top = PointF{float(top.x + nx), float(top.y + ny)};
    LineTo(top);
    if (n == 2) {
        if (!flagBottom)
            bottom = PointF{float(bottom.x + nx), float(bottom.y + ny)};
        LineTo(bottom);
    }
}

// Everything outside the map counts as not black, so scan lines may run over the edge.
bool CMonoPictureStitchMaker::IsBlack(int x, int y) const
{
    if (!map || x < 0 || y < 0 || x >= mapWidth || y >= mapHeight)
        return false;
    const uint8_t* m = map + (size_t(y) * size_t(mapWidth) + size_t(x)) * 3;
    return m[0] == 0 && m[1] == 0 && m[2] == 0;
}

// Scans the normal through p, from offset from to offset to, and returns how many end points it
// found: 0, 1 or 2. Only the first and last black pixels are used and whitened; black ones between
// them remain for later scans.
int CMonoPictureStitchMaker::ScanForTopBottomPts(PointI p, double dirX, double dirY, PointF& top, PointF& bottom,
                                                 bool& flagTop, bool& flagBottom, double from, double to)
{
    double nx = -dirY, ny = dirX;
    Normalize(nx, ny);
    const int sx = RoundHalfAwayFromZero(p.x + from * nx), sy = RoundHalfAwayFromZero(p.y + from * ny);
    const int ex = RoundHalfAwayFromZero(p.x + to * nx), ey = RoundHalfAwayFromZero(p.y + to * ny);
    const int m = GemsLineDDA(sx, sy, ex, ey);
    // Indices below mid count as the start side. With from -4 and to 4 on an axis-aligned normal,
    // the line has 9 pixels and mid is 5, so a hit at index 1 lies 3 pixels from p and is placed
    // at p - 3n. An empty range gives 0, so nothing counts as the start side.
    const int mid = (to - from) != 0 ? RoundHalfAwayFromZero(m * to / (to - from)) : 0;
    int first = -1, last = -1;
    for (int i = 0; i < m; ++i) {
        if (!IsBlack(scanPoints[size_t(i)].x, scanPoints[size_t(i)].y))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first < 0)
        return 0;
    // Whitens the pixel so that no later scan finds it again, then puts the point on the exact
    // normal at the pixel's distance from p. This removes the sideways error of the rasterised
    // line.
    auto place = [&](int index, bool onStartSide) {
        const PointI q = scanPoints[size_t(index)];
        MarkPixelAsDone(q.x, q.y);
        const double d = std::sqrt(double(q.x - p.x) * (q.x - p.x) + double(q.y - p.y) * (q.y - p.y));
        const double s = onStartSide ? -1 : 1;
        const double x = std::clamp(p.x + s * nx * d, 0.0, double(mapWidth));
        const double y = std::clamp(p.y + s * ny * d, 0.0, double(mapHeight));
        return PointF{float(x), float(y)};
    };
    flagTop = first < mid;
    top = place(first, flagTop);
    // With a single black pixel, going on would place the same point twice.
    if (first == last)
        return 1;
    flagBottom = last < mid;
    bottom = place(last, flagBottom);
    return 2;
}

// Bresenham's line, written into scanPoints with both ends included. From (0,0) to (4,2) it stores
// (0,0), (1,1), (2,1), (3,2), (4,2) and returns 5. The buffer is shared and never shrinks, so
// entries from the returned count onwards are left over from earlier calls.
int CMonoPictureStitchMaker::GemsLineDDA(int x0, int y0, int x1, int y1)
{
    // Deep scans need a longer line than the usual buffer holds.
    const size_t needed = size_t(std::max(std::abs(int64_t(x1) - x0), std::abs(int64_t(y1) - y0))) + 1;
    if (scanPoints.size() < needed)
        scanPoints.resize(needed);
    const int dx = x1 - x0, dy = y1 - y0;
    const int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    const int ax = 2 * std::abs(dx), ay = 2 * std::abs(dy);
    int x = x0, y = y0, count = 0;
    scanPoints[size_t(count++)] = PointI{x, y};
    // The loop steps along the longer axis, so the point count is the longer distance plus one,
    // matching the size reserved above.
    if (ay < ax) {
        int e = ay - (ax >> 1);
        while (x != x1) {
            x += sx;
            const bool up = e >= 0;
            if (up)
                y += sy;
            scanPoints[size_t(count++)] = PointI{x, y};
            e += ay;
            if (up)
                e -= ax;
        }
    } else {
        int e = ax - (ay >> 1);
        while (y != y1) {
            y += sy;
            const bool up = e >= 0;
            if (up)
                x += sx;
            scanPoints[size_t(count++)] = PointI{x, y};
            e += ax;
            if (up)
                e -= ay;
        }
    }
    return count;
}

void CMonoPictureStitchMaker::MarkPixelAsDone(int x, int y)
{
    if (!map || x < 0 || y < 0 || x >= mapWidth || y >= mapHeight)
        return;
    uint8_t* m = map + (size_t(y) * size_t(mapWidth) + size_t(x)) * 3;
    m[0] = m[1] = m[2] = 255;
}

// Converts map pixels to design units: at 10 units per pixel, (3.5, 2) becomes (35, 20). The first
// point goes in as a colour stitch carrying the thread colour, or a default one if none is set;
// later points are plain stitches.
void CMonoPictureStitchMaker::LineTo(PointF point)
{
    if (!design)
        return;
    const PointI p{RoundHalfAwayFromZero(point.x * unitsPerPixel), RoundHalfAwayFromZero(point.y * unitsPerPixel)};
    if (firstStitch) {
        if (threadColour)
            design->AddColourStitch(*threadColour, p, false);
        else
            design->AddColourStitch(ColourData{}, p, false);
        firstStitch = false;
        return;
    }
    CAbsStitch s;
    s.position = p;
    design->AddStitch(s);
}

// The dot product divided by both lengths; neither vector may be zero, as that would give 0 / 0.
double CMonoPictureStitchMaker::GetCosAngle(double x1, double y1, double x2, double y2)
{
    return (x1 * x2 + y1 * y2) / std::sqrt((x1 * x1 + y1 * y1) * (x2 * x2 + y2 * y2));
}

// A zero vector is left as it is, which avoids a division by zero.
void CMonoPictureStitchMaker::Normalize(double& x, double& y)
{
    const double l = std::sqrt(x * x + y * y);
    if (l > 0) {
        x /= l;
        y /= l;
    }
}

// Normalising the inputs first makes the result halve the angle whatever their lengths: (2,0) and
// (0,5) give about (0.707, 0.707). Exactly opposite inputs cancel out to a zero vector.
void CMonoPictureStitchMaker::GetMidVector(double x1, double y1, double x2, double y2, double& x, double& y)
{
    Normalize(x1, y1);
    Normalize(x2, y2);
    x = x1 + x2;
    y = y1 + y2;
    Normalize(x, y);
}

// Keeps the distance between the points but goes along the given direction, which must have unit
// length. From (2,2) to (5,6) the distance is 5, so direction (1,0) gives (7,2), held within the
// map.
PointF CMonoPictureStitchMaker::GetDitherPoint(PointF from, PointF to, double dirX, double dirY) const
{
    const double d = std::hypot(double(to.x) - from.x, double(to.y) - from.y);
    return PointF{float(std::clamp(from.x + dirX * d, 0.0, double(mapWidth))),
                  float(std::clamp(from.y + dirY * d, 0.0, double(mapHeight)))};
}

// Like GetDitherPoint, but along the bisector of the given direction and the one to the target. A
// result outside the map is not clamped; the target itself is returned.
PointF CMonoPictureStitchMaker::GetCorrectedDitherPoint(PointF from, PointF to, double dirX, double dirY) const
{
    double ux, uy;
    GetMidVector(dirX, dirY, double(to.x) - from.x, double(to.y) - from.y, ux, uy);
    const double d = std::hypot(double(to.x) - from.x, double(to.y) - from.y);
    const double x = from.x + ux * d, y = from.y + uy * d;
    if (x < 0 || x > mapWidth - 1 || y < 0 || y > mapHeight - 1)
        return to;
    return PointF{float(x), float(y)};
}

// Rotates the picture, stitches it along a spiral or fractal curve, turns the stitches back and
// trims them to the design size. Null is returned for unusable input, for a failed step and when
// no stitch remains.
std::unique_ptr<IDesign> CreateMonoZiziduzavevRest(const CColourMap32bit* picture, int effect, float angle,
                                                   const ColourData* threadColour, int depth, int grammarType,
                                                   int mapPitch, SizeI designSize, bool detail)
{
    if (!picture || depth < 1 || mapPitch < 1 || !std::isfinite(angle))
        return nullptr;
    const SizeI ps = picture->GetSize();
    // Beyond the resampler's limit no map can be made; refuse before rotating.
    if (ps.width > kLargestPictureSide || ps.height > kLargestPictureSide || ps.width < 1 || ps.height < 1)
        return nullptr;
    const int w0 = designSize.width, h0 = designSize.height;
    const SizeI rotatedSize = MCPSParam::GetRotatedDimension(360 - angle, designSize);
    auto rotated = CImageEnhance::RotateBitmap2(*picture, 0xFFFFFFFFu, angle);
    if (!rotated)
        return nullptr;
    if (detail)
        CImageEnhance::ApplyEdgeEnhance1(rotated.get());
    std::unique_ptr<IDesign> design = std::make_unique<CSimpleDesign>();
    CMonoPictureStitchMaker maker;
    maker.threadColour = threadColour;
    maker.contrastStrength = 20;
    maker.stitchInterval = depth;
    maker.mapPitch = mapPitch;
    // The maker only borrows the design, which stays owned here and must outlive the scan.
    maker.design = design.get();
    maker.SetupWorkingSizes(rotated->GetSize(), rotatedSize);
    // No map can be resampled beyond the resampler's limit: fail before building a curve over it.
    if (maker.mapWidth < 1 || maker.mapHeight < 1 || maker.mapWidth > kLargestPictureSide ||
        maker.mapHeight > kLargestPictureSide)
        return nullptr;
    bool made;
    if (effect == MCPSParam::Spiral) {
        CSpiralScan spiral(SizeI{maker.mapWidth, maker.mapHeight}, depth);
        made = maker.Process(rotated.get(), &spiral);
    } else {
        CFractalScan fractal(maker.mapWidth, maker.mapHeight, depth, grammarType);
        made = maker.Process(rotated.get(), &fractal);
    }
    // The curve object was local to its branch and is gone by now, so the maker must not keep the
    // pointer.
    maker.curve = nullptr;
    rotated.reset();
    if (!made || design->GetStitchCount() == 0)
        return nullptr;
    if (angle > 0 && angle < 360) {
        const RectI r = design->GetDesignRectangle();
        // The angle is converted to negative radians: for 30 degrees, 330 becomes about -5.76,
        // which is a full turn away from +30 degrees.
        CSimpleDesign::RotateDesign(*design, PointI{(r.left + r.right) / 2, (r.top + r.bottom) / 2},
                                    (360 - angle) * (-0.017453289));
    }
    const RectI r = design->GetDesignRectangle();
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The trimming rectangle is centred on the stitches after they are turned back, so the
    // rotation has to come first.
    const int left = cx - w0 / 2, top = cy - h0 / 2;
    if (!CutToHoop(design, RectI{left, top, left + w0, top + h0}))
        return nullptr;
    // Moves the result from the rotated frame to the design's own. With a design of 1000 x 600 and
    // a rotated frame of 1200 x 900 the shift is (-100, -150), which takes the frame's middle
    // (600, 450) to (500, 300).
    CSimpleDesign::Offset(*design, (w0 - rotatedSize.width) / 2, (h0 - rotatedSize.height) / 2);
    return design;
}

} // namespace QorSoftware::StitchCreation
