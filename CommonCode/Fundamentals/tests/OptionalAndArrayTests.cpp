/*
 * Checks an optional value type and a growable array. The optional tests follow a value through
 * copying, moving and reset, count its destructions and fix its memory layout. The array tests
 * cover growth, inserting, removing and range errors.
 */
#include "Fundamentals/ArrayMFC.h"
#include "Fundamentals/Optional.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using QorSoftware::CArray_MFC;
using QorSoftware::optional;

TEST(Optional, EmptyEngagedCopyAndReset)
{
    optional<std::string> none;
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(none.value_or("x"), "x");
    EXPECT_THROW(none.value(), QorSoftware::bad_optional_access);

    optional<std::string> some = std::string("abc");
    optional<std::string> copy = some;
    EXPECT_TRUE(copy && *copy == "abc");
    EXPECT_EQ(copy, some);
    copy = QorSoftware::nullopt;
    EXPECT_FALSE(copy);
    // The library's own nullopt and the standard one both work with this type.
    EXPECT_EQ(copy, std::nullopt);
    copy = some;
    copy->append("d");
    EXPECT_EQ(*copy, "abcd");
    EXPECT_EQ(*some, "abc");
}

TEST(Optional, DestroysItsValueExactlyOnce)
{
    auto tracked = std::make_shared<int>(1);
    {
        optional<std::shared_ptr<int>> a = tracked;
        // The pointer moves to b, but a stays engaged and holds an empty pointer.
        optional<std::shared_ptr<int>> b = std::move(a);
        EXPECT_EQ(tracked.use_count(), 2); // moved, not copied
        EXPECT_TRUE(a.has_value());
        // Destroys the old value in b, which brings the count from 2 to 1.
        b.emplace(std::make_shared<int>(2));
        EXPECT_EQ(tracked.use_count(), 1);
        a.reset();
    }
    EXPECT_EQ(tracked.use_count(), 1);
}

TEST(Optional, FlagPrecedesValue)
{
    struct Probe {
        bool engaged;
        int value;
    };
    optional<int> v = 7;
    static_assert(sizeof(optional<int>) == sizeof(Probe));
    Probe p;
    // Copying the bytes reads the layout without an aliasing cast.
    std::memcpy(&p, &v, sizeof p);
    EXPECT_TRUE(p.engaged);
    EXPECT_EQ(p.value, 7);
}

TEST(ArrayMFC, AddAppendsAndGrowsGeometrically)
{
    CArray_MFC<int> a;
    size_t reallocations = 0;
    const int* data = nullptr;
    for (int i = 0; i < 10000; ++i) {
        EXPECT_EQ(a.Add(i), i);
        if (a.GetData() != data) {
            ++reallocations;
            data = a.GetData();
        }
    }
    EXPECT_EQ(a.GetSize(), 10000);
    EXPECT_EQ(a[9999], 9999);
    // Doubling from 1 passes 10000 at 16384, after 15 allocations; growing by one element would
    // take thousands.
    EXPECT_LE(reallocations, 20u);
}

TEST(ArrayMFC, SizeInsertRemoveAndRangeChecks)
{
    CArray_MFC<int> a{1, 2, 3};
    // Arguments are index, value and count.
    a.InsertAt(1, 9, 2);
    EXPECT_EQ(a, (CArray_MFC<int>{1, 9, 9, 2, 3}));
    a.RemoveAt(0, 3);
    EXPECT_EQ(a, (CArray_MFC<int>{2, 3}));
    // Growing fills the new places with zeros.
    a.SetSize(4);
    EXPECT_EQ(a, (CArray_MFC<int>{2, 3, 0, 0}));
    // Index 3 plus 2 elements is 5, past the size of 4.
    EXPECT_THROW(a.RemoveAt(3, 2), std::out_of_range);
    EXPECT_THROW(a.GetAt(4), std::out_of_range);
    // A negative size empties the array instead of throwing.
    a.SetSize(-1);
    EXPECT_TRUE(a.IsEmpty());
}
