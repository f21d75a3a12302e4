/*
 * Checks how a design file becomes a document with totals, a colour list and a picture. The tests
 * build sub-designs in memory, write them to a temporary folder, read them back through the
 * document and compare the results; a few call the list and text functions directly. The picture
 * size and level of detail are set before reading, because the read also makes the picture. Small
 * helpers turn lists and pictures into strings and numbers that can be compared.
 */
#include "Plugins/Previews/DrawDocument.h"
#include "Qh4/Drawing/tests/PinnedDesigns.h"
#include "SharedCode/ProgramSetup.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Previews;
using namespace QorSoftware::Services::Testing;

// Turns each entry into one line, such as "colour 2 Colour 2 44" or "stop 1 gold", so that a whole
// list is compared at once and order counts. A colour entry must have its stitch count set,
// because it is dereferenced without a check.
std::vector<std::string> Describe(const std::vector<ColorListEntry>& list)
{
    std::vector<std::string> out;
    for (const auto& e : list) {
        if (const auto* c = std::get_if<ColorInfo>(&e))
            out.push_back("colour " + std::to_string(c->index) + " " + c->thread.nickName + " " +
                          std::to_string(*c->stitchCount));
        else
            out.push_back("stop " + std::to_string(std::get<StopCmdInfo>(e).index) + " " +
                          std::get<StopCmdInfo>(e).message);
    }
    return out;
}

// The stop is placed where the last stitch ended, so the sub-design must already hold a stitch;
// with none, the index would wrap round to a huge number.
void AddStop(Qh4::IEmbSubDesign& d, const char* text)
{
    Qh4::CEmbStitch stop(d.GetStitchAt(unsigned(d.GetStitchCount() - 1)).pt, Qh4::EmbStitchType::Stop, false, true);
    stop.stitchData = std::make_unique<Qh4::StopData>(text);
    d.AddStitch(std::move(stop));
}

TEST(DrawDocument, SeveralSubDesignsReportTotalsAndOnePicture)
{
    Services::InstallProgramServices();
    TempFolder t;
    ASSERT_TRUE(WriteQh4(t / "two.qh4", {Blocks(3, {-300, -200}), Blocks(2, {-300, 300}, 100, 100)}, "first",
                         "settings text"));
    QORDrawDocument doc;
    // Fractions are cut off, not rounded: 600.9 by 300.2 gives a picture of 600 by 300.
    doc.imageWidth = 600.9;
    doc.imageHeight = 300.2;
    ASSERT_TRUE(doc.readFromPath(t / "two.qh4")) << doc.loadError();
    EXPECT_EQ(doc.filename, "two.qh4");
    EXPECT_EQ(doc.colorCount, 5);
    EXPECT_EQ(doc.stitchCount, std::int64_t(doc.designs()[0]->GetStitchCount() + doc.designs()[1]->GetStitchCount()));
    ASSERT_TRUE(doc.designRect);
    EXPECT_EQ(doc.designRect->x, -300);
    EXPECT_EQ(doc.designRect->y, -200);
    // The rectangle covers both sub-designs: the second starts at y 300 and reaches 110 further,
    // so 410 - (-200) = 610.
    EXPECT_EQ(doc.designRect->height, 300 + 110 + 200);
    EXPECT_EQ(doc.notes, "first");
    EXPECT_EQ(doc.settings, "settings text");
    ASSERT_TRUE(doc.image);
    EXPECT_EQ(doc.image->GetSize(), (CommonTypes::SizeI{600, 300}));
    EXPECT_FALSE(doc.image->IsFullyTransparent());
}

TEST(DrawDocument, FailedReadKeepsThePreviousDesign)
{
    TempFolder t;
    ASSERT_TRUE(WriteMachineFile(t / "a.dst", Blocks(2)));
    // The ending is a known one but the content is not a design, so the failure comes from the
    // reading.
    WriteBytes(t / "b.pes", std::vector<std::uint8_t>(100, 0x11));
    QORDrawDocument doc;
    ASSERT_TRUE(doc.readFromPath(t / "a.dst"));
    const auto count = doc.stitchCount;
    EXPECT_FALSE(doc.readFromPath(t / "b.pes"));
    EXPECT_FALSE(doc.loadError().empty());
    // The name and the error text belong to the latest attempt, while the design's numbers stay
    // those of the last good read.
    EXPECT_EQ(doc.filename, "b.pes");
    EXPECT_EQ(doc.stitchCount, count);
    EXPECT_FALSE(doc.image); // no picture asked for
}

