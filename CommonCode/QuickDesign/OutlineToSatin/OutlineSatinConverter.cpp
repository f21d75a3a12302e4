/*
 * Connects the outline-to-satin conversion to the ISatinConverter interface that stitch creators
 * use. Make copies the settings, feeds the request's outlines through m_source and initialises
 * m_converter from the resulting set; the remaining methods forward to m_converter.
 * InstallOutlineSatinConverter registers Make and has to run before converters can come from here.
 */
#include "QuickDesign/OutlineToSatin/OutlineSatinConverter.h"

#include "Maths/BorderTracer.h"

namespace QorSoftware {

// Copies field by field, so a new setting has no effect until it is added here too.
COutlineToSatin::CParameters COutlineSatinConverter::ParametersFrom(const SatinOutlineSettings& s)
{
    COutlineToSatin::CParameters p;
    p.packingFillDensity = s.packingFillDensity;
    p.underlayMode = s.underlayMode;
    p.satinLikeFillDensity = s.satinLikeFillDensity;
    p.satinLikeFillUnderlay = int(s.satinLikeFillUnderlay);
    p.satinLikeFillCompensation = s.satinLikeFillCompensation;
    p.controlPointPrecision = Maths::ReduceControlPointsPrecision(s.controlPointPrecision);
    p.satinDensity = s.satinDensity;
    p.satinCompensation = s.satinCompensation;
    p.zigZagUnderlay = s.zigZagUnderlay;
    p.edgeWalkUnderlay = s.edgeWalkUnderlay;
    p.tramlineRunLength = s.tramlineRunLength;
    p.travelRunLength = s.travelRunLength;
    p.otherRunLength = s.otherRunLength;
    p.outerOutlineStep = s.outerOutlineStep;
    p.innerOutlineStep = s.innerOutlineStep;
    p.widthLimit = s.widthLimit;
    p.pictureOffset = CommonTypes::SizeI{s.pictureOffset.x, s.pictureOffset.y};
    return p;
}

// Returns null for missing or empty outlines, or when preparing them or initialising the converter
// fails. The first outline is taken as the outer one and the rest as its holes.
std::unique_ptr<ISatinConverter> COutlineSatinConverter::Make(const SatinConverterRequest& request)
{
    if (request.outlines == nullptr || request.outlines->empty())
        return nullptr;
    std::vector<Maths::CBorderTracer::BorderInfo> borders;
    for (const auto& outline : *request.outlines) {
        Maths::CBorderTracer::BorderInfo b;
        // Borrows the request's points, which is enough because the source copies them before this
        // function returns.
        b.points = outline.data();
        b.numPoints = int32_t(outline.size());
        borders.push_back(b);
    }
    // Built in a second loop, once borders can no longer reallocate.
    std::vector<Maths::CBorderTracer::BorderInfo*> pointers;
    for (auto& b : borders)
        pointers.push_back(&b);
    std::unique_ptr<COutlineSatinConverter> c(new COutlineSatinConverter(ParametersFrom(request.settings)));
    // The area's pixels move to picture coordinates, where its creator asks for stitches.
    if (!c->m_source.CreateFromOutlines(pointers.data(), int(pointers.size()),
                                        CommonTypes::SizeI{request.offset.x, request.offset.y}))
        return nullptr;
    // The set belongs to m_source, a member of the same object as m_converter, so it is not tied
    // to this function's locals.
    std::vector<const IOutlineDataSource*> sets;
    c->m_source.GetOutlines(sets);
    if (sets.empty())
        return nullptr;
    // The multiplier is known only after CreateFromOutlines: 5 if an outline touched itself,
    // otherwise 1. Without the division, repaired shapes would come out five times too large.
    c->m_converter.SetCoordDivide(c->m_source.m_coordMultiplier);
    if (!c->m_converter.Initialize(sets.front()))
        return nullptr;
    return c;
}

bool COutlineSatinConverter::Triangulate() { return m_converter.Triangulate(); }

std::vector<std::pair<PointI, PointI>> COutlineSatinConverter::GetTriangulationWidthEdges(bool toPictureUnits)
{
    std::vector<std::pair<PointI, PointI>> edges;
    m_converter.GetTriangulationWidthEdges(edges, toPictureUnits);
    return edges;
}

void COutlineSatinConverter::EvaluateSatinQuality() { m_converter.EvaluateSatinQuality(); }

void COutlineSatinConverter::ProcessSatin(ShapeListObjects::CShapeList& list, PointI start, PointI end, bool connect,
                                          uint32_t option)
{
    m_converter.ProcessSatin(list, start, end, connect, option);
}

void InstallOutlineSatinConverter() { SetSatinConverterMaker(&COutlineSatinConverter::Make); }

} // namespace QorSoftware
