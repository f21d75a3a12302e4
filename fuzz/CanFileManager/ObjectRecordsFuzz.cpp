// Reads a stream of object records until the data ends or a record is refused; every
// object read is described and written again. Next to the classes the factory
// registers (line objects and groups among them), a probe class (id 28) reads one
// point store or density record per schema (0 points, 1 typed points, 2 shape with
// holes, 3 multi-lines, 4 multi-lines of a schema that is refused, 5 and 6 fill
// density in its object-file and design forms, 7 appliqué settings, 8 satin column points), then
// edits and writes back what it read: multi-lines through their point paths, columns rung by rung.
// Line objects (the satin line among them) read are stitched, edited point by point, cloned and
// converted; satin lines go through the border maker when their width is a real one;
// pattern fills through their shape, tile point and rotation paths, then cloned and stitched;
// satin areas through their direction lines as well; composite areas through their
// tile point, emboss and part paths, broken apart and stitched.
// Legacy columns, feathers and rings are edited, stitched, cloned and converted.
// Appliqué drawings are stitched, edited at their tile point and converted to and from the
// design model's appliqué record.
// Crosshatch, echo, motif, speciality and multi-wave fills are edited through their
// own paths, stitched, cloned and converted into every fill type.
// Satin-like wrappers (around the probe, whose column's emboss lines they read, or any
// other record) are edited through their emboss and wrapped paths, stitched, cloned,
// copied and changed into every column kind.
// Feathered satins and tapered motifs are edited rung by rung, stitched, cloned and copied;
// tapered motifs are stitched once more with a small stand-in motif.
// Richelieu bars are edited along their column, cloned and stitched with a stand-in bars
// generator that answers the column's rungs as bars and travel counts taken from the point
// types, then with the library's own bars.
// Satin columns are edited rung by rung, their marker threads set, cloned and stitched.
// The four column kinds are converted into each other, their wrapper and satin areas.
// Pattern fills are stitched against a made system fill database (patterns 21 to 25).
// Motif lines and motif fills stitch through the motif subsystem over a list holding the default motif.
// Every object read is summarised in plain text and RTF, with its parts; the RTF must be
// a balanced document.
// Any input must end in objects, skipped records or a reported failure; never a crash,
// a hang or an allocation larger than the input.
#include "CanFileManager/AppliqueVodData.h"
#include "CanFileManager/ColourDataArchive.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/MultiLinePointPaths.h"
#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/GroupObject.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObjectRW.h"
#include "ObjectSummary/tests/SummaryTestSupport.h"
#include "CanFileManager/PointRecords.h"
#include "CanFileManager/RichelieuBars.h"
#include "CanFileManager/SystemFills.h"
#include "CanFileManager/tests/PlainColumn.h"
#include "Databases/MotifDatabase.h"
#include "MotifManager/MotifManager.h"
#include "MotifManager/MotifPointRun.h"
#include "MotifManager/MultiMotifCachedDb.h"
#include "Qh4/IO/Qh4Exception.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <stdexcept>

using namespace ShapeListObjects;
using QorSoftware::CBaseArchiver;

namespace {

// Rasterising a curve takes memory in proportion to its extent; edits that do so are
// tried on geometry of a real design's size.
bool Bounded(const std::vector<PointI>& points)
{
    for (const PointI& p : points)
        if (p.x < -20000 || p.x > 20000 || p.y < -20000 || p.y > 20000)
            return false;
    return points.size() <= 2000;
}

// A satin border asks for stitches in proportion to its width over its density at
// every corner: lines wider than 100 mm are not stitched (the maker sees the width as
// a signed value, so the negative ones are).
constexpr int32_t kSatinWidthLimit = 1000;

bool LineBounded(const LineObjectBase& line)
{
    if (const auto* satin = dynamic_cast<const SSatinLine*>(&line))
        if (int32_t(satin->width) > kSatinWidthLimit)
            return false;
    return Bounded(line.Store().points);
}

class ColumnProbe : public Testing::PlainColumn {
public:
    void Edit()
    {
        const PointI to{7, -7};
        SetPoint("column.1", &to, CurvePointType{}, EnumPointParameters());
        EnumPointData([](const std::string&, EnumData&, const MyObject*) { return true; }, nullptr,
                      EnumPointParameters());
        (void)GetFirstPoint(nullptr);
        (void)GetLastPoint(nullptr);
        if (Bounded(Column().points)) {
            CurvePointType corner;
            corner.type = ECurvePointType::CornerPoint;
            for (const char* path : {"column.1", "column.4", "column.8", "column.13"})
                InsertPoint(path, {5, 5}, corner, EInsertPointMode::Plain);
        }
        DeletePoint("column.2");
        DeletePoint("column.7");
    }
};

class Probe : public MyObjectT<ObjectTypes(28), 1> {
public:
    MyObjPts points;
    MyObjPtsWithCorners typed;
    MyObjShapeWithHoles shape;
    Private::MyObjMultiLines lines;
    Properties::FillDensityData2 density;
    AppliqueVodData applique;
    ColumnProbe column;
    unsigned schema = 1;

