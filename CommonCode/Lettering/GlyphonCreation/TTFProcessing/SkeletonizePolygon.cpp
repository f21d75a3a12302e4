/*
 * Turns a glyph's outline, holes and join lines into a one-pixel-wide skeleton. Skeletonize drives
 * the steps in a fixed order: GetImage draws the contours into an image of one byte per pixel, 1
 * for ink and 0 for background, the 3x3 lookup sweeps then clean up thin strokes and narrow gaps,
 * and ThinImage peels the ink down to lines. What remains is stored in skeletonPoints, moved back
 * to contour coordinates by the offsets GetImage reported. Two of the steps exist in a second,
 * plainer form, PreprocessImageBySweeps and ThinImageByRows, which visit the whole region or image
 * each time and give the same pixels.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonizePolygon.h"

#include "Graphics/BWMap.h"
#include "Graphics/BWMapStorage.h"
#include "Lettering/GlyphonCreation/TTFProcessing/BitmapFontCharDecomposer.h"
#include "Maths/BezierSubdivision.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace BaseMathFns {

namespace {

// Thinning-code bits.
constexpr int kBelowRight = 0, kBelow = 1, kBelowLeft = 2, kRight = 3, kCentre = 4, kLeft = 5, kAboveRight = 6,
              kAbove = 7, kAboveLeft = 8;
// Sides of images made from outlines; far beyond any glyph at the capture size.
constexpr double kMaxImageSide = 32767;
// Curve control points are placed with these factors, not exactly thirds.
constexpr double kOneThird = 0.333;
constexpr double kTwoThirds = 0.666;
constexpr int kReservedCurvePoints = 12;

// Decides for each 3x3 code whether its centre may go without breaking the ink around it or
// shortening a line. Codes without ink in the centre stay 0. Being constexpr, the table can be
// worked out before any code runs.
constexpr std::array<uint8_t, 512> MakeDeleteData()
{
    std::array<uint8_t, 512> data{};
    // Neighbours 1..8 counter-clockwise from the right; neighbour 9 is neighbour 1.
    constexpr int ring[9] = {kRight, kAboveRight, kAbove, kAboveLeft, kLeft, kBelowLeft, kBelow, kBelowRight, kRight};
    for (int c = 0; c < 512; ++c) {
        if (!(c & (1 << kCentre)))
            continue;
        const auto ink = [c](int bit) { return (c >> bit) & 1; };
        // With ink on all four sides the centre is marked deletable, but neither thinning function
        // acts on it, since both also demand background on the side of the current sub-pass.
        if (ink(kBelow) && ink(kRight) && ink(kLeft) && ink(kAbove)) {
            data[size_t(c)] = 1;
            continue;
        }
        int neighbours = 0;
        for (int k = 0; k < 8; ++k)
            neighbours += ink(ring[k]);
        // Counts the separate runs of ink around the centre that meet only through it. Ink at left
        // and right alone gives 2, from the open sides above and below, so the pixel is a link and
        // stays. Ink at right and above alone gives 1, because those two touch diagonally and hold
        // together without the centre.
        int connectivity = 0;
        for (int k = 0; k < 8; k += 2) {
            const int b0 = 1 - ink(ring[k]), b1 = 1 - ink(ring[k + 1]), b2 = 1 - ink(ring[(k + 2) % 8]);
            connectivity += b0 - b0 * b1 * b2;
        }
        // A pixel with a single neighbour is the end of a line and must stay, or passes would eat
        // the line away from its tip. An isolated pixel, with no neighbour, stays too, so a dot
        // does not vanish.
        if (neighbours >= 2 && connectivity == 1)
            data[size_t(c)] = 1;
    }
    return data;
}

// Goes through float first, so line ends are rounded from the same precision as the curve points,
// which arrive as floats.
int RoundF(double v) { return Round(static_cast<float>(v)); }

// The centres a sweep judges: the region, or the whole image, inside its one-pixel edge;
// false when there is no image or none is left.
bool SweepRegion(const CSkeletonizePolygon::Image* image, const CSkeletonLookupValues* lookup, const RectI* region,
                 RectI& r)
{
    if (!image || !image->pixels || !lookup)
        return false;
    const int W = image->width, H = image->height;
    // Windows need a pixel on every side of their centre.
    if (W < 3 || H < 3)
        return false;
    r = region ? *region : RectI{1, 1, W - 2, H - 2};
    // Bounds are pulled to the nearest judged centre, not rejected. In an image 10 wide the
    // centres run from 1 to 8, so a one-pixel region at x = 0 becomes x = 1 and one at x = 12
    // becomes x = 8. Only a region whose bounds are reversed after this comes out empty.
    const auto clampBound = [](int v, int limit) { return std::min(v <= 0 ? 1 : v, limit); };
    r.left = clampBound(r.left, W - 2);
    r.right = clampBound(r.right, W - 2);
    r.top = clampBound(r.top, H - 2);
    r.bottom = clampBound(r.bottom, H - 2);
    return r.left <= r.right && r.top <= r.bottom;
}

} // namespace

// The order of the sub-passes in a thinning pass. Opposite sides follow each other so that a
// stroke is peeled evenly towards its middle, and kMaskBits must list the sides in the same order.
const int CSkeletonizePolygon::m_masks[4] = {1 << kAbove, 1 << kBelow, 1 << kLeft, 1 << kRight};

namespace {
// The bit each of m_masks holds.
constexpr int kMaskBits[4] = {kAbove, kBelow, kLeft, kRight};
} // namespace
const std::array<uint8_t, 512> CSkeletonizePolygon::m_deleteData = MakeDeleteData();

// Earlier pixels are dropped, and the new ones start at zero, which is background.
void CSkeletonizePolygon::Image::Allocate(int w, int h)
{
    delete[] pixels;
    pixels = new uint8_t[size_t(w) * size_t(h)]();
    width = w;
    height = h;
}

// Ink becomes set bits here, the reverse of the map in GetImage, where set bits are background. A
// null path gives false.
bool CSkeletonizePolygon::Image::SaveAsTga(const char* path) const
{
    QorSoftware::Graphics::BWMap map(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[size_t(y) * width + x])
                map.SetPixel(x, y);
    return path && QorSoftware::Graphics::SaveAsTga(map, std::string(path));
}

CSkeletonizePolygon::CSkeletonizePolygon()
{
    skeletonPoints.GrowToNewSize(kReservedPoints);
    joinPoints.GrowToNewSize(kReservedPoints);
}

// Flattens contour 0, the outline, and the holes 1 to holeCount into pixel polygons, with the
// offsets added before rounding.
void CSkeletonizePolygon::CollectContourPolygonPts(std::deque<std::vector<PointI>>& polygons, double offsetX,
                                                   double offsetY) const
{
    polygons.clear();
    if (!contours)
        return;
    std::vector<std::pair<float, float>> curve;
    curve.reserve(kReservedCurvePoints);
    for (int c = 0; c <= holeCount; ++c) {
        const CContour& contour = contours[c];
        std::vector<PointI> points;
        for (int i = 0; i < contour.sectionCount; ++i) {
            const CContourSection& s = contour.sections[i];
            const CBaseMathPoint* p = s.controlPoints;
            if (s.sectionType != CContourSection::kLine && s.sectionType != CContourSection::kCurve)
                continue;
            // Only the first section used adds its start point; each later one is taken to begin
            // where the one before it ended.
            if (points.empty())
                points.push_back({RoundF(p[0].x + offsetX), RoundF(p[0].y + offsetY)});
            if (s.sectionType == CContourSection::kLine) {
                points.push_back({RoundF(p[1].x + offsetX), RoundF(p[1].y + offsetY)});
                continue;
            }
            const auto f = [](double v) { return static_cast<float>(v); };
            // A curve section is a quadratic with control points p0, p1 and p2. It is raised to a
            // cubic by placing the inner control points about two thirds of the way from each end
            // towards p1.
            const double x1 = kOneThird * p[0].x + kTwoThirds * p[1].x, y1 = kOneThird * p[0].y + kTwoThirds * p[1].y;
            const double x2 = kTwoThirds * p[1].x + kOneThird * p[2].x, y2 = kTwoThirds * p[1].y + kOneThird * p[2].y;
            curve.clear();
            QorSoftware::Maths::SubdivideCubicBezier(
                f(p[0].x + offsetX), f(p[0].y + offsetY), f(x1 + offsetX), f(y1 + offsetY), f(x2 + offsetX),
                f(y2 + offsetY), f(p[2].x + offsetX), f(p[2].y + offsetY),
                [&curve](float x, float y) { curve.emplace_back(x, y); }, kCurveTolerance);
            // Skips the first point received, which is the curve's start and is already in the
            // list.
            for (size_t k = 1; k < curve.size(); ++k)
                points.push_back({Round(curve[k].first), Round(curve[k].second)});
        }
        // A contour without usable sections still adds an empty polygon, so polygon i stays
        // contour i and GetImage can take polygon 0 as the outline.
        polygons.push_back(std::move(points));
    }
}

// Join points are used in pairs, 0 with 1, 2 with 3 and so on; an odd last point draws nothing.
// Resetting a bit makes ink, because set bits are background in this map.
void CSkeletonizePolygon::DrawJoinLines(QorSoftware::Graphics::BWMap& map, double offsetX, double offsetY) const
{
    if (joinPoints.GetCount() < 2)
        return;
    std::vector<PointI> line;
    int count = 0;
    for (int i = 0; i + 1 < joinPoints.GetCount(); i += 2) {
        const CBaseMathPoint& a = joinPoints.data[i];
        const CBaseMathPoint& b = joinPoints.data[i + 1];
        CBitmapFontCharDecomposer::GemsLineDDA(Round(a.x + offsetX), Round(a.y + offsetY), Round(b.x + offsetX),
                                               Round(b.y + offsetY), line, count);
    }
    // Diagonal steps get their corner pixel, so the joins are 4-connected ink.
    for (int i = 0; i < count; ++i) {
        // A step from (5, 5) to (6, 6) also inks (5, 6), so the two pixels are linked by a side
        // and not just by a corner.
        if (i > 0 && std::abs(line[i].x - line[i - 1].x) == 1 && std::abs(line[i].y - line[i - 1].y) == 1)
            map.ResetPixel(line[i - 1].x, line[i].y);
        map.ResetPixel(line[i].x, line[i].y);
    }
}

// Runs the gap-opening sweep with each join end as the only centre judged, so at most the 3x3
// pixels around that end change. It needs the finished image, with the joins already drawn.
void CSkeletonizePolygon::MakeEndOfJoinsDistinct(Image* image, double offsetX, double offsetY) const
{
    for (int i = 0; i < joinPoints.GetCount(); ++i) {
        const int x = Round(joinPoints.data[i].x + offsetX), y = Round(joinPoints.data[i].y + offsetY);
        const RectI pixel{x, y, x, y};
        PreprocessImage(image, &lookupValues, false, &pixel);
    }
}

bool CSkeletonizePolygon::GetImage(Image* image, bool holesFilledOnly, bool skipOutlineBorder, bool /*unused*/,
                                   int* offsetXOut, int* offsetYOut)
{
    if (!contours)
        return false;
    CBaseMathPoint min, max;
    contours[0].GetContourBounds(min, max);
    // Outlines out of all proportion (or not finite) make no image.
    const double spanX = max.x - min.x + kImageExtent, spanY = max.y - min.y + kImageExtent;
    // Written as a negated chain of "less than" tests so that a NaN bound, for which each
    // comparison is false, is refused as well. This has to come before the conversions to int
    // below.
    if (!(std::fabs(min.x) < kMaxImageSide && std::fabs(min.y) < kMaxImageSide && spanX < kMaxImageSide &&
          spanY < kMaxImageSide))
        return false;
    // Whole-pixel offsets, so subtracting them from a pixel position later gives back exact
    // integer contour coordinates.
    const int offsetX = int(kImageMargin - min.x), offsetY = int(kImageMargin - min.y);
    std::deque<std::vector<PointI>> polygons;
    CollectContourPolygonPts(polygons, offsetX, offsetY);
    const int W = int(spanX), H = int(spanY);
    if (offsetXOut)
        *offsetXOut = offsetX;
    if (offsetYOut)
        *offsetYOut = offsetY;
    if (W < 1 || H < 1)
        return false;

    // Set bits are background while drawing.
    using QorSoftware::Graphics::eDrawFilledPolygonBridgeGaps;
    QorSoftware::Graphics::BWMap map(W, H);
    map.DrawFilledRectangle(0, 0, W - 1, H - 1);
    const auto drawBorder = [&map](const std::vector<PointI>& p, bool set) {
        const int n = int(p.size());
        map.DrawPolylineNoGap(p.data(), n, set);
        // An open polygon is closed by an edge drawn in both directions, so the pixels chosen by
        // either direction are covered.
        if (n > 0 && !(p.back() == p.front())) {
            map.DrawOnePixelLine(p.back().x, p.back().y, p.front().x, p.front().y, false, set);
            map.DrawOnePixelLine(p.front().x, p.front().y, p.back().x, p.back().y, false, set);
        }
    };
    // The outline must come first: it lays down the ink that the holes then cut out.
    for (size_t i = 0; i < polygons.size(); ++i) {
        const std::vector<PointI>& p = polygons[i];
        const bool outline = i == 0;
        map.DrawFilledPolygon(p.data(), int(p.size()), eDrawFilledPolygonBridgeGaps, !outline, false);
        // The outline's border is drawn as background, which takes a layer off the shape, while a
        // hole's border is drawn as ink, which makes the hole smaller. The two flags switch these
        // off separately.
        if (outline ? !skipOutlineBorder : !holesFilledOnly)
            drawBorder(p, outline);
    }
    // Drawn after the holes, so that a join keeps its ink where it crosses one.
    DrawJoinLines(map, offsetX, offsetY);

    // Straight from the map's rows: a set bit (from the top bit of each byte) is background.
    image->Allocate(W, H);
    const uint8_t* bits = map.GetBits().data();
    const size_t stride = size_t(map.GetBytesPerRow());
    for (int y = 0; y < H; ++y) {
        const uint8_t* row = bits + size_t(y) * stride;
        uint8_t* out = image->pixels + size_t(y) * W;
        // Pixel x = 10, for example, is in byte 1 under the mask 0x20.
        for (int x = 0; x < W; ++x)
            out[x] = row[x >> 3] & (0x80u >> (x & 7)) ? 0 : 1;
    }
    MakeEndOfJoinsDistinct(image, offsetX, offsetY);
    return true;
}

