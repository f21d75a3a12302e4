// Building stitch-out and LifeView timelines and starting them part-way.
#include "StitchAlgorithms/EmbroideryVideo/MakeEmbroideryVideoTimeline.h"

#include "Qh4Values/EmbStitch.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithms;
using E = EEmbroideryVideoDrawElement;
using Qh4::EmbStitchType;

namespace {

// Turns stitch number at of a test design into a stop or an appliqué. A null text leaves the
// stitch without stop data, which is a different case from an empty message.
struct Event {
    unsigned at;
    EmbStitchType type;
    const char* text = nullptr;
};

// Places the stitches 10 units apart along x. Events are looked up by stitch number, so their
// order in the list does not matter; if two name the same stitch the later type wins, and numbers
// past the end have no effect.
std::shared_ptr<Qh4::CEmbSubDesign> Design(unsigned count, std::vector<Event> events = {})
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    for (unsigned i = 0; i < count; ++i) {
        Qh4::CEmbStitch s({int32_t(i * 10), 0}, EmbStitchType::Stitch, true, true);
        for (const auto& e : events)
            if (e.at == i) {
                s.stitchType = e.type;
                if (e.text)
                    s.stitchData = std::make_unique<Qh4::StopData>(e.text);
            }
        d->AddStitch(std::move(s));
    }
    return d;
}

// Each element of type 0 stands for one bead at its own point, so the number of elements is also
// the number of bead placements in the timeline.
std::shared_ptr<Qh4::RecreationParams::CEmbBeadParam> SingleBeads(unsigned count)
{
    auto b = std::make_shared<Qh4::RecreationParams::CEmbBeadParam>();
    for (unsigned i = 0; i < count; ++i) {
        Qh4::RecreationParams::BeadsElement e;
        e.ElemType = 0;
        e.Size = 30;
        e.PtIndividual = {float(i * 40), 0};
        b->elements.push_back(e);
    }
    return b;
}

std::vector<E> Types(const EmbroideryVideoFrame& f)
{
    std::vector<E> t;
    for (const auto& e : f.elements)
        t.push_back(e.type);
    return t;
}

const EmbroideryVideoElement* Find(const EmbroideryVideoFrame& f, E type)
{
    for (const auto& e : f.elements)
        if (e.type == type)
            return &e;
    return nullptr;
}

// The stitch of every frame that shows only the growing design.
std::vector<uint32_t> DesignStitches(const EmbroideryVideoTimeline& t)
{
    // The match is exact, so pauses, bead frames and watermarked frames are left out. Timelines
    // checked through this helper therefore have to be built without a watermark.
    std::vector<uint32_t> v;
    for (const auto& f : t.frames)
        if (Types(f) == std::vector<E>{E::BackgroundTexture, E::Design})
            v.push_back(*f.elements[1].index);
    return v;
}

// Checks that frame numbers equal their slots and that positions are set and end at 1. An empty
// timeline passes, and with a single frame the value of the position is not checked. A failed
// ASSERT leaves just this helper, not the calling test.
void ExpectRenumbered(const EmbroideryVideoTimeline& t)
{
    for (size_t i = 0; i < t.frames.size(); ++i) {
        ASSERT_EQ(t.frames[i].index, i);
        ASSERT_TRUE(t.frames[i].position.has_value());
    }
    if (t.frames.size() >= 2) {
        EXPECT_DOUBLE_EQ(*t.frames.back().position, 1.0);
    }
}

} // namespace

