/*
 * Implements a composite area object that pairs a closed fill shape with a line object and adds
 * appliqué settings, emboss lines and a line colour of its own. The fill holds the geometry for
 * both parts: edits to appliqué or emboss point paths are handled by the area itself, and other
 * paths go to the fill even when only the line is switched on. hasFill and hasLine switch the
 * parts without deleting them, so a flag can be on while its pointer is null. Changes end in the
 * dirty state, which is shared with both parts and discards cached data. Serialize selects the
 * binary layout by schema, and each reader must take the fields in the order they were written. A
 * factory at the end builds areas, fills and satins for callers that know only its interface.
 */
#include "CanFileManager/DesignObjectsArea.h"

#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/ArchiverStreamAdapter.h"
#include "CanFileManager/ColourDataArchive.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsAreaBreakApart.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/MultiLinePointPaths.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/ThreadColourLookup.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/ColourDataConversion.h"
#include "Qh4/Emb/EmbThreadChunk.h"

#include <algorithm>
#include <cmath>

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbThread;

namespace {

// Searching backwards from position 0 can match only at index 0, so the rest of the string is not
// scanned. An empty prefix matches every string.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Gives the direction from tile to handle in whole degrees. atan2 yields -180 to 180, and negative
// results are moved up by a full turn: a handle with the same x and a smaller y gives -90, which
// becomes 270.
int32_t Rotation(PointI tile, PointI handle)
{
    int32_t r = RoundHalfAwayFromZero(std::atan2(double(handle.y) - tile.y, double(handle.x) - tile.x) *
                                      57.29577951308232);
    if (r > 360)
        r -= 360;
    if (r < 0)
        r += 360;
    return r;
}

// Folds the method byte into the three values the old layouts can hold. Methods other than 0 and 3
// all become 2, so the difference between them is lost once the file is read back through
// ConvertAppliqueOptionForOldVersion.
uint8_t MethodToOldOption(uint8_t method)
{
    switch (method) {
    case 0: return 0;
    case 3: return 1;
    default: return 2;
    }
}

// Ownership moves only after the cast has succeeded, so there are never two owners. An object of
// another class is destroyed on return and the caller gets null, as it does for null input.
std::unique_ptr<MyObjectWithHoles> AsClosedShape(std::unique_ptr<MyObject> object)
{
    if (auto* shape = dynamic_cast<MyObjectWithHoles*>(object.get())) {
        object.release();
        return std::unique_ptr<MyObjectWithHoles>(shape);
    }
    return nullptr;
}

} // namespace

// Decides which fills GetFillShapeData opens up. A type missing from this list makes GetFillPoints
// fail and SetStartIndex and SetEndIndex do nothing.
bool IsClosedShapeType(ObjectTypes type)
{
    switch (uint32_t(type)) {
    case 13: case 18: case 19: case 20: case 33: case 40: case 41: case 42: return true;
    default: return false;
    }
}

// Tries an area first and a continuous satin second, and returns null if the type is excluded or
// both conversions fail. The emboss is passed separately and copied onto whichever result was
// made.
std::unique_ptr<MyObject> ConvertToCompositeType(const MyObject& object, const SelfEmboss* emboss)
{
    const uint32_t t = uint32_t(object.ObjectName());
    if (t == 11 || t == 12 || t == 37)
        return nullptr;
    auto converted = object.ConvertObject(uint32_t(ObjectTypes::Area), 0);
    if (!converted)
        converted = object.ConvertObject(uint32_t(ObjectTypes::ContinuousSatinLike), 0);
    if (converted)
        SContinuousSatinBaseImpl::CopyEmbossTo(emboss, *converted);
    return converted;
}

// Counts point groups, not points: each callback adds one, however many points its group has. All
// groups are requested and filtered here by prefix.
uint32_t GetSubPointCount(MyObject& object, const std::string& prefix)
{
    uint32_t n = 0;
    object.EnumPointData(
        [&](const std::string& g, EnumData&, const MyObject*) {
            if (StartsWith(g, prefix.c_str()))
                ++n;
            // False tells the enumeration that the points were not edited.
            return false;
        },
        nullptr, EnumPointParameters());
    return n;
}

// SArea

SArea::SArea() { CommonInit(); }

// Delegating to the default constructor runs CommonInit first, so the helper objects exist before
// the parts and flags are overwritten. Either part may be null whatever its flag says.
SArea::SArea(std::unique_ptr<MyObjectWithHoles> fill, bool hasFill_, std::unique_ptr<MyObject> line, bool hasLine_)
    : SArea()
{
    m_fill = std::move(fill);
    hasFill = hasFill_;
    m_line = std::move(line);
    hasLine = hasLine_;
}

SArea::~SArea() = default;

