/*
 * Checks the operations on stitch designs: splitting, output, turning, copying, merging, joining
 * notes and moving colour changes. Most tests build a small design or stitch list, change it in
 * place, then compare positions, commands and colour indices with values worked out by hand. In
 * the lists, command 0 is a plain stitch, 1 a jump, 2 a colour change, 3 a stop and 4 a trim. Two
 * tests compare a result with a second route instead: the in-place colour rules with a plain
 * two-list version, and the direct copy with the generic one.
 */
#include "StitchList/SimpleDesign.h"

#include "StitchFormats/Export/MergedNotes.h"
#include "StitchFormats/Export/OldColourRules.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>

using namespace StitchFormatsTest;

namespace {
ColourData Thread(const char* manufacturer, const char* code)
{
    // Text longer than the array is cut at sizeof - 1, and strncpy fills shorter text out with
    // zeros up to there.
    ColourData c;
    std::strncpy(c.manufacturer, manufacturer, sizeof c.manufacturer - 1);
    std::strncpy(c.code, code, sizeof c.code - 1);
    return c;
}

// Passing from = 1 leaves out the seed stitch that the splitting and output tests start with; a
// from at or past the end gives an empty list.
std::vector<PointI> Positions(const std::vector<CAbsStitch>& s, size_t from = 0)
{
    std::vector<PointI> p;
    for (size_t i = from; i < s.size(); ++i)
        p.push_back(s[i].position);
    return p;
}
} // namespace

TEST(LegacyOperations, SplitStitchesEndExactlyOnTheTarget)
{
    std::vector<CAbsStitch> out{Stitch(0, 0)};
    CSimpleDesign::AddSplitStitches({0, 0}, {100, 0}, 1, 0, 30.0, out, nullptr);
    // Three full steps of 30 reach 90, and the remaining 10 becomes a short last stitch.
    EXPECT_EQ(Positions(out, 1), (std::vector<PointI>{{30, 0}, {60, 0}, {90, 0}, {100, 0}}));
    EXPECT_EQ(out[1].command, 1);
    EXPECT_EQ(out.back().command, 0);
    out.assign(1, Stitch(0, 0));
    CSimpleDesign::AddSplitStitches({0, 0}, {100, 0}, 0, 0, 33.0, out, nullptr);
    // Full steps of 33 would reach 99 and leave a stitch of length 1. The expected list has no
    // point at 99: the last step runs from 66 to 100, so it is 34 long, a little over the given
    // length.
    EXPECT_EQ(Positions(out, 1), (std::vector<PointI>{{33, 0}, {66, 0}, {100, 0}}));
    out.assign(1, Stitch(0, 0));
    CSimpleDesign::AddSplitStitches({0, 0}, {10, 0}, 1, 0, 30.0, out, nullptr);
    // A distance of 10 is below 30, so nothing is put in between and only the target is added.
    EXPECT_EQ(Positions(out, 1), (std::vector<PointI>{{10, 0}}));
}

TEST(LegacyOperations, StitchOutputFollowsTheLastStitch)
{
    CSimpleDesign d;
    d.AddColourStitch(Colour(1), {0, 0}, false);
    // The design already ends at (0, 0), so output to the same point must add nothing.
    CSimpleDesign::StitchOutPut({0, 0}, 0, 0, 30.0, d);
    EXPECT_EQ(d.GetStitchCount(), 1u);
    CSimpleDesign::StitchesOutPut({{0, 0}, {60, 0}, {60, 0}, {60, 30}}, 0, 0, 30.0, d);
    const auto s = Stitches(d);
    // The leading (0, 0) and the second (60, 0) repeat the current position and add nothing. The
    // move of 60 is split at 30, while the last move, exactly 30 long, stays whole.
    EXPECT_EQ(Positions(s, 1), (std::vector<PointI>{{30, 0}, {60, 0}, {60, 30}}));
    EXPECT_EQ(s[1].command, 0); // the commands are the given ones
    EXPECT_EQ(s[1].colourIndex, s[0].colourIndex);
}

