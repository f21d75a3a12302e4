/*
 * Fills an area with rows of one or two motifs, and draws a small preview of such a fill.
 * MakeMotifFill scales the outline, holes and end points, turns them by the fill angle, lets the
 * fill core work in that turned frame and turns the result back. It and the preview both call
 * PrepareMotifs for sized copies and then PrepareMotifFillSettings, in that order, because the row
 * layout is measured from the prepared motifs. Both store impl.motifScale first, since
 * PrepareMotifs reads it. The core gets bare pointers to motifs and makers, so these must outlive
 * its run.
 */
#include "MotifManager/MotifInterfaceFill.h"

#include "Maths/BezierChain.h"
#include "Maths/CurveModel.h"
#include "Maths/CurveToPixels.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace MotifRun {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// The preview shows this many motifs each way, fewer when the target is tiny.
constexpr double kPreviewMotifs = 3.5;
constexpr double kPreviewSmallScale = 0.1;

// Scales before turning: with unequal sx and sy the other order would stretch along the turned
// axes and skew the outline.
PointI Transformed(PointI p, double sx, double sy, double sine, double cosine)
{
    ScalePoint(p, sx, sy);
    return RotatePoint(p, sine, cosine);
}

int64_t SquaredDistance64(const PointI& a, const PointI& b)
{
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Only ever clears ok, so one flag set to true beforehand gathers the result of several calls.
// Each side is at least 1: width 40 at scale 0.01 rounds from 0.4 to 0 and becomes 1.
SizeI ScaledMotifSize(const Motif& m, double scale, bool& ok)
{
    const double w = RoundHalfAwayFromZero(m.size.width * scale);
    const double h = RoundHalfAwayFromZero(m.size.height * scale);
    // Sizes come from design files; no motif is larger than a hoop by orders of magnitude.
    if (std::fabs(w) > CMotifRunMaker::kMaxMotifExtent || std::fabs(h) > CMotifRunMaker::kMaxMotifExtent)
        ok = false;
    return {std::max(int(w), 1), std::max(int(h), 1)};
}

const CBaseMotif* AsBase(const std::shared_ptr<const IMotif>& m) { return dynamic_cast<const CBaseMotif*>(m.get()); }

} // namespace

// Turns the points, rasterises them by one of three routes, chosen by useCurveSections and the
// point types, then drops repeated pixels while renumbering the corners to match. out and corners
// are cleared first, so empty input returns 0 with both empty.
int GetPixelOutlines(const PointI* points, const int* types, int count, std::vector<PointI>& out, const double& sx,
                     const double& sy, const double& sine, const double& cosine, std::vector<int>& corners,
                     bool useCurveSections)
{
    out.clear();
    corners.clear();
    if (!points || !types || count <= 0)
        return 0;
    const std::size_t n = std::size_t(count);
    std::vector<PointI> pts(n);
    for (std::size_t i = 0; i < n; ++i)
        pts[i] = Transformed(points[i], sx, sy, sine, cosine);
    std::vector<int32_t> t(types, types + n);
    // One spare corner type, so that a closing point appended to pts below has a type of its own.
    t.push_back(1);
    if (t[0] < 2 && !useCurveSections && !(points[0] == points[n - 1]))
        pts.push_back(pts[0]);

    std::vector<PointI> pixels;
    std::vector<int> list;
    if (useCurveSections) {
        QorSoftware::Maths::CQorCurve2 curve;
        curve.integerPoints = pts.data();
        curve.pointTypes = t.data();
        curve.pointCount = uint32_t(pts.size());
        curve.closing = QorSoftware::Maths::Closed;
        auto line = QorSoftware::Maths::ToPixellineAndCornerIndices(curve.ToCurveSections());
        pixels = std::move(line.first);
        list.assign(line.second.begin(), line.second.end());
    } else if (std::any_of(t.begin(), t.begin() + long(pts.size()), [](int32_t v) { return v > 1; })) {
        std::vector<uint64_t> input, output;
        for (std::size_t i = 0; i < pts.size(); i += 3)
            if (t[i] == 3)
                input.push_back(i);
        pixels = QorSoftware::Maths::PolyBezierToPolyline(
            pts, true, true, {}, QorSoftware::Maths::InputOutputCornerIndices{&input, &output});
        list.assign(output.begin(), output.end());
    } else {
        std::vector<int32_t> indices;
        pixels = QorSoftware::Maths::QorCurveToPixels(pts.data(), t.data(), int(pts.size()), &indices);
        list.push_back(0);
        list.insert(list.end(), indices.begin(), indices.end());
    }
    const int m = int(pixels.size());
    if (m == 0)
        return 0;
    // The last pixel must end the corner list. With 50 pixels, a final index of 50 is pulled back
    // to 49, while a final 30 is followed by an added 49.
    if (!list.empty() && list.back() >= m - 1)
        list.back() = m - 1;
    else
        list.push_back(m - 1);
    list.erase(std::unique(list.begin(), list.end()), list.end());

    out.reserve(pixels.size());
    out.push_back(pixels[0]);
    std::size_t next = 0;
    if (list.front() == 0) {
        corners.push_back(0);
        next = 1;
    }
    for (int i = 1; i < m; ++i) {
        if (!(pixels[std::size_t(i)] == out.back()))
            out.push_back(pixels[std::size_t(i)]);
        // Corner lists are ascending; an index out of order or range is passed over.
        while (next < list.size() && list[next] < i)
            ++next;
        if (next < list.size() && list[next] == i) {
            // A corner on a dropped pixel moves to the equal pixel kept before it: for pixels A B
            // B C, corner 2 becomes 1. Two corners can meet on one index this way, hence the
            // unique below.
            corners.push_back(int(out.size()) - 1);
            ++next;
        }
    }
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    return int(out.size());
}

