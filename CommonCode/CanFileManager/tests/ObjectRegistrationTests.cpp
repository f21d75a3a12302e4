/*
 * Checks the factory's built-in table of object types against a second table written out here,
 * then uses that table to build one object of each id and send them through a file. The factory
 * tests compare the id, the class, the sub-type and the default values of what Create returns. The
 * file test fills each object with points, saves the list, loads it into a new list and saves
 * again, expecting identical bytes for each write version. A type added to the factory needs a row
 * in the table here and, if it holds points, perhaps a branch in Sample.
 */
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/GroupObject.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListIO.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"

#include <gtest/gtest.h>

#include <typeindex>

using namespace ShapeListObjects;
using Factory::FactorySingleton;
using QorSoftware::Archivers::BufferStreamRO;
using QorSoftware::Archivers::MemoryStreamRW;

namespace {

// std::type_index wraps type_info in a value that can be copied and compared, so it can be stored
// in a vector.
struct Entry {
    uint32_t id;
    std::type_index type;
};

template <class T>
Entry E(uint32_t id)
{
    return {id, typeid(T)};
}

// The order of the rows matters to the file test, which walks this table and the loaded list side
// by side. Ids 20 to 25 share one class and differ in sub-type.
const std::vector<Entry>& Table()
{
    static const std::vector<Entry> table = {
        E<SNormalStitch>(1),
        E<SJumpStitch>(2),
        E<SRunningStitch>(3),
        E<SDoubleStitch>(4),
        E<STripleStitch>(5),
        E<SMotifLine>(6),
        E<_Legacy_SCircleStitch>(7),
        E<SStopStitch>(8),
        E<SColourStitch>(9),
        E<STieStitch>(10),
        E<_Legacy_SColumnStitch>(11),
        E<_Legacy_SCurvedColumn>(12),
        E<SSatinArea>(13),
        E<_Legacy_SCurvedFeather>(14),
        E<_Legacy_SCircleColumn>(15),
        E<SSatinLine>(16),
        E<_Legacy_SCurvedFeatherOneSide>(17),
        E<SFillStitch>(18),
        E<SMotifFill>(19),
        E<SSpecialityFill>(20),
        E<SSpecialityFill>(21),
        E<SSpecialityFill>(22),
        E<SSpecialityFill>(23),
        E<SSpecialityFill>(24),
        E<SSpecialityFill>(25),
        E<SContinuousSatin>(29),
        E<SArea>(30),
        E<STaperedMotifs>(31),
        E<SRichelieuBars>(32),
        E<SCrosshatchFill>(33),
        E<SFeatheredSatin>(35),
        E<SContinuousSatinLike>(37),
        E<SAlignment>(38),
        E<SDoubleStitchZZR>(39),
        E<SVadadAderFill>(40),
        E<SEchoFill>(41),
        E<SCurvedCrosshatchFill>(42),
        E<SAppliqueDrawing>(43),
        E<_SGroup_>(44),
    };
    return table;
}

} // namespace

TEST(Registration, EveryIdOfTheTableCreatesItsClassAndNoOtherIdIsRegistered)
{
    auto& f = FactorySingleton::instance();
    std::set<uint32_t> ids;
    for (const Entry& e : Table()) {
        ids.insert(e.id);
        auto o = f.Create(e.id);
        ASSERT_NE(o, nullptr) << e.id;
        const MyObject& object = *o;
        // typeid on a reference to a polymorphic object gives the class that was really created,
        // not MyObject.
        EXPECT_EQ(std::type_index(typeid(object)), e.type) << e.id;
        // Speciality sub-types report their own id only as the effective type.
        const auto kind = e.id >= 21 && e.id <= 25 ? EObjectType::SubType : EObjectType::TypeId;
        EXPECT_EQ(uint32_t(ObjectType(object, kind)), e.id) << e.id;
    }
    // 44 ids less the five unused ones, 26, 27, 28, 34 and 36, leave 39. The set comparison is
    // exact, so a type that another test left registered in the same process would make it fail.
    EXPECT_EQ(ids.size(), 39u);
    EXPECT_EQ(f.RegisteredTypes(), ids);
    for (uint32_t id : {0u, 26u, 27u, 28u, 34u, 36u, 45u, 1000u})
        EXPECT_EQ(f.Create(id), nullptr) << id;
}

TEST(Registration, SpecialityIdsGiveTheirSubTypesAndTheBaseIdTheDefault)
{
    auto& f = FactorySingleton::instance();
    // The sub-type is the id minus 21. The base id 20 gives the constructor's default of 3, the
    // same sub-type as id 23.
    for (int n = 0; n < 5; ++n) {
        auto o = f.Create(21 + n);
        EXPECT_EQ(dynamic_cast<SSpecialityFill&>(*o).subType, n);
    }
    EXPECT_EQ(dynamic_cast<SSpecialityFill&>(*f.Create(20)).subType, SSpecialityFill().subType);
    EXPECT_EQ(dynamic_cast<SSpecialityFill&>(*f.Create(20)).subType, 3);
}

