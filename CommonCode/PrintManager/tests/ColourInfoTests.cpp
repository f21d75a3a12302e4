/*
 * Checks the table of thread colours: which rows a set of designs gives, how the effect, stitch
 * count and thread length of a row are worked out, and how the table is laid out and split over
 * pages. Designs are built from blocks, each opened by a colour change, and the module is handed
 * plain pointers to them, so they have to outlive it. Rows can be compared right after
 * construction; texts and swatches are read from the log of a printed page, which needs an
 * estimate first.
 */
#include "PrintManager/ColourInfoModule.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "PrintTestModules.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::EmbSubDesignType;
namespace Qh4 = QorSoftware::Qh4;
using Row = CColourInfoModule::ColourInfo;

namespace {

const RectI kArea{0, 2000, 1000, 0};

using Manager = Testing::WorksheetManager;

CEmbThread Thread(const char* code, std::shared_ptr<const Qh4::IColourEffect> effect = nullptr)
{
    // The printed texts below show the maker's name without the blanks around it.
    CEmbThread t = Qh4::MakeEmbThread(10, 20, 30, 40, Qh4::MaterialType::Rayon, " Robison-Anton ", code, "Red");
    t.colourEffect = std::move(effect);
    return t;
}

// Blocks of the given threads, each of `stitches` stitches 10 apart along x from its start.
std::shared_ptr<CEmbSubDesign> Blocks(std::vector<CEmbThread> threads, int stitches = 2,
                                      EmbSubDesignType type = EmbSubDesignType::Embroidery)
{
    auto d = std::make_shared<CEmbSubDesign>();
    // x runs on from block to block, so a block starts where the one before ended. The colour
    // change counts as the first stitch: 4 stitches make 3 sewn steps, 30 units in all.
    int x = 0;
    for (auto& t : threads) {
        d->AddColourStitch(t, PointI{x, 0}, true, true);
        for (int i = 1; i < stitches; ++i)
            d->AddStitch(CEmbStitch(PointI{x += 10, 0}, EmbStitchType::Stitch, true, true));
    }
    d->SetType(type);
    return d;
}

std::vector<std::string> Texts(const std::vector<std::string>& log) { return Testing::DrawnTexts(log); }

// Estimates anew on each call, so the page number counts from a table that starts on page 1. The
// log is cleared in between and then holds only what the chosen page draws.
std::vector<std::string> PrintPage(CColourInfoModule& m, CRecordingDC& dc, int page = 1)
{
    int y = kArea.top;
    unsigned p = 1;
    m.OnPrintEstimate(dc, y, p, kArea, true);
    dc.ClearLog();
    OSX::PrintInfo info;
    info.SetCurrentPage(page);
    m.OnPrint(dc, info);
    return dc.Log();
}

} // namespace

TEST(ColourInfo, RowsNumberMainBeadYarnAndRibbonColoursOn)
{
    auto twin = std::make_shared<Qh4::CE_TwinNeedle>();
    twin->width = 20;
    twin->SetSecondThread(Thread("2"));
    auto main = Blocks({Thread("1"), Thread("1", twin), Thread("3"), Thread("4"), Thread("5"), Thread("6")});
    main->AddStitch(CEmbStitch(PointI{0, 0}, EmbStitchType::Stop, true, true));
    auto beads = Blocks({Thread("b1"), Thread("b2")}, 2, EmbSubDesignType::Beads);
    auto yarn = Blocks({Thread("y")}, 2, EmbSubDesignType::Yarn);
    auto ribbon = Blocks({Thread("r1"), Thread("r2")}, 2, EmbSubDesignType::Ribbon);
    auto empty = std::make_shared<CEmbSubDesign>();
    CColourInfoModule m(nullptr, main.get(), beads.get(), {nullptr, ribbon.get()}, {empty.get(), yarn.get()}, {},
                        true, 1, 1);
    // The fields are the kind of row, the design's place in its list, the colour within the design
    // and the running number, counted from 0 but printed from 1. A second thread and a stop have
    // -1 and use up no number. With 1 and 1 as the last arguments, the first and last main colours
    // are kind 0 and the four between kind 1. The null ribbon and the empty yarn design give no
    // rows but keep their place, hence index 1. Yarn rows precede ribbon rows, although ribbons
    // are passed first.
    EXPECT_EQ(m.m_rows, (std::vector<Row>{{0, 0, 0, 0},
                                          {1, 0, 1, 1},
                                          {2, 0, 1, -1},
                                          {1, 0, 2, 2},
                                          {1, 0, 3, 3},
                                          {1, 0, 4, 4},
                                          {0, 0, 5, 5},
                                          {7, 0, 0, -1},
                                          {3, 0, 0, 6},
                                          {3, 0, 1, 7},
                                          {5, 1, 0, 8},
                                          {4, 1, 0, 9},
                                          {4, 1, 1, 10}}));
    // The stop carries no text, yet an entry is kept for it.
    EXPECT_EQ(m.m_stopTexts, (std::vector<std::wstring>{L""}));
    // The table asks for room for its title row and five body rows, not for all thirteen.
    EXPECT_EQ(m.GetMinimumFirstPageHeight(), unsigned(m.m_titleRowHeight + 5 * m.m_bodyRowHeight));
}

