/*
 * Implements the line objects: running, double, zigzag double and triple stitches and motif lines.
 * LineObjectBase owns the points with their parallel list of types and handles editing, reading,
 * conversion and the frame of stitching, while each derived type adds its settings, its archive
 * layout and a StitchLine. CreateStitches scales the points and calls StitchLine, which passes a
 * curve representation to the installed generators or, for cutwork, sorts the needle points into
 * four needle lists by direction. Reading must follow the order of writing exactly, since the
 * archive fields carry no names.
 */
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/LineObjects.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Qh4Values/ColourEffect.h"

#include <cmath>

namespace ShapeListObjects {

using Private::SameType;
using Private::Scaled;
using QorSoftware::CBaseArchiver;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// Readers call this before they take their first field, so an unsupported schema leaves the
// object's settings and points as they were.
[[noreturn]] void Refuse() { throw CBaseArchiver::BadSchema{}; }

const std::string kOutlinePrefix = "outline.";

// The rest of a path in the group "outline" ("outline.3" gives ".3"), or absent.
QorSoftware::optional<std::string> OutlineRest(const StrPointIx& path)
{
    const std::string& s = path.str();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. A bare "outline" without the dot, or another group, comes back absent and the edit is
    // refused.
    if (s.rfind(kOutlinePrefix, 0) != 0)
        return {};
    // The prefix has 8 characters and the cut starts at 7, which keeps the dot in front of the
    // index.
    return s.substr(kOutlinePrefix.size() - 1);
}

// A default object filled point by point through InsertPoint, stopping at the first
// refused point, so that every type stays as it was.
template <class T>
std::unique_ptr<T> FilledByInsertion(const PointI* points, PointTypeView types, int32_t count)
{
    auto object = std::make_unique<T>();
    // Missing input still yields an object, empty and with default settings, never null.
    if (count >= 1 && points && !types.empty())
        SetLinePointsImpl(*object, points, types, count);
    return object;
}

// A new object from this one's points and types (program curve ends become
// corners), with its settings.
template <class T>
std::unique_ptr<MyObject> CloneFromPoints(const T& self)
{
    auto c = std::make_unique<T>(self.GetPoints(), self.GetCorners(), int32_t(self.GetCount()));
    // Must follow construction, which has just set the default settings; CopyProperties replaces
    // those and leaves the points alone.
    c->CopyProperties(&self);
    return c;
}

void ReadBool(CBaseArchiver& ar, bool& value)
{
    // Goes through a byte because an archive may hold a value other than 0 or 1, which must not be
    // put into a bool directly; 2 reads as true.
    uint8_t b = 0;
    ar.ReadT(b, true);
    value = b != 0;
}

} // namespace

// LineObjectBase

LineObjectBase::LineObjectBase() : m_points(std::make_unique<MyObjPtsWithCorners>()) {}

// Delegating to the default constructor creates the store first, so the early return for missing
// input leaves a valid empty line rather than a null store.
LineObjectBase::LineObjectBase(const PointI* points, PointTypeView types, int32_t count) : LineObjectBase()
{
    if (count <= 0 || !points || types.empty())
        return;
    m_points->points.assign(points, points + count);
    m_points->types.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        m_points->types[size_t(i)] = ECurvePointType(types[size_t(i)]);
    // The first type alone decides for the whole line. Only the two ends are changed and inner
    // points keep their types; with a single point both assignments hit the same element.
    if (IsProgramCurveFamily(types[0])) {
        m_points->types.front() = ECurvePointType::CornerPoint;
        m_points->types.back() = ECurvePointType::CornerPoint;
    }
}

LineObjectBase::~LineObjectBase() = default;

// Null stands for an empty line; data() of an empty vector gives no such promise, so the case is
// tested here.
const PointI* LineObjectBase::GetPoints() const { return m_points->points.empty() ? nullptr : m_points->points.data(); }

const ECurvePointType* LineObjectBase::GetCorners() const
{
    return m_points->types.empty() ? nullptr : m_points->types.data();
}

uint32_t LineObjectBase::GetCount() const { return uint32_t(m_points->points.size()); }

bool LineObjectBase::ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                                      EModifyPointGroupOperation operation)
{
    // The whole path goes in, group name included, whereas the single-point edits below strip
    // "outline" first.
    if (!ModifyPointGroup_LineType(m_points.get(), path.str(), points, types, count, operation))
        return false;
    SetDirty(true);
    return true;
}