TEST(LegacyOperations, RotateOffsetAndNeedlePoint)
{
    CSimpleDesign d;
    d.AddColourStitch(Colour(1), {10, 0}, false);
    // A quarter turn takes (10, 0) to (0, 10). The cosine of M_PI / 2 is not exactly zero in
    // floating point, so the integer result depends on how it is rounded. The later steps build on
    // this position: the offset then gives (5, 5).
    CSimpleDesign::RotateDesign(d, {0, 0}, M_PI / 2);
    EXPECT_EQ(Stitches(d)[0].position, (PointI{0, 10}));
    CSimpleDesign::Offset(d, 5, -5);
    EXPECT_EQ(Stitches(d)[0].position, (PointI{5, 5}));
    CSimpleDesign::AddNeedlePoint({5, 5}, d, true, true, false);
    EXPECT_EQ(d.GetStitchCount(), 1u);
    // The position and the last two flags all differ from the call above, which added nothing at
    // the place of the last stitch.
    CSimpleDesign::AddNeedlePoint({7, 5}, d, true, false, true);
    const auto s = Stitches(d);
    EXPECT_EQ(s[1].command, 0);
    EXPECT_EQ(s[1].visible, 0);
    EXPECT_EQ(s[1].markFlag, 1);
}

TEST(LegacyOperations, CopyOrdersColoursByTheirColourChanges)
{
    CSimpleDesign src;
    src.AddColourStitch(Colour(1), {0, 0}, false);
    src.AddColourStitch(Colour(2), {1, 0}, true);
    {
        StitchReader it = src.GetStitchReader();
        // s is a copy, so the new index reaches the design only through SetCurrentItem.
        CAbsStitch s = it->GetCurrentItem();
        s.colourIndex = 7; // out of order on purpose
        it->SetCurrentItem(s);
    }
    src.SetDesignNotes(L"n");
    CSimpleDesign dst;
    CSimpleDesign::Copy(src, dst, true);
    ASSERT_EQ(dst.GetColourCount(), 2u);
    EXPECT_EQ(dst.GetColour(0).colours[0], 1u);
    // The stray 7 becomes 0 because this stitch is the first colour change; the index follows the
    // order of the changes, not the stored value.
    EXPECT_EQ(Stitches(dst)[0].colourIndex, 0u);
    EXPECT_EQ(Stitches(dst)[1].markFlag, 1);
    EXPECT_EQ(dst.GetDesignNotes(), L"n");
}

TEST(LegacyOperations, MergeJoinsTheSameThreadWithATrimOnlyWhenFar)
{
    // gap only selects the case; the real distance comes from x and y, measured from the end of a
    // at (10, 0).
    for (double gap : {4.0, 4.1}) {
        CSimpleDesign a, b;
        a.AddColourStitch(Thread("M", "1"), {0, 0}, false);
        a.AddStitch(Stitch(10, 0));
        const int x = gap == 4.0 ? 14 : 14;
        const int y = gap == 4.0 ? 0 : 1; // (4, 0) is 4.0 away, (4, 1) about 4.12
        b.AddColourStitch(Thread("M", "1"), {x, y}, false);
        b.AddStitch(Stitch(20, 0));
        CSimpleDesign::MergeDesign(a, b, false, true);
        const auto s = Stitches(a);
        if (gap == 4.0) {
            // Two stitches from each design and nothing between them: the colour change of b has
            // become a plain stitch at its own place.
            ASSERT_EQ(s.size(), 4u);
            EXPECT_EQ(s[2].command, 0);
            EXPECT_EQ(s[2].position, (PointI{x, y}));
        } else {
            // The fifth stitch is the trim, put in after the two stitches of a and followed by an
            // invisible stitch.
            ASSERT_EQ(s.size(), 5u);
            EXPECT_EQ(s[2].command, 4);
            EXPECT_EQ(s[3].visible, 0);
        }
        EXPECT_EQ(a.GetColourCount(), 1u);
    }
}

