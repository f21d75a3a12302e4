// Bead decorations sewn as stitches.
#include "StitchCreation/Beads/BeadStitches.h"

#include <gtest/gtest.h>

#include <random>

using namespace QorSoftware;
using CommonTypes::PointI;
using Qh4::EmbStitchType;
using Qh4::RecreationParams::BeadsElement;
using Qh4::RecreationParams::CEmbBeadParam;
using StitchCreation::Beads::StitchesForBeads;

namespace {

// A stitch cut down to what these tests compare. The comparison and the print operator let whole
// lists be checked at once, with readable output when they differ.
struct S {
    int x, y;
    EmbStitchType type;
    bool visible;
    friend bool operator==(const S&, const S&) = default;
};

std::ostream& operator<<(std::ostream& o, const S& s)
{
    return o << "(" << s.x << "," << s.y << " t" << int(s.type) << (s.visible ? "" : " hidden") << ")";
}

// Copies the stitches out, so the sub-design may be a temporary that ends with the calling
// expression. On the way it also checks that each stitch is selected, which covers all tests that
// use it.
std::vector<S> Stitches(const Qh4::IEmbSubDesign& d)
{
    std::vector<S> out;
    for (unsigned i = 0; i < d.GetStitchCount(); ++i) {
        const auto s = d.GetStitchAt(i);
        out.push_back({s.pt.x, s.pt.y, s.stitchType, s.visible});
        EXPECT_TRUE(s.selected);
    }
    return out;
}

// Element type 0 is a lone bead, placed by PtIndividual and not by the point list.
BeadsElement Single(float x, float y, uint16_t size = 20, uint16_t rotation = 0)
{
    BeadsElement e;
    e.ElemType = 0;
    e.PtIndividual = {x, y};
    e.Size = size;
    e.Rotation = rotation;
    return e;
}

// Element type 1 spreads beads along the point list, here a straight line between two points.
BeadsElement Row(float x0, float y0, float x1, float y1, uint16_t size, uint16_t spacing)
{
    BeadsElement e;
    e.ElemType = 1;
    e.points = {{{x0, y0}, 1}, {{x1, y1}, 1}};
    e.Size = size;
    e.Spacing = spacing;
    e.FollowLine = true;
    return e;
}

constexpr auto N = EmbStitchType::Stitch;
constexpr auto C = EmbStitchType::ColourChange;
constexpr auto T = EmbStitchType::Trim;

} // namespace

// No beads means no colour stitch either, but still a sub-design and not null.
TEST(BeadStitches, EmptyRecordGivesAnEmptySubDesign)
{
    CEmbBeadParam rec;
    const auto d = StitchesForBeads(rec, false, 300u);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetStitchCount(), 0u);
    EXPECT_EQ(d->GetColourCount(), 0u);
}

// The centre (100.4, -50.5) becomes (100, -51). The colour stitch and a hidden move land there,
// then the cross reaches 5 units up, down, right and left and returns to the centre. Size does not
// change the arms: the bead of size 4 further down gets the same 5 units.
TEST(BeadStitches, SingleBeadGetsTheColourStitchAndTheCross)
{
    CEmbBeadParam rec;
    rec.thread = Qh4::MakeEmbThread(1, 2, 3, 40, Qh4::MaterialType::Rayon, "M", "7", "Bead");
    rec.elements = {Single(100.4f, -50.5f)};
    const auto d = StitchesForBeads(rec, false, {});
    const std::vector<S> expected{{100, -51, C, true}, {100, -51, N, false}, {100, -56, N, true},
                                  {100, -46, N, true}, {105, -51, N, true},  {95, -51, N, true},
                                  {100, -51, N, true}};
    EXPECT_EQ(Stitches(*d), expected);
    ASSERT_EQ(d->GetColourCount(), 1u);
    EXPECT_EQ(d->GetColour(0).nickName, "Bead");
}

