/*
 * Tests SContinuousSatinLike, the wrapper that holds one satin column and shows that column's
 * emboss lines under paths starting with emboss, while other paths go on to the column. Wrapped
 * builds the usual subject from light test columns; ColumnOf, EmbossOf and Groups look into it.
 * The tests cover path editing, changes of kind, cloning, text and binary records, and embossing
 * over the column's stitches. Reading a record back needs its column class in the factory, where
 * StoredKindRegistration keeps the test's own class while it lives. Several tests clear the dirty
 * flag first, so that a later change of it can be traced to one call.
 */
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/PointRecords.h"
#include "CanFileManager/ShapeList.h"
#include "KindColumn.h"
#include "LineGeneratorFakes.h"
#include "RecordHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ShapeListObjects;
using namespace ShapeListObjects::Testing;
using QorSoftware::CBaseArchiver;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::FromHex;
using RecordHelpers::Reader;

namespace {


// A wrapper around a satin column of three rungs with emboss lines of 3 and 4 points.
std::unique_ptr<SContinuousSatinLike> Wrapped(std::unique_ptr<SContinuousSatinBase> column = Ladder<SatinKind>(3))
{
    // The lines are added to the column before it moves into the wrapper, as that is where they
    // live: the wrapper's GetSelfEmboss returns the column's. The counts 3 and 4 and the y values
    // 5 and 50 tell the two lines apart.
    AddEmbossLine(*column, 3, 5);
    AddEmbossLine(*column, 4, 50);
    return std::make_unique<SContinuousSatinLike>(std::move(column));
}

// Needs a wrapper that holds a column. The reference ends with that column, so it must be fetched
// again after a change of kind.
const SContinuousSatinBase& ColumnOf(const SContinuousSatinLike& w)
{
    return *w.GetOneObj()->GetAsContinuousSatinBase();
}

// Reads the live lines, so a call after an edit sees the new state; a test that compares across an
// edit has to copy first.
const std::vector<MyObjPtsWithCorners>& EmbossOf(const SContinuousSatinLike& w) { return w.GetSelfEmboss()->lines; }

std::vector<std::string> Groups(SContinuousSatinLike& w, const char* path)
{
    std::vector<std::string> groups;
    // Returning false reports that nothing was changed, which keeps this a read-only pass. Names
    // are collected in the order of enumeration, and a null path asks for all groups.
    w.EnumPointData(
        [&](const std::string& g, EnumData&, const MyObject*) {
            groups.push_back(g);
            return false;
        },
        path, EnumPointParameters());
    return groups;
}

CurvePointType Corner()
{
    CurvePointType t;
    t.type = ECurvePointType::CornerPoint;
    return t;
}

// Keeps the test's column kind in the factory for one test.
struct StoredKindRegistration {
    // The lock covers just the registration: it is released at the end of the constructor and
    // taken anew in the destructor, so the factory can be used in between.
    StoredKindRegistration()
    {
        Factory::FactoryLock lock;
        Factory::FactorySingleton::instance().Register(uint32_t(kStoredKindType), &Factory::ProductCreatorT<StoredKind>);
    }
    // Without the removal the class would stay known to the shared factory and affect tests that
    // run later.
    ~StoredKindRegistration()
    {
        Factory::FactoryLock lock;
        Factory::FactorySingleton::instance().UnRegister(uint32_t(kStoredKindType));
    }
};

// Reads one record; an empty result for a record refused with a status or with one
// of the readers' exceptions.
std::unique_ptr<MyObject> ReadOrNothing(const Bytes& bytes, bool& threw)
{
    // A null result has two causes, and threw tells them apart: false for a record skipped with a
    // status, true for one of the two exceptions caught here. Other exceptions pass through to the
    // test.
    threw = false;
    Reader r(bytes);
    try {
        return ReadObject(r);
    } catch (const QorSoftware::Archivers::ReadRanOutOfBytes&) {
    } catch (const CorruptPointRecord&) {
    }
    threw = true;
    return nullptr;
}

// The eight bytes in front of a record's payload, low byte first: type, schema, payload length.
// Header(37, 1, 8) is 25 00 01 00 08 00 00 00. The length does not count the header itself.
Bytes Header(uint16_t type, uint16_t schema, uint32_t length)
{
    return {uint8_t(type), uint8_t(type >> 8), uint8_t(schema), uint8_t(schema >> 8),
            uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
}

} // namespace

TEST(SatinLike, IdentityFactoryAndVisitors)
{
    auto made = Factory::FactorySingleton::instance().Create(37);
    ASSERT_NE(made, nullptr);
    auto* empty = made->GetAsContinuousSatinLike();
    ASSERT_EQ(empty, made.get());
    EXPECT_EQ(empty->ObjectName(), ObjectTypes::ContinuousSatinLike);
    EXPECT_EQ(empty->ObjectSchema(), 1u);
    EXPECT_EQ(empty->GetOneObj(), nullptr);
    // An empty wrapper has no emboss data to show, since the lines belong to the column.
    EXPECT_EQ(empty->GetSelfEmboss(), nullptr);
    EXPECT_EQ(empty->GetAsContinuousSatinBase(), nullptr);
    EXPECT_EQ(empty->Clone()->GetAsContinuousSatinLike()->GetOneObj(), nullptr);
    EXPECT_EQ(empty->Create()->ObjectName(), ObjectTypes::ContinuousSatinLike);

    const auto w = Wrapped(Ladder<TaperedKind>(2));
    EXPECT_TRUE(w->ExposedPoints().empty());
    EXPECT_EQ(w->ObjectNameSubType(), ObjectTypes::TaperedMotifs);
    EXPECT_EQ(w->GetAsContinuousSatinBase(), nullptr);
    EXPECT_EQ(w->GetSelfEmboss(), w->GetOneObj()->GetSelfEmboss());
    EXPECT_EQ(*w->GetFirstPoint(nullptr), (PointI{0, 0}));

    const std::pair<SchemaWriteVersion, int> schemas[] = {
        {SchemaWriteVersion::Current, 1}, {SchemaWriteVersion::Version1, 1}, {SchemaWriteVersion::Version2, 0}};
    // Byte 2 of a record is the low byte of its schema; the Version2 form writes 0 there.
    for (auto [version, schema] : schemas)
        EXPECT_EQ(RecordHelpers::Record(*w, version)[2], schema) << int(version);

    // Offers three Visit overloads to see which the wrapper picks. Accept and AcceptConst must
    // each land in one for the wrapper itself, which makes 2, and not in the one for
    // SOneObjComposite.
    struct Visitor : MyObjectVisitorBaseT<SContinuousSatinLike>, MyObjectVisitorBaseT<const SContinuousSatinLike>,
                     MyObjectVisitorBaseT<SOneObjComposite> {
        int wrappers = 0, composites = 0;
        void Visit(SContinuousSatinLike&) override { ++wrappers; }
        void Visit(const SContinuousSatinLike&) override { ++wrappers; }
        void Visit(SOneObjComposite&) override { ++composites; }
    } v;
    w->Accept(v);
    static_cast<const MyObject&>(*w).AcceptConst(v);
    EXPECT_EQ(v.wrappers, 2);
    EXPECT_EQ(v.composites, 0);
}

TEST(SatinLike, EnumeratesEmbossLinesBeforeTheColumnsGroups)
{
    auto w = Wrapped();
    const std::vector<std::string> all = {"emboss.0", "emboss.1", "column"};
    struct Case {
        const char* path;
        std::vector<std::string> groups;
    } cases[] = {
        {nullptr, all},
        {"", all},
        {"emboss", {"emboss.0", "emboss.1"}},
        {"emboss.1", {"emboss.1"}},
        {"column", {"column"}},
        {"emboss.2", {}},
        {"emboss.1.0", {}},
        {"emboss.", {}},
    };
    // A null or empty path means all groups, emboss alone means all lines, and a full name just
    // that group. A path that goes one level deeper, to a point, or ends in a bare dot matches
    // nothing.
    for (const auto& c : cases)
        EXPECT_EQ(Groups(*w, c.path), c.groups) << (c.path ? c.path : "(none)");

    // Emboss lines are the wrapper's own, the column's groups the column's; a change
    // reported on an emboss line lands in the line and marks both changed.
    w->SetDirty(false);
    std::vector<const MyObject*> owners;
    w->EnumPointData(
        [&](const std::string& g, EnumData& d, const MyObject* owner) {
            owners.push_back(owner);
            // The return value decides what counts as a change: it is true for emboss.1 alone, so
            // the dirty flags checked below stem from that line.
            if (g != "emboss.1")
                return false;
            d.points[0] = {-7, -7};
            return true;
        },
        nullptr, EnumPointParameters());
    EXPECT_EQ(owners, (std::vector<const MyObject*>{w.get(), w.get(), w->GetOneObj()}));
    EXPECT_EQ(EmbossOf(*w)[1].points[0], (PointI{-7, -7}));
    EXPECT_TRUE(w->IsDirty());
    EXPECT_TRUE(w->GetOneObj()->IsDirty());

    // A read-only pass changes nothing.
    w->SetDirty(false);
    (void)Groups(*w, nullptr);
    EXPECT_FALSE(w->IsDirty());
}

TEST(SatinLike, EmbossLinesAreEditedThroughTheirPaths)
{
    const PointI three[3] = {{1, 1}, {2, 2}, {3, 3}};
    const int32_t corners[3] = {1, 1, 1};
    const int32_t bezier[3] = {3, 2, 2};

    auto w = Wrapped();
    w->SetDirty(false);
    EXPECT_TRUE(w->ModifyPointGroup("emboss", three, corners, 3, EModifyPointGroupOperation::Add));
    ASSERT_EQ(EmbossOf(*w).size(), 3u);
    EXPECT_EQ(EmbossOf(*w)[2].points, std::vector<PointI>(three, three + 3));
    EXPECT_TRUE(w->GetOneObj()->IsDirty());
    // Emboss lines accept neither the Bezier types nor a count of 0.
    EXPECT_FALSE(w->ModifyPointGroup("emboss", three, bezier, 3, EModifyPointGroupOperation::Add));
    EXPECT_FALSE(w->ModifyPointGroup("emboss", three, corners, 0, EModifyPointGroupOperation::Add));
    EXPECT_TRUE(w->ModifyPointGroup("emboss.0", three, corners, 3, EModifyPointGroupOperation::Replace));
    EXPECT_EQ(EmbossOf(*w)[0].points, std::vector<PointI>(three, three + 3));
    EXPECT_FALSE(w->ModifyPointGroup("emboss.7", three, corners, 3, EModifyPointGroupOperation::Replace));
    // Other paths are the column's.
    EXPECT_TRUE(w->ModifyPointGroup("column", three, corners, 2, EModifyPointGroupOperation::Replace));
    // GetCount counts points, not rungs. A rung needs two points, which is why 2 of the 3 were
    // passed.
    EXPECT_EQ(ColumnOf(*w).GetCount(), 2u);

    w = Wrapped();
    const std::vector<PointI> first = EmbossOf(*w)[0].points;
    // In turn: an index past the two lines, no index, an index that is no number, and the column's
    // own group, which cannot be deleted.
    for (const char* refused : {"emboss.2", "emboss", "emboss.x", "column"})
        EXPECT_FALSE(w->DeletePointGroup(refused)) << refused;
    EXPECT_TRUE(w->DeletePointGroup("emboss..1"));
    ASSERT_EQ(EmbossOf(*w).size(), 1u);
    EXPECT_EQ(EmbossOf(*w)[0].points, first);

    w = Wrapped();
    w->SetDirty(false);
    EXPECT_TRUE(w->DeletePoint("emboss.0.1"));
    EXPECT_TRUE(w->IsDirty());
    EXPECT_EQ(EmbossOf(*w)[0].points.size(), 2u);
    // The line is down to two points by now, and a line may not get shorter than that.
    EXPECT_FALSE(w->DeletePoint("emboss.0.1"));
    EXPECT_FALSE(w->DeletePoint("emboss.1.0"));
    EXPECT_FALSE(w->DeletePoint("emboss.1.3"));
    // Removing one point of a column takes its whole rung: with point 2, (0, 100), its partner
    // (100, 100) goes too, which leaves four of six points.
    EXPECT_TRUE(w->DeletePoint("column.2"));
    EXPECT_EQ(ColumnOf(*w).Column().points, (std::vector<PointI>{{0, 0}, {100, 0}, {0, 200}, {100, 200}}));

    w = Wrapped();
    EXPECT_TRUE(w->InsertPoint("emboss.1.2", {15, 60}, Corner(), EInsertPointMode::Plain));
    EXPECT_EQ(EmbossOf(*w)[1].points[2], (PointI{15, 60}));
    // Without a point index, this point, which lies beyond the line's last at (20, 5), ends up
    // last.
    EXPECT_TRUE(w->InsertPoint("emboss.0", {99, 5}, Corner(), EInsertPointMode::Plain));
    EXPECT_EQ(EmbossOf(*w)[0].points.back(), (PointI{99, 5}));
    EXPECT_FALSE(w->InsertPoint("emboss.5.1", {1, 1}, Corner(), EInsertPointMode::Plain));
    EXPECT_FALSE(w->InsertPoint("emboss.x", {1, 1}, Corner(), EInsertPointMode::Plain));
    // Here too the column works in whole rungs: one inserted point raises the count from 6 to 8.
    EXPECT_TRUE(w->InsertPoint("column.3", {100, 50}, Corner(), EInsertPointMode::Plain));
    EXPECT_EQ(ColumnOf(*w).GetCount(), 8u);

    w = Wrapped();
    w->SetDirty(false);
    const PointI to{-4, 4};
    w->SetPoint("emboss..1.2", &to, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(EmbossOf(*w)[1].points[2], to);
    EXPECT_TRUE(w->IsDirty());
    for (const char* ignored : {"emboss.x", "emboss.9.0"}) {
        // SetPoint returns nothing, so the flag that stays clear is the sign that the path led
        // nowhere.
        w->SetDirty(false);
        w->SetPoint(ignored, &to, CurvePointType{}, EnumPointParameters());
        EXPECT_FALSE(w->IsDirty()) << ignored;
    }
    w->SetPoint("column.1", &to, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(ColumnOf(*w).Column().points[1], to);
    EXPECT_TRUE(w->IsDirty());
}

TEST(SatinLike, WithoutWrappedObjectEveryEditIsRefused)
{
    SContinuousSatinLike w;
    const PointI p[2] = {{1, 1}, {2, 2}};
    const int32_t t[2] = {1, 1};
    // Emboss lines are kept in the column, so without one even Add has nowhere to put a line.
    EXPECT_FALSE(w.ModifyPointGroup("emboss", p, t, 2, EModifyPointGroupOperation::Add));
    EXPECT_FALSE(w.DeletePointGroup("emboss.0"));
    EXPECT_FALSE(w.DeletePoint("emboss.0.0"));
    EXPECT_FALSE(w.InsertPoint("emboss.0.0", p[0], Corner(), EInsertPointMode::Plain));
    // There is no result to test; the call just has to come back without following the missing
    // column.
    w.SetPoint("emboss.0.0", p, Corner(), EnumPointParameters());
    EXPECT_TRUE(Groups(w, nullptr).empty());
    EXPECT_FALSE(w.ConvertInternalSatin(31, 0));
    w.CopyProperties(SatinKind().Clone().get());
    w.Apply(std::make_unique<SatinKind>());
    // Neither CopyProperties nor Apply adopts the object it is given as the missing column.
    EXPECT_EQ(w.GetOneObj(), nullptr);
    EXPECT_EQ(Describe(w), "SContinuousSatinLike: \n");
}

TEST(SatinLike, ChangingTheKindKeepsPointsAndEmbossLines)
{
    auto w = Wrapped();
    // A value off the default, so that the default found after the conversion shows that settings
    // do not cross between kinds.
    static_cast<SatinKind*>(w->GetOneObj())->setting = 7;
    // Copied, because the conversion replaces the column these values come from.
    const std::vector<PointI> points = ColumnOf(*w).Column().points;
    const LineValues lines = LinesOf(w->GetSelfEmboss());
    w->SetDirty(false);

    EXPECT_TRUE(w->ConvertInternalSatin(31, 0));
    const auto* tapered = dynamic_cast<const TaperedKind*>(w->GetOneObj());
    ASSERT_NE(tapered, nullptr);
    EXPECT_EQ(tapered->Column().points, points);
    EXPECT_EQ(LinesOf(w->GetSelfEmboss()), lines);
    EXPECT_EQ(tapered->setting, TaperedKind::kDefaultSetting);
    EXPECT_TRUE(w->IsDirty());

    const MyObject* before = w->GetOneObj();
    EXPECT_FALSE(w->ConvertInternalSatin(31, 0));
    // 3 is no column type. After either refusal the wrapped object must be the same one, compared
    // by address.
    EXPECT_FALSE(w->ConvertInternalSatin(3, 0));
    EXPECT_EQ(w->GetOneObj(), before);

    // The kind of another wrapper's column.
    auto bars = Wrapped(Ladder<RichelieuKind>(2));
    SContinuousSatinLike empty;
    SRunningStitch running;
    // Refused in turn: a wrapper of the same kind (itself), an empty wrapper, an object that is no
    // wrapper, a null pointer, and an empty wrapper as the receiver.
    EXPECT_FALSE(w->MakeSameCompositeType(w.get(), 0));
    EXPECT_FALSE(w->MakeSameCompositeType(&empty, 0));
    EXPECT_FALSE(w->MakeSameCompositeType(&running, 0));
    EXPECT_FALSE(w->MakeSameCompositeType(nullptr, 0));
    EXPECT_FALSE(empty.MakeSameCompositeType(bars.get(), 0));
    EXPECT_TRUE(w->MakeSameCompositeType(bars.get(), 0));
    EXPECT_EQ(w->GetOneObj()->ObjectName(), ObjectTypes::RichelieuBars);
    EXPECT_EQ(LinesOf(w->GetSelfEmboss()), lines);
    EXPECT_EQ(bars->GetOneObj()->ObjectName(), ObjectTypes::RichelieuBars);
}

TEST(SatinLike, ApplyConvertsWhenNeededThenCopiesTheSettings)
{
    auto w = Wrapped();
    auto feathered = std::make_unique<FeatheredKind>();
    feathered->setting = 42;
    w->SetDirty(false);
    w->Apply(std::move(feathered));
    const auto* now = dynamic_cast<const FeatheredKind*>(w->GetOneObj());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->setting, 42u);
    // The six points are those of the wrapped column; the settings object was built without
    // points.
    EXPECT_EQ(now->GetCount(), 6u);
    EXPECT_EQ(EmbossOf(*w).size(), 2u);
    EXPECT_TRUE(w->IsDirty());

    auto same = std::make_unique<FeatheredKind>();
    same->setting = 43;
    const MyObject* before = w->GetOneObj();
    w->Apply(std::move(same));
    // With equal kinds nothing is converted: the column keeps its address, which is also why the
    // pointer taken earlier can still be read.
    EXPECT_EQ(w->GetOneObj(), before);
    EXPECT_EQ(now->setting, 43u);

    // No conversion into the property object's type: the column stays as it was.
    w->SetDirty(false);
    w->Apply(std::make_unique<SRunningStitch>());
    EXPECT_EQ(w->GetOneObj(), before);
    EXPECT_EQ(now->setting, 43u);
    // The wrapper counts as changed even though the column kept its kind and setting.
    EXPECT_TRUE(w->IsDirty());
}

TEST(SatinLike, CopyPropertiesLooksThroughWrappers)
{
    struct Case {
        const char* name;
        std::unique_ptr<MyObject> from;
        uint32_t expected;
    };
    auto satin = std::make_unique<SatinKind>();
    satin->setting = 1;
    auto wrappedSatin = std::make_unique<SContinuousSatinLike>(satin->Clone());
    auto bars = std::make_unique<RichelieuKind>();
    bars->setting = 2;
    // The setting arrives where the kinds match, be it directly or through a wrapper. The other
    // rows keep the default, and no row changes the column's kind, which the static_cast below
    // relies on.
    Case cases[] = {
        {"plain column of the same kind", satin->Clone(), 1},
        {"wrapper around the same kind", std::move(wrappedSatin), 1},
        {"wrapper around another kind", std::make_unique<SContinuousSatinLike>(bars->Clone()), SatinKind::kDefaultSetting},
        {"wrapper without a column", std::make_unique<SContinuousSatinLike>(), SatinKind::kDefaultSetting},
        {"column of another kind", bars->Clone(), SatinKind::kDefaultSetting},
    };
    for (auto& c : cases) {
        // A fresh wrapper for each row, so a value copied by one row cannot satisfy the next.
        auto w = Wrapped();
        w->CopyProperties(c.from.get());
        EXPECT_EQ(static_cast<const SatinKind&>(ColumnOf(*w)).setting, c.expected) << c.name;
    }
}

TEST(SatinLike, CloneIsDeep)
{
    auto w = Wrapped();
    auto c = w->Clone();
    auto* clone = c->GetAsContinuousSatinLike();
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->GetOneObj(), nullptr);
    EXPECT_NE(clone->GetOneObj(), w->GetOneObj());
    EXPECT_EQ(LinesOf(clone->GetSelfEmboss()), LinesOf(w->GetSelfEmboss()));
    EXPECT_EQ(Describe(*clone), Describe(*w));
    // If the two wrappers shared a column, this deletion would show in the original.
    clone->DeletePointGroup("emboss.0");
    EXPECT_EQ(EmbossOf(*w).size(), 2u);
}

TEST(SatinLike, KeyValueFormHoldsTheColumnThenTheEmbossLines)
{
    auto w = Wrapped(Ladder<SatinKind>(2));
    // The column's block comes first, one level deeper, with its own points. The emboss lines
    // follow as the wrapper's pointData and do not appear in the column's block. Each point is x,
    // y and type, with 1 for a corner.
    EXPECT_EQ(Describe(*w), "SContinuousSatinLike: \n"
                            "  KindColumn: \n"
                            "    setting: 129\n"
                            "    pointData: \n"
                            "      column: 0,0,1;100,0,1;0,100,1;100,100,1;\n"
                            "  pointData: \n"
                            "    emboss.0: 0,5,1;10,5,1;20,5,1;\n"
                            "    emboss.1: 0,50,1;10,50,1;20,50,1;30,50,1;\n");
}

TEST(SatinLike, StoredFormIsTheColumnsRecordThenItsEmbossLines)
{
    StoredKindRegistration registration;
    auto w = std::make_unique<SContinuousSatinLike>(Ladder<StoredKind>(2));
    AddEmbossLine(*w->GetOneObj(), 2, 5);
    const Bytes bytes = RecordHelpers::Record(*w);
    // The length 2e is 46 bytes: the column's record has 8 of header and 24 of payload, and the
    // lines take 14. Coordinates are doubled here and split into groups of seven bits, low group
    // first, so 100 is stored as 200, c8 01, and 5 as 0a.
    EXPECT_EQ(bytes, FromHex("2500 0100 2e000000"              // type 37, schema 1, payload length
                             "1a00 0000 18000000 7e000000"     // the column's record: type 26, setting 126
                             "04000000 000001 c8010001 00c80101 c801c80101" // its four points
                             "01000000 02000000 000a01 140a01")); // one emboss line of two points

    // Version2 writes the wrapper with schema 0 instead of 1, and both forms must read back as the
    // same object.
    for (auto version : {SchemaWriteVersion::Current, SchemaWriteVersion::Version2}) {
        const auto back = RecordHelpers::Read(RecordHelpers::Record(*w, version));
        ASSERT_NE(back, nullptr);
        const auto* b = back->GetAsContinuousSatinLike();
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->GetOneObj(), nullptr);
        EXPECT_EQ(b->GetOneObj()->ObjectName(), kStoredKindType);
        EXPECT_EQ(LinesOf(b->GetSelfEmboss()), LinesOf(w->GetSelfEmboss()));
        EXPECT_EQ(Describe(*b), Describe(*w));
        EXPECT_TRUE(b->IsDirty());
    }

