// Overlay pictures, frame creators, the design frame grabber and the frame maker.
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoFrameMaker.h"
#include "StitchAlgorithms/EmbroideryVideo/MakeEmbroideryVideoTimeline.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoFrameCreators.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoOverlayPictures.h"

#include "Qh4/Drawing/BeadRendering.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <stdexcept>

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithms;
using E = EEmbroideryVideoDrawElement;
using Qh4::EmbStitchType;

namespace {

// Stitch 0 is the colour change at the origin and stitch i lies at (20 * i, 0 or 40), with odd
// ones at 40. A count of 0 still gives that first stitch. An event changes the type of the stitch
// at its index; index 0 and indices from count upwards have no effect, and of two events at one
// index the later wins.
std::shared_ptr<Qh4::CEmbSubDesign> Design(unsigned count, std::vector<std::pair<unsigned, EmbStitchType>> events = {})
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0});
    for (unsigned i = 1; i < count; ++i) {
        Qh4::CEmbStitch s({int32_t(i * 20), int32_t((i % 2) * 40)}, EmbStitchType::Stitch, true, true);
        for (const auto& [at, type] : events)
            if (at == i)
                s.stitchType = type;
        d->AddStitch(std::move(s));
    }
    return d;
}

// An opaque 4 x 4 bead picture in the process-wide cache, so beads draw without resources.
std::shared_ptr<Qh4::RecreationParams::CEmbBeadParam> CachedBeads(unsigned count)
{
    auto bead = std::make_shared<QorResources::CBead2D>();
    bead->renderingSizeX = bead->renderingSizeY = 10;
    std::vector<uint32_t> words(16, 0xFF302010u);
    bead->image.SetData(words.data(), 4, 4);
    {
        auto& cache = Qh4::BeadImageCache();
        std::lock_guard lock(cache.Mutex());
        // The key has to match what the elements below ask for: type video, size 10 and the colour
        // bytes 0x10, 0x20, 0x30, packed with the first in the lowest byte to 0x302010. With
        // another key the lookup would miss this picture.
        cache.Insert({"video", 10, 0x302010}, bead);
    }
    auto b = std::make_shared<Qh4::RecreationParams::CEmbBeadParam>();
    for (unsigned i = 0; i < count; ++i) {
        Qh4::RecreationParams::BeadsElement e;
        e.ElemType = 0;
        // Bead i is centred at (30 * i, 10). The spacing is three times the bead size, so a test
        // can probe one bead without touching its neighbour.
        e.PtIndividual = {float(i * 30), 10};
        e.BeadType = "video";
        e.Size = 10;
        e.Colour = {0x10, 0x20, 0x30};
        b->elements.push_back(e);
    }
    return b;
}

RenderInfo Info(int32_t w, int32_t h)
{
    RenderInfo info;
    info.videoSize = {w, h};
    info.displaySize = {w, h};
    // The margin is part of the real-world size, which the margin test compares with a maker that
    // sets none.
    info.margin = CommonTypes::SizeI{50, 50};
    return info;
}

// Fills in the arguments that are the same in these tests. It passes no LifeView source, so frames
// that need one have no picture.
std::unique_ptr<IEmbroideryVideoFrameMaker> Maker(const std::vector<EmbroideryVideoFrame>& frames,
                                                  std::shared_ptr<Qh4::IEmbSubDesign> design,
                                                  std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> beads = {},
                                                  uint32_t first = 0, int32_t w = 64, int32_t h = 48)
{
    return MakeEmbroideryVideoFrameMaker(frames, first, Info(w, h), std::move(design), std::move(beads),
                                         Graphics::FabricTypes(0), 0x00C0C0C0u, Qh4::Drawing::CutOutFill(), "Title",
                                         "Subtitle", {});
}

EmbroideryVideoFrame Frame(std::vector<EmbroideryVideoElement> elements)
{
    EmbroideryVideoFrame f;
    f.elements = std::move(elements);
    return f;
}

uint32_t Word(const WrappedQh4DrawingRenderer& p, int32_t x, int32_t y)
{
    // Reads one pixel as a 32-bit word with the alpha in the top byte. Nothing checks x or y, so
    // callers must stay inside the picture.
    return reinterpret_cast<const uint32_t*>(p.renderer->Row(y))[x];
}

bool AnyPixel(const WrappedQh4DrawingRenderer& p)
{
    for (int32_t y = 0; y < p.renderer->Height(); ++y)
        for (int32_t x = 0; x < p.renderer->Width(); ++x)
            if (Word(p, x, y) != 0)
                return true;
    return false;
}

} // namespace