// Replaces windows by their table entries until a full sweep finds nothing to replace. The result
// counts replacements, not changed pixels, and is 0 when there is nothing to judge.
unsigned CSkeletonizePolygon::PreprocessImage(Image* image, const CSkeletonLookupValues* lookup, bool thicken,
                                              const RectI* region) const
{
    RectI r;
    if (!SweepRegion(image, lookup, region, r))
        return 0;
    const int W = image->width;
    // Every replacement adds background to its window, so a window that no write has
    // touched since it was last judged is judged the same again. Each sweep therefore
    // visits only the rows whose windows a write touched: the rows two above to the
    // current one in the next sweep, the two below still in this one. Along a row the
    // window code slides one column at a time.
    std::array<int16_t, kThinningCodes> replacement;
    // Looks up each possible code once, so the inner loop needs a single array read; -1 marks a
    // code that has no replacement.
    for (int code = 0; code < kThinningCodes; ++code) {
        uint16_t value = 0;
        replacement[size_t(code)] = lookup->GetLookup(uint16_t(code), value, thicken) ? int16_t(value) : int16_t(-1);
    }
    uint8_t* px = image->pixels;
    const auto background = [&](int x, int y) { return px[size_t(y) * W + size_t(x)] == 0 ? 1 : 0; };
    // Window bits 2, 5 and 8: the column right of the centre.
    const auto column = [&](int x, int y) {
        return background(x, y - 1) << 2 | background(x, y) << 5 | background(x, y + 1) << 8;
    };
    // Shifting the code right by one moves each row's pixels one column left, but also pushes bits
    // 3 and 6 into bits 2 and 5, which belong to the next column. The mask clears those places
    // before the new column is added.
    constexpr int kKeepTwoColumns = 0b011011011;
    const int rows = r.bottom - r.top + 1;
    std::vector<uint8_t> visitNow(size_t(rows), 1), visitNext(size_t(rows), 0);
    const auto mark = [&](std::vector<uint8_t>& visit, int y) {
        if (y >= r.top && y <= r.bottom)
            visit[size_t(y - r.top)] = 1;
    };
    unsigned total = 0;
    unsigned applied = 0;
    do {
        applied = 0;
        for (int y = r.top; y <= r.bottom; ++y) {
            if (!visitNow[size_t(y - r.top)])
                continue;
            visitNow[size_t(y - r.top)] = 0;
            // Primes the code one step early: the columns left - 1 and left sit one place too far
            // right, and the first shift in the loop puts them where they belong.
            int code = column(r.left - 1, y) >> 1 | column(r.left, y);
            for (int x = r.left; x <= r.right; ++x) {
                code = (code >> 1 & kKeepTwoColumns) | column(x + 1, y);
                const int next = replacement[size_t(code)];
                if (next < 0)
                    continue;
                for (int k = 0; k < 9; ++k)
                    px[size_t(y - 1 + k / 3) * W + size_t(x - 1 + k % 3)] = (next >> k) & 1 ? 0 : 1;
                // The write changed pixels that the next window shares, so the sliding code has to
                // take them over, or the next centre would be judged on old pixels.
                code = next;
                ++applied;
                // A write at row y changes rows y - 1 to y + 1, which windows centred on y - 2 to
                // y + 2 read. The current row is included because its centres to the left have
                // already been passed.
                for (int d = -2; d <= 0; ++d)
                    mark(visitNext, y + d);
                mark(visitNow, y + 1);
                mark(visitNow, y + 2);
            }
        }
        total += applied;
        std::swap(visitNow, visitNext);
        std::fill(visitNext.begin(), visitNext.end(), 0);
    } while (applied > 0);
    return total;
}

