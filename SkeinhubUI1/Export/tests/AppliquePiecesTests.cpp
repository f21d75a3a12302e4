// The appliqué pieces dialog: its modes, its stored options, the exports it runs over
// the model's save panel and alerts, and the printing of pieces.
#include "SkeinhubUI1/Export/CutterExports/EAPPrintView.h"
#include "SkeinhubUI1/Export/CutterExports/ExportAppliquePieces.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/tests/ExportAppliqueSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueDictionary;
namespace EAA = QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm;
namespace Qh4 = QorSoftware::Qh4;
namespace fs = std::filesystem;

// A design holding square appliqué pieces of the given sides (tenths of a millimetre), in a row.
std::shared_ptr<Qh4::IEmbSubDesign> Pieces(std::vector<float> sides)
{
    // An empty list of sides gives a design without any pieces, which the test of the empty export
    // relies on.
    std::vector<std::vector<ExportAppliqueSupport::Shape>> pieces;
    float x = 0;
    for (float s : sides) {
        pieces.push_back({ExportAppliqueSupport::Square(x, 0, s)});
        // The 50 leaves a gap between neighbours: sides 300 and 200 are placed with x 0 and 350.
        x += s + 50;
    }
    return ExportAppliqueSupport::DesignWithPieces(std::move(pieces));
}

// A file that cannot be opened reads as an empty string, so a caller's search in the text fails
// instead of throwing.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Returns a copy of the nested dictionary. A missing key and a value that is no dictionary both
// give an empty one, so count() on the result is then 0.
ValueDictionary Sub(const ValueDictionary& d, const std::string& key)
{
    const auto it = d.find(key);
    return it != d.end() && it->second.Dictionary() ? *it->second.Dictionary() : ValueDictionary();
}

// Returns a changed copy and leaves the caller's dictionary alone, so calls can be nested to
// change several entries. A nil value removes the key; an empty sub means the top level.
ValueDictionary With(ValueDictionary d, const std::string& sub, const std::string& key, Value v)
{
    if (sub.empty()) {
        if (v.IsNil())
            d.erase(key);
        else
            d[key] = v;
        return d;
    }
    // The inner dictionary is a copy, so the change only counts once it is put back under its key.
    // A sub that is missing is created by this.
    ValueDictionary inner = Sub(d, sub);
    if (v.IsNil())
        inner.erase(key);
    else
        inner[key] = v;
    d[sub] = Value(inner);
    return d;
}

// Gives each test a document window to hang sheets on, a temporary folder for output, and helpers
// that queue answers for modal panels. An answer has to be queued before the action that opens its
// panel; what the panel or alert showed is kept in the fields for the test to compare afterwards.
class AppliquePieces : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    AppliquePieces()
    {
        // A defaults domain of its own keeps the values these tests store apart from those of
        // other domains.
        Application::Shared()->SetDefaultsDomain("com.skeinhub.dirozarida1.appliquetest");
        document = Make<Window>(MakeRect(100, 100, 900, 700));
        document->MakeKeyAndOrderFront();
    }
    // The host's sheet around the controller's view.
    std::shared_ptr<Window> Show(const std::shared_ptr<ExportAppliquePieces>& dialog)
    {
        auto view = dialog->GetView();
        auto window = Make<Window>(Rect{{0, 0}, view->Frame().size}, kTitledWindowMask);
        window->SetContentView(view);
        // The code arrives only when the sheet ends, so an empty sheetCode means it is still open.
        // A test that shows a second sheet resets it first.
        document->BeginSheet(window, [this](long code) { sheetCode = code; });
        harness.RunUntilIdle();
        return window;
    }
    // The next save panel chooses this answer (a path or a URL); the panel is kept.
    void AnswerSavePanel(const std::string& answer)
    {
        harness.AnswerModal([this, answer](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::SavePanel);
            // Any other kind of modal has no save panel; the expectation above has then failed
            // already, and 0 cancels instead of using a null pointer.
            if (!r.panel)
                return long(0);
            // The panel's setup is copied before the answer is set, so these fields show what the
            // code under test asked for.
            panelTypes = r.panel->AllowedFileTypes();
            panelFolder = r.panel->DirectoryURL();
            panelName = r.panel->NameFieldStringValue();
            r.panel->SetURLs({answer});
            return long(1);
        });
    }
    // Queues an answer for one alert: its text is added to the list and its first button pressed.
    // A modal that is no alert is noted as "?", which makes the test's comparison of texts fail.
    void RecordAlert()
    {
        harness.AnswerModal([this](ModalRequest& r) {
            alerts.push_back(r.alert ? r.alert->MessageText() : std::string("?"));
            return long(kAlertFirstButtonReturn);
        });
    }

    std::shared_ptr<Window> document;
    // Empty until a sheet has ended; then 1 for OK or 0 for cancel.
    std::optional<long> sheetCode;
    std::vector<std::string> panelTypes, alerts;
    std::string panelFolder, panelName;
    const QorTest::TempFolder out{"appliquepieces"};
};

