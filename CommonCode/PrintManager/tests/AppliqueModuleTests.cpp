/*
 * Checks how appliqué pieces are collected from designs, laid out over pages and drawn, and how a
 * picture is tiled over a sheet. The piece tests build designs from small outline helpers, run an
 * estimate that records a page and a rectangle for each element, and compare either those records
 * or the calls that OnPrint leaves in a recording context. The estimate has to come before
 * OnPrint, because a page draws what was placed on it. Design coordinates are tenths of a
 * millimetre with y growing downwards; on the page y grows upwards, so a top is larger than its
 * bottom.
 */
#include "PrintManager/AppliqueModule.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/Qh4DesignData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::IEmbSubDesign;

namespace {

using Outline = std::vector<AppliqueData::Point_Corner>;

// A corner-only outline through the points.
Outline Corners(std::initializer_list<QorSoftware::CommonTypes::PointF> points)
{
    Outline o;
    for (auto p : points)
        o.push_back({p, true});
    return o;
}

// A closed rectangle whose bounds with the 1 mm margin are w x h, its top-left at (x, y).
Outline Box(float x, float y, float w, float h)
{
    // The margin is 10 units on each side, hence the 20 taken off: Box(100, 200, 500, 300) runs
    // from 100 to 580 and from 200 to 480, and its bounds with the margin are 90 to 590 and 190 to
    // 490.
    return Corners({{x, y}, {x + w - 20, y}, {x + w - 20, y + h - 20}, {x, y + h - 20}, {x, y}});
}

// The outlines travel in the stitch data, which the stitch owns. The stitch's own position stays
// at the origin and plays no part in the bounds the tests expect.
CEmbStitch AppliqueStitch(std::vector<Outline> outlines)
{
    CEmbStitch s(PointI{0, 0}, EmbStitchType::Applique, true, true);
    auto data = std::make_unique<AppliqueData>();
    data->shapes = std::move(outlines);
    s.stitchData = std::move(data);
    return s;
}

// A design with a colour change, a plain stitch and one appliqué stitch per outline set.
std::shared_ptr<IEmbSubDesign> Design(std::vector<std::vector<Outline>> pieces)
{
    auto d = std::make_shared<CEmbSubDesign>();
    d->AddColourStitch(QorSoftware::Qh4::MakeSoldierBlue(), PointI{0, 0}, true, true);
    // Not an appliqué stitch, so it must neither become a piece nor be drawn with one.
    d->AddStitch(CEmbStitch(PointI{5, 5}, EmbStitchType::Stitch, true, true));
    for (auto& p : pieces)
        d->AddStitch(AppliqueStitch(std::move(p)));
    return d;
}

// "page:printRect" of every element.
std::string Placed(const CAppliqueModule& m)
{
    std::string s;
    for (const auto& e : m.m_pieces)
        s += (s.empty() ? "" : "|") + std::to_string(e.page) + ":" + LogText(e.printRect);
    return s;
}

// Runs one estimate. y and page hold the start position on entry and the position reached on
// return. The context is thrown away, so nothing from the estimate can get into a log that a test
// checks.
void Estimate(CAppliqueModule& m, RectI area, int& y, unsigned& page)
{
    CRecordingDC dc;
    m.OnPrintEstimate(dc, y, page, area, false);
}

} // namespace

TEST(AppliqueModule, PiecesAreCollectedWithTheirMarginInPageOrientation)
{
    CAppliqueModule m;
    // The null design and the one without appliqué stitches are passed over. y changes sign on the
    // way to page orientation, so a piece from 190 to 490 gets the top -190 and the bottom -490.
    m.SetDesigns({nullptr, Design({{Box(100, 200, 500, 300)}}), Design({})}, true);
    ASSERT_EQ(m.m_collected.size(), 1u);
    EXPECT_EQ(m.m_collected[0].bounds, (RectI{90, -190, 590, -490}));
    EXPECT_TRUE(m.m_mirror);
    // Without appliqué stitches: no pieces, page 0.
    CAppliqueModule none;
    none.SetDesigns({Design({})}, false);
    int y = 1000;
    unsigned page = 1;
    Estimate(none, RectI{0, 1000, 1000, 0}, y, page);
    EXPECT_EQ(none.GetFirstPageIndex(), 0);
    EXPECT_EQ(none.GetLastPageIndex(), 0);
}

