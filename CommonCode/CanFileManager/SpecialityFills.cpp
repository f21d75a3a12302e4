#include "CanFileManager/SpecialityFills.h"

#include <algorithm>
#include <atomic>

namespace QorSoftware {

namespace {

std::atomic<ISpecialityFillGenerators*> g_generators{nullptr};

void Assign(FillShapeInfo& s, const PointI* points, const int32_t* types, const int32_t* counts, int32_t contours,
            int32_t startIndex, int32_t endIndex)
{
    s.counts.assign(counts, counts + std::max(contours, 0));
    size_t total = 0;
    for (int32_t c : s.counts)
        total += size_t(std::max(c, 0));
    s.points.assign(points, points + total);
    s.types.assign(types, types + total);
    s.startIndex = startIndex;
    s.endIndex = endIndex;
}

} // namespace

ISpecialityFillGenerators* GetSpecialityFillGenerators() { return g_generators.load(); }
void SetSpecialityFillGenerators(ISpecialityFillGenerators* generators) { g_generators.store(generators); }

void CCrossHatchFill::SetShapeInfo(const PointI* points, const int32_t* types, const int32_t* counts,
                                   int32_t contours, int32_t startIndex, int32_t endIndex)
{
    Assign(shape, points, types, counts, contours, startIndex, endIndex);
}

std::vector<PointI> CCrossHatchFill::MakeCrosshatchFill(std::vector<int32_t>& typesOut, const PointI& start,
                                                        const PointI& end) const
{
    typesOut.clear();
    auto* g = GetSpecialityFillGenerators();
    return g ? g->MakeCrosshatchFill(*this, typesOut, start, end) : std::vector<PointI>{};
}

void CTrimmedShape::SetShapePoints(const PointI* points, const int32_t* types, const int32_t* counts,
                                   int32_t contours, int32_t startIndex, int32_t endIndex, bool rev, bool handling)
{
    Assign(shape, points, types, counts, contours, startIndex, endIndex);
    reverse = rev;
    curveHandling = handling;
}

void CTrimmedShape::MakeStitches(ICreateStitchesContext& ctx) const
{
    if (auto* g = GetSpecialityFillGenerators())
        g->MakeTrimmedStitches(*this, ctx, nullptr);
}

void CTrimmedShape::MakeMotifStitches(ICreateStitchesContext& ctx,
                                      const ShapeListObjects::MotifParameters::MotifLineParams& params) const
{
    if (auto* g = GetSpecialityFillGenerators())
        g->MakeTrimmedStitches(*this, ctx, &params);
}

void CEchoFill::SetShapeInfo(const PointI* points, const int32_t* types, const int32_t* counts, int32_t contours,
                             int32_t startIndex, int32_t endIndex)
{
    Assign(shape, points, types, counts, contours, startIndex, endIndex);
}

std::vector<std::vector<PointI>> CEchoFill::MakeEchoFillPixelLines() const
{
    auto* g = GetSpecialityFillGenerators();
    return g ? g->MakeEchoFillPixelLines(*this) : std::vector<std::vector<PointI>>{};
}

std::vector<PointI> CVermicelliFill::MakeStitches(const FillShapeInfo& contours) const
{
    auto* g = GetSpecialityFillGenerators();
    return g ? g->MakeVermicelli(*this, contours) : std::vector<PointI>{};
}

std::vector<std::vector<PointI>> CContourSpiralFill::MakeStitches(const FillShapeInfo& contours) const
{
    auto* g = GetSpecialityFillGenerators();
    return g ? g->MakeContourSpiral(*this, contours) : std::vector<std::vector<PointI>>{};
}

} // namespace QorSoftware

namespace MotifRun {

namespace {
std::atomic<IMotifFillGenerator*> g_motifFill{nullptr};
}

IMotifFillGenerator* GetMotifFillGenerator() { return g_motifFill.load(); }
void SetMotifFillGenerator(IMotifFillGenerator* generator) { g_motifFill.store(generator); }

bool CMotifFillHelper::MakeMotifFill(IGetMotifByID& source, double sx, double sy, bool flag,
                                     std::vector<PointI>& out, double scale, bool flag2) const
{
    out.clear();
    auto* g = GetMotifFillGenerator();
    return g && g->MakeMotifFill(*this, source, sx, sy, flag, out, scale, flag2);
}

} // namespace MotifRun