    void Serialize(CBaseArchiver& ar, SchemaTriple s) override
    {
        if (ar.IsStoring()) {
            Write(ar);
            return;
        }
        schema = s.readSchema;
        switch (schema) {
        case 0: points.Serialize(ar); break;
        case 1: typed.Serialize(ar); break;
        case 2: shape.Serialize(ar); break;
        case 3: lines.Serialize(ar, Private::MyObjMultiLines::ReadSchemaType::Schema0); break;
        case 4: lines.Serialize(ar, Private::MyObjMultiLines::ReadSchemaType(1)); break;
        case 5: density.SerializeCD(ar); break;
        case 6: density.SerializeEmb(ar); break;
        case 7: ReadAppliqueData(ar, applique); break;
        case 8: column.Serialize(ar, s); break;
        default: throw CBaseArchiver::BadSchema{};
        }
    }
    void Write(CBaseArchiver& ar)
    {
        switch (schema) {
        case 0: points.Serialize(ar); break;
        case 1: typed.Serialize(ar); break;
        case 2: shape.Serialize(ar); break;
        case 5: density.SerializeCD(ar); break;
        case 6: density.SerializeEmb(ar); break;
        case 7: WriteAppliqueData(ar, applique); break;
        case 8: column.Serialize(ar, SchemaTriple{}); break;
        default: lines.Serialize(ar, Private::MyObjMultiLines::ReadSchemaType::Schema0); break;
        }
    }
    // Moves the second point of every typed line read, in both path forms.
    void Edit()
    {
        const PointI to{7, -7};
        auto edit = [&](MyObjPtsWithCorners& s) {
            try {
                SetPointFn_Outline(&s, ".1", &to, kKeepPointType);
                SetPointFn_Column(&s, "..4", &to, 4);
            } catch (const std::out_of_range&) {
            }
            (void)s.PerpendicularAt(0, 5.0);
            (void)s.GetScaledPoints(0.5, 3.0);
        };
        edit(typed);
        if (shape.outline)
            edit(*shape.outline);
        for (auto& h : shape.holes)
            edit(h);
        for (auto& l : lines.lines)
            edit(l);
        EditLines();
        column.Edit();
        density.FixDensityOutOfRange();
        density.SortByPosition();
    }

    // The multi-line point paths over the lines read.
    void EditLines()
    {
        const auto count = [](const std::string&, EnumData&, const MyObject*) { return false; };
        for (const char* search : {"", "emboss.0", "emboss.1.2"})
            EnumDataFnWithExactSearch(count, &lines, "emboss", search, EnumData::Type::OpenLine, 0, this,
                                      ECornerizeLastPoints::Yes);
        const PointI pts[2] = {{1, 1}, {2, 2}};
        const ECurvePointType types[2] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
        ModifyPointGroup_MultiLine("emboss.0", "emboss", &lines, pts, types, 2, EModifyPointGroupOperation::Replace,
                                   EIsQorBezierCurveAllowed::No);
        for (const char* path : {"emboss.0.1", "emboss..1.1", "emboss.2x0"})
            DeletePoint_MultiLine(path, "emboss.", &lines, PtsRequiredOnLine{2, 6}, true);
        ModifyPointGroup_MultiLine("emboss", "emboss", &lines, pts, types, 2, EModifyPointGroupOperation::Add,
                                   EIsQorBezierCurveAllowed::No);
    }

