/*
 * Pins down how a list of shared object wrappers is filled, cloned, searched for colours,
 * measured, edited and serialized, and then how single objects are asked to turn into composite
 * types. The group and flags sit on the wrapper and the geometry on the object inside it, so the
 * clone and payload tests look at the two separately. Expected payloads are put together by hand
 * around a record from the production writer, which fixes the framing of the list and leaves the
 * layout of an object out. Damaged and oversized data must end in an exception.
 */
#include "CanFileManager/ShapeList.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/MyObjectRW.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ShapeListObjects;
using Reader = QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver>;
using Writer = QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver>;

namespace {

QorSoftware::Qh4::CEmbThread Thread(const char* name)
{
    QorSoftware::Qh4::CEmbThread t;
    t.nickName = name;
    return t;
}

// Any version other than 1 is written as version 2, so a mistyped number in a test does not fail
// here.
std::vector<uint8_t> WriteV(const CShapeList& list, int version)
{
    Writer w;
    if (version == 1)
        list.SerializeWriteV1(w, SchemaWriteVersion::Current);
    else
        list.SerializeWriteV2(w, SchemaWriteVersion::Current);
    return w.GetBytes();
}

// Writes one object alone, with a default schema triple. The payload test expects the same bytes
// inside a list written with SchemaWriteVersion::Current, so the two settings have to agree on the
// record.
std::vector<uint8_t> RecordOf(const MyObject& object)
{
    Writer w;
    WriteObject(w, &object, SchemaTriple{});
    return w.GetBytes();
}

TEST(ShapeList, EntriesAreSharedWrappers)
{
    CShapeList list;
    list.push_back(new SJumpStitch);
    list.pop_back();
    EXPECT_TRUE(list.empty());
    list.pop_back(); // nothing on an empty list

    // Both lists hold the same wrapper, not copies of it. A group set through one list therefore
    // shows in the other, and code that wants independent entries has to clone.
    auto wrapper = std::make_shared<MyObjectWrapper>(std::make_shared<SJumpStitch>());
    CShapeList a, b;
    a.push_back(wrapper);
    b.push_back(wrapper);
    a.entries().front()->group = "g";
    EXPECT_EQ(b.entries().front()->group, "g");
}

TEST(ShapeList, ClonesCopyObjectsAndOptionallyFlagsAndGroups)
{
    CShapeList list;
    list.push_back(new SJumpStitch);
    list.push_back(new SNormalStitch);
    list.push_back(new STieStitch);
    // Group and flags are set on the wrapper. That is why the ObjectsOnly clone comes back with an
    // empty group and flags 0 while its objects are still copied.
    for (auto& e : list.entries()) {
        e->group = "g";
        e->flags = 0x80;
    }
    CShapeList with, without, newStyle;
    list.CloneTo(with, CShapeList::ECloneToMode::WithFlagsAndGroups);
    list.CloneTo(without, CShapeList::ECloneToMode::ObjectsOnly);
    list.CloneToNewStyle(newStyle);
    ASSERT_EQ(with.size(), 3u);
    EXPECT_EQ(with.entries().front()->group, "g");
    EXPECT_EQ(with.entries().front()->flags, 0x80u);
    EXPECT_NE(with.entries().front()->object.get(), list.entries().front()->object.get());
    EXPECT_EQ(without.entries().front()->group, "");
    EXPECT_EQ(without.entries().front()->flags, 0u);
    // Of the jump, normal and tie stitch, the new-style clone keeps just the normal stitch.
    ASSERT_EQ(newStyle.size(), 1u);
    EXPECT_EQ(newStyle.entries().front()->object->ObjectName(), ObjectTypes::NormalStitch);
}

TEST(ShapeList, LastColourIsTheLastColourChange)
{
    CShapeList list;
    QorSoftware::Qh4::CEmbThread out = Thread("untouched");
    EXPECT_FALSE(list.GetLastColour(out));
    list.push_back(new SColourStitch({0, 0}, Thread("A")));
    list.push_back(new SColourStitch({0, 0}, Thread("B")));
    // A stitch without a colour at the end shows that the search looks past it to the last colour
    // change, rather than at the last entry.
    list.push_back(new SNormalStitch);
    EXPECT_EQ(out.nickName, "untouched");
    ASSERT_TRUE(list.GetLastColour(out));
    EXPECT_EQ(out.nickName, "B");

    QorSoftware::ColourData record;
    ASSERT_TRUE(list.GetLastColour(record));
    EXPECT_STREQ(record.name, "B");
    CShapeList none;
    none.push_back(new SNormalStitch);
    // Marks the record first: a failed look-up must leave the caller's data as it was, so a
    // default can be filled in beforehand.
    QorSoftware::ColourData untouched;
    untouched.name[0] = 'u';
    EXPECT_FALSE(none.GetLastColour(untouched));
    EXPECT_EQ(untouched.name[0], 'u');
}

TEST(ShapeList, PayloadsWithAndWithoutGroups)
{
    CShapeList list;
    list.push_back(new SJumpStitch);
    list.entries().front()->group = "g1";
    const auto record = RecordOf(*list.entries().front()->object);

    // The payload is the entry count in four bytes, low byte first, then for the entry a two-byte
    // group length (2, 0), the characters without a terminator, and the object record. Version 1
    // has the same count and record but no group at all.
    std::vector<uint8_t> v2{1, 0, 0, 0, 2, 0, 'g', '1'};
    v2.insert(v2.end(), record.begin(), record.end());
    EXPECT_EQ(WriteV(list, 2), v2);
    std::vector<uint8_t> v1{1, 0, 0, 0};
    v1.insert(v1.end(), record.begin(), record.end());
    EXPECT_EQ(WriteV(list, 1), v1);

    CShapeList back;
    Reader r2(v2);
    back.SerializeReadV2(r2);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.entries().front()->group, "g1");
    Reader r1(v1);
    // Reads into the list that already holds the version 2 entry. The size stays 1 and the group
    // is gone, so reading replaces the contents instead of appending.
    back.SerializeReadV1(r1);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.entries().front()->group, "");
    EXPECT_EQ(WriteV(back, 1), v1);
}

