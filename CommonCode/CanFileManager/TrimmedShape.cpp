/*
 * Cuts a canvas of stitches to a shape and writes what is left into the stitch context.
 * SetShapePoints must come first: it flattens the outline and holes into runPoints and runSizes,
 * which measuring and cutting both read. MakeStitches and MakeMotifStitches go through the
 * installed generators, while MakeTrimmedStitches is the pipeline itself: canvas points from the
 * derived class, an optional motif, a temporary design, the cut and the output. The cutter is
 * given startPoint and endPoint, and CreateStitches turns the result round when reversed is set.
 */
#include "CanFileManager/TrimmedShape.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/SpecialityFills.h"
#include "CanFileManager/StitchManager.h"
#include "Maths/CurveModel.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;
using ShapeListObjects::CStitchManager;

namespace {

// The flattening step of the outline and holes.
constexpr int32_t kRunFlatteningStep = 15;
// Random steps: 20 plus up to 15 times this, shortened by 15 near the end.
constexpr double kRandomStepBase = 20;
// The random state's top four bits give 0 to 15, so a step is 20 to 48.125 long. That stays below
// kRandomStepThreshold, so a step taken while more than the threshold remains cannot pass the end.
constexpr double kRandomStepUnit = 1.875;
constexpr double kRandomStepEndMargin = 12;
constexpr double kRandomStepShortening = 15;

bool AllCornerFlags(const int32_t* first, const int32_t* last)
{
    return std::all_of(first, last, [](int32_t t) { return t == 0 || t == 1; });
}

} // namespace

void CTrimmedShape::SetShapePoints(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                                   const std::vector<int32_t>& sizes, int32_t startIndex, int32_t endIndex,
                                   bool reverse)
{
    reversed = reverse;
    auto pointAt = [&](int32_t i) {
        if (i >= 0 && size_t(i) < points.size())
            return points[size_t(i)];
        return points.empty() ? PointI{0, 0} : points.front();
    };
    // A reversed shape swaps its ends here, and CreateStitches later turns the stitches round and
    // starts from endPoint. The two swaps cancel, so the written fill is led in from the point at
    // startIndex either way.
    startPoint = reversed ? pointAt(endIndex) : pointAt(startIndex);
    endPoint = reversed ? pointAt(startIndex) : pointAt(endIndex);
    runPoints.clear();
    runSizes.clear();
    const size_t available = std::min(points.size(), types.size());
    size_t offset = 0;
    std::vector<int32_t> storage;
    for (int32_t size : sizes) {
        // Runs that do not fit the points end the shape.
        if (size < 0 || offset + size_t(size) > available)
            break;
        const int32_t* first = types.data() + offset;
        const int32_t* last = first + size;
        // Only runs made up purely of 0 and 1 flags have their corners worked out; a run with any
        // other type value goes to the curve as it is.
        const int32_t* runTypes = AllCornerFlags(first, last) ? QorSoftware::Maths::MarkEffectiveCorners(first, last, storage)
                                                              : first;
        ShapeListObjects::CCurveRep rep(points.data() + offset, ShapeListObjects::PointTypeView(runTypes),
                                        uint64_t(size), true);
        const std::vector<PointI> line = rep.PolylineN(kRunFlatteningStep).first;
        runPoints.insert(runPoints.end(), line.begin(), line.end());
        // The size recorded is that of the flattened line, whereas offset moves on by the size of
        // the input run. The two must not be mixed, since runSizes indexes runPoints.
        runSizes.push_back(int32_t(line.size()));
        offset += size_t(size);
    }
}

void CTrimmedShape::MakeStitches(ICreateStitchesContext& ctx)
{
    // With no generators installed nothing is stitched. The null parameter pointer is what selects
    // the plain canvas.
    if (auto* g = GetSpecialityFillGenerators())
        g->MakeTrimmedStitches(*this, ctx, nullptr);
}

void CTrimmedShape::MakeMotifStitches(ICreateStitchesContext& ctx, const MotifLineParams& params)
{
    if (auto* g = GetSpecialityFillGenerators())
        g->MakeTrimmedStitches(*this, ctx, &params);
}

void CTrimmedShape::MakeTrimmedStitches(ICreateStitchesContext& ctx, const MotifLineParams* params)
{
    std::vector<PointI> canvas;
    canvas.reserve(50);
    if (params) {
        // MakeMotifCanvas takes its parameters by non-const reference, so an override may change
        // them; the copy shields the caller's.
        MotifLineParams p = *params;
        MakeMotifCanvas(canvas, p);
    } else {
        MakeCanvasStitchPoints(canvas);
    }
    const std::unique_ptr<Qh4::IEmbSubDesign> design = CreateDesignFromStitchPoints(canvas);
    // Writing into the context happens inside this call; the trimmed design it returns is not
    // needed here.
    if (design)
        GetStitchesInShape(ctx, design.get());
}

