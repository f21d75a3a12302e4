/*
 * Writes and reads single object records in memory and checks them byte by byte, then tests the
 * factory that turns a type id into an object. A record is an eight-byte header of id, schema and
 * body length, followed by the body; ReadObject asks the factory for the id's class and lets it
 * read the body. The tests fix where the reader stands after a good, skipped or refused record,
 * since the next record is read from there. The factory is shared by the whole process, so tests
 * that register a type remove it again, holding a FactoryLock while they change the table.
 */
#include "FakeObjects.h"

#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/do/adjusted_schemas.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ShapeListObjects;
using namespace FakeObjects;
using QorSoftware::CBaseArchiver;
using Bytes = std::vector<uint8_t>;
using Reader = QorSoftware::MemoryReadArchiverT<CBaseArchiver>;
using Writer = QorSoftware::MemoryWriteArchiverT<CBaseArchiver>;
using Factory::FactoryLock;
using Factory::FactorySingleton;

namespace {

// Registers the test classes for one test and removes them afterwards.
struct Records : ::testing::Test {
    // The registration has to be in place before ReadObject meets the id, or the record would be
    // skipped as unknown. The lock is released when the function returns, before the test body
    // runs.
    void SetUp() override
    {
        FactoryLock lock;
        FactorySingleton::instance().Register(uint32_t(kPairType), &Factory::ProductCreatorT<PairStitch>);
    }
    void TearDown() override
    {
        FactoryLock lock;
        FactorySingleton::instance().UnRegister(uint32_t(kPairType));
    }
};

// The version chooses the schema that is written; the default writes the current one.
Bytes Record(const MyObject* o, SchemaWriteVersion v = SchemaWriteVersion::Current)
{
    Writer w;
    WriteObject(w, o, SchemaTriple{0, 0, v});
    return w.GetBytes();
}

Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(Records, NullObjectIsAnEmptyRecord)
{
    // Id, schema and length are all zero. The extra 0xAA shows that the reader stops after the
    // eight header bytes.
    const Bytes bytes = Record(nullptr);
    EXPECT_EQ(bytes, Bytes(8, 0));
    Reader r(Cat(bytes, {0xAA}));
    EXPECT_EQ(ReadObject(r), nullptr);
    EXPECT_EQ(r.GetPos(), 8u);
}

TEST_F(Records, RecordLayoutAndRoundTrip)
{
    // Header fields are little-endian, so id 27 is 1B 00. Zigzag maps 1 to 2 and -1 to 1, which
    // gives the last two bytes. The length of 8 counts four bytes of stitch length and four
    // one-byte varints, not the header.
    PairStitch s({0, 0}, {1, -1}, 60);
    // id 27, schema 2, length 8; length 60; zigzag varints 0, 0, 2, 1.
    const Bytes expected{0x1B, 0x00, 0x02, 0x00, 0x08, 0x00, 0x00, 0x00,
                         0x3C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01};
    EXPECT_EQ(Record(&s), expected);

    Reader r(expected);
    auto back = ReadObject(r);
    auto* pair = dynamic_cast<PairStitch*>(back.get());
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->stitchLength, 60u);
    EXPECT_EQ(pair->outline.points[1], (PointI{1, -1}));
    EXPECT_TRUE(pair->IsDirty());
    EXPECT_EQ(r.GetPos(), expected.size());
    EXPECT_EQ(r.GetState(), 0u);
}

TEST_F(Records, OlderWriteVersionsWriteTheAdjustedSchema)
{
    // Version1 maps this type to schema 1, whose body lacks the four-byte stitch length, so the
    // body shrinks from 8 bytes to 4. Version2 has no entry for the type and writes the current
    // schema.
    PairStitch s({0, 0}, {1, -1}, 60);
    EXPECT_EQ(Record(&s, SchemaWriteVersion::Version1),
              (Bytes{0x1B, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01}));
    EXPECT_EQ(Record(&s, SchemaWriteVersion::Version2), Record(&s));

    Reader r(Record(&s, SchemaWriteVersion::Version1));
    auto back = ReadObject(r);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<PairStitch&>(*back).stitchLength, 60u); // schema 1 keeps the default
}