// Each line bead runs 10 units to both sides of its centre, so the bead at 10 is sewn from 0 to
// 20. The lock-in steps 4, 1, 3 and 0 units from the first centre towards the second. The lock-out
// mirrors it from the last centre: 50 less 4, 1, 3 and 0.
TEST(BeadStitches, RowOfTwoLineBeadsLocksInAndOut)
{
    CEmbBeadParam rec;
    rec.elements = {Row(0, 0, 60, 0, 20, 30)}; // beads at 10 and 50 after the end trims
    const auto d = StitchesForBeads(rec, true, {});
    const std::vector<S> expected{
        {10, 0, C, true},                                                                       // colour
        {10, 0, N, true}, {14, 0, N, true}, {11, 0, N, true}, {13, 0, N, true}, {10, 0, N, true}, // lock-in
        {0, 0, N, true},  {20, 0, N, true},                                                     // bead 1
        {40, 0, N, true}, {60, 0, N, true},                                                     // bead 2
        {46, 0, N, true}, {49, 0, N, true}, {47, 0, N, true}, {50, 0, N, true}};                // lock-out
    EXPECT_EQ(Stitches(*d), expected);
}

// The limit itself is still sewn through: a move of 300 gets no trim and one of 301 does. Without
// a trim distance there is no trim however long the move is.
TEST(BeadStitches, TrimOnlyBeyondTheTrimDistance)
{
    // The cross ends on the bead centre, so the move to the next bead is the distance
    // between the centres.
    struct Case {
        float secondX;
        optional<uint32_t> trimDistance;
        size_t trims;
    } cases[] = {{300, 300u, 0}, {301, 300u, 1}, {400, 300u, 1}, {400, {}, 0}};
    for (const auto& c : cases) {
        CEmbBeadParam rec;
        rec.elements = {Single(0, 0), Single(c.secondX, 0)};
        const auto s = Stitches(*StitchesForBeads(rec, false, c.trimDistance));
        size_t trims = 0;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].type == T) {
                ++trims;
                EXPECT_EQ(s[i], (S{0, 0, T, true})); // at the last stitch before the move
                EXPECT_EQ(s[i + 1], (S{int(c.secondX), 0, N, false}));
            }
        EXPECT_EQ(trims, c.trims) << c.secondX;
    }
}

// The first row makes 14 stitches: one for the colour, five to lock in, four for the two beads and
// four to lock out. Index 14 is therefore the first one of the second row. The move from 50 to 470
// is 420 units, well over the limit of 300.
TEST(BeadStitches, SecondRowFarAwayStartsWithATrim)
{
    CEmbBeadParam rec;
    rec.elements = {Row(0, 0, 60, 0, 20, 30), Row(460, 0, 520, 0, 20, 30)};
    for (const bool withTrim : {true, false}) {
        const auto s = Stitches(*StitchesForBeads(rec, true, withTrim ? optional<uint32_t>(300u) : optional<uint32_t>()));
        ASSERT_GT(s.size(), 14u);
        if (withTrim) {
            EXPECT_EQ(s[14], (S{50, 0, T, true}));
            EXPECT_EQ(s[15], (S{470, 0, N, true}));
        } else {
            EXPECT_EQ(s[14], (S{470, 0, N, true}));
        }
    }
}

// The lone bead before the row makes seven stitches, the colour stitch, the hidden move and five
// for the cross, so the comparison starts at index 7. Both trims sit on the same point, as nothing
// is sewn between the two checks.
TEST(BeadStitches, RowOfOneBeadHasNoLocksAndChecksTheTrimTwice)
{
    BeadsElement shortRow = Row(1000, 0, 1010, 0, 4, 50); // one bead at 1008
    CEmbBeadParam rec;
    rec.elements = {Single(0, 0), shortRow};
    const auto s = Stitches(*StitchesForBeads(rec, false, 300u));
    const std::vector<S> tail{{0, 0, T, true},        {0, 0, T, true},       {1008, 0, N, false},
                              {1008, -5, N, true},    {1008, 5, N, true},    {1013, 0, N, true},
                              {1003, 0, N, true},     {1008, 0, N, true}};
    ASSERT_EQ(s.size(), 7u + tail.size());
    EXPECT_EQ(std::vector<S>(s.begin() + 7, s.end()), tail);
    // A single-bead element checks once.
    rec.elements = {Single(0, 0), Single(1008, 0)};
    const auto single = Stitches(*StitchesForBeads(rec, false, 300u));
    EXPECT_EQ(std::count_if(single.begin(), single.end(), [](const S& x) { return x.type == T; }), 1);
}