TEST(ColourInfo, LengthsCountSewnStitchesInsideTheBlockInSixtyFourBits)
{
    auto d = std::make_shared<CEmbSubDesign>();
    // Away from the origin: the move into the block is not thread.
    d->AddColourStitch(Thread("1"), PointI{100, 100}, true, true);
    d->AddStitch(CEmbStitch(PointI{130, 140}, EmbStitchType::Stitch, true, true)); // 50
    d->AddStitch(CEmbStitch(PointI{130, 100}, EmbStitchType::Stitch, true, true)); // 40
    // The way from a trim to the next stitch is not sewn: the 800 units to 930 are left out of the
    // length, though both stitches are counted.
    d->AddStitch(CEmbStitch(PointI{130, 100}, EmbStitchType::Trim, true, true));
    d->AddStitch(CEmbStitch(PointI{930, 100}, EmbStitchType::Stitch, true, true)); // a jump
    d->AddStitch(CEmbStitch(PointI{960, 140}, EmbStitchType::Stitch, true, true)); // 50
    // Far apart: dx² + dy² beyond 32 bits.
    d->AddColourStitch(Thread("2"), PointI{-2000000000, 0}, true, true);
    // The step in x alone is 3,000,000,000, so it passes the 32 bit range even before it is
    // squared.
    d->AddStitch(CEmbStitch(PointI{1000000000, 0}, EmbStitchType::Stitch, true, true));
    double length = -1;
    // The colour change, four stitches and the trim make 6. The sewn steps add up to 50 + 40 + 50
    // = 140 units, which are then multiplied by 5/3.
    EXPECT_EQ(CColourInfoModule::GetStitchCountAndThreadlength(*d, 0, length), 6u);
    EXPECT_DOUBLE_EQ(length, 140.0 * 5 / 3);
    EXPECT_EQ(CColourInfoModule::GetStitchCountAndThreadlength(*d, 1, length), 2u);
    EXPECT_DOUBLE_EQ(length, 3e9 * 5 / 3);
    // A block that does not exist gives no stitches and also overwrites the length left by the
    // call before.
    EXPECT_EQ(CColourInfoModule::GetStitchCountAndThreadlength(*d, 7, length), 0u);
    EXPECT_EQ(length, 0);
}

