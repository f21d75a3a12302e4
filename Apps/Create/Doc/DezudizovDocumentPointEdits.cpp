// The document's commands that change the geometry of existing objects: inserting and
// deleting points, removing a line group, reversing columns and lines, breaking areas
// apart, the drag transforms of the selection, the conversion between point and Bézier
// lines, and the rules that say whether a line group can be added.
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Doc/LineConverters.h"
#include "Apps/Create/Doc/ObjectActionNames.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/SelectionTools/SelectionTools.h"
#include "Apps/Create/View/DezudizovView.h"
#include "CanFileManager/ConvertPointsTo.h"
#include "Localization/ProgramStrings.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/Application.h"
#include "VodApp/CanObj/HitTester.h"
#include "VodApp/VodListObjectEdits.h"
#include "VodApp/VodListOrdering.h"
#include "VodApp/VodListSelection.h"

#include <cmath>

namespace QorSoftware::VodApp {

// Gives the conversion the plain one-argument form that OnConvertToX takes as its converter.
bool VBC_ConvertLinesToQorCurve(ShapeListObjects::MyObject& object)
{
    return ShapeListObjects::VBC_ConvertLinesToQorCurve(object);
}

// The same one-argument form, with the flag that excludes satin areas fixed here so callers cannot
// leave it out.
bool VBC_ConvertLinesToQorBezierCurve_NoSatinArea(ShapeListObjects::MyObject& object)
{
    return ShapeListObjects::VBC_ConvertLinesToQorBezierCurve(object, {ShapeListObjects::EConvertLinesFlags::NoSatinArea});
}

} // namespace QorSoftware::VodApp

namespace QorSoftware::Create {

using namespace QorPlatform;
using ShapeListObjects::CurvePointType;
using ShapeListObjects::ECurvePointType;

// A matrix part this close to the identity moves the lettering baseline with the selection.
inline constexpr float kPureTranslationTolerance = 0.001f;
inline constexpr const char* kCanAddKeys[] = {"canAddEmbossLine", "canAddVadadAderLine", "canAddHole"};

namespace {

// The type of a point inserted into a run whose first point has the type.
CurvePointType InsertionTypeFor(const QorSoftware::optional<ECurvePointType>& first, bool corner)
{
    CurvePointType type;
    if (!first)
        return type;
    // A new point follows the family of its run: a Bézier run gets a Bézier corner or smooth
    // point, a run starting with type 0 or 1 gets a corner or curve point. Other types, like a run
    // without a known first point, keep the default type.
    const int32_t t = int32_t(*first);
    if (ShapeListObjects::IsBezierFamily(t))
        type.type = corner ? ECurvePointType::BezierCorner : ECurvePointType::BezierSmooth;
    else if (t >= 0 && t <= 1)
        type.type = corner ? ECurvePointType::CornerPoint : ECurvePointType::CurvePoint;
    return type;
}

// A matrix that keeps objects drawable: finite, and not folding them onto a line.
bool IsUsableTransform(const QorPlatform::Graphics::AffineMatrix& m)
{
    // One NaN or infinite entry would spread into the coordinates of each point it is applied to,
    // so the entries are checked before the determinant.
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v))
            return false;
    // The determinant is the factor by which areas grow. For a=2, b=0, c=0, d=0 it is 0:
    // everything would fall onto one line and could not be scaled back. Finite entries can still
    // overflow in the products, hence the second finite test.
    const double determinant = m.a * m.d - m.b * m.c;
    return std::isfinite(determinant) && determinant != 0;
}

bool IsIdentityMatrix(const QorPlatform::Graphics::AffineMatrix& m)
{
    // Compared exactly, without a tolerance, so even a very small movement still counts as a
    // transform.
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0;
}

Maths::AffineTransform EngineTransform(const QorPlatform::Graphics::AffineMatrix& m)
{
    return {float(m.a), float(m.b), float(m.c), float(m.d), float(m.tx), float(m.ty)};
}

