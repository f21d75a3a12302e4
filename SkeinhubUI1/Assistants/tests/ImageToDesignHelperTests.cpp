// Pictures into designs: the automatic and fixed palettes, the threads matched to them,
// the preview in thread colours and the quick-create and photo-stitch designs.
#include "SkeinhubUI1/Assistants/ImageToDesign/ImageToDesignHelper.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"

#include "CanFileManager/ShapeList.h"
#include "Databases/ThreadLookup.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "QuickDesign/ImageToStitches/QuickDesignPreferences.h"
#include "StitchList/SimpleDesign.h"
#include "ThreadLookup/ThreadLookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

using namespace ImageToDesignTest;
using QorSoftware::Graphics::CColourMap32bit;

namespace {

// The chart a new helper starts with, as ThreadsAreTheNearestOfTheChosenChart checks. Charts()
// gives it an exact thread for each of the seven colours.
constexpr const char* kChart = "Robison-Anton Rayon 40";
constexpr const char* kOtherChart = "Fixture Chart";

// Packs red into the high colour byte, the order of the keys in colorRange(). PictureWord and the
// threads' rgb values have red in the low byte instead, so the two forms must not be compared
// directly: yellow is 0xFFFFFF00 here and 0xFF00FFFF from PictureWord.
uint32_t Argb(Rgb c) { return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }
// Weighted sum in thousandths, with the alpha byte ignored. White gives 255000, yellow 225930 and
// blue 29070, so an int holds it and no rounding can upset a comparison of neighbours.
int Brightness(uint32_t argb) { return 299 * int((argb >> 16) & 0xFF) + 587 * int((argb >> 8) & 0xFF) + 114 * int(argb & 0xFF); }

// Threads a little off the seven colours, so that matching is seen to pick the nearest.
std::vector<QorSoftware::Qh4::CEmbThread> OtherChartThreads()
{
    // The first seven stand in the order of SevenColours(), which lets the tests compare them by
    // index. K1 is near black and far from those seven; it is there for colours that a test adds
    // or sets itself.
    return {ChartThread(kOtherChart, "W1", {250, 250, 246}), ChartThread(kOtherChart, "Y1", {246, 240, 20}),
            ChartThread(kOtherChart, "C1", {10, 240, 240}),  ChartThread(kOtherChart, "G1", {20, 230, 30}),
            ChartThread(kOtherChart, "M1", {240, 20, 230}),  ChartThread(kOtherChart, "R1", {230, 20, 10}),
            ChartThread(kOtherChart, "B1", {20, 10, 230}),   ChartThread(kOtherChart, "K1", {10, 10, 10})};
}

// The first chart holds the seven colours exactly, as codes 1001 to 1007, followed by sixteen
// greys from 8 to 248. The second holds only the threads that are slightly off.
std::vector<PickersTest::RangeSpec> Charts()
{
    return {{kChart, false, ChartThreads(kChart, SevenColours())}, {kOtherChart, false, OtherChartThreads()}};
}

// Gives each test a thread database with both charts and a lookup working over it. Members are
// built before the constructor's body runs and destroyed after the destructor's body, so db exists
// for the whole time the lookup is installed.
class ImageToDesignHelperTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    ImageToDesignHelperTest() { QorSoftware::Data::InstallThreadLookup(); }
    // Takes the lookup out before db goes away. This also drops the factory of
    // ThreadLookupIsOpenedOncePerHelper, whose lambda refers to a local variable of that test.
    ~ImageToDesignHelperTest() override { QorSoftware::Data::SetThreadLookupFactory({}); }

    // Stops after setting the picture: the palette, threads and preview are not there until the
    // test calls resetThreads(). Charts, sizes and other options can therefore be set in between.
    static std::shared_ptr<ImageToDesignHelper> HelperOver(const CColourMap32bit& picture, int mode, int option = 1)
    {
        auto helper = QorPlatform::Foundation::Make<ImageToDesignHelper>(mode, option);
        helper->setSourceImage(ImageOf(picture));
        return helper;
    }

    PickersTest::ThreadDbFixture db{Charts()};
};

// Collects the first colour of each thread as 0x00BBGGRR, the same form that ReadWithPil returns.
// Two palette entries matched to the same thread leave one value, so the set can be smaller than
// the thread list.
std::set<uint32_t> ThreadColours(const ImageToDesignHelper& helper)
{
    std::set<uint32_t> colours;
    for (const auto& item : helper.threadList()) {
        const auto t = item->ti()->embThread();
        // front() on an empty vector is undefined, so a thread without colours is passed over.
        if (!t.colours.empty())
            colours.insert(t.colours.front().rgb);
    }
    return colours;
}