void CTrimmedShape::MakeMotifCanvas(std::vector<PointI>& canvas, MotifLineParams& params)
{
    MakeCanvasStitchPoints(canvas);
    if (canvas.empty())
        return;
    // The first canvas point is held back as the entry and the motif runs along the remaining
    // points only. The entry then goes back in front, where CreateDesignFromStitchPoints makes it
    // the opening stitch.
    const PointI entry = canvas.front();
    std::vector<PointI> path(canvas.begin() + 1, canvas.end());
    ApplyMotif(path, params);
    canvas.clear();
    canvas.push_back(entry);
    canvas.insert(canvas.end(), path.begin(), path.end());
}

std::unique_ptr<Qh4::IEmbSubDesign> CTrimmedShape::StartDesign(PointI p, bool flag)
{
    auto design = std::make_unique<Qh4::CEmbSubDesign>();
    design->AddColourStitch(Qh4::CEmbThread(), p, flag, true);
    return design;
}

void CTrimmedShape::AppendRandomized(Qh4::IEmbSubDesign& design, PointI previous, PointI p)
{
    using Qh4::StitchAlgorithms::StitchOutPut;
    // Up to 50 units the point is added directly. Beyond that the random steps break up the
    // segment, each of them well below kTrimmedMaxStitch.
    const double d = Maths::DistanceBetween2Points(previous, p);
    if (d <= kRandomStepThreshold) {
        StitchOutPut(p, EmbStitchType::Stitch, EmbStitchType::Stitch, kTrimmedMaxStitch, design);
        return;
    }
    std::vector<PointI> steps;
    GetRandomizedSteps(previous, p, d, &steps);
    for (const PointI& s : steps)
        StitchOutPut(s, EmbStitchType::Stitch, EmbStitchType::Stitch, kTrimmedMaxStitch, design);
}

std::unique_ptr<Qh4::IEmbSubDesign> CTrimmedShape::CreateDesignFromStitchPoints(std::vector<PointI>& canvas)
{
    if (canvas.size() < 3)
        return nullptr;
    auto design = StartDesign(canvas.front(), true);
    // Starts at 1 because StartDesign has already placed the first point.
    for (size_t i = 1; i < canvas.size(); ++i)
        Qh4::StitchAlgorithms::StitchOutPut(canvas[i], EmbStitchType::Stitch, EmbStitchType::Stitch,
                                            kTrimmedMaxStitch, *design);
    return design;
}

RectI CTrimmedShape::GetShapeBoundingRect() const
{
    if (runPoints.empty())
        return {0, 0, 0, 0};
    return Maths::GetBoundingRectangle(runPoints.data(), int(runPoints.size()));
}

// Distance from centre to the farthest flattened point, holes included; 0 when there are no
// points.
double CTrimmedShape::GetMaxRadius(PointI centre) const
{
    double r = 0;
    for (const PointI& p : runPoints)
        r = std::max(r, Maths::DistanceBetween2Points(centre, p));
    return r;
}

// Walks from one point to the other in random steps until at most kRandomStepThreshold remains,
// then adds the target itself. The sequence depends only on randomState, so the same seed and the
// same calls repeat the same steps.
void CTrimmedShape::GetRandomizedSteps(PointI from, PointI to, double length, std::vector<PointI>* out)
{
    out->clear();
    if (length > kRandomStepThreshold) {
        double travelled = 0, remaining = 0;
        do {
            randomState = NextRandomState(randomState);
            const double candidate = travelled + kRandomStepBase + double(randomState >> 28) * kRandomStepUnit;
            // A step that would leave 12 or less is pulled back by 15, so the last leg is never a
            // tiny stitch. For length 51 and a step of 48.125, only 2.875 would remain; the step
            // becomes 33.125 and leaves 17.875.
            travelled = length - candidate > kRandomStepEndMargin ? candidate : candidate - kRandomStepShortening;
            remaining = length - travelled;
            // The fraction still to go is measured back from the target: 0 would be the target, 1
            // the start.
            const double f = remaining / length;
            out->push_back({Maths::RoundHalfAwayFromZero(to.x + (double(from.x) - to.x) * f),
                            Maths::RoundHalfAwayFromZero(to.y + (double(from.y) - to.y) * f)});
        } while (remaining > kRandomStepThreshold);
    }
    out->push_back(to);
}

void CTrimmedShape::ApplyMotif(std::vector<PointI>& path, const MotifLineParams& params)
{
    std::vector<PointI> motif;
    if (auto* generator = MotifRun::GetMotifRunGenerator()) {
        MotifRun::CSimpleGetMotif source;
        generator->GenerateMotifRunAlongPolyline(path, params, source, motif);
    }
    // An empty motif has to leave here as well, since the code below reads its front.
    if (params.motifStitchType == 0 || motif.empty()) {
        path = std::move(motif);
        return;
    }
    path.clear();
    path.reserve(3 * motif.size());
    path.push_back(motif.front());
    // Each segment is sewn forward, back and forward again: A, B, C becomes A, B, A, B, C, B, C.
    for (size_t i = 1; i < motif.size(); ++i) {
        path.push_back(motif[i]);
        path.push_back(motif[i - 1]);
        path.push_back(motif[i]);
    }
}