    std::vector<ExposedPointGroup> ExposedPoints() const override { return {}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<Probe>(); }
    void CopyProperties(const MyObject*) override {}
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override { return nullptr; }
    // A wrapper around the probe reads these lines after the probe's record.
    const SelfEmboss* GetSelfEmboss() const override { return column.GetSelfEmboss(); }
    SelfEmboss* GetSelfEmboss() override { return column.GetSelfEmboss(); }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple) const override { return schema; }
    void WriteKeyValue(IKeyValueTreeWriter&) const override {}
    const PointI* GetFirstPoint(std::string*) const override { return nullptr; }
    const PointI* GetLastPoint(std::string*) const override { return nullptr; }
    void CreateStitches(ICreateStitchesContext&) const override {}
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

void RegisterProbe(const Factory::FactoryLock&)
{
    Factory::FactorySingleton::instance().Register(28, &Factory::ProductCreatorT<Probe>);
}

// Point edits in both line forms, then the copies every editor makes.
void EditLine(LineObjectBase& line)
{
    CurvePointType smooth;
    smooth.type = ECurvePointType::BezierSmooth;
    CurvePointType corner;
    corner.overrideType = ECurvePointType::CornerPoint;
    line.InsertPoint("outline.3", {1, 1}, smooth, EInsertPointMode::Checked);
    line.InsertPoint("outline.1", {2, 2}, corner, EInsertPointMode::Plain);
    line.InsertPoint("outline.-1", {3, 3}, CurvePointType{}, EInsertPointMode::Plain);
    line.DeletePoint("outline.4");
    line.DeletePoint("outline.0");
    (void)line.GetFirstPoint(nullptr);
    (void)line.GetLastPoint(nullptr);
    (void)line.Clone();
    for (unsigned target : {3u, 4u, 5u, 6u, 16u, 39u})
        (void)line.ConvertObject(target, 0);
}

bool IsLegacy(const MyObject& o)
{
    switch (o.ObjectName()) {
    case ObjectTypes::LegacyCircleStitch:
    case ObjectTypes::LegacyColumnStitch:
    case ObjectTypes::LegacyCurvedColumn:
    case ObjectTypes::LegacyCurvedFeather:
    case ObjectTypes::LegacyCircleColumn:
    case ObjectTypes::LegacyCurvedFeatherOneSide: return true;
    default: return false;
    }
}

// Every path digit, an enumeration that moves the points, stitching, copies and
// every conversion the legacy types know.
void EditLegacy(MyObject& o)
{
    const PointI to{-5, 9};
    for (const char* prefix : {"column.", "circle."})
        for (char c = '0'; c <= '9'; ++c)
            o.SetPoint(std::string(prefix) + c, &to, CurvePointType{}, EnumPointParameters());
    o.EnumPointData(
        [](const std::string&, EnumData& d, const MyObject*) {
            for (uint32_t i = 0; i < d.count; ++i)
                d.points[i].x += 1;
            return true;
        },
        nullptr, EnumPointParameters());
    // A widened column closes with one stitch per 8 or 80 units of widening, so huge
    // compensations or coordinates ask for that many stitches: stitched when modest.
    uint32_t compensation = 0;
    if (const auto* c = dynamic_cast<const _Legacy_SColumnStitch*>(&o))
        compensation = c->compensation;
    else if (const auto* c = dynamic_cast<const _Legacy_SCurvedColumn*>(&o))
        compensation = c->compensation;
    else if (const auto* c = dynamic_cast<const _Legacy_SCircleColumn*>(&o))
        compensation = c->compensation;
    int64_t extent = 0;
    o.EnumPointDataRO(
        [&](const std::string&, const EnumData& d, const MyObject*) {
            for (uint32_t i = 0; i < d.count; ++i)
                extent = std::max({extent, std::abs(int64_t(d.points[i].x)), std::abs(int64_t(d.points[i].y))});
        },
        nullptr, EnumPointParameters());
    if (compensation <= 1000 && extent <= 100000) {
        auto ctx = ICreateStitchesContext::MakeDefault(1.5, 0.5, {});
        o.CreateStitches(*ctx);
    }
    (void)o.GetFirstPoint(nullptr);
    (void)o.GetLastPoint(nullptr);
    (void)o.Clone();
    for (unsigned target : {12u, 14u, 17u, 29u, 30u, 37u})
        for (unsigned option : {0u, 1u})
            (void)o.ConvertObject(target, option);
}

bool FillBounded(const SFillStitch& fill)
{
    for (const MyObjPtsWithCorners* run : fill.Shape()->OutlineAndHoles())
        if (!Bounded(run->points))
            return false;
    return true;
}

// The fill's own paths and the common ones, then its copies and its stitching.
void EditFill(SFillStitch& fill)
{
    CurvePointType corner;
    corner.type = ECurvePointType::CornerPoint;
    const PointI to{3, 4};
    const EnumPointParameters parameters(1.0f);
    for (const char* path : {"startEndIndex.0", "startEndIndex.1", "tilePoint.0", "rotationHandles.1", "hole.0.1",
                             "outline.2"})
        fill.SetPoint(path, &to, corner, parameters);
    fill.EnumPointData([](const std::string&, EnumData&, const MyObject*) { return true; }, nullptr, parameters);
    fill.InsertPoint("outline.1", to, corner, EInsertPointMode::Plain);
    fill.InsertPoint("hole.0.1", to, corner, EInsertPointMode::Checked);
    fill.DeletePoint("outline.0");
    fill.DeletePoint("hole.0.1");
    fill.DeletePointGroup("hole.1");
    for (uint32_t i = 0; i < 3; ++i)
        if (auto thread = fill.GetInternalThreadAt(i))
            fill.SetInternalThreadAt(i, *thread);
    (void)fill.GetFirstPoint(nullptr);
    (void)fill.GetLastPoint(nullptr);
    (void)fill.Clone();
    if (FillBounded(fill)) {
        std::vector<PointI> points;
        std::vector<int32_t> types, counts;
        PrepareScaledShapeInfo(points, types, counts, 0.5, 2.0, *fill.Shape());
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        fill.CreateStitches(*ctx);
    }
}

// Contours too long for a hoop give no piece, which bounds the memory; refitting a
// grown piece takes time in proportion to its length and to how far a first fit strays,
// so it is stitched on geometry and margins of a real design's size.
constexpr int kDesignMargin = 2000;

void EditAppliqueDrawing(SAppliqueDrawing& d)
{
    bool bounded = !d.pieceMargin || std::abs(*d.pieceMargin) <= kDesignMargin;
    for (const MyObjPtsWithCorners* run : d.Shape()->OutlineAndHoles())
        bounded = bounded && Bounded(run->points);
    if (bounded) {
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 0.5, {});
        d.CreateStitches(*ctx);
    }
    const PointI handle{3, 4};
    d.SetPoint("appliqueTilePoint.1", &handle, CurvePointType{}, EnumPointParameters(1.0f));
    d.DeletePointGroup("hole.0");
    d.InsertPoint("hole.1.2", {1, 1}, CurvePointType{}, EInsertPointMode::Plain);
    QorSoftware::Qh4::AppliqueData record;
    Convert(d, record);
    SAppliqueDrawing back;
    Convert(record, back);
    (void)d.Clone();
}

