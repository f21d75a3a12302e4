/*
 * Implements a fill whose rows follow guide lines: editing its points, storing it, copying it and
 * turning it into stitches. Points are addressed by dotted paths; most edits are offered to the
 * base class first and reach the guide lines if it declines, and an edit that succeeds marks the
 * object dirty. For stitching, CreateStitches runs StitchShapeImpl inside the common frame, which
 * scales the guide lines and contours, puts in a default line if none is usable, and hands
 * everything to CWaveFill. The settings travel separately from the geometry, so copying, storing
 * and stitching each list them field by field.
 */
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"

#include "CanFileManager/DecorativeFillsCommon.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/MultiLinePointPaths.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <deque>

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Guide line n has the path "vadadAderLine.n", with further parts for its points. The prefix with
// its dot is 14 characters long, which is the 14 passed to PointIndexAt below; renaming it means
// changing both.
constexpr const char* kLines = "vadadAderLine";

// A guide line the rows can follow: long enough, open, and not one point when scaled.
bool UsableGuideLine(const MyObjPtsWithCorners& line, const std::vector<PointI>& scaled)
{
    const auto& p = line.points;
    if (p.size() < 2)
        return false;
    if (!line.types.empty()) {
        // With a first type from 2 to 5 the second and the last but one point are compared, p[1]
        // with p[4] in a line of six; otherwise the two end points are. Lines without types skip
        // this test.
        const int32_t first = int32_t(line.types.front());
        const bool closed = first >= 2 && first <= 5 ? p.size() >= 6 && p[1] == p[p.size() - 2]
                                                     : p.back() == p.front();
        if (closed)
            return false;
    }
    // Ends that differ in the object can fall on one point after scaling, so the scaled line is
    // tested as well. This also catches closed lines without types.
    return scaled.size() >= 2 && !(scaled.front() == scaled.back());
}

} // namespace

// The other constructor delegates here, so m_lines exists from the start and the methods use it
// without a null test.
SVadadAderFill::SVadadAderFill() : m_lines(std::make_unique<Private::MyObjMultiLines>()) {}

SVadadAderFill::SVadadAderFill(const PointI* points, PointTypeView types, int32_t count) : SVadadAderFill()
{
    SetFillPoints(points, types, count);
}

SVadadAderFill::~SVadadAderFill() = default;

void SVadadAderFill::MakeDefaultGuideLine(std::vector<PointI>& points, std::vector<int32_t>& types) const
{
    // The bounding box runs from 65 to 195 and from 100 to 380, so its centre is the middle point
    // (130, 240). StitchShapeImpl uses that centre to move the line onto the shape.
    points = {{160, 100}, {190, 140}, {195, 170}, {180, 200}, {130, 240},
              {80, 280},  {65, 310},  {70, 340},  {100, 380}};
    types = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

bool SVadadAderFill::ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types,
                                      int32_t count, EModifyPointGroupOperation operation)
{
    // The base class handles its own groups, and its success ends the call. Paths it declines are
    // tried as guide lines.
    if (MyObjectFillCommon::ModifyPointGroup(path, points, types, count, operation))
        return true;
    // The helper takes an array of ECurvePointType, so the types are converted one by one. An
    // empty view becomes a null pointer, not an array of zeros.
    std::vector<ECurvePointType> t;
    if (!types.empty())
        for (int32_t i = 0; i < count; ++i)
            t.push_back(ECurvePointType(types[size_t(i)]));
    const auto r = ModifyPointGroup_MultiLine(path.str(), kLines, m_lines.get(), points, t.empty() ? nullptr : t.data(),
                                              count, operation, EIsQorBezierCurveAllowed::No);
    if (r != EPointHelperResult::Done)
        return false;
    SetDirty(true);
    return true;
}

bool SVadadAderFill::DeletePointGroup(const StrPointIx& path)
{
    if (MyObjectFillCommon::DeletePointGroup(path))
        return true;
    const std::string& p = path.str();
    if (!StartsWith(p, "vadadAderLine."))
        return false;
    size_t end = 0;
    const int32_t n = PointIndexAt(p, 14, end);
    // A missing or unreadable index and one past the last line are both refused before the erase.
    if (n < 0 || size_t(n) >= m_lines->lines.size())
        return false;
    m_lines->lines.erase(m_lines->lines.begin() + n);
    SetDirty(true);
    return true;
}

