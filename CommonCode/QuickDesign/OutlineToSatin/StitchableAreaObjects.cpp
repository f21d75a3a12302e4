// The only place the outline-to-satin code makes objects: jumps, running stitches,
// satin areas and the pattern fills that stand in for a satin or pack an area.
#include "QuickDesign/OutlineToSatin/StitchableArea.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"

#include <memory>

namespace QorSoftware {

using CommonTypes::PointI;
using namespace ShapeListObjects;

namespace {

// Used when the kind matches no case in AddRunningStitch's switch; the three named kinds take
// their length from the parameters.
constexpr int kDefaultRunLength = 15;
// About every this many pixels between two input points stays a control point.
constexpr int kRefitMarkSpacing = 6;

// Integer centre of the bounding box, not the centroid. Halves are truncated, so left 3 and right
// 8 give 5.
PointI BoundsCentre(const PointI* points, int count)
{
    const auto r = Maths::GetBoundingRectangle(points, count);
    return PointI{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

// Consecutive jumps are folded into one. If the last object is already a jump, only its end point
// moves to the new target and from goes unused, so A to B followed by B to C is stored as A to C.
// A jump that goes nowhere adds nothing.
void CStitchableArea::AddJump(const PointI& from, const PointI& to)
{
    if (to == from || m_shapeList == nullptr)
        return;
    MyObject* last = m_shapeList->empty() ? nullptr : m_shapeList->entries().back()->object.get();
    if (last && last->ObjectName() == ObjectTypes::JumpStitch)
        last->SetPoint(StrPointIx("outline.1"), &to, CurvePointType{}, EnumPointParameters{});
    else
        m_shapeList->push_back(new SJumpStitch(from, to));
    // Read back from the list, not copied from to, so the next object starts where the stored one
    // really ends.
    m_currentPoint = GetLastPoint(*m_shapeList);
}

// Adds one run. With refit the input is first expanded to a pixel line and fitted with new control
// points, and of the input types only types[0] is used. Without refit, points and types are copied
// as given.
void CStitchableArea::AddRunningStitch(PointI* points, int* types, int count, RunningStitchType kind, bool jumpFirst,
                                       bool refit)
{
    if (m_shapeList == nullptr || count < 1)
        return;
    std::vector<PointI> line;
    std::vector<int> lineTypes;
    if (refit) {
        line.push_back(points[0]);
        lineTypes.push_back(types[0]);
        std::vector<uint64_t> keep;
        if (types[0] != 0)
            keep.push_back(0);
        std::vector<PointI> seg;
        for (int i = 1; i < count; ++i) {
            // line.back() is the previous input point here, because each pass ends by appending
            // points[i].
            seg.clear();
            Maths::LineToPointsArray(&seg, line.back(), points[i]);
            seg.push_back(points[i]);
            const int n = int(seg.size());
            // Spreads m = ceil(n / 6) marks evenly over the segment. With n = 13, m is 3 and the
            // marks fall on 4, 8 and 12. The last mark is n - 1, so each input point that ends a
            // segment is itself marked.
            const int m = (n + kRefitMarkSpacing - 1) / kRefitMarkSpacing;
            std::vector<uint8_t> isMark(size_t(n), 0);
            for (int u = 1; u <= m; ++u)
                isMark[size_t(u * (n - 1) / m)] = 1;
            // Starts at 1 because seg[0] repeats the point already at the end of line. With n = 1
            // nothing is appended.
            for (int k = 1; k < n; ++k) {
                line.push_back(seg[size_t(k)]);
                lineTypes.push_back(isMark[size_t(k)] ? 1 : 0);
                if (isMark[size_t(k)])
                    keep.push_back(line.size() - 1);
            }
        }
        std::vector<PointI> fitted;
        std::vector<int> fittedTypes;
        Maths::GetControlPointsFromPixelLine(line.data(), int(line.size()), fitted, fittedTypes,
                                             Params().controlPointPrecision, &keep);
        // If the fit gives nothing, or lists of different length, the dense pixel line and its
        // mark types are stitched instead.
        if (!fitted.empty() && fitted.size() == fittedTypes.size()) {
            line = std::move(fitted);
            lineTypes = std::move(fittedTypes);
        }
    } else {
        line.assign(points, points + count);
        lineTypes.assign(types, types + count);
    }
    // Comes after the refit because the fitted line need not begin at points[0], and before
    // push_back so that the jump precedes the run in the list.
    if (jumpFirst)
        AddJump(line.front());
    int length = kDefaultRunLength;
    switch (kind) {
    case Tramline: length = Params().tramlineRunLength; break;
    case Other: length = Params().otherRunLength; break;
    case Travel: length = Params().travelRunLength; break;
    }
    m_shapeList->push_back(
        new SRunningStitch(line.data(), PointTypeView(lineTypes.data()), int32_t(line.size()), uint32_t(length)));
    m_currentPoint = GetLastPoint(*m_shapeList);
}

// Returns false, with the list unchanged, when there are fewer than three points or no direction
// lines can be generated. The caller can then choose another kind of object.
bool CStitchableArea::AddSatinArea(const PointI* points, const int* types, int count, bool jumpFirst, int startIndex,
                                   int endIndex)
{
    if (m_shapeList == nullptr || count < 3)
        return false;
    auto satin = std::make_unique<SSatinArea>(points, PointTypeView(types), count, uint32_t(Params().satinDensity), 0u,
                                              uint32_t(Params().satinCompensation));
    // Tried before the jump is added, so a failed satin leaves no stray jump behind; the
    // unique_ptr frees the object.
    if (!satin->GenerateDirectionLines())
        return false;
    if (jumpFirst)
        AddJump(points[startIndex]);
    // Both indices count into points, and startIndex must be valid because AddJump above reads
    // that point unchecked.
    satin->SetStartIndex(startIndex, ESetIndexFailure::Accept);
    satin->SetEndIndex(endIndex, ESetIndexFailure::Accept);
    satin->zigZagUnderlay = Params().zigZagUnderlay;
    satin->edgeWalkUnderlay = Params().edgeWalkUnderlay;
    m_shapeList->push_back(satin.release());
    m_currentPoint = GetLastPoint(*m_shapeList);
    return true;
}

// Takes the same outline and indices as AddSatinArea but needs no direction lines, so beyond the
// opening guard it has no failure to report.
void CStitchableArea::AddSatinLikeFill(const PointI* points, const int* types, int count, bool jumpFirst,
                                       int startIndex, int endIndex)
{
    if (m_shapeList == nullptr || count < 3)
        return;
    if (jumpFirst)
        AddJump(points[startIndex]);
    auto fill = std::make_unique<SFillStitch>();
    fill->SetFillPoints(points, PointTypeView(types), count);
    fill->tileBitmapPoint = BoundsCentre(points, count);
    fill->pattern = uint32_t(Params().satinLikeFillPattern);
    fill->compensation = uint32_t(Params().satinLikeFillCompensation);
    fill->SetSingleDensity(Params().satinLikeFillDensity);
    fill->SetStartIndex(startIndex, ESetIndexFailure::Accept);
    fill->SetEndIndex(endIndex, ESetIndexFailure::Accept);
    fill->underlay = uint32_t(Params().satinLikeFillUnderlay);
    m_shapeList->push_back(fill.release());
    m_currentPoint = GetLastPoint(*m_shapeList);
}

// points and types hold several contours back to back, with their lengths in sizes: first the
// outer contour, then the holes. startIndex counts from the beginning of points.
void CStitchableArea::AddPackingFill(const PointI* points, const int* types, const std::vector<int>& sizes,
                                     bool jumpFirst, int startIndex, int endIndex)
{
    if (m_shapeList == nullptr || sizes.empty() || sizes[0] < 3)
        return;
    if (jumpFirst)
        AddJump(points[startIndex]);
    auto fill = std::make_unique<SFillStitch>();
    fill->SetFillPoints(points, PointTypeView(types), sizes[0]);
    fill->tileBitmapPoint = BoundsCentre(points, sizes[0]);
    fill->pattern = uint32_t(Params().packingFillPattern);
    fill->SetSingleDensity(Params().packingFillDensity);
    fill->SetStartIndex(startIndex, ESetIndexFailure::Accept);
    fill->SetEndIndex(endIndex, ESetIndexFailure::Accept);
    fill->underlay = 0;
    // Offset of the next hole. Sizes {10, 4, 5} put the outer contour at 0 to 9 and the holes at
    // 10 and 14. It advances by the full size whatever AddHole does with a hole, so later holes
    // stay aligned.
    size_t at = size_t(sizes[0]);
    for (size_t h = 1; h < sizes.size(); ++h) {
        fill->AddHole(points + at, PointTypeView(types + at), sizes[h], MyObjectWithHoles::VerifyLevel::BoundingRectangle);
        at += size_t(sizes[h]);
    }
    m_shapeList->push_back(fill.release());
    m_currentPoint = GetLastPoint(*m_shapeList);
}

} // namespace QorSoftware