TEST(AdjustedSchemas, TableOfWriteVersions)
{
    // One row for each type: its current schema and the one written for each older version. A
    // fill, for example, is written as schema 4 for Version1, 5 for Version2 and 6 now.
    struct Case {
        ObjectTypes type;
        int current, v1, v2; // -1: current schema
    };
    const Case cases[] = {
        {ObjectTypes::NormalStitch, 2, -1, -1}, {ObjectTypes::StopStitch, 2, 1, -1},
        {ObjectTypes::ColourStitch, 3, 2, -1},  {ObjectTypes::Alignment, 1, 0, -1},
        {ObjectTypes::RunningStitch, 3, -1, 2}, {ObjectTypes::SatinArea, 3, 1, 2},
        {ObjectTypes::FillStitch, 6, 4, 5},     {ObjectTypes::SpecialityFill3, 4, 2, 3},
        {ObjectTypes::Area, 4, 0, 3},           {ObjectTypes::ContinuousSatin, 3, 0, 2},
        {ObjectTypes::AppliqueDrawing, 3, -1, 2}, {ObjectTypes::Group, 0, -1, -1},
        {ObjectTypes::LegacyCircleStitch, 1, -1, -1},
    };
    // Turns -1 into an empty optional, which is how the lookup says that nothing is adjusted.
    auto opt = [](int v) { return v < 0 ? QorSoftware::optional<unsigned>() : QorSoftware::optional<unsigned>(unsigned(v)); };
    for (const auto& c : cases) {
        EXPECT_EQ(CurrentSchemaOf(c.type), opt(c.current)) << uint32_t(c.type);
        EXPECT_EQ(AdjustedWriteSchemaFor(c.type, SchemaWriteVersion::Version1), opt(c.v1)) << uint32_t(c.type);
        EXPECT_EQ(AdjustedWriteSchemaFor(c.type, SchemaWriteVersion::Version2), opt(c.v2)) << uint32_t(c.type);
        EXPECT_FALSE(AdjustedWriteSchemaFor(c.type, SchemaWriteVersion::Current));
    }
    EXPECT_FALSE(CurrentSchemaOf(ObjectTypes(26)));
    EXPECT_FALSE(AdjustedWriteSchemaFor(ObjectTypes::PortraitStitchFill, SchemaWriteVersion::Version1));
}

TEST_F(Records, UnknownTypesAndUnreadableSchemasAreSkippedByLength)
{
    PairStitch s({4, 4}, {5, 5}, 70);
    const Bytes next = Record(&s);
    struct Case {
        Bytes record;
        uint32_t state;
    };
    // A skipped record is passed by its length: 8 + 10 = 18 bytes for the first case, 12 for the
    // second, 8 for the third. The result is null each time, so the state is what tells an
    // unreadable schema of a known class from an unknown id. The record that follows must still
    // load.
    const Case cases[] = {
        // Unknown id 26 with ten body bytes: state untouched.
        {Cat({26, 0, 0, 0, 10, 0, 0, 0}, Bytes(10, 0xEE)), 0},
        // Schema 3, newer than the class reads; schema 0 older.
        {Bytes{0x1B, 0, 3, 0, 4, 0, 0, 0, 1, 2, 3, 4}, kStateSkippedUnreadableSchema},
        {Bytes{0x1B, 0, 0, 0, 0, 0, 0, 0}, kStateSkippedUnreadableSchema},
    };
    for (const auto& c : cases) {
        Reader r(Cat(c.record, next));
        EXPECT_EQ(ReadObject(r), nullptr);
        EXPECT_EQ(r.GetPos(), c.record.size());
        EXPECT_EQ(r.GetState(), c.state);
        auto following = ReadObject(r);
        ASSERT_NE(following, nullptr);
        EXPECT_EQ(dynamic_cast<PairStitch&>(*following).stitchLength, 70u);
    }
}

TEST_F(Records, LongerLengthThanTheBodyReadsOnFromWhereTheBodyStopped)
{
    PairStitch s({0, 0}, {1, -1}, 60);
    PairStitch t({7, 7}, {8, 8}, 90);
    Bytes first = Record(&s);
    // After a body that was read, the position comes from the body and not from the length: 16,
    // not 8 + 12 = 20. Going to 20 would start the next read four bytes inside the second record.
    first[4] = 12; // the body holds 8 bytes
    Reader r(Cat(first, Record(&t)));
    ASSERT_NE(ReadObject(r), nullptr);
    EXPECT_EQ(r.GetPos(), first.size()); // 4 bytes before the end the length claims
    auto next = ReadObject(r);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(dynamic_cast<PairStitch&>(*next).stitchLength, 90u);
}

