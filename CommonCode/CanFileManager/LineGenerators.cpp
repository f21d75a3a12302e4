/*
 * Supplies the stitch generators that line objects call, and the motif lookups behind motif lines.
 * Calls on the default object narrow their unsigned arguments and go on to either one shared
 * running-stitch object or the static functions of CStitchManager. What is in force sits in
 * process-wide slots: an atomic pointer for the line generators, another for the motif generator,
 * and a locked slot for the motif database. Getters read these slots at each call, so a
 * replacement takes effect from the next call on.
 */
#include "CanFileManager/LineGenerators.h"

#include "CanFileManager/StitchManager+RunningStitches.h"
#include "CanFileManager/StitchManager.h"

#include "Fundamentals/InstalledSlot.h"
#include "Maths/CurveToPixels.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace ShapeListObjects {

namespace {

// Clamps instead of wrapping: 4294967295 becomes 2147483647, where a plain cast would give -1 and
// turn a huge length or count into a negative one.
int32_t ToInt(uint32_t v) { return int32_t(std::min<uint32_t>(v, uint32_t(std::numeric_limits<int32_t>::max()))); }

// This library's own line generators: the running-stitch object's stitches, the emboss
// lines, the columns and circles.
class CDefaultLineGenerators final : public ILineGenerators {
public:
    // Made once and kept for the life of the object; the pointer is const, so calls can share it
    // without guarding against its replacement.
    CDefaultLineGenerators() : m_running(MakeRunningStitchesObj()) {}

    void RunDblTripleStitch(ICreateStitchesContext& ctx, CCurveRep& rep, uint32_t stitchLength, ERunType type,
                            DoubleParams params) override
    {
        m_running->RunDblTripleStitch(ctx, rep, ToInt(stitchLength), type, params);
    }
    std::vector<PointI> RunningStitchWithTabs(const PointI* points, PointTypeView types, uint32_t count,
                                              uint32_t stitchLength, bool addFirst, int32_t firstTab,
                                              int32_t tabSpacing, int32_t tabLength) override
    {
        return m_running->RunningStitchWithTabs(points, types, ToInt(count), ToInt(stitchLength),
                                                               addFirst, firstTab, tabSpacing, tabLength);
    }
    void RunningStitchFromPixelLine(const PointI* pixels, uint64_t count, uint32_t stitchLength,
                                    std::vector<PointI>& out, bool addFirst) override
    {
        // The count is 64 bits wide here but the running-stitch object takes 32, so a longer line
        // is cut to its first 2147483647 pixels.
        const int32_t n = int32_t(std::min<uint64_t>(count, uint64_t(std::numeric_limits<int32_t>::max())));
        const auto points = m_running->RunningStitchFromPixelLine(pixels, n, ToInt(stitchLength), addFirst);
        // Appends, so needle points the caller already has in `out` stay in front of the new ones.
        out.insert(out.end(), points.begin(), points.end());
    }
    // The curve flattened and scaled by the context's factors, then the emboss proper.
    void Emboss(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, uint32_t count,
                std::vector<QorSoftware::Qh4::CEmbStitch> stitches,
                std::vector<QorSoftware::Qh4::CEmbThread> colours) override
    {
        std::vector<PointI> polyline;
        // Without points or types the polyline stays empty, yet the call below still goes through
        // and hands over the stitches and colours the caller gave up.
        if (points && types && count > 0)
            QorSoftware::Maths::FlattenCardinalCurve(points, types, ToInt(count), polyline);
        // Scaling comes after flattening, so the curve is worked out in design units and each
        // resulting point is rounded once. With a factor of 1.5 an x of 3 gives 4.5 and then 5,
        // and -3 gives -5, so both signs round alike.
        const double sx = ctx.GetSx(), sy = ctx.GetSy();
        for (PointI& p : polyline)
            p = {QorSoftware::Maths::RoundHalfAwayFromZero(p.x * sx), QorSoftware::Maths::RoundHalfAwayFromZero(p.y * sy)};
        CStitchManager::Emboss(ctx, polyline.data(), int32_t(polyline.size()), std::move(stitches),
                               std::move(colours));
    }
    void ColumnStitch(ICreateStitchesContext& ctx, const PointI (&points)[4], uint32_t density,
                      uint32_t patternNumber) override
    {
        CStitchManager::ColumnStitch(ctx, points, ToInt(density), ToInt(patternNumber));
    }
    void CurvedColumn(ICreateStitchesContext& ctx, const PointI (&points)[8], uint32_t density,
                      uint32_t patternNumber) override
    {
        CStitchManager::CurvedColumn(ctx, points, ToInt(density), ToInt(patternNumber));
    }
    // The direction stays signed and unclamped, because -1 is one of its meaningful values.
    void FeatherColumn(ICreateStitchesContext& ctx, const PointI (&points)[8], uint32_t density, uint32_t length,
                       int32_t direction) override
    {
        CStitchManager::FeatherColumn(ctx, points, ToInt(density), ToInt(length), direction);
    }
    void CircleColumn(ICreateStitchesContext& ctx, const PointI (&points)[3], uint32_t density,
                      uint32_t patternNumber) override
    {
        CStitchManager::CircleColumn(ctx, points, ToInt(density), ToInt(patternNumber));
    }
    void CircleStitch(ICreateStitchesContext& ctx, const PointI (&points)[2], uint32_t stitchLength) override
    {
        CStitchManager::CircleStitch(ctx, points, ToInt(stitchLength));
    }

private:
    // Stateless: shared by every thread that stitches.
    const std::unique_ptr<IStitchManager_RunningStitches> m_running;
};

CDefaultLineGenerators& DefaultLineGenerators()
{
    // Built on the first call, and the language makes that first construction happen once even
    // when several threads arrive together.
    static CDefaultLineGenerators generators;
    return generators;
}

std::atomic<ILineGenerators*> g_lineGenerators{nullptr};
} // namespace