bool LineObjectBase::DeletePointGroup(const StrPointIx& path) { return DeleteOutlineImpl(m_points.get(), path.str()); }

bool LineObjectBase::DeletePoint(const StrPointIx& path)
{
    const auto rest = OutlineRest(path);
    // The order of the tests matters: the rest of the path may be read only once it is known to
    // exist. A refused deletion returns before the object is marked as changed.
    if (!rest || !DeletePoint_Impl(*rest, m_points.get(), PtsRequiredOnLine{2, 6}, false).done)
        return false;
    SetDirty(true);
    return true;
}

bool LineObjectBase::InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                                 EInsertPointMode mode)
{
    const auto rest = OutlineRest(path);
    // Any result other than Inserted counts as a refusal and leaves the dirty mark alone.
    if (!rest || InsertPoint_Impl(*rest, m_points.get(), point, type, mode, false) != EInsertPointResult::Inserted)
        return false;
    SetDirty(true);
    return true;
}

void LineObjectBase::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                              const EnumPointParameters&)
{
    const auto rest = OutlineRest(path);
    // There is no return value, so a wrong path or a refused point shows only in that the object
    // is not marked as changed.
    if (rest && SetPointFn_Outline(m_points.get(), *rest, point, type.Effective()))
        SetDirty(true);
}

void LineObjectBase::EnumPointData(const EnumCallback& callback, const char* group, const EnumPointParameters&)
{
    if (!Private::GroupAsked(group, "outline") || m_points->points.empty())
        return;
    EnumData d;
    // The callback gets pointers into the store, not copies, so they hold only until points are
    // added or removed. Its return value says whether the object must be marked as changed.
    d.points = m_points->points.data();
    d.curveTypes = m_points->types.data();
    d.count = uint32_t(m_points->points.size());
    d.type = EnumData::Type::OpenLine;
    d.flags = EnumData::kFlagGeometry;
    if (callback("outline", d, this))
        SetDirty(true);
}

std::unique_ptr<MyObject> LineObjectBase::ConvertObject(unsigned target, unsigned) const
{
    // Converting to the object's own type gives null, so the caller must read null as "no new
    // object" and keep this one.
    if (target == unsigned(ObjectName()))
        return nullptr;
    // The types are widened into a temporary array because the conversion takes plain integers.
    // Settings are not carried over by this function; `this` goes along because an area is built
    // from its source object.
    std::vector<int32_t> types(m_points->types.size());
    for (size_t i = 0; i < types.size(); ++i)
        types[i] = int32_t(m_points->types[i]);
    return ConvertBetweenLineTypes(target, GetPoints(), types.data(), int32_t(GetCount()), this);
}

// Only the version of the triple counts; the type's own number selects the rule.
QorSoftware::optional<unsigned> LineObjectBase::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(ObjectName(), schema.version);
}

const PointI* LineObjectBase::GetFirstPoint(std::string* path) const
{
    return GetFirstLastPointIndexPath(m_points.get(), path, EFirstLastIndexType::First, "outline");
}

const PointI* LineObjectBase::GetLastPoint(std::string* path) const
{
    return GetFirstLastPointIndexPath(m_points.get(), path, EFirstLastIndexType::Last, "outline");
}

void LineObjectBase::CreateStitches(ICreateStitchesContext& ctx) const
{
    // The shared frame surrounds the type's own work. An empty line never reaches StitchLine, so
    // the implementations may use scaled.front() without a test.
    Private::StitchFrame(*this, ctx, [&] {
        const auto scaled = m_points->GetScaledPoints(ctx.GetSx(), ctx.GetSy());
        if (!scaled.empty())
            StitchLine(ctx, scaled);
    });
}

void LineObjectBase::StitchRun(ICreateStitchesContext& ctx, const std::vector<PointI>& scaled, uint32_t stitchLength,
                               ERunType type, DoubleParams params) const
{
    // Scaled points are paired by index with the stored types, so `scaled` must hold one point for
    // each stored type, as the list from CreateStitches is meant to.
    CCurveRep rep(scaled.data(), m_points->types.data(), scaled.size(), false);
    // The needle goes down at the curve's own start before the generator adds its stitches, and
    // does so even when there is no generator.
    CStitchManager::EnsureNeedleDown(ctx, rep.GetTruePoint0(), EIsFirstStitch::Yes);
    if (auto* generators = GetLineGenerators())
        generators->RunDblTripleStitch(ctx, rep, stitchLength, type, params);
}