TEST(LegacyOperations, MergeOfLeadingColourChangesAddsOnlyTheLast)
{
    CSimpleDesign a, b;
    a.AddColourStitch(Colour(1), {0, 0}, false);
    a.AddStitch(Stitch(1, 0));
    a.AddColourStitch(Colour(9), {1, 0}, false); // a trailing colour change goes
    b.AddColourStitch(Colour(2), {5, 5}, false);
    b.AddColourStitch(Colour(3), {5, 5}, false);
    b.AddColourStitch(Colour(4), {5, 5}, false);
    b.AddStitch(Stitch(6, 6));
    b.AddColourStitch(Colour(5), {7, 7}, false);
    CSimpleDesign::MergeDesign(a, b, false, false);
    // The three colours are 1, 4 and 5. Colour 9 ended a without stitches, 2 and 3 were replaced
    // before any stitch of b, but the change to 5 that ends b is kept.
    ASSERT_EQ(a.GetColourCount(), 3u);
    EXPECT_EQ(a.GetColour(1).colours[0], 4u);
    EXPECT_EQ(a.GetColour(2).colours[0], 5u);
    const auto s = Stitches(a);
    EXPECT_EQ(s[3].colourIndex, 1u);
}

TEST(LegacyOperations, MergedNotesJoinNotesAndSettingsApart)
{
    EXPECT_EQ(MakeMergedNotes(L"a", L"", false), L"a");
    EXPECT_EQ(MakeMergedNotes(L"", L"b", false), L"b");
    // The marker is written once, after both notes; the space before each marker stays with its
    // note, and the settings follow on separate lines.
    EXPECT_EQ(MakeMergedNotes(L"a Settings:x", L"b Settings:y", false), L"a \nb Settings:x\ny");
    // Without markers the notes are joined and the marker is still written.
    EXPECT_EQ(MakeMergedNotes(L"a", L"b", false), L"a\nbSettings:");
    // With both sides empty there is no marker either, unlike the case above.
    EXPECT_EQ(MakeMergedNotes(L"", L"", false), L"");
}

TEST(ColourRules, OldRulesPutColourChangesWhereThePreviousColourEnded)
{
    std::vector<CAbsStitch> s{Stitch(0, 0, 2), Stitch(100, 0), Stitch(100, 0, 1), Stitch(50, 50, 3),
                              Stitch(200, 0, 2), Stitch(210, 0)};
    std::vector<ColourData> colours(2);
    // Six stitches become seven: the jump goes, and each of the two colour changes gains a plain
    // stitch.
    StitchAlgorithms::ConvertStitchesToOldColourRules<CAbsStitch, ColourData>(s, colours);
    // Jump gone, stop on the previous point, the first change at the centre (105, 0),
    // the second on the previous stitch, each followed by a stitch at its own place.
    ASSERT_EQ(s.size(), 7u);
    // x runs from 0 to 210, giving 105. The stop at (50, 50) does not count towards the centre, or
    // y would not be 0.
    EXPECT_EQ(s[0].position, (PointI{105, 0}));
    EXPECT_EQ(s[1].position, (PointI{0, 0}));
    EXPECT_EQ(s[3].position, (PointI{100, 0}));
    EXPECT_EQ(s[4].command, 2);
    EXPECT_EQ(s[4].position, (PointI{100, 0}));
    EXPECT_EQ(s[5].position, (PointI{200, 0}));
    EXPECT_EQ(s[5].command, 0);
}

TEST(ColourRules, NewRulesMoveColourChangesOntoTheFirstNeedlePoint)
{
    std::vector<CAbsStitch> s{Stitch(0, 0, 2), Stitch(10, 0), Stitch(20, 0, 1), Stitch(30, 0),
                              Stitch(99, 99, 4), Stitch(40, 0, 2), Stitch(50, 0)};
    std::vector<ColourData> colours(2);
    StitchAlgorithms::ConvertStitchesToNewColourRules(s, colours);
    // The first needle point of each block is absorbed by its colour change.
    ASSERT_EQ(s.size(), 4u);
    // Seven stitches lose the jump and one absorbed needle point per colour change, which leaves
    // four. The changes' own places, (0, 0) and (40, 0), are gone.
    EXPECT_EQ(s[0].command, 2);
    EXPECT_EQ(s[0].position, (PointI{10, 0}));
    EXPECT_EQ(s[1].position, (PointI{30, 0}));
    EXPECT_EQ(s[2].command, 4);
    EXPECT_EQ(s[2].position, (PointI{30, 0})); // the trim sits where the needle is
    EXPECT_EQ(s[3].command, 2);
    EXPECT_EQ(s[3].position, (PointI{50, 0}));
}

