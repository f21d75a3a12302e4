/*
 * Checks the design block and the overview picture on two levels. Most tests set up a module,
 * print it into a CRecordingDC and compare the log lines, whose order is part of what is checked.
 * The PDF tests print through a CPrintManager, and those that examine the result turn the pages
 * into pictures with pdftoppm, then measure pixels or compare with a stored golden. Design units
 * are tenths of a millimetre, so the measuring test renders at a resolution where one unit is one
 * pixel. Tests that need an external tool skip themselves when it is missing.
 */
#include "Graphics/ColourMap32bit.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "PrintManager/ContentBlockDesign.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/OverviewContent.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "PrintTestModules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::IEmbSubDesign;
using QorSoftware::PrintManager::Testing::TempFolder;

namespace {

// One colour block through the points, in design units.
std::shared_ptr<IEmbSubDesign> Polyline(std::initializer_list<PointI> points, uint32_t colour = 0x000000)
{
    // The first point must go in through AddColourStitch, which brings the thread for the block;
    // the later points are plain stitches in it. An empty list gives a design without stitches.
    auto d = std::make_shared<CEmbSubDesign>();
    QorSoftware::Qh4::CEmbThread thread = QorSoftware::Qh4::MakeSoldierBlue();
    thread.colours[0].rgb = colour;
    bool first = true;
    for (PointI p : points) {
        if (first)
            d->AddColourStitch(thread, p, true, true);
        else
            d->AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
        first = false;
    }
    return d;
}

std::vector<PointI> PointsOf(const IEmbSubDesign& d)
{
    std::vector<PointI> points;
    for (size_t i = 0; i < d.GetStitchCount(); ++i)
        points.push_back(d.GetStitchAt(unsigned(i)).pt);
    return points;
}

// Counts the log entries that begin with the prefix; an entry that has it further in does not
// count.
int CountLines(const std::vector<std::string>& log, const std::string& prefix)
{
    int n = 0;
    for (const auto& l : log)
        n += l.rfind(prefix, 0) == 0;
    return n;
}

// A binary grey picture (P5) as rows of bytes.
struct Grey {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    // Rows lie one after another from the top, so y counts downwards. There is no range check: x
    // and y must be inside width and height.
    uint8_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Returns a Grey of width 0 when the file cannot be opened or its header is not the expected one,
// so callers check the width before reading pixels.
Grey ReadPgm(const std::string& path)
{
    Grey g;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> g.width >> g.height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels. Left unread, it would
    // become the first pixel and shift the whole picture by one.
    in.get();
    // A maximum of 255 means one byte a pixel, which the size of the buffer and At rely on.
    if (magic != "P5" || g.width <= 0 || g.height <= 0 || maxValue != 255)
        return Grey{};
    g.pixels.resize(size_t(g.width) * g.height);
    in.read(reinterpret_cast<char*>(g.pixels.data()), std::streamsize(g.pixels.size()));
    return g;
}

} // namespace

TEST(DesignBlock, FlippedDesignsAreMirroredAboutTheMiddleOfTheArea)
{
    CPrintManager manager;
    manager.m_formatter = new OSX::Str();
    CContentBlockDesign block(&manager);
    const auto design = Polyline({{100, 50}, {200, 60}});
    // Mirroring maps x to left + right - x, here 1000 - x, so 100 becomes 900 and 200 becomes 800;
    // y stays as it is.
    block.SetDesigns({design}, {}, {}, {}, {}, RectI{0, 0, 1000, 500}, CContentBlockDesign::FlipType::Flipped);
    ASSERT_EQ(block.m_designs[0].size(), 1u);
    // Left of the middle (500) before, right of it after; the caller's design unchanged.
    EXPECT_EQ(PointsOf(*block.m_designs[0][0]), (std::vector<PointI>{{900, 50}, {800, 60}}));
    EXPECT_EQ(PointsOf(*design), (std::vector<PointI>{{100, 50}, {200, 60}}));
    EXPECT_EQ(block.m_captionBelow, L"Design has been flipped for felting or reverse embroidery.");
    // The area is given with y growing downwards and the block keeps it with y growing upwards, so
    // the bottom 500 becomes -500.
    EXPECT_EQ(block.m_blockRect, (RectI{0, 0, 1000, -500}));
    // Not flipped: said so, designs as they are; no flip keeps the caption.
    block.SetDesigns({design}, {}, {}, {}, {}, RectI{0, 0, 1000, 500}, CContentBlockDesign::FlipType::NotFlipped);
    EXPECT_EQ(PointsOf(*block.m_designs[0][0]), PointsOf(*design));
    EXPECT_EQ(block.m_captionBelow, L"Design has not been flipped for felting or reverse embroidery.");
    block.SetDesigns({}, {}, {}, {}, {}, RectI{0, 0, 10, 10}, CContentBlockDesign::FlipType::None);
    EXPECT_EQ(block.m_captionBelow, L"Design has not been flipped for felting or reverse embroidery.");
    EXPECT_TRUE(block.m_designs[0].empty());
    // Without a formatter the caption is empty.
    CContentBlockDesign bare;
    bare.SetDesigns({design}, {}, {}, {}, {}, RectI{0, 0, 10, 10}, CContentBlockDesign::FlipType::Flipped);
    EXPECT_TRUE(bare.m_captionBelow.empty());
}

TEST(DesignBlock, OnTheHoopTheBlockIsTheHoopAndTheOrientationSettlesAtTheFirstDesign)
{
    CContentBlockDesign block;
    block.SetDesignOnHoop({Polyline({{0, 0}, {10, 10}})}, {Polyline({{5, 5}, {6, 6}, {7, 7}})}, {}, {}, {},
                          SizeI{1000, 600}, PointI{0, 0}, false, {}, {}, CContentBlockDesign::FlipType::None);
    EXPECT_TRUE(block.m_onHoop);
    // A hoop of 1000 by 600 centred on 0,0 reaches 500 to each side and 300 up and down.
    EXPECT_EQ(block.m_blockRect, (RectI{-500, 300, 500, -300}));
    // Setting the designs leaves the orientation open; it is the first print that settles it, as
    // the check after printing shows.
    EXPECT_EQ(block.m_hoopOrientation, CHoopOrientationProperty::kNotSet);
    CRecordingDC dc;
    block.PrintPartUsingTrueCoordinates(dc, RectI{-500, -300, 500, 300});
    // The number after "design" follows the stitch count, so 2 and 3 tell the two lists apart and
    // show that the first is drawn before the second.
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{"design 2 {-500,-300,500,300} mode0", "design 3 {-500,-300,500,300} mode0"}));
    EXPECT_EQ(block.m_hoopOrientation, 1);
    // An orientation that is already set is kept by the print, and 0 makes the designs come out
    // turned.
    block.m_hoopOrientation = 0;
    dc.ClearLog();
    block.PrintPartUsingTrueCoordinates(dc, RectI{0, 0, 1, 1});
    EXPECT_EQ(dc.Log().front(), "design 2 {0,0,1,1} mode0 turned");
}