TEST(AdjustEmbroideryVideoDimensions, FitsTheLongerEdge)
{
    struct Case {
        uint32_t w, h;
        int32_t ew, eh;
    };
    // 1920 x 1080 is scaled by 1280 / 1920 to 1280 x 720, and 800 x 600 is already within the
    // limit. A square is expected back unchanged even at 2000. For 5000 x 1 the short edge would
    // be 0.256, and it is held at 1 so that the picture never loses a dimension.
    const Case cases[] = {{1920, 1080, 1280, 720}, {1080, 1920, 720, 1280}, {800, 600, 800, 600},
                          {2000, 2000, 2000, 2000}, {5000, 1, 1280, 1}, {1, 5000, 1, 1280}};
    for (const auto& c : cases) {
        const auto s = AdjustEmbroideryVideoDimensions(1280, c.w, c.h);
        EXPECT_EQ(s.width, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.eh) << c.w << "x" << c.h;
    }
}

TEST(ThingsNeeded, SubtractionReportsKeysThatReachZero)
{
    ThingsNeeded<uint32_t> a, b;
    // Key 1 is counted twice, so taking it away once leaves 1 and it is not reported. Key 2 falls
    // from 1 to 0 and is the only one listed.
    for (uint32_t k : {1u, 1u, 2u, 3u})
        a.Add(k);
    for (uint32_t k : {1u, 2u, 9u})
        b.Add(k);
    std::vector<uint32_t> zeroed;
    const auto c = ThingsNeeded<uint32_t>::Subtracted(a, b, zeroed);
    EXPECT_EQ(zeroed, std::vector<uint32_t>{2});
    EXPECT_EQ(c.Count(1), 1);
    EXPECT_EQ(c.Count(2), 0);
    EXPECT_EQ(c.Count(3), 1);
    EXPECT_EQ(c.counts.count(9), 0u); // keys a lacks are ignored
    EXPECT_EQ(c.counts.count(2), 1u); // keys are never removed
}

TEST(VideoOverlayPictures, BannerStopAndWatermarkGeometry)
{
    const auto hd = MakeBannerLayout(1280, 720, {});
    // The logo height is a sixth of the frame height: 720 gives 120, and the frames of 360, 480
    // and 1080 below give 60, 80 and 180.
    EXPECT_EQ(hd.logoHeight, 120);
    EXPECT_EQ(hd.logo, (OverlayBox{640 - 264, 540, 528, 120}));
    EXPECT_EQ(hd.title, (OverlayBox{10, 188, 1260, 208}));
    EXPECT_EQ(hd.subtitle, (OverlayBox{10, 20, 1260, 148}));
    EXPECT_EQ(hd.titleSize, 72);
    EXPECT_EQ(hd.subtitleSize, 60);

    const auto small = MakeBannerLayout(640, 360, {});
    EXPECT_EQ(small.logoHeight, 60);
    EXPECT_EQ(small.logo.y, 270);
    EXPECT_EQ(360 - (small.logo.y + small.logo.height), 30);
    EXPECT_EQ(small.subtitle.y, 20);
    EXPECT_EQ(small.subtitle.y + small.subtitle.height, 84);
    EXPECT_EQ(MakeBannerLayout(640, 480, {}).logoHeight, 80);
    EXPECT_EQ(MakeBannerLayout(1920, 1080, {}).logoHeight, 180);
    // A logo with a size of its own keeps it and is centred across: (100 - 40) / 2 = 30.
    EXPECT_EQ(MakeBannerLayout(100, 100, std::pair{40, 20}).logo, (OverlayBox{30, 10, 40, 20}));

    const auto card = MakeStopCardLayout(1280, 720, 1);
    // The card is centred: (1280 - 250) / 2 = 515 and (720 - 140) / 2 = 290. Its text box is inset
    // by 12 at the sides and 6 above and below, which leaves 226 x 128.
    EXPECT_EQ(card.card, (OverlayBox{515, 290, 250, 140}));
    EXPECT_EQ(card.text, (OverlayBox{527, 296, 226, 128}));
    // The last argument divides the card size, so 0.5 doubles 250 x 140 to 500 x 280.
    const auto big = MakeStopCardLayout(1280, 720, 0.5f);
    EXPECT_EQ(big.card.width, 500);
    EXPECT_EQ(big.card.height, 280);
    EXPECT_EQ(big.titleSize, 36);
    EXPECT_EQ(big.messageSize, 28);

    // The mark keeps 40 clear on both axes: 1920 - 200 - 40 = 1680 and 1080 - 100 - 40 = 940.
    EXPECT_EQ(WatermarkBox(1920, 1080, 200, 100), (OverlayBox{1680, 940, 200, 100}));
}

