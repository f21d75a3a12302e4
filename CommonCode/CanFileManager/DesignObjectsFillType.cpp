/*
 * Holds the shape handling that closed fills share, and the pattern fill built on it. Point edits
 * arrive as paths; the shared class passes them to helpers for the outline or a hole, and an
 * insertion, deletion or group change marks the object dirty only after its helper reports
 * success. The pattern fill adds a tile point and rotation handles to these paths and keeps its
 * settings in a plain base struct that is copied in one assignment. Its stitches come from an
 * installed pattern-fill stitching that runs inside the common frame.
 */
#include "CanFileManager/DesignObjectsFillType.h"

#include "CanFileManager/CreateStitches/PatternFill.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/FillPatternCatalogue.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/PointRecords.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Maths/PolygonMeasures.h"

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;
using QorSoftware::Qh4::CEmbThread;

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// "hole." then any further dots and the decimal hole index; absent without a digit.
// `end` is set behind the digits.
QorSoftware::optional<int64_t> HoleIndex(const std::string& path, size_t& end)
{
    // Five is the length of "hole.", so the search starts right behind the prefix, which callers
    // must have checked. "hole.2.7" gives index 2 and sets end to 6, which leaves ".7" for the
    // point.
    const int32_t index = PointIndexAt(path, 5, end);
    if (index < 0)
        return {};
    return index;
}

ECornerizeLastPoints CornerizeOf(const EnumPointParameters& p)
{
    return p.flag ? ECornerizeLastPoints::Yes : ECornerizeLastPoints::No;
}

} // namespace

bool ShapePointsQorCurve2Handling() { return false; }

void PrepareScaledShapeInfo(std::vector<PointI>& points, std::vector<int32_t>& types, std::vector<int32_t>& counts,
                            double sx, double sy, const MyObjShapeWithHoles& shape)
{
    // The three lists are outputs only; clearing them lets a caller reuse its vectors from one
    // shape to the next.
    points.clear();
    types.clear();
    counts.clear();
    for (const MyObjPtsWithCorners* run : shape.OutlineAndHoles()) {
        const std::vector<PointI> scaled = run->GetScaledPoints(sx, sy);
        // A contour without points gets no entry in counts either, so a position in counts need
        // not match the hole's index.
        if (scaled.empty())
            continue;
        // A point without a type counts as a corner.
        auto typeAt = [&](size_t i) { return i < run->types.size() ? int32_t(run->types[i]) : 1; };
        points.insert(points.end(), scaled.begin(), scaled.end());
        for (size_t i = 0; i < scaled.size(); ++i)
            types.push_back(typeAt(i));
        int32_t count = int32_t(scaled.size());
        const auto& original = run->points;
        // Only a contour whose first type is below 2, or that has no types, is closed here. A
        // square of four distinct points comes out as five points, five types and a count of 5;
        // one that already repeats its first point stays as it is. The comparison uses the
        // unscaled points, so the scale has no say in whether a contour gets its closing point.
        const bool programCurve = run->types.empty() || int32_t(run->types[0]) < 2;
        if (programCurve && !(original.back() == original.front())) {
            points.push_back(scaled.front());
            types.push_back(typeAt(0));
            ++count;
        }
        // The count includes the closing point, so the counts add up to the size of both points
        // and types, and a reader can walk the lists contour by contour.
        counts.push_back(count);
    }
}

// MyObjectFillCommon

MyObjectFillCommon::MyObjectFillCommon() : m_shape(std::make_unique<MyObjShapeWithHoles>())
{
    // The base gets a bare pointer while m_shape keeps ownership. Edits change the shape in place;
    // replacing the object behind m_shape would leave the base with a dangling pointer unless it
    // were set again.
    SetShapeRecord(m_shape.get());
}

MyObjectFillCommon::~MyObjectFillCommon() = default;

bool MyObjectFillCommon::ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types,
                                          int32_t count, EModifyPointGroupOperation operation)
{
    // Only NotMine passes the path on to the holes. An outline path that fails for another reason
    // ends here with false.
    auto r = ModifyPointGroup_NoSub(path.str(), "outline", m_shape.get(), points, types, count, operation,
                                    EIsQorBezierCurveAllowed::Yes);
    if (r == EPointHelperResult::NotMine)
        r = ModifyPointGroup_Hole(path.str(), "hole", m_shape.get(), points, types, count, operation,
                                  EIsQorBezierCurveAllowed::Yes);
    if (r != EPointHelperResult::Done)
        return false;
    SetDirty(true);
    return true;
}