void LineObjectBase::SerializeLengthAndPoints(CBaseArchiver& ar, SchemaTriple schema, uint32_t& stitchLength)
{
    if (ar.IsStoring()) {
        ar << stitchLength;
        m_points->Serialize(ar);
        return;
    }
    // Both accepted schemas have the same layout here: the length, then the points.
    if (schema.readSchema != 1 && schema.readSchema != 2)
        Refuse();
    ar.ReadT(stitchLength, true);
    ReadPoints(ar);
    SetDirty(true);
}

void LineObjectBase::DescribeLengthLine(IKeyValueTreeWriter& writer, const char* name, uint32_t stitchLength) const
{
    AutoKVTScope scope(writer, name);
    writer.WriteKeyValue("stitchLength", ToString(stitchLength));
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void LineObjectBase::ReadPoints(CBaseArchiver& ar)
{
    // Emptied first, so that reading into an object that already has points replaces them instead
    // of mixing old and new.
    m_points->points.clear();
    m_points->types.clear();
    m_points->Serialize(ar);
}

// SRunningStitch

SRunningStitch::SRunningStitch(const PointI* points, PointTypeView types, int32_t count,
                               QorSoftware::optional<uint32_t> length)
    : LineObjectT(points, types, count), stitchLength(length ? *length : 20)
{
}

bool SRunningStitch::DeleteOutlineImpl(MyObjPtsWithCorners* store, const std::string& name)
{
    // The namespace qualifier is needed: without it the name would find this member again and the
    // call would recurse without end.
    return ShapeListObjects::DeleteOutlineImpl(store, name);
}

void SRunningStitch::CopyProperties(const MyObject* other)
{
    // An object of another type, or none, gives no match and leaves the settings unchanged. Points
    // are not settings and are not copied.
    if (const auto* o = SameType<SRunningStitch>(other, ObjectName())) {
        stitchLength = o->stitchLength;
        cutworkTabDistance = o->cutworkTabDistance;
        isCutworkNeedle = o->isCutworkNeedle;
        cutworkLeaveTabs = o->cutworkLeaveTabs;
        cutworkType = o->cutworkType;
    }
}

std::unique_ptr<MyObject> SRunningStitch::Clone() const { return CloneFromPoints(*this); }

void SRunningStitch::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        // The length and the points come first, as in schema 1, and the cutwork settings follow,
        // so a reader of the old layout and one of the new start alike.
        ar << stitchLength;
        Store().Serialize(ar);
        ar.Wbool(isCutworkNeedle);
        ar.Wbool(cutworkLeaveTabs);
        ar << uint32_t(cutworkTabDistance) << uint32_t(cutworkType);
        return;
    }
    if (schema.readSchema < 1 || schema.readSchema > 3)
        Refuse();
    ar.ReadT(stitchLength, true);
    ReadPoints(ar);
    // Schema 1 ends after the points; the cutwork settings then keep the values the object had
    // before reading.
    if (schema.readSchema >= 2) {
        ReadBool(ar, isCutworkNeedle);
        ReadBool(ar, cutworkLeaveTabs);
        ar.Ri32(cutworkTabDistance, true);
        ar.Ri32(cutworkType, true);
    }
    SetDirty(true);
}

void SRunningStitch::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SRunningStitch");
    writer.WriteKeyValue("stitchLength", ToString(stitchLength));
    writer.WriteKeyValue("cutworkLeaveTabs", ToString(cutworkLeaveTabs));
    writer.WriteKeyValue("cutworkTabDistance", ToString(cutworkTabDistance));
    writer.WriteKeyValue("cutworkType", ToString(cutworkType));
    writer.WriteKeyValue("isCutworkNeedle", ToString(isCutworkNeedle));
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SRunningStitch::StitchLine(ICreateStitchesContext& ctx, const std::vector<PointI>& scaled) const
{
    // Cutwork replaces the running stitch altogether: the line gives needle changes and cuts, not
    // thread.
    if (isCutworkNeedle)
        StitchCutwork(ctx, scaled);
    else
        StitchRun(ctx, scaled, stitchLength, ERunType::Running, {});
}