bool SVadadAderFill::DeletePoint(const StrPointIx& path)
{
    if (MyObjectFillCommon::DeletePoint(path))
        return true;
    // The limits 2 and 6 are the point counts that UsableGuideLine tests as well. A result other
    // than Done leaves the object unmarked.
    if (DeletePoint_MultiLine(path.str(), "vadadAderLine.", m_lines.get(), PtsRequiredOnLine{2, 6}, true) !=
        EPointHelperResult::Done)
        return false;
    SetDirty(true);
    return true;
}

bool SVadadAderFill::InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                                 EInsertPointMode mode, bool closed)
{
    if (MyObjectFillCommon::InsertPoint(path, point, type, mode, closed))
        return true;
    const std::string& p = path.str();
    if (!StartsWith(p, "vadadAderLine."))
        return false;
    size_t end = 0;
    const int32_t n = PointIndexAt(p, 14, end);
    if (n < 0)
        return false;
    // An index past the last line is not refused here: InsertPoint_Impl then gets a null line, and
    // its result decides.
    MyObjPtsWithCorners* line = size_t(n) < m_lines->lines.size() ? &m_lines->lines[size_t(n)] : nullptr;
    std::string rest = p.substr(end);
    // The separating dot is removed, so ".5" is passed on as "5". SetPoint hands its rest over
    // with the dot still there.
    if (!rest.empty() && rest.front() == '.')
        rest.erase(0, 1);
    // Guide lines are open, so false is passed whatever the caller gave for closed.
    if (InsertPoint_Impl(rest, line, point, type, mode, false) != EInsertPointResult::Inserted)
        return false;
    SetDirty(true);
    return true;
}

void SVadadAderFill::EnumPointData(const EnumCallback& callback, const char* group,
                                   const EnumPointParameters& parameters)
{
    // Null and an empty string both mean every group: the base class then gets null, and the guide
    // lines follow.
    const char* name = group && *group ? group : nullptr;
    const std::string p = name ? name : "";
    if (!name || p == "outline" || p == "hole" || p == "startEndIndex")
        MyObjectFillCommon::EnumPointData(callback, name, parameters);
    if (!name || StartsWith(p, kLines)) {
        // An empty search enumerates all guide lines. A longer path such as "vadadAderLine.1" is
        // passed whole, to pick out that one.
        const std::string sub = !name || p == kLines ? std::string() : p;
        if (EnumDataFnWithExactSearch(callback, m_lines.get(), kLines, sub, EnumData::Type::OpenLine, 0, this,
                                      ECornerizeLastPoints::No))
            SetDirty(true);
    }
}

void SVadadAderFill::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                              const EnumPointParameters& parameters)
{
    const std::string& p = path.str();
    // The prefix is tested first here, unlike in the other edits, because the base method returns
    // nothing that would tell whether it took the path.
    if (!StartsWith(p, "vadadAderLine.")) {
        MyObjectFillCommon::SetPoint(path, point, type, parameters);
        return;
    }
    size_t end = 0;
    const int32_t n = PointIndexAt(p, 14, end);
    if (n < 0 || size_t(n) >= m_lines->lines.size())
        return;
    if (SetPointFn_Outline(&m_lines->lines[size_t(n)], p.substr(end), point, type.Effective()))
        SetDirty(true);
}

std::vector<ExposedPointGroup> SVadadAderFill::ExposedPoints() const
{
    // These names are the groups that EnumPointData accepts, so the two lists must change
    // together.
    return {{7, "outline"}, {8, "hole"}, {8, "vadadAderLine"}, {1, "startEndIndex"}};
}

void SVadadAderFill::CopyProperties(const MyObject* other)
{
    // An object of another type, or none, leaves this one unchanged. Outline and guide lines are
    // not part of the properties.
    const auto* o = Private::SameType<SVadadAderFill>(other, kObjectType);
    if (!o)
        return;
    // The mask 31 covers the five named flags, and the higher bits stay those of this object. With
    // 33 here and 18 in the other the result is 32 + 18 = 50.
    flags = (flags & ~31u) | (o->flags & 31u);
    density = o->density;
    stitchLength = o->stitchLength;
    fillPattern = o->fillPattern;
    smooth = o->smooth;
    motifIsSingleRun = o->motifIsSingleRun;
    motifWidth = o->motifWidth;
    motifHeight = o->motifHeight;
    motifMinimumGap = o->motifMinimumGap;
    motifFitToLine = o->motifFitToLine;
    motifPatternNumber = o->motifPatternNumber;
    motifReverse = o->motifReverse;
    motifMirror = o->motifMirror;
    motifKerning = o->motifKerning;
    motifStitchLength = o->motifStitchLength;
}

