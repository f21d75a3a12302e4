/*
 * Builds border designs by making one line object from a polyline, copying a template's properties
 * onto it and turning it into stitches, and cuts designs along a polygon. The four border makers
 * differ in the line object they prepare; they then share one private step that puts a colour
 * object carrying the border thread ahead of the line and generates the stitches. That thread is
 * the only state kept, so it has to be set before a border is made. Unusable input gives an empty
 * design, not a null pointer.
 */
#include "Lettering/DesignBorder/DesignBorderQH4.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Lettering/LetterLib/LetterLib.h"
#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"

namespace DesignBorderQH4 {

using QorSoftware::Qh4::CEmbSubDesign;
using ShapeListObjects::MyObject;
using ShapeListObjects::PointTypeView;

namespace {
// These two values only go to the satin line's constructor; the template's properties are applied
// after it.
constexpr uint32_t kSatinBorderWidth = 40;
constexpr uint32_t kSatinBorderDensity = 4;
} // namespace

// Callers get a design object whatever the input: a null or stitchless design, or a missing
// polygon, skips the cutter.
std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> CDesignBorderQH4::DesignCutOut(
    const QorSoftware::Qh4::IEmbSubDesign* design, const PointI* polygon, int count) const
{
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> cut;
    if (design && design->GetStitchCount() > 0 && polygon && count > 0)
        cut = QorSoftware::StitchAlgorithmsQh4::CutOutDesignWithPolygon(*design, polygon, count, true, true, false,
                                                                         false, nullptr, nullptr);
    // Covers both a skipped cut and a cutter that returned nothing.
    if (!cut)
        cut = std::make_unique<CEmbSubDesign>();
    return cut;
}

// Takes ownership of the prepared line and hands it to a temporary shape list, from which the
// stitches are generated into a new design.
std::unique_ptr<CEmbSubDesign> CDesignBorderQH4::Stitch(const PointI* points, int count,
                                                        std::unique_ptr<MyObject> line) const
{
    auto design = std::make_unique<CEmbSubDesign>();
    // The colour object below reads points[0], so at least one point must exist.
    if (!points || count <= 0 || !line)
        return design;
    ShapeListObjects::CShapeList list;
    // The colour object goes in ahead of the line, so that the border thread applies to the
    // stitches that follow it.
    list.push_back(std::shared_ptr<MyObject>(std::make_shared<ShapeListObjects::SColourStitch>(points[0], m_borderThread)));
    list.push_back(std::shared_ptr<MyObject>(std::move(line)));
    list.CreateStitchesFinal(LetterLib::LetterStitchParams(true), *design);
    return design;
}

std::unique_ptr<CEmbSubDesign> CDesignBorderQH4::MakeSatinBorder(const PointI* points, const int* pointTypes, int count,
                                                                 const ShapeListObjects::SSatinLine* satinLine) const
{
    // Checked here as well as in Stitch, because the line is constructed from the points before
    // Stitch is reached.
    if (!points || count <= 0)
        return std::make_unique<CEmbSubDesign>();
    auto line = std::make_unique<ShapeListObjects::SSatinLine>(points, PointTypeView(pointTypes), count,
                                                               kSatinBorderWidth, kSatinBorderDensity);
    // Properties are copied after construction and before stitching, since Stitch takes the line
    // away and generates from its state at that moment.
    line->CopyProperties(satinLine);
    return Stitch(points, count, std::move(line));
}

std::unique_ptr<CEmbSubDesign> CDesignBorderQH4::MakeRunningStitchBorder(
    const PointI* points, const int* pointTypes, int count, const ShapeListObjects::SRunningStitch* runningStitch) const
{
    if (!points || count <= 0)
        return std::make_unique<CEmbSubDesign>();
    auto line = std::make_unique<ShapeListObjects::SRunningStitch>(points, PointTypeView(pointTypes), count);
    line->CopyProperties(runningStitch);
    return Stitch(points, count, std::move(line));
}

std::unique_ptr<CEmbSubDesign> CDesignBorderQH4::MakeMotifBorder(const PointI* points, const int* pointTypes, int count,
                                                                 const ShapeListObjects::SMotifLine* motifLine) const
{
    if (!points || count <= 0)
        return std::make_unique<CEmbSubDesign>();
    auto line = std::make_unique<ShapeListObjects::SMotifLine>(points, PointTypeView(pointTypes), count);
    line->CopyProperties(motifLine);
    // GetParameters is called on the template itself, so a null template has to be skipped; the
    // new line then keeps the parameters it already has.
    if (motifLine) {
        ShapeListObjects::MotifParameters::MotifLineParams p;
        motifLine->GetParameters(p);
        line->SetParameters(p);
    }
    return Stitch(points, count, std::move(line));
}

std::unique_ptr<CEmbSubDesign> CDesignBorderQH4::MakeTripleStitchBorder(
    const PointI* points, const int* pointTypes, int count, const ShapeListObjects::STripleStitch* tripleStitch) const
{
    if (!points || count <= 0)
        return std::make_unique<CEmbSubDesign>();
    auto line = std::make_unique<ShapeListObjects::STripleStitch>();
    // The triple stitch starts out default-constructed and receives its points here instead of
    // through its constructor.
    ShapeListObjects::SetLinePointsImpl(*line, points, PointTypeView(pointTypes), count);
    line->CopyProperties(tripleStitch);
    return Stitch(points, count, std::move(line));
}

} // namespace DesignBorderQH4
