// The split project assistant's pages: the split page's delayed preview, hoop filter and
// option tags; the save page's numbered files, replace question, SHV path, single
// section, failed split and read-only folder; the print page's overview PDF, template
// pages, worksheet shifts and kept options.
#include "SkeinhubUI1/SplitAssistants/tests/SplitTestSupport.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Export/Printing/PrintSettings.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/PrintViews/SPAPrintViews.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAPrintOptionsVC.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPASaveEmbroideryVC.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPASplitEmbroideryVC.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SplitProjectAssistant.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace SplitTest;
using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::Value;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::SizeI;
using QorSoftware::SplitAssistants::MultiPositionSet;
namespace fs = std::filesystem;
namespace EE2 = QorSoftware::ExportEmbroideryOSX;

// Shared ground for the page tests. Present opens the assistant, Next and Current move to a page
// and fetch it, and StartExport drives the save page's export. The modal answers run inside the
// harness, so what they see is left in kinds and alerts for the test to check afterwards.
class SplitAssistantTest : public Fixture {
protected:
    // The editor's assistant on the design, shown as a sheet, on the 100 mm hoop with the overlap.
    std::shared_ptr<SplitProjectAssistant> Present(int width, int height, double overlap = 500)
    {
        // Rows 100 apart keep the stitch count low while the block still reaches its full size.
        // The file name matters: the save page builds its proposed name from "Quilt".
        auto assistant = SplitProjectAssistant::initWithDesign(CentredBlock(width, height, 100), nullptr, "Quilt.qh4");
        // Hoop and overlap go into the model before the sheet opens and the harness runs, so
        // whatever showing the first page starts already works with them. The overlap here is in
        // 0.1 mm, so the default 500 is 50 mm.
        assistant->model()->setHoopId(CatalogueHoop("H100"));
        assistant->model()->setOverlap(overlap);
        // Held by the fixture because the sheet needs its parent after this method returns. A
        // second call replaces it, so a test that loops ends the earlier sheet first.
        parent = Make<Window>(QorPlatform::Foundation::MakeRect(0, 0, 900, 700));
        parent->OrderFront();
        parent->BeginSheet(assistant->GetWindow(), [](long) {});
        harness.RunUntilIdle();
        return assistant;
    }
    void Next(SplitProjectAssistant& a)
    {
        // A press does not guarantee a new page: after a split that fails, the split page is in
        // front again. Callers therefore check the result through Current.
        harness.Click(a.button3());
        harness.RunUntilIdle();
    }
    template <class T> static std::shared_ptr<T> Current(const SplitProjectAssistant& a)
    {
        // Null when the page in front is of another type, so an ASSERT_TRUE on the result also
        // checks which page is showing.
        return std::dynamic_pointer_cast<T>(a.currentPage());
    }
    // Presses Save Embroidery… on the save page, picks the format and confirms the dialog.
    void StartExport(SplitProjectAssistant& a, EE2::EFormats format)
    {
        auto sheet = a.GetWindow();
        harness.Click(harness.ViewWithIdentifier(*sheet, "exportBtn"));
        harness.RunUntilIdle();
        auto dialog = sheet->AttachedSheet();
        // A failed ASSERT leaves this helper but not the test that called it. The test then goes
        // on to its own checks without an export having run.
        ASSERT_TRUE(dialog);
        auto popup = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*dialog, "formatPopup"));
        ASSERT_TRUE(popup && popup->SelectItemWithTag(format));
        // Selecting the item in code is followed by the two steps of a user's choice: the tag goes
        // to the bound value, then the popup's action is sent.
        PushBindingValue(*popup, "selectedTag", Value(int64_t(format)));
        popup->SendAction();
        harness.RunUntilIdle();
        // Confirming leads to the save panel and the alerts, so their answers must be queued
        // before StartExport is called.
        harness.Click(harness.ViewWithIdentifier(*dialog, "okButton"));
        harness.RunUntilIdle();
        // Gives a longer run up to three more passes while answers are still waiting. The limit
        // matters when a test queues more answers than the export asks for, as the loop would
        // otherwise not end.
        for (int pass = 0; pass < 3 && harness.PendingAnswers() > 0; ++pass)
            harness.RunUntilIdle();
    }
    // Answers the save panel with the file and every alert with the code, recording them.
    void AnswerSaveAndAlerts(const std::string& file, long alertCode, int count = 3)
    {
        // One handler serves panels and alerts alike, so the count is all that has to fit the run
        // and not the order in which the two kinds come.
        for (int i = 0; i < count; ++i)
            harness.AnswerModal([this, file, alertCode](ModalRequest& r) {
            // Noted before the branches, so a save panel is on record as well as an alert.
            kinds.push_back(r.kind);
            if (r.kind == ModalRequest::Kind::SavePanel) {
                r.panel->SetURLs({file});
                return long(kModalResponseOK);
            }
            if (r.alert)
                alerts.push_back(r.alert->MessageText());
            return alertCode;
        });
    }
    static std::string TextOf(Window& window, const char* id, Headless::Harness& h)
    {
        // A missing field and an empty one both read as "", so a test that expects text fails on
        // either without a null access.
        auto field = std::dynamic_pointer_cast<TextField>(h.ViewWithIdentifier(window, id));
        return field ? field->StringValue() : std::string();
    }

    std::shared_ptr<Window> parent;
    std::vector<ModalRequest::Kind> kinds;
    std::vector<std::string> alerts;
    // Made anew for each test, as gtest builds a fixture object per test. The passes of a loop
    // inside one test share it, so they use different extensions or subfolders.
    QorTest::TempFolder folder{"qor-split-assistant"};
};

