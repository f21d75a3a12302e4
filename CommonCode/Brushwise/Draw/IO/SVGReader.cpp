/*
 * Collects transformed copies of outline records into sub-groups and turns these into a tree of
 * path nodes. Each record added is charged to the point budget, moved through its matrix and
 * checked against the coordinate limit before it is stored; ReuseGroup does the same for copies of
 * an earlier sub-group. GetNodeGroup then builds one child per sub-group that yields a node.
 * curveType selects which of a sub-group's two record lists is searched and built, so it has to
 * match the kind of records added, before the first reuse.
 */
#include "Brushwise/Draw/IO/SVGReader.h"

#include "Brushwise/Draw/TreeTransforms.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Brushwise {

namespace {

// Exact comparison, which works because ClosePath appends copies of the start. A single cardinal
// point is its own front and back and so counts as closed, while a single Bezier triple does not.
bool IsClosed(const CCardinalPathData& d) { return !d.points.empty() && d.points.front() == d.points.back(); }
bool IsClosed(const CQorBezierPathData& d) { return d.points.size() >= 4 && d.points[1] == d.points[d.points.size() - 2]; }

template <class Data>
void TakeStyle(CPathBase& path, const Data& data)
{
    path.line.color = data.lineColour;
    // Greater than 0x00FFFFFF means the top byte, the alpha, is not zero: 0x01000000 draws,
    // 0x00FF0000 does not.
    path.line.enabled = data.lineColour > 0x00FFFFFFu;
    path.line.width = data.lineWidth;
    path.fill.color = data.fillColour;
    path.fill.kind = IsClosed(data) && data.fillColour > 0x00FFFFFFu ? 1 : 0;
}

void AddCurveOf(CQorCurvePath& path, const CCardinalPathData& d)
{
    path.AddCurve(d.points.data(), d.states.data(), d.points.size());
}

void AddCurveOf(CQorBezierPath& path, const CQorBezierPathData& d)
{
    path.AddCurveWithPointTriples(d.points.data(), d.states.data(), d.points.size());
}

template <class Path, class Data>
std::unique_ptr<Path> OnePath(const Data& data)
{
    auto path = std::make_unique<Path>();
    // TakeStyle sets only some of the fields, so the rest are first put to their defaults,
    // whatever the path's constructor chose.
    path->line = LineProperties{};
    path->fill = FillProperties{};
    TakeStyle(*path, data);
    path->line.cap = 1;
    path->line.join = 0;
    path->line.miterLimit = 4.0f;
    AddCurveOf(*path, data);
    return path;
}

template <class Path, class Data>
std::unique_ptr<CNode> PathsOrGroup(const std::vector<Data>& paths, bool combine)
{
    if (paths.empty())
        return nullptr;
    std::unique_ptr<Path> path = std::make_unique<Path>();
    path->line = LineProperties{};
    path->line.color = 0xFF000000u;
    path->fill = FillProperties{};
    std::unique_ptr<CGroup> group;
    for (const Data& data : paths) {
        if (data.points.empty())
            continue;
        // When combining, each record overwrites the style of the one before while its curve is
        // added to the same path. The last record with points therefore decides the colours, the
        // width and, by being closed or not, whether the whole compound is filled.
        TakeStyle(*path, data);
        AddCurveOf(*path, data);
        if (!combine) {
            if (!group)
                group = std::make_unique<CGroup>();
            // Copied out before the move below empties path. The next node starts from these
            // values, and TakeStyle replaces the colours, the width, the line switch and the fill
            // kind for its own record.
            const LineProperties line = path->line;
            const FillProperties fill = path->fill;
            group->ChildAdd(std::unique_ptr<CNode>(std::move(path)));
            path = std::make_unique<Path>();
            path->line = line;
            path->fill = fill;
        }
    }
    if (combine)
        return path;
    return group;
}

// Points far beyond the drawing's size, or not finite, would reach the nodes and the file.
template <class Data>
void CheckFinalPoints(const Data& record)
{
    // The test is a negated <= because NaN fails every comparison and must be refused too. A
    // coordinate exactly on the limit passes.
    for (PointF p : record.points)
        if (!(std::fabs(p.x) <= kSvgCoordinateLimit && std::fabs(p.y) <= kSvgCoordinateLimit))
            throw SVGReaderException{"CSVGReader", "A point lies beyond 100 m after its transforms"};
}

template <class Data>
Data Transformed(const Data& data, const CMatrix3x3& m)
{
    Data copy = data;
    copy.ApplyMatrixTransformOnPoints(m);
    CheckFinalPoints(copy);
    return copy;
}

template <class Data>
void AddReused(std::vector<Data>& into, const std::vector<Data>& from, float x, float y, const Style& style,
               const CMatrix3x3& m, const optional<CMatrix3x3>& back, const CMatrix3x3* forward)
{
    for (const Data& data : from) {
        Data copy = data;
        for (PointF& p : copy.points) {
            // The shift belongs between the two placements, so that it is scaled like the rest of
            // the user space. With placements that scale by 10, x = 3 and m the identity, a stored
            // x of 50 goes back to 5, moves to 8 and comes out as 80; without placements it
            // becomes 53.
            const PointF user = back ? TransformSvgPoint(*back, p) : p;
            p = TransformSvgPoint(m, {user.x + x, user.y + y});
            if (forward)
                p = TransformSvgPoint(*forward, p);
        }
        // An empty text keeps the value of the source record, unlike ApplyStyle, which overwrites
        // all three.
        if (!style.stroke.empty())
            copy.lineColour = Style::ReadColour(style.stroke);
        if (!style.fill.empty())
            copy.fillColour = Style::ReadColour(style.fill);
        if (!style.strokeWidth.empty())
            copy.lineWidth = Style::ReadLength(style.strokeWidth);
        CheckFinalPoints(copy);
        into.push_back(std::move(copy));
    }
}

template <class Data>
std::size_t PointsIn(const std::vector<Data>& records)
{
    std::size_t n = 0;
    for (const Data& d : records)
        n += d.points.size();
    return n;
}

} // namespace

