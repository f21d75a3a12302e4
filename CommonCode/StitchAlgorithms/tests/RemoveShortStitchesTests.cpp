// Short-stitch removal on both stitch models and on the stitch editor's vectors.
#include "StitchAlgorithms/RemoveShortStitches/RemoveShortStitches.h"
#include "StitchAlgorithms/RemoveShortStitches/RemoveShortStitchesQh4.h"
#include "StitchAlgorithms/RemoveShortStitches/ShortStitchThinning.h"

#include "StitchAlgorithmsTestSupport.h"

#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace StitchAlgorithmsTest;
using namespace QorSoftware;
using StitchAlgorithms::CRemoveShortStitchesQh4;
using StitchAlgorithms::ProcessingScope;

namespace {

std::vector<CEmbStitch> Stitches(std::initializer_list<S> list)
{
    std::vector<CEmbStitch> v;
    for (const S& s : list)
        v.emplace_back(PointI{s.x, s.y},
                       s.kind == 'c'   ? EmbStitchType::ColourChange
                       : s.kind == 't' ? EmbStitchType::Trim
                       : s.kind == 'p' ? EmbStitchType::Stop
                                       : EmbStitchType::Stitch,
                       s.kind != 'u', true);
    return v;
}

std::vector<PointI> Points(const std::vector<CEmbStitch>& v)
{
    std::vector<PointI> p;
    for (const auto& s : v)
        p.push_back(s.pt);
    return p;
}

std::vector<PointI> Points(const CSimpleDesign& d)
{
    std::vector<PointI> p;
    for (const auto& s : d.GetStitches())
        p.push_back(s.position);
    return p;
}

std::vector<PointI> Thin(std::vector<CEmbStitch> v, int angle = 160, int minLength = 8)
{
    CRemoveShortStitchesQh4(angle, minLength).RemoveShortStitches(v, {0u, unsigned(v.size())}, ProcessingScope::Visible);
    return Points(v);
}

class Receiver : public ISubThreadProgress {
public:
    explicit Receiver(bool stop) : m_stop(stop) {}
    void SetProgress(int p) override { values.push_back(p); }
    bool IsStopRequested() override { return m_stop; }
    std::vector<int> values;
    bool m_stop;
};

// Fails the first rebuild of its stitches, as a full disk or a broken store would.
class FailingDesign : public CEmbSubDesign {
public:
    void InsertStitchesAt(const CEmbStitch* s, unsigned count, unsigned index) override
    {
        if (failNext) {
            failNext = false;
            CEmbSubDesign::InsertStitchesAt(s, count / 2, index);
            throw std::runtime_error("store failed");
        }
        CEmbSubDesign::InsertStitchesAt(s, count, index);
    }
    bool failNext = true;
};

} // namespace

TEST(ShortStitchScore, SegmentLengthsAndAngleDecide)
{
    const CRemoveShortStitchesQh4 w;
    EXPECT_NEAR(w.Score(0, 0, 4, 0, 8, 0), 63.83, 0.01);
    EXPECT_EQ(w.Score(0, 0, 0, 0, 8, 0), -1.0);
    EXPECT_EQ(w.Score(0, 0, 9, 0, 18, 0), 0.0);   // both segments past the minimum length
    EXPECT_EQ(w.Score(0, 0, 8, 0, 8, 8), 0.0);    // right angle: (90 - 159) / 8 is negative
    EXPECT_GT(w.Score(0, 0, 8, 0, 16, 1), 0.0);   // nearly straight, length 8 counts
    const StitchAlgorithms::CRemoveShortStitches legacy;
    EXPECT_NEAR(legacy.Score({0, 0}, {4, 0}, {8, 0}), 63.83, 0.01);
    // A minimum length of 2 or less would divide by zero: scores stay finite and a
    // one-unit segment on a straight path still counts.
    for (int minLength : {2, 1, 0, -5}) {
        const CRemoveShortStitchesQh4 small(160, minLength);
        for (int step : {1, 2, 3}) {
            const double s = small.Score(0, 0, float(step), 0, float(2 * step), 0);
            EXPECT_TRUE(std::isfinite(s)) << minLength << " " << step;
            EXPECT_EQ(s > 0.0, step <= minLength) << minLength << " " << step;
        }
    }
}