TEST(ShapeList, ReadingHonoursTheLimitAndDropsEmptyRecords)
{
    CShapeList list;
    for (int i = 0; i < 5; ++i)
        list.push_back(new SNormalStitch);
    list.push_back(std::shared_ptr<MyObject>()); // written as an empty record
    const auto bytes = WriteV(list, 2);
    CShapeList back;
    Reader limited(bytes);
    // The limit of 2 stops the read after two of the stored entries; without one, the five real
    // stitches come back and the null object is dropped.
    back.SerializeReadV2(limited, 2u);
    EXPECT_EQ(back.size(), 2u);
    Reader all(bytes);
    back.SerializeReadV2(all);
    EXPECT_EQ(back.size(), 5u);
}

TEST(ShapeList, CorruptPayloadsThrowWithoutHugeAllocations)
{
    CShapeList list;
    list.push_back(new SJumpStitch);
    list.entries().front()->group = "group";
    const auto bytes = WriteV(list, 2);
    // Tries each proper prefix, from no bytes at all to one byte short. The cut falls in turn
    // inside the count, the group length, the group text and the record, and none of these may be
    // taken as a shorter valid list.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        Reader r(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        CShapeList back;
        EXPECT_ANY_THROW(back.SerializeReadV2(r)) << cut;
    }
    // Four billion entries announced, one present.
    auto many = bytes;
    // The first four bytes are the entry count, so this announces 4294967295 entries while the
    // data still ends after one.
    many[0] = many[1] = many[2] = many[3] = 0xFF;
    Reader r(many);
    CShapeList back;
    EXPECT_ANY_THROW(back.SerializeReadV2(r));

    CShapeList long_;
    long_.push_back(new SJumpStitch);
    // The group length is stored in 16 bits, which reach 65535. One character more cannot be
    // expressed and must throw, with not even the entry count left behind in the writer.
    long_.entries().front()->group.assign(65536, 'x');
    Writer w;
    EXPECT_THROW(long_.SerializeWriteV2(w, SchemaWriteVersion::Current), std::length_error);
    EXPECT_TRUE(w.GetBytes().empty());
}