TEST(MakeEmbroideryVideoTimeline, DesignFramesFollowTheMachinePace)
{
    struct Case {
        uint32_t fps;
        double speed;
        unsigned stitches;
        std::vector<uint32_t> shown;
    };
    // At 25 fps and speed 1 a frame advances 0.3 stitch, rounded to the nearest. Step 48 gives
    // 14.4 and still shows stitch 14; step 49 would give 14.7, which rounds to 15 and lies past
    // the last of 15 stitches, hence 49 frames.
    std::vector<uint32_t> slow;
    for (int k = 0; k < 49; ++k)
        slow.push_back(uint32_t(std::trunc(k * 0.3 + 0.5)));
    // At 30 fps a frame advances 0.25 stitch times the speed. Speed 5 gives 0, 1.25, 2.5, 3.75,
    // shown as 0, 1, 3, 4, so stitch 2 is skipped. Speed 8 steps by 2 and would miss stitch 9,
    // which the hold frames then show.
    const Case cases[] = {
        {25, 1, 15, slow},
        {30, 4, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {30, 5, 10, {0, 1, 3, 4, 5, 6, 8, 9}},
        {30, 8, 10, {0, 2, 4, 6, 8, 9, 9, 9, 9}}, // four hold frames of the last stitch
        {30, 1, 1, {0, 0}},                      // the only stitch, shown until v reaches 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, speed " << c.speed << ", " << c.stitches << " stitches");
        const auto t = MakeEmbroideryVideoTimeline(c.fps, c.speed, Design(c.stitches), nullptr, false, false);
        EXPECT_EQ(t.framesPerSecond, c.fps);
        EXPECT_EQ(DesignStitches(t), c.shown);
        EXPECT_EQ(t.frames.size(), c.shown.size());
        ExpectRenumbered(t);
    }
    const auto slowT = MakeEmbroideryVideoTimeline(25, 1, Design(15), nullptr, false, false);
    // The list built by formula is itself checked against written-out values, so that a slip in
    // the formula does not become the expectation.
    EXPECT_EQ(std::vector<uint32_t>(slow.begin(), slow.begin() + 13),
              (std::vector<uint32_t>{0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4}));
    EXPECT_EQ(slow.back(), 14u);
}

TEST(MakeEmbroideryVideoTimeline, StopAndAppliquePausesComeInStitchOrderBeforeTheirStitch)
{
    const auto t = MakeEmbroideryVideoTimeline(
        30, 1, Design(15, {{5, EmbStitchType::Stop, "Change to\nred"}, {6, EmbStitchType::Applique}}), nullptr,
        false, false);
    size_t firstStop = t.frames.size(), firstApplique = t.frames.size(), stops = 0, appliques = 0;
    for (size_t i = 0; i < t.frames.size(); ++i) {
        const auto& f = t.frames[i];
        if (Find(f, E::Stop)) {
            firstStop = std::min(firstStop, i);
            ++stops;
        }
        if (Find(f, E::Applique)) {
            firstApplique = std::min(firstApplique, i);
            ++appliques;
        }
    }
    // Each pause lasts 5 seconds at speed 1, which is 150 frames at 30 fps.
    ASSERT_EQ(stops, 150u);
    ASSERT_EQ(appliques, 150u);
    EXPECT_LT(firstStop, firstApplique);

    // The stop card fades in over 0.5 s, holds and fades out over the last 0.5 s.
    const auto& stop0 = t.frames[firstStop];
    EXPECT_EQ(Types(stop0), (std::vector<E>{E::BackgroundTexture, E::Design, E::Stop}));
    // The stop card lies over the design including its own stitch 5. With 15 frames per fade, the
    // opacity of frame j is j / 15 going in and (150 - j) / 15 going out, so frame 149 still shows
    // 1 / 15.
    EXPECT_EQ(*stop0.elements[1].index, 5u);
    EXPECT_EQ(*stop0.elements[2].index, 5u);
    EXPECT_EQ(*stop0.elements[2].text, "Change to\nred");
    EXPECT_FLOAT_EQ(*stop0.elements[2].opacity, 0.0f);
    EXPECT_NEAR(*t.frames[firstStop + 7].elements[2].opacity, 7.0 / 15.0, 1e-5);
    for (size_t j = 15; j <= 135; ++j)
        EXPECT_FLOAT_EQ(*t.frames[firstStop + j].elements[2].opacity, 1.0f) << j;
    EXPECT_NEAR(*t.frames[firstStop + 149].elements[2].opacity, 1.0 / 15.0, 1e-5);

    // The appliqué card fades in over the whole pause over the design before its stitch.
    for (size_t i = 0; i < 150; ++i) {
        const auto& f = t.frames[firstApplique + i];
        ASSERT_EQ(Types(f), (std::vector<E>{E::BackgroundTexture, E::Design, E::Applique}));
        // The design stays at stitch 5 while the card already names stitch 6. Dividing by 149
        // rather than 150 makes the last of the 150 frames reach full opacity.
        EXPECT_EQ(*f.elements[1].index, 5u);
        EXPECT_EQ(*f.elements[2].index, 6u);
        EXPECT_NEAR(*f.elements[2].opacity, double(i) / 149.0, 1e-6);
    }

    // At speed 8 v jumps from 4 to 6: both pauses follow each other, in stitch order, before stitch 6.
    const auto jump = MakeEmbroideryVideoTimeline(
        30, 8, Design(15, {{6, EmbStitchType::Applique}, {5, EmbStitchType::Stop}}), nullptr, false, false);
    std::vector<std::pair<E, uint32_t>> sequence; // runs of (kind, stitch)
    for (const auto& f : jump.frames) {
        // Pause frames contain a Design element as well, so the cards have to be looked for first.
        // Runs of equal frames are then folded into one entry, which keeps the check independent
        // of how long a pause lasts at this speed.
        const E kind = Find(f, E::Stop) ? E::Stop : Find(f, E::Applique) ? E::Applique : E::Design;
        const uint32_t at = kind == E::Design ? *Find(f, E::Design)->index : *Find(f, kind)->index;
        if (sequence.empty() || sequence.back() != std::pair{kind, at})
            sequence.push_back({kind, at});
    }
    const std::vector<std::pair<E, uint32_t>> want{{E::Design, 0}, {E::Design, 2}, {E::Design, 4}, {E::Stop, 5},
                                                   {E::Applique, 6}, {E::Design, 6}, {E::Design, 8}, {E::Design, 10},
                                                   {E::Design, 12}, {E::Design, 14}};
    EXPECT_EQ(sequence, want);
}

TEST(MakeEmbroideryVideoTimeline, EventsAtTheFirstStitchPauseBeforeAnyDesignFrame)
{
    const auto stop = MakeEmbroideryVideoTimeline(30, 1, Design(3, {{0, EmbStitchType::Stop}}), nullptr, false, true);
    ASSERT_GE(stop.frames.size(), 150u);
    EXPECT_EQ(Types(stop.frames[0]), (std::vector<E>{E::BackgroundTexture, E::Design, E::Stop, E::Watermark}));
    EXPECT_EQ(*stop.frames[0].elements[2].text, ""); // no stop data: an empty message, still present

    const auto app = MakeEmbroideryVideoTimeline(30, 1, Design(3, {{0, EmbStitchType::Applique}}), nullptr, false, true);
    // Nothing is sewn before stitch 0, so an appliqué there has no earlier design to lie over and
    // its frames leave out fabric and design. A stop at stitch 0 does show the design, because it
    // includes its own stitch.
    for (size_t i = 0; i < 150; ++i)
        ASSERT_EQ(Types(app.frames[i]), (std::vector<E>{E::Applique, E::Watermark})) << i;
    EXPECT_EQ(Types(app.frames[150]), (std::vector<E>{E::BackgroundTexture, E::Design, E::Watermark}));

    // A pause of a single frame shows the card at opacity 0 (no division by zero).
    const auto fast = MakeEmbroideryVideoTimeline(1, 5, Design(2, {{1, EmbStitchType::Applique}}), nullptr, false, false);
    const auto it = std::find_if(fast.frames.begin(), fast.frames.end(), [](const auto& f) { return Find(f, E::Applique); });
    ASSERT_NE(it, fast.frames.end());
    EXPECT_FLOAT_EQ(*Find(*it, E::Applique)->opacity, 0.0f);
}

TEST(MakeEmbroideryVideoTimeline, BannerIntroCrossfadesIntoTheFabricWithARisingWatermark)
{
    for (bool watermark : {false, true}) {
        SCOPED_TRACE(watermark);
        const auto t = MakeEmbroideryVideoTimeline(30, 1, Design(4), nullptr, true, watermark);
        // The intro is 2 seconds of banner alone, 60 frames, and a crossfade of 31 frames that
        // includes both ends, from opacity 0 to 1. Together they make 91, so frame 91 is the first
        // one after the intro.
        ASSERT_GT(t.frames.size(), 91u);
        for (size_t i = 0; i < 60; ++i)
            ASSERT_EQ(Types(t.frames[i]), std::vector<E>{E::Banner});
        EXPECT_FALSE(t.frames[0].elements[0].opacity.has_value());
        for (size_t j = 0; j <= 30; ++j) {
            const auto& f = t.frames[60 + j];
            std::vector<E> want{E::Banner, E::BackgroundTexture};
            if (watermark)
                want.push_back(E::Watermark);
            ASSERT_EQ(Types(f), want) << j;
            EXPECT_NEAR(*f.elements[0].opacity, 1.0 - j / 30.0, 1e-6);
            EXPECT_NEAR(*f.elements[1].opacity, j / 30.0, 1e-6);
            if (watermark) {
                EXPECT_NEAR(*f.elements[2].opacity, j / 30.0, 1e-6);
            }
        }
        // Every frame after the banner-only ones holds one watermark, last, or none at all.
        for (size_t i = 60; i < t.frames.size(); ++i) {
            const auto& el = t.frames[i].elements;
            const auto marks = std::count_if(el.begin(), el.end(), [](const auto& e) { return e.type == E::Watermark; });
            EXPECT_EQ(marks, watermark ? 1 : 0);
            if (watermark) {
                EXPECT_EQ(el.back().type, E::Watermark);
            }
        }
    }
}

TEST(MakeEmbroideryVideoTimeline, BeadsArePlacedOneByOneOverTheFinishedDesign)
{
    const auto t = MakeEmbroideryVideoTimeline(30, 1, Design(4), SingleBeads(3), false, true);
    const auto first = std::find_if(t.frames.begin(), t.frames.end(), [](const auto& f) { return Find(f, E::SingleDecoration); });
    // Three beads take 2 seconds each, 3 * 60 = 180 frames, and counting to the end shows that
    // nothing follows them.
    ASSERT_EQ(t.frames.end() - first, 180);
    for (int bead = 0; bead < 3; ++bead) {
        for (int i = 0; i < 60; ++i) {
            const auto& f = first[bead * 60 + i];
            std::vector<E> want{E::BackgroundTexture, E::Design};
            if (bead > 0)
                want.push_back(E::CombinedDecorations);
            want.insert(want.end(), {E::SingleDecoration, E::Watermark});
            ASSERT_EQ(Types(f), want);
            EXPECT_EQ(*Find(f, E::Design)->index, 3u);
            const auto* single = Find(f, E::SingleDecoration);
            EXPECT_EQ(*single->index, uint32_t(bead));
            EXPECT_EQ(*single->beadIndex, 0u);
            // The divisor is 60, so a bead reaches 59 / 60 in its own last frame and is not yet
            // opaque. From the next bead on it belongs to CombinedDecorations, whose index names
            // the last finished bead.
            EXPECT_NEAR(*single->opacity, i / 60.0, 1e-6);
            if (bead > 0) {
                EXPECT_EQ(*Find(f, E::CombinedDecorations)->index, uint32_t(bead - 1));
            }
        }
    }
}

TEST(MakeEmbroideryVideoTimeline, RefusesSpeedsAndRatesThatCannotAdvance)
{
    // NaN needs its own case because it compares false with every number, so a check for speed <=
    // 0 alone would let it through. Refusal means an empty timeline, even when a banner, beads and
    // a watermark are asked for.
    const double speeds[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (double speed : speeds)
        EXPECT_TRUE(MakeEmbroideryVideoTimeline(30, speed, Design(10), SingleBeads(1), true, true).frames.empty())
            << speed;
    EXPECT_TRUE(MakeEmbroideryVideoTimeline(0, 1, Design(10), SingleBeads(1), true, true).frames.empty());
    EXPECT_TRUE(MakeLifeviewTimeline(30, 0, 10, true).frames.empty());
    EXPECT_TRUE(MakeLifeviewTimeline(0, 1, 10, true).frames.empty());
    EXPECT_TRUE(MakeEmbroideryVideoTimeline(30, 1, nullptr, nullptr, false, true).frames.empty());
}

TEST(MakeEmbroideryVideoTimeline, BeadsWithoutStitchesLeaveTheDesignLayerOut)
{
    // A null design and one without stitches are treated alike: there is no last stitch to show,
    // so the beads lie straight on the fabric. Two beads at 60 frames each give 120.
    for (auto design : {std::shared_ptr<Qh4::CEmbSubDesign>(), Design(0)}) {
        const auto t = MakeEmbroideryVideoTimeline(30, 1, design, SingleBeads(2), false, false);
        ASSERT_EQ(t.frames.size(), 120u);
        EXPECT_EQ(Types(t.frames[0]), (std::vector<E>{E::BackgroundTexture, E::SingleDecoration}));
        EXPECT_EQ(Types(t.frames[60]),
                  (std::vector<E>{E::BackgroundTexture, E::CombinedDecorations, E::SingleDecoration}));
        ExpectRenumbered(t);
    }
}

TEST(MakeLifeviewTimeline, HoldsAnimatesAndHolds)
{
    const auto t = MakeLifeviewTimeline(30, 1, 10, false);
    // One second of hold, 10 seconds of animation and another second of hold: 30 + 301 + 30
    // frames, the animation counting both its ends. The index runs from 0 to 10000, so step i
    // shows i * 10000 / 300 rounded, and step 2 gives 67.
    ASSERT_EQ(t.frames.size(), 361u);
    ExpectRenumbered(t);
    for (const auto& f : t.frames)
        ASSERT_EQ(Types(f), std::vector<E>{E::Lifeview});
    EXPECT_EQ(*t.frames[29].elements[0].index, 0u);
    const uint32_t start[] = {0, 33, 67, 100};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(*t.frames[30 + i].elements[0].index, start[i]);
    EXPECT_EQ(*t.frames[330].elements[0].index, 10000u);
    EXPECT_EQ(*t.frames[360].elements[0].index, 10000u);

    const auto b = MakeLifeviewTimeline(30, 2, 10, true);
    // Speed 2 halves the holds to 15 frames and the animation to 150 steps, or 151 frames, but the
    // intro keeps its 60 + 31 frames.
    ASSERT_EQ(b.frames.size(), 60u + 31 + 15 + 151 + 15);
    EXPECT_EQ(Types(b.frames[59]), std::vector<E>{E::Banner});
    EXPECT_EQ(Types(b.frames[60]), (std::vector<E>{E::Banner, E::Lifeview}));
    EXPECT_FLOAT_EQ(*b.frames[60].elements[1].opacity, 0.0f);
    EXPECT_FLOAT_EQ(*b.frames[90].elements[1].opacity, 1.0f);
    EXPECT_EQ(*b.frames[91 + 15 + 1].elements[0].index, 67u); // 10000 / 150 rounded
    EXPECT_EQ(*b.frames.back().elements[0].index, 10000u);

    const auto zero = MakeLifeviewTimeline(30, 1, 0, false);
    // With no duration, two frames remain between the holds of 30, and both show the start.
    ASSERT_EQ(zero.frames.size(), 62u);
    EXPECT_EQ(*zero.frames[30].elements[0].index, 0u);
    EXPECT_EQ(*zero.frames[31].elements[0].index, 0u);
}

TEST(FilterPartialEmbroideryVideoTimeline, StartsAtTheFractionOfTheTimeline)
{
    EmbroideryVideoTimeline base;
    base.framesPerSecond = 25;
    for (uint32_t i = 0; i < 101; ++i) {
        EmbroideryVideoFrame f;
        f.elements = {{E::BackgroundTexture, {}, {}, {}, {}}, {E::Design, i, {}, {}, {}}};
        base.frames.push_back(f);
    }
    base.FixupFrames();
    // The fraction is taken of the last frame number, 100, and cut down to a whole frame: 0.999
    // gives 99.9 and starts at 99. A fraction of 1 keeps the last frame, so the result is not
    // empty.
    const std::pair<float, uint32_t> cases[] = {{0.5f, 50}, {0.999f, 99}, {1.0f, 100}, {0.0f, 0}};
    for (const auto& [fraction, start] : cases) {
        auto t = base;
        FilterPartialEmbroideryVideoTimeline(t, fraction, nullptr);
        ASSERT_EQ(t.frames.size(), 101 - start) << fraction;
        EXPECT_EQ(*t.frames[0].elements[1].index, start);
        ExpectRenumbered(t);
    }
    // Fractions outside 0 to 1, and NaN, leave the timeline whole.
    for (float bad : {-0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN()}) {
        auto t = base;
        FilterPartialEmbroideryVideoTimeline(t, bad, nullptr);
        EXPECT_EQ(t.frames.size(), 101u) << bad;
    }
    EmbroideryVideoTimeline empty;
    FilterPartialEmbroideryVideoTimeline(empty, 0.5f, &base);
    EXPECT_TRUE(empty.frames.empty());
}

TEST(FilterPartialEmbroideryVideoTimeline, MatchesTheReferenceFrameAndRenewsTheBanner)
{
    // The reference at speed 1 and the video at speed 4 of the same design.
    const auto design = Design(40, {{20, EmbStitchType::Stop, "x"}});
    const auto reference = MakeEmbroideryVideoTimeline(25, 1, design, nullptr, false, false);
    // The stop pause and the intro have different weights in the two timelines, so the same
    // fraction points to different stitches. At speed 4 and 25 fps a frame advances 1.2 stitches,
    // and step 25 lands exactly on stitch 30.
    const auto video = MakeEmbroideryVideoTimeline(25, 4, design, nullptr, true, true);
    ASSERT_EQ(Types(video.frames[75]).front(), E::Banner);
    ASSERT_NE(Types(video.frames[76]).front(), E::Banner);

    // The reference frame at the fraction shows stitch 30; the video has that stitch too.
    const size_t r = std::find_if(reference.frames.begin(), reference.frames.end(),
                                  [](const auto& f) { return DesignStitches({25, {f}}) == std::vector<uint32_t>{30}; }) -
                     reference.frames.begin();
    const float fraction = float(r) / float(reference.frames.size() - 1);
    auto t = video;
    FilterPartialEmbroideryVideoTimeline(t, fraction, &reference);
    ExpectRenumbered(t);
    ASSERT_GT(t.frames.size(), 76u);
    for (size_t i = 0; i < 76; ++i)
        ASSERT_EQ(Types(t.frames[i]).front(), E::Banner);
    EXPECT_EQ(Types(t.frames[75]), (std::vector<E>{E::Banner, E::BackgroundTexture, E::Watermark}));
    // The 76 intro frames, 50 of banner and 26 of crossfade at 25 fps, stay in front, and the
    // frames between them and the matching stitch are dropped.
    EXPECT_EQ(*t.frames[76].elements[1].index, 30u);
    // Three elements with index 30 in the second place mean fabric, design and watermark.
    // Crossfade frames also have three, but their second element is the fabric, which has no
    // index.
    const auto original = std::find_if(video.frames.begin(), video.frames.end(), [](const auto& f) {
        return Types(f).size() == 3 && f.elements[1].index == optional<uint32_t>(30u);
    });
    EXPECT_EQ(t.frames.size(), 76u + size_t(video.frames.end() - original));

    // Inside the intro nothing changes, not even the numbering.
    auto intro = video;
    // The odd number is planted as a marker: any renumbering would set it back to 3.
    intro.frames[3].index = 77;
    FilterPartialEmbroideryVideoTimeline(intro, 0.01f, nullptr);
    EXPECT_EQ(intro.frames.size(), video.frames.size());
    EXPECT_EQ(intro.frames[3].index, 77u);
}

TEST(EmbroideryVideoFrameDistance, TermsByElementKind)
{
    const auto frame = [](std::vector<EmbroideryVideoElement> e) {
        EmbroideryVideoFrame f;
        f.elements = std::move(e);
        return f;
    };
    // The braces hold type, index, beadIndex, opacity and text, in that order.
    const EmbroideryVideoElement design{E::Design, 500u, {}, {}, {}};
    struct Case {
        std::vector<EmbroideryVideoElement> a, b;
        double distance;
    };
    // An index difference counts as it is, up to 100, and one that is set on a single side costs
    // 200. A missing opacity counts as 1, so 0.25 against none gives 0.75. Different kinds cost
    // 1000, different numbers of elements 10000, and a kind the function does not know costs 1000
    // even against itself.
    const Case cases[] = {
        {{design}, {design}, 0},
        {{design}, {{E::Design, 530u, {}, 0.5f, {}}}, 30.5},
        {{design}, {{E::Design, 5000u, {}, {}, {}}}, 100},
        {{design}, {{E::Design, {}, {}, {}, {}}}, 200},
        {{design}, {{E::Stop, 500u, {}, {}, {}}}, 1000},
        {{design}, {}, 10000},
        {{{E::Watermark, {}, {}, 0.25f, {}}}, {{E::Watermark, {}, {}, {}, {}}}, 0.75},
        {{{E::SingleDecoration, 2u, 10u, {}, {}}}, {{E::SingleDecoration, 6u, 60u, {}, {}}}, 2.5},
        {{{E::CombinedDecorations, 2u, {}, {}, {}}}, {{E::CombinedDecorations, 2u, 1u, {}, {}}}, 200},
        {{{EEmbroideryVideoDrawElement(9), {}, {}, {}, {}}}, {{EEmbroideryVideoDrawElement(9), {}, {}, {}, {}}}, 1000},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(EmbroideryVideoFrameDistance(frame(c.a), frame(c.b)), c.distance);
}

TEST(MakeEmbroideryVideoTimeline, RandomDesignsGiveWellFormedTimelines)
{
    // The seed is fixed so that a failing round comes up again when the same program is run.
    // Counts start at 0, so designs without stitches take part too.
    std::mt19937 rng(34);
    for (int round = 0; round < 60; ++round) {
        const unsigned count = rng() % 40;
        std::vector<Event> events;
        for (unsigned i = 0; i < count; ++i)
            if (rng() % 6 == 0)
                events.push_back({i, rng() % 2 ? EmbStitchType::Stop : EmbStitchType::Applique, "m"});
        const uint32_t fps = 1 + rng() % 30;
        const double speed = 0.5 + (rng() % 80) / 10.0;
        const auto t = MakeEmbroideryVideoTimeline(fps, speed, Design(count, events),
                                                   rng() % 2 ? SingleBeads(rng() % 3) : nullptr, rng() % 2, rng() % 2);
        ExpectRenumbered(t);
        for (const auto& f : t.frames)
            for (const auto& e : f.elements)
                if (e.type == E::Design || e.type == E::Stop || e.type == E::Applique) {
                    // Indexes are unsigned, so one taken before stitch 0 would wrap to a huge
                    // number and fail here as well.
                    ASSERT_LT(*e.index, count);
                }
        auto filtered = t;
        FilterPartialEmbroideryVideoTimeline(filtered, float(rng() % 1001) / 1000.0f, rng() % 2 ? &t : nullptr);
        ExpectRenumbered(filtered);
        EXPECT_LE(filtered.frames.size(), t.frames.size());
    }
}