// The lettering baseline follows a pure translation and goes with any other transform.
void MoveOrDropBaseline(DezudizovDocument& doc, const QorPlatform::Graphics::AffineMatrix& m)
{
    const auto& baseline = doc.insertCharBaseline();
    if (!baseline)
        return;
    // Translation here means that the other four entries are within 0.001 of the identity: a =
    // 1.0005 still moves the baseline, a = 1.002 removes it.
    const bool translation =
        std::fabs(float(m.a - 1)) < kPureTranslationTolerance && std::fabs(float(m.b)) < kPureTranslationTolerance &&
        std::fabs(float(m.c)) < kPureTranslationTolerance && std::fabs(float(m.d - 1)) < kPureTranslationTolerance;
    if (!translation) {
        doc.removeInsertCharBaseline();
        return;
    }
    // Both ends get the same offset, so the baseline keeps its length and direction.
    doc.setInsertCharBaseline({{baseline->first.x + m.tx, baseline->first.y + m.ty},
                               {baseline->second.x + m.tx, baseline->second.y + m.ty}});
}

} // namespace

// The insertion is first tried on a clone, so a refused point beeps and leaves neither a
// checkpoint nor a changed object. After that the checkpoint is made and the entry gets a second
// clone that carries the new point.
void DezudizovDocument::insertPoint(ToolPoint point, int32_t cornerState, VodApp::VodItems::iterator entry)
{
    constexpr double limit = VodApp::kTransformCoordinateLimit;
    auto beep = [] { AppKit::Application::Shared()->Beep(); };
    // Written as "not within the limit" because comparisons with NaN are false, which makes NaN
    // fail here as well. The list test has to stand before entry->object, since a foreign iterator
    // must not be dereferenced.
    if (!(std::abs(point.x) <= limit && std::abs(point.y) <= limit) || !VodApp::IsEntryOfList(m_vodList, entry) ||
        !entry->object) {
        beep();
        return;
    }
    // Objects hold whole-number points. The limit test above keeps the values small enough for
    // this rounding.
    const ShapeListObjects::PointI at{Maths::RoundHalfAwayFromZero(point.x), Maths::RoundHalfAwayFromZero(point.y)};
    const auto name = VodApp::NearestPointForInsertBefore(at, *entry->object);
    if (!name) {
        beep();
        return;
    }
    QorSoftware::optional<ECurvePointType> firstType;
    // The type is read from the run's first point, found by replacing the last part of the name
    // with 0: a name whose head is "x" leads to "x.0". If there is no such point, firstType stays
    // empty.
    if (const auto split = ShapeListObjects::StrPointIx(*name).HeadTail()) {
        const auto first = entry->object->GetPoint(ShapeListObjects::StrPointIx(split->head + ".0"), {});
        if (first && !first->empty())
            firstType = first->front().type;
    }
    const CurvePointType type = InsertionTypeFor(firstType, cornerState != 0);
    // The clone exists only for this test and is thrown away.
    const auto trial = entry->object->Clone();
    if (!trial->InsertPoint(*name, at, type, ShapeListObjects::EInsertPointMode::Checked)) {
        beep();
        return;
    }
    checkpointWithActionName(Localization::ProgramLocalizedString(ActionNames::kInsertPoint, {}));
    // Replaced rather than edited in place: whoever still holds the old object pointer keeps the
    // geometry from before the insertion.
    std::shared_ptr<ShapeListObjects::MyObject> changed = entry->object->Clone();
    changed->InsertPoint(*name, at, type, ShapeListObjects::EInsertPointMode::Checked);
    entry->object = std::move(changed);
    // The entry was exchanged directly and not through an edit of the list, so the cache, the
    // redraw and the announcement are done by hand here.
    StitchDisplayCache::invalidateCache2(m_vodList);
    invalidateAll();
    BumpForDocumentChange(DCF_Shapes, shared_from_this(), this);
}

void DezudizovDocument::removePointWithIndex(const std::string& pointName, VodApp::VodItems::iterator entry)
{
    // Armed before the edit, because the checkpoint has to capture the point while it still
    // exists.
    armCheckpointer(ActionNames::kDeletePoint, true);
    VodApp::RemovePointWithIndex(m_vodList, entry, pointName.c_str());
}

