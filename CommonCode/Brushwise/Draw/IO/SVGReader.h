#pragma once
// The collector of one SVG load: the outline records of the file gathered in sub-groups
// in file order, and the path nodes, compound paths and groups made from them.
#include "Brushwise/Draw/IO/PathObjSVG.h"
#include "Brushwise/Draw/IO/SVGPathData.h"
#include "Brushwise/Draw/Node.h"
#include "Brushwise/Draw/PathBase.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Brushwise {

enum CurveType : int { Cardinal = 0, Bezier = 1 };

struct CSubGroupData {
    std::vector<CCardinalPathData> cardinalPaths;
    std::vector<CQorBezierPathData> bezierPaths;
    std::wstring id;
    bool combine = false; // the records are one compound path
    // From the user space the group stands in to the drawing: a use of it places its
    // copy through this (the view box and the enclosing groups).
    CMatrix3x3 placement;

    std::unique_ptr<CNode> MakeQorCurveNodeChild() const;
    std::unique_ptr<CNode> MakeQorBezierNodeChild() const;
};

// Line on by the colour's alpha, cap 1, join 0, mitre limit 4; fill on only for a
// closed outline whose fill has alpha.
std::unique_ptr<CQorCurvePath> MakeQorCurvePath(const CCardinalPathData& data);
std::unique_ptr<CQorBezierPath> MakeQorBezierPath(const CQorBezierPathData& data);
// With combine one node of every record's curve (the last record's colours), else a
// group of one node per record; null when no record has a point.
std::unique_ptr<CNode> MakeQorCurvePathNodeOrSubGroup(const std::vector<CCardinalPathData>& paths, bool combine);
std::unique_ptr<CNode> MakeQorBezierPathNodeOrSubGroup(const std::vector<CQorBezierPathData>& paths, bool combine);

class CSVGReader {
public:
    CurveType curveType = Bezier;
    std::vector<CSubGroupData> groups;
    std::vector<std::string> unsupportedTypes; // each name once, in order of meeting
    // Points still allowed in this load; exceeding it throws SVGReaderException.
    std::size_t pointBudget = kSvgMaxPointsPerLoad;

    void AddEmptyGroup();
    void SetLastGroupID(const std::wstring& id);
    // The points through m; the last-group forms need a sub-group to exist.
    void AddCardinalCurveToNewGroup(const CCardinalPathData& data, const CMatrix3x3& m);
    void AddCardinalCurveToLastGroup(const CCardinalPathData& data, const CMatrix3x3& m);
    void AddQorBezierCurveToNewGroup(const CQorBezierPathData& data, const CMatrix3x3& m);
    void AddQorBezierCurveToLastGroup(const CQorBezierPathData& data, const CMatrix3x3& m);
    // A copy of the first earlier sub-group of that id holding records of the load's form,
    // moved by (x, y) and then through m; non-empty style texts override the colours.
    // With usePlacement, (x, y) and m act in the use element's user space, as SVG draws
    // it: the copy goes back through the group's placement, then forward through the
    // use's. A placement that cannot be inverted adds nothing.
    void ReuseGroup(const std::wstring& id, float x, float y, const Style& style, const CMatrix3x3& m,
                    const CMatrix3x3* usePlacement = nullptr);
    void RecordUnsupportedType(const std::string& name);
    // Every operation adding records throws SVGReaderException for a point beyond the
    // coordinate limit after its transforms.
    // Takes n points from the budget or throws.
    void TakePoints(std::size_t n);

    // A CGroup or a CRoot named name, one child per sub-group that makes one.
    std::unique_ptr<CGroupBase> GetNodeGroup(bool asGroup, const std::wstring& name) const;
    // The whole file (or its bytes) read; null on any failure, nothing half-loaded.
    std::unique_ptr<CGroupBase> LoadData(const wchar_t* path, CurveType type, bool asGroup);
    std::unique_ptr<CGroupBase> LoadData(const void* bytes, std::size_t size, CurveType type, bool asGroup);
};

} // namespace QorSoftware::Brushwise
