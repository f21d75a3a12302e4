#include "CanFileManager/SpecialityFills.h"

#include <algorithm>
#include <atomic>

namespace QorSoftware {

namespace {

std::atomic<ISpecialityFillGenerators*> g_generators{nullptr};

class CDefaultSpecialityFillGenerators final : public ISpecialityFillGenerators {
public:
    std::vector<PointI> MakeCrosshatchFill(const CCrossHatchFill& g, std::vector<int32_t>& typesOut,
                                           const PointI& start, const PointI& end) override
    {
        std::vector<PointI> path;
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
        return {std::make_move_iterator(out.begin()), std::make_move_iterator(out.end())};
    }
};

CDefaultSpecialityFillGenerators& DefaultGenerators()
{
    static CDefaultSpecialityFillGenerators generators;
    return generators;
}

} // namespace

bool FitsFillRaster(const std::vector<PointI>& points, int64_t margin)
{
    if (points.empty())
        return true;
    int64_t minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const PointI& p : points) {
        minX = std::min<int64_t>(minX, p.x), maxX = std::max<int64_t>(maxX, p.x);
        minY = std::min<int64_t>(minY, p.y), maxY = std::max<int64_t>(maxY, p.y);
    }
    const int64_t w = maxX - minX + 1 + 2 * margin, h = maxY - minY + 1 + 2 * margin;
    return w <= kMaxFillRasterPixels && h <= kMaxFillRasterPixels && w * h <= kMaxFillRasterPixels;
}

ISpecialityFillGenerators* GetSpecialityFillGenerators()
{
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

bool CMotifFillHelper::MakeMotifFill(IGetMotifByID& source, double sx, double sy, bool flag,
                                     std::vector<PointI>& out, double scale, bool flag2) const
{
    out.clear();
    auto* g = GetMotifFillGenerator();
    return g && g->MakeMotifFill(*this, source, sx, sy, flag, out, scale, flag2);
}

} // namespace MotifRun
