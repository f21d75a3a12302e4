#include "CanFileManager/CreateStitches/PatternFill.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/CreateStitches/PatternFillReuse.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/FillShape.h"
#include "CanFileManager/GradientDistribution.h"
#include "CanFileManager/PatternFillUnderlay.h"
#include "CanFileManager/StitchManager.h"
#include "Maths/LinePrimitives.h"
#include "Maths/OffsetPolygon.h"
#include "Maths/OffsetPolygonZorv.h"
#include "Maths/PolygonIntersect.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <atomic>
#include <cmath>

namespace ShapeListObjects {

using QorSoftware::FillShape;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;
using Properties::FillDensityData2;

namespace {

constexpr int kUnderlayInset = 15;
constexpr int kCurveFlattening = 15;
constexpr double kStartTolerance = 40;
constexpr float kSmallestUnderlayPiece = 30;
constexpr int kUnderlayPattern = 3;
constexpr int kUnderlaySpacing[4] = {15, 15, 12, 10}; // by level; any other level 15
constexpr int kFullTurn = 360;
constexpr int kUnderlayTurn = 90;

PointI operator+(PointI a, PointI b) { return {a.x + b.x, a.y + b.y}; }
PointI operator-(PointI a, PointI b) { return {a.x - b.x, a.y - b.y}; }

QorSoftware::optional<CEmbThread> CurrentThread(ICreateStitchesContext& ctx)
{
    CEmbThread t;
    if (ctx.GetRecentColours(1, &t) == 1)
        return t;
    return {};
}

QorSoftware::optional<CEmbStitch> LastStitch(ICreateStitchesContext& ctx)
{
    CEmbStitch s;
    if (ctx.GetRecentStitches(1, &s) == 1)
        return s;
    return {};
}

void WriteNeedlePtsToContext(ICreateStitchesContext& ctx, const std::vector<double>& lengths,
                             const std::vector<PointI>& points, PointI offset)
{
    if (lengths.empty() || points.empty())
        return;
    std::vector<PointI> shifted;
    shifted.reserve(points.size());
    for (const PointI& p : points)
        shifted.push_back(p + offset);
    CStitchManager::StitchOutPutPointSet(ctx, shifted, lengths.data());
}

void MakeDivivirionInUnderlay(ICreateStitchesContext& ctx, PointI target, bool trimAllowed)
{
    const auto last = LastStitch(ctx);
    if (last && last->stitchType == EmbStitchType::Stitch &&
        QorSoftware::Maths::DistanceBetween2Points(last->pt, target) > kStartTolerance && trimAllowed) {
        CStitchManager::AutoTieStitch(ctx, nullptr);
        ctx.Add(CEmbStitch(last->pt, EmbStitchType::Trim, true, true));
        ctx.Add(CEmbStitch(target, EmbStitchType::Stitch, true, false));
        CStitchManager::AutoTieStitch(ctx, nullptr);
        return;
    }
    ctx.Add(CEmbStitch(target, EmbStitchType::Stitch, true, false));
}

// A colour change just written is taken back when the fill brings its own first colour.
void TakeBackTrailingColourChange(ICreateStitchesContext& ctx)
{
    const auto last = LastStitch(ctx);
    if (last && last->stitchType == EmbStitchType::ColourChange) {
        ctx.PopRecentStitches(1);
        ctx.PopRecentColours(1);
    }
}

PointI StartPoint(const SFillStitch& fill, double sx, double sy)
{
    const std::vector<PointI> outline = fill.Shape()->outline->GetScaledPoints(sx, sy);
    const int32_t index = fill.Shape()->CheckedStartIndex();
    return outline.empty() ? PointI{0, 0} : outline[size_t(index)];
}

// The density record with a row spacing of at least 1 (a damaged record may hold 0).
FillDensityData2 SoundDensity(const FillDensityData2& data)
{
    FillDensityData2 copy = data;
    copy.baseDensity = std::max(copy.baseDensity, 1);
    return copy;
}

class CPatternFillStitching : public IPatternFillStitching {
public:
    void CreateStitches(const SFillStitch& fill, ICreateStitchesContext& ctx) override
    {
        const double sx = ctx.GetSx(), sy = ctx.GetSy();
        const PointI start = StartPoint(fill, sx, sy);
        const auto saved = CurrentThread(ctx);
        const FillDensityData2& density = fill.GetDensityData();
        const bool colours = density.mode == FillDensityData2::MultiColour;
        bool needleDown = true;
        if (colours && !density.markers.empty()) {
            const auto current = CurrentThread(ctx);
            const CEmbThread& first = density.markers[0].thread;
            if (current && !QorSoftware::Qh4::Equal_Simple(*current, first, true)) {
                if (fill.underlay != 0) {
                    TakeBackTrailingColourChange(ctx);
                    CStitchManager::ColourOutPut(ctx, first, start);
                }
                needleDown = false;
            }
        } else if (fill.underlay == 0) {
            CStitchManager::EnsureNeedleDown(ctx, start, EIsFirstStitch::Yes);
            needleDown = false;
        }
        if (fill.underlay != 0) {
            if (!fill.StitchShapeUnderlay(ctx, sx, sy))
                CStitchManager::EnsureNeedleDown(ctx, start, EIsFirstStitch::Yes);
        } else if (needleDown) {
            CStitchManager::EnsureNeedleDown(ctx, start, EIsFirstStitch::Yes);
        }
        fill.StitchShapeNormal(ctx, sx, sy);
        if (saved && colours) {
            const auto current = CurrentThread(ctx);
            if (current && !QorSoftware::Qh4::Equal_Simple(*current, *saved, true)) {
                CEmbStitch recent[2];
                if (ctx.GetRecentStitches(2, recent) == 2 && recent[1].stitchType == EmbStitchType::Stitch)
                    CStitchManager::AutoTieStitch(ctx, nullptr);
                CStitchManager::ColourOutPut(ctx, *saved);
            }
        }
    }
};

CPatternFillStitching g_engineStitching;
std::atomic<IPatternFillStitching*> g_patternFill{nullptr};

} // namespace

IPatternFillStitching* GetPatternFillStitching()
{
    IPatternFillStitching* installed = g_patternFill.load();
    return installed ? installed : &g_engineStitching;
}

void SetPatternFillStitching(IPatternFillStitching* stitching) { g_patternFill.store(stitching); }

bool SFillStitch::StitchShapeUnderlay(ICreateStitchesContext& ctx, double sx, double sy) const
{
    const PointI start = StartPoint(*this, sx, sy);
    std::vector<PointI> points;
    std::vector<int32_t> types, counts;
    PrepareScaledShapeInfo(points, types, counts, sx, sy, *Shape());
    QorSoftware::Maths::OffsetShape polygons;
    bool simple = true;
    size_t first = 0;
    for (int32_t count : counts) {
        CCurveRep rep(points.data() + first, PointTypeView(types.data() + first), uint64_t(count), true);
        first += size_t(count);
        std::vector<PointI> polygon = rep.PolylineN(kCurveFlattening).first;
        int n = int(polygon.size());
        if (n > 1 && polygon.back() == polygon.front())
            --n;
        simple = simple && QorSoftware::Maths::CPolygonIntersect::IsPolygonSimple(polygon.data(), n);
        polygons.push_back(std::move(polygon));
    }
    UnderlayPieces pieces;
    if (!simple) {
        QorSoftware::Maths::OffsetPolygon(polygons, 0.0, QorSoftware::Maths::JoinRound, pieces, false);
        for (auto& piece : pieces)
            for (size_t i = 0; i < piece.size(); ++i)
                QorSoftware::Maths::OffsetPolygonZorv(piece[i], kUnderlayInset, i == 0);
    } else {
        QorSoftware::Maths::OffsetPolygon(polygons, -double(kUnderlayInset), QorSoftware::Maths::JoinRound, pieces,
                                          false);
        const bool usable = pieces.size() == 1 && !pieces[0].empty() && !pieces[0][0].empty() &&
                            QorSoftware::Maths::DistanceBetween2Points(pieces[0][0][0], start) <= kStartTolerance;
        if (!pieces.empty() && !usable)
            pieces = ShrinkShapeForUnderlay(polygons, kUnderlayInset);
    }
    if (pieces.empty())
        return false;
    const int spacing = underlay < 4 ? kUnderlaySpacing[underlay] : kUnderlaySpacing[0];
    const int underlayAngle = ((angle + kUnderlayTurn) % kFullTurn + kFullTurn) % kFullTurn;
    bool stitched = false;
    for (const auto& piece : pieces) {
        if (piece.empty() ||
            QorSoftware::Maths::AreaOfPolygon(piece[0].data(), unsigned(piece[0].size()), true) < kSmallestUnderlayPiece)
            continue;
        std::vector<PointI> joined;
        std::vector<int> pieceCounts;
        for (const auto& polygon : piece) {
            joined.insert(joined.end(), polygon.begin(), polygon.end());
            pieceCounts.push_back(int(polygon.size()));
        }
        const std::vector<int> pieceTypes(joined.size(), 1);
        int k = 0;
        if (piece[0].size() >= 2) {
            int64_t best = INT64_MAX;
            for (size_t i = 0; i < piece[0].size(); ++i) {
                const int64_t dx = int64_t(piece[0][i].x) - start.x, dy = int64_t(piece[0][i].y) - start.y;
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    k = int(i);
                }
            }
        }
        FillShape router;
        router.startIndex = router.endIndex = k;
        std::vector<PointI> turned = joined;
        if (!router.RotateFillArea(turned, pieceCounts, underlayAngle) ||
            !router.GetScanLines(turned, pieceTypes, pieceCounts, 0, ShapePointsQorCurve2Handling()))
            continue;
        router.GroupScanLines();
        router.RemoveUnusedLineFromGroupsNormal(spacing);
        router.SetUpPattern(kUnderlayPattern, spacing);
        router.StitchGroups(kFullTurn - underlayAngle, spacing, true);
        if (router.needlePoints.empty() || router.maxStitchLengths.empty())
            continue;
        const PointI offset = joined[size_t(k)] - router.RotateStartPoint();
        const PointI firstPoint = router.needlePoints[0] + offset;
        if (!stitched) {
            if (QorSoftware::Maths::DistanceBetween2Points(firstPoint, start) <= kStartTolerance)
                CStitchManager::EnsureNeedleDown(ctx, start, EIsFirstStitch::Auto);
            MakeDivivirionInUnderlay(ctx, firstPoint, false);
        } else {
            MakeDivivirionInUnderlay(ctx, firstPoint, true);
        }
        for (size_t i = 0; i < router.needlePoints.size() && i < router.maxStitchLengths.size(); ++i)
            CStitchManager::StitchOutPut(ctx, router.needlePoints[i] + offset, EmbStitchType::Stitch,
                                         EmbStitchType::Stitch, router.maxStitchLengths[i]);
        stitched = true;
    }
    if (!stitched)
        return false;
    MakeDivivirionInUnderlay(ctx, start, true);
    return true;
}