namespace {

// Gives the direction of the path at point i in degrees, from -180 to 180. The ends use their only
// segment; an inner point uses the direction midway between the segment coming in and the one
// going out. For (0,0), (10,0), (10,10) the middle point gives 45.
double Direction(const std::vector<PointI>& p, size_t i)
{
    const size_t n = p.size();
    auto angle = [](double dx, double dy) { return std::atan2(dy, dx) * 57.29577951308232; };
    if (n < 2)
        return 0; // a single cut point: no direction, cut as a horizontal one
    // The first operand is made a double before the subtraction, so the difference of two distant
    // coordinates cannot overflow an integer.
    if (i == 0)
        return angle(double(p[1].x) - p[0].x, double(p[1].y) - p[0].y);
    if (i == n - 1)
        return angle(double(p[n - 1].x) - p[n - 2].x, double(p[n - 1].y) - p[n - 2].y);
    const double ax = double(p[i + 1].x) - p[i].x, ay = double(p[i + 1].y) - p[i].y;
    const double bx = double(p[i - 1].x) - p[i].x, by = double(p[i - 1].y) - p[i].y;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    // Squared lengths near zero mean a repeated point: there is no direction to average and the
    // division below would fail, so the outgoing segment decides.
    if (a2 > 1e-8 && b2 > 1e-8) {
        // Scales the backward vector to the length of the forward one, so both weigh the same
        // whatever the segment lengths. In the corner example a is (0,10), b is (-10,0) and s is
        // 1, so a - s*b is (10,10).
        const double s = std::sqrt(a2 / b2);
        const double vx = ax - s * bx, vy = ay - s * by;
        // The difference vanishes where the path turns straight back on itself; no middle
        // direction exists there and the outgoing segment is used.
        if (!(std::fabs(vx) <= 1e-8 && std::fabs(vy) <= 1e-8))
            return angle(vx, vy);
    }
    return angle(ax, ay);
}

struct Range {
    double from, to;
};
// Degrees, both bounds included, one row per needle. Each row covers a line in both senses, 180
// degrees apart. Neighbouring rows are 45 degrees apart but 60 wide, so they overlap by 15 and
// leave no direction without a needle. The second row runs past 180 either way because directions
// meet there.
const std::vector<Range> kNeedleRanges[4] = {
    {{-75, -15}, {105, 165}},
    {{-210, -150}, {-30, 30}, {150, 210}},
    {{-165, -105}, {15, 75}},
    {{-120, -60}, {60, 120}},
};

} // namespace

std::vector<std::vector<PointI>> CutworkNeedleLists(const std::vector<PointI>& path, int32_t cutworkType)
{
    // There are always four lists, some perhaps empty, so the caller can index them by needle.
    std::vector<std::vector<PointI>> lists(4);
    // Type 0 ignores direction: the first two needles each cut the full path and the other two
    // stay idle.
    if (cutworkType == 0) {
        lists[0] = path;
        lists[1] = path;
        return lists;
    }
    for (size_t i = 0; i < path.size(); ++i) {
        const double d = Direction(path, i);
        // All four needles are tried even after a match, because a point in an overlap belongs to
        // both: a direction of 20 goes to the second and third lists, 45 to the third only. Path
        // order is kept within each list.
        for (size_t k = 0; k < 4; ++k)
            for (const Range& r : kNeedleRanges[k])
                if (d >= r.from && d <= r.to) {
                    lists[k].push_back(path[i]);
                    break;
                }
    }
    return lists;
}