// Counts the beads with the same walk the stitch maker can be checked against, over an open curve,
// a lone bead and a ring whose last point repeats its first. Patterns and converted single beads
// must both match that count.
TEST(BeadStitches, EveryPlacedBeadGetsOnePatternAndTheCountsAgree)
{
    CEmbBeadParam rec;
    BeadsElement curve;
    curve.ElemType = 1;
    curve.points = {{{0, 0}, 0}, {{200, 150}, 0}, {{400, -50}, 0}, {{600, 100}, 0}};
    curve.Size = 25;
    curve.Spacing = 35;
    curve.FollowLine = true;
    BeadsElement ring = curve;
    ring.points = {{{0, 0}, 0}, {{100, 0}, 0}, {{100, 100}, 0}, {{0, 100}, 0}, {{0, 0}, 0}};
    rec.elements = {curve, Single(5, 5), ring};
    size_t placed = 0;
    for (const auto& e : rec.elements)
        StitchCreation::Beads::PerformOpForEachBead(e, [&](const auto&, unsigned, unsigned) { ++placed; });
    const auto s = Stitches(*StitchesForBeads(rec, false, 300u));
    // The invisible move onto each bead centre starts each cross.
    EXPECT_EQ(size_t(std::count_if(s.begin(), s.end(), [](const S& x) { return !x.visible; })), placed);
    // Works on a copy, because the conversion replaces the record's elements.
    CEmbBeadParam singles = rec;
    singles.ConvertToSingleBeads();
    EXPECT_EQ(singles.elements.size(), placed);
}

TEST(BeadStitches, MakerGivesTheSameStitches)
{
    CEmbBeadParam rec;
    rec.elements = {Row(0, 0, 60, 0, 20, 30)};
    const StitchCreation::Beads::StitchesForBeadsMaker maker;
    EXPECT_EQ(Stitches(*maker.StitchesForBeads(rec, true, {})), Stitches(*StitchesForBeads(rec, true, {})));
    // Installed, design splitting reaches the same stitches through its interface.
    StitchCreation::Beads::InstallStitchesForBeadsMaker();
    const auto installed = StitchAlgorithmsQh4::InstalledStitchesForBeads(rec, true, {});
    // The installed maker is global, so it is removed before the checks; a failed assertion would
    // otherwise return early and leave it in place for other tests.
    StitchAlgorithmsQh4::SetStitchesForBeadsMaker(nullptr);
    ASSERT_TRUE(installed);
    EXPECT_EQ(Stitches(*installed), Stitches(*StitchesForBeads(rec, true, {})));
}

// A fixed seed makes a failure repeatable. The records include no elements, rows without points, a
// size or spacing of 0 and element type 2. Whatever comes in, there is at most one colour, and the
// colour stitch is the first stitch and appears nowhere else.
TEST(BeadStitches, RandomRecordsNeverBreakTheStitchRules)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> coord(-400, 400);
    for (int round = 0; round < 150; ++round) {
        CEmbBeadParam rec;
        const int elements = int(rng() % 4);
        for (int k = 0; k < elements; ++k) {
            BeadsElement e;
            e.ElemType = uint8_t(rng() % 3);
            const int n = int(rng() % 5);
            for (int i = 0; i < n; ++i)
                e.points.push_back({{coord(rng), coord(rng)}, uint8_t(rng() & 1)});
            e.PtIndividual = {coord(rng), coord(rng)};
            e.Size = uint16_t(rng() % 60);
            e.Spacing = uint16_t(rng() % 80);
            e.Rotation = uint16_t(rng());
            e.FollowLine = (rng() & 1) != 0;
            rec.elements.push_back(e);
        }
        const auto d = StitchesForBeads(rec, (rng() & 1) != 0, (rng() & 1) ? optional<uint32_t>(300u) : optional<uint32_t>());
        const auto s = Stitches(*d);
        EXPECT_LE(d->GetColourCount(), 1u);
        for (size_t i = 0; i < s.size(); ++i)
            EXPECT_EQ(s[i].type == C, i == 0);
    }
}
