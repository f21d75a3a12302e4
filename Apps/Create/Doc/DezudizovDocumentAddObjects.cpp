// The document's commands that add objects: areas, satin areas, lines and satin columns
// from the drawing tools, holes and guide lines added to the selected object, single
// stitches, alignment stitches, stops, border shapes and single motifs. Each arms the
// list's checkpointer, so only an added object leaves an undo step.
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/CanSettings.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/ObjectActionNames.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ObjectTypes.h"
#include "Databases/BorderDatabase.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"
#include "VodApp/CanObj/Bounds.h"

#include <cmath>
#include <stdexcept>

namespace QorSoftware::Create {

using namespace QorPlatform;
using ShapeListObjects::ObjectTypes;
using ShapeListObjects::PointI;
using VodApp::AddAreaOverrides;
using VodApp::AddCanGrouping;

namespace {

void BeepForRefusal() { AppKit::Application::Shared()->Beep(); }

// A point list the objects can take: the count within the lists, every type one of
// the two curve families. Without types every point is a corner.
std::optional<std::vector<int32_t>> CheckedPointTypes(DezudizovDocument::PointList points,
                                                      DezudizovDocument::PointTypeList types, uint32_t count)
{
    // Entries past count are ignored, so both lists may be longer than needed. A count of 0 passes
    // and yields an empty list, which is different from the nullopt of a refusal.
    if (count > points.size() || (!types.empty() && count > types.size()))
        return std::nullopt;
    std::vector<int32_t> out(count, int32_t(ShapeListObjects::ECurvePointType::CornerPoint));
    for (uint32_t i = 0; i < count && !types.empty(); ++i) {
        // The test treats the enum as one unbroken run from CurvePoint to BezierSymmetric. A new
        // point type outside that run would be refused here, and one bad entry refuses the whole
        // list.
        if (types[i] < int32_t(ShapeListObjects::ECurvePointType::CurvePoint) ||
            types[i] > int32_t(ShapeListObjects::ECurvePointType::BezierSymmetric))
            return std::nullopt;
        out[i] = types[i];
    }
    return out;
}

// Click points far outside any hoop (or not numbers) make no object.
std::optional<PointI> RoundedClickPoint(ToolPoint point)
{
    constexpr double limit = VodApp::kTransformCoordinateLimit;
    // The comparison is written as a negated "within limits" because a NaN coordinate makes every
    // comparison false; testing for "greater than limit" would let it through to the rounding.
    if (!(std::abs(point.x) <= limit && std::abs(point.y) <= limit))
        return std::nullopt;
    return PointI{Maths::RoundHalfAwayFromZero(point.x), Maths::RoundHalfAwayFromZero(point.y)};
}

// Sets actionName only for the four types it can build. For another type it returns null and
// leaves actionName as it was, so the caller must test the column before using the name.
std::unique_ptr<ShapeListObjects::SContinuousSatinBase> MakeColumnOfType(int32_t type, const char*& actionName)
{
    switch (ObjectTypes(type)) {
    case ObjectTypes::ContinuousSatin:
        actionName = ActionNames::kAddSatin;
        return std::make_unique<ShapeListObjects::SContinuousSatin>();
    case ObjectTypes::TaperedMotifs:
        actionName = ActionNames::kAddTaperedMotifs;
        return std::make_unique<ShapeListObjects::STaperedMotifs>();
    case ObjectTypes::RichelieuBars:
        actionName = ActionNames::kAddRichelieuBars;
        return std::make_unique<ShapeListObjects::SRichelieuBars>();
    case ObjectTypes::FeatheredSatin:
        actionName = ActionNames::kAddFeatheredSatin;
        return std::make_unique<ShapeListObjects::SFeatheredSatin>();
    default:
        return nullptr;
    }
}

// Boxes with a positive extent both ways that meet; touching edges count.
bool BoxesMeet(const VodApp::Bounds& object, const CommonTypes::RectI& added)
{
    // A box that is flat in one direction counts as no box. Without this, a hole drawn as a
    // straight line inside an area would pass the overlap test below.
    if (!(object.maxX > object.minX && object.maxY > object.minY && added.right > added.left &&
          added.bottom > added.top))
        return false;
    // Two ranges overlap when each starts no later than the other ends. An object from 0 to 100
    // and a hole from 100 to 150 still meet, since 100 <= 100; a hole starting at 101 does not.
    return added.left <= object.maxX && object.minX <= added.right && added.top <= object.maxY &&
           object.minY <= added.bottom;
}

} // namespace

// Shared path of the area, satin area, line and single motif commands. A fillType or lineType of 0
// means the area has no such part. The result matters to addCanAreaWithOutline, which adds holes
// after a true.
bool DezudizovDocument::_addCanArea(PointList points, PointTypeList types, uint32_t count, int32_t fillType,
                                    int32_t lineType, const char* undoText, const std::string& /*settingsGroup*/,
                                    AddCanGrouping grouping, const AreaOverrides& callerOverrides)
{
    // Checked before the checkpointer is armed, so refused points leave the list and its undo
    // state alone.
    const auto checkedTypes = CheckedPointTypes(points, types, count);
    if (!checkedTypes)
        return false;
    // The caller's set is const and may be reused, so the two extra overrides go into a copy.
    AreaOverrides overrides = callerOverrides;
    // Missing tool properties count as appliqué switched off.
    if (!m_toolProperties || !m_toolProperties->areaAppliqueIsOn())
        overrides.insert(AddAreaOverrides::ResetApplique);
    overrides.insert(AddAreaOverrides::PlaceAppliqueTile);
    armCheckpointer(undoText ? undoText : "", false);

    const auto& settings = CreateCanSettings::canSettings();
    // Held as shared pointers up to the end of the function because AddAreaObject gets raw
    // pointers and a reference into them.
    std::shared_ptr<const ShapeListObjects::SArea> areaSettings;
    std::shared_ptr<ShapeListObjects::MyObject> fillSettings, lineSettings;
    if (settings) {
        auto areaTemplate = std::dynamic_pointer_cast<ShapeListObjects::SArea>(AccessSetting(settings, ObjectTypes::Area));
        areaSettings = areaTemplate;
        // With neither fill nor line, appliqué is what remains of the area. A fill or a line keeps
        // the template's own margin.
        if (areaTemplate && fillType == 0 && lineType == 0 && m_toolProperties && m_toolProperties->areaAppliqueIsOn()) {
            // A piece alone is cut on its outline: the copy, not the template, loses the margin.
            std::shared_ptr<ShapeListObjects::MyObject> copy = areaTemplate->Clone();
            if (auto* area = dynamic_cast<ShapeListObjects::SArea*>(copy.get())) {
                area->SetAppliquePieceMargin(0);
                areaSettings = std::static_pointer_cast<const ShapeListObjects::SArea>(copy);
            }
        }
        // A part that is off keeps a null settings pointer, and AddAreaObject is given that null.
        if (fillType != 0)
            fillSettings = AccessSetting(settings, ObjectTypes(fillType));
        if (lineType != 0)
            lineSettings = AccessSetting(settings, ObjectTypes(lineType));
    }
    // Covers both missing settings and an Area template that is not an SArea. The call below
    // dereferences areaSettings, so it must not be null.
    if (!areaSettings)
        areaSettings = std::make_shared<ShapeListObjects::SArea>();
    // An exception from building the area ends here as a log line and a false, so the calling
    // command carries on as it does after refused points.
    try {
        return VodApp::AddAreaObject(m_vodList, points.data(), checkedTypes->data(), count, fillSettings.get(),
                                     lineSettings.get(), *areaSettings, grouping, overrides);
    } catch (const std::exception& e) {
        Foundation::Log("The area was not added (fill %d, line %d): %s", int(fillType), int(lineType), e.what());
        return false;
    }
}

void DezudizovDocument::addCanArea(PointList points, PointTypeList types, uint32_t count,
                                   const std::string& settingsGroup, const char* undoText, AddCanGrouping grouping,
                                   const AreaOverrides& overrides)
{
    // The toolbar decides which parts the area gets, so without tool properties there is nothing
    // to choose from and the call does nothing.
    if (!m_toolProperties)
        return;
    const auto& p = *m_toolProperties;
    // A part switched off in the toolbar is passed as 0 whatever type is still selected for it,
    // which _addCanArea reads as "no such part".
    _addCanArea(points, types, count, p.areaFillIsOn() ? p.areaFillType() : 0, p.areaLineIsOn() ? p.areaLineType() : 0,
                undoText, settingsGroup, grouping, overrides);
}

void DezudizovDocument::addCanAreaWithOutline(const AddCanAreaPart& outline, const std::vector<AddCanAreaPart>& holes,
                                              size_t holeCount, const std::string& settingsGroup,
                                              AddCanGrouping grouping, const AreaOverrides& overrides)
{
    if (!m_toolProperties)
        return;
    const auto& p = *m_toolProperties;
    // The outline has to go in first. addHole looks up its target object by itself, so after a
    // refused outline the holes would be cut into whatever object it finds instead.
    if (!_addCanArea(outline.points, outline.types, uint32_t(outline.points.size()),
                     p.areaFillIsOn() ? p.areaFillType() : 0, p.areaLineIsOn() ? p.areaLineType() : 0,
                     ActionNames::kAddArea, settingsGroup, grouping, overrides))
        return;
    // holeCount may be larger than the list, hence the smaller of the two. The null undo text
    // makes addHole join the outline's undo step. A refused hole does not stop the ones after it.
    for (size_t i = 0; i < std::min(holeCount, holes.size()); ++i)
        addHole(holes[i].points, holes[i].types, uint32_t(holes[i].points.size()), nullptr);
}

void DezudizovDocument::addSatinArea(PointList points, PointTypeList types, uint32_t count, AddCanGrouping grouping)
{
    // Fill and line are fixed here, so the toolbar's fill and line choices play no part.
    // ResetApplique is given outright, which keeps appliqué out even while its toolbar switch is
    // on.
    _addCanArea(points, types, count, int32_t(ObjectTypes::SatinArea), 0, ActionNames::kAddSatinArea, "SatinArea",
                grouping, {AddAreaOverrides::ResetApplique, AddAreaOverrides::ClosedLine});
}

void DezudizovDocument::addLine(PointList points, PointTypeList types, uint32_t count, const char* undoText,
                                AddCanGrouping grouping, const AreaOverrides& overrides)
{
    if (!m_toolProperties)
        return;
    // Takes the selected line type without asking areaLineIsOn: a line command is meant to make a
    // line even when areas are drawn without one.
    _addCanArea(points, types, count, 0, m_toolProperties->areaLineType(), undoText, "Area", grouping, overrides);
}

void DezudizovDocument::addContinuousColumnWithSides(const ColumnSide& side1, const ColumnSide& side2,
                                                     int32_t columnType, AddCanGrouping grouping)
{
    // A side's types, when given, cover its points.
    auto usable = [](const ColumnSide& side) {
        // Points beyond the end of a non-empty type list are left out, so typeOf can index both
        // lists with the same number.
        return side.second.empty() ? side.first.size() : std::min(side.first.size(), side.second.size());
    };
    auto typeOf = [](const ColumnSide& side, size_t i) {
        return side.second.empty() ? int32_t(ShapeListObjects::ECurvePointType::CornerPoint) : int32_t(side.second[i]);
    };
    // Both sides are cut to the shorter one, because the column needs matching points on each
    // side.
    const size_t n = std::min(usable(side1), usable(side2));
    std::vector<PointI> points;
    std::vector<int32_t> types;
    if (n > 2) {
        // Sides are interleaved in groups of three: three points of side 1, then the matching
        // three of side 2. With 7 and 8 points n is 7, k takes 0 and 3, and the output is side 1
        // points 0-2, side 2 points 0-2, side 1 points 3-5, side 2 points 3-5, 12 in all. The
        // seventh point has no full group and is dropped.
        for (size_t k = 0; k + 3 <= n; k += 3) {
            for (const ColumnSide* side : {&side1, &side2}) {
                for (size_t i = k; i < k + 3; ++i) {
                    points.push_back(side->first[i]);
                    types.push_back(typeOf(*side, i));
                }
            }
        }
    }
    addContinuousColumn(points, types, uint32_t(points.size()), columnType, grouping);
}

// Expects points already interleaved as addContinuousColumnWithSides builds them. An unknown
// column type or a bad point type ends the call before anything is armed or added.
void DezudizovDocument::addContinuousColumn(PointList points, PointTypeList types, uint32_t count, int32_t columnType,
                                            AddCanGrouping grouping)
{
    const char* actionName = nullptr;
    auto column = MakeColumnOfType(columnType, actionName);
    const auto checkedTypes = CheckedPointTypes(points, types, count);
    if (!column || !checkedTypes)
        return;
    column->SetSatinPoints(points.data(), ShapeListObjects::PointTypeView(checkedTypes->data()), int32_t(count));
    // Taken before the move below empties column. The wrapper owns the object from then on, and
    // this raw pointer is just for applying the settings.
    auto* inner = column.get();
    auto wrapper = std::make_shared<ShapeListObjects::SContinuousSatinLike>(std::move(column));
    if (const auto& settings = CreateCanSettings::canSettings())
        ApplySettings(settings, inner);
    // actionName is set by now, because MakeColumnOfType fills it in whenever it returns a column.
    armCheckpointer(actionName, false);
    VodApp::AddCanObjectWithObject(m_vodList, std::move(wrapper), grouping, false);
}

// Adds a hole to the object that objectFor picks, and returns false when there is no suitable
// target or the points are refused. A null undoText means the hole belongs to a step that has
// already been recorded.
bool DezudizovDocument::addHole(PointList points, PointTypeList types, uint32_t count, const char* undoText)
{
    if (m_vodList.items.empty())
        return false;
    const auto entry = objectFor(2);
    if (!entry)
        return false;
    const auto& object = *(*entry)->object;
    // Holes are accepted by areas and appliqué drawings; other kinds of object refuse them without
    // a beep.
    if (object.ObjectName() != ObjectTypes::Area && object.ObjectName() != ObjectTypes::AppliqueDrawing)
        return false;
    const auto checkedTypes = CheckedPointTypes(points, types, count);
    if (!checkedTypes)
        return false;
    const auto objectBox = VodApp::Bounds::BoundObjPts(object, ShapeListObjects::EnumPointParameters(), false);
    const auto holeBox = Maths::GetBoundingRectangle(points.data(), int(count));
    // The test compares bounding boxes, not outlines, so a hole beside a curved edge can pass
    // while lying outside the shape itself. It catches holes drawn clear of the object, and this
    // is the one refusal here that beeps.
    if (!BoxesMeet(objectBox, holeBox)) {
        BeepForRefusal();
        return false;
    }
    // A hole made with its outline is part of that step.
    if (undoText)
        armCheckpointer(undoText, false);
    else
        m_vodList.SetCheckpointer(VodApp::NoCheckpointer);
    return VodApp::AddLineGroupForObject(m_vodList, *entry, points.data(), checkedTypes->data(), int32_t(count),
                                         VodApp::EGroupForAddLine::Hole);
}

bool DezudizovDocument::addHole(PointList points, PointTypeList types, uint32_t count)
{
    // The form for a hole drawn on its own: passing a text gives it its own undo step.
    return addHole(points, types, count, ActionNames::kAddHole);
}

// Shared by the emboss and Vadadader lines. kind selects the target through objectFor, and group
// says which set of lines in that object receives the points. Unlike addHole, it does not ask
// whether the line meets the object.
bool DezudizovDocument::addGuideLine(PointList points, PointTypeList types, uint32_t count, int32_t kind,
                                     const char* undoText, VodApp::EGroupForAddLine group)
{
    const auto entry = objectFor(kind);
    const auto checkedTypes = CheckedPointTypes(points, types, count);
    if (!entry || !checkedTypes)
        return false;
    // Armed after both checks, so a missing target or refused points leave the checkpointer
    // untouched.
    armCheckpointer(undoText, false);
    return VodApp::AddLineGroupForObject(m_vodList, *entry, points.data(), checkedTypes->data(), int32_t(count), group);
}

bool DezudizovDocument::addEmbossLine(PointList points, PointTypeList types, uint32_t count)
{
    return addGuideLine(points, types, count, 0, ActionNames::kAddEmbossLine, VodApp::EGroupForAddLine::Emboss);
}

bool DezudizovDocument::addVadadaderLine(PointList points, PointTypeList types, uint32_t count)
{
    return addGuideLine(points, types, count, 1, ActionNames::kAddVadadAderLine, VodApp::EGroupForAddLine::VadadAderLine);
}

// ---- single-point objects

void DezudizovDocument::addAlignmentStitchAtPoint(ToolPoint point)
{
    // Rounding and the limit test come first; a point that fails leaves the list and the
    // checkpointer as they were.
    const auto at = RoundedClickPoint(point);
    if (!at)
        return;
    armCheckpointer(ActionNames::kAddAlignmentStitch, false);
    VodApp::AddCanObjectWithObject(m_vodList, std::make_shared<ShapeListObjects::SAlignment>(*at, ShapeListObjects::kUseDefaultValue),
                                   AddCanGrouping::JoinSurrounding, false);
}

void DezudizovDocument::addSingleStitchAtPoint(ToolPoint point)
{
    const auto to = RoundedClickPoint(point);
    if (!to)
        return;
    armCheckpointer(ActionNames::kAddSingleStitch, false);
    // The stitch runs from the point where the list currently ends or inserts to the clicked
    // point, so it connects to what is already sewn. That start must be read before the stitch is
    // added.
    auto stitch = std::make_shared<ShapeListObjects::SNormalStitch>(lastPointForInsertOrAdd(), *to,
                                                                    ShapeListObjects::SNormalStitch::kDefaultLength);
    const int32_t breakup = SharedData::configureSettings()->breakupLengthOrZero();
    // The configured break-up length replaces the default one. It is written straight to the
    // field, so the dirty flag has to be set by hand; an equal length leaves the stitch as
    // constructed.
    if (breakup != stitch->stitchLength) {
        stitch->stitchLength = breakup;
        stitch->SetDirty(true);
    }
    VodApp::AddCanObjectWithObject(m_vodList, std::move(stitch), AddCanGrouping::JoinSurrounding, false);
}

void DezudizovDocument::clickStop()
{
    // A stop needs something before it, so an empty list gets none.
    if (m_vodList.items.empty())
        return;
    const auto anchor = VodApp::GetInsertOrAddPoint(m_vodList, VodApp::IteratorPos::Before, false);
    // A stop directly after another stop is not added. The end test must come first, because the
    // iterator may not be dereferenced there. Returning before the arming keeps a repeated click
    // out of the undo history.
    if (anchor != m_vodList.items.end() && anchor->object && anchor->object->ObjectName() == ObjectTypes::StopStitch)
        return;
    armCheckpointer(ActionNames::kAddStopCommand, true);
    VodApp::AddCanObjectWithObject(m_vodList, std::make_shared<ShapeListObjects::SStopStitch>(lastPointForInsertOrAdd()),
                                   AddCanGrouping::JoinSurrounding, false);
}

// ---- border shapes

void DezudizovDocument::actnShapeAsFill() { shapeIntoHoop(0); }

void DezudizovDocument::actnShapeAsLine() { shapeIntoHoop(1); }

// kind 0 makes a filled area and 1 a line. The user is moved to the multi-select tool on success
// and hears a beep on refusal.
void DezudizovDocument::shapeIntoHoop(int32_t kind)
{
    const auto size = m_hoopId ? m_hoopId->hoopSize() : QorPlatform::Graphics::SizeF{};
    if (CreateShapeAsXyz(kind, Maths::RoundHalfAwayFromZero(size.width), Maths::RoundHalfAwayFromZero(size.height)))
        engageMultiSelectTool();
    else
        BeepForRefusal();
}

// Takes the shape selected in the toolbar from the border library, scales and centres it, and
// hands it to addCanArea or addLine. False means that the shape or the hoop size could not be
// used.
bool DezudizovDocument::CreateShapeAsXyz(int32_t kind, int32_t hoopWidth, int32_t hoopHeight)
{
    // A negative selection must be caught here, as the cast to uint32_t below would turn it into a
    // huge index.
    if ((kind != 0 && kind != 1) || !m_toolProperties || m_toolProperties->selectedShape() < 0)
        return false;
    // Held until the function returns, so the library stays locked while the shape is read.
    Databases::CBorderDatabase::Lock lock;
    const auto shape = lock.get().GetItem(uint32_t(m_toolProperties->selectedShape()));
    // The corners become the point types, so there must be one for each point.
    if (!shape || shape->m_points.empty() || shape->m_points.size() != shape->m_corners.size())
        return false;
    // A copy, because the points are scaled in place further down and the library's shape must
    // keep its own.
    std::vector<PointI> points = shape->m_points;
    const std::vector<int32_t> types(shape->m_corners.begin(), shape->m_corners.end());
    const auto box = Maths::GetBoundingRectangle(points.data(), int(points.size()));
    // A shape without extent one way (a line, or a damaged library) has no scale.
    const int64_t width = int64_t(box.right) - box.left, height = int64_t(box.bottom) - box.top;
    // The extents are 64-bit since the difference of two extreme 32-bit coordinates does not fit
    // in 32 bits.
    if (width <= 0 || height <= 0)
        return false;
    const int64_t centreX = (int64_t(box.left) + box.right) / 2, centreY = (int64_t(box.top) + box.bottom) / 2;
    // The shape may take up a quarter of the hoop each way, and the tighter direction sets one
    // scale for both so that proportions hold. For a 1000 x 1000 hoop and a 200 x 100 shape the
    // choices are 250/200 = 1.25 and 250/100 = 2.5, so s is 1.25.
    const float s = std::min(float(hoopWidth * 0.25) / float(width), float(hoopHeight * 0.25) / float(height));
    // Refuses zero, negative, NaN and infinite scales. A hoop size of 0 ends up here with s = 0.
    if (!(s > 0) || !std::isfinite(s))
        return false;
    // Subtracting the centre first puts the shape around the origin. In the example above, a left
    // edge 100 units from the centre lands at -100 * 1.25 = -125.
    for (auto& p : points) {
        p.x = Maths::RoundHalfAwayFromZeroSingle(float(p.x - centreX) * s);
        p.y = Maths::RoundHalfAwayFromZeroSingle(float(p.y - centreY) * s);
    }
    if (kind == 0)
        addCanArea(points, types, uint32_t(points.size()), "Area", ActionNames::kShapeAsFill,
                   AddCanGrouping::JoinSurrounding, {AddAreaOverrides::ClosedLine});
    else
        addLine(points, types, uint32_t(points.size()), ActionNames::kShapeAsLine, AddCanGrouping::JoinSurrounding,
                {AddAreaOverrides::ClosedLine});
    return true;
}

// ---- single motifs

std::vector<PointI> PlaceSingleMotif(const std::vector<PointI>& motif, PointI origin, float widthMm, float heightMm,
                                     bool reverse, bool mirror)
{
    // Needed because front() below may not be called on an empty list.
    if (motif.empty())
        return {};
    const auto box = Maths::GetBoundingRectangle(motif.data(), int(motif.size()));
    // A scale of 1 stays for a direction in which the motif has no extent, where dividing would be
    // by zero. A flat motif therefore keeps its shape.
    float sx = 1, sy = 1;
    if (box.right > box.left)
        sx = widthMm * 10 / float(int64_t(box.right) - box.left);
    // Millimetres are multiplied by 10 to reach the coordinate unit, a tenth of a millimetre. A
    // height of 10 mm for a motif 50 units high gives 100 / 50 = 2.
    if (box.bottom > box.top)
        sy = heightMm * 10 / float(int64_t(box.bottom) - box.top);
    if (reverse)
        sx = -sx;
    if (mirror)
        sy = -sy;
    // The motif's first point is the anchor and lands exactly on origin, also when reversed or
    // mirrored, so the motif starts where the previous stitching left off.
    const PointI p0 = motif.front();
    std::vector<PointI> placed;
    placed.reserve(motif.size());
    // With sx = 2, origin 100 and a first point at 5, a point at 25 goes to 50 + 100 - 10 = 140.
    // Reversed, sx = -2 and it goes to -50 + 100 + 10 = 60, the same distance on the other side of
    // the origin.
    for (const auto& p : motif)
        placed.push_back({Maths::RoundHalfAwayFromZeroSingle(float(p.x) * sx + float(origin.x) - float(p0.x) * sx),
                          Maths::RoundHalfAwayFromZeroSingle(float(p.y) * sy + float(origin.y) - float(p0.y) * sy)});
    return placed;
}

// Opens the motif picker as a sheet, filled with the values saved from the last accepted choice.
// Nothing is inserted here; motifPickerDidEnd does that when the sheet closes.
void DezudizovDocument::clickInsertSingleMotifAsRunningStitch()
{
    auto window = WindowForSheet();
    // A picker that is still set means that a sheet is already open, so a second click is ignored.
    if (!window || m_motifPickerWC)
        return;
    const auto settings = SharedData::configureSettings();
    auto picker = Foundation::Make<MotifPickerWC>();
    setMotifPickerWC(picker);
    picker->setIsMetric(isMetric());
    picker->setUserCanEditWidthHeight(true);
    picker->setMotifId(settings->singleMotifId());
    picker->setMotifWidth(settings->singleMotifWidth());
    picker->setMotifHeight(settings->singleMotifHeight());
    picker->setReverse(settings->singleMotifReverse());
    picker->setMirror(settings->singleMotifMirror());
    // The callback holds a weak pointer so that an open sheet does not keep a closed document
    // alive; if the document has gone, the callback does nothing.
    std::weak_ptr<DezudizovDocument> weak = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    window->BeginSheet(picker->GetWindow(), [weak](long code) {
        if (auto d = weak.lock())
            d->motifPickerDidEnd(code);
    });
}

void DezudizovDocument::motifPickerDidEnd(long returnCode)
{
    // This local copy keeps the picker alive to the end of the function, even after the member is
    // cleared.
    auto picker = m_motifPickerWC;
    if (!picker)
        return;
    picker->GetWindow()->OrderOut();
    // Code 1 is the accepted choice; with another code neither the settings nor the design change.
    if (returnCode == 1) {
        const auto settings = SharedData::configureSettings();
        // Saved before the motif is looked up, so the choice is offered again next time even if
        // its points cannot be found.
        settings->setSingleMotifId(picker->motifId());
        settings->setSingleMotifWidth(picker->motifWidth());
        settings->setSingleMotifHeight(picker->motifHeight());
        settings->setSingleMotifReverse(picker->reverse());
        settings->setSingleMotifMirror(picker->mirror());
        std::vector<PointI> points;
        std::vector<int> corners;
        if (MotifPickerWC::pointsForMotifID(picker->motifId(), points, corners)) {
            const auto placed = PlaceSingleMotif(points, lastPointForInsertOrAdd(), picker->motifWidth(),
                                                 picker->motifHeight(), picker->reverse(), picker->mirror());
            const std::vector<int32_t> types(corners.begin(), corners.end());
            // Inserted as an area with no fill and a running stitch line. OpenLine keeps the
            // motif's end from being joined back to its start. The corners serve as point types
            // and go through the usual check in _addCanArea.
            _addCanArea(placed, types, uint32_t(placed.size()), 0, int32_t(ObjectTypes::RunningStitch),
                        ActionNames::kInsertSingleMotif, "Area", AddCanGrouping::JoinSurrounding,
                        {AddAreaOverrides::OpenLine});
        }
    }
    // Runs for every return code. If the member stayed set, the command that opens the picker
    // would ignore all later clicks.
    setMotifPickerWC(nullptr);
}

} // namespace QorSoftware::Create