TEST_F(Records, DamagedHeadersAndLengthsAreRefused)
{
    // In 32 bits 8 + 0xFFFFFFF8 is 0, so a wrapped end would pass a check against the buffer size.
    // The last case has id 0, so the length of a null record is checked too.
    const Bytes cases[] = {
        {0x1B, 0x00, 0x02},                                     // truncated header
        {0x1B, 0x00, 0x02, 0x00, 0x08, 0x00, 0x00, 0x00, 0x3C}, // body shorter than its length
        // Lengths that would wrap a 32-bit end back to the start of the record.
        {0x1A, 0x00, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0x00},
        {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& bytes : cases) {
        Reader r(bytes);
        EXPECT_THROW(ReadObject(r), QorSoftware::Archivers::ReadRanOutOfBytes);
    }
    // The header of this case is whole and the body is too short. The position is back at the
    // start of the record after the throw, not behind the header.
    Reader r(cases[1]);
    EXPECT_THROW(ReadObject(r), QorSoftware::Archivers::ReadRanOutOfBytes);
    EXPECT_EQ(r.GetPos(), 0u);
}

TEST_F(Records, ABodyCannotReadIntoTheNextRecord)
{
    PairStitch s({0, 0}, {1, -1}, 60);
    // The length says 5: the body's second point lies outside its record.
    Bytes first = Record(&s);
    // Five bytes cover the stitch length and one varint, while the body reads four varints. The
    // next record supplies more bytes in the buffer, so the throw has to come from the record's
    // own end.
    first[4] = 5;
    Reader r(Cat(first, Record(&s)));
    EXPECT_THROW(ReadObject(r), QorSoftware::Archivers::ReadRanOutOfBytes);
}

TEST(Factory, CreatesRegisteredTypesOnly)
{
    auto& f = FactorySingleton::instance();
    for (uint32_t id : {0u, 26u, 34u, 36u, 45u, 0xFFFFu})
        EXPECT_EQ(f.Create(id), nullptr) << id;
    {
        // The first registration of an id wins and the second is ignored. Removing an id that is
        // already gone, as the second UnRegister below does, has no effect.
        FactoryLock lock;
        f.Register(28, &Factory::ProductCreatorT<PairStitch>);
        f.Register(28, &Factory::ProductCreatorT<Plain<ObjectTypes::JumpStitch>>);
    }
    EXPECT_NE(dynamic_cast<PairStitch*>(f.Create(28).get()), nullptr);
    EXPECT_TRUE(f.RegisteredTypes().count(28));
    {
        FactoryLock lock;
        f.UnRegister(28);
        f.UnRegister(28);
    }
    EXPECT_EQ(f.Create(28), nullptr);
    EXPECT_FALSE(f.RegisteredTypes().count(28));
}

namespace {
int g_registrarRuns = 0;
// The lock parameter shows that the caller already holds it, so the registrar registers without
// taking one itself.
void TestRegistrar(const FactoryLock&)
{
    ++g_registrarRuns;
    FactorySingleton::instance().Register(34, &Factory::ProductCreatorT<Plain<ObjectTypes::PortraitStitchFill>>);
}
// The flag makes ProductCreatorT pass kUseDefaultValue to the constructor; given keeps the
// argument so that the test can look at it.
struct WithUseDefault : Plain<ObjectTypes::TieStitch> {
    static constexpr bool kConstructWithUseDefault = true;
    explicit WithUseDefault(uint32_t v) : given(v) {}
    uint32_t given;
};
} // namespace

TEST(Factory, RegistrarsOfHigherPackagesAndUseDefaultConstruction)
{
    // The factory exists before the registrar is added, so the registrar has to run at once.
    // Adding the same function again must not run it a second time.
    FactorySingleton::instance();
    FactorySingleton::AddRegistrar(&TestRegistrar);
    FactorySingleton::AddRegistrar(&TestRegistrar);
    EXPECT_EQ(g_registrarRuns, 1);
    EXPECT_NE(FactorySingleton::instance().Create(34), nullptr);
    {
        FactoryLock lock;
        FactorySingleton::instance().UnRegister(34);
    }
    auto o = Factory::ProductCreatorT<WithUseDefault>();
    EXPECT_EQ(dynamic_cast<WithUseDefault&>(*o).given, kUseDefaultValue);
}

TEST_F(Records, CreateFromManyThreads)
{
    std::vector<std::thread> threads;
    // Atomic because four threads add to it. The creators take no lock here, and the total of 4 *
    // 500 = 2000 is read after all threads have joined.
    std::atomic<int> made{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                if (FactorySingleton::instance().Create(uint32_t(kPairType)))
                    ++made;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(made, 2000);
}