// Splits the run from first to last into k nearly equal parts, counted in pixel steps, and appends
// each part's end. first itself is not appended, so consecutive runs join without a double point.
// 25 steps at length 10 give k = 3 and the pixels 8, 16 and 25.
void BreakUpStitchesFinal(const PointI* first, const PointI* last, std::vector<PointI>& out, int stitchLength)
{
    const int64_t n = last - first;
    if (n <= 0)
        return;
    const int64_t length = std::max(stitchLength, 1);
    const int64_t k = (n + length - 1) / length;
    for (int64_t i = 1; i <= k; ++i)
        out.push_back(first[i * n / k]);
}

// Walks the pixels greedily, ending each stitch on the last pixel in sequence that is still within
// stitchLength of its start. At two lengths or less it stops and shares out the remainder, which
// avoids a tiny last stitch: 45 pixels straight along x at length 10 give 10, 20, 30, then 37 and
// 45. last is a real pixel, not one past the end.
void BreakUpStitchesAccurate(const PointI* first, const PointI* last, std::vector<PointI>& out, int stitchLength)
{
    const int64_t length = std::max(stitchLength, 1);
    const int64_t limit = length * length;
    const PointI* current = first;
    while (last - current > 2 * length) {
        const PointI* p = current + 1;
        const PointI* chosen = nullptr;
        while (p <= last && SquaredDistance64(*p, *current) <= limit)
            chosen = p++;
        if (p > last)
            break; // the rest lies within one stitch length
        // Even the next pixel can be too far, as a diagonal step is at length 1 (squared distance
        // 2 against a limit of 1); taking it anyway keeps the loop moving.
        if (!chosen)
            chosen = current + 1;
        out.push_back(*chosen);
        current = chosen;
    }
    BreakUpStitchesFinal(current, last, out, int(length));
}