void SRunningStitch::StitchCutwork(ICreateStitchesContext& ctx, const std::vector<PointI>& scaled) const
{
    std::vector<PointI> path;
    if (auto* generators = GetLineGenerators()) {
        if (cutworkLeaveTabs) {
            // The first tab is placed at half the spacing: a cutworkTabDistance of 100 passes 50
            // and then 100. The tab length is fixed at 20.
            path = generators->RunningStitchWithTabs(scaled.data(), Store().types.data(), uint32_t(scaled.size()),
                                                     stitchLength, true, cutworkTabDistance / 2, cutworkTabDistance,
                                                     20);
        } else {
            // Without tabs the curve is turned into pixels first and the needle points are spaced
            // along those.
            CCurveRep rep(scaled.data(), Store().types.data(), scaled.size(), false);
            const auto& pixels = rep.Polyline(true).first;
            generators->RunningStitchFromPixelLine(pixels.data(), pixels.size(), stitchLength, path, true);
        }
    }
    CEmbThread remembered;
    // Taken before the first needle change, since each of those goes out as a colour and would
    // otherwise be the most recent one.
    ctx.GetRecentColours(1, &remembered);
    bool any = false;
    const auto lists = CutworkNeedleLists(path, cutworkType);
    for (size_t k = 0; k < 4; ++k) {
        const auto& list = lists[k];
        if (list.empty())
            continue;
        QorSoftware::Qh4::CE_CutworkNeedle needle;
        // Needles are numbered from 1 while the lists start at 0, so list 0 becomes needle 1 and
        // list 3 needle 4.
        needle.needleType = uint8_t(k + 1);
        // The needle change is put out at the list's first point, which is why the loop below
        // starts at the second.
        CStitchManager::ColourOutPut(ctx, needle.AsEmbThread(), list[0]);
        for (size_t j = 1; j < list.size(); ++j) {
            const double dx = double(list[j].x) - list[j - 1].x, dy = double(list[j].y) - list[j - 1].y;
            // A list leaves out points that belong to other needles, so neighbours in it may lie
            // far apart on the path. The flag tells the two cases apart: with a stitchLength of 20
            // the limit is 60, so a step of 50 is near and one of 70 is not.
            const bool near = std::sqrt(dx * dx + dy * dy) <= double(stitchLength) + 40;
            ctx.Add(CEmbStitch(list[j], EmbStitchType(0), true, near));
        }
        any = true;
    }
    // The earlier colour is restored only if a needle was chosen; an empty path leaves the colours
    // untouched.
    if (any)
        CStitchManager::ColourOutPut(ctx, remembered);
}

// SDoubleStitch

SDoubleStitch::SDoubleStitch(const PointI* points, PointTypeView types, int32_t count,
                             QorSoftware::optional<uint32_t> length)
    : LineObjectT(points, types, count), stitchLength(length ? *length : 20)
{
}

void SDoubleStitch::CopyProperties(const MyObject* other)
{
    if (const auto* o = SameType<SDoubleStitch>(other, ObjectName()))
        stitchLength = o->stitchLength;
}

std::unique_ptr<MyObject> SDoubleStitch::Clone() const { return CloneFromPoints(*this); }

// Shares its layout with the triple stitch, so a change in the common function alters the archives
// of both types.
void SDoubleStitch::Serialize(CBaseArchiver& ar, SchemaTriple schema) { SerializeLengthAndPoints(ar, schema, stitchLength); }

void SDoubleStitch::WriteKeyValue(IKeyValueTreeWriter& writer) const { DescribeLengthLine(writer, "SDoubleStitch", stitchLength); }

void SDoubleStitch::StitchLine(ICreateStitchesContext& ctx, const std::vector<PointI>& scaled) const
{
    // Default parameters mean a zigzag width of 0, which is the plain double stitch.
    StitchRun(ctx, scaled, stitchLength, ERunType::Double, {});
}

// SDoubleStitchZZR

void SDoubleStitchZZR::SetDefaults()
{
    // Only the settings are reset; the points stay.
    stitchLength = 20;
    zigzagWidth = 6;
    isLinkingStitch = 1;
}

void SDoubleStitchZZR::CopyProperties(const MyObject* other)
{
    if (const auto* o = SameType<SDoubleStitchZZR>(other, ObjectName())) {
        stitchLength = o->stitchLength;
        zigzagWidth = o->zigzagWidth;
        isLinkingStitch = o->isLinkingStitch;
    }
}

std::unique_ptr<MyObject> SDoubleStitchZZR::Clone() const { return CloneFromPoints(*this); }

void SDoubleStitchZZR::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        // Unlike the running stitch, this type puts all its settings before the points, and the
        // linking value is stored as the number it is, not as a bool.
        ar << stitchLength << zigzagWidth << isLinkingStitch;
        Store().Serialize(ar);
        return;
    }
    // Schemas 0 and 1 are both accepted and read in the same way.
    if (schema.readSchema > 1)
        Refuse();
    ar.ReadT(stitchLength, true);
    ar.ReadT(zigzagWidth, true);
    ar.ReadT(isLinkingStitch, true);
    ReadPoints(ar);
    SetDirty(true);
}