struct PictureSummary {
    int width = 0, height = 0;
    std::set<uint32_t> opaqueColours; // 0x00BBGGRR
};

// The preview as an independent reader sees it: its size and the colours of its
// opaque pixels.
PictureSummary ReadWithPil(const QorPlatform::Graphics::Image& image, const QorTest::ScratchFolder& folder)
{
    PictureSummary summary;
    const std::vector<uint8_t> tiff = image.TIFFRepresentation();
    const std::string path = folder.path("preview.tiff");
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the Python process opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(tiff.data()), std::streamsize(tiff.size()));
    // Prints the width and height, then one number for each distinct colour with alpha 255; partly
    // transparent pixels are left out. getcolors gives None when there are more colours than its
    // limit, but 1 << 24 is far above the 350000 pixels of a 700 x 500 preview. Error text is sent
    // to the same output so that a failure can show it.
    const auto result = QorTest::RunCommand(
        "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGBA'); "
        "print(im.size[0], im.size[1]); "
        "[print(r | g << 8 | b << 16) for (n, (r, g, b, a)) in im.getcolors(1 << 24) if a == 255]\" '" + path + "' 2>&1");
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failed
    // command the summary normally stays without colours, and the caller's own checks fail as
    // well.
    EXPECT_TRUE(result.ok()) << result.output;
    std::istringstream in(result.output);
    in >> summary.width >> summary.height;
    // Ends when no further number can be read, which is the end of the output after a good run.
    for (uint32_t c; in >> c;)
        summary.opaqueColours.insert(c);
    return summary;
}

// Asks the same interpreter that ReadWithPil uses. Where the module is absent, the palette test
// leaves out its pixel checks and keeps the others.
bool HavePil() { return QorTest::RunCommand("/usr/bin/python3 -c 'import PIL' 2>&1").ok(); }

} // namespace