TEST(AppliqueModule, Placement)
{
    struct Case {
        const char* what;
        std::vector<std::vector<Outline>> pieces;
        int y;
        std::string placed;
        int yAfter;
        unsigned pageAfter;
    };
    // The page is 1000 x 1000. Pieces fill a row from the left, and the next row starts below the
    // tallest of them, here at 1000 - 400 = 600. y is left at the top of the row last used, not
    // below its pieces. A piece of 2500 x 1200 needs three columns and two rows. Each part keeps
    // the full size of the piece and is shifted by whole pages, 1000 to the left per column and
    // 1000 up per row, so that each page shows another window of it.
    const Case cases[] = {
        {"two share a row, the third starts one below the taller",
         {{Box(0, 0, 500, 300)}, {Box(0, 0, 500, 400)}, {Box(0, 0, 200, 200)}}, 1000,
         "1:{0,1000,500,700}|1:{500,1000,1000,600}|1:{0,600,200,400}", 600, 1},
        {"no room below the row: top left of the next page", {{Box(0, 0, 500, 300)}, {Box(0, 0, 600, 800)}}, 1000,
         "1:{0,1000,500,700}|2:{0,1000,600,200}", 1000, 2},
        {"an oversized piece on an untouched page: six parts, the next piece after them",
         {{Box(0, 0, 2500, 1200)}, {Box(0, 0, 100, 100)}}, 1000,
         "1:{0,1000,2500,-200}|2:{-1000,1000,1500,-200}|3:{-2000,1000,500,-200}|"
         "4:{0,2000,2500,800}|5:{-1000,2000,1500,800}|6:{-2000,2000,500,800}|7:{0,1000,100,900}",
         1000, 7},
        {"an oversized piece below other pieces starts a new page", {{Box(0, 0, 100, 100)}, {Box(0, 0, 1100, 500)}},
         1000, "1:{0,1000,100,900}|2:{0,1000,1100,500}|3:{-1000,1000,100,500}", 1000, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAppliqueModule m;
        m.SetDesigns({Design(c.pieces)}, false);
        int y = c.y;
        unsigned page = 1;
        Estimate(m, RectI{0, 1000, 1000, 0}, y, page);
        EXPECT_EQ(Placed(m), c.placed);
        EXPECT_EQ(y, c.yAfter);
        EXPECT_EQ(page, c.pageAfter);
        // A second estimate places the same elements, not the parts of the first again.
        y = c.y;
        page = 1;
        Estimate(m, RectI{0, 1000, 1000, 0}, y, page);
        EXPECT_EQ(Placed(m), c.placed);
    }
}

TEST(AppliqueModule, TemplateLinesAreThePieceOutlineAtTrueSize)
{
    // An open triangle and a closed square; an outline of one point is not drawn.
    CAppliqueModule m;
    m.SetDesigns({Design({{Corners({{0, 0}, {300.4f, 0}, {300, 200.6f}}), Box(0, 0, 120, 120),
                           Corners({{5, 5}})}})},
                 true);
    m.m_mode = CAppliqueModule::Templates;
    int y = 1000;
    unsigned page = 1;
    Estimate(m, RectI{0, 1000, 1000, 0}, y, page);
    CRecordingDC dc;
    OSX::PrintInfo info;
    info.SetCurrentPage(1);
    m.OnPrint(dc, info);
    // Points are rounded for drawing, 300.4 to 300 and 200.6 to 201, while the bounds are rounded
    // outwards to 301 x 201; with 10 units of margin a side the place is 321 x 221, and its clip
    // is one unit larger all round. The open triangle is closed by a line back to its start, and
    // the square's repeated last point adds no line of zero length. Mirroring was asked for, yet
    // the mapping carries none.
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{
                            "save",
                            "clip {0,1000,1000,0}",
                            "clip {-1,1001,322,778}",
                            "save",
                            // the piece's rectangle mapped 1:1 onto its place; never mirrored
                            "truesize {0,0,301,-201} {0,1000,321,779} 1",
                            "line 0,0 300,0 w1 #000000 style0",
                            "line 300,0 300,201 w1 #000000 style0",
                            "line 300,201 0,0 w1 #000000 style0",
                            "line 0,0 100,0 w1 #000000 style0",
                            "line 100,0 100,100 w1 #000000 style0",
                            "line 100,100 0,100 w1 #000000 style0",
                            "line 0,100 0,0 w1 #000000 style0",
                            "restore",
                            "restore",
                        }));
    // The piece's only page is printed and the job may still go on; the sheet module further down
    // ends it instead.
    EXPECT_TRUE(info.GetContinuePrinting());
}