TEST(DrawDocument, ColourListRunsOnAcrossSubDesignsWithStopsAfterTheirBlock)
{
    auto first = Blocks(3);
    // A stop sewn in the second block: after its stitches, before the third block.
    std::vector<Qh4::CEmbStitch> stitches;
    // The stitches are copied out because a stop has to go between two of them, and the design is
    // then rebuilt in order.
    first->VisitStitches([&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
        stitches.push_back(s);
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    auto withStop = std::make_shared<Qh4::CEmbSubDesign>();
    int changes = 0;
    for (auto& s : stitches) {
        if (s.stitchType == Qh4::EmbStitchType::ColourChange) {
            // The third change opens the third block, so a stop added just before it takes the
            // position of the second block's last stitch.
            if (++changes == 3)
                AddStop(*withStop, "gold");
            // Changes are counted from 1 and colours from 0, so the first change takes colour 0.
            withStop->AddColourStitch(first->GetColour(std::size_t(changes - 1)), s.pt, false, true);
        } else {
            withStop->AddStitch(s);
        }
    }
    auto second = Blocks(2);
    // Here no block follows, so the stop has to close the list.
    AddStop(*second, "last");
    TempFolder t;
    ASSERT_TRUE(WriteQh4(t / "stops.qh4", {withStop, second}));
    QORDrawDocument doc;
    ASSERT_TRUE(doc.readFromPath(t / "stops.qh4"));
    // A colour change and 21 zigzag pairs per block; a stop counts into its block.
    const std::string plain = "43", withItsStop = "44";
    // A plain block counts 1 + 2 * 21 = 43, and one with a stop 44. Indexes of colours and of
    // stops run on separately through both sub-designs, while the thread names start again with
    // the second.
    EXPECT_EQ(Describe(doc.colorList()),
              (std::vector<std::string>{"colour 1 Colour 1 " + plain, "colour 2 Colour 2 " + withItsStop, "stop 1 gold",
                                        "colour 3 Colour 3 " + plain, "colour 4 Colour 1 " + plain,
                                        "colour 5 Colour 2 " + withItsStop, "stop 2 last"}));
}

TEST(DrawDocument, AStopShowsAsAStopInEveryFormatThatNamesItsThreads)
{
    // Red, a stop without a text, red again, green: formats with a stop command keep the
    // stop, the others a change to the same thread; the list shows a stop either way.
    Services::InstallProgramServices();
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    // Ten stitches, 20 apart, alternate between y -200 and -170. A row from x -300 ends at x -120,
    // where the next row begins.
    const auto row = [&](int x0) {
        for (int i = 0; i < 10; ++i)
            d->AddStitch(Qh4::CEmbStitch({x0 + 20 * i, -200 + (i % 2) * 30}, Qh4::EmbStitchType::Stitch, false, true));
    };
    d->AddColourStitch(Thread(0x0000C0, "Red"), {-300, -200}, true, true);
    row(-300);
    // No stop data is attached, which makes this a stop without a text.
    d->AddStitch(Qh4::CEmbStitch({-120, -200}, Qh4::EmbStitchType::Stop, false, true));
    row(-120);
    d->AddColourStitch(Thread(0x00C000, "Green"), {100, -200}, true, true);
    row(100);
    TempFolder t;
    ASSERT_TRUE(WriteQh4(t / "s.qh4", {d}));
    for (const char* ending : {"qh4", "vp3", "hus", "vip", "pes", "pec", "jef", "xxx"}) {
        SCOPED_TRACE(ending);
        const std::string path = t / (std::string("s.") + ending);
        // The container file was written before the loop; the other endings are written here from
        // the same design.
        if (std::string(ending) != "qh4") {
            ASSERT_TRUE(WriteMachineFile(path, d));
        }
        QORDrawDocument doc;
        ASSERT_TRUE(doc.readFromPath(path)) << doc.loadError();
        // Only the kind and the index are compared, so the formats may differ in thread names and
        // stitch counts.
        std::vector<std::string> kinds;
        for (const auto& e : doc.colorList())
            kinds.push_back(std::holds_alternative<ColorInfo>(e) ? "colour " + std::to_string(std::get<ColorInfo>(e).index)
                                                                 : "stop " + std::to_string(std::get<StopCmdInfo>(e).index));
        EXPECT_EQ(kinds, (std::vector<std::string>{"colour 1", "stop 1", "colour 2"}));
        // Both red rows count as one colour, even in a format that stores the stop as one more
        // change.
        EXPECT_EQ(doc.colorCount, 2);
    }
}

TEST(DrawDocument, BlockLengthAndStitchesBeforeTheFirstColourChange)
{
    // A lead-in stitch before the first colour change counts into the first block and
    // is measured from (0, 0); a sub-design without colour blocks adds only its stops.
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    // This stitch comes before any colour change, so there is no block yet for it to belong to.
    d->AddStitch(Qh4::CEmbStitch({30, 40}, Qh4::EmbStitchType::Stitch, false, true));
    d->AddColourStitch(Thread(0x0000FF, "Red"), {0, 0}, false, true);
    d->AddStitch(Qh4::CEmbStitch({10, 0}, Qh4::EmbStitchType::Stitch, false, true));
    d->AddStitch(Qh4::CEmbStitch({10, 10}, Qh4::EmbStitchType::Stitch, false, true));
    auto bare = std::make_shared<Qh4::CEmbSubDesign>();
    // This ordinary stitch must leave no entry, since the sub-design has no colour block to hold
    // it.
    bare->AddStitch(Qh4::CEmbStitch({0, 0}, Qh4::EmbStitchType::Stitch, false, true));
    Qh4::CEmbStitch stop({0, 0}, Qh4::EmbStitchType::Stop, false, true);
    stop.stitchData = std::make_unique<Qh4::StopData>("bare stop");
    bare->AddStitch(std::move(stop));
    std::vector<ColorListEntry> list;
    ASSERT_NO_THROW(list = ColorList({d, bare}));
    ASSERT_EQ(list.size(), 2u) << ::testing::PrintToString(Describe(list));
    const auto& c = std::get<ColorInfo>(list[0]);
    // The lead-in, the colour change and the two stitches after it make 4.
    EXPECT_EQ(*c.stitchCount, 4u);
    // The lead-in from (0, 0) to (30, 40) measures 50. The change adds 0 although it moves back to
    // (0, 0), and the last two stitches add 10 each: 70 * 5 / 3 is about 116.67.
    EXPECT_DOUBLE_EQ(*c.threadLength, (50.0 + 0.0 + 10.0 + 10.0) * 5.0 / 3.0);
    ASSERT_TRUE(c.image);
    EXPECT_EQ(c.image->GetSize(), (CommonTypes::SizeI{64, 16}));
    EXPECT_EQ(std::get<StopCmdInfo>(list[1]).message, "bare stop");
}

TEST(DrawDocument, LengthTexts)
{
    // Lengths are in tenths of a millimetre, so 30 is 3.0 mm, or 0.118 inch shown as 0.12, and 254
    // is exactly one inch.
    EXPECT_EQ(FormatMetricValue(30, true), "3.0 mm");
    EXPECT_EQ(FormatMetricValue(30, false), "0.12 \"");
    EXPECT_EQ(FormatMetricValue(-15, true), "-1.5 mm");
    EXPECT_EQ(FormattedStringWithMetrics(254, true), "25.4 mm (1.00 \")");
}

} // namespace

namespace {

// A thin outline: a square of running stitches, 60 mm a side.
std::shared_ptr<Qh4::IEmbSubDesign> Outline()
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Thread(0x2030C0, "Blue"), {0, 0}, true, true);
    const CommonTypes::PointI corners[] = {{600, 0}, {600, 600}, {0, 600}, {0, 0}};
    CommonTypes::PointI at{0, 0};
    for (const auto& c : corners)
        for (int k = 1; k <= 20; ++k)
            d->AddStitch(Qh4::CEmbStitch({at.x + (c.x - at.x) * k / 20, at.y + (c.y - at.y) * k / 20},
                                         Qh4::EmbStitchType::Stitch, false, true));
    return d;
}