// Reads all nine pixels afresh at each centre and visits each centre in each sweep. Centres are
// judged in the same order as in PreprocessImage, so the image and the count come out the same.
unsigned CSkeletonizePolygon::PreprocessImageBySweeps(Image* image, const CSkeletonLookupValues* lookup, bool thicken,
                                                      const RectI* region) const
{
    RectI r;
    if (!SweepRegion(image, lookup, region, r))
        return 0;
    const int W = image->width;
    uint8_t* px = image->pixels;
    unsigned total = 0;
    unsigned applied = 0;
    do {
        applied = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                uint16_t code = 0;
                for (int k = 0; k < 9; ++k)
                    if (px[size_t(y - 1 + k / 3) * W + size_t(x - 1 + k % 3)] == 0)
                        code |= uint16_t(1u << k);
                uint16_t replacement = 0;
                if (!lookup->GetLookup(code, replacement, thicken))
                    continue;
                for (int k = 0; k < 9; ++k)
                    px[size_t(y - 1 + k / 3) * W + size_t(x - 1 + k % 3)] = (replacement >> k) & 1 ? 0 : 1;
                ++applied;
            }
        total += applied;
    } while (applied > 0);
    return total;
}

unsigned CSkeletonizePolygon::ThickenLinesInImage(Image* image, const RectI* region) const
{
    // The inverted lookup makes ink the subject colour, so the table that otherwise widens gaps
    // adds ink to thin lines.
    return PreprocessImage(image, &lookupValues, true, region);
}

