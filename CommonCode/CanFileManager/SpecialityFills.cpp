/*
 * Routes speciality and motif fills through two process-wide generator pointers that can be
 * replaced at run time. The echo, stipple and contour fills pass themselves to the current
 * generator; with none installed, a built-in adapter calls the fills' own routines. Motif fills
 * have no such fallback: their helper collects outline, holes and settings through its setters,
 * then hands the whole set to the generator, if there is one. Neither pointer owns its object, so
 * an installed generator must outlive every call that may still be using it.
 */
#include "CanFileManager/SpecialityFills.h"

#include <algorithm>
#include <atomic>

namespace QorSoftware {

namespace {

// Null stands for the built-in generators. The atomic covers only the exchange of the pointer, not
// the lifetime of the object behind it.
std::atomic<ISpecialityFillGenerators*> g_generators{nullptr};

class CDefaultSpecialityFillGenerators final : public ISpecialityFillGenerators {
public:
    std::vector<PointI> MakeCrosshatchFill(const CCrossHatchFill& g, std::vector<int32_t>& typesOut,
                                           const PointI& start, const PointI& end) override
    {
        std::vector<PointI> path;
        // On failure the types are emptied, so nothing that typesOut held before reaches the
        // caller as a result.
        if (!g.MakeCrosshatchFill(path, typesOut, start, end))
            typesOut.clear();
        return path;
    }
    void MakeTrimmedStitches(CTrimmedShape& g, ICreateStitchesContext& ctx,
                             const ShapeListObjects::MotifParameters::MotifLineParams* params) override
    {
        g.MakeTrimmedStitches(ctx, params);
    }
    std::vector<std::vector<PointI>> MakeEchoFillPixelLines(const CEchoFill& g) override
    {
        std::vector<std::vector<PointI>> lines;
        EchoFillPixelLines(g, lines);
        return lines;
    }
    std::vector<PointI> MakeVermicelli(const CVermicelliFill& g, const FillShapeInfo& contours) override
    {
        // g is const, so the run works on a copy and its changes stay out of the caller's fill.
        // The overload taking a FillShapeInfo would forward back to the generator and recurse;
        // this one takes the separate lists.
        CVermicelliFill run = g;
        std::vector<PointI> out;
        run.MakeStitches(contours.points, contours.types, contours.counts, out);
        return out;
    }
    std::vector<std::vector<PointI>> MakeContourSpiral(const CContourSpiralFill& g,
                                                       const FillShapeInfo& contours) override
    {
        CContourSpiralFill run = g;
        std::deque<std::vector<PointI>> out;
        run.MakeStitches(contours.points, contours.types, contours.counts, out);
        // The run fills a deque while the interface returns a vector; move iterators hand over
        // each line's buffer instead of copying its points.
        return {std::make_move_iterator(out.begin()), std::make_move_iterator(out.end())};
    }
};

CDefaultSpecialityFillGenerators& DefaultGenerators()
{
    // Built on the first call and kept until the program ends, so the address handed out stays
    // valid.
    static CDefaultSpecialityFillGenerators generators;
    return generators;
}

} // namespace

// Points spanning 0 to 99 by 0 to 49 with margin 2 need 104 x 54 = 5616 pixels. No points fit
// whatever the margin.
bool FitsFillRaster(const std::vector<PointI>& points, int64_t margin)
{
    if (points.empty())
        return true;
    // Held in 64 bits so that the span between far-apart coordinates cannot wrap.
    int64_t minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const PointI& p : points) {
        minX = std::min<int64_t>(minX, p.x), maxX = std::max<int64_t>(maxX, p.x);
        minY = std::min<int64_t>(minY, p.y), maxY = std::max<int64_t>(maxY, p.y);
    }
    const int64_t w = maxX - minX + 1 + 2 * margin, h = maxY - minY + 1 + 2 * margin;
    // Each side is tested before the product, which is then at most 2^50 and cannot overflow.
    return w <= kMaxFillRasterPixels && h <= kMaxFillRasterPixels && w * h <= kMaxFillRasterPixels;
}

ISpecialityFillGenerators* GetSpecialityFillGenerators()
{
    // Loaded once, so the test and the return see the same pointer even if another thread swaps it
    // in between.
    ISpecialityFillGenerators* installed = g_generators.load();
    return installed ? installed : &DefaultGenerators();
}
void SetSpecialityFillGenerators(ISpecialityFillGenerators* generators) { g_generators.store(generators); }

std::vector<std::vector<PointI>> CEchoFill::MakeEchoFillPixelLines() const
{
    return GetSpecialityFillGenerators()->MakeEchoFillPixelLines(*this);
}