TEST_F(AppliquePieces, TheModesSetTheButtonTextAndTheShownGroups)
{
    auto dialog = Make<ExportAppliquePieces>();
    // mode, OK text, cutter, cutwork, print, prints now
    const std::vector<std::tuple<int, std::string, bool, bool, bool, bool>> cases = {
        {0, "Export", true, false, false, false}, {1, "Export", false, true, false, false},
        {2, "Print", false, false, false, true},  {3, "Print", false, false, true, true},
        {4, "Export", false, false, false, false}, {9, "Export", false, false, false, false}};
    // One dialog goes through the rows in order, and the order matters: mode 9 leaves the text
    // alone, so its "Export" is the one mode 4 has set just before.
    for (const auto& [mode, text, cutter, cutwork, print, printsNow] : cases) {
        dialog->setMode(mode);
        EXPECT_EQ(dialog->textForOkButton(), text) << mode;
        EXPECT_EQ(dialog->showCutterOptions(), cutter) << mode;
        EXPECT_EQ(dialog->showCutworkOptions(), cutwork) << mode;
        EXPECT_EQ(dialog->showPrintOptions(), print) << mode;
        EXPECT_EQ(dialog->shouldPrintNow(), printsNow) << mode;
        // The two colours are equal only when both groups are in the same state. Modes 0 and 1
        // enable one of the two, so the colours differ there; the other modes enable neither.
        EXPECT_EQ(dialog->cutterOptionsTextColor() == dialog->cutworkOptionsTextColor(), cutter == cutwork) << mode;
    }
    // Mode 9 keeps the previous text: after a print mode it stays "Print".
    dialog->setMode(3);
    dialog->setMode(9);
    EXPECT_EQ(dialog->textForOkButton(), "Print");
    EXPECT_FALSE(dialog->showPrintOptions());
}