unsigned CSkeletonizePolygon::EnsureDefiniteGapsInImage3x3(Image* image, const RectI* region) const
{
    return PreprocessImage(image, &lookupValues, false, region);
}

// Away from its ends, a bar four rows high loses its top and bottom rows in the first pass and one
// more row in the second. The last row stays, as each of its pixels links a left and a right
// neighbour.
void CSkeletonizePolygon::ThinImage(Image* image) const
{
    if (!image || !image->pixels || image->width < 1 || image->height < 1)
        return;
    // Sub-pass m deletes only ink whose neighbour on side m is background, so it judges
    // that frontier alone: every decision reads the image as the sub-pass found it, the
    // deletions follow, and the ink beside each deleted pixel joins the frontiers of the
    // sides now open. Deletion never makes ink, so a pixel stays in a side's frontier
    // until it is deleted itself. The work is done on a copy with a background margin
    // of one pixel, so neighbours need no bounds tests.
    const int W = image->width, H = image->height;
    // With the margin, pixel (x, y) of the image is at (y + 1) * P + x + 1.
    const int P = W + 2;
    std::vector<uint8_t> px(size_t(P) * size_t(H + 2));
    for (int y = 0; y < H; ++y)
        std::copy(image->pixels + size_t(y) * W, image->pixels + size_t(y + 1) * W, px.begin() + (y + 1) * P + 1);
    // Thinning-code bit k reads the pixel at offset kOffset[k].
    const int offset[9] = {P + 1, P, P - 1, 1, 0, -1, -P + 1, -P, -P - 1};
    int side[4];
    for (int m = 0; m < 4; ++m)
        side[m] = offset[kMaskBits[m]];
    // Bit m: listed in the frontier of side m.
    std::vector<uint8_t> listed(px.size());
    std::vector<int> frontier[4], doomed;
    // Background is turned away first, so the side lookup is made only for ink, which never lies
    // in the margin, and cannot leave the buffer. The listed bit keeps a pixel from entering the
    // same frontier twice.
    const auto enlist = [&](int i) {
        if (!px[size_t(i)])
            return;
        for (int m = 0; m < 4; ++m)
            if (!(listed[size_t(i)] >> m & 1) && !px[size_t(i + side[m])]) {
                listed[size_t(i)] |= uint8_t(1 << m);
                frontier[m].push_back(i);
            }
    };
    for (int y = 1; y <= H; ++y)
        for (int x = 1; x <= W; ++x)
            enlist(y * P + x);
    // An upper limit only; the loop normally ends at the first pass that deletes nothing.
    const int maxPasses = std::max(W, H) + kExtraThinPasses;
    for (int pass = 0; pass < maxPasses; ++pass) {
        size_t deleted = 0;
        for (int m = 0; m < 4; ++m) {
            const int mask = m_masks[m];
            doomed.clear();
            // Deleted pixels leave this frontier as it is read.
            size_t kept = 0;
            // Compacts the list in place, which works because kept never runs ahead of the read
            // position. Nothing may be added to this frontier during the loop, as growth could
            // move its storage.
            for (const int i : frontier[m]) {
                if (!px[size_t(i)])
                    continue;
                frontier[m][kept++] = i;
                const uint8_t* c = px.data() + i;
                // Bytes are shifted straight into the code, so pixels must be exactly 0 or 1; a
                // larger value would spill into other bits.
                const int code = c[offset[0]] | c[offset[1]] << 1 | c[offset[2]] << 2 | c[offset[3]] << 3 |
                                 c[offset[4]] << 4 | c[offset[5]] << 5 | c[offset[6]] << 6 | c[offset[7]] << 7 |
                                 c[offset[8]] << 8;
                if (!(code & mask) && m_deleteData[size_t(code)])
                    doomed.push_back(i);
            }
            frontier[m].resize(kept);
            if (doomed.empty())
                continue;
            for (const int i : doomed)
                px[size_t(i)] = 0;
            deleted += doomed.size();
            // Starts only after all doomed pixels are cleared, so none of them is listed again.
            // Pixels newly open on side m wait for the next pass, while those open on a later side
            // are judged in this one, so a side loses one layer per pass.
            for (const int i : doomed)
                for (const int n : {i - 1, i + 1, i - P, i + P})
                    enlist(n);
        }
        if (deleted == 0)
            break;
    }
    for (int y = 0; y < H; ++y)
        std::copy(px.begin() + (y + 1) * P + 1, px.begin() + (y + 1) * P + 1 + W, image->pixels + size_t(y) * W);
}