TEST(VideoOverlayPictures, ShortenedTextSearch)
{
    // Fits up to 37 characters.
    int tries = 0;
    const auto fitsTo = [&](size_t limit) {
        return [&tries, limit](size_t u) {
            ++tries;
            return u <= limit;
        };
    };
    EXPECT_EQ(FindShortenedLength(100, 5, fitsTo(37)), optional<size_t>(37));
    // Stepping down one by one from 100 to 37 would take 64 tries, so this bound demands a search
    // that narrows faster.
    EXPECT_LE(tries, 20);
    EXPECT_EQ(FindShortenedLength(100, 5, fitsTo(100)), optional<size_t>(100)); // first try: all and "…"
    EXPECT_EQ(FindShortenedLength(100, 5, fitsTo(5)), optional<size_t>(5));
    // The counter runs on through the calls above, so it is cleared before the next bound is
    // checked.
    tries = 0;
    EXPECT_FALSE(FindShortenedLength(100, 5, fitsTo(2)).has_value()); // never below the minimum
    EXPECT_LE(tries, 200);
    EXPECT_FALSE(FindShortenedLength(3, 10, fitsTo(2)).has_value()); // minimum beyond the text: whole text
    // An exception from the measuring function must end as no result and not reach the caller.
    EXPECT_FALSE(FindShortenedLength(100, 5, [](size_t) -> bool { throw std::runtime_error("x"); }).has_value());
}

TEST(VideoOverlayPictures, DebugFrameSwitchIsTheTextOne)
{
    using QorPlatform::Foundation::DefaultsValue;
    EXPECT_TRUE(IsDebugFrameSwitchOn(DefaultsValue(std::string("1"))));
    EXPECT_FALSE(IsDebugFrameSwitchOn(std::nullopt));
    // Only the text 1 turns the switch on. The number 1.0 does not count, nor does a 1 followed by
    // a space, so no conversion or trimming may take place.
    EXPECT_FALSE(IsDebugFrameSwitchOn(DefaultsValue(1.0)));
    EXPECT_FALSE(IsDebugFrameSwitchOn(DefaultsValue(std::string("yes"))));
    EXPECT_FALSE(IsDebugFrameSwitchOn(DefaultsValue(std::string("1 "))));
}

TEST(VideoOverlayPictures, LongStopTextStaysOnItsCard)
{
    SuppressEmbroideryVideoImageChecks(true);
    // A word of 600 letters offers no place to break, and the words after it can wrap. The text is
    // thus too long for the card both across and down.
    const std::string longText(600, 'w');
    const auto stop = MakeStop(longText + " and more words to wrap over many many lines", 400, 300, 1);
    ASSERT_TRUE(stop.renderer);
    // The card spans x 75 ... 325 and rows 80 ... 220 from the top; nothing is drawn outside.
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x)
            if (x < 74 || x > 326 || y < 79 || y > 221) {
                ASSERT_EQ(Word(stop, x, y), 0u) << x << "," << y;
            }
}

TEST(VideoOverlayPictures, PicturesCoverTheirBoxes)
{
    SuppressEmbroideryVideoImageChecks(true);
    const auto stop = MakeStop("Change to red", 400, 300, 1);
    ASSERT_TRUE(stop.renderer);
    EXPECT_EQ(stop.renderer->Width(), 400);
    // Card from x 75 to 325 and rows 80 to 220 from the top: grey inside, clear outside.
    const uint32_t inside = Word(stop, 80, 215);
    EXPECT_NE(inside, 0u);
    // An alpha of 0.8 is 0.8 * 255 = 204. The probe at (80, 215) is 5 in from the left and bottom
    // edges of the card, outside its text box, so it meets the plain grey.
    EXPECT_NEAR(int(inside >> 24), 204, 2); // alpha 0.8
    EXPECT_EQ(Word(stop, 70, 150), 0u);
    EXPECT_EQ(Word(stop, 200, 76), 0u);
    EXPECT_EQ(Word(stop, 200, 224), 0u);

    // The banner fills the frame with its opaque colour.
    auto banner = MakeBannerMaker(320, 240, "A title", "A subtitle");
    const auto b1 = banner();
    ASSERT_TRUE(b1.renderer);
    EXPECT_EQ(Word(b1, 1, 1) >> 24, 0xFFu);
    EXPECT_EQ(banner().pixels, b1.pixels); // drawn once, then shared

    // Without a watermark resource the watermark picture is transparent but present.
    const auto mark = MakeWatermarkMaker(64, 48)();
    ASSERT_TRUE(mark.renderer);

    const auto fabric = MakeBackgroundTextureMaker(300, 200, Graphics::FabricTypes(0), 0x00C0C0C0u)();
    ASSERT_TRUE(fabric.renderer);
    EXPECT_EQ(Word(fabric, 299, 199) >> 24, 0xFFu); // the tile repeats over the whole frame

    const auto debug = MakeDebugFrame(Frame({{E::Design, 3u, {}, {}, {}}}), 300, 200);
    ASSERT_TRUE(debug.renderer);
    EXPECT_EQ(Word(debug, 5, 5), 0u);
    // Rows count from the top, so a height of 16 above the bottom of a picture with 200 rows is
    // row 199 - 16 = 183.
    EXPECT_NE(Word(debug, 16, 199 - 16), 0u); // the text box starts at 15, 15 from the bottom-left

    // A frame without area must give an empty result, which callers recognise by the missing
    // renderer.
    EXPECT_FALSE(MakeStop("x", 0, 0, 1).renderer);
}