TEST(ShortStitchRemoval, BlocksLoseTheirShortStraightStitchesOnly)
{
    struct Case {
        const char* what;
        std::vector<CEmbStitch> in;
        std::vector<PointI> out;
    };
    const Case cases[] = {
        {"one stitch", Stitches({{'s', 0, 0}}), {{0, 0}}},
        {"two stitches", Stitches({{'s', 0, 0}, {'s', 0, 0}}), {{0, 0}, {0, 0}}},
        {"a straight run of short stitches keeps its ends",
         Stitches({{'s', 0, 0}, {'s', 4, 0}, {'s', 8, 0}, {'s', 12, 0}, {'s', 16, 0}}), {{0, 0}, {16, 0}}},
        {"a repeated point goes at once",
         Stitches({{'s', 0, 0}, {'s', 30, 0}, {'s', 30, 0}, {'s', 30, 30}}), {{0, 0}, {30, 0}, {30, 30}}},
        {"long segments stay whatever the angle",
         Stitches({{'s', 0, 0}, {'s', 9, 0}, {'s', 18, 0}}), {{0, 0}, {9, 0}, {18, 0}}},
        {"a right-angle corner of 8 stays",
         Stitches({{'s', 0, 0}, {'s', 8, 0}, {'s', 8, 8}}), {{0, 0}, {8, 0}, {8, 8}}},
        {"commands split blocks and stay",
         Stitches({{'s', 0, 0}, {'s', 4, 0}, {'t', 4, 0}, {'s', 8, 0}, {'p', 8, 0}, {'s', 12, 0}}),
         {{0, 0}, {4, 0}, {4, 0}, {8, 0}, {8, 0}, {12, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Thin(c.in), c.out) << c.what;
    // Equal scores keep the earlier stitch as the candidate: stitch 1 goes first, after
    // which stitch 2 (scoring only beside stitch 1) no longer scores. Taking stitch 2
    // first would have removed both.
    const auto tie = [](size_t p, size_t c, size_t) { return c == 1 || (c == 2 && p == 1) ? 5.0 : 0.0; };
    EXPECT_EQ(StitchAlgorithms::ThinBlock(4, tie), (std::vector<uint8_t>{1, 0, 1, 1}));
    // A higher score further on is taken first: stitch 2 goes, then stitch 1 scores 0.
    const auto higher = [](size_t, size_t c, size_t n) { return c == 1 ? (n == 2 ? 5.0 : 0.0) : c == 2 ? 7.0 : 0.0; };
    EXPECT_EQ(StitchAlgorithms::ThinBlock(4, higher), (std::vector<uint8_t>{1, 1, 0, 1}));
}

TEST(ShortStitchRemoval, ScopeSelectsTheStitchesThatFormBlocks)
{
    // An unselected stitch between selected ones splits the block and stays.
    auto v = Stitches({{'s', 0, 0}, {'s', 4, 0}, {'s', 8, 0}, {'u', 12, 0}, {'s', 16, 0}, {'s', 20, 0}, {'s', 24, 0}});
    std::pair<unsigned, unsigned> unused{0, 0};
    EXPECT_TRUE(StitchAlgorithms::RemoveShortStitchesInSelected(v, unused, 160, 8));
    EXPECT_EQ(Points(v), (std::vector<PointI>{{0, 0}, {8, 0}, {12, 0}, {16, 0}, {24, 0}}));
    // Visible range 5 to 9: only those stitches form a block; 5 and 9 stay.
    std::vector<CEmbStitch> line;
    for (int i = 0; i < 12; ++i)
        line.emplace_back(PointI{i * 4, 0}, EmbStitchType::Stitch, false, true);
    std::pair<unsigned, unsigned> range{5, 9};
    EXPECT_TRUE(StitchAlgorithms::RemoveShortStitchesInVisible(line, range, 160, 8));
    std::vector<PointI> expected;
    for (int i : {0, 1, 2, 3, 4, 5, 9, 10, 11})
        expected.push_back({i * 4, 0});
    EXPECT_EQ(Points(line), expected);
}

TEST(ShortStitchRemoval, SubDesignDriverSkipsNeedleBlocksAndReportsWhetherItRemoved)
{
    CEmbThread felting = Thread("F");
    felting.colourEffect = std::make_shared<Qh4::CE_FeltingNeedle>();
    CEmbThread cutwork = Thread("1");
    cutwork.colourEffect = std::make_shared<Qh4::CE_CutworkNeedle>();
    CEmbSubDesign d = SubDesign({{'c', 0, 0}, {'s', 4, 0}, {'s', 8, 0}, {'s', 12, 0},
                                 {'c', 0, 10}, {'s', 4, 10}, {'s', 8, 10},
                                 {'c', 0, 20}, {'s', 4, 20}, {'s', 8, 20}},
                                {Thread("A"), felting, cutwork});
    d.SetDesignText(Qh4::EmbTextType::Notes, std::string("notes"));
    EXPECT_TRUE(StitchAlgorithms::RemoveShortStitches(&d, 160, 8, false));
    // The colour change is a command: the run is 4, 8, 12 and only 8 can go.
    EXPECT_EQ(Points(d.stitches), (std::vector<PointI>{{0, 0}, {4, 0}, {12, 0}, {0, 10}, {4, 10}, {8, 10}, {0, 20},
                                                       {4, 20}, {8, 20}}));
    ASSERT_EQ(d.threads.size(), 3u);
    EXPECT_EQ(d.threads[1].serialNumber, "F");
    EXPECT_EQ(d.GetDesignText(Qh4::EmbTextType::Notes, {}), "notes");
    // Nothing left to remove: false, and no colours: false.
    EXPECT_FALSE(StitchAlgorithms::RemoveShortStitches(&d, 160, 8, false));
    CEmbSubDesign empty;
    EXPECT_FALSE(StitchAlgorithms::RemoveShortStitches(&empty, 160, 8, false));
    EXPECT_FALSE(StitchAlgorithms::RemoveShortStitches(nullptr, 160, 8, false));
}

TEST(ShortStitchRemoval, FailedRewriteGivesTheSubDesignItsStitchesBack)
{
    FailingDesign d;
    for (const auto& s : Stitches({{'c', 0, 0}, {'s', 4, 0}, {'s', 8, 0}, {'s', 12, 0}}))
        d.stitches.push_back(s);
    d.threads.push_back(Thread("A"));
    EXPECT_THROW(StitchAlgorithms::RemoveShortStitches(&d, 160, 8, false), std::runtime_error);
    EXPECT_EQ(Points(d.stitches), (std::vector<PointI>{{0, 0}, {4, 0}, {8, 0}, {12, 0}}));
    ASSERT_EQ(d.threads.size(), 1u);
    EXPECT_EQ(d.threads[0].serialNumber, "A");
}

TEST(ShortStitchRemoval, LegacyListKeepsJumpsCutworkAndStopsOnRequest)
{
    ColourData cutwork = Colour("1");
    std::strncpy(cutwork.manufacturer, "Cutwork Needles", sizeof cutwork.manufacturer - 1);
    CSimpleDesign d = Legacy({{'c', 0, 0}, {'s', 4, 0}, {'s', 8, 0}, {'j', 12, 0}, {'s', 16, 0}, {'s', 20, 0},
                              {'s', 24, 0}, {'s', 28, 0}, {'c', 0, 10}, {'s', 4, 10}, {'s', 8, 10}},
                             {Colour("A"), cutwork});
    Receiver stop(true);
    EXPECT_FALSE(StitchAlgorithms::RemoveShortStitches(&d, 160, 8, &stop));
    EXPECT_EQ(stop.m_state, 1);
    EXPECT_EQ(d.GetStitchCount(), 11u);

    Receiver progress(false);
    EXPECT_TRUE(StitchAlgorithms::RemoveShortStitches(&d, 160, 8, &progress));
    // The jump and its neighbours stay; the cutwork block is untouched.
    EXPECT_EQ(Points(d), (std::vector<PointI>{{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}, {28, 0}, {0, 10}, {4, 10},
                                              {8, 10}}));
    EXPECT_EQ(d.GetColourCount(), 2u);
    ASSERT_FALSE(progress.values.empty());
    EXPECT_EQ(progress.values.front(), 20);
    EXPECT_EQ(progress.values.back(), 100);
    EXPECT_EQ(progress.m_state, 2);
    for (int v : progress.values)
        EXPECT_TRUE(v == 100 || (v >= 20 && v <= 70)) << v;

    // Only selected stitches: an unselected design keeps everything.
    CSimpleDesign unselected = Legacy({{'c', 0, 0}, {'s', 4, 0}, {'s', 8, 0}, {'s', 12, 0}});
    EXPECT_TRUE(StitchAlgorithms::RemoveShortStitchesSelected(&unselected, 160, 8, nullptr));
    EXPECT_EQ(unselected.GetStitchCount(), 4u);
}

namespace {

// The thinning walk as a plain scan over a vector, for comparison.
std::vector<PointI> ReferenceThin(std::vector<PointI> block, const CRemoveShortStitchesQh4& w)
{
    auto score = [&](size_t i) {
        if (i == 0 || i + 1 >= block.size())
            return 0.0;
        const PointI p = block[i - 1], c = block[i], n = block[i + 1];
        return w.Score(float(p.x), float(p.y), float(c.x), float(c.y), float(n.x), float(n.y));
    };
    if (block.size() < 3)
        return block;
    size_t i = 1;
    while (i + 1 < block.size()) {
        const double s = score(i);
        if (s == 0.0) {
            ++i;
            continue;
        }
        size_t candidate = i;
        double best = s;
        if (s > 0.0)
            for (size_t j = i + 1; j + 2 <= block.size(); ++j) {
                const double sj = score(j);
                if (sj == 0.0)
                    break;
                if (sj > best || sj == -1.0) {
                    candidate = j;
                    best = sj;
                }
                if (best == -1.0)
                    break;
            }
        block.erase(block.begin() + std::ptrdiff_t(candidate));
        if (candidate == i)
            i = i - 1 == 0 ? 1 : i - 1;
    }
    return block;
}

} // namespace

TEST(ShortStitchRemoval, LongRunsGiveWhatThePlainScanGives)
{
    // Dense wandering running stitch: runs of scoring stitches far longer than the
    // look-ahead that is scanned directly, with repeated points now and then.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % 7);
    };
    for (int round = 0; round < 6; ++round) {
        std::vector<PointI> points{{0, 0}};
        for (int k = 1; k < 600; ++k) {
            const PointI last = points.back();
            const int r = next();
            points.push_back(r == 0 ? last : PointI{last.x + 1 + r % 3, last.y + (r % 2 == 0 ? 1 : -1) * (r / 3)});
        }
        std::vector<CEmbStitch> v;
        for (const PointI& p : points)
            v.emplace_back(p, EmbStitchType::Stitch, true, true);
        const CRemoveShortStitchesQh4 w(140 + 10 * (round % 3), 8 + round);
        w.RemoveShortStitches(v, {0u, unsigned(v.size())}, ProcessingScope::Visible);
        EXPECT_EQ(Points(v), ReferenceThin(points, w)) << round;
    }
}

namespace {

// Blocks of the shapes the walk meets: fill rows ending in long returns, one long
// straight run, dense wandering with repeated points, and zigzags of short and long legs.
std::vector<PointI> ThinningShape(int shape, uint32_t& seed, size_t count)
{
    auto random = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    std::vector<PointI> points;
    const int row = 20 + random(60);
    for (size_t k = 0; k < count; ++k) {
        const int i = int(k);
        const PointI last = points.empty() ? PointI{0, 0} : points.back();
        switch (shape) {
            case 0: points.push_back({(i % row) * (2 + random(3)) - 500, (i / row) * 5}); break;
            case 1: points.push_back({i * 3, random(8) == 0 ? 1 : 0}); break;
            case 2: {
                const int r = random(7);
                points.push_back(r == 0 ? last : PointI{last.x + 1 + r % 3, last.y + (r % 2 == 0 ? 1 : -1) * (r / 3)});
                break;
            }
            default: points.push_back({last.x + (i % 2 ? 1 : -1) * (1 + random(12)), last.y + random(3)}); break;
        }
    }
    return points;
}

} // namespace

TEST(ShortStitchRemoval, EveryWayOfAnsweringTheLookAheadGivesThePlainScan)
{
    // Scan limit 0 answers every look-ahead from the tree, a huge one never uses it;
    // small limits switch between the kept scans and the tree all the time.
    uint32_t seed = 2024;
    for (int round = 0; round < 40; ++round) {
        const int shape = round % 4;
        const std::vector<PointI> points = ThinningShape(shape, seed, 50 + size_t(round) * 37);
        const CRemoveShortStitchesQh4 w(120 + 20 * (round % 3), 4 + round % 9);
        const std::vector<PointI> expected = ReferenceThin(points, w);
        for (size_t limit : {size_t(0), size_t(1), size_t(2), size_t(7), StitchAlgorithms::kShortStitchScanLimit,
                             std::numeric_limits<size_t>::max()}) {
            const auto keep = StitchAlgorithms::ThinBlock(points.size(), [&](size_t p, size_t c, size_t n) {
                return w.ScorePoints(points[p], points[c], points[n]);
            }, limit);
            std::vector<PointI> kept;
            for (size_t k = 0; k < points.size(); ++k)
                if (keep[k])
                    kept.push_back(points[k]);
            EXPECT_EQ(kept, expected) << "round " << round << " shape " << shape << " limit " << limit;
        }
    }
}

TEST(ShortStitchScore, IntegerPointsScoreAsTheirFloatValues)
{
    // Small coordinates, both sides of the largest exact float coordinate, and the int
    // extremes (where the float values are rounded and the float form is taken).
    uint32_t seed = 99;
    auto random = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    const int32_t bases[] = {0, (1 << 23) - 8, -(1 << 23) - 4, (1 << 24) + 3, INT32_MAX - 20, INT32_MIN + 5};
    for (int round = 0; round < 6000; ++round) {
        const int32_t base = bases[round % 6];
        const int spread = round % 3 == 0 ? 4 : 24;
        auto coordinate = [&] {
            const int64_t v = int64_t(base) + int64_t(random() % uint32_t(2 * spread + 1)) - spread;
            return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        };
        const PointI p{coordinate(), coordinate()}, c{coordinate(), coordinate()}, n{coordinate(), coordinate()};
        const CRemoveShortStitchesQh4 w(140, 2 + round % 12);
        const double plain = w.Score(float(p.x), float(p.y), float(c.x), float(c.y), float(n.x), float(n.y));
        const double fast = w.ScorePoints(p, c, n);
        EXPECT_EQ(std::bit_cast<uint64_t>(fast), std::bit_cast<uint64_t>(plain))
            << p.x << "," << p.y << " " << c.x << "," << c.y << " " << n.x << "," << n.y;
    }
}
