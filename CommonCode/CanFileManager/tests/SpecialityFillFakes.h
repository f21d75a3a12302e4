/*
 * Lets tests run fill code without the real generators and then inspect what was asked of them. A
 * fake installs itself as the current generator when constructed. The test fills in the answers
 * (path, rings or needles), runs the code under test and reads the recorded calls, which are kept
 * in call order.
 */
#pragma once
// Stand-ins for the speciality-fill and motif-fill generators: each call keeps a copy
// of the generator as it was set up and answers the fixed points given.
#include "CanFileManager/SpecialityFills.h"

#include <memory>
#include <vector>

namespace FakeGenerators {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::CEmbStitch;
using ShapeListObjects::ICreateStitchesContext;
using QorSoftware::Qh4::EmbStitchType;
using ShapeListObjects::MotifParameters::MotifLineParams;

// stitchesBefore is the context's count before the fake adds its own path, so it shows what the
// caller had already emitted for the object.
struct TrimmedCall {
    std::shared_ptr<QorSoftware::CTrimmedShape> generator; // a copy of the concrete class
    QorSoftware::optional<MotifLineParams> motif;
    size_t stitchesBefore = 0;
};

class SpecialityFills : public QorSoftware::ISpecialityFillGenerators {
public:
    // The destructor sets the generator to null and doesn't bring back an earlier one, so keep one
    // instance alive at a time.
    SpecialityFills() { QorSoftware::SetSpecialityFillGenerators(this); }
    ~SpecialityFills() override { QorSoftware::SetSpecialityFillGenerators(nullptr); }

    std::vector<PointI> MakeCrosshatchFill(const QorSoftware::CCrossHatchFill& g, std::vector<int32_t>& typesOut,
                                           const PointI& start, const PointI& end) override
    {
        crosshatch.push_back(g);
        crosshatchEnds.push_back({start, end});
        // pathTypes are returned as given, so a test has to supply one per path point. Left empty,
        // a path of three points gets the types 1, 1, 1.
        typesOut = pathTypes.empty() ? std::vector<int32_t>(path.size(), 1) : pathTypes;
        return path;
    }
    void MakeTrimmedStitches(QorSoftware::CTrimmedShape& g, ICreateStitchesContext& ctx,
                             const MotifLineParams* params) override
    {
        TrimmedCall c;
        // g is a base class reference, so a plain copy would slice off the derived settings that
        // tests read through Trimmed.
        c.generator = Copy(g);
        if (params)
            c.motif = *params;
        c.stitchesBefore = ctx.StitchesInCurrentObject();
        trimmed.push_back(c);
        for (const PointI& p : path)
            ctx.Add(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    }
    std::vector<std::vector<PointI>> MakeEchoFillPixelLines(const QorSoftware::CEchoFill& g) override
    {
        echo.push_back(g);
        return rings;
    }
    std::vector<PointI> MakeVermicelli(const QorSoftware::CVermicelliFill& g,
                                       const QorSoftware::FillShapeInfo& contours) override
    {
        stipple.push_back(g);
        stippleContours.push_back(contours);
        return path;
    }
    std::vector<std::vector<PointI>> MakeContourSpiral(const QorSoftware::CContourSpiralFill& g,
                                                       const QorSoftware::FillShapeInfo&) override
    {
        contour.push_back(g);
        return rings;
    }

    // Gives null for an index past the recorded calls, for a call made with another class, and for
    // a class that Copy doesn't handle.
    template <class T>
    const T* Trimmed(size_t i) const
    {
        return i < trimmed.size() ? dynamic_cast<const T*>(trimmed[i].generator.get()) : nullptr;
    }

    std::vector<PointI> path;        // crosshatch, stipple and trimmed output
    std::vector<int32_t> pathTypes;  // crosshatch types; one corner per point when empty
    std::vector<std::vector<PointI>> rings; // echo rings and contour runs

    std::vector<QorSoftware::CCrossHatchFill> crosshatch;
    std::vector<std::pair<PointI, PointI>> crosshatchEnds;
    std::vector<TrimmedCall> trimmed;
    std::vector<QorSoftware::CEchoFill> echo;
    std::vector<QorSoftware::CVermicelliFill> stipple;
    // Filled together with stipple, so equal indices belong to the same call.
    std::vector<QorSoftware::FillShapeInfo> stippleContours;
    std::vector<QorSoftware::CContourSpiralFill> contour;

private:
    // A further trimmed class needs its own branch here; without one the call is still recorded,
    // but with a null generator.
    static std::shared_ptr<QorSoftware::CTrimmedShape> Copy(const QorSoftware::CTrimmedShape& g)
    {
        using namespace QorSoftware;
        if (auto* p = dynamic_cast<const CCurvedCrossHatchFill*>(&g))
            return std::make_shared<CCurvedCrossHatchFill>(*p);
        if (auto* p = dynamic_cast<const CRadialFill*>(&g))
            return std::make_shared<CRadialFill>(*p);
        if (auto* p = dynamic_cast<const CSpiralFill*>(&g))
            return std::make_shared<CSpiralFill>(*p);
        if (auto* p = dynamic_cast<const CShapeFill*>(&g))
            return std::make_shared<CShapeFill>(*p);
        if (auto* p = dynamic_cast<const CWaveFill*>(&g))
            return std::make_shared<CWaveFill>(*p);
        return nullptr;
    }
};

class MotifFills : public MotifRun::IMotifFillGenerator {
public:
    MotifFills() { MotifRun::SetMotifFillGenerator(this); }
    ~MotifFills() override { MotifRun::SetMotifFillGenerator(nullptr); }

    bool MakeMotifFill(MotifRun::CMotifFillHelper_Impl& helper, MotifRun::IGetMotifByID* source, double sx,
                       double sy, bool, std::vector<PointI>& out, double, bool) override
    {
        // Recorded ahead of the success check, so failed calls are listed too.
        calls.push_back(helper);
        scales.push_back({sx, sy});
        // Reflects the latest call only: whether a source was passed and knew the helper's first
        // motif.
        asked = source && source->GetMotifByID(helper.motif1.identifier, false) != nullptr;
        if (!succeed)
            return false;
        // Appends, so points the caller already has in out are kept; a failing call leaves out
        // untouched.
        out.insert(out.end(), needles.begin(), needles.end());
        return true;
    }
    void DrawPreviewMotifFill(MotifRun::CMotifFillHelper_Impl&, MotifRun::IDrawInterface*, const MotifRun::RectI&,
                              const MotifRun::CBaseMotif*, const MotifRun::CBaseMotif*) override
    {
    }

    bool succeed = true;
    bool asked = false;
    std::vector<PointI> needles;
    std::vector<MotifRun::CMotifFillHelper_Impl> calls;
    std::vector<std::pair<double, double>> scales;
};

} // namespace FakeGenerators