TEST(DesignBlock, HoopPartCornerMarks)
{
    // One table row: the inputs set directly on the block, then the expected start of the log and
    // the number of parts that are drawn.
    struct Case {
        const char* what;
        std::vector<RectI> rects;
        // The number of colours sets how many parts are tried. Turned parts take their rectangles
        // from behind the unturned ones: with one colour that is entry 1, so a list of one
        // rectangle draws nothing.
        std::vector<uint32_t> colours;
        double scale;
        bool rotated;
        std::vector<std::string> firstLines; // the first mark's two lines and the cross
        int marks;                           // parts drawn
    };
    // A corner mark is 40 long at scale 1, but at most a third of the part's width: 90 wide gives
    // 30. The cross reaches 200 from the part's centre, so a part from y 300 down to 100, centred
    // on 200, has its upright line from 0 to 400. At half scale the rectangle, marks and cross all
    // halve, while the pen width stays 3.
    const Case cases[] = {
        {"three parts: part 0 takes the last colour",
         {{-500, 300, 500, 100}, {-500, 100, 500, -100}, {-500, -100, 500, -300}, {}, {}, {}},
         {0x0000FF, 0x00FF00, 0xFF0000}, 1.0, false,
         {"line -500,300 -460,300 w3 #FF0000 style0", "line -500,300 -500,260 w3 #FF0000 style0",
          "line 0,0 0,400 w1 #000000 style0"},
         3},
        {"two parts: part 0 takes the first colour",
         {{-500, 300, 500, 0}, {-500, 0, 500, -300}, {}, {}},
         {0x0000FF, 0x00FF00}, 1.0, false,
         {"line -500,300 -460,300 w3 #0000FF style0", "line -500,300 -500,260 w3 #0000FF style0",
          "line 0,-50 0,350 w1 #000000 style0"},
         2},
        {"a narrow part: marks a third of its width", {{0, 300, 90, 0}}, {0x123456}, 1.0, false,
         {"line 0,300 30,300 w3 #123456 style0", "line 0,300 0,270 w3 #123456 style0",
          "line 45,-50 45,350 w1 #000000 style0"},
         1},
        {"half scale", {{-1000, 1000, 1000, -1000}}, {0x111111}, 0.5, false,
         {"line -500,500 -480,500 w3 #111111 style0", "line -500,500 -500,480 w3 #111111 style0",
          "line 0,-100 0,100 w1 #000000 style0"},
         1},
        {"turned: the second half of the list", {{0, 0, 0, 0}, {0, 300, 300, 0}}, {0x222222}, 1.0, true,
         {"line 0,300 40,300 w3 #222222 style0", "line 0,300 0,260 w3 #222222 style0",
          "line 150,-50 150,350 w1 #000000 style0"},
         1},
        {"rectangles missing for the turned layout: no marks", {{0, 300, 300, 0}}, {0x222222}, 1.0, true, {}, 0},
        {"more colours than rectangles: the missing ones draw nothing", {{0, 300, 300, 0}, {0, 0, 0, 0}},
         {1, 2, 3}, 1.0, false, {"line 0,300 40,300 w3 #000003 style0", "line 0,300 0,260 w3 #000003 style0",
                                  "line 150,-50 150,350 w1 #000000 style0"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CContentBlockDesign block;
        block.m_hoopPartRects = c.rects;
        block.m_hoopPartColours = c.colours;
        block.m_scale = c.scale;
        block.m_rotated = c.rotated;
        CRecordingDC dc;
        block.DrawMultipartHoopCorners(dc, PointI{0, 0});
        // Each drawn part opens with one "save", so counting those counts the parts. A rectangle
        // of all zeros still counts as drawn; only one missing from the list is passed over.
        EXPECT_EQ(CountLines(dc.Log(), "save"), c.marks);
        // Ten lines a part: two at each of the four corners and two for the cross.
        EXPECT_EQ(CountLines(dc.Log(), "line"), 10 * c.marks);
        if (c.marks == 0)
            continue;
        // Entry 0 is the "save", entries 1 to 8 are the corner lines, and 9 and 10 are the cross,
        // so eleven entries must exist before these are read.
        ASSERT_GE(dc.Log().size(), 11u);
        EXPECT_EQ(dc.Log()[1], c.firstLines[0]);
        EXPECT_EQ(dc.Log()[2], c.firstLines[1]);
        EXPECT_EQ(dc.Log()[9], c.firstLines[2]);
    }
}

TEST(DesignBlock, FrameStrokesOuterAndInnerAndMarksTheHoopPartsInsideIt)
{
    CContentBlockDesign block;
    block.SetDesignOnHoop({}, {}, {}, {}, {}, SizeI{1000, 600}, PointI{0, 0}, true, {RectI{-500, 300, 500, -300}},
                          {0x0000FF}, CContentBlockDesign::FlipType::None);
    // The outer and inner rectangles are set by hand, because PrintFrame is called here without a
    // page layout before it.
    block.m_outerRect = RectI{0, 700, 1100, 0};
    block.m_innerRect = RectI{50, 650, 1050, 50};
    CRecordingDC dc;
    block.PrintFrame(dc);
    ASSERT_GE(dc.Log().size(), 5u);
    EXPECT_EQ(dc.Log()[0], "rect {0,700,1100,0} w1 #000000");
    EXPECT_EQ(dc.Log()[1], "rect {50,650,1050,50} w1 #000000");
    // The clip is a little larger than the inner rectangle, 3 at the left and top and 5 at the
    // right and bottom, so marks lying on its edge are not cut away.
    EXPECT_EQ(dc.Log()[3], "clip {47,653,1055,45}");
    // The part centred on the inner rectangle's centre (550, 350).
    EXPECT_EQ(dc.Log()[5], "line 50,650 90,650 w3 #0000FF style0");
}

TEST(OverviewContent, DesignsNearTheVisibleAreaAreDrawn)
{
    COverviewContent overview;
    const auto near = Polyline({{0, 0}, {96, 0}});  // ends 4 before x 100
    const auto far = Polyline({{0, 10}, {94, 10}}); // ends 6 before it
    // The overview keeps raw pointers, so near and far must stay alive until it has printed. The
    // null entry checks that gaps in a list are passed over.
    overview.m_designs[0] = {near.get(), nullptr};
    overview.m_designs[3] = {far.get()};
    overview.m_render3D = false;
    CRecordingDC dc;
    overview.PrintPartUsingTrueCoordinates(dc, RectI{100, -100, 500, 100});
    // The background is filled before any design is drawn. One design entry follows: a design 4
    // outside the area is still near enough, one 6 outside is not.
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{"fill {100,-100,500,100} #FFFFFF", "design 2 {100,-100,500,100} mode1"}));
}

