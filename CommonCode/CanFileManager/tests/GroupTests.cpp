/*
 * Exercises a group of design objects as a container, as a tree to walk and copy, and as a binary
 * record. Jump stitches serve as elements because a single x coordinate identifies each one, and
 * Sample nests one group inside another. The record tests either write real objects and read them
 * back, or assemble bytes by hand with GroupRecord to produce input a writer would not give:
 * unknown types, false counts and very deep nesting. Reading must then drop the element, return
 * null or throw a specific exception.
 */
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/GroupObject.h"
#include "CanFileManager/MyObjectRW.h"
#include "Qh4/IO/BaseArchiver.h"

#include "RecordHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ShapeListObjects;
using QorSoftware::CBaseArchiver;
using RecordHelpers::Bytes;
using RecordHelpers::Read;
using RecordHelpers::Reader;
using RecordHelpers::Record;

namespace {

// The x value is the element's label in these tests; XOf reads it back from the start point.
std::unique_ptr<MyObject> Jump(int32_t x) { return std::make_unique<SJumpStitch>(PointI{x, 0}, PointI{x, 1}); }

// The object must not be null. The cast is to a reference, so an object of another type throws
// std::bad_cast instead of giving a wrong label.
int32_t XOf(const MyObject* o) { return dynamic_cast<const SJumpStitch&>(*o).start.x; }

// A (1), B (2), G {C (3)}.
std::unique_ptr<_SGroup_> Sample()
{
    auto g = std::make_unique<_SGroup_>();
    g->SetID("outer");
    g->Add(Jump(1));
    g->Add(Jump(2));
    // The inner group is filled before it is moved into the outer one, as the pointer is empty
    // after the move.
    auto inner = std::make_unique<_SGroup_>();
    inner->SetID("inner");
    inner->Add(Jump(3));
    g->Add(std::move(inner));
    return g;
}

// Copies the bytes in the machine's own order, which matches the records on a little-endian
// machine.
Bytes U32(uint32_t v)
{
    Bytes b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

// A group record with the given id bytes and element count around the given records.
Bytes GroupRecord(const Bytes& idField, uint32_t count, const Bytes& records)
{
    // The body is the id field, the element count and then the element records. The count is taken
    // as given and not checked against the records, so that tests can make the two disagree.
    Bytes body = idField;
    const Bytes c = U32(count);
    body.insert(body.end(), c.begin(), c.end());
    body.insert(body.end(), records.begin(), records.end());
    // The header is four bytes of type and schema, then the length of the body without these eight
    // header bytes. An empty group with an empty id has a body of 8 bytes and a record of 16.
    Bytes out{44, 0, 0, 0};
    const Bytes len = U32(uint32_t(body.size()));
    out.insert(out.end(), len.begin(), len.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace

TEST(Groups, ElementEditing)
{
    _SGroup_ g;
    g.Add(Jump(1));
    g.InsertAt(1, Jump(2)); // at the count: appended
    // The order is now 0, 1, 2: inserting at 0 moves the others up.
    g.InsertAt(0, Jump(0));
    ASSERT_EQ(g.ElementCount(), 3u);
    EXPECT_EQ(XOf(g.GetAt(0)->object.get()), 0);
    EXPECT_EQ(XOf(g.GetAt(2)->object.get()), 2);
    // With three elements, position 3 would still append, so 4 is the first one refused.
    try {
        g.InsertAt(4, Jump(9));
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "_SGroup_::InsertAt tried to insert in wrong position");
    }
    // Unlike insertion, deletion has no use for the position equal to the count: 3 is already out
    // of range here.
    try {
        g.DeleteAt(3);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "_SGroup_::DeleteAt tried to delete a non-existent element");
    }
    EXPECT_THROW(g.GetAt(3), std::out_of_range);
    g.DeleteAt(0);
    EXPECT_EQ(XOf(g.GetAt(0)->object.get()), 1);

    // A shared wrapper stays shared.
    auto w = std::make_shared<MyObjectWrapper>(std::shared_ptr<MyObject>(Jump(5)), 77, "tag");
    g.Add(w);
    // Two elements are left after the deletion, so the wrapper lands at index 2. Comparing the
    // pointers shows that the group keeps this very wrapper and not a copy.
    EXPECT_EQ(g.GetAt(2), w);
    EXPECT_EQ(g.ExposedPoints().size(), 0u);
    EXPECT_EQ(g.GetFirstPoint(nullptr), nullptr);
    EXPECT_EQ(g.ConvertObject(3, 0), nullptr);
}

TEST(Groups, IterationReportsGroupsBeforeTheirElements)
{
    auto g = Sample();
    std::vector<std::string> seen;
    auto name = [](const std::shared_ptr<MyObjectWrapper>& w, _SGroup_* parent) {
        // The group test has to come before XOf, which would throw on a group. A null wrapper
        // stands for the call made for the root itself.
        std::string s = !w ? "start" : dynamic_cast<_SGroup_*>(w->object.get()) ? "G" : std::to_string(XOf(w->object.get()));
        return s + "<" + (parent ? parent->GetID() : "-");
    };
    IterateGroup(*g, true, [&](const auto& w, _SGroup_* p) { seen.push_back(name(w, p)); });
    // The root is reported first, with neither wrapper nor parent. The parent given for an element
    // is the group directly around it, so 3 comes with inner.
    EXPECT_EQ(seen, (std::vector<std::string>{"start<-", "1<outer", "2<outer", "G<outer", "3<inner"}));
    seen.clear();
    IterateGroup(*g, false, [&](const auto& w, _SGroup_* p) { seen.push_back(name(w, p)); });
    // With false the calls for the root and the nested group disappear, but the nested group's
    // elements are still visited.
    EXPECT_EQ(seen, (std::vector<std::string>{"1<outer", "2<outer", "3<inner"}));
}

TEST(Groups, DeepAndShallowCopies)
{
    auto g = Sample();
    // Flags and group name belong to the wrapper, not to the object in it; they are set before
    // copying so that the copy can be checked for them.
    g->GetAt(0)->flags = 42;
    g->GetAt(0)->group = "kept";
    _SGroup_ deep(*g, false);
    _SGroup_ shallow(*g, true);
    // Changed after both copies were made: the shallow copy shares the object and sees 100, while
    // the deep copy keeps its own with 1.
    dynamic_cast<SJumpStitch&>(*g->GetAt(0)->object).start.x = 100;
    EXPECT_EQ(XOf(deep.GetAt(0)->object.get()), 1);
    EXPECT_EQ(XOf(shallow.GetAt(0)->object.get()), 100);
    EXPECT_EQ(deep.GetAt(0)->flags, 42u);
    EXPECT_EQ(deep.GetAt(0)->group, "kept");
    EXPECT_EQ(deep.GetID(), "outer");
    // The nested group is copied deeply too.
    auto clone = g->Clone();
    auto& inner = dynamic_cast<_SGroup_&>(*dynamic_cast<_SGroup_&>(*clone).GetAt(2)->object);
    // Different addresses two levels down show that Clone did not share the inner stitch.
    EXPECT_NE(inner.GetAt(0)->object, dynamic_cast<_SGroup_&>(*g->GetAt(2)->object).GetAt(0)->object);
    // Cloning a wrapper without an object gives another empty wrapper.
    EXPECT_EQ(MyObjectWrapper().Clone()->object, nullptr);
}

TEST(Groups, RecordsRoundTrip)
{
    auto g = Sample();
    const Bytes bytes = Record(*g);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{44, 0, 0, 0}));
    // Bytes 4 to 7 hold the body length and are passed over. The id follows as a four-byte count
    // and its five letters, thus bytes 8 to 16.
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 17), (Bytes{5, 0, 0, 0, 'o', 'u', 't', 'e', 'r'}));
    auto back = Read(bytes);
    ASSERT_NE(back, nullptr);
    StringKeyValueTreeWriter a, b;
    g->WriteKeyValue(a);
    back->WriteKeyValue(b);
    EXPECT_EQ(a.text, b.text);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    EXPECT_EQ(a.text.rfind("_SGroup_: \n  id: outer\n  group_items: \n    SJumpStitch: ", 0), 0u) << a.text;
    // Writing the group read back must reproduce the bytes exactly, which also covers anything the
    // text form leaves out.
    EXPECT_EQ(Record(*back), bytes);

    // An empty element is written as a null-object record and not read back; the
    // elements after it are.
    _SGroup_ holes;
    holes.Add(std::make_shared<MyObjectWrapper>());
    holes.Add(Jump(8));
    auto read = Read(Record(holes));
    auto& h = dynamic_cast<_SGroup_&>(*read);
    ASSERT_EQ(h.ElementCount(), 1u);
    EXPECT_EQ(XOf(h.GetAt(0)->object.get()), 8);
}