    // A wrapper without a column stores an empty record, which reads as no wrapper.
    const Bytes empty = RecordHelpers::Record(SContinuousSatinLike());
    // Eight bytes of payload: an inner record header with type 0 and length 0, and no line count
    // after it.
    EXPECT_EQ(empty, FromHex("2500 0100 08000000 0000 0000 00000000"));
    Reader r(empty);
    EXPECT_EQ(ReadObject(r), nullptr);
    EXPECT_EQ(r.GetState() & kStateSkippedUnreadableSchema, kStateSkippedUnreadableSchema);
}

TEST(SatinLike, BadRecordsGiveAStatus)
{
    StoredKindRegistration registration;
    auto w = std::make_unique<SContinuousSatinLike>(Ladder<StoredKind>(2));
    AddEmbossLine(*w->GetOneObj(), 2, 5);
    const Bytes good = RecordHelpers::Record(*w);
    // Without the wrapper's 8-byte header, the payload of 46 bytes remains.
    const Bytes body(good.begin() + 8, good.end());

    // Refused records are skipped by their length with the state bit set.
    auto refused = [&](Bytes record, const char* what) {
        // A marker behind the record. The reader must come to rest right on it, neither past it
        // nor short of the record's end.
        record.push_back(0xAA);
        Reader r(record);
        EXPECT_EQ(ReadObject(r), nullptr) << what;
        EXPECT_EQ(r.GetPos(), record.size() - 1) << what;
        EXPECT_EQ(r.GetState() & kStateSkippedUnreadableSchema, kStateSkippedUnreadableSchema) << what;
    };
    Bytes schema2 = good;
    // Bytes 0 to 7 are the wrapper's header and 8 to 15 the column's, so 2 is the wrapper's
    // schema, 8 the inner type and 10 the inner schema.
    schema2[2] = 2;
    refused(schema2, "schema 2");
    Bytes unknownInner = good;
    unknownInner[8] = 27; // an id without a class
    refused(unknownInner, "inner type without a class");
    Bytes innerSchema1 = good;
    innerSchema1[10] = 1;
    refused(innerSchema1, "inner schema the column refuses");

    // Bodies cut at every length, with the record's length saying so, and counts
    // beyond the body: an exception of the readers, never an object.
    for (size_t k = 0; k < body.size(); ++k) {
        // The header claims just the k bytes that follow, so the outer length is right and the gap
        // has to be noticed while reading the content. k stops one byte short of the full body.
        Bytes cut = Header(37, 1, uint32_t(k));
        cut.insert(cut.end(), body.begin(), body.begin() + std::ptrdiff_t(k));
        bool threw = false;
        EXPECT_EQ(ReadOrNothing(cut, threw), nullptr) << k;
        EXPECT_TRUE(threw) << k;
    }
    // Offsets into the whole record: 12 is the inner length, 20 the column's point count after its
    // setting, 40 the line count after 8 + 8 + 24 bytes, 44 the first line's point count. 0x27 is
    // 39, one more than the 38 bytes behind the inner header; 0x0A is 10, less than the column's
    // 24.
    struct Patch {
        const char* what;
        size_t at;
        uint32_t value;
    } patches[] = {
        {"inner length beyond the body", 12, 0x27},
        {"inner length short of the column", 12, 0x0A},
        {"inner length of 4 G", 12, 0xFFFFFFFF},
        {"point count of 4 G", 20, 0xFFFFFFFF},
        {"emboss line count of 4 G", 40, 0xFFFFFFFF},
        {"emboss point count of 4 G", 44, 0xFFFFFFFF},
    };
    for (const auto& p : patches) {
        Bytes bad = good;
        for (int i = 0; i < 4; ++i)
            bad[p.at + size_t(i)] = uint8_t(p.value >> (8 * i));
        bad.insert(bad.end(), 64, 0); // bytes behind the record are not the record's
        bool threw = false;
        EXPECT_EQ(ReadOrNothing(bad, threw), nullptr) << p.what;
        EXPECT_TRUE(threw) << p.what;
    }
}

