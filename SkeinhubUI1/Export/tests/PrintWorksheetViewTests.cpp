/*
 * Tests print worksheets from the building of records through to a finished PDF. Records made by
 * the static prepare functions, or built directly, go into a view, which is then read in two ways:
 * WorksheetParams answers for one record, and a print operation lays out the pages, with titles
 * and job options taking effect on the way. The shared fixture supplies the hoop catalogue and the
 * pagination. Sizes are in tenths of a millimetre, so a hoop of 1000 x 1000 is named 100 x 100 mm.
 */
#include "SkeinhubUI1/Export/Printing/PrintWorksheetView.h"

#include "Hoops/HoopDatabase.h"
#include "Platform/AppKit/Button.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "PrintManager/WorksheetAssembly.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Export/Printing/PrintAccessoryVC.h"
#include "SkeinhubUI1/Export/Printing/WorksheetPrinting.h"
#include "SkeinhubUI1/Export/tests/WorksheetScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace QorPlatform;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::EmbSubDesignType;
using QorTest::kHoops;
using QorTest::Zigzag;
namespace PM = QorSoftware::PrintManager;
namespace fs = std::filesystem;

// The view's insides, for the tests.
class TestView : public PrintWorksheetView {
public:
    using PrintWorksheetView::_designs;
    using PrintWorksheetView::_hoop;
    using PrintWorksheetView::_printManager;
    using PrintWorksheetView::WorksheetParams;
    // Answers from ownTitles while the index is in range and with nullopt beyond it, which leaves
    // the view to make its own title. With one entry, index 0 gets that entry and index 1 falls
    // back.
    std::optional<std::wstring> titleForDesignAtIndex(size_t index) override
    {
        return index < ownTitles.size() ? std::optional<std::wstring>(ownTitles[index]) : std::nullopt;
    }
    std::vector<std::wstring> ownTitles;
};

// gtest builds a new fixture for each test, so each has its own hoop database and no view or
// option carries over.
class Worksheets : public AppKit::Headless::HeadlessTest {
protected:
    Worksheets() : db(QorSoftware::Hoops::MakeHoopsDb(kHoops, "{}", "{}", "{}", [](const std::string&) { return std::string(); })) {}
    // The tests pass .get() of the returned temporary, which is released at the end of that
    // statement. A view therefore cannot count on the caller to keep the hoop alive.
    std::shared_ptr<QORHoopIdentifier> Hoop(const char* id)
    {
        return QORHoopIdentifier::hoopWithIdentifier(id, true, db.get());
    }
    // Lays the pages out as a print operation over the view with these options would.
    int64_t Paginate(const std::shared_ptr<PrintWorksheetView>& view, const Foundation::ValueDictionary& options = {})
    {
        auto op = AppKit::PrintOperation::PrintOperationWithView(view);
        // The options must be in the job's dictionary before Paginate, because the layout reads
        // them from there.
        for (const auto& [k, v] : options)
            op->GetPrintInfo()->Dictionary()[k] = v;
        return int64_t(op->Paginate().size());
    }
    // Hoops are looked up through a raw pointer to this database, so it stays a member and lives
    // until the test ends.
    std::unique_ptr<QorSoftware::Hoops::IDatabase> db;
};