TEST(Groups, UnknownElementsAreDropped)
{
    // A record of type 200 with a length of 3 and three bytes of content. The length lets the
    // reader step over it and find the jump stitch behind it.
    Bytes records{200, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3};
    const Bytes jump = Record(*Jump(6));
    records.insert(records.end(), jump.begin(), jump.end());
    auto back = Read(GroupRecord(U32(0), 2, records));
    ASSERT_NE(back, nullptr);
    auto& g = dynamic_cast<_SGroup_&>(*back);
    ASSERT_EQ(g.ElementCount(), 1u);
    EXPECT_EQ(XOf(g.GetAt(0)->object.get()), 6);
    EXPECT_EQ(g.GetID(), "");
}

TEST(Groups, DamagedRecordsGiveAStatus)
{
    // An id count of 4 GB is refused before anything is allocated.
    EXPECT_THROW(Read(GroupRecord(U32(0xFFFFFFF0), 0, {})), QorSoftware::Archivers::ReadRanOutOfBytes);
    // More elements than records.
    EXPECT_THROW(Read(GroupRecord(U32(0), 1000000, {})), QorSoftware::Archivers::ReadRanOutOfBytes);
    // Another schema is skipped.
    Bytes other = GroupRecord(U32(0), 0, {});
    other[2] = 1;
    Reader r(other);
    EXPECT_EQ(ReadObject(r), nullptr);
    // The reader must end up behind the skipped record, or whatever follows it would be read from
    // the wrong place.
    EXPECT_EQ(r.GetPos(), other.size());

    // Nesting is capped: 10,000 levels fail with a clear error, the cap itself reads.
    auto nested = [](int depth) {
        // Built from the innermost group outwards. Depth 1 is a single empty group, and each
        // further level wraps the bytes so far as the one element of a new group.
        Bytes b = GroupRecord(U32(0), 0, {});
        for (int i = 1; i < depth; ++i)
            b = GroupRecord(U32(0), 1, b);
        return b;
    };
    EXPECT_THROW(Read(nested(10000)), GroupNestingTooDeep);
    EXPECT_NE(Read(nested(_SGroup_::kMaxGroupDepth)), nullptr);
    // One level past the cap must already fail, which fixes the limit exactly together with the
    // line above.
    EXPECT_THROW(Read(nested(_SGroup_::kMaxGroupDepth + 1)), GroupNestingTooDeep);
    // The depth count is left clean after a failure.
    EXPECT_NE(Read(nested(_SGroup_::kMaxGroupDepth)), nullptr);
}

