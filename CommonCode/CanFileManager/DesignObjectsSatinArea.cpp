/*
 * Implements a fill shape whose satin stitches follow direction lines laid across its outline. The
 * outline and holes live in the shared shape, while m_state keeps the direction lines, with both
 * ends of a line anchored by an outline index and a fraction, along with its own working form of
 * the outline. After an outline edit the new points go to that state through MarkPixelLineAsOld,
 * and when points are added or removed the anchor indexes shift with them. CreateStitches reads
 * both stores and turns the resulting runs of points into stitches. Automatic line generation
 * reaches the same state through a small adapter.
 */
#include "CanFileManager/DesignObjectsSatinType.h"

#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// Stands for the size of one stored line when Serialize tests whether a count can fit in the
// remaining bytes.
constexpr uint64_t kDirectionLineBytes = sizeof(SatinAreaDirectionLine);
// Group name shared by enumeration, editing and deletion. Its sizeof is 14 because it counts the
// terminating zero, which equals the length of "directionLine." with the dot, so that offset lands
// on the line number in a path.
constexpr char kLinePrefix[] = "directionLine";

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void WritePointRaw(CBaseArchiver& ar, const PointI& p) { ar << p.x << p.y; }

void ReadPointRaw(CBaseArchiver& ar, PointI& p)
{
    ar >> p.x;
    ar >> p.y;
}

// The field order is the storage format and must stay in step with ReadLine.
void WriteLine(CBaseArchiver& ar, const SatinAreaDirectionLine& l)
{
    ar << l.index1 << l.index2 << l.fraction1 << l.fraction2;
    WritePointRaw(ar, l.point1);
    WritePointRaw(ar, l.point2);
    WritePointRaw(ar, l.edgePoint1);
    WritePointRaw(ar, l.edgePoint2);
}

// The caller checked that the record's bytes are there.
void ReadLine(CBaseArchiver& ar, SatinAreaDirectionLine& l)
{
    ar >> l.index1;
    ar >> l.index2;
    ar >> l.fraction1;
    ar >> l.fraction2;
    ReadPointRaw(ar, l.point1);
    ReadPointRaw(ar, l.point2);
    ReadPointRaw(ar, l.edgePoint1);
    ReadPointRaw(ar, l.edgePoint2);
}

// Gives exactly one type for each point, so the result can be passed along with the point count.
// Points without a stored type get 1, and surplus types are ignored.
std::vector<int32_t> IntTypes(const MyObjPtsWithCorners& store)
{
    std::vector<int32_t> types(store.points.size(), 1);
    for (size_t i = 0; i < types.size() && i < store.types.size(); ++i)
        types[i] = int32_t(store.types[i]);
    return types;
}

ECornerizeLastPoints CornerizeOf(const EnumPointParameters& p)
{
    return p.flag ? ECornerizeLastPoints::Yes : ECornerizeLastPoints::No;
}

// Uses the stream's default of six significant digits without trailing zeros: 1.999 stays "1.999",
// 3.0 becomes "3" and 123.4567 becomes "123.457".
std::string PositionText(double position)
{
    std::ostringstream s;
    s << position;
    return s.str();
}

// The adapter through which the automatic generator works on a satin area.
class SatinAreaForDLG final : public ISatinAreaDLG::ISatinArea {
public:
    explicit SatinAreaForDLG(SSatinArea& area) : m_area(area) {}
    const MyObjPtsWithCorners* GetOutline() const override { return m_area.GetOutline(); }
    // Empties the vector directly, leaving the rest of the state as it is.
    void ClearDirectionLines() override { m_area.State().Lines().clear(); }
    // Goes through the checked overload, so a generated line that does not fit with the earlier
    // ones is taken out again and reported as false.
    bool AddDirectionLine(const PointI& from, const PointI& to) override { return m_area.AddDirectionLine(from, to); }
    // Throws std::out_of_range when there are no lines. The reference points into the vector, so
    // it goes stale once the lines are cleared or replaced.
    const SatinAreaDirectionLine& GetDirectionLine0() const override { return m_area.State().Lines().at(0); }
    // Drops whatever lines exist and leaves just this one, then has the state recalculate its
    // position. The argument must not refer to an element of the same vector, because assign does
    // not permit that.
    void ReplaceDirectionLine0(const SatinAreaDirectionLine& line) override
    {
        auto& lines = m_area.State().Lines();
        lines.assign(1, line);
        m_area.State().RecalculateLinePos(lines[0]);
    }

private:
    // Borrowed, not owned: the adapter must not outlive the area. Both users create it on the
    // stack for a single generator call.
    SSatinArea& m_area;
};

} // namespace