TEST(DesignFrameGrabber, OffersEveryStitchThenTheEnd)
{
    const auto d = Design(6);
    auto grabber = MakeDesignFrameGrabber({-20, -20, 140, 60}, d, 32, 24);
    int ops = 0;
    // The end has to be tested before get(), because get() throws once the grabber is finished.
    while (!grabber->is_finished() && grabber->get().first == EEmbStitchDrawOpData::DrawOp) {
        ASSERT_NE(grabber->get().second, nullptr);
        ++ops;
        grabber->next();
    }
    EXPECT_EQ(ops, 6);
    ASSERT_FALSE(grabber->is_finished());
    // The end of the drawing is an entry of its own after the six stitches. Only the next() that
    // follows it makes the grabber finished.
    EXPECT_EQ(grabber->get().first, EEmbStitchDrawOpData::DrawingDone);
    grabber->next();
    EXPECT_TRUE(grabber->is_finished());
    EXPECT_THROW(grabber->get(), std::logic_error);

    // Abandoned mid-design: the suspended drawing unwinds.
    auto abandoned = MakeDesignFrameGrabber({-20, -20, 140, 60}, d, 32, 24);
    abandoned->next();
    abandoned.reset();
}

TEST(VideoFrameCreators, StopAndAppliqueCardsOnlyForTheirStitches)
{
    SuppressEmbroideryVideoImageChecks(true);
    const auto d = Design(8, {{3, EmbStitchType::Stop}, {5, EmbStitchType::Applique}});
    // The creator shares the design with the test, so the stitch types changed further down are
    // seen by its later calls.
    StopFrameCreator stops{200, 160, 1, {}, d};
    EXPECT_FALSE(stops.get(2).has_value());
    EXPECT_FALSE(stops.get(99).has_value());
    const auto card = stops.get(3); // a stop without data: a card with an empty text
    ASSERT_TRUE(card && card->renderer);
    // This compares the pixel buffers themselves and not their contents: equal means that the card
    // was kept and not drawn again.
    EXPECT_EQ(stops.get(3)->pixels, card->pixels);
    for (uint32_t i : {4u, 5u, 6u})
        d->stitches[i].stitchType = EmbStitchType::Stop;
    // Three other cards are enough to push out the one for stitch 3, as the list holds three.
    for (uint32_t i : {4u, 5u, 6u})
        stops.get(i);
    EXPECT_EQ(stops.recent.size(), 3u);
    // The variable card still holds the old picture while the new one is made, so the two can be
    // told apart by their buffers.
    EXPECT_NE(stops.get(3)->pixels, card->pixels); // only the last three are held

    // Appliqué stitch 5 carries no appliqué data: no card.
    auto app = MakeAppliqueFrameCreator(200, 160, d, Qh4::BitmapFromDesignTransform(), Qh4::Drawing::CutOutFill());
    EXPECT_FALSE(app->get(5).has_value());
    EXPECT_FALSE(app->get(1000).has_value());
}