TEST_F(AppliquePieces, TheStoredDictionaryRoundTripsAndNamesItsValues)
{
    auto dialog = Make<ExportAppliquePieces>();
    // A new dialog's own values serve as the defaults here: 300 tenths of a millimetre, secure
    // points on, units 1 and mode 0.
    const ValueDictionary plain = dialog->parametersWithFriendlyNames(false);
    EXPECT_EQ(plain.at("qorExportAppliquePieces_version").AsInteger(), 1000);
    EXPECT_EQ(Sub(plain, "cutwork").at("distanceSecure").AsInteger(), 300);
    EXPECT_TRUE(Sub(plain, "cutwork").at("includeSecurePoints").AsBool());
    EXPECT_EQ(Sub(plain, "cutter").at("unitsMeasurement").AsInteger(), 1);
    EXPECT_EQ(plain.at("mode").AsInteger(), 0);
    // The keys ending in "-f" belong to the friendly form only.
    EXPECT_EQ(Sub(plain, "cutwork").count("method-f"), 0u);

    const ValueDictionary friendly = dialog->parametersWithFriendlyNames(true);
    // At the top level the name takes the place of the number, while in the nested dictionaries it
    // stands beside the number under a key ending in "-f".
    EXPECT_EQ(friendly.at("mode").AsString(), "cutter");
    EXPECT_EQ(Sub(friendly, "cutwork").at("distanceSecure-f").AsString(), "30.0mm");
    EXPECT_EQ(Sub(friendly, "cutwork").at("method-f").AsString(), "2 needles");
    EXPECT_EQ(Sub(friendly, "cutwork").at("distanceSecure").AsInteger(), 300); // merged, not replaced
    EXPECT_EQ(Sub(friendly, "cutter").at("unitsMeasurement-f").AsString(), "mm");

    // A method without a name is still accepted by the setter and shows as "?" in the friendly
    // form.
    dialog->setCutworkMethod(7);
    EXPECT_EQ(Sub(dialog->parametersWithFriendlyNames(true), "cutwork").at("method-f").AsString(), "?");

    // 305 tenths read as 30.5 mm and written back as 305; 12.25 mm rounds to 123.
    auto other = Make<ExportAppliquePieces>();
    // Each value differs from a new dialog's (300, mode 0, no flip), so a value that was not read
    // would show.
    ValueDictionary stored = With(plain, "cutwork", "distanceSecure", Value(305));
    stored = With(stored, "", "mode", Value(3));
    stored = With(stored, "print", "appliqueFlip", Value(true));
    ASSERT_TRUE(other->initParametersFromDictionary(stored));
    EXPECT_FLOAT_EQ(other->cutworkDistSecureMM(), 30.5f);
    EXPECT_EQ(Sub(other->parametersWithFriendlyNames(false), "cutwork").at("distanceSecure").AsInteger(), 305);
    EXPECT_EQ(other->mode(), 3);
    EXPECT_TRUE(other->printAppliqueFlip());
    // 12.25 mm is 122.5 tenths, and the half goes up.
    other->setCutworkDistSecureMM(12.25f);
    EXPECT_EQ(other->cutworkDistSecure(), 123);
}

TEST_F(AppliquePieces, BadStoredDictionariesAreRefused)
{
    const ValueDictionary good = Make<ExportAppliquePieces>()->parametersWithFriendlyNames(false);
    // The stored dictionary, and whether the cutwork and cutter values read before the
    // bad entry are applied (method 1, units 0 in each case).
    ValueDictionary base = With(good, "cutwork", "method", Value(1));
    // Method 1 and units 0 are the opposite of a new dialog's 0 and 1, so the checks below can
    // tell an applied value from an untouched one.
    base = With(base, "cutter", "unitsMeasurement", Value(0));
    // The flags trace the order of reading: the version first, then cutwork, then cutter, then
    // print and mode. Values read before the bad entry stay applied although the load is refused.
    // With a distance of 0, for example, the cutwork method is already 1 but the cutter units are
    // still 1, their default.
    const std::vector<std::tuple<const char*, ValueDictionary, bool, bool>> cases = {
        {"version 999", With(base, "", "qorExportAppliquePieces_version", Value(999)), false, false},
        {"no version", With(base, "", "qorExportAppliquePieces_version", Value()), false, false},
        {"version as text", With(base, "", "qorExportAppliquePieces_version", Value("1000")), false, false},
        {"no print", With(base, "", "print", Value()), true, true},
        {"print not a dictionary", With(base, "", "print", Value(1)), true, true},
        {"flip as text", With(base, "print", "appliqueFlip", Value("yes")), true, true},
        {"no mode", With(base, "", "mode", Value()), true, true},
        {"cutter missing", With(base, "", "cutter", Value()), true, false},
        {"distance zero", With(base, "cutwork", "distanceSecure", Value(0)), true, false},
        {"distance negative", With(base, "cutwork", "distanceSecure", Value(-50)), true, false},
        {"distance too far", With(base, "cutwork", "distanceSecure", Value(20001)), true, false},
    };
    for (const auto& [why, stored, cutworkApplied, cutterApplied] : cases) {
        // A new dialog for each row, since a refused load can leave some values changed.
        auto dialog = Make<ExportAppliquePieces>();
        EXPECT_FALSE(dialog->initParametersFromDictionary(stored)) << why;
        EXPECT_EQ(dialog->cutworkMethod(), cutworkApplied ? 1 : 0) << why;
        EXPECT_EQ(dialog->cutterUnitsMeasurement(), cutterApplied ? 0 : 1) << why;
        // Mode, distance and flip stay at their defaults in each row, whatever was applied before
        // the refusal.
        EXPECT_EQ(dialog->mode(), 0) << why;
        EXPECT_FLOAT_EQ(dialog->cutworkDistSecureMM(), 30.0f) << why;
        EXPECT_FALSE(dialog->printAppliqueFlip()) << why;
    }
    // The field's own limits are accepted, and a mode outside the table is kept as read.
    auto dialog = Make<ExportAppliquePieces>();
    // The limits are in tenths: 100 is 10 mm and 20000 is 2000 mm, both included, while 20001 is
    // refused in the table above.
    EXPECT_TRUE(dialog->initParametersFromDictionary(With(base, "cutwork", "distanceSecure", Value(100))));
    EXPECT_TRUE(dialog->initParametersFromDictionary(With(With(base, "cutwork", "distanceSecure", Value(20000)), "", "mode", Value(9))));
    EXPECT_FLOAT_EQ(dialog->cutworkDistSecureMM(), 2000.0f);
    EXPECT_EQ(dialog->mode(), 9);
    EXPECT_FALSE(dialog->showCutterOptions());
}