// Works in place and keeps copies of three rows, so each decision in a sub-pass still sees the
// pixels as they were before its deletions. The outcome matches ThinImage, which applies the same
// test and the same order of sides.
void CSkeletonizePolygon::ThinImageByRows(Image* image) const
{
    if (!image || !image->pixels || image->width < 1 || image->height < 1)
        return;
    const int W = image->width, H = image->height;
    uint8_t* px = image->pixels;
    // The rows above and at the pixel as they stood when the sub-pass began; the row
    // below is not yet touched. One column of outside background on each side.
    std::vector<uint8_t> above(size_t(W) + 2), here(size_t(W) + 2), below(size_t(W) + 2);
    const int maxPasses = std::max(W, H) + kExtraThinPasses;
    for (int pass = 0; pass < maxPasses; ++pass) {
        int deleted = 0;
        for (const int mask : m_masks) {
            // Nothing lies above row 0, so it is read as background.
            std::fill(above.begin(), above.end(), 0);
            std::copy(px, px + W, here.begin() + 1);
            for (int y = 0; y < H; ++y) {
                if (y + 1 < H)
                    std::copy(px + size_t(y + 1) * W, px + size_t(y + 2) * W, below.begin() + 1);
                else
                    std::fill(below.begin(), below.end(), 0);
                for (int x = 0; x < W; ++x) {
                    const size_t c = size_t(x) + 1;
                    if (!here[c])
                        continue;
                    const int code = below[c + 1] << kBelowRight | below[c] << kBelow | below[c - 1] << kBelowLeft |
                                     here[c + 1] << kRight | 1 << kCentre | here[c - 1] << kLeft |
                                     above[c + 1] << kAboveRight | above[c] << kAbove | above[c - 1] << kAboveLeft;
                    if (!(code & mask) && m_deleteData[size_t(code)]) {
                        px[size_t(y) * W + x] = 0;
                        ++deleted;
                    }
                }
                // Rotates the buffers: the current row, as it was before deletions, becomes the
                // one above, and the row below becomes current. The leftover buffer is overwritten
                // on the next round.
                std::swap(above, here);
                std::swap(here, below);
            }
        }
        if (deleted == 0)
            break;
    }
}