// Direction lines drawn, generated and edited, then copies and stitching.
void EditSatinArea(SSatinArea& area)
{
    const PointI to{3, 4};
    CurvePointType corner;
    corner.type = ECurvePointType::CornerPoint;
    const EnumPointParameters parameters(1.0f);
    area.EnumPointData([](const std::string&, EnumData&, const MyObject*) { return true; }, nullptr, parameters);
    for (const char* path : {"directionLine.0.1", "directionLine.1.0", "startEndIndex.0", "outline.1"})
        area.SetPoint(path, &to, corner, parameters);
    const MyObjPtsWithCorners* outline = area.GetOutline();
    const bool bounded = !outline || Bounded(outline->points);
    if (bounded) {
        area.InsertPoint("outline.1", to, corner, EInsertPointMode::Plain);
        area.AddDirectionLine(0.5, 1.5);
    }
    for (const char* path : {"outline.0", "outline.2", "directionLine.0", "hole.0.1"})
        area.DeletePoint(path);
    area.DeletePointGroup("hole.0");
    (void)area.Clone();
    if (bounded) {
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        area.CreateStitches(*ctx);
        area.GenerateArbitraryDirectionLine();
        area.GenerateDirectionLinesOnControlPairs();
    }
}

bool AreaBounded(const SArea& area)
{
    const MyObjShapeWithHoles* shape = area.GetFillShapeData();
    if (!shape)
        return true;
    size_t points = 0;
    for (const MyObjPtsWithCorners* run : shape->OutlineAndHoles()) {
        if (!Bounded(run->points))
            return false;
        points += run->points.size();
    }
    for (const auto& line : area.GetSelfEmboss()->lines)
        if (!Bounded(line.points))
            return false;
    return points <= 2000 && shape->holes.size() <= 50 && std::abs(area.appliquePieceMargin) <= kDesignMargin;
}