TEST(VideoFrameCreators, AppliqueCardsKeepTheLastThree)
{
    auto d = Design(8);
    for (uint32_t i = 1; i <= 5; ++i) {
        auto piece = std::make_unique<Qh4::AppliqueData>();
        // Stitch i gets a square 8 wide starting at x = 10 * i, with y from 10 to 18. Pixel (14,
        // 14) thus lies in the square of stitch 1 and (34, 14) in that of stitch 3, which spans 30
        // to 38.
        const float l = float(i * 10);
        // The outline names its first corner again at the end, which closes the shape.
        piece->shapes = {{{{l, 10}, true}, {{l + 8, 10}, true}, {{l + 8, 18}, true}, {{l, 18}, true}, {{l, 10}, true}}};
        piece->type = Qh4::AppliqueType::CutOutApplique; // filled from the cut-out colour, no picture needed
        d->stitches[i].stitchType = EmbStitchType::Applique;
        d->stitches[i].stitchData = std::move(piece);
    }
    auto app = MakeAppliqueFrameCreator(80, 30, d, Qh4::BitmapFromDesignTransform(), Qh4::Drawing::CutOutFill());
    const auto first = app->get(1);
    ASSERT_TRUE(first && first->renderer);
    EXPECT_NE(Word(*first, 14, 14), 0u); // inside the square of stitch 1
    EXPECT_EQ(Word(*first, 34, 14), 0u); // another stitch's square
    EXPECT_EQ(app->get(1)->pixels, first->pixels);
    // Cards 2 to 5 follow card 1, so only 3, 4 and 5 are still held afterwards and card 1 must be
    // drawn again.
    for (uint32_t i = 2; i <= 5; ++i)
        ASSERT_TRUE(app->get(i));
    const auto again = app->get(1);
    ASSERT_TRUE(again && again->renderer);
    EXPECT_NE(again->pixels, first->pixels); // drawn again
    // With the star the contents are compared: the new buffer must hold the same picture as the
    // old one.
    EXPECT_EQ(*again->pixels, *first->pixels);
    EXPECT_EQ(app->get(5)->pixels, app->get(5)->pixels);
}

TEST(EmbroideryVideoFrameMaker, LifeviewFramesAskForTheirTime)
{
    std::vector<float> asked;
    // Records each requested time, so the test can see both how often the source is asked and for
    // which moments.
    const LifeviewMaker lifeview = [&](float seconds) {
        asked.push_back(seconds);
        WrappedQh4DrawingRenderer p;
        // The picture has the size given to Info below, so it matches the video frame.
        p.Setup(64, 48);
        return p;
    };
    const auto timeline = MakeLifeviewTimeline(2, 1, 1.5f, false);
    auto maker = MakeEmbroideryVideoFrameMaker(timeline.frames, 0, Info(64, 48), Design(2), {}, Graphics::FabricTypes(0),
                                               0, {}, "", "", lifeview);
    for (size_t i = 0; i < timeline.frames.size(); ++i)
        EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Picture);
    // One request per frame: a source called twice for a frame, or not at all, would change this
    // count.
    ASSERT_EQ(asked.size(), timeline.frames.size());
    EXPECT_FLOAT_EQ(asked.front(), 0.0f);
    EXPECT_FLOAT_EQ(asked.back(), 1.5f);
    // Without a LifeView source those frames have no picture.
    auto none = Maker(timeline.frames, Design(2));
    EXPECT_EQ(none->NextFrame({}).status, EVideoFrameStatus::NoPicture);
}

TEST(VideoFrameCreators, DecorationsSingleAndCombined)
{
    const auto beads = CachedBeads(3);
    // With scale 1 and offset 5, bead i lands at pixel (30 * i + 5, 15). That is why the probes
    // below read row 15 at x = 5, 35 and 65.
    const auto t = Qh4::BitmapFromDesignTransform::FromScaleAndOffset(1, 5, 5);
    auto none = MakeDecorationFrameCreator2(EDecorationFrameCreatorType::Combined, 100, 40, nullptr, t, {});
    EXPECT_FALSE(none->get({0, 0}).has_value());
    auto empty = MakeDecorationFrameCreator2(EDecorationFrameCreatorType::Combined, 100, 40,
                                             std::make_shared<Qh4::RecreationParams::CEmbBeadParam>(), t, {});
    // No bead record at all gives no value, while a record without beads gives a value that holds
    // no picture. Callers have to tell these two apart.
    const auto nothing = empty->get({0, 0});
    EXPECT_TRUE(nothing.has_value() && !nothing->renderer);

    auto single = MakeDecorationFrameCreator2(EDecorationFrameCreatorType::Single, 100, 40, beads, t, {});
    auto combined = MakeDecorationFrameCreator2(EDecorationFrameCreatorType::Combined, 100, 40, beads, t, {});
    const auto lit = [](const VideoLayer& l, int32_t x) { return Word(*l, x, 15) != 0; };
    // Single shows bead 1 alone, so the place of bead 0 stays clear. Combined shows the beads from
    // the first up to the one asked for.
    const auto one = single->get({1, 0});
    ASSERT_TRUE(one && one->renderer);
    EXPECT_FALSE(lit(one, 5));
    EXPECT_TRUE(lit(one, 35));
    const auto upTo1 = combined->get({1, 0});
    ASSERT_TRUE(upTo1 && upTo1->renderer);
    EXPECT_TRUE(lit(upTo1, 5));
    EXPECT_TRUE(lit(upTo1, 35));
    EXPECT_FALSE(lit(upTo1, 65));
    const auto upTo2 = combined->get({2, 0}); // continues from the cached picture
    EXPECT_TRUE(lit(upTo2, 5) && lit(upTo2, 35) && lit(upTo2, 65));
    EXPECT_EQ(combined->get({1, 0})->pixels, upTo1->pixels); // from the ring
    const auto first = combined->get({0, 0});                 // earlier: redrawn from the first bead
    EXPECT_TRUE(lit(first, 5));
    EXPECT_FALSE(lit(first, 35));
    // CachedBeads put its picture into a cache that the whole process shares, so the cache is
    // culled here before other tests run.
    Qh4::CullBeadImageCache(0);
}