// Must run before any other method, because m_applique, m_emboss and m_tmp are dereferenced
// elsewhere without a null check. Both flags start out true although both parts are empty.
void SArea::CommonInit()
{
    m_ranges.clear();
    appliquePieceMargin = kDefaultPieceMargin;
    appliqueMatchPlacementLine = false;
    m_applique = std::make_unique<AppliqueVodData>();
    m_emboss = std::make_unique<Private::MyObjMultiLines>();
    hasLine = hasFill = true;
    m_line.reset();
    m_fill.reset();
    closeStitchingLines = true;
    appliqueMethod = None;
    hasColourForLine = false;
    m_tmp = std::make_unique<SArea_TmpObjs>();
    m_lineColour = QorSoftware::LookupThreadZorw(QorSoftware::ELookupThread::DefaultObject);
}

// Turns a line object into an area whose fill is switched off and serves only as the holder of the
// path. The line is cloned, so the source stays untouched, and null is returned if it cannot be
// cloned.
std::unique_ptr<SArea> SArea::CreateFromLineType(const MyObject& line, const PointI* points, const int32_t* types,
                                                 int32_t count)
{
    auto clone = line.Clone();
    if (!clone)
        return nullptr;
    auto fill = std::make_unique<SFillStitch>(points, PointTypeView(types), count);
    fill->SetStartIndex(MyObjectWithHoles::EFirstOrLastPoint::First);
    const uint32_t t = uint32_t(line.ObjectName());
    // Types 4 and 39 end where they start; for the rest stitching runs from the first point to the
    // last.
    fill->SetEndIndex(t == 4 || t == 39 ? MyObjectWithHoles::EFirstOrLastPoint::First
                                        : MyObjectWithHoles::EFirstOrLastPoint::Last);
    auto area = std::make_unique<SArea>(std::move(fill), false, std::move(clone), true);
    // Must follow construction, since CommonInit turns closing on and an open path would otherwise
    // gain a closing segment.
    area->closeStitchingLines = false;
    return area;
}

// Copies one contour, where -1 is the outline and 0 upwards are the holes. The output arguments
// are written only after all checks have passed, so a false result leaves them as they were.
bool SArea::GetFillPoints(int32_t contour, std::vector<PointI>& points, std::vector<ECurvePointType>& types,
                          uint32_t& count, bool close, bool cornerEnds) const
{
    const MyObjShapeWithHoles* shape = GetFillShapeData();
    if (!shape || contour < -1)
        return false;
    // 64-bit arithmetic keeps contour + 1 from overflowing at the largest int32_t value.
    const int64_t contours = int64_t(shape->holes.size()) + (shape->outline ? 1 : 0);
    if (int64_t(contour) + 1 >= contours)
        return false;
    // A shape of holes without an outline has no contour -1.
    if (contour < 0 && !shape->outline)
        return false;
    const MyObjPtsWithCorners& run = contour < 0 ? *shape->outline : shape->holes[size_t(contour)];
    const size_t n = run.points.size();
    if (n == 0)
        return false;
    // The type list may be shorter than the point list; points without a type count as corners.
    auto typeAt = [&](size_t i) { return i < run.types.size() ? run.types[i] : ECurvePointType::CornerPoint; };
    const int32_t first = int32_t(typeAt(0));
    size_t total = n;
    // Runs starting with types 2 to 5 close by overlapping three points rather than one. With n =
    // 5 the total becomes 8 and indices 5, 6 and 7 repeat points 0, 1 and 2. The second last point
    // then equals point 1, which is the very test used here, so a closed run is not extended
    // again.
    if (first >= 2 && first <= 5) {
        if (close && n >= 2 && !(run.points[n - 2] == run.points[1]))
            total = n + 3;
    } else if (first == 0 || first == 1) {
        // Here one repeated point is enough: four points whose ends differ become five, with the
        // first copied to the end. A single point equals itself and is not doubled.
        if (close && !(run.points[n - 1] == run.points[0]))
            total = n + 1;
    } else {
        return false;
    }
    points.resize(total);
    types.resize(total);
    for (size_t i = 0; i < total; ++i) {
        // The modulo wraps the added positions round to the start of the run; without it they
        // would read past the end of the source.
        points[i] = run.points[i % n];
        types[i] = typeAt(i % n);
    }
    // The end types are overwritten only in the output; the stored shape keeps its own.
    if ((first == 0 || first == 1) && cornerEnds) {
        types.front() = ECurvePointType::CornerPoint;
        types.back() = ECurvePointType::CornerPoint;
    }
    count = uint32_t(total);
    return true;
}

// Returns a pointer owned by the fill, so it must not be kept across anything that replaces
// m_fill, such as a conversion or Apply. Null means there is no fill or its type is not a closed
// shape.
MyObjShapeWithHoles* SArea::GetFillShapeData() const
{
    return m_fill && IsClosedShapeType(m_fill->ObjectName()) ? m_fill->Shape() : nullptr;
}

// A fill that exists but is switched off takes no holes, and neither does a satin area.
bool SArea::CanAddHoles() const
{
    return hasFill && m_fill && m_fill->ObjectName() != ObjectTypes::SatinArea;
}

// Without usable shape data the call is ignored and the area is not marked dirty.
void SArea::SetStartIndex(int32_t index)
{
    if (!GetFillShapeData())
        return;
    SetDirty(true);
    m_fill->SetStartIndex(index, ESetIndexFailure::Accept);
}