TEST(OverviewContent, ATurnedTiledPictureCoversEveryCornerOfTheVisibleArea)
{
    QorSoftware::Graphics::CColourMap32bit picture(4, 4);
    COverviewContent overview;
    overview.SetBackgroundImage(&picture, SizeI{100, 100}, true, PointI{0, 0}, 30.0f);
    ASSERT_TRUE(overview.m_backgroundImage);
    // The size is that of the picture in pixels, not the 100 by 100 it covers on the design.
    EXPECT_EQ(overview.m_backgroundImage->GetSize(), (SizeI{4, 4}));
    const RectI visible{-250, -150, 250, 150};
    CRecordingDC dc;
    overview.PrintAllContents(dc, visible);
    ASSERT_GE(dc.Log().size(), 3u);
    EXPECT_EQ(dc.Log()[0], "save");
    EXPECT_EQ(dc.Log()[1], "rotate 30 0,0");
    EXPECT_EQ(dc.Log().back(), "restore");
    // Each corner, turned into the picture's frame, lies in a drawn tile.
    std::vector<RectI> tiles;
    for (const auto& l : dc.Log()) {
        RectI r;
        // Only image entries fill all four numbers; for the other lines sscanf returns less than 4
        // and they are passed over.
        if (std::sscanf(l.c_str(), "image 4x4 {%d,%d,%d,%d}", &r.left, &r.top, &r.right, &r.bottom) == 4)
            tiles.push_back(r);
    }
    // The tiles are logged before turning, so the corners are turned back by the same angle to
    // compare them. Corner 250,150 lands at about 291.5,4.9, beyond the visible right edge of 250,
    // so tiling just the visible rectangle would leave it bare.
    const double t = -30.0 * 3.14159265358979323846 / 180;
    for (PointI c : {PointI{-250, -150}, PointI{250, -150}, PointI{250, 150}, PointI{-250, 150}}) {
        const double x = std::cos(t) * c.x - std::sin(t) * c.y, y = std::sin(t) * c.x + std::cos(t) * c.y;
        bool covered = false;
        // The edges count as inside, so a corner exactly between two tiles is covered.
        for (const RectI& r : tiles)
            covered |= x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
        EXPECT_TRUE(covered) << c.x << "," << c.y;
    }
    // Untiled: one picture centred on its centre; a picture of no size draws no tiles.
    overview.SetBackgroundImage(&picture, SizeI{100, 60}, false, PointI{10, 10}, 0.0f);
    dc.ClearLog();
    overview.PrintAllContents(dc, visible);
    // The size 100 by 60 around 10,10 gives 10 - 50, 10 - 30, 10 + 50 and 10 + 30. Entry 2 is the
    // first one after "save" and "rotate".
    EXPECT_EQ(dc.Log()[2], "image 4x4 {-40,-20,60,40}");
    overview.SetBackgroundImage(&picture, SizeI{0, 0}, true, PointI{0, 0}, 0.0f);
    dc.ClearLog();
    overview.PrintAllContents(dc, visible);
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{"save", "rotate 0 0,0", "restore"}));
    overview.SetBackgroundImage(nullptr, SizeI{}, false, PointI{}, 0.0f);
    EXPECT_FALSE(overview.m_backgroundImage);
}