TEST(EmbroideryVideoFrameMaker, FramesComposeInElementOrder)
{
    SuppressEmbroideryVideoImageChecks(true);
    const auto d = Design(6);
    const EmbroideryVideoElement mark{E::Watermark, {}, {}, {}, {}};
    const EmbroideryVideoElement halfMark{E::Watermark, {}, {}, 0.5f, {}};
    const EmbroideryVideoElement fabric{E::BackgroundTexture, {}, {}, {}, {}};
    const EmbroideryVideoElement halfFabric{E::BackgroundTexture, {}, {}, 0.5f, {}};
    // The order matters, as the calls below walk through these nine frames one by one. Index 2 has
    // no elements, index 7 asks for a stitch beyond the six of the design, and index 8 shows that
    // the maker can go on after that.
    const std::vector<EmbroideryVideoFrame> frames{
        Frame({fabric}), Frame({halfFabric}), Frame({}), Frame({fabric, {E::Design, 2u, {}, {}, {}}, mark}),
        Frame({fabric, {E::Design, 2u, {}, {}, {}}}), Frame({fabric, {E::Design, 5u, {}, {}, {}}}), Frame({halfMark}),
        Frame({{E::Design, 40u, {}, {}, {}}}), Frame({fabric})};
    auto maker = Maker(frames, d);
    EXPECT_EQ(maker->VideoSize(), (CommonTypes::SizeI{64, 48}));

    const auto full = maker->NextFrame({});
    ASSERT_EQ(full.status, EVideoFrameStatus::Picture);
    const auto half = maker->NextFrame({});
    ASSERT_EQ(half.status, EVideoFrameStatus::Picture);
    // Both frames are read at the same pixel, so the only difference between the two words is the
    // strength of the fabric.
    const uint32_t f = Word(full.picture, 10, 10), h = Word(half.picture, 10, 10);
    EXPECT_EQ(f >> 24, 0xFFu);
    EXPECT_NEAR(double(h >> 24), 127.5, 1.5); // the fabric at half strength over transparent pixels
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::NoPicture); // no elements
    const auto withDesign = maker->NextFrame({});
    ASSERT_EQ(withDesign.status, EVideoFrameStatus::Picture);
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Picture);
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Picture);
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Picture); // a transparent watermark is still a layer
    EXPECT_FALSE(maker->HasFailed());
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Finished); // stitch 40 does not exist
    EXPECT_TRUE(maker->HasFailed());
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Picture); // goes on after a failed frame
    // Finished has two causes in this test: a frame that failed, as before, and here the end of
    // the list.
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Finished);
    // The position stays on the last of the nine frames, index 8, after the end has been reported.
    EXPECT_EQ(maker->CurrentFrame(), optional<uint32_t>(8));
}

TEST(EmbroideryVideoFrameMaker, WantedFramesSkipOrEnd)
{
    std::vector<EmbroideryVideoFrame> frames(6, Frame({{E::BackgroundTexture, {}, {}, {}, {}}}));
    // The maker starts at frame 2 of 6. Until the first call it has no current frame, so the start
    // index is not yet visible.
    auto maker = Maker(frames, Design(3), {}, 2);
    EXPECT_FALSE(maker->CurrentFrame().has_value());
    EXPECT_EQ(maker->NextFrame(4u).status, EVideoFrameStatus::NoPicture); // frame 2 skipped
    EXPECT_EQ(maker->CurrentFrame(), optional<uint32_t>(2));
    // Each call moves on by one frame only. With frame 4 wanted, frames 2 and 3 are each answered
    // with no picture before frame 4 is drawn.
    EXPECT_EQ(maker->NextFrame(4u).status, EVideoFrameStatus::NoPicture);
    EXPECT_EQ(maker->NextFrame(4u).status, EVideoFrameStatus::Picture);
    // A wanted frame that already lies behind cannot be reached, because the maker only moves
    // forward. The call ends the video and counts as a failure.
    EXPECT_EQ(maker->NextFrame(4u).status, EVideoFrameStatus::Finished); // frame 5 is past the wanted one
    EXPECT_TRUE(maker->HasFailed());
    // A start index beyond the list finishes at the first call.
    EXPECT_EQ(Maker(frames, Design(3), {}, 99)->NextFrame({}).status, EVideoFrameStatus::Finished);
}