TEST(SatinLike, NestingIsBoundedByTheRecordReadersCap)
{
    // 100,000 wrappers, each the only content of the one around it.
    constexpr size_t kDepth = 100000;
    Bytes deep;
    deep.reserve(8 * kDepth + 8);
    for (size_t i = 0; i < kDepth; ++i) {
        // The payload of wrapper i is whatever follows it: the remaining headers and 8 closing
        // bytes. That is 800,000 for the first and 8 for the last, so the lengths agree and it is
        // the depth that stops the read.
        const Bytes h = Header(37, 1, uint32_t(8 * (kDepth - i)));
        deep.insert(deep.end(), h.begin(), h.end());
    }
    deep.insert(deep.end(), 8, 0);
    Reader r(deep);
    EXPECT_THROW(ReadObject(r), GroupNestingTooDeep);

    // Below the cap a wrapper in a wrapper reads; each level reads the lines of the
    // one column (here none).
    StoredKindRegistration registration;
    Bytes nested = RecordHelpers::Record(*Ladder<StoredKind>(2));
    for (int level = 0; level < 100; ++level) {
        // Each level puts a header in front of the record so far and 4 bytes behind it, an emboss
        // line count of zero.
        Bytes outer = Header(37, 1, uint32_t(nested.size() + 4));
        outer.insert(outer.end(), nested.begin(), nested.end());
        outer.insert(outer.end(), 4, 0);
        nested = std::move(outer);
    }
    const auto back = RecordHelpers::Read(nested);
    const MyObject* inner = back.get();
    int levels = 0;
    // Walks inwards while the object is a wrapper; the column answers null to the cast and ends
    // the count.
    for (; inner && inner->GetAsContinuousSatinLike(); ++levels)
        inner = inner->GetAsContinuousSatinLike()->GetOneObj();
    EXPECT_EQ(levels, 100);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->ObjectName(), kStoredKindType);
}