// Translates pattern numbers stored under schema 1. For example 4 becomes 3, while 9 and 10 both
// become 13; anything outside 0 to 12 becomes 0.
uint32_t MapToNewPatternNumber(int64_t oldNumber)
{
    static const uint32_t kTable[13] = {0, 1, 1, 2, 3, 5, 5, 6, 7, 13, 13, 14, 15};
    return oldNumber >= 0 && oldNumber <= 12 ? kTable[oldNumber] : 0;
}

SSatinArea::SSatinArea() : m_state(std::make_unique<CSatinArea_Impl>()) {}

// Delegates to the default constructor first, so m_state exists by the time the outline is handed
// to it.
SSatinArea::SSatinArea(const PointI* points, PointTypeView types, int32_t count) : SSatinArea()
{
    SetFillPoints(points, types, count);
    MarkPixelLineAsOld();
}

SSatinArea::SSatinArea(const PointI* points, PointTypeView types, int32_t count, uint32_t density_,
                       uint32_t patternNumber_, uint32_t compensation_)
    : SSatinArea(points, types, count)
{
    density = density_;
    patternNumber = patternNumber_;
    compensation = compensation_;
}

// Defined here, where CSatinArea_Impl is a complete type, as deleting it through m_state requires.
SSatinArea::~SSatinArea() = default;

void SSatinArea::SetDefaults()
{
    centreLineTravel = true;
    stitchLength = kDefaultStitchLength;
    density = kDefaultDensity;
    compensation = 0;
    patternNumber = 0;
    zigZagUnderlay = true;
    edgeWalkUnderlay = false;
}

const MyObjPtsWithCorners* SSatinArea::GetOutline() const { return Shape()->outline.get(); }

// Hands the current outline to the state. Call it after a change to the outline and before work
// that measures lines against it. Without an outline the state receives null pointers and a count
// of zero.
void SSatinArea::MarkPixelLineAsOld()
{
    const MyObjPtsWithCorners* outline = GetOutline();
    if (!outline) {
        m_state->MarkPixelLineAsOld(nullptr, nullptr, 0, 0);
        return;
    }
    // This array is local, so the pointer to it is good only until the call below returns.
    const std::vector<int32_t> types = IntTypes(*outline);
    m_state->MarkPixelLineAsOld(outline->points.data(), types.data(), 0, int32_t(outline->points.size()));
}

// Unlike MarkPixelLineAsOld, does nothing when there is no outline, so the state is not reset to
// an empty one.
void SSatinArea::UpdateInternalCurveState()
{
    if (GetOutline())
        MarkPixelLineAsOld();
}

void SSatinArea::RecalculateAllLines() { m_state->RecalculateAllDirectionLines(); }

void SSatinArea::ClearDirectionLines()
{
    MarkPixelLineAsOld();
    m_state->ClearDirectionLines();
}

// Adds the line first and then tests the whole set, taking the new line out again if the set is no
// longer acceptable. The test starts with the second line, as a single line has no other to
// conflict with.
bool SSatinArea::AddDirectionLine(const PointI& from, const PointI& to)
{
    MarkPixelLineAsOld();
    if (!m_state->AddDirectionLine(from, to))
        return false;
    SetDirty(true);
    if (m_state->Lines().size() >= 2 && !m_state->AreDirectionLinesOK()) {
        m_state->RemoveLastDirectionLine();
        return false;
    }
    return true;
}

// Takes positions along the outline instead of points: the whole part is a point index and the
// rest a fraction towards the next point. The set of lines is not tested here, so the caller has
// to choose positions that fit together.
bool SSatinArea::AddDirectionLine(double from, double to)
{
    MarkPixelLineAsOld();
    if (!m_state->AddDirectionLine(from, to))
        return false;
    SetDirty(true);
    return true;
}