// The tile point, emboss and part paths, the threads, copies, break-apart and stitching.
void EditArea(SArea& area)
{
    const PointI to{3, 4};
    CurvePointType corner;
    corner.type = ECurvePointType::CornerPoint;
    const EnumPointParameters parameters(1.0f);
    area.EnumPointData([](const std::string&, EnumData&, const MyObject*) { return true; }, nullptr, parameters);
    for (const char* path : {"appliqueTilePoint.0", "appliqueTilePoint.1", "emboss.0.1", "emboss..1.0", "outline.1",
                             "startEndIndex.0"})
        area.SetPoint(path, &to, corner, parameters);
    area.InsertPoint("emboss.0.1", to, corner, EInsertPointMode::Plain);
    area.DeletePoint("emboss.0.0");
    area.DeletePointGroup("emboss.1");
    for (uint32_t i = 0; i < 4; ++i)
        if (auto thread = area.GetInternalThreadAt(i))
            area.SetInternalThreadAt(i, *thread);
    (void)area.GetFirstPoint(nullptr);
    (void)area.Clone();
    if (!AreaBounded(area))
        return;
    area.InsertPoint("outline.1", to, corner, EInsertPointMode::Plain);
    area.DeletePoint("outline.0");
    (void)area.BreakApart(QorSoftware::Qh4::MakeSoldierBlue(), true, true, 1);
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    area.CreateStitches(*ctx);
}

bool IsDecorativeFill(const MyObject& o)
{
    switch (o.ObjectName()) {
    case ObjectTypes::MotifFill:
    case ObjectTypes::SpecialityFill:
    case ObjectTypes::CrosshatchFill:
    case ObjectTypes::VadadAderFill:
    case ObjectTypes::EchoFill:
    case ObjectTypes::CurvedCrosshatchFill: return true;
    default: return false;
    }
}

void EditDecorativeFill(MyObjectWithHoles& fill)
{
    CurvePointType corner;
    corner.type = ECurvePointType::CornerPoint;
    const PointI to{3, 4};
    const EnumPointParameters parameters(1.0f);
    bool bounded = true;
    for (const MyObjPtsWithCorners* run : fill.Shape()->OutlineAndHoles())
        bounded = bounded && Bounded(run->points);
    if (auto* wave = dynamic_cast<SVadadAderFill*>(&fill))
        for (const auto& line : wave->GuideLines().lines)
            bounded = bounded && Bounded(line.points);
    if (bounded) {
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        fill.CreateStitches(*ctx);
        // Motif fills ask for their motifs without a default: once more with a small
        // zigzag answering every number, which reaches the fill generator.
        if (fill.ObjectName() == ObjectTypes::MotifFill) {
            MotifRun::GetTheMockMotifGetter().function = [](const MotifRun::MotifIdentifier&, bool) {
                static const auto motif = [] {
                    auto m = std::make_shared<MotifRun::CPointRunMotif>();
                    const PointI points[] = {{0, 0}, {10, -10}, {20, 10}, {30, 0}};
                    m->SetupFromPoints(points, 4, nullptr);
                    return m;
                }();
                return std::shared_ptr<const MotifRun::IMotif>(motif);
            };
            auto again = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
            fill.CreateStitches(*again);
            MotifRun::GetTheMockMotifGetter().function = nullptr;
        }
        for (unsigned target : {13u, 18u, 19u, 20u, 22u, 25u, 30u, 33u, 40u, 41u, 42u})
            (void)fill.ConvertObject(target, 0);
        fill.EnumPointData([](const std::string&, EnumData&, const MyObject*) { return true; }, nullptr, parameters);
    }
    for (const char* path : {"startEndIndex.0", "curveRadius.2", "radialPoint.0", "vadadAderLine.0.1", "hole.0.1",
                             "outline.2"})
        fill.SetPoint(path, &to, corner, parameters);
    fill.InsertPoint("vadadAderLine.0.1", to, corner, EInsertPointMode::Plain);
    fill.DeletePoint("vadadAderLine.0.0");
    fill.DeletePointGroup("vadadAderLine.0");
    fill.DeletePointGroup("hole.0");
    (void)fill.Clone();
}

// Every point the wrapper enumerates, the emboss lines and the wrapped object's.
bool SatinLikeBounded(const SContinuousSatinLike& w)
{
    bool bounded = true;
    size_t points = 0;
    w.EnumPointDataRO(
        [&](const std::string&, const EnumData& d, const MyObject*) {
            if (!d.points)
                return;
            bounded = bounded && Bounded(std::vector<PointI>(d.points, d.points + d.count));
            points += d.count;
        },
        nullptr, EnumPointParameters());
    return bounded && points <= 2000;
}