// Pixels lie row by row and coverage is the top byte. The position is not checked, so x and y must
// lie inside the picture.
std::uint32_t Alpha(const Graphics::CColourMap32bit& picture, int x, int y)
{
    return picture.GetData()[std::size_t(y) * std::size_t(picture.GetSize().width) + std::size_t(x)] >> 24;
}

} // namespace

TEST(DrawDocument, SmallPicturesShowTheDesignOpaqueInsideAMargin)
{
    Services::InstallProgramServices();
    TempFolder t;
    ASSERT_TRUE(WriteQh4(t / "outline.qh4", {Outline()}));
    for (const int size : {1, 2, 4, 8, 16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        QORDrawDocument doc;
        doc.imageWidth = size;
        doc.imageHeight = size;
        ASSERT_TRUE(doc.readFromPath(t / "outline.qh4")) << doc.loadError();
        ASSERT_TRUE(doc.image);
        const int margin = ThumbnailMargin(size);
        // From 8 pixels up at least 2 stay free on each side; below that the margin may shrink to
        // 0, leaving room for the design.
        EXPECT_GE(margin, size >= 8 ? 2 : 0);
        std::uint32_t strongest = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // With a size of 8 and a margin of 2, the columns and rows 2 to 5 are inside and
                // the rest must be empty.
                const bool inMargin = x < margin || y < margin || x >= size - margin || y >= size - margin;
                if (inMargin) {
                    EXPECT_EQ(Alpha(*doc.image, x, y), 0u) << x << "," << y;
                }
                // Taken over the whole picture, so one fully covered pixel is enough to reach 255.
                strongest = std::max(strongest, Alpha(*doc.image, x, y));
            }
        // Not faded: the outline's pixels are fully covered at every size.
        EXPECT_EQ(strongest, 255u);
    }
}