void SArea::SetEndIndex(int32_t index)
{
    if (!GetFillShapeData())
        return;
    SetDirty(true);
    m_fill->SetEndIndex(index, ESetIndexFailure::Accept);
}

// The old fill stays in place until a usable replacement exists, so a failed conversion loses
// nothing. A result that is not a shape with holes counts as a failure. The dirty state is left to
// the caller, who learns of the swap from the return value.
bool SArea::ConvertInternalFillPart(ObjectTypes type, unsigned subType)
{
    if (!m_fill)
        return false;
    auto converted = AsClosedShape(m_fill->ConvertObject(uint32_t(type), subType));
    if (!converted)
        return false;
    m_fill = std::move(converted);
    return true;
}

// Unlike the fill, the line may become any object type, so no class check is made on the result.
bool SArea::ConvertInternalLinePart(ObjectTypes type, unsigned subType)
{
    if (!m_line)
        return false;
    auto converted = m_line->ConvertObject(uint32_t(type), subType);
    if (!converted)
        return false;
    m_line = std::move(converted);
    return true;
}

// The flags are copied even when a part cannot be converted. The result reports only whether a
// part was replaced, so a change of flags alone returns false.
bool SArea::MakeSameCompositeTypes(const MyObject* other, bool fill, bool line)
{
    const auto* o = Private::SameType<SArea>(other, ObjectTypes::Area);
    if (!o || o == this)
        return false;
    bool replaced = false;
    if (fill) {
        hasFill = o->hasFill;
        if (m_fill && o->m_fill)
            replaced |= ConvertInternalFillPart(o->m_fill->ObjectName(), 0);
    }
    if (line) {
        hasLine = o->hasLine;
        if (m_line && o->m_line)
            replaced |= ConvertInternalLinePart(o->m_line->ObjectName(), 0);
    }
    return replaced;
}

// The fill template supplies a type and properties and is then discarded, while the existing fill
// remains the source of the shape. If the conversion fails the old fill stays, yet hasFill is
// still updated. The line is different: it is replaced outright, and null removes it.
void SArea::Apply(std::unique_ptr<MyObject> fillTemplate, bool hasFill_, std::unique_ptr<MyObject> line,
                  bool hasLine_, const std::function<void(SArea&)>& callback)
{
    if (m_fill && fillTemplate) {
        if (m_fill->ObjectName() == fillTemplate->ObjectName()) {
            m_fill->CopyProperties(fillTemplate.get());
        } else if (auto converted = AsClosedShape(m_fill->ConvertObject(uint32_t(fillTemplate->ObjectName()), 0))) {
            converted->CopyProperties(fillTemplate.get());
            m_fill = std::move(converted);
        }
    }
    hasFill = hasFill_;
    m_line = std::move(line);
    hasLine = hasLine_;
    // Runs before SetDirty so that whatever the callback changes on the area is covered by the
    // same dirty mark.
    if (callback)
        callback(*this);
    SetDirty(true);
}

// Copies the settings held by the area itself, not hasFill, hasLine or the emboss lines. An
// appliqué drawing supplies only margin, placement line and appliqué data, so the method stays as
// it is. Other source types are ignored without setting the dirty flag.
void SArea::CopyAreaProperties(const MyObject* source, bool)
{
    if (!source)
        return;
    if (const auto* o = Private::SameType<SArea>(source, ObjectTypes::Area)) {
        appliqueMethod = o->appliqueMethod;
        appliquePieceMargin = o->appliquePieceMargin;
        appliqueMatchPlacementLine = o->appliqueMatchPlacementLine;
        hasColourForLine = o->hasColourForLine;
        m_lineColour = o->m_lineColour;
        closeStitchingLines = o->closeStitchingLines;
        m_applique->CopyProperties(*o->m_applique);
        SetDirty(true);
    } else if (const auto* d = Private::SameType<SAppliqueDrawing>(source, ObjectTypes::AppliqueDrawing)) {
        // The margin is optional on a drawing; when it is absent the area keeps its own.
        if (d->pieceMargin)
            appliquePieceMargin = int16_t(*d->pieceMargin);
        appliqueMatchPlacementLine = d->matchPlacementLine;
        m_applique->CopyProperties(d->GetAppliqueVodData());
        SetDirty(true);
    }
}

void SArea::CopyFillProperties(const MyObject* source, bool)
{
    if (!source)
        return;
    // A source that is not an area is used directly, so a plain fill object can pass its settings
    // to the fill inside this area. An area without a fill gives null and nothing is copied.
    const MyObject* from = source;
    if (const auto* o = Private::SameType<SArea>(source, ObjectTypes::Area))
        from = o->m_fill.get();
    if (!from || !m_fill)
        return;
    m_fill->CopyProperties(from);
    // The whole area is marked only when the fill's buffer reports no stitches. Otherwise the
    // fill's own dirty flag decides, which IsDirty also consults.
    if (m_fill->GetStitchBuffer()->GetStitches(nullptr, 0x40000000) == 0)
        SetDirty(true);
}

