/*
 * Prepares a motif and a pixel line, then hands both to the placement loop that repeats the motif
 * along the line. SetupMotif makes a private, adjusted copy of the motif; a line setup fills the
 * pixels, the pointer and count that view them, and one gradient per pixel. ProcessGeneral passes
 * these members on together with the output arrays, so motif and line must be set before it, while
 * ProcessHorizontalLine builds its own row first. FinishWithRun adds plain stitches from a pixel
 * of the current line to its end.
 */
#include "MotifManager/MotifRun.h"

#include "Maths/CurveModel.h"
#include "Maths/CurveToPixels.h"
#include "Maths/Rounding.h"

#include <cmath>

namespace Win32 {

// The 64-bit product cannot overflow, and moving the sign into p lets half of d be added away from
// zero before the truncating division. MulDiv(7, 1, 2) is (7 + 1) / 2 = 4, and MulDiv(-7, 1, 2) is
// -4.
int MulDiv(int a, int b, int c)
{
    int64_t p = int64_t(a) * b;
    int64_t d = c;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    p += p > 0 ? d / 2 : -(d / 2);
    return int(p / d);
}

} // namespace Win32

namespace MotifRun {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// The blend of a line's own normal that motifs prepared for a line use.
constexpr double kLineBlendFactor = 0.3;
// FinishWithRun cuts its tail into at most this many pieces.
constexpr int kMaxFinishPieces = 50;

} // namespace

bool CMotifRunMaker::SetupMotif(IGetMotifByID* source, const Motif& chosen, double scale)
{
    motif = nullptr;
    ownedMotif.reset();
    if (!source)
        return false;
    // Working on a clone keeps the blend factor, resize and flips below out of the source's own
    // motif.
    ownedMotif = MotifRun::CloneMotif(source->GetMotifByID(chosen.identifier, true).get());
    if (!ownedMotif)
        return false;
    // A single -1 replaces both dimensions: a chosen size of (-1, 40) takes the default width and
    // the default height.
    SizeI size = chosen.size;
    if (size.width == -1 || size.height == -1)
        size = ownedMotif->defaultSize;
    const double width = RoundHalfAwayFromZero(size.width * scale), height = RoundHalfAwayFromZero(size.height * scale);
    // Sizes come from design files; no motif is larger than a hoop by orders of magnitude.
    if (std::fabs(width) > kMaxMotifExtent || std::fabs(height) > kMaxMotifExtent) {
        ownedMotif.reset();
        return false;
    }
    if (ownedMotif->GetTypeID() == CPointRunMotif::kTypeID) {
        static_cast<CPointRunMotif&>(*ownedMotif).blendFactor = kLineBlendFactor;
        ownedMotif->ResizeMotifToSize(width, height);
    }
    if (chosen.mirrorX)
        ownedMotif->FlipXCoords();
    if (chosen.mirrorY)
        ownedMotif->FlipYCoords();
    // Set last, so that a failed setup leaves motif null, the state the other methods test for.
    motif = ownedMotif.get();
    return true;
}

void CMotifRunMaker::SetFitToCurve(bool fit)
{
    if (motif)
        motif->fitToCurve = fit;
}

SizeI CMotifRunMaker::GetMotifSize() const
{
    if (!motif)
        return {};
    DPoint lo, hi;
    motif->GetPatternBound(lo, hi);
    return {int(std::ceil(hi.x - lo.x)), int(std::ceil(hi.y - lo.y))};
}

std::unique_ptr<CBaseMotif> CMotifRunMaker::CloneMotif() const { return motif ? motif->Clone() : nullptr; }

void CMotifRunMaker::SetupCurve_QorCurve(const PointI* in, int count, CornerOption option, const int* types,
                                         EQorCurveHandling handling)
{
    // Declared outside the branch because types may point into it until the conversion below is
    // done.
    std::vector<int32_t> corners;
    if (option == AllCorners || option == AllCornersToo || !types) {
        corners.assign(count > 0 ? std::size_t(count) : 0, 1);
        types = corners.data();
    }
    std::vector<PointI> line;
    switch (handling) {
    case EQorCurveHandling::OpenSections:
    case EQorCurveHandling::ClosedSections: {
        QorSoftware::Maths::CQorCurve2 curve;
        curve.integerPoints = in;
        curve.pointTypes = types;
        curve.pointCount = count > 0 ? uint32_t(count) : 0;
        curve.closing = handling == EQorCurveHandling::ClosedSections ? QorSoftware::Maths::Closed
                                                                       : QorSoftware::Maths::Open;
        line = QorSoftware::Maths::ToPixelline(curve.ToCurveSections());
        break;
    }
    case EQorCurveHandling::CornerFlagCurve:
        line = QorSoftware::Maths::QorCurveToPixels(in, types, count);
        break;
    // An unknown handling keeps the line that was set up before.
    default: return;
    }
    SetupCurve_Pixels(line.data(), line.size(), false);
}