std::vector<PointI> CVermicelliFill::MakeStitches(const FillShapeInfo& contours) const
{
    return GetSpecialityFillGenerators()->MakeVermicelli(*this, contours);
}

std::vector<std::vector<PointI>> CContourSpiralFill::MakeStitches(const FillShapeInfo& contours) const
{
    return GetSpecialityFillGenerators()->MakeContourSpiral(*this, contours);
}

} // namespace QorSoftware

namespace MotifRun {

namespace {
std::atomic<IMotifFillGenerator*> g_motifFill{nullptr};
}

IMotifFillGenerator* GetMotifFillGenerator() { return g_motifFill.load(); }
void SetMotifFillGenerator(IMotifFillGenerator* generator) { g_motifFill.store(generator); }

PointI CMotifFillHelper_Impl::CheckedOutlinePoint(int index) const
{
    // An empty outline has no point 0 to fall back on, so a zero-initialised point is returned.
    if (outlinePoints.empty())
        return {};
    return index >= 0 && std::size_t(index) < outlinePoints.size() ? outlinePoints[std::size_t(index)]
                                                                    : outlinePoints[0];
}

CMotifFillHelper::CMotifFillHelper() : m_impl(std::make_unique<CMotifFillHelper_Impl>()) {}
CMotifFillHelper::~CMotifFillHelper() = default;

void CMotifFillHelper::AddOutline(const PointI* points, int count, const int* types, bool isHole, int startIndex,
                                  int endIndex)
{
    CMotifFillHelper_Impl::Outline run;
    // Null points or a count of zero or less leave the run empty; it still replaces the outline or
    // adds an empty hole.
    if (points && count > 0) {
        run.points.assign(points, points + count);
        // Without types each point gets type 1, which keeps both lists the same length.
        if (types)
            run.pointTypes.assign(types, types + count);
        else
            run.pointTypes.assign(std::size_t(count), 1);
    }
    if (isHole) {
        m_impl->holes.push_back(std::move(run));
        return;
    }
    // The outline is replaced on each call while holes accumulate. The indices are stored
    // unchecked; CheckedOutlinePoint deals with those out of range.
    m_impl->outlinePoints = std::move(run.points);
    m_impl->outlinePointTypes = std::move(run.pointTypes);
    m_impl->startIndex = startIndex;
    m_impl->endIndex = endIndex;
}

void CMotifFillHelper::SetMotif(int index, const MotifIdentifier& identifier,
                                const QorSoftware::CommonTypes::SizeI& size, bool mirrorX, bool mirrorY)
{
    if (index != 0 && index != 1)
        return;
    Motif& m = index == 0 ? m_impl->motif1 : m_impl->motif2;
    m = Motif{identifier, size, mirrorX, mirrorY};
}

void CMotifFillHelper::SetStitchLength(int length) { m_impl->stitchLength = length; }
// The stored flag has the opposite sense: running off means triple stitch on.
void CMotifFillHelper::SetRunningStitch(bool running) { m_impl->tripleStitch = !running; }
void CMotifFillHelper::SetUsingMotif2(bool useMotif2, bool centreMotifs)
{
    m_impl->useMotif2 = useMotif2;
    m_impl->centreMotifs = centreMotifs;
}
void CMotifFillHelper::SetGap(int horizontal, int vertical)
{
    m_impl->gapHorizontal = horizontal;
    m_impl->gapVertical = vertical;
}
void CMotifFillHelper::SetOffset(int horizontal, int vertical)
{
    m_impl->offsetHorizontal = horizontal;
    m_impl->offsetVertical = vertical;
}
void CMotifFillHelper::SetAngle(int degrees) { m_impl->angle = degrees; }

bool CMotifFillHelper::MakeMotifFill(IGetMotifByID* source, const double& sx, const double& sy, bool scaleMotifs,
                                     std::vector<PointI>& out, double motifScale, bool useCurveSections)
{
    auto* g = GetMotifFillGenerator();
    // The generator gets the stored settings by non-const reference and may change them;
    // motifScale goes as an argument and is not written to the settings here.
    return g && g->MakeMotifFill(*m_impl, source, sx, sy, scaleMotifs, out, motifScale, useCurveSections);
}

void CMotifFillHelper::DrawPreviewMotifFill(IDrawInterface* target, const RectI& rect, const CBaseMotif* motif1,
                                            const CBaseMotif* motif2)
{
    if (auto* g = GetMotifFillGenerator())
        g->DrawPreviewMotifFill(*m_impl, target, rect, motif1, motif2);
}

} // namespace MotifRun
