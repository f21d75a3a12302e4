/*
 * Drives one area from its outline source to a stitched shape list, with a facade that owns the
 * parameter record and a working object that points at it. Initialize has to come before
 * Triangulate, and Triangulate before the widths or the stitching are asked for. The static
 * entries run the same chain on a local working object, so they leave no state behind.
 */
#include "QuickDesign/OutlineToSatin/OutlineToSatin.h"

#include "QuickDesign/OutlineToSatin/OutlineDataSource.h"
#include "QuickDesign/OutlineToSatin/OutlineToSatinImpl.h"

namespace QorSoftware {

namespace {
// The one-call conversion samples the outlines at these steps.
constexpr int kCreateSatinOuterStep = 4;
constexpr int kCreateSatinInnerStep = 2;
} // namespace

bool COutlineToSatin_Impl::Initialize(const IOutlineDataSource* source)
{
    // A new source brings new outlines, so the next Simplify has to run again.
    m_simplified = false;
    // The area takes its copy of the divisor here, so SetCoordDivide has to be called before
    // Initialize to reach it.
    m_area.m_coordDivide = m_coordDivide;
    return m_area.Initialize(source, this);
}

bool COutlineToSatin_Impl::Triangulate()
{
    if (!m_area.Triangulate())
        return false;
    // Sets the neighbour links that the check after it walks through.
    m_area.DivivirTriangulation();
    return m_area.IsTriangulationDivivired();
}

void COutlineToSatin_Impl::Simplify()
{
    if (m_simplified)
        return;
    m_area.Simplify();
    m_simplified = true;
}

void COutlineToSatin_Impl::StitchEverythingTogether(ShapeListObjects::CShapeList& list,
                                                    const CommonTypes::PointI& start, const CommonTypes::PointI& end,
                                                    bool connect)
{
    m_area.StitchShape(list, start, end, connect);
}

void COutlineToSatin_Impl::GetTriangulationWidthEdges(
    std::vector<std::pair<CommonTypes::PointI, CommonTypes::PointI>>& out, double threshold) const
{
    m_area.GetTriangulationWidthEdges(out, threshold);
}

// Members are built in declaration order, so the working object gets the address of m_parameters
// before that record is filled; its constructor only stores the pointer.
COutlineToSatin::COutlineToSatin(const CParameters& parameters)
    : m_impl(new COutlineToSatin_Impl(&m_parameters)), m_parameters(parameters)
{
}

COutlineToSatin::~COutlineToSatin() { delete m_impl; }

void COutlineToSatin::SetOutlineParams(CParameters& parameters)
{
    delete m_impl;
    // Cleared so that the destructor does not delete the old object again if a step below throws.
    m_impl = nullptr;
    m_parameters = parameters;
    m_impl = new COutlineToSatin_Impl(&m_parameters);
}

void COutlineToSatin::SetCoordDivide(int divisor) { m_impl->m_coordDivide = divisor > 0 ? divisor : 1; }

bool COutlineToSatin::Initialize(const IOutlineDataSource* source) { return m_impl->Initialize(source); }

bool COutlineToSatin::Triangulate() { return m_impl->Triangulate(); }

long COutlineToSatin::ProcessSatin(ShapeListObjects::CShapeList& list, const PointI& start, const PointI& end,
                                   bool connect, unsigned)
{
    m_impl->Simplify();
    m_impl->StitchEverythingTogether(list, start, end, connect);
    return 0;
}

void COutlineToSatin::GetTriangulationWidthEdges(std::vector<std::pair<PointI, PointI>>& out, bool toPictureUnits)
{
    // With the default steps of 5 and 3 the threshold is 4.
    m_impl->GetTriangulationWidthEdges(out, (m_parameters.outerOutlineStep + m_parameters.innerOutlineStep) * 0.5);
    if (!toPictureUnits)
        return;
    const int d = m_impl->m_coordDivide;
    for (auto& [a, b] : out) {
        // Integer division cuts towards zero: with a divisor of 4, 10 becomes 2 and -10 becomes
        // -2.
        a = PointI{a.x / d, a.y / d};
        b = PointI{b.x / d, b.y / d};
    }
}

long COutlineToSatin::CreateSatin(CParameters parameters, const IOutlineDataSource* source, const PointI& start,
                                  ShapeListObjects::CShapeList& list, int coordDivide)
{
    // The parameters are a by-value copy, so the caller's steps stay as they were.
    parameters.outerOutlineStep = kCreateSatinOuterStep;
    parameters.innerOutlineStep = kCreateSatinInnerStep;
    COutlineToSatin_Impl impl(&parameters);
    impl.m_coordDivide = coordDivide > 0 ? coordDivide : 1;
    if (impl.Initialize(source) && impl.Triangulate()) {
        impl.Simplify();
        impl.StitchEverythingTogether(list, start, start, false);
    }
    return 0;
}

int COutlineToSatin::CreateFromImage(Graphics::CColourMap32bit* image, const PointI& start,
                                     ShapeListObjects::CShapeList& list, const CParameters& parameters,
                                     const PointI* seed)
{
    CImageDataSource source;
    if (!source.CreateFromImage(image, parameters.pictureOffset, true, seed))
        return -1;
    std::vector<const IOutlineDataSource*> sets;
    source.GetOutlines(sets);
    if (sets.empty())
        return -1;
    // The source may have multiplied its coordinates: the objects come back in the caller's.
    CreateSatin(parameters, sets.front(), start, list, source.m_coordMultiplier);
    // Zero says only that an outline was traced; it is also the result when the triangulation
    // fails and nothing is added.
    return 0;
}

} // namespace QorSoftware