// The group names are internal identifiers compared exactly, case included. An unknown group is no
// error and gets the general wording.
std::string DezudizovDocument::lineRemovalActionName(const std::string& groupName)
{
    if (groupName == "hole")
        return Localization::ProgramLocalizedString(ActionNames::kRemoveHole, {});
    if (groupName == "vadadAderLine")
        return Localization::ProgramLocalizedString(ActionNames::kRemoveVadadAderLine, {});
    if (groupName == "emboss")
        return Localization::ProgramLocalizedString(ActionNames::kRemoveEmbossLine, {});
    // The same words in every language.
    return ActionNames::kRemoveOtherLine;
}

void DezudizovDocument::removeSelectedObjectLine(int32_t lineIndex, const std::string& groupName)
{
    if (lineIndex < 0)
        return;
    std::weak_ptr<DezudizovDocument> weak = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    // The name is worked out now and captured by value, so the callback does not depend on
    // groupName later. The document is held weakly because the list that stores the callback
    // belongs to it.
    m_vodList.SetCheckpointer([weak, name = lineRemovalActionName(groupName)] {
        if (auto d = weak.lock())
            d->checkpointWithActionName(name);
    });
    VodApp::RemoveSelectedObjectLine(m_vodList, lineIndex, groupName.c_str());
}

void DezudizovDocument::clickReverseColumnEndToEnd()
{
    // The reversing commands share this order: name the undo step first, then let the list do the
    // edit. Arming afterwards would be too late for the edit it is meant for.
    armCheckpointer(ActionNames::kReverseColumnsEndToEnd, false);
    VodApp::ReverseColumnEndToEnd(m_vodList);
}

void DezudizovDocument::clickReverseColumnSideToSide()
{
    armCheckpointer(ActionNames::kReverseColumnsSideToSide, false);
    VodApp::ReverseColumnSideToSide(m_vodList);
}

void DezudizovDocument::clickReverseLine()
{
    armCheckpointer(ActionNames::kReverseLines, false);
    VodApp::ReverseLine(m_vodList);
}

void DezudizovDocument::clickBreakApart()
{
    armCheckpointer(ActionNames::kBreakApart, true);
    VodApp::BreakApart(m_vodList);
}

void DezudizovDocument::rotate45()
{
    // A current tool that can rotate takes the command for itself; the selection is then left
    // alone and nothing is armed here.
    if (auto* tool = dynamic_cast<RotateableTool*>(m_allTools ? m_allTools->currentActionTool() : nullptr)) {
        tool->rotate45();
        return;
    }
    // cos and sin of 45 degrees as the single-precision value.
    constexpr float kCos45 = 0.70710677f;
    armCheckpointer(ActionNames::kRotate45, true);
    // A rotation without scaling: the determinant is kCos45 squared twice, 0.5 + 0.5 = 1, so sizes
    // stay the same.
    VodApp::Selection::TransformSelectedPoints(m_vodList, Maths::AffineTransform{kCos45, kCos45, -kCos45, kCos45, 0, 0},
                                               false);
    invalidateAll();
}

// The drag form: transform describes the whole movement since the drag began, not the step since
// the last call. That is why the identity is accepted here; it puts the objects back where they
// started.
void DezudizovDocument::applyTransformToSelected(const std::optional<QorPlatform::Graphics::AffineMatrix>& transform,
                                                 const VodApp::CVodList& listAt0,
                                                 const TransformCheckpointer& checkpointer)
{
    if (!transform || !IsUsableTransform(*transform))
        return;
    // Called after the transform is accepted and before the baseline or a point changes, so an
    // unusable matrix leaves no checkpoint.
    if (checkpointer)
        checkpointer();
    const auto& m = *transform;
    MoveOrDropBaseline(*this, m);
    const auto engine = EngineTransform(m);
    // Announces the places where the selection is drawn now. It has to come before the items are
    // put back, as those positions are lost afterwards.
    if (m_vodList.notifiers && m_vodList.notifiers->invalidateShape)
        for (auto it = m_vodList.items.begin(); it != m_vodList.items.end(); ++it)
            if (it->flags & VodApp::SelectedBit)
                m_vodList.notifiers->invalidateShape(it);
    // Each step starts again from the drag's first state.
    if (&listAt0 != &m_vodList)
        m_vodList.items = listAt0.items;
    // The caller's checkpointer above is in charge of the undo step; one from the list as well
    // would add steps during a drag.
    m_vodList.SetCheckpointer(VodApp::NoCheckpointer);
    // False means there is nothing to announce, so the change notice, the cache and the view are
    // passed over.
    if (!VodApp::Selection::TransformSelectedPoints(m_vodList, engine, true))
        return;
    m_vodList.NotifyChanged(VodApp::PointsChanged);
    StitchDisplayCache::invalidateCache2(m_vodList);
    if (auto view = dezudizovView())
        view->setNeedsDisplay(true);
}

