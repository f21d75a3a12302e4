/*
 * Creates, clones or takes over path nodes and inserts them under a parent without moving them in
 * document coordinates. The public overloads check their input, build or clone a path and pass it
 * to AddPathAsChild, which sets the name and styles and then calls AddPath for the transform and
 * the insertion. The tree holds the path afterwards, while callers get a plain pointer, or null
 * when the input or the parent is refused.
 */
#include "Brushwise/Draw/AddPath.h"

#include "Brushwise/Draw/TreeTransforms.h"
#include "Maths/ControlPointFitting.h"

namespace QorSoftware::Brushwise {

// Multiplying by the inverse of the parent's CTM cancels what the parent will apply: a child with
// scale 3 under a parent with scale 2 is stored with scale 1.5, and 2 * 1.5 is 3 again. A parent
// whose CTM has no finite inverse is refused before the child is touched.
bool AddPath(std::shared_ptr<CNode> child, CNode& parent, optional<unsigned int> index)
{
    if (!child)
        return false;
    const optional<CMatrix3x3> inverse = FiniteAffineInverse(parent.GetCTM());
    if (!inverse)
        return false;
    child->SetTransform(*inverse * child->GetTransform());
    // Without an index the child goes to the end. The change ID follows the insertion, so a
    // refused child doesn't alter it.
    parent.ChildInsertAt(std::move(child), index ? *index : parent.ChildCount());
    CNode::IncrementChangeIDDeep(parent, true);
    return true;
}

template <class Path>
Path* AddPathAsChild(std::shared_ptr<Path> path, CNode& parent, const std::wstring& name,
                     optional<unsigned int> index, bool resetStyles)
{
    if (!path)
        return nullptr;
    if (resetStyles) {
        path->fill = FillProperties{};
        path->fill.kind = 0;
        path->line = LineProperties{};
    }
    path->SetName(name);
    // Taken before the move empties path. It stays valid after success because the parent then
    // holds the node; after a refusal the path may already be gone, hence the null.
    Path* added = path.get();
    return AddPath(std::move(path), parent, index) ? added : nullptr;
}

// The template's body is in this .cpp, so other units can link only against the types instantiated
// here; a new path type needs its own line.
template CCardinalPath* AddPathAsChild(std::shared_ptr<CCardinalPath>, CNode&, const std::wstring&,
                                       optional<unsigned int>, bool);
template CBezierPath* AddPathAsChild(std::shared_ptr<CBezierPath>, CNode&, const std::wstring&,
                                     optional<unsigned int>, bool);
template CQorCurvePath* AddPathAsChild(std::shared_ptr<CQorCurvePath>, CNode&, const std::wstring&,
                                       optional<unsigned int>, bool);
template CQorBezierPath* AddPathAsChild(std::shared_ptr<CQorBezierPath>, CNode&, const std::wstring&,
                                        optional<unsigned int>, bool);

namespace {

template <class Path>
Path* AddCornerPathFromPoints(const std::vector<PointI>& points, const std::vector<int>& cornerFlags, CNode& parent,
                              const std::wstring& name, optional<unsigned int> index)
{
    // AddCurve gets one count for both arrays, so their sizes have to match.
    if (points.empty() || cornerFlags.size() != points.size())
        return nullptr;
    auto path = std::make_shared<Path>();
    path->AddCurve(points.data(), cornerFlags.data(), points.size());
    return AddPathAsChild(std::move(path), parent, name, index, true);
}

template <class Path>
Path* AddClonedPath(const std::shared_ptr<Path>& source, CNode& parent, const std::wstring& name,
                    optional<unsigned int> index)
{
    if (!source)
        return nullptr;
    // The cast relies on Clone making a node of the source's own type. Passing false below keeps
    // the styles the clone came with.
    std::shared_ptr<Path> clone(static_cast<Path*>(source->Clone().release()));
    return AddPathAsChild(std::move(clone), parent, name, index, false);
}

} // namespace

CCardinalPath* AddCardinalPath(const std::vector<PointI>& points, const std::vector<int>& cornerFlags, CNode& parent,
                               const std::wstring& name, optional<unsigned int> index)
{
    return AddCornerPathFromPoints<CCardinalPath>(points, cornerFlags, parent, name, index);
}

CQorCurvePath* AddQorCurvePath(const std::vector<PointI>& points, const std::vector<int>& cornerFlags, CNode& parent,
                               const std::wstring& name, optional<unsigned int> index)
{
    return AddCornerPathFromPoints<CQorCurvePath>(points, cornerFlags, parent, name, index);
}

CQorBezierPath* AddQorBezierPath(const std::vector<PointF>& points, const std::vector<StatesBezierPoint>& states,
                                 CNode& parent, const std::wstring& name, optional<unsigned int> index)
{
    // Points come in threes: 6 are accepted, 7 are refused.
    if (points.empty() || states.size() != points.size() || points.size() % 3 != 0)
        return nullptr;
    auto path = std::make_shared<CQorBezierPath>();
    path->AddCurveWithPointTriples(points.data(), states.data(), points.size());
    return AddPathAsChild(std::move(path), parent, name, index, true);
}

CCardinalPath* AddCardinalPath(const std::shared_ptr<CCardinalPath>& source, CNode& parent, const std::wstring& name,
                               optional<unsigned int> index)
{
    return AddClonedPath(source, parent, name, index);
}

CQorCurvePath* AddQorCurvePath(const std::shared_ptr<CQorCurvePath>& source, CNode& parent, const std::wstring& name,
                               optional<unsigned int> index)
{
    return AddClonedPath(source, parent, name, index);
}

CQorBezierPath* AddQorBezierPath(const std::shared_ptr<CQorBezierPath>& source, CNode& parent,
                                 const std::wstring& name, optional<unsigned int> index)
{
    return AddClonedPath(source, parent, name, index);
}

CCardinalPath* AddCardinalPathFromPixelPoints(const std::vector<PointI>& pixels, CNode& parent,
                                              const std::wstring& name, optional<unsigned int> index)
{
    std::vector<PointI> points;
    std::vector<int> flags;
    // Without pixels the fitting is skipped, both lists stay empty and AddCardinalPath returns
    // null.
    if (!pixels.empty())
        Maths::GetControlPointsFromPixelLine(pixels.data(), static_cast<int>(pixels.size()), points, flags,
                                             Maths::ReduceControlPointsPrecision::Medium, nullptr);
    return AddCardinalPath(points, flags, parent, name, index);
}

} // namespace QorSoftware::Brushwise
