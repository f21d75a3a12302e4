#pragma once
// The document's editing facet: new nodes, the knife, transforms of the selected (or
// all) paths in document coordinates, and joining or closing paths at their ends. Each
// change is one undo step and announces itself.
#include "Brushwise/Application/Document.h"
#include "Brushwise/Application/DryRun.h"
#include "Brushwise/Application/EditingTools.h"
#include "Brushwise/Draw/DrawShapes.h"
#include "Brushwise/Draw/PathBase.h"
#include "Brushwise/Draw/TextToOutlines.h"
#include "Fundamentals/Optional.h"
#include "Localization/LocalizableString.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Brushwise {

class IEditing {
public:
    enum class JoinPos : std::int32_t { Start = 0, End = 1 };
    // Divivir connects the two ends with a new segment; every other value merges them.
    enum class JoinMode : std::int32_t { Divivir = 0, Merge = 1 };

    virtual ~IEditing() = default;
    // Copies both and hands them to AddNewNodes.
    virtual void AddNewPathNodes(std::vector<std::shared_ptr<CNode>> nodes, Localization::LocalizableString name);
    // Appends the parentless nodes to the root (their matrices read in document
    // coordinates) and makes them and their subtrees the selection.
    virtual void AddNewNodes(std::vector<std::shared_ptr<CNode>> nodes, Localization::LocalizableString name) = 0;
    // A copy of the library shape, every node named name (UTF-8; "Shape N" when empty),
    // with the defaults for new objects, pasted as one step. False, nothing changed, for
    // a shape without a root drawing or a paste that fails.
    virtual bool InsertShape(const DrawShape& shape, QorSoftware::Tools::ITools* tools, const std::string& name) = 0;
    // The text's outlines in document units, centred on the origin, named after its
    // visible characters and given the defaults for new objects. False, nothing changed,
    // without a font or when the text has no visible character.
    virtual bool InsertLettering(const TextParams& params, QorSoftware::Tools::ITools* tools) = 0;
    virtual bool CutPathsByPoint(PointF point, float tolerance) = 0;
    virtual bool CutPathsByLine(PointF from, PointF to) = 0;
    virtual bool ApplyTransformToSelectedOrAll(const CMatrix3x3& m, void* sender,
                                               optional<Localization::LocalizableString> name, EDryRun dryRun) = 0;
    virtual bool Rotate45ToSelectedOrAll(const PointF& centre) = 0;
    virtual bool Rotate45(QorSoftware::Tools::ITools& tools, EDryRun dryRun) = 0;
    virtual bool MirrorSideSideToSelectedOrAll(const float& x) = 0;
    virtual bool MirrorTopBottomToSelectedOrAll(const float& y) = 0;
    // The result lives in the second path; the first leaves the drawing. The same path
    // at its two ends is closed.
    virtual bool JoinPathAtEnds(CPathBase* first, JoinPos firstEnd, CPathBase* second, JoinPos secondEnd,
                                JoinMode mode) = 0;
};

// The implementations behind the facet's inserts.
bool InsertShapeInto(IDocument& document, const DrawShape& shape, QorSoftware::Tools::ITools* tools,
                     const std::string& name);
bool InsertLetteringInto(IDocument& document, const TextParams& params, QorSoftware::Tools::ITools* tools);

// The 32-bit float nearest to the square root of one half.
inline constexpr float kRotate45Factor = 0.70710677f;

// Closes the curve in place: a closing segment, the last point moved onto the first, or
// the first onto the last. False, nothing changed, for too few points.
bool CloseAnOpenPointCurve(CCurve<StatesCornerNonCorner>& curve, bool moveLastOntoFirst, bool addClosingSegment);
bool CloseAnOpenBezierCurve(CCurve<StatesBezierPoint>& curve, bool moveLastOntoFirst, bool addClosingSegment);

// The facet of a document, with plain pointers back into it.
std::unique_ptr<IEditing> MakeEditingFacet(IDocument& document, IUndoRedo& undo);

} // namespace QorSoftware::Brushwise