TEST(AppliqueModule, PiecesModeDrawsEachPieceAloneMirroredOnRequest)
{
    for (bool mirror : {false, true}) {
        // The second argument chooses between pieces (false) and templates (true), the third asks
        // for mirroring. The caller owns the result and deletes it below.
        CAppliqueModule* m = MakeAppliqueModule({Design({{Box(0, 0, 220, 120)}})}, false, mirror);
        int y = 1000;
        unsigned page = 1;
        Estimate(*m, RectI{0, 1000, 1000, 0}, y, page);
        CRecordingDC dc;
        OSX::PrintInfo info;
        info.SetCurrentPage(1);
        m->OnPrint(dc, info);
        // The same frame of calls as in the template log, with a single design call in place of
        // the lines.
        ASSERT_EQ(dc.Log().size(), 8u);
        EXPECT_EQ(dc.Log()[4], std::string("truesize {0,0,200,-100} {0,1000,220,880}") + (mirror ? " mirror" : "") + " 1");
        // The default thread's colour change and the piece.
        EXPECT_EQ(dc.Log()[5], "design 2 {0,0,200,100} mode0");
        EXPECT_EQ(m->m_hoopOrientation, 1);
        delete m;
    }
}

TEST(AppliqueModule, BadOutlinesAndHugePiecesEndInBoundedWork)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CAppliqueModule m;
    // One outline without points, one with NaN coordinates and one 2e30 units wide, whose bounds
    // fit no 32 bit integer and whose parts would go far beyond the page limit.
    m.SetDesigns({Design({{Outline{}}, {Corners({{nan, 0}, {nan, nan}, {10, 10}})}, {Corners({{-1e30f, -1e30f}, {1e30f, 1e30f}})}})},
                 false);
    m.m_mode = CAppliqueModule::Templates;
    int y = 1000;
    unsigned page = 1;
    Estimate(m, RectI{0, 1000, 1000, 0}, y, page);
    // The estimate may go one page past the limit and has to stop there.
    EXPECT_LE(page, kMaxPrintedPages + 1);
    CRecordingDC dc;
    OSX::PrintInfo info;
    for (int p = 1; p <= 3; ++p) {
        info.SetCurrentPage(p);
        m.OnPrint(dc, info);
    }
    // Every save needs its restore, also on pages whose pieces draw nothing.
    EXPECT_EQ(dc.SaveDepth(), 0);
}

TEST(AppliqueSheet, TilesCoverTheAreaAndOverlapByTwoUnits)
{
    // Four bytes a pixel, so 2 x 3 pixels need 24 bytes.
    const std::vector<unsigned char> pixels(2 * 3 * 4, 0x80);
    std::unique_ptr<CAppliqueSheetModule> m(MakeAppliqueSheetModule(pixels, SizeI{2, 3}, SizeI{400, 300}, true));
    ASSERT_TRUE(m->HasPrintableTiles());
    int y = 500;
    unsigned page = 2;
    CRecordingDC dc;
    // The tiles fill the area of the page from its top at 800, whatever y is, and y comes back
    // unchanged.
    m->OnPrintEstimate(dc, y, page, RectI{100, 800, 1100, 100}, false);
    EXPECT_EQ(y, 500);
    EXPECT_EQ(m->GetFirstPageIndex(), 2);
    OSX::PrintInfo info;
    info.SetCurrentPage(2);
    m->OnPrint(dc, info);
    // Save, clip, nine tiles and restore: 1000 x 700 takes three columns of 400 and three rows of
    // 300. A tile is drawn one unit larger on each side, so the first, from 100,800 to 500,500,
    // becomes {99,801,501,499}. The last one reaches past the area to 1301 and -101, and the clip
    // cuts it off.
    ASSERT_EQ(dc.Log().size(), 2u + 9u + 1u);
    EXPECT_EQ(dc.Log()[2], "image 2x3 {99,801,501,499}");
    EXPECT_EQ(dc.Log()[10], "image 2x3 {899,201,1301,-101}");
    EXPECT_FALSE(info.GetContinuePrinting());
}