void SDoubleStitchZZR::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SDoubleStitchZZR");
    writer.WriteKeyValue("stitchLength", ToString(stitchLength));
    writer.WriteKeyValue("isLinkingStitch", ToString(isLinkingStitch != 0));
    writer.WriteKeyValue("zigzagWidth", ToString(zigzagWidth));
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SDoubleStitchZZR::StitchLine(ICreateStitchesContext& ctx, const std::vector<PointI>& scaled) const
{
    // Linking has a meaning only with a zigzag, so a width of 0 drops it: width 0 with linking 1
    // gives the same parameters as a plain double stitch.
    const DoubleParams params = zigzagWidth != 0 ? DoubleParams{zigzagWidth, isLinkingStitch != 0} : DoubleParams{};
    StitchRun(ctx, scaled, stitchLength, ERunType::Double, params);
}

// STripleStitch

STripleStitch::STripleStitch(const PointI* points, PointTypeView types, int32_t count,
                             QorSoftware::optional<uint32_t> length)
    : LineObjectT(points, types, count), stitchLength(length ? *length : 20)
{
}

void STripleStitch::CopyProperties(const MyObject* other)
{
    if (const auto* o = SameType<STripleStitch>(other, ObjectName()))
        stitchLength = o->stitchLength;
}

std::unique_ptr<MyObject> STripleStitch::Clone() const
{
    // Inserts the points one by one instead of using the constructor, which would turn the ends of
    // a program curve into corners. The settings follow afterwards, as in the other clones.
    auto c = FilledByInsertion<STripleStitch>(GetPoints(), GetCorners(), int32_t(GetCount()));
    c->CopyProperties(this);
    return c;
}

void STripleStitch::Serialize(CBaseArchiver& ar, SchemaTriple schema) { SerializeLengthAndPoints(ar, schema, stitchLength); }

void STripleStitch::WriteKeyValue(IKeyValueTreeWriter& writer) const { DescribeLengthLine(writer, "STripleStitch", stitchLength); }

void STripleStitch::StitchLine(ICreateStitchesContext& ctx, const std::vector<PointI>& scaled) const
{
    StitchRun(ctx, scaled, stitchLength, ERunType::Triple, {});
}

// SMotifLine

void SMotifLine::SetDefaults()
{
    // A freshly made object supplies the values, so the defaults are written down only once, in
    // the class.
    const SMotifLine d;
    motifWidth = d.motifWidth;
    motifHeight = d.motifHeight;
    minimumGap = d.minimumGap;
    fitToLine = d.fitToLine;
    isSingleRun = d.isSingleRun;
    stitchLength = d.stitchLength;
    motifId = d.motifId;
    reverse = d.reverse;
    mirror = d.mirror;
    kerning = d.kerning;
}

namespace MotifParameters {

void MotifParams::Serialize(QorSoftware::CBaseArchiver& ar)
{
    if (ar.IsStoring()) {
        // Two switches share one byte: reverse is bit 0 and mirror bit 1, so both together give 3.
        // The reading side must use the same bits.
        ar << motifId << motifWidth << motifHeight << uint8_t((reverse ? 1 : 0) | (mirror ? 2 : 0));
        return;
    }
    uint8_t flags = 0;
    ar.ReadT(motifId, true);
    ar.ReadT(motifWidth, true);
    ar.ReadT(motifHeight, true);
    ar.ReadT(flags, true);
    reverse = (flags & 1) != 0;
    mirror = (flags & 2) != 0;
}

void MotifLineParams::Serialize(QorSoftware::CBaseArchiver& ar)
{
    // The common part comes first in both directions, and its own reading or writing keeps step
    // with the rest below.
    MotifParams::Serialize(ar);
    if (ar.IsStoring()) {
        ar << stitchLength << uint8_t((kern ? 1 : 0) | (fitToLine ? 2 : 0)) << minimumGap
           << uint64_t(motifStitchType);
        return;
    }
    uint8_t flags = 0;
    // The stitch type takes 64 bits in the archive though the field is narrower; reading it into a
    // smaller variable would leave bytes behind and shift whatever follows.
    uint64_t stitchType = 0;
    ar.ReadT(stitchLength, true);
    ar.ReadT(flags, true);
    ar.ReadT(minimumGap, true);
    ar.ReadT(stitchType, true);
    kern = (flags & 1) != 0;
    fitToLine = (flags & 2) != 0;
    motifStitchType = uint32_t(stitchType);
}

} // namespace MotifParameters