namespace {

// The design block alone on the pages of a manager without border, printed to a PDF and
// turned into grey pictures at the given resolution; empty when a tool is missing.
std::vector<std::string> PrintPages(CContentBlockDesign* block, const TempFolder& folder, int dpi,
                                    const char* format = "-gray")
{
    // The manager lives only for this call, so callers look at the returned pictures and leave the
    // block alone afterwards.
    CPrintManager manager;
    manager.AddPrintModule(block, true);
    const std::string pdf = folder.path + "/block.pdf";
    OSX::PdfPrintResult result;
    if (!OSX::PrintToPdfFile(manager, OSX::PageSetup{}, pdf, &result))
        return {};
    const auto render = QorTest::RunCommand("pdftoppm -r " + std::to_string(dpi) + " " + format + " '" + pdf + "' '" +
                                            folder.path + "/page' 2>&1");
    if (!render.ok())
        return {};
    std::vector<std::string> pages;
    // pdftoppm adds the page number to the given name and picks the extension by format, .png for
    // -png and .pgm for -gray.
    for (unsigned p = 1; p <= result.pages; ++p)
        pages.push_back(folder.path + "/page-" + std::to_string(p) + (std::string(format) == "-png" ? ".png" : ".pgm"));
    return pages;
}

// Grid, scale and frame are switched off so that the only dark pixels on the page come from
// stitches; a test that wants one of them turns it back on.
CContentBlockDesign* PlainBlock()
{
    auto* block = new CContentBlockDesign();
    block->m_showGrid = false;
    block->m_showScale = false;
    block->m_showFrame = false;
    return block;
}

} // namespace