// Refills skeletonPoints from the contours. If no image can be made, the list stays empty and
// maxPointsInRow is not written.
void CSkeletonizePolygon::Skeletonize(double /*unused*/, int* maxPointsInRow)
{
    skeletonPoints.lastIndex = -1;
    Image image;
    int offsetX = 0, offsetY = 0;
    // For thin strokes the outline keeps its border and holes are narrowed by theirs, so strokes
    // gain ink on both sides; otherwise the outline loses its border and holes are just filled.
    if (!GetImage(&image, !thinStrokes, thinStrokes, true, &offsetX, &offsetY))
        return;
    if (thinStrokes)
        ThickenLinesInImage(&image, nullptr);
    // Comes after the thickening, so gaps narrowed by the added ink are judged as well.
    EnsureDefiniteGapsInImage3x3(&image, nullptr);
    ThinImage(&image);
    int maximum = 0;
    // Scanning by row and then by x gives the point order CSkeletonHandler expects, and the
    // largest row count is the limit its neighbour search depends on.
    for (int y = 0; y < image.height; ++y) {
        const int before = skeletonPoints.GetCount();
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[size_t(y) * image.width + x])
                skeletonPoints.Add(PointI{x - offsetX, y - offsetY});
        maximum = std::max(maximum, skeletonPoints.GetCount() - before);
    }
    if (maxPointsInRow)
        *maxPointsInRow = maximum;
}

} // namespace BaseMathFns