std::unique_ptr<CQorCurvePath> MakeQorCurvePath(const CCardinalPathData& data)
{
    return OnePath<CQorCurvePath>(data);
}

std::unique_ptr<CQorBezierPath> MakeQorBezierPath(const CQorBezierPathData& data)
{
    return OnePath<CQorBezierPath>(data);
}

std::unique_ptr<CNode> MakeQorCurvePathNodeOrSubGroup(const std::vector<CCardinalPathData>& paths, bool combine)
{
    return PathsOrGroup<CQorCurvePath>(paths, combine);
}

std::unique_ptr<CNode> MakeQorBezierPathNodeOrSubGroup(const std::vector<CQorBezierPathData>& paths, bool combine)
{
    return PathsOrGroup<CQorBezierPath>(paths, combine);
}

std::unique_ptr<CNode> CSubGroupData::MakeQorCurveNodeChild() const
{
    // A lone record becomes a bare path, whatever combine says, and not a group with one child.
    // This route also sets the cap, join and mitre limit.
    if (cardinalPaths.size() == 1)
        return cardinalPaths[0].points.empty() ? nullptr : MakeQorCurvePath(cardinalPaths[0]);
    return MakeQorCurvePathNodeOrSubGroup(cardinalPaths, combine);
}

std::unique_ptr<CNode> CSubGroupData::MakeQorBezierNodeChild() const
{
    if (bezierPaths.size() == 1)
        return bezierPaths[0].points.empty() ? nullptr : MakeQorBezierPath(bezierPaths[0]);
    return MakeQorBezierPathNodeOrSubGroup(bezierPaths, combine);
}

void CSVGReader::AddEmptyGroup() { groups.emplace_back(); }

void CSVGReader::SetLastGroupID(const std::wstring& id)
{
    if (!groups.empty())
        groups.back().id = id;
}