TEST_F(AppliquePieces, TheSaveProblemTextsNameTheFile)
{
    using PM = EAA::PlatformMethods;
    const std::vector<std::pair<int, std::wstring>> cases = {
        {0, L"Cannot save a%1.svg."},
        {1, L"Cannot save a%1.svg - the outlines are too large for the Brother ScanNCut work area."},
        {2, L"a%1.svg already exists. Do you want to replace it?"},
        {7, L"???"}};
    for (const auto& [kind, text] : cases)
        EXPECT_EQ(PM::GetSaveErrorsWarnings_OSX(EAA::ErrorsWarnings(kind), L"a%1.svg"), text) << kind;
    EXPECT_FALSE(PM::PathFileExists_OSX((fs::path(out.path()) / "none").wstring()));
    EXPECT_FALSE(PM::PathFileExists_OSX(fs::path(out.path()).wstring())); // a folder is no file
}

TEST_F(AppliquePieces, ASavePanelAnswerThatIsNoLocalFileIsRefusedWithAnAlert)
{
    EAA::PlatformMethods services;
    // The answers are queued in the order the modals open: first the panel that returns a web
    // address, then the alert that refuses it.
    AnswerSavePanel("https://example.org/pieces.svg");
    RecordAlert();
    // The suggested name reaches the panel unchanged, ".svg" included, although dxf is the only
    // type allowed.
    const auto result = services.ShowDialogForExtension(EAA::FolderAndFilename{L"/tmp", L"Rose.svg"}, EAA::FileTypeExtension::dxf);
    EXPECT_FALSE(result.has_value());
    // The refusal has to show in both places: the returned result and the one the object keeps.
    EXPECT_FALSE(services.GetShowDialogResult().has_value());
    EXPECT_EQ(panelTypes, std::vector<std::string>{"dxf"});
    EXPECT_EQ(panelFolder, "/tmp");
    EXPECT_EQ(panelName, "Rose.svg");
    EXPECT_EQ(alerts, std::vector<std::string>{"The file chosen is invalid."});
}

