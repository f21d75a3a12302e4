/*
 * Drives the export dialog through a headless AppKit harness, from opening it as a sheet to
 * reading back the files it saves. ExportDialog opens the dialog over a document window and
 * records the code its sheet ends with; the save itself is a separate step,
 * finishExportWithHandler, usually started once Continue has ended the sheet. Panels, alerts and
 * popup menus are answered from a queue, so a test puts in its answers, in the order the program
 * will ask, before the step that opens them. Outcomes are read from the completion handler, the
 * stored defaults and the files on disk. SHV saves finish later and need the main loop to run.
 * BrandExport adds a catalogue of branded hoops and the steps for the hoop picker.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/BrandPages.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/FormatPages.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/OptionSheets.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ProgressController.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/RemovableDrives.h"
#include "SkeinhubUI1/Export/tests/ExportDialogFixture.h"

#include "GeometryDrawing/MeasurementFormat.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Url.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "StitchFormats/LoadSave.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace QorSoftware::ExportEmbroideryOSX;
using namespace ExportDialogTest;
using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Value;
namespace Export = QorSoftware::Export;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so comparing the result with non-empty text
// also proves that the file is still there.
std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // The stream buffer iterators take the bytes as they are; formatted reading would skip white
    // space.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A page taller than the plain one, registered for a format for one test.
class TallPage : public ExportEmbViewsBase {
    QOR_OBJECT(TallPage, ExportEmbViewsBase)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<TallPage>&) {}
    // Sets this page apart from the plain format pages, so the dialog has to fit its window to the
    // view loaded below.
    bool IsSimpleFormatPage() const override { return false; }
    // The page test derives its numbers from this size: a window height of 500 plus the dialog's
    // own part, and a minimum width of 700.
    void LoadView() override { SetView(Make<View>(MakeRect(0, 0, 700, 500))); }
    void activateView() override
    {
        // Counts how often the dialog shows this page. One instance serves each visit, so the
        // count grows over the whole test.
        ++activations;
        // Withdraws the option while the page is shown; the page test then checks that Continue
        // leaves optimizeRemoveOverlap false.
        setRemoveOverlapIsAvailable(false);
    }
    int activations = 0;
};

// Adds a document window, a plain hoop, a fixed number format and an output folder to the shared
// fixture. On the way down its own destructor and members go first, and only then does the base
// remove the hoop database and restore HOME, so the hoop here is let go while its catalogue is
// still installed.
class ExportDialog : public Fixture {
protected:
    ExportDialog()
    {
        // setlocale returns a pointer into storage that the next call may overwrite, so the name
        // is copied into a string before the locale is changed.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // Keeps the decimal point a point, whatever the machine's locale: the tests type "0.08"
        // and choose "1.0 mm" by its exact title.
        std::setlocale(LC_NUMERIC, "C");
        // The measurement texts come from a table shared by the whole program. The destructor puts
        // an empty table in its place, so the English one does not reach later tests.
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable,
                                                          QorSoftware::EmbroideryEditing::MeasurementStringsEnglish());
        // The window that carries the sheets: first the dialog's own, later the progress sheet of
        // an SHV save.
        document = Make<Window>(MakeRect(100, 100, 900, 700));
        document->MakeKeyAndOrderFront();
        hoop = QORHoopIdentifier::hoopWithIdentifier("Plain_1300x1800", true, Hoops::MockHoopDatabaseForPlatform::Get().get());
    }
    ~ExportDialog() override
    {
        // Lets go of the drives a test installed. Tests that installed none pass through here too,
        // and for them this changes nothing they rely on.
        InstallRemovableDrives(nullptr);
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable, {});
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }

    // The dialog over two designs "Rose" in millimetres on the hoop, begun as a sheet.
    std::shared_ptr<ExportEmbroidery2> Open()
    {
        auto dialog = Make<ExportEmbroidery2>();
        // The 1 says metric; the set-up test passes 0 and reads 0 back from isMetric. The second
        // Rose is made with 400 instead of 0, so the dialog holds two designs and a machine format
        // has something to combine.
        SetupEE2(dialog, {nullptr, {Rose(0), Rose(400)}}, "Rose", 1, hoop);
        // The callback writes into the fixture, so sheetCode stays at -1 until the sheet really
        // ends.
        sheet = dialog->BeginSheetOn(document, [this](long code) { sheetCode = code; });
        harness.RunUntilIdle();
        return dialog;
    }
    // Chooses a format as the user would, by its title in the popup. A failed ASSERT in here
    // leaves only this helper and the test goes on, so tests that depend on the choice check the
    // selected format or page themselves.
    void Choose(EFormats format)
    {
        auto popup = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*sheet, "formatPopup"));
        const std::string title = to_description(format);
        if (title.find('/') == std::string::npos) {
            // The answer has to be queued first, because the click opens the menu and the menu
            // takes its answer while the click is still being handled.
            harness.AnswerContextMenu(title);
            harness.Click(popup);
        } else {
            // The harness reads a "/" as a submenu: the user's choice as the popup sends it.
            ASSERT_TRUE(popup->SelectItemWithTag(format));
            // Selecting by tag in code stands in for the menu, so the rest of a user's choice
            // follows by hand: first the new tag goes through the binding to the dialog's model,
            // then the action tells the dialog. The action must come second, so that whoever
            // handles it finds the new format already in place.
            QorPlatform::AppKit::PushBindingValue(*popup, "selectedTag", Value(int64_t(format)));
            popup->SendAction();
        }
        // Lets the dialog finish changing its page before the caller looks at views or frames.
        harness.RunUntilIdle();
    }
    // Continue, then the save with the panel answered by `answer` (null: cancelled).
    std::optional<Export::EExportResult> ContinueAndSave(const std::shared_ptr<ExportEmbroidery2>& dialog,
                                                        std::optional<std::string> answer, std::string* proposed = nullptr)
    {
        // Ends the dialog's sheet first; the save below is a step of its own and takes its options
        // from the dialog object, which outlives the sheet.
        harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
        harness.RunUntilIdle();
        // 1 is the code of Continue, 0 that of Cancel. A dialog that refuses to close is reported
        // here rather than as a puzzling save result.
        EXPECT_EQ(sheetCode, 1);
        // The first modal of the save has to be the save panel. The answer is captured by value,
        // and `proposed` is a pointer to the caller's string, filled while the panel is up.
        harness.AnswerModal([answer, proposed](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::SavePanel);
            if (proposed)
                *proposed = r.panel->NameFieldStringValue();
            // 0 cancels the panel and 1 accepts it. The URLs are set only for an accepted answer,
            // so a cancelled panel returns no file.
            if (!answer)
                return 0L;
            r.panel->SetURLs({*answer});
            return 1L;
        });
        // Stays empty if the handler is never called, which a test then sees as different from
        // both written and not written. The handler refers to this local, so the helper is for
        // saves that are over when the loop is idle; the SHV tests start theirs themselves.
        std::optional<Export::EExportResult> result;
        // The returned handle is kept in the fixture, past the end of this helper; the next save
        // replaces it.
        handle = ExportLogic::finishExportWithHandler(*dialog, [&](Export::EExportResult r) { result = r; }, document);
        harness.RunUntilIdle();
        return result;
    }

    std::string m_locale;
    std::shared_ptr<Window> document, sheet;
    std::shared_ptr<QORHoopIdentifier> hoop;
    std::shared_ptr<void> handle;
    // No sheet here ends with -1, so it means "still open".
    long sheetCode = -1;
    // The folder that saves go to. It is separate from the temporary home, so a test can demand
    // that it is empty although the program has made its own folders at home.
    const QorTest::TempFolder out{"exportout"};
};

TEST_F(ExportDialog, ChooseDstContinueAndFindTheFileWithTheChosenOptions)
{
    auto dialog = Open();
    // Nothing has been stored in this fresh home yet, so the dialog starts with its fallback, Qh4.
    EXPECT_EQ(SelectedEE2Format(dialog), eQh4);
    Choose(eDst);
    EXPECT_EQ(SelectedEE2Format(dialog), eDst);
    // The format is remembered for every program at once.
    EXPECT_EQ(MakeSettingsOnSharedPlist(kQorUIFrameworkSharedDomain)->GetI(kQorEE2LastSelectedFormat), eDst);
    dialog->ee2stgs()->optimizeColorSort = false;

    std::string proposed;
    // The answer deliberately carries the wrong extension. The save swaps it for that of the
    // chosen format, so "Rose.pes" becomes "Rose.dst" and no file is left under the typed name.
    const auto result = ContinueAndSave(dialog, (fs::path(out.path()) / "Rose.pes").string(), &proposed);
    // The panel proposes the design name followed by the text from the suite's preferences; with
    // that preference stored as empty text, a later test gets plain "Rose".
    EXPECT_EQ(proposed, "Rose Exported");
    EXPECT_EQ(result, Export::kExportResultWritten);
    const fs::path written = fs::path(out.path()) / "Rose.dst";
    ASSERT_TRUE(fs::exists(written));
    EXPECT_FALSE(fs::exists(fs::path(out.path()) / "Rose.pes"));
    QorSoftware::StitchFormats::DesignList back;
    QorSoftware::StitchFormats::DesignInfo info;
    // Reading the file back with the loader proves that it is a real design and not just a file
    // with the right name.
    ASSERT_TRUE(QorSoftware::StitchFormats::Load(written.wstring(), back, 0, info).Succeeded());
    ASSERT_EQ(back.size(), 1u); // combined, as every machine format is
    EXPECT_GT(back[0]->GetStitchCount(), 100u);
    // The program's own defaults remember the last exported format, apart from the last selected
    // one in the shared domain that was checked above.
    EXPECT_EQ(ProgramDefaults().ObjectForKey(kQorExportLastFormat).AsInteger(), eDst);
    const auto folder = QorPlatform::Foundation::Url::UrlWithString(ProgramDefaults().ObjectForKey(kLastExportDirectoryURL).AsString());
    ASSERT_TRUE(folder && folder->IsFileUrl());
    // Paths with and without a trailing slash compare as different. Joining an empty name adds the
    // slash that the stored folder URL ends with, and normalising both sides removes doubled
    // separators.
    EXPECT_EQ(fs::path(folder->path).lexically_normal(), (fs::path(out.path()) / "").lexically_normal());

    // The next dialog starts with DST and the panel in the last folder.
    auto again = Make<ExportEmbroidery2>();
    // A new dialog object shares nothing with the first one but the stored defaults, so DST can
    // only have come from there.
    SetupEE2(again, {nullptr, {Rose()}}, "Rose", 1, hoop);
    EXPECT_EQ(SelectedEE2Format(again), eDst);
}

TEST_F(ExportDialog, ReplacingAnswerNoLeavesTheFileByteForByte)
{
    const fs::path target = fs::path(out.path()) / "Rose.dst";
    {
        // The inner scope closes the stream, so the bytes are on disk before the export looks for
        // an existing file.
        std::ofstream f(target, std::ios::binary);
        f << "not a design";
    }
    auto dialog = Open();
    Choose(eDst);
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
    harness.RunUntilIdle();
    // Two answers are queued, for the save panel and then for the question about replacing. The
    // path already ends in .dst, so it names exactly the file made above.
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({target.string()});
        return 1L;
    });
    std::string question;
    harness.AnswerModal([&](ModalRequest& r) {
        question = r.alert->MessageText();
        EXPECT_EQ(r.alert->Buttons(), (std::vector<std::string>{"Yes", "No"}));
        // Alert buttons count from 1000 in the order they were added: 1000 is "Yes" and 1001 is
        // "No".
        return 1001L;
    });
    std::optional<Export::EExportResult> result;
    handle = ExportLogic::finishExportWithHandler(*dialog, [&](Export::EExportResult r) { result = r; }, document);
    // The loop is not run in between: for this format the handler has already been called when
    // finishExportWithHandler returns.
    EXPECT_EQ(result, Export::kExportResultNotWritten);
    EXPECT_EQ(question, "One or more files already exist.\nDo you want to replace them?");
    EXPECT_EQ(ReadBytes(target), "not a design");
    // The folder is remembered for a save that goes through; after a declined one the key is still
    // unset.
    EXPECT_TRUE(ProgramDefaults().ObjectForKey(kLastExportDirectoryURL).IsNil());
}

TEST_F(ExportDialog, AFolderThatCannotBeWrittenShowsTheAlertNamingTheFile)
{
    // A "folder" that is a file stops every user, the superuser too.
    const fs::path blocker = fs::path(out.path()) / "blocker";
    {
        std::ofstream f(blocker);
        f << "x";
    }
    auto dialog = Open();
    Choose(eDst);
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
    harness.RunUntilIdle();
    harness.AnswerModal([&](ModalRequest& r) {
        // The answer is given as a file URL here, where other tests pass a plain path; the save
        // has to accept both. "Rose" would have to lie inside a regular file, so it cannot be
        // created.
        r.panel->SetURLs({QorPlatform::Foundation::Url::FileUrlWithPath((blocker / "Rose").string()).AbsoluteString()});
        return 1L;
    });
    std::string message;
    harness.AnswerModal([&](ModalRequest& r) {
        // If the second modal were no alert, the message would stay empty and the comparison below
        // would fail instead of the test crashing.
        message = r.alert ? r.alert->MessageText() : "";
        return 1000L;
    });
    std::optional<Export::EExportResult> result;
    handle = ExportLogic::finishExportWithHandler(*dialog, [&](Export::EExportResult r) { result = r; }, document);
    EXPECT_EQ(result, Export::kExportResultNotWritten);
    // The alert gives the file's name with the format's extension, although the answer had none,
    // and leaves out the folder.
    EXPECT_EQ(message, "Exporting to “Rose.dst” failed.");
    EXPECT_EQ(ReadBytes(blocker), "x");
    // Counts whatever lies beside the blocker, so a temporary file left behind by the failed write
    // would be noticed too.
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(out.path()))
        entries += e.path().filename() != "blocker";
    EXPECT_EQ(entries, 0u);
}

TEST_F(ExportDialog, CancelledPanelsAndAnswersThatAreNoFiles)
{
    // Stored before the dialog opens. Empty text is a valid setting and must not bring back the
    // usual "Exported".
    StorePreference("QorExportFileNameText", Value(""));
    auto dialog = Open();
    Choose(eDst);
    std::string proposed;
    EXPECT_EQ(ContinueAndSave(dialog, std::nullopt, &proposed), Export::kExportResultNotWritten);
    EXPECT_EQ(proposed, "Rose"); // nothing to append
    EXPECT_EQ(ProgramDefaults().ObjectForKey(kQorExportLastFormat).AsInteger(), eDst); // stored before the panel
    EXPECT_TRUE(ProgramDefaults().ObjectForKey(kLastExportDirectoryURL).IsNil());
    // The default folder for designs is created below the temporary home even though the panel was
    // cancelled.
    EXPECT_TRUE(fs::is_directory(fs::path(home.path()) / "Skeinhub" / "My Designs"));

    // The first answer is a URL but not a file, the second a path without a root. Neither says
    // where to write, so both must fail without touching the disk.
    for (const std::string answer : {"http://example.com/Rose", "relative/Rose"}) {
        harness.AnswerModal([answer](ModalRequest& r) {
            r.panel->SetURLs({answer});
            return 1L;
        });
        // The second answer is for the failure alert. The check for zero pending answers below
        // proves that the alert really came up: without it, this one would still be in the queue.
        harness.AnswerModal(1000);
        std::optional<Export::EExportResult> result;
        handle = ExportLogic::finishExportWithHandler(*dialog, [&](Export::EExportResult r) { result = r; }, document);
        EXPECT_EQ(result, Export::kExportResultNotWritten) << answer;
        EXPECT_EQ(harness.PendingAnswers(), 0u);
    }
    EXPECT_TRUE(fs::is_empty(out.path()));
}

TEST_F(ExportDialog, QorAndVp3ShareOnePageAndTallerPagesGrowTheWindowFromTheTop)
{
    // The dialog registers the built-in pages once; the tall page stands in for JEF after
    // that, and the JEF page comes back when the test ends.
    RegisterOtherHoopFormatPages();
    // Both built-in sets have to be registered before the tall page, because the last registration
    // for a format is the one that counts.
    RegisterBrandFormatPages();
    RegisterExportEmbPage(eJef, [] { return Make<TallPage>(); });
    // Restores the page from a destructor, so it also happens when an ASSERT leaves the test
    // early. The registry is shared by the whole program, and a tall page left in it would reach
    // other tests.
    struct RestoreJef {
        ~RestoreJef() { RegisterExportEmbPage(eJef, [] { return std::make_shared<QorExpEmb2_JEF>(); }); }
    } restore;
    auto dialog = Open();
    auto qh4Page = dialog->currentVC();
    ASSERT_TRUE(qh4Page);
    Choose(eVp3);
    EXPECT_EQ(dialog->currentVC(), qh4Page);
    // Pages are made when their format is first chosen and kept by format. Only Qh4 and VP3 have
    // been visited, so there are two entries, and both point to the same page.
    EXPECT_EQ(dialog->views().size(), 2u);
    EXPECT_EQ(dialog->views().at(eQh4), dialog->views().at(eVp3));

    Choose(eDst);
    const auto dstPage = dialog->currentVC();
    EXPECT_EQ(dstPage->formatSpecificMessage(), EE2FormatNote(eDst));
    EXPECT_EQ(dstPage->helpID(), "ExportEmbroidery_DST");
    // The frame with the plain page; the top edge after growing is compared with this one.
    const Rect before = sheet->Frame();

    Choose(eJef);
    auto tall = std::dynamic_pointer_cast<TallPage>(dialog->currentVC());
    ASSERT_TRUE(tall);
    const Rect after = sheet->Frame();
    // The window is as high as the page plus everything around the page's place, here 500 plus
    // heightMinusPlaceholder.
    EXPECT_EQ(after.size.height, 500 + dialog->heightMinusPlaceholder());
    // The origin is the lower left corner, so the top edge is y plus height. A window that grows
    // by 80 has to move its origin down by 80 to keep its title in place.
    EXPECT_DOUBLE_EQ(after.origin.y + after.size.height, before.origin.y + before.size.height); // the top stays
    EXPECT_EQ(dialog->minWindowHeightForView(tall.get()), after.size.height);
    // Makes the loaded view higher than when it was first shown. If the minimum were worked out
    // again on the next visit, it would come from 800 instead of 500.
    tall->GetView()->SetFrameSize(Size{700, 800});
    // Back to a smaller page: no shrinking; the first minimum stays.
    Choose(eDst);
    EXPECT_EQ(sheet->Frame().size.height, after.size.height);
    Choose(eJef);
    // JEF was chosen twice and the same page object was activated each time; a page made anew
    // would have counted only one.
    EXPECT_EQ(tall->activations, 2);
    EXPECT_EQ(dialog->minWindowHeightForView(tall.get()), after.size.height);
    EXPECT_EQ(sheet->MinSize().width, 700);

    // The page does not offer removing overlaps: Continue turns it off.
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
    harness.RunUntilIdle();
    EXPECT_EQ(sheetCode, 1);
    // The page made the option unavailable in activateView, and Continue carried that into the
    // settings the export uses.
    EXPECT_EQ(dialog->ee2stgs()->optimizeRemoveOverlap, false);
}

TEST_F(ExportDialog, SetUpAndTheStoredLastFormat)
{
    // Pairs a stored value with the format expected from it. 13 is the last valid number, so 14
    // and -1 fall back to Qh4, as do text and a missing value. 1e300 fits no integer, so it has to
    // be rejected before it is converted. 8 is selected although JEF is disabled below: disabling
    // does not overrule the stored choice.
    const std::pair<Value, int32_t> cases[] = {
        {Value(8LL), eJef}, {Value(13LL), eToy}, {Value(14LL), eQh4}, {Value(-1LL), eQh4},
        {Value("dst"), eQh4}, {Value(1e300), eQh4}, {Value(), eQh4},
    };
    for (const auto& [stored, selected] : cases) {
        // The stored format is read when the dialog is set up, so it has to be in place before
        // that.
        StoreShared(kQorEE2LastSelectedFormat, stored);
        auto dialog = Make<ExportEmbroidery2>();
        // Before SetupEE2 the unit is explicitly unset, which differs from the 0 that is passed in
        // below.
        EXPECT_EQ(dialog->isMetric(), ExportEmbroidery2::kIsMetricUnset);
        EXPECT_FALSE(dialog->persistentSettings());
        // Only eJef is a format here; 14, 99 and -3 are out of range and must be ignored. The loop
        // over all formats below shows that they disabled nothing.
        DisableEE2Formats(dialog, {eJef, 14, 99, -3});
        // Neither designs nor a hoop are given, and the set-up has to cope with both. The name
        // loses its folder and extension: "/x/Rose.qh4" becomes "Rose".
        SetupEE2(dialog, {nullptr, {}}, "/x/Rose.qh4", 0, nullptr);
        EXPECT_EQ(SelectedEE2Format(dialog), selected) << stored.AsString();
        EXPECT_EQ(dialog->isMetric(), 0);
        EXPECT_EQ(dialog->ee2stgs()->filename(), "Rose");
        for (int32_t f = 0; f < kEE2FormatCount; ++f)
            EXPECT_EQ(dialog->ee2stgs()->disabled(f), f == eJef) << f;
    }
    // This dialog is never set up: the forced options, the button title and the format have to
    // reach the settings without SetupEE2.
    auto dialog = Make<ExportEmbroidery2>();
    ForceEE2CombineEnabled(dialog);
    ForceEE2RemoveOverlapEnabled(dialog);
    SetEE2NextButtonTitle(dialog, "OK");
    SelectEE2Format(dialog, ePes);
    // 2 is the forced state of an option's availability, set by the two Force calls above.
    EXPECT_EQ(dialog->ee2stgs()->combineAvailability, 2);
    EXPECT_EQ(dialog->ee2stgs()->removeOverlapAvailability, 2);
    EXPECT_EQ(dialog->ee2stgs()->nextButtonTitle, "OK");
    EXPECT_EQ(SelectedEE2Format(dialog), ePes);
    dialog->ee2stgs()->disableAllFormats();
    for (int32_t f = 0; f < kEE2FormatCount; ++f)
        EXPECT_TRUE(dialog->ee2stgs()->disabled(f));
}

TEST_F(ExportDialog, DisabledFormatsAreGreyAndStillSelectableFromTheStore)
{
    // 12 is the stored number of DST, the very format that is disabled in the next lines.
    StoreShared(kQorEE2LastSelectedFormat, Value(12LL));
    auto dialog = Make<ExportEmbroidery2>();
    DisableEE2Formats(dialog, {eDst, ePec});
    SetupEE2(dialog, {nullptr, {Rose()}}, "Rose", 1, hoop);
    sheet = dialog->BeginSheetOn(document, [this](long code) { sheetCode = code; });
    harness.RunUntilIdle();
    EXPECT_EQ(SelectedEE2Format(dialog), eDst);
    auto popup = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*sheet, "formatPopup"));
    EXPECT_EQ(popup->SelectedTag(), eDst);
    // Items stand in the order of the format numbers, so a format serves as index here as well as
    // tag.
    EXPECT_FALSE(popup->ItemAtIndex(eDst)->IsEnabled());
    EXPECT_FALSE(popup->ItemAtIndex(ePec)->IsEnabled());
    EXPECT_TRUE(popup->ItemAtIndex(eJef)->IsEnabled());
    harness.Click(harness.ViewWithIdentifier(*sheet, "cancelButton"));
    harness.RunUntilIdle();
    // 0 tells the caller that the user cancelled.
    EXPECT_EQ(sheetCode, 0);
}

TEST_F(ExportDialog, OptionContinueListsTheOptionsOnlyWhenTheDefaultSaysSo)
{
    auto dialog = Open();
    // Stored after the dialog has opened, so the default has to be read at the moment of the
    // click.
    ProgramDefaults().SetObject(kQorExportEmbroidery2AltOnNext, Value("1"));
    std::string listing;
    harness.AnswerModal([&](ModalRequest& r) {
        listing = r.alert->MessageText();
        return 1000L;
    });
    // A click on Continue with the Option key held. It brings up the list as an alert, which takes
    // the answer queued above.
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"), 1, kAlternateKeyMask);
    harness.RunUntilIdle();
    EXPECT_EQ(listing, "Options selected by the user.");
    EXPECT_EQ(sheetCode, -1); // still open
    // Only the first value turned the listing on. With "yes" the same click is an ordinary
    // Continue and ends the sheet, and no answer is queued because no alert may appear.
    ProgramDefaults().SetObject(kQorExportEmbroidery2AltOnNext, Value("yes"));
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"), 1, kAlternateKeyMask);
    harness.RunUntilIdle();
    EXPECT_EQ(sheetCode, 1);
}

TEST_F(ExportDialog, TheOptionSheetsBegunOverTheDialogAndReadBack)
{
    auto dialog = Open();
    // As a page will begin them: the values in, the sheet, the values out on 1.
    auto stitch = Make<StitchOptionsController>();
    // The layouts have to be registered before GetWindow is first called, since the window's
    // controls are looked up by identifier from then on.
    RegisterOptionSheetLayouts();
    stitch->setLengthSensitivity(1);
    long stitchCode = -1;
    // A sheet on a sheet: the options window is attached to the dialog, not to the document.
    sheet->BeginSheet(stitch->GetWindow(), [&](long c) { stitchCode = c; });
    harness.RunUntilIdle();
    EXPECT_EQ(stitch->ctrlHelpBtn()->Identifier(), "DesignExportOptions");
    harness.AnswerContextMenu("1.0 mm");
    harness.Click(harness.ViewWithIdentifier(*stitch->GetWindow(), "minLength"));
    harness.Click(harness.ViewWithIdentifier(*stitch->GetWindow(), "close"));
    harness.RunUntilIdle();
    EXPECT_EQ(stitchCode, 1);
    // Set before the sheet and not touched in it, so it has to come back unchanged; only the
    // length chosen from the menu is new.
    EXPECT_EQ(stitch->lengthSensitivity(), 1u);
    EXPECT_EQ(stitch->minLength(), 2u);

    // Inches in the suite's settings.
    QorPlatform::Foundation::UserDefaults suite("com.skeinhub.dirozarida1.configure");
    // Switches the suite to inches. It is written out before the splitting controller is made, so
    // that the controller finds the new unit.
    suite.SetObject(QORConfigureSettingsBase::kMillimetersKey, Value(false));
    suite.Synchronize();
    auto split = Make<SplittingOptionsController>();
    long splitCode = -1;
    sheet->BeginSheet(split->GetWindow(), [&](long c) { splitCode = c; });
    harness.RunUntilIdle();
    // In the starting method the tolerance counts and the compensation does not, so only the
    // tolerance field is enabled.
    EXPECT_FALSE(split->bnPopup()->IsEnabled());
    EXPECT_TRUE(split->tfTolerance()->IsEnabled());
    // A tolerance typed in inches is kept in millimetres.
    ASSERT_TRUE(split->GetWindow()->MakeFirstResponder(split->tfTolerance()));
    // Selects the old number, so the typed text replaces it instead of being added to it. Return
    // then commits the field, which is when the value is converted.
    harness.PressKey(0, kCommandKeyMask, "a");
    harness.Type("0.08");
    harness.PressKey(KeyCode::kReturn, 0, "\r");
    harness.RunUntilIdle();
    const std::string shown = split->tfTolerance()->StringValue();
    // 0.08 inch times 25.4 is 2.032 mm, kept as 2. The shown text is printed with a failure, to
    // tell a typing problem from a conversion problem.
    EXPECT_EQ(split->tolerance(), 2u) << shown;
    // Straight line: the compensation instead of the tolerance.
    harness.AnswerContextMenu("Straight line");
    harness.Click(harness.ViewWithIdentifier(*split->GetWindow(), "method"));
    harness.RunUntilIdle();
    // Straight line is method 1. The enabled controls change places: the compensation popup comes
    // on, and the tolerance field goes off together with its stepper.
    EXPECT_EQ(split->method(), 1);
    EXPECT_TRUE(split->bnPopup()->IsEnabled());
    EXPECT_FALSE(split->tfTolerance()->IsEnabled());
    EXPECT_FALSE(split->stepper()->IsEnabled());
    harness.Click(harness.ViewWithIdentifier(*split->GetWindow(), "close"));
    harness.RunUntilIdle();
    EXPECT_EQ(splitCode, 1);
    // Changing the method only disables the tolerance; the value typed earlier is kept.
    EXPECT_EQ(split->tolerance(), 2u);
    EXPECT_EQ(split->compensation(), 1);
    EXPECT_TRUE(split->alignment());
}

TEST_F(ExportDialog, TheProgressBarAddsRangesAndSteps)
{
    RegisterProgressControllerLayout();
    auto p = Make<ProgressController>();
    auto bar = [&] { return p->progress(); };
    // Loads the window, so that the bar exists before it is read.
    p->GetWindow();
    // A minimum of -1 marks a bar that has no range yet; the first increment of either kind sets
    // it to 0.
    EXPECT_EQ(bar()->MinValue(), -1);
    p->incrementProgressRange(10);
    p->incrementProgressRange(10);
    for (int i = 0; i < 15; ++i)
        p->incrementProgressValue(1);
    // The ranges add up, 10 + 10 = 20, and so do the steps, 15 times 1 = 15. Several parts of a
    // job can therefore each announce their own share.
    EXPECT_EQ(bar()->MinValue(), 0);
    EXPECT_EQ(bar()->MaxValue(), 20);
    EXPECT_EQ(bar()->DoubleValue(), 15);

    auto q = Make<ProgressController>();
    q->GetWindow();
    // Progress may arrive before any range. The bar then still has a maximum of 0, but the
    // controller keeps the 3, and the bar shows it as soon as a range of 7 is added.
    q->incrementProgressValue(3);
    EXPECT_EQ(q->progress()->MinValue(), 0);
    EXPECT_EQ(q->progress()->MaxValue(), 0);
    EXPECT_EQ(q->progressValue(), 3);
    q->incrementProgressRange(7);
    EXPECT_EQ(q->progress()->MaxValue(), 7);
    EXPECT_EQ(q->progress()->DoubleValue(), 3);
}

// The job waits for the main thread while the main thread runs a modal alert: the
// modal loop serves the hand-over.
TEST_F(ExportDialog, AHandOverIsServedWhileAModalAlertRuns)
{
    // These two are shared between the threads and are therefore atomic. servedInModal needs no
    // such care: the handed-over block sets it on the main thread, where it is also read.
    std::atomic<bool> calling{false}, done{false};
    bool servedInModal = false;
    std::thread worker([&] {
        calling = true;
        QorPlatform::Foundation::DispatchSyncMain([&] { servedInModal = Application::Shared()->ModalWindow() != nullptr; });
        done = true;
    });
    // Waits until the worker is about to hand over. Nothing is served meanwhile, because the main
    // thread is not running its loop.
    while (!calling)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // its hand-over is queued first
    harness.AnswerModal(1000);
    auto alert = Make<Alert>();
    alert->SetMessageText("Another question");
    EXPECT_EQ(alert->RunModal(), 1000);
    // Joining blocks the main thread without serving hand-overs, so it comes after the alert,
    // whose loop must already have let the worker go on.
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(servedInModal);
}

// Stands in for the real drives. It notes each path it is asked to remount, so a test can show
// that a save asked for none; a request to reformat reports failure.
class RecordingDrives : public IRemovableDrives {
public:
    RemovableDriveResult Remount(const std::string& path) override
    {
        remounted.push_back(path);
        return RemovableDriveResult::Done;
    }
    RemovableDriveResult Reformat(const std::string&) override { return RemovableDriveResult::Failed; }
    std::vector<std::string> remounted;
};

TEST_F(ExportDialog, AnShvSaveRunsInTheBackgroundAndReportsLaterAsUntitled)
{
    auto drives = std::make_shared<RecordingDrives>();
    // Installed before the dialog opens, so no real drive can be reached from this test.
    InstallRemovableDrives(drives);
    auto dialog = Open();
    Choose(eShv);
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
    harness.RunUntilIdle();
    // A stick that is no stick: the write fails on the job's thread.
    dialog->ee2stgs()->shvUsbStickDevice = (fs::path(out.path()) / "nostick").string();
    std::string message;
    // No save panel is answered here: an SHV save takes its target from the settings, and its
    // first modal is the failure alert.
    harness.AnswerModal([&](ModalRequest& r) {
        message = r.alert ? r.alert->MessageText() : "";
        return 1000L;
    });
    std::optional<Export::EExportResult> result;
    handle = ExportLogic::finishExportWithHandler(*dialog, [&](Export::EExportResult r) { result = r; }, document);
    EXPECT_EQ(result, Export::kExportResultNotWritten); // at once
    // The alert is shown on the main thread, so the loop has to run while the job works. The limit
    // turns a job that never ends into a failure instead of a hang.
    ASSERT_TRUE(QorPlatform::Foundation::RunMainLoopUntil([&] { return !message.empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(message, "Exporting to “Untitled” failed.");
    // Waits for the progress sheet as well. The job is over once it has gone, and the locals that
    // the lambdas refer to are no longer needed.
    ASSERT_TRUE(QorPlatform::Foundation::RunMainLoopUntil([&] { return !document->AttachedSheet(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(drives->remounted.empty());
}

TEST_F(ExportDialog, AnShvSaveIntoAFolderWritesUnderItsProgressSheet)
{
    auto drives = std::make_shared<RecordingDrives>();
    InstallRemovableDrives(drives);
    auto dialog = Open();
    Choose(eShv);
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
    harness.RunUntilIdle();
    // Both settings are made after Continue and before the save starts, which is when they are
    // read. Together they send the output to a folder instead of a drive.
    dialog->ee2stgs()->shvOutputType = floppyToFolder;
    dialog->ee2stgs()->shvFloppySaveToFolder = out.path().string();
    std::optional<Export::EExportResult> result;
    handle = ExportLogic::finishExportWithHandler(*dialog, [&](Export::EExportResult r) { result = r; }, document);
    EXPECT_EQ(result, Export::kExportResultNotWritten); // the outcome is still open
    ASSERT_TRUE(document->AttachedSheet()); // the progress sheet
    // No alert is queued: the sheet going away by itself is the sign that the job has ended, and
    // only then is the folder looked at.
    ASSERT_TRUE(QorPlatform::Foundation::RunMainLoopUntil([&] { return !document->AttachedSheet(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(fs::is_empty(out.path()));
    EXPECT_TRUE(drives->remounted.empty()); // a folder is not remounted
}

TEST_F(ExportDialog, BadDesignsAndNamesGiveNoCrashAndNothingOutsideTheFolder)
{
    auto dialog = Open();
    Choose(eDst);
    const fs::path base = fs::path(out.path()) / "Rose";
    // No designs, or only null ones: an error of the pipeline, nothing written.
    EXPECT_NE(ExportLogic::saveDesigns(*dialog, {}, base.string(), "dst", {}, {}, false), 0);
    // A list that is not empty but holds only null pointers has to be caught as well, so checking
    // its size alone is not enough.
    EXPECT_NE(ExportLogic::saveDesigns(*dialog, {nullptr, nullptr}, base.string(), "dst", {}, {}, false), 0);
    EXPECT_TRUE(fs::is_empty(out.path()));

    // A name longer than the file system allows: the alert names it.
    const std::string longName(1000, 'r');
    // 1000 characters and the extension go far beyond the 255 that common file systems allow for
    // one name. The dialog's sheet is still open; the save does not depend on it having ended.
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({(fs::path(out.path()) / longName).string()});
        return 1L;
    });
    std::string message;
    harness.AnswerModal([&](ModalRequest& r) {
        message = r.alert ? r.alert->MessageText() : "";
        return 1000L;
    });
    std::optional<Export::EExportResult> result;
    handle = ExportLogic::finishExportWithHandler(*dialog, [&](Export::EExportResult r) { result = r; }, document);
    EXPECT_EQ(result, Export::kExportResultNotWritten);
    EXPECT_EQ(message, "Exporting to “" + longName + ".dst” failed.");
    // The name failed as a whole: no shortened file and no temporary one is left in the folder.
    EXPECT_TRUE(fs::is_empty(out.path()));

    // A file name with a slash and a newline names a file in the chosen folder only.
    dialog->ee2stgs()->setFilename("Ro/se\nBud");
    // Only what follows the last slash is proposed, so "Ro/se\nBud" becomes "se\nBud" plus the
    // usual suffix. The slash can then not lead into another folder, while the newline is allowed
    // in a name and stays.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.panel->NameFieldStringValue(), "se\nBud Exported");
        r.panel->SetURLs({(fs::path(out.path()) / "se\nBud").string()});
        return 1L;
    });
    handle = ExportLogic::finishExportWithHandler(*dialog, [&](Export::EExportResult r) { result = r; }, document);
    // The variable still held "not written" from the save before, so this value can only come from
    // the second one.
    EXPECT_EQ(result, Export::kExportResultWritten);
    EXPECT_TRUE(fs::exists(fs::path(out.path()) / "se\nBud.dst"));
}

TEST_F(ExportDialog, SnapshotsOfTheDialogAndItsSheets)
{
    auto dialog = Open();
    Choose(eDst);
    // With the variable set, the pictures are kept in that folder for looking at; otherwise they
    // go to the harness's own folder.
    const char* keep = std::getenv("QOR_EXPORT_SNAPSHOT_DIR");
    const std::string folder = keep ? keep : harness.ConfigFolder();
    ASSERT_TRUE(harness.WriteSnapshotPng(*sheet, folder + "/ExportEmbroidery2.png"));
    // The sum is taken from the window's pixels, not from the PNG, so the way the picture is
    // packed does not matter.
    const uint64_t dialogPixels = Headless::PixelChecksum(sheet->BackingStore());

    RegisterOptionSheetLayouts();
    RegisterProgressControllerLayout();
    auto stitch = Make<StitchOptionsController>();
    auto split = Make<SplittingOptionsController>();
    auto progress = Make<ProgressController>();
    // The order matters: the sums are compared by position, with the dialog first and these three
    // after it.
    std::vector<std::pair<std::shared_ptr<Window>, std::string>> sheets = {
        {stitch->GetWindow(), "OptionsController"},
        {split->GetWindow(), "SplittingOptions"},
        {progress->GetWindow(), "ProgressController"},
    };
    std::vector<uint64_t> pixels = {dialogPixels};
    for (auto& [window, name] : sheets) {
        window->MakeKeyAndOrderFront();
        // Drawing has to be finished before the window is saved and summed.
        harness.RunUntilIdle();
        ASSERT_TRUE(harness.WriteSnapshotPng(*window, folder + "/" + name + ".png")) << name;
        EXPECT_TRUE(fs::file_size(folder + "/" + name + ".png") > 100) << name;
        pixels.push_back(Headless::PixelChecksum(window->BackingStore()));
    }
    split->clickClose(nullptr); // its measurement bindings hold it until then
    // Dialog with the DST page (note, preview and check boxes), stitch-length sheet, splitting sheet, progress sheet.
    const std::vector<uint64_t> golden = {14576057159864461455ull, 15588072650591799896ull, 11938345961067761277ull,
                                          13767714038399430528ull};
    // One changed pixel changes a sum. After an intended change of the drawing, the new pictures
    // have to be looked at and the sums replaced; the position that differs tells which window it
    // was.
    EXPECT_EQ(pixels, golden);
}

} // namespace

#include "Platform/AppKit/TableView.h"
#include "SkeinhubUI1/Export/tests/BrandHoopCatalogue.h"

namespace {

// A w x h frame of short stitches round the origin, in one colour.
std::shared_ptr<Qh4::IEmbSubDesign> Frame(int w, int h)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    using QorSoftware::CommonTypes::PointI;
    // The lengths are in tenths of a millimetre. The thread change is placed on the first corner,
    // where the stitches also start and end.
    d->AddColourStitch(Qh4::MakeEmbThread(10, 120, 200, 40, Qh4::MaterialType::Rayon, "M", "1", "N"), PointI{-w / 2, -h / 2});
    // Taking w - w / 2 for the far side keeps the full size for odd numbers too: 5 runs from -2 to
    // 3, and 1300 from -650 to 650.
    const PointI corners[] = {{w - w / 2, -h / 2}, {w - w / 2, h - h / 2}, {-w / 2, h - h / 2}, {-w / 2, -h / 2}};
    PointI at{-w / 2, -h / 2};
    for (const PointI& to : corners) {
        // Twenty equal steps a side. Multiplying before dividing makes the last step land exactly
        // on the corner: from -650 to 650 the first stitch is at -585 and the twentieth at 650.
        // The bounds of the frame are therefore exactly w by h, as the tests that read files back
        // expect.
        for (int i = 1; i <= 20; ++i)
            d->AddStitch(Qh4::CEmbStitch(PointI{at.x + (to.x - at.x) * i / 20, at.y + (to.y - at.y) * i / 20},
                                         Qh4::EmbStitchType::Stitch, true, true));
        at = to;
    }
    return d;
}

class BrandExport : public ExportDialog {
protected:
    // Runs after the base constructors, so the branded hoops are installed later than the plain
    // catalogue and are the ones the dialog finds.
    BrandExport() { ExportHoopTest::InstallBrandCatalogue(); }
    static std::shared_ptr<QORHoopIdentifier> CallersHoop(const char* id)
    {
        return QORHoopIdentifier::hoopWithIdentifier(id, true, Hoops::UserInterfaceHoopCatalogue().get());
    }
    // The dialog over one frame design, on the caller's hoop if any.
    std::shared_ptr<ExportEmbroidery2> OpenWith(int w, int h, EFormats format, std::shared_ptr<QORHoopIdentifier> callers = nullptr)
    {
        // Without a caller's hoop the dialog gets null, and the format's page has to manage by
        // itself. The format is chosen after opening, as a user would do it.
        auto dialog = Make<ExportEmbroidery2>();
        SetupEE2(dialog, {nullptr, {Frame(w, h)}}, "Frame", 1, callers);
        sheet = dialog->BeginSheetOn(document, [this](long code) { sheetCode = code; });
        harness.RunUntilIdle();
        Choose(format);
        return dialog;
    }
    std::string Text(Window& window, const char* id)
    {
        auto field = std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(window, id));
        // A missing view and one of another type both give "?", so the comparison fails with a
        // readable value instead of a crash.
        return field ? field->StringValue() : "?";
    }
    // The hoop button pressed: the picker's sheet over the dialog.
    std::shared_ptr<Window> OpenPicker()
    {
        harness.Click(harness.ViewWithIdentifier(*sheet, "changeHoop"));
        harness.RunUntilIdle();
        // Null if no picker came up, so callers check it before going on.
        return sheet->AttachedSheet();
    }
    void ChooseFromPopup(Window& window, const char* id, const std::string& title)
    {
        harness.AnswerContextMenu(title);
        harness.Click(harness.ViewWithIdentifier(window, id));
        harness.RunUntilIdle();
    }
    void ClickRow(Window& picker, const char* id, uint64_t row)
    {
        auto table = std::dynamic_pointer_cast<TableView>(harness.ViewWithIdentifier(picker, id));
        // The row is checked against the table first, because the click below needs a real row's
        // rectangle.
        ASSERT_TRUE(table && row < table->NumberOfRows());
        const auto r = table->RectOfRow(row);
        // Clicks inside the row, 10 points from its left edge and half way down, so rounding
        // cannot hit a neighbour.
        harness.ClickAt(table, {r.origin.x + 10, r.origin.y + r.size.height / 2});
    }
    void ClickHoopRow(Window& picker, uint64_t row) { ClickRow(picker, "hoopSizes", row); }
    // The machine table's row that shows the name.
    void ClickMachine(Window& picker, const std::string& name)
    {
        auto table = std::dynamic_pointer_cast<TableView>(harness.ViewWithIdentifier(picker, "machines"));
        ASSERT_TRUE(table);
        for (uint64_t row = 0; row < table->NumberOfRows(); ++row)
            if (table->ObjectValueAt(0, row).AsString() == name)
                return ClickRow(picker, "machines", row);
        // Reports the failure without stopping; the checks after the pick then fail as well.
        ADD_FAILURE() << "no machine row " << name;
    }
    QorSoftware::StitchFormats::DesignInfo ReadBack(const fs::path& file, QorSoftware::StitchFormats::DesignList& back)
    {
        QorSoftware::StitchFormats::DesignInfo info;
        // Goes on after a failed load, so the callers check the number of designs before they use
        // the first one.
        EXPECT_TRUE(QorSoftware::StitchFormats::Load(file.wstring(), back, 0, info).Succeeded()) << file;
        return info;
    }
};

// A 130 x 180 mm design as PES: the page shows a Brother hoop; the user picks a Baby Lock
// machine and its hoop in the picker and version 10; the file read back names that hoop
// and version.
TEST_F(BrandExport, PesWithAPickedBabyLockHoopAndVersion10)
{
    auto dialog = OpenWith(1300, 1800, ePes, CallersHoop("Brother_130x180"));
    EXPECT_EQ(Text(*sheet, "brotherHoopName"), "130 x 180");
    EXPECT_EQ(Text(*sheet, "brotherHoopMachineCategory"), "Quattro");
    const auto picker = OpenPicker();
    ASSERT_TRUE(picker);
    // The order is fixed: the manufacturer decides which machines are listed, and the machine
    // decides what row 0 of the hoops is.
    ChooseFromPopup(*picker, "manufacturer", "Baby Lock");
    ClickMachine(*picker, "Ellisimo");
    ClickHoopRow(*picker, 0);
    harness.Click(harness.ViewWithIdentifier(*picker, "ok"));
    harness.RunUntilIdle();
    ASSERT_FALSE(sheet->AttachedSheet());
    // Both brands call this hoop "130 x 180", so only the machine category shows that the pick has
    // taken effect.
    EXPECT_EQ(Text(*sheet, "brotherHoopMachineCategory"), "Ellisimo");
    EXPECT_EQ(Text(*sheet, "brotherHoopName"), "130 x 180");
    ChooseFromPopup(*sheet, "pesVersions", "Version 10");
    EXPECT_EQ(dialog->ee2stgs()->pesVersionChosen, 10);

    const fs::path file = fs::path(out.path()) / "Frame.pes";
    EXPECT_EQ(ContinueAndSave(dialog, file.string()), Export::kExportResultWritten);
    ASSERT_TRUE(fs::exists(file));
    // The version is the signature's number.
    EXPECT_EQ(ReadBytes(file).substr(0, 8), "#PES0100");
    QorSoftware::StitchFormats::DesignList back;
    const auto info = ReadBack(file, back);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(info.brotherHoopId);
    EXPECT_EQ(int(*info.brotherHoopId), 2); // the catalogue's code of the 130 x 180 hoop
    EXPECT_EQ(info.hoopRotated, false);
}

// A 170 x 130 mm design as JEF into the upright 140 x 180 hoop, which it fits only turned:
// the file holds the turned design.
TEST_F(BrandExport, JefIntoAHoopTheDesignFitsOnlyTurned)
{
    // No hoop comes from the caller, so the one used is certainly the one picked here.
    auto dialog = OpenWith(1700, 1300, eJef);
    const auto picker = OpenPicker();
    ASSERT_TRUE(picker);
    ClickMachine(*picker, "MC15000");
    ClickHoopRow(*picker, 1);
    harness.Click(harness.ViewWithIdentifier(*picker, "ok"));
    harness.RunUntilIdle();
    ASSERT_FALSE(sheet->AttachedSheet());
    // The name is shown with the sides exchanged, as the hoop is used turned: 170 x 130 fits into
    // 180 x 140 but not into 140 x 180.
    EXPECT_EQ(Text(*sheet, "janomeHoopName"), "180 x 140");
    EXPECT_FALSE(dialog->ee2stgs()->jefHoopIsInNatural);

    const fs::path file = fs::path(out.path()) / "Frame.jef";
    EXPECT_EQ(ContinueAndSave(dialog, file.string()), Export::kExportResultWritten);
    QorSoftware::StitchFormats::DesignList back;
    const auto info = ReadBack(file, back);
    ASSERT_EQ(back.size(), 1u);
    const auto r = back[0]->GetDesignRectangle();
    // 1700 by 1300 went in and exactly 1300 by 1700 comes out: turned by a quarter, not scaled.
    EXPECT_EQ(r.right - r.left, 1300);
    EXPECT_EQ(r.bottom - r.top, 1700);
    ASSERT_TRUE(info.hoopSizeMm);
}

// A 280 x 180 mm design as VP3 and Qh4 on the two-part hoop used turned. The export cuts
// the design along the turned overlap, across its 280 mm, then turns it onto the hoop in
// its natural orientation: the container holds each part within one of the catalogue's
// areas. Cut along the areas unturned, the parts would be 280 mm long and fit neither.
// Qh4 also records the hoop, in its natural orientation.
TEST_F(BrandExport, ATurnedMultipartHoopCutsAlongTheTurnedAreas)
{
    // Two areas of 200 x 160 mm that overlap by 20 mm, from -100 to 100. Turned, the design is
    // 1800 wide and 2800 high and spans -900 to 900 and -1400 to 1400. Its width fits either area,
    // its height needs both.
    const QorSoftware::CommonTypes::RectI areas[] = {{-1000, -1500, 1000, 100}, {-1000, -100, 1000, 1500}};
    for (const EFormats format : {eVp3, eQh4}) {
        SCOPED_TRACE(int(format));
        auto dialog = OpenWith(2800, 1800, format,
                               QORHoopIdentifier::hoopWithIdentifier("Split_200x300", false, Hoops::UserInterfaceHoopCatalogue().get()));
        // Follows from the false passed with the hoop: the stitches have to be turned to match the
        // hoop as it is stored.
        EXPECT_TRUE(dialog->ee2stgs()->stitchesRotate90Clockwise);
        const fs::path file = fs::path(out.path()) / (format == eVp3 ? "Frame.vp3" : "Frame.qh4");
        EXPECT_EQ(ContinueAndSave(dialog, file.string()), Export::kExportResultWritten);
        std::vector<QorSoftware::CommonTypes::RectI> parts;
        if (format == eVp3) {
            QorSoftware::StitchFormats::DesignList back;
            ReadBack(file, back);
            for (const auto& d : back)
                parts.push_back(d->GetDesignRectangle());
        } else {
            // Qh4 is read with its own loader, because the hoop recorded in the file is checked as
            // well as the parts.
            Qh4::Qh4DesignData back;
            ASSERT_TRUE(bool(Qh4::EmbIO::Load(file.wstring(), back)));
            ASSERT_TRUE(back.hoop);
            EXPECT_EQ(back.hoop->ID, "Split_200x300");
            EXPECT_EQ(back.hoop->Orientation, 0);
            EXPECT_EQ(back.hoop->Width, 2000);
            EXPECT_EQ(back.hoop->Height, 3000);
            for (const auto& d : back.subDesigns)
                parts.push_back(Qh4::GetBounds(*d, Qh4::EGetBounds::Stitches));
        }
        ASSERT_EQ(parts.size(), 2u);
        // Each area may be taken once. Two parts in the same area would both fit and still be
        // wrong.
        bool used[2] = {false, false};
        for (const auto& r : parts) {
            SCOPED_TRACE(testing::Message() << r.left << "," << r.top << " " << r.right << "," << r.bottom);
            int in = -1;
            // The part has to lie wholly inside an area, its edges included. If it fits neither,
            // the index stays at -1 and the ASSERT stops before it is used.
            for (int a = 0; a < 2; ++a)
                if (r.left >= areas[a].left && r.right <= areas[a].right && r.top >= areas[a].top && r.bottom <= areas[a].bottom)
                    in = a;
            ASSERT_GE(in, 0);
            EXPECT_FALSE(used[in]);
            used[in] = true;
        }
    }
}

} // namespace
