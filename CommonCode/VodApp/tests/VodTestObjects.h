#pragma once
// Small lists and objects for the object-list tests: a list is spelled as a string of
// kinds (C colour change, R running line, F fill, S stop, N single stitch), and a
// geometry object hands out point groups given by the test.
#include "VodApp/VodList.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/LineObjects.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace VodTest {

using namespace ShapeListObjects;
using QorSoftware::VodApp::CVodList;
using QorSoftware::VodApp::VodListObj;

inline QorSoftware::Qh4::CEmbThread Thread(uint8_t red)
{
    return QorSoftware::Qh4::MakeEmbThread(red, 0, 0, 40, QorSoftware::Qh4::MaterialType::Rayon, "Test",
                                           std::to_string(red), "");
}

inline std::unique_ptr<MyObject> RunAt(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const PointI points[] = {{x0, y0}, {x1, y1}};
    const ECurvePointType types[] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
    return std::make_unique<SRunningStitch>(points, types, 2);
}

inline std::unique_ptr<MyObject> FillSquare(int32_t at, int32_t size)
{
    const PointI points[] = {{at, at}, {at + size, at}, {at + size, at + size}, {at, at + size}};
    const ECurvePointType types[] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint,
                                     ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
    return std::make_unique<SFillStitch>(points, types, 4);
}

// Entry i is placed around (100 i, 0).
inline std::unique_ptr<MyObject> ObjectOfKind(char kind, int32_t i)
{
    const int32_t x = 100 * i;
    switch (kind) {
    case 'C':
        return std::make_unique<SColourStitch>(PointI{x, 0}, Thread(uint8_t(i)));
    case 'R':
        return RunAt(x, 0, x + 50, 0);
    case 'F':
        return FillSquare(x, 50);
    case 'S':
        return std::make_unique<SStopStitch>(PointI{x, 0});
    case 'N':
        return std::make_unique<SNormalStitch>(PointI{x, 0}, PointI{x + 30, 0}, 60);
    default:
        throw std::invalid_argument("unknown kind");
    }
}

inline CVodList MakeList(const std::string& kinds)
{
    CVodList list;
    list.SetCheckpointer(QorSoftware::VodApp::NoCheckpointer);
    for (size_t i = 0; i < kinds.size(); ++i)
        list.push_back(ObjectOfKind(kinds[i], int32_t(i)).release());
    return list;
}

// The list as a string of kinds, as MakeList spells it ('?' for any other kind).
inline std::string KindsOf(const CVodList& list)
{
    std::string kinds;
    for (const VodListObj& e : list.items) {
        switch (e.object ? e.object->ObjectName() : ObjectTypes(0)) {
        case ObjectTypes::ColourStitch: kinds += 'C'; break;
        case ObjectTypes::RunningStitch: kinds += 'R'; break;
        case ObjectTypes::FillStitch: kinds += 'F'; break;
        case ObjectTypes::StopStitch: kinds += 'S'; break;
        case ObjectTypes::NormalStitch: kinds += 'N'; break;
        case ObjectTypes::Area: kinds += 'A'; break;
        default: kinds += '?'; break;
        }
    }
    return kinds;
}

inline std::vector<const MyObject*> ObjectsOf(const CVodList& list)
{
    std::vector<const MyObject*> objects;
    for (const VodListObj& e : list.items)
        objects.push_back(e.object.get());
    return objects;
}

// 's' for a selected entry, '.' for another.
inline std::string SelectionMask(const CVodList& list)
{
    std::string mask;
    for (const VodListObj& e : list.items)
        mask += (e.flags & QorSoftware::VodApp::SelectedBit) ? 's' : '.';
    return mask;
}

inline std::vector<std::string> GroupNamesOf(const CVodList& list)
{
    std::vector<std::string> names;
    for (const VodListObj& e : list.items)
        names.push_back(e.groupName);
    return names;
}

// Counts the checkpoints edits take; the list disarms it after each, so a test arms it
// again before every edit, as the document does (a second checkpoint in one edit asserts).
struct CheckpointCount {
    int count = 0;
    void Install(CVodList& list)
    {
        list.SetCheckpointer([this] { ++count; });
    }
};