void EditSatinLike(SContinuousSatinLike& w)
{
    CurvePointType corner;
    corner.type = ECurvePointType::CornerPoint;
    const PointI to{3, 4};
    const EnumPointParameters parameters(1.0f);
    const bool bounded = SatinLikeBounded(w);
    if (bounded)
        w.EnumPointData([](const std::string&, EnumData&, const MyObject*) { return true; }, nullptr, parameters);
    for (const char* path : {"emboss.0.1", "emboss..1.0", "emboss.x", "column.1", "outline.0"})
        w.SetPoint(path, &to, corner, parameters);
    if (bounded) {
        w.InsertPoint("emboss.0.1", to, corner, EInsertPointMode::Plain);
        w.InsertPoint("column.3", to, corner, EInsertPointMode::Plain);
    }
    w.DeletePoint("emboss.0.1");
    w.DeletePoint("column.2");
    w.DeletePointGroup("emboss.1");
    const PointI line[2] = {{1, 1}, {2, 2}};
    const int32_t types[2] = {1, 1};
    w.ModifyPointGroup("emboss", line, types, 2, EModifyPointGroupOperation::Add);
    for (uint32_t i = 0; i < 3; ++i)
        if (auto thread = w.GetInternalThreadAt(i))
            w.SetInternalThreadAt(i, *thread);
    (void)w.GetFirstPoint(nullptr);
    (void)w.GetLastPoint(nullptr);
    auto clone = w.Clone();
    w.CopyProperties(clone.get());
    if (!SatinLikeBounded(w))
        return;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    w.CreateStitches(*ctx);
    if (auto* other = clone ? clone->GetAsContinuousSatinLike() : nullptr)
        for (unsigned kind : {29u, 31u, 32u, 35u})
            if (other->ConvertInternalSatin(kind, 0))
                w.MakeSameCompositeType(other, 0);
    for (unsigned kind : {29u, 31u, 32u, 35u, 13u, 30u})
        w.ConvertInternalSatin(kind, 0);
}

// Every conversion of a column and the column made anew of every kind over its
// points; the areas hold as many outline points and direction lines as the column.
void ConvertColumn(const SContinuousSatinBase& column)
{
    if (!Bounded(column.Column().points))
        return;
    for (unsigned target : {13u, 29u, 30u, 31u, 32u, 35u, 37u, 0u})
        for (unsigned option : {0u, 1u})
            (void)column.ConvertObject(target, option);
    (void)column.ConvertToSatinArea();
    const auto& c = column.Column();
    if (c.types.size() != c.points.size())
        return;
    std::vector<int32_t> types;
    for (ECurvePointType t : c.types)
        types.push_back(int32_t(t));
    for (int32_t kind = 0; kind <= 4; ++kind)
        (void)MakeSatinContinuous(c.points.data(), types.data(), int32_t(c.points.size()), kind);
}

// Column paths, stitching on geometry of a real design's size, copies.
// A small zigzag with level ends, the motif the tapered motifs repeat.
class FuzzMotif final : public MotifRun::IMotif {
public:
    void ExtractPoints(std::vector<PointI>& points, std::vector<uint8_t>& flags) const override
    {
        points = {{0, 10}, {10, 0}, {20, 20}, {30, 10}};
        flags = {1, 0, 0, 1};
    }
};

void EditSatinColumn(SContinuousSatinBase& column)
{
    const PointI to{-5, 9};
    CurvePointType corner;
    corner.type = ECurvePointType::CornerPoint;
    column.SetPoint("column.1", &to, corner, EnumPointParameters());
    column.EnumPointData([](const std::string&, EnumData&, const MyObject*) { return true; }, nullptr,
                         EnumPointParameters());
    if (Bounded(column.Column().points)) {
        for (const char* path : {"column.1", "column.8"})
            column.InsertPoint(path, {5, 5}, corner, EInsertPointMode::Plain);
        auto ctx = ICreateStitchesContext::MakeDefault(1.5, 0.5, {});
        column.CreateStitches(*ctx);
        // Tapered motifs again with a motif to repeat, which reaches their generator.
        if (column.ObjectName() == ObjectTypes::TaperedMotifs) {
            MotifRun::GetTheMockMotifGetter().function = [](const MotifRun::MotifIdentifier&, bool) {
                static const auto motif = std::make_shared<const FuzzMotif>();
                return std::shared_ptr<const MotifRun::IMotif>(motif);
            };
            column.CreateStitches(*ctx);
            MotifRun::GetTheMockMotifGetter().function = nullptr;
        }
    }
    column.DeletePoint("column.2");
    (void)column.GetFirstPoint(nullptr);
    (void)column.GetLastPoint(nullptr);
    auto copy = column.Clone();
    if (copy)
        copy->CopyProperties(&column);
    ConvertColumn(column);
}