TEST(Registration, CreatorsPassTheUseDefaultValue)
{
    auto& f = FactorySingleton::instance();
    EXPECT_EQ(dynamic_cast<SNormalStitch&>(*f.Create(1)).stitchLength, 60);
    EXPECT_EQ(dynamic_cast<STieStitch&>(*f.Create(10)).tieType, 0u);
    EXPECT_EQ(dynamic_cast<SAlignment&>(*f.Create(38)).alignmentType, SAlignment::AlignmentType::eCross);
    // The object is kept in a variable because satin refers into it over several statements. The
    // checks above use a temporary that lives to the end of its own statement.
    const auto object = f.Create(16);
    const auto& satin = dynamic_cast<SSatinLine&>(*object);
    EXPECT_EQ(satin.width, SSatinLine::kDefaultWidth);
    EXPECT_EQ(satin.density, SSatinLine::kDefaultDensity);
}

TEST(Registration, ALaterRegistrationLeavesTheTablesCreator)
{
    auto& f = FactorySingleton::instance();
    {
        Factory::FactoryLock lock;
        // The table's creators are in place once instance() has returned, and a taken id keeps its
        // first creator. Nothing changes, so there is nothing to undo afterwards.
        f.Register(16, &Factory::ProductCreatorT<SRunningStitch>);
    }
    EXPECT_NE(dynamic_cast<SSatinLine*>(f.Create(16).get()), nullptr);
}

namespace {

// Both point arrays have four points, so kCorners serves as the type list for either. Keep the
// lengths equal when changing one of them.
const PointI kSquare[] = {{0, 0}, {200, 0}, {200, 150}, {0, 150}};
const ECurvePointType kCorners[] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint,
                                    ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
// Two rungs: left, right, left, right.
const PointI kColumn[] = {{0, 0}, {0, 40}, {300, 0}, {300, 40}};

// An object of the id with points where its kind holds them, so every part of its
// record is written.
std::unique_ptr<MyObject> Sample(uint32_t id)
{
    // The branches go by what the object can hold, so a new type derived from one of these bases
    // gets points without a change here. Objects that match no branch are returned as the factory
    // made them.
    auto o = FactorySingleton::instance().Create(id);
    if (auto* shape = dynamic_cast<MyObjectWithHoles*>(o.get()))
        shape->SetFillPoints(kSquare, kCorners, 4);
    else if (auto* column = o->GetAsContinuousSatinBase())
        column->SetSatinPoints(kColumn, kCorners, 4);
    else if (auto* line = dynamic_cast<LineObjectBase*>(o.get())) {
        // Points and types are parallel arrays, so both are replaced together and with the same
        // length.
        line->Store().points.assign(std::begin(kSquare), std::end(kSquare));
        line->Store().types.assign(std::begin(kCorners), std::end(kCorners));
    } else if (id == uint32_t(ObjectTypes::Area)) {
        // The factory's area is replaced by one built around a fill with points; it has no line,
        // so both the null pointer and the false flag are passed.
        auto fill = std::make_unique<SFillStitch>();
        fill->SetFillPoints(kSquare, kCorners, 4);
        o = std::make_unique<SArea>(std::move(fill), true, nullptr, false);
    } else if (id == uint32_t(ObjectTypes::ContinuousSatinLike)) {
        auto column = std::make_unique<SFeatheredSatin>();
        column->SetSatinPoints(kColumn, kCorners, 4);
        o = std::make_unique<SContinuousSatinLike>(std::move(column));
        // Two points inside the column, which spans 0 to 300 by 0 to 40. The count of 2 means that
        // just the first two entries of kCorners apply.
        const PointI emboss[] = {{10, 5}, {290, 35}};
        o->ModifyPointGroup("emboss", emboss, kCorners, 2, EModifyPointGroupOperation::Add);
    }
    return o;
}

// Hoop and remaining arguments are the same on each call, so two results differ only through the
// objects and the version.
std::vector<uint8_t> SaveList(const CShapeList& list, SchemaWriteVersion version)
{
    MemoryStreamRW out;
    Save(list, out, HoopInfo{"H", 1, 1000, 1000, ""}, {}, nullptr, {}, {}, version);
    return out.GetBytes();
}

} // namespace

TEST(Registration, AFileWithAnObjectOfEveryTypeLoadsAndSavesToTheSameBytes)
{
    for (auto version : {SchemaWriteVersion::Current, SchemaWriteVersion::Version1, SchemaWriteVersion::Version2}) {
        SCOPED_TRACE(int(version));
        CShapeList list;
        // release() gives up the unique_ptr's ownership, so the list has to take the object over.
        for (const Entry& e : Table())
            list.push_back(Sample(e.id).release());
        const auto first = SaveList(list, version);
        BufferStreamRO in(first.data(), first.size());
        CShapeList back;
        ASSERT_EQ(Load(back, in, {}, {}, {}, {}, {}), kVodLoaded);
        // Must hold before the loop below, which advances the list's iterator once for each table
        // row without checking for the end.
        ASSERT_EQ(back.size(), Table().size());
        auto it = back.entries().begin();
        for (const Entry& e : Table()) {
            const MyObject& object = *(*it++)->object;
            EXPECT_EQ(std::type_index(typeid(object)), e.type) << e.id;
        }
        // Comparing bytes and not objects also works for the older versions, whose schemas can
        // leave fields out: what was lost in the first save is missing from both.
        EXPECT_EQ(SaveList(back, version), first);
    }
}