TEST_F(SplitAssistantTest, OverlapEditsDrawOnePreviewAfterTheDelayWhileMethodDrawsAtOnce)
{
    // 148 mm across a 100 mm hoop with 50 mm overlap needs two hoopings, so there is a split to
    // preview.
    auto assistant = Present(1480, 780);
    auto page = Current<SPASplitEmbroideryVC>(*assistant);
    ASSERT_TRUE(page);
    // Opening the page has already drawn at least once, so the later counts are taken relative to
    // this one.
    const int shown = page->previewCount();
    EXPECT_GE(shown, 1);
    page->setOverlap(40);
    harness.Advance(0.5);
    // The second edit comes 0.5 s after the first. At 1.0 s nothing new has been drawn and at 1.4
    // s there is exactly one more preview, so both edits share it.
    page->setOverlap(45);
    harness.Advance(0.5);
    EXPECT_EQ(page->previewCount(), shown);
    // The page takes millimetres and the model holds 0.1 mm, so 45 becomes 450. The model has the
    // new value while the preview is still waiting.
    EXPECT_EQ(assistant->model()->overlap(), 450);
    harness.Advance(0.4);
    EXPECT_EQ(page->previewCount(), shown + 1);
    // Tags count from 1 and the model's methods from 0, so tag 2 is stored as 1. No time is
    // advanced before the next check, which shows that this preview does not wait.
    page->setSplitMethodTag(2);
    page->onSplitMethodChanged(nullptr);
    EXPECT_EQ(page->previewCount(), shown + 2);
    EXPECT_EQ(assistant->model()->method(), 1);
    EXPECT_TRUE(page->isStraightLineMethodSelected());
}

TEST_F(SplitAssistantTest, ThePickerFilterRefusesEveryMultiPositionHoop)
{
    for (const auto& hoop : catalogue->GetHoops()) {
        SCOPED_TRACE(hoop.id);
        // These are the catalogue entries with a multi-position type. Another such hoop added to
        // the test catalogue has to be named here too.
        const bool multi = hoop.id == "Side1" || hoop.id == "Stack1" || hoop.id == "Stack4";
        EXPECT_EQ(SplitPageAcceptsHoop(hoop), !multi);
    }
}