std::unique_ptr<MyObject> SVadadAderFill::ConvertObject(unsigned target, unsigned) const
{
    // Null tells the caller that there is nothing to convert, as the target is this very type.
    if (target == unsigned(kObjectType))
        return nullptr;
    return ConvertBetweenFillTypes(target, Shape(), true, this);
}

std::unique_ptr<MyObject> SVadadAderFill::Clone() const
{
    auto copy = CopyOfShape(*this);
    copy->CopyProperties(this);
    // CopyProperties leaves out the guide lines, so they are copied on their own. A new setting
    // has to be added to CopyProperties to reach clones through it.
    m_lines->CopyTo(*copy->m_lines);
    return copy;
}

QorSoftware::optional<unsigned> SVadadAderFill::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

void SVadadAderFill::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        // The order of these fields is the stored format and must match the reading below step by
        // step. It differs from the declarations: motifMirror comes before motifFitToLine. The
        // bools are written as single bytes.
        ar << flags << smooth << density << stitchLength << fillPattern << uint8_t(motifIsSingleRun) << motifWidth
           << motifHeight << motifMinimumGap << uint8_t(motifMirror) << uint8_t(motifFitToLine) << motifPatternNumber
           << uint8_t(motifReverse) << uint8_t(motifKerning) << motifStitchLength;
        Shape()->Serialize(ar);
        m_lines->Serialize(ar, Private::MyObjMultiLines::ReadSchemaType::Schema0);
        return;
    }
    // A record with a newer schema is refused before a field is changed.
    if (schema.readSchema > 1)
        throw CBaseArchiver::BadSchema{};
    Private::ReadChecked(ar, flags, smooth, density, stitchLength, fillPattern);
    motifIsSingleRun = Private::ReadFlag(ar);
    Private::ReadChecked(ar, motifWidth, motifHeight, motifMinimumGap);
    motifMirror = Private::ReadFlag(ar);
    motifFitToLine = Private::ReadFlag(ar);
    Private::ReadChecked(ar, motifPatternNumber);
    motifReverse = Private::ReadFlag(ar);
    motifKerning = Private::ReadFlag(ar);
    Private::ReadChecked(ar, motifStitchLength);
    Shape()->Serialize(ar);
    m_lines->Serialize(ar, Private::MyObjMultiLines::ReadSchemaType::Schema0);
    // The points have been replaced, so whatever was derived from the old ones has to be made
    // anew.
    SetDirty(true);
}

void SVadadAderFill::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    // The keys follow in alphabetical order, and the flag bits are written as separate booleans.
    // Bits beyond the five named ones do not appear.
    AutoKVTScope scope(writer, "SVadadAderFill");
    writer.WriteKeyValue("density", ToString(density));
    writer.WriteKeyValue("fillPattern", ToString(fillPattern));
    writer.WriteKeyValue("flip", ToString(bool(flags & Flip)));
    writer.WriteKeyValue("mirror", ToString(bool(flags & Mirror)));
    writer.WriteKeyValue("motifFitToLine", ToString(motifFitToLine));
    writer.WriteKeyValue("motifHeight", ToString(motifHeight));
    writer.WriteKeyValue("motifIsSingleRun", ToString(motifIsSingleRun));
    writer.WriteKeyValue("motifKerning", ToString(motifKerning));
    writer.WriteKeyValue("motifMinimumGap", ToString(motifMinimumGap));
    writer.WriteKeyValue("motifMirror", ToString(motifMirror));
    writer.WriteKeyValue("motifPatternNumber", ToString(motifPatternNumber));
    writer.WriteKeyValue("motifReverse", ToString(motifReverse));
    writer.WriteKeyValue("motifStitchLength", ToString(motifStitchLength));
    writer.WriteKeyValue("motifWidth", ToString(motifWidth));
    writer.WriteKeyValue("randomize", ToString(bool(flags & Randomize)));
    writer.WriteKeyValue("regeneratePts", ToString(bool(flags & RegeneratePoints)));
    writer.WriteKeyValue("smooth", ToString(smooth));
    writer.WriteKeyValue("stitchLength", ToString(stitchLength));
    writer.WriteKeyValue("useMotif", ToString(bool(flags & UseMotif)));
    WriteStartEndIndex(writer, *this);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SVadadAderFill::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::StitchFrame(*this, ctx, [&] { StitchShapeImpl(ctx); });
}