TEST(SatinLike, EmbossesOverTheColumnsStitches)
{
    FakeGenerators::Lines generators;
    auto w = Wrapped(Ladder<SatinKind>(2));
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    w->CreateStitches(*ctx);
    EXPECT_FALSE(w->IsDirty());
    // The fake generator notes one entry for each emboss pass, in the order of the lines.
    ASSERT_EQ(generators.embosses.size(), 2u);
    EXPECT_EQ(generators.embosses[0].points, 3u);
    EXPECT_EQ(generators.embosses[1].points, 4u);
    // Each pass moves the four stitches one unit; the buffer holds the last pass.
    auto buffer = w->GetStitchBuffer();
    // Two rungs give four stitches, one per point. The first begins at (0, 0) and ends at (2, 0),
    // so the second pass must have worked on the result of the first.
    ASSERT_EQ(buffer->EndStitch() - buffer->BeginStitch(), 4);
    EXPECT_EQ(buffer->BeginStitch()->pt, (PointI{2, 0}));
}

TEST(SatinLike, EmbossOverAColumnBeyondTheRecentWindowKeepsEveryStitch)
{
    // A run whose recent window is full: its stitch count no longer grows.
    class FullWindow : public CCreateStitchesContext {
    public:
        FullWindow() : CCreateStitchesContext(1.0, 1.0, {}) {}
        // With the count held at 1000, readings taken before and after the column are equal, so
        // their difference says nothing about how many stitches the column made.
        uint64_t GetStitchesCount() const override { return std::min<uint64_t>(1000, CCreateStitchesContext::GetStitchesCount()); }
    } ctx;
    SatinKind earlier;
    ctx.PushCurrentObject(&earlier);
    // Brings the count to its cap before the column starts. The y of -1 keeps these stitches apart
    // from the column's, which begin at 0.
    for (int i = 0; i < 1000; ++i)
        ctx.Add(QorSoftware::Qh4::CEmbStitch({i, -1}, QorSoftware::Qh4::EmbStitchType::Stitch, true, true));
    ctx.PopCurrentObject();

    FakeGenerators::Lines generators;
    auto column = Ladder<SatinKind>(3);
    // Six points with 50 stitches each make the 300 that both passes have to receive in full.
    column->stitchesPerPoint = 50;
    auto w = Wrapped(std::move(column));
    w->CreateStitches(ctx);
    ASSERT_EQ(generators.embosses.size(), 2u);
    EXPECT_EQ(generators.embosses[0].stitches, 300);
    EXPECT_EQ(generators.embosses[1].stitches, 300);
    auto buffer = w->GetStitchBuffer();
    ASSERT_EQ(buffer->EndStitch() - buffer->BeginStitch(), 300);
    EXPECT_EQ(buffer->BeginStitch()->pt, (PointI{2, 0}));
    // The column's last point (100, 200), moved by two passes.
    EXPECT_EQ((buffer->EndStitch() - 1)->pt, (PointI{102, 200}));
}