TEST(ShapeList, BoundsAndExtents)
{
    CShapeList empty;
    EXPECT_FALSE(Helpers::GetBoundingRect(empty));
    int32_t lo = 0, hi = 0;
    // Nothing is 0 wide and high; the extremes stay crossed, so a union with them is unchanged.
    EXPECT_EQ(Helpers::GetShapeListWidth(empty, &lo, &hi), 0);
    // The crossed extremes are 2^30 - 1 and its negative. Even hi - lo, which is -2147483646,
    // still fits in 32 bits, so a caller can subtract them without overflow.
    EXPECT_EQ(lo, 1073741823);
    EXPECT_EQ(hi, -1073741823);
    EXPECT_EQ(Helpers::GetShapeListHeight(empty, nullptr, nullptr), 0);

    CShapeList list;
    // The x values are -10, 30, 0 and 50 and the y values 5, -20, 0 and 40. That gives the
    // rectangle -10, -20, 50, 40, with a width of 50 - (-10) = 60 and a height of 40 - (-20) = 60.
    list.push_back(new SNormalStitch({-10, 5}, {30, -20}, 60));
    list.push_back(new SNormalStitch({0, 0}, {50, 40}, 60));
    // Cleared before measuring, so that a set flag at the end could only come from the measuring
    // itself.
    for (auto& e : list.entries())
        e->object->SetDirty(false);
    const auto rect = Helpers::GetBoundingRect(list);
    ASSERT_TRUE(rect);
    EXPECT_EQ(*rect, (RectI{-10, -20, 50, 40}));
    EXPECT_EQ(Helpers::GetShapeListWidth(list, &lo, &hi), 60);
    EXPECT_EQ(lo, -10);
    EXPECT_EQ(hi, 50);
    EXPECT_EQ(Helpers::GetShapeListHeight(list, nullptr, nullptr), 60);
    for (auto& e : list.entries())
        EXPECT_FALSE(e->object->IsDirty()); // measuring marks nothing changed
}

TEST(ShapeList, AlterPointsMovesEveryPoint)
{
    CShapeList list;
    list.push_back(new SNormalStitch({1, 2}, {3, 4}, 60));
    // Both ends of the stitch must go through the callback: x goes from 1 to 101 and from 3 to
    // 103, and y stays. Moving one end alone would give a different rectangle.
    list.AlterPoints([](PointI& p) { p.x += 100; }, true);
    const auto rect = Helpers::GetBoundingRect(list);
    ASSERT_TRUE(rect);
    EXPECT_EQ(*rect, (RectI{101, 2, 103, 4}));
}

// Records the conversions asked of it and answers from a table.
template <ObjectTypes N>
class Converting : public SJumpStitch {
public:
    // Reports the template argument as the object's type, so a plain jump stitch can pose as any
    // type number.
    ObjectTypes ObjectName() const override { return N; }
    std::unique_ptr<MyObject> ConvertObject(unsigned type, unsigned) const override
    {
        asked.push_back(type);
        return type == answerFor ? std::make_unique<SJumpStitch>() : nullptr;
    }
    // Mutable because ConvertObject is const and still has to log the request. The order of the
    // entries is the order of the questions.
    mutable std::vector<unsigned> asked;
    // At 0 the object refuses the types 37 and 30 that the tests see requested.
    unsigned answerFor = 0;
};

TEST(ShapeList, ConvertToCompositeTypeAsksSatinLikeThenArea)
{
    // Type 3 is asked for 37 first, refuses, and is then asked for 30, which it grants. The log
    // can be read afterwards because the caller's pointer still refers to the original object.
    auto running = std::make_shared<Converting<ObjectTypes(3)>>();
    running->answerFor = 30;
    EXPECT_TRUE(ConvertToCompositeType(running));
    EXPECT_EQ(running->asked, (std::vector<unsigned>{37, 30}));

    // This one would grant 30 but is never asked for it: for type 29 the refusal of 37 is final.
    auto column = std::make_shared<Converting<ObjectTypes(29)>>();
    column->answerFor = 30;
    EXPECT_FALSE(ConvertToCompositeType(column));
    EXPECT_EQ(column->asked, (std::vector<unsigned>{37}));

    // Types 11 and 37 are turned down before any conversion is tried, hence the empty logs.
    auto legacy = std::make_shared<Converting<ObjectTypes(11)>>();
    auto wrapper = std::make_shared<Converting<ObjectTypes(37)>>();
    EXPECT_FALSE(ConvertToCompositeType(legacy));
    EXPECT_FALSE(ConvertToCompositeType(wrapper));
    EXPECT_TRUE(legacy->asked.empty());
    EXPECT_TRUE(wrapper->asked.empty());
}

} // namespace