TEST(ColourRules, NewRulesPassOverTrimsBeforeTheBlocksFirstNeedlePoint)
{
    // After the colour change at (30, 0): trims (and a jump), then the travel's landing
    // point (230, 0), where the change moves; the trims add nothing.
    const struct {
        std::vector<CAbsStitch> in;
        std::vector<std::tuple<int, int, int>> out; // command, x, y
    } cases[] = {
        {{Stitch(0, 0, 2), Stitch(10, 0), Stitch(30, 0), Stitch(30, 0, 2), Stitch(30, 0, 4), Stitch(230, 0),
          Stitch(240, 0)},
         {{2, 10, 0}, {0, 30, 0}, {2, 230, 0}, {0, 240, 0}}},
        {{Stitch(0, 0, 2), Stitch(10, 0), Stitch(30, 0), Stitch(30, 0, 2), Stitch(30, 0, 4), Stitch(130, 0, 1),
          Stitch(30, 0, 4), Stitch(230, 0), Stitch(240, 0)},
         {{2, 10, 0}, {0, 30, 0}, {2, 230, 0}, {0, 240, 0}}},
        // A trim after the first needle point stays where the needle is.
        {{Stitch(0, 0, 2), Stitch(10, 0), Stitch(30, 0, 2), Stitch(40, 0), Stitch(40, 0, 4), Stitch(90, 0)},
         {{2, 10, 0}, {2, 40, 0}, {4, 40, 0}, {0, 90, 0}}},
    };
    for (const auto& c : cases) {
        // The conversion rewrites its vector, so each case works on a copy of its input.
        std::vector<CAbsStitch> s = c.in;
        std::vector<ColourData> colours(2);
        StitchAlgorithms::ConvertStitchesToNewColourRules(s, colours);
        std::vector<std::tuple<int, int, int>> got;
        for (const CAbsStitch& t : s)
            got.emplace_back(t.command, t.position.x, t.position.y);
        EXPECT_EQ(got, c.out);
    }
}

namespace {
bool SameStitches(const std::vector<CAbsStitch>& a, const std::vector<CAbsStitch>& b)
{
    // The sizes must match first, since the loop indexes b by the length of a.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position) || a[i].colourIndex != b[i].colourIndex ||
            a[i].command != b[i].command || a[i].markFlag != b[i].markFlag || a[i].visible != b[i].visible)
            return false;
    return true;
}

// The new rules written the plain way, with separate lists.
std::vector<CAbsStitch> NewRulesReference(const std::vector<CAbsStitch>& in)
{
    // Jumps go first, so that a stop or trim takes its place from a stitch that stays, never from
    // a jump.
    std::vector<CAbsStitch> kept;
    for (const CAbsStitch& s : in)
        if (s.command != 1)
            kept.push_back(s);
    // Going forwards makes runs work: the second of two trims copies the place the first has just
    // been given. The very first stitch has no predecessor and keeps its own place.
    for (size_t i = 1; i < kept.size(); ++i)
        if (kept[i].command == 3 || kept[i].command == 4)
            kept[i].position = kept[i - 1].position;
    std::vector<CAbsStitch> out;
    size_t i = 0;
    // Seeds the output, because the loop reads out.back(); empty input skips both and returns an
    // empty list.
    if (!kept.empty())
        out.push_back(kept[i++]);
    while (i < kept.size()) {
        if (out.back().command == 2 && kept[i].command == 4) {
            ++i; // a trim before the block's first needle point
        } else if (out.back().command == 2 && kept[i].command != 2) {
            // Whatever is not a trim or another colour change is absorbed here, a stop included:
            // only its position survives.
            out.back().position = kept[i].position;
            ++i;
            // The next stitch is taken at once, whatever its command. Otherwise out.back() would
            // still be the colour change and would absorb a second stitch: after a change followed
            // by (10, 0) and (30, 0), the (30, 0) must stay. This is also how a trim directly
            // after the first needle point is kept.
            if (i < kept.size())
                out.push_back(kept[i++]);
        } else {
            // Two colour changes in a row also come here, so the first stays where it was.
            out.push_back(kept[i++]);
        }
    }
    return out;
}
} // namespace