TEST_F(Worksheets, RecordsAreBuiltFromSeparateListsInTheirOrder)
{
    // The kind given to Zigzag decides which field of a record receives it: Beads goes to
    // decoration, Yarn, Pearls and Ribbon go to their lists, and a zigzag made without a kind goes
    // to design.
    const auto design = Zigzag(100), beads = Zigzag(50, EmbSubDesignType::Beads);
    const auto ribbon = Zigzag(60, EmbSubDesignType::Ribbon), ribbon2 = Zigzag(70, EmbSubDesignType::Ribbon);
    const auto yarn = Zigzag(80, EmbSubDesignType::Yarn), pearls = Zigzag(90, EmbSubDesignType::Pearls);

    // One design by its kind.
    EXPECT_EQ(PrintWorksheetView::preparePrintDesignsWithDesign(beads).front().decoration, beads);
    EXPECT_EQ(PrintWorksheetView::preparePrintDesignsWithDesign(yarn).front().yarns.front(), yarn);
    EXPECT_EQ(PrintWorksheetView::preparePrintDesignsWithDesign(pearls).front().pearls.front(), pearls);
    EXPECT_EQ(PrintWorksheetView::preparePrintDesignsWithDesign(ribbon).front().ribbons.front(), ribbon);
    EXPECT_EQ(PrintWorksheetView::preparePrintDesignsWithDesign(design).front().design, design);

    // Combined: one record of all four.
    auto one = PrintWorksheetView::preparePrintDesignsWithDesigns({design}, {beads}, {ribbon, ribbon2}, {}, {},
                                                                   {{2, 3}}, true);
    // An assertion that stops the test, because the lines below index the first record.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].design, design);
    EXPECT_EQ(one[0].decoration, beads);
    // Both ribbons land in the one record, since ribbons is a list, while decoration holds a
    // single design.
    EXPECT_EQ(one[0].ribbons.size(), 2u);
    EXPECT_EQ(one[0].alignmentColourCounts, std::make_pair(uint16_t(2), uint16_t(3)));
    // Two designs are never combined.
    EXPECT_EQ(PrintWorksheetView::preparePrintDesignsWithDesigns({design, Zigzag(10)}, {}, {}, {}, {}, {}, true).size(), 2u);
    // Separate: designs, decorations, yarns, ribbons, pearls.
    auto separate = PrintWorksheetView::preparePrintDesignsWithDesigns({design}, {beads}, {ribbon}, {yarn}, {pearls},
                                                                        {{1, 1}}, false);
    // The order of the records is not that of the arguments. Ribbons are passed third and yarns
    // fourth, yet the yarn record comes at index 2 and the ribbon record at index 3.
    ASSERT_EQ(separate.size(), 5u);
    EXPECT_EQ(separate[0].design, design);
    // The alignment counts are matched to the designs by position, so the single pair {1, 1}
    // belongs to the first record.
    EXPECT_EQ(separate[0].alignmentColourCounts.first, 1);
    EXPECT_EQ(separate[1].decoration, beads);
    EXPECT_EQ(separate[2].yarns.front(), yarn);
    EXPECT_EQ(separate[3].ribbons.front(), ribbon);
    EXPECT_EQ(separate[4].pearls.front(), pearls);
}

TEST_F(Worksheets, TitlesNameEachRecordOrTheOneDocument)
{
    auto view = Foundation::Make<TestView>();
    view->initWithDesignsCommon(PrintWorksheetView::preparePrintDesignsWithDesigns({Zigzag(100), Zigzag(200), Zigzag(300)},
                                                                                   {}, {}, {}, {}, {}, false),
                                L"Rose", Hoop("Square").get());
    // Titles are checked after a pagination, and a change to ownTitles needs another one before it
    // shows in the records.
    EXPECT_GT(Paginate(view), 0);
    ASSERT_EQ(view->_designs.size(), 3u);
    EXPECT_EQ(view->_designs[0].title, L"Rose 1 of 3");
    EXPECT_EQ(view->_designs[1].title, L"Rose 2 of 3");
    EXPECT_EQ(view->_designs[2].title, L"Rose 3 of 3");
    // One title for three records: the first takes it, while the second keeps its number out of
    // three.
    view->ownTitles = {L"first.qh4"};
    Paginate(view);
    EXPECT_EQ(view->_designs[0].title, L"first.qh4");
    EXPECT_EQ(view->_designs[1].title, L"Rose 2 of 3");

    auto single = Foundation::Make<TestView>();
    single->initWithDesignsCommon(PrintWorksheetView::preparePrintDesignsWithDesign(Zigzag(100)), L"Rose",
                                  Hoop("Square").get());
    Paginate(single);
    // A lone record carries the plain document title, without "1 of 1".
    EXPECT_EQ(single->_designs[0].title, L"Rose");
    // Printed with the view's hoop.
    const auto p = single->WorksheetParams(single->_designs[0], single->_hoop.get());
    // The printed name states the hoop's size, not the identifier "Square" that it was looked up
    // by.
    EXPECT_EQ(p.hoopName, L"100 x 100 mm");
    EXPECT_EQ(p.hoopSize, (SizeI{1000, 1000}));
}

