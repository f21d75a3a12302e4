// Reads a stream of object records until the data ends or a record is refused; every
// object read is described and written again. Next to the classes the factory
// registers (line objects and groups among them), a probe class (id 28) reads one
// point store or density record per schema (0 points, 1 typed points, 2 shape with
// holes, 3 multi-lines, 4 multi-lines of a schema that is refused, 5 and 6 fill
// density in its object-file and design forms, 7 appliqué settings), then edits and writes back what it
// read. Line objects read are edited point by point, cloned and converted; legacy
// columns, feathers and rings are edited, stitched, cloned and converted; appliqué
// drawings are stitched, edited at their tile point and converted to and from the
// design model's appliqué record.
// Any input must end in objects, skipped records or a reported failure; never a crash,
// a hang or an allocation larger than the input.
#include "CanFileManager/AppliqueVodData.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/GroupObject.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/PointRecords.h"
#include "Qh4/IO/Qh4Exception.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <stdexcept>

using namespace ShapeListObjects;
using QorSoftware::CBaseArchiver;

namespace {

class Probe : public MyObjectT<ObjectTypes(28), 1> {
public:
    MyObjPts points;
    MyObjPtsWithCorners typed;
    MyObjShapeWithHoles shape;
    Private::MyObjMultiLines lines;
    Properties::FillDensityData2 density;
    AppliqueVodData applique;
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
        density.FixDensityOutOfRange();
        density.SortByPosition();
    }

    std::vector<ExposedPointGroup> ExposedPoints() const override { return {}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<Probe>(); }
    void CopyProperties(const MyObject*) override {}
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override { return nullptr; }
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
    for (unsigned target : {3u, 4u, 5u, 6u, 39u})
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

// The piece curves are as many points as the shape holds, so the shape read bounds
// the work.
void EditAppliqueDrawing(SAppliqueDrawing& d)
{
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 0.5, {});
    d.CreateStitches(*ctx);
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Factory::FactorySingleton::AddRegistrar(&RegisterProbe);
    QorSoftware::MemoryReadArchiverT<CBaseArchiver> ar(std::vector<uint8_t>(data, data + size));
    while (ar.BytesRemaining() > 0) {
        std::unique_ptr<MyObject> object;
        try {
            object = ReadObject(ar);
        } catch (const QorSoftware::Archivers::ReadRanOutOfBytes&) {
            break;
        } catch (const CorruptPointRecord&) {
            break;
        } catch (const std::out_of_range&) {
            break;
        } catch (const QorSoftware::libQh4::Qh4Exception&) {
            break; // a thread chunk cut short
        } catch (const GroupNestingTooDeep&) {
            break;
        }
        if (!object)
            continue;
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
        if (auto* line = dynamic_cast<LineObjectBase*>(object.get()))
            EditLine(*line);
        if (IsLegacy(*object))
            EditLegacy(*object);
        if (auto* drawing = dynamic_cast<SAppliqueDrawing*>(object.get()))
            EditAppliqueDrawing(*drawing);
    }
    return 0;
}