TEST_F(ImageToDesignHelperTest, PalettesOfKnownPictures)
{
    // Automatic palettes carry 0xFF in the top byte, while the sepia and monochrome ones carry
    // zero there. The expected values follow that difference, since whole words are compared.
    std::vector<uint32_t> seven, sepia, greys;
    for (const Rgb& c : SevenColours())
        seven.push_back(Argb(c));
    // Darkest first, the reverse of the automatic order. The comparison below includes the order.
    for (const Rgb& c : std::vector<Rgb>{{39, 32, 30}, {58, 28, 8}, {78, 41, 10}, {143, 90, 49}, {218, 169, 134},
                                         {232, 202, 187}, {254, 250, 245}})
        sepia.push_back(Argb(c) & 0x00FFFFFFu);
    for (int g : {0, 25, 51, 76, 102, 127, 153, 178, 203, 229, 255})
        greys.push_back(Argb({uint8_t(g), uint8_t(g), uint8_t(g)}) & 0x00FFFFFFu);
    // Each stripe is 100 pixels wide: x = 250 gives 250 * 7 / 700 = 2, the third colour. In the
    // bordered picture the seven stripes share 620 pixels.
    const auto flat = Stripes(SevenColours(), 700, 500);
    // The border's words are all zero, which would read as black if alpha were ignored. The
    // expected palette is still the seven colours, so transparent pixels must not add an entry.
    const auto bordered = Stripes(SevenColours(), 700, 500, 40);
    const auto gradient = Gradient(700, 500);

    struct Case {
        const char* name;
        const CColourMap32bit* picture;
        int mode, option;
        std::vector<uint32_t> palette; // empty: any automatic palette, sorted
        bool emptyOutput;
    };
    // Option 1 derives the palette from the picture, 2 is sepia and 3 is monochrome; 0 and 4 stand
    // for values just outside that range. Mode 1 is quick create and 2 is photo stitch. The two
    // fixed palettes are expected whole, whatever colours the picture has.
    const Case cases[] = {
        {"seven flat colours", flat.get(), 2, 1, seven, false},
        {"seven flat colours, quick create", flat.get(), 1, 1, seven, false},
        {"transparent border", bordered.get(), 2, 1, seven, false},
        {"gradient", gradient.get(), 2, 1, {}, false},
        {"sepia", flat.get(), 2, 2, sepia, false},
        {"monochrome", gradient.get(), 2, 3, greys, false},
        {"no such colour option", flat.get(), 2, 4, {}, true},
        {"colour option 0", flat.get(), 2, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto helper = HelperOver(*c.picture, c.mode, c.option);
        // True is expected for the unknown colour options too, so the return value doesn't tell
        // whether a palette was found.
        ASSERT_TRUE(helper->resetThreads());
        ASSERT_NE(helper->outputImage(), nullptr);
        // An unknown option leaves a placeholder of 1 x 1 without representations rather than a
        // null image. Code that shows the preview can use the pointer, but must not take it for a
        // picture.
        if (c.emptyOutput) {
            EXPECT_EQ(helper->outputImage()->Size().width, 1);
            EXPECT_EQ(helper->outputImage()->Size().height, 1);
            EXPECT_TRUE(helper->outputImage()->Representations().empty());
            continue;
        }
        // Keeps the order of colorRange() and drops the pixel counts.
        std::vector<uint32_t> palette;
        for (const auto& [colour, count] : helper->colorRange())
            palette.push_back(colour);
        ASSERT_FALSE(palette.empty());
        if (!c.palette.empty()) {
            EXPECT_EQ(palette, c.palette);
        }
        // Only automatic palettes run from bright to dark; the fixed ones go the other way and
        // would fail here. Equal brightness is allowed.
        if (c.option == 1) {
            for (size_t i = 1; i < palette.size(); ++i) {
                EXPECT_GE(Brightness(palette[i - 1]), Brightness(palette[i])) << i;
            }
        }
        // The count, the thread list and the colour range must agree in length, because an index
        // into one is used as an index into the others.
        EXPECT_EQ(helper->colorCount(), int(palette.size()));
        EXPECT_EQ(helper->threadList().size(), palette.size());

        if (!HavePil())
            continue;
        const PictureSummary seen = ReadWithPil(*helper->outputImage(), db.folder());
        EXPECT_EQ(seen.width, c.picture->GetSize().width);
        EXPECT_EQ(seen.height, c.picture->GetSize().height);
        ASSERT_FALSE(seen.opaqueColours.empty());
        const std::set<uint32_t> threads = ThreadColours(*helper);
        // Checks one direction only: each opaque colour must belong to a thread, but a thread may
        // go unseen, for instance when another palette entry has the same one.
        for (uint32_t colour : seen.opaqueColours) {
            EXPECT_TRUE(threads.count(colour)) << std::hex << colour;
        }
        // The default chart has an exact and distinct thread for each of the seven, so none may
        // merge or vanish in photo stitch. For quick create only the subset check above applies.
        if (c.palette == seven && c.mode == 2) {
            EXPECT_EQ(seen.opaqueColours.size(), 7u);
        }
    }
}

TEST_F(ImageToDesignHelperTest, ThreadsAreTheNearestOfTheChosenChart)
{
    const auto flat = Stripes(SevenColours(), 700, 500);
    const auto helper = HelperOver(*flat, 2);
    ASSERT_NE(helper->defaultManufacturer(), nullptr);
    EXPECT_EQ(helper->defaultManufacturer()->description(), kChart);
    // An unknown name leaves the current chart in place instead of clearing it.
    helper->setDefaultManufacturerByName("No chart of this name");
    EXPECT_EQ(helper->defaultManufacturer()->description(), kChart);
    helper->setDefaultManufacturerByName(kOtherChart);
    ASSERT_EQ(helper->defaultManufacturer()->description(), kOtherChart);
    // Matches the palette again, now against the chart just chosen.
    helper->resetThreads();

    // The palette is sorted brightest first, which is also the order of SevenColours() and of the
    // chart, so entry i of each belongs together.
    const char* expected[] = {"W1", "Y1", "C1", "G1", "M1", "R1", "B1"};
    ASSERT_EQ(helper->threadList().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto& item = helper->threadList()[i];
        EXPECT_EQ(item->ti()->serialNumber(), expected[i]);
        // Chart, code and nickname joined by spaces, for example "Fixture Chart W1 Colour W1".
        EXPECT_EQ(item->title(), std::string(kOtherChart) + " " + expected[i] + " Colour " + expected[i]);
        const Rgb want = SevenColours()[i];
        // The item remembers the palette colour, not that of its thread: white stays 1.0 although
        // W1 has 250 of 255. The exact comparison relies on both sides being the same division by
        // 255.0.
        EXPECT_EQ(item->originalColor().red, want.r / 255.0);
        EXPECT_EQ(item->originalColor().green, want.g / 255.0);
        EXPECT_EQ(item->originalColor().blue, want.b / 255.0);
        ASSERT_NE(item->originalColorImage(), nullptr);
        // A swatch of side 12 + 3 in a frame of two more.
        EXPECT_EQ(item->originalColorImage()->Size().width, 17);
    }

    // A colour the user adds gets its thread and its place in the palette; the count
    // stays until the list is taken over.
    helper->addThreadWith(12, 12, 12);
    ASSERT_EQ(helper->threadList().size(), 8u);
    // K1 is {10, 10, 10}, two levels from the added colour in each channel.
    EXPECT_EQ(helper->threadList().back()->ti()->serialNumber(), "K1");
    // 12 is 0x0C, and the added colour gets the 0xFF top byte of an automatic palette. It goes to
    // the end of the range, in step with its thread.
    EXPECT_EQ(helper->colorRange().back().first, 0xFF0C0C0Cu);
    EXPECT_EQ(helper->colorCount(), 7);
    // This call takes the list over: the count goes from 7 to 8, while the added thread stays last
    // and keeps its match.
    helper->updateOutputImage();
    EXPECT_EQ(helper->colorCount(), 8);
    EXPECT_EQ(helper->threadList().size(), 8u);
    EXPECT_EQ(helper->threadList().back()->ti()->serialNumber(), "K1");
}

TEST_F(ImageToDesignHelperTest, AColourWithoutAThreadKeepsItsPlace)
{
    const auto flat = Stripes(SevenColours(), 700, 500);
    struct Case {
        const char* name;
        std::vector<PickersTest::RangeSpec> charts;
        const char* expectedChart; // "" for the unnamed thread of the palette colour
    };
    // In the first case the chosen chart is empty and the default chart supplies the threads. In
    // the second the default chart is missing too, so a thread is made from the palette colour
    // itself and has no chart name.
    const Case cases[] = {
        {"the default chart stands in", Charts(), kChart},
        {"no chart has threads", {{kOtherChart, false, OtherChartThreads()}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the helper, so that its lookups read this database. The test's own db holds
        // the default chart, with which the second case could not come out unnamed.
        PickersTest::ThreadDbFixture charts(c.charts);
        auto helper = QorPlatform::Foundation::Make<ImageToDesignHelper>(2, 1);
        helper->setSourceImage(ImageOf(*flat));
        // A chart that the database has no thread of.
        helper->setDefaultManufacturer(std::make_shared<Manufacturer>(Manufacturer::EntryString(0, 99, "Empty Chart")));
        helper->resetThreads();
        ASSERT_EQ(helper->colorCount(), 7);
        ASSERT_EQ(helper->threadList().size(), 7u);
        for (size_t i = 0; i < 7; ++i) {
            const auto thread = helper->threadList()[i]->ti()->embThread();
            EXPECT_EQ(thread.manufacturerName, c.expectedChart);
            const Rgb want = SevenColours()[i];
            ASSERT_FALSE(thread.colours.empty());
            // Holds in both cases, for different reasons: the default chart has the exact colour,
            // and the unnamed thread is built from it. Red is in the low byte here.
            EXPECT_EQ(thread.colours.front().rgb, uint32_t(want.r) | uint32_t(want.g) << 8 | uint32_t(want.b) << 16);
        }
        // The preview reads one thread per palette index.
        ASSERT_NE(helper->outputImage(), nullptr);
        EXPECT_EQ(helper->outputImage()->Size().width, 700);
    }
}

namespace {

// Answers any request with a thread of exactly the colour asked for, so matching needs no
// database. The using line keeps the base class's other overloads visible, which the override
// would otherwise hide. The counting itself is done in the factory that creates these objects.
class CountingLookup : public QorSoftware::Data::IThreadLookup {
public:
    using IThreadLookup::GetNearestThread;
    bool GetNearestThread(uint8_t red, uint8_t green, uint8_t blue, std::string manufacturer,
                          QorSoftware::Qh4::CEmbThread& thread) override
    {
        thread = ChartThread(manufacturer, "X", {red, green, blue});
        return true;
    }
};

} // namespace

TEST_F(ImageToDesignHelperTest, ThreadLookupIsOpenedOncePerHelper)
{
    int opened = 0;
    // Replaces the lookup from the fixture's constructor before the helper exists, so an opening
    // at any point of the helper's life is counted.
    QorSoftware::Data::SetThreadLookupFactory([&opened](const auto&) {
        ++opened;
        return std::make_unique<CountingLookup>();
    });
    const auto flat = Stripes(SevenColours(), 700, 500);
    const auto helper = HelperOver(*flat, 2);
    // This call and the three after it go through the palette, thread and preview steps, where a
    // lookup could be opened anew. One factory call must serve them all.
    helper->resetThreads();
    helper->setColorCount(3);
    helper->updateThreads();
    helper->updateOutputImage();
    EXPECT_EQ(helper->threadList().size(), 3u);
    EXPECT_EQ(opened, 1);
}

TEST_F(ImageToDesignHelperTest, ThreadChangeRefreshesThreadImageWithOneNotice)
{
    const auto flat = Stripes(SevenColours(), 700, 500);
    const auto helper = HelperOver(*flat, 2);
    helper->resetThreads();
    ASSERT_FALSE(helper->threadList().empty());
    const auto item = helper->threadList()[0];
    const auto before = item->threadImage();
    int notices = 0;
    // The observer watches the item, while the change below is made on the thread object inside
    // it. The item therefore has to pass the change on, and exactly once. The token is held in a
    // local so that it lasts through the change.
    auto token = QorPlatform::Foundation::Observe(item, "threadImage", 0, [&](const auto&) { ++notices; });
    const auto other = ChartThread(kOtherChart, "K1", {10, 10, 10});
    item->ti()->setEmbThread(other);
    EXPECT_EQ(notices, 1);
    EXPECT_NE(item->threadImage(), before);
    EXPECT_EQ(item->ti()->serialNumber(), "K1");
}

TEST_F(ImageToDesignHelperTest, FixedPalettesFollowTheCurrentList)
{
    const auto flat = Stripes(SevenColours(), 700, 500);
    for (int option : {2, 3}) {
        SCOPED_TRACE(option);
        const auto helper = HelperOver(*flat, 2, option);
        helper->resetThreads();
        // Shortens the current list to three, which makes it differ from the full palettes of 7
        // and 11 entries.
        helper->setColorCount(3);
        ImageToDesignHelper::ColorRange range;
        // With true the range is taken from the current list. The result has the top byte set to
        // 0xFF, which the helper's own fixed range may lack, hence the OR in the comparison.
        ASSERT_TRUE(option == 2 ? helper->findColorRangeSepia(range, true) : helper->findColorRangeMonochrome(range, true));
        ASSERT_EQ(range.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(range[i].first, helper->colorRange()[i].first | 0xFF000000u);
        // Without the list: the fixed palette again.
        ASSERT_TRUE(option == 2 ? helper->findColorRangeSepia(range, false) : helper->findColorRangeMonochrome(range, false));
        // The same variable is used again, so these sizes also show that the call replaces its
        // contents: appending to the three sepia entries would give 10.
        EXPECT_EQ(range.size(), option == 2 ? 7u : 11u);
    }
}

TEST(ImageToDesignHelperFocus, FocalAreaIsTheCentredEllipseOfThirds)
{
    // The centre is (45, 30) and the half axes are 90 / 3 = 30 and 60 / 3 = 20. The mask is stored
    // row by row, one int of 0 or 1 per pixel.
    const std::vector<int> mask = ImageToDesignHelper::findFocalAreaFromWidth(90, 60);
    ASSERT_EQ(mask.size(), 90u * 60u);
    const auto at = [&](int x, int y) { return mask[size_t(y) * 90 + size_t(x)]; };
    EXPECT_EQ(at(45, 30), 1);
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(75, 30), 1); // on the ellipse: 30 = a third of 90 from the centre
    EXPECT_EQ(at(76, 30), 0);
    // 50 - 30 = 20 is just the half axis, and the edge counts as inside; one row further is
    // outside.
    EXPECT_EQ(at(45, 50), 1);
    EXPECT_EQ(at(45, 51), 0);
    size_t inside = 0;
    for (int v : mask)
        inside += size_t(v);
    // The ellipse's area is about 1885; the tolerance of 40 allows for whole pixels along its
    // edge.
    EXPECT_NEAR(double(inside), 3.14159265 * 30 * 20, 40);
    // A side of zero gives an empty mask, so callers must check its size before indexing.
    EXPECT_TRUE(ImageToDesignHelper::findFocalAreaFromWidth(0, 10).empty());
}

TEST_F(ImageToDesignHelperTest, DigitizingParametersFromTheOutputSizeAndOptions)
{
    const auto flat = Stripes(SevenColours(), 700, 500);
    const auto helper = HelperOver(*flat, 1);
    // Until a size is set, the output size is the picture's size in pixels.
    EXPECT_EQ(helper->outputSize(), (QorPlatform::Foundation::Size{700, 500}));
    struct SizeCase {
        double width, height;
        uint32_t parameterWidth, parameterHeight;
        int32_t hoopWidth, hoopHeight;
        bool byWidth;
    };
    // The parameters take whole millimetres in tenths, while the hoop size is rounded to the
    // nearest tenth: 123.9 gives 1230 and 1239, 99.96 gives 990 and 1000. The side with the
    // smaller scale decides: 123.9 / 700 = 0.177 is below 100 / 500 = 0.2, so width is used, but
    // 80 / 500 = 0.16 makes it height.
    const SizeCase sizes[] = {
        {123.9, 100.0, 1230, 1000, 1239, 1000, true}, {123.9, 80.0, 1230, 800, 1239, 800, false},
        {99.96, 100.04, 990, 1000, 1000, 1000, true},  {70.0, 30.0, 700, 300, 700, 300, false},
        {0.5, 0.5, 0, 0, 5, 5, true},
    };
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(c.width);
        helper->setOutputSize({c.width, c.height});
        const auto p = helper->itcParameters(helper->sourceBitmap());
        // Reading an empty optional is undefined, so the test stops here if no size was set.
        ASSERT_TRUE(p.designWidth.has_value());
        EXPECT_EQ(*p.designWidth, c.parameterWidth);
        EXPECT_EQ(*p.designHeight, c.parameterHeight);
        EXPECT_EQ(p.sizeByWidth, c.byWidth);
        EXPECT_DOUBLE_EQ(p.mmPerPixel, c.byWidth ? c.width / 700 : c.height / 500);
        EXPECT_EQ(helper->hoopCorrectionSize().width, c.hoopWidth);
        EXPECT_EQ(helper->hoopCorrectionSize().height, c.hoopHeight);
    }

    // Out-of-range fabric and stitch types are used as the nearest known ones.
    const auto withOptions = [&](int fabric, int stitch) {
        // Both settings stay on the helper, so each call sets both and no result depends on the
        // one before.
        helper->setFabricType(fabric);
        helper->setPreferredStitchType(stitch);
        return helper->itcParameters(helper->sourceBitmap());
    };
    const auto same = [](const QorSoftware::CITCParameters& a, const QorSoftware::CITCParameters& b) {
        return a.satinFillBias == b.satinFillBias && a.fillDensity == b.fillDensity && a.satinDensity == b.satinDensity &&
               a.fillPattern == b.fillPattern && a.underlayMode == b.underlayMode && a.fillUnderlay == b.fillUnderlay &&
               a.satinUnderlay == b.satinUnderlay && a.satinCompensation == b.satinCompensation &&
               a.fillCompensation == b.fillCompensation && a.satinWidth == b.satinWidth;
    };
    // Fabric 9 acts as 5 and -2 as 0; stitch type -3 acts as 0 and 40 as 8.
    EXPECT_TRUE(same(withOptions(9, 2), withOptions(5, 2)));
    EXPECT_TRUE(same(withOptions(1, -3), withOptions(1, 0)));
    EXPECT_TRUE(same(withOptions(-2, 40), withOptions(0, 8)));

    struct OptionCase {
        int given, used;
    };
    // Unlike the fabric and stitch types, a value outside 0 to 2 becomes 1, not the nearest end: 3
    // gives 1 rather than 2. The black lines setting is the one that arrives as cleanupLevel.
    for (const OptionCase c : {OptionCase{0, 0}, {1, 1}, {2, 2}, {3, 1}, {-1, 1}}) {
        helper->setPictureOptionsBlackLines(c.given);
        helper->setPictureOptionsAreaSensitivity(c.given);
        EXPECT_EQ(helper->pictureOptions().cleanupLevel, c.used) << c.given;
        EXPECT_EQ(helper->pictureOptions().areaSensitivity, c.used) << c.given;
    }
}

TEST_F(ImageToDesignHelperTest, QuickCreateOverTransparencyUsesBackgroundZeroAndRemovalTwo)
{
    const auto bordered = Stripes(SevenColours(), 700, 500, 40);
    const auto flat = Stripes(SevenColours(), 700, 500);
    struct Case {
        const char* name;
        const CColourMap32bit* picture;
        int removeBackground;
        bool transparent;
        int32_t mode;
    };
    // For opaque pictures the mode is the choice less one: 1, 2 and 3 give 0, 1 and 2.
    // Transparency overrides the choice, so the first case asks for 1 and still gets 2.
    const Case cases[] = {
        {"transparent border", bordered.get(), 1, true, 2},
        {"opaque, option 2", flat.get(), 2, false, 1},
        // The choice is the design's: kept (1) and removed inside areas too (3).
        {"opaque, option 1", flat.get(), 1, false, 0},
        {"opaque, option 3", flat.get(), 3, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto helper = HelperOver(*c.picture, 1);
        helper->setRemoveBackground(c.removeBackground);
        helper->resetThreads();
        helper->setOutputSize({70, 50});
        ShapeListObjects::CShapeList shapes;
        // The options checked below are those of the last design, so they may be read only after
        // this call.
        const auto design = helper->createZadurUvoduzDesignWithOutputShapes(&shapes, true);
        ASSERT_NE(design, nullptr);
        EXPECT_GT(design->GetStitchCount(), 0u);
        EXPECT_GT(shapes.size(), 0u);
        // An opaque picture keeps the background found in it.
        EXPECT_EQ(helper->lastDesignBackgroundOptions().backgroundColour,
                  c.transparent ? 0u : helper->backgroundOptions().backgroundColour);
        EXPECT_EQ(helper->lastDesignBackgroundOptions().backgroundMode, c.mode);
    }
}

TEST_F(ImageToDesignHelperTest, BadPicturesGiveAPaletteOrAnEmptyPreview)
{
    auto one = std::make_unique<CColourMap32bit>(1, 1);
    one->Fill(0xFF3050A0u);
    auto clear = std::make_unique<CColourMap32bit>(50, 50);
    clear->Fill(0x00000000u);
    auto plain = std::make_unique<CColourMap32bit>(200, 100);
    plain->Fill(0xFF2080C0u);
    // The longer side is four times the 1500 pixels that the helper's working bitmap may have.
    auto huge = std::make_unique<CColourMap32bit>(6000, 4000);
    huge->Fill(0xFF808080u);
    struct Case {
        const char* name;
        const CColourMap32bit* picture;
    };
    const Case cases[] = {{"1 x 1", one.get()}, {"fully transparent", clear.get()}, {"one colour", plain.get()},
                          {"24 megapixels", huge.get()}, {"no picture", nullptr}};
    for (const Case& c : cases) {
        for (int mode : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + (mode == 1 ? ", quick create" : ", photo stitch"));
            auto helper = QorPlatform::Foundation::Make<ImageToDesignHelper>(mode, 1);
            // A null picture must be accepted, and sourceBitmap() must remain usable after it.
            helper->setSourceImage(c.picture ? ImageOf(*c.picture) : nullptr);
            EXPECT_LE(std::max(helper->sourceBitmap().GetSize().width, helper->sourceBitmap().GetSize().height), 1500);
            helper->resetThreads();
            const auto out = helper->outputImage();
            // Whether such a picture yields a palette is left open. Without one the preview must
            // be the 1 x 1 placeholder; with one there must be a thread for each colour.
            if (helper->colorRange().empty()) {
                ASSERT_NE(out, nullptr);
                EXPECT_EQ(out->Size().width, 1);
                EXPECT_EQ(out->Size().height, 1);
            } else {
                EXPECT_EQ(helper->threadList().size(), helper->colorRange().size());
            }
            helper->setOutputSize({50, 50});
            if (mode == 2) {
                // The results are not checked, as these pictures may or may not give a design. The
                // calls only have to return.
                helper->createColorZizidUzavevDesign(2, true);
                helper->createTileZizidUzavevDesign(2, 3.0, 1, 2, 2);
            }
        }
    }
}

TEST_F(ImageToDesignHelperTest, NoDesignForAnOutputSizeThatIsNoLengthOrTheWrongMode)
{
    const auto flat = Stripes(SevenColours(), 700, 500);
    const auto photo = HelperOver(*flat, 2);
    const auto quick = HelperOver(*flat, 1);
    photo->resetThreads();
    quick->resetThreads();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const auto thread = ChartThread(kChart, "1", {0, 0, 0});
    // Zero, negative, NaN and infinite lengths, on one side at a time. NaN is false in every
    // ordered comparison, so a plain test for size <= 0 would let it through.
    for (const auto& size : std::vector<QorPlatform::Foundation::Size>{{0, 50}, {50, 0}, {-5, 50}, {nan, 50}, {50, inf}}) {
        SCOPED_TRACE(size.width);
        photo->setOutputSize(size);
        quick->setOutputSize(size);
        EXPECT_EQ(photo->createColorZizidUzavevDesign(2, false), nullptr);
        EXPECT_EQ(photo->createTileZizidUzavevDesign(2, 3.0, 1, 2, 1), nullptr);
        EXPECT_EQ(photo->createLinearZizidUzavev(1, thread, 0, 2, 0, 2, false), nullptr);
        EXPECT_EQ(quick->createZadurUvoduzDesignWithOutputShapes(nullptr, false), nullptr);
    }
    // From here the size is valid, so the null results come from calling a method of the other
    // mode.
    photo->setOutputSize({50, 40});
    quick->setOutputSize({50, 40});
    EXPECT_EQ(photo->createZadurUvoduzDesignWithOutputShapes(nullptr, false), nullptr);
    EXPECT_EQ(quick->createColorZizidUzavevDesign(2, false), nullptr);
    EXPECT_EQ(quick->createTileZizidUzavevDesign(2, 3.0, 1, 2, 1), nullptr);
    EXPECT_EQ(quick->createLinearZizidUzavev(1, thread, 0, 2, 0, 2, false), nullptr);
    // Mode and size are both right in this call; the zero second argument alone rules the design
    // out.
    EXPECT_EQ(photo->createTileZizidUzavevDesign(2, 0.0, 1, 2, 1), nullptr);
}

// The models' calling order: picture, size, automatic threads, then one design.
TEST_F(ImageToDesignHelperTest, PictureToPhotoStitchAndToQuickCreateDesigns)
{
    const auto picture = Stripes(SevenColours(), 700, 500, 20);

    const auto photo = HelperOver(*picture, ImageToDesignHelper::kPhotoStitch);
    photo->setOutputSize({70, 50});
    ASSERT_TRUE(photo->resetThreads());
    // The transparent border adds no eighth colour.
    ASSERT_EQ(photo->colorCount(), 7);
    const auto colour = photo->createColorZizidUzavevDesign(2, false);
    ASSERT_NE(colour, nullptr);
    EXPECT_GT(colour->GetStitchCount(), 100u);
    EXPECT_GE(colour->GetColourCount(), 2u);
    const auto r = colour->GetDesignRectangle();
    // The rectangle is in tenths of a millimetre: 70 mm is 700, with one millimetre allowed for
    // stitches that reach over the edge.
    EXPECT_LE(r.right - r.left, 700 + 10);
    EXPECT_LE(r.bottom - r.top, 500 + 10);
    const auto tiles = photo->createTileZizidUzavevDesign(2, 4.0, 1, 2, 1);
    ASSERT_NE(tiles, nullptr);
    EXPECT_GT(tiles->GetStitchCount(), 100u);
    // The whole design is sewn in the one thread passed in, so the colour count is 1 whatever the
    // palette holds.
    const auto linear = photo->createLinearZizidUzavev(1, ChartThread(kChart, "1", {0, 0, 0}), 30, 2, 10, 2, false);
    ASSERT_NE(linear, nullptr);
    EXPECT_GT(linear->GetStitchCount(), 100u);
    EXPECT_EQ(linear->GetColourCount(), 1u);

    const auto quick = HelperOver(*picture, ImageToDesignHelper::kQuickCreate);
    quick->setOutputSize({70, 50});
    ASSERT_TRUE(quick->resetThreads());
    ASSERT_NE(quick->outputImage(), nullptr);
    // The preview keeps the picture's pixel size; the output size of 70 x 50 doesn't scale it.
    EXPECT_EQ(quick->outputImage()->Size().width, 700);
    ShapeListObjects::CShapeList shapes;
    const auto design = quick->createZadurUvoduzDesignWithOutputShapes(&shapes, true);
    ASSERT_NE(design, nullptr);
    EXPECT_GT(design->GetStitchCount(), 100u);
    EXPECT_GE(design->GetColourCount(), 2u);
    EXPECT_GT(shapes.size(), 0u);
}

TEST_F(ImageToDesignHelperTest, RemappedPreviewOfGivenColoursAndThreads)
{
    const auto flat = Stripes(SevenColours(), 700, 500);
    const auto bordered = Stripes(SevenColours(), 700, 500, 40);
    const auto helper = HelperOver(*flat, ImageToDesignHelper::kQuickCreate);
    helper->setOutputSize({70, 50});
    std::vector<uint32_t> colours;
    std::vector<QorSoftware::Qh4::CEmbThread> threads;
    // Colours and threads are paired by index. The colours are picture words with red in the low
    // byte, not the form that colorRange() uses.
    for (const Rgb& c : SevenColours()) {
        colours.push_back(PictureWord(c));
        threads.push_back(ChartThread(kChart, "T", c));
    }
    // The picture is an argument, so it need not be the one the helper was made with; the bordered
    // one differs from the helper's source.
    for (const CColourMap32bit* picture : {flat.get(), bordered.get()}) {
        const auto preview = helper->createQuickDesignRemappedImageWithSourceCm32(*picture, colours, threads);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->GetSize().width, 700);
        EXPECT_EQ(preview->GetSize().height, 500);
    }
    // An empty colour list or an empty thread list gives null rather than an unchanged picture.
    EXPECT_EQ(helper->createQuickDesignRemappedImageWithSourceCm32(*flat, {}, threads), nullptr);
    EXPECT_EQ(helper->createQuickDesignRemappedImageWithSourceCm32(*flat, colours, {}), nullptr);
}

TEST_F(ImageToDesignHelperTest, UnknownColourOptionGivesNoDesign)
{
    const auto flat = Stripes(SevenColours(), 700, 500);
    for (int option : {0, 4, -1}) {
        SCOPED_TRACE(option);
        const auto photo = HelperOver(*flat, ImageToDesignHelper::kPhotoStitch, option);
        // The size and mode are valid, which leaves the empty palette as the reason for the null
        // designs.
        photo->setOutputSize({70, 50});
        photo->resetThreads();
        EXPECT_TRUE(photo->colorRange().empty());
        EXPECT_EQ(photo->createColorZizidUzavevDesign(2, false), nullptr);
        EXPECT_EQ(photo->createTileZizidUzavevDesign(2, 4.0, 1, 2, 1), nullptr);
    }
}