void SArea::CopyLineProperties(const MyObject* source, bool)
{
    if (!source)
        return;
    const MyObject* from = source;
    if (const auto* o = Private::SameType<SArea>(source, ObjectTypes::Area))
        from = o->m_line.get();
    if (!from || !m_line)
        return;
    m_line->CopyProperties(from);
    if (m_line->GetStitchBuffer()->GetStitches(nullptr, 0x40000000) == 0)
        SetDirty(true);
}

// Each step picks what it can use from the source. A source that is not an area is also offered to
// the fill and the line, not just to the area settings.
void SArea::CopyProperties(const MyObject* source)
{
    CopyAreaProperties(source);
    CopyFillProperties(source);
    CopyLineProperties(source);
}

// Stores the colour without touching hasColourForLine. Until that flag is on, the colour is not
// listed among the internal threads.
void SArea::SetColourForLine(const CEmbThread& thread)
{
    m_lineColour = thread;
    SetDirty(true);
}

void SArea::SetColourForLine(const QorSoftware::ColourData& colour, unsigned long)
{
    SetColourForLine(QorSoftware::Qh4::ConvertColourDataToEmbThread(colour));
}

bool SArea::GetColourForLine(QorSoftware::ColourData& colour, unsigned long) const
{
    colour = QorSoftware::Qh4::ConvertEmbThreadToColourData(m_lineColour);
    return true;
}

// Lists the sources of threads in index order: fill, line colour, line. A null entry stands for
// m_lineColour and counts as one thread, so callers must test for it before using an entry. The
// pointers belong to the parts and are valid only while those are not replaced.
std::vector<IInternalThreads*> SArea::ExposedInternalThreads() const
{
    std::vector<IInternalThreads*> list;
    if (hasFill)
        if (auto* t = dynamic_cast<IInternalThreads*>(m_fill.get()))
            list.push_back(t);
    if (hasLine) {
        if (hasColourForLine)
            list.push_back(nullptr);
        if (auto* t = dynamic_cast<IInternalThreads*>(m_line.get()))
            list.push_back(t);
    }
    return list;
}

uint32_t SArea::GetInternalThreadCount() const
{
    uint32_t n = 0;
    for (auto* t : ExposedInternalThreads())
        n += t ? t->GetInternalThreadCount() : 1;
    return n;
}

// Walks the sources and subtracts each count until the index falls inside one. With two fill
// threads, a line colour and one line thread, index 2 is the line colour and index 3 becomes 3 - 2
// - 1 = 0 in the line. An index past the end gives an empty result.
QorSoftware::optional<CEmbThread> SArea::GetInternalThreadAt(uint32_t index) const
{
    uint64_t n = index;
    for (auto* t : ExposedInternalThreads()) {
        const uint32_t count = t ? t->GetInternalThreadCount() : 1;
        if (n < count)
            return t ? t->GetInternalThreadAt(uint32_t(n)) : QorSoftware::optional<CEmbThread>(m_lineColour);
        n -= count;
    }
    return {};
}

// Must walk the same list as GetInternalThreadAt so that an index means the same thread in both. A
// refusal by the part returns false and leaves the dirty state alone.
bool SArea::SetInternalThreadAt(uint32_t index, const CEmbThread& thread)
{
    uint64_t n = index;
    for (auto* t : ExposedInternalThreads()) {
        const uint32_t count = t ? t->GetInternalThreadCount() : 1;
        if (n < count) {
            if (!t) {
                m_lineColour = thread;
            } else if (!t->SetInternalThreadAt(uint32_t(n), thread)) {
                return false;
            }
            SetDirty(true);
            return true;
        }
        n -= count;
    }
    return false;
}

void SArea::SetAppliqueOriginFromOutline()
{
    if (auto p = SuggestAppliqueOriginFromObjectOutline(*this)) {
        m_applique->tilePoint = *p;
        SetDirty(true);
    }
}

// Maps the option byte of old files to a method; values other than 1 and 2 mean no appliqué.
uint8_t SArea::ConvertAppliqueOptionForOldVersion(uint8_t option)
{
    switch (option) {
    case 1: return TackDownCut;
    case 2: return PlaceCutAfter;
    default: return None;
    }
}

// Schema 0 does not store whether the line is closed, so it is worked out from the geometry. The
// parts and both flags must therefore be read already.
void SArea::SetCloseStitchingLinesForOldVersion()
{
    if (hasFill) {
        closeStitchingLines = true;
        return;
    }
    if (!hasLine)
        return;
    // Set before the enumeration because EnumPointData uses this flag to choose between a closed
    // and an open line. Left on, it would request the closed form and so influence the comparison
    // of the end points.
    closeStitchingLines = false;
    if (!m_line)
        return;
    bool decided = false;
    EnumPointData(
        [&](const std::string&, EnumData& d, const MyObject*) {
            // Only the first group with at least two points decides. An outline whose first and
            // last points coincide, such as A B C A, is closed; A B C is open.
            if (!decided && d.count >= 2) {
                decided = true;
                closeStitchingLines = d.points[0] == d.points[d.count - 1];
            }
            return false;
        },
        "outline", EnumPointParameters());
}

// Point paths