TEST(ColourInfo, EffectsSwatchesAndLengthsGolden)
{
    Manager manager;
    auto twin = std::make_shared<Qh4::CE_TwinNeedle>();
    twin->width = 20;
    twin->SetSecondThread(Thread("2nd"));
    auto dual = std::make_shared<Qh4::CE_DualNeedle>();
    dual->SetSecondThread(Thread("2b"));
    auto felt = std::make_shared<Qh4::CE_FeltingNeedle>();
    auto foam = std::make_shared<Qh4::CE_PuffyFoam>();
    foam->height = 30;
    auto main = Blocks({Thread("1", twin), Thread("2", dual), Thread("3", felt), Thread("4", foam),
                        Thread("5", std::make_shared<Qh4::CE_CutworkNeedle>())},
                       4);
    CRecordingDC dc;
    CColourInfoModule m(&manager, main.get(), nullptr, {}, {}, {}, true, 0, 0);
    // Twin and dual needles take two rows, the second without a number. Each block has 3 steps of
    // 10, and 30 x 5/3 = 50 units are 5 mm or 0.005 m. Felting and cutwork print a dash for the
    // length. Effect sizes are tenths of a millimetre too: a width of 20 prints as 2 mm.
    const auto texts = Texts(PrintPage(m, dc));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Color Information", "Color", "Thread Palette", "Number", "Name", "Effect", "Stitches",
                         "Length",
                         "1", "Robison-Anton", "1", "Red", "Twin Needle 2 mm L", "4", "0.005 m",
                         "Robison-Anton", "2nd", "Red", "Twin Needle 2 mm R", "4", "0.005 m",
                         "2", "Robison-Anton", "2", "Red", "Dual Thread 1", "4", "0.005 m",
                         "Robison-Anton", "2b", "Red", "Dual Thread 2", "4", "0.005 m",
                         "3", "Robison-Anton", "3", "Red", "Felting Needle", "4", "-",
                         "4", "Robison-Anton", "4", "Red", "Puffy Foam 3 mm", "4", "0.005 m",
                         "5", "Robison-Anton", "5", "Red", "Cutwork Needle", "4", "-"}));
    // Felting and cutwork swatches are solid, the others satin bars.
    size_t fills = 0, bars = 0;
    for (const auto& l : dc.Log()) {
        fills += l.rfind("fill", 0) == 0;
        bars += l.rfind("satin", 0) == 0;
    }
    EXPECT_EQ(fills, 2u);
    // Two each for the twin and the dual needle and one for the foam.
    EXPECT_EQ(bars, 5u);
    CColourInfoModule inches(&manager, main.get(), nullptr, {}, {}, {}, false, 0, 0);
    // 2 mm are 0.079 inch and 5 mm are 0.197 inch, both rounded to two decimals.
    EXPECT_EQ(inches.EffectText(inches.m_rows[0]), L"Twin Needle 0.08\" L");
    EXPECT_EQ(inches.LengthText(inches.m_rows[0]), L"0.20\"");
}

TEST(ColourInfo, StopRowsSpanTheTableAndTheTableRepeatsItsHeaderAcrossPages)
{
    Manager manager;
    std::vector<CEmbThread> threads(200, Thread("7"));
    auto main = Blocks(threads, 2);
    CEmbStitch stop(PointI{0, 0}, EmbStitchType::Stop, true, true);
    stop.stitchData = std::make_unique<Qh4::StopData>("Place the foam");
    // Put ahead of the first colour change, the stop belongs before every block and becomes the
    // first row.
    main->stitches.insert(main->stitches.begin(), stop);
    CRecordingDC dc;
    CColourInfoModule m(&manager, main.get(), nullptr, {}, {}, {}, true, 0, 0);
    ASSERT_EQ(m.m_rows[0], (Row{7, 0, 0, -1}));
    CPrintTableBase::SizeElement left, right;
    // Row 2 is the stop row, after the title and the headings. Its text cell runs on to the right
    // edge at 1000, which leaves no width for column 5.
    m.GetCellX(2, 2, left, right);
    EXPECT_EQ(right.value, 1000);
    m.GetCellX(5, 2, left, right);
    EXPECT_EQ(left.value, right.value);
    const auto first = Texts(PrintPage(m, dc));
    // The title and the seven headings take entries 0 to 7.
    EXPECT_EQ(first[8], "Stop 1");
    EXPECT_EQ(first[9], "Place the foam");
    ASSERT_GT(m.PageContents().size(), 1u);
    const auto second = Texts(PrintPage(m, dc, 2));
    // The second page starts with the headings; the title is not repeated.
    EXPECT_EQ(second[0], "Color");
    // Blocks beyond the colours list (a file's) print as unknown colour, never read out of range.
    main->threads.resize(100);
    CColourInfoModule cut(&manager, main.get(), nullptr, {}, {}, {}, true, 0, 0);
    // One row for the stop and one for each of the 200 blocks, though only 100 threads are left.
    EXPECT_EQ(cut.m_rows.size(), 201u);
    const auto last = Texts(PrintPage(cut, dc, 4));
    ASSERT_EQ(cut.PageContents().size(), 4u);
    // Header, then number, stitches and length of an unknown colour.
    ASSERT_GE(last.size(), 10u);
    // Palette, thread number and name are left out. Two stitches make one step: 10 x 5/3 = 16.7
    // units or 1.67 mm, printed as 0.002 m.
    EXPECT_EQ(std::vector<std::string>(last.end() - 3, last.end()), (std::vector<std::string>{"200", "2", "0.002 m"}));
}
