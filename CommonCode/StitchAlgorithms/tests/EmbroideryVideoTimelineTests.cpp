// The video timeline: renumbering, filtering and the debug dumps.
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoTimeline.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithms;
using E = EEmbroideryVideoDrawElement;

namespace {

EmbroideryVideoTimeline Frames(size_t n)
{
    EmbroideryVideoTimeline t;
    t.framesPerSecond = 30;
    for (size_t i = 0; i < n; ++i) {
        EmbroideryVideoFrame f;
        f.index = uint32_t(100 + i); // stale numbers from a builder
        // The element index (0, 10, 20, ...) acts as the frame's identity: renumbering rewrites
        // f.index but leaves this value alone, so a test can still tell which frames survived a
        // filter.
        f.elements.push_back(EmbroideryVideoElement{E::Design, uint32_t(i * 10), {}, {}, {}});
        t.frames.push_back(f);
    }
    return t;
}

template <class T>
std::string Dump(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

TEST(EmbroideryVideoTimeline, FixupFramesNumbersAndPlacesEveryFrame)
{
    auto empty = Frames(0);
    empty.FixupFrames();
    EXPECT_TRUE(empty.frames.empty());
    // A lone frame has nothing to be spread over, yet it must still get a position, and that is
    // 0.0.
    auto one = Frames(1);
    one.FixupFrames();
    EXPECT_EQ(one.frames[0].index, 0u);
    EXPECT_EQ(one.frames[0].position, optional<double>(0.0));
    auto three = Frames(3);
    // Three frames land on 0, 0.5 and 1. The dump test below gets the same positions at 25 frames
    // per second instead of 30, so they do not come from the frame rate.
    three.FixupFrames();
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(three.frames[i].index, i);
        EXPECT_EQ(*three.frames[i].position, 0.5 * i);
    }
}

TEST(EmbroideryVideoTimeline, KeepOrRemoveAsksOncePerFrameInOrderAndRenumbers)
{
    auto t = Frames(5);
    std::vector<uint32_t> asked;
    t.KeepOrRemoveFramesMeetingCriteria(
        [&](const EmbroideryVideoFrame& f) {
            // Recording each question exposes a frame that is skipped, asked about twice or taken
            // out of order.
            asked.push_back(*f.elements[0].index);
            return *f.elements[0].index % 20 == 0;
        },
        EKeepOrRemove::Keep);
    EXPECT_EQ(asked, (std::vector<uint32_t>{0, 10, 20, 30, 40}));
    // Element indices 0, 20 and 40 pass, so three of the five frames stay and the last one gets
    // index 2 and position 1.0.
    ASSERT_EQ(t.frames.size(), 3u);
    EXPECT_EQ(*t.frames[1].elements[0].index, 20u);
    EXPECT_EQ(t.frames[2].index, 2u);
    EXPECT_EQ(*t.frames[2].position, 1.0);

    // The predicate answers false for each frame, so Keep drops all four and Remove drops none.
    // The undefined mode 7 drops none either. Where frames remain, the last index is 3 and not the
    // stale 103: renumbering happens even if nothing was removed.
    struct Case {
        EKeepOrRemove mode;
        size_t left;
    } cases[] = {{EKeepOrRemove::Keep, 0}, {EKeepOrRemove::Remove, 4}, {EKeepOrRemove(7), 4}};
    for (const auto& c : cases) {
        auto u = Frames(4);
        u.KeepOrRemoveFramesMeetingCriteria([](const EmbroideryVideoFrame&) { return false; }, c.mode);
        ASSERT_EQ(u.frames.size(), c.left);
        if (c.left) {
            EXPECT_EQ(u.frames.back().index, 3u);
        }
    }
    auto kept = Frames(3);
    // An empty function throws when it is called. Neither the filter nor the renumbering may have
    // taken effect by then, so the builder's numbers must still be there.
    EXPECT_THROW(kept.KeepOrRemoveFramesMeetingCriteria({}, EKeepOrRemove::Keep), std::bad_function_call);
    EXPECT_EQ(kept.frames.size(), 3u);
    EXPECT_EQ(kept.frames[0].index, 100u); // untouched
}

TEST(EmbroideryVideoTimeline, ElementTypeTexts)
{
    const char* texts[] = {"watermark", "banner", "design", "applique", "stop", "singleDecoration",
                           "combinedDecorations", "backgroundTexture", "lifeview", "???"};
    // Values 0 to 8 have names in exactly this order; 9 is the first value past them and gives the
    // placeholder.
    for (uint32_t v = 0; v < 10; ++v)
        EXPECT_EQ(to_string(E(v)), texts[v]);
    EXPECT_EQ(to_string(E(0xFFFFFFFF)), "???");
}

TEST(EmbroideryVideoTimeline, ElementDumps)
{
    // The initialisers follow the member order: type, index, bead index, opacity, text. The type
    // chooses the label of the index and whether it is shown. Lifeview reads the index as
    // milliseconds: 75250 is 1 minute 15.25 seconds, and 59999 gives 00:59.99 because further
    // digits are cut, not rounded. Line breaks, tabs and control characters are escaped so that
    // the text stays on one line.
    struct Case {
        EmbroideryVideoElement element;
        const char* text;
    } cases[] = {
        {{E::Banner, {}, {}, {}, {}}, "ElementType = banner\n"},
        {{E::Design, {}, {}, {}, {}}, "ElementType = design\n"},
        {{E::Design, 1234u, {}, 0.25f, {}}, "ElementType = design\n\tStitch Index = 1234\n\tOpacity = 0.25\n"},
        {{E::Applique, 7u, {}, {}, {}}, "ElementType = applique\n\tApplique Stitch Index = 7\n"},
        {{E::Stop, 9u, {}, {}, std::string("Lay the fabric\nthen\tgo \x01")},
         "ElementType = stop\n\tStop Stitch Index = 9\n\tText = Lay the fabric\\nthen\\tgo \\x01\n"},
        {{E::CombinedDecorations, 2u, 5u, {}, {}},
         "ElementType = combinedDecorations\n\tBeadElement Index = 2\n\tBead of BeadElement = 5\n"},
        {{E::SingleDecoration, {}, 5u, 0.4f, {}},
         "ElementType = singleDecoration\n\tBead of BeadElement = 5\n\tOpacity = 0.4\n"},
        {{E::Lifeview, 75250u, {}, {}, {}}, "ElementType = lifeview\n\tLifeview time = 01:15.25\n"},
        {{E::Lifeview, 59999u, {}, {}, {}}, "ElementType = lifeview\n\tLifeview time = 00:59.99\n"},
        {{E::Watermark, 3u, 4u, {}, {}}, "ElementType = watermark\n"}, // indices of other types are not shown
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dump(c.element), c.text);
}

TEST(EmbroideryVideoTimeline, FrameAndTimelineDumpsNestByTabs)
{
    EmbroideryVideoTimeline t;
    t.framesPerSecond = 25;
    EmbroideryVideoFrame a;
    a.elements = {{E::BackgroundTexture, {}, {}, {}, {}}, {E::Design, 40u, {}, {}, {}}};
    EmbroideryVideoFrame b;
    b.elements = {{E::Stop, 41u, {}, 0.5f, std::string("Stop")}, {E::Watermark, {}, {}, {}, {}}};
    EmbroideryVideoFrame c;
    t.frames = {a, b, c};
    t.FixupFrames();
    // Elements sit one tab deeper than the frame's own lines, and their details one deeper again.
    // The timeline dump shifts all of this by one more tab.
    EXPECT_EQ(Dump(t.frames[1]), "FrameIndex = 1\n"
                                 "Timeline Position = 0.5\n"
                                 "\tElementType = stop\n"
                                 "\t\tStop Stitch Index = 41\n"
                                 "\t\tOpacity = 0.5\n"
                                 "\t\tText = Stop\n"
                                 "\tElementType = watermark\n");
    EXPECT_EQ(Dump(t), "FramesPerSecond = 25\n"
                       "Frames:\n"
                       "\tFrameIndex = 0\n"
                       "\tTimeline Position = 0\n"
                       "\t\tElementType = backgroundTexture\n"
                       "\t\tElementType = design\n"
                       "\t\t\tStitch Index = 40\n"
                       "\tFrameIndex = 1\n"
                       "\tTimeline Position = 0.5\n"
                       "\t\tElementType = stop\n"
                       "\t\t\tStop Stitch Index = 41\n"
                       "\t\t\tOpacity = 0.5\n"
                       "\t\t\tText = Stop\n"
                       "\t\tElementType = watermark\n"
                       "\tFrameIndex = 2\n"
                       "\tTimeline Position = 1\n");
    // This frame never went through FixupFrames, so it has no position, and the dump leaves that
    // line out instead of printing a zero.
    EmbroideryVideoFrame unplaced;
    unplaced.index = 4;
    EXPECT_EQ(Dump(unplaced), "FrameIndex = 4\n");
}