// Every rung a bar, the column points as travel, counts as odd as the point types make them.
class RungBars final : public QorSoftware::IRichelieuBarsGenerator {
public:
    void GetRichelieuBars(const QorSoftware::CRichelieuBars& g, double, std::vector<PointI>& bars,
                          std::vector<PointI>& travel, std::vector<int32_t>& counts) override
    {
        Answer(g, bars, travel, counts);
    }
    void GetRichelieuBars(const QorSoftware::CRichelieuBars& g, int32_t, std::vector<PointI>& bars,
                          std::vector<PointI>& travel, std::vector<int32_t>& counts) override
    {
        Answer(g, bars, travel, counts);
    }

private:
    static void Answer(const QorSoftware::CRichelieuBars& g, std::vector<PointI>& bars, std::vector<PointI>& travel,
                       std::vector<int32_t>& counts)
    {
        bars.assign(g.shapePoints.begin(), g.shapePoints.begin() + long(g.shapePoints.size() / 2 * 2));
        travel = g.shapePoints;
        counts.clear();
        for (int32_t f : g.shapeFlags)
            counts.push_back(f - 2);
    }
};

// The column's point paths, the copies, then the bars over bounded geometry.
void EditRichelieuBars(SRichelieuBars& bars)
{
    const PointI to{7, -7};
    CurvePointType corner;
    corner.type = ECurvePointType::CornerPoint;
    bars.SetPoint("column.1", &to, corner, EnumPointParameters());
    bars.DeletePoint("column.2");
    (void)bars.Clone();
    SRichelieuBars copy;
    copy.CopyProperties(&bars);
    ConvertColumn(bars);
    // Every bar is stitched in steps of a few units: small columns of modest bars only.
    const auto& points = bars.Column().points;
    const bool small = points.size() <= 64 && std::all_of(points.begin(), points.end(), [](const PointI& p) {
        return std::abs(int64_t(p.x)) <= 5000 && std::abs(int64_t(p.y)) <= 5000;
    });
    if (!small || bars.satinWidth < -1000 || bars.satinWidth > 1000)
        return;
    bars.InsertPoint("column.1", {5, 5}, corner, EInsertPointMode::Plain);
    static RungBars generator;
    QorSoftware::SetRichelieuBarsGenerator(&generator);
    for (int32_t type : {bars.type, 0, 1}) {
        bars.type = type;
        for (bool first : {true, false}) {
            bars.includeFirstLastBar = first;
            auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
            bars.CreateStitches(*ctx);
        }
    }
    QorSoftware::SetRichelieuBarsGenerator(nullptr);
    // Then this library's own bars, spaced by gap and by count.
    for (int32_t type : {0, 1}) {
        bars.type = type;
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        bars.CreateStitches(*ctx);
    }
}

// The underlays rasterise the sides widened by compensation percent; the control
// polygon, so widened, bounds how long those pixel lines can be.
bool ColumnBounded(const SContinuousSatin& c)
{
    const auto& p = c.Column().points;
    if (!Bounded(p) || c.compensation < -100 || c.compensation > 100)
        return false;
    double length = 0;
    for (size_t i = 1; i < p.size(); ++i)
        length += std::hypot(double(p[i].x) - p[i - 1].x, double(p[i].y) - p[i - 1].y);
    return length * (1 + std::abs(c.compensation) / 50.0) < 2e6;
}

void EditContinuousSatin(SContinuousSatin& c)
{
    const PointI to{7, -7};
    CurvePointType corner;
    corner.type = ECurvePointType::CornerPoint;
    c.SetPoint("column.1", &to, corner, EnumPointParameters());
    for (uint32_t i = 0; i < 3; ++i)
        if (auto thread = c.GetInternalThreadAt(i))
            c.SetInternalThreadAt(i, *thread);
    (void)c.Clone();
    if (ColumnBounded(c)) {
        c.InsertPoint("column.3", {5, 5}, corner, EInsertPointMode::Plain);
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 0.5, {});
        c.CreateStitches(*ctx);
    }
    c.DeletePoint("column.2");
    ConvertColumn(c);
}