TEST(EmbroideryVideoFrameMaker, DesignPicturesLastUntilTheirLastFrame)
{
    // The frame holds the design element alone, so the status depends only on whether the picture
    // up to that stitch can still be had.
    const auto frame = [](uint32_t stitch) { return Frame({{E::Design, stitch, {}, {}, {}}}); };
    // Stitch 2 is shown again after stitch 4: its copy must outlive the frames between.
    auto maker = Maker({frame(2), frame(4), frame(2), frame(5), frame(3)}, Design(8));
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Picture);
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Picture);
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Picture);
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Picture);
    // Stitch 3 was passed on the way to 4 and 5; a frame ahead needed it, so it was kept.
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Picture);

    // A maker started part-way only copies what its own frames ask for; a skipped frame
    // still releases its stitches.
    auto late = Maker({frame(1), frame(6), frame(6)}, Design(8), {}, 1);
    // Both remaining frames show stitch 6. Skipping the first of them may give up only its own
    // claim, or the second would have no picture left.
    EXPECT_EQ(late->NextFrame(2u).status, EVideoFrameStatus::NoPicture);
    EXPECT_EQ(late->NextFrame(2u).status, EVideoFrameStatus::Picture);
}

TEST(EmbroideryVideoFrameMaker, RandomTimelinesNeverCrash)
{
    SuppressEmbroideryVideoImageChecks(true);
    // The fixed seed makes the generator produce the same numbers in each run, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    const auto beads = CachedBeads(2);
    for (int round = 0; round < 12; ++round) {
        // The count may be 0 and the event indices run to 11, so some events miss the design and
        // are ignored by Design.
        const unsigned count = rng() % 12;
        auto design = Design(count, {{rng() % 12, EmbStitchType::Stop}, {rng() % 12, EmbStitchType::Applique}});
        auto timeline = MakeEmbroideryVideoTimeline(5, 2 + rng() % 6, design, rng() % 2 ? beads : nullptr,
                                                    rng() % 2, rng() % 2);
        // Indices the design does not have, as a filtered or edited timeline may hold.
        for (auto& f : timeline.frames)
            if (rng() % 7 == 0)
                f.elements.push_back({EEmbroideryVideoDrawElement(rng() % 10), uint32_t(rng() % 40),
                                      uint32_t(rng() % 4), float(rng() % 3) / 2.0f, {}});
        // Filtering comes after the odd elements are added, so it has to cope with them as well.
        FilterPartialEmbroideryVideoTimeline(timeline, float(rng() % 100) / 100.0f, nullptr);
        auto maker = Maker(timeline.frames, design, rng() % 2 ? beads : nullptr, 0, 24, 16);
        // The loop makes one call more than there are frames, so the step past the end is
        // exercised too.
        for (size_t i = 0; i <= timeline.frames.size(); ++i) {
            // About one call in five names the frame after the current one, which makes the maker
            // skip the current frame instead of drawing it.
            const auto r = maker->NextFrame(rng() % 5 == 0 ? optional<uint32_t>(uint32_t(i + 1)) : optional<uint32_t>());
            ASSERT_LE(uint32_t(r.status), 2u);
            if (r.status == EVideoFrameStatus::Picture) {
                ASSERT_EQ(r.picture.renderer->Width(), 24);
            }
        }
        EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Finished);
    }
    Qh4::CullBeadImageCache(0);
}

TEST(EmbroideryVideoFrameMaker, NullOrEmptyDesignsWithBeads)
{
    const auto beads = CachedBeads(2);
    // The two cases are a null design and one without stitches. In both, the beads alone must
    // carry the timeline.
    for (auto design : {std::shared_ptr<Qh4::CEmbSubDesign>(), std::make_shared<Qh4::CEmbSubDesign>()}) {
        const auto timeline = MakeEmbroideryVideoTimeline(5, 1, design, beads, false, true);
        ASSERT_EQ(timeline.frames.size(), 20u);
        auto maker = Maker(timeline.frames, design, beads);
        // A frame without a picture is accepted here; only Finished before the last frame would be
        // an error.
        for (size_t i = 0; i < timeline.frames.size(); ++i)
            ASSERT_NE(maker->NextFrame({}).status, EVideoFrameStatus::Finished) << i;
        EXPECT_FALSE(maker->HasFailed());
    }
    Qh4::CullBeadImageCache(0);
}