// Returns a copy, so later edits to the lines do not affect it. An index past the end gives an
// empty optional.
QorSoftware::optional<SatinAreaDirectionLine> SSatinArea::GetDirectionLine(uint32_t index) const
{
    const auto& lines = m_state->Lines();
    if (index >= lines.size())
        return {};
    return lines[index];
}

// Joins outline point i with point n - 1 - i, which suits an outline that runs up one side and
// back down the other. Existing lines are discarded even when the outline is too short to give new
// ones.
void SSatinArea::GenerateDirectionLinesOnControlPairs()
{
    m_state->ClearDirectionLines();
    const MyObjPtsWithCorners* outline = GetOutline();
    const int64_t n = outline ? int64_t(outline->points.size()) : 0;
    if (n < 2)
        return;
    // The outline stays as it is while the lines go in: its pixel line is renewed once,
    // not once per line, which made long columns quadratic.
    MarkPixelLineAsOld();
    // With an odd number of points the middle one has no partner and gets no line.
    const int64_t pairs = n / 2;
    m_state->Lines().reserve(size_t(pairs));
    // The first and last lines are moved 0.001 inwards from the end points. With n = 6 the pairs
    // are 0.001 and 4.999, then 1 and 4, then 1.999 and 3.001.
    for (int64_t i = 0; i < pairs; ++i) {
        double from = double(i), to = double(n - 1 - i);
        if (i == 0) {
            from = 0.001;
            to = double(n) - 1.001;
        }
        if (i == pairs - 1) {
            from -= 0.001;
            to += 0.001;
        }
        (void)m_state->AddDirectionLine(from, to);
    }
    SetDirty(true);
}

// The generator sees the area only through the adapter, and the lines it adds land directly in
// this object's state.
bool SSatinArea::GenerateDirectionLines()
{
    SatinAreaForDLG adapter(*this);
    return MakeSatinAreaDLG()->GenerateDirectionLines(adapter);
}

void SSatinArea::GenerateArbitraryDirectionLine()
{
    SatinAreaForDLG adapter(*this);
    MakeSatinAreaDLG()->GenerateArbitraryDirectionLine(adapter);
}

bool SSatinArea::ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                                  EModifyPointGroupOperation operation)
{
    if (!MyObjectFillCommon::ModifyPointGroup(path, points, types, count, operation))
        return false;
    MarkPixelLineAsOld();
    return true;
}

bool SSatinArea::DeletePointGroup(const StrPointIx& path) { return MyObjectFillCommon::DeletePointGroup(path); }

// Tries the holes first, then the outline, then the direction lines. Only an outline deletion has
// to renumber the line anchors; a path that belongs to none of the three is refused.
bool SSatinArea::DeletePoint(const StrPointIx& path)
{
    const std::string& p = path.str();
    MyObjShapeWithHoles* shape = Shape();
    const auto hole = DeletePoint_Hole(p, "hole.", shape, PtsRequiredOnLine{3, 9}, true);
    if (hole == EPointHelperResult::Refused)
        return false;
    if (hole == EPointHelperResult::NotMine) {
        auto& lines = m_state->Lines();
        if (StartsWith(p, "outline.")) {
            size_t end = 0;
            // The number in the path starts at offset 8, the length of "outline.".
            const int32_t v = PointIndexAt(p, 8, end);
            const bool anchoredAtZero = std::any_of(lines.begin(), lines.end(), [](const SatinAreaDirectionLine& l) {
                return l.index1 == 0 || l.index2 == 0;
            });
            // Removing point 0 while a line is anchored there would turn that anchor's index into
            // -1, so the deletion is refused before anything changes.
            if (v == 0 && anchoredAtZero)
                return false;
            if (DeletePoint_Outline(p, "outline.", shape, PtsRequiredOnLine{2, 6}, false) != EPointHelperResult::Done)
                return false;
            // Anchors at or after the deleted point move down by one. After deleting point 3,
            // index 5 becomes 4 and index 3 becomes 2, the segment that now spans the gap, while
            // index 2 stays.
            for (auto& l : lines) {
                if (l.index1 >= v)
                    --l.index1;
                if (l.index2 >= v)
                    --l.index2;
            }
            // The state must have the shortened outline before the lines are recalculated against
            // it.
            MarkPixelLineAsOld();
            RecalculateAllLines();
        } else if (StartsWith(p, "directionLine.")) {
            size_t end = 0;
            const int32_t g = PointIndexAt(p, sizeof(kLinePrefix), end);
            // The last remaining direction line cannot be deleted this way.
            if (g < 0 || lines.size() < 2 || size_t(g) >= lines.size())
                return false;
            lines.erase(lines.begin() + g);
            MarkPixelLineAsOld();
        } else {
            return false;
        }
    }
    SetDirty(true);
    return true;
}