void SArea::EnumPointData(const EnumCallback& callback, const char* group, const EnumPointParameters& parameters)
{
    // An empty group name is treated like null, and both mean all groups.
    const char* name = group && *group ? group : nullptr;
    // The fill supplies the points in either mode, as an area or as a line. With both flags off
    // its points are not reported, but the appliqué and emboss groups below still are.
    if (m_fill) {
        if (hasFill) {
            EnumPointParameters p = parameters;
            p.flag = !closeStitchingLines;
            m_fill->EnumPointData(callback, name, p);
        } else if (hasLine) {
            m_fill->EnumPointDataAsLine(callback, name, parameters,
                                        closeStitchingLines ? CurveClosing::Closed : CurveClosing::Open);
        }
        // Calls the base version on purpose: SArea::SetDirty would also mark the line and clear
        // the cached data.
        if (m_fill->IsDirty())
            MyObject::SetDirty(true);
    }
    if (!name || StartsWith(name, "appliqueTilePoint")) {
        AppliqueVodData& a = *m_applique;
        // Only the tile point and an angle are stored. The handle shown to the user is computed
        // from them at the given distance, so it has no stored position of its own.
        const PointI handle = CalculateVirtualRotationPoint(a.tilePoint, a.fabricRotation, parameters.handleDistance[3]);
        PointI pts[2] = {a.tilePoint, handle};
        EnumData d;
        d.points = pts;
        d.count = 2;
        d.type = EnumData::Type::SeparatePoints;
        d.flags = appliqueMethod != None && a.appliqueType == AppliqueType::FabricApplique ? 0 : 4;
        // A true result means the callback edited the two points. The old and new positions are
        // then turned back into a tile point and a rotation.
        if (callback("appliqueTilePoint", d, this)) {
            ApplyPointUpdateLogic(a.tilePoint, handle, pts[0], pts[1], true, a.tilePoint, a.fabricRotation);
            SetDirty(true);
        }
    }
    if (!name || StartsWith(name, "emboss")) {
        // The bare name selects all emboss lines through an empty search text, while a longer name
        // such as emboss.0 is searched for exactly.
        const std::string search = !name || std::string(name) == "emboss" ? std::string() : std::string(name);
        if (EnumDataFnWithExactSearch(callback, m_emboss.get(), "emboss", search, EnumData::Type::OpenLine, 0, this,
                                      ECornerizeLastPoints::No))
            SetDirty(true);
    }
}

void SArea::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                     const EnumPointParameters& parameters)
{
    const std::string& p = path.str();
    AppliqueVodData& a = *m_applique;
    // Index 0 is the tile point and index 1 the rotation handle. Neither can be removed, so a null
    // point is ignored.
    if (StartsWith(p, "appliqueTilePoint.0") || StartsWith(p, "appliqueTilePoint.1")) {
        if (!point)
            return;
        // The group name has 17 characters and the dot is at index 17, which puts the point number
        // at index 18.
        if (p[18] == '0') {
            a.tilePoint = *point;
        } else {
            const PointI handle =
                CalculateVirtualRotationPoint(a.tilePoint, a.fabricRotation, parameters.handleDistance[3]);
            // An unmoved handle is skipped because recomputing the angle from rounded coordinates
            // could shift it. A handle on top of the tile point has no direction, so the old angle
            // is kept.
            if (!(*point == handle) && !(*point == a.tilePoint))
                a.fabricRotation = Rotation(a.tilePoint, *point);
        }
        SetDirty(true);
        return;
    }
    if (StartsWith(p, "emboss.")) {
        // 7 is the length of the prefix with its dot, so parsing starts at the line number.
        if (SetPoint_MultiLine(p, 7, m_emboss.get(), point, type))
            SetDirty(true);
        return;
    }
    if (!m_fill)
        return;
    m_fill->SetPoint(path, point, type, parameters);
    if (m_fill->IsDirty())
        MyObject::SetDirty(true);
}

bool SArea::ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                             EModifyPointGroupOperation operation)
{
    // The prefix is tested without the dot, so the path may name the emboss group as a whole as
    // well as one of its lines.
    if (StartsWith(path.str(), "emboss")) {
        if (ModifyPointGroup_MultiLine(path.str(), "emboss", m_emboss.get(), points, types, count, operation,
                                       EIsQorBezierCurveAllowed::No) != EPointHelperResult::Done)
            return false;
        SetDirty(true);
        return true;
    }
    if (!m_fill || !m_fill->ModifyPointGroup(path, points, types, count, operation))
        return false;
    SetDirty(true);
    return true;
}

bool SArea::DeletePointGroup(const StrPointIx& path)
{
    const std::string& p = path.str();
    if (StartsWith(p, "emboss.")) {
        if (!DeletePointGroup_MultiLine(p, 7, m_emboss.get()))
            return false;
        SetDirty(true);
        return true;
    }
    if (!m_fill || !m_fill->DeletePointGroup(path))
        return false;
    SetDirty(true);
    return true;
}

bool SArea::DeletePoint(const StrPointIx& path)
{
    if (StartsWith(path.str(), "emboss.")) {
        if (DeletePoint_MultiLine(path.str(), "emboss.", m_emboss.get(), PtsRequiredOnLine{2, 6}, true) !=
            EPointHelperResult::Done)
            return false;
        SetDirty(true);
        return true;
    }
    if (!m_fill || !m_fill->DeletePoint(path))
        return false;
    SetDirty(true);
    return true;
}