TEST_F(Worksheets, HoopPartsAreListedTurnedFirstForAWideHoopWithTheirColoursSwapped)
{
    auto view = Foundation::Make<TestView>();
    view->initWithDesignsCommon(PrintWorksheetView::preparePrintDesignsWithDesign(Zigzag(100)), L"Rose",
                                Hoop("Wide").get());
    ASSERT_NE(view->_hoop, nullptr);
    const auto p = view->WorksheetParams(view->_designs[0], view->_hoop.get());
    EXPECT_TRUE(p.showHoopParts);
    ASSERT_EQ(p.hoopPartRects.size(), 4u);
    // The two parts overlap between x = -100 and x = 100. Together they span -1300 to 1300 and
    // -750 to 750, which agrees with the hoop size of 2600 x 1500 expected below.
    const RectI first{-1300, -750, 100, 750}, second{-100, -750, 1300, 750};
    // A quarter turn that takes a point (x, y) to (-y, x). The first part {-1300, -750, 100, 750}
    // becomes {-750, -1300, 750, 100}; the edges are reordered so that left stays below right and
    // top below bottom.
    const auto turned = [](RectI r) { return RectI{-r.bottom, r.left, -r.top, r.right}; };
    // Two parts give four rectangles: the turned pair first, then the same pair as it lies in the
    // hoop.
    EXPECT_EQ(p.hoopPartRects[0], turned(first));
    EXPECT_EQ(p.hoopPartRects[1], turned(second));
    EXPECT_EQ(p.hoopPartRects[2], first);
    EXPECT_EQ(p.hoopPartRects[3], second);
    // There is one colour for each part, not for each rectangle, so two colours serve all four
    // entries.
    ASSERT_EQ(p.hoopPartColours.size(), 2u);
    // Swapping exchanges the lowest and the third byte and leaves the middle one: 0x123456 becomes
    // 0x563412, and 0x0000FF becomes 0xFF0000.
    EXPECT_EQ(p.hoopPartColours[0], 0x00563412u);
    EXPECT_EQ(p.hoopPartColours[1], 0x00FF0000u);
    EXPECT_EQ(p.hoopSize, (SizeI{2600, 1500}));
    EXPECT_EQ(p.hoopName, L"260 x 150 mm");
}

// Reads a worksheet's parameters while a print operation lays the pages out.
class Reader : public TestView {
public:
    // Runs the view's own step first and then reads the parameters. At this point the print
    // operation is under way, so WorksheetParams sees the job's options; the same call outside a
    // job gives the defaults.
    void addPrintModules() override
    {
        TestView::addPrintModules();
        params = WorksheetParams(_designs[0], nullptr);
        ++reads;
    }
    PM::PrintModule::DesignWorksheetParams params;
    // Counts the layouts that reached the override. A test checks it before trusting params, which
    // would otherwise still hold their initial values.
    int reads = 0;
};