// The single-step form transforms the list as it stands. With no starting state to return to, the
// identity would do nothing, so it ends here before a checkpoint is made.
void DezudizovDocument::applyTransformToSelected(const std::optional<QorPlatform::Graphics::AffineMatrix>& transform,
                                                 const TransformCheckpointer& checkpointer)
{
    if (!transform || IsIdentityMatrix(*transform) || !IsUsableTransform(*transform))
        return;
    if (checkpointer)
        checkpointer();
    const auto& m = *transform;
    MoveOrDropBaseline(*this, m);
    // As in the drag form, the checkpoint is the caller's matter and the list must not add its
    // own.
    m_vodList.SetCheckpointer(VodApp::NoCheckpointer);
    if (!VodApp::Selection::TransformSelectedPoints(m_vodList, EngineTransform(m), true))
        return;
    StitchDisplayCache::invalidateCache2(m_vodList);
    if (auto view = dezudizovView())
        view->setNeedsDisplay(true);
}

// ---- line conversion

void DezudizovDocument::OnConvertToX(const LineConverter& converter, const std::string& undoName)
{
    // Fetched once for the whole loop but called only after a conversion has succeeded, so a
    // selection with nothing to convert leaves no undo step.
    const auto checkpoint = deferredOneShotCheckpoint();
    bool changed = false;
    const auto& notifiers = m_vodList.notifiers;
    for (auto it = m_vodList.items.begin(); it != m_vodList.items.end(); ++it) {
        if (!(it->flags & VodApp::SelectedBit) || !it->object)
            continue;
        // The converter works on a clone: a refusal leaves the entry untouched, and the checkpoint
        // below is made while the entry still has its old object.
        std::shared_ptr<ShapeListObjects::MyObject> clone = it->object->Clone();
        if (!converter(*clone))
            continue;
        checkpoint(undoName);
        // Invalidated before and after the exchange, since the converted outline can cover a
        // different area and both the old and the new one need repainting.
        if (notifiers && notifiers->invalidateShape)
            notifiers->invalidateShape(it);
        it->object = std::move(clone);
        if (notifiers && notifiers->invalidateShape)
            notifiers->invalidateShape(it);
        changed = true;
    }
    // One notice for the whole selection after the loop, so observers do not react while part of
    // it is still unconverted.
    if (changed)
        m_vodList.NotifyChanged(VodApp::PointsChanged);
}

void DezudizovDocument::clickConvertToPointLine()
{
    OnConvertToX(VodApp::VBC_ConvertLinesToQorCurve, Localization::ProgramLocalizedString(ActionNames::kConvertToPointLine, {}));
}

void DezudizovDocument::clickConvertToBezierLine()
{
    OnConvertToX(VodApp::VBC_ConvertLinesToQorBezierCurve_NoSatinArea,
                 Localization::ProgramLocalizedString(ActionNames::kConvertToBezierLine, {}));
}

void DezudizovDocument::clickBezierMode()
{
    if (!m_allTools)
        return;
    // The mode belongs to the tools and not to the design, so there is no checkpoint; the tool
    // properties are told directly to show the new state.
    m_allTools->setIsBezierMode(!m_allTools->isBezierMode());
    if (m_toolProperties)
        m_toolProperties->docWasBumped();
}

void DezudizovDocument::bumpCanAddMethods()
{
    // The pair encloses no assignment: it only makes observers of these keys read them again. It
    // runs at each change of the list, whether or not an answer differs.
    for (const char* key : kCanAddKeys) {
        WillChangeValueForKey(key);
        DidChangeValueForKey(key);
    }
}

} // namespace QorSoftware::Create