TEST(DesignBlockPdf, AHundredMillimetreDesignMeasuresAHundredMillimetres)
{
    if (!QorTest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils missing";
    // A frame of stitches 100 mm wide and 30 mm high; at 254 dpi a pixel is 0.1 mm.
    auto* block = PlainBlock();
    block->SetDesigns({Polyline({{0, 0}, {1000, 0}, {1000, 300}, {0, 300}, {0, 0}})}, {}, {}, {}, {},
                      RectI{-100, -100, 1100, 400}, CContentBlockDesign::FlipType::None);
    TempFolder folder;
    const auto pages = PrintPages(block, folder, 254);
    ASSERT_EQ(pages.size(), 1u);
    const Grey g = ReadPgm(pages[0]);
    ASSERT_GT(g.width, 0);
    // The limits start the wrong way round, so a page without dark pixels leaves top above bottom
    // and fails the check after the loop instead of giving a false measure.
    int top = g.height, bottom = -1;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.At(x, y) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_LT(top, bottom);
    // Across the middle row the two upright sides: the distance between their centres.
    const int row = (top + bottom) / 2;
    // Each run is the first and last x of neighbouring dark pixels. A pixel extends the last run
    // only if it directly follows it; any gap starts a new one.
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < g.width; ++x)
        if (g.At(x, row) < 128) {
            if (runs.empty() || runs.back().second != x - 1)
                runs.push_back({x, x});
            else
                runs.back().second = x;
        }
    // The middle row must cross the two upright sides and nothing else; a third run would make the
    // distance below meaningless.
    ASSERT_EQ(runs.size(), 2u);
    // Measuring from centre to centre takes the thickness of the stroke out: runs 100 to 102 and
    // 1100 to 1102 have centres 101 and 1101, so the width is 1000.
    const double width = (runs[1].first + runs[1].second) / 2.0 - (runs[0].first + runs[0].second) / 2.0;
    EXPECT_NEAR(width, 1000.0, 2.0);
    // And the height between the centres of the top and bottom sides.
    const int column = (runs[0].second + runs[1].first) / 2;
    // The column halfway between the uprights crosses the top and bottom sides alone. firstEnd
    // follows the top stroke down to its last row, and secondStart is the first dark row after the
    // gap. With dark rows 50 to 52 and 350 to 352 they end as 52 and 350, and the height is 351 -
    // 51 = 300.
    int firstEnd = -1, secondStart = -1;
    for (int y = top; y <= bottom; ++y)
        if (g.At(column, y) < 128) {
            if (firstEnd < 0 || firstEnd == y - 1)
                firstEnd = y;
            else if (secondStart < 0)
                secondStart = y;
        }
    EXPECT_NEAR((secondStart + bottom) / 2.0 - (top + firstEnd) / 2.0, 300.0, 2.0);
}