void CSVGReader::TakePoints(std::size_t n)
{
    // Compared before subtracting, since the unsigned budget would wrap round to a huge value. A
    // refused request leaves it unchanged.
    if (n > pointBudget)
        throw SVGReaderException{"CSVGReader", "More than 10,000,000 points in one drawing"};
    pointBudget -= n;
}

void CSVGReader::AddCardinalCurveToNewGroup(const CCardinalPathData& data, const CMatrix3x3& m)
{
    // Charged before the points are copied, so an oversized record is refused before it costs
    // memory.
    TakePoints(data.points.size());
    groups.emplace_back();
    groups.back().cardinalPaths.push_back(Transformed(data, m));
}

void CSVGReader::AddCardinalCurveToLastGroup(const CCardinalPathData& data, const CMatrix3x3& m)
{
    TakePoints(data.points.size());
    groups.back().cardinalPaths.push_back(Transformed(data, m));
}

void CSVGReader::AddQorBezierCurveToNewGroup(const CQorBezierPathData& data, const CMatrix3x3& m)
{
    TakePoints(data.points.size());
    groups.emplace_back();
    groups.back().bezierPaths.push_back(Transformed(data, m));
}

void CSVGReader::AddQorBezierCurveToLastGroup(const CQorBezierPathData& data, const CMatrix3x3& m)
{
    TakePoints(data.points.size());
    groups.back().bezierPaths.push_back(Transformed(data, m));
}

void CSVGReader::ReuseGroup(const std::wstring& id, float x, float y, const Style& style, const CMatrix3x3& m,
                            const CMatrix3x3* usePlacement)
{
    const bool bezier = curveType == Bezier;
    // The first match in file order wins, and a group of that id without records of the current
    // form is passed over. Finding none is no error: nothing is added.
    const auto found = std::find_if(groups.begin(), groups.end(), [&](const CSubGroupData& g) {
        return g.id == id && !(bezier ? g.bezierPaths.empty() : g.cardinalPaths.empty());
    });
    if (found == groups.end())
        return;
    const std::size_t index = std::size_t(found - groups.begin());
    optional<CMatrix3x3> back;
    if (usePlacement) {
        // The group's points are stored already placed in the drawing, so its own placement has to
        // be undone before the use's can apply.
        back = FiniteAffineInverse(found->placement);
        if (!back)
            return;
    }
    // Copies count in full: a group of 1,000 points used 50 times takes 50,000 from the budget,
    // which bounds uses of uses as well.
    TakePoints(bezier ? PointsIn(found->bezierPaths) : PointsIn(found->cardinalPaths));
    CSubGroupData copy;
    // The source is copied first: appending may move the list.
    if (bezier)
        AddReused(copy.bezierPaths, groups[index].bezierPaths, x, y, style, m, back, usePlacement);
    else
        AddReused(copy.cardinalPaths, groups[index].cardinalPaths, x, y, style, m, back, usePlacement);
    // The copy has no id yet. SetLastGroupID can name it now that it is the last group.
    groups.push_back(std::move(copy));
}

void CSVGReader::RecordUnsupportedType(const std::string& name)
{
    if (std::find(unsupportedTypes.begin(), unsupportedTypes.end(), name) == unsupportedTypes.end())
        unsupportedTypes.push_back(name);
}

std::unique_ptr<CGroupBase> CSVGReader::GetNodeGroup(bool asGroup, const std::wstring& name) const
{
    std::unique_ptr<CGroupBase> top;
    if (asGroup)
        top = std::make_unique<CGroup>();
    else
        top = std::make_unique<CRoot>();
    if (!name.empty())
        top->SetName(name);
    for (const CSubGroupData& group : groups) {
        // Sub-groups that yield no node are skipped, so children keep the file order but their
        // indices need not match those in groups.
        std::unique_ptr<CNode> child = curveType != Cardinal ? group.MakeQorBezierNodeChild() : group.MakeQorCurveNodeChild();
        if (!child)
            continue;
        if (!group.id.empty())
            child->SetName(group.id);
        top->ChildAdd(std::move(child));
    }
    return top;
}

} // namespace QorSoftware::Brushwise