// Rasterises the motif's curve and cuts it between knots: both ends, the corners, and the highest
// and lowest pixel where no knot has that height yet. Without the extremes a stitch could cut
// across a crest and flatten the motif, changing the heights the row layout measures. A motif
// without points stays as it is.
void ConvertMotif(CPointRunMotif& motif, int stitchLength)
{
    const std::size_t n = std::min(motif.points.size(), motif.pointTypes.size());
    if (n == 0)
        return;
    std::vector<PointI> control(n);
    std::vector<int32_t> types(n);
    for (std::size_t i = 0; i < n; ++i) {
        control[i] = {RoundHalfAwayFromZero(motif.points[i].x), RoundHalfAwayFromZero(motif.points[i].y)};
        types[i] = motif.pointTypes[i] ? 1 : 0;
    }
    std::vector<int32_t> indices;
    std::vector<PointI> pixels = QorSoftware::Maths::QorCurveToPixels(control.data(), types.data(), int(n), &indices);
    if (pixels.empty() || !(pixels.back() == control.back()))
        pixels.push_back(control.back());
    const int m = int(pixels.size());

    std::vector<int> knots;
    for (int32_t k : indices)
        if (k >= 0 && k < m)
            knots.push_back(k);
    knots.push_back(0);
    knots.push_back(m - 1);
    std::sort(knots.begin(), knots.end());

    int top = 0, bottom = 0;
    for (int i = 0; i < m; ++i) {
        if (pixels[std::size_t(i)].y >= pixels[std::size_t(top)].y)
            top = i;
        if (pixels[std::size_t(i)].y <= pixels[std::size_t(bottom)].y)
            bottom = i;
    }
    auto knotAtHeight = [&](int y) {
        return std::any_of(knots.begin(), knots.end(), [&](int k) { return pixels[std::size_t(k)].y == y; });
    };
    const bool topKnown = knotAtHeight(pixels[std::size_t(top)].y);
    const bool bottomKnown = knotAtHeight(pixels[std::size_t(bottom)].y);
    if (!topKnown)
        knots.push_back(top);
    if (!bottomKnown)
        knots.push_back(bottom);
    std::sort(knots.begin(), knots.end());
    knots.erase(std::unique(knots.begin(), knots.end()), knots.end());

    // Starts from the origin; each piece then adds only the points after its own first knot, the
    // last of them being the next knot.
    std::vector<PointI> stitches{{0, 0}};
    for (std::size_t i = 0; i + 1 < knots.size(); ++i)
        BreakUpStitchesAccurate(&pixels[std::size_t(knots[i])], &pixels[std::size_t(std::min(knots[i + 1], m - 1))],
                                stitches, stitchLength);
    motif.SetupFromPoints(stitches.data(), int(stitches.size()), nullptr);
}

// Works on a clone, so the source motif is untouched. Conversion comes last because stitchLength
// applies at the final size: stitches cut before resizing would be stretched or shrunk with the
// motif. A padWidth of 0 means no padding.
std::unique_ptr<CBaseMotif> PrepareMotifSingle(const CBaseMotif& motif, bool mirrorX, const SizeI& size,
                                               unsigned stitchLength, int padWidth, bool mirrorY)
{
    auto copy = motif.Clone();
    if (!copy)
        return nullptr;
    copy->ResizeMotifToSize(size.width, size.height);
    if (mirrorX)
        copy->FlipXCoords();
    if (mirrorY)
        copy->FlipYCoords();
    if (padWidth > 0)
        copy->SpaceToWidth(padWidth, stitchLength);
    if (copy->GetTypeID() == CPointRunMotif::kTypeID)
        ConvertMotif(static_cast<CPointRunMotif&>(*copy), int(stitchLength));
    return copy;
}

bool PrepareMotifs(CMotifFillHelper_Impl* impl, const CBaseMotif* source1, const CBaseMotif* source2,
                   std::unique_ptr<CBaseMotif>& motif1, std::unique_ptr<CBaseMotif>& motif2)
{
    motif1.reset();
    motif2.reset();
    if (!impl || !source1 || !source2)
        return false;
    bool ok = true;
    const SizeI size1 = ScaledMotifSize(impl->motif1, impl->motifScale, ok);
    const SizeI size2 = ScaledMotifSize(impl->motif2, impl->motifScale, ok);
    if (!ok)
        return false;
    const unsigned length = unsigned(std::max(impl->stitchLength, 0));
    if (!impl->useMotif2) {
        motif1 = PrepareMotifSingle(*source1, impl->motif1.mirrorX, size1, length, 0, impl->motif1.mirrorY);
        if (motif1)
            motif2 = motif1->Clone();
    } else {
        // Centring pads both motifs to the wider one: widths 80 and 50 are both spaced to 80.
        const int pad = impl->centreMotifs ? std::max(size1.width, size2.width) : 0;
        motif1 = PrepareMotifSingle(*source1, impl->motif1.mirrorX, size1, length, pad, impl->motif1.mirrorY);
        motif2 = PrepareMotifSingle(*source2, impl->motif2.mirrorX, size2, length, pad, impl->motif2.mirrorY);
    }
    return motif1 && motif2;
}

bool PrepareMotifs(CMotifFillHelper_Impl* impl, IGetMotifByID* source, std::unique_ptr<CBaseMotif>& motif1,
                   std::unique_ptr<CBaseMotif>& motif2)
{
    if (!impl || !source)
        return false;
    const auto m1 = source->GetMotifByID(impl->motif1.identifier, false);
    const auto m2 = source->GetMotifByID(impl->motif2.identifier, false);
    return PrepareMotifs(impl, AsBase(m1), AsBase(m2), motif1, motif2);
}