ILineGenerators* GetLineGenerators()
{
    // Loaded once into a local: with two loads, another thread could install null between the test
    // and the return, and the caller would get a null pointer.
    ILineGenerators* installed = g_lineGenerators.load();
    return installed ? installed : &DefaultLineGenerators();
}
// Only the pointer is stored, so the generators must outlive their installation and any call still
// running on them.
void SetLineGenerators(ILineGenerators* generators) { g_lineGenerators.store(generators); }

} // namespace ShapeListObjects

namespace MotifRun {

namespace {
std::atomic<IMotifRunGenerator*> g_motifGenerator{nullptr};

QorSoftware::InstalledSlot<MotifGetterFn>& MotifLookup()
{
    // A local static exists as soon as someone asks for it, so a lookup can be installed even from
    // another file's static initialisation.
    static QorSoftware::InstalledSlot<MotifGetterFn> lookup;
    return lookup;
}
} // namespace

bool operator==(const MotifIdentifier& a, const MotifIdentifier& b)
{
    // The number is compared only when both are database motifs: two others with ids 3 and 7 are
    // still equal if their text and data agree. The data is compared in every case.
    if (a.isDatabaseMotif != b.isDatabaseMotif || (a.isDatabaseMotif && a.id != b.id))
        return false;
    if (a.hasText != b.hasText || (a.hasText && a.text != b.text))
        return false;
    return a.data == b.data;
}

bool operator==(const Motif& a, const Motif& b)
{
    // Sizes are compared as stored, so a size of -1 differs from the same motif with its own size
    // written out.
    return a.identifier == b.identifier && a.size == b.size && a.mirrorX == b.mirrorX && a.mirrorY == b.mirrorY;
}

// The lookup happens once, here; the shared pointer then keeps the motif alive for every later
// Draw, even if the source lets go of it.
CMotifHelper::CMotifHelper(IGetMotifByID& source, uint32_t motifId)
    : m_motif(source.GetMotifByID(MotifIdentifier{true, int32_t(motifId)}, false))
{
}

void CMotifHelper::Draw(IDrawInterface* target, const RectI& rect, uint32_t colour) const
{
    Draw(target, rect, m_motif.get(), colour);
}

void CMotifHelper::Draw(IDrawInterface* target, const RectI& rect, const IMotif* motif, uint32_t colour)
{
    // A null motif is an ordinary case, since a helper may hold none; nothing is drawn then.
    if (motif && target)
        motif->DrawPreview(target, rect, colour);
}

void CMotifHelper::ExtractPoints(const IMotif& motif, std::vector<PointI>& points, std::vector<int32_t>& types)
{
    std::vector<uint8_t> flags;
    motif.ExtractPoints(points, flags);
    // Makes the flags match the points one to one: 5 points with 3 flags get two more corners, and
    // surplus flags are dropped.
    flags.resize(points.size(), 1);
    types.assign(flags.begin(), flags.end());
}

void CMotifHelper::ExtractPoints(const IMotif& motif, std::vector<PointI>& points)
{
    std::vector<uint8_t> flags;
    motif.ExtractPoints(points, flags);
}

MockMotifGetter& GetTheMockMotifGetter()
{
    static MockMotifGetter getter;
    return getter;
}

void SetMotifDatabaseLookup(MotifGetterFn lookup) { MotifLookup().Set(std::move(lookup)); }

std::shared_ptr<const IMotif> CSimpleGetMotif::GetMotifByID(const MotifIdentifier& id, bool flag)
{
    // An installed mock has the last word: when it returns null, the database is not asked.
    if (const auto& mock = GetTheMockMotifGetter().function)
        return mock(id, flag);
    // Called outside the slot's lock: the lookup takes the database's own lock, which
    // its other users may hold while they reach this slot.
    const MotifGetterFn lookup = MotifLookup().Get();
    return lookup ? lookup(id, flag) : nullptr;
}

// There is no built-in fallback as there is for the line generators, so callers must test for
// null.
IMotifRunGenerator* GetMotifRunGenerator() { return g_motifGenerator.load(); }
void SetMotifRunGenerator(IMotifRunGenerator* generator) { g_motifGenerator.store(generator); }

} // namespace MotifRun