// The work of reading nested records grows with the records, not with their depth:
// the file's archiver sees about as many position queries per record at the cap as
// at half of it.
TEST(Groups, NestedRecordsReadInTimeLinearInTheirCount)
{
    // Counts position queries as a measure of work that, unlike elapsed time, does not depend on
    // the speed of the machine.
    struct CountingReader : Reader {
        using Reader::Reader;
        uint64_t GetPos() const override
        {
            ++calls;
            return Reader::GetPos();
        }
        // Mutable because GetPos is const and still has to count.
        mutable uint64_t calls = 0;
    };
    const auto callsFor = [](int depth) {
        Bytes b = GroupRecord(U32(0), 0, {});
        for (int i = 1; i < depth; ++i)
            b = GroupRecord(U32(0), 1, b);
        CountingReader r(b);
        EXPECT_NE(ReadObject(r), nullptr);
        // Returned as double so that the ratio below is not cut to a whole number.
        return double(r.calls);
    };
    const double half = callsFor(_SGroup_::kMaxGroupDepth / 2), full = callsFor(_SGroup_::kMaxGroupDepth);
    // Twice the depth means twice the records, so linear work gives a ratio near 2 and quadratic
    // work one near 4. The limit of 2.5 separates them and leaves room for fixed costs.
    EXPECT_LT(full / half, 2.5) << half << " then " << full;
}