bool SArea::InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type, EInsertPointMode mode)
{
    const std::string& p = path.str();
    if (StartsWith(p, "emboss.")) {
        if (!InsertPoint_MultiLine(p, 7, m_emboss.get(), point, type, mode))
            return false;
        SetDirty(true);
        return true;
    }
    // The last argument says whether the path is closed. Only a line without fill and without
    // closing passes false.
    if (!m_fill || !m_fill->InsertPoint(path, point, type, mode, hasFill || closeStitchingLines))
        return false;
    SetDirty(true);
    return true;
}

const PointI* SArea::GetFirstPoint(std::string* path) const { return m_fill ? m_fill->GetFirstPoint(path) : nullptr; }

const PointI* SArea::GetLastPoint(std::string* path) const { return m_fill ? m_fill->GetLastPoint(path) : nullptr; }

// The parts are asked too, because they can be changed directly without the area's own flag being
// set.
bool SArea::IsDirty() const
{
    return MyObject::IsDirty() || (m_fill && m_fill->IsDirty()) || (m_line && m_line->IsDirty());
}

// Passes the value down to the parts, so clearing the flag here also clears it there; otherwise
// IsDirty would go on returning true. The ranges are dropped for either value, the temporary
// objects only when something has changed.
void SArea::SetDirty(bool dirty) const
{
    MyObject::SetDirty(dirty);
    m_ranges.clear();
    if (m_fill)
        m_fill->SetDirty(dirty);
    if (m_line)
        m_line->SetDirty(dirty);
    if (dirty)
        m_tmp->objs.clear();
}

ExposePropertiesResult SArea::ExposeProperties(const ExposeCallback& callback, KeepAlive& keepAlive)
{
    auto result = ExposePropertiesResult::Unchanged;
    // Keeps the overall result at Changed once any step reports it; other results are dropped.
    auto take = [&](ExposePropertiesResult r) {
        if (r == ExposePropertiesResult::Changed) {
            SetDirty(true);
            result = r;
        }
    };
    if (hasFill && m_fill)
        take(m_fill->ExposeProperties(callback, keepAlive));
    if (hasLine && m_line)
        take(m_line->ExposeProperties(callback, keepAlive));
    take(MyObject::SelfExpose(*this, callback));
    // The appliqué settings are edited on a drawing that stands for the area.
    if (appliqueMethod != None) {
        auto drawing = std::make_shared<SAppliqueDrawing>();
        // The caller's list shares ownership, so the drawing outlives this function if the caller
        // still refers to it.
        keepAlive.push_back(drawing);
        drawing->CopyProperties(this);
        // The drawing is a copy, so edits reach the area only through the CopyProperties call
        // below, which also offers them to the fill and the line.
        if (callback(*drawing, ObjectType(*drawing, EObjectType::SubType)) == ExposePropertiesResult::Changed) {
            SetDirty(true);
            CopyProperties(drawing.get());
            result = ExposePropertiesResult::Changed;
        }
    }
    return result;
}

// Makes a deep copy field by field, so a new member has to be added here or clones will silently
// get its default. Cached ranges and temporary objects are not copied and start out empty.
std::unique_ptr<MyObject> SArea::Clone() const
{
    auto c = std::make_unique<SArea>();
    if (m_fill)
        c->m_fill = AsClosedShape(m_fill->Clone());
    if (m_line)
        c->m_line = m_line->Clone();
    c->hasLine = hasLine;
    c->hasFill = hasFill;
    c->appliqueMethod = appliqueMethod;
    c->appliquePieceMargin = appliquePieceMargin;
    c->appliqueMatchPlacementLine = appliqueMatchPlacementLine;
    c->hasColourForLine = hasColourForLine;
    c->closeStitchingLines = closeStitchingLines;
    c->m_lineColour = m_lineColour;
    *c->m_applique = *m_applique;
    m_emboss->CopyTo(*c->m_emboss);
    return c;
}

QorSoftware::optional<unsigned> SArea::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

std::unique_ptr<MyObject> SArea::ConvertObject(unsigned target, unsigned) const
{
    // Only the appliqué drawing is made from an area: its first fabric piece.
    if (target != uint32_t(ObjectTypes::AppliqueDrawing))
        return nullptr;
    // Without a method there would be no fabric piece to return, so a clone is given one and
    // converted instead. The recursion ends after one step because the clone's method is set, and
    // this area stays unchanged. The downcast holds because Clone builds an SArea.
    if (appliqueMethod == None) {
        auto copy = std::unique_ptr<SArea>(static_cast<SArea*>(Clone().release()));
        copy->appliqueMethod = PlaceCutAfter;
        copy->appliquePieceMargin = kDefaultPieceMargin;
        return copy->ConvertObject(target, 0);
    }
    for (auto& part : BreakApart(QorSoftware::Qh4::CEmbThread(), false, false, 1))
        if (part->ObjectName() == ObjectTypes::AppliqueDrawing)
            return std::move(part);
    return nullptr;
}