TEST(SatinLike, ColumnsConvertIntoWrappersCarryingTheEmbossLines)
{
    auto column = Ladder<SatinKind>(2);
    AddEmbossLine(*column, 2, 5);
    std::shared_ptr<MyObject> shared = column->Clone();
    const auto composite = ConvertToCompositeType(shared);
    ASSERT_NE(composite, nullptr);
    const auto* w = composite->GetAsContinuousSatinLike();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ObjectNameSubType(), ObjectTypes::ContinuousSatin);
    EXPECT_EQ(LinesOf(w->GetSelfEmboss()), LinesOf(column->GetSelfEmboss()));
    // A wrapper is already the composite form, so there is nothing to convert.
    EXPECT_EQ(ConvertToCompositeType(composite), nullptr);

    // The area form hands its own emboss lines to the wrapper.
    SelfEmboss others;
    // Three points against the two of the column's own line, so the comparison below can tell
    // whose lines arrived.
    const PointI p[3] = {{7, 7}, {8, 8}, {9, 9}};
    const int32_t t[3] = {1, 1, 1};
    others.AddLine(p, t, 3, EIsQorBezierCurveAllowed::No);
    const auto fromArea = ConvertToCompositeType(*column, &others);
    ASSERT_NE(fromArea, nullptr);
    ASSERT_NE(fromArea->GetAsContinuousSatinLike(), nullptr);
    EXPECT_EQ(LinesOf(fromArea->GetSelfEmboss()), LinesOf(&others));
    EXPECT_EQ(ConvertToCompositeType(*fromArea, &others), nullptr);
}