bool SFillStitch::StitchShapeNormal(ICreateStitchesContext& ctx, double sx, double sy) const
{
    std::vector<PointI> points;
    std::vector<int32_t> types, counts;
    PrepareScaledShapeInfo(points, types, counts, sx, sy, *Shape());
    if (points.empty())
        return false;
    const int32_t startIndex = Shape()->CheckedStartIndex();
    const PointI start = points[size_t(startIndex)];
    FillShape router;
    router.startIndex = startIndex;
    router.endIndex = Shape()->CheckedEndIndex();
    router.tileOrigin = {QorSoftware::Maths::RoundHalfAwayFromZero(tileBitmapPoint.x * sx),
                         QorSoftware::Maths::RoundHalfAwayFromZero(tileBitmapPoint.y * sy)};
    if (!router.RotateFillArea(points, counts, angle))
        return false;
    const FillDensityData2 data = SoundDensity(densityData);
    const int density = data.baseDensity;
    // A single-density fill equal to one sewn before but for a whole-unit shift takes
    // its stitches (PatternFillReuse.h says why that is exact).
    CPatternFillReuse* reuse =
        data.mode == FillDensityData2::SingleDensity ? CPatternFillReuse::ForThisThread() : nullptr;
    PatternFillKey key;
    uint64_t hash = 0;
    if (reuse && CPatternFillReuse::Eligible(points, types, router.centre, router.tileOrigin)) {
        key.points.reserve(points.size());
        for (const PointI& p : points)
            key.points.push_back(p - router.centre);
        key.types = types;
        key.counts = counts;
        key.tileOrigin = router.tileOrigin - router.centre;
        key.startIndex = router.startIndex;
        key.endIndex = router.endIndex;
        key.angle = angle;
        key.compensation = int32_t(compensation);
        key.pattern = int32_t(pattern);
        key.density = density;
        key.underlay = underlay != 0;
        hash = CPatternFillReuse::Hash(key);
        if (const ReusedPatternFill* fill = reuse->Find(key, hash)) {
            WriteNeedlePtsToContext(ctx, fill->maxStitchLengths, fill->needlePoints, start - fill->turnedStart);
            return true;
        }
    } else {
        reuse = nullptr;
    }
    if (!router.GetScanLines(points, types, counts, int(compensation), ShapePointsQorCurve2Handling()))
        return false;
    router.GroupScanLines();
    const int turnBack = kFullTurn - angle;
    auto offset = [&] { return start - router.RotateStartPoint(); };
    if (data.mode == FillDensityData2::SingleDensity) {
        router.gradientSwitch = false;
        router.RemoveUnusedLineFromGroupsNormal(density);
        router.SetUpPattern(int(pattern), density);
        router.StitchGroups(turnBack, density, underlay != 0);
        WriteNeedlePtsToContext(ctx, router.maxStitchLengths, router.needlePoints, offset());
        if (reuse) {
            ReusedPatternFill fill;
            fill.key = std::move(key);
            fill.hash = hash;
            fill.patternNumber = int32_t(pattern);
            fill.patternSize = {router.boundingRect.right - router.boundingRect.left,
                                router.boundingRect.bottom - router.boundingRect.top};
            fill.patternOrigin = router.tileOrigin;
            fill.patternMap = router.pattern->GetBitmap();
            fill.needlePoints = router.needlePoints;
            fill.maxStitchLengths = router.maxStitchLengths;
            fill.turnedStart = router.RotateStartPoint();
            reuse->Store(std::move(fill));
        }
        return true;
    }
    router.gradientSwitch = true;
    std::vector<int> lineIndices;
    if (data.mode == FillDensityData2::MultiDensity) {
        QorSoftware::CanFileManager::Private::GetMonoGradientLineDistributions(data, router.GetScanlineYRange(),
                                                                               lineIndices);
        router.RemoveUnusedLineFromGroupsGradient2(lineIndices, 1);
        router.SetUpPattern(int(pattern), density);
        router.StitchGroupsOutside(turnBack);
        WriteNeedlePtsToContext(ctx, router.maxStitchLengths, router.needlePoints, offset());
        return true;
    }
    QorSoftware::optional<CEmbThread> current = CurrentThread(ctx);
    std::vector<CEmbThread> threads;
    FillDensityData2 colourData = data;
    colourData.mode = FillDensityData2::MultiColour;
    QorSoftware::CanFileManager::Private::GetColourGradientLineDistributions(colourData, router.GetScanlineYRange(),
                                                                             lineIndices, threads);
    if (threads.empty())
        return true;
    std::vector<ScanLineGroup> backup;
    router.BackupScanlineGroups(backup);
    PointI shift{0, 0};
    for (size_t i = 0; i < threads.size(); ++i) {
        router.RemoveUnusedLineFromGroupsGradient2(lineIndices, int(i) + 1);
        router.SetUpPattern(int(pattern), density);
        if (current && QorSoftware::Qh4::Equal_Simple(threads[i], *current, true)) {
            router.StitchGroupsOutside(turnBack);
            shift = offset();
        } else {
            if (i > 0)
                CStitchManager::AutoTieStitch(ctx, nullptr);
            PointI firstPoint{0, 0};
            int tieType = 0;
            if (router.StitchGroupsOutside(turnBack, firstPoint, tieType)) {
                shift = offset();
                if (i > 0) {
                    CStitchManager::ColourOutPut(ctx, threads[i], firstPoint + shift);
                    CStitchManager::TieStitch(ctx, tieType, nullptr);
                }
            }
            current = threads[i];
        }
        if (!router.needlePoints.empty() && !router.maxStitchLengths.empty()) {
            if (i == 0 && underlay == 0) {
                const auto now = CurrentThread(ctx);
                if (now && !QorSoftware::Qh4::Equal_Simple(*now, threads[0], true)) {
                    TakeBackTrailingColourChange(ctx);
                    CStitchManager::ColourOutPut(ctx, threads[0], router.needlePoints[0] + shift);
                }
            }
            WriteNeedlePtsToContext(ctx, router.maxStitchLengths, router.needlePoints, shift);
        }
        router.needlePoints.clear();
        router.maxStitchLengths.clear();
        router.RestoreScanlineGroups(backup);
    }
    return true;
}

} // namespace ShapeListObjects