TEST(EmbroideryVideoFrameMaker, MarginsAndRealWorldSize)
{
    const auto d = Design(3); // stitches from (0, 0) to (40, 0)
    // The frame needs no elements, because only the size worked out from the design is read.
    const std::vector<EmbroideryVideoFrame> frames{Frame({})};
    auto maker = Maker(frames, d);
    // This maker differs from the first in setting no margin, so the difference between their
    // sizes comes from the margin alone: 50 on each side adds 100 per axis.
    const auto plain = MakeEmbroideryVideoFrameMaker(frames, 0, [] {
        RenderInfo r;
        r.videoSize = r.displaySize = {64, 48};
        return r;
    }(), d, {}, Graphics::FabricTypes(0), 0, {}, "", "", {});
    EXPECT_EQ(maker->RealWorldSize().width, plain->RealWorldSize().width + 100);
    EXPECT_EQ(maker->RealWorldSize().height, plain->RealWorldSize().height + 100);
}

TEST(EmbroideryVideoFrameMaker, SmallVideoEndToEnd)
{
    SuppressEmbroideryVideoImageChecks(true);
    // Stitch 5 gets stop data with a line break in its text, while the appliqué at stitch 6
    // carries none. The maker has to manage both in one video.
    auto d = Design(15, {{5, EmbStitchType::Stop}, {6, EmbStitchType::Applique}});
    d->stitches[5].stitchData = std::make_unique<Qh4::StopData>("Thread\nchange");
    const auto beads = CachedBeads(2);
    const auto timeline = MakeEmbroideryVideoTimeline(10, 4, d, beads, true, true);
    auto maker = Maker(timeline.frames, d, beads, 0, 96, 64);
    size_t pictures = 0;
    for (size_t i = 0; i < timeline.frames.size(); ++i) {
        const auto r = maker->NextFrame({});
        ASSERT_NE(r.status, EVideoFrameStatus::Finished) << i;
        if (r.status == EVideoFrameStatus::Picture) {
            ++pictures;
            EXPECT_EQ(r.picture.renderer->Width(), 96);
            EXPECT_TRUE(AnyPixel(r.picture));
        }
    }
    // Not one frame may be left without a picture, although the design holds an appliqué that has
    // no card of its own.
    EXPECT_EQ(pictures, timeline.frames.size());
    EXPECT_EQ(maker->NextFrame({}).status, EVideoFrameStatus::Finished);
    Qh4::CullBeadImageCache(0);
}

TEST(CircularBuffer, TheOldestEntryTrailsTheNewestAndAnEmptyBufferHasNone)
{
    // The buffer has 20 slots. A push first moves the head and then writes, so the first value
    // goes to slot 1 and slot 0 is filled by the twentieth push.
    QorSoftware::StitchAlgorithms::CircularBuffer<float, 20> times;
    EXPECT_THROW(times.pos_oldest(), std::out_of_range);
    // The head is the number of pushes modulo 20. Until the buffer is full the oldest entry stays
    // in slot 1; from then on it is the slot after the head: 45 pushes give head 5 and oldest 6.
    const struct {
        int pushes;
        size_t newest, oldest, count;
    } cases[] = {{1, 1, 1, 1}, {5, 5, 1, 5}, {19, 19, 1, 19}, {20, 0, 1, 20}, {21, 1, 2, 20}, {45, 5, 6, 20}};
    int pushed = 0;
    for (const auto& c : cases) {
        // The buffer is carried from case to case and only topped up, so the push counts in the
        // table must rise.
        while (pushed < c.pushes)
            times.push(float(++pushed));
        EXPECT_EQ(times.head, c.newest) << c.pushes;
        EXPECT_EQ(times.pos_oldest(), c.oldest) << c.pushes;
        EXPECT_EQ(times.count, c.count) << c.pushes;
        EXPECT_EQ(times.newest(), float(c.pushes));
        // The pushed values are 1, 2, 3 and so on, so the value tells which push it came from:
        // after 45 pushes the oldest of the 20 is 45 - 20 + 1 = 26.
        EXPECT_EQ(times.oldest(), float(c.pushes - int(c.count) + 1));
    }
}