bool MyObjectFillCommon::DeletePointGroup(const StrPointIx& path)
{
    const std::string& p = path.str();
    size_t end = 0;
    if (!StartsWith(p, "hole."))
        return false;
    // The index is compared as a 64-bit value before it is narrowed for RemoveHole. A path without
    // a digit, an index behind the last hole and a refused removal all return false without
    // marking the object.
    const auto hole = HoleIndex(p, end);
    if (!hole || *hole >= int64_t(m_shape->holes.size()) || !m_shape->RemoveHole(uint32_t(*hole)))
        return false;
    SetDirty(true);
    return true;
}

bool MyObjectFillCommon::DeletePoint(const StrPointIx& path)
{
    // Holes are asked before the outline here, and with other point requirements. As above, only
    // NotMine leads to the second helper.
    auto r = DeletePoint_Hole(path.str(), "hole.", m_shape.get(), PtsRequiredOnLine{3, 9}, true);
    if (r == EPointHelperResult::NotMine)
        r = DeletePoint_Outline(path.str(), "outline.", m_shape.get(), PtsRequiredOnLine{2, 6}, false);
    if (r != EPointHelperResult::Done)
        return false;
    SetDirty(true);
    return true;
}

bool MyObjectFillCommon::InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                                     EInsertPointMode mode, bool closed)
{
    const std::string& p = path.str();
    // A hole path is settled in this branch and never reaches the outline. For "hole.1.4" the hole
    // is number 1 and ".4" is left for InsertPoint_Impl; without a valid index it is handed a null
    // hole, and only the result Inserted counts as success.
    if (StartsWith(p, "hole.")) {
        size_t end = 0;
        const auto h = HoleIndex(p, end);
        MyObjPtsWithCorners* hole =
            h && *h < int64_t(m_shape->holes.size()) ? &m_shape->holes[size_t(*h)] : nullptr;
        const std::string rest = h ? p.substr(end) : std::string();
        const auto r = InsertPoint_Impl(rest, hole, point, type, mode, closed);
        if (r != EInsertPointResult::Inserted)
            return false;
        SetDirty(true);
        return true;
    }
    if (InsertPoint_Outline(p, "outline.", m_shape.get(), point, type, mode, closed) != EPointHelperResult::Done)
        return false;
    SetDirty(true);
    return true;
}

void MyObjectFillCommon::EnumPointData(const EnumCallback& callback, const char* group,
                                       const EnumPointParameters& parameters)
{
    // An empty group name is turned into null, so both mean the same request.
    EnumPointDataAreaTypeCommon(callback, group && *group ? group : nullptr, parameters, CurveClosing::Closed,
                                CornerizeOf(parameters), true);
}

void MyObjectFillCommon::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                                  const EnumPointParameters& parameters)
{
    (void)SetPointAreaTypeCommon(path, point, type, true, CornerizeOf(parameters));
}

std::vector<ExposedPointGroup> MyObjectFillCommon::ExposedPoints() const
{
    return {{7, "outline"}, {8, "hole"}, {1, "startEndIndex"}};
}

void MyObjectFillCommon::TakeOverStartEnd(const MyObjectWithHoles& source)
{
    // SetStartIndex applies exactly the rule: 0, or a point that may carry it.
    SetStartIndex(source.GetStartIndex(), ESetIndexFailure::Refuse);
    SetEndIndex(source.GetEndIndex(), ESetIndexFailure::Refuse);
}

// SFillStitch

SFillStitch::SFillStitch() { SetDefaults(); }

SFillStitch::SFillStitch(const PointI* points, PointTypeView types, int32_t count) : SFillStitch()
{
    // The delegated constructor has already set the defaults, so the tile point computed below is
    // not overwritten by them.
    SetFillPoints(points, types, count);
    if (count > 0) {
        const auto r = QorSoftware::Maths::GetBoundingRectangle(points, count);
        // The sums are formed in 64 bits because two large coordinates could overflow 32. Left 10
        // and right 21 give 31 / 2 = 15, as the division drops the fraction.
        tileBitmapPoint = {int32_t((int64_t(r.left) + r.right) / 2), int32_t((int64_t(r.top) + r.bottom) / 2)};
    }
}

SFillStitch::~SFillStitch() = default;

void SFillStitch::SetDefaults()
{
    angle = 0;
    underlay = 1;
    compensation = 0;
    pattern = 3;
    tileBitmapPoint = {0, 0};
}