// Gaps and offsets are percentages of the prepared motifs' bounds. Widths 100 and 60 with a 10
// percent gap give gaps of 10 and 6 and a pitch of (6 + 60 + 100 + 10) / 2 = 88; a 50 percent
// offset makes rowShift 132. Both makers may be one object, as in a preview with a single motif;
// it then ends up with motif2.
void PrepareMotifFillSettings(CMotifFillHelper_Impl* impl, CMotifFill& fill, CMotifRunMaker& maker1,
                              CMotifRunMaker& maker2, CBaseMotif& motif1, CBaseMotif& motif2)
{
    fill.stitchLength = impl->stitchLength;
    fill.shortStitchLimit = kFillShortStitchLimit;
    fill.optimiseLinks = 0;
    fill.maker1 = &maker1;
    fill.maker2 = &maker2;
    motif1.fitToCurve = false;
    motif2.fitToCurve = false;
    for (auto [maker, motif] : {std::pair{&maker1, &motif1}, std::pair{&maker2, &motif2}}) {
        maker->stitchLength = impl->stitchLength;
        maker->overlapTest = false;
        maker->motif = motif;
    }

    struct Extent {
        double width, height, above, below;
    };
    auto extent = [](const CBaseMotif& m) {
        DPoint lo, hi;
        m.GetPatternBound(lo, hi);
        Extent e{std::max(hi.x - lo.x, 1.0), hi.y - lo.y, std::fabs(hi.y), std::fabs(lo.y)};
        // A flat motif, such as a straight line, could leave rows with no distance between them;
        // it counts as 2 high, the missing part split above and below.
        if (e.height < 2.0) {
            const double half = (2.0 - e.height) * 0.5;
            e.above += half;
            e.below += half;
            e.height = 2.0;
        }
        return e;
    };
    const Extent e1 = extent(motif1), e2 = extent(motif2);
    const double gh = impl->gapHorizontal * 0.01, gv = impl->gapVertical * 0.01;
    const double oh = impl->offsetHorizontal * 0.01, ov = impl->offsetVertical * 0.01;
    const int gap1 = RoundHalfAwayFromZero(gh * e1.width);
    const int gap2 = RoundHalfAwayFromZero(gh * e2.width);
    const double vgap = (e1.height + e2.height) * 0.5 * gv;
    // The offset shifts one motif's rows against the other's without changing the repeat, as voff
    // is taken from one step and added to the other. Two motifs 100 high, centred on zero, with a
    // 10 percent gap step by 110 and 110; a 50 percent offset gives voff 55 and steps of 55 and
    // 165, again 220 together.
    const double voff = ov * 0.5 * (gv + 1.0) * (e1.height + e2.height);
    const int pitch = RoundHalfAwayFromZero((gap2 + e2.width + e1.width + gap1) * 0.5);
    fill.gap1 = gap1;
    fill.gap2 = gap2;
    fill.rowShift = RoundHalfAwayFromZero((oh + 1.0) * pitch);
    fill.rowStepToMotif2 = RoundHalfAwayFromZero(e1.below + e2.above + vgap - voff);
    fill.rowStepToMotif1 = RoundHalfAwayFromZero(voff + vgap + e1.above + e2.below);
}