TEST(AppliqueSheet, TileSizesWithoutExtentPrintNoTiles)
{
    const std::vector<unsigned char> pixels(4, 0xFF);
    // The picture itself is accepted, so the tile size is judged apart from it. A step of 0 or
    // less would never get across the area.
    for (SizeI tile : {SizeI{0, 300}, SizeI{400, 0}, SizeI{-5, -5}}) {
        CAppliqueSheetModule m;
        EXPECT_TRUE(m.SetAppliqueImage(pixels, SizeI{1, 1}, tile, false));
        EXPECT_FALSE(m.HasPrintableTiles());
        CRecordingDC dc;
        int y = 0;
        unsigned page = 1;
        m.OnPrintEstimate(dc, y, page, RectI{0, 1000, 1000, 0}, false);
        OSX::PrintInfo info;
        info.SetCurrentPage(1);
        m.OnPrint(dc, info);
        EXPECT_EQ(dc.Log(), (std::vector<std::string>{"save", "clip {0,1000,1000,0}", "restore"}));
    }
}

TEST(AppliqueSheet, APixelBufferOfTheWrongSizeLeavesNoPicture)
{
    CAppliqueSheetModule m;
    ASSERT_TRUE(m.SetAppliqueImage(std::vector<unsigned char>(16), SizeI{2, 2}, SizeI{10, 10}, false));
    // 65536 x 65536 x 4 wraps to 0 in 32 bits: an empty buffer must not match it.
    EXPECT_FALSE(m.SetAppliqueImage({}, SizeI{65536, 65536}, SizeI{10, 10}, false));
    // A refused call also drops the picture that was set before it.
    EXPECT_FALSE(m.m_image);
    // One byte short of 2 x 2 x 4.
    EXPECT_FALSE(m.SetAppliqueImage(std::vector<unsigned char>(15), SizeI{2, 2}, SizeI{10, 10}, false));
    // Two negative sides multiply to the right size, -2 x -2 x 4 = 16, so the sign needs a check
    // of its own.
    EXPECT_FALSE(m.SetAppliqueImage(std::vector<unsigned char>(16), SizeI{-2, -2}, SizeI{10, 10}, false));
    CRecordingDC dc;
    OSX::PrintInfo info;
    // Without a picture not even the clip is set.
    m.OnPrint(dc, info);
    EXPECT_TRUE(dc.Log().empty());
}

TEST(AppliqueModule, PiecesOfASavedDesignReadBackPrintTheSame)
{
    // A round square, an oversized open outline and a NaN point: saved, read back by the
    // design model and printed as templates.
    QorSoftware::Qh4::Qh4DesignData data;
    data.subDesigns = {Design({{Box(0, 0, 300, 300)},
                               {Corners({{0, 0}, {2400, 100}, {100, 3200}})},
                               {Corners({{0, 0}, {std::numeric_limits<float>::quiet_NaN(), 5}, {10, 10}})}})};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(QorSoftware::Qh4::EmbIO::Save(bytes, data, QorSoftware::Qh4::EmbIO::OverwriteCountsAndBounds));
    // The fuzz seeds of the appliqué print are these bytes.
    if (const char* folder = std::getenv("QOR_WRITE_FUZZ_SEEDS")) {
        // Runs without the variable write nothing. With it the folder must already exist, or the
        // open fails and the test with it.
        std::FILE* f = std::fopen((std::string(folder) + "/three_pieces.qh4").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::vector<std::shared_ptr<IEmbSubDesign>> read;
    ASSERT_TRUE(QorSoftware::Qh4::EmbIO::Load(bytes, read));
    const auto placed = [](const std::vector<std::shared_ptr<IEmbSubDesign>>& designs) {
        std::unique_ptr<CAppliqueModule> m(MakeAppliqueModule(designs, true, false));
        int y = 1000;
        unsigned page = 1;
        Estimate(*m, RectI{0, 1000, 1000, 0}, y, page);
        return Placed(*m);
    };
    EXPECT_EQ(placed(read), placed(data.subDesigns));
    // Two empty placements would be equal as well; this rules them out.
    EXPECT_NE(placed(read), "");
}