TEST_F(Worksheets, OptionsOfTheJobSetTheWorksheet)
{
    // One row of the table: the two option values as the job holds them, and what the worksheet
    // should make of them.
    struct Case {
        Foundation::Value scale, grid;
        double expectedScale;
        bool fit;
        int32_t expectedGrid;
    };
    // Scale is a percentage, so 75 gives 0.75 and 250 gives 2.5, with 100.0 as the upper limit.
    // Only -1 means fit to page; another negative such as -5 falls back to 1.0 without fitting.
    // The grid falls back to 100 for -1 and 0, and stops at 10000.
    const Case cases[] = {
        {Foundation::Value(75), Foundation::Value(100), 0.75, false, 100},
        {Foundation::Value(-1), Foundation::Value(-1), 1.0, true, 100},
        {Foundation::Value(-5), Foundation::Value(50), 1.0, false, 50},
        {Foundation::Value(250), Foundation::Value(0), 2.5, false, 100}, // a zero grid falls back
        {Foundation::Value(0), Foundation::Value(200), 1.0, false, 200}, // a zero scale falls back
        {Foundation::Value(99999), Foundation::Value(99999), 100.0, false, 10000},
        {Foundation::Value("text"), Foundation::Value(), 1.0, false, 100}, // wrong kinds: defaults
    };
    for (const Case& c : cases) {
        // A new view for each row, so that the read and layout counts start from zero.
        auto view = Foundation::Make<Reader>();
        view->initWithDesignsCommon(PrintWorksheetView::preparePrintDesignsWithDesign(Zigzag(100)), L"Rose", nullptr);
        // The remaining options are set opposite to the defaults checked at the end of the test,
        // so an option that was ignored would show.
        EXPECT_GT(Paginate(view, {{"qorPrintingScaleDesign", c.scale},
                                  {"qorPrintingGridSize", c.grid},
                                  {"qorPrintingUnitsMetric", Foundation::Value(0)},
                                  {"qorPrintingDesignFlipped", Foundation::Value(true)},
                                  {"qorPrintingExportOptions", Foundation::Value(false)}}),
                  0);
        ASSERT_EQ(view->reads, 1);
        const auto& p = view->params;
        EXPECT_DOUBLE_EQ(p.scale, c.expectedScale) << c.scale.AsString();
        EXPECT_EQ(p.fitToPage, c.fit);
        EXPECT_EQ(p.gridSpacing, c.expectedGrid);
        EXPECT_FALSE(p.metric);
        EXPECT_EQ(p.flipType, PM::PrintModule::DesignWorksheetParams::FlipType::Flipped);
        EXPECT_FALSE(p.showHoopInfo); // no hoop
        EXPECT_FALSE(p.showExportOptions);
        EXPECT_EQ(view->layoutCount(), 1);
    }
    // Outside a print job the table's defaults apply.
    auto view = Foundation::Make<Reader>();
    // No pagination here: the parameters are asked for directly, with no job whose dictionary
    // could answer. Options left over from the rows above would show as imperial units or a
    // flipped design.
    view->initWithDesignsCommon(PrintWorksheetView::preparePrintDesignsWithDesign(Zigzag(100)), L"Rose", nullptr);
    const auto p = view->WorksheetParams(view->_designs[0], nullptr);
    EXPECT_DOUBLE_EQ(p.scale, 1.0);
    EXPECT_TRUE(p.metric);
    EXPECT_EQ(p.flipType, PM::PrintModule::DesignWorksheetParams::FlipType::None);
}