void SFillStitch::SetDensityData(const Properties::FillDensityData2& data)
{
    // The object is marked even when the new data equals the old.
    SetDirty(true);
    densityData.markers = data.markers;
    densityData.mode = data.mode;
    densityData.baseDensity = data.baseDensity;
}

void SFillStitch::AdjustDensityData(const std::function<void(Properties::FillDensityData2&)>& rebuild)
{
    // The function works on a copy, so the stored data stays whole if it throws. What it changes
    // takes effect only through the fields that SetDensityData takes over. An empty function still
    // marks the object dirty.
    Properties::FillDensityData2 copy = densityData;
    if (rebuild)
        rebuild(copy);
    SetDensityData(copy);
}

int32_t SFillStitch::HandleAngle() const
{
    // Angle 90 gives 270 and angle -90 gives 90. Angle 0 gives 360, not 0, so the result runs from
    // 0 to 360 inclusive. The negative branch negates in 64 bits because the smallest 32-bit value
    // has no positive counterpart.
    return angle >= 0 ? 360 - angle % 360 : int32_t((-int64_t(angle)) % 360);
}

void SFillStitch::SetHandleAngle(int32_t h)
{
    // Brings the handle angle into 0 to 360 and then mirrors it, so that the stored angle lies in
    // 0 to 359. Both 270 and -90 give c = 270 and angle 90; 0, 360 and -360 all give angle 0,
    // which HandleAngle reports as 360.
    const int64_t c = h >= 0 ? h % 360 : 360 - (-int64_t(h)) % 360;
    angle = c == 0 || c == 360 ? 0 : int32_t(360 - c);
}

void SFillStitch::EnumPointData(const EnumCallback& callback, const char* group,
                                const EnumPointParameters& parameters)
{
    const char* name = group && *group ? group : nullptr;
    MyObjectFillCommon::EnumPointData(callback, name, parameters);
    if (!name || std::string(name) == "tilePoint") {
        EnumData d;
        // The callback gets the member itself, so it edits the tile point in place; its return
        // value only decides whether the object is marked.
        d.points = &tileBitmapPoint;
        d.count = 1;
        d.type = EnumData::Type::SeparatePoints;
        d.flags = 0;
        if (callback("tilePoint", d, this))
            SetDirty(true);
    }
    const float radii[2] = {parameters.handleDistance[1], parameters.handleDistance[2]};
    // Made after the tile point's callback, so the handles are built with the tile point as that
    // call left it. The two functions capture this object, which is fine for handles that live
    // only for this call.
    auto handles = MakeRotationNodeHandler(
        *this, "rotationHandles", radii, [this](IAdvancedEditHandlesBase::EWhichAngle) { return HandleAngle(); },
        [this](int degrees, IAdvancedEditHandlesBase::EWhichAngle) { SetHandleAngle(degrees); }, 1, tileBitmapPoint);
    (void)handles->EnumPointData(callback, name);
}

void SFillStitch::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                           const EnumPointParameters& parameters)
{
    // The base, the tile point and the handles each get to look at the path in turn; none of them
    // stops the others, and each has to recognise its own names.
    MyObjectFillCommon::SetPoint(path, point, type, parameters);
    if (path.empty())
        return;
    // A null point leaves the tile point alone, but the path still goes on to the handles.
    if (StartsWith(path.str(), "tilePoint.0") && point) {
        tileBitmapPoint = *point;
        SetDirty(true);
    }
    const float radii[2] = {parameters.handleDistance[1], parameters.handleDistance[2]};
    auto handles = MakeRotationNodeHandler(
        *this, "rotationHandles", radii, [this](IAdvancedEditHandlesBase::EWhichAngle) { return HandleAngle(); },
        [this](int degrees, IAdvancedEditHandlesBase::EWhichAngle) { SetHandleAngle(degrees); }, 1, tileBitmapPoint);
    (void)handles->SetPoint(path, point);
}

std::vector<ExposedPointGroup> SFillStitch::ExposedPoints() const
{
    auto groups = MyObjectFillCommon::ExposedPoints();
    groups.push_back({0, "tilePoint"});
    groups.push_back({0, "rotationHandles"});
    return groups;
}

void SFillStitch::CopyProperties(const MyObject* other)
{
    const auto* o = Private::SameType<SFillStitch>(other, kObjectType);
    if (!o)
        return;
    // Assigns just the settings struct, so a field added to Properties::FillStitch is copied
    // without a change here. The tile point is a member of this class and stays.
    static_cast<Properties::FillStitch&>(*this) = static_cast<const Properties::FillStitch&>(*o);
}

