/*
 * Checks a sliding window of prefetched stitches. The window keeps stitches and end markers in one
 * sequence, with two index lists beside it: the raw positions of the markers, and a real index map
 * that leaves markers out and gives an entry with a jump two elements. Helpers build the entries;
 * the tests store at the newest end, delete from either end and compare the lists with values
 * worked out by hand. The last test instead drives two windows through the same long slide and
 * compares them with each other. A window takes its capacity from a global when it is constructed,
 * so a test that needs a given size sets the global first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Seamio/SewingIterators/SDS_PrefetchHandler.h"

namespace {
SDS_PrefetchStitch stitchEntry(float y, SDS_JUMP_STITCH_TYPE jump = SDS_JUMP_STITCH_TYPE_NONE)
{
    SDS_PrefetchStitch s;
    // A default entry counts as an end marker, so both done flags have to be cleared before it
    // stands for a real stitch.
    s.SetIsDoneItem(0);
    s.SetIsDoneStitch(0);
    ifcSDStitchXyz st;
    st.setM_y(y);
    s.SetCurrentStitch(st);
    if (jump != SDS_JUMP_STITCH_TYPE_NONE) {
        ifcSDStitchXyz j;
        // The stitch itself only sets Y and the jump only sets X, so a test can tell from the
        // coordinates which of the two it was handed.
        j.setM_x(100.0f);
        s.SetJumpStitch(j, jump);
    }
    return s;
}

SDS_PrefetchStitch marker() { return SDS_PrefetchStitch(); }

// Sets the global capacity for one scope and puts the old value back in the destructor, also when
// a failed ASSERT returns early. Declare it before the handler it should affect. Guards may nest,
// since each restores the value it found.
struct CapacityGuard {
    explicit CapacityGuard(int c) : old(SDS_SewingIteratorPrefetchCapacity) { SDS_SewingIteratorPrefetchCapacity = c; }
    ~CapacityGuard() { SDS_SewingIteratorPrefetchCapacity = old; }
    int old;
};

// Copies the map into a vector so it can be compared with a literal list. The two iterators only
// belong together if getRealIndexMap returns a reference to one container.
std::vector<int> mapOf(const SDS_PrefetchHandler& h) { return {h.getRealIndexMap().begin(), h.getRealIndexMap().end()}; }
// Top bit of a map element, set when the element stands for the entry's jump stitch. The remaining
// bits are the raw index, so kJ | 2 is the jump of entry 2 and a plain 2 is its stitch.
constexpr int kJ = static_cast<int>(0x80000000u);
} // namespace

TEST(PrefetchStitch, DefaultIsAnEndMarkerAndJumpKindsDiffer)
{
    SDS_PrefetchStitch s;
    EXPECT_TRUE(s.IsAnyDone());
    EXPECT_TRUE(s.IsAllDone());
    SDS_PrefetchStitch change = stitchEntry(1.0f, SDS_JUMP_STITCH_TYPE_ITEM_CHANGE);
    EXPECT_FALSE(change.IsJumpStitch());
    EXPECT_TRUE(change.IsAnyJumpStitch());
    ifcSDStitchXyz out;
    // A value set beforehand shows that GetJumpStitch leaves its output alone when it returns 0,
    // as it does for an item-change jump.
    out.setM_z(7.0f);
    EXPECT_EQ(change.GetJumpStitch(out), 0);
    EXPECT_EQ(out.GetZ(), 7.0f);
    EXPECT_EQ(change.GetAnyJumpStitch(out), 1);
    EXPECT_EQ(out.GetX(), 100.0f);
    // The node id takes no part in equality.
    SDS_PrefetchStitch a = stitchEntry(2.0f), b = a;
    b.SetCurrentNodeId(9);
    EXPECT_EQ(a, b);
    b.SetCurrentType(3);
    EXPECT_NE(a, b);
    // Inverting twice restores the stitch.
    SDS_PrefetchStitch z = stitchEntry(0.0f);
    z.InvertSewingDirection();
    ifcSDStitchXyz zs;
    z.GetCurrentStitch(zs);
    // Inverting 0.0f gives -0.0f, which compares equal to 0.0f, so only the sign bit shows that
    // the inversion took place.
    EXPECT_TRUE(std::signbit(zs.GetY()));
    z.InvertSewingDirection();
    EXPECT_EQ(z, stitchEntry(0.0f));
}

TEST(PrefetchWindow, EndMarkerTakesThePositionAfterTheNewestStitch)
{
    SDS_PrefetchHandler h;
    SDS_PrefetchStitch m = marker();
    m.SetCurrentStitchInItemPosition(Coordinate3D_T<int>(5, 5, 5));
    // With no stitch in the window to follow, the marker keeps the position it came with.
    h.StoreNewest(m);
    EXPECT_EQ(h.getEndMarkerIndexes().front(), 0u);
    Coordinate3D_T<int> p;
    m.GetCurrentStitchInItemPosition(p);
    EXPECT_EQ(p, Coordinate3D_T<int>(5, 5, 5));
    h.Clear();
    SDS_PrefetchStitch s = stitchEntry(0.25f);
    ifcSDStitchXyz st;
    st.setM_x(0.5f);
    st.setM_y(0.25f);
    s.SetCurrentStitch(st);
    s.SetCurrentStitchInItemPosition(Coordinate3D_T<int>(1, 2, 0));
    h.StoreNewest(s);
    SDS_PrefetchStitch m2 = marker();
    // StoreNewest writes the position into the caller's marker, which is why it needs a named
    // object. The result is the previous entry's position plus its stitch: (1, 2, 0) + (0.5, 0.25,
    // 0) = (1.5, 2.25, 0).
    h.StoreNewest(m2);
    Coordinate3D_T<VFIXED> fixed;
    m2.GetCurrentStitchInItemPosition(fixed);
    EXPECT_EQ(static_cast<float>(fixed.getX()), 1.5f);
    EXPECT_EQ(static_cast<float>(fixed.getY()), 2.25f);
    EXPECT_EQ(static_cast<float>(fixed.getZ()), 0.0f);
    EXPECT_FALSE(h.IsNewItemMarked());
    h.MarkNewItem();
    // Clear empties the window but must not drop the new-item mark.
    h.Clear();
    EXPECT_TRUE(h.IsNewItemMarked());
}

// Entries: S stitch, J stitch with a jump, I stitch with an item-change jump, M end marker.
struct MapCase {
    const char* entries;
    std::vector<int> map;
    std::vector<unsigned int> markers;
};

class PrefetchIndexMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(PrefetchIndexMap, FollowsTheEntriesAfterEveryChange)
{
    SDS_PrefetchHandler h;
    for (const char* c = GetParam().entries; *c; ++c) {
        SDS_PrefetchStitch e = *c == 'M' ? marker()
            : stitchEntry(1.0f, *c == 'J' ? SDS_JUMP_STITCH_TYPE_JUMP : *c == 'I' ? SDS_JUMP_STITCH_TYPE_ITEM_CHANGE : SDS_JUMP_STITCH_TYPE_NONE);
        h.StoreNewest(e);
    }
    EXPECT_EQ(mapOf(h), GetParam().map);
    EXPECT_EQ(h.getEndMarkerIndexes(), GetParam().markers);
    // Deleting the newest and storing it again gives the same map, never a doubled element.
    SDS_PrefetchStitch last;
    // The empty case ends here because there is no newest entry to put back.
    if (!h.GetNewest(last)) return;
    h.DeleteNewest();
    h.StoreNewest(last);
    EXPECT_EQ(mapOf(h), GetParam().map);
}

// In JSS the jump of entry 0 comes before its own stitch, hence kJ | 0, 0. In SMS the marker holds
// raw index 1 but gets no map element, so the map goes from 0 to 2.
INSTANTIATE_TEST_SUITE_P(Table, PrefetchIndexMap,
    ::testing::Values(MapCase {"JSS", {kJ | 0, 0, 1, 2}, {}}, MapCase {"SMS", {0, 2}, {1}},
        MapCase {"MIS", {kJ | 1, 1, 2}, {0}}, MapCase {"SSMM", {0, 1}, {2, 3}}, MapCase {"", {}, {}}));

TEST(PrefetchWindow, GetAtInRealAndRawMode)
{
    SDS_PrefetchHandler h;
    // The loop variable is a copy because the elements of an initializer list are const and
    // StoreNewest needs an object it can modify.
    for (SDS_PrefetchStitch e : {stitchEntry(1.0f, SDS_JUMP_STITCH_TYPE_JUMP), stitchEntry(2.0f), stitchEntry(3.0f)})
        h.StoreNewest(e);
    SDS_PrefetchStitch out;
    ifcSDStitchXyz s;
    // Real index 0 is the jump of the first entry, returned as the current stitch; real index 1 is
    // that entry's own stitch.
    ASSERT_TRUE(h.GetAt(0, true, out));
    out.GetCurrentStitch(s);
    EXPECT_EQ(s.GetX(), 100.0f);
    ASSERT_TRUE(h.GetAt(1, true, out));
    out.GetCurrentStitch(s);
    EXPECT_EQ(s.GetY(), 1.0f);
    // Three entries are stored, so real index 3 is refused even though the map has four elements
    // here.
    EXPECT_FALSE(h.GetAt(3, true, out));
    SDS_PrefetchStitch m = marker();
    h.StoreNewest(m);
    // Raw mode counts markers, so index 3 finds the one just stored. IsLast still names 2, the
    // last entry that is a stitch.
    ASSERT_TRUE(h.GetAt(3, false, out));
    EXPECT_TRUE(out.IsAllDone());
    EXPECT_TRUE(h.IsLast(2));
    EXPECT_FALSE(h.IsLast(3));
}

TEST(PrefetchWindow, DeleteOldestShiftsTheMarkers)
{
    SDS_PrefetchHandler h;
    for (SDS_PrefetchStitch e : {marker(), stitchEntry(1.0f), marker(), stitchEntry(1.0f, SDS_JUMP_STITCH_TYPE_JUMP)})
        h.StoreNewest(e);
    // Before this the markers are at 0 and 2 and the map is 1, kJ | 3, 3. Removing entry 0 drops
    // its marker index and lowers all the others by one.
    h.DeleteOldest();
    EXPECT_EQ(h.getEndMarkerIndexes(),
        (std::vector<unsigned int> {1}));
    EXPECT_EQ(mapOf(h), (std::vector<int> {0, kJ | 2, 2}));
    h.ClearJumpStitch();
    EXPECT_EQ(mapOf(h), (std::vector<int> {0, kJ | 2, 2}));
    // Only the oldest entry loses its jump stitch: here an end marker.
    h.DeleteOldest();
    h.ClearJumpStitch();
    EXPECT_EQ(mapOf(h), (std::vector<int> {kJ | 1, 1}));
    // The jump entry is now the oldest, so clearing removes its kJ | 0 element and leaves only 0.
    h.DeleteOldest();
    h.ClearJumpStitch();
    EXPECT_EQ(mapOf(h), (std::vector<int> {0}));
}

TEST(PrefetchWindow, FullByStitchesOrByMarkers)
{
    CapacityGuard capacity(3);
    SDS_PrefetchHandler h;
    for (int i = 0; i < 11; ++i) {
        SDS_PrefetchStitch m = marker();
        h.StoreNewest(m);
    }
    // Markers do not count towards the capacity of 3, but they have a limit of their own: eleven
    // are still accepted as not full, while twelve fill a window without any stitch.
    EXPECT_FALSE(h.IsFull());
    for (int i = 0; i < 3; ++i) {
        SDS_PrefetchStitch s = stitchEntry(1.0f);
        h.StoreNewest(s);
    }
    EXPECT_TRUE(h.IsFull());
    SDS_PrefetchHandler markers;
    for (int i = 0; i < 12; ++i) {
        SDS_PrefetchStitch m = marker();
        markers.StoreNewest(m);
    }
    EXPECT_TRUE(markers.IsFull());
}

TEST(PrefetchWindow, ACopiedOrBadlyConfiguredWindowStillFills)
{
    SDS_PrefetchHandler big;
    {
        CapacityGuard capacity(5);
        // The temporary is built under the guard with capacity 5, and the assignment carries that
        // value into big, where it outlives the guard.
        big = SDS_PrefetchHandler();
    }
    for (int i = 0; i < 5; ++i) {
        SDS_PrefetchStitch s = stitchEntry(1.0f);
        big.StoreNewest(s);
    }
    CapacityGuard capacity(2);
    SDS_PrefetchHandler small;
    small = big;
    // The capacity comes with the copy, and more than the capacity is full too.
    EXPECT_EQ(small.getCapacity(), 5u);
    EXPECT_TRUE(small.IsFull());
    SDS_PrefetchStitch extra = stitchEntry(1.0f);
    small.StoreNewest(extra);
    EXPECT_TRUE(small.IsFull());
    for (int bad : {0, -1, -2147483647}) {
        CapacityGuard g(bad);
        SDS_PrefetchHandler h;
        // Zero and negative settings are raised to 1, so a single stitch fills the window.
        EXPECT_EQ(h.getCapacity(), 1u) << bad;
        SDS_PrefetchStitch s = stitchEntry(1.0f);
        h.StoreNewest(s);
        EXPECT_TRUE(h.IsFull()) << bad;
    }
}

TEST(PrefetchWindow, EntriesFilledInPlaceAreStoredAsCopiedOnes)
{
    // A long slide wraps the buffer many times; both windows see the same entries.
    SDS_PrefetchHandler inPlace, copied;
    const SDS_JUMP_STITCH_TYPE kinds[] = {SDS_JUMP_STITCH_TYPE_NONE, SDS_JUMP_STITCH_TYPE_JUMP,
        SDS_JUMP_STITCH_TYPE_NONE, SDS_JUMP_STITCH_TYPE_ITEM_CHANGE};
    for (int i = 0; i < 200; ++i) {
        SDS_PrefetchStitch e = i % 7 == 3 ? marker() : stitchEntry(static_cast<float>(i), kinds[i % 4]);
        // The slot is filled before StoreNewest runs, because that call may write a position into
        // e.
        inPlace.NewestSlot() = e;
        inPlace.StoreNewestSlot();
        copied.StoreNewest(e);
        // Two of every three steps also delete, so 200 stores meet 133 deletes and the window
        // grows slowly while it slides.
        if (i % 3 != 0) {
            inPlace.DeleteOldest();
            copied.DeleteOldest();
        }
        ASSERT_EQ(inPlace.GetSize(), copied.GetSize()) << i;
        ASSERT_EQ(mapOf(inPlace), mapOf(copied)) << i;
        ASSERT_EQ(inPlace.getEndMarkerIndexes(), copied.getEndMarkerIndexes()) << i;
        for (unsigned int k = 0; k < copied.GetSize(); ++k) {
            SDS_PrefetchStitch a, b;
            ASSERT_TRUE(inPlace.GetAt(k, false, a));
            ASSERT_TRUE(copied.GetAt(k, false, b));
            ASSERT_TRUE(a == b) << i << " " << k;
        }
        // The look-ahead of the stitch alone is the stitch of the entry looked up.
        for (unsigned int k = 0; k <= copied.GetSize(); ++k) {
            SDS_PrefetchStitch e;
            ifcSDStitchXyz fromEntry, alone;
            bool found = copied.GetAt(k, true, e);
            if (found) e.GetCurrentStitch(fromEntry);
            ASSERT_EQ(copied.GetStitchAt(k, alone), found) << i << " " << k;
            ASSERT_TRUE(alone == fromEntry) << i << " " << k;
        }
    }
    // The map after a slide is the one the window's entries give.
    SDS_PrefetchHandler rebuilt;
    for (unsigned int k = 0; k < copied.GetSize(); ++k) {
        SDS_PrefetchStitch e;
        copied.GetAt(k, false, e);
        rebuilt.StoreNewest(e);
    }
    EXPECT_EQ(mapOf(rebuilt), mapOf(copied));
}