std::unique_ptr<Qh4::IEmbSubDesign> CTrimmedShape::GetStitchesInShape(ICreateStitchesContext& ctx,
                                                                      const Qh4::IEmbSubDesign* design)
{
    // Run 0 is the only outline; every later run is cut out as a hole.
    std::unique_ptr<Qh4::IEmbSubDesign> trimmed = GetStitchesInShape(runPoints, runSizes, {0}, design);
    if (trimmed)
        CreateStitches(ctx, *trimmed);
    return trimmed;
}

// Applies the runs one after another, each cut working on the result of the one before. Null
// stands for a missing design, no runs, sizes that do not match the points, a failed cut or
// nothing left over.
std::unique_ptr<Qh4::IEmbSubDesign> CTrimmedShape::GetStitchesInShape(const std::vector<PointI>& points,
                                                                      const std::vector<int32_t>& sizes,
                                                                      const std::vector<int32_t>& outlineRuns,
                                                                      const Qh4::IEmbSubDesign* design) const
{
    using StitchAlgorithmsQh4::CutOutDesignWithPolygon;
    if (!design || sizes.empty())
        return nullptr;
    const RectI bounds = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
    std::unique_ptr<Qh4::IEmbSubDesign> current = design->Clone();
    size_t k = 0, offset = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int32_t n = sizes[i];
        if (n < 0 || offset + size_t(n) > points.size())
            return nullptr;
        const PointI* run = points.data() + offset;
        offset += size_t(n);
        // k moves on only at a match, so outlineRuns must list its run indices in ascending order.
        const bool isOutline = k < outlineRuns.size() && outlineRuns[k] == int32_t(i);
        if (isOutline)
            ++k;
        if (n == 0)
            return nullptr;
        const RectI r = Maths::GetBoundingRectangle(run, n);
        // A run whose box lies wholly clear of the design's is skipped without a cut; boxes that
        // merely touch still go to the cutter. The bounds are those of the uncut design
        // throughout.
        if (r.left > bounds.right || bounds.left > r.right || r.top > bounds.bottom || bounds.top > r.bottom)
            continue;
        // The cutter refuses a run of fewer than two points.
        if (n < 2)
            return nullptr;
        // Only the outline cut is given the start and end points; hole cuts pass null for both.
        current = isOutline ? CutOutDesignWithPolygon(*current, run, n, true, optimise, true, true, &startPoint, &endPoint)
                            : CutOutDesignWithPolygon(*current, run, n, false, optimise, true, false, nullptr, nullptr);
        if (!current)
            return nullptr;
    }
    if (current->GetStitchCount() == 0)
        return nullptr;
    return current;
}

void CTrimmedShape::CreateStitches(ICreateStitchesContext& ctx, const Qh4::IEmbSubDesign& design) const
{
    if (design.GetStitchCount() == 0)
        return;
    std::vector<CEmbStitch> stitches;
    stitches.reserve(design.GetStitchCount());
    auto reader = design.GetStitchReader();
    for (reader->First(); !reader->IsDone(); reader->Next())
        stitches.push_back(reader->GetCurrentItem());
    // StartDesign opens the design with a colour change, which reversing can bring to the back. It
    // is made a plain stitch there, because the loop at the end writes only plain stitches and
    // would drop the last point.
    if (reversed) {
        std::reverse(stitches.begin(), stitches.end());
        if (stitches.back().stitchType == EmbStitchType::ColourChange)
            stitches.back().stitchType = EmbStitchType::Stitch;
    }
    const PointI reference = reversed ? endPoint : startPoint;
    const CEmbStitch& f = stitches.front();
    // Leads in to the first stitch. An opening that is not a plain stitch is added as one at its
    // own position; a plain one is reached from the reference point in pieces of at most
    // kTrimmedTravelStitch.
    if (f.pt != reference) {
        if (f.stitchType != EmbStitchType::Stitch)
            ctx.Add(CEmbStitch(f.pt, EmbStitchType::Stitch, true, true));
        else
            CStitchManager::StitchOutPut(ctx, reference, f.pt, EmbStitchType::Stitch, EmbStitchType::Stitch,
                                         kTrimmedTravelStitch);
    }
    // Each stitch is drawn from the position of its predecessor, whatever type that has, so index
    // 0 serves only as a starting position.
    for (size_t i = 1; i < stitches.size(); ++i)
        if (stitches[i].stitchType == EmbStitchType::Stitch)
            CStitchManager::StitchOutPut(ctx, stitches[i - 1].pt, stitches[i].pt, EmbStitchType::Stitch,
                                         EmbStitchType::Stitch, kTrimmedMaxStitch);
}

} // namespace QorSoftware