TEST_F(SplitAssistantTest, LeavingTheSplitPageWritesTheChosenTagsAndKeepsUnchosenOnes)
{
    struct Case {
        int64_t compensationTag, connectionTag;
        int compensation, connection;
    };
    // Tags are one above the stored values and 0 means nothing chosen. Case {1, 1} stores 0 and 0,
    // case {0, 0} leaves the model's 2 and 1 as they were, and in the last case connection tag 7
    // leaves the 1 in place.
    for (const Case c : {Case{0, 0, 2, 1}, Case{1, 1, 0, 0}, Case{3, 2, 2, 1}, Case{2, 7, 1, 1}}) {
        SCOPED_TRACE(c.compensationTag);
        auto model = std::make_shared<SPAModel>(CentredBlock(1480, 780), nullptr, CatalogueHoop("H100"), 500);
        model->setCompensation(2);
        model->setDivivirion(1);
        // The page is made after the model is filled because its tags start from the model:
        // compensation 2 shows as tag 3 and connection 1 as tag 2.
        auto page = Make<SPASplitEmbroideryVC>(model);
        EXPECT_EQ(page->compensationTag(), 3);
        EXPECT_EQ(page->connectionTag(), 2);
        page->setCompensationTag(c.compensationTag);
        page->setConnectionTag(c.connectionTag);
        page->setAlignStitchStyleTag(2);
        EXPECT_TRUE(page->nextPagePressed());
        EXPECT_EQ(model->compensation(), c.compensation);
        EXPECT_EQ(model->connection(), c.connection);
        // Unlike the other two, the alignment tag is stored as it is, with no step down by one.
        EXPECT_EQ(model->alignment(), 2);
    }
}

TEST_F(SplitAssistantTest, SectionsAreSavedAsNumberedFilesNamedAfterTheDesign)
{
    struct Case {
        int width, height;
        size_t sections;
        EE2::EFormats format;
        const char* extension;
    };
    // A further 100 mm hooping adds 50 mm, so 148 mm takes two and 148 x 148 mm gives 2 x 2 = 4
    // sections. For 248 x 198 mm it is 4 across (100 + 3 x 50 = 250) and 3 down (200), which makes
    // 12 and reaches two-digit numbers.
    for (const Case c : {Case{1480, 1480, 4, EE2::ePes, "pes"}, Case{2480, 1980, 12, EE2::eVp3, "vp3"}}) {
        SCOPED_TRACE(c.sections);
        auto assistant = Present(c.width, c.height);
        Next(*assistant);
        auto page = Current<SPASaveEmbroideryVC>(*assistant);
        ASSERT_TRUE(page);
        ASSERT_EQ(assistant->model()->splittedDesignCount(), c.sections);
        const std::string chosen = folder.path().string() + "/Quilt Exported." + c.extension;
        std::string proposed;
        // The handler refers to locals of this pass, so it must be used up before the pass ends.
        // It reads the proposed name before it sets the answer.
        harness.AnswerModal([&](ModalRequest& r) {
            if (r.kind == ModalRequest::Kind::SavePanel) {
                proposed = r.panel->NameFieldStringValue();
                r.panel->SetURLs({chosen});
                return long(kModalResponseOK);
            }
            return 1000L;
        });
        StartExport(*assistant, c.format);
        // The proposal is the design's name without .qh4, and without an extension for the chosen
        // format.
        EXPECT_EQ(proposed, "Quilt Exported");
        EXPECT_TRUE(page->hasBeenExported());
        for (size_t i = 1; i <= c.sections; ++i) {
            // The number goes between the chosen name and its extension, padded to two digits: _01
            // to _09, then _10.
            const std::string name = "Quilt Exported_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "." + c.extension;
            EXPECT_TRUE(fs::exists(folder.path() / name)) << name;
        }
        EXPECT_FALSE(fs::exists(folder.path() / ("Quilt Exported_" + std::to_string(c.sections + 1) + "." + c.extension)));
        // Ends the sheet before the next pass puts a new window in parent.
        parent->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
    }
}

