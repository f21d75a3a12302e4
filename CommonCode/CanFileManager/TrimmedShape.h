#pragma once
// The fills that draw one canvas path over the whole shape and cut it to the outline
// and holes afterwards: the canvas becomes a temporary sub-design, the design cutter
// keeps what lies inside the outline and outside every hole, and the surviving
// stitches are written into the context. A motif line may replace the canvas first.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ShapeListObjects::MotifParameters {
struct MotifLineParams;
}

namespace QorSoftware {

using CommonTypes::PointI;
using CommonTypes::RectI;
using ShapeListObjects::ICreateStitchesContext;
using ShapeListObjects::MotifParameters::MotifLineParams;

// The longest stitch of a temporary design and of the written fill.
constexpr double kTrimmedMaxStitch = 80;
// The longest piece of the travel from the start point to the first trimmed stitch.
constexpr double kTrimmedTravelStitch = 20;
// Canvas segments longer than this are split into random steps.
constexpr double kRandomStepThreshold = 50;
// The most points a canvas may hold; a fill whose canvas would grow beyond it (a huge
// shape at a tiny spacing) gives none.
constexpr size_t kMaxCanvasPoints = size_t(1) << 22;
// The seed every fill sets before drawing on the random state.
constexpr uint32_t kTrimmedRandomSeed = 1000;

// The state of the fills' 32-bit linear congruential generator, advanced once.
inline uint32_t NextRandomState(uint32_t state) { return state * 1664525u + 1013904223u; }

class CTrimmedShape {
public:
    virtual ~CTrimmedShape() = default;

    // points: the outline, then the holes; types one per point; runSizes the points of
    // each run; start and end index into points.
    void SetShapePoints(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                        const std::vector<int32_t>& runSizes, int32_t startIndex, int32_t endIndex, bool reversed);
    // Forward to the installed speciality-fill generators (by default the framework).
    void MakeStitches(ICreateStitchesContext& ctx);
    void MakeMotifStitches(ICreateStitchesContext& ctx, const MotifLineParams& params);

    // The framework itself: canvas (motif canvas with params), temporary design, cut, output.
    void MakeTrimmedStitches(ICreateStitchesContext& ctx, const MotifLineParams* params);

    virtual void MakeCanvasStitchPoints(std::vector<PointI>& canvas) = 0;
    virtual void MakeMotifCanvas(std::vector<PointI>& canvas, MotifLineParams& params);
    // Null for a canvas of fewer than 3 points.
    virtual std::unique_ptr<Qh4::IEmbSubDesign> CreateDesignFromStitchPoints(std::vector<PointI>& canvas);

    // (0, 0, 0, 0) without run points.
    RectI GetShapeBoundingRect() const;
    double GetMaxRadius(PointI centre) const;
    // Random steps from near from to to (to last, from left out).
    void GetRandomizedSteps(PointI from, PointI to, double length, std::vector<PointI>* out);
    // The motif line along path (empty when no motif generator is installed), sewn
    // triple when the params ask for it.
    static void ApplyMotif(std::vector<PointI>& path, const MotifLineParams& params);

    // Trims the design and writes it; null when nothing remains.
    std::unique_ptr<Qh4::IEmbSubDesign> GetStitchesInShape(ICreateStitchesContext& ctx,
                                                           const Qh4::IEmbSubDesign* design);
    std::unique_ptr<Qh4::IEmbSubDesign> GetStitchesInShape(const std::vector<PointI>& points,
                                                           const std::vector<int32_t>& runSizes,
                                                           const std::vector<int32_t>& outlineRuns,
                                                           const Qh4::IEmbSubDesign* design) const;
    void CreateStitches(ICreateStitchesContext& ctx, const Qh4::IEmbSubDesign& design) const;

    std::vector<int32_t> runSizes;   // run 0 the outline, later runs holes
    std::vector<PointI> runPoints;   // the flattened runs one after the other
    bool optimise = true;            // the cutter's optimised piece order
    PointI startPoint{0, 0};
    PointI endPoint{0, 0};
    bool reversed = false;           // the trimmed stitches are written backwards
    uint32_t randomState = 0;

protected:
    // A colour-change stitch of the default thread at p.
    static std::unique_ptr<Qh4::IEmbSubDesign> StartDesign(PointI p, bool flag);
    // Appends p, through random steps when it lies farther than the threshold from previous.
    void AppendRandomized(Qh4::IEmbSubDesign& design, PointI previous, PointI p);
};

} // namespace QorSoftware