void SMotifLine::SetParameters(const MotifParameters::MotifLineParams& p)
{
    motifId = int32_t(p.motifId);
    motifWidth = p.motifWidth;
    motifHeight = p.motifHeight;
    reverse = p.reverse;
    mirror = p.mirror;
    minimumGap = int32_t(p.minimumGap);
    fitToLine = p.fitToLine;
    stitchLength = p.stitchLength;
    kerning = p.kern;
    // Only 0 and 1 are translated; any other stitch type leaves isSingleRun as it was.
    if (p.motifStitchType == 0)
        isSingleRun = true;
    else if (p.motifStitchType == 1)
        isSingleRun = false;
}

void SMotifLine::GetParameters(MotifParameters::MotifLineParams& p) const
{
    // Signed values travel as unsigned and are cast back in SetParameters: a motifId of -1 goes
    // out as 4294967295 and returns as -1.
    p.motifId = uint32_t(motifId);
    p.motifWidth = motifWidth;
    p.motifHeight = motifHeight;
    p.reverse = reverse;
    p.mirror = mirror;
    p.minimumGap = uint32_t(minimumGap);
    p.fitToLine = fitToLine;
    // Gives only 0 or 1, so a stitch type of 2 passed to SetParameters does not come back as 2.
    p.motifStitchType = isSingleRun ? 0 : 1;
    p.stitchLength = stitchLength;
    p.kern = kerning;
}

void SMotifLine::CopyProperties(const MyObject* other)
{
    if (const auto* o = SameType<SMotifLine>(other, ObjectName())) {
        motifWidth = o->motifWidth;
        motifHeight = o->motifHeight;
        minimumGap = o->minimumGap;
        fitToLine = o->fitToLine;
        isSingleRun = o->isSingleRun;
        stitchLength = o->stitchLength;
        motifId = o->motifId;
        reverse = o->reverse;
        mirror = o->mirror;
        kerning = o->kerning;
        mitreFrontType = o->mitreFrontType;
        mitreFrontAngle = o->mitreFrontAngle;
        mitreBackType = o->mitreBackType;
        mitreBackAngle = o->mitreBackAngle;
    }
}

std::unique_ptr<MyObject> SMotifLine::Clone() const { return CloneFromPoints(*this); }

void SMotifLine::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        if (schema.writeSchema > 2)
            return;
        ar << motifWidth << motifHeight << minimumGap;
        ar.Wbool(fitToLine);
        ar.Wbool(isSingleRun);
        ar << stitchLength << uint32_t(motifId);
        ar << uint8_t((reverse ? 1 : 0) | (mirror ? 2 : 0));
        ar.Wbool(kerning);
        // The mitre fields exist only in schema 2 and stand before the points, so the reader must
        // make the same choice at the same place or it would take mitre bytes for points.
        if (schema.writeSchema == 2) {
            ar << uint8_t(mitreFrontType) << mitreFrontAngle << uint8_t(mitreBackType) << mitreBackAngle;
        }
        Store().Serialize(ar);
        return;
    }
    if (schema.readSchema > 2)
        Refuse();
    ar.ReadT(motifWidth, true);
    ar.ReadT(motifHeight, true);
    ar.ReadT(minimumGap, true);
    ReadBool(ar, fitToLine);
    ReadBool(ar, isSingleRun);
    ar.ReadT(stitchLength, true);
    ar.Ri32(motifId, true);
    // Uses the same two bits as MotifParams: 1 for reverse, 2 for mirror.
    uint8_t flags = 0;
    ar.ReadT(flags, true);
    reverse = (flags & 1) != 0;
    mirror = (flags & 2) != 0;
    ReadBool(ar, kerning);
    // Older data has no mitres, and the object then keeps the mitre settings it had. Each type is
    // a single byte in the archive, hence the detour through uint8_t.
    if (schema.readSchema == 2) {
        ar.ReadViaTmp<uint8_t>(mitreFrontType, true);
        ar.ReadT(mitreFrontAngle, true);
        ar.ReadViaTmp<uint8_t>(mitreBackType, true);
        ar.ReadT(mitreBackAngle, true);
    }
    ReadPoints(ar);
    SetDirty(true);
}

