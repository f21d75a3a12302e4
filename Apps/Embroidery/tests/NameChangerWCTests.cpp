// The name changer sheet: the caret's line, the delimiter kept for the run, the sizes in
// both units, the burst of reports handled once, the hoop warning, Open; the sheet
// reached from Design > Name Changer… on a document holding one lettering, and its
// export of one file per name.
#include "Apps/Embroidery/NameChanger/NameChangerPreviewView.h"
#include "Apps/Embroidery/NameChanger/NameChangerWC.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFonts.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2Settings.h"
#include "StitchFormats/LoadSave.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Window.h"
#include "Qh4/IO/chunks/InfoRecords.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>

namespace NameChangerWindow {

using namespace QorPlatform;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using EmbroideryEditing::CDesignElementList;
using EmbroideryEditing::CLettering;

TEST(NameChangerCaretLine, IsTheLineTheWidenedSelectionTouches)
{
    const struct {
        std::string text;
        AppKit::TextRange selection;
        std::optional<size_t> line;
    } cases[] = {
        {"Ann\nBob", {0, 0}, 0},
        // Directly after a line end: the line that starts there.
        {"Ann\nBob", {4, 0}, 1},
        {"Ann\nBob", {3, 0}, 0},
        {"Ann\nBob", {7, 0}, 1},
        {"Ann\nBob", {1, 5}, 0},
        {"", {0, 0}, std::nullopt},
        {"\n\n\n", {1, 0}, std::nullopt},
        {"\r\n", {2, 0}, std::nullopt},
        // An empty first line is never the answer.
        {"\nBob", {0, 0}, std::nullopt},
        {"\nBob", {1, 0}, 1},
        // Lines counted as the engine counts names: CR LF ends two.
        {"Ann\r\nBob", {5, 0}, 2},
        {"Ann\u2028Bob\u2029Cy", {6, 0}, 1},
        {"Ann\u2028Bob\u2029Cy", {12, 0}, 2},
        // After a last line end: no line starts there.
        {"Ann\n", {4, 0}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameChangerLineOfSelection(c.text, c.selection), c.line) << c.text << " at " << c.selection.location;
}

TEST(NameChangerCaretLine, LineStartsFollowTheSameLines)
{
    const struct {
        std::string text;
        size_t line;
        std::optional<size_t> start;
    } cases[] = {
        {"Ann\nBob", 0, 0}, {"Ann\nBob", 1, 4}, {"Ann", 1, std::nullopt}, {"Ann\r\nBob", 2, 5},
        {"Ann\u2028Bob", 1, 6}, {"", 0, 0}, {"", 1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameChangerLineStart(c.text, c.line), c.start) << c.text << " line " << c.line;
    // A million empty lines: still found, and no answer for the caret.
    const std::string empty(1'000'000, '\n');
    EXPECT_EQ(NameChangerLineStart(empty, 999'999), 999'999u);
    EXPECT_EQ(NameChangerLineOfSelection(empty, {500'000, 0}), std::nullopt);
}

TEST(NameChangerRules, DelimitersAndTheHoopRectangle)
{
    EXPECT_EQ(NameChangerDelimiterText(1), L",");
    EXPECT_EQ(NameChangerDelimiterText(2), L"\t");
    EXPECT_EQ(NameChangerDelimiterText(3), L" ");
    EXPECT_EQ(NameChangerDelimiterText(4), L"");
    EXPECT_EQ(NameChangerDelimiterText(0), std::nullopt);
    EXPECT_EQ(NameChangerDelimiterText(5), std::nullopt);
    const struct {
        int w, h;
        CommonTypes::RectI rect;
    } hoops[] = {{1000, 800, {-500, -400, 500, 400}}, {1001, 801, {-500, -400, 501, 401}}, {0, 0, {0, 0, 0, 0}}};
    for (const auto& c : hoops)
        EXPECT_EQ(NameChangerHoopRect(c.w, c.h), c.rect) << c.w;
}

namespace {

// A in thread 1, n, o and b in thread 2, B in thread 3; each glyph a rectangle.
std::vector<uint8_t> NamesFont()
{
    return LetteringFonts::FontBytes(
        {{'A', {80, "1"}}, {'n', {60, "2"}}, {'B', {150, "3"}}, {'o', {50, "2"}}, {'b', {60, "2"}}});
}

std::shared_ptr<CLettering> NameLettering(const std::wstring& text)
{
    std::shared_ptr<CLettering> l = CLettering::CreateElement();
    l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::FontLettering);
    l->SetLetterEnvelope({0, false, 0});
    l->SetLetters(text);
    l->MakeStitches();
    return l;
}

class NameChangerWCTest : public Studio::Testing::EditorTest {
protected:
    void SetUp() override
    {
        Launch({});
        m_kept.emplace();
        m_fonts.emplace();
        FontFixtures::WriteFile(m_fonts->m_fontPath, NamesFont());
        // Every test starts from a fresh run's names text and delimiter.
        NameChangerWC::makeSheet()->setNamesText("");
        *NameChangerWC::lineDelimiterDefault() = kNameChangerDefaultDelimiter;
    }
    void TearDown() override { *NameChangerWC::lineDelimiterDefault() = kNameChangerDefaultDelimiter; }

    // A sheet over a one-lettering design, its window loaded.
    std::shared_ptr<NameChangerWC> Sheet(const std::wstring& text = L"Ann")
    {
        auto list = std::make_shared<CDesignElementList>();
        auto lettering = NameLettering(text);
        list->Add(lettering);
        auto wc = NameChangerWC::makeSheet();
        wc->setTemplateDesign(list, lettering);
        EXPECT_TRUE(wc->GetWindow());
        return wc;
    }
    // The engine's reports delivered, then the handling after the pause.
    void Settle()
    {
        harness.RunUntilIdle();
        harness.Advance(kNameChangerHandlingDelay + 0.1);
        harness.RunUntilIdle();
    }
    static std::shared_ptr<libQh4::Hoop> Hoop(uint16_t w, uint16_t h)
    {
        auto hoop = std::make_shared<libQh4::Hoop>();
        hoop->Width = w;
        hoop->Height = h;
        return hoop;
    }

    // A saved project holding one selected lettering, opened.
    std::shared_ptr<EmbroideryDocument> OpenNamesProject()
    {
        auto source = std::make_shared<CDesignElementList>();
        source->Add(NameLettering(L"Ann"));
        std::vector<unsigned char> bytes;
        EXPECT_FALSE(source->Save(bytes, nullptr, nullptr));
        const std::string path = Temp("Names.qh4");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        auto doc = OpenFile(path);
        if (doc)
            if (auto lettering = doc->getDesignsList()->CShDesignAt(0))
                lettering->SetSelected(true);
        return doc;
    }
    // Design > Name Changer… with these names, then Export… and the format in the
    // export options; the options sheet is left up for its OK.
    std::shared_ptr<AppKit::Window> StartExport(EmbroideryDocument& doc, const std::string& names, int format)
    {
        if (!harness.ChooseMenuItem("Design/Name Changer…"))
            return nullptr;
        harness.RunUntilIdle();
        auto wc = doc.nameChangerWC();
        if (!wc)
            return nullptr;
        auto text = wc->nameTextView();
        wc->GetWindow()->MakeFirstResponder(text);
        text->SelectAll();
        harness.Type(names);
        Settle();
        harness.Click(std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*wc->GetWindow(), "exportButton")));
        harness.RunUntilIdle();
        EXPECT_FALSE(doc.nameChangerWC());
        auto options = doc.WindowForSheet()->AttachedSheet();
        if (!options)
            return nullptr;
        EXPECT_EQ(options->FrameAutosaveName(), "NameChangerEE2Frame");
        auto popup = std::dynamic_pointer_cast<AppKit::PopUpButton>(harness.ViewWithIdentifier(*options, "formatPopup"));
        if (!popup)
            return nullptr;
        // SHV is not offered.
        bool shv = false;
        for (size_t i = 0; i < popup->NumberOfItems(); ++i)
            if (popup->ItemAtIndex(i)->Tag() == ExportEmbroideryOSX::eShv) {
                shv = true;
                EXPECT_FALSE(popup->ItemAtIndex(i)->IsEnabled());
            }
        EXPECT_TRUE(shv);
        // The format's title may hold a "/": chosen by its tag.
        harness.AnswerMenuWithTag(format);
        harness.Click(popup);
        harness.RunUntilIdle();
        EXPECT_EQ(popup->SelectedTag(), format);
        return options;
    }
    // The Save panel's answer, with its one allowed type checked.
    void AnswerSavePanel(const EmbroideryDocument& doc, const std::string& path, const std::string& type,
                         long code = AppKit::kModalResponseOK)
    {
        const std::string name = doc.DisplayName();
        harness.AnswerModal([=](AppKit::ModalRequest& r) {
            EXPECT_EQ(r.kind, AppKit::ModalRequest::Kind::SavePanel);
            if (!r.panel)
                return AppKit::kModalResponseCancel;
            EXPECT_EQ(r.panel->AllowedFileTypes(), std::vector<std::string>{type});
            EXPECT_EQ(r.panel->NameFieldStringValue(), name);
            r.panel->SetURLs({path});
            return code;
        });
    }
    static size_t StitchesIn(const std::string& path)
    {
        StitchFormats::DesignList back;
        StitchFormats::DesignInfo info;
        if (!StitchFormats::Load(std::filesystem::path(path).wstring(), back, 0, info).Succeeded() || back.empty())
            return 0;
        return back[0]->GetStitchCount();
    }

    std::optional<Studio::Testing::KeptSettingsProviderForEditor> m_kept;
    std::optional<LetteringFonts::LetteringRoots> m_fonts;
};

} // namespace

TEST_F(NameChangerWCTest, SizesShowInTheChosenUnitWithTheOtherAsTooltip)
{
    auto wc = NameChangerWC::makeSheet();
    wc->setSizeInDmm(1234, 567);
    EXPECT_EQ(wc->width(), "123.4 mm");
    EXPECT_EQ(wc->height(), "56.7 mm");
    EXPECT_EQ(wc->toolTipWidth(), "4.858 \"");
    EXPECT_EQ(wc->toolTipHeight(), "2.232 \"");
    wc->setIsMetricNotInches(false);
    EXPECT_EQ(wc->width(), "4.858 \"");
    EXPECT_EQ(wc->toolTipHeight(), "56.7 mm");
    wc->setZoomValue(149.6f, false);
    EXPECT_EQ(wc->zoomText(), "Zoom: 150%");
}

TEST_F(NameChangerWCTest, TheTemplateFillsOnlyAnEmptyNamesTextAndTheTextOutlivesTheSheet)
{
    auto first = Sheet(L"Ann");
    EXPECT_EQ(first->namesText(), "Ann");
    first->setNamesText("Bob\nAnn");
    first.reset();
    // The next sheet of the run starts with the last text, which the lettering keeps.
    EXPECT_EQ(Sheet(L"Ann")->namesText(), "Bob\nAnn");
}

TEST_F(NameChangerWCTest, TheTabDelimiterIsKeptForTheNextSheetOfTheRun)
{
    auto wc = NameChangerWC::makeSheet();
    EXPECT_EQ(wc->lineDelimiter(), 1);
    wc->setLineDelimiter(2);
    wc->delimiterPopupDidChange(nullptr);
    wc.reset();
    EXPECT_EQ(NameChangerWC::makeSheet()->lineDelimiter(), 2);
    // The retry after the change finds the sheet gone and does nothing.
    harness.Advance(kNameChangerDelimiterRetryDelay + 0.1);
    harness.RunUntilIdle();
}

TEST_F(NameChangerWCTest, ABurstOfReportsIsHandledOnceAfterTheLastWithLabelsHiddenUntilThen)
{
    auto wc = Sheet(L"Ann");
    Settle();
    ASSERT_FALSE(wc->labelsAreHidden());
    EXPECT_TRUE(wc->designsAreAvailable());
    EXPECT_GT(wc->stitchCount(), 0);

    // Three batches 0.5 s apart: nothing is handled before 0.8 s after the third.
    int shown = 0;
    auto counter = Foundation::Observe(wc, "labelsAreHidden", Foundation::kObserveNew, [&](const Foundation::ObservedChange&) {
        if (!wc->labelsAreHidden())
            ++shown;
    });
    for (int i = 0; i < 3; ++i) {
        wc->receiveEvents({{EmbroideryEditing::eCurrentEmbroideryChanged}});
        EXPECT_TRUE(wc->labelsAreHidden());
        EXPECT_FALSE(wc->nameChangerPreviewView()->designsForPreview());
        harness.Advance(0.5);
        harness.RunUntilIdle();
    }
    EXPECT_TRUE(wc->labelsAreHidden());
    harness.Advance(0.35);
    harness.RunUntilIdle();
    EXPECT_FALSE(wc->labelsAreHidden());
    EXPECT_TRUE(wc->nameChangerPreviewView()->designsForPreview());
    EXPECT_EQ(shown, 1);

    // Only the list changed: no new preview, the labels stay hidden.
    wc->receiveEvents({{EmbroideryEditing::eEmbroideryCountChanged}});
    Settle();
    EXPECT_TRUE(wc->labelsAreHidden());
    EXPECT_FALSE(wc->nameChangerPreviewView()->designsForPreview());
    EXPECT_EQ(shown, 1);

    // Closed while a handling is queued: it does nothing.
    wc->receiveEvents({{EmbroideryEditing::eCurrentEmbroideryChanged}});
    counter.Cancel();
    wc.reset();
    Settle();
}

TEST_F(NameChangerWCTest, ADesignWiderThanTheHoopShowsTheWarningAndTheOutline)
{
    for (const bool fits : {true, false}) {
        auto wc = NameChangerWC::makeSheet();
        wc->setHoopForInHoopTesting(fits ? Hoop(2000, 2000) : Hoop(50, 2000));
        auto list = std::make_shared<CDesignElementList>();
        auto lettering = NameLettering(L"Ann");
        list->Add(lettering);
        wc->setTemplateDesign(list, lettering);
        ASSERT_TRUE(wc->GetWindow());
        Settle();
        ASSERT_FALSE(wc->labelsAreHidden()) << fits;
        EXPECT_EQ(wc->hoopWarningIsVisible(), !fits);
        const auto& outline = wc->nameChangerPreviewView()->hoopRectIfPreviewDesignIsOutOfHoop();
        EXPECT_EQ(bool(outline), !fits);
        if (outline) {
            EXPECT_EQ(*outline, NameChangerHoopRect(50, 2000));
        }
    }
}

TEST_F(NameChangerWCTest, OpenDoesNothingForANameOfWhiteSpaceOnly)
{
    auto wc = Sheet(L"Ann");
    for (const char* text : {"   ", "", "\t \t"}) {
        wc->setNamesText(text);
        Settle();
        const size_t before = Documents().size();
        EXPECT_FALSE(wc->openIsAvailable()) << text;
        wc->openAction(nullptr);
        harness.RunUntilIdle();
        EXPECT_EQ(Documents().size(), before) << text;
    }
    // Invalid UTF-8 pasted in is taken as text, not a failure.
    wc->setNamesText(std::string("A\xff\xfe") + "nn");
    Settle();
    EXPECT_TRUE(wc->designsAreAvailable());
}

// A template whose lettering has gone from it (or never came): every name is the template
// as it is, so a name opens a document of the template's own "Bob".
TEST_F(NameChangerWCTest, ATemplateWhoseLetteringHasGoneGivesTheTemplateUnchangedForEveryName)
{
    for (const bool none : {true, false}) {
        auto list = std::make_shared<CDesignElementList>();
        list->Add(NameLettering(L"Bob"));
        auto wc = NameChangerWC::makeSheet();
        wc->setNamesText("Ann\nAnno");
        wc->setTemplateDesign(list, none ? nullptr : NameLettering(L"Ann"));
        ASSERT_TRUE(wc->GetWindow());
        Settle();
        EXPECT_EQ(wc->namesText(), "Ann\nAnno") << none;
        EXPECT_TRUE(wc->designsAreAvailable()) << none;
        const auto before = Documents();
        wc->openAction(nullptr);
        harness.RunUntilIdle();
        ASSERT_EQ(Documents().size(), before.size() + 1) << none;
        std::shared_ptr<EmbroideryDocument> opened;
        for (const auto& d : Documents())
            if (std::find(before.begin(), before.end(), d) == before.end())
                opened = d;
        ASSERT_TRUE(opened && opened->getDesignsList()) << none;
        auto lettering = std::dynamic_pointer_cast<CLettering>(opened->getDesignsList()->CShDesignAt(0));
        ASSERT_TRUE(lettering) << none;
        EmbroideryEditing::LetteringProperties properties;
        lettering->GetLetterProperties(properties);
        EXPECT_EQ(properties.letters, L"Bob") << none;
        opened->Close();
        harness.RunUntilIdle();
    }
}

TEST_F(NameChangerWCTest, DesignNameChangerTypesNamesPreviewsThemAndOpensTheCurrentOne)
{
    // A project holding one lettering, written through the engine and opened.
    auto source = std::make_shared<CDesignElementList>();
    source->Add(NameLettering(L"Ann"));
    std::vector<unsigned char> bytes;
    ASSERT_FALSE(source->Save(bytes, nullptr, nullptr));
    const std::string path = Temp("Names.qh4");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    auto doc = OpenFile(path);
    ASSERT_TRUE(doc);
    auto lettering = std::dynamic_pointer_cast<CLettering>(doc->getDesignsList()->CShDesignAt(0));
    ASSERT_TRUE(lettering);

    // Nothing selected: the item is disabled.
    lettering->SetSelected(false);
    EXPECT_FALSE(doc->canChangeNames());
    lettering->SetSelected(true);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Name Changer…"));
    harness.RunUntilIdle();
    auto wc = doc->nameChangerWC();
    ASSERT_TRUE(wc);
    auto sheet = wc->GetWindow();
    ASSERT_EQ(doc->WindowForSheet()->AttachedSheet(), sheet);
    EXPECT_EQ(wc->namesText(), "Ann");
    Settle();
    ASSERT_FALSE(wc->labelsAreHidden());
    const std::string annWidth = wc->width();
    EXPECT_NE(annWidth, "0.0 mm");

    // The names typed: the caret ends on Bob's line, so Bob is shown.
    auto names = wc->nameTextView();
    ASSERT_TRUE(sheet->MakeFirstResponder(names));
    names->SelectAll();
    harness.Type("Ann\nBob");
    EXPECT_EQ(names->String(), "Ann\nBob");
    EXPECT_EQ(wc->namesText(), "Ann\nBob");
    EXPECT_TRUE(wc->labelsAreHidden());
    Settle();
    ASSERT_FALSE(wc->labelsAreHidden());
    EXPECT_EQ(wc->getNameChanger()->GetCurrentEmbroideryIndex(), 1u);
    EXPECT_NE(wc->width(), annWidth);
    EXPECT_TRUE(wc->prevDesignButtonEnabled());
    EXPECT_FALSE(wc->nextDesignButtonEnabled());

    // Previous puts the caret on Ann's line, next back on Bob's.
    harness.Click(std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*sheet, "previousButton")));
    EXPECT_EQ(names->SelectedRange(), (AppKit::TextRange{0, 0}));
    Settle();
    EXPECT_EQ(wc->width(), annWidth);
    harness.Click(std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*sheet, "nextButton")));
    EXPECT_EQ(names->SelectedRange(), (AppKit::TextRange{4, 0}));
    Settle();

