// Row-profile kerning: the alternating row slots, the profile of a letter and letters
// pushed together until they touch in their closest row.
#include "Monogramming/Transforms/XKern.h"
#include "Monogramming/tests/FakeLetters.h"

#include <gtest/gtest.h>

#include <optional>

using namespace MonoTransforms::Scripting;
using FakeLetters::DataOf;
using FakeLetters::Letter;

namespace {

// Starts from an empty profile each time, so it reflects where the letter's points are now.
XKern::XBoundaries Profile(TransformData::Pts& letter)
{
    XKern::XBoundaries p;
    XKern::CalculateBoundaries(letter, p);
    return p;
}

// The least gap between the two letters over their shared rows, none without one.
std::optional<int64_t> LeastGap(TransformData& d, size_t a, size_t b)
{
    const auto pa = Profile(d.chars[a]), pb = Profile(d.chars[b]);
    int64_t lo = 0, hi = 0;
    // A shared row has to be a row of b, so walking the rows of b is enough. Without any the gap
    // has no value.
    if (!pb.ExtremeRows(lo, hi))
        return std::nullopt;
    std::optional<int64_t> least;
    for (int64_t y = lo; y <= hi; ++y) {
        // The range can include rows whose slots hold nothing, and reading those would give
        // meaningless edges.
        if (!pa.IsValid(int32_t(y)) || !pb.IsValid(int32_t(y)))
            continue;
        // The distance from the right edge of a to the left edge of b in this row, negative when
        // they overlap: boxes ending at 100 and starting at 50 give -50.
        const int64_t g = int64_t(pb.Find(int32_t(y))->minX) - pa.Find(int32_t(y))->maxX;
        least = least ? std::min(*least, g) : g;
    }
    return least;
}

} // namespace

// Rows are stored outwards from the first one recorded: with origin 10, the slots 0 to 4 stand for
// the rows 10, 11, 9, 12 and 8. A row d below the origin value has slot 2d, and a row d above it
// has slot 2d - 1, so -3 gives 6 and slot 7 is row 14.
TEST(XKern, RowSlotsAlternateAroundTheFirstRow)
{
    XKern::XBoundaries p;
    EXPECT_FALSE(p.IsValid(0));
    int64_t lo = 0, hi = 0;
    EXPECT_FALSE(p.ExtremeRows(lo, hi));
    p.Record(10, 5);
    // A second point in the same row widens its extent and adds no slot.
    p.Record(10, -2);
    EXPECT_EQ(p.origin, 10);
    EXPECT_EQ(p.scans.size(), 1u);
    EXPECT_EQ(p.Find(10)->minX, -2);
    EXPECT_EQ(p.Find(10)->maxX, 5);
    p.Record(8, 1); // slot 4
    EXPECT_EQ(p.scans.size(), 5u);
    EXPECT_TRUE(p.IsValid(8));
    EXPECT_FALSE(p.IsValid(11)); // slot 1 exists but holds nothing
    EXPECT_FALSE(p.IsValid(12));  // slot 3 likewise
    EXPECT_FALSE(p.IsValid(13));  // slot 5 does not exist
    EXPECT_TRUE(p.ExtremeRows(lo, hi));
    // The range spans the rows that have a slot, filled or not: 12 is reported although nothing
    // was recorded there.
    EXPECT_EQ(lo, 8);
    EXPECT_EQ(hi, 12);
    EXPECT_EQ(XKern::XBoundaries::SlotOf(-3), 6);
    EXPECT_EQ(p.RowOf(7), 14);
}

TEST(XKern, ProfileCoversTheLetterWithItsGapsFilled)
{
    std::vector<Letter> letters{Letter::Box(0, 0, 100, 100)};
    TransformData d = DataOf(letters);
    const auto p = Profile(d.chars[0]);
    int64_t lo = 0, hi = 0;
    ASSERT_TRUE(p.ExtremeRows(lo, hi));
    EXPECT_LE(lo, 0);
    EXPECT_GE(hi, 100);
    // A box has to have an extent in every row of its height, since an empty row would be skipped
    // when letters are compared.
    for (int y = 0; y <= 100; ++y)
        ASSERT_TRUE(p.IsValid(y)) << y;
    EXPECT_EQ(p.Find(50)->maxX, 100);

    // A letter of only three points yields no profile at all, which the last test uses as well.
    std::vector<Letter> few{Letter({{0, 0}, {50, 50}, {100, 0}})};
    TransformData f = DataOf(few);
    EXPECT_TRUE(Profile(f.chars[0]).scans.empty());
}

TEST(XKern, LettersMoveUntilTheyTouchInTheirClosestRow)
{
    struct Case {
        const char* name;
        std::vector<Letter> letters;
        bool moves;
    } cases[] = {
        {"apart", {Letter::Box(0, 0, 100, 100), Letter::Box(300, 20, 400, 80)}, true},
        {"overlapping", {Letter::Box(0, 0, 100, 100), Letter::Box(50, 0, 150, 100)}, true},
        {"three", {Letter::Box(0, 0, 100, 100), Letter::Box(300, 0, 400, 50), Letter::Box(900, 10, 950, 90)}, true},
    };
    for (Case& c : cases) {
        TransformData d = DataOf(c.letters);
        const auto before = c.letters;
        XKern().ApplyTransform(d);
        for (size_t i = 1; i < c.letters.size(); ++i) {
            // Touching means a least gap of exactly 0. In the first case the gap shrinks from 200
            // to 0, in the second it grows from -50 to 0, so letters move both ways.
            EXPECT_EQ(LeastGap(d, i - 1, i), 0) << c.name << " " << i;
            EXPECT_NE(c.letters[i].points[0].x, before[i].points[0].x) << c.name;
        }
        // The first letter is the fixed one, and the others are placed against their left
        // neighbour.
        EXPECT_EQ(c.letters[0].points, before[0].points);
        for (const auto& l : c.letters)
            EXPECT_EQ(l.flushes, 0); // neither flushed nor are the records changed
        EXPECT_EQ(d.chars.back().rect, before.back().Bounds());
    }
}

TEST(XKern, LettersWithoutSharedRowsStay)
{
    // The cases are a single letter, two letters at different heights, and a first letter with too
    // few points for a profile.
    struct Case {
        std::vector<Letter> letters;
    } cases[] = {
        {{Letter::Box(0, 0, 100, 100)}},
        {{Letter::Box(0, 0, 100, 100), Letter::Box(500, 1000, 600, 1100)}},
        {{Letter({{0, 0}, {50, 50}, {100, 0}}), Letter::Box(500, 0, 600, 100)}},
    };
    for (Case& c : cases) {
        const auto before = c.letters;
        TransformData d = DataOf(c.letters);
        XKern().ApplyTransform(d);
        for (size_t i = 0; i < c.letters.size(); ++i)
            EXPECT_EQ(c.letters[i].points, before[i].points);
    }
    TransformData none;
    // An empty set of letters has to be accepted too.
    XKern().ApplyTransform(none);
}