// Holes carry no line anchors, so the common code handles them alone. For the outline the anchors
// are renumbered before the pixel line is renewed.
bool SSatinArea::InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                             EInsertPointMode mode, bool closed)
{
    const std::string& p = path.str();
    if (StartsWith(p, "hole."))
        return MyObjectFillCommon::InsertPoint(path, point, type, mode, closed);
    const auto r = InsertPoint_Outline(p, "outline.", Shape(), point, type, mode, closed);
    if (r == EPointHelperResult::NotMine)
        return false;
    if (r == EPointHelperResult::Done) {
        size_t end = 0;
        const int32_t h = StartsWith(p, "outline.") ? PointIndexAt(p, 8, end) : -1;
        // Mirror of the shift in DeletePoint: inserting at 3 turns index 3 into 4, while index 2
        // stays on its segment.
        if (h >= 0)
            for (auto& l : m_state->Lines()) {
                if (l.index1 >= h)
                    ++l.index1;
                if (l.index2 >= h)
                    ++l.index2;
            }
    }
    if (GetOutline())
        MarkPixelLineAsOld();
    if (r != EPointHelperResult::Done)
        return false;
    SetDirty(true);
    return true;
}

void SSatinArea::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                          const EnumPointParameters& parameters)
{
    const std::string& p = path.str();
    if (point && StartsWith(p, "directionLine.")) {
        std::istringstream in(p.substr(sizeof(kLinePrefix)));
        int32_t n = -1, e = -1;
        char dot = 0;
        in >> n >> dot >> e;
        if (e <= 1 && dot == '.' && n >= 0 && e >= 0 && m_state->SetOnePoint(*point, n, e))
            SetDirty(true);
        return;
    }
    if (SetPointAreaTypeCommon(path, point, type, true, CornerizeOf(parameters)))
        MarkPixelLineAsOld();
}

// Reports the common point groups first, then the direction lines as open two-point lines named
// "directionLine.0" and so on. A null or empty group means no filter, and a name that does not
// start with the line prefix ends after the common part.
void SSatinArea::EnumPointData(const EnumCallback& callback, const char* group, const EnumPointParameters& parameters)
{
    const char* name = group && *group ? group : nullptr;
    EnumPointDataAreaTypeCommon(callback, name, parameters, CurveClosing::Closed, CornerizeOf(parameters), true);
    if (name && !StartsWith(name, kLinePrefix))
        return;
    const auto& lines = m_state->Lines();
    int64_t only = -1;
    if (name && name[sizeof(kLinePrefix) - 1] == '.') {
        std::istringstream in(name + sizeof(kLinePrefix));
        int64_t n = -1;
        if (in >> n)
            only = n;
    }
    bool changed = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (only >= 0 && size_t(only) != i)
            continue;
        const auto& line = lines[i];
        // The ends are worked out from the index and fraction, the real anchors, not from the
        // points stored in the line.
        PointI pts[2] = {m_state->GetEdgePoint(line.index1, line.fraction1),
                         m_state->GetEdgePoint(line.index2, line.fraction2)};
        const double dx = double(pts[0].x) - pts[1].x, dy = double(pts[0].y) - pts[1].y;
        const double length = std::hypot(dx, dy);
        // Ends on one pixel give no direction to extend along: they stay where they are.
        if (length > 0) {
            // Pushes both ends outwards by the handle distance. With ends (0,0) and (30,40) the
            // length is 50, so a distance of 10 gives u = 0.2 and offsets -6 and -8, and the ends
            // become (-6,-8) and (36,48).
            const double u = parameters.handleDistance[0] / length;
            const int32_t ox = RoundHalfAwayFromZero(dx * u), oy = RoundHalfAwayFromZero(dy * u);
            pts[0].x += ox;
            pts[0].y += oy;
            pts[1].x -= ox;
            pts[1].y -= oy;
        }
        int32_t types[2] = {1, 1};
        // The arrays behind this record are local to the loop pass, so a callback must copy what
        // it wants to keep.
        EnumData d;
        d.points = pts;
        d.intTypes = types;
        d.count = 2;
        d.type = EnumData::Type::OpenLine;
        d.flags = 8;
        if (callback(std::string(kLinePrefix) + "." + std::to_string(i), d, this))
            changed = true;
    }
    // The pixel line is renewed once after the loop, not for each line whose callback reports a
    // change.
    if (changed) {
        SetDirty(true);
        if (GetOutline())
            MarkPixelLineAsOld();
    }
}