TEST_F(AppliquePieces, CutterModeWritesSvgInTheUnitsChosen)
{
    // units stored, the SVG's width unit
    const std::vector<std::pair<int, std::string>> cases = {{1, "mm"}, {5, "mm"}, {2, "pt"}, {0, "in"}};
    // Each row writes to a numbered folder of its own, so the files found there can only come from
    // that row's units.
    int n = 0;
    for (const auto& [units, suffix] : cases) {
        auto dialog = Make<ExportAppliquePieces>();
        dialog->setCutterUnitsMeasurement(units);
        const fs::path folder = fs::path(out.path()) / std::to_string(n++);
        fs::create_directories(folder);
        AnswerSavePanel((folder / "Rose.svg").string());
        // The starting folder is not the one chosen in the panel, so chosenFolder below can only
        // match if it was taken from the panel's answer.
        FoldersAndFiles place{L"/nowhere", L"Rose.svg", std::nullopt};
        // The result 2 stands for an export that ran to its end; a cancelled panel gives 1, the
        // print modes 3 and an unknown mode 0, as the next test shows.
        EXPECT_EQ(ExportAppliquePieces::algorithmWithSettings(*dialog, {Pieces({300, 200})}, place), 2) << units;
        ASSERT_TRUE(place.chosenFolder.has_value());
        EXPECT_EQ(*place.chosenFolder, folder.wstring());
        EXPECT_EQ(panelTypes, std::vector<std::string>{"svg"});
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder))
            files.push_back(e.path());
        ASSERT_FALSE(files.empty()) << units;
        // The order of a directory listing is not fixed, so this may be any of the files; they
        // share the same units.
        const std::string svg = ReadAll(files.front());
        EXPECT_NE(svg.find("width=\""), std::string::npos);
        EXPECT_NE(svg.find(suffix + "\""), std::string::npos) << units << svg.substr(0, 300);
        // The outside check is skipped on a machine without the tool, so the test passes there on
        // the text checks alone.
        if (QorTest::HaveTool("xmllint"))
            for (const auto& f : files)
                EXPECT_TRUE(QorTest::RunCommand("xmllint --noout '" + f.string() + "'").ok()) << f;
    }
}

TEST_F(AppliquePieces, CancelledPanelsPrintModesAndUnknownModesWriteNothing)
{
    auto dialog = Make<ExportAppliquePieces>();
    harness.AnswerModal(0); // the save panel is cancelled
    FoldersAndFiles place{fs::path(out.path()).wstring(), L"Rose.svg", std::nullopt};
    EXPECT_EQ(ExportAppliquePieces::algorithmWithSettings(*dialog, {Pieces({300})}, place), 1);
    EXPECT_FALSE(place.chosenFolder.has_value());
    // No panel answer is queued for these modes: they return before anything is saved, 3 for the
    // two print modes and 0 for numbers outside the table.
    for (const auto& [mode, result] : std::vector<std::pair<int, int>>{{2, 3}, {3, 3}, {9, 0}, {-1, 0}}) {
        dialog->setMode(mode);
        EXPECT_EQ(ExportAppliquePieces::algorithmWithSettings(*dialog, {Pieces({300})}, place), result) << mode;
    }
    // The one queued answer is used up, which shows that mode 0 did open its panel before it was
    // cancelled.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    EXPECT_TRUE(fs::is_empty(out.path()));
}

TEST_F(AppliquePieces, DesignsWithoutPiecesWriteNoFile)
{
    // The engine has nothing to write and ends as done.
    for (int mode : {0, 1}) {
        auto dialog = Make<ExportAppliquePieces>();
        dialog->setMode(mode);
        // The panel is answered even though nothing will be written, with a name that fits the
        // mode: svg for the cutter, qh4 for cutwork.
        AnswerSavePanel((fs::path(out.path()) / (mode == 0 ? "Plain.svg" : "Plain.qh4")).string());
        FoldersAndFiles place{fs::path(out.path()).wstring(), L"Plain", std::nullopt};
        // The result is the same 2 as for an export with files, so only the empty folder tells the
        // two apart.
        EXPECT_EQ(ExportAppliquePieces::algorithmWithSettings(*dialog, {Pieces({})}, place), 2) << mode;
        EXPECT_TRUE(fs::is_empty(out.path())) << mode;
    }
}