std::unique_ptr<MyObject> SFillStitch::ConvertObject(unsigned target, unsigned) const
{
    // A conversion to its own type yields null, not a copy; Clone is the way to get one. The fixed
    // true below allows the area type as a target.
    if (target == unsigned(kObjectType))
        return nullptr;
    return ConvertBetweenFillTypes(target, Shape(), true, this);
}

std::unique_ptr<MyObject> SFillStitch::Clone() const
{
    auto copy = CopyOfShape(*this);
    // The copy was built from the outline points, which put its tile point at the centre of the
    // bounds, and CopyProperties leaves that point out. Without this line a moved tile point would
    // be lost.
    copy->tileBitmapPoint = tileBitmapPoint;
    copy->CopyProperties(this);
    return copy;
}

QorSoftware::optional<unsigned> SFillStitch::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

void SFillStitch::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    MyObjShapeWithHoles& shape = *Shape();
    if (ar.IsStoring()) {
        // Only schema 4 differs: its density data holds colour records.
        ar << angle << underlay << compensation << pattern;
        // The tile point, the shape and the density data follow the four settings in this order,
        // and the reading half below has to keep to it.
        WritePoint(ar, tileBitmapPoint);
        shape.Serialize(ar);
        if (schema.writeSchema == 4)
            densityData.SerializeCD(ar);
        else
            densityData.SerializeEmb(ar);
        return;
    }
    const unsigned s = schema.readSchema;
    // Schemas outside 4 to 6 are refused before the first read, so the object keeps its old state.
    if (s < 4 || s > 6)
        throw CBaseArchiver::BadSchema{};
    ar.ReadT(angle, true);
    ar.ReadT(underlay, true);
    ar.ReadT(compensation, true);
    ar.ReadT(pattern, true);
    tileBitmapPoint = ReadPoint(ar);
    shape.Serialize(ar);
    if (s == 4)
        densityData.SerializeCD(ar);
    else
        densityData.SerializeEmb(ar);
    // The replacement happens on reading only, so the retired number does not live on in a loaded
    // object or in what it writes later.
    if (pattern == kRetiredPattern)
        pattern = 3;
    SetDirty(true);
}

void SFillStitch::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SFillStitch");
    writer.WriteKeyValue("angle", ToString(angle));
    writer.WriteKeyValue("compensation", ToString(compensation));
    // Stays "?" for a mode outside the three known ones, so the key is present in each dump.
    const char* gradient = "?";
    switch (densityData.mode) {
    case Properties::FillDensityData2::SingleDensity: gradient = "Single Density"; break;
    case Properties::FillDensityData2::MultiDensity: gradient = "Multidensity"; break;
    case Properties::FillDensityData2::MultiColour: gradient = "Multicolored"; break;
    default: break;
    }
    writer.WriteKeyValue("gradientType", gradient);
    writer.WriteKeyValue("overallDensity", ToString(densityData.baseDensity));
    writer.WriteKeyValue("pattern", ToString(pattern));
    writer.WriteKeyValue("underlay", ToString(underlay));
    // A single point is passed as a range of one, from its address to one past it.
    writer.WriteKeyValue("tileBitmapPoint", PointArrayToString(&tileBitmapPoint, &tileBitmapPoint + 1));
    WriteDensityData2(writer, "densityData", densityData);
    WriteStartEndIndex(writer, *this);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SFillStitch::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::StitchFrame(*this, ctx, [&] {
        // Without an outline, or without an installed stitching, the frame runs but nothing is
        // stitched inside it.
        if (!Shape()->outline)
            return;
        if (auto* stitching = GetPatternFillStitching())
            stitching->CreateStitches(*this, ctx);
    });
}

uint32_t SFillStitch::GetInternalThreadCount() const { return densityData.InternalThreadCount(); }

QorSoftware::optional<CEmbThread> SFillStitch::GetInternalThreadAt(uint32_t index) const
{
    return densityData.InternalThreadAt(index);
}

bool SFillStitch::SetInternalThreadAt(uint32_t index, const CEmbThread& thread)
{
    // The density data decides whether the index can be set; a refused call leaves the object
    // unmarked.
    if (!densityData.SetInternalThreadAt(index, thread))
        return false;
    SetDirty(true);
    return true;
}

int32_t SFillStitch::GetFriendlyPatternIndex(int32_t base) const
{
    return FillPatternCatalogue::GetFriendlyPatternIndex(int32_t(pattern), base);
}

} // namespace ShapeListObjects