// The motif generators over one motif record, made once per process.
void InstallMotifs()
{
    static const bool installed = [] {
        MotifRun::InstallMotifManager();
        const MTFDb_Motif& m = DefaultMotifRecord();
        auto text = [](int32_t v) { return std::to_string(v); };
        MotifRun::InstallMock({{"0", text(m.CategoryID), text(m.DefaultWidth), text(m.DefaultHeight), text(m.MinWidth),
                                text(m.MaxWidth), text(m.MinHeight), text(m.MaxHeight), text(m.DefaultRunLength),
                                text(m.DataType), m.DataArray, "0"}});
        return true;
    }();
    (void)installed;
}

} // namespace

// System patterns 21 to 25 without a file: every page a small tile. User patterns
// come from whatever user database the settings name (none in a bare run).
void MakeFillDatabase()
{
    static const bool made = [] {
        ISystemFills::Lock lock;
        lock.get()->SetMock([](const FillMock::Data& d) {
            FillMock::Result r;
            r.count = 5;
            if (d.bitmapRequest) {
                r.bitmap = std::make_unique<QorSoftware::Graphics::BWMap>(6, 4);
                r.bitmap->SetPixel(d.index % 6, 1);
            }
            return r;
        });
        return true;
    }();
    (void)made;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Factory::FactorySingleton::AddRegistrar(&RegisterProbe);
    MakeFillDatabase();
    InstallMotifs();
    QorSoftware::MemoryReadArchiverT<CBaseArchiver> ar(std::vector<uint8_t>(data, data + size));
    while (ar.BytesRemaining() > 0) {
        std::unique_ptr<MyObject> object;
        try {
            object = ReadObject(ar);
        } catch (const QorSoftware::Archivers::ReadRanOutOfBytes&) {
            break;
        } catch (const CorruptPointRecord&) {
            break;
        } catch (const QorSoftware::CorruptColourRecord&) {
            break; // a thread of a colour stitch past its varint's five bytes
        } catch (const std::out_of_range&) {
            break;
        } catch (const QorSoftware::libQh4::Qh4Exception&) {
            break; // a thread chunk cut short
        } catch (const GroupNestingTooDeep&) {
            break;
        }
        if (!object)
            continue;
        if (!SummaryTest::SummarisesInBothForms(*object))
            __builtin_trap();
        if (auto* probe = dynamic_cast<Probe*>(object.get()))
            probe->Edit();
        if (auto* group = dynamic_cast<_SGroup_*>(object.get()))
            IterateGroup(*group, true, [](const std::shared_ptr<MyObjectWrapper>&, _SGroup_*) {});
        StringKeyValueTreeWriter text;
        object->WriteKeyValue(text);
        for (int version = 0; version < 3; ++version) {
            QorSoftware::MemoryWriteArchiverT<CBaseArchiver> out;
            // A store read always has as many types as points, so writing cannot fail.
            WriteObject(out, object.get(), SchemaTriple{0, 0, SchemaWriteVersion(version)});
        }
        if (auto* line = dynamic_cast<LineObjectBase*>(object.get())) {
            if (LineBounded(*line)) {
                auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
                line->CreateStitches(*ctx);
            }
            EditLine(*line);
        }
        if (auto* fill = dynamic_cast<SFillStitch*>(object.get()))
            EditFill(*fill);
        if (auto* area = dynamic_cast<SSatinArea*>(object.get()))
            EditSatinArea(*area);
        if (auto* area = dynamic_cast<SArea*>(object.get()))
            EditArea(*area);
        if (IsLegacy(*object))
            EditLegacy(*object);
        if (auto* wrapper = object->GetAsContinuousSatinLike())
            EditSatinLike(*wrapper);
        if (auto* drawing = dynamic_cast<SAppliqueDrawing*>(object.get()))
            EditAppliqueDrawing(*drawing);
        if (auto* column = dynamic_cast<SContinuousSatin*>(object.get()))
            EditContinuousSatin(*column);
        if (IsDecorativeFill(*object))
            if (auto* fill = dynamic_cast<MyObjectWithHoles*>(object.get()))
                EditDecorativeFill(*fill);
        if (object->ObjectName() == ObjectTypes::FeatheredSatin || object->ObjectName() == ObjectTypes::TaperedMotifs)
            EditSatinColumn(*object->GetAsContinuousSatinBase());
        if (auto* bars = dynamic_cast<SRichelieuBars*>(object.get()))
            EditRichelieuBars(*bars);
    }
    return 0;
}