TEST_F(Worksheets, WithoutAHoopTheAreaComesFromTheDesignsGrown)
{
    auto view = Foundation::Make<TestView>();
    // The second record is empty on purpose; it shows what the area becomes when there are no
    // stitches to measure.
    view->initWithDesignsCommon({PrintDesign(Zigzag(100, EmbSubDesignType::Embroidery, {500, 300}), nullptr, {}, {}, {}),
                                 PrintDesign()},
                                L"Rose", Hoop("NotInTheCatalogue").get());
    // An identifier that the catalogue does not hold leaves the view without a hoop, although a
    // size is still answered below.
    EXPECT_EQ(view->_hoop, nullptr);
    EXPECT_EQ(view->hoopSize(), (SizeI{3600, 3500}));
    const auto p = view->WorksheetParams(view->_designs[0], nullptr);
    EXPECT_EQ(p.hoopCentre, (PointI{500, 300}));
    // The width is checked as a range, so the test does not depend on the exact bounds of the
    // zigzag's stitches.
    EXPECT_GE(p.hoopSize.width, 220);
    EXPECT_LE(p.hoopSize.width, 240);
    // A record with nothing in it: the 20 x 20 square round the origin.
    const auto empty = view->WorksheetParams(view->_designs[1], nullptr);
    EXPECT_EQ(empty.hoopSize, (SizeI{20, 20}));
    EXPECT_EQ(empty.hoopCentre, (PointI{0, 0}));
    // The override takes the place of the measured area, even for the empty record: 0 to 1000 by 0
    // to 400 gives 1000 x 400.
    view->setOverrideDesignArea(RectI{0, 0, 1000, 400});
    EXPECT_EQ(view->WorksheetParams(view->_designs[1], nullptr).hoopSize, (SizeI{1000, 400}));
}

TEST_F(Worksheets, ARecordsOwnHoopGivesNameSizeAndParts)
{
    auto view = Foundation::Make<TestView>();
    auto records = PrintWorksheetView::preparePrintDesignsWithDesigns({Zigzag(100), Zigzag(200)}, {}, {}, {}, {}, {}, false);
    records[1].SetHoop(Hoop("Wide").get());
    view->initWithDesignsCommon(records, L"Rose", Hoop("Square").get());
    // The view's square hoop is passed in, but the record's own wide hoop wins over it.
    const auto own = view->WorksheetParams(view->_designs[1], view->_hoop.get());
    EXPECT_EQ(own.hoopName, L"260 x 150 mm");
    EXPECT_EQ(own.hoopSize, (SizeI{2600, 1500}));
    EXPECT_TRUE(own.showHoopParts);
    // The first record has no hoop of its own, so the hoop passed in is used.
    const auto viewHoop = view->WorksheetParams(view->_designs[0], view->_hoop.get());
    EXPECT_EQ(viewHoop.hoopSize, (SizeI{1000, 1000}));
    EXPECT_FALSE(viewHoop.showHoopParts);
}

TEST_F(Worksheets, OverviewsComeFirstOnlyWhenAllowed)
{
    // Lays out a new view for one combination and returns its page count. The picture and its
    // pixels are locals that outlive the Paginate call, so the view may point to them meanwhile.
    const auto pages = [&](size_t records, bool picture, bool overview, bool allowed) {
        auto view = Foundation::Make<TestView>();
        std::vector<PrintDesign::SubDesign> designs;
        for (size_t i = 0; i < records; ++i)
            designs.push_back(Zigzag(100 + int(i)));
        Graphics::Image image;
        // Sixteen pixels fill the 4 x 4 picture. In ABGR order 0xFF00FF00 is opaque green.
        std::vector<uint32_t> pixels(16, 0xFF00FF00u);
        QorSoftware::Graphics::NSImageFromABGR(image, 4, 4, pixels.data(), true, QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                               QorSoftware::Graphics::eNSImageNotFlipped);
        view->initWithDesigns(designs, L"Rose", nullptr, picture ? &image : nullptr, RectI{-500, -500, 500, 500});
        view->printMultipleDesignsOverview = allowed;
        return Paginate(view, {{"qorPrintingOverview", Foundation::Value(overview)}});
    };
    // The page counts without an overview. The checks below compare against these, so they hold
    // however many pages a record takes.
    const int64_t one = pages(1, false, true, true), two = pages(2, false, false, true);
    EXPECT_EQ(pages(1, true, true, true), one + 1);   // the picture overview
    EXPECT_EQ(pages(2, false, true, true), two + 1);  // the designs' overview
    EXPECT_EQ(pages(2, false, true, false), two);     // not allowed
    EXPECT_EQ(pages(1, true, false, true), one);      // switched off
}