// Binary form

void SArea::ReadParts(CBaseArchiver& ar)
{
    // Parts can be areas again: crafted files must not nest them without end.
    NestedRecordGuard depth;
    // A stored fill that is not a shape with holes is dropped here. Reading continues regardless,
    // since the flags and the line follow in the stream.
    m_fill = AsClosedShape(ReadObject(ar));
    ar.Rbool(hasFill, true);
    m_line = ReadObject(ar);
    ar.Rbool(hasLine, true);
}

void SArea::WriteParts(CBaseArchiver& ar, SchemaTriple schema) const
{
    // Only the version is handed on to the parts; the area's own schema numbers do not apply to
    // them.
    const SchemaTriple inner{0, 0, schema.version};
    WriteObject(ar, m_fill.get(), inner);
    ar.Wbool(hasFill);
    WriteObject(ar, m_line.get(), inner);
    ar.Wbool(hasLine);
}

// This layout keeps the colour as plain colour data and has no appliqué data or margin, so those
// members keep the values they had.
void SArea::SerializeReadV0(CBaseArchiver& ar)
{
    ReadParts(ar);
    uint8_t option = 0;
    ar.ReadT(option, true);
    appliqueMethod = ConvertAppliqueOptionForOldVersion(option);
    appliqueMatchPlacementLine = false;
    ar.Rbool(hasColourForLine, true);
    QorSoftware::ColourData colour;
    QorSoftware::Read(ar, colour);
    m_lineColour = QorSoftware::Qh4::ConvertColourDataToEmbThread(colour);
    m_emboss->Serialize(ar, Private::MyObjMultiLines::ReadSchemaType::Schema0);
    // Has to come after ReadParts, since it inspects the fill, the line and both flags.
    SetCloseStitchingLinesForOldVersion();
}

namespace {

void ReadLineColour(CBaseArchiver& ar, CEmbThread& thread)
{
    // Replaces the object's previous colour with a fixed starting value before the chunk is read.
    thread = QorSoftware::Qh4::MakeSoldierBlue();
    Private::ArchiverAsStream stream(ar);
    QorSoftware::Qh4::SerializeReadAsChunk(thread, stream);
}

void WriteLineColour(CBaseArchiver& ar, const CEmbThread& thread)
{
    Private::ArchiverAsStream stream(ar);
    QorSoftware::Qh4::SerializeWriteAsChunk(thread, stream);
}

} // namespace

// Schemas 1 to 4 differ only in the method byte and in the fields they add.
void SArea::SerializeReadV1(CBaseArchiver& ar) { ReadFromSchema1(ar, 1); }
void SArea::SerializeReadV2(CBaseArchiver& ar) { ReadFromSchema1(ar, 2); }
void SArea::SerializeReadV3(CBaseArchiver& ar) { ReadFromSchema1(ar, 3); }

// Reads the fields in stream order; later schemas only insert fields between the closing flag and
// the appliqué data. Moving a line here would shift everything read after it.
void SArea::ReadFromSchema1(CBaseArchiver& ar, unsigned schema)
{
    ReadParts(ar);
    ar.ReadT(appliqueMethod, true);
    if (schema == 1) {
        // Schema 1 stores the old option, not the method. It must be converted before the test
        // further down, which decides whether appliqué data follows: option 2 becomes
        // PlaceCutAfter and the data is read, option 0 becomes None and it is not.
        appliqueMethod = ConvertAppliqueOptionForOldVersion(appliqueMethod);
        appliqueMatchPlacementLine = false;
    }
    ar.Rbool(hasColourForLine, true);
    ReadLineColour(ar, m_lineColour);
    ar.Rbool(closeStitchingLines, true);
    if (schema >= 2)
        ar.ReadT(appliquePieceMargin, true);
    if (schema >= 3)
        ar.Rbool(appliqueMatchPlacementLine, true);
    if (appliqueMethod != None)
        ReadAppliqueData(ar, *m_applique);
    m_emboss->Serialize(ar, Private::MyObjMultiLines::ReadSchemaType::Schema0);
}

// The closing flag and the appliqué data have no place in this layout. On reading, the flag is
// derived again from the outline.
void SArea::SerializeWV0(CBaseArchiver& ar, SchemaTriple schema)
{
    WriteParts(ar, schema);
    ar << MethodToOldOption(appliqueMethod);
    ar.Wbool(hasColourForLine);
    QorSoftware::Write(ar, QorSoftware::Qh4::ConvertEmbThreadToColourData(m_lineColour));
    m_emboss->Serialize(ar, Private::MyObjMultiLines::ReadSchemaType::Schema0);
}

void SArea::SerializeWV1(CBaseArchiver& ar, SchemaTriple schema)
{
    WriteParts(ar, schema);
    const uint8_t option = MethodToOldOption(appliqueMethod);
    ar << option;
    ar.Wbool(hasColourForLine);
    WriteLineColour(ar, m_lineColour);
    ar.Wbool(closeStitchingLines);
    // Tests the byte actually written, because the reader has only that byte to tell whether the
    // data is there.
    if (option != 0)
        WriteAppliqueData(ar, *m_applique);
    m_emboss->Serialize(ar, Private::MyObjMultiLines::ReadSchemaType::Schema0);
}