namespace {

// How far a picture's channels are from another's of the same size.
struct PictureDifference {
    double meanLevels = 0;        // over every channel of every pixel
    int levelsOn99Percent = 0;    // 99 % of pixels have every channel within this
    double alphaChanged = 0;     // the share of pixels whose coverage differs
};

// The pixel count comes from the first picture and both are read up to it, so the second must not
// be smaller. Empty pictures give zeros, which avoids a division by zero and an index into an
// empty list.
PictureDifference Compare(const Graphics::CColourMap32bit& a, const Graphics::CColourMap32bit& b)
{
    PictureDifference result;
    const std::size_t n = std::size_t(a.GetSize().width) * std::size_t(a.GetSize().height);
    std::vector<int> worst(n, 0);
    double sum = 0;
    std::size_t alphaChanged = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t p = a.GetData()[i], q = b.GetData()[i];
        for (int c = 0; c < 4; ++c) {
            const int d = std::abs(int((p >> (8 * c)) & 0xFF) - int((q >> (8 * c)) & 0xFF));
            // A pixel is judged by its worst channel, so a large change in one colour is not
            // evened out by the other three.
            worst[i] = std::max(worst[i], d);
            sum += d;
        }
        // Any difference in the top byte counts, even a single level.
        alphaChanged += (p >> 24) != (q >> 24) ? 1 : 0;
    }
    result.alphaChanged = n ? double(alphaChanged) / double(n) : 0;
    std::sort(worst.begin(), worst.end());
    result.meanLevels = n ? sum / double(4 * n) : 0;
    // After sorting, the entry at 99 % bounds all pixels before it. For 256 by 256 that is index
    // 64880 of 65536, so only the 655 pixels after it may differ by more.
    result.levelsOn99Percent = n ? worst[n * 99 / 100] : 0;
    return result;
}

} // namespace

TEST(DrawDocument, ThumbnailsAtTheirLevelOfDetailStayWithinTheBoundOfTheFullDrawing)
{
    // The bound of the level of detail at 256 pixels: a mean within one level, 99 % of
    // pixels within 10 levels on every channel, the coverage changed on at most 1 % of
    // pixels. Measured: the seeded design 0.14, 8 and 0.7 %; the million stitches 0.49,
    // 7 and none; the outline is drawn at a scale without marks.
    Services::InstallProgramServices();
    TempFolder t;
    struct Case {
        const char* name;
        std::shared_ptr<Qh4::IEmbSubDesign> design;
    };
    const Case cases[] = {
        {"seeded.qh4", QorTest::SeededDesign()},
        {"outline.qh4", Outline()},
        {"zigzag.dst", QorTest::ZigzagDesign(1000000)},
    };
    constexpr int kSide = 256;
    constexpr double kMeanLevels = 1.0;
    constexpr int kLevelsOn99Percent = 10;
    constexpr double kCoverageChanged = 0.01;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = t / c.name;
        // The name's ending chooses the writer: the container for .qh4, a machine format for the
        // others.
        ASSERT_TRUE(std::string(c.name).ends_with(".qh4") ? WriteQh4(path, {c.design})
                                                          : WriteMachineFile(path, c.design));
        QORDrawDocument full, detail;
        full.imageWidth = full.imageHeight = detail.imageWidth = detail.imageHeight = kSide;
        // Only this document turns the level of detail off; the other keeps the default, so the
        // pair differs in this one setting.
        full.levelOfDetail = false;
        ASSERT_TRUE(full.readFromPath(path)) << full.loadError();
        ASSERT_TRUE(detail.readFromPath(path)) << detail.loadError();
        // Both pictures must exist before the comparison dereferences them.
        ASSERT_TRUE(full.image && detail.image);
        const PictureDifference d = Compare(*full.image, *detail.image);
        EXPECT_LE(d.meanLevels, kMeanLevels);
        EXPECT_LE(d.levelsOn99Percent, kLevelsOn99Percent);
        EXPECT_LE(d.alphaChanged, kCoverageChanged);
    }
}