TEST(ColourRules, NewRulesInPlaceMatchTheTwoListForm)
{
    // The fixed seed makes the run repeatable, so a failing round number leads back to the same
    // input.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // Uses the upper bits, since the low bits of such a generator repeat after short periods.
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<CAbsStitch> s;
        // Lengths run from 0 to 39, so empty lists are covered too.
        const int n = static_cast<int>(next() % 40);
        for (int i = 0; i < n; ++i) {
            CAbsStitch t = Stitch(static_cast<int>(next() % 100), static_cast<int>(next() % 100),
                                  static_cast<uint8_t>(next() % 6));
            // Indices go up to 3 although there are only three colour records, so some point past
            // the last one.
            t.colourIndex = next() % 4;
            t.markFlag = static_cast<uint8_t>(next() % 2);
            s.push_back(t);
        }
        // Must be worked out before the conversion, which overwrites s.
        const auto expected = NewRulesReference(s);
        std::vector<ColourData> colours(3);
        StitchAlgorithms::ConvertStitchesToNewColourRules(s, colours);
        EXPECT_TRUE(SameStitches(s, expected)) << "round " << round;
    }
}

TEST(LegacyOperations, CopyBetweenSimpleDesignsMatchesTheGenericCopy)
{
    CSimpleDesign src;
    src.AddColourStitch(Colour(1), {0, 0}, false);
    CAbsStitch odd = Stitch(5, 6, 7); // an unknown command is kept as it is
    odd.markFlag = 3;
    odd.visible = 0;
    src.AddStitch(odd);
    src.AddStitch(Stitch(7, 8, 4));
    src.AddColourStitch(Colour(2), {9, 9}, true);
    src.AddStitch(Stitch(10, 10, 1));
    src.AddStitch(Stitch(11, 10));
    {
        // A colour change beyond the records and one with a stray index and mark.
        StitchReader it = src.GetStitchReader();
        // Two steps from the first stitch reach the trim at (7, 8), which becomes the change with
        // the stray index and mark.
        it->Next();
        it->Next();
        CAbsStitch s = it->GetCurrentItem();
        s.command = 2;
        s.colourIndex = 9;
        s.markFlag = 2;
        it->SetCurrentItem(s);
        // Three more steps reach the last stitch, (11, 10). The source then holds four colour
        // changes but only two added colours.
        it->Next();
        it->Next();
        it->Next();
        // Read again, or the fields of the earlier stitch would be written over this one.
        s = it->GetCurrentItem();
        s.command = 2;
        it->SetCurrentItem(s);
    }
    src.SetDesignNotes(L"notes");
    // Holds its result in a design of its own, d, which is what the comparisons below read.
    ForwardingDesign generic;
    generic.AddStitch(Stitch(1, 1)); // replaced by the copy
    CSimpleDesign::Copy(src, generic, true);
    CSimpleDesign direct;
    // The old stitch and notes show whether the copy replaces the destination's content or adds to
    // it.
    direct.AddStitch(Stitch(1, 1));
    direct.SetDesignNotes(L"old");
    CSimpleDesign::Copy(src, direct, true);
    EXPECT_TRUE(SameStitches(Stitches(direct), Stitches(generic.d)));
    ASSERT_EQ(direct.GetColourCount(), generic.d.GetColourCount());
    for (unsigned long i = 0; i < direct.GetColourCount(); ++i)
        EXPECT_EQ(std::memcmp(direct.GetColour(i).colours, generic.d.GetColour(i).colours,
                              sizeof direct.GetColour(i).colours),
                  0);
    EXPECT_EQ(direct.GetDesignNotes(), generic.d.GetDesignNotes());
    CSimpleDesign noNotes;
    noNotes.SetDesignNotes(L"old");
    CSimpleDesign::Copy(src, noNotes, false);
    EXPECT_EQ(noNotes.GetDesignNotes(), L""); // the destination's own notes go in both forms
    // direct has now been copied twice, so the generic side below also gets a copy from src and
    // then one onto itself before the two are compared.
    CSimpleDesign::Copy(direct, direct, true); // onto itself: what the generic form gives
    ForwardingDesign self;
    CSimpleDesign::Copy(src, self, true);
    CSimpleDesign::Copy(self, self, true);
    EXPECT_TRUE(SameStitches(Stitches(direct), Stitches(self.d)));
    EXPECT_EQ(direct.GetDesignNotes(), self.d.GetDesignNotes());
}