TEST_F(AppliquePieces, TheSheetEndsWithOneOnOkAndZeroOnCancel)
{
    for (const auto& [identifier, code] : std::vector<std::pair<std::string, long>>{{"okButton", 1}, {"cancelButton", 0}}) {
        // Clears the code of the pass before, which would otherwise still be there if this sheet
        // never ended.
        sheetCode.reset();
        auto dialog = Make<ExportAppliquePieces>();
        auto sheet = Show(dialog);
        // The click has to change both the dialog's mode and the title of the OK button while the
        // sheet is open, before either button ends it.
        harness.Click(harness.ViewWithIdentifier(*sheet, "mode3"));
        harness.RunUntilIdle();
        EXPECT_EQ(dialog->mode(), 3);
        EXPECT_EQ(std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(*sheet, "okButton"))->Title(), "Print");
        harness.Click(harness.ViewWithIdentifier(*sheet, identifier));
        harness.RunUntilIdle();
        EXPECT_EQ(sheetCode, std::optional<long>(code)) << identifier;
    }
}

TEST_F(AppliquePieces, ADistanceTheFieldRefusesKeepsTheSheetOpen)
{
    auto dialog = Make<ExportAppliquePieces>();
    dialog->setMode(1);
    auto sheet = Show(dialog);
    ASSERT_TRUE(sheet->MakeFirstResponder(dialog->tfDistSecure()));
    // Command-A selects the field's text, so the typing replaces the old distance instead of
    // adding to it.
    harness.PressKey(0, kCommandKeyMask, "a");
    harness.Type("5");
    // Queued before next(), because the alert opens while next() handles the value 5, which is
    // below the lower limit of 10 mm.
    RecordAlert();
    dialog->next(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(alerts, std::vector<std::string>{"“5” is out of range: enter a length from 10 mm to 2000 mm."});
    EXPECT_FALSE(sheetCode.has_value());
    // The refused number does not reach the dialog: it keeps the 30 mm it had.
    EXPECT_FLOAT_EQ(dialog->cutworkDistSecureMM(), 30.0f);
    // A distance within the limits is taken and the sheet ends.
    harness.PressKey(0, kCommandKeyMask, "a");
    // The field is not focused again, so this relies on it still being the first responder after
    // the alert. 45.5 mm is kept as 455 tenths.
    harness.Type("45.5");
    dialog->next(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(sheetCode, std::optional<long>(1));
    EXPECT_EQ(dialog->cutworkDistSecure(), 455);
}

TEST_F(AppliquePieces, SnapshotOfTheDialog)
{
    auto dialog = Make<ExportAppliquePieces>();
    dialog->setMode(1);
    auto sheet = Show(dialog);
    // The variable names a folder in which to keep the picture; without it the picture goes to the
    // harness's own folder.
    const char* keep = std::getenv("QOR_EXPORT_SNAPSHOT_DIR");
    const std::string folder = keep ? keep : harness.ConfigFolder();
    // The picture is written before the checksum is compared, so a mismatch leaves an image to
    // look at. The checksum covers the drawn pixels, and an intended change of the dialog's look
    // needs a new number.
    ASSERT_TRUE(harness.WriteSnapshotPng(*sheet, folder + "/ExportAppliquePieces.png"));
    // Cutwork mode: its group enabled, the others dimmed.
    EXPECT_EQ(QorPlatform::AppKit::Headless::PixelChecksum(sheet->BackingStore()), 14825068969550752086ull);
    // Ends the sheet, so none is left open on the document window when the test finishes.
    dialog->cancel(nullptr);
    harness.RunUntilIdle();
}

TEST_F(AppliquePieces, PrintModesHandTheirFlagsToTheView)
{
    auto dialog = Make<ExportAppliquePieces>();
    int calls = 0;
    dialog->printWithDesigns({Pieces({300})}, document, [&] { ++calls; });
    harness.RunUntilIdle();
    // Mode 0 creates no print job and does not call the completion either, so a caller must not
    // wait for it in that mode.
    EXPECT_EQ(dialog->printStuff(), nullptr); // mode 0 prints nothing
    EXPECT_EQ(calls, 0);

    // mode, flip option, templates handed, flip handed
    const std::vector<std::tuple<int, bool, bool, bool>> cases = {{3, true, false, true}, {2, true, true, false}, {3, false, false, false}};
    // Templates are handed on only in mode 2 and the flip only in mode 3: the second row has the
    // flip option set, yet flip stays false.
    for (const auto& [mode, flipOption, templates, flip] : cases) {
        dialog->setMode(mode);
        dialog->setPrintAppliqueFlip(flipOption);
        harness.AnswerModal(0); // the print panel is cancelled
        dialog->printWithDesigns({Pieces({300})}, document, [&] { ++calls; });
        harness.RunUntilIdle();
        ASSERT_NE(dialog->printStuff(), nullptr);
        EXPECT_EQ(dialog->printStuff()->printTemplates, templates) << mode;
        EXPECT_EQ(dialog->printStuff()->flip, flip) << mode;
        // The view refers back to the very object that owns it, not to a copy, so the flags
        // checked above are those the view sees.
        EXPECT_EQ(dialog->printStuff()->printView->printStuff(), dialog->printStuff().get());
    }
    EXPECT_EQ(calls, 3); // once per job, cancelled or not
}

TEST_F(AppliquePieces, PrintedPiecesBecomeAPdf)
{
    auto dialog = Make<ExportAppliquePieces>();
    dialog->setMode(3);
    const std::string pdf = (fs::path(out.path()) / "pieces.pdf").string();
    // Stands in for a user who chooses to save as PDF: the job's print info is changed while the
    // panel is open, and the OK answer then lets the job run with it.
    harness.AnswerModal([&](ModalRequest& r) {
        r.printPanel->GetPrintInfo()->SetDisposition(JobDisposition::Save);
        r.printPanel->GetPrintInfo()->SetSavePath(pdf);
        return long(kModalResponseOK);
    });
    bool done = false;
    dialog->printWithDesigns({Pieces({300, 200, 400})}, document, [&] { done = true; });
    harness.RunUntilIdle();
    EXPECT_TRUE(done);
    ASSERT_TRUE(fs::exists(pdf));
    int64_t first = 0, count = 0;
    // The view is asked for its pages again after the job, and this count is then compared with
    // the finished PDF.
    ASSERT_TRUE(dialog->printStuff()->printView->KnowsPageRange(first, count));
    EXPECT_EQ(first, 1);
    EXPECT_GE(count, 1);
    if (QorTest::HaveTool("pdfinfo")) {
        const auto info = QorTest::RunCommand("pdfinfo '" + pdf + "'");
        ASSERT_TRUE(info.ok()) << info.output;
        const auto at = info.output.find("Pages:");
        ASSERT_NE(at, std::string::npos) << info.output;
        // The 6 skips the length of "Pages:"; stoll passes over the blanks that follow and stops
        // after the digits.
        EXPECT_EQ(std::stoll(info.output.substr(at + 6)), count) << info.output;
    }
}

// The host's whole road: the dialog in cutter mode exports SVG, remembers its choices,
// and opens next time in them; then mode 3 prints the pieces through the print panel.
TEST_F(AppliquePieces, CutterSvgThenPrintedPiecesAsTheHostRunsThem)
{
    auto& defaults = *Application::Shared()->Defaults();
    // Two pieces in the first design and one in the second, so three files are expected below.
    const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs = {Pieces({300, 200}), Pieces({250})};
    {
        // The first dialog and its sheet live only in this block, so the second dialog can learn
        // the choices from the defaults alone.
        auto dialog = Make<ExportAppliquePieces>();
        auto sheet = Show(dialog);
        harness.Click(harness.ViewWithIdentifier(*sheet, "mode0"));
        harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
        harness.RunUntilIdle();
        ASSERT_EQ(sheetCode, std::optional<long>(1));
        ASSERT_FALSE(dialog->shouldPrintNow());
        AnswerSavePanel((fs::path(out.path()) / "Rose.svg").string());
        FoldersAndFiles place{fs::path(out.path()).wstring(), L"Rose.svg", std::nullopt};
        ASSERT_EQ(ExportAppliquePieces::algorithmWithSettings(*dialog, designs, place), 2);
        ASSERT_TRUE(place.chosenFolder.has_value());
        // Storing is the caller's part: the export only returns the chosen folder, and the dialog
        // only hands out its dictionary. The plain form is stored, the one
        // initParametersFromDictionary is given below.
        defaults.SetObject(kExportAppliquePiecesFolder, Value(QorSoftware::Utf16ToUtf8(*place.chosenFolder)));
        defaults.SetObject(kExportAppliquePiecesParameters, Value(dialog->parametersWithFriendlyNames(false)));
    }
    std::vector<fs::path> svgs;
    // The files are listed before the renderer adds its PNG files to the same folder, which would
    // change the count.
    for (const auto& e : fs::directory_iterator(out.path()))
        svgs.push_back(e.path());
    EXPECT_EQ(svgs.size(), 3u); // one file per piece
    if (QorTest::HaveTool("xmllint"))
        for (const auto& f : svgs)
            EXPECT_TRUE(QorTest::RunCommand("xmllint --noout '" + f.string() + "'").ok()) << f;
    // An independent renderer draws each piece.
    if (QorTest::HaveTool("rsvg-convert"))
        for (const auto& f : svgs) {
            const std::string png = f.string() + ".png";
            EXPECT_TRUE(QorTest::RunCommand("rsvg-convert -o '" + png + "' '" + f.string() + "'").ok()) << f;
            // file_size throws for a missing file, so a picture that was not made counts as 0
            // bytes and fails the check instead.
            EXPECT_GT(fs::exists(png) ? fs::file_size(png) : 0u, 100u) << f;
        }

    // Forgets the 1 of the first sheet, so the check below can only pass if the second one ends
    // with OK.
    sheetCode.reset();
    auto dialog = Make<ExportAppliquePieces>();
    const Value stored = defaults.ObjectForKey(kExportAppliquePiecesParameters);
    ASSERT_NE(stored.Dictionary(), nullptr);
    // The values are loaded before the sheet is shown, so it opens with them; the stored mode is
    // 0, and the click below changes it to 3.
    ASSERT_TRUE(dialog->initParametersFromDictionary(*stored.Dictionary()));
    auto sheet = Show(dialog);
    harness.Click(harness.ViewWithIdentifier(*sheet, "mode3"));
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
    harness.RunUntilIdle();
    ASSERT_EQ(sheetCode, std::optional<long>(1));
    ASSERT_TRUE(dialog->shouldPrintNow());
    const std::string pdf = (fs::path(out.path()) / "pieces.pdf").string();
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::PrintPanel);
        EXPECT_TRUE(r.asSheet);
        const uint32_t shown = kPrintPanelShowsPaperSize | kPrintPanelShowsOrientation;
        // Both options have to be on; the mask leaves the panel free to show others as well.
        EXPECT_EQ(r.printPanel->Options() & shown, shown);
        r.printPanel->GetPrintInfo()->SetDisposition(JobDisposition::Save);
        r.printPanel->GetPrintInfo()->SetSavePath(pdf);
        return long(kModalResponseOK);
    });
    int ended = 0;
    dialog->printWithDesigns(designs, document, [&] { ++ended; });
    harness.RunUntilIdle();
    // Two designs are still one print job, so the completion runs once.
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(fs::exists(pdf));
    if (QorTest::HaveTool("pdfinfo")) {
        const auto info = QorTest::RunCommand("pdfinfo '" + pdf + "'");
        ASSERT_TRUE(info.ok()) << info.output;
        EXPECT_NE(info.output.find("Pages:"), std::string::npos);
    }
}

} // namespace