void SVadadAderFill::StitchShapeImpl(ICreateStitchesContext& ctx) const
{
    const double sx = ctx.GetSx(), sy = ctx.GetSy();
    PointI start, end;
    if (Private::ScaledStartEnd(ctx, *Shape(), start, end))
        CStitchManager::EnsureNeedleDown(ctx, start, EIsFirstStitch::Yes);
    std::deque<std::vector<PointI>> lines;
    std::deque<std::vector<int32_t>> lineTypes;
    // Skipped lines are left out of both deques, so each entry of lines keeps its types at the
    // same index.
    for (const auto& line : m_lines->lines) {
        std::vector<PointI> scaled = line.GetScaledPoints(sx, sy);
        if (!UsableGuideLine(line, scaled))
            continue;
        lines.push_back(std::move(scaled));
        lineTypes.push_back(Private::IntTypes(line.types));
    }
    const QorSoftware::FillShapeInfo info = Private::ScaledContours(ctx, *Shape());
    if (lines.empty()) {
        std::vector<PointI> points;
        std::vector<int32_t> types;
        MakeDefaultGuideLine(points, types);
        // The default line is moved, not scaled, so that its box centre meets that of the shape. A
        // shape from x = 1000 to 1400 has its centre at 1200, which gives dx = 1200 - 130 = 1070.
        // The sums are taken in 64 bits, as two large coordinates can exceed 32. Without contour
        // points the line stays where it is.
        if (!info.points.empty()) {
            using QorSoftware::Maths::GetBoundingRectangle;
            const auto big = GetBoundingRectangle(info.points.data(), int(info.points.size()));
            const auto own = GetBoundingRectangle(points.data(), int(points.size()));
            const int64_t dx = (int64_t(big.left) + big.right) / 2 - (int64_t(own.left) + own.right) / 2;
            const int64_t dy = (int64_t(big.top) + big.bottom) / 2 - (int64_t(own.top) + own.bottom) / 2;
            for (PointI& p : points)
                p = {int32_t(p.x + dx), int32_t(p.y + dy)};
        }
        lines.push_back(std::move(points));
        lineTypes.push_back(std::move(types));
    }
    QorSoftware::CWaveFill g;
    g.optimise = true;
    g.SetShapePoints(info.points, info.types, info.counts, info.startIndex, info.endIndex, true);
    g.SetGuideLines(lines, lineTypes);
    g.mirror = flags & Mirror;
    g.flip = flags & Flip;
    g.randomize = flags & Randomize;
    g.regeneratePoints = flags & RegeneratePoints;
    g.smooth = smooth;
    g.density = double(density);
    // The stored values are unsigned, and one above INT32_MAX would turn negative in the cast, so
    // it is capped.
    g.stitchLength = int32_t(std::min<uint32_t>(stitchLength, INT32_MAX));
    g.fillPattern = int32_t(std::min<uint32_t>(fillPattern, INT32_MAX));
    if (!(flags & UseMotif)) {
        g.MakeStitches(ctx);
        return;
    }
    // Motif rows replace the density set above by density plus motif height, with the defaults 20
    // + 80 = 100.
    g.density = double(density) + double(motifHeight);
    // In the order of the record: id, width, height, reverse, mirror, gap, fit, run, length, kerning.
    const MotifParameters::MotifLineParams m{{uint32_t(motifPatternNumber), uint32_t(motifWidth), uint32_t(motifHeight), motifReverse, motifMirror},
                                             uint32_t(motifMinimumGap), motifFitToLine, motifIsSingleRun ? 0u : 1u, uint32_t(stitchLength), motifKerning};
    g.MakeMotifStitches(ctx, m);
}

} // namespace ShapeListObjects