TEST(SatinLike, RegisteredColumnClassesRoundTripInsideAWrapper)
{
    // The column classes are created by their ids, so this runs once they are registered.
    int registered = 0;
    for (uint32_t id : {29u, 31u, 32u, 35u}) {
        auto made = Factory::FactorySingleton::instance().Create(id);
        // An id without a registered class gives null and is passed over; the counter shows at the
        // end whether the loop tested anything.
        if (!made)
            continue;
        ++registered;
        auto* column = made->GetAsContinuousSatinBase();
        ASSERT_NE(column, nullptr) << id;
        const auto ladder = Ladder<SatinKind>(3);
        column->SetSatinPoints(ladder->GetPoints(), ladder->GetCorners(), int32_t(ladder->GetCount()));
        AddEmbossLine(*column, 3, 5);
        SContinuousSatinLike w(std::move(made));
        const auto back = RecordHelpers::Read(RecordHelpers::Record(w));
        ASSERT_NE(back, nullptr) << id;
        EXPECT_EQ(back->ObjectNameSubType(), ObjectTypes(id));
        EXPECT_EQ(LinesOf(back->GetSelfEmboss()), LinesOf(w.GetSelfEmboss())) << id;
        EXPECT_EQ(Describe(*back), Describe(w)) << id;
        EXPECT_EQ(Groups(*back->GetAsContinuousSatinLike(), nullptr),
                  (std::vector<std::string>{"emboss.0", "column"}))
            << id;
    }
    // If no class could be created, the loop checked nothing, so the test reports itself as
    // skipped and not as passed.
    if (registered == 0)
        GTEST_SKIP() << "no column class is registered yet";
}