    // Open: an untitled document with Bob's lettering.
    const size_t before = Documents().size();
    harness.Click(std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*sheet, "openButton")));
    harness.RunUntilIdle();
    ASSERT_EQ(Documents().size(), before + 1);
    std::shared_ptr<EmbroideryDocument> opened;
    for (const auto& d : Documents())
        if (d != doc)
            opened = d;
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->HasFile());
    auto bob = std::dynamic_pointer_cast<CLettering>(opened->getDesignsList()->CShDesignAt(0));
    ASSERT_TRUE(bob);
    EmbroideryEditing::LetteringProperties properties;
    bob->GetLetterProperties(properties);
    EXPECT_EQ(properties.letters, L"Bob");

    // Close ends the sheet and the document lets the controller go.
    harness.Click(std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*sheet, "closeButton")));
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->nameChangerWC());
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
}

// Export writes one file per name beside the chosen one; a second export into the same
// files asks first, and No goes back to the Save panel, whose Cancel ends it.
TEST_F(NameChangerWCTest, ExportWritesOneFilePerNameAndAsksBeforeReplacingThem)
{
    auto doc = OpenNamesProject();
    ASSERT_TRUE(doc);
    auto options = StartExport(*doc, "Ann\nBob", ExportEmbroideryOSX::ePes);
    ASSERT_TRUE(options);
    const std::string chosen = Temp("Towel.pes");
    AnswerSavePanel(*doc, chosen, "pes");
    harness.Click(harness.ViewWithIdentifier(*options, "okButton"));
    harness.RunUntilIdle();
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    const size_t ann = StitchesIn(Temp("Towel Ann.pes")), bob = StitchesIn(Temp("Towel Bob.pes"));
    EXPECT_GT(ann, 0u);
    EXPECT_GT(bob, 0u);
    EXPECT_NE(ann, bob);
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());

    const auto written = std::filesystem::last_write_time(Temp("Towel Ann.pes"));
    options = StartExport(*doc, "Ann\nBob", ExportEmbroideryOSX::ePes);
    ASSERT_TRUE(options);
    AnswerSavePanel(*doc, chosen, "pes");
    std::vector<std::string> asked;
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        EXPECT_EQ(r.kind, AppKit::ModalRequest::Kind::Alert);
        if (!r.alert)
            return AppKit::kModalResponseCancel;
        asked = {r.alert->MessageText(), r.alert->InformativeText()};
        asked.insert(asked.end(), r.alert->Buttons().begin(), r.alert->Buttons().end());
        return AppKit::kAlertSecondButtonReturn; // No
    });
    AnswerSavePanel(*doc, chosen, "pes", AppKit::kModalResponseCancel);
    harness.Click(harness.ViewWithIdentifier(*options, "okButton"));
    harness.RunUntilIdle();
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    EXPECT_EQ(asked, (std::vector<std::string>{"One or more filenames already exist.", "Do you want to replace them?", "Yes", "No"}));
    EXPECT_EQ(std::filesystem::last_write_time(Temp("Towel Ann.pes")), written);
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
}

// The first file that cannot be written stops the export with its name in the alert;
// the names after it are not tried.
TEST_F(NameChangerWCTest, AFileThatCannotBeWrittenEndsTheExportWithItsName)
{
    auto doc = OpenNamesProject();
    ASSERT_TRUE(doc);
    auto options = StartExport(*doc, "Ann\nBob", ExportEmbroideryOSX::eDst);
    ASSERT_TRUE(options);
    AnswerSavePanel(*doc, Temp("Missing folder/Towel.dst"), "dst");
    std::vector<std::string> shown;
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        if (r.alert)
            shown = {r.alert->MessageText(), r.alert->InformativeText()};
        return AppKit::kAlertFirstButtonReturn;
    });
    harness.Click(harness.ViewWithIdentifier(*options, "okButton"));
    harness.RunUntilIdle();
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    EXPECT_EQ(shown, (std::vector<std::string>{"Exporting to “Towel Ann.dst” failed.", "Cannot export design."}));
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
}

} // namespace NameChangerWindow