TEST_F(SplitAssistantTest, OneReplaceQuestionARunAndItsCancelWritesNothingFurther)
{
    struct Case {
        long answer; // 1000 OK, 1001 Cancel
        bool written;
    };
    for (const Case c : {Case{1001, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.answer);
        // A folder for each answer, since the cancelled run leaves its first section behind and
        // would disturb the files of the next one.
        const fs::path dir = folder.path() / std::to_string(c.answer);
        fs::create_directories(dir);
        // The old files hold three bytes, so a size above 3 later shows that a file was replaced.
        for (const char* existing : {"Quilt Exported_02.vp3", "Quilt Exported_03.vp3"})
            std::ofstream(dir / existing) << "old";
        auto assistant = Present(1480, 1480);
        Next(*assistant);
        auto page = Current<SPASaveEmbroideryVC>(*assistant);
        ASSERT_TRUE(page);
        // Both lists belong to the fixture and would otherwise carry the first pass's entries into
        // the second.
        kinds.clear();
        alerts.clear();
        // Two answers cover the run: the save panel and one question. Section 03 exists as well
        // but brings no question of its own.
        AnswerSaveAndAlerts((dir / "Quilt Exported.vp3").string(), c.answer, 2);
        StartExport(*assistant, EE2::eVp3);
        ASSERT_EQ(alerts.size(), 1u); // the question, and no error after a cancel
        // The first clash is named, in curly quotes written as UTF-8 bytes.
        EXPECT_EQ(alerts[0], "\xE2\x80\x9CQuilt Exported_02.vp3\xE2\x80\x9D already exists. Do you want to replace it?");
        // Section 01 had no old file and is written before the question comes up at 02, so it is
        // there after a cancel too. Sections 02 to 04 depend on the answer.
        EXPECT_TRUE(fs::exists(dir / "Quilt Exported_01.vp3"));
        EXPECT_EQ(fs::file_size(dir / "Quilt Exported_02.vp3") > 3, c.written);
        EXPECT_EQ(fs::file_size(dir / "Quilt Exported_03.vp3") > 3, c.written);
        EXPECT_EQ(fs::exists(dir / "Quilt Exported_04.vp3"), c.written);
        EXPECT_EQ(page->hasBeenExported(), c.written);
        parent->EndSheet(assistant->GetWindow(), 0);
        harness.RunUntilIdle();
    }
}

TEST_F(SplitAssistantTest, ShvNeverAsksForAFileName)
{
    auto assistant = Present(1480, 780);
    Next(*assistant);
    kinds.clear();
    // The queued answer could serve a save panel as well. If one came up, its kind would be
    // recorded and the loop below would fail.
    AnswerSaveAndAlerts(folder.path().string() + "/x.shv", 1000, 1);
    StartExport(*assistant, EE2::eShv);
    for (const auto kind : kinds)
        EXPECT_NE(kind, ModalRequest::Kind::SavePanel);
    EXPECT_FALSE(assistant->model()->splittedDesigns().empty());
}

TEST_F(SplitAssistantTest, AReadOnlyFolderShowsTheExportErrorAndLeavesThePageUnsaved)
{
    // The superuser can write whatever the permission bits say, so the export would succeed and
    // the test would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const fs::path dir = folder.path() / "locked";
    fs::create_directories(dir);
    // Read and execute let the owner list and enter the folder, but creating a file in it fails.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto assistant = Present(1480, 780);
    Next(*assistant);
    auto page = Current<SPASaveEmbroideryVC>(*assistant);
    alerts.clear();
    // The first answer is for the save panel, the second for the error alert that follows.
    AnswerSaveAndAlerts((dir / "Quilt.vp3").string(), 1000, 2);
    StartExport(*assistant, EE2::eVp3);
    // Restored as soon as the export is over, so the folder does not stay locked when a check
    // below fails.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_FALSE(page->hasBeenExported());
    EXPECT_FALSE(alerts.empty());
}

TEST_F(SplitAssistantTest, NavigationStopsAtTheEndsAndAFailedSplitReturnsToTheSplitPage)
{
    auto assistant = Present(1480, 780);
    Next(*assistant);
    auto page = Current<SPASaveEmbroideryVC>(*assistant);
    ASSERT_TRUE(page);
    auto sheet = assistant->GetWindow();
    // 148 mm takes two hoopings across and 78 mm fits one down, hence two sections. The text
    // counts from 1 while designIndex counts from 0.
    EXPECT_EQ(TextOf(*sheet, "navigationInfoTF", harness), "Section 1 of 2");
    EXPECT_TRUE(page->isFirstDesign());
    EXPECT_FALSE(page->isLastDesign());
    // Previous on the first section and Next on the last leave the index where it is, with no wrap
    // to the other end.
    page->onNavPreviousPressed(nullptr);
    EXPECT_EQ(page->designIndex(), 0u);
    page->onNavLastPressed(nullptr);
    page->onNavNextPressed(nullptr);
    EXPECT_EQ(page->designIndex(), 1u);
    EXPECT_EQ(TextOf(*sheet, "navigationInfoTF", harness), "Section 2 of 2");
    EXPECT_TRUE(page->isLastDesign());
    EXPECT_NE(TextOf(*sheet, "stitchCountTF", harness), "");
    page->onNavFirstPressed(nullptr);
    EXPECT_EQ(page->designIndex(), 0u);

    // Back to the split page; a hoop of 0 x 0, and a design that needs no second hooping,
    // give no split: the save page sends the user back.
    for (bool zeroHoop : {true, false}) {
        // Both passes start by going back, so the save page has to be in front whenever the loop
        // body begins.
        harness.Click(assistant->button2());
        harness.RunUntilIdle();
        ASSERT_TRUE(Current<SPASplitEmbroideryVC>(*assistant));
        if (zeroHoop)
            assistant->model()->setHoopId(QORHoopIdentifier::enterSizeHoopWithWidth(0, 0));
        else
            assistant->model()->setHoopId(CatalogueHoop("UniLarge3"));
        // The split fails for opposite reasons: a 0 x 0 hoop can hold nothing, and the 200 x 260
        // mm hoop takes the whole 148 x 78 mm design.
        Next(*assistant);
        EXPECT_TRUE(Current<SPASplitEmbroideryVC>(*assistant)) << zeroHoop;
        if (zeroHoop) {
            // Forward again once the hoop is usable.
            assistant->model()->setHoopId(CatalogueHoop("H100"));
            Next(*assistant);
            ASSERT_TRUE(Current<SPASaveEmbroideryVC>(*assistant));
        }
    }
}

TEST_F(SplitAssistantTest, OverviewPdfNamesEverySectionOfAThreeByTwoSplit)
{
    if (!QorTest::HaveTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils missing";
    // 198 mm needs 100 + 2 x 50 = 200 mm, so three across, and 148 mm needs two down: six
    // sections, listed as 01 to 06.
    auto model = std::make_shared<SPAModel>(CentredBlock(1980, 1480, 100), nullptr, CatalogueHoop("H100"), 500);
    model->setFilename("Quilt.qh4");
    ASSERT_EQ(model->hoopCountX(), 3u);
    ASSERT_EQ(model->hoopCountY(), 2u);
    // The split runs before the page is made, so the overview has finished sections to list.
    ASSERT_EQ(model->splitDesign(), SPAModel::SplitDone);
    auto page = Make<SPAPrintOptionsVC>(model);
    const std::string pdf = folder.path().string() + "/overview.pdf";
    ASSERT_TRUE(PrintOperation::PdfOperationWithView(page->MakeOverviewView(), pdf)->RunOperation());
    // The dash sends the text to standard output, and errors join it there so that a failure
    // message shows them.
    const auto text = QorTest::RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
    ASSERT_TRUE(text.ok()) << text.output;
    // No alignment was set on the model, so "Corner" is what a new model prints.
    for (const char* expected : {"Split Information", "Overview of Quilt", "01", "02", "03", "04", "05", "06",
                                 "Alignment Stitches: Corner"})
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected << "\n" << text.output;
}

TEST_F(SplitAssistantTest, TheTemplateOfALayoutLargerThanThePaperTakesSeveralSheets)
{
    struct Case {
        int side;
        bool severalSheets;
    };
    // 90 mm fits one hooping and one sheet. 480 mm needs nine hoopings each way with a 50 mm step,
    // far wider than a normal sheet of paper.
    for (const Case c : {Case{900, false}, Case{4800, true}}) {
        auto model = std::make_shared<SPAModel>(CentredBlock(c.side, c.side, 400), nullptr, CatalogueHoop("H100"), 500);
        auto view = std::dynamic_pointer_cast<SPAPrintTemplateView>(Make<SPAPrintOptionsVC>(model)->MakeTemplateView());
        ASSERT_TRUE(view);
        int64_t first = 0, count = 0;
        // The view reports its own page range, counted from 1. It works from the layout alone:
        // splitDesign has not been called.
        ASSERT_TRUE(view->KnowsPageRange(first, count));
        EXPECT_EQ(first, 1);
        EXPECT_EQ(count > 1, c.severalSheets) << count;
    }
}

TEST_F(SplitAssistantTest, MultiPositionWorksheetsShiftTheirPositionsBySetAndOrientation)
{
    // 140 x 200 mm, 20 mm overlap: half the hoop less half the overlap is 60 mm across, 90 mm down.
    const SizeI hoop{1400, 2000};
    struct Case {
        MultiPositionSet set;
        bool natural;
        PointI first, later;
    };
    // Half of 1400 less half of 200 is 600, and half of 2000 less 100 is 900. A stacked hoop
    // shifts down its length and a side-by-side one across its width; when turned, the two swap
    // axes and keep the distance that belongs to the new axis.
    for (const Case c : {Case{MultiPositionSet::Stacked, true, {0, -900}, {0, 900}},
                         Case{MultiPositionSet::Stacked, false, {-600, 0}, {600, 0}},
                         Case{MultiPositionSet::SideBySide, true, {-600, 0}, {600, 0}},
                         Case{MultiPositionSet::SideBySide, false, {0, -900}, {0, 900}}}) {
        EXPECT_EQ(MultiPositionShift(c.set, c.natural, hoop, 200, 0), c.first);
        EXPECT_EQ(MultiPositionShift(c.set, c.natural, hoop, 200, 1), c.later);
    }
    // Through the page: a stacked hoop's two sections, moved copies.
    auto model = std::make_shared<SPAModel>(CentredBlock(600, 600, 100), nullptr, CatalogueHoop("Stack1"), 200);
    // Set before the split. The 60 x 60 mm design would fit a 140 x 200 mm hoop whole, yet a
    // turnable hoop gives its two positions.
    model->setIsTurnableHoop(true);
    ASSERT_EQ(model->splitDesign(), SPAModel::SplitDone);
    ASSERT_EQ(model->splittedDesignCount(), 2u);
    auto page = Make<SPAPrintOptionsVC>(model);
    // multiHoopDesign is read after this call, since making the worksheet fills it.
    ASSERT_TRUE(page->MakeWorksheetView());
    ASSERT_EQ(page->multiHoopDesign().size(), 2u);
    const auto moved = page->multiHoopDesign()[0]->AsVShDesigns();
    const auto original = model->splittedDesigns()[0]->AsVShDesigns();
    ASSERT_FALSE(moved.empty());
    const SizeI size = model->hoopSizeI();
    // The same shift for the hoop size the model reports: half the height less half the overlap of
    // 200. The first position moves up by it and keeps its x.
    const int dy = int(size.height / 2.0 - 100);
    EXPECT_EQ(moved[0]->GetStitchAt(0).pt.y, original[0]->GetStitchAt(0).pt.y - dy);
    EXPECT_EQ(moved[0]->GetStitchAt(0).pt.x, original[0]->GetStitchAt(0).pt.x);
}

TEST_F(SplitAssistantTest, PrintOptionsAreKeptAfterAPrintAndUnchangedAfterACancel)
{
    auto model = std::make_shared<SPAModel>(CentredBlock(600, 600), nullptr, CatalogueHoop("H100"), 500);
    auto page = Make<SPAPrintOptionsVC>(model);
    // The print operation is built but not run. Calling printOperationDidRun directly lets the
    // test choose between a finished and a cancelled print.
    auto run = [&](bool grid, bool success) {
        auto info = Make<PrintInfo>();
        info->Dictionary()[kQorPrintingGridDesign] = Value(grid);
        auto operation = PrintOperation::PdfOperationWithView(page->MakeOverviewView(),
                                                              folder.path().string() + "/p.pdf", info);
        page->printOperationDidRun(operation, success);
    };
    run(true, true);
    auto stored = PrintSettings::sharedPrintSettings().getStoreForObject(page);
    EXPECT_EQ(stored[kQorPrintingGridDesign].AsBool(), true);
    ASSERT_TRUE(page->printInfo());
    run(false, false);
    // Fetched again so the check sees the store after the cancelled run. The grid was off in that
    // run, so a stored cancel would show as false.
    stored = PrintSettings::sharedPrintSettings().getStoreForObject(page);
    EXPECT_EQ(stored[kQorPrintingGridDesign].AsBool(), true);
}

} // namespace
