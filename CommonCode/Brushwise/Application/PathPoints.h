#pragma once
// The document's path facet: the edit path (the path the point tools work on), the
// point under the pointer, deleting points and whole curves, changing the kind of a
// point and renaming nodes. Each change is one undo step and announces itself, except
// ConvertBezierPoint, whose tool records and announces its own step.
#include "Brushwise/Application/Document.h"
#include "Brushwise/Draw/PathBase.h"
#include "Localization/LocalizableString.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorSoftware::Brushwise {

class IPath {
public:
    // Exactly one pointer is set when found.
    struct EditPathRef {
        bool found = false;
        CQorBezierPath* bezierPath = nullptr;
        CPathBaseT<StatesCornerNonCorner>* curvePath = nullptr;
    };
    // The indices mean something only when found.
    struct PathPointHit {
        bool found = false;
        std::uint32_t curveIndex = 0;
        std::uint32_t pointIndex = 0;
    };
    enum EConvertBezierPointType : std::int32_t { ConvertToCorner = 3, ConvertToSmooth = 4, ConvertToSymmetric = 5 };

    virtual ~IPath() = default;
    // The first path node in reverse pre-order, selected ones first.
    virtual EditPathRef GetEditPath() = 0;
    // Every node with the object id takes the name.
    virtual bool ChangeNameOfNode(const UUID& uuid, const std::wstring& name) = 0;
    // Last curve and last point first; a point at exactly the tolerance is a hit.
    virtual PathPointHit FindPointOnQorCurve(PointF position, float tolerance) = 0;
    // A curve left empty goes as a whole (with its node when it was the only one).
    virtual bool DeletePointOnEditPath(std::uint32_t curveIndex, std::uint32_t pointIndex, bool dryRun,
                                       void* sender) = 0;
    // First curve and first anchor first, strictly below the tolerance.
    virtual PathPointHit CanConvertBezierPoint(PointF position, float tolerance) = 0;
    virtual bool ConvertQorCurvePointToCorner(std::uint32_t curveIndex, std::uint32_t pointIndex) = 0;
    virtual bool ConvertQorCurvePointToNonCorner(std::uint32_t curveIndex, std::uint32_t pointIndex) = 0;
    virtual bool ConvertQorBezierPointToCorner(std::uint32_t curveIndex, std::uint32_t anchorIndex) = 0;
    virtual bool ConvertQorBezierPointToNonCorner(std::uint32_t curveIndex, std::uint32_t anchorIndex) = 0;
    // No undo step, notification or change id: the calling tool does those.
    virtual bool ConvertBezierPoint(PointF position, float tolerance, EConvertBezierPointType type) = 0;
    virtual bool DeleteSubpathOnPath(CPathBase& node, std::uint32_t curveIndex,
                                     const Localization::LocalizableString& undoName, void* sender) = 0;
};

// The curve without point i, mapped through ctm for the coincidence tests; a closed
// curve stays closed, and one left with a single place is emptied.
CCurve<StatesCornerNonCorner> DeleteToNewCurve(const CCurve<StatesCornerNonCorner>& curve, std::size_t i,
                                              const CMatrix3x3& ctm);
// The same for the triple holding point i of a triple curve.
CCurve<StatesBezierPoint> DeleteTripleToNewCurve(const CCurve<StatesBezierPoint>& curve, std::size_t i,
                                                const CMatrix3x3& ctm);
// target 0 (corner) or 1; the other end of a curve closed exactly follows.
bool ConvertQorCurvePointToType(CCurve<StatesCornerNonCorner>& curve, std::size_t index, std::uint8_t target);
// Places the handles of anchor p for the type in document coordinates (through ctm).
// Refused for a ctm that cannot be inverted.
bool ConvertBezierPointToType(CCurve<StatesBezierPoint>& curve, std::size_t p, const CMatrix3x3& ctm,
                              std::int32_t type);

std::unique_ptr<IPath> MakePathFacet(IDocument& document, IUndoRedo& undo);

} // namespace QorSoftware::Brushwise