// A square area at (at, at) with a square hole per entry of holes, with or without fill.
inline std::unique_ptr<SArea> SquareAreaWithHoles(int32_t at, int32_t size, int holes, bool hasFill)
{
    const PointI points[] = {{at, at}, {at + size, at}, {at + size, at + size}, {at, at + size}};
    const ECurvePointType corners[] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint,
                                       ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
    auto owned = std::make_unique<SFillStitch>(points, corners, 4);
    for (int h = 0; h < holes; ++h) {
        const int32_t x = at + 5 + 10 * h;
        const PointI hole[3] = {{x, at + 5}, {x + 5, at + 5}, {x + 5, at + 10}};
        owned->ModifyPointGroup("hole", hole, corners, 3, EModifyPointGroupOperation::Add);
    }
    return std::make_unique<SArea>(std::move(owned), hasFill, std::make_unique<SRunningStitch>(), true);
}

// Installs notifiers that record every change notification and invalidation.
struct NotifyLog {
    std::vector<uint32_t> changes;
    std::vector<void*> senders;
    int invalidations = 0;
    // The entry's object at each invalidation: its old area and its new one.
    std::vector<const void*> invalidatedObjects;
    int stitchReports = 0;
    bool lastReportFinal = false;

    void Install(CVodList& list)
    {
        auto n = std::make_shared<QorSoftware::VodApp::Notifiers>();
        n->changed = [this](QorSoftware::VodApp::NotifierContext c, QorSoftware::VodApp::NotifyFlags f) {
            changes.push_back(uint32_t(f));
            senders.push_back(c.context);
        };
        n->invalidateShape = [this](QorSoftware::VodApp::VodItems::iterator e) {
            ++invalidations;
            invalidatedObjects.push_back(e->object.get());
        };
        n->stitchesCreated = [this](const CVodList*, bool final) {
            ++stitchReports;
            lastReportFinal = final;
        };
        list.SetNotifiers(n);
    }
};

struct GroupSpec {
    std::string name;
    std::vector<PointI> points;
    std::vector<ECurvePointType> types; // empty: no type array
    EnumData::Type kind = EnumData::Type::SeparatePoints;
    uint32_t flags = EnumData::kFlagGeometry;
    bool nullPoints = false; // a count without points
};

// An object whose geometry is the groups it was given; its stitches are whatever the
// test puts in its buffer, and stitch creation can be made to fail.
class GroupsObject : public MyObjectT<ObjectTypes::RunningStitch, 3> {
public:
    explicit GroupsObject(std::vector<GroupSpec> g = {}) : groups(std::move(g)) {}
    std::vector<GroupSpec> groups;
    bool failStitching = false;

    void EnumPointData(const EnumCallback& callback, const char*, const EnumPointParameters&) override
    {
        for (GroupSpec& g : groups) {
            EnumData d;
            d.points = g.nullPoints ? nullptr : g.points.data();
            d.curveTypes = g.types.empty() ? nullptr : g.types.data();
            d.count = uint32_t(g.points.size());
            d.type = g.kind;
            d.flags = g.flags;
            callback(g.name, d, this);
        }
    }
    using MyObject::EnumPointData;
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<GroupsObject>(); }
    void CopyProperties(const MyObject*) override {}
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override
    {
        auto c = std::make_unique<GroupsObject>(groups);
        c->failStitching = failStitching;
        return c;
    }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple) const override { return {}; }
    void Serialize(QorSoftware::CBaseArchiver&, SchemaTriple) override { throw std::logic_error("not stored"); }
    void WriteKeyValue(IKeyValueTreeWriter&) const override {}
    const PointI* GetFirstPoint(std::string*) const override { return nullptr; }
    const PointI* GetLastPoint(std::string*) const override { return nullptr; }
    void CreateStitches(ICreateStitchesContext&) const override
    {
        if (failStitching)
            throw std::runtime_error("stitching failed");
        SetDirty(false);
    }
    void Accept(MyObjectVisitorBase&) override {}
    void AcceptConst(MyObjectVisitorBase&) const override {}
};

} // namespace VodTest