TEST_F(Worksheets, OddInputStillLaysOutPages)
{
    std::wstring title(10000, L'R');
    // Since 97 leaves 1 when divided by 32, the steps 0, 97, 194 and so on give the characters 0,
    // 1, 2 up to 31 and round again. The title thus holds each control character several times, a
    // NUL at the very start included.
    for (size_t i = 0; i < title.size(); i += 97)
        title[i] = wchar_t(i % 32); // control characters among the letters
    Graphics::Image tiny;
    const uint32_t pixel = 0xFF0000FFu;
    ASSERT_TRUE(QorSoftware::Graphics::NSImageFromABGR(tiny, 1, 1, &pixel, true, QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                       QorSoftware::Graphics::eNSImageNotFlipped));
    // A hoop without a catalogue, a 1 x 1 picture, an empty record and a huge title.
    const auto noDatabase = QORHoopIdentifier::hoopWithIdentifier("Square", true, nullptr);
    auto view = Foundation::Make<TestView>();
    view->initWithDesigns({PrintDesign(Zigzag(100), nullptr, {}, {}, {}), PrintDesign()}, title, noDatabase.get(), &tiny,
                          0.f, RectI{-100, -100, 100, 100}, true);
    EXPECT_EQ(view->_hoop, nullptr);
    const int64_t pages = Paginate(view);
    EXPECT_GT(pages, 0);
    EXPECT_LE(pages, 999);
    // The process id in the name keeps test runs that go on at the same time from writing the same
    // file.
    const fs::path pdf = fs::temp_directory_path() / ("qor-odd-worksheets-" + std::to_string(getpid()) + ".pdf");
    // Pagination only lays the pages out. Running the operation to a PDF also draws them, with the
    // odd title and the tiny picture.
    auto op = AppKit::PrintOperation::PdfOperationWithView(view, pdf.string());
    EXPECT_TRUE(op->RunOperation()) << op->Message();
    EXPECT_GT(fs::file_size(pdf), 0u);
    fs::remove(pdf);
}