TEST(DesignBlockPdf, MirroredAndTurnedBlocksMatchTheirGoldens)
{
    if (!QorTest::HaveTool("pdftoppm") || !QorTest::HaveTool("compare"))
        GTEST_SKIP() << "poppler-utils or ImageMagick missing";
    // An L with a tick, so that mirroring and turning show; the turned one is wider than
    // the page and is printed across it.
    struct Case {
        const char* golden;
        RectI area;
        CContentBlockDesign::FlipType flip;
    };
    const Case cases[] = {
        {"design-block-mirrored.png", RectI{-100, -100, 1500, 900}, CContentBlockDesign::FlipType::Flipped},
        {"design-block-turned.png", RectI{-100, -100, 2400, 900}, CContentBlockDesign::FlipType::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        auto* block = PlainBlock();
        // The frame is wanted here, as it shows how the block itself lies on the page.
        block->m_showFrame = true;
        block->SetDesigns({Polyline({{0, 0}, {0, 800}, {1200, 800}, {1200, 600}}, 0x2020C0)}, {}, {}, {}, {}, c.area,
                          c.flip);
        TempFolder folder;
        const auto pages = PrintPages(block, folder, 72, "-png");
        ASSERT_EQ(pages.size(), 1u);
        const std::string golden = std::string(QOR_TEST_DATA_DIR) + "/" + c.golden;
        // With this variable set the page replaces the golden, and the comparison below then runs
        // against that fresh copy.
        if (std::getenv("QOR_UPDATE_GOLDENS"))
            std::filesystem::copy_file(pages[0], golden, std::filesystem::copy_options::overwrite_existing);
        // AE counts the pixels that differ by more than the 2% fuzz. compare writes the count to
        // stderr, hence the redirection, and "null:" drops the difference picture.
        const auto diff = QorTest::RunCommand("compare -metric AE -fuzz 2% '" + pages[0] + "' '" + golden + "' null: 2>&1");
        EXPECT_EQ(diff.output, "0") << diff.output;
    }
}

TEST(DesignBlockPdf, ZeroExtentDesignsAndAnEmptyPicturePrintWithoutFailing)
{
    CPrintManager manager;
    auto* block = PlainBlock();
    // Kept in a variable because the overview below stores only its raw pointer, which must stay
    // valid until printing is done.
    const auto point = Polyline({{10, 10}});
    // One stitch, two stitches on the same spot and an area without width or height: any scale
    // worked out from these extents would have zero as its divisor.
    block->SetDesigns({point, Polyline({{10, 10}, {10, 10}})}, {}, {}, {}, {}, RectI{0, 0, 0, 0},
                      CContentBlockDesign::FlipType::None);
    manager.AddPrintModule(block, true);
    auto* overview = new COverviewContent(&manager);
    overview->SetContentArea(RectI{0, 0, 500, 500});
    const QorSoftware::Graphics::CColourMap32bit empty;
    // A picture without pixels, tiled and turned, goes through the same path as a real one.
    overview->SetBackgroundImage(&empty, SizeI{100, 100}, true, PointI{0, 0}, 45.0f);
    overview->m_designs[0] = {point.get()};
    manager.AddPrintModule(overview, true);
    const OSX::PdfPrintResult result = OSX::PrintToPdf(manager, OSX::PageSetup{});
    EXPECT_EQ(result.pages, 1u);
    EXPECT_FALSE(result.pdf.empty());
    // The manager is still in scope, so the block can be read after printing.
    EXPECT_EQ(block->PageContents().size(), 1u);
}