std::vector<ExposedPointGroup> SSatinArea::ExposedPoints() const
{
    return {{7, "outline"}, {8, "hole"}, {6, kLinePrefix}};
}

// Copies settings only; the outline and direction lines are untouched. An object of another type
// leaves this one unchanged.
void SSatinArea::CopyProperties(const MyObject* other)
{
    const auto* o = Private::SameType<SSatinArea>(other, kObjectType);
    if (!o)
        return;
    density = o->density;
    compensation = o->compensation;
    patternNumber = o->patternNumber;
    edgeWalkUnderlay = o->edgeWalkUnderlay;
    zigZagUnderlay = o->zigZagUnderlay;
    centreLineTravel = o->centreLineTravel;
}

std::unique_ptr<MyObject> SSatinArea::ConvertObject(unsigned target, unsigned) const
{
    if (target == unsigned(kObjectType))
        return nullptr;
    return ConvertBetweenFillTypes(target, Shape(), true, this);
}

std::unique_ptr<MyObject> SSatinArea::Clone() const
{
    auto copy = CopyOfShape(*this);
    copy->CopyProperties(this);
    // The direction lines are not among the copied properties, so the state is copied separately,
    // after the shape it refers to.
    copy->m_state->Copy(*m_state);
    return copy;
}

QorSoftware::optional<unsigned> SSatinArea::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

// Reads and writes the same fields in the same order, so a change on one side needs the same
// change on the other. Reading accepts schemas 1 to 3 and throws for others before touching any
// member.
void SSatinArea::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    MyObjShapeWithHoles& shape = *Shape();
    auto& lines = m_state->Lines();
    if (ar.IsStoring()) {
        const unsigned s = schema.writeSchema;
        // Schema 1 is limited to 12, the highest number MapToNewPatternNumber accepts; a larger
        // one would come back as 0.
        ar << density << compensation << (s < 2 ? std::min<uint32_t>(patternNumber, 12) : patternNumber);
        ar.Wbool(centreLineTravel);
        ar << stitchLength;
        ar.Wbool(edgeWalkUnderlay);
        ar.Wbool(zigZagUnderlay);
        shape.Serialize(ar);
        ar << uint32_t(lines.size());
        for (const auto& l : lines)
            WriteLine(ar, l);
        return;
    }
    const unsigned s = schema.readSchema;
    if (s < 1 || s > 3)
        throw CBaseArchiver::BadSchema{};
    ar.ReadT(density, true);
    ar.ReadT(compensation, true);
    ar.ReadT(patternNumber, true);
    ar.Rbool(centreLineTravel, true);
    ar.ReadT(stitchLength, true);
    ar.Rbool(edgeWalkUnderlay, true);
    ar.Rbool(zigZagUnderlay, true);
    shape.Serialize(ar);
    // Dividing the remaining bytes by the record size, instead of multiplying the count, keeps a
    // huge count from overflowing the test.
    uint32_t count = 0;
    ar.ReadT(count, true);
    // The count is checked against the bytes that are left before anything is sized.
    if (ar.BytesRemaining() / kDirectionLineBytes < count)
        throw QorSoftware::Archivers::ReadRanOutOfBytes{};
    lines.resize(count);
    for (auto& l : lines)
        ReadLine(ar, l);
    // Files of schema 1 use the old pattern numbering; later schemas already store the new one.
    if (s == 1)
        patternNumber = MapToNewPatternNumber(patternNumber);
    if (GetOutline())
        MarkPixelLineAsOld();
    SetDirty(true);
}