void CMotifRunMaker::SetupCurve_Pixels(const PointI* in, unsigned long count, bool constantGradient)
{
    pixels.clear();
    if (in && count > 0) {
        pixels.reserve(count);
        pixels.push_back(in[0]);
        // Consecutive repeats are dropped, so neighbouring pixels differ: (0,0), (0,0), (1,0)
        // becomes two pixels. pixelCount can therefore be smaller than count.
        for (unsigned long i = 1; i < count; ++i)
            if (in[i] != pixels.back())
                pixels.push_back(in[i]);
    }
    pixelStart = pixels.empty() ? nullptr : pixels.data();
    pixelCount = int(pixels.size());
    gradients.SetSize(pixelCount);
    if (pixelCount == 0)
        return;
    if (constantGradient) {
        DPoint g{double(in[count - 1].x) - in[0].x, double(in[count - 1].y) - in[0].y};
        NormalizeVector(g);
        for (DPoint& d : gradients)
            d = g;
        return;
    }
    GetFiniteDiffGradients(pixelStart, pixelCount, gradients.data());
    if (pixelCount - 1 >= kGradientSmoothingStep)
        ApplyGradientSmoothing(gradients.data(), pixelCount, kGradientSmoothingStep);
}

// Keeps the gradients at evenly spread knots and replaces those between by linear blends. With 31
// gradients and step 12, m is 30 and k is 2, so the knots are 0, 15 and 30; the last knot is the
// last gradient. Working in place is sound because a knot is not overwritten before it is read.
// Blends are not normalized again.
void CMotifRunMaker::ApplyGradientSmoothing(DPoint* g, int count, int step)
{
    if (!g || step <= 0 || count < 2)
        return;
    const int m = count - 1;
    const int k = m / step;
    int t = 0;
    for (int i = 1; i <= k; ++i) {
        const int next = Win32::MulDiv(m, i, k);
        if (t + 1 < next) {
            const DPoint a = g[t], b = g[next];
            const double span = double(next - t);
            for (int l = 1; l < next - t; ++l)
                g[t + l] = {a.x + (l / span) * (b.x - a.x), a.y + (l / span) * (b.y - a.y)};
        }
        t = next;
    }
}

void CMotifRunMaker::SetupHorizontalLine(int xFrom, int xTo, int y)
{
    pixels.clear();
    const int stepX = xFrom < xTo ? 1 : -1;
    // The end test comes after the push, so xTo is included and equal ends give one pixel, with
    // stepX -1.
    for (int x = xFrom;; x += stepX) {
        pixels.push_back({x, y});
        if (x == xTo)
            break;
    }
    pixelStart = pixels.data();
    pixelCount = int(pixels.size());
    gradients.SetSize(pixelCount);
    for (DPoint& d : gradients)
        d = {double(stepX), 0.0};
}

void CMotifRunMaker::ProcessHorizontalLine(int xFrom, int xTo, int y)
{
    if (!motif)
        return;
    // Summed in 64 bits so that a large xTo cannot wrap. With xTo 100 and a pattern length of 24.3
    // the row ends at 125.
    const int64_t end = int64_t(xTo) + int64_t(std::ceil(motif->GetTruePatternLength()));
    std::vector<PointI> row;
    for (int64_t x = xFrom; x <= end; ++x)
        row.push_back({int(x), y});
    SetupCurve_Pixels(row.data(), row.size(), true);
    ProcessGeneral();
}

void CMotifRunMaker::ProcessGeneral()
{
    MotifRunMaker_ProcessGeneral(pixelStart, pixelCount, motif, spacing, pointTypes, points, motifEnds,
                                 gradients.empty() ? nullptr : gradients.data(), overlapTest);
}

void CMotifRunMaker::FinishWithRun(const PointI* from)
{
    // from must point into the current pixels; a pointer kept from before another line setup no
    // longer qualifies.
    if (!from || !pixelStart || from < pixelStart || from >= pixelStart + pixelCount)
        return;
    const int b = int(pixelStart + pixelCount - 1 - from);
    if (b <= 0)
        return;
    const int64_t limit = int64_t(stitchLength) * stitchLength;
    int pieces = 1;
    // Tries more and more pieces until the longest chord is strictly shorter than stitchLength,
    // compared as squares. A straight tail of 100 pixels at length 50 fails with two pieces of 50
    // and gets three, ending at 33, 67 and 100. On reaching kMaxFinishPieces the loop stops
    // without measuring.
    for (; pieces < kMaxFinishPieces; ++pieces) {
        int64_t longest = 0;
        int previous = 0;
        for (int j = 1; j <= pieces; ++j) {
            const int at = Win32::MulDiv(j, b, pieces);
            const int64_t dx = int64_t(from[at].x) - from[previous].x, dy = int64_t(from[at].y) - from[previous].y;
            longest = std::max(longest, dx * dx + dy * dy);
            previous = at;
        }
        if (longest < limit)
            break;
    }
    // Starts at 1 because from itself is not added; the last index is b, the end of the line.
    for (int k = 1; k <= pieces; ++k)
        points.Add(from[Win32::MulDiv(k, b, pieces)]);
}

} // namespace MotifRun