TEST_F(Worksheets, APrintedJobIsLaidOutAgainOnEachOptionAndKeepsItsOwnerOptions)
{
    const fs::path folder = fs::temp_directory_path() / ("qor-worksheet-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The harness gives the test a config folder of its own.
    Foundation::UserDefaults defaults("com.skeinhub.test.worksheets");
    // The settings reach the defaults through a pointer, so defaults is declared first and
    // destroyed last.
    PrintSettings settings([&] { return &defaults; });
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 600, 400));
    window->OrderFront();
    auto view = Foundation::Make<TestView>();
    view->initWithDesignsCommon(PrintWorksheetView::preparePrintDesignsWithDesigns({Zigzag(300), Zigzag(400)}, {}, {},
                                                                                   {}, {}, {}, false),
                                L"Rose", Hoop("Wide").get());
    view->allowPrintAsIndividualDesign = false;
    // Two separate objects serve as the owners under which the settings are kept.
    const auto document = std::make_shared<int>(1), second = std::make_shared<int>(2);
    auto accessory = PrintAccessoryVC::initWithOverview();
    const std::string pdf = (folder / "worksheets.pdf").string();
    int layoutsWhileOpen = 0;
    // The answer is queued before the job starts, because the panel asks for it while the
    // operation runs.
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        EXPECT_EQ(r.kind, AppKit::ModalRequest::Kind::PrintPanel);
        EXPECT_TRUE(accessory->LocalizedSummaryItems().empty());
        // The accessory as the panel shows it: its controls edit the job.
        auto panelWindow = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 400, 500));
        panelWindow->SetContentView(accessory->GetView());
        panelWindow->OrderFront();
        // Taken once the panel is up, so that only the layouts caused by the edits below are
        // counted.
        const int before = view->layoutCount();
        auto grid = std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*panelWindow, "qorPrintingGridDesign"));
        auto scale = harness.ViewWithIdentifier(*panelWindow, "qorPrintingScaleDesign");
        EXPECT_NE(harness.ViewWithIdentifier(*panelWindow, "qorPrintingOverview"), nullptr);
        // An ASSERT cannot be used in a lambda that returns a value. Cancelling instead makes the
        // job report false, which fails the check after the run.
        if (!grid || !scale)
            return long(AppKit::kModalResponseCancel);
        harness.Click(grid);
        // The double click selects the old number, so the typed 75 replaces it, and the return
        // character commits it.
        harness.Click(scale, 2);
        harness.Type("75\r");
        layoutsWhileOpen = view->layoutCount() - before;
        auto& info = *r.printPanel->GetPrintInfo();
        EXPECT_FALSE(info.Dictionary().at("qorPrintingGridDesign").AsBool());
        EXPECT_EQ(info.Dictionary().at("qorPrintingScaleDesign").AsInteger(), 75);
        // Saving to a path turns the job into a PDF file, so no printer is needed.
        info.SetDisposition(AppKit::JobDisposition::Save);
        info.SetSavePath(pdf);
        panelWindow->Close();
        return long(AppKit::kModalResponseOK);
    });
    // Empty until the callback runs, which tells a job that never reported from one that reported
    // false.
    std::optional<bool> printed;
    WorksheetPrintJob job{view, document, accessory, {}, nullptr, &settings};
    RunWorksheetPrintOperation(job, window, [&](bool ok) { printed = ok; });
    harness.RunUntilIdle();
    ASSERT_TRUE(printed.has_value());
    EXPECT_TRUE(*printed);
    EXPECT_GE(layoutsWhileOpen, 2); // each option laid the preview out again

    if (QorTest::HaveTool("pdfinfo") && QorTest::HaveTool("pdftotext")) {
        const auto info = QorTest::RunCommand("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.output.find("Pages:"), std::string::npos) << info.output;
        const std::string text = QorTest::RunCommand("pdftotext -layout '" + pdf + "' -").output;
        EXPECT_NE(text.find("Rose 1 of 2"), std::string::npos) << text;
        EXPECT_NE(text.find("Rose 2 of 2"), std::string::npos);
        EXPECT_NE(text.find("75%"), std::string::npos);
    }

    // The next document starts where the printed one stopped; the first keeps its own.
    Foundation::ValueDictionary next;
    // Nothing has been stored for the second owner yet, so what it reads comes from the last
    // printed job.
    settings.readSettingsForObject(second, next);
    EXPECT_FALSE(next.at("qorPrintingGridDesign").AsBool());
    EXPECT_EQ(next.at("qorPrintingScaleDesign").AsInteger(), 75);
    // Storing 120 for the second owner must leave the first owner's 75 as it was.
    settings.storeSettingsForObject(second, {{"qorPrintingScaleDesign", Foundation::Value(120)}});
    EXPECT_EQ(settings.getStoreForObject(document).at("qorPrintingScaleDesign").AsInteger(), 75);

    // A cancelled print stores nothing.
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        // Changes the option and then cancels. A 10 in the first owner's store afterwards would
        // mean that the cancelled edit had been kept.
        r.printPanel->GetPrintInfo()->Dictionary()["qorPrintingScaleDesign"] = Foundation::Value(10);
        return long(AppKit::kModalResponseCancel);
    });
    // Cleared so that the first run's result cannot pass for the second's.
    printed.reset();
    RunWorksheetPrintOperation(job, window, [&](bool ok) { printed = ok; });
    harness.RunUntilIdle();
    ASSERT_TRUE(printed.has_value());
    EXPECT_FALSE(*printed);
    EXPECT_EQ(settings.getStoreForObject(document).at("qorPrintingScaleDesign").AsInteger(), 75);
    fs::remove_all(folder);
}

} // namespace