bool MakeMotifFill(CMotifFillHelper_Impl& impl, IGetMotifByID* source, double sx, double sy, bool scaleMotifs,
                   std::vector<PointI>& out, double motifScale, bool useCurveSections)
{
    const double radians = impl.angle * kFillDegreesToRadians;
    const double s = std::sin(radians), c = std::cos(radians);

    // The fill rasterises its area: an area beyond the raster's size gives no fill.
    std::vector<PointI> turned;
    auto collect = [&](const std::vector<PointI>& points) {
        for (const PointI& p : points)
            turned.push_back(Transformed(p, sx, sy, s, c));
    };
    collect(impl.outlinePoints);
    for (const auto& hole : impl.holes)
        collect(hole.points);
    if (!QorSoftware::FitsFillRaster(turned, kFillRasterMargin))
        return false;

    CMotifFill fill;
    std::vector<PointI> pixels;
    std::vector<int> corners;
    auto pixelOutline = [&](const std::vector<PointI>& points, const std::vector<int>& types) {
        const int n = int(std::min(points.size(), types.size()));
        GetPixelOutlines(points.data(), types.data(), n, pixels, sx, sy, s, c, corners, useCurveSections);
    };
    pixelOutline(impl.outlinePoints, impl.outlinePointTypes);
    fill.SetOutlinePoints(pixels.data(), int(pixels.size()), corners.data(), int(corners.size()));
    for (const auto& hole : impl.holes) {
        pixelOutline(hole.points, hole.pointTypes);
        fill.AddHolePoints(pixels.data(), int(pixels.size()), corners.data(), int(corners.size()));
    }

    // entry and exit stay scaled but unturned, in the output's frame, because the loop and the
    // closing test below compare output points with them; only the fill core gets turned copies.
    PointI entry = impl.CheckedOutlinePoint(impl.startIndex);
    PointI exit = impl.CheckedOutlinePoint(impl.endIndex);
    ScalePoint(entry, sx, sy);
    ScalePoint(exit, sx, sy);
    fill.entryPoint = RotatePoint(entry, s, c);
    fill.exitPoint = RotatePoint(exit, s, c);

    impl.motifScale = scaleMotifs ? motifScale : 1.0;
    std::unique_ptr<CBaseMotif> motif1, motif2;
    if (!PrepareMotifs(&impl, source, motif1, motif2))
        return false;
    CMotifRunMaker maker1, maker2;
    PrepareMotifFillSettings(&impl, fill, maker1, maker2, *motif1, *motif2);
    // Overrides the 0 written by PrepareMotifFillSettings, so it must follow that call.
    fill.optimiseLinks = scaleMotifs ? 0 : 1;

    const int result = fill.CreateMotifFill();
    if (result == 1 || result == 2)
        return false;
    const std::size_t before = out.size();
    if (result == 0) {
        PointI previous = entry;
        for (const PointI& q : fill.resultPoints) {
            // Negating the sine turns by the opposite angle, back into the outline's frame. A
            // point that coincides with the previous one is skipped; with tripleStitch a step from
            // A to B becomes B, A, B.
            const PointI p = RotatePoint(q, -s, c);
            if (p == previous)
                continue;
            out.push_back(p);
            if (impl.tripleStitch) {
                out.push_back(previous);
                out.push_back(p);
            }
            previous = p;
        }
        if (out.size() > before && !(out.back() == exit))
            out.push_back(exit);
    }
    // out is appended to, not replaced. A run that adds no stitches still succeeds and leaves the
    // exit point, so success means at least one new point.
    if (out.size() == before)
        out.push_back(exit);
    return true;
}

void DrawPreviewMotifFill(CMotifFillHelper_Impl& impl, IDrawInterface* target, const RectI& rect,
                          const CBaseMotif* motif1, const CBaseMotif* motif2)
{
    if (!target || !motif1 || !motif2)
        return;
    impl.motifScale = 1.0;
    double w = impl.motif1.size.width, h = impl.motif1.size.height;
    if (impl.useMotif2) {
        w = std::max<double>(w, impl.motif2.size.width);
        h = std::max<double>(h, impl.motif2.size.height);
    }
    w = std::max(w, 1.0);
    h = std::max(h, 1.0);
    const double fx = 1.0 + impl.gapHorizontal * 0.01, fy = 1.0 + impl.gapVertical * 0.01;
    double W = std::ceil(kPreviewMotifs * w * fx) + 1.0;
    double H = std::ceil(kPreviewMotifs * h * fy) + 1.0;
    const double q = std::min((double(rect.right) - rect.left) / W, (double(rect.bottom) - rect.top) / H);
    // Below 0.1 target units per source unit the number of motifs shrinks in proportion, down to
    // one: at 0.05 the preview is sized for 1.75 motifs each way instead of 3.5.
    if (q < kPreviewSmallScale) {
        const double f = std::max(q / kPreviewSmallScale * kPreviewMotifs, 1.0);
        W = std::ceil(fx * w * f) + 1.0;
        H = std::ceil(fy * h * f) + 1.0;
    }
    std::unique_ptr<CBaseMotif> prepared1, prepared2;
    // A failure returns before BeginDraw, which keeps BeginDraw and EndDraw paired.
    if (!PrepareMotifs(&impl, motif1, motif2, prepared1, prepared2))
        return;
    CMotifFill fill;
    CMotifRunMaker maker1, maker2;
    PrepareMotifFillSettings(&impl, fill, maker1, impl.useMotif2 ? maker2 : maker1, *prepared1, *prepared2);

    target->BeginDraw();
    target->SetMapping({0, 0, RoundHalfAwayFromZero(W), RoundHalfAwayFromZero(H)}, rect);
    const RectI area = target->MapToSource(rect);
    std::vector<PointI> points;
    if (fill.CreateMotifZadurUvoduz(area, points) && !points.empty())
        target->DrawPolyline(points.data(), points.size());
    target->EndDraw();
}

} // namespace MotifRun