void SMotifLine::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SMotifLine");
    writer.WriteKeyValue("fitToLine", ToString(fitToLine));
    writer.WriteKeyValue("motifHeight", ToString(motifHeight));
    writer.WriteKeyValue("motifWidth", ToString(motifWidth));
    writer.WriteKeyValue("isSingleRun", ToString(isSingleRun));
    writer.WriteKeyValue("kerning", ToString(kerning));
    writer.WriteKeyValue("minimumGap", ToString(minimumGap));
    writer.WriteKeyValue("mirror", ToString(mirror));
    writer.WriteKeyValue("motifId", ToString(motifId));
    writer.WriteKeyValue("reverse", ToString(reverse));
    writer.WriteKeyValue("stitchLength", ToString(stitchLength));
    writer.WriteKeyValue("mitreFrontAngle", ToString(mitreFrontAngle));
    writer.WriteKeyValue("mitreFrontType", ToStringE(mitreFrontType));
    writer.WriteKeyValue("mitreBackAngle", ToString(mitreBackAngle));
    writer.WriteKeyValue("mitreBackType", ToStringE(mitreBackType));
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SMotifLine::StitchLine(ICreateStitchesContext& ctx, const std::vector<PointI>& scaled) const
{
    // These come from the stored points, not the scaled ones, so they are scaled separately below.
    // No path is asked for, only the positions.
    const PointI* first = GetFirstPoint(nullptr);
    const PointI* last = GetLastPoint(nullptr);
    CCurveRep rep(scaled.data(), Store().types.data(), scaled.size(), false);
    if (!first || !last) {
        // A line too short for a stitching path keeps the needle on its only point.
        CStitchManager::EnsureNeedleDown(ctx, scaled.front(), EIsFirstStitch::Yes);
        return;
    }
    const PointI from = Scaled(ctx, *first);
    const PointI to = Scaled(ctx, *last);
    CStitchManager::EnsureNeedleDown(ctx, rep.GetTruePoint0(), EIsFirstStitch::Yes);
    std::vector<PointI> out;
    const MiteredEndParams front{uint8_t(mitreFrontType), mitreFrontAngle};
    const MiteredEndParams back{uint8_t(mitreBackType), mitreBackAngle};
    MotifRun::CSimpleGetMotif source;
    auto* generator = MotifRun::GetMotifRunGenerator();
    // A missing generator and a failed run are treated alike: the test short-circuits on null, and
    // `out` is used only after success.
    const bool ok = generator && generator->GenerateMotifRunningLine(*this, rep, source, out, m_fitSpacing,
                                                                     MotifRun::EQorCurveHandling::CornerFlagCurve, 1.0,
                                                                     &front, &back);
    if (ok)
        CStitchManager::PolylineOutPut(ctx, from, out.data(), out.size(), EmbStitchType(0), !isSingleRun);
    else
        ctx.Add(CEmbStitch(to, EmbStitchType(0), true, true));
}

// Free functions

std::unique_ptr<MyObject> ConvertBetweenLineTypes(unsigned target, const PointI* points, const int32_t* types,
                                                  int32_t count, const MyObject* source)
{
    const PointTypeView view(types);
    // Each new object starts with its type's default settings. Missing points give an empty line
    // object rather than null; null comes back for an unknown target, and for an area without a
    // source.
    switch (ObjectTypes(target)) {
    case ObjectTypes::RunningStitch: return std::make_unique<SRunningStitch>(points, view, count, 20u);
    case ObjectTypes::DoubleStitch: return std::make_unique<SDoubleStitch>(points, view, count, 20u);
    // Built by insertion, as in STripleStitch::Clone, so that the ends of a program curve keep
    // their types.
    case ObjectTypes::TripleStitch: return FilledByInsertion<STripleStitch>(points, view, count);
    case ObjectTypes::MotifLine: return std::make_unique<SMotifLine>(points, view, count);
    case ObjectTypes::DoubleStitchZZR: return std::make_unique<SDoubleStitchZZR>(points, view, count);
    case ObjectTypes::SatinLine:
        return std::make_unique<SSatinLine>(points, view, count, SSatinLine::kDefaultWidth,
                                            SSatinLine::kDefaultDensity);
    case ObjectTypes::Area:
        // The area is built from the source object as well as the points, so it is the one target
        // that cannot do without `source`.
        if (!source)
            return nullptr;
        return SArea::CreateFromLineType(*source, points, types, count);
    default: return nullptr;
    }
}

MotifRun::EQorCurveHandling CurveHandlingFromAreaDivivirion(const ICreateStitchesContext&)
{
    // The context has no influence: the answer is the corner-flag handling, the same one
    // SMotifLine::StitchLine passes to the generator.
    return MotifRun::EQorCurveHandling::CornerFlagCurve;
}

} // namespace ShapeListObjects