void SSatinArea::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SSatinArea");
    {
        AutoKVTScope linesScope(writer, "directionLines");
        const auto& lines = m_state->Lines();
        writer.WriteKeyValue("count", ToString(int32_t(lines.size())));
        for (size_t i = 0; i < lines.size(); ++i)
            writer.WriteKeyValue(std::to_string(i),
                                 PositionText(lines[i].StartPosition()) + "," + PositionText(lines[i].EndPosition()));
    }
    writer.WriteKeyValue("density", ToString(density));
    writer.WriteKeyValue("patternNumber", ToString(patternNumber));
    writer.WriteKeyValue("compensation", ToString(compensation));
    writer.WriteKeyValue("centreLineTravel", ToString(centreLineTravel));
    writer.WriteKeyValue("edgeWalkUnderlay", ToString(edgeWalkUnderlay));
    writer.WriteKeyValue("stitchLength", ToString(stitchLength));
    writer.WriteKeyValue("zigZagUnderlay", ToString(zigZagUnderlay));
    WriteStartEndIndex(writer, *this);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

// Scales the outline, has satin runs computed along the direction lines, then sends each run to
// the context, tying the thread around longer moves.
void SSatinArea::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::StitchFrame(*this, ctx, [&] {
        const MyObjPtsWithCorners* outline = GetOutline();
        if (!outline || outline->points.empty())
            return;
        const std::vector<PointI> scaled = outline->GetScaledPoints(ctx.GetSx(), ctx.GetSy());
        CStitchManager::EnsureNeedleDown(ctx, scaled[size_t(Shape()->CheckedStartIndex())], EIsFirstStitch::Yes);
        // Trailing points equal to the first are dropped, as the shape is closed anyway: A B C D A
        // is passed on as four points. The types array keeps its full length, but only the first n
        // entries count.
        size_t n = scaled.size();
        if (n >= 3)
            while (n > 1 && scaled[n - 1] == scaled[0])
                --n;
        const std::vector<int32_t> types = IntTypes(*outline);
        std::vector<std::vector<PointI>> lines;
        CSatinArea_StitchShape(lines, scaled.data(), types.data(), int32_t(n), *this, m_state->Lines(),
                               CStitchManager::MakePatternInfo(ctx, int32_t(patternNumber)),
                               ShapePointsQorCurve2Handling());
        PointI last{0, 0};
        for (size_t i = 0; i < lines.size(); ++i) {
            auto& line = lines[i];
            // Removes consecutive repeats only, so a run may still return to an earlier point.
            line.erase(std::unique(line.begin(), line.end()), line.end());
            if (line.empty())
                continue;
            const PointI& first = line.front();
            const double dx = double(first.x) - last.x, dy = double(first.y) - last.y;
            // Measured from the end of the previous run in scaled units. A move of (30,40) has
            // length 50 and is tied before and after; one of (24,32) is exactly 40 and is not.
            const bool longMove = i > 0 && std::hypot(dx, dy) > 40;
            if (longMove)
                CStitchManager::AutoTieStitch(ctx, nullptr);
            // The run's first point is added here and once more by the loop below, with a
            // different last flag.
            ctx.Add(CEmbStitch(first, EmbStitchType::Stitch, true, false));
            if (longMove)
                CStitchManager::AutoTieStitch(ctx, nullptr);
            for (const PointI& p : line)
                ctx.Add(CEmbStitch(p, EmbStitchType::Stitch, true, true));
            last = line.back();
        }
    });
}

} // namespace ShapeListObjects