void SArea::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        if (schema.writeSchema == 0) {
            SerializeWV0(ar, schema);
            return;
        }
        // This order must match ReadFromSchema1 for schema 3, down to the condition on the
        // appliqué data.
        WriteParts(ar, schema);
        ar << appliqueMethod;
        ar.Wbool(hasColourForLine);
        WriteLineColour(ar, m_lineColour);
        ar.Wbool(closeStitchingLines);
        ar << appliquePieceMargin;
        ar.Wbool(appliqueMatchPlacementLine);
        if (appliqueMethod != None)
            WriteAppliqueData(ar, *m_applique);
        m_emboss->Serialize(ar, Private::MyObjMultiLines::ReadSchemaType::Schema0);
        return;
    }
    switch (schema.readSchema) {
    case 0: SerializeReadV0(ar); break;
    case 1: SerializeReadV1(ar); break;
    case 2: SerializeReadV2(ar); break;
    case 3:
    case 4: SerializeReadV3(ar); break;
    // An unknown schema is rejected before anything is read, so the object is still unchanged when
    // the exception leaves.
    default: throw CBaseArchiver::BadSchema{};
    }
    // The parts have just been replaced, so ranges and temporary objects made from the old ones
    // must go.
    SetDirty(true);
}

void SArea::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SArea");
    {
        // The scope is opened even without a fill, so the key is still present in the output. The
        // braces close it before the line is written.
        AutoKVTScope fill(writer, "fill");
        if (m_fill)
            m_fill->WriteKeyValue(writer);
    }
    {
        AutoKVTScope line(writer, "line");
        if (m_line)
            m_line->WriteKeyValue(writer);
    }
    writer.WriteKeyValue("hasFill", ToString(hasFill));
    writer.WriteKeyValue("hasLine", ToString(hasLine));
    writer.WriteKeyValue("appliqueMethod", ToString(int32_t(appliqueMethod)));
    writer.WriteKeyValue("hasColourForLine", ToString(hasColourForLine));
    WriteEmbThread(writer, "colourForLine", m_lineColour);
    WriteKeyValueAplq(writer, *m_applique);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

// The area, fill and satin objects this module has, for the code below it.
namespace {

// Holds no data of its own, so one instance can serve all callers. Each method returns a new
// object owned by the caller.
class AreaObjects final : public IAreaObjectsFactory {
public:
    std::unique_ptr<MyObject> MakeContinuousSatin(const PointI* points, const int32_t* types, uint32_t count,
                                                  uint32_t density, uint32_t compensation,
                                                  uint32_t patternNumber) override
    {
        auto satin = std::make_unique<SContinuousSatin>();
        satin->SetSatinPoints(points, PointTypeView(types), int32_t(count));
        satin->densityData.SetSingleDensity(int32_t(density));
        satin->compensation = int32_t(compensation);
        satin->patternNumber = int32_t(patternNumber);
        satin->SetDirty(true);
        return satin;
    }
    std::unique_ptr<MyObject> MakeFeatheredSatin(const PointI* points, const int32_t* types, uint32_t count,
                                                 uint32_t density, uint32_t stitchLength, int32_t featherSide) override
    {
        auto satin = std::make_unique<SFeatheredSatin>();
        // Null points or types give an empty satin that still receives its settings, so the points
        // can be set later.
        if (points && types)
            satin->SetSatinPoints(points, PointTypeView(types), int32_t(count));
        satin->density = int32_t(density);
        satin->stitchLength = int32_t(stitchLength);
        satin->featherSide = featherSide;
        return satin;
    }
    std::unique_ptr<MyObject> MakeFillStitch() override { return std::make_unique<SFillStitch>(); }
    std::unique_ptr<MyObject> MakeSatinArea(const PointI* points, const int32_t* types, int32_t count,
                                            uint32_t density, uint32_t patternNumber, uint32_t compensation) override
    {
        return std::make_unique<SSatinArea>(points, PointTypeView(types), count, density, patternNumber,
                                            compensation);
    }
    std::unique_ptr<MyObject> MakeArea(std::unique_ptr<MyObject> fill, bool hasFill, std::unique_ptr<MyObject> line,
                                       bool hasLine, bool closeStitchingLines) override
    {
        // A fill of an unsuitable class is destroyed here and the area ends up without one, even
        // if hasFill is true.
        auto area = std::make_unique<SArea>(AsClosedShape(std::move(fill)), hasFill, std::move(line), hasLine);
        // Set afterwards because the constructor does not take this flag and CommonInit has just
        // turned it on.
        area->closeStitchingLines = closeStitchingLines;
        return area;
    }
};

} // namespace

// The instance is created on the first call and initialised once, even with concurrent callers.
// The caller gets a reference and must not delete it.
IAreaObjectsFactory& DefaultAreaObjectsFactory()
{
    static AreaObjects factory;
    return factory;
}

} // namespace ShapeListObjects
